/*
 * Shows the movements of a producer, a pomace plant or a supplier in read-only grids with totals
 * below, and prints the same lists. A statement built from the subject's code, and for some lists
 * from the legend's filter, feeds the grid, the totals query and the print alike, so the three
 * agree. A click on the legend changes the filter, recolours the labels, reopens the lists and
 * recomputes the footers. The supplier's window also takes a buyer and date search from a separate
 * dialog, which reaches it through the receiver registered in FiltroFornitori. Each window leaves
 * its database when the archive closes.
 */
#include "registries/ui/FrmMovimentiSoggetti.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/CollegamentoGriglia.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ConnessioneFinestra.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/ElencoRicerca.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/Tabulato.h"
#include "printing/ui/ServiziStampaUi.h"
#include "registries/Fornitori.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The grid belongs to `padre`, which deletes it. Rows are selected whole and cells cannot be
// edited, since these windows only display what the archive holds.
QTableView *grigliaSola(QWidget *padre, const char *nome)
{
    auto *g = new QTableView(padre);
    g->setObjectName(QString::fromLatin1(nome));
    g->verticalHeader()->hide();
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

// The statement travels with its parameters, and the refresh comes after the new record source so
// that the grid reloads from it. Calling this again on the same source is how a changed filter
// reaches the screen.
void apri(db::DataSource *sorgente, const StatementoRicerca &s)
{
    sorgente->setRecordSource(s.sql, s.parametri);
    sorgente->refresh();
}

// Dates as "dd/mm/yyyy" and quantities with the decimal comma in a grid's columns.
void formatta(db::DataSourceModel *modello, std::initializer_list<int> date,
              std::initializer_list<int> numeri)
{
    for (int c : date)
        modello->setFormatter(c, [](const QVariant &v) {
            // Only the first ten characters are read, so a stored "2023-11-05 00:00:00" becomes
            // "2023-11-05" and shows as 05/11/2023. Text that is not an ISO date is shown as it
            // stands instead of being blanked.
            const QDate d = QDate::fromString(FUNZIONI::TestoNonNullo(v).left(10), Qt::ISODate);
            return d.isValid() ? Formato::data(d) : FUNZIONI::TestoNonNullo(v);
        });
    for (int c : numeri)
        modello->setFormatter(c, [](const QVariant &v) {
            // The null test is needed besides `numero`: a null value that has a numeric type can
            // convert to 0 successfully, and the cell would then show a zero where the archive has
            // nothing. Text that is not a number is left as it is.
            bool numero = false;
            const double n = v.toDouble(&numero);
            return v.isNull() || !numero ? FUNZIONI::TestoNonNullo(v) : Formato::testoNumero(n);
        });
}

// Uses the formatter of the grids' number columns without rounding first, so a total in a footer
// reads like the quantities above it.
QString intero(double v)
{
    return Formato::testoNumero(v);
}

// A clickable legend label: white when its filter is off, red when on.
class EtichettaFiltro : public QLabel
{
public:
    // `click` must hold a function: the mouse handler calls it without testing it, and an empty
    // std::function throws.
    EtichettaFiltro(const QString &testo, QWidget *padre, std::function<void()> click)
        : QLabel(testo, padre)
        , m_click(std::move(click))
    {
        // A label normally leaves its background to the parent; without this the Window colour set
        // by colora() would not be painted.
        setAutoFillBackground(true);
        setMargin(2);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Reacts to the press, not the release, and to whichever mouse button is used.
    void mousePressEvent(QMouseEvent *) override { m_click(); }

private:
    std::function<void()> m_click;
};

// Works on a copy of the label's palette and puts it back, so the text colour and the other roles
// stay as they were.
void colora(QLabel *l, bool selezionata)
{
    QPalette p = l->palette();
    p.setColor(QPalette::Window, selezionata ? Qt::red : Qt::white);
    l->setPalette(p);
}

// The legend of the olive kinds and oil types, each label a switch of its filter (`click` gets
// whether it is an olive kind and the label's value); all white to start with.
QGridLayout *creaLegenda(QWidget *finestra, std::array<QLabel *, 2> &olive,
                         std::array<QLabel *, 4> &olio, const std::function<void(bool, int)> &click)
{
    // A label's position in its array is also the filter value it stands for, and the number
    // opening its text repeats it. Reordering the texts would therefore change which rows a label
    // selects.
    const char *testiOlive[] = {"0 - Olive Convenzionali", "1 - Olive Biologiche"};
    const char *testiOlio[] = {"0 - Olio Lampante", "1 - Olio di oliva Vergine",
                               "2 - Olio extravergine di Oliva",
                               "3 - Olio in attesa di classificazione"};
    auto *legenda = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        // `click` and `i` are captured by value because the label outlives this function and its
        // loop. The window's object name is read here, once, so the window must be named before
        // the legend is created.
        olive[i] = new EtichettaFiltro(QString::fromUtf8(testiOlive[i]), finestra,
                                       Guardia::proteggi(finestra->objectName(),
                                                         QStringLiteral("LblOlive_Click"),
                                                         [click, i] { click(true, i); }));
        olive[i]->setObjectName(QStringLiteral("LblOlive%1").arg(i));
        legenda->addWidget(olive[i], i, 0);
        colora(olive[i], false);
    }
    for (int i = 0; i < 4; ++i) {
        olio[i] = new EtichettaFiltro(QString::fromUtf8(testiOlio[i]), finestra,
                                      Guardia::proteggi(finestra->objectName(),
                                                        QStringLiteral("LblOlio_Click"),
                                                        [click, i] { click(false, i); }));
        olio[i]->setObjectName(QStringLiteral("LblOlio%1").arg(i));
        // The oil labels fill two columns to the right of the olive ones, top to bottom: i = 1
        // goes to row 1, column 1, while i = 2 goes to row 0, column 2.
        legenda->addWidget(olio[i], i % 2, 1 + i / 2);
        colora(olio[i], false);
    }
    // The layout has no parent yet; the window that adds it to its own layout becomes its owner.
    return legenda;
}

} // namespace

