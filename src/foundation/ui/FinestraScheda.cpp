/*
 * Ties a window's boxes to the fields of a main row and of any added rows, and carries those rows
 * between archive and screen. leggiWidget() copies the boxes into the rows and scriviWidget() goes
 * the other way, with m_inCaricamento set so that filling a box does not count as typing. Moves to
 * another row pass through assesta() first, which drops, discards or writes what is pending. A
 * write goes through scrivi(): the window's check, the bound values, the completions on a copy,
 * the archive, and then mostra() with the row as written. Added rows must exist before boxes are
 * bound to them.
 */
#include "foundation/ui/FinestraScheda.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/ElencoRicerca.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTime>

struct FinestraScheda::Legame
{
    // Linea and Data both stand for a QLineEdit. leggiWidget() and scriviWidget() cast the widget
    // by this value without checking, so it must match the widget's real class.
    enum class Tipo { Linea, Data, Combo, Casella, Testo };
    QWidget *widget;
    QString campo;
    Tipo tipo;
    // 0 is the main row, 1 the first added row, and so on (see schedaDi()).
    int riga;
};

struct FinestraScheda::RigaAggiunta
{
    // Each added row keeps its own archive, since scriviRighe() saves it through that one and not
    // through the window's.
    ArchivioSchede archivio;
    Scheda scheda;
};

namespace {

// The text a line edit shows for a field's value.
QString testoDi(const QVariant &v)
{
    // Tested before the type: a null number would otherwise convert to 0 and show as a value.
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Formato::testoNumero(v.toDouble());
    case QMetaType::QDate:
        return Formato::data(v.toDate());
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm"));
    default:
        return v.toString();
    }
}

// The text of a line edit as the field takes it: a masked box holding only the separators of
// its mask (nothing typed) is empty.
QString testoCampo(const QLineEdit *e)
{
    const QString t = e->text();
    if (e->inputMask().isEmpty())
        return t;
    // An untouched box with the mask 99/99/9999 reads "//", which holds no letter or digit and
    // counts as empty. A single typed digit is enough for the text to be returned as it stands.
    for (const QChar c : t)
        if (c.isLetterOrNumber())
            return t;
    return {};
}

} // namespace

FinestraScheda::FinestraScheda(const ArchivioSchede &archivio, QWidget *parent)
    : QDialog(parent)
    , m_archivio(archivio)
    , m_scheda(archivio.nuova())
{
    // The window's rows live in the open archive: when another archive opens, the window goes
    // with the one it was working on, without writing into it.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, [this] {
        // Set before close(): with it chiusuraPermessa() agrees at once and reject() goes straight
        // to QDialog, so nothing is asked or saved on the way out.
        m_forzaChiusura = true;
        close();
    });
}

FinestraScheda::~FinestraScheda()
{
    // The bindings are allocated in registraLegame() and owned here; the widgets they point to are
    // not deleted with them.
    qDeleteAll(m_legami);
}

const Scheda &FinestraScheda::scheda()
{
    // The boxes are copied in first, so the caller gets what is typed now and not the row as last
    // shown. This is why the method cannot be const.
    leggiWidget();
    return m_scheda;
}

bool FinestraScheda::modificata() const
{
    // m_sporca tells of typing that leggiWidget() has not yet copied into the rows;
    // righeModificate() tells of changes already in them. Either one makes the window modified,
    // but never while no row is shown.
    return m_haScheda && (m_sporca || righeModificate());
}

bool FinestraScheda::righeModificate() const
{
    if (m_scheda.modificata())
        return true;
    for (const RigaAggiunta &r : m_righe)
        if (r.scheda.modificata())
            return true;
    return false;
}

int FinestraScheda::aggiungiRiga(const ArchivioSchede &archivio)
{
    m_righe.push_back({archivio, archivio.nuova()});
    // The new size doubles as the row's number: the first added row is 1, because 0 is kept for
    // the main row.
    return int(m_righe.size());
}

void FinestraScheda::impostaRiga(int riga, const Scheda &scheda)
{
    if (riga < 1 || riga > int(m_righe.size()))
        throw std::out_of_range("FinestraScheda::impostaRiga");
    // The boxes are not refilled here, so call this before mostra(), which writes all the bound
    // rows to the screen. A leggiWidget() in between would copy the boxes' old contents over the
    // new row.
    m_righe[size_t(riga - 1)].scheda = scheda;
}

const Scheda &FinestraScheda::schedaRiga(int riga)
{
    leggiWidget();
    return schedaDi(riga);
}

