/*
 * Shows the land parcels of one owner in a grid, with the totals below it. Control runs from the
 * kind drop-down to the owner box, whose focus and key events pass through eventFilter: entering
 * the box opens the floating owner list, typing filters it, leaving it takes the current row as
 * the owner. That choice sets m_proprietario, reloads DataCatasto and enables the buttons. m_tipo
 * and m_proprietario are the state that the searches, the totals and the editor calls share, so
 * they are set before a list is reloaded. After a save or a deletion the grid is refreshed and the
 * totals are worked out again.
 */
#include "registries/ui/FrmCatasto.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/CollegamentoGriglia.h"
#include "foundation/ui/ConnessioneFinestra.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"
#include "registries/Catasto.h"
#include "registries/ui/Anagrafiche.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using Controlli::pulsante;

// A read-only list marking the whole current row.
QTableView *elenco(QWidget *padre, const char *nome)
{
    auto *g = new QTableView(padre);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Row height follows the font of the grid: a font 15 pixels high gives rows of 21.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    return g;
}

// Takes the heading, the second of each pair, in the order of the columns; the grid matches
// headings to the fields of the statement by position, so the two orders must agree.
QStringList intestazioni(const QList<QPair<QString, QString>> &colonne)
{
    QStringList titoli;
    for (const auto &c : colonne)
        titoli << c.second;
    return titoli;
}

// The statement and its bound values are set together before the refresh, so that the list is
// never read with the values of an earlier search.
void imposta(db::DataSource *sorgente, const StatementoRicerca &s)
{
    sorgente->setRecordSource(s.sql, s.parametri);
    sorgente->refresh();
}

} // namespace

