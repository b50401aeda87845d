#include "pomace/ui/FrmStampaTabDDTScaricoSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CasellaSoggetto.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "pomace/TabulatoSansa.h"
#include "printing/ImpostazioniStampa.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <tuple>

FrmStampaTabDDTScaricoSansa::FrmStampaTabDDTScaricoSansa(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmStampaTabDDTScaricoSansa"),
                     QStringLiteral(" Stampa Riepilogo DDT scarico sansa"), parent)
{
    txtcodice = new CasellaSoggetto(TabulatoSansa::ricercaSansifici(),
                                    {QStringLiteral("Cod."), QStringLiteral("Ragione Sociale")},
                                    QStringLiteral("Codice"), this);
    txtcodice->setObjectName(QStringLiteral("txtcodice"));
    // Room under the field for its chooser list, which stands over the fields below it.
    setMinimumHeight(txtcodice->FrameRicerca->height() + 3 * txtcodice->sizeHint().height());
    Misure::adattaCasella(txtcodice, QStringLiteral("000000"));
    TxtRagioneS = new QLineEdit(this);
    TxtRagioneS->setObjectName(QStringLiteral("TxtRagioneS"));
    TxtRagioneS->setReadOnly(true);
    TxtRagioneS->setMinimumWidth(
        Misure::larghezzaTesto(TxtRagioneS, QString(30, QLatin1Char('M'))));
    selezionaAlFuoco(TxtRagioneS);
    auto *sansificio = new QHBoxLayout;
    sansificio->addWidget(txtcodice);
    sansificio->addWidget(TxtRagioneS, 1);
    campi()->addRow(QStringLiteral("Sansificio : "), sansificio);
    std::tie(TxtDataFrom, TxtDataTo) =
        aggiungiPeriodo(QStringLiteral("TxtDataFrom"), QStringLiteral("TxtDataTo"),
                        QStringLiteral("Dalla data :"), Fuoco::Seleziona);
    // Printed and previewed by the buttons only; the window stays open after a print.
    impostaPulsanti(QStringLiteral(" Stampa "), QStringLiteral(" Anteprima"), false);
    impostaGuida(QStringLiteral("Guida non disponibile"));
    guidaAPrimo();
    Controlli::ordineTab({txtcodice, TxtRagioneS, TxtDataFrom, TxtDataTo, CmdStampa, CmdAnteprima,
                          CmdChiudi, CMBGUIDA});
    // A move in the list stands for "the plant the list is on": the field says "*" until it is
    // left, and the list stays as the key left it.
    connect(txtcodice, &CasellaSoggetto::spostamento, this, [this] {
        const QSignalBlocker fermo(txtcodice);
        txtcodice->setText(QStringLiteral("*"));
        TxtRagioneS->setText(TabulatoSansa::tuttiISansifici());
        m_spostato = true;
    });
    connect(txtcodice, &CasellaSoggetto::invio, this, [this] { focusNextChild(); });
    connect(txtcodice, &CasellaSoggetto::doppioClic, this, [this] { focusNextChild(); });
    // Only a typed text, a move in the list or an empty field chooses again: leaving the field
    // as the last choice left it keeps that choice ("*" stays every plant).
    connect(txtcodice, &CasellaSoggetto::uscita, this, [this] {
        if (txtcodice->isModified() || m_spostato || txtcodice->text().trimmed().isEmpty())
            txtcodice_Validate();
    });
}

QWidget *FrmStampaTabDDTScaricoSansa::Crea(QWidget *principale, const QString &)
{
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmStampaTabDDTScaricoSansa(principale);
}

void FrmStampaTabDDTScaricoSansa::txtcodice_Validate()
{
    m_spostato = false;
    const QSignalBlocker fermo(txtcodice);
    if (txtcodice->text().trimmed().isEmpty()) {
        txtcodice->setText(QStringLiteral("*"));
        TxtRagioneS->setText(TabulatoSansa::tuttiISansifici());
        return;
    }
    if (!txtcodice->haCorrente())
        return;
    txtcodice->setText(txtcodice->valore(QStringLiteral("Codice")).toString());
    TxtRagioneS->setText(txtcodice->valore(QStringLiteral("RagioneS")).toString());
}

bool FrmStampaTabDDTScaricoSansa::esegui(bool anteprima)
{
    if (const QString errore = TabulatoSansa::controllaDate(TxtDataFrom->text(), TxtDataTo->text());
        !errore.isEmpty()) {
        Messaggi::corrente().avviso(errore);
        return false;
    }
    const auto q =
        TabulatoSansa::interrogazione(txtcodice->text(), Formato::leggiData(TxtDataFrom->text()),
                                      Formato::leggiData(TxtDataTo->text()));
    LayoutTabulato layout = TabulatoSansa::layout();
    auto impostazioni = Stampa::ImpostaStampa(QStringLiteral("CAT1:TABULATO_DDTSCARICOSANSA"));
    impostazioni.ModoAnteprima = anteprima;
    return Tabulato::CreaTabulato(
        ArchivioAperto::corrente().database().path(), q.sql, layout,
        TabulatoSansa::titolo(TxtRagioneS->text(), TxtDataFrom->text(), TxtDataTo->text()), true, 0,
        true, true, true, impostazioni, q.valori);
}
