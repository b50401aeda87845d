/*
 * Prints and stores a batch of receipts for olive milling over a period and a range of producers.
 * The constructor sets dates and producer bounds, and a short timer then lets Proposte() add the
 * first number, prices and descriptions. CmdStampa_Click() admits one run at a time and calls
 * esegui(), which validates the boxes, computes the receipts, reserves them in the archive and
 * only then prints. Events are processed during printing, so m_inCorso blocks closing and a second
 * start while m_annullato carries a cancel request to the run. A run that printed something saves
 * the upper producer bound, from which the next opening derives its lower one.
 */
#include "invoicing/ui/FrmRicevuteFiscali.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ArgomentoRitiro.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/numbering/CorseInCorso.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/CorsaStampa.h"
#include "invoicing/FatturaMolitura.h"
#include "printing/TestiDocumento.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// These three names serve both the read in the constructor and the write at the end of esegui().
// The two must agree, or the next opening no longer finds the last producer.
const QString Config = QStringLiteral("Config.ini");
const QString Varie = QStringLiteral("VARIE");
const QString AlProduttore2 = QStringLiteral("AL_PRODUTTORE2");

// A null or empty setting becomes "0", so a price box is never filled with blank text. Text values
// are shown as stored.
QString testoImpostazione(const QString &campo)
{
    const QVariant v = ContestoParametri::corrente().valore(campo);
    if (v.isNull())
        return QStringLiteral("0");
    // Numbers go through Formato because QVariant's own conversion would ignore the format the
    // application uses in its boxes.
    if (v.typeId() == QMetaType::Double)
        return Formato::testoNumero(v.toDouble());
    const QString t = v.toString();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// A setting without a value reaches the lookup as an empty string, since a null QVariant converts
// to one.
QString descrizioneOlive(const QString &campo)
{
    return FatturaMolitura::descrizioneTipo(
        ContestoParametri::corrente().valore(campo).toString().trimmed());
}
} // namespace

