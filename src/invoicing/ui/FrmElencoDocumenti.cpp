/*
 * Shows the rows of the opener's query in a modal, read-only grid with a one-row table of footers
 * below it, and passes the chosen row back through the opener's callback. The grid, the pick, the
 * print and the export all work from the query held by m_sorgente, so a filter that replaces it
 * changes them all. A new query needs a fixed order: apriQuery() sizes and empties the footers,
 * applicaColonna() sets widths, formats and footer texts, nascondiColonne() hides columns, and
 * allineaPiedi() copies the resulting layout to the footers.
 */
#include "invoicing/ui/FrmElencoDocumenti.h"

#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Intestazioni.h"
#include "foundation/Messaggi.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/CollegamentoGriglia.h"
#include "foundation/ui/ConnessioneFinestra.h"
#include "consegna/ui/DialoghiFile.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/DocumentiElenco.h"
#include "invoicing/EsportazioneCSV.h"
#include "invoicing/FiltroElenco.h"
#include "invoicing/ui/FrmElencoDocumenti_Filtro.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaGriglia.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString Modulo = QStringLiteral("FrmElencoDocumenti");

// Widths come in twips, 1440 to the inch, which is 15 to a pixel at 96 dpi: 1500 gives 100 pixels.
// The division drops the remainder, and results under 20 are raised, so 200 gives 20 and not 13.
int pixelDaTwip(int twip)
{
    return std::max(20, twip / 15);
}
} // namespace

FrmElencoDocumenti::FrmElencoDocumenti(QWidget *parent, ElencoDocumenti::Apertura apertura)
    : QDialog(parent)
    , m_apertura(std::move(apertura))
    , m_sorgente(new db::DataSource(this))
    , m_griglia(new QTableView(this))
    , m_piedi(new QTableWidget(1, 0, this))
{
    setObjectName(QStringLiteral("FrmElencoDocumenti"));
    setWindowTitle(QStringLiteral("Elenco Documenti"));
    resize(860, 520);

    m_sorgente->setObjectName(QStringLiteral("DataArchivio"));
    m_sorgente->setDatabase(ConnessioneFinestra());
    m_griglia->setObjectName(QStringLiteral("DBGrid1"));
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setTabKeyNavigation(false);
    m_griglia->installEventFilter(this);

    m_piedi->setObjectName(QStringLiteral("Piedi"));
    m_piedi->horizontalHeader()->hide();
    m_piedi->verticalHeader()->hide();
    m_piedi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_piedi->setFocusPolicy(Qt::NoFocus);
    m_piedi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_piedi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_piedi->setFixedHeight(m_piedi->verticalHeader()->defaultSectionSize() + 4);
    connect(m_griglia->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { allineaPiedi(); });
    // The row headings take their width once the rows are shown: the footers follow.
    connect(m_griglia->verticalHeader(), &QHeaderView::geometriesChanged, this,
            [this] { allineaPiedi(); });
    connect(m_griglia->horizontalScrollBar(), &QScrollBar::valueChanged,
            m_piedi->horizontalScrollBar(), &QScrollBar::setValue);

    m_documento = Controlli::pulsante(this, "CmdMaschera", QStringLiteral("Documento"));
    m_filtro = Controlli::pulsante(this, "CmdFiltro", QStringLiteral("&Filtro"));
    m_stampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    m_esporta = Controlli::pulsante(this, "CmdEsportaCSV", QStringLiteral("Esporta CSV"));
    m_guida = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    m_filtro->setVisible(m_apertura.filtro);
    m_stampa->setVisible(m_apertura.stampa);

    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {m_documento, m_filtro, m_stampa, m_esporta, m_guida})
        pulsanti->addWidget(p);
    pulsanti->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_griglia, 1);
    layout->addWidget(m_piedi);
    layout->addSpacing(8);
    layout->addLayout(pulsanti);

    Guardia::collega(m_documento, &QPushButton::clicked, this,
                     &FrmElencoDocumenti::CmdMaschera_Click);
    Guardia::collega(m_filtro, &QPushButton::clicked, this, &FrmElencoDocumenti::CmdFiltro_Click);
    Guardia::collega(m_stampa, &QPushButton::clicked, this, &FrmElencoDocumenti::CmdStampa_Click);
    Guardia::collega(m_esporta, &QPushButton::clicked, this,
                     &FrmElencoDocumenti::CmdEsportaCSV_Click);
    Guardia::collega(m_griglia, &QTableView::doubleClicked, this, [this] { CmdMaschera_Click(); });

    // The order counts: the query gives the footers their column count, the binding gives the grid
    // its model, and only then can m_modello be taken for the formatters that applicaColonna()
    // sets.
    apriQuery(m_apertura.sql, m_apertura.valori);
    new CollegamentoGriglia(m_griglia, m_sorgente);
    // The list keeps its query's order: a heading does not sort it (print and export follow
    // the query).
    m_griglia->setSortingEnabled(false);
    m_modello = qobject_cast<db::DataSourceModel *>(m_griglia->model());
    for (int c = 0; c < m_apertura.colonne.size(); ++c) {
        const ElencoDocumenti::Colonna &col = m_apertura.colonne.at(c);
        // An empty format in the opening becomes nullopt, meaning no change, because
        // applicaColonna() reads an empty string as an order to remove the formatter.
        applicaColonna(c, col.larghezza,
                       col.formato.isEmpty() ? std::nullopt : std::optional(col.formato),
                       col.piede);
    }
    nascondiColonne();
    posiziona();
    allineaPiedi();
    m_griglia->setFocus();
}

