/*
 * Runs the modal search dialog around the public `criteri` member. ShowForm copies `criteri` into
 * the boxes, refills the three lists from the open archive and blocks in exec(); the button's
 * handler writes the boxes back to `criteri` and sets `m_esito`, which ShowForm returns. The list
 * helpers keep each entry's code under Qt::UserRole, so the user picks by text while codes travel
 * in and out.
 */
#include "foundation/ui/FrmArchiviRicercaAvanzata.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Guardia.h"
#include "foundation/ui/CentraForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Goes null by itself when the dialog is destroyed, so `istanza` never hands out a dangling
// pointer.
QPointer<FrmArchiviRicercaAvanzata> g_istanzaAvanzata;

// A drop-down list showing two columns, the first row empty (no criterion).
QComboBox *elenco(QWidget *padre, const char *nome, const QStringList &intestazioni)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nome));
    // The model is a child of the combo box and is destroyed with it. Column 0 supplies the closed
    // box's text; column 1 shows just in the dropped list.
    auto *modello = new QStandardItemModel(0, 2, c);
    modello->setHorizontalHeaderLabels(intestazioni);
    c->setModel(modello);
    auto *vista = new QTableView(c);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->verticalHeader()->hide();
    vista->horizontalHeader()->setStretchLastSection(true);
    c->setView(vista);
    c->setMinimumWidth(260);
    return c;
}

// Row 0 stays blank, so the first entry lands on row 1: with codes A, B, C and `codice` B, the row
// count is 3 after B is appended and `scelta` becomes 2. A code not found leaves the blank row
// chosen; of duplicates, the last wins.
void riempi(QComboBox *c, const std::vector<RicercaArchivi::Voce> &voci, const QString &codice)
{
    auto *modello = static_cast<QStandardItemModel *>(c->model());
    modello->removeRows(0, modello->rowCount());
    modello->appendRow({new QStandardItem, new QStandardItem});
    int scelta = 0;
    for (const auto &v : voci) {
        auto *testo = new QStandardItem(v.testo);
        testo->setData(v.codice, Qt::UserRole);
        modello->appendRow({testo, new QStandardItem(v.secondo)});
        if (!codice.isEmpty() && FUNZIONI::TestoNonNullo(v.codice) == codice)
            scelta = modello->rowCount() - 1;
    }
    c->setCurrentIndex(scelta);
}

QString codiceScelto(const QComboBox *c)
{
    if (c->currentText().isEmpty())
        return {};
    return FUNZIONI::TestoNonNullo(c->currentData(Qt::UserRole));
}

} // namespace

FrmArchiviRicercaAvanzata *FrmArchiviRicercaAvanzata::istanza()
{
    if (!g_istanzaAvanzata) {
        // Without a parent, so that its criteria outlive any one main window.
        g_istanzaAvanzata = new FrmArchiviRicercaAvanzata;
        // Widgets must be destroyed while the application object still exists; a static pointer
        // alone would not delete the dialog at all.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit,
                         [] { delete g_istanzaAvanzata.data(); });
    }
    return g_istanzaAvanzata;
}

FrmArchiviRicercaAvanzata::FrmArchiviRicercaAvanzata(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmArchiviRicercaAvanzata"));
    setWindowTitle(QStringLiteral(" Ricerca"));
    setModal(true);
    TxtNumero = new QLineEdit(this);
    TxtNumero->setObjectName(QStringLiteral("TxtNumero"));
    TxtData = new QLineEdit(this);
    TxtData->setObjectName(QStringLiteral("TxtData"));
    // With this mask an untouched box returns "//" from text(), not an empty string.
    TxtData->setInputMask(QStringLiteral("99/99/9999"));
    const QStringList soggetti = {QStringLiteral("Ragione Sociale"), QStringLiteral("P.Iva")};
    CmbProduttore = elenco(this, "CmbProduttore",
                           {QStringLiteral("Denominazione"), QStringLiteral("Data Nascita")});
    CmbCliente = elenco(this, "CmbCliente", soggetti);
    CmbSansificio = elenco(this, "CmbSansificio", soggetti);
    CmdRicerca = new QPushButton(QStringLiteral("Ricerca"), this);
    CmdRicerca->setObjectName(QStringLiteral("CmdRicerca"));
    // Keeps Enter in one of the boxes from pressing the button, as a QDialog would otherwise
    // arrange.
    CmdRicerca->setAutoDefault(false);

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Numero"), TxtNumero);
    campi->addRow(QStringLiteral("Data"), TxtData);
    campi->addRow(QStringLiteral("Produttore"), CmbProduttore);
    campi->addRow(QStringLiteral("Cliente"), CmbCliente);
    campi->addRow(QStringLiteral("Sansificio"), CmbSansificio);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdRicerca);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addLayout(pulsanti);
    Guardia::collega(CmdRicerca, &QPushButton::clicked, this,
                     &FrmArchiviRicercaAvanzata::CmdRicerca_Click);
}

int FrmArchiviRicercaAvanzata::ShowForm(QWidget *principale)
{
    // The instance is reused: without this reset, closing with Escape after an earlier confirmed
    // search would return 1 again.
    m_esito = 2;
    TxtNumero->setText(criteri.Numero);
    TxtData->setText(FUNZIONI::DataValida(criteri.Data) ? criteri.Data : QString());
    TxtData->setCursorPosition(0);
    // The lists of the archive open now.
    db::Database &db = ArchivioAperto::corrente().database();
    // A preset code missing from this archive's list falls back to the blank row, and confirming
    // then clears that criterion.
    riempi(CmbProduttore, RicercaArchivi::Produttori(db), criteri.CodiceProduttore);
    riempi(CmbCliente, RicercaArchivi::ClientiEsterni(db), criteri.CodiceCliente);
    riempi(CmbSansificio, RicercaArchivi::Sansifici(db), criteri.CodiceSansificio);
    FUNZIONI::CentraForm(this, principale);
    exec();
    return m_esito;
}

void FrmArchiviRicercaAvanzata::CmdRicerca_Click()
{
    criteri =
        RicercaArchivi::Conferma(TxtNumero->text(), TxtData->text(), codiceScelto(CmbProduttore),
                                 codiceScelto(CmbCliente), codiceScelto(CmbSansificio));
    // accept() ends the exec() in ShowForm, which then reads this value.
    m_esito = 1;
    accept();
}
