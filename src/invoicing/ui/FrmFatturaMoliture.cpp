/*
 * Sets up the window for invoicing millings over a period and starts the run. The constructor adds
 * options, prices and descriptions to the controls of FinestraCorsaPeriodo, proposte() fills boxes
 * from the archive and the parameters, and ingressi() copies the entries into one Ingressi value.
 * corsa() hands that value over with CorsaFatture::esegui, so the run gets a snapshot and not the
 * widgets. The boxes can be changed between proposal and run; what they hold when the run starts
 * is what counts.
 */
#include "invoicing/ui/FrmFatturaMoliture.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/FatturaMolitura.h"
#include "invoicing/FatturazioneMoliture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

FrmFatturaMoliture::FrmFatturaMoliture(QWidget *parent, const QString &argomento)
    : FinestraCorsaPeriodo({.nomeGuida = QStringLiteral("CMBGUIDA"), .testoGuida = {}},
                           {"TxtDataFattura",
                            QStringLiteral("Stampa Fatture di molitura dalla data"),
                            QStringLiteral("alla data "), QStringLiteral("Data Fatturazione "),
                            QStringLiteral("Inizio numerazione fatturazione ")},
                           argomento, parent)
{
    setObjectName(QStringLiteral("FrmFatturaMoliture"));
    setWindowTitle(QStringLiteral(" Fatturazione Moliture"));
    QHBoxLayout *produttori = sceltaProduttori(false);
    ChkProvProduzione =
        new QCheckBox(QStringLiteral("Stampa Fattura di Molitura  x Prov. di Produzione"), this);
    ChkProvProduzione->setObjectName(QStringLiteral("ChkProvProduzione"));
    ChkFatturaFornitore =
        new QCheckBox(QStringLiteral("Stampa Fattura di Molitura x Fornitore"), this);
    ChkFatturaFornitore->setObjectName(QStringLiteral("ChkFatturaFornitore"));
    ChkStampaDettaglioMol = new QCheckBox(QStringLiteral("Stampa Dettagli Molitura"), this);
    ChkStampaDettaglioMol->setObjectName(QStringLiteral("ChkStampaDettaglioMol"));
    CmbTipoMoliture = new QComboBox(this);
    CmbTipoMoliture->setObjectName(QStringLiteral("CmbTipoMoliture"));
    // ingressi() passes the position and not the text, so the order of TipiMoliture carries the
    // meaning: the first entry is 0.
    CmbTipoMoliture->addItems(CorsaFatture::TipiMoliture);
    CmbRifDocOrigine = new QComboBox(this);
    CmbRifDocOrigine->setObjectName(QStringLiteral("CmbRifDocOrigine"));
    // Position is also what counts here: 0 for the DDT, 1 for the olive loading notes, 2 for no
    // reference. A new choice put in between would shift the numbers the run receives.
    CmbRifDocOrigine->addItems({QStringLiteral("DDT scarico olio"),
                                QStringLiteral("Bolle di carico olive"),
                                QStringLiteral("Non riportare!")});
    TxtPrezzoMolituraOlive0 = Controlli::casella(this, "TxtPrezzoMolituraOlive0");
    TxtTipoOliveA = Controlli::casella(this, "TxtTipoOliveA");
    TxtPrezzoMolituraOlive1 = Controlli::casella(this, "TxtPrezzoMolituraOlive1");
    TxtTipoOliveB = Controlli::casella(this, "TxtTipoOliveB");
    TxtPrezzoOlio = Controlli::casella(this, "TxtPrezzoOlio");
    TxtDescrizioneMolenda = Controlli::casella(this, "TxtDescrizioneMolenda");
    TxtDescrizioneMolenda->setText(QStringLiteral("OLIO CORR. IN NATURA"));
    TxtPrezzoOlioBio = Controlli::casella(this, "TxtPrezzoOlioBio");
    TxtDescrizioneMolendaBio = Controlli::casella(this, "TxtDescrizioneMolendaBio");
    TxtDescrizioneMolendaBio->setText(QStringLiteral("OLIO BIOLOGICO CORR. IN NATURA"));
    TxtPrezzoSansa = Controlli::casella(this, "TxtPrezzoSansa");
    TxtDescrizioneSansa = Controlli::casella(this, "TxtDescrizioneSansa");
    TxtDescrizioneSansa->setText(QStringLiteral("SANSA VERGINE DI OLIVA"));

    auto *opzioni = new QFormLayout;
    opzioni->addRow(ChkProvProduzione);
    opzioni->addRow(ChkFatturaFornitore);
    opzioni->addRow(ChkStampaDettaglioMol);
    opzioni->addRow(QStringLiteral("Tipo Moliture da fatturare"), CmbTipoMoliture);
    opzioni->addRow(QStringLiteral("Rif. documenti origine"), CmbRifDocOrigine);
    // Each pair is a description and the price it belongs to; the names do not line up, so
    // TxtTipoOliveA goes with TxtPrezzoMolituraOlive0 and TxtTipoOliveB with
    // TxtPrezzoMolituraOlive1.
    QGridLayout *prezzi = grigliaPrezzi({{TxtTipoOliveA, TxtPrezzoMolituraOlive0},
                                         {TxtTipoOliveB, TxtPrezzoMolituraOlive1},
                                         {TxtDescrizioneMolenda, TxtPrezzoOlio},
                                         {TxtDescrizioneMolendaBio, TxtPrezzoOlioBio},
                                         {TxtDescrizioneSansa, TxtPrezzoSansa}});
    for (QLineEdit *descrizione : {TxtTipoOliveA, TxtTipoOliveB, TxtDescrizioneMolenda,
                                   TxtDescrizioneMolendaBio, TxtDescrizioneSansa})
        // The proposed descriptions show whole, "PER MOLITURA OLIVE ... VS/CONTO " the longest.
        Misure::adattaCasella(descrizione, QStringLiteral("PER MOLITURA OLIVE OLIVE VS/CONTO MM"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(righePeriodo());
    layout->addLayout(produttori);
    layout->addLayout(opzioni);
    layout->addLayout(prezzi);
    chiudiLayout(layout);

    virgolaDecimale(
        {TxtPrezzoMolituraOlive0, TxtPrezzoMolituraOlive1, TxtPrezzoOlio, TxtPrezzoSansa});
    // The invoice date too takes the working date when left without a valid one.
    dataDiLavoroAlFuoco({TxtDataFattura});
    using CorsaFatture::Campo;
    // Links the fields that CorsaFatture names to the boxes of this window, which must exist by
    // now because plain pointers are passed. Prezzi stands for the prices as a group and leads to
    // the first of them.
    campiCorsa<Campo>({{Campo::DataDal, TxtDataFrom},
                       {Campo::DataAl, TxtDataTo},
                       {Campo::Ultimo, TxtUltimo},
                       {Campo::DataFattura, TxtDataFattura},
                       {Campo::Prezzi, TxtPrezzoMolituraOlive0},
                       {Campo::Produttore, CmbProduttore}});

    // From the withdrawal document the invoice shows the milling's detail lines.
    if (preimposta())
        ChkStampaDettaglioMol->setChecked(true);
}

QWidget *FrmFatturaMoliture::Crea(QWidget *principale, const QString &argomento)
{
    return new FrmFatturaMoliture(principale, argomento);
}

// Overwrites what the boxes hold, so running it after the user has typed would lose those entries.
// The normal and the organic oil price start from the same parameter and can then be changed
// separately.
void FrmFatturaMoliture::proposte()
{
    db::Database &db = ArchivioAperto::corrente().database();
    const ContestoParametri &p = ContestoParametri::corrente();
    TxtUltimo->setText(QString::number(FatturazioneMoliture::proponiNumero(db)));
    TxtPrezzoMolituraOlive0->setText(prezzoProposto(QStringLiteral("PrezzoMolituraOliveA")));
    TxtPrezzoMolituraOlive1->setText(prezzoProposto(QStringLiteral("PrezzoMolituraOliveB")));
    TxtPrezzoOlio->setText(prezzoProposto(QStringLiteral("Prezzo Molenda")));
    TxtPrezzoOlioBio->setText(prezzoProposto(QStringLiteral("Prezzo Molenda")));
    TxtPrezzoSansa->setText(prezzoProposto(QStringLiteral("PrezzoFatturazioneSansa")));
    // TestoNonNullo() comes first so that a null parameter reaches descrizioneTipo() as text; the
    // description made from it is only a proposal that the user can edit.
    TxtTipoOliveA->setText(FatturaMolitura::descrizioneTipo(
        FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("TipoOliveA")))));
    TxtTipoOliveB->setText(FatturaMolitura::descrizioneTipo(
        FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("TipoOliveB")))));
    // Has to follow setText(), which leaves the cursor at the end: a text longer than its box
    // would then show its tail and not its beginning.
    for (QLineEdit *t : {TxtTipoOliveA, TxtTipoOliveB})
        t->setCursorPosition(0);
}

