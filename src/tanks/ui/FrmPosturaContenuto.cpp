/*
 * Shows the movements ledger of one tank for one kind of movement, in a modal window with a date
 * range and a printout. Apri loads the ledger with Carica before it runs the window. The headings
 * and totals are then taken from the opened pages, which pass to a table model that reads rows
 * from the database block by block as the grid asks for them. Applying a period narrows the range
 * of ledger places the model exposes and is remembered, so that printing covers the same range.
 * When the archive signals that it is closing, the model drops its database pointer and the window
 * ends.
 */
#include "tanks/ui/FrmPosturaContenuto.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <iterator>
#include <list>

namespace {

using Controlli::pulsante;

QLabel *etichetta(QWidget *padre, const char *nome)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// Keeps the first ten characters, so "2024-03-05 00:00:00" is parsed as "2024-03-05" and the time
// is dropped. Text that is not an ISO date is shown as it stands instead of as an empty cell.
QString testoData(const QVariant &v)
{
    const QDate d = QDate::fromString(FUNZIONI::TestoNonNullo(v).left(10), Qt::ISODate);
    return d.isValid() ? Formato::data(d) : FUNZIONI::TestoNonNullo(v);
}

} // namespace

// The grid's rows: the places `inizio` to `fine` of the ledger, built a block at a time as they
// are shown and kept for the last few blocks, so that scrolling a season's ledger holds only
// what is on screen.
class ModelloRegistroPostura : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Takes a new ledger and exposes all of it. The database is borrowed, not owned, and has to
    // stay open until lascia() or the next imposta(). The cached blocks go because their numbers
    // refer to places in the previous ledger.
    void imposta(db::Database *db, RegistroPostura::Pagine pagine)
    {
        beginResetModel();
        m_db = db;
        m_pagine = std::move(pagine);
        m_inizio = 0;
        m_fine = m_pagine.righe();
        m_blocchi.clear();
        endResetModel();
    }
    // Exposes the places from `inizio` up to but not including `fine`. The cached blocks stay
    // usable, since they are numbered by place in the whole ledger and not by visible row.
    void mostra(int inizio, int fine)
    {
        beginResetModel();
        m_inizio = inizio;
        m_fine = fine;
        endResetModel();
    }
    // Detaches the grid from the database. With no rows, no blocks and a null pointer, a later
    // repaint has nothing to show and riga() cannot start another read.
    void lascia()
    {
        beginResetModel();
        m_db = nullptr;
        m_inizio = m_fine = 0;
        m_blocchi.clear();
        endResetModel();
    }
    const RegistroPostura::Pagine &pagine() const { return m_pagine; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The range is half-open: places 10 to 25 give 15 rows, the last being place 24. A valid
        // parent has no children because the table is flat.
        return parent.isValid() ? 0 : m_fine - m_inizio;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(std::size(Intestazioni));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Row numbers count from 1 within the range shown, so they start again when a period is
        // applied.
        if (orientation == Qt::Vertical)
            return section + 1;
        return section < columnCount() ? QString::fromUtf8(Intestazioni[section]) : QVariant();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole)
            return {};
        // Turns the visible row into a ledger place: with m_inizio at 10, row 3 is place 13. The
        // pointer leads into the cache and is used at once, because a later call may evict its
        // block.
        const RegistroPostura::Movimento *m = riga(m_inizio + index.row());
        // A row another workstation removed after the ledger was opened shows empty.
        if (!m || m->TipoMov.isEmpty())
            return {};
        switch (index.column()) {
        case 0:
            return testoData(m->Data);
        case 1:
            return m->TipoMov;
        case 2:
            return m->Note;
        case 3:
            return m->ProdCliFor;
        case 4:
            return QString();
        case 5:
            return m->Lotto;
        case 6:
            // A movement fills either the incoming or the outgoing column. The other gets an
            // invalid QVariant, which leaves the cell blank where a number would show 0.
            return m->carico ? QVariant(m->Carico) : QVariant();
        case 7:
            return m->carico ? QVariant() : QVariant(m->Scarico);
        case 8:
            return m->Quantita;
        default:
            return {};
        }
    }

