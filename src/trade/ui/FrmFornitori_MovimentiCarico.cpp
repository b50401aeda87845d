/*
 * Fills a grid with intake weighings, shows their total kilograms and prints or previews the same
 * list. The filter has no field of its own: it lives in the check box and the combo, fornitore()
 * turns them into an optional code, and MovimentiCarico::elenco() turns that code into SQL and
 * parameters. Grid, total and printout all start from that query, so a change to its columns must
 * suit all three. The constructor loads no weighings; Crea() sets the filter from its argument and
 * then runs the first VisualizzaMovimentiCarico().
 */
#include "trade/ui/FrmFornitori_MovimentiCarico.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"
#include "trade/MovimentiCarico.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString ModuloMovimentiCarico = QStringLiteral("FrmFornitori_MovimentiCarico");
}

FrmFornitori_MovimentiCarico::FrmFornitori_MovimentiCarico(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(ModuloMovimentiCarico);
    setWindowTitle(QStringLiteral("Movimenti di carico"));
    ChkFiltroFornitore =
        new QCheckBox(QStringLiteral("Mostra solo i movimenti del fornitore"), this);
    ChkFiltroFornitore->setObjectName(QStringLiteral("ChkFiltroFornitore"));
    CmbFornitore = new QComboBox(this);
    CmbFornitore->setObjectName(QStringLiteral("CmbFornitore"));
    CmbFornitore->setMinimumWidth(300);
    CmbFornitore->setEnabled(false);
    // Filled before the signals are connected, so adding suppliers does not reload the grid. The
    // code travels as item data, where fornitore() and Crea() look for it.
    for (const auto &[codice, nome] :
         MovimentiCarico::fornitori(ArchivioAperto::corrente().database()))
        CmbFornitore->addItem(nome, codice);
    // Qt makes the first added item current; -1 takes that back, so ticking the filter does not
    // pick a supplier unasked.
    CmbFornitore->setCurrentIndex(-1);

    DBGrid = new QTableWidget(0, 8, this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setHorizontalHeaderLabels(
        {QStringLiteral("N. Pesata"), QStringLiteral("Data Entrata"), QStringLiteral("Ora Entrata"),
         GLOBALI::ModoSansificio() ? QStringLiteral("Kg Sansa") : QStringLiteral("Kg Olive"),
         QStringLiteral("Tipo Doc. Acquisto"), QStringLiteral("Numero Doc. Acquisto"),
         QStringLiteral("Data Doc. Acquisto"), QStringLiteral("Fornitore")});
    Misure::intestazioniIntere(DBGrid);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DBGrid->horizontalHeader()->setStretchLastSection(true);
    LblTotale = new QLabel(this);
    LblTotale->setObjectName(QStringLiteral("LblTotale"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa"));

    auto *layout = new QVBoxLayout(this);
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(ChkFiltroFornitore);
    filtro->addWidget(CmbFornitore);
    filtro->addStretch();
    layout->addLayout(filtro);
    layout->addWidget(DBGrid);
    auto *piede = new QHBoxLayout;
    piede->addWidget(new QLabel(QStringLiteral("Totale Kg :"), this));
    piede->addWidget(LblTotale);
    piede->addStretch();
    piede->addWidget(CmdStampa);
    layout->addLayout(piede);
    resize(1000, 560);

    // Until a supplier is picked, ticking the box enables the combo but the reloaded list is still
    // unfiltered.
    Guardia::collega(ChkFiltroFornitore, &QCheckBox::toggled, this, [this](bool spuntato) {
        CmbFornitore->setEnabled(spuntato);
        VisualizzaMovimentiCarico();
    });
    Guardia::collega(CmbFornitore, &QComboBox::currentIndexChanged, this,
                     [this] { VisualizzaMovimentiCarico(); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
}

// An argument that reads as a whole number opens the list on that supplier: " 15 " is trimmed and
// selects the item whose data is 15. Other text leaves the filter off.
QWidget *FrmFornitori_MovimentiCarico::Crea(QWidget *principale, const QString &argomento)
{
    auto *f = new FrmFornitori_MovimentiCarico(principale);
    bool ok = false;
    const qint64 codice = argomento.trimmed().toLongLong(&ok);
    if (ok) {
        // With both signals blocked the list is loaded once, by the call at the end. The blocked
        // handler would also have enabled the combo, so that is done by hand here.
        const QSignalBlocker a(f->ChkFiltroFornitore);
        const QSignalBlocker b(f->CmbFornitore);
        f->ChkFiltroFornitore->setChecked(true);
        f->CmbFornitore->setEnabled(true);
        f->CmbFornitore->setCurrentIndex(f->CmbFornitore->findData(codice));
    }
    f->VisualizzaMovimentiCarico();
    return f;
}

// No value means no filter: the box is unticked, or it is ticked while the combo stands at -1.
std::optional<qint64> FrmFornitori_MovimentiCarico::fornitore() const
{
    if (!ChkFiltroFornitore->isChecked() || CmbFornitore->currentIndex() < 0)
        return std::nullopt;
    return CmbFornitore->currentData().toLongLong();
}

void FrmFornitori_MovimentiCarico::VisualizzaMovimentiCarico()
{
    db::Database &db = ArchivioAperto::corrente().database();
    const auto e = MovimentiCarico::elenco(fornitore());
    DBGrid->setRowCount(0);
    auto st = db.query(e.sql, e.parametri);
    while (st.next()) {
        const int r = DBGrid->rowCount();
        DBGrid->insertRow(r);
        for (int c = 0; c < 8; ++c) {
            const QVariant v = st.value(c);
            QString testo = FUNZIONI::TestoNonNullo(v);
            // Columns 1 and 6 are dates: "2024-11-05 08:30:00" is cut to "2024-11-05" and shown as
            // 05/11/2024. Text that is not an ISO date gives an invalid QDate and so an empty
            // cell.
            if ((c == 1 || c == 6) && !v.isNull())
                testo = QDate::fromString(testo.left(10), Qt::ISODate)
                            .toString(QStringLiteral("dd/MM/yyyy"));
            else if (c == 3 && !v.isNull())
                testo = Formato::testoNumero(v.toDouble());
            DBGrid->setItem(r, c, new QTableWidgetItem(testo));
        }
    }
    LblTotale->setText(Formato::testoNumero(MovimentiCarico::totale(db, e)));
}

void FrmFornitori_MovimentiCarico::CmdStampa_Click(bool anteprima)
{
    if (DBGrid->rowCount() == 0)
        return; // an empty list prints nothing
    const auto e = MovimentiCarico::elenco(fornitore());
    LayoutTabulato layout = MovimentiCarico::layoutStampa(GLOBALI::ModoSansificio());
    auto impostazioni = Stampa::ImpostaStampa(MovimentiCarico::CodiceStampa);
    impostazioni.ModoAnteprima = anteprima;
    // The printout gets the database path, the SQL and its parameters, not the cells of the grid.
    Tabulato::CreaTabulato(
        ArchivioAperto::corrente().database().path(), e.sql, layout,
        MovimentiCarico::titolo(ChkFiltroFornitore->isChecked(), CmbFornitore->currentText()), true,
        0, true, false, false, impostazioni, e.parametri);
}

// F11 previews what the button prints. Other keys must still reach QDialog, or Esc would no longer
// close the window.
void FrmFornitori_MovimentiCarico::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F11) {
        Guardia::esegui(ModuloMovimentiCarico, QStringLiteral("F11"),
                        [this] { CmdStampa_Click(true); });
        return;
    }
    QDialog::keyPressEvent(e);
}
