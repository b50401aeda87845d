/*
 * Collects period, reason, plant, invoice date, first number and prices for the cumulative pomace
 * invoices, and starts FattureSansa::esegui with them. The constructor fills the boxes with
 * proposals taken from the working day, the settings and the archive, so the archive must be open
 * before the window is made. Leaving the plant box rewrites it as a code with its name or as the
 * text for all plants, and the price boxes follow the tick on the documents' own prices. At the
 * start of a run, corsa reads everything once through ingressi().
 */
#include "pomace/ui/FrmCumulaFattureSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "pomace/DDTSansa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

FrmCumulaFattureSansa::FrmCumulaFattureSansa(QWidget *parent)
    : FinestraCorsa({.testoGuida = {}}, parent)
{
    setObjectName(QStringLiteral("FrmCumulaFattureSansa"));
    setWindowTitle(QStringLiteral("Fatture Sansa"));
    TxtDataFrom = Controlli::casellaData(this, "TxtDataFrom");
    TxtDataTO = Controlli::casellaData(this, "TxtDataTO");
    cmbCausale = new QComboBox(this);
    cmbCausale->setObjectName(QStringLiteral("cmbCausale"));
    cmbCausale->addItems({QStringLiteral("CS"), QStringLiteral("CE"), QStringLiteral("AU"),
                          QStringLiteral("TUTTE")});
    // Without this line the combo would stand on its first entry, CS, and the run would cover that
    // reason alone.
    cmbCausale->setCurrentText(QStringLiteral("TUTTE"));
    TxtSansificio = Controlli::casella(this, "TxtSansificio");
    TxtSansificio->setText(FattureSansa::tuttiISansifici());
    TxtDataFattura = Controlli::casellaData(this, "TxtDataFattura");
    // The period and the invoice date proposed on the working day.
    for (QLineEdit *d : {TxtDataFrom, TxtDataTO, TxtDataFattura})
        d->setText(Formato::data(GLOBALI::stato().DataLavoro));
    TxtUltimo = Controlli::casella(this, "TxtUltimo");
    casellaInizio(TxtUltimo);
    TxtPrezzoSansa = Controlli::casella(this, "TxtPrezzoSansa");
    TxtPrezzoNocciolino = Controlli::casella(this, "TxtPrezzoNocciolino");
    LblPrezzoSansa = new QLabel(QStringLiteral("Prezzo Sansa"), this);
    LblPrezzoNocciolino = new QLabel(QStringLiteral("Prezzo Nocciolino di Sansa"), this);
    ChkUsaPrezzoDDT = new QCheckBox(QStringLiteral("Usa Prezzo DDT"), this);
    ChkUsaPrezzoDDT->setObjectName(QStringLiteral("ChkUsaPrezzoDDT"));
    ChKElencoDDT = new QCheckBox(QStringLiteral("Stampa Elenco DDT"), this);
    ChKElencoDDT->setObjectName(QStringLiteral("ChKElencoDDT"));
    // A deferred invoice cites every transport document it covers: the list is printed unless
    // the office says otherwise.
    ChKElencoDDT->setChecked(true);
    CmdChiudi->setToolTip(QStringLiteral("Chiude la schermata corrente"));

    auto *griglia = new QGridLayout;
    int r = 0;
    // Puts a label and its box on row r and then moves to the next. The two price rows bring their
    // own labels, because prezziAbilitati has to reach these later to grey them.
    auto riga = [&](const QString &etichetta, QWidget *w, QLabel *lbl = nullptr) {
        griglia->addWidget(lbl ? lbl : new QLabel(etichetta, this), r, 0);
        griglia->addWidget(w, r++, 1);
    };
    riga(QStringLiteral("DDT Dalla Data"), TxtDataFrom);
    riga(QStringLiteral("Alla Data"), TxtDataTO);
    riga(QStringLiteral("Causale"), cmbCausale);
    riga(QStringLiteral("Sansificio"), TxtSansificio);
    riga(QStringLiteral("Data Fattura"), TxtDataFattura);
    riga(QStringLiteral("N.Fattura"), TxtUltimo);
    riga(QString(), TxtPrezzoSansa, LblPrezzoSansa);
    riga(QString(), TxtPrezzoNocciolino, LblPrezzoNocciolino);
    griglia->addWidget(ChkUsaPrezzoDDT, r++, 1);
    griglia->addWidget(ChKElencoDDT, r++, 1);
    // Leaves room for 30 capital M's, since the box shows the plant's name after the code.
    TxtSansificio->setMinimumWidth(
        Misure::larghezzaTesto(TxtSansificio, QString(30, QLatin1Char('M'))));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    chiudiLayout(layout);

    // No first call is needed: the tick starts off and the price boxes start enabled.
    Guardia::collega(ChkUsaPrezzoDDT, &QCheckBox::toggled, this, [this] { prezziAbilitati(); });
    virgolaDecimale({TxtPrezzoSansa, TxtPrezzoNocciolino});
    dataDiLavoroAlFuoco({TxtDataFrom, TxtDataTO, TxtDataFattura});
    selezionaAlFuoco(
        {TxtDataFrom, TxtDataTO, TxtDataFattura, TxtUltimo, TxtPrezzoSansa, TxtPrezzoNocciolino});
    // The callback's answer decides whether the box may be left; false keeps the focus there.
    casellaCodice(TxtSansificio, [this] { return TxtSansificio_Uscita(); });
    using FattureSansa::Campo;
    campiCorsa<Campo>({{Campo::DataDal, TxtDataFrom},
                       {Campo::DataAl, TxtDataTO},
                       {Campo::DataFattura, TxtDataFattura},
                       {Campo::Ultimo, TxtUltimo},
                       {Campo::PrezzoSansa, TxtPrezzoSansa}});

    // The prices of the settings and the first number proposed.
    TxtPrezzoSansa->setText(prezzoProposto(QStringLiteral("PrezzoSansaContinuo")));
    TxtPrezzoNocciolino->setText(prezzoProposto(QStringLiteral("PrezzoSansaTradizionale")));
    // The number is only a proposal and can be typed over; ingressi() sends inizioProposto() along
    // with it.
    TxtUltimo->setText(
        QString::number(FattureSansa::proponiNumero(ArchivioAperto::corrente().database())));
}

