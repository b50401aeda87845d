/*
 * Shows the milling figures of a day and of its month, and runs the daily or the monthly register.
 * Attivazione puts the panel on the working date and fills the month list; afterwards a date
 * change refreshes the panel alone, and the print choices do not depend on it. Both buttons and
 * both function keys end in stampa, which branches on the print type. A daily run lets the event
 * loop turn at each progress report, so m_inCorso guards stampa, the keyboard and closing until it
 * ends, while m_annullaRichiesto carries a cancel request to the register code.
 */
#include "registers/ui/FrmRegistroMolitura.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ui/ServiziStampaUi.h"
#include "registers/DatiRegistri.h"
#include "registers/FigureMolitura.h"
#include "registers/RegistroGiornaliero.h"
#include "registers/RegistroMensile.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Three parallel tables: index i gives a row's label, the name of its day field and the name of
// its month field. The order must also match what mostra writes: the hours at 0, the quantities at
// 1 to 9 and the meter reading at 10. A new row needs an entry in each table and changes to the
// constructor's loop and to mostra.
const char *const Etichette[] = {"N. ORE DI ATTIVITA LAVORATIVA :",
                                 "TOTALE OLIVE ENTRATE :",
                                 "TOTALE OLIVE MOLITE :",
                                 "TOTALE OLIVE  PROD. DEL FRANTOIO :",
                                 "TOTALE OLIVE ACQU. DAL FRANTOIO :",
                                 "TOTALE OLIO OTTENUTO :",
                                 "TOTALE OLIO RESTITUITO AI PRODUTTORI :",
                                 "TOTALE SANSA OTTENUTA :",
                                 "TOTALE SANSA CEDUTA AL FRANTOIANO :",
                                 "TOTALE SANSA RITIRATA DAI PRODUTTORI :",
                                 "LETTURA CONTATORE INIZIO GIORNATA :"};

const char *const NomiGiorno[] = {"TxtNoreA",
                                  "TxtTotOliveEntrateA",
                                  "TxtTotOliveMoliteA",
                                  "TxtTotOliveProdFrantoioA",
                                  "TxtTotOliveAcquFrantoioA",
                                  "TxtTotOlioOttenutoA",
                                  "TxtTotOlioRestituitoA",
                                  "TxtTotSansaOttenutaA",
                                  "TxtTotSansaCedutaA",
                                  "TxtTotSansaRitirataA",
                                  "TxtTotLetturaContatoreA"};

const char *const NomiMese[] = {"TxtNoreM",
                                "TxtTotOliveEntrateM",
                                "TxtTotOliveMoliteM",
                                "TxtTotOliveProdFrantoioM",
                                "TxtTotOliveAcquFrantoioM",
                                "TxtTotOlioOttenutoM",
                                "TxtTotOlioRestituitoM",
                                "TxtTotSansaOttenutaM",
                                "TxtTotSansaCedutaM",
                                "TxtTotSansaRitirataM",
                                "TxtTotLetturaContatoreM"};

// Fills one column. The hours come as a separate argument because the day passes them through
// oreGiornoMostrate while the month shows them as calculated. Quantity i goes to field i + 1, so
// the ninth, i = 8, lands in field 9 and field 10 is left for the reading. An absent reading shows
// as blank, which keeps it apart from a reading of 0.
void mostra(const QList<QLineEdit *> &caselle, double ore, const FigureMolitura::Figure &f,
            const std::optional<qint64> &lettura)
{
    caselle[0]->setText(Formato::testoNumero(ore));
    const auto q = f.quantita();
    for (size_t i = 0; i < q.size(); ++i)
        caselle[int(i) + 1]->setText(QString::number(q[i]));
    caselle[10]->setText(lettura ? QString::number(*lettura) : QString());
}

} // namespace