FrmElencoDocumenti::~FrmElencoDocumenti() = default;

void FrmElencoDocumenti::Apri(QWidget *opener, const ElencoDocumenti::Apertura &apertura)
{
    FrmElencoDocumenti finestra(opener, apertura);
    finestra.exec();
}

// Loads a query and starts the footers afresh, one empty text and one empty cell per field, so no
// total of the previous query survives. Without a recordset there are no columns. The table owns
// the cells, and setItem() deletes the one it replaces.
void FrmElencoDocumenti::apriQuery(const QString &sql, const QVariantList &valori)
{
    m_sorgente->setRecordSource(sql, valori);
    m_sorgente->refresh();
    m_testiPiede =
        QStringList(m_sorgente->recordset() ? m_sorgente->recordset()->fieldCount() : 0, QString());
    m_piedi->setColumnCount(int(m_testiPiede.size()));
    for (int c = 0; c < m_testiPiede.size(); ++c)
        m_piedi->setItem(0, c, new QTableWidgetItem);
    m_piedi->setVerticalHeaderItem(0, new QTableWidgetItem(QString()));
}

// Puts the current row on the document named by the opener's key. Each entry of the key must
// match: with two fields, a row equal in one alone is passed over. Without a match the first row
// is chosen; with no key, no rows or a key field missing from the query, the current row is left
// as it is.
void FrmElencoDocumenti::posiziona()
{
    db::Recordset *rs = m_sorgente->recordset();
    if (!rs || m_apertura.chiave.isEmpty() || rs->isEmpty())
        return;
    const QVariantMap chiave = m_apertura.chiave;
    for (auto it = chiave.cbegin(); it != chiave.cend(); ++it)
        if (!rs->hasField(it.key()))
            return;
    rs->moveFirst();
    const bool trovato = rs->findFirst([&chiave](const db::Recordset &r) {
        for (auto it = chiave.cbegin(); it != chiave.cend(); ++it)
            if (!DocumentiElenco::ValoriUguali(r.value(it.key()), it.value()))
                return false;
        return true;
    });
    m_sorgente->setCurrentRow(trovato ? rs->position() : 0);
}

// A width of 0 or less is not applied, but the column can still grow to fit its texts: 600 twips
// give 40 pixels, and texts needing 72 widen it to 72. For the format, nullopt leaves the
// formatter alone and an empty mask removes it. The cast to the base class is there because
// QTableView makes sizeHintForColumn() protected.
void FrmElencoDocumenti::applicaColonna(int colonna, int larghezza,
                                        const std::optional<QString> &formato,
                                        const std::optional<QString> &piede)
{
    if (larghezza > 0)
        m_griglia->setColumnWidth(colonna, pixelDaTwip(larghezza));
    // Never narrower than its heading or than the texts of the rows in view (dates, the
    // transport's party...).
    const int perTesti =
        std::max(Misure::larghezzaColonna(m_griglia, colonna),
                 static_cast<const QAbstractItemView *>(m_griglia)->sizeHintForColumn(colonna));
    if (m_griglia->columnWidth(colonna) < perTesti)
        m_griglia->setColumnWidth(colonna, perTesti);
    if (formato && m_modello) {
        const QString maschera = *formato;
        if (maschera.isEmpty()) {
            m_modello->setFormatter(colonna, {});
        } else {
            // The mask is captured by value because the formatter is used after this call has
            // ended. Null shows as empty text; whatever converts to a number is formatted, so a
            // text field holding 0012 is treated as 12; the rest shows as plain text.
            m_modello->setFormatter(colonna, [maschera](const QVariant &v) {
                if (v.isNull())
                    return QString();
                bool ok = false;
                const double n = v.toDouble(&ok);
                return ok ? Formato::numero(n, maschera) : v.toString();
            });
        }
    }
    if (piede && colonna < m_testiPiede.size()) {
        m_testiPiede[colonna] = *piede;
        if (QTableWidgetItem *item = m_piedi->item(0, colonna))
            item->setText(*piede);
    }
}

void FrmElencoDocumenti::nascondiColonne()
{
    // The columns the opener hides, and the rows' technical keys ("Documento" still reads them).
    const db::Recordset *rs = m_sorgente->recordset();
    const int colonne = rs ? rs->fieldCount() : 0;
    // Each field is set explicitly to hidden or shown, so a column hidden under the previous query
    // comes back if neither test holds. The opener's flags go by column position, also for a
    // filtered query; fields past the end of its list are judged by name alone.
    for (int c = 0; c < colonne; ++c)
        m_griglia->setColumnHidden(
            c, (c < m_apertura.colonne.size() && m_apertura.colonne.at(c).nascosta) ||
                   Intestazioni::tecnica(rs->fieldName(c)));
}