Scheda &FinestraScheda::schedaDi(int riga)
{
    if (riga == 0)
        return m_scheda;
    // Added rows count from 1 and the vector from 0: with two of them, riga 2 is m_righe[1] and
    // riga 3 throws.
    if (riga < 0 || riga > int(m_righe.size()))
        throw std::out_of_range("FinestraScheda: riga inesistente");
    return m_righe[size_t(riga - 1)].scheda;
}

void FinestraScheda::registraLegame(QWidget *widget, const QString &nomeCampo, int riga, int tipo)
{
    const Scheda &s = schedaDi(riga);
    // A wrong field name fails here, while the window is being built, instead of at the first read
    // or save.
    if (!s.contiene(nomeCampo))
        throw std::invalid_argument(QStringLiteral("La tabella %1 non ha il campo %2")
                                        .arg(s.tabella(), nomeCampo)
                                        .toStdString());
    m_legami.push_back(new Legame{widget, nomeCampo, Legame::Tipo(tipo), riga});
}

QWidget *FinestraScheda::widgetDi(const QString &campo) const
{
    // The first binding made wins, whichever row it belongs to. When the main row and an added row
    // share a field name, the one bound first is found.
    for (const Legame *l : m_legami)
        if (l->campo.compare(campo, Qt::CaseInsensitive) == 0)
            return l->widget;
    return nullptr;
}

QString FinestraScheda::nomeCampo(QWidget *widget, const QString &campo) const
{
    // A caption as shown, without its shortcut mark and the colon that ends it.
    const auto pulita = [](QString t) {
        t.remove(QLatin1Char('&'));
        t = t.simplified();
        // Repeated because a caption may end in several colons or have a space before one: "&Peso
        // :" becomes "Peso :" and then "Peso".
        while (t.endsWith(QLatin1Char(':')))
            t = t.chopped(1).trimmed();
        return t;
    };
    QString etichetta;
    // The caption comes from the accessible name, then from the label whose buddy is the widget,
    // and in the end from the field's own name, so a message always has something to quote.
    if (widget) {
        etichetta = pulita(widget->accessibleName());
        if (etichetta.isEmpty()) {
            for (const QLabel *l : findChildren<QLabel *>()) {
                if (l->buddy() == widget) {
                    etichetta = pulita(l->text());
                    break;
                }
            }
        }
    }
    if (etichetta.isEmpty())
        etichetta = campo;
    QString nome = QLatin1Char('"') + etichetta + QLatin1Char('"');
    // A QTabWidget keeps its pages in an inner QStackedWidget, so a page is recognised by a stack
    // as parent and a tab widget as grandparent. The climb stops at the innermost one, giving for
    // example "Peso" (scheda "Dati").
    for (QWidget *w = widget; w && w != this; w = w->parentWidget()) {
        auto *pagine = qobject_cast<QStackedWidget *>(w->parentWidget());
        auto *schede = pagine ? qobject_cast<QTabWidget *>(pagine->parentWidget()) : nullptr;
        if (!schede)
            continue;
        const QString scheda = pulita(schede->tabText(schede->indexOf(w)));
        if (!scheda.isEmpty())
            nome += QStringLiteral(" (scheda \"%1\")").arg(scheda);
        break;
    }
    return nome;
}

void FinestraScheda::mostraCampo(QWidget *widget)
{
    if (!widget)
        return;
    // From the outermost tab inwards, so that each page is shown before the one inside it.
    QList<std::pair<QTabWidget *, QWidget *>> schede;
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        auto *pagine = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (auto *t = pagine ? qobject_cast<QTabWidget *>(pagine->parentWidget()) : nullptr)
            schede.prepend({t, w});
    }
    for (const auto &[t, pagina] : schede)
        t->setCurrentWidget(pagina);
    // The page has been brought forward by now, so a disabled box is at least visible; it just
    // does not take the focus.
    if (!widget->isEnabled())
        return;
    widget->setFocus(Qt::OtherFocusReason);
    if (auto *e = qobject_cast<QLineEdit *>(widget))
        e->selectAll();
}

// --- binding ---

void FinestraScheda::lega(QLineEdit *campo, const QString &nomeCampo, int riga)
{
    registraLegame(campo, nomeCampo, riga, int(Legame::Tipo::Linea));
    const Scheda &s = schedaDi(riga);
    const int dimensione = s.dimensione(nomeCampo);
    // A size of 0 or less sets no limit, and a masked box is already bounded by its mask.
    if (dimensione > 0 && campo->inputMask().isEmpty())
        campo->setMaxLength(dimensione);
    const db::FieldType tipo = s.tipo(nomeCampo);
    if (tipo == db::FieldType::Single || tipo == db::FieldType::Double ||
        tipo == db::FieldType::Currency)
        ConvenzioniTastiera::segnaNumerico(campo);
    // textEdited comes only from the user's typing, not from setText(), so showing a row does not
    // trigger it.
    connect(campo, &QLineEdit::textEdited, this, &FinestraScheda::segnaSporca);
}

