/*
 * Lists the mills under management with the terminals using them, and lets the user open, create,
 * delete or print them. Aggiorna rebuilds m_elenco from the base archive and fills the left grid;
 * the row index of that grid is the index into m_elenco, which the handlers rely on to find the
 * selected mill. Opening leaves the choice in m_scelta and accepts the dialog. Rejecting it either
 * just closes the window, when an archive is already open, or ends the program after a
 * confirmation.
 */
#include "shell/ui/FrmMultiFrantoio.h"

#include "foundation/Avvio.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "printing/ui/StampaGrigliaVista.h"
#include "shell/AvvioPrincipale.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Opens the base archive anew at each call, and its callers keep the handle only in a local
// variable. Errors arrive as db::DbError, so each caller needs its own catch.
db::DatabasePtr apriBase()
{
    return db::Database::open(AvvioPrincipale::PercorsoArchivioBase(GLOBALI::stato()));
}

// Shared setup of both grids: whole rows, one at a time, no editing. The column count follows the
// titles.
QTableWidget *griglia(QWidget *padre, const char *nome, const QStringList &titoli)
{
    auto *g = new QTableWidget(0, titoli.size(), padre);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titoli);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    return g;
}

} // namespace

FrmMultiFrantoio::FrmMultiFrantoio(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMultiFrantoio"));
    setWindowTitle(QStringLiteral("Frantoio"));
    DbGridFrantoi =
        griglia(this, "DbGridFrantoi", {QStringLiteral("NOME FRANTOIO"), QStringLiteral("STATO")});
    TDBGrid1 = griglia(this, "TDBGrid1", {QStringLiteral("N° TERMINALE"), QStringLiteral("ALIAS")});
    auto pulsante = [this](const char *nome, const QString &testo) {
        auto *p = new QPushButton(testo, this);
        p->setObjectName(QString::fromLatin1(nome));
        // Stops Enter from pressing whichever button happens to be the dialog's automatic default.
        p->setAutoDefault(false);
        return p;
    };
    CmdApri = pulsante("CmdApri", QStringLiteral("&Apri Frantoio"));
    SSCommand1 = pulsante("SSCommand1", QStringLiteral("&Nuovo Frantoio"));
    SSCommand2 = pulsante("SSCommand2", QStringLiteral("&Elimina Frantoio"));
    SSCommand3 = pulsante("SSCommand3", QStringLiteral("&Chiudi"));
    CmdAggiorna = pulsante("CmdAggiorna", QStringLiteral("&Aggiorna"));
    CmdStampa = pulsante("CmdStampa", QStringLiteral("Stampa"));

    auto *frantoi = new QGroupBox(QStringLiteral("FRANTOI IN GESTIONE"), this);
    (new QVBoxLayout(frantoi))->addWidget(DbGridFrantoi);
    auto *terminali = new QGroupBox(QStringLiteral("TERMINALI"), this);
    (new QVBoxLayout(terminali))->addWidget(TDBGrid1);
    auto *griglie = new QHBoxLayout;
    griglie->addWidget(frantoi, 2);
    griglie->addWidget(terminali, 1);
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {CmdApri, SSCommand1, SSCommand2, CmdAggiorna, CmdStampa, SSCommand3})
        pulsanti->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(griglie);
    layout->addLayout(pulsanti);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Fires once per start. Pressing CmdAggiorna again within the 200 ms restarts the wait, so
    // quick clicks end in a single rebuild.
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    Guardia::collega(Timer1, &QTimer::timeout, this, &FrmMultiFrantoio::Aggiorna);
    connect(CmdAggiorna, &QPushButton::clicked, Timer1, qOverload<>(&QTimer::start));
    Guardia::collega(CmdApri, &QPushButton::clicked, this, &FrmMultiFrantoio::CmdApri_Click);
    Guardia::collega(SSCommand1, &QPushButton::clicked, this, &FrmMultiFrantoio::SSCommand1_Click);
    Guardia::collega(SSCommand2, &QPushButton::clicked, this, &FrmMultiFrantoio::SSCommand2_Click);
    Guardia::collega(SSCommand3, &QPushButton::clicked, this, &FrmMultiFrantoio::reject);
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, &FrmMultiFrantoio::CmdStampa_Click);
    Guardia::collega(DbGridFrantoi, &QTableWidget::currentCellChanged, this,
                     &FrmMultiFrantoio::mostraTerminali);
    Guardia::collega(DbGridFrantoi, &QTableWidget::cellDoubleClicked, this,
                     &FrmMultiFrantoio::CmdApri_Click);
    resize(640, 360);
    // The first load waits for the timer, so the constructor returns without touching the database
    // and the grids start empty.
    Timer1->start();
}