// With no archive open there is no window and the result is null: the constructor reads the
// database for the first number.
QWidget *FrmCumulaFattureSansa::Crea(QWidget *principale, const QString &)
{
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmCumulaFattureSansa(principale);
}

// Copies the boxes without reading or checking them. Prices go along even when usaPrezzoDDT is set
// and their boxes are disabled, so the flag has to be read with them.
FattureSansa::Ingressi FrmCumulaFattureSansa::ingressi() const
{
    FattureSansa::Ingressi in;
    in.dal = TxtDataFrom->text();
    in.al = TxtDataTO->text();
    in.causale = cmbCausale->currentText();
    in.sansificio = TxtSansificio->text();
    in.dataFattura = TxtDataFattura->text();
    in.ultimo = TxtUltimo->text();
    in.ultimoProposto = inizioProposto();
    in.prezzoSansa = TxtPrezzoSansa->text();
    in.prezzoNocciolino = TxtPrezzoNocciolino->text();
    in.usaPrezzoDDT = ChkUsaPrezzoDDT->isChecked();
    in.elencoDDT = ChKElencoDDT->isChecked();
    return in;
}

// Greys prices and labels while the documents' own prices are in use. It also runs from sblocca,
// so that unlocking the window does not leave the price boxes open against the tick.
void FrmCumulaFattureSansa::prezziAbilitati()
{
    const bool abilitati = !ChkUsaPrezzoDDT->isChecked();
    for (QWidget *w :
         {static_cast<QWidget *>(TxtPrezzoSansa), static_cast<QWidget *>(TxtPrezzoNocciolino),
          static_cast<QWidget *>(LblPrezzoSansa), static_cast<QWidget *>(LblPrezzoNocciolino)})
        w->setEnabled(abilitati);
}

// Leaves the box in one of two forms, the text for all plants or code, blank and name. Typing 12
// for a known plant gives "12 " followed by its name.
bool FrmCumulaFattureSansa::TxtSansificio_Uscita()
{
    // The box may already hold code and name from an earlier pass, so the code must be readable
    // from that form as well as from a bare number.
    const qint64 codice = FattureSansa::codiceSansificio(TxtSansificio->text());
    if (codice == 0) {
        TxtSansificio->setText(FattureSansa::tuttiISansifici());
        return true;
    }
    // Looked up under CS whatever cmbCausale holds, because the box takes the code of a plant even
    // when the run covers other reasons.
    const auto s =
        DDTSansa::destinatario(ArchivioAperto::corrente().database(), QStringLiteral("CS"), codice);
    if (!s) {
        // The unknown code is replaced before the refusal, so it cannot remain in the box for
        // ingressi() to pick up.
        TxtSansificio->setText(FattureSansa::tuttiISansifici());
        return false;
    }
    TxtSansificio->setText(QString::number(codice) + QLatin1Char(' ') + s->ragioneS);
    return true;
}

// The inputs are copied before the run begins, so what happens to the boxes while it prints does
// not alter them.
bool FrmCumulaFattureSansa::corsa()
{
    return corri(FattureSansa::esegui, ingressi(), stampa);
}
