/*
 * Collects the input for a run of producer receipts and starts it. The constructor adds its own
 * boxes to the period boxes of the base class and ties them to the run's Campo values, while
 * proposte fills in the first number and the prices. When the run starts, corsa gathers the boxes
 * through ingressi and passes them to RicevuteProduttori::esegui by way of corri. The two producer
 * boxes share one check, validaProduttore, which also rewrites their text.
 */
#include "pomace/ui/FrmRicevuteProduttori.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/RicevuteFiscali.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Txtdata already exists when the body starts, built by its initializer in the class; the other
// boxes declared here are null until the body creates them.
FrmRicevuteProduttori::FrmRicevuteProduttori(QWidget *parent, const QString &argomento)
    : FinestraCorsaPeriodo({.testoStampa = QStringLiteral(" Stampa ")},
                           {"Txtdata", QStringLiteral("Stampa Ricevute  dalla data:"),
                            QStringLiteral("alla data:"), QStringLiteral("Data :"),
                            QStringLiteral("Inizio numerazione:")},
                           argomento, parent)
{
    setObjectName(QStringLiteral("FrmRicevuteProduttori"));
    setWindowTitle(QStringLiteral("Produttori C/Ricevute"));
    txtDalProduttore = Controlli::casella(this, "txtDalProduttore");
    txtAlProduttore = Controlli::casella(this, "txtAlProduttore");
    TxtDescrizioneSansa = Controlli::casella(this, "TxtDescrizioneSansa");
    TxtDescrizioneSansa->setText(QStringLiteral("SANSA VERGINE DI OLIVA"));
    TxtPrezzoSansa = Controlli::casella(this, "TxtPrezzoSansa");
    TxtDescrizioneMolenda = Controlli::casella(this, "TxtDescrizioneMolenda");
    TxtDescrizioneMolenda->setText(QStringLiteral("OLIO DI OLIVE CORRISP. IN NATURA"));
    TxtPrezzoMolenda = Controlli::casella(this, "TxtPrezzoMolenda");
    ChkStampaNumeroRicevuta =
        new QCheckBox(QStringLiteral("Stampa Numero e Descrizione Documento"), this);
    ChkStampaNumeroRicevuta->setObjectName(QStringLiteral("ChkStampaNumeroRicevuta"));

    QFormLayout *campi = righePeriodo();
    campi->addRow(QStringLiteral("Dal produttore  :"), txtDalProduttore);
    campi->addRow(QStringLiteral("Al produttore    :"), txtAlProduttore);
    // Wide enough for a code followed by a name, measured in the box's own font.
    txtDalProduttore->setMinimumWidth(Misure::larghezzaTesto(
        txtDalProduttore, QStringLiteral("0 Ultimo produttore WWWWWWWWWWWW")));
    QGridLayout *prezzi = grigliaPrezzi(
        {{TxtDescrizioneSansa, TxtPrezzoSansa}, {TxtDescrizioneMolenda, TxtPrezzoMolenda}});
    prezzi->setColumnStretch(0, 3);
    prezzi->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addLayout(prezzi);
    layout->addWidget(ChkStampaNumeroRicevuta);
    chiudiLayout(layout);

    selezionaAlFuoco(
        {TxtDescrizioneSansa, TxtPrezzoSansa, TxtDescrizioneMolenda, TxtPrezzoMolenda});
    casellaCodice(txtDalProduttore, [this] { return validaProduttore(txtDalProduttore, true); });
    casellaCodice(txtAlProduttore, [this] { return validaProduttore(txtAlProduttore, false); });
    using RicevuteProduttori::Campo;
    // Pairs the run's Campo values with their boxes. Prezzi has a single entry for the two price
    // boxes and points to the first.
    campiCorsa<Campo>({{Campo::DataDal, TxtDataFrom},
                       {Campo::DataAl, TxtDataTo},
                       {Campo::Data, Txtdata},
                       {Campo::Ultimo, TxtUltimo},
                       {Campo::DalProduttore, txtDalProduttore},
                       {Campo::Prezzi, TxtPrezzoSansa}});

    // The zeros must be set before the preset is read, or they would overwrite the producer's
    // code.
    txtDalProduttore->setText(QStringLiteral("0"));
    txtAlProduttore->setText(QStringLiteral("0"));
    // The withdrawal document's producer is both ends of the range.
    if (const auto produttore = preimposta()) {
        // For producer 57 both boxes read 57, so the range covers that producer alone.
        const QString codice = QString::number(*produttore);
        txtDalProduttore->setText(codice);
        txtAlProduttore->setText(codice);
    }
}

QWidget *FrmRicevuteProduttori::Crea(QWidget *principale, const QString &argomento)
{
    return new FrmRicevuteProduttori(principale, argomento);
}

void FrmRicevuteProduttori::proposte()
{
    TxtUltimo->setText(RicevuteProduttori::primoNumero(ArchivioAperto::corrente().database()));
    TxtPrezzoSansa->setText(prezzoProposto(QStringLiteral("PrezzoFatturazioneSansa")));
    TxtPrezzoMolenda->setText(prezzoProposto(QStringLiteral("Prezzo Molenda")));
    // setText does not validate by itself, so the starting codes, 0 or the preset producer, are
    // run through the same check as typed ones. The results are ignored here.
    validaProduttore(txtDalProduttore, true);
    validaProduttore(txtAlProduttore, false);
}

// TestoProduttore turns the box's content into the text to show; primo tells the lower end of the
// range from the upper. Without a result the box keeps what the user typed and the caller gets
// false.
bool FrmRicevuteProduttori::validaProduttore(QLineEdit *campo, bool primo)
{
    const auto testo = RicevuteFiscali::TestoProduttore(ArchivioAperto::corrente().database(),
                                                        campo->text(), primo, Messaggi::corrente());
    if (testo)
        campo->setText(*testo);
    return testo.has_value();
}

// Copies the boxes as raw text, without parsing dates, numbers or prices, so the run receives
// exactly what is on screen.
RicevuteProduttori::Ingressi FrmRicevuteProduttori::ingressi() const
{
    RicevuteProduttori::Ingressi in;
    in.dal = TxtDataFrom->text();
    in.al = TxtDataTo->text();
    in.data = Txtdata->text();
    in.ultimo = TxtUltimo->text();
    // Travels beside the number in the box, so the two can be compared.
    in.ultimoProposto = inizioProposto();
    in.dalProduttore = txtDalProduttore->text();
    in.alProduttore = txtAlProduttore->text();
    in.descrizioneSansa = TxtDescrizioneSansa->text();
    in.prezzoSansa = TxtPrezzoSansa->text();
    in.descrizioneMolenda = TxtDescrizioneMolenda->text();
    in.prezzoMolenda = TxtPrezzoMolenda->text();
    in.stampaNumero = ChkStampaNumeroRicevuta->isChecked();
    return in;
}

bool FrmRicevuteProduttori::corsa()
{
    // The public member stampa is passed along as the printing step, so replacing it before the
    // run changes how a receipt is printed.
    return corri(RicevuteProduttori::esegui, ingressi(), stampa);
}