void FinestraScheda::legaData(QLineEdit *campo, const QString &nomeCampo, int riga)
{
    registraLegame(campo, nomeCampo, riga, int(Legame::Tipo::Data));
    connect(campo, &QLineEdit::textEdited, this, &FinestraScheda::segnaSporca);
    // A typed date is normalised when the box is left ("5/3/60" and "050360" read as
    // "05/03/1960"); a text that is no date becomes today's, after "Data non valida!".
    Guardia::collega(campo, &QLineEdit::editingFinished, this, [this, campo] {
        // editingFinished also comes when the user merely passes through the box. Without the
        // isModified() test, a stored text that is no valid date would raise the message and be
        // replaced without anyone having typed.
        if (m_inCaricamento || !campo->isModified())
            return;
        QString testo = campo->text();
        int errore = 0;
        const QString normale = FUNZIONI::FormattaData(testo, errore, Messaggi::corrente());
        if (normale != campo->text())
            campo->setText(normale);
        // Needed when the typed text was already in its normal form: setText() was skipped then,
        // and the box would be checked again each time it is left.
        campo->setModified(false);
    });
}

void FinestraScheda::lega(QComboBox *campo, const QString &nomeCampo, int riga)
{
    registraLegame(campo, nomeCampo, riga, int(Legame::Tipo::Combo));
    const int dimensione = schedaDi(riga).dimensione(nomeCampo);
    // The order of the test matters: lineEdit() is null in a combo that is not editable.
    if (campo->isEditable() && dimensione > 0)
        campo->lineEdit()->setMaxLength(dimensione);
    // Unlike textEdited, this signal also comes when the program changes the text, and so do the
    // check box's toggled and the text box's textChanged. For these it is the m_inCaricamento test
    // in segnaSporca() that keeps a newly shown row unmodified.
    connect(campo, &QComboBox::currentTextChanged, this, &FinestraScheda::segnaSporca);
}

void FinestraScheda::lega(QCheckBox *campo, const QString &nomeCampo, int riga)
{
    registraLegame(campo, nomeCampo, riga, int(Legame::Tipo::Casella));
    connect(campo, &QCheckBox::toggled, this, &FinestraScheda::segnaSporca);
}

void FinestraScheda::lega(QPlainTextEdit *campo, const QString &nomeCampo, int riga)
{
    registraLegame(campo, nomeCampo, riga, int(Legame::Tipo::Testo));
    connect(campo, &QPlainTextEdit::textChanged, this, &FinestraScheda::segnaSporca);
}

void FinestraScheda::segnaSporca()
{
    if (!m_inCaricamento && m_haScheda)
        impostaSporca(true);
}

void FinestraScheda::impostaSporca(bool sporca)
{
    // The state is compared before and after, so the signal goes out only when the answer really
    // flips. Clearing m_sporca while a row still holds changes leaves the window modified and
    // emits nothing.
    const bool prima = modificata();
    m_sporca = sporca;
    if (modificata() != prima)
        Q_EMIT modificataCambiata(modificata());
}

void FinestraScheda::leggiWidget()
{
    // With no row shown the boxes are blank, and reading them would put those blanks into the
    // rows.
    if (!m_haScheda)
        return;
    for (const Legame *l : m_legami) {
        Scheda &s = schedaDi(l->riga);
        switch (l->tipo) {
        case Legame::Tipo::Linea:
        case Legame::Tipo::Data:
            s.imposta(l->campo, testoCampo(static_cast<QLineEdit *>(l->widget)));
            break;
        case Legame::Tipo::Combo:
            s.imposta(l->campo, static_cast<QComboBox *>(l->widget)->currentText());
            break;
        case Legame::Tipo::Casella:
            s.imposta(l->campo, static_cast<QCheckBox *>(l->widget)->isChecked());
            break;
        case Legame::Tipo::Testo:
            s.imposta(l->campo, static_cast<QPlainTextEdit *>(l->widget)->toPlainText());
            break;
        }
    }
}

