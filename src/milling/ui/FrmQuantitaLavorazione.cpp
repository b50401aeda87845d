/*
 * Shows one month of milling day by day over a line of totals, and leads from a day to its lots. A
 * pick of month or line restarts Timer1, whose timeout reaches AggiornaMese; this fills m_righe,
 * reloads the grid model from it and writes the totals. m_righe is the shared state: grid row n is
 * m_righe[n], which is how a double click or Enter finds its date. The constructor builds the
 * widgets, then connects them, and starts the first computation last. Computing, printing and
 * listing lots do nothing unless the archive is open.
 */
#include "milling/ui/FrmQuantitaLavorazione.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/CollegamentoModificabile.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/ModelloModificabile.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/ContestoLotto.h"
#include "lots/LineeLavorazione.h"
#include "printing/ui/StampaGrigliaVista.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace QuantitaLavorazione;

namespace {

// The grid's columns after the day: caption, field and whether the user may type into it.
struct ColonnaGriglia
{
    const char *titolo;
    Campo campo;
    bool modificabile;
};

// The order here is the grid's: entry i is shown in column i + 1, since column 0 holds the day, so
// "Olio Pr." at index 2 is column 3. The footer model, AggiornaMese and CmdStampa_Click work by
// position and count on ten entries, so adding or moving one means adjusting them too.
const ColonnaGriglia ColonneValori[] = {
    {"Olive Entrate", KgOliveEntrate, false},
    {"Olive molite", KgOliveMolite, false},
    {"Olio Pr.", OlioProdotto, true},
    {"Sansa Pr.", SansaProdotta, true},
    {"KW", KWConsumati, true},
    {"Gasolio", GasolioConsumato, true},
    {"Moliture", ModelliFC, false},
    {"Acqua Pr", AcquaProdotta, false},
    {"Acqua Sc", AcquaScaricata, true},
    {"Incasso", IncassoLire, false},
};

} // namespace

