/*
 * Shows the discharge documents of one selection in a read-only grid and opens or deletes the
 * current one. The rows read from the archive are kept in m_righe and copied in the same order
 * into the grid's model, so a grid row number is also an index into m_righe; the document's id is
 * found that way. After a document has been opened or deleted, the selection is read again from
 * the archive, so the grid is not patched row by row.
 */
#include "wastewater/ui/FrmElencoDDTAcqueReflue.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/Pulsanti.h"
#include "wastewater/DDTAcqueReflue.h"
#include "wastewater/ui/FrmDDTScaricoAcqueReflue.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

FrmElencoDDTAcqueReflue::FrmElencoDDTAcqueReflue(const AcqueReflue::SceltaElenco &scelta,
                                                 QWidget *parent)
    : QDialog(parent)
    , m_scelta(scelta)
{
    setObjectName(QStringLiteral("FrmElencoDDTAcqueReflue"));
    setWindowTitle(AcqueReflue::titoloElenco(scelta));
    setModal(true);
    auto *radice = new QVBoxLayout(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_modello = new QStandardItemModel(this);
    DBGrid1->setModel(m_modello);
    radice->addWidget(DBGrid1);
    auto *pulsanti = new QHBoxLayout;
    CmbDDT = Controlli::pulsante(this, "CmbDDT", QStringLiteral("&Dettagli"));
    cmdElimina = Controlli::pulsante(this, "cmdElimina", QStringLiteral("&Elimina"),
                                     QStringLiteral("Elimina il documento dall'archivio"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    pulsanti->addWidget(CmbDDT);
    pulsanti->addWidget(cmdElimina);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    radice->addLayout(pulsanti);
    Guardia::collega(CmbDDT, &QPushButton::clicked, this, &FrmElencoDDTAcqueReflue::CmbDDT_Click);
    Guardia::collega(cmdElimina, &QPushButton::clicked, this,
                     &FrmElencoDDTAcqueReflue::cmdelimina_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { accept(); });
    resize(860, 420);
    // The first fill comes last because it needs both the model and the view, and because it
    // queries the archive, which must already be open when the window is built.
    Aggiorna();
}

// Rebuilds rows and headings from a fresh query, then selects one row. With ids 12, 15 and 18,
// Aggiorna(15) selects row 1; an id that is no longer listed leaves `corrente` at 0, so the first
// row is selected. An empty result selects nothing.
void FrmElencoDDTAcqueReflue::Aggiorna(qint64 id)
{
    m_righe = AcqueReflue::elenco(ArchivioAperto::corrente().database(), m_scelta);
    // clear() drops the headings as well as the rows, which is why they are set again on each
    // refresh.
    m_modello->clear();
    m_modello->setHorizontalHeaderLabels(
        {QStringLiteral("NDDT"), QStringLiteral("Data"), QStringLiteral("Quantita"),
         QStringLiteral("Destinazione"), QStringLiteral("Targa"), QStringLiteral("DataSpandimento"),
         QStringLiteral("QuantitaApplicata")});
    int corrente = 0;
    for (int i = 0; i < righe(); ++i) {
        const AcqueReflue::RigaElenco &r = m_righe[i];
        QList<QStandardItem *> celle;
        for (const QString &t : {r.nddt, r.data, r.quantita, r.destinazione, r.targa,
                                 r.dataSpandimento, r.quantitaApplicata})
            celle << new QStandardItem(t);
        // The document number and the two quantities are right-aligned; these positions must
        // follow the order of the texts above.
        for (int c : {0, 2, 6})
            celle[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The model takes ownership of the cells.
        m_modello->appendRow(celle);
        if (r.id == id)
            corrente = i;
    }
    // Column 3 exists only once the headings are set, so the stretch mode cannot be given in the
    // constructor before the first fill.
    DBGrid1->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    if (righe() > 0)
        DBGrid1->selectRow(corrente);
}

// Turns the view's current row into an id through m_righe; the bound check keeps the index inside
// the vector.
qint64 FrmElencoDDTAcqueReflue::idCorrente() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid() || i.row() >= righe())
        return 0;
    return m_righe[i.row()].id;
}

void FrmElencoDDTAcqueReflue::CmbDDT_Click()
{
    const qint64 id = idCorrente();
    if (id == 0) {
        Messaggi::corrente().informazione(QStringLiteral("Nessun ddt da visualizzare"));
        return;
    }
    FrmDDTScaricoAcqueReflue documento(this);
    if (!documento.apriArchiviato(id)) {
        // Deleted meanwhile by another workstation: nothing else is opened.
        Messaggi::corrente().informazione(QStringLiteral("Il documento non è più in archivio."));
        Aggiorna();
        return;
    }
    FUNZIONI::CentraForm(&documento);
    documento.exec();
    // Runs however the document window was closed, since its exec() result is not looked at. If
    // the document has left the selection, the first row is taken instead.
    Aggiorna(id);
}

void FrmElencoDDTAcqueReflue::cmdelimina_Click()
{
    const qint64 id = idCorrente();
    if (id == 0)
        return;
    if (!Messaggi::corrente().domanda(QStringLiteral("Eliminare?"), QStringLiteral("Eliminazione"),
                                      Messaggi::Icona::Esclamazione, true))
        return;
    DDTAcqueReflue::elimina(ArchivioAperto::corrente().database(), id);
    Aggiorna();
}