FrmRegistroMolitura::FrmRegistroMolitura(QWidget *parent)
    : QDialog(parent)
    , m_data(new QDateEdit(this))
    , m_tipo(new QComboBox(this))
    , m_lblDal(new QLabel(QStringLiteral(" dalla data :"), this))
    , m_lblAl(new QLabel(QStringLiteral("alla data :"), this))
    , m_lblMese(new QLabel(QStringLiteral("Mese :"), this))
    , m_dal(new QLineEdit(this))
    , m_al(new QLineEdit(this))
    , m_mese(new QComboBox(this))
    , m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("FrmRegistroMolitura"));
    setWindowTitle(QStringLiteral(" Registro di molitura"));
    setModal(true);
    m_data->setObjectName(QStringLiteral("Txtdata"));
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_data->setCalendarPopup(true);
    m_tipo->setObjectName(QStringLiteral("CmbTipoStampa"));
    m_tipo->addItems(
        {QStringLiteral("COMPLETA"), QStringLiteral("RIDOTTA"), QStringLiteral("MENSILE")});
    m_dal->setObjectName(QStringLiteral("TxtDataFrom"));
    m_al->setObjectName(QStringLiteral("TxtDataTo"));
    m_lblDal->setObjectName(QStringLiteral("LblDataFrom"));
    m_lblAl->setObjectName(QStringLiteral("LblDataTo"));
    m_lblMese->setObjectName(QStringLiteral("LblMese"));
    m_mese->setObjectName(QStringLiteral("CmbMese"));
    m_bar->setObjectName(QStringLiteral("Bar1"));
    for (QLineEdit *d : {m_dal, m_al}) {
        // The mask fixes the slashes and admits only digits; the underscore marks the places still
        // empty.
        d->setInputMask(QStringLiteral("99/99/9999;_"));
        d->setText(Formato::data(GLOBALI::stato().DataLavoro));
    }

    m_stampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    m_anteprima = Controlli::pulsante(this, "CmdAnteprima", QStringLiteral("Anteprima"));
    m_chiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    m_guida = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    m_annulla = Controlli::pulsante(this, "CmdAnnulla", QStringLiteral("Annulla"));
    Guardia::collega(m_stampa, &QPushButton::clicked, this, &FrmRegistroMolitura::CmdStampa_Click);
    Guardia::collega(m_anteprima, &QPushButton::clicked, this,
                     &FrmRegistroMolitura::CmdAnteprima_Click);
    connect(m_chiudi, &QPushButton::clicked, this, &QDialog::close);
    // The click only raises a flag. During a run it arrives while the progress callback processes
    // events, and the register code learns of it through annullaRichiesto.
    connect(m_annulla, &QPushButton::clicked, this, [this] { m_annullaRichiesto = true; });
    // The list was filled before this connection, so addItems did not trigger sceltaTipo; the
    // constructor calls it once at the end, when everything is laid out.
    Guardia::collega(m_tipo, &QComboBox::currentIndexChanged, this, [this](int) { sceltaTipo(); });
    Guardia::collega(m_data, &QDateEdit::dateChanged, this,
                     [this](const QDate &) { AggiornaPannello(); });

    auto *pannello = new QGroupBox(this);
    auto *griglia = new QGridLayout(pannello);
    griglia->addWidget(new QLabel(QStringLiteral("DATA CORRENTE : "), pannello), 0, 0);
    griglia->addWidget(m_data, 0, 1);
    griglia->addWidget(new QLabel(QStringLiteral("GIORNO"), pannello), 1, 1);
    griglia->addWidget(new QLabel(QStringLiteral("TOTALI MESE"), pannello), 1, 2);
    // Grid row i + 2 leaves row 0 to the date and row 1 to the column headings, so the reading, i
    // = 10, sits in row 12. Fields are appended in table order, which keeps list index and table
    // index equal, as mostra requires.
    for (int i = 0; i < 11; ++i) {
        griglia->addWidget(new QLabel(QString::fromUtf8(Etichette[i]), pannello), i + 2, 0);
        auto *g = new QLineEdit(pannello);
        g->setObjectName(QLatin1String(NomiGiorno[i]));
        g->setReadOnly(true);
        g->setAlignment(Qt::AlignRight);
        m_giorno << g;
        griglia->addWidget(g, i + 2, 1);
        auto *m = new QLineEdit(pannello);
        m->setObjectName(QLatin1String(NomiMese[i]));
        m->setReadOnly(true);
        m->setAlignment(Qt::AlignRight);
        m_totMese << m;
        griglia->addWidget(m, i + 2, 2);
    }

    auto *scelte =
        new QGroupBox(QStringLiteral("  Stampa Registro dell'attività di molitura"), this);
    auto *righe = new QGridLayout(scelte);
    righe->addWidget(new QLabel(QStringLiteral("Tipo di Stampa :"), scelte), 0, 0);
    righe->addWidget(m_tipo, 0, 1);
    // The month takes the place of the first date: one of the two choices shows at a time.
    righe->addWidget(m_lblDal, 1, 0);
    righe->addWidget(m_dal, 1, 1);
    righe->addWidget(m_lblMese, 1, 0);
    righe->addWidget(m_mese, 1, 1);
    righe->addWidget(m_lblAl, 1, 2);
    righe->addWidget(m_al, 1, 3);

    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {m_stampa, m_anteprima, m_annulla, m_chiudi, m_guida})
        pulsanti->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pannello);
    layout->addWidget(scelte);
    layout->addWidget(m_bar);
    layout->addLayout(pulsanti);
    m_bar->setVisible(false);
    m_annulla->setVisible(false);
    sceltaTipo();
}