FrmQuantitaLavorazione::FrmQuantitaLavorazione(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmQuantitaLavorazione"));
    setWindowTitle(QStringLiteral("Quantita in lavorazione"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *Label1 = new QLabel(QStringLiteral("Mese corrente :"), this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems(MesiStagione());
    auto *Label3 = new QLabel(QStringLiteral("Linea di Molitura :"), this);
    CmbLINEA = new QComboBox(this);
    CmbLINEA->setObjectName(QStringLiteral("CmbLINEA"));

    m_modello = new ModelloModificabile(this);
    std::vector<ModelloModificabile::Colonna> colonne{{QStringLiteral("Giorno"), false}};
    for (const auto &c : ColonneValori)
        colonne.push_back({QString::fromUtf8(c.titolo), c.modificabile});
    m_modello->setColonne(std::move(colonne));
    m_modello->setPermessi(true, false, false);
    // A typed value holds in the row shown until the month is computed again.
    m_modello->setFunzioni(
        [this] {
            // Rebuilds the rows from m_righe in the same order, which DBGrid1_DblClick needs to
            // get from a grid row back to its date.
            std::vector<RigaGriglia> righe;
            for (const RigaGiorno &r : m_righe) {
                RigaGriglia g;
                // The day of the month is unique among the rows of one month, so it serves as the
                // row's id.
                g.id = r.data.day();
                g.valori << r.Giorno;
                for (const auto &c : ColonneValori) {
                    const QString &testo = r.valori[size_t(c.campo)];
                    // Takings are put in a pattern with two decimals; an empty text stays empty
                    // instead of being turned into a number.
                    g.valori << (c.campo == IncassoLire && !testo.isEmpty()
                                     ? Formato::numero(FUNZIONI::ValoreNumerico(testo),
                                                       QStringLiteral("###,###,##0.00"))
                                     : testo);
                }
                righe.push_back(std::move(g));
            }
            return righe;
        },
        [](RigaGriglia &) { return EsitoScheda{true, {}, {}, {}, {}, {}}; },
        [](const RigaGriglia &) { return EsitoEliminazione{}; });

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_modello);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_collegamento = new CollegamentoModificabile(DBGrid1, m_modello);
    // The window opens wide enough for the eleven columns side by side, headings whole.
    DBGrid1->setMinimumWidth(Misure::larghezzaColonneGriglia(DBGrid1));

    // The month's totals, one line under the grid's columns.
    m_totali = new QStandardItemModel(1, 11, this);
    Totali = new QTableView(this);
    Totali->setObjectName(QStringLiteral("Totali"));
    Totali->setModel(m_totali);
    Totali->horizontalHeader()->hide();
    Totali->verticalHeader()->hide();
    Totali->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without focus the totals line is no stop in the Tab order.
    Totali->setFocusPolicy(Qt::NoFocus);
    Totali->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Totali->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Totali->setFixedHeight(Totali->verticalHeader()->defaultSectionSize() + 4);
    // The totals stay under their columns because each change of width in the grid is copied here,
    // while the next connection makes them follow the sideways scroll. Totali's own scroll bar is
    // hidden but still moves its contents.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, Totali,
            [this](int c, int, int larghezza) { Totali->setColumnWidth(c, larghezza); });
    connect(DBGrid1->horizontalScrollBar(), &QScrollBar::valueChanged,
            Totali->horizontalScrollBar(), &QScrollBar::setValue);

    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CmdMovimenti = Controlli::pulsante(this, "CmdMovimenti", QStringLiteral("&Movimenti"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));

    auto *scelte = new QHBoxLayout;
    scelte->addWidget(Label1);
    scelte->addWidget(Combo1);
    scelte->addSpacing(20);
    scelte->addWidget(Label3);
    scelte->addWidget(CmbLINEA);
    scelte->addStretch();
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {CMBGUIDA, CmdMovimenti, CmdStampa})
        pulsanti->addWidget(p);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(scelte);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Totali);
    layout->addLayout(pulsanti);
    resize(1000, 620);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Starting a running timer begins its 300 ms again, so a run of quick picks ends in one
    // computation for the last of them.
    Timer1->setSingleShot(true);
    Timer1->setInterval(300);
    Guardia::collega(Timer1, &QTimer::timeout, this, &FrmQuantitaLavorazione::Timer1_Timer);
    // The signal activated comes from the user's picks and not from setCurrentIndex, so filling
    // and presetting the combos below starts no computation.
    Guardia::collega(Combo1, &QComboBox::activated, this, &FrmQuantitaLavorazione::Combo1_Click);
    Guardia::collega(CmbLINEA, &QComboBox::activated, this,
                     &FrmQuantitaLavorazione::CmbLINEA_Click);
    Guardia::collega(DBGrid1, &QTableView::doubleClicked, this,
                     &FrmQuantitaLavorazione::DBGrid1_DblClick);
    Guardia::collega(CmdMovimenti, &QPushButton::clicked, this,
                     &FrmQuantitaLavorazione::DBGrid1_DblClick);
    Guardia::collega(CmdStampa, &QPushButton::clicked, this,
                     &FrmQuantitaLavorazione::CmdStampa_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(
            QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!"));
    });
    // With this window as receiver, the connection to the longer-lived archive object ends when
    // the window is destroyed.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this,
            &FrmQuantitaLavorazione::lasciaArchivio);
    DBGrid1->installEventFilter(this);
    ConvenzioniTastiera::installa(this);

    // Opening: the working date's month, all lines; the first computation runs once shown.
    const int mese = GLOBALI::stato().DataLavoro.month();
    // If no caption gives the working date's month, the combo stays on its first entry.
    for (int i = 0; i < Combo1->count(); ++i)
        if (NumeroMese(Combo1->itemText(i)) == mese)
            Combo1->setCurrentIndex(i);
    caricaLinee();
    // Called directly because no signal has fired: it turns the preset TUTTE into "*" and starts
    // Timer1 for the first computation.
    CmbLINEA_Click();
}

QWidget *FrmQuantitaLavorazione::Crea(QWidget *principale, const QString &)
{
    return new FrmQuantitaLavorazione(principale);
}

// TUTTE is added before the letters in use, so index 0 is the choice of all lines whatever the
// parameters hold.
void FrmQuantitaLavorazione::caricaLinee()
{
    CmbLINEA->clear();
    CmbLINEA->addItem(QStringLiteral("TUTTE"));
    CmbLINEA->addItems(LineeLavorazione::lettereInUso(
        LineeLavorazione::lineeInUso(ContestoParametri::corrente())));
    CmbLINEA->setCurrentIndex(0);
}

void FrmQuantitaLavorazione::Combo1_Click()
{
    Timer1->start();
}

