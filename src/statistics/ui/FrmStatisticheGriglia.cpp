/*
 * Runs a query handed over by the opener and shows its rows in a modal dialog with help and close
 * buttons. The constructor does all the work in a fixed chain: the data source gets its
 * connection, then its SQL, then is refreshed, and a model carries the result to the table view.
 * Source, model and widgets are created with the dialog as parent, so Qt destroys them with it.
 */
#include "statistics/ui/FrmStatisticheGriglia.h"

#include "foundation/Guardia.h"
#include "foundation/Intestazioni.h"
#include "foundation/Messaggi.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ConnessioneFinestra.h"
#include "foundation/ui/Pulsanti.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

FrmStatistiche_Griglia::FrmStatistiche_Griglia(const QString &titolo, const QString &sql,
                                               QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStatistiche_Griglia"));
    setWindowTitle(titolo);
    setModal(true);
    DataTMP = new db::DataSource(this);
    DataTMP->setDatabase(ConnessioneFinestra());
    DataTMP->setRecordSource(sql);
    DataTMP->refresh();
    m_modello = new db::DataSourceModel(DataTMP, this);
    m_modello->setHeaderRule(&Intestazioni::leggibile);

    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(m_modello);
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Row height follows the dialog's font: a font 16 pixels high gives rows of 22.
    TDBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    TDBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CMBGUIDA);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TDBGrid1);
    layout->addLayout(pulsanti);
    resize(760, 520);

    // close() hides the dialog without destroying it, since WA_DeleteOnClose is not set here; its
    // lifetime stays with the opener or the parent.
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().avviso(QStringLiteral("Guida in linea non disponibile"));
    });
    FUNZIONI::CentraForm(this);
}
