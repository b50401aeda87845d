/*
 * Shows the pomace stock in kilograms, as current totals and month by month, and leads from there
 * to the related documents. The figures belong to the shared ContestoSansa: the window asks it for
 * a calculation, and its aggiornato signal makes mostra copy the finished texts into the labels.
 * costruisci creates the labels and marks the clickable monthly ones with their month and reason.
 * eventFilter reads those marks on a click and apriMese opens the document list on that month.
 * Buttons and function keys lead to the same click methods.
 */
#include "pomace/ui/FrmSansa.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Pulsanti.h"
#include "pomace/GiacenzaSansa.h"
#include "pomace/ui/ComandiSansa.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Modulo = QStringLiteral("FrmSansa");
const QString FinestraElenco = QStringLiteral("FrmElencoDDTScaricoSansa");
const QString FinestraCumula = QStringLiteral("FrmCumulaFattureSansa");
// Index 0 is an empty filler so that a calendar month is its own index: 1 gives GENNAIO, 12 gives
// DICEMBRE.
const char *const NomiMesi[] = {"",        "GENNAIO",  "FEBBRAIO", "MARZO",  "APRILE",
                                "MAGGIO",  "GIUGNO",   "LUGLIO",   "AGOSTO", "SETTEMBRE",
                                "OTTOBRE", "NOVEMBRE", "DICEMBRE"};
// Names of the dynamic properties by which a clickable label carries its month and reason from
// costruisci to eventFilter.
const char *const ProprietaMese = "meseSansa";
const char *const ProprietaCausale = "causaleSansa";
} // namespace

