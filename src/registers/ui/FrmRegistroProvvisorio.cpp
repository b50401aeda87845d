/*
 * Prints or previews the provisional register of one type and period and, after a definitive
 * print, may move the stored order number on. The constructor proposes the starting number; esegui
 * resolves the type, notes the counter, prints under a progress display and then leaves early in
 * each case where the counter must stay as it is. Apart from a text that names no type, which
 * gives false at once, the return value says only whether the print went out, not whether the
 * number was stored.
 */
#include "registers/ui/FrmRegistroProvvisorio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "registers/RegistroProvvisorio.h"
#include "registers/ui/AvanzamentoStampa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

FrmRegistroProvvisorio::FrmRegistroProvvisorio(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmRegistroProvvisorio"),
                     QStringLiteral(" Registro Provvisorio"), parent)
    , m_tipo(new QComboBox(this))
    , m_ordine(new QLineEdit(this))
    , m_definitiva(new QCheckBox(QStringLiteral("Stampa Definitiva :"), this))
    , m_avanzamento(new AvanzamentoStampa(this))
{
    m_tipo->setObjectName(QStringLiteral("CmbTipoRegistro"));
    // The text can be typed as well as picked, so esegui puts it through tipoDi and stops when
    // that yields no type.
    m_tipo->setEditable(true);
    m_tipo->addItems({QStringLiteral("RC"), QStringLiteral("CZ"), QStringLiteral("CS")});
    m_tipo->setCurrentText(QStringLiteral("RC"));
    m_ordine->setObjectName(QStringLiteral("TxtNOrdine"));
    m_definitiva->setObjectName(QStringLiteral("CheckDefinitiva"));
    m_definitiva->setLayoutDirection(Qt::RightToLeft);
    impostaPulsanti(QStringLiteral(" Stampa "), QStringLiteral("Anteprima"));
    impostaGuida(QStringLiteral("Guida in linea non disponibile"));

    campi()->addRow(QStringLiteral("Tipo Registro :"), m_tipo);
    m_dal =
        aggiungiData(QStringLiteral("TxtDataFROM"),
                     QStringLiteral("Registro provvisorio dalla data :"), true, Fuoco::Seleziona);
    m_al = aggiungiData(QStringLiteral("TxtDataTO"), QStringLiteral(" alla data :"), true,
                        Fuoco::Seleziona);
    campi()->addRow(QStringLiteral("N° d'ordine iniziale :"), m_ordine);
    campi()->addRow(QString(), m_definitiva);
    campi()->addRow(m_avanzamento);

    // Read once when the window is built, so a change to the setting counts from the next opening.
    m_righePagine = RegistroProvvisorio::righePagine(INI_File::LeggiINI(
        QStringLiteral("GENERALE"), QStringLiteral("RIGHEPAGINE"), QStringLiteral("Config.ini")));
    Guardia::esegui(objectName(), QStringLiteral("Contatore"), [this] {
        m_ordine->setText(
            RegistroProvvisorio::numeroProposto(ArchivioAperto::corrente().database()));
    });
}

bool FrmRegistroProvvisorio::esegui(bool anteprima)
{
    const std::optional<RegistroProvvisorio::Tipo> tipo =
        RegistroProvvisorio::tipoDi(m_tipo->currentText());
    if (!tipo)
        return false;
    db::Database &db = ArchivioAperto::corrente().database();
    // A snapshot taken before printing: the later test of definitiva sees the value the print was
    // made with, even if the box has changed since.
    const RegistroProvvisorio::Scelte scelte{*tipo,
                                             m_dal->text(),
                                             m_al->text(),
                                             m_ordine->text().trimmed(),
                                             m_definitiva->isChecked(),
                                             m_righePagine};
    // The counter as the print starts: it is stored afterwards only if no other workstation
    // moved it meanwhile.
    const std::optional<qint64> letto = RegistroProvvisorio::contatore(db);
    RegistroProvvisorio::Esito esito;
    {
        // The inner block limits the life of fine: its destructor runs as soon as printing is
        // over, also on an exception, and before any question is asked.
        m_avanzamento->inizia();
        const FineAvanzamento fine{m_avanzamento};
        esito = RegistroProvvisorio::stampa(
            db, scelte, ContestoParametri::corrente(), RegistroProvvisorio::impostazioni(anteprima),
            [this](qint64 fatti, qint64 totale) { return m_avanzamento->avanza(fatti, totale); });
    }
    const bool inviata = esito.stato == RegistroProvvisorio::Esito::Stato::Inviata;
    // A preview never moves the number; only a definitive print that went out may.
    if (anteprima || !scelte.definitiva || !inviata)
        return inviata;
    // A missing counter counts as 0. With the counter at 120, a next number of 95 or 120 stops
    // here, while 121 goes on to the question.
    if (esito.prossimo <= letto.value_or(0))
        return inviata; // a reprint of earlier numbers leaves the counter where it is
    if (!Messaggi::corrente().domanda(RegistroProvvisorio::domandaMemorizza(esito.prossimo)))
        return inviata;
    // letto is passed as it was read, still without a value if there was no counter, so that
    // memorizza can compare it with the present state.
    const RegistroProvvisorio::Memorizzazione m =
        RegistroProvvisorio::memorizza(db, letto, esito.prossimo);
    if (!m.memorizzato) {
        Messaggi::corrente().avviso(m.messaggio);
        return inviata;
    }
    // Only a successful store moves the proposal on; after a refusal or a failure the field keeps
    // the number just used.
    m_ordine->setText(QString::number(esito.prossimo));
    return inviata;
}
