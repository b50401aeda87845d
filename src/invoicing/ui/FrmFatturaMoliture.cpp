#include "invoicing/ui/FrmFatturaMoliture.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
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
#include <QTimer>
#include <QVBoxLayout>

FrmFatturaMoliture::FrmFatturaMoliture(QWidget *parent, const QString &argomento)
    : FinestraCorsa({.nomeGuida = QStringLiteral("CMBGUIDA"), .testoGuida = {}}, parent)
{
    setObjectName(QStringLiteral("FrmFatturaMoliture"));
    setWindowTitle(QStringLiteral(" Fatturazione Moliture"));
    TxtDataFrom = Controlli::casella(this, "TxtDataFrom");
    TxtDataTo = Controlli::casella(this, "TxtDataTo");
    TxtDataFattura = Controlli::casella(this, "TxtDataFattura");
    TxtUltimo = Controlli::casella(this, "TxtUltimo");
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
    CmbTipoMoliture->addItems({QStringLiteral("Standard"),
                               QStringLiteral("Prima spremitura a freddo"),
                               QStringLiteral("Estratto a freddo!")});
    CmbRifDocOrigine = new QComboBox(this);
    CmbRifDocOrigine->setObjectName(QStringLiteral("CmbRifDocOrigine"));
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

    auto *date = new QFormLayout;
    date->addRow(QStringLiteral("Stampa Fatture di molitura dalla data"), TxtDataFrom);
    date->addRow(QStringLiteral("alla data "), TxtDataTo);
    date->addRow(QStringLiteral("Data Fatturazione "), TxtDataFattura);
    date->addRow(QStringLiteral("Inizio numerazione fatturazione "), TxtUltimo);
    auto *opzioni = new QFormLayout;
    opzioni->addRow(ChkProvProduzione);
    opzioni->addRow(ChkFatturaFornitore);
    opzioni->addRow(ChkStampaDettaglioMol);
    opzioni->addRow(QStringLiteral("Tipo Moliture da fatturare"), CmbTipoMoliture);
    opzioni->addRow(QStringLiteral("Rif. documenti origine"), CmbRifDocOrigine);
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
    layout->addLayout(date);
    layout->addLayout(produttori);
    layout->addLayout(opzioni);
    layout->addLayout(prezzi);
    chiudiLayout(layout);

    virgolaDecimale(
        {TxtPrezzoMolituraOlive0, TxtPrezzoMolituraOlive1, TxtPrezzoOlio, TxtPrezzoSansa});
    dataDiLavoroAlFuoco({TxtDataFrom, TxtDataTo, TxtDataFattura});
    selezionaAlFuoco({TxtDataFrom, TxtDataTo, TxtDataFattura, TxtUltimo});
    using CorsaFatture::Campo;
    campiCorsa<Campo>({{Campo::DataDal, TxtDataFrom},
                       {Campo::DataAl, TxtDataTo},
                       {Campo::Ultimo, TxtUltimo},
                       {Campo::DataFattura, TxtDataFattura},
                       {Campo::Prezzi, TxtPrezzoMolituraOlive0},
                       {Campo::Produttore, CmbProduttore}});

    const QString oggi = Formato::data(GLOBALI::stato().DataLavoro);
    TxtDataFrom->setText(oggi);
    TxtDataTo->setText(oggi);
    const QStringList parti = argomento.split(QLatin1Char('|'));
    if (parti.size() == 3 && parti[0] == QLatin1String("DDT")) {
        TxtDataFrom->setText(parti[2]);
        TxtDataTo->setText(parti[2]);
        TxtDataFattura->setText(parti[2]);
        m_dateImpostate = true;
        scegliProduttore(parti[1].toLongLong());
        ChkStampaDettaglioMol->setChecked(true);
    }
    proponiAllApertura([this] { Timer1_Timer(); });
}

QWidget *FrmFatturaMoliture::Crea(QWidget *principale, const QString &argomento)
{
    return new FrmFatturaMoliture(principale, argomento);
}

void FrmFatturaMoliture::Timer1_Timer()
{
    if (m_proposto)
        return;
    m_proposto = true;
    db::Database &db = ArchivioAperto::corrente().database();
    const ContestoParametri &p = ContestoParametri::corrente();
    TxtUltimo->setText(QString::number(FatturazioneMoliture::proponiNumero(db)));
    if (!m_dateImpostate)
        TxtDataFattura->setText(Formato::data(GLOBALI::stato().DataLavoro));
    TxtPrezzoMolituraOlive0->setText(prezzoProposto(QStringLiteral("PrezzoMolituraOliveA")));
    TxtPrezzoMolituraOlive1->setText(prezzoProposto(QStringLiteral("PrezzoMolituraOliveB")));
    TxtPrezzoOlio->setText(prezzoProposto(QStringLiteral("Prezzo Molenda")));
    TxtPrezzoOlioBio->setText(prezzoProposto(QStringLiteral("Prezzo Molenda")));
    TxtPrezzoSansa->setText(prezzoProposto(QStringLiteral("PrezzoFatturazioneSansa")));
    TxtTipoOliveA->setText(FatturaMolitura::descrizioneTipo(
        FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("TipoOliveA")))));
    TxtTipoOliveB->setText(FatturaMolitura::descrizioneTipo(
        FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("TipoOliveB")))));
    for (QLineEdit *t : {TxtTipoOliveA, TxtTipoOliveB})
        t->setCursorPosition(0);
}

CorsaFatture::Ingressi FrmFatturaMoliture::ingressi() const
{
    CorsaFatture::Ingressi in;
    in.dal = TxtDataFrom->text();
    in.al = TxtDataTo->text();
    in.dataFattura = TxtDataFattura->text();
    in.ultimo = TxtUltimo->text();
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
    return corri(CorsaFatture::esegui, ingressi(), stampa);
}
