/*
 * Shows the recorded tank operations in a grid and lets the user add, change, delete, step through
 * and print them. A data source runs the list query and feeds the grid through a binding, and its
 * current row decides what the edit and delete handlers act on. Adding and changing are left to
 * the edit dialog, deleting to the OperazioniPosture functions; after a change the query is run
 * again, so the grid shows what is stored. The preview prints from the grid's own model and
 * header, and so follows the columns as arranged on screen. When the archive closes, the window
 * lets go of the database and ends.
 */
#include "tanks/ui/FrmOperazioniPosture.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/CollegamentoGriglia.h"
#include "foundation/ui/ConnessioneFinestra.h"
#include "foundation/ui/Pulsanti.h"
#include "tanks/OperazioniPosture.h"
#include "tanks/ui/FrmOperazioniPostureEdit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QVBoxLayout>

namespace {

// Fields of the list's query, by position.
enum Colonna { Data, ID, Caus, IDPosturaS, IDPosturaC, Quantita, DescrPosturaC, DescrPosturaS };

using Controlli::pulsante;

// The preview's page: margins of 600 twips at the sides and 300 at top and bottom, the
// headings on every page, shown at 95 %.
constexpr double Twip = 25.4 / 1440.0; // millimetres
constexpr double ZoomAnteprima = 0.95;

} // namespace

// Builds the window first and reads last: the grid binding, the formatters and the refreshed
// connection must be in place before the closing refresh(), or the first read would leave the
// columns unarranged.
FrmOperazioniPosture::FrmOperazioniPosture(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmOperazioniPosture"));
    setWindowTitle(QStringLiteral("Operazioni su Posture"));

    DataTrasferimenti = new db::DataSource(this);
    DataTrasferimenti->setObjectName(QStringLiteral("DataTrasferimenti"));
    DataTrasferimenti->setKeyField(QStringLiteral("ID"));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    auto *modello = (new CollegamentoGriglia(DBGrid1, DataTrasferimenti))->modello();
    // The headings go by query position and must stay in step with Colonna: the loading tank's
    // description (6) comes before the unloading one's (7), the reverse of the order shown.
    modello->setHeaders({QStringLiteral("Data"), QStringLiteral("ID"), QStringLiteral("Causale"),
                         QStringLiteral("IDPosturaS"), QStringLiteral("IDPosturaC"),
                         QStringLiteral("Quantita"), QStringLiteral("Postura Carico"),
                         QStringLiteral("Postura Scarico")});
    // The first ten characters are enough for an ISO day, so a stored "2024-03-05 10:30" is shown
    // as 5 March without its time. Text that is no date is shown as stored rather than hidden.
    modello->setFormatter(Data, [](const QVariant &v) {
        const QDate d = QDate::fromString(FUNZIONI::TestoNonNullo(v).left(10), Qt::ISODate);
        return d.isValid() ? Formato::data(d) : FUNZIONI::TestoNonNullo(v);
    });
    // A Null would convert to 0, so it is left blank to tell a missing quantity from a stored
    // zero.
    modello->setFormatter(Quantita, [](const QVariant &v) {
        return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
    });
    connect(DataTrasferimenti, &db::DataSource::refreshed, this,
            &FrmOperazioniPosture::disponiColonne);

    CmdNuovo = pulsante(this, "CmdNuovo", QStringLiteral("Nuovo"));
    CmdModifica = pulsante(this, "CmdModifica", QStringLiteral("Modifica"));
    CmdElimina = pulsante(this, "CmdElimina", QStringLiteral("Elimina"));
    CmdIndietro = pulsante(this, "CmdIndietro", QStringLiteral("<"));
    CmdIndietro->setToolTip(QStringLiteral("Documento precedente"));
    CmdAvanti = pulsante(this, "CmdAvanti", QStringLiteral(">"));
    CmdAvanti->setToolTip(QStringLiteral("Documento successivo"));
    CmdAnteprima = pulsante(this, "CmdAnteprima", QStringLiteral("Anteprima"));
    CmdGuida = pulsante(this, "CmdGuida", QStringLiteral("Guida"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("Chiudi"));

    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {CmdNuovo, CmdModifica, CmdElimina, CmdIndietro, CmdAvanti, CmdAnteprima})
        pulsanti->addWidget(p);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdGuida);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(pulsanti);
    resize(860, 480);

    Guardia::collega(CmdNuovo, &QPushButton::clicked, this, &FrmOperazioniPosture::CmdNuovo_Click);
    Guardia::collega(CmdModifica, &QPushButton::clicked, this,
                     &FrmOperazioniPosture::CmdModifica_Click);
    // A double click carries no row to the handler, which edits the data source's current row just
    // as the button does.
    Guardia::collega(DBGrid1, &QTableView::doubleClicked, this,
                     &FrmOperazioniPosture::CmdModifica_Click);
    Guardia::collega(CmdElimina, &QPushButton::clicked, this,
                     &FrmOperazioniPosture::CmdElimina_Click);
    Guardia::collega(CmdIndietro, &QPushButton::clicked, this,
                     &FrmOperazioniPosture::CmdIndietro_Click);
    Guardia::collega(CmdAvanti, &QPushButton::clicked, this,
                     &FrmOperazioniPosture::CmdAvanti_Click);
    Guardia::collega(CmdAnteprima, &QPushButton::clicked, this,
                     &FrmOperazioniPosture::CmdAnteprima_Click);
    Guardia::collega(CmdGuida, &QPushButton::clicked, this, [] {
        Messaggi::corrente().mostra({QStringLiteral("Guida non disponibile")});
    });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this,
                     &FrmOperazioniPosture::CmdChiudi_Click);
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this,
            &FrmOperazioniPosture::lasciaArchivio);

    DataTrasferimenti->setDatabase(ConnessioneFinestra());
    DataTrasferimenti->setRecordSource(OperazioniPosture::SqlElenco());
    DataTrasferimenti->refresh();
}