FrmCatasto::FrmCatasto(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmCatasto"));
    setWindowTitle(QStringLiteral("Catasto"));
    // Closing the window also deletes it, so it must be created with new, and a pointer to it must
    // not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    CmbTipo = new QComboBox(this);
    CmbTipo->setObjectName(QStringLiteral("CmbTipo"));
    CmbTipo->addItems(
        {QStringLiteral("PRODUTTORI"), QStringLiteral("FORNITORI"), QStringLiteral("CLIENTI")});
    LblProdFor = new QLabel(QStringLiteral("Proprietario:"), this);
    LblProdFor->setObjectName(QStringLiteral("LblProdFor"));
    TxtProdFor = new QLineEdit(this);
    TxtProdFor->setObjectName(QStringLiteral("TxtProdFor"));
    TxtProdFor->setMinimumWidth(320);

    DataCatasto = new db::DataSource(this);
    DataCatasto->setObjectName(QStringLiteral("DataCatasto"));
    DataCatasto->setKeyField(QStringLiteral("ID"));
    DataProdFor = new db::DataSource(this);
    DataProdFor->setObjectName(QStringLiteral("DataProdFor"));
    DataProdFor->setKeyField(QStringLiteral("Codice"));

    TDBGrid1 = elenco(this, "TDBGrid1");
    (new CollegamentoGriglia(TDBGrid1, DataCatasto))
        ->modello()
        ->setHeaders(intestazioni(Catasto::ColonneElenco()));
    // The parcel's key is the window's, not the clerk's: read, not shown.
    connect(DataCatasto, &db::DataSource::refreshed, TDBGrid1,
            [this] { TDBGrid1->setColumnHidden(0, true); });
    TDBGrid1->setColumnHidden(0, true);
    LblTotSuperficie = new QLabel(this);
    LblTotSuperficie->setObjectName(QStringLiteral("LblTotSuperficie"));
    LblTotCapacita = new QLabel(this);
    LblTotCapacita->setObjectName(QStringLiteral("LblTotCapacita"));

    // The owner list floats under the owner box while the user looks for an owner; it never
    // takes the focus, so that a click picks a row and the box stays where the user types.
    FrameRicerca = new QFrame(this);
    FrameRicerca->setObjectName(QStringLiteral("FrameRicerca"));
    FrameRicerca->setFrameShape(QFrame::Box);
    FrameRicerca->setAutoFillBackground(true);
    DBGrid2 = elenco(FrameRicerca, "DBGrid2");
    DBGrid2->setFocusPolicy(Qt::NoFocus);
    (new CollegamentoGriglia(DBGrid2, DataProdFor))
        ->modello()
        ->setHeaders(intestazioni(Catasto::ColonneProprietari()));
    auto *lr = new QVBoxLayout(FrameRicerca);
    lr->setContentsMargins(1, 1, 1, 1);
    lr->addWidget(DBGrid2);
    // The frame belongs to no layout: its size is fixed here and mostraRicerca places it each time
    // it is shown.
    FrameRicerca->resize(640, 220);
    FrameRicerca->hide();

    CmdNuovo = pulsante(this, "CmdNuovo", QStringLiteral("Nuovo "));
    CmdModifica = pulsante(this, "CmdModifica", QStringLiteral("&Modifica"));
    CmdElimina = pulsante(this, "CmdElimina", QStringLiteral("&Elimina"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi "));

    auto *alto = new QHBoxLayout;
    alto->addWidget(new QLabel(QStringLiteral("Tipo:"), this));
    alto->addWidget(CmbTipo);
    alto->addSpacing(20);
    alto->addWidget(LblProdFor);
    alto->addWidget(TxtProdFor);
    alto->addStretch();
    auto *totali = new QHBoxLayout;
    totali->addStretch();
    totali->addWidget(new QLabel(QStringLiteral("Superficie:"), this));
    totali->addWidget(LblTotSuperficie);
    totali->addSpacing(20);
    totali->addWidget(new QLabel(QStringLiteral("Capacità:"), this));
    totali->addWidget(LblTotCapacita);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdNuovo);
    pulsanti->addWidget(CmdModifica);
    pulsanti->addWidget(CmdElimina);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(alto);
    layout->addWidget(TDBGrid1);
    layout->addLayout(totali);
    layout->addLayout(pulsanti);
    resize(900, 520);

    setTabOrder(CmbTipo, TxtProdFor);
    setTabOrder(TxtProdFor, CmdNuovo);
    setTabOrder(CmdNuovo, CmdModifica);
    setTabOrder(CmdModifica, CmdElimina);
    setTabOrder(CmdElimina, CmdChiudi);
    setTabOrder(CmdChiudi, TDBGrid1);

    // Until a kind is chosen: no owner box, every parcel of the archive.
    LblProdFor->hide();
    TxtProdFor->hide();
    DataCatasto->setDatabase(ConnessioneFinestra());
    DataProdFor->setDatabase(ConnessioneFinestra());
    // The sources have their connection by now, which the refresh inside imposta reads through.
    // The owner list gets no statement yet, because that depends on the kind.
    imposta(DataCatasto, Catasto::StatementoElenco(0, 0));

    // The signal activated comes at each choice by the user, even of the entry already shown, so
    // PRODUTTORI can be picked although the drop-down starts on it.
    Guardia::collega(CmbTipo, &QComboBox::activated, this, &FrmCatasto::CmbTipo_Click);
    // textEdited is sent for typing only, not for setText; the name that TxtProdFor_LostFocus
    // writes into the box therefore starts no new search.
    Guardia::collega(TxtProdFor, &QLineEdit::textEdited, this, &FrmCatasto::TxtProdFor_Change);
    Guardia::collega(DBGrid2, &QTableView::doubleClicked, this, [this] {
        // A double click takes the row, as leaving the box does.
        if (TxtProdFor->hasFocus())
            TxtProdFor->clearFocus();
        else
            TxtProdFor_LostFocus();
    });
    // A double click arrives here even while the button is disabled, which is why
    // CmdModifica_Click tests the button itself.
    Guardia::collega(TDBGrid1, &QTableView::doubleClicked, this, &FrmCatasto::CmdModifica_Click);
    Guardia::collega(CmdNuovo, &QPushButton::clicked, this, &FrmCatasto::CmdNuovo_Click);
    Guardia::collega(CmdModifica, &QPushButton::clicked, this, &FrmCatasto::CmdModifica_Click);
    Guardia::collega(CmdElimina, &QPushButton::clicked, this, &FrmCatasto::CmdElimina_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &FrmCatasto::CmdChiudi_Click);
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    Guardia::collega(
        f2, &QShortcut::activated, this,
        [this] {
            // The shortcut is separate from the button, so the disabled state has to be tested
            // here: after a change of kind F2 does nothing until an owner is taken.
            if (CmdNuovo->isEnabled())
                CmdNuovo_Click();
        },
        QStringLiteral("F2"));
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    Guardia::collega(
        f3, &QShortcut::activated, this,
        [this] {
            // The owner box stays hidden until a kind is chosen; until then F3 has nowhere to go.
            if (TxtProdFor->isVisible())
                TxtProdFor->setFocus(Qt::ShortcutFocusReason);
        },
        QStringLiteral("F3"));
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this,
            &FrmCatasto::lasciaArchivio);
    TxtProdFor->installEventFilter(this);
    ConvenzioniTastiera::installa(this);
}

// Turns the position in the drop-down into the number of the kind: PRODUTTORI at 0 gives 1,
// FORNITORI at 1 gives 2, CLIENTI at 2 gives 3. The order of the entries added in the constructor
// is therefore part of the rule and can't be changed alone.
int FrmCatasto::tipoScelto() const
{
    return CmbTipo->currentIndex() + 1;
}