void FinestraScheda::scriviWidget()
{
    // The earlier value is restored at the end, not a plain false, so a call made during another
    // load does not end that load's protection.
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    for (const Legame *l : m_legami) {
        // With no row shown every binding gets a null value, which empties the texts and unticks
        // the check boxes.
        const QVariant v = m_haScheda ? schedaDi(l->riga).valore(l->campo) : QVariant();
        switch (l->tipo) {
        case Legame::Tipo::Linea:
        case Legame::Tipo::Data: {
            auto *e = static_cast<QLineEdit *>(l->widget);
            e->setText(testoDi(v));
            e->setModified(false);
            break;
        }
        case Legame::Tipo::Combo: {
            auto *c = static_cast<QComboBox *>(l->widget);
            const QString t = testoDi(v);
            if (c->isEditable()) {
                c->setEditText(t);
            } else {
                const int i = c->findText(t);
                c->setCurrentIndex(i);
            }
            break;
        }
        case Legame::Tipo::Casella:
            static_cast<QCheckBox *>(l->widget)->setChecked(!v.isNull() && v.toBool());
            break;
        case Legame::Tipo::Testo:
            static_cast<QPlainTextEdit *>(l->widget)->setPlainText(v.toString());
            break;
        }
    }
    m_inCaricamento = prima;
}

void FinestraScheda::abilitaWidget(bool abilita)
{
    for (const Legame *l : m_legami)
        l->widget->setEnabled(abilita);
}

// --- showing rows ---

void FinestraScheda::mostra(const Scheda &scheda)
{
    // Taken before the row is replaced, since afterwards the old state can no longer be worked
    // out.
    const bool prima = modificata();
    m_scheda = scheda;
    // Must precede scriviWidget(), which writes blanks while this is false.
    m_haScheda = true;
    m_sporca = false;
    scriviWidget();
    abilitaWidget(true);
    Q_EMIT schedaMostrata();
    if (prima)
        Q_EMIT modificataCambiata(false);
}

void FinestraScheda::mostraNessuna()
{
    const bool prima = modificata();
    // A blank row takes the place of the old one, but m_haScheda is false: the window then has
    // nothing to save, and assesta() and chiusuraPermessa() agree at once.
    m_scheda = m_archivio.nuova();
    m_haScheda = false;
    m_sporca = false;
    scriviWidget();
    abilitaWidget(false);
    Q_EMIT schedaMostrata();
    if (prima)
        Q_EMIT modificataCambiata(false);
}

void FinestraScheda::mostraChiave(const QVariant &chiave)
{
    // Stays empty both for a null key and for a key no longer in the archive; either way the
    // window ends up showing no row.
    std::optional<Scheda> s;
    if (!chiave.isNull())
        s = m_archivio.leggi(ArchivioAperto::corrente().database(), chiave);
    if (s)
        mostra(*s);
    else
        mostraNessuna();
}

void FinestraScheda::seguiElenco(const QVariant &chiave)
{
    // Set while the window itself repositions the list, in vaiA() and salva(). Those methods show
    // the row on their own, so following the list as well would load a row they did not choose.
    if (m_ignoraElenco)
        return;
    mostraChiave(chiave);
}

void FinestraScheda::setElenco(ElencoRicerca *elenco)
{
    m_elenco = elenco;
    elenco->setCampoChiave(m_archivio.campoChiave());
    // Anything that moves the list settles the detail first; a refusal leaves the list where
    // it was.
    elenco->setPrimaDiSpostare([this] { return assesta(); });
    Guardia::collega(elenco, &ElencoRicerca::rigaCorrenteCambiata, this,
                     [this](const QVariant &chiave) { seguiElenco(chiave); });
}

// --- the settle rule ---

bool FinestraScheda::assesta()
{
    // Set to true only on the paths that settle the row, so a body that does not reach one of them
    // counts as a refusal and the move does not happen.
    bool ok = false;
    Guardia::esegui(Guardia::dettaglio::nome(this), QStringLiteral("assesta"), [&] {
        if (!m_haScheda) {
            ok = true;
            return;
        }
        leggiWidget();
        // Asks the rows and not modificata(): m_sporca only says that something was typed, while
        // the rows, just read from the boxes, say whether a field differs.
        if (!righeModificate()) {
            // Nothing typed: a pending new row that was never filled in is simply dropped.
            impostaSporca(false);
            ok = true;
            return;
        }
        if (m_politicaSpostamento == Politica::Scarta) {
            scarta();
            ok = true;
            return;
        }
        ok = scrivi();
    });
    return ok;
}