// The monthly register needs a month and the daily ones a span of dates, so one set is hidden
// while the other shows. Hidden fields keep their content: switching to MENSILE and back finds the
// same dates.
void FrmRegistroMolitura::sceltaTipo()
{
    const bool mensile = m_tipo->currentText() == QLatin1String("MENSILE");
    m_lblMese->setVisible(mensile);
    m_mese->setVisible(mensile);
    for (QWidget *w : std::initializer_list<QWidget *>{m_lblDal, m_dal, m_lblAl, m_al})
        w->setVisible(!mensile);
}

void FrmRegistroMolitura::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Deferred, so that the window is on screen before a warning shows over it.
    QTimer::singleShot(0, this, [this] {
        // The window may have been closed again before the timer fires. Passing this as context
        // also drops the call if the dialog has been destroyed.
        if (isVisible())
            Guardia::esegui(objectName(), QStringLiteral("Attivazione"), [this] { Attivazione(); });
    });
}

void FrmRegistroMolitura::Attivazione()
{
    db::Database &db = ArchivioAperto::corrente().database();
    {
        // setDate would emit dateChanged and refresh the panel, but only if the date differs.
        // Blocking the signal and calling AggiornaPannello below gives exactly one refresh in
        // either case, even when only the archive has changed.
        const QSignalBlocker blocco(m_data);
        m_data->setDate(GLOBALI::stato().DataLavoro);
    }
    AggiornaPannello();
    // Only the first entry is tested, and the warning does not stop the activation: the month list
    // is still filled.
    if (FigureMolitura::leggiImpostazioni(db).kgOliveOra[0] == 0)
        Messaggi::corrente().avviso(FigureMolitura::MessaggioPotenzialita);
    // Filled only while empty, so a month picked by the user survives later activations. If the
    // campaign yields no months, the next activation tries again.
    if (m_mese->count() == 0) {
        const QStringList mesi = RegistroMensile::mesiCampagna(DatiRegistri::campagna(db));
        m_mese->addItems(mesi);
        m_mese->setCurrentIndex(
            RegistroMensile::meseProposto(db, mesi, GLOBALI::stato().DataLavoro));
    }
}

// Both columns come from the same calculation over different spans: the day from giorno to giorno,
// the month from its first to its last day. The day shows its starting meter reading and the month
// its final one. Settings and figures are read afresh on each call.
void FrmRegistroMolitura::AggiornaPannello()
{
    db::Database &db = ArchivioAperto::corrente().database();
    const FigureMolitura::Impostazioni imp = FigureMolitura::leggiImpostazioni(db);
    const QDate giorno = m_data->date();
    const auto g = FigureMolitura::calcola(db, giorno, giorno, imp).totale;
    mostra(m_giorno, FigureMolitura::oreGiornoMostrate(g.ore), g, g.letturaInizio);
    const QDate inizio(giorno.year(), giorno.month(), 1);
    // The last day is one day before the first of the next month, which copes with any month
    // length: 01/02/2024 becomes 01/03/2024 and then 29/02/2024. The span covers the whole month,
    // including days after the chosen one.
    const auto m = FigureMolitura::calcola(db, inizio, inizio.addMonths(1).addDays(-1), imp).totale;
    mostra(m_totMese, m.ore, m, m.letturaFine);
}

