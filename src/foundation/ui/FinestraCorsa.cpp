/*
 * Runs a long job from a dialog: it proposes starting values shortly after opening, checks and
 * completes boxes as the focus moves, locks the inputs while the job works and restores them
 * afterwards. CmdStampa_Click drives the run, calling corsa() between bloccaIngressi(true) and
 * bloccaIngressi(false). The flag m_inCorso is shared by the start, the focus checks and both ways
 * of closing, so each of them holds back during a run. Events are still processed on every avanza
 * call, which is what makes those guards necessary.
 */
#include "foundation/ui/FinestraCorsa.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

FinestraCorsa::FinestraCorsa(Descrizione descrizione, QWidget *parent)
    : QDialog(parent)
    , m_descrizione(std::move(descrizione))
{
    using Controlli::pulsante;
    CmdStampa = pulsante(this, "CmdStampa", m_descrizione.testoStampa);
    // Replaces the name just given by pulsante, so the button is found under the name the
    // description chooses.
    CmdStampa->setObjectName(m_descrizione.nomeStampa);
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CmdGuida = pulsante(this, "CmdGuida", QStringLiteral("&Guida"));
    CmdGuida->setObjectName(m_descrizione.nomeGuida);
    FrameProgresso = new QFrame(this);
    FrameProgresso->setObjectName(QStringLiteral("FrameProgresso"));
    Bar1 = new QProgressBar(FrameProgresso);
    Bar1->setObjectName(QStringLiteral("Bar1"));
    Bar1->setValue(0);
    CmdAnnulla = pulsante(FrameProgresso, "CmdAnnulla", QStringLiteral("Annulla"));
    auto *progresso = new QHBoxLayout(FrameProgresso);
    progresso->addWidget(Bar1, 1);
    progresso->addWidget(CmdAnnulla);
    CmdAnnulla->setVisible(m_descrizione.progresso == Progresso::Annullabile);

    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this, &FinestraCorsa::CmdAnnulla_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &FinestraCorsa::reject);
    // With no guide text the click stays unconnected here.
    if (!m_descrizione.testoGuida.isEmpty())
        Guardia::collega(CmdGuida, &QPushButton::clicked, this,
                         [this] { Messaggi::corrente().informazione(m_descrizione.testoGuida); });
}

// A null parameter gives "0"; other values pass through ValoreNumerico first, so the box receives
// a number formatted like the rest.
QString FinestraCorsa::prezzoProposto(const QString &parametro)
{
    const QVariant v = ContestoParametri::corrente().valore(parametro);
    return v.isNull() ? QStringLiteral("0") : Formato::testoNumero(FUNZIONI::ValoreNumerico(v));
}

// Adds the closing rows under the window's own fields: the progress frame, when there is one, then
// the buttons, with `propri` placed just before the run button.
void FinestraCorsa::chiudiLayout(QVBoxLayout *layout, std::initializer_list<QPushButton *> propri)
{
    auto *pulsanti = new QHBoxLayout;
    if (m_descrizione.guida == Guida::APrimo)
        pulsanti->addWidget(CmdGuida);
    pulsanti->addStretch();
    for (QPushButton *p : propri)
        pulsanti->addWidget(p);
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(CmdChiudi);
    if (m_descrizione.guida == Guida::InFondo)
        pulsanti->addWidget(CmdGuida);
    if (m_descrizione.progresso != Progresso::Nessuno) {
        layout->addWidget(FrameProgresso);
        // The progress bar appears only during a run, in a place kept for it.
        Misure::riservaSpazio(FrameProgresso);
    }
    layout->addLayout(pulsanti);
    // Hidden in every case: without progress the frame is in no layout, yet it is still a child
    // that would otherwise show over the window.
    FrameProgresso->hide();
}

void FinestraCorsa::dataDiLavoroAlFuoco(std::initializer_list<QLineEdit *> caselle)
{
    for (QLineEdit *c : caselle) {
        m_date.insert(c);
        c->installEventFilter(this);
    }
}

void FinestraCorsa::selezionaAlFuoco(std::initializer_list<QLineEdit *> caselle)
{
    for (QLineEdit *c : caselle) {
        m_selezione.insert(c);
        c->installEventFilter(this);
    }
}

// `verifica` runs when the focus leaves the box; an answer of false brings the focus back to it.
void FinestraCorsa::casellaCodice(QLineEdit *casella, std::function<bool()> verifica)
{
    m_codici.insert(casella, std::move(verifica));
    casella->installEventFilter(this);
}

void FinestraCorsa::virgolaDecimale(std::initializer_list<QLineEdit *> caselle)
{
    for (QLineEdit *c : caselle)
        Controlli::virgolaDecimale(c);
}

// The delay lets the window appear before the proposals are worked out. The timer is tied to this
// window, so it dies with it.
void FinestraCorsa::proponiAllApertura()
{
    QTimer::singleShot(200, this, [this] {
        Guardia::esegui(objectName(), QStringLiteral("Timer1_Timer"), [this] { Timer1_Timer(); });
    });
}

