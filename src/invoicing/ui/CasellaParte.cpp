/*
 * Lets the user search a registry by name and pick one party for a document. Focus, keys, typing
 * and clicks reach the handlers here, which fill the list and pass the current row to m_stato;
 * that object decides whether a pick is confirmed, refused or changes nothing, and conferma shows
 * its answer. The hidden code box changes only on a confirmed pick, and codice() reads it, so a
 * half-typed name never alters the party. An addressee box also reads the sender box's code, both
 * when picking and when showing a stored party.
 */
#include "invoicing/ui/CasellaParte.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/ui/Misure.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The position links a letter to its option: index 1 is F, the second button and the caption
// "Fornitore". Keep this order equal to that of the captions and of Opt.
const char kLettere[] = "PFC";
}

CasellaParte::CasellaParte(const QString &titolo, const QString &ruolo, const QString &etichetta,
                           QWidget *parent)
    : QGroupBox(titolo, parent)
{
    setObjectName(QStringLiteral("Frame") + ruolo);
    // The list's controls are named in the plural: FrameMittenti, DbGridDestinatari.
    const QString elenco = ruolo.chopped(1) + QLatin1Char('i');
    const char *didascalie[] = {"Produttore", "Fornitore", "Cliente"};
    auto *opzioni = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Opt[i] = new QRadioButton(QString::fromLatin1(didascalie[i]), this);
        Opt[i]->setFocusPolicy(Qt::ClickFocus);
        Opt[i]->setObjectName(QStringLiteral("Opt") + ruolo + QLatin1Char('_') +
                              QLatin1Char(kLettere[i]));
        opzioni->addWidget(Opt[i]);
        // clicked fires for the user's action but not for setChecked, so mostraCodice can tick an
        // option without clearing the name.
        Guardia::collega(Opt[i], &QRadioButton::clicked, this, [this, i] { scegliRegistro(i); });
    }
    Opt[0]->setChecked(true);
    TxtNome = new QLineEdit(this);
    TxtNome->setObjectName(QStringLiteral("Txt") + ruolo);
    // The box handles Enter, the selection and the focus itself: the shared keyboard
    // conventions would move on before the pick is made.
    TxtNome->setProperty("torchivarConvenzioni", true);
    TxtNome->installEventFilter(this);
    TxtCodice = new QLineEdit(this);
    TxtCodice->setObjectName(QStringLiteral("TxtCod") + ruolo);
    TxtCodice->setVisible(false);
    TxtCodice->setFocusPolicy(Qt::NoFocus);

    Frame = new QWidget(this);
    Frame->setObjectName(QStringLiteral("Frame") + elenco);
    Griglia = new QTableWidget(0, 2, Frame);
    Griglia->setObjectName(QStringLiteral("DbGrid") + elenco);
    Griglia->setHorizontalHeaderLabels(
        {QStringLiteral("Codice"), QStringLiteral("Ragione Sociale")});
    Griglia->horizontalHeader()->setStretchLastSection(true);
    Griglia->verticalHeader()->setVisible(false);
    Griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    Griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    Griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list never takes the focus: a click in it keeps the name box searching.
    Griglia->setFocusPolicy(Qt::NoFocus);
    auto *lf = new QVBoxLayout(Frame);
    lf->setContentsMargins(0, 0, 0, 0);
    lf->addWidget(Griglia);
    // The list comes and goes as the user types and picks; the panel keeps its size meanwhile,
    // so that the boxes below it stay where they are.
    Misure::riservaSpazio(Frame);
    Frame->setVisible(false);
    // A single click only marks the state as touched; the row is taken by a double click, by Enter
    // or on leaving the box, through conferma.
    Guardia::collega(Griglia, &QTableWidget::cellClicked, this,
                     [this](int, int) { m_stato.tocca(); });
    Guardia::collega(Griglia, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        conferma(PartiDocumento::StatoCasella::Modo::DoppioClick);
    });
    // textEdited comes only from the user's typing. The setText calls in conferma and mostraCodice
    // therefore do not open the list again.
    Guardia::collega(TxtNome, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_stato.tocca();
        Frame->setVisible(true);
        Frame->raise();
        ricarica(t);
    });

    auto *layout = new QGridLayout(this);
    layout->addLayout(opzioni, 0, 0, 1, 2);
    layout->addWidget(new QLabel(etichetta, this), 1, 0);
    layout->addWidget(TxtNome, 1, 1);
    layout->addWidget(Frame, 2, 0, 1, 2);
}