// Switches the window into and out of a run. The controls are disabled because events are still
// delivered during the run and could change the choices or start another job; only the cancel
// button is left to use. Clearing the request on both calls keeps a late cancel from stopping the
// next run.
void FrmRegistroMolitura::inizioCorsa(bool inizio)
{
    m_inCorso = inizio;
    m_annullaRichiesto = false;
    for (QWidget *w : std::initializer_list<QWidget *>{m_stampa, m_anteprima, m_chiudi, m_guida,
                                                       m_tipo, m_dal, m_al, m_mese, m_data})
        w->setEnabled(!inizio);
    m_annulla->setVisible(inizio);
    m_bar->setVisible(inizio);
}

void FrmRegistroMolitura::stampa(bool anteprima)
{
    // Events processed during a run can bring another command here; it is dropped, not queued.
    if (m_inCorso)
        return;
    // The preview is this job's choice, carried by its settings: nothing is left for the next
    // print.
    if (anteprima)
        ServiziStampaUi::ImpostaFormChiamante(this);
    db::Database &db = ArchivioAperto::corrente().database();
    Stampa::ImpostazioniStampa imp = RegistroGiornaliero::impostazioni(anteprima);
    // The monthly register takes its own way out: the date fields, hidden in this mode, are not
    // checked, and there is no progress bar, cancel button or running state.
    if (m_tipo->currentText() == QLatin1String("MENSILE")) {
        RegistroMensile::StampaRegistroMensile(db, m_mese->currentText(), imp);
        return;
    }
    const QString errore =
        RegistroMensile::controllo(m_dal->text(), m_al->text(), ContestoParametri::corrente());
    if (!errore.isEmpty()) {
        Messaggi::corrente().informazione(errore);
        return;
    }
    // Parsed only after controllo has accepted both texts, since the bar's range is computed from
    // these dates.
    const QDate dal = Formato::leggiData(m_dal->text());
    const QDate al = Formato::leggiData(m_al->text());
    // Both end days count, hence the + 1: from 01/03 to 31/03 daysTo gives 30 and the maximum
    // becomes 31. For a single day it gives 1, whereas a range of 0 to 0 would make the bar a busy
    // indicator.
    m_bar->setRange(0, int(dal.daysTo(al)) + 1);
    m_bar->setValue(0);
    inizioCorsa(true);
    RegistroGiornaliero::Osservatore osservatore;
    // The register is produced on the interface thread, so events are processed here; otherwise
    // the bar would not repaint and neither the cancel click nor Escape would arrive before the
    // end.
    osservatore.avanzamento = [this](int posizione, int) {
        m_bar->setValue(posizione);
        QCoreApplication::processEvents();
    };
    osservatore.annullaRichiesto = [this] {
        return m_annullaRichiesto;
    };
    const auto tipo = m_tipo->currentText() == QLatin1String("RIDOTTA")
                          ? RegistroGiornaliero::Tipo::Ridotta
                          : RegistroGiornaliero::Tipo::Completa;
    // Ends the running state when stampa is left, also through an exception. Without it a failed
    // run would leave the controls disabled and the window refusing to close.
    struct Fine
    {
        FrmRegistroMolitura *f;
        ~Fine() { f->inizioCorsa(false); }
    } fine{this};
    RegistroGiornaliero::RegistroMolitura(db, dal, al, tipo, imp, osservatore);
}

void FrmRegistroMolitura::CmdStampa_Click()
{
    stampa(false);
}

void FrmRegistroMolitura::CmdAnteprima_Click()
{
    stampa(true);
}

// During a run the keys that reach the dialog are swallowed, and Escape becomes a cancel request,
// where QDialog would dismiss the window at once. Otherwise F11 and F12 act as the preview and
// print buttons.
void FrmRegistroMolitura::keyPressEvent(QKeyEvent *evento)
{
    if (m_inCorso) {
        if (evento->key() == Qt::Key_Escape)
            m_annullaRichiesto = true;
        return;
    }
    if (evento->key() == Qt::Key_F11) {
        Guardia::esegui(objectName(), QStringLiteral("F11"), [this] { CmdAnteprima_Click(); });
        return;
    }
    if (evento->key() == Qt::Key_F12) {
        Guardia::esegui(objectName(), QStringLiteral("F12"), [this] { CmdStampa_Click(); });
        return;
    }
    // Handled before QDialog sees it, which would press the default button; here Enter moves to
    // the next field.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// A close during a run is refused because the callbacks still use this window's bar and flags. The
// user has to cancel or wait, then close.
void FrmRegistroMolitura::closeEvent(QCloseEvent *evento)
{
    if (m_inCorso) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}