private:
    // The order is shared with the column numbers in data() and with the sample texts in
    // FrmPosturaContenuto::mostra(). A column added or moved here has to change in all three.
    static constexpr const char *Intestazioni[] = {"Data",         "Tipo Mov",    "Note",
                                                   "Soggetto",     "Terreno",     "Lotto",
                                                   "Entrata (Kg)", "Uscita (Kg)", "Giacenza (Kg)"};
    static constexpr int Blocco = 64;
    // With 64 rows to a block, at most 1024 rows are held at a time.
    static constexpr size_t BlocchiTenuti = 16;

    // Finds a row through the cache, reading its block on a miss. Place 130 falls in block 2,
    // which starts at place 128, so it is element 2 of that block. Returns null when the block has
    // to be read but the database has been let go, or when the block came back too short to reach
    // the place.
    const RegistroPostura::Movimento *riga(int posto) const
    {
        const int blocco = posto / Blocco;
        auto b = std::find_if(m_blocchi.begin(), m_blocchi.end(),
                              [blocco](const auto &x) { return x.first == blocco; });
        if (b == m_blocchi.end()) {
            if (!m_db)
                return nullptr;
            m_blocchi.emplace_front(blocco, m_pagine.Leggi(*m_db, blocco * Blocco, Blocco));
            // The block just read is at the front, so dropping the last one never removes the
            // block about to be used.
            if (m_blocchi.size() > BlocchiTenuti)
                m_blocchi.pop_back();
            b = m_blocchi.begin();
        } else if (b != m_blocchi.begin()) {
            // Moves the block to the front without copying its rows, which keeps the list in order
            // of use and makes the back the right end to evict from.
            m_blocchi.splice(m_blocchi.begin(), m_blocchi, b);
            b = m_blocchi.begin();
        }
        const size_t i = size_t(posto - blocco * Blocco);
        return i < b->second.size() ? &b->second[i] : nullptr;
    }

    db::Database *m_db = nullptr;
    RegistroPostura::Pagine m_pagine;
    int m_inizio = 0;
    int m_fine = 0;
    // The blocks read, by number, the most recently used first.
    mutable std::list<std::pair<int, std::vector<RegistroPostura::Movimento>>> m_blocchi;
};

FrmPosturaContenuto::FrmPosturaContenuto(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPosturaContenuto"));
    setWindowTitle(QStringLiteral(" Movimenti"));

    LblPostura = etichetta(this, "LblPostura");
    LblContenutoIniziale = etichetta(this, "LblContenutoIniziale");
    TxtDataFrom = Controlli::casellaData(this, "TxtDataFrom");
    TxtDataTO = Controlli::casellaData(this, "TxtDataTO");
    // Both ends of the period start at the working date, but nothing is filtered until the period
    // is applied: the window opens on the whole ledger.
    TxtDataFrom->setText(Formato::data(GLOBALI::stato().DataLavoro));
    TxtDataTO->setText(Formato::data(GLOBALI::stato().DataLavoro));
    CmdApplica = pulsante(this, "CmdApplica", QStringLiteral("Applica"));
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi "));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    // The grid is the model's parent and deletes it with itself.
    m_modello = new ModelloRegistroPostura(DBGrid1);
    DBGrid1->setModel(m_modello);
    LblTotEntrata = etichetta(this, "LblTotEntrata");
    LblTotUscita = etichetta(this, "LblTotUscita");

    auto *intestazione = new QHBoxLayout;
    intestazione->addWidget(new QLabel(QStringLiteral("Postura:"), this));
    intestazione->addWidget(LblPostura);
    intestazione->addSpacing(30);
    intestazione->addWidget(new QLabel(QStringLiteral("Contenuto Iniziale:"), this));
    intestazione->addWidget(LblContenutoIniziale);
    intestazione->addStretch();
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Dalla data :"), this));
    periodo->addWidget(TxtDataFrom);
    periodo->addWidget(new QLabel(QStringLiteral("alla data :"), this));
    periodo->addWidget(TxtDataTO);
    periodo->addWidget(CmdApplica);
    periodo->addStretch();
    auto *piede = new QHBoxLayout;
    piede->addStretch();
    piede->addWidget(new QLabel(QStringLiteral("Entrata (Kg)"), this));
    piede->addWidget(LblTotEntrata);
    piede->addSpacing(20);
    piede->addWidget(new QLabel(QStringLiteral("Uscita (Kg)"), this));
    piede->addWidget(LblTotUscita);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdStampa);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(intestazione);
    layout->addLayout(periodo);
    layout->addWidget(DBGrid1);
    layout->addLayout(piede);
    layout->addLayout(pulsanti);
    resize(1000, 560);

    Guardia::collega(CmdApplica, &QPushButton::clicked, this,
                     &FrmPosturaContenuto::CmdApplica_Click);
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, &FrmPosturaContenuto::CmdStampa_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &FrmPosturaContenuto::CmdChiudi_Click);
    // The window can still be open when the archive closes, and its model holds a pointer to that
    // archive's database.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this,
            &FrmPosturaContenuto::lasciaArchivio);
    ConvenzioniTastiera::installa(this);
}