// Copies the grid's visibility and widths column by column, which is why it runs last after a
// layout change and again on the header signals.
void FrmElencoDocumenti::allineaPiedi()
{
    for (int c = 0; c < m_piedi->columnCount(); ++c) {
        m_piedi->setColumnHidden(c, m_griglia->isColumnHidden(c));
        m_piedi->setColumnWidth(c, m_griglia->columnWidth(c));
    }
    // The footers start where the grid's cells do: past an empty row heading as wide as the
    // grid's.
    const QHeaderView *righe = m_griglia->verticalHeader();
    const int larghezza = righe->isHidden() ? 0 : righe->width();
    m_piedi->verticalHeader()->setVisible(larghezza > 0);
    m_piedi->verticalHeader()->setFixedWidth(larghezza);
}

QString FrmElencoDocumenti::piede(int colonna) const
{
    return m_testiPiede.value(colonna);
}

// Esc here picks the row, whereas elsewhere in the dialog QDialog takes it and closes without a
// pick. Returning true keeps the key from the grid and from that default handling.
bool FrmElencoDocumenti::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == m_griglia && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter || tasto == Qt::Key_Escape ||
            tasto == Qt::Key_Tab) {
            Guardia::esegui(Modulo, QStringLiteral("DBGrid1_KeyPress"),
                            [this] { CmdMaschera_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// The fields are read and the callback is copied out before accept() closes the list. With no
// current row the list still closes, but vaiA is not called.
void FrmElencoDocumenti::CmdMaschera_Click()
{
    QVariantMap campi;
    if (m_sorgente->currentRow() >= 0 && !m_sorgente->isEOF())
        campi = DocumentiElenco::LeggiDocumento(
            m_apertura.tipo, [this](const QString &campo) { return m_sorgente->value(campo); });
    // The list closes whatever the opener does with the pick.
    const auto vaiA = m_apertura.vaiA;
    accept();
    if (!campi.isEmpty() && vaiA)
        vaiA(campi);
}

void FrmElencoDocumenti::CmdFiltro_Click()
{
    FrmElencoDocumenti_Filtro filtro(this, m_apertura.tipo, m_apertura.codProduttore);
    if (filtro.exec() == QDialog::Accepted && filtro.risultato())
        applicaFiltro(*filtro.risultato());
}

// The footers must be emptied by apriQuery() before the filter's columns fill them. posiziona() is
// not called, so the opener's key is not looked up again.
void FrmElencoDocumenti::applicaFiltro(const FiltroElenco::Risultato &r)
{
    apriQuery(r.sql, r.valori);
    for (int c = 0; c < r.colonne.size(); ++c)
        applicaColonna(c, r.colonne.at(c).larghezza, r.colonne.at(c).formato,
                       r.colonne.at(c).piede);
    nascondiColonne();
    allineaPiedi();
}

void FrmElencoDocumenti::CmdStampa_Click()
{
    // The printed columns come from the document kind, not from the grid's widths or hidden
    // columns. The query text and its parameters are taken together from the source, so a filtered
    // list prints filtered.
    ColonneGriglia colonne = DocumentiElenco::ColonneStampa(m_apertura.tipo);
    const Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(DocumentiElenco::CodiceStampa);
    const auto &stato = GLOBALI::stato();
    StampaGriglia::StampaElenco(stato.PercorsoArchivi + stato.ArchivioCampagna,
                                m_sorgente->recordSource(), colonne,
                                DocumentiElenco::TitoloStampa(m_apertura.tipo), true, 0, true, true,
                                true, imp, m_sorgente->parameters());
}

void FrmElencoDocumenti::CmdEsportaCSV_Click()
{
    const QString percorso =
        DialoghiFile::salva(this, QString(), QStringLiteral("torchivar.csv"),
                            QStringLiteral("File CSV (*.csv)"), QFileDialog::DontConfirmOverwrite);
    if (percorso.isEmpty())
        return;
    EsportaIn(percorso);
}

// Hands over the query and its parameters rather than the grid's rows, so column formats and
// footers are not passed on. An empty string from Scrivi() means success; otherwise it is the
// reason shown.
void FrmElencoDocumenti::EsportaIn(const QString &percorso)
{
    db::DatabasePtr db = m_sorgente->database();
    const QString errore = EsportazioneCSV::Scrivi(*db, m_sorgente->recordSource(),
                                                   m_sorgente->parameters(), percorso);
    if (errore.isEmpty())
        Messaggi::corrente().informazione(QStringLiteral("Operazione completata"));
    else
        Messaggi::corrente().errore(
            Messaggi::conMotivo(QStringLiteral("Esportazione non riuscita"), errore));
}
