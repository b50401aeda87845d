/*
 * Gathers the inputs for a batch of pomace self-invoices and hands them to
 * AutofattureSansa::esegui. The constructor creates the boxes, ties the run's fields to them and
 * ends with the presets, while proposte supplies the first number, a description and the prices.
 * When a run starts, corsa takes one snapshot of the boxes through ingressi() and passes it on
 * with the stampa callback. Dates, numbers and prices leave the window as typed text, so reading
 * them is left to the run.
 */
#include "pomace/ui/FrmAutofattureSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Pulsanti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// TxtDataAutoFattura is set by its initialiser in the header, which runs after the base
// constructor and before this body, so it can be used below.
FrmAutofattureSansa::FrmAutofattureSansa(QWidget *parent, const QString &argomento)
    : FinestraCorsaPeriodo({},
                           {"TxtDataAutoFattura",
                            QStringLiteral("Stampa Autofatture cessione sansa dalla data:"),
                            QStringLiteral("alla data:"), QStringLiteral("Data Autofatturazione :"),
                            QStringLiteral("Inizio numerazione autofatture :")},
                           argomento, parent)
{
    setObjectName(QStringLiteral("FrmAutofattureSansa"));
    setWindowTitle(QStringLiteral(" Autofatturazione Cessione Sansa/Olio"));
    QHBoxLayout *produttori = sceltaProduttori(true);
    CmbProduttore->setMinimumWidth(280);
    ChkBIO = new QCheckBox(QStringLiteral("Olive Biologiche"), this);
    ChkBIO->setObjectName(QStringLiteral("ChkBIO"));
    CmbTipoMoliture = new QComboBox(this);
    CmbTipoMoliture->setObjectName(QStringLiteral("CmbTipoMoliture"));
    // The position in this list is what ingressi() passes as tipoMoliture: Standard is 0, Prima
    // spremitura a freddo 1, Estratto a freddo 2. Reordering the entries changes what the run
    // receives.
    CmbTipoMoliture->addItems({QStringLiteral("Standard"),
                               QStringLiteral("Prima spremitura a freddo"),
                               QStringLiteral("Estratto a freddo")});
    TxtDescrizione = Controlli::casella(this, "TxtDescrizione");
    TxtPrezzoSansa = Controlli::casella(this, "TxtPrezzoSansa");
    TxtDescrizioneMolenda = Controlli::casella(this, "TxtDescrizioneMolenda");
    // Set once here and left alone by proposte, so a new round of proposals keeps a text the user
    // has changed.
    TxtDescrizioneMolenda->setText(CessioneSansa::DescrizioneMolenda);
    TxtPrezzoMolenda = Controlli::casella(this, "TxtPrezzoMolenda");
    CmdStampaAutoFatture =
        Controlli::siNo(this, "CmdStampaAutoFatture", QStringLiteral("SI"), true);
    CmdStampaFattureTerzi =
        Controlli::siNo(this, "CmdStampaFattureTerzi", QStringLiteral("SI"), true);

    auto *opzioni = new QFormLayout;
    opzioni->addRow(ChkBIO);
    opzioni->addRow(QStringLiteral("Tipo Moliture da fatturare"), CmbTipoMoliture);
    QGridLayout *prezzi = grigliaPrezzi(
        {{TxtDescrizione, TxtPrezzoSansa}, {TxtDescrizioneMolenda, TxtPrezzoMolenda}});
    prezzi->setColumnStretch(0, 3);
    prezzi->setColumnStretch(1, 1);
    auto *tipi = new QFormLayout;
    tipi->addRow(QStringLiteral("Stampa autofatture :"), CmdStampaAutoFatture);
    tipi->addRow(QStringLiteral("Stampa fatture per terzi :"), CmdStampaFattureTerzi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(righePeriodo());
    layout->addLayout(produttori);
    layout->addLayout(opzioni);
    layout->addLayout(prezzi);
    layout->addLayout(tipi);
    chiudiLayout(layout);

    virgolaDecimale({TxtPrezzoSansa, TxtPrezzoMolenda});
    selezionaAlFuoco({TxtDescrizione, TxtPrezzoSansa});
    using AutofattureSansa::Campo;
    // Ties the fields the run knows by a Campo value to their boxes. The descriptions, the organic
    // tick and the milling list have no entry.
    campiCorsa<Campo>({{Campo::DataDal, TxtDataFrom},
                       {Campo::DataAl, TxtDataTo},
                       {Campo::Ultimo, TxtUltimo},
                       {Campo::DataAutofattura, TxtDataAutoFattura},
                       {Campo::PrezzoSansa, TxtPrezzoSansa},
                       {Campo::PrezzoMolenda, TxtPrezzoMolenda},
                       {Campo::Produttore, CmbProduttore}});

    // Must stay last: the presets write into boxes that are null until the lines above have run.
    preimposta();
}

QWidget *FrmAutofattureSansa::Crea(QWidget *principale, const QString &argomento)
{
    return new FrmAutofattureSansa(principale, argomento);
}

// Overwrites whatever these boxes hold. The first number is read from the database, so an archive
// has to be open by now.
void FrmAutofattureSansa::proposte()
{
    TxtUltimo->setText(AutofattureSansa::primoNumero(ArchivioAperto::corrente().database()));
    TxtDescrizione->setText(CessioneSansa::DescrizioneSansa);
    // The settings are looked up by these exact names, one written without blanks and the other
    // with one.
    TxtPrezzoSansa->setText(prezzoProposto(QStringLiteral("PrezzoFatturazioneSansa")));
    TxtPrezzoMolenda->setText(prezzoProposto(QStringLiteral("Prezzo Molenda")));
    TxtDataFrom->setFocus();
    TxtDataFrom->selectAll();
}

AutofattureSansa::Ingressi FrmAutofattureSansa::ingressi() const
{
    AutofattureSansa::Ingressi in;
    in.dal = TxtDataFrom->text();
    in.al = TxtDataTo->text();
    in.dataAutofattura = TxtDataAutoFattura->text();
    in.ultimo = TxtUltimo->text();
    // Goes along with the typed number so that the run can tell a proposal left as it was from a
    // number the user chose.
    in.ultimoProposto = inizioProposto();
    in.unSoloProduttore = OptSingoloProduttore->isChecked();
    // Filled in whether or not a single producer is asked for, so unSoloProduttore has to be read
    // with it.
    in.produttore = produttoreScelto();
    in.biologiche = ChkBIO->isChecked();
    in.tipoMoliture = CmbTipoMoliture->currentIndex();
    in.descrizioneSansa = TxtDescrizione->text();
    in.prezzoSansa = TxtPrezzoSansa->text();
    in.descrizioneMolenda = TxtDescrizioneMolenda->text();
    in.prezzoMolenda = TxtPrezzoMolenda->text();
    // The two answers travel as the words shown in the lists, not as booleans.
    in.stampaAutofatture = CmdStampaAutoFatture->currentText();
    in.stampaFattureTerzi = CmdStampaFattureTerzi->currentText();
    return in;
}

// Passes stampa as it stands at this moment, so a replacement set before the run is the one used.
bool FrmAutofattureSansa::corsa()
{
    return corri(AutofattureSansa::esegui, ingressi(), stampa);
}