void FrmMultiFrantoio::Aggiorna()
{
    // For direct calls from the other handlers: a countdown still running would only repeat the
    // work.
    Timer1->stop();
    try {
        auto base = apriBase();
        // m_elenco is assigned only if the call returns, so an exception leaves the earlier list
        // intact for the grid filled below.
        m_elenco = MultiFrantoio::AggiornaElenco(*base, GLOBALI::stato().PercorsoArchivi);
    } catch (const db::DbError &) {
        // As the list always did, a failed rebuild leaves the list as it is.
    }
    DbGridFrantoi->setRowCount(static_cast<int>(m_elenco.size()));
    for (int i = 0; i < static_cast<int>(m_elenco.size()); ++i) {
        const auto &f = m_elenco[static_cast<size_t>(i)];
        // The table takes ownership of the item and deletes the one it replaces, so refilling
        // existing rows leaks nothing.
        DbGridFrantoi->setItem(i, 0, new QTableWidgetItem(f.nome));
        auto *statoFrantoio =
            new QTableWidgetItem(f.libero ? QStringLiteral("LIBERO") : QStringLiteral("IN USO"));
        statoFrantoio->setForeground(f.libero ? QColor(0, 128, 0) : QColor(192, 0, 0));
        statoFrantoio->setToolTip(f.nomeTerminali);
        DbGridFrantoi->setItem(i, 1, statoFrantoio);
    }
    DbGridFrantoi->resizeColumnsToContents();
    if (!m_elenco.empty())
        DbGridFrantoi->setCurrentCell(0, 0);
    // setCurrentCell emits its signal only when the current cell really changes. If it was already
    // (0, 0), or the list is empty, this call is what brings the terminals up to date.
    mostraTerminali();
}

// Clears the right grid before anything else, so with no selection or a failed read it stays empty
// and does not show another mill's terminals.
void FrmMultiFrantoio::mostraTerminali()
{
    TDBGrid1->setRowCount(0);
    const int riga = DbGridFrantoi->currentRow();
    // currentRow is -1 with nothing selected. The upper bound guards the access to m_elenco, whose
    // size need not match the grid's while rows are being replaced.
    if (riga < 0 || riga >= static_cast<int>(m_elenco.size()))
        return;
    try {
        auto base = apriBase();
        const auto terminali =
            MultiFrantoio::TerminaliDelFrantoio(*base, m_elenco[static_cast<size_t>(riga)].nome);
        TDBGrid1->setRowCount(static_cast<int>(terminali.size()));
        for (int i = 0; i < static_cast<int>(terminali.size()); ++i) {
            const auto &t = terminali[static_cast<size_t>(i)];
            TDBGrid1->setItem(i, 0, new QTableWidgetItem(QString::number(t.numero)));
            TDBGrid1->setItem(i, 1, new QTableWidgetItem(t.alias));
        }
        TDBGrid1->resizeColumnsToContents();
    } catch (const db::DbError &) {
    }
}