void FinestraCorsa::Timer1_Timer()
{
    if (m_proposto)
        return;
    // Set before proposte() runs, so a second call, even one arriving while the proposals are
    // being made, does nothing.
    m_proposto = true;
    proposte();
    if (m_inizio)
        m_inizioProposto = m_inizio->text().trimmed();
}

void FinestraCorsa::casellaInizio(QLineEdit *casella)
{
    m_inizio = casella;
}

// True while the starting box still holds the proposed text. With "15" proposed, typing 16 makes
// it false and typing 15 again makes it true. An empty proposal never counts, nor does a window
// that named no starting box.
bool FinestraCorsa::inizioProposto() const
{
    return m_inizio && !m_inizioProposto.isEmpty() &&
           m_inizio->text().trimmed() == m_inizioProposto;
}

void FinestraCorsa::proponiInizio(qint32 numero)
{
    if (!m_inizio)
        return;
    m_inizio->setText(QString::number(numero));
    m_inizioProposto = m_inizio->text();
}

QGridLayout *
FinestraCorsa::grigliaPrezzi(std::initializer_list<std::pair<QLineEdit *, QLineEdit *>> righe)
{
    auto *griglia = new QGridLayout;
    griglia->addWidget(new QLabel(QStringLiteral("Descrizione"), this), 0, 0);
    griglia->addWidget(new QLabel(QStringLiteral("Prezzo (Kg)"), this), 0, 1);
    int r = 1;
    for (const auto &[descrizione, prezzo] : righe) {
        griglia->addWidget(descrizione, r, 0);
        griglia->addWidget(prezzo, r++, 1);
    }
    return griglia;
}

// Runs after the inputs are enabled again, since a disabled field cannot take the focus. An
// unknown field name leaves the focus where it is.
void FinestraCorsa::dopoCorsa()
{
    QWidget *campo = m_campi.value(m_campoCorsa);
    if (campo && campo->isEnabled())
        campo->setFocus();
}

