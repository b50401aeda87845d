/*
 * Shows the suppliers in a read-only grid and hands back the code of the one chosen. The
 * constructor loads the list through DataFornitori and ties the grid to it, so OK reads the
 * current row from the data source, not from the view. Each button stores the outcome twice, in
 * m_scelto and as text in CodiceSel, before closing the dialog, and Scegli returns m_scelto once
 * exec ends.
 */
#include "registries/ui/FrmScegliFornitore.h"

#include "foundation/Guardia.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/CollegamentoGriglia.h"
#include "registries/ui/Anagrafiche.h"
#include "foundation/ui/ConnessioneFinestra.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

FrmScegliFornitore::FrmScegliFornitore(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmScegliFornitore"));
    setWindowTitle(QStringLiteral("Scegli Fornitore"));

    DataFornitori = new db::DataSource(this);
    DataFornitori->setObjectName(QStringLiteral("DataFornitori"));
    DataFornitori->setDatabase(ConnessioneFinestra());
    // The order of these columns matters: the headers below are given by position, and the width
    // of 200 is set on index 1, Cognome. CmdOK_Click instead looks up Codice by name.
    DataFornitori->setRecordSource(QStringLiteral("SELECT Codice, Cognome, Nome FROM Fornitori"));
    DataFornitori->refresh();

    Griglia = new QTableView(this);
    Griglia->setObjectName(QStringLiteral("Griglia"));
    Griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    Griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    Griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Griglia->verticalHeader()->setDefaultSectionSize(Griglia->fontMetrics().height() + 6);
    auto *collegamento = new CollegamentoGriglia(Griglia, DataFornitori);
    collegamento->modello()->setHeaders(
        {QStringLiteral("Codice"), QStringLiteral("Cognome"), QStringLiteral("Nome")});
    Griglia->horizontalHeader()->setStretchLastSection(true);
    Griglia->setColumnWidth(1, 200);

    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    CmdChiudi->setObjectName(QStringLiteral("CmdChiudi"));
    // Without this, Enter would press Chiudi whenever it had the focus; now it goes to OK.
    CmdChiudi->setAutoDefault(false);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdOK);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Griglia);
    layout->addLayout(pulsanti);
    resize(480, 360);

    Guardia::collega(CmdOK, &QPushButton::clicked, this, &FrmScegliFornitore::CmdOK_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &FrmScegliFornitore::CmdChiudi_Click);
}

// Escape closes the dialog without running either handler, so m_scelto then keeps the value it had
// before the call.
std::optional<qint64> FrmScegliFornitore::Scegli()
{
    exec();
    return m_scelto;
}

// Both forms of the result must stay in step: supplier 42 gives 42 in m_scelto and "42" in
// CodiceSel, while no choice gives an empty optional and "-1".
void FrmScegliFornitore::CmdOK_Click()
{
    // An empty list has no current supplier: nothing is handed back.
    if (DataFornitori->currentRow() >= 0) {
        const QVariant codice = DataFornitori->value(QStringLiteral("Codice"));
        // A Null code is handled like an empty list. Converted directly it would become 0 and pass
        // for a real choice.
        if (!codice.isNull()) {
            m_scelto = codice.toLongLong();
            CodiceSel = QString::number(*m_scelto);
            accept();
            return;
        }
    }
    m_scelto.reset();
    CodiceSel = QStringLiteral("-1");
    reject();
}

// Clears any earlier choice too, so a dialog used again cannot return the previous supplier after
// being closed here.
void FrmScegliFornitore::CmdChiudi_Click()
{
    m_scelto.reset();
    CodiceSel = QStringLiteral("-1");
    reject();
}

namespace Anagrafiche {

// Builds a new window for each call, so no choice carries over from one opening to the next.
std::optional<qint64> ScegliFornitore(QWidget *principale)
{
    FrmScegliFornitore finestra(principale);
    FUNZIONI::CentraForm(&finestra, principale);
    return finestra.Scegli();
}

} // namespace Anagrafiche