// The dialog is returned without being shown, and belongs to `principale` as its Qt parent. The
// text argument is not used.
QWidget *FrmOperazioniPosture::Crea(QWidget *principale, const QString &)
{
    return new FrmOperazioniPosture(principale);
}

// The ID of the current row, or -1 when the list has no current row or the ID is Null; callers
// take a negative value as nothing to act on.
qint32 FrmOperazioniPosture::idCorrente() const
{
    if (DataTrasferimenti->isEOF() || DataTrasferimenti->isBOF())
        return -1;
    const QVariant id = DataTrasferimenti->value(QStringLiteral("ID"));
    return id.isNull() ? -1 : qint32(id.toLongLong());
}

// Runs after each refresh of the data source and gives the same result however often it is
// repeated.
void FrmOperazioniPosture::disponiColonne()
{
    // Shown: ID, Data, Causale, Postura Scarico, Postura Carico, Quantita.
    QHeaderView *intestazione = DBGrid1->horizontalHeader();
    // The highest position used below is 7, so with fewer than eight sections the header is not
    // ready to be arranged.
    if (intestazione->count() <= DescrPosturaS)
        return;
    intestazione->setSectionHidden(IDPosturaS, true);
    intestazione->setSectionHidden(IDPosturaC, true);
    // Each column is sent to the end in turn, so the last one moved ends up rightmost and the two
    // hidden ones are left in front. From 0 to 7 in order, the logical columns become 3, 4, 1, 0,
    // 2, 7, 6, 5. Only the view changes: the model's positions still match Colonna.
    for (int colonna : {ID, Data, Caus, DescrPosturaS, DescrPosturaC, Quantita})
        intestazione->moveSection(intestazione->visualIndex(colonna), intestazione->count() - 1);
}

// Runs the query again and makes the row with this ID current. With a negative ID, or one the list
// no longer holds, the row is left where the refresh put it.
void FrmOperazioniPosture::rileggi(qint32 id)
{
    DataTrasferimenti->refresh();
    db::Recordset *rs = DataTrasferimenti->recordset();
    if (rs && id >= 0 &&
        rs->findFirst([id](const db::Recordset &r) { return r.value(ID).toLongLong() == id; }))
        DataTrasferimenti->setCurrentRow(rs->position());
}

void FrmOperazioniPosture::CmdNuovo_Click()
{
    // -1 means the edit dialog gave back no operation, so the list is not read again and the
    // current row stays.
    const qint32 id = FrmOperazioniPostureEdit::Aggiungi(this);
    if (id != -1)
        rileggi(id);
}

void FrmOperazioniPosture::CmdModifica_Click()
{
    const qint32 corrente = idCorrente();
    if (corrente < 0)
        return;
    const qint32 id = FrmOperazioniPostureEdit::Modifica(QString::number(corrente), this);
    if (id != -1)
        rileggi(id);
}