// The order matters: mostra writes through the label pointers, so costruisci has to run first, and
// the signal is connected before the calculation is requested so that its result is not missed.
// The direct call to mostra fills the window with the figures the context already holds.
FrmSansa::FrmSansa(ContestoSansa &contesto, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_contesto(contesto)
{
    setObjectName(QStringLiteral("FrmSansa"));
    setWindowTitle(QStringLiteral(" Gestione Sansa"));
    // The window deletes itself when closed, so a pointer obtained from Crea must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    costruisci();
    connect(&m_contesto, &ContestoSansa::aggiornato, this, &FrmSansa::mostra);
    mostra();
    m_contesto.richiediCalcolo();
}

QWidget *FrmSansa::Crea(QWidget *principale, const QString &)
{
    // The window keeps a reference to the context, so without a current one none is created and
    // the caller gets null.
    ContestoSansa *c = ContestoSansa::corrente();
    if (!c)
        return nullptr;
    return new FrmSansa(*c, principale);
}

// Row order of the monthly table, from September to August: month 9 is in the first row, month 1
// in the fifth and month 8 in the last. It affects the layout only; the label arrays stay indexed
// by calendar month.
const std::array<int, 12> &FrmSansa::ordineMesi()
{
    static const std::array<int, 12> ordine{9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8};
    return ordine;
}

void FrmSansa::costruisci()
{
    auto *radice = new QVBoxLayout(this);
    // Makes one right-aligned figure label, wide enough for an eight-digit negative number with
    // separators. Adding it to a group's grid later moves it from the window to that group box.
    auto figura = [this](const QString &nome) {
        auto *l = new QLabel(QStringLiteral("0"), this);
        l->setObjectName(nome);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-99.999.999")));
        return l;
    };

    auto *attuale = new QGroupBox(QStringLiteral("SITUAZIONE  ATTUALE IN KG"), this);
    auto *ga = new QGridLayout(attuale);
    const QString didascalie[] = {QStringLiteral("Sansa prodotta\n+ giacenza iniziale"),
                                  QStringLiteral("Sansa inviata ai sansifici"),
                                  QStringLiteral("Sansa ceduta a terzi diversi dal sansificio"),
                                  QStringLiteral("Sansa scaricata per altre utilizzazioni"),
                                  QStringLiteral("Sansa Restituita ai produttori"),
                                  QStringLiteral("Sansa Residua ")};
    // This array, the captions above and the names below are parallel: position c must mean the
    // same figure in each, or a value would appear under the wrong heading. The entries are
    // addresses of the members, so the loop can assign the new labels to them.
    QLabel **figureAttuali[] = {&LblSansaProdotta,      &LblSansaScaricata,  &LblSansaCedutaTerzi,
                                &LblSansaAltroUtilizzo, &LblSansaRestituita, &LblSansaResidua};
    const char *nomiAttuali[] = {"LblSansaProdotta",    "LblSansaScaricata",
                                 "LblSansaCedutaTerzi", "LblSansaAltroUtilizzo",
                                 "LblSansaRestituita",  "LblSansaResidua"};
    for (int c = 0; c < 6; ++c) {
        auto *d = new QLabel(didascalie[c], attuale);
        d->setWordWrap(true);
        d->setAlignment(Qt::AlignCenter);
        ga->addWidget(d, 0, c);
        *figureAttuali[c] = figura(QString::fromLatin1(nomiAttuali[c]));
        ga->addWidget(*figureAttuali[c], 1, c);
    }
    radice->addWidget(attuale);

    auto *mensile = new QGroupBox(QStringLiteral("SITUAZIONE MENSILE IN KG"), this);
    auto *gm = new QGridLayout(mensile);
    const QString intestazioni[] = {QStringLiteral("MESE"),
                                    QStringLiteral("Sansa prodotta"),
                                    QStringLiteral("Sansa Inviata ai sansifici"),
                                    QStringLiteral("Sansa ceduta a terzi diversi dal sansificio"),
                                    QStringLiteral("Sansa scaricata per  altre utilizzazioni"),
                                    QStringLiteral("Sansa restituita ai produttori"),
                                    QStringLiteral("Sansa Residua")};
    for (int c = 0; c < 7; ++c) {
        auto *l = new QLabel(intestazioni[c], mensile);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        // Room for a heading wrapped on three lines.
        l->setMinimumHeight(l->fontMetrics().lineSpacing() * 3 + 12);
        gm->addWidget(l, 0, c);
    }
    // Each column has 13 slots so that months 1 to 12 index it directly; slot 0 is not filled here
    // and must not be dereferenced. Order must match nomiColonne, causali and, shifted by one for
    // the MESE column, intestazioni.
    std::array<QLabel *, 13> *colonne[] = {&LblProdotta,      &LblScaricata,  &LblCedutaTerzi,
                                           &LblAltroUtilizzo, &LblRestituita, &LblResidua};
    const char *nomiColonne[] = {"LblProdotta",      "LblScaricata",  "LblCedutaTerzi",
                                 "LblAltroUtilizzo", "LblRestituita", "LblResidua"};
    // Reason code by column; a null entry makes the column plain text. Sent, ceded and otherwise
    // used pomace can be clicked, while produced, returned and residual cannot.
    const char *causali[] = {nullptr, "CS", "CE", "AU", nullptr, nullptr};
    int r = 1;
    for (int mese : ordineMesi()) {
        gm->addWidget(new QLabel(QString::fromLatin1(NomiMesi[mese]), mensile), r, 0);
        for (int c = 0; c < 6; ++c) {
            // The object name joins column and calendar month, not row: March of the second column
            // is LblScaricata_3.
            QLabel *l =
                figura(QStringLiteral("%1_%2").arg(QLatin1String(nomiColonne[c])).arg(mese));
            (*colonne[c])[mese] = l;
            if (causali[c]) {
                l->setProperty(ProprietaMese, mese);
                l->setProperty(ProprietaCausale, QString::fromLatin1(causali[c]));
                l->setCursor(Qt::PointingHandCursor);
                // QLabel has no clicked signal, so the window watches the label's events itself.
                l->installEventFilter(this);
            }
            gm->addWidget(l, r, c + 1);
        }
        ++r;
    }
    radice->addWidget(mensile);

    auto *pulsanti = new QHBoxLayout;
    CmbDDT = Controlli::pulsante(this, "CmbDDT", QStringLiteral("(F5) Ddt Scarico"));
    CmdDDTRitiroProduttori = Controlli::pulsante(this, "CmdDDTRitiroProduttori",
                                                 QStringLiteral("Ddt Restituizione ai prod."));
    SSCommand3 =
        Controlli::pulsante(this, "SSCommand3", QStringLiteral("(F6) Fattura cumulativa "));
    CmdMovimenti =
        Controlli::pulsante(this, "CmdMovimenti", QStringLiteral("(F8) Peso Riscontrato"));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    for (QPushButton *p :
         {CmbDDT, CmdDDTRitiroProduttori, SSCommand3, CmdMovimenti, CMBGUIDA, CmdChiudi})
        pulsanti->addWidget(p);
    radice->addLayout(pulsanti);
    // Windows of the pomace built elsewhere open by name, while they are registered.
    SSCommand3->setEnabled(ComandiFinestre::disponibile(FinestraCumula));
    // Availability is read once, while the window is built; a list registered later does not
    // enable the button of an open window.
    CmdMovimenti->setEnabled(ComandiFinestre::disponibile(FinestraElenco));

    Guardia::collega(CmbDDT, &QPushButton::clicked, this, [this] { CmbDDT_Click(); });
    Guardia::collega(CmdDDTRitiroProduttori, &QPushButton::clicked, this,
                     [this] { CmdDDTRitiroProduttori_Click(); });
    Guardia::collega(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3_Click(); });
    Guardia::collega(CmdMovimenti, &QPushButton::clicked, this, [this] { CmdMovimenti_Click(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [this] { CMBGUIDA_Click(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { CmdChiudi_Click(); });
}

// Runs once from the constructor and again at each aggiornato. The texts arrive ready to show and
// are not formatted here. The loop goes by calendar month, which works whatever row a label sits
// in.
void FrmSansa::mostra()
{
    const GiacenzaSansa::Situazione &s = m_contesto.figure();
    const GiacenzaSansa::Figure &a = s.attuale;
    LblSansaProdotta->setText(a.prodotta);
    LblSansaScaricata->setText(a.scaricata);
    LblSansaCedutaTerzi->setText(a.cedutaTerzi);
    LblSansaAltroUtilizzo->setText(a.altroUtilizzo);
    LblSansaRestituita->setText(a.restituita);
    LblSansaResidua->setText(a.residua);
    for (int m = 1; m <= 12; ++m) {
        const GiacenzaSansa::Figure &f = s.mesi[m];
        LblProdotta[m]->setText(f.prodotta);
        LblScaricata[m]->setText(f.scaricata);
        LblCedutaTerzi[m]->setText(f.cedutaTerzi);
        LblAltroUtilizzo[m]->setText(f.altroUtilizzo);
        LblRestituita[m]->setText(f.restituita);
        LblResidua[m]->setText(f.residua);
    }
}

void FrmSansa::CmbDDT_Click()
{
    ComandiSansa::NuovoDDTVendita(this);
}

void FrmSansa::CmdDDTRitiroProduttori_Click()
{
    ComandiSansa::NuovoDDTRestituzione(this);
}

void FrmSansa::SSCommand3_Click()
{
    ComandiFinestre::apri(FinestraCumula, this);
}

void FrmSansa::CmdMovimenti_Click()
{
    // The empty argument opens the list without a preset reason or month. The point is the top
    // left corner of this window's content in screen coordinates, so the list is placed over it.
    ComandiFinestre::apri(FinestraElenco, this, QString(), mapToGlobal(QPoint(0, 0)));
}

// Opens the document list on one reason and one month of the current campaign. A missing or
// unreadable campaign, or a list that is not registered, makes the click do nothing, without a
// message.
void FrmSansa::apriMese(const QString &causale, int mese)
{
    const auto anni = Campagna::anni(FUNZIONI::TestoNonNullo(
        ContestoParametri::corrente().valore(QStringLiteral("CampagnaOlearia"))));
    // Checked here as well because the figures stay clickable even when the button for the list is
    // disabled.
    if (!anni || !ComandiFinestre::disponibile(FinestraElenco))
        return;
    // A campaign spans two years, so the month alone does not give the year. If March falls in
    // 2025, reason CS gives "MESE;CS;2025-03;MARZO"; the month is padded to two digits to keep the
    // yyyy-MM form.
    const int anno = GiacenzaSansa::annoDelMese(mese, anni->primo, anni->secondo);
    // The list's way in for one month: "MESE;<reason>;<yyyy-MM>;<month name>".
    ComandiFinestre::apri(FinestraElenco, this,
                          QStringLiteral("MESE;%1;%2-%3;%4")
                              .arg(causale)
                              .arg(anno)
                              .arg(mese, 2, 10, QLatin1Char('0'))
                              .arg(QLatin1String(NomiMesi[mese])),
                          mapToGlobal(QPoint(0, 0)));
}

void FrmSansa::CMBGUIDA_Click()
{
    Messaggi::corrente().informazione(
        QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!"),
        QApplication::applicationName().isEmpty() ? QStringLiteral("Torchivar")
                                                  : QApplication::applicationName());
}

// The context is shared and outlives this window, so azzera is called on it explicitly before
// closing. Closing from the title bar does not pass through here.
void FrmSansa::CmdChiudi_Click()
{
    m_contesto.azzera();
    close();
}

// F5, F6 and F8 call the click methods directly, bypassing the buttons, so the enabled state must
// be tested here for the two that can be disabled. Their keys are consumed even then; other keys
// go on to QWidget.
void FrmSansa::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F5:
        Guardia::esegui(Modulo, QStringLiteral("CmbDDT_Click"), [this] { CmbDDT_Click(); });
        return;
    case Qt::Key_F6:
        if (SSCommand3->isEnabled())
            Guardia::esegui(Modulo, QStringLiteral("SSCommand3_Click"),
                            [this] { SSCommand3_Click(); });
        return;
    case Qt::Key_F8:
        if (CmdMovimenti->isEnabled())
            Guardia::esegui(Modulo, QStringLiteral("CmdMovimenti_Click"),
                            [this] { CmdMovimenti_Click(); });
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

// Handles the release of any mouse button over a monthly figure. An object without the month
// property, or another kind of event, gets the default treatment.
bool FrmSansa::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        const QVariant mese = oggetto->property(ProprietaMese);
        if (mese.isValid()) {
            const QString causale = oggetto->property(ProprietaCausale).toString();
            // Month and reason are copied into the lambda, so the call does not depend on the
            // label.
            Guardia::esegui(Modulo, QStringLiteral("apriMese"),
                            [this, causale, m = mese.toInt()] { apriMese(causale, m); });
            // Stops the event here, so the label does not process the release as well.
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}