// --- a producer's movements ---

FrmProduttori_Movimenti::FrmProduttori_Movimenti(qint64 codProduttore, const QString &titolo,
                                                 const QString &produttore, QWidget *parent)
    : QDialog(parent)
    , m_codice(codProduttore)
    , m_produttore(produttore)
{
    // Set before anything else because creaLegenda() reads the name to label the guarded clicks.
    setObjectName(QStringLiteral("FrmProduttori_Movimenti"));
    setWindowTitle(titolo);

    DataMovimenti = new db::DataSource(this);
    DataMovimenti_Vendita = new db::DataSource(this);
    DBGrid1 = grigliaSola(this, "DBGrid1");
    TDBGrid1 = grigliaSola(this, "TDBGrid1");
    auto *c1 = new CollegamentoGriglia(DBGrid1, DataMovimenti);
    auto *c2 = new CollegamentoGriglia(TDBGrid1, DataMovimenti_Vendita);
    DataMovimenti->setDatabase(ConnessioneFinestra());
    DataMovimenti_Vendita->setDatabase(ConnessioneFinestra());

    db::Database &db = ArchivioAperto::corrente().database();
    // The sales are recorded under a supplier, so the producer's code is first turned into that of
    // the linked supplier. The statement is kept in m_vendite because the totals need it again,
    // and the legend's filters do not touch it.
    m_vendite = MovimentiProduttore::Vendite(MovimentiProduttore::FornitoreCollegato(db, m_codice));
    apri(DataMovimenti_Vendita, m_vendite);
    // The first opening passes no filter, which suits a legend that starts all white.
    apri(DataMovimenti, MovimentiProduttore::Molite(m_codice));
    // Headings go by position and must follow the column order of the statement. The column
    // numbers given below to formatta() count in the same way.
    c1->modello()->setHeaders({QStringLiteral("Data Molitura"), QStringLiteral("Olive Molite"),
                               QStringLiteral("Olio Prodotto"), QStringLiteral("Olio Ceduto"),
                               QStringLiteral("Olio Ritirato"), QStringLiteral("Sansa Prodotta"),
                               QStringLiteral("Sansa Rit"), QStringLiteral("Tipo Olive"),
                               QStringLiteral("Tipo Olio")});
    c2->modello()->setHeaders(
        {QStringLiteral("Acquirente"), QStringLiteral("Indirizzo"), QStringLiteral("Numero Pesata"),
         QStringLiteral("Data Entrata"), QStringLiteral("Olive"), QStringLiteral("Data Molitura"),
         QStringLiteral("Olio Prodotto"), QStringLiteral("Resa%"), QStringLiteral("Sansa")});
    // The address is hidden, not removed, so it still counts: the entry date stays column 3 and
    // the milling date column 5.
    TDBGrid1->setColumnHidden(1, true);
    // Columns 1 to 5 are the quantities from the olives milled to the pomace produced; those from
    // 6 on are shown as they come.
    formatta(c1->modello(), {0}, {1, 2, 3, 4, 5});
    formatta(c2->modello(), {3, 5}, {2, 4, 6, 8});

    QGridLayout *legenda = creaLegenda(this, LblOlive, LblOlio,
                                       [this](bool olive, int i) { Etichetta_Click(olive, i); });

    PiedeMolite = new QLabel(this);
    PiedeMolite->setObjectName(QStringLiteral("PiedeMolite"));
    PiedeVendite = new QLabel(this);
    PiedeVendite->setObjectName(QStringLiteral("PiedeVendite"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa "),
                                    QStringLiteral("Stampa (F12)"));
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { accept(); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this,
                     &FrmProduttori_Movimenti::CmdStampa_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Movimenti di Molitura"), this));
    layout->addWidget(DBGrid1, 3);
    layout->addWidget(PiedeMolite);
    layout->addLayout(legenda);
    layout->addWidget(new QLabel(QStringLiteral("Movimenti di Vendita"), this));
    layout->addWidget(TDBGrid1, 2);
    layout->addWidget(PiedeVendite);
    auto *barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(CmdStampa);
    barra->addWidget(CmdChiudi);
    layout->addLayout(barra);
    resize(1000, 640);

    // The sources let go of the database before the window closes, so that no grid reads from an
    // archive that is shutting down. Having `this` as context ends the connection with the window.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, [this] {
        DataMovimenti->setDatabase(nullptr);
        DataMovimenti_Vendita->setDatabase(nullptr);
        reject();
    });
    // Must follow the creation of both footers, because it writes straight into them.
    CalcolaTotali();
}