bool FinestraScheda::scrivi()
{
    QString MsgErr;
    Messaggi &messaggi = Messaggi::corrente();
    ArchivioSchede::Opzioni opzioni = opzioniSalvataggio();
    // Cleared first, so that a check which refuses without pointing at a field does not send the
    // focus to one left from an earlier refusal.
    m_campoSegnalato = nullptr;
    if (!ControlloScheda(m_scheda, MsgErr)) {
        messaggi.mostra({MsgErr, QStringLiteral("Torchivar"), opzioni.iconaControllo});
        mostraCampo(m_campoSegnalato);
        m_campoSegnalato = nullptr;
        return false;
    }
    if (!valoriScrivibili())
        return false;
    // The window's own completions go on a copy: a refusal leaves the row as typed.
    Scheda daScrivere = m_scheda;
    primaDiScrivere(daScrivere);
    opzioni.controllo = nullptr; // already run on the row as typed
    // With added rows, scriviRighe() opens one transaction around all of them and takes its own
    // options; a window with the main row alone goes straight to scriviScheda().
    const EsitoScheda esito =
        m_righe.empty() ? scriviScheda(ArchivioAperto::corrente().database(), daScrivere, opzioni)
                        : scriviRighe(daScrivere);
    if (!esito.ok) {
        // A refusal without a message is the user's own answer to a question (a date outside
        // the season): nothing more to say.
        if (!esito.messaggio.isEmpty())
            messaggi.mostra({esito.messaggio, QStringLiteral("Torchivar"), esito.icona});
        mostraCampo(widgetDi(esito.campo));
        return false;
    }
    // Shown before the warnings and salvata(), so whoever reacts to them finds the window already
    // on the written row, completions included.
    mostra(daScrivere);
    for (const QString &avviso : esito.avvisi)
        messaggi.informazione(avviso);
    Q_EMIT salvata(esito.chiave);
    return true;
}

bool FinestraScheda::valoriScrivibili()
{
    for (const Legame *l : m_legami) {
        const Scheda &s = schedaDi(l->riga);
        // What a save writes: every field of a new row, the changed ones of a stored row.
        if (!s.isNuova() && !s.campiModificati().contains(l->campo, Qt::CaseInsensitive))
            continue;
        const QString errore = ErroreValore(s, l->campo, nomeCampo(l->widget, l->campo));
        if (errore.isEmpty())
            continue;
        Messaggi::corrente().mostra(
            {errore, QStringLiteral("Torchivar"), Messaggi::Icona::Esclamazione});
        mostraCampo(l->widget);
        return false;
    }
    return true;
}

EsitoScheda FinestraScheda::scriviScheda(db::Database &db, Scheda &scheda,
                                         const ArchivioSchede::Opzioni &opzioni)
{
    // Reached from scrivi() directly, or from scriviRighe() with its Immediate transaction already
    // open on the same database.
    return m_archivio.salva(db, scheda, opzioni);
}

Progressivi::Correzione FinestraScheda::correzione(const Scheda &letta, const Scheda &corretta,
                                                   const QString &campoData,
                                                   const QString &campoNumero) const
{
    // A stored day may be held as a date, a date and time or their text.
    return {Formato::giorno(letta.valore(campoData)),
            qint32(letta.valore(campoNumero).toLongLong()),
            Formato::giorno(corretta.valore(campoData)),
            qint32(corretta.valore(campoNumero).toLongLong()), m_vuotoAmmesso};
}

bool FinestraScheda::esitoControllo(const QString &messaggio, const QString &campo, QString &MsgErr)
{
    // An empty message means the check passed. Otherwise the message goes to MsgErr and the
    // field's box, if one is bound, is marked for scrivi() to focus.
    if (messaggio.isEmpty())
        return true;
    MsgErr = messaggio;
    if (QWidget *w = widgetDi(campo))
        segnalaCampo(w);
    return false;
}

bool FinestraScheda::campiNumerici(const std::vector<QLineEdit *> &campi, QString &MsgErr)
{
    for (QLineEdit *c : campi)
        if (!c->text().trimmed().isEmpty() && !Formato::leggiNumero(c->text())) {
            MsgErr = QStringLiteral("Valore non numerico: ") + c->text();
            segnalaCampo(c);
            return false;
        }
    return true;
}

bool FinestraScheda::confermaDataDocumento(const Scheda &scheda, const QString &campoData)
{
    // A stored row whose date was not touched raises no question, so correcting another field of
    // an old document does not ask about its day again.
    const bool cambiata =
        scheda.isNuova() || scheda.campiModificati().contains(campoData, Qt::CaseInsensitive);
    if (!cambiata)
        return true;
    return Campagna::confermaDataDocumento(scheda.valore(campoData).toDate(),
                                           ContestoParametri::corrente(), Messaggi::corrente());
}