// The window lives on the stack and is gone when Apri returns, which is after the user closes it.
// Carica comes first so that the grid is filled before the window appears.
void FrmPosturaContenuto::Apri(QWidget *parent, qint32 idPostura, RegistroPostura::Genere genere)
{
    FrmPosturaContenuto finestra(parent);
    finestra.Carica(idPostura, genere);
    FUNZIONI::CentraForm(&finestra);
    finestra.Visualizza();
}

// Translates the kind chosen in the tank window into the ledger's own kind. The two enumerations
// are separate and some names differ, such as TransfCarico and TrasferimentoCarico, so the match
// is spelled out. A value with no case here opens the ledger of all kinds.
void FrmPosturaContenuto::ApriVoce(QWidget *parent, qint32 idPostura, MovimentiPostura::Voce voce)
{
    using G = RegistroPostura::Genere;
    using V = MovimentiPostura::Voce;
    G genere = G::Tutti;
    switch (voce) {
    case V::Tutti:
        genere = G::Tutti;
        break;
    case V::OliveProprie:
        genere = G::OliveProprie;
        break;
    case V::OliveAcquistate:
        genere = G::OliveAcquistate;
        break;
    case V::AcquistatoProduttori:
        genere = G::AcquistatoProduttori;
        break;
    case V::AcquistatoDaTerzi:
        genere = G::AcquistatoDaTerzi;
        break;
    case V::CaricatoCDeposito:
        genere = G::CaricatoCDeposito;
        break;
    case V::Molenda:
        genere = G::Molenda;
        break;
    case V::TransfCarico:
        genere = G::TrasferimentoCarico;
        break;
    case V::ScaricatoCDeposito:
        genere = G::ScaricatoCDeposito;
        break;
    case V::Venduto:
        genere = G::Venduto;
        break;
    case V::TransfScarico:
        genere = G::TrasferimentoScarico;
        break;
    }
    Apri(parent, idPostura, genere);
}

void FrmPosturaContenuto::Carica(qint32 idPostura, RegistroPostura::Genere genere)
{
    db::Database &db = ArchivioAperto::corrente().database();
    m_idPostura = idPostura;
    m_genere = genere;
    // A new ledger starts without a period, so a printout made before one is applied covers all of
    // it.
    m_periodo.reset();
    RegistroPostura::Pagine pagine =
        RegistroPostura::Pagine::Apri(db, idPostura, genere, Messaggi::corrente());
    LblPostura->setText(pagine.Postura());
    LblContenutoIniziale->setText(pagine.ContenutoIniziale());
    LblTotEntrata->setText(QString::number(pagine.TotaleEntrata()));
    LblTotUscita->setText(QString::number(pagine.TotaleUscita()));
    // The count and the labels above are taken before the pages are moved into the model, as
    // `pagine` is not to be read afterwards.
    const int righe = pagine.righe();
    m_modello->imposta(&db, std::move(pagine));
    mostra(0, righe);
}