bool FinestraCorsa::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *c = qobject_cast<QLineEdit *>(oggetto);
    if (c && evento->type() == QEvent::FocusIn) {
        // Done before the selection below, so that a date filled in here is selected too.
        if (m_date.contains(c) && !FUNZIONI::DataValida(c->text()))
            c->setText(Formato::data(GLOBALI::stato().DataLavoro));
        if (m_codici.contains(c)) {
            // Selects only the code at the start of the text: "12 Rossi" selects two characters,
            // so typing replaces the code. The selection is posted because a mouse click, handled
            // after the focus event, would clear it.
            const int codice = int(c->text().section(QLatin1Char(' '), 0, 0).size());
            QTimer::singleShot(0, c, [c, codice] { c->setSelection(0, codice); });
        } else if (m_selezione.contains(c)) {
            QTimer::singleShot(0, c, [c] { c->selectAll(); });
        }
    } else if (c && evento->type() == QEvent::FocusOut && m_codici.contains(c) && !m_inCorso) {
        bool resta = false;
        Guardia::esegui(objectName(), c->objectName() + QStringLiteral("_LostFocus"),
                        [&] { resta = !m_codici.value(c)(); });
        // Posted, because Qt is still handing the focus to the next widget while this event is
        // handled.
        if (resta)
            QTimer::singleShot(0, c, [c] { c->setFocus(); });
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Called by the run as it proceeds. Processing events here repaints the bar and lets a click on
// "Annulla" set m_annulla. A total of 0 makes Qt show a busy bar instead of a fraction.
void FinestraCorsa::avanza(int posizione, int totale)
{
    Bar1->setRange(0, totale);
    Bar1->setValue(posizione);
    QApplication::processEvents();
}

void FinestraCorsa::CmdAnnulla_Click()
{
    m_annulla = true;
}

void FinestraCorsa::bloccaIngressi(bool blocca)
{
    // Every box and button of the window; the progress frame keeps "Annulla" active.
    for (QWidget *w : findChildren<QWidget *>()) {
        // Only direct children are switched; widgets nested deeper follow their parent.
        if (w == FrameProgresso || w->parentWidget() != this)
            continue;
        w->setEnabled(!blocca);
    }
    if (!blocca) {
        // The loop has just enabled everything, so what must stay disabled is settled again: the
        // producer list under "Tutti i produttori", then whatever sblocca() decides.
        aggiornaSceltaProduttori();
        sblocca();
    }
}

QHBoxLayout *FinestraCorsa::sceltaProduttori(bool tuttiPrima)
{
    OptSingoloProduttore = new QRadioButton(QStringLiteral("Un solo produttore"), this);
    OptSingoloProduttore->setObjectName(QStringLiteral("OptSingoloProduttore"));
    OptTuttiProduttori = new QRadioButton(QStringLiteral("Tutti i produttori"), this);
    OptTuttiProduttori->setObjectName(QStringLiteral("OptTuttiProduttori"));
    CmbProduttore = new QComboBox(this);
    CmbProduttore->setObjectName(QStringLiteral("CmbProduttore"));
    auto *riga = new QHBoxLayout;
    if (tuttiPrima) {
        riga->addWidget(OptTuttiProduttori);
        riga->addWidget(OptSingoloProduttore);
    } else {
        riga->addWidget(OptSingoloProduttore);
        riga->addWidget(OptTuttiProduttori);
    }
    riga->addWidget(CmbProduttore, 1);

    // The code breaks ties between namesakes, and the birth date added to the text tells them
    // apart in the list.
    db::Statement st = ArchivioAperto::corrente().database().query(QStringLiteral(
        "SELECT \"Codice\", COALESCE(\"Cognome\", '') || ' ' || COALESCE(\"Nome\", ''), "
        "\"DataNascita\" FROM \"Produttori\" ORDER BY \"Cognome\", \"Nome\", \"Codice\""));
    while (st.next()) {
        QString testo = st.value(1).toString();
        // Stored as a date or as a date and time: the day is the first ten characters.
        const QDate nascita = QDate::fromString(st.value(2).toString().left(10), Qt::ISODate);
        if (nascita.isValid())
            testo += QStringLiteral("  ") + Formato::data(nascita);
        CmbProduttore->addItem(testo, st.value(0).toLongLong());
    }
    // Qt selects the first item added to an empty combo box; clearing it means no producer counts
    // as chosen until the user picks one.
    CmbProduttore->setCurrentIndex(-1);

    // The two radio buttons exclude each other, so this one's signal covers changes in both
    // directions.
    Guardia::collega(OptSingoloProduttore, &QRadioButton::toggled, this,
                     [this](bool) { aggiornaSceltaProduttori(); });
    OptTuttiProduttori->setChecked(true);
    // Needed once by hand: checking "Tutti" when "Un solo" was already off emits no signal from
    // the latter.
    aggiornaSceltaProduttori();
    return riga;
}

// Needs sceltaProduttori to have built the widgets. A code that is not listed gives index -1,
// which leaves no producer chosen.
void FinestraCorsa::scegliProduttore(qint64 codice)
{
    OptSingoloProduttore->setChecked(true);
    CmbProduttore->setCurrentIndex(CmbProduttore->findData(codice));
}

// None stands both for all producers and for "Un solo produttore" with nothing picked; the radio
// button tells the two apart.
std::optional<qint64> FinestraCorsa::produttoreScelto() const
{
    if (!CmbProduttore || CmbProduttore->currentIndex() < 0)
        return std::nullopt;
    return CmbProduttore->currentData().toLongLong();
}

void FinestraCorsa::aggiornaSceltaProduttori()
{
    // bloccaIngressi calls this in windows without a producer choice too.
    if (!CmbProduttore)
        return;
    const bool uno = OptSingoloProduttore->isChecked();
    QFont grassetto = OptSingoloProduttore->font();
    grassetto.setBold(uno);
    OptSingoloProduttore->setFont(grassetto);
    grassetto.setBold(!uno);
    OptTuttiProduttori->setFont(grassetto);
    CmbProduttore->setEnabled(uno);
    if (!uno)
        CmbProduttore->setCurrentIndex(-1);
}

// Answers whether the run stored its result. The window closes only when it did and chiudeDopo
// asks for it; otherwise it stays open and dopoCorsa places the focus.
bool FinestraCorsa::CmdStampa_Click()
{
    // A run yields between documents: its key or a click meanwhile must not start another.
    if (m_inCorso || !CmdStampa->isEnabled())
        return false;
    m_annulla = false;
    // Set before the inputs are locked and cleared after they are unlocked, so focus changes
    // caused by the locking start no code check.
    m_inCorso = true;
    Bar1->setValue(0);
    if (m_descrizione.progresso != Progresso::Nessuno)
        FrameProgresso->show();
    bloccaIngressi(true);
    auto fine = [this] {
        bloccaIngressi(false);
        FrameProgresso->hide();
        m_inCorso = false;
    };
    bool memorizzata = false;
    try {
        memorizzata = corsa();
    } catch (...) {
        // A failed run must also unlock the window, or it could be neither used nor closed; the
        // exception then goes on to the caller.
        fine();
        throw;
    }
    fine();
    if (memorizzata && m_descrizione.chiudeDopo) {
        accept();
        return true;
    }
    dopoCorsa();
    return memorizzata;
}

void FinestraCorsa::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == m_descrizione.tastoCorsa) {
        Guardia::esegui(objectName(), QStringLiteral("Form_KeyDown"),
                        [this] { CmdStampa_Click(); });
        return;
    }
    // Enter moves on like Tab; passed to QDialog it would press the default button.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void FinestraCorsa::closeEvent(QCloseEvent *evento)
{
    // The run is still printing or asking: the window stays until it ends.
    if (m_inCorso) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

// Escape and "Chiudi" arrive here without a close event, so the run needs this guard as well as
// the one in closeEvent.
void FinestraCorsa::reject()
{
    if (m_inCorso)
        return;
    QDialog::reject();
}