// Copies texts as typed, with no parsing and no checks, so dates and prices are still text for the
// run to read. Choices are passed even when they do not apply, such as the producer while the
// single-producer option is off.
CorsaFatture::Ingressi FrmFatturaMoliture::ingressi() const
{
    CorsaFatture::Ingressi in;
    in.dal = TxtDataFrom->text();
    in.al = TxtDataTo->text();
    in.dataFattura = TxtDataFattura->text();
    in.ultimo = TxtUltimo->text();
    // The proposed number travels beside the one in the box, so the two can be compared: 41 and 41
    // means it stands as proposed, 50 against 41 that it was changed.
    in.ultimoProposto = inizioProposto();
    in.unSoloProduttore = OptSingoloProduttore->isChecked();
    in.produttore = produttoreScelto();
    in.perProvincia = ChkProvProduzione->isChecked();
    in.perFornitore = ChkFatturaFornitore->isChecked();
    in.dettaglio = ChkStampaDettaglioMol->isChecked();
    in.tipoMoliture = CmbTipoMoliture->currentIndex();
    in.riferimenti = CmbRifDocOrigine->currentIndex();
    in.prezzoA = TxtPrezzoMolituraOlive0->text();
    in.prezzoB = TxtPrezzoMolituraOlive1->text();
    in.prezzoOlio = TxtPrezzoOlio->text();
    in.prezzoOlioBio = TxtPrezzoOlioBio->text();
    in.prezzoSansa = TxtPrezzoSansa->text();
    in.descrizioneA = TxtTipoOliveA->text();
    in.descrizioneB = TxtTipoOliveB->text();
    in.descrizioneMolenda = TxtDescrizioneMolenda->text();
    in.descrizioneMolendaBio = TxtDescrizioneMolendaBio->text();
    in.descrizioneSansa = TxtDescrizioneSansa->text();
    return in;
}

bool FrmFatturaMoliture::corsa()
{
    // ingressi() is called anew for each run, so a second run after a correction gets the
    // corrected entries.
    return corri(CorsaFatture::esegui, ingressi(), stampa);
}
