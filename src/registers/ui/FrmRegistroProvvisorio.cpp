#include "registers/ui/FrmRegistroProvvisorio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ui/ServiziStampaUi.h"
#include "registers/RegistroProvvisorio.h"
#include "registers/ui/AvanzamentoStampa.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmRegistroProvvisorio::FrmRegistroProvvisorio(QWidget *parent)
    : QDialog(parent)
    , m_tipo(new QComboBox(this))
    , m_dal(new QLineEdit(this))
    , m_al(new QLineEdit(this))
    , m_ordine(new QLineEdit(this))
    , m_definitiva(new QCheckBox(QStringLiteral("Stampa Definitiva :"), this))
    , m_avanzamento(new AvanzamentoStampa(this))
{
    setObjectName(QStringLiteral("FrmRegistroProvvisorio"));
    setWindowTitle(QStringLiteral(" Registro Provvisorio"));
    setModal(true);
    m_tipo->setObjectName(QStringLiteral("CmbTipoRegistro"));
    m_tipo->setEditable(true);
    m_tipo->addItems({QStringLiteral("RC"), QStringLiteral("CZ"), QStringLiteral("CS")});
    m_tipo->setCurrentText(QStringLiteral("RC"));
    m_dal->setObjectName(QStringLiteral("TxtDataFROM"));
    m_al->setObjectName(QStringLiteral("TxtDataTO"));
    for (QLineEdit *d : {m_dal, m_al})
        d->setInputMask(QStringLiteral("99/99/9999;_"));
    m_ordine->setObjectName(QStringLiteral("TxtNOrdine"));
    m_definitiva->setObjectName(QStringLiteral("CheckDefinitiva"));
    m_definitiva->setLayoutDirection(Qt::RightToLeft);

    auto *stampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    auto *anteprima = Controlli::pulsante(this, "CmdAnteprima", QStringLiteral("Anteprima"));
    auto *chiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *guida = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    m_pulsanti = {stampa, anteprima, chiudi, guida};
    Guardia::collega(stampa, &QPushButton::clicked, this, &FrmRegistroProvvisorio::CmdStampa_Click);
    Guardia::collega(anteprima, &QPushButton::clicked, this,
                     &FrmRegistroProvvisorio::CmdAnteprima_Click);
    Guardia::collega(guida, &QPushButton::clicked, this, &FrmRegistroProvvisorio::CMBGUIDA_Click);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::close);

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Tipo Registro :"), m_tipo);
    campi->addRow(QStringLiteral("Registro provvisorio dalla data :"), m_dal);
    campi->addRow(QStringLiteral(" alla data :"), m_al);
    campi->addRow(QStringLiteral("N° d'ordine iniziale :"), m_ordine);
    campi->addRow(QString(), m_definitiva);
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : m_pulsanti)
        pulsanti->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addWidget(m_avanzamento);
    layout->addLayout(pulsanti);

    const QString oggi = Formato::data(GLOBALI::stato().DataLavoro);
    m_dal->setText(oggi);
    m_al->setText(oggi);
    m_righePagine = RegistroProvvisorio::righePagine(INI_File::LeggiINI(
        QStringLiteral("GENERALE"), QStringLiteral("RIGHEPAGINE"), QStringLiteral("Config.ini")));
    Guardia::esegui(objectName(), QStringLiteral("Contatore"), [this] {
        m_ordine->setText(
            RegistroProvvisorio::numeroProposto(ArchivioAperto::corrente().database()));
    });
}

void FrmRegistroProvvisorio::blocca(bool bloccata)
{
    m_inCorso = bloccata;
    for (QPushButton *p : m_pulsanti)
        p->setEnabled(!bloccata);
    if (bloccata)
        m_avanzamento->inizia();
    else
        m_avanzamento->termina();
}

void FrmRegistroProvvisorio::stampaRegistro(bool anteprima)
{
    if (m_inCorso)
        return;
    const std::optional<RegistroProvvisorio::Tipo> tipo =
        RegistroProvvisorio::tipoDi(m_tipo->currentText());
    if (!tipo)
        return;
    struct Sblocca
    {
        FrmRegistroProvvisorio *f;
        ~Sblocca()
        {
            f->blocca(false);
            GLOBALI::stato().ModoAnteprima = false;
        }
    } sblocca{this};
    blocca(true);
    if (anteprima)
        ServiziStampaUi::ImpostaFormChiamante(this);
    GLOBALI::stato().ModoAnteprima = anteprima;
    db::Database &db = ArchivioAperto::corrente().database();
    const RegistroProvvisorio::Scelte scelte{*tipo,
                                             m_dal->text(),
                                             m_al->text(),
                                             m_ordine->text().trimmed(),
                                             m_definitiva->isChecked(),
                                             m_righePagine};
    // The counter as the print starts: it is stored afterwards only if no other workstation
    // moved it meanwhile.
    const std::optional<qint64> letto = RegistroProvvisorio::contatore(db);
    const RegistroProvvisorio::Esito esito = RegistroProvvisorio::stampa(
        db, scelte, ContestoParametri::corrente(), RegistroProvvisorio::impostazioni(anteprima),
        [this](qint64 fatti, qint64 totale) { return m_avanzamento->avanza(fatti, totale); });
    // A preview never moves the number; only a definitive print that went out may.
    if (anteprima || !scelte.definitiva ||
        esito.stato != RegistroProvvisorio::Esito::Stato::Inviata)
        return;
    if (esito.prossimo <= letto.value_or(0))
        return; // a reprint of earlier numbers leaves the counter where it is
    if (!Messaggi::corrente().domanda(RegistroProvvisorio::domandaMemorizza(esito.prossimo)))
        return;
    const RegistroProvvisorio::Memorizzazione m =
        RegistroProvvisorio::memorizza(db, letto, esito.prossimo);
    if (!m.memorizzato) {
        Messaggi::corrente().avviso(m.messaggio);
        return;
    }
    m_ordine->setText(QString::number(esito.prossimo));
}

void FrmRegistroProvvisorio::CmdAnteprima_Click()
{
    stampaRegistro(true);
}

void FrmRegistroProvvisorio::CmdStampa_Click()
{
    stampaRegistro(false);
}

void FrmRegistroProvvisorio::CMBGUIDA_Click()
{
    Messaggi::corrente().informazione(QStringLiteral("Guida in linea non disponibile"));
}

void FrmRegistroProvvisorio::keyPressEvent(QKeyEvent *evento)
{
    if (m_inCorso)
        return;
    if (evento->key() == Qt::Key_F11) {
        Guardia::esegui(objectName(), QStringLiteral("F11"), [this] { CmdAnteprima_Click(); });
        return;
    }
    if (evento->key() == Qt::Key_F12) {
        Guardia::esegui(objectName(), QStringLiteral("F12"), [this] { CmdStampa_Click(); });
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void FrmRegistroProvvisorio::closeEvent(QCloseEvent *evento)
{
    if (m_inCorso) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}
