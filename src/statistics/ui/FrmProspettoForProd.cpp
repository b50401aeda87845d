/*
 * Shows one supplier's statement in a grid and prints what the grid holds. Choosing a supplier in
 * the search field leads to scegli, which reads the current row and calls CaricaProspetto; that
 * sets the query on the data source, and the grid follows through the model. CmdStampa_Click later
 * copies the same model, so the print needs no second query. m_fornitore links the two: it is set
 * after a load and ends up in the print's title.
 */
#include "statistics/ui/FrmProspettoForProd.h"

#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Intestazioni.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/CasellaSoggetto.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ConnessioneFinestra.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ui/StampaGrigliaVista.h"
#include "statistics/ProspettoForProd.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Builds the whole window in code, with the data source, model and controls owned by the dialog.
// The data source gets its connection here but no query.
FrmProspettoForProd::FrmProspettoForProd(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmProspettoForProd"));
    setWindowTitle(QStringLiteral("Prospetto Fornitore-Produttore"));
    setModal(true);

    LblTipo = new QLabel(QStringLiteral("Fornitore:"), this);
    TxtFornitore =
        new CasellaSoggetto(ProspettoForProd::ricercaFornitori(),
                            {QStringLiteral("Codice"), QStringLiteral("Ragione Sociale")},
                            QStringLiteral("Codice"), this);
    TxtFornitore->setObjectName(QStringLiteral("TxtFornitore"));
    TxtFornitore->setIngresso(CasellaSoggetto::Ingresso::Svuota);
    TxtFornitore->setTabSceglie(true);
    TxtFornitore->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);

    DsProspettoForProd = new db::DataSource(this);
    DsProspettoForProd->setDatabase(ConnessioneFinestra());
    DsProspettoForProd->setKeyField(QStringLiteral("NMovimento"));
    m_modello = new db::DataSourceModel(DsProspettoForProd, this);
    m_modello->setHeaderRule(&Intestazioni::leggibile);
    // Columns are addressed by their position in the query, so a change in its order must be
    // repeated here and for column 4 below. A null stays blank, which keeps a missing figure apart
    // from a real 0.
    for (int c : {1, 3, 5, 6, 7, 8})
        m_modello->setFormatter(c, [](const QVariant &v) {
            return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
        });
    // Three outcomes are needed: blank for null, which toBool alone would turn into a "No".
    m_modello->setFormatter(4, [](const QVariant &v) {
        return v.isNull() ? QString() : v.toBool() ? QStringLiteral("Sì") : QStringLiteral("No");
    });
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_modello);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid1->setMinimumSize(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 94,
                            fontMetrics().height() * 22);

    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *fornitore = new QHBoxLayout;
    fornitore->addWidget(LblTipo);
    fornitore->addWidget(TxtFornitore);
    fornitore->addStretch();
    auto *SSPanel1 = new QHBoxLayout;
    SSPanel1->addWidget(CmdStampa);
    SSPanel1->addWidget(CMBGUIDA);
    SSPanel1->addStretch();
    SSPanel1->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fornitore);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(SSPanel1);

    connect(TxtFornitore, &CasellaSoggetto::invio, this, [this] { scegli(); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, &FrmProspettoForProd::CmdStampa_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    // Its help button does nothing; the grid is empty until a supplier is chosen.
    FUNZIONI::CentraForm(this);
}

// The text argument is not used. The window belongs to `principale`, which deletes it along with
// its other children.
QWidget *FrmProspettoForProd::Crea(QWidget *principale, const QString &)
{
    return new FrmProspettoForProd(principale);
}

// Does nothing beyond hiding the list when it stands on no supplier, so the statement already
// shown stays.
void FrmProspettoForProd::scegli()
{
    TxtFornitore->nascondiElenco();
    if (!TxtFornitore->haCorrente())
        return;
    // Code and name are read before the field's text is changed below, since the new text starts
    // another search and the current row may be lost.
    const qint64 codice = TxtFornitore->valore(QStringLiteral("Codice")).toLongLong();
    const QString nome = TxtFornitore->valore(QStringLiteral("RagioneSociale")).toString();
    CaricaProspetto(codice, ProspettoForProd::produttoreCollegato(
                                TxtFornitore->valore(QStringLiteral("CodProdCollegato"))));
    // Set after CaricaProspetto, which clears it.
    m_fornitore = QString::number(codice) + QLatin1Char(' ') + nome;
    // The list then looks the shown text up as a surname: Enter builds nothing more until
    // the field is entered again.
    TxtFornitore->setText(m_fornitore);
}

// Replaces the statement shown. The query's last column, the lot number used as key, comes right
// after the headed ones, so its position equals the number of headings; it is hidden again on
// every load. The supplier's text is cleared because this method knows codes but no name, and the
// former supplier must not head the new statement.
void FrmProspettoForProd::CaricaProspetto(qint64 codice, qint64 collegato)
{
    const ProspettoForProd::Interrogazione q = ProspettoForProd::interrogazione(codice, collegato);
    DsProspettoForProd->setRecordSource(q.sql, q.parametri);
    DsProspettoForProd->refresh();
    DBGrid1->setColumnHidden(ProspettoForProd::intestazioni().size(), true);
    m_fornitore.clear();
}

// With supplier 12 the title is the window's title followed by "12" and his name; before a choice
// it is the window's title alone.
void FrmProspettoForProd::CmdStampa_Click()
{
    StampaGrigliaVista::Griglia griglia = StampaGrigliaVista::DaModello(
        *m_modello,
        windowTitle() + (m_fornitore.isEmpty() ? QString() : QLatin1Char(' ') + m_fornitore));
    // The lot number only tells the rows apart: the print shows the grid's nine columns.
    const qsizetype colonne = ProspettoForProd::intestazioni().size();
    // Titles and rows are cut to the same count so that they stay aligned. Hiding a column affects
    // the view, not the model copied here, so the key has to be dropped by hand.
    griglia.titoli = griglia.titoli.mid(0, colonne);
    for (QStringList &riga : griglia.righe)
        riga = riga.mid(0, colonne);
    StampaGrigliaVista::Anteprima(this, griglia);
}