void FrmMultiFrantoio::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        // F10 respects the button's state, so it does nothing while an opening is already under
        // way. The key is consumed either way.
        if (CmdApri->isEnabled())
            Guardia::esegui(objectName(), QStringLiteral("F10"), [this] { CmdApri_Click(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

// Reserves the selected mill for this terminal through ApriFrantoio, then records the choice; the
// archive itself is not opened here. The file name is cut out of posizione by dropping the 11
// characters of "../Frantoi/" and the last four: "../Frantoi/ABC.xyz" gives "ABC". A posizione of
// another shape would yield a wrong name.
void FrmMultiFrantoio::CmdApri_Click()
{
    auto &messaggi = Messaggi::corrente();
    auto &stato = GLOBALI::stato();
    // Disabled for the whole attempt. Each path that leaves the dialog open must enable it again,
    // or the mill list could no longer be opened from the button or F10.
    CmdApri->setEnabled(false);
    const int riga = DbGridFrantoi->currentRow();
    if (riga < 0 || riga >= static_cast<int>(m_elenco.size())) {
        messaggi.avviso(QStringLiteral("Nessun frantoio selezionato, per creare un frantoio "
                                       "procedere tramite il tasto 'Nuovo Frantoio'"));
        CmdApri->setEnabled(true);
        return;
    }
    const auto &f = m_elenco[static_cast<size_t>(riga)];
    try {
        auto base = apriBase();
        // A false ends the attempt without a message from here; messaggi was handed over for that
        // purpose.
        if (!MultiFrantoio::ApriFrantoio(*base, f.nome, stato.NumeroTerminale, messaggi)) {
            CmdApri->setEnabled(true);
            return;
        }
    } catch (const db::DbError &e) {
        messaggi.errore(ErroriDatabase::Registra(e, objectName(), QStringLiteral("CmdApri_Click")));
        CmdApri->setEnabled(true);
        return;
    }
    // The file as the folder spells it: the archive opens on case-sensitive file systems too.
    // The mill's name and the archive are set when the start-up opens it.
    m_scelta = Avvio::ArchivioCorrente(
        f.nome, f.posizione.mid(QStringLiteral("../Frantoi/").size()).chopped(4));
    // Comes after m_scelta is set, since accepting ends the dialog and whoever waits on it may
    // read the choice at once.
    accept();
    messaggi.informazione(QStringLiteral("Frantoio ") + f.nome +
                          QStringLiteral(" attivato in gestione. Buon lavoro!"));
}

void FrmMultiFrantoio::SSCommand1_Click()
{
    auto &messaggi = Messaggi::corrente();
    const auto nome =
        messaggi.input(QStringLiteral("Digitare il nome del nuovo frantoio da gestire"),
                       QStringLiteral("Nuovo frantoio in gestione"), QString());
    // No answer and an empty name are treated alike: nothing is created and the list is not read
    // again.
    if (!nome || nome->isEmpty())
        return;
    const auto &stato = GLOBALI::stato();
    MultiFrantoio::NuovoFrantoio(AvvioPrincipale::PercorsoArchivioBase(stato),
                                 stato.PercorsoArchivi, *nome, m_elenco, messaggi);
    // Runs whatever the outcome, so the grid shows what is really in the base archive.
    Aggiorna();
}

void FrmMultiFrantoio::SSCommand2_Click()
{
    auto &messaggi = Messaggi::corrente();
    const int riga = DbGridFrantoi->currentRow();
    if (riga < 0 || riga >= static_cast<int>(m_elenco.size())) {
        messaggi.avviso(QStringLiteral("Nessun frantoio selezionato!"));
        return;
    }
    // A copy, not a reference: Aggiorna assigns m_elenco anew, which would invalidate a reference
    // into it, and the name is still needed for the messages.
    const auto f = m_elenco[static_cast<size_t>(riga)];
    // Judged on the state read at the last rebuild, not on a new reading of the archive.
    if (!f.libero) {
        messaggi.errore(QStringLiteral("Impossibile eliminare. Il frantoio è aperto da un altro "
                                       "terminale"));
        return;
    }
    if (!messaggi.domanda(
            QStringLiteral("Attenzione, Eliminare il frantoio ") + f.nome + QStringLiteral("?"),
            QStringLiteral("Torchivar - Elimina Frantoio"), Messaggi::Icona::Esclamazione, true)) {
        Aggiorna();
        return;
    }
    // Returns the names of what could not be deleted; empty means complete success. A deletion can
    // therefore be partial, and the rebuild at the end shows what is left.
    const QString nonEliminati =
        MultiFrantoio::EliminaFrantoio(GLOBALI::stato().PercorsoArchivi, f.nome);
    if (nonEliminati.isEmpty())
        messaggi.informazione(QStringLiteral("Frantoio eliminato!"));
    else
        messaggi.errore(QStringLiteral("Impossibile eliminare completamente il frantoio ") +
                        f.nome + QStringLiteral(". Non è stato possibile eliminare:\n") +
                        nonEliminati);
    Aggiorna();
}

void FrmMultiFrantoio::CmdStampa_Click()
{
    // The list of mills and their terminals, without the state column's pictures.
    StampaGrigliaVista::Griglia griglia;
    griglia.intestazione = QStringLiteral("FRANTOI IN GESTIONE");
    griglia.titoli = {QStringLiteral("NOME FRANTOIO"), QStringLiteral("TERMINALI")};
    // Prints from m_elenco as last loaded, without reading the database; the terminals come from
    // the same joined text that the state column uses as its tooltip.
    for (const auto &f : m_elenco)
        griglia.righe << QStringList{f.nome, f.nomeTerminali};
    StampaGrigliaVista::Anteprima(this, griglia);
}

// The Chiudi button, Esc and the title bar all end here, the last because QDialog::closeEvent
// calls reject on a visible dialog. Declining the question returns without calling the base
// method, so the window stays open.
void FrmMultiFrantoio::reject()
{
    // A mill already open stays open.
    if (ArchivioAperto::corrente().aperto()) {
        QDialog::reject();
        return;
    }
    if (!Messaggi::corrente().domanda(QStringLiteral("Chiudere torchivar?"),
                                      QStringLiteral("Torchivar"), Messaggi::Icona::Esclamazione))
        return;
    // No mill open yet: the program ends in order, this workstation's row goes.
    GLOBALI::ChiudiProgramma(GLOBALI::stato());
    // Set before the dialog closes, so that a rejection that ended the program can be told from
    // one that only closed this window.
    m_programmaChiuso = true;
    QDialog::reject();
}