// The bar is created inside m_frame3. Members are initialised in the order the class declares
// them, so m_frame3 must stay declared before m_barra.
FrmRicevuteFiscali::FrmRicevuteFiscali(QWidget *parent)
    : QDialog(parent)
    , m_dal(new QLineEdit(this))
    , m_al(new QLineEdit(this))
    , m_data(new QLineEdit(this))
    , m_ultimo(new QLineEdit(this))
    , m_dalProduttore(new QLineEdit(this))
    , m_alProduttore(new QLineEdit(this))
    , m_frame3(new QFrame(this))
    , m_barra(new QProgressBar(m_frame3))
{
    setObjectName(QStringLiteral("FrmRicevuteFiscali"));
    setWindowTitle(QStringLiteral(" Ricevute Fiscali"));
    const std::pair<QLineEdit *, const char *> nomi[] = {{m_dal, "TxtDataFrom"},
                                                         {m_al, "TxtDataTo"},
                                                         {m_data, "TxtData"},
                                                         {m_ultimo, "TxtUltimo"},
                                                         {m_dalProduttore, "txtDalProduttore"},
                                                         {m_alProduttore, "txtAlProduttore"}};
    // The object names matter beyond styling: eventFilter() builds the name it gives to Guardia
    // from them when a producer box loses focus.
    for (const auto &[campo, nome] : nomi) {
        campo->setObjectName(QString::fromLatin1(nome));
        campo->installEventFilter(this);
    }
    for (QLineEdit *d : {m_dal, m_al, m_data})
        d->setInputMask(QStringLiteral("99/99/9999;_"));
    // Both name tables are read by row index and need an entry for each of the Righe rows. Rows 0
    // and 1 are the two olive kinds, 2 the oil and 3 the sansa; Proposte() fills the boxes by the
    // same positions.
    const char *nomiDescrizioni[] = {"TxtTipoOliveA", "TxtTipoOliveB", "TxtDescrizioneMolenda",
                                     "TxtDescrizioneSansa"};
    const char *nomiPrezzi[] = {"TxtPrezzoMolituraOlive0", "TxtPrezzoMolituraOlive1",
                                "TxtPrezzoolio", "TxtPrezzoSansa"};
    for (int i = 0; i < RicevuteFiscali::Righe; ++i) {
        m_descrizioni[size_t(i)] = new QLineEdit(this);
        m_descrizioni[size_t(i)]->setObjectName(QString::fromLatin1(nomiDescrizioni[i]));
        m_prezzi[size_t(i)] = new QLineEdit(this);
        m_prezzi[size_t(i)]->setObjectName(QString::fromLatin1(nomiPrezzi[i]));
        m_descrizioni[size_t(i)]->installEventFilter(this);
        m_prezzi[size_t(i)]->installEventFilter(this);
    }
    // Only these two rows have a fixed description; those of rows 0 and 1 come from the settings
    // in Proposte().
    m_descrizioni[2]->setText(QStringLiteral("OLIO DI OLIVE CORRISP.IN NATURA"));
    m_descrizioni[3]->setText(QStringLiteral("SANSA VERGINE DI OLIVA"));

    m_stampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    m_chiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *guida = Controlli::pulsante(this, "CmdGuida", QStringLiteral("&Guida"));
    m_annulla = Controlli::pulsante(m_frame3, "CmdAnnulla", QStringLiteral("Annulla"));
    m_barra->setObjectName(QStringLiteral("Bar1"));
    m_frame3->setObjectName(QStringLiteral("Frame3"));
    auto *progresso = new QHBoxLayout(m_frame3);
    progresso->addWidget(m_barra, 1);
    progresso->addWidget(m_annulla);
    // The progress bar appears only during a run, in a place kept for it.
    Misure::riservaSpazio(m_frame3);
    m_frame3->hide();

    // The row counter advances on the last widget of each grid row, so a widget added to a row
    // must go before the call that holds r++.
    auto *griglia = new QGridLayout;
    int r = 0;
    griglia->addWidget(new QLabel(QStringLiteral("Stampa Ricevute fiscali  dalla data:")), r, 0);
    griglia->addWidget(m_dal, r, 1);
    griglia->addWidget(new QLabel(QStringLiteral("alla data:")), r, 2);
    griglia->addWidget(m_al, r++, 3);
    griglia->addWidget(new QLabel(QStringLiteral("Data Ricevuta Fiscale :")), r, 0);
    griglia->addWidget(m_data, r++, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Inizio numerazione Ricevute :")), r, 0);
    griglia->addWidget(m_ultimo, r++, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Dal produttore  :")), r, 0);
    griglia->addWidget(m_dalProduttore, r++, 1, 1, 3);
    griglia->addWidget(new QLabel(QStringLiteral("Al produttore    :")), r, 0);
    griglia->addWidget(m_alProduttore, r++, 1, 1, 3);
    auto *intestazione1 = new QLineEdit(QStringLiteral("Descrizione"), this);
    auto *intestazione2 = new QLineEdit(QStringLiteral("Prezzo (Kg)"), this);
    // The column headings are line edits without focus, so Enter and Tab pass over them.
    for (QLineEdit *t : {intestazione1, intestazione2}) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
    }
    griglia->addWidget(intestazione1, r, 0, 1, 3);
    griglia->addWidget(intestazione2, r++, 3);
    for (int i = 0; i < RicevuteFiscali::Righe; ++i) {
        griglia->addWidget(m_descrizioni[size_t(i)], r, 0, 1, 3);
        griglia->addWidget(m_prezzi[size_t(i)], r++, 3);
    }
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(m_stampa);
    pulsanti->addWidget(m_chiudi);
    pulsanti->addWidget(guida);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addLayout(pulsanti);
    layout->addWidget(m_frame3);

    Guardia::collega(m_stampa, &QPushButton::clicked, this, &FrmRicevuteFiscali::CmdStampa_Click);
    connect(m_chiudi, &QPushButton::clicked, this, &QDialog::close);
    connect(m_annulla, &QPushButton::clicked, this, [this] { CmdAnnulla_Click(); });
    connect(guida, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(
            QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!"));
    });

    // Load: receipt date on the working date, lower bound after the last run's upper one.
    GLOBALI::stato().ModoAnteprima = false;
    // The period and the receipt date proposed on the working day.
    for (QLineEdit *d : {m_dal, m_al, m_data})
        d->setText(Formato::data(GLOBALI::stato().DataLavoro));
    // A saved value of 120 proposes 121 as the lower bound. Zero stays "0" instead of becoming 1,
    // so it still reads as no previous run.
    const qint64 ultimo =
        qint64(Formato::leggiNumeroIniziale(INI_File::LeggiINI(Varie, AlProduttore2, Config)));
    m_dalProduttore->setText(ultimo != 0 ? QString::number(ultimo + 1) : QStringLiteral("0"));
    // Zero as the upper bound is exempt from the order check in esegui(), so it can stand beside
    // any lower bound.
    m_alProduttore->setText(QStringLiteral("0"));
    // The delay lets the window appear before the archive is read and lets Crea() apply its
    // presets first, so Proposte() checks the preset producers. With this as the context object,
    // the call is dropped if the window is destroyed earlier.
    QTimer::singleShot(100, this,
                       [this] { Guardia::esegui(objectName(), "Timer1", [this] { Proposte(); }); });
}

QWidget *FrmRicevuteFiscali::Crea(QWidget *principale, const QString &argomento)
{
    auto *f = new FrmRicevuteFiscali(principale);
    f->preimposta(argomento);
    return f;
}

// An argument that yields no preset leaves the constructor's values in place. Otherwise the three
// dates become the same day and both bounds the same producer: code 57 gives a range from 57 to
// 57.
void FrmRicevuteFiscali::preimposta(const QString &argomento)
{
    const auto preset = ArgomentoRitiro::leggi(argomento);
    if (!preset)
        return;
    for (QLineEdit *d : {m_dal, m_al, m_data})
        d->setText(preset->data);
    const QString codice = QString::number(preset->produttore);
    m_dalProduttore->setText(codice);
    m_alProduttore->setText(codice);
}

// Runs once per window. The flag is set before the work, so a failure halfway does not lead to a
// second pass that overwrites what the user has typed since.
void FrmRicevuteFiscali::Proposte()
{
    if (m_proposte)
        return;
    m_proposte = true;
    db::Database &db = ArchivioAperto::corrente().database();
    // If no number can be proposed, its box stays empty for the user to fill and the other
    // proposals are still loaded.
    try {
        m_ultimo->setText(QString::number(RicevuteFiscali::NumeroProposto(db)));
        // Remembered so that esegui() can tell a number left as proposed from one the user typed.
        m_ultimoProposto = m_ultimo->text();
    } catch (const std::exception &) {
    }
    m_prezzi[0]->setText(testoImpostazione(QStringLiteral("PrezzoMolituraOliveA")));
    m_prezzi[1]->setText(testoImpostazione(QStringLiteral("PrezzoMolituraOliveB")));
    m_prezzi[2]->setText(testoImpostazione(QStringLiteral("Prezzo Molenda")));
    m_prezzi[3]->setText(testoImpostazione(QStringLiteral("PrezzoFatturazioneSansa")));
    m_descrizioni[0]->setText(descrizioneOlive(QStringLiteral("TipoOliveA")));
    m_descrizioni[1]->setText(descrizioneOlive(QStringLiteral("TipoOliveB")));
    // Run after the presets so that bare codes are replaced by the text TestoProduttore() gives
    // for them.
    validaProduttore(m_dalProduttore, true);
    validaProduttore(m_alProduttore, false);
}

// On success the box is rewritten with the text found; on refusal it keeps what was typed and
// false is returned. The other methods count on the code standing before the first space of that
// text. The flag primo tells the lower bound from the upper one.
bool FrmRicevuteFiscali::validaProduttore(QLineEdit *campo, bool primo)
{
    const auto testo = RicevuteFiscali::TestoProduttore(ArchivioAperto::corrente().database(),
                                                        campo->text(), primo, Messaggi::corrente());
    if (testo)
        campo->setText(*testo);
    return testo.has_value();
}

// The dates may come back invalid, and esegui() tests them before anything uses them. Since this
// is a copy, later edits to these boxes do not alter a run already under way.
RicevuteFiscali::ValoriRun FrmRicevuteFiscali::valori() const
{
    RicevuteFiscali::ValoriRun v;
    v.dal = Formato::leggiData(m_dal->text());
    v.al = Formato::leggiData(m_al->text());
    for (int i = 0; i < RicevuteFiscali::Righe; ++i) {
        v.descrizioni[size_t(i)] = m_descrizioni[size_t(i)]->text();
        v.prezzi[size_t(i)] = m_prezzi[size_t(i)]->text();
    }
    return v;
}

void FrmRicevuteFiscali::CmdStampa_Click()
{
    // A run is never re-entered while it yields.
    if (m_inCorso)
        return;
    // The flag is what stops a second run: F12 arrives here through keyPressEvent() even while the
    // button is disabled.
    m_inCorso = true;
    m_stampa->setEnabled(false);
    m_chiudi->setEnabled(false);
    // A destructor does the restoring so that every way out of esegui(), early return or
    // exception, frees the window again. Without it a failed run would leave a window that refuses
    // to close.
    struct Fine
    {
        FrmRicevuteFiscali *f;
        ~Fine()
        {
            f->m_inCorso = false;
            f->m_stampa->setEnabled(true);
            f->m_chiudi->setEnabled(true);
            f->m_frame3->hide();
        }
    } fine{this};
    esegui();
}

// The order matters: box checks first, then the computation and the number checks, then the
// questions, then the reservation in the archive, and printing last. Up to Memorizza() an exit
// needs nothing undone; after it, receipts that were not printed have to be withdrawn.
void FrmRicevuteFiscali::esegui()
{
    Messaggi &msg = Messaggi::corrente();
    db::Database &db = ArchivioAperto::corrente().database();
    const RicevuteFiscali::ValoriRun v = valori();
    // Each date is named as its box is labelled.
    const auto dataMancante = [](const char *casella) {
        return QStringLiteral("Data non valida: inserire in \"%1\" una data nel formato "
                              "gg/mm/aaaa.")
            .arg(QString::fromUtf8(casella));
    };
    // The checks stop at the first fault and move the focus to its box, so the user is told one
    // thing at a time.
    if (!v.dal.isValid()) {
        msg.avviso(dataMancante("dalla data"));
        m_dal->setFocus();
        return;
    }
    if (!v.al.isValid()) {
        msg.avviso(dataMancante("alla data"));
        m_al->setFocus();
        return;
    }
    // Equal dates pass and make a one-day period.
    if (v.al < v.dal) {
        msg.avviso(QStringLiteral("Data Iniziale Maggiore Di Quella Finale!"));
        m_dal->setFocus();
        return;
    }
    const QDate dataRicevuta = Formato::leggiData(m_data->text());
    if (!dataRicevuta.isValid()) {
        msg.avviso(dataMancante("Data Ricevuta Fiscale"));
        m_data->setFocus();
        return;
    }
    if (!FUNZIONI::DataInCampagna(m_data->text())) {
        msg.avviso(QStringLiteral("Data non valida: la \"Data Ricevuta Fiscale\" deve cadere "
                                  "nella campagna aperta."));
        m_data->setFocus();
        return;
    }
    // The boxes may hold more than the code, so the number is extracted from the text. A range
    // from 10 to 5 is refused, while 10 to 0 passes because a zero upper bound is not compared.
    const qint64 dalProduttore = RicevuteFiscali::CodiceCampo(m_dalProduttore->text());
    const qint64 alProduttore = RicevuteFiscali::CodiceCampo(m_alProduttore->text());
    if (alProduttore < dalProduttore && alProduttore != 0) {
        msg.avviso(QStringLiteral("Errore produttore iniziale maggiore di quello finale"));
        m_dalProduttore->setFocus();
        return;
    }

    // The first number: a whole number from 1 up, refused naming its box otherwise.
    const Formato::LetturaCasella lettoPrimo =
        Formato::leggiCasella(m_ultimo->text(), QStringLiteral("Inizio numerazione Ricevute"),
                              {true, true, {}, 1.0, 2147483647.0});
    if (!lettoPrimo.ok()) {
        msg.avviso(lettoPrimo.messaggio);
        m_ultimo->setFocus();
        return;
    }
    // The value is a double, but the limits above keep it whole and no greater than 2147483647. A
    // double and a qint32 both hold that exactly, so the casts below lose nothing.
    const double primo = *lettoPrimo.valore;
    // The receipts are computed once: what prints is what is stored.
    std::vector<RicevuteFiscali::Ricevuta> ricevute =
        RicevuteFiscali::Prepara(db, v, dalProduttore, alProduttore);
    // Stays false unless confermaInizio() grants it, and is then passed on to Memorizza().
    bool vuotoAmmesso = false;
    // With no receipts the number checks are skipped, so nobody is questioned about numbers for a
    // run that has nothing to print.
    if (!ricevute.empty()) {
        qint32 prossimo = 0;
        // The count is passed along with the first number so that the whole range is examined, not
        // just its start. On refusal prossimo may hold a better first number; its initial 0 means
        // there is none, and proponiPrimo() then leaves the box alone.
        const QString errore = RicevuteFiscali::ControllaNumeri(db, dataRicevuta, primo,
                                                                int(ricevute.size()), &prossimo);
        if (!errore.isEmpty()) {
            msg.avviso(errore);
            proponiPrimo(prossimo);
            m_ultimo->setFocus();
            return;
        }
        // The comparison says whether the proposed number was left untouched. With "41" proposed,
        // " 41 " still counts as the proposal because the box is trimmed, while "45" counts as the
        // user's own choice.
        const CorsaStampa::Inizio inizio = CorsaStampa::confermaInizio(
            db, RicevuteFiscali::serie(db), dataRicevuta, static_cast<qint32>(primo),
            m_ultimo->text().trimmed() == m_ultimoProposto, msg);
        if (!inizio.prosegui) {
            proponiPrimo(inizio.prossimo);
            m_ultimo->setFocus();
            return;
        }
        vuotoAmmesso = inizio.vuotoAmmesso;
    }
    // Asked before anything prints: a "No" leaves the run undone and the window as it was.
    if (!ricevute.empty() &&
        !Campagna::confermaDataDocumento(dataRicevuta, ContestoParametri::corrente(), msg))
        return;
    // Numbered once the whole range is known to hold.
    qint64 numero = static_cast<qint64>(primo);
    // With 41 as first number, three receipts get 41, 42 and 43. These are provisional: the
    // numbers that print are the ones Memorizza() returns in esito.numeri.
    for (RicevuteFiscali::Ricevuta &r : ricevute)
        r.numero = static_cast<qint32>(numero++);
    if (ricevute.empty()) {
        msg.avviso(QStringLiteral("Nessuna ricevuta da stampare"));
        return;
    }
    // The run takes its lots and numbers before anything prints, so that what prints is what
    // the archive holds: a run started meanwhile on another workstation leaves them out, and a
    // receipt whose lot another workstation charged first is left out here and never printed.
    const RicevuteFiscali::Esito esito =
        RicevuteFiscali::Memorizza(db, ricevute, dataRicevuta, vuotoAmmesso);
    // This message alone does not end the run; whatever was reserved still goes to print. Only an
    // empty reservation stops it.
    if (const QString testo = RicevuteFiscali::MessaggioEsito(esito); !testo.isEmpty())
        msg.avviso(testo);
    if (esito.riservate.empty()) {
        msg.avviso(QStringLiteral("Nessuna ricevuta da stampare"));
        return;
    }
    const QString archivio = QStringLiteral("archivio delle ricevute fiscali");

    // Recorded while it prints and asks: a run that never ends is named at the next start.
    const CorseInCorso::Registrazione registrazione(db, GLOBALI::stato().NumeroTerminale,
                                                    QStringLiteral("Ricevute fiscali"), archivio,
                                                    esito.numeri, dataRicevuta);
    m_frame3->show();
    // A Qt progress bar with the range 0 to 0 turns into a busy indicator, hence the minimum of 1.
    m_barra->setRange(0, std::max<int>(1, int(esito.riservate.size())));
    m_barra->setValue(0);
    const QString testoData = Formato::data(dataRicevuta);
    // The window lends the run its progress bar and its cancel button.
    CorsaStampa::Avanzamento osservatore;
    // Processing events here repaints the bar and lets the click on Annulla arrive during the run.
    // It also lets other input in, which is why m_inCorso has to guard the window.
    osservatore.avanzamento = [this](int posizione, int) {
        m_barra->setValue(posizione);
        QCoreApplication::processEvents();
    };
    osservatore.annullaRichiesto = [this] {
        return m_annullato;
    };
    // Clears a request that is not carried through; otherwise the next poll would still see the
    // same click.
    osservatore.ritiraAnnulla = [this] {
        m_annullato = false;
    };
    // The receipts handed over go out together, as one print job, once the pass ends: a job
    // the printer refuses prints none of them, and a cancel or a failed print takes back the
    // receipts not printed, so that their numbers are offered again by the next run; those
    // printed are asked about as a whole run is.
    const CorsaStampa::FineRiservata fine = CorsaStampa::stampaRiservati(
        QStringLiteral("Ricevute fiscali"), int(esito.riservate.size()), osservatore, msg,
        QStringLiteral("Annullare l'operazione di stampa delle ricevute?"),
        [&](int k) {
            // k counts reserved receipts, not computed ones. With riservate {0, 2} and numeri {41,
            // 42}, k = 1 prints ricevute[2] under number 42. The number goes into a copy, so the
            // computed list stays as it was.
            RicevuteFiscali::Ricevuta r = ricevute[esito.riservate[std::size_t(k)]];
            r.numero = esito.numeri[std::size_t(k)];
            return RicevuteFiscali::StampaRicevuta(db, r, testoData);
        },
        QStringLiteral(
            "Le Ricevute fiscali sono state inviate alla stampa, salvare in archivio ? "),
        [&](int da, int a) {
            // The bounds are positions in the reserved list, the same counting as k above, and not
            // receipt numbers.
            return RicevuteFiscali::Ritira(db, esito, std::size_t(da), std::size_t(a),
                                           dataRicevuta);
        });
    const QString esitoTesto =
        CorsaStampa::messaggioFineCorsa(QStringLiteral("Ricevute"), fine, archivio);
    // When nothing was printed the saved producer stays unchanged and the window remains open for
    // another attempt.
    if (fine.stampate == 0) {
        if (!esitoTesto.isEmpty())
            msg.avviso(esitoTesto);
        return;
    }
    // Only the code is kept from a box that may also show other text. A saved 120 makes the next
    // opening start from 121.
    const QString limite =
        FUNZIONI::EstraiCampo(m_alProduttore->text().trimmed(), 1, QLatin1Char(' '));
    // An empty box is saved as "0", which the constructor reads as no previous bound. A failed
    // write only warns, because the receipts are already printed and stored.
    if (!INI_File::ScriviINI(Varie, AlProduttore2, limite.isEmpty() ? QStringLiteral("0") : limite,
                             Config))
        msg.avviso(QStringLiteral("Impossibile scrivere l'ultimo produttore in Config.ini"));
    if (!esitoTesto.isEmpty())
        msg.avviso(esitoTesto);
    // The window closes only after a confirmed run. The close is queued so that CmdStampa_Click()
    // returns and its guard restores a window that still exists.
    if (fine.confermata) {
        m_inCorso = false;
        QTimer::singleShot(0, this, &QDialog::accept);
    }
}

// Zero or less means there is no suggestion. The remembered text is updated with the box, so the
// next attempt treats this number as proposed and not as typed by the user.
void FrmRicevuteFiscali::proponiPrimo(qint32 numero)
{
    if (numero <= 0)
        return;
    m_ultimo->setText(QString::number(numero));
    m_ultimoProposto = m_ultimo->text();
}

void FrmRicevuteFiscali::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F12) {
        Guardia::esegui(objectName(), QStringLiteral("F12"), [this] { CmdStampa_Click(); });
        return;
    }
    // Esc is swallowed during a run; QDialog would otherwise turn it into reject().
    if (evento->key() == Qt::Key_Escape && m_inCorso)
        return;
    QDialog::keyPressEvent(evento);
}