// Runs the window modally from the stack: the call returns when the user closes it, and the window
// is destroyed then. The title shows the VAT number, or the tax code when `piva` is empty.
void FrmProduttori_Movimenti::Apri(QWidget *parent, qint64 codProduttore, const QString &cognome,
                                   const QString &nome, const QString &piva, const QString &cf)
{
    const QString produttore = cognome + QLatin1Char(' ') + nome;
    FrmProduttori_Movimenti f(codProduttore,
                              QStringLiteral("Movimenti Produttore ") + produttore +
                                  QStringLiteral(" - P.IVA/CF ") + (piva.isEmpty() ? cf : piva),
                              produttore, parent);
    FUNZIONI::CentraForm(&f, parent);
    f.exec();
}

// Totals come from queries of their own, not from adding up the grid's rows. Sales use the fixed
// m_vendite, whereas millings are rebuilt with the current filter, so only the milling footer
// moves when a label is clicked.
void FrmProduttori_Movimenti::CalcolaTotali()
{
    db::Database &db = ArchivioAperto::corrente().database();
    const auto v = MovimentiProduttore::CalcolaTotaliVendite(db, m_vendite);
    // The count fills %1 by itself because the multi-argument arg() accepts only strings; that
    // second call then fills %2 to %5 in order. With 3 rows the text begins "Tot. Movimenti : 3".
    PiedeVendite->setText(QStringLiteral("Tot. Movimenti : %1    Olive: %2    Olio Prodotto: %3"
                                         "    Resa%: %4    Sansa: %5")
                              .arg(v.righe)
                              .arg(intero(v.olive), intero(v.olio),
                                   Formato::numero(v.resa, QStringLiteral("###,###,##0.00")),
                                   intero(v.sansa)));
    const auto m = MovimentiProduttore::CalcolaTotaliMolite(
        db, MovimentiProduttore::Molite(m_codice, m_filtro));
    PiedeMolite->setText(QStringLiteral("Olive Molite: %1    Olio Prodotto: %2    Olio Ceduto: %3"
                                        "    Olio Ritirato: %4    Sansa Prodotta: %5")
                             .arg(intero(m.olive), intero(m.olio), intero(m.ceduto),
                                  intero(m.ritirato), intero(m.sansa)));
}

// The reference selects which of the two filters changes, so olives and oil are switched
// independently. Commuta() works out the new value from the current one and the label clicked.
void FrmProduttori_Movimenti::Etichetta_Click(bool olive, int valore)
{
    int &filtro = olive ? m_filtro.tipoOlive : m_filtro.tipoOlio;
    filtro = MovimentiProduttore::Commuta(filtro, valore);
    // Set from the first click on, and carried by m_filtro into the grid, the totals and the print
    // alike.
    m_filtro.ordinato = true;
    FiltraMovimenti();
}

// Brings the window in line with m_filtro: colours, milling list, then totals. The sales grid is
// not reopened, since its statement does not depend on the filter.
void FrmProduttori_Movimenti::FiltraMovimenti()
{
    // A label is red only when the filter equals its index, so at most one per group is lit. With
    // tipoOlio = 2 only the third oil label turns red; a value that matches no index leaves the
    // group white.
    for (int i = 0; i < 2; ++i)
        colora(LblOlive[i], m_filtro.tipoOlive == i);
    for (int i = 0; i < 4; ++i)
        colora(LblOlio[i], m_filtro.tipoOlio == i);
    apri(DataMovimenti, MovimentiProduttore::Molite(m_codice, m_filtro));
    CalcolaTotali();
}

// Prints the millings through the same statement and filter as the grid, so the paper lists what
// the screen shows. The sales are not part of this report. The print receives the archive's path
// and the statement's parameters, not the open connection.
bool FrmProduttori_Movimenti::InviaReport(bool anteprima)
{
    LayoutTabulato layout = MovimentiProduttore::Layout();
    const StatementoRicerca s = MovimentiProduttore::Molite(m_codice, m_filtro);
    return Tabulato::CreaTabulato(ArchivioAperto::corrente().database().path(), s.sql, layout,
                                  MovimentiProduttore::Titolo(m_produttore), true, 0, true, true,
                                  true, MovimentiProduttore::Impostazioni(anteprima), s.parametri);
}

void FrmProduttori_Movimenti::Anteprima()
{
    InviaReport(true);
}

// Printing ends the visit: the window closes afterwards whatever InviaReport() returned, while a
// preview leaves it open.
void FrmProduttori_Movimenti::CmdStampa_Click()
{
    InviaReport(false);
    accept();
}

void FrmProduttori_Movimenti::keyPressEvent(QKeyEvent *evento)
{
    // Keys do not pass through Guardia::collega as the buttons do, so each action is wrapped here
    // by hand. The two function keys stop here; the rest, Esc included, keep QDialog's behaviour.
    if (evento->key() == Qt::Key_F11) {
        Guardia::esegui(objectName(), QStringLiteral("Anteprima"), [this] { Anteprima(); });
        return;
    }
    if (evento->key() == Qt::Key_F12) {
        Guardia::esegui(objectName(), QStringLiteral("CmdStampa"), [this] { CmdStampa_Click(); });
        return;
    }
    QDialog::keyPressEvent(evento);
}

// --- a pomace plant's documents ---