void FrmOperazioniPosture::CmdElimina_Click()
{
    // Taken once, so that the check, the question and the delete all concern the same operation.
    const qint32 id = idCorrente();
    if (id < 0)
        return;
    // Oil already drawn from the tank a transfer loaded: refused before the question, and
    // again inside the delete.
    if (const QString rifiuto =
            OperazioniPosture::ProvaElimina(ArchivioAperto::corrente().database(), id);
        !rifiuto.isEmpty()) {
        Messaggi::corrente().avviso(rifiuto);
        return;
    }
    if (!Messaggi::corrente().domanda(QStringLiteral("Eliminare il movimento corrente?"),
                                      QStringLiteral("Eliminazione"), Messaggi::Icona::Esclamazione,
                                      true))
        return;
    // The delete can still refuse after the user has agreed; its text is then shown and the list
    // is left as it was.
    if (const QString rifiuto =
            OperazioniPosture::Elimina(ArchivioAperto::corrente().database(), id);
        !rifiuto.isEmpty()) {
        Messaggi::corrente().informazione(rifiuto);
        return;
    }
    // The deleted row can't be found again, so no ID is passed.
    rileggi(-1);
}

void FrmOperazioniPosture::CmdIndietro_Click()
{
    const int riga = DataTrasferimenti->currentRow();
    if (riga > 0)
        DataTrasferimenti->setCurrentRow(riga - 1);
}

void FrmOperazioniPosture::CmdAvanti_Click()
{
    const int riga = DataTrasferimenti->currentRow();
    // The test for a negative row matters: from -1, the next row would be 0 and the button would
    // jump to the first row.
    if (riga >= 0 && riga + 1 < DataTrasferimenti->rowCount())
        DataTrasferimenti->setCurrentRow(riga + 1);
}

// Lays the grid out as one table and prints it. The preview calls this whenever it needs its
// pages, so the document is built afresh from the model each time.
void FrmOperazioniPosture::StampaRighe(QPrinter *stampante)
{
    // 600 twips come to about 10.6 mm and 300 to about 5.3 mm.
    stampante->setPageMargins(QMarginsF(600 * Twip, 300 * Twip, 600 * Twip, 300 * Twip),
                              QPageLayout::Millimeter);
    const QAbstractItemModel *modello = DBGrid1->model();
    const QHeaderView *intestazione = DBGrid1->horizontalHeader();
    QList<int> colonne;
    // Walks the header from left to right as seen and keeps the logical index of each visible
    // column, which the model needs. With the arrangement made by disponiColonne this gives 1, 0,
    // 2, 7, 6, 5.
    for (int v = 0; v < intestazione->count(); ++v) {
        const int c = intestazione->logicalIndex(v);
        if (!intestazione->isSectionHidden(c))
            colonne << c;
    }
    QTextDocument documento;
    QTextCursor cursore(&documento);
    QTextTableFormat formato;
    formato.setHeaderRowCount(1); // the headings again on every page
    formato.setCellPadding(2);
    formato.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    const int righe = modello->rowCount();
    // One row more than the data, for the headings in row 0; model row r therefore goes to table
    // row r + 1. An empty list still prints its headings.
    QTextTable *tabella = cursore.insertTable(righe + 1, int(colonne.size()), formato);
    for (int i = 0; i < colonne.size(); ++i) {
        tabella->cellAt(0, i).firstCursorPosition().insertText(
            modello->headerData(colonne[i], Qt::Horizontal).toString());
        for (int r = 0; r < righe; ++r)
            tabella->cellAt(r + 1, i).firstCursorPosition().insertText(
                modello->index(r, colonne[i]).data().toString());
    }
    documento.print(stampante);
}

void FrmOperazioniPosture::CmdAnteprima_Click()
{
    QPrintPreviewDialog anteprima(this);
    anteprima.setObjectName(QStringLiteral("AnteprimaOperazioni"));
    // Must be connected before exec(), since the pages are requested while the preview is being
    // shown.
    connect(&anteprima, &QPrintPreviewDialog::paintRequested, this,
            Guardia::proteggi(objectName(), QStringLiteral("CmdAnteprima_Click"),
                              [this](QPrinter *p) { StampaRighe(p); }));
    // The preview dialog has no call of its own for the zoom, so its inner widget is looked up; if
    // none is found, the default zoom stays.
    if (auto *vista = anteprima.findChild<QPrintPreviewWidget *>()) {
        vista->setZoomMode(QPrintPreviewWidget::CustomZoom);
        vista->setZoomFactor(ZoomAnteprima);
    }
    anteprima.exec();
}

void FrmOperazioniPosture::CmdChiudi_Click()
{
    QDialog::done(QDialog::Accepted);
}

// Called as the archive closes. The data source is detached first, so that the list no longer
// refers to the database, and the window then ends as rejected, unlike the Chiudi button, which
// accepts.
void FrmOperazioniPosture::lasciaArchivio()
{
    DataTrasferimenti->setDatabase(nullptr);
    QDialog::done(QDialog::Rejected);
}