// Serves only line edits. Enter is consumed and moves on, while focus events are acted upon and
// still passed to the box.
bool FrmRicevuteFiscali::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *campo = qobject_cast<QLineEdit *>(oggetto);
    if (!campo)
        return QDialog::eventFilter(oggetto, evento);
    if (evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    } else if (evento->type() == QEvent::FocusIn) {
        // An unreadable period date is replaced by the working date on entry. This also happens
        // when esegui() refuses such a date and moves the focus here from another widget. The
        // receipt date is left as typed.
        if ((campo == m_dal || campo == m_al) && !Formato::leggiData(campo->text()).isValid())
            campo->setText(Formato::data(GLOBALI::stato().DataLavoro));
        if (campo == m_dalProduttore || campo == m_alProduttore) {
            // Only the part before the first space, the code, is selected, so typing replaces it:
            // in a text beginning "57 " the selection is "57". With no space, indexOf() gives -1
            // and the whole text is selected.
            const int fine = int(campo->text().indexOf(QLatin1Char(' ')));
            // Deferred to the next turn of the event loop, because the mouse press that gave the
            // focus is handled after this event and would clear a selection made now.
            QTimer::singleShot(0, campo, [campo, fine] {
                campo->setSelection(0, fine < 0 ? int(campo->text().size()) : fine);
            });
        } else {
            QTimer::singleShot(0, campo, [campo] { campo->selectAll(); });
        }
    } else if (evento->type() == QEvent::FocusOut &&
               (campo == m_dalProduttore || campo == m_alProduttore) && !m_inCorso) {
        // Checked on leaving the box, but not during a run, where a focus change must not start a
        // lookup or a message in the middle of printing.
        Guardia::esegui(objectName(), campo->objectName() + QStringLiteral("_LostFocus"),
                        [this, campo] {
                            // The focus goes back only after the current change has finished;
                            // setting it inside the focus-out event would be undone by the change
                            // still in progress.
                            if (!validaProduttore(campo, campo == m_dalProduttore))
                                QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
                        });
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Covers the close box and Chiudi. Destroying the window during a run would leave esegui() and its
// callbacks working on a deleted object.
void FrmRicevuteFiscali::closeEvent(QCloseEvent *evento)
{
    if (m_inCorso) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

// A QDialog can be rejected without a close event, so this path needs its own test of the running
// flag.
void FrmRicevuteFiscali::reject()
{
    if (m_inCorso)
        return;
    QDialog::reject();
}