FrmSansifici_Movimenti::FrmSansifici_Movimenti(qint64 codice, const QString &sansificio,
                                               QWidget *parent)
    : QDialog(parent)
    , m_sansificio(sansificio)
    , m_documenti(MovimentiSansificio::Documenti(codice))
{
    setObjectName(QStringLiteral("FrmSansifici_Movimenti"));
    setWindowTitle(QStringLiteral(" Movimenti Sansifici"));
    DataDdtScaricoSansa = new db::DataSource(this);
    DBGrid1 = grigliaSola(this, "DBGrid1");
    auto *c = new CollegamentoGriglia(DBGrid1, DataDdtScaricoSansa);
    DataDdtScaricoSansa->setDatabase(ConnessioneFinestra());
    // m_documenti is built once in the initialiser list and then serves the grid, the footer and
    // the print. There is no filter here, so it does not change while the window is open.
    apri(DataDdtScaricoSansa, m_documenti);
    c->modello()->setHeaders({QStringLiteral("N. DDT"), QStringLiteral("Data"),
                              QStringLiteral("Descrizione"), QStringLiteral("Quantita"),
                              QStringLiteral("Causale"), QStringLiteral("Fatturato")});
    // The description, column 2, takes the width the other columns leave free.
    DBGrid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Column 1 is the document's date and column 3 its quantity; the document number keeps its
    // stored form.
    formatta(c->modello(), {1}, {3});
    Piede = new QLabel(this);
    Piede->setObjectName(QStringLiteral("Piede"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { accept(); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this,
                     &FrmSansifici_Movimenti::CmdStampa_Click);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addWidget(Piede);
    auto *barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(CmdStampa);
    barra->addWidget(CmdChiudi);
    layout->addLayout(barra);
    resize(760, 480);
    // Same order as in the producer's window: first detach the source, then close.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, [this] {
        DataDdtScaricoSansa->setDatabase(nullptr);
        reject();
    });
    CalcolaTotali();
}

// Gives nullptr when the argument cannot be read as a plant, so callers must be ready for no
// window. Otherwise the new window belongs to `principale`.
QWidget *FrmSansifici_Movimenti::Crea(QWidget *principale, const QString &argomento)
{
    const auto apertura = MovimentiSansificio::LeggiArgomento(argomento);
    if (!apertura)
        return nullptr;
    return new FrmSansifici_Movimenti(apertura->codice, apertura->nome, principale);
}

void FrmSansifici_Movimenti::CalcolaTotali()
{
    const auto t =
        MovimentiSansificio::CalcolaTotali(ArchivioAperto::corrente().database(), m_documenti);
    // Kept because CmdStampa_Click() decides by it whether there is anything to print.
    m_righe = t.righe;
    Piede->setText(
        QStringLiteral("Tot. Movimenti : %1    Quantita: %2").arg(t.righe).arg(intero(t.quantita)));
}

void FrmSansifici_Movimenti::CmdStampa_Click()
{
    // Counts again before printing, so the decision rests on the rows present now and not on those
    // found at opening. With no rows nothing is sent to the printer, and in either case the window
    // stays open.
    CalcolaTotali();
    if (m_righe == 0)
        return;
    LayoutTabulato layout = MovimentiSansificio::Layout();
    Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(QStringLiteral("CAT1:TABULATO_MOVIMENTI_SANSIFICIO"));
    // Overrides the mode that came with the settings of this print code: the button always prints
    // directly, and this window has no preview.
    imp.ModoAnteprima = false;
    Tabulato::CreaTabulato(ArchivioAperto::corrente().database().path(), m_documenti.sql, layout,
                           MovimentiSansificio::Titolo(m_sansificio), true, 0, true, false, false,
                           imp, m_documenti.parametri);
}

// --- a supplier's movements ---