EsitoScheda FinestraScheda::scriviNumerata(db::Database &db, Scheda &scheda,
                                           const ArchivioSchede::Opzioni &opzioni,
                                           const QString &campoNumero, const QString &assente,
                                           const RegistraNumero &registra)
{
    // Carries a refusal of the row's own write out of the numbering's callback, undoing both.
    struct Rifiuto
    {
        EsitoScheda esito;
    };
    EsitoScheda esito;
    std::optional<EsitoScheda> rifiutoRiga;
    // Each try in a write transaction of its own: a correction that would leave numbers without
    // a document is asked about between two tries, holding no lock on the archive.
    const auto e = Progressivi::correggiChiedendo(
        Messaggi::corrente(),
        [&](const std::optional<Progressivi::VuotiSerie> &ammesso)
            -> std::optional<Progressivi::Esito> {
            // Empty on the first try, then the gap the user agreed to; correzione() passes it on
            // to the numbering.
            m_vuotoAmmesso = ammesso;
            db::Transaction tx(db, db::Database::TransactionMode::Immediate);
            // Read inside the write transaction, so the numbering compares with the row as it is
            // stored now and not as it was when the window showed it.
            const auto letta = m_archivio.leggi(db, scheda.chiaveLetta());
            if (!letta) {
                EsitoScheda rifiuto;
                rifiuto.messaggio = assente;
                rifiutoRiga = rifiuto;
                return std::nullopt;
            }
            try {
                // The row is saved from within the numbering. If the save is refused, the
                // exception leaves `registra` before the commit, so neither the number nor the row
                // is kept.
                const Progressivi::Esito registrato = registra(*letta, [&](qint32) {
                    esito = m_archivio.salva(db, scheda, opzioni);
                    if (!esito.ok)
                        throw Rifiuto{esito};
                });
                if (registrato.memorizzato())
                    tx.commit();
                return registrato;
            } catch (const Rifiuto &r) {
                rifiutoRiga = r.esito;
                return std::nullopt;
            }
        });
    // The consent holds for this save alone; the next one starts without it.
    m_vuotoAmmesso.reset();
    // Both paths above that return nothing fill rifiutoRiga first, and this dereference relies on
    // that. Keep it so when adding another.
    if (!e) // the row's own refusal, before the numbering
        return *rifiutoRiga;
    if (!e->memorizzato()) {
        // A "No" to the question leaves no message: the user's own answer.
        EsitoScheda rifiuto;
        rifiuto.messaggio = e->messaggio();
        rifiuto.campo = campoNumero;
        return rifiuto;
    }
    return esito;
}

EsitoScheda FinestraScheda::scriviRighe(Scheda &daScrivere)
{
    db::Database &db = ArchivioAperto::corrente().database();
    ArchivioSchede::Opzioni opzioni = opzioniSalvataggio();
    opzioni.controllo = nullptr;
    // Written on copies: the rows change only once every one of them went through.
    std::vector<Scheda> altre;
    for (const RigaAggiunta &r : m_righe)
        altre.push_back(r.scheda);
    EsitoScheda esito;
    {
        // The early returns below leave the block before commit(), so a refusal on the second
        // added row also undoes the main row and the first.
        db::Transaction tx(db, db::Database::TransactionMode::Immediate);
        // When only an added row changed, the main row is not written again; the outcome is then
        // completed after the loop.
        if (daScrivere.modificata() || daScrivere.isNuova()) {
            esito = scriviScheda(db, daScrivere, opzioni);
            if (!esito.ok)
                return esito;
        }
        for (size_t i = 0; i < m_righe.size(); ++i) {
            if (!altre[i].modificata())
                continue;
            // The window's save options belong to the main row, so the added rows go with empty
            // ones.
            const EsitoScheda e = m_righe[i].archivio.salva(db, altre[i], {});
            if (!e.ok)
                return e;
            esito.avvisi << e.avvisi;
        }
        tx.commit();
    }
    // Taken back only after the commit, and before scrivi() calls mostra(), which fills the boxes
    // from these rows.
    for (size_t i = 0; i < m_righe.size(); ++i)
        m_righe[i].scheda = altre[i];
    esito.ok = true;
    esito.chiave = daScrivere.chiave();
    return esito;
}

bool FinestraScheda::vaiA(const QVariant &chiave)
{
    bool ok = false;
    Guardia::esegui(Guardia::dettaglio::nome(this), QStringLiteral("vaiA"), [&] {
        if (!assesta())
            return;
        // Read after assesta(), so that going to the row just written shows it as stored.
        std::optional<Scheda> s = m_archivio.leggi(ArchivioAperto::corrente().database(), chiave);
        if (!s)
            return;
        if (m_elenco) {
            m_ignoraElenco = true;
            m_elenco->posiziona(chiave);
            m_ignoraElenco = false;
        }
        mostra(*s);
        ok = true;
    });
    // Repeated outside the guard: if posiziona() were interrupted, the line after it would not run
    // and the detail would stop following the list.
    m_ignoraElenco = false;
    return ok;
}

// --- the ordered list of an archive ---

