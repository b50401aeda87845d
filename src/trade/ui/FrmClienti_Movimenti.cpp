/*
 * Shows two lists of movements, each read with the query that MovimentiClienti builds for the
 * chosen customer, with its total and a print button below. The tick box and the combo feed
 * cliente(), and a change in either reloads both lists through VisualizzaMovimenti. The
 * constructor only builds the window and loads no movements; Crea sets the filter with signals
 * blocked and then loads once. Printing builds the query again from the current filter instead of
 * copying the grid.
 */
#include "trade/ui/FrmClienti_Movimenti.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/db/Database.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString ModuloMovimentiClienti = QStringLiteral("FrmClienti_Movimenti");

QTableWidget *grigliaMovimenti(QWidget *padre, const char *nome)
{
    auto *g = new QTableWidget(0, 6, padre);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels({QStringLiteral("N. DDT"), QStringLiteral("Data"),
                                  QStringLiteral("Ora"), QStringLiteral("Quantita"),
                                  QStringLiteral("Fatturato"), QStringLiteral("Cliente")});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The column numbers follow the grid's headings: 1 is the date, 3 the quantity. Only the first ten
// characters of a date are read, so "2024-03-05 00:00:00" shows as 05/03/2024. A null value, or a
// date that does not parse, gives an empty cell.
QString testoCella(const QVariant &v, int colonna)
{
    if (v.isNull())
        return {};
    if (colonna == 1)
        return QDate::fromString(v.toString().left(10), Qt::ISODate)
            .toString(QStringLiteral("dd/MM/yyyy"));
    if (colonna == 3)
        return Formato::testoNumero(v.toDouble());
    return v.toString();
}

} // namespace

FrmClienti_Movimenti::FrmClienti_Movimenti(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(ModuloMovimentiClienti);
    setWindowTitle(QStringLiteral("DDT Vendita Olio"));
    ChkFiltroCliente = new QCheckBox(QStringLiteral("Mostra solo i movimenti del cliente"), this);
    ChkFiltroCliente->setObjectName(QStringLiteral("ChkFiltroCliente"));
    CmbCliente = new QComboBox(this);
    CmbCliente->setObjectName(QStringLiteral("CmbCliente"));
    CmbCliente->setEnabled(false);
    CmbCliente->setMinimumWidth(300);
    auto st = ArchivioAperto::corrente().database().query(
        QStringLiteral("SELECT Codice, RagioneS FROM \"Clienti Esterni\" ORDER BY RagioneS"));
    // The customer's code travels as the item's data, kept as text, because Crea looks it up with
    // findData and cliente() returns it.
    while (st.next())
        CmbCliente->addItem(FUNZIONI::TestoNonNullo(st.value(1)), st.value(0).toString());
    // The first item added to an empty combo becomes the current one. Going back to -1 leaves no
    // customer chosen until the user or Crea picks one.
    CmbCliente->setCurrentIndex(-1);

    DbGridDdtVenditaOlio = grigliaMovimenti(this, "DbGridDdtVenditaOlio");
    DbGridDdtScaricoSansa = grigliaMovimenti(this, "DbGridDdtScaricoSansa");
    LblTotOlio = new QLabel(this);
    LblTotOlio->setObjectName(QStringLiteral("LblTotOlio"));
    LblTotSansa = new QLabel(this);
    LblTotSansa->setObjectName(QStringLiteral("LblTotSansa"));
    CmdStampaDDTVenditaOlio =
        Controlli::pulsante(this, "CmdStampaDDTVenditaOlio", QStringLiteral("Stampa"));
    CmdStampaDDTScaricoSansa =
        Controlli::pulsante(this, "CmdStampaDDTScaricoSansa", QStringLiteral("Stampa"));

    auto *layout = new QVBoxLayout(this);
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(ChkFiltroCliente);
    filtro->addWidget(CmbCliente);
    filtro->addStretch();
    layout->addLayout(filtro);
    for (auto [titolo, griglia, totale, pulsante] :
         {std::tuple{"DDT Vendita Olio", DbGridDdtVenditaOlio, LblTotOlio, CmdStampaDDTVenditaOlio},
          std::tuple{"DDT Scarico Sansa", DbGridDdtScaricoSansa, LblTotSansa,
                     CmdStampaDDTScaricoSansa}}) {
        layout->addWidget(new QLabel(QString::fromLatin1(titolo), this));
        layout->addWidget(griglia);
        auto *piede = new QHBoxLayout;
        piede->addWidget(new QLabel(QStringLiteral("Totale Quantita :"), this));
        piede->addWidget(totale);
        piede->addStretch();
        piede->addWidget(pulsante);
        layout->addLayout(piede);
    }
    resize(900, 600);

    // The signals are connected only after the combo has been filled, so filling it starts no
    // reload.
    Guardia::collega(ChkFiltroCliente, &QCheckBox::toggled, this, [this](bool spuntato) {
        CmbCliente->setEnabled(spuntato);
        VisualizzaMovimenti();
    });
    Guardia::collega(CmbCliente, &QComboBox::currentIndexChanged, this,
                     [this] { VisualizzaMovimenti(); });
    Guardia::collega(CmdStampaDDTVenditaOlio, &QPushButton::clicked, this,
                     [this] { stampa(MovimentiClienti::Lista::Olio); });
    Guardia::collega(CmdStampaDDTScaricoSansa, &QPushButton::clicked, this,
                     [this] { stampa(MovimentiClienti::Lista::Sansa); });
}