QString CasellaParte::codice() const
{
    return TxtCodice->text().trimmed();
}

// The letter must change before the focus moves, because gaining the focus runs entra, which loads
// the list for the current letter. Without the focus move, the list is reloaded the next time the
// name box is entered or typed in.
void CasellaParte::scegliRegistro(int indice)
{
    m_stato.setLettera(QLatin1Char(kLettere[indice]));
    TxtNome->clear();
    if (m_focusDopoOpzione)
        TxtNome->setFocus(Qt::OtherFocusReason);
}

void CasellaParte::entra()
{
    m_stato.entra();
    QPointer<QLineEdit> p = TxtNome;
    // Selecting is put off until the current event is done: when the focus comes from a mouse
    // click, the press that follows would clear a selection made now.
    QTimer::singleShot(0, TxtNome, [p] {
        if (p)
            p->selectAll();
    });
    Frame->setVisible(true);
    Frame->raise();
    // The search starts empty whatever name the box shows, so the confirmed party's name does not
    // narrow the list.
    ricarica(QString());
}

// The rows are cleared first, so with no archive open the list is left empty rather than showing
// old rows.
void CasellaParte::ricarica(const QString &testo)
{
    Griglia->setRowCount(0);
    if (!ArchivioAperto::corrente().aperto())
        return;
    const auto righe =
        PartiDocumento::elenco(ArchivioAperto::corrente().database(), m_stato.lettera(), testo);
    Griglia->setRowCount(static_cast<int>(righe.size()));
    for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
        const auto &riga = righe[static_cast<std::size_t>(r)];
        auto *c = new QTableWidgetItem(QString::number(riga.codice));
        // conferma reads the code back from this number, not from the text shown in the cell.
        c->setData(Qt::UserRole, riga.codice);
        Griglia->setItem(r, 0, c);
        Griglia->setItem(r, 1, new QTableWidgetItem(riga.ragioneS));
    }
    // The list stands on its first row, as a reloaded list does.
    if (!righe.empty())
        Griglia->setCurrentCell(0, 0);
}

// Moves by one row, for the page keys too. With 5 rows, Down from row 4 gives 5, so no row is
// current (-1); Down again gives 0, the first row, while Up gives -2 and stays on none.
void CasellaParte::sposta(int passo)
{
    const int r = Griglia->currentRow() + passo;
    m_stato.tocca();
    if (r < 0 || r >= Griglia->rowCount()) {
        // Past either end the list stands on no row: nothing to pick.
        Griglia->setCurrentCell(-1, -1);
        Griglia->clearSelection();
        return;
    }
    Griglia->setCurrentCell(r, 0);
}