std::optional<qint64> FinestraScheda::chiaveInOrdine() const
{
    // A new row has no place in the order yet, so the position and the counter are asked for with
    // no key.
    if (!m_haScheda || m_scheda.isNuova())
        return std::nullopt;
    const QVariant chiave = m_scheda.chiave();
    if (chiave.isNull())
        return std::nullopt;
    return chiave.toLongLong();
}

bool FinestraScheda::ricaricaOrdine(std::vector<qint64> chiavi, std::optional<qint64> voluta)
{
    // Replaced before the move, so posizione() and contatore() answer from the new order even if
    // vaiA() is then refused.
    m_ordineChiavi.imposta(std::move(chiavi));
    const auto chiave = m_ordineChiavi.daMostrare(voluta);
    if (!chiave) {
        mostraNessuna();
        return false;
    }
    return vaiA(*chiave);
}

int FinestraScheda::posizione() const
{
    return m_ordineChiavi.posizioneDi(chiaveInOrdine());
}

bool FinestraScheda::vaiAPosizione(int posizione)
{
    const auto chiave = m_ordineChiavi.chiave(posizione);
    if (!chiave)
        return false;
    // The row is already on screen: what was typed is settled, without a move. `this->` is needed
    // because the parameter hides the method.
    if (posizione == this->posizione())
        return assesta();
    return vaiA(*chiave);
}

bool FinestraScheda::sposta(OrdineChiavi::Mossa mossa)
{
    const auto chiave = m_ordineChiavi.destinazione(mossa, chiaveInOrdine());
    if (!chiave) {
        // At the end the button still settles what was typed.
        assesta();
        return false;
    }
    return vaiA(*chiave);
}

bool FinestraScheda::vaiATrovata(const std::vector<qint64> &trovate, int da)
{
    const auto chiave = m_ordineChiavi.primaTra(trovate, da);
    // False both when none of the found keys is in the order and when the current row refuses to
    // be left.
    return chiave && vaiA(*chiave);
}

bool FinestraScheda::vaiATrovata(const QString &sql, const QVariantList &valori)
{
    std::vector<qint64> trovate;
    db::Statement s = ArchivioAperto::corrente().database().query(sql, valori);
    // The query's first column must be the row's key; any other column is ignored.
    while (s.next())
        trovate.push_back(s.value(0).toLongLong());
    return vaiATrovata(trovate);
}

QString FinestraScheda::contatore(const QString &parola) const
{
    return m_ordineChiavi.contatore(parola, chiaveInOrdine());
}

bool FinestraScheda::nuovo()
{
    bool ok = false;
    Guardia::esegui(Guardia::dettaglio::nome(this), QStringLiteral("nuovo"), [&] {
        if (!assesta())
            return;
        db::Database &db = ArchivioAperto::corrente().database();
        QString messaggio;
        // Asked after assesta(), so the archive already holds a pending row that has just been
        // written.
        const auto codice = m_archivio.prossimoCodice(db, &messaggio);
        if (!codice) {
            Messaggi::corrente().avviso(messaggio);
            return;
        }
        Scheda s = m_archivio.nuova();
        s.imposta(m_archivio.campoChiave(), *codice);
        // A false from the window calls the new row off; no message is shown here, and the current
        // row stays.
        if (!proponiNuova(db, s))
            return;
        // The proposals are no edit: a new row left untouched is dropped, not written.
        s.setNuova(true);
        s.segnaAllineata();
        // Remembers where scarta() goes back to. Only a stored row is kept: from row 12, two
        // untouched new rows one after the other still lead back to 12.
        if (!m_scheda.isNuova() && m_haScheda)
            m_chiaveDopoScarto = m_scheda.chiave();
        mostra(s);
        ok = true;
    });
    return ok;
}

bool FinestraScheda::salva()
{
    bool ok = false;
    m_ignoraElenco = false;
    Guardia::esegui(Guardia::dettaglio::nome(this), QStringLiteral("salva"), [&] {
        if (!m_haScheda)
            return;
        leggiWidget();
        if (!scrivi())
            return;
        ok = true;
        // The list shows the row as written, and the window stays on it (even when the
        // search does not list it).
        if (m_elenco) {
            const Scheda salvata = m_scheda;
            // Refreshing the list may move its current row; without the flag the detail would
            // follow it and leave the row just saved.
            m_ignoraElenco = true;
            m_elenco->aggiorna();
            m_elenco->posiziona(salvata.chiave());
            m_ignoraElenco = false;
            mostra(salvata);
        }
    });
    m_ignoraElenco = false;
    return ok;
}