QWidget *FrmClienti_Movimenti::Crea(QWidget *principale, const QString &argomento)
{
    auto *f = new FrmClienti_Movimenti(principale);
    // Without the blockers, ticking the box and setting the customer would each reload both lists
    // before the single load below. The blocked tick handler is also what enables the combo, so
    // that is done by hand here.
    const QSignalBlocker bloccaSpunta(f->ChkFiltroCliente);
    const QSignalBlocker bloccaCliente(f->CmbCliente);
    if (!argomento.trimmed().isEmpty()) {
        f->ChkFiltroCliente->setChecked(true);
        f->CmbCliente->setEnabled(true);
        // findData gives -1 for a code that is not in the combo: the box is then ticked with
        // nobody chosen, and cliente() returns no value.
        f->CmbCliente->setCurrentIndex(f->CmbCliente->findData(argomento.trimmed()));
    }
    f->VisualizzaMovimenti();
    return f;
}

// No value comes back in two cases: the box is unticked, or it is ticked while no customer is
// chosen yet.
std::optional<QString> FrmClienti_Movimenti::cliente() const
{
    if (!ChkFiltroCliente->isChecked() || CmbCliente->currentIndex() < 0)
        return std::nullopt;
    return CmbCliente->currentData().toString();
}

void FrmClienti_Movimenti::VisualizzaMovimenti()
{
    carica(MovimentiClienti::Lista::Sansa, DbGridDdtScaricoSansa, LblTotSansa);
    carica(MovimentiClienti::Lista::Olio, DbGridDdtVenditaOlio, LblTotOlio);
}

// Empties the grid and fills it again from the query, whose first six columns must come in the
// order of the headings. The total is worked out by MovimentiClienti from the same list object,
// not by adding up the cells, so rows and total share one filter.
void FrmClienti_Movimenti::carica(MovimentiClienti::Lista lista, QTableWidget *griglia,
                                  QLabel *totale)
{
    db::Database &db = ArchivioAperto::corrente().database();
    const auto e = MovimentiClienti::elenco(lista, cliente());
    griglia->setRowCount(0);
    auto st = db.query(e.sql, e.parametri);
    while (st.next()) {
        const int r = griglia->rowCount();
        griglia->insertRow(r);
        for (int c = 0; c < 6; ++c)
            griglia->setItem(r, c, new QTableWidgetItem(testoCella(st.value(c), c)));
    }
    totale->setText(Formato::testoNumero(MovimentiClienti::totale(db, e)));
}

// The grid's row count only decides whether there is something to print; the rows themselves come
// from the query, which is handed over with its parameters. Apart from the preview flag, the
// settings are those kept under MovimentiClienti::CodiceStampa.
void FrmClienti_Movimenti::stampa(MovimentiClienti::Lista lista, bool anteprima)
{
    const bool olio = lista == MovimentiClienti::Lista::Olio;
    if ((olio ? DbGridDdtVenditaOlio : DbGridDdtScaricoSansa)->rowCount() == 0)
        return; // an empty list prints nothing
    const auto e = MovimentiClienti::elenco(lista, cliente());
    LayoutTabulato layout = MovimentiClienti::layoutStampa();
    auto impostazioni = Stampa::ImpostaStampa(MovimentiClienti::CodiceStampa);
    impostazioni.ModoAnteprima = anteprima;
    Tabulato::CreaTabulato(
        ArchivioAperto::corrente().database().path(), e.sql, layout,
        MovimentiClienti::titolo(lista, ChkFiltroCliente->isChecked(), CmbCliente->currentText()),
        true, 0, true, false, false, impostazioni, e.parametri);
}

void FrmClienti_Movimenti::keyPressEvent(QKeyEvent *e)
{
    // F11 opens the oil list in preview, while the buttons leave anteprima at false. Other keys
    // must reach QDialog, which handles Esc and Enter.
    if (e->key() == Qt::Key_F11) {
        Guardia::esegui(ModuloMovimentiClienti, QStringLiteral("F11"),
                        [this] { stampa(MovimentiClienti::Lista::Olio, true); });
        return;
    }
    QDialog::keyPressEvent(e);
}