FrmFornitori_Movimenti::FrmFornitori_Movimenti(const MovimentiFornitore::Fornitore &fornitore,
                                               QWidget *parent)
    : QDialog(parent)
    , m_fornitore(fornitore)
{
    setObjectName(QStringLiteral("FrmFornitori_Movimenti"));
    setWindowTitle(MovimentiFornitore::Titolo(m_fornitore));

    DataMovimenti_Vendita = new db::DataSource(this);
    DataMovimenti_Molitura = new db::DataSource(this);
    DBGrid1 = grigliaSola(this, "DBGrid1");
    DBGrid2 = grigliaSola(this, "DBGrid2");
    auto *c1 = new CollegamentoGriglia(DBGrid1, DataMovimenti_Vendita);
    auto *c2 = new CollegamentoGriglia(DBGrid2, DataMovimenti_Molitura);
    DataMovimenti_Vendita->setDatabase(ConnessioneFinestra());
    DataMovimenti_Molitura->setDatabase(ConnessioneFinestra());
    // Sales are looked up by the supplier's own code, millings by that of the producer linked to
    // it. Both take the same m_filtro, so here, unlike in the producer's window, the legend
    // narrows both lists.
    apri(DataMovimenti_Vendita, MovimentiFornitore::Vendite(m_fornitore.codice, m_filtro));
    apri(DataMovimenti_Molitura,
         MovimentiFornitore::Molite(m_fornitore.produttoreCollegato, m_filtro));
    c1->modello()->setHeaders({QStringLiteral("Acquirente"), QStringLiteral("Indirizzo"),
                               QStringLiteral("Numero Pesata"), QStringLiteral("Data Entrata"),
                               QStringLiteral("Olive"), QStringLiteral("Data Molitura"),
                               QStringLiteral("Olio Prodotto"), QStringLiteral("Resa%"),
                               QStringLiteral("Sansa"), QStringLiteral("Postura")});
    c2->modello()->setHeaders({QStringLiteral("Numero Pesata"), QStringLiteral("Data Entrata"),
                               QStringLiteral("Olive"), QStringLiteral("Data Molitura"),
                               QStringLiteral("Olio Prodotto"), QStringLiteral("Resa%"),
                               QStringLiteral("Sansa"), QStringLiteral("C/Proprio"),
                               QStringLiteral("C/Deposito"), QStringLiteral("Postura")});
    DBGrid1->setColumnHidden(1, true);
    // Here the yield is formatted too (column 7 above, 6 below). The last column of each grid,
    // "Postura", is left as text.
    formatta(c1->modello(), {3, 5}, {2, 4, 6, 7, 8});
    formatta(c2->modello(), {1, 3}, {0, 2, 4, 5, 6, 7, 8});
    // Every column as wide as its heading and its longest expected value; the buyer takes the
    // rest of the row.
    const QString campioneData = QStringLiteral("00/00/0000");
    // Sample texts serve only to measure widths: this one leaves room for six whole digits, the
    // thousands point and two decimals.
    const QString numero = QStringLiteral("000.000,00");
    const QString vendite[] = {{}, {}, numero, campioneData, numero, campioneData, numero, numero, numero, numero};
    // Starts at 1 because the buyer, column 0, stretches instead. The tables of samples and the
    // loops both count ten columns: adding one to a statement means updating headings, formatted
    // columns, samples and loop limits together.
    for (int c = 1; c < 10; ++c)
        Misure::adattaColonna(DBGrid1, c, vendite[c]);
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    const QString molite[] = {numero, campioneData,   numero, campioneData,   numero,
                              numero, numero, numero, numero, numero};
    for (int c = 0; c < 10; ++c)
        Misure::adattaColonna(DBGrid2, c, molite[c]);

    QGridLayout *legenda = creaLegenda(this, LblOlive, LblOlio,
                                       [this](bool olive, int i) { Etichetta_Click(olive, i); });

    LblTotMovimenti = new QLabel(this);
    LblTotMovimenti->setObjectName(QStringLiteral("LblTotMovimenti"));
    PiedeVendite = new QLabel(this);
    PiedeVendite->setObjectName(QStringLiteral("PiedeVendite"));
    PiedeMolitura = new QLabel(this);
    PiedeMolitura->setObjectName(QStringLiteral("PiedeMolitura"));
    CmdRicerca = Controlli::pulsante(this, "CmdRicerca", QStringLiteral("&Ricerca"));
    CmdAnteprima = Controlli::pulsante(this, "CmdAnteprima", QStringLiteral(" Anteprima"),
                                       QStringLiteral("Anteprima (F11)"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "),
                                    QStringLiteral("Stampa (F12)"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    // The button stays grey when no window is available under this name, so a click cannot ask for
    // something that does not exist.
    CmdRicerca->setEnabled(
        ComandiFinestre::disponibile(QStringLiteral("FrmFornitori_FiltraMovimenti")));
    Guardia::collega(CmdRicerca, &QPushButton::clicked, this,
                     &FrmFornitori_Movimenti::CmdRicerca_Click);
    Guardia::collega(CmdAnteprima, &QPushButton::clicked, this, &FrmFornitori_Movimenti::Anteprima);
    Guardia::collega(CmdStampa, &QPushButton::clicked, this,
                     &FrmFornitori_Movimenti::CmdStampa_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { accept(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Movimenti di Vendita"), this));
    layout->addWidget(DBGrid1, 2);
    layout->addWidget(PiedeVendite);
    layout->addWidget(new QLabel(QStringLiteral("Movimenti di Molitura"), this));
    layout->addWidget(DBGrid2, 2);
    layout->addWidget(PiedeMolitura);
    auto *basso = new QHBoxLayout;
    basso->addLayout(legenda);
    basso->addStretch();
    basso->addWidget(LblTotMovimenti);
    layout->addLayout(basso);
    auto *barra = new QHBoxLayout;
    barra->addWidget(CmdRicerca);
    barra->addStretch();
    barra->addWidget(CmdAnteprima);
    barra->addWidget(CmdStampa);
    barra->addWidget(CmdChiudi);
    layout->addLayout(barra);
    resize(1100, 660);

    // Both lists are detached before closing, so neither grid is left tied to the archive being
    // closed.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, [this] {
        DataMovimenti_Vendita->setDatabase(nullptr);
        DataMovimenti_Molitura->setDatabase(nullptr);
        reject();
    });
    // The search dialog hands its choice to this window while it is open.
    FiltroFornitori::impostaRicevitore(this);
    // Last step, since it needs the labels and all three footers. It colours the legend, reopens
    // both lists and fills in the totals.
    EvidenziaFiltri();
}

// The search dialog calls through the registered pointer, which must not survive this window. The
// comparison matters when a second supplier window has registered itself in the meantime: its
// registration is then left alone.
FrmFornitori_Movimenti::~FrmFornitori_Movimenti()
{
    if (FiltroFornitori::ricevitore() == this)
        FiltroFornitori::impostaRicevitore(nullptr);
}

// The argument is the supplier's code as text, so " 12 " opens supplier 12. Text that is not a
// number, or a code with no supplier behind it, gives nullptr and no window is created.
QWidget *FrmFornitori_Movimenti::Crea(QWidget *principale, const QString &argomento)
{
    const auto codice = Formato::leggiNumero(argomento.trimmed());
    if (!codice)
        return nullptr;
    const auto fornitore =
        MovimentiFornitore::Leggi(ArchivioAperto::corrente().database(), qint64(*codice));
    if (!fornitore)
        return nullptr;
    return new FrmFornitori_Movimenti(*fornitore, principale);
}

// Each footer is computed with the statement its grid was opened with, rebuilt from the current
// m_filtro. Calling this after a filter change without reopening the lists would show totals that
// do not match the rows.
void FrmFornitori_Movimenti::CalcolaTotali()
{
    db::Database &db = ArchivioAperto::corrente().database();
    const QString maschera = QStringLiteral("###,###,##0.00");
    const auto v = MovimentiFornitore::CalcolaTotali(
        db, MovimentiFornitore::Vendite(m_fornitore.codice, m_filtro));
    PiedeVendite->setText(QStringLiteral("Tot. Movimenti : %1    Olive: %2    Olio Prodotto: %3"
                                         "    Resa%: %4    Sansa: %5")
                              .arg(v.righe)
                              .arg(intero(v.olive), intero(v.olio),
                                   Formato::numero(v.resa, maschera), intero(v.sansa)));
    const auto m = MovimentiFornitore::CalcolaTotali(
        db, MovimentiFornitore::Molite(m_fornitore.produttoreCollegato, m_filtro));
    // The number of millings has a label of its own beside the legend, while the number of sales
    // opens the sales footer.
    LblTotMovimenti->setText(QStringLiteral("Tot. Movimenti: %1").arg(m.righe));
    PiedeMolitura->setText(QStringLiteral("Olive: %1    Olio Prodotto: %2    Resa%: %3    "
                                          "Sansa: %4    C/Proprio: %5    C/Deposito: %6")
                               .arg(intero(m.olive), intero(m.olio),
                                    Formato::numero(m.resa, maschera), intero(m.sansa),
                                    intero(m.proprio), intero(m.deposito)));
}

// Only changes the filter; EvidenziaFiltri() does the visible work, lists and totals included.
void FrmFornitori_Movimenti::Etichetta_Click(bool olive, int valore)
{
    int &filtro = olive ? m_filtro.tipoOlive : m_filtro.tipoOlio;
    filtro = MovimentiProduttore::Commuta(filtro, valore);
    EvidenziaFiltri();
}

// Does more than colour the labels: it is the one refresh of this window, shared by the
// constructor, the legend and the search. Whatever changes m_filtro has to end here for lists,
// footers and colours to stay in step.
void FrmFornitori_Movimenti::EvidenziaFiltri()
{
    for (int i = 0; i < 2; ++i)
        colora(LblOlive[i], m_filtro.tipoOlive == i);
    for (int i = 0; i < 4; ++i)
        colora(LblOlio[i], m_filtro.tipoOlio == i);
    apri(DataMovimenti_Vendita, MovimentiFornitore::Vendite(m_fornitore.codice, m_filtro));
    apri(DataMovimenti_Molitura,
         MovimentiFornitore::Molite(m_fornitore.produttoreCollegato, m_filtro));
    CalcolaTotali();
}

// Reached from the search dialog's OK. A new search replaces the previous one whole, while the
// olive and oil choices in m_filtro are kept.
void FrmFornitori_Movimenti::applicaFiltro(const MovimentiProduttore::FiltroVendite &filtro)
{
    // The search joins the legend's filters; the totals follow the narrowed list.
    m_filtro.ricerca = filtro;
    EvidenziaFiltri();
}

void FrmFornitori_Movimenti::CmdRicerca_Click()
{
    // Registers again before opening because another supplier window may have become the receiver
    // since this one was built, and the search would then narrow the wrong window.
    FiltroFornitori::impostaRicevitore(this);
    ComandiFinestre::apri(QStringLiteral("FrmFornitori_FiltraMovimenti"), this);
}

// Prints up to two lists in a fixed order, sales and then millings, each with its own layout,
// title and print code. Both are built from the current filter, so they match what the grids show.
void FrmFornitori_Movimenti::InviaReport(bool anteprima)
{
    db::Database &db = ArchivioAperto::corrente().database();
    const QString descrizione = MovimentiFornitore::Descrizione(m_fornitore);
    struct Elenco
    {
        StatementoRicerca lista;
        LayoutTabulato layout;
        QString titolo;
        const char *codice;
        bool saltoPagina;
    };
    Elenco elenchi[] = {
        {MovimentiFornitore::Vendite(m_fornitore.codice, m_filtro),
         MovimentiFornitore::LayoutVendite(), MovimentiFornitore::TitoloVendite(descrizione),
         MovimentiFornitore::CodiceStampaVendite, false},
        {MovimentiFornitore::Molite(m_fornitore.produttoreCollegato, m_filtro),
         MovimentiFornitore::LayoutMolite(), MovimentiFornitore::TitoloMolite(descrizione),
         MovimentiFornitore::CodiceStampaMolite, true},
    };
    // Only a preview needs to know which window called it, and it is told before the first list is
    // produced.
    if (anteprima)
        ServiziStampaUi::ImpostaFormChiamante(this);
    // Each list prints only when it has rows, with the settings of its own print code.
    for (Elenco &e : elenchi) {
        // The totals query is used here just for its row count. With 12 sales and no millings, for
        // example, only the sales list comes out; with neither, nothing does.
        if (MovimentiFornitore::CalcolaTotali(db, e.lista).righe == 0)
            continue;
        // Settings are loaded anew for each list, so the preview mode has to be set in every pass.
        Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(QString::fromLatin1(e.codice));
        imp.ModoAnteprima = anteprima;
        Tabulato::CreaTabulato(db.path(), e.lista.sql, e.layout, e.titolo, true, 0, true, false,
                               e.saltoPagina, imp, e.lista.parametri);
    }
}

void FrmFornitori_Movimenti::Anteprima()
{
    InviaReport(true);
}

// Unlike the producer's window, this one stays open after printing, so the user can change the
// filter and print again.
void FrmFornitori_Movimenti::CmdStampa_Click()
{
    InviaReport(false);
}

void FrmFornitori_Movimenti::keyPressEvent(QKeyEvent *evento)
{
    // F11 and F12 run the same methods as the two buttons, under Guardia, and are not passed on to
    // the dialog.
    if (evento->key() == Qt::Key_F11) {
        Guardia::esegui(objectName(), QStringLiteral("Anteprima"), [this] { Anteprima(); });
        return;
    }
    if (evento->key() == Qt::Key_F12) {
        Guardia::esegui(objectName(), QStringLiteral("CmdStampa"), [this] { CmdStampa_Click(); });
        return;
    }
    QDialog::keyPressEvent(evento);
}

// --- the supplier filter ---

FrmFornitori_FiltraMovimenti::FrmFornitori_FiltraMovimenti(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFornitori_FiltraMovimenti"));
    setWindowTitle(QStringLiteral(" Ricerca"));
    // The asterisk stands for all buyers and goes with the text in the box beside it;
    // ConfermaProduttore() restores the pair when the code is emptied.
    txtcodice = new QLineEdit(QStringLiteral("*"), this);
    txtcodice->setObjectName(QStringLiteral("txtcodice"));
    TxtRagioneS = new QLineEdit(QStringLiteral("TUTTI GLI ACQUIRENTI"), this);
    TxtRagioneS->setObjectName(QStringLiteral("TxtRagioneS"));
    // The name only follows the chosen code: it cannot be typed, and Tab skips it.
    TxtRagioneS->setReadOnly(true);
    TxtRagioneS->setFocusPolicy(Qt::NoFocus);
    TxtDataFrom = new QLineEdit(this);
    TxtDataFrom->setObjectName(QStringLiteral("TxtDataFrom"));
    // With this mask an empty date does not read as an empty string: text() still returns the two
    // slashes, "//". That is what CmdOK_Click() then passes to Componi().
    TxtDataFrom->setInputMask(QStringLiteral("99/99/9999"));
    TxtDataTo = new QLineEdit(this);
    TxtDataTo->setObjectName(QStringLiteral("TxtDataTo"));
    TxtDataTo->setInputMask(QStringLiteral("99/99/9999"));
    // The proposed period depends on the working date and the current campaign at the moment the
    // dialog is created.
    const auto date = FiltroFornitori::DateIniziali(GLOBALI::stato().DataLavoro,
                                                    GLOBALI::stato().CampagnaCorrente);
    TxtDataFrom->setText(date.dal);
    TxtDataTo->setText(date.al);

    FrameRicerca = new QWidget(this);
    FrameRicerca->setObjectName(QStringLiteral("FrameRicerca"));
    auto *v = new QVBoxLayout(FrameRicerca);
    v->setContentsMargins(0, 0, 0, 0);
    DataProduttori = new ElencoRicerca(FrameRicerca);
    DataProduttori->setObjectName(QStringLiteral("DataProduttori"));
    DataProduttori->casella()->hide(); // the code box is this list's search box
    DataProduttori->setColonne({{QStringLiteral("Codice"), QStringLiteral("Cod.")},
                                {QStringLiteral("Cognome"), QStringLiteral("    Cognome")},
                                {QStringLiteral("Nome"), QStringLiteral("       Nome")}});
    // The list must not take the focus. If it did, the first click on a row would take the focus
    // from the code box, which confirms and hides the list, and the double click could not be
    // completed.
    DataProduttori->griglia()->setFocusPolicy(Qt::NoFocus);
    v->addWidget(DataProduttori);
    FrameRicerca->hide();

    CmdOK = Controlli::pulsante(this, "CmdOK", QStringLiteral("OK"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Acquirente :"), this), 0, 0);
    g->addWidget(txtcodice, 0, 1);
    g->addWidget(TxtRagioneS, 0, 2);
    g->addWidget(FrameRicerca, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Dalla Data"), this), 2, 0);
    g->addWidget(TxtDataFrom, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Alla Data"), this), 3, 0);
    g->addWidget(TxtDataTo, 3, 1);
    g->setColumnStretch(2, 1);
    auto *barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(CmdOK);
    barra->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addStretch();
    layout->addLayout(barra);
    resize(560, 380);

    // Focus changes and keys of the code box are handled in eventFilter(), which this line
    // activates.
    txtcodice->installEventFilter(this);
    // textEdited fires only for the user's typing. The setText() calls in ConfermaProduttore()
    // therefore do not start another search.
    Guardia::collega(txtcodice, &QLineEdit::textEdited, this,
                     &FrmFornitori_FiltraMovimenti::txtcodice_Change);
    Guardia::collega(DataProduttori->griglia(), &QTableView::doubleClicked, this,
                     &FrmFornitori_FiltraMovimenti::ConfermaProduttore);
    Guardia::collega(CmdOK, &QPushButton::clicked, this,
                     &FrmFornitori_FiltraMovimenti::CmdOK_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { reject(); });
    ConvenzioniTastiera::installa(this);
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, &QDialog::reject);
}

QWidget *FrmFornitori_FiltraMovimenti::Crea(QWidget *principale, const QString &)
{
    return new FrmFornitori_FiltraMovimenti(principale);
}

void FrmFornitori_FiltraMovimenti::txtcodice_GotFocus()
{
    // With everything selected, the first character typed replaces the asterisk or the old code.
    txtcodice->selectAll();
    FrameRicerca->show();
    FrameRicerca->raise();
    // Opens with the unfiltered list whatever the box contains, so that the other producers can be
    // reached from the current one. The list must be loaded before the move to a row: a box with
    // 42 goes to code 42, while "*" is not a number and leaves the position alone.
    const StatementoRicerca tutti = Fornitori::RicercaProduttore({});
    DataProduttori->setStatemento(tutti.sql, tutti.parametri);
    if (const auto n = Formato::leggiNumero(txtcodice->text()))
        DataProduttori->posiziona(qint64(*n));
}

// Each edit runs the search again with the whole text of the box, so the list narrows while the
// user types.
void FrmFornitori_FiltraMovimenti::txtcodice_Change(const QString &testo)
{
    const StatementoRicerca s = Fornitori::RicercaProduttore(testo);
    DataProduttori->setStatemento(s.sql, s.parametri);
}

// Turns the state of the box and list into a choice. An empty box means all buyers; otherwise the
// current row decides, not the text typed: with the row of code 42 current, the box ends up with
// "42". When no row is current, or its producer is no longer found, both texts remain as they
// were.
void FrmFornitori_FiltraMovimenti::ConfermaProduttore()
{
    if (txtcodice->text().isEmpty()) {
        txtcodice->setText(QStringLiteral("*"));
        TxtRagioneS->setText(QStringLiteral("TUTTI GLI ACQUIRENTI"));
    } else if (!DataProduttori->chiaveCorrente().isNull()) {
        const QVariant codice = DataProduttori->chiaveCorrente();
        // The name is read from the archive by key, so it does not depend on which columns the
        // list shows.
        db::Statement s = ArchivioAperto::corrente().database().query(
            QStringLiteral("SELECT Cognome, Nome FROM Produttori WHERE Codice = ?"), {codice});
        if (s.next()) {
            txtcodice->setText(codice.toString());
            TxtRagioneS->setText(QLatin1Char(' ') + s.value(0).toString() + QLatin1Char(' ') +
                                 s.value(1).toString());
        }
    }
    // Hiding comes before moving the focus. setFocus() makes the code box lose it, and
    // eventFilter() confirms on that event only while the list is visible; in the opposite order
    // the choice would be confirmed twice.
    FrameRicerca->hide();
    TxtDataFrom->setFocus();
}

void FrmFornitori_FiltraMovimenti::CmdOK_Click()
{
    // Without a receiver the dialog simply closes. Otherwise the window behind applies the search
    // and refreshes before accept(), from the texts exactly as they stand in the three boxes.
    if (auto *r = FiltroFornitori::ricevitore())
        r->applicaFiltro(
            FiltroFornitori::Componi(txtcodice->text(), TxtDataFrom->text(), TxtDataTo->text()));
    accept();
}

// Gives the code box its behaviour as a search field: gaining the focus opens the list, losing it
// confirms, and the arrows move through the rows while the cursor stays in the box. Focus events
// are observed and passed on, so the line edit still handles them itself.
bool FrmFornitori_FiltraMovimenti::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == txtcodice) {
        if (evento->type() == QEvent::FocusIn) {
            Guardia::esegui(objectName(), QStringLiteral("txtcodice_GotFocus"),
                            [this] { txtcodice_GotFocus(); });
        } else if (evento->type() == QEvent::FocusOut) {
            // The list being visible means the choice is still open. After Enter or a double click
            // it is already hidden, and leaving the box does nothing more.
            if (FrameRicerca->isVisible())
                Guardia::esegui(objectName(), QStringLiteral("txtcodice_Validate"),
                                [this] { ConfermaProduttore(); });
        } else if (evento->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(evento);
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Guardia::esegui(objectName(), QStringLiteral("txtcodice_Validate"),
                                [this] { ConfermaProduttore(); });
                // Consumed here because a dialog answers Enter by pressing its default button,
                // which could close the window while the user was only choosing a buyer.
                return true;
            case Qt::Key_Up:
            case Qt::Key_PageUp:
                // The page keys move in the same way as the arrows, through one call to the list.
                DataProduttori->indietro();
                return true;
            case Qt::Key_Down:
            case Qt::Key_PageDown:
                DataProduttori->avanti();
                return true;
            default:
                break;
            }
        }
    }
    // Other keys, and events of other objects, follow the normal path, so typing still reaches the
    // box.
    return QDialog::eventFilter(oggetto, evento);
}