bool FinestraScheda::elimina(const QString &domanda, const QString &titolo)
{
    bool ok = false;
    Guardia::esegui(Guardia::dettaglio::nome(this), QStringLiteral("elimina"), [&] {
        if (!m_haScheda || m_scheda.isNuova())
            return;
        db::Database &db = ArchivioAperto::corrente().database();
        const QVariant chiave = m_scheda.chiave();
        Messaggi &messaggi = Messaggi::corrente();
        const std::vector<Riferimento> rif = riferimenti();
        // Checked before the question too, so the user is not asked to confirm a delete that would
        // be refused anyway.
        EsitoEliminazione esito = m_archivio.controllaRiferimenti(db, chiave, rif);
        if (!esito.ok) {
            messaggi.avviso(esito.messaggio);
            return;
        }
        // A delete cannot be undone: Enter answers No.
        if (!messaggi.domanda(domanda, titolo, Messaggi::Icona::Domanda, true))
            return;
        // Checked again inside the delete's transaction: another workstation may have named
        // the subject while the question was open.
        esito = m_archivio.elimina(db, chiave, rif);
        if (!esito.ok) {
            messaggi.avviso(esito.messaggio);
            return;
        }
        ok = true;
        impostaSporca(false);
        // Cleared before the list is refreshed: its move first calls assesta(), which finds no row
        // and agrees, instead of trying to write the deleted one.
        m_haScheda = false;
        if (m_elenco)
            m_elenco->aggiorna(); // the detail follows the list's first row
        else
            mostraNessuna();
    });
    return ok;
}

void FinestraScheda::scarta()
{
    Guardia::esegui(Guardia::dettaglio::nome(this), QStringLiteral("scarta"), [&] {
        if (!m_haScheda)
            return;
        if (m_scheda.isNuova()) {
            // The row shown before nuovo() comes first, then the list's current one; with neither,
            // the window shows no row.
            QVariant chiave = m_chiaveDopoScarto;
            if (chiave.isNull() && m_elenco)
                chiave = m_elenco->chiaveCorrente();
            mostraChiave(chiave);
        } else {
            // Uses the key as it was read, since the key's own box may have been edited. The row
            // is read again from the archive, which drops the typed changes.
            mostraChiave(m_scheda.chiaveLetta());
        }
    });
}

// --- closing ---

bool FinestraScheda::chiusuraPermessa()
{
    if (m_forzaChiusura || !m_haScheda)
        return true;
    // Closing has a policy of its own, separate from the one assesta() applies when moving between
    // rows.
    if (m_politicaChiusura == Politica::Scarta) {
        impostaSporca(false);
        return true;
    }
    bool ok = false;
    Guardia::esegui(Guardia::dettaglio::nome(this), QStringLiteral("chiudi"), [&] {
        leggiWidget();
        // Nothing changed lets the window close; otherwise closing depends on the save, and a
        // refusal keeps the window open on the box concerned.
        ok = !righeModificate() || scrivi();
    });
    return ok;
}

void FinestraScheda::closeEvent(QCloseEvent *evento)
{
    // Only the window's own Close hands a code back (it sets it just before closing): the
    // window system's close box is no choice.
    if (evento->spontaneous())
        m_codiceScelto.reset();
    if (!chiusuraPermessa()) {
        m_codiceScelto.reset();
        evento->ignore();
        return;
    }
    // QDialog ends a close by rejecting: that reject is the close itself, not Esc.
    m_chiusuraDecisa = true;
    QDialog::closeEvent(evento);
    m_chiusuraDecisa = false;
}

void FinestraScheda::reject()
{
    // During a close that was already agreed, asking again here would repeat the check or click
    // the Close button a second time.
    if (m_chiusuraDecisa || m_forzaChiusura) {
        QDialog::reject();
        return;
    }
    // Esc: what the window's Close does, when it has one.
    if (m_pulsanteChiudi && m_pulsanteChiudi->isEnabled() && m_pulsanteChiudi->isVisible()) {
        // Going through the button runs the window's own handler. When the button is hidden or
        // disabled, Esc falls back to the plain closing check below.
        m_pulsanteChiudi->click();
        return;
    }
    if (!chiusuraPermessa())
        return;
    QDialog::reject();
}

// --- what each window gives ---

bool FinestraScheda::ControlloScheda(const Scheda &, QString &)
{
    // By default no row is refused, and MsgErr is left untouched.
    return true;
}

bool FinestraScheda::proponiNuova(db::Database &, Scheda &)
{
    return true;
}

ArchivioSchede::Opzioni FinestraScheda::opzioniSalvataggio() const
{
    return {};
}

std::vector<Riferimento> FinestraScheda::riferimenti() const
{
    // With no references given, elimina() has none to hold the delete back.
    return {};
}

// Called after the checks and on the copy to be written, so what a window fills in here has not
// gone through ControlloScheda() or valoriScrivibili().
void FinestraScheda::primaDiScrivere(Scheda &) {}