void FrmPosturaContenuto::Visualizza()
{
    exec();
}

void FrmPosturaContenuto::mostra(int inizio, int fine)
{
    m_modello->mostra(inizio, fine);
    // Resetting the model clears the selection, so the first row is selected again each time. An
    // empty range has no row to select.
    if (fine > inizio)
        DBGrid1->selectRow(0);
    // Each column as wide as its heading and its longest expected text: a date, the longest
    // kind of movement, a name, a lot number, quantities in kilograms.
    const QString campioni[] = {
        QStringLiteral("00/00/0000"),      QStringLiteral("OLIO ACQUISTATO DAI PRODUTTORI"),
        QStringLiteral("NNNNNNNNNNNNNNN"), QStringLiteral("NNNNNNNNNNNNNNNNNNNNNNNN"),
        QStringLiteral("NNNNNNNNNN"),      QStringLiteral("000000"),
        QStringLiteral("0000000"),         QStringLiteral("0000000"),
        QStringLiteral("0000000")};
    // The samples are matched to the columns by position, and the loop stops at the shorter of the
    // two.
    const int colonne = DBGrid1->model() ? DBGrid1->model()->columnCount() : 0;
    for (int c = 0; c < colonne && c < int(std::size(campioni)); ++c)
        Misure::adattaColonna(DBGrid1, c, campioni[c]);
}

void FrmPosturaContenuto::CmdApplica_Click()
{
    const QString dal = TxtDataFrom->text();
    const QString al = TxtDataTO->text();
    const QString errore =
        RegistroPostura::ControlloPeriodo(dal, al, ContestoParametri::corrente());
    // An empty text means the period is acceptable. Otherwise the message is shown and the rows
    // and the period applied before stay as they were.
    if (!errore.isEmpty()) {
        Messaggi::corrente().informazione(errore);
        return;
    }
    // The balances and footers stay those of the whole ledger.
    m_periodo = std::pair{Formato::leggiData(dal), Formato::leggiData(al)};
    // The period becomes a range of places in the ledger already opened, so applying another one
    // does not open the ledger again. Equal ends give an empty grid.
    const auto [inizio, fine] = m_modello->pagine().Periodo(m_periodo->first, m_periodo->second);
    mostra(inizio, fine);
}

void FrmPosturaContenuto::CmdStampa_Click()
{
    // The listing reads what the grid shows from the work table, built whole for it.
    db::Database &db = ArchivioAperto::corrente().database();
    // The table has to be written before the listing is created, because the query passed to it
    // reads from there. The period used is the one last applied, not dates typed since.
    RegistroPostura::Scrivi(db, m_idPostura, m_genere);
    const QString sql = m_periodo
                            ? RegistroPostura::SqlPeriodo(db, m_periodo->first, m_periodo->second)
                            : RegistroPostura::SqlElenco();
    const auto impostazioni = Stampa::ImpostaStampa(QStringLiteral("CAT1:ELENCO_POSTURE"));
    LayoutTabulato layout = RegistroPostura::LayoutStampa();
    Tabulato::CreaTabulato(
        GLOBALI::stato().PercorsoArchivi + GLOBALI::stato().ArchivioCampagna, sql, layout,
        RegistroPostura::TitoloStampa(LblPostura->text(), LblContenutoIniziale->text()), true, 0,
        true, true, true, impostazioni);
}

void FrmPosturaContenuto::CmdChiudi_Click()
{
    QDialog::done(QDialog::Accepted);
}

// The model lets go before the window ends, so the grid cannot ask for rows while closing. Ending
// the dialog also ends the exec() in Visualizza, and control returns to whoever opened the window.
void FrmPosturaContenuto::lasciaArchivio()
{
    m_modello->lascia();
    QDialog::done(QDialog::Rejected);
}