// TUTTE is only the caption; the computation receives "*" for it, while a line's letter is passed
// on as it stands.
void FrmQuantitaLavorazione::CmbLINEA_Click()
{
    const QString scelta = CmbLINEA->currentText();
    LineaSelezionata = scelta == QLatin1String("TUTTE") ? QStringLiteral("*") : scelta;
    Timer1->start();
}

void FrmQuantitaLavorazione::Timer1_Timer()
{
    Timer1->stop();
    AggiornaMese();
}

// Both picks are read anew in each pass, so a repeated pass works on the latest month and line.
// The grid and the totals are refreshed once, after the last pass, and therefore show the same
// rows.
void FrmQuantitaLavorazione::AggiornaMese()
{
    // A pick made while the month is being computed is computed right after it.
    if (m_inAggiornamento) {
        m_daRipetere = true;
        return;
    }
    m_inAggiornamento = true;
    // The flag is cleared on every way out, including the early return below and an exception.
    // Left set, it would make each later call only note a repeat and compute nothing.
    const auto fine = qScopeGuard([this] { m_inAggiornamento = false; });
    do {
        // Cleared before computing, not after, so that a pick arriving during this pass is kept
        // and leads to another one.
        m_daRipetere = false;
        if (!ArchivioAperto::corrente().aperto())
            return;
        db::Database &db = ArchivioAperto::corrente().database();
        m_righe = QuantitaLavorazione::AggiornaMese(db, Combo1->currentText(), LineaSelezionata,
                                                    LeggiImpostazioni(db));
    } while (m_daRipetere);
    m_modello->ricarica();
    const auto totali = QuantitaLavorazione::Totali(m_righe);
    // Cell 0 of the totals line stays empty under the day; total c goes to column c + 1.
    for (int c = 0; c < 10; ++c)
        m_totali->setItem(0, c + 1, new QStandardItem(totali[size_t(c)]));
    // The resize signal reports only changes, so the widths the columns already have are copied
    // here.
    for (int c = 0; c < m_modello->columnCount(); ++c)
        Totali->setColumnWidth(c, DBGrid1->columnWidth(c));
}

// Until the first computation the cells hold no items, and the result is an empty text.
QString FrmQuantitaLavorazione::totale(int colonna) const
{
    return m_totali->data(m_totali->index(0, colonna)).toString();
}

// Serves the double click, the Movimenti button and, through eventFilter, the Enter key. The day's
// lots are put into the lot context first; FrmMovimenti opens only when that succeeds, under the
// same parent as this window.
void FrmQuantitaLavorazione::DBGrid1_DblClick()
{
    // Without a current day there is no date to list.
    const QModelIndex corrente = DBGrid1->currentIndex();
    if (!corrente.isValid() || corrente.row() >= m_righe.size())
        return;
    ContestoLotto *contesto = ContestoLotto::corrente();
    if (!ArchivioAperto::corrente().aperto() || !contesto)
        return;
    if (!ImpostaLottiDelGiorno(ArchivioAperto::corrente().database(), m_righe[corrente.row()].data,
                               *contesto, Messaggi::corrente()))
        return;
    ComandiFinestre::apri(QStringLiteral("FrmMovimenti"), parentWidget());
}

void FrmQuantitaLavorazione::CmdStampa_Click()
{
    if (!ArchivioAperto::corrente().aperto())
        return;
    // The leading empty text stands for the day column, so the list has eleven entries, one for
    // each column of the model.
    QStringList totali{QString()};
    for (int c = 1; c <= 10; ++c)
        totali << totale(c);
    StampaGrigliaVista::Anteprima(
        this, StampaGrigliaVista::DaModello(
                  *m_modello,
                  IntestazioneStampa(ArchivioAperto::corrente().database(), Combo1->currentText()),
                  totali));
}

bool FrmQuantitaLavorazione::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Enter on the grid lists the current day's lots; while a cell is typed into, its editor
    // has the keys.
    if (oggetto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            Guardia::esegui(objectName(), QStringLiteral("Form_KeyPress"),
                            [this] { DBGrid1_DblClick(); });
            // Returning true ends the key press here, so the table does not handle the same Enter
            // a second time.
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

// The timer is stopped first, so that a pick still waiting for its 300 ms cannot start a
// computation on the archive being closed.
void FrmQuantitaLavorazione::lasciaArchivio()
{
    // The month belongs to the archive that is closing.
    Timer1->stop();
    close();
}