// "Chiudi" is left out, so the window can be closed in either state. F2 and the double click on a
// parcel also go by the state set here.
void FrmCatasto::abilitaPulsanti(bool abilita)
{
    CmdNuovo->setEnabled(abilita);
    CmdModifica->setEnabled(abilita);
    CmdElimina->setEnabled(abilita);
}

// Starts the choice of an owner over again for the new kind. The box is shown before it is given
// the focus, since a hidden box can't take it, and m_tipo is set first because the focus leads
// through eventFilter to TxtProdFor_GotFocus, which searches by it.
void FrmCatasto::CmbTipo_Click()
{
    LblProdFor->show();
    TxtProdFor->show();
    m_tipo = tipoScelto();
    // The owner of another kind is no owner of this one: a parcel is added or changed only
    // once an owner of this kind is chosen.
    m_proprietario = 0;
    abilitaPulsanti(false);
    LblTotSuperficie->clear();
    LblTotCapacita->clear();
    imposta(DataProdFor, ComponiRicerca(Catasto::StatementiProprietari(m_tipo), {}));
    DataCatasto->setRecordSource({});
    DataCatasto->refresh();
    TxtProdFor->setFocus(Qt::OtherFocusReason);
}

void FrmCatasto::mostraRicerca()
{
    // QRect::bottom() is the last row of pixels inside the box, hence the 1 added: a box at top 10
    // and 22 high has bottom 31, and the list starts at 32 plus the small gap.
    const QRect casella = TxtProdFor->geometry();
    const QPoint sotto = TxtProdFor->parentWidget()->mapTo(
        this, QPoint(casella.left(), casella.bottom() + 1 + FUNZIONI::TwipInPixel(this, 10)));
    FrameRicerca->move(sotto);
    // Brings the list in front of the parcel grid and the other widgets of the window, which share
    // its parent.
    FrameRicerca->raise();
    FrameRicerca->show();
}

// The list opens on every owner of the kind, whatever name the box still holds; that text is
// selected, so the first key typed replaces it and starts a new search.
void FrmCatasto::TxtProdFor_GotFocus()
{
    mostraRicerca();
    TxtProdFor->selectAll();
    imposta(DataProdFor, ComponiRicerca(Catasto::StatementiProprietari(m_tipo), {}));
}

void FrmCatasto::TxtProdFor_Change(const QString &testo)
{
    // What was typed reaches the statement only as a bound value.
    imposta(DataProdFor, ComponiRicerca(Catasto::StatementiProprietari(m_tipo), testo));
}

// Settles the owner from the current row of the owner list, not from the text typed. Without a
// current row m_proprietario is left alone, and the totals are still worked out for it.
void FrmCatasto::TxtProdFor_LostFocus()
{
    if (DataProdFor->currentRow() < 0) {
        // No owner: the list stays as it was, and so does the search.
        abilitaPulsanti(false);
    } else {
        m_proprietario = DataProdFor->value(QStringLiteral("Codice")).toLongLong();
        TxtProdFor->setText(Catasto::NomeProprietario(
            m_tipo, DataProdFor->value(QStringLiteral("Cognome")).toString(),
            DataProdFor->value(QStringLiteral("Nome")).toString()));
        imposta(DataCatasto, Catasto::StatementoElenco(m_tipo, m_proprietario));
        // The buttons are enabled before the focus moves, because a disabled "Nuovo" would refuse
        // it.
        abilitaPulsanti(true);
        FrameRicerca->hide();
        CmdNuovo->setFocus(Qt::OtherFocusReason);
    }
    CalcolaTotali();
}

void FrmCatasto::spostaProprietari(int passo)
{
    const db::Recordset *rs = DataProdFor->recordset();
    if (!rs || rs->isEmpty())
        return;
    // Moving back from the first row or on from the last leaves no current row (-1 before
    // the first, the number of rows past the last).
    DataProdFor->setCurrentRow(std::clamp(rs->position() + passo, -1, rs->size()));
}

// Reads the totals from the archive by kind and owner, not from the rows in the grid; call it
// after either has changed or after parcels have been saved or deleted.
void FrmCatasto::CalcolaTotali()
{
    const Catasto::Totali t =
        Catasto::TotaliProprietario(ArchivioAperto::corrente().database(), m_tipo, m_proprietario);
    LblTotSuperficie->setText(Formato::testoNumero(t.superficie));
    LblTotCapacita->setText(Formato::testoNumero(t.capacita));
}