// Collects the row, the way it was picked and the other party's code, then carries out what
// m_stato answers. A row counts only while the list is visible; otherwise the state is asked with
// no row.
void CasellaParte::conferma(PartiDocumento::StatoCasella::Modo modo)
{
    std::optional<PartiDocumento::RigaElenco> riga;
    const int r = Griglia->currentRow();
    if (Frame->isVisible() && r >= 0 && r < Griglia->rowCount() && Griglia->item(r, 0))
        riga = PartiDocumento::RigaElenco{Griglia->item(r, 0)->data(Qt::UserRole).toLongLong(),
                                          Griglia->item(r, 1) ? Griglia->item(r, 1)->text()
                                                              : QString()};
    const QString altra = m_mittente ? m_mittente->codice() : QString();
    switch (m_stato.conferma(modo, riga, altra)) {
    // The code box is not touched, so the last confirmed party still stands. The focus is given
    // back later because, when the user is leaving the box, the focus change is still under way.
    case PartiDocumento::StatoCasella::Esito::Rifiutata: {
        QApplication::beep();
        TxtNome->clear();
        Frame->setVisible(true);
        QPointer<QLineEdit> p = TxtNome;
        QTimer::singleShot(0, TxtNome, [p] {
            if (p)
                p->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    case PartiDocumento::StatoCasella::Esito::Confermata:
        TxtCodice->setText(m_stato.codice());
        TxtNome->setText(m_stato.testo());
        Frame->setVisible(false);
        // On leaving, the user has already sent the focus elsewhere; a signal here would make the
        // window move it again.
        if (modo != PartiDocumento::StatoCasella::Modo::Uscita)
            Q_EMIT sceltaEsplicita();
        return;
    case PartiDocumento::StatoCasella::Esito::Invariata:
        TxtNome->setText(m_stato.testo());
        Frame->setVisible(false);
        // Only Enter moves on when nothing has changed; a double click just closes the list.
        if (modo == PartiDocumento::StatoCasella::Modo::Invio)
            Q_EMIT sceltaEsplicita();
        return;
    }
}

// TxtCodice is left alone, so codice() does not return the party shown here unless the caller sets
// that box too. With the archive closed, the state gets the code without a name.
void CasellaParte::mostraCodice(const QString &codiceParte)
{
    std::optional<QString> nome;
    if (ArchivioAperto::corrente().aperto())
        if (const auto p =
                PartiDocumento::leggi(ArchivioAperto::corrente().database(), codiceParte))
            nome = p->ragioneS;
    m_stato.ripristina(codiceParte, nome);
    const QChar l = m_stato.lettera();
    // The options exclude one another, so unchecking the checked one has no effect. Going from P
    // to F, P ignores the first call and is unchecked when F is checked.
    for (int i = 0; i < 3; ++i)
        Opt[i]->setChecked(l == QLatin1Char(kLettere[i]));
    // Compares with the sender's code box, so that box must be filled before the addressee is
    // shown. "p12" and "P12" count as equal. Only the text is blanked; m_stato keeps the party.
    const bool uguale = m_mittente && !codiceParte.isEmpty() &&
                        codiceParte.compare(m_mittente->codice(), Qt::CaseInsensitive) == 0;
    TxtNome->setText(uguale ? QString() : m_stato.testo());
    Frame->setVisible(false);
}

void CasellaParte::setModificabile(bool modificabile)
{
    for (QRadioButton *o : Opt)
        o->setEnabled(modificabile);
    // A read-only box can still take the focus; eventFilter tests the same flag, so no list opens
    // and no pick is made.
    TxtNome->setReadOnly(!modificabile);
    if (!modificabile)
        Frame->setVisible(false);
}

// Returning true keeps a key from the name box and from the window; focus events are handled here
// and then go on, as the edit box needs them for its cursor.
bool CasellaParte::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto != TxtNome || TxtNome->isReadOnly())
        return QGroupBox::eventFilter(oggetto, evento);
    switch (evento->type()) {
    case QEvent::FocusIn:
        Guardia::esegui(QStringLiteral("CasellaParte"), QStringLiteral("entra"),
                        [this] { entra(); });
        break;
    case QEvent::FocusOut:
        // Once a pick has closed the list, leaving the box must not confirm a second time.
        if (Frame->isVisible())
            Guardia::esegui(QStringLiteral("CasellaParte"), QStringLiteral("esce"),
                            [this] { conferma(PartiDocumento::StatoCasella::Modo::Uscita); });
        break;
    case QEvent::KeyPress: {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        switch (tasto->key()) {
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            sposta(-1);
            return true;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            sposta(1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Guardia::esegui(QStringLiteral("CasellaParte"), QStringLiteral("invio"),
                            [this] { conferma(PartiDocumento::StatoCasella::Modo::Invio); });
            return true;
        // Taken here so that Esc does not reach a dialog's own closing; the window decides on the
        // signal.
        case Qt::Key_Escape:
            Q_EMIT esc();
            return true;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QGroupBox::eventFilter(oggetto, evento);
}