void FrmCatasto::dopoEditor(int id)
{
    DataCatasto->refresh();
    if (db::Recordset *rs = DataCatasto->recordset()) {
        // The field is looked up once, outside the search that runs over the rows. If the saved
        // parcel isn't in this list, the row that the refresh left current is kept.
        const int campo = rs->fieldIndex(QStringLiteral("ID"));
        const int riga =
            rs->findFirst([&](const db::Recordset &r) { return r.value(campo).toLongLong() == id; })
                ? rs->position()
                : DataCatasto->currentRow();
        DataCatasto->setCurrentRow(riga);
    }
    CalcolaTotali();
}

// The editor gives back the id of the saved parcel; without one, the list and the totals stay
// untouched.
void FrmCatasto::CmdNuovo_Click()
{
    m_tipo = tipoScelto();
    if (const auto id = Anagrafiche::NuovoTerreno(window(), m_tipo, m_proprietario))
        dopoEditor(*id);
}

void FrmCatasto::CmdModifica_Click()
{
    // Besides the button, the double click on the grid leads here, so both the button's state and
    // the presence of a row are checked.
    if (!CmdModifica->isEnabled() || DataCatasto->currentRow() < 0)
        return;
    m_tipo = tipoScelto();
    const int id = DataCatasto->value(QStringLiteral("ID")).toInt();
    if (const auto salvato = Anagrafiche::ModificaTerreno(window(), id))
        dopoEditor(*salvato);
}

void FrmCatasto::CmdElimina_Click()
{
    if (DataCatasto->currentRow() < 0)
        return;
    db::Database &db = ArchivioAperto::corrente().database();
    const qint32 id = DataCatasto->value(QStringLiteral("ID")).toInt();
    // A parcel that a consignment or a discharge document names stays.
    const EsitoEliminazione prima = Catasto::ControllaRiferimenti(db, id);
    if (!prima.ok) {
        Messaggi::corrente().avviso(prima.messaggio);
        return;
    }
    if (!Messaggi::corrente().domanda(QStringLiteral("Eliminare il movimento selezionato?"),
                                      QStringLiteral("Eliminazione Movimento"),
                                      Messaggi::Icona::Esclamazione, true))
        return;
    // The deletion has an outcome of its own: on a refusal its message is shown and the list is
    // not reloaded.
    const EsitoEliminazione esito = Catasto::Elimina(db, id);
    if (!esito.ok) {
        Messaggi::corrente().avviso(esito.messaggio);
        return;
    }
    DataCatasto->refresh();
    // The deleted row can't be stood on again, so the last one becomes current; an emptied list is
    // left without a move.
    if (DataCatasto->rowCount() > 0)
        DataCatasto->setCurrentRow(DataCatasto->rowCount() - 1);
    CalcolaTotali();
}

void FrmCatasto::CmdChiudi_Click()
{
    close();
}

// Runs on the archive's inChiusura signal. The window stays open; both sources are detached before
// either is refreshed.
void FrmCatasto::lasciaArchivio()
{
    // The archive is closing: the lists let its connection go.
    DataCatasto->setDatabase(nullptr);
    DataProdFor->setDatabase(nullptr);
    DataCatasto->refresh();
    DataProdFor->refresh();
}

bool FrmCatasto::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == TxtProdFor) {
        switch (evento->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
            // A context menu or a switch to another window takes the focus without the user having
            // left the box; handling it would settle an owner in the middle of a search.
            if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
                break;
            // Qt calls this filter directly, so the handlers pass through Guardia here as the
            // connected ones do through Guardia::collega. The focus event then goes on to the box,
            // which needs it for its own cursor.
            if (evento->type() == QEvent::FocusIn)
                Guardia::esegui(objectName(), QStringLiteral("TxtProdFor_GotFocus"),
                                [this] { TxtProdFor_GotFocus(); });
            else
                Guardia::esegui(objectName(), QStringLiteral("TxtProdFor_LostFocus"),
                                [this] { TxtProdFor_LostFocus(); });
            break;
        }
        case QEvent::KeyPress: {
            const int tasto = static_cast<QKeyEvent *>(evento)->key();
            if (tasto == Qt::Key_Escape) {
                close();
                return true;
            }
            // The arrows and the page keys alike move the owner list by one row while the focus
            // stays in the box; returning true keeps the key from the box.
            const int passo = (tasto == Qt::Key_Up || tasto == Qt::Key_PageUp)       ? -1
                              : (tasto == Qt::Key_Down || tasto == Qt::Key_PageDown) ? 1
                                                                                     : 0;
            if (passo != 0) {
                Guardia::esegui(objectName(), QStringLiteral("TxtProdFor_KeyDown"),
                                [&] { spostaProprietari(passo); });
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}
