/*
 * Builds the movement ledger of one tank in two ways that must agree row for row. The whole way
 * runs the loaders of a kind, sorts their rows by date, carries a running balance from the opening
 * stock and replaces the contents of the connection's TEMP table, which the listing queries then
 * read. The paged way first adds up rows and kilograms by day, then builds only the days a page
 * touches, each starting from the balance stored for it. Both share the tank header, the rounded
 * opening balance and the loaders. The listing queries depend on a ledger having been written
 * earlier on the same connection.
 */
#include "tanks/RegistroPostura.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/TabelleTemporanee.h"
#include "tanks/RegistroPostura_Fonti.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>

namespace RegistroPostura {

namespace {

// The order matters to LayoutStampa, which marks totals by position in this list: Carico is field
// 6 and Scarico field 7, from 0. Terreno is selected although scrivi does not fill it.
const QString Campi =
    QStringLiteral("Data, TipoMov, Note, ProdCliFor, Terreno, Lotto, Carico, Scarico, Quantita");

// The work table of this connection, with the fields the archive declares for it; made once
// per connection (a TEMP table lasts as long as the connection).
void preparaTabella(db::Database &db)
{
    // The text is made once for the program, but it is executed on each call because every
    // connection has a TEMP table of its own.
    static const QString crea = TabelleTemporanee::istruzione(QStringLiteral("TEMP_MovPostura"));
    db.execute(crea);
}

// Rows of the same date keep the order of adding; rows without a date come first. The dates
// are taken out once and their places sorted, then each movement is moved to its place.
void ordina(std::vector<Movimento> &movimenti)
{
    struct Chiave
    {
        // False for a movement without a date; `giorno` then plays no part in the comparison.
        bool data;
        // Compared as text, which gives date order because the days are written "yyyy-mm-dd".
        QString giorno;
        size_t posto;
    };
    std::vector<Chiave> chiavi;
    chiavi.reserve(movimenti.size());
    for (size_t i = 0; i < movimenti.size(); ++i)
        chiavi.push_back({!movimenti[i].Data.isNull(), movimenti[i].Data.toString(), i});
    std::stable_sort(chiavi.begin(), chiavi.end(), [](const Chiave &a, const Chiave &b) {
        // Two rows without a date compare as equal, so the stable sort leaves them as they were
        // added; one without a date goes before one that has it.
        if (!a.data || !b.data)
            return !a.data && b.data;
        return a.giorno < b.giorno;
    });
    // The movements are put in their places by following each cycle of the order, in place:
    // a second ledger as large as the first would be allocated and freed on every load.
    std::vector<size_t> da(chiavi.size());
    // `da[i]` is the place from which the movement that belongs at place i must come. With da =
    // {2, 0, 1}, the movement now at 2 goes to 0, the one at 0 goes to 1 and the one at 1 goes to
    // 2.
    for (size_t i = 0; i < chiavi.size(); ++i)
        da[i] = chiavi[i].posto;
    for (size_t inizio = 0; inizio < da.size(); ++inizio) {
        // True for a movement that was already in place and for one settled by an earlier cycle,
        // since each filled place is marked with da[qui] = qui. Without those marks a cycle would
        // be turned again.
        if (da[inizio] == inizio)
            continue;
        // Set aside because the next move overwrites this place. For da = {2, 0, 1} the loop fills
        // place 0 from 2, then 2 from 1, and stops at place 1, which receives the movement kept
        // here.
        Movimento tenuto = std::move(movimenti[inizio]);
        size_t qui = inizio;
        while (da[qui] != inizio) {
            movimenti[qui] = std::move(movimenti[da[qui]]);
            // Read before the place is marked as settled, or the way to the next place of the
            // cycle would be lost.
            const size_t prossimo = da[qui];
            da[qui] = qui;
            qui = prossimo;
        }
        movimenti[qui] = std::move(tenuto);
        da[qui] = qui;
    }
}

// The side the row is not on becomes Null rather than 0, so a load of 0 kg still shows 0 under
// Carico and nothing under Scarico.
QVariant quantita(qint32 kg, bool lato)
{
    return lato ? QVariant(kg) : QVariant();
}

// Empties the work table and writes the ledger into it. Only the TEMP table is written, so the
// transaction takes no lock on the archive.
void scrivi(db::Database &db, const Registro &r)
{
    // The table must exist before the DELETE below. For a tank that was not found the ledger has
    // no rows, and the call simply leaves the table empty.
    preparaTabella(db);
    db::Transaction tx(db, db::Database::TransactionMode::Deferred);
    db.execute(QStringLiteral("DELETE FROM temp.TEMP_MovPostura"));
    // The fifteen columns and the `valori` array below go together by position: a column added or
    // moved here must be added or moved there too.
    const QString inserisci = QStringLiteral(
        "INSERT INTO temp.TEMP_MovPostura (ID, Data, Ora, TipoMov, Note, ProdCliFor, "
        "IDProdCliFor, Lotto, IDMov, IDDocumento, IDPostura, Postura, Quantita, Carico, Scarico) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    {
        // One statement for every row, run again with the row's values.
        std::optional<db::Statement> st;
        for (const Movimento &m : r.movimenti) {
            const QVariant valori[] = {m.ID,
                                       m.Data,
                                       m.Ora,
                                       m.TipoMov,
                                       m.Note,
                                       m.ProdCliFor,
                                       m.IDProdCliFor,
                                       m.Lotto,
                                       m.IDMov,
                                       m.IDDocumento,
                                       m.IDPostura,
                                       r.Postura,
                                       m.Quantita,
                                       quantita(m.Carico, m.carico),
                                       quantita(m.Scarico, !m.carico)};
            // The first row creates the statement with its values and runs it with next(); later
            // rows only bind and run again. An empty ledger prepares nothing.
            if (st) {
                st->esegui(valori, std::size(valori));
            } else {
                st.emplace(db, inserisci, QVariantList(std::begin(valori), std::end(valori)));
                st->next();
            }
        }
    }
    // The insert statement has already been destroyed at the end of the block above, so none is
    // open when the transaction closes.
    tx.commit();
}

// The tank's header: its description and opening stock.
struct Testata
{
    bool trovata = false;
    QString postura;
    // Kept as stored, because two things are derived from it: the text shown in the header and the
    // rounded number the balance starts from.
    QVariant esistenza;
    QString contenutoIniziale;
};

// When no tank has the ID, `trovata` stays false and the other fields stay empty, so callers test
// it before using them.
Testata leggiTestata(db::Database &db, qint32 id)
{
    Testata t;
    {
        db::Statement st(
            db, QStringLiteral("SELECT Descrizione, EsistenzaI FROM Posture WHERE ID = ?"), {id});
        if (st.next()) {
            t.trovata = true;
            t.postura = FUNZIONI::TestoNonNullo(st.value(0));
            t.esistenza = st.value(1);
        }
    }
    if (t.trovata)
        t.contenutoIniziale = (t.esistenza.typeId() == QMetaType::Double
                                   ? Formato::testoNumero(t.esistenza.toDouble())
                                   : FUNZIONI::TestoNonNullo(t.esistenza)) +
                              QStringLiteral(" Kg");
    return t;
}

// The balance before the first movement: the opening stock in whole kilograms.
qint64 saldoIniziale(const Testata &t)
{
    // Rounded to no decimals because movements are whole kilograms. The whole ledger and the pages
    // both start here, so their balances cannot drift apart.
    return qint64(Formato::arrotonda(FUNZIONI::ValoreNumerico(t.esistenza), 0));
}

// The loaders of a kind, in the order they add their rows.
void caricaGenere(Fonti::Contesto &c, Genere genere)
{
    using namespace Fonti;
    // The order under Tutti decides the order of rows on the same day, since ordina keeps the
    // order of adding. OlioConfezionato runs only there: no single kind asks for it.
    switch (genere) {
    case Genere::Tutti:
        for (auto *caricatore :
             {&OlioAcquistatoDaProduttori, &OlioAcquistatoDaTerzi, &OlioDaOliveProprie,
              &OlioDaOliveAcquistate, &OlioCaricatoInCDeposito, &OlioScaricatoDaCDeposito,
              &OlioDaMolenda, &OlioTrasferimentoCarico, &OlioTrasferimentoScarico,
              &OlioConfezionato, &OlioVenduto})
            caricatore(c);
        break;
    case Genere::AcquistatoProduttori:
        OlioAcquistatoDaProduttori(c);
        break;
    case Genere::AcquistatoDaTerzi:
        OlioAcquistatoDaTerzi(c);
        break;
    case Genere::OliveProprie:
        OlioDaOliveProprie(c);
        break;
    case Genere::OliveAcquistate:
        OlioDaOliveAcquistate(c);
        break;
    case Genere::CaricatoCDeposito:
        OlioCaricatoInCDeposito(c);
        break;
    case Genere::ScaricatoCDeposito:
        OlioScaricatoDaCDeposito(c);
        break;
    case Genere::Molenda:
        OlioDaMolenda(c);
        break;
    case Genere::TrasferimentoCarico:
        OlioTrasferimentoCarico(c);
        break;
    case Genere::TrasferimentoScarico:
        OlioTrasferimentoScarico(c);
        break;
    case Genere::Venduto:
        OlioVenduto(c);
        break;
    }
}

// The passes the loaders of a kind read, in their order.
std::vector<Fonti::Passo> passi(Genere genere)
{
    using namespace Fonti;
    // Must name the passes that caricaGenere's loaders read for the same kind. Pagine::Apri counts
    // rows from this list while Pagine::Leggi builds them with the loaders, so a pass missing here
    // would put places and balances out of step.
    switch (genere) {
    case Genere::Tutti: {
        std::vector<Passo> tutti;
        // Takes the passes in the numeric order of the enumeration, which therefore has to follow
        // the order of the loaders.
        for (int p = 0; p < NumeroPassi; ++p)
            tutti.push_back(Passo(p));
        return tutti;
    }
    case Genere::AcquistatoProduttori:
        return {PassoDocAcquisto, PassoRicevuteAcquisto};
    case Genere::AcquistatoDaTerzi:
        return {PassoAcquistoTerzi};
    case Genere::OliveProprie:
        return {PassoOliveProprie};
    case Genere::OliveAcquistate:
        return {PassoOliveAcquistate};
    case Genere::CaricatoCDeposito:
        return {PassoCaricoCDeposito};
    case Genere::ScaricatoCDeposito:
        return {PassoScaricoCDeposito, PassoScaricoCDepositoRiportato};
    case Genere::Molenda:
        return {PassoMolenda};
    case Genere::TrasferimentoCarico:
        return {PassoTrasferimentoCarico};
    case Genere::TrasferimentoScarico:
        return {PassoTrasferimentoScarico};
    case Genere::Venduto:
        return {PassoDdtVendita, PassoFatturaVendita};
    }
    return {};
}

// Whether `passi` read the lots of `Movimenti`.
bool leggeLotti(const std::vector<Fonti::Passo> &passi)
{
    return std::any_of(passi.begin(), passi.end(), [](Fonti::Passo p) {
        // A range test on the enumeration's values: the passes that read lots must stay next to
        // each other, from PassoOliveProprie to PassoMolenda.
        return p >= Fonti::PassoOliveProprie && p <= Fonti::PassoMolenda;
    });
}

// Whether the lots' sums of `passi` may leave their producer out: no two producers share a code.
bool soggettiUnici(db::Database &db, const std::vector<Fonti::Passo> &passi)
{
    // The query runs only when some pass reads lots; for the other kinds the answer is false
    // without touching the archive.
    return leggeLotti(passi) && db.scalar(Fonti::SqlSoggettiUnici()).toBool();
}

// The whole ledger, in order, balances and footers computed; `messaggi` null: nothing is told.
Registro costruisci(db::Database &db, qint32 id, Genere genere, Messaggi *messaggi)
{
    Registro r;
    const Testata t = leggiTestata(db, id);
    if (!t.trovata)
        return r;
    r.trovata = true;
    r.Postura = t.postura;
    r.ContenutoIniziale = t.contenutoIniziale;

    // The loaders add their rows straight into `r.movimenti` through this context, so the tank's
    // name must be set before it is made.
    Fonti::Contesto c{db, id, r.Postura, messaggi, r.movimenti};
    caricaGenere(c, genere);

    // The running balance starts from the opening stock, which is not a row.
    ordina(r.movimenti);
    // Balances are computed only after sorting, since each depends on the rows before it. With an
    // opening stock of 100, a load of 50 and an unload of 30 the balances are 150 and 120, while
    // the totals are 50 and 30: the opening stock enters neither.
    qint64 saldo = saldoIniziale(t);
    for (Movimento &m : r.movimenti) {
        saldo += qint64(m.Carico) - qint64(m.Scarico);
        m.Quantita = saldo;
        r.TotaleEntrata += m.Carico;
        r.TotaleUscita += m.Scarico;
    }
    return r;
}

} // namespace

// The work table is written even when the tank is missing, which empties it of the previous
// ledger, and only then is the error told.
Registro Carica(db::Database &db, qint32 id, Genere genere, Messaggi &messaggi)
{
    const Registro r = costruisci(db, id, genere, &messaggi);
    scrivi(db, r);
    if (!r.trovata)
        messaggi.mostra({QStringLiteral("Errore postura non trovata")});
    return r;
}

void Scrivi(db::Database &db, qint32 id, Genere genere)
{
    // The null pointer keeps the build silent; a missing tank just leaves the work table empty.
    scrivi(db, costruisci(db, id, genere, nullptr));
}

// The index made by Apri and then only read: for each day, what the loaders must read, where its
// rows begin and the balance they start from. Copies of a Pagine share one index.
struct Pagine::Giorni
{
    struct Giorno
    {
        // The restriction handed to the loaders, so that they read this day alone, with one entry
        // for each pass.
        Fonti::Giorno passi;
        int inizio = 0;        // the place of its first row in the ledger
        int righe = 0;         // its rows
        qint64 saldoPrima = 0; // the balance before its first row
    };
    std::vector<Giorno> giorni; // rows without a date first, then by day
};

Pagine Pagine::Apri(db::Database &db, qint32 id, Genere genere, Messaggi &messaggi)
{
    using namespace Fonti;
    Pagine p;
    p.m_id = id;
    p.m_genere = genere;
    auto giorni = std::make_shared<Giorni>();
    // Both pointers hold the same object: the days added below through `giorni` are seen through
    // the read-only `m_giorni`. For a missing tank it stays an empty list, from which Leggi
    // returns no rows.
    p.m_giorni = giorni;
    const Testata t = leggiTestata(db, id);
    if (!t.trovata) {
        messaggi.mostra({QStringLiteral("Errore postura non trovata")});
        return p;
    }
    p.m_trovata = true;
    p.m_postura = t.postura;
    p.m_contenutoIniziale = t.contenutoIniziale;
    const std::vector<Passo> elenco = passi(genere);

    // The rows the loaders leave out or cannot tie to what they name, told in the loaders' order
    // once each pass has been read to its end.
    for (Passo passo : elenco) {
        // An empty text means that the pass has no messages to give.
        const QString sql = SqlAvvisi(passo);
        if (sql.isEmpty())
            continue;
        std::vector<std::pair<qint64, QString>> avvisi;
        {
            // The messages are gathered first and shown after this statement is closed, so that no
            // read stays open on the archive while the clerk looks at one.
            db::Statement st(db, sql, {id});
            while (st.next())
                avvisi.emplace_back(st.value(1).toLongLong(), st.value(0).toString());
        }
        // Column 1 of the query gives the order within a pass; messages with the same number keep
        // the order in which they were read.
        std::stable_sort(avvisi.begin(), avvisi.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[rowid, testo] : avvisi)
            messaggi.mostra({testo});
    }

    // Each day's rows and kilograms of each pass, with the stored date values that fall on it.
    struct Somma
    {
        int righe = 0;
        qint64 kg = 0;
        QStringList valori;
        bool nullo = false;
        bool tutti = false;
    };
    // The map's key order is the ledger's order: empty text, for rows without a date, comes first
    // and the days follow by date, as ordina puts them.
    std::map<QString, std::array<Somma, NumeroPassi>> perGiorno;
    const auto &riepiloghi = Riepiloghi(soggettiUnici(db, elenco));
    for (Passo passo : elenco) {
        db::Statement st(db, riepiloghi[passo].sql, {id});
        while (st.next()) {
            const QVariant data = st.value(0);
            // Several summary rows can fall on the same day and pass, so the counts and kilograms
            // are added up, not assigned.
            Somma &s = perGiorno[GiornoDi(data).toString()][size_t(passo)];
            s.righe += int(st.value(1).toLongLong());
            s.kg += ChiliRiepilogo(st.value(2), st.value(3));
            // The stored date is remembered in the form it was found: Null as a flag, text as the
            // exact value, and a value of another type only through `tutti`.
            if (data.isNull())
                s.nullo = true;
            else if (data.typeId() == QMetaType::QString)
                s.valori << data.toString();
            else
                s.tutti = true;
        }
    }

    qint64 saldo = saldoIniziale(t);
    int inizio = 0;
    // Each day records its start before its own rows are counted. With an opening stock of 1000
    // and a first day of 3 rows, 200 kg in and 50 kg out, the first day has inizio 0 and
    // saldoPrima 1000, the second inizio 3 and saldoPrima 1150.
    for (auto &[giorno, somme] : perGiorno) {
        Giorni::Giorno g;
        g.passi.giorno = giorno;
        g.inizio = inizio;
        g.saldoPrima = saldo;
        // `k` is the numeric value of a pass and indexes the sums, the day's entries and the
        // summaries alike.
        for (size_t k = 0; k < somme.size(); ++k) {
            Somma &s = somme[k];
            // The entry of a pass without rows on this day is left untouched, so IstruzioniPagina
            // can pass over it.
            if (s.righe == 0)
                continue;
            GiornoPasso &gp = g.passi.passi[k];
            gp.leggi = true;
            gp.tutti = s.tutti;
            gp.nullo = s.nullo;
            // The same date text may have come from more than one summary row; one mention is
            // enough.
            s.valori.removeDuplicates();
            gp.valori = QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(s.valori)).toJson(QJsonDocument::Compact));
            g.righe += s.righe;
            // The side belongs to the pass, not to the row: all the kilograms of a pass either
            // enter or leave.
            if (riepiloghi[k].carico) {
                saldo += s.kg;
                p.m_entrata += s.kg;
            } else {
                saldo -= s.kg;
                p.m_uscita += s.kg;
            }
        }
        inizio += g.righe;
        giorni->giorni.push_back(std::move(g));
    }
    p.m_righe = inizio;
    return p;
}

// Finds the day holding place `da`, then rebuilds whole days until the page is full. The balances
// are recomputed on each call from the day's stored start, so pages can be read in any order.
std::vector<Movimento> Pagine::Leggi(db::Database &db, int da, int quante) const
{
    std::vector<Movimento> pagina;
    if (!m_giorni || da < 0 || quante <= 0)
        return pagina;
    const auto &giorni = m_giorni->giorni;
    auto g = std::upper_bound(giorni.begin(), giorni.end(), da,
                              [](int posto, const Giorni::Giorno &x) { return posto < x.inizio; });
    if (g == giorni.begin())
        return pagina;
    // upper_bound stops at the first day that begins after `da`, so the day before it holds that
    // place. With days starting at 0, 3 and 5, place 4 finds the day at 5 and steps back to the
    // one at 3.
    --g;
    const int fine = std::min(da + quante, m_righe);
    for (; g != giorni.end() && g->inizio < fine; ++g) {
        std::vector<Movimento> movimenti;
        // The day's restriction is passed last, and the messages are null because Apri has already
        // shown them.
        Fonti::Contesto c{db, m_id, m_postura, nullptr, movimenti, &g->passi};
        // No sorting is needed here: the rows share one day, and within a day the order of adding
        // is the ledger's order.
        caricaGenere(c, m_genere);
        // Rows added or removed by another workstation since the ledger was opened: the day
        // keeps the rows it was counted with, so that the places of the days after it hold.
        movimenti.resize(size_t(g->righe));
        // The starting balance was fixed when the ledger was opened, so this day needs none of the
        // earlier ones to be read.
        qint64 saldo = g->saldoPrima;
        for (size_t i = 0; i < movimenti.size(); ++i) {
            Movimento &m = movimenti[i];
            saldo += qint64(m.Carico) - qint64(m.Scarico);
            m.Quantita = saldo;
            // Replaces the loaders' number with the place in the whole ledger, from 1: the first
            // row of a day starting at place 3 gets 4.
            m.ID = g->inizio + int(i) + 1;
        }
        // Keeps the part of the day inside the page. For places 4 and 5, a day holding places 3
        // and 4 gives only place 4 and the next day gives place 5. The rows are moved out only
        // now, when every balance of the day is done.
        for (int i = std::max(da, g->inizio); i < std::min(fine, g->inizio + g->righe); ++i)
            pagina.push_back(std::move(movimenti[size_t(i - g->inizio)]));
    }
    return pagina;
}

// Works on the day index alone, without reading the archive, so the places fit the ledger as it
// was opened.
std::pair<int, int> Pagine::Periodo(const QDate &dal, const QDate &al) const
{
    const QString primo = dal.toString(Qt::ISODate);
    const QString ultimo = al.toString(Qt::ISODate);
    // One past the last row stands for "not found yet"; if no day reaches the start of the period,
    // both ends stay here and the range is empty.
    int inizio = m_righe;
    int fine = m_righe;
    if (m_giorni) {
        for (const Giorni::Giorno &g : m_giorni->giorni) {
            // Rows without a date belong to no period, and their empty text would otherwise be
            // compared with the dates.
            if (g.passi.giorno.isEmpty())
                continue;
            if (inizio == m_righe && g.passi.giorno >= primo)
                inizio = g.inizio;
            // The days are in order, so the first one after the end closes the range. With rows on
            // the 1st and the 10th, a period from the 3rd to the 5th gets both ends at the start
            // of the 10th, hence no rows.
            if (g.passi.giorno > ultimo) {
                fine = g.inizio;
                break;
            }
        }
    }
    // When `al` is earlier than `dal` the end could come before the start; the maximum turns that
    // into an empty range.
    return {inizio, std::max(inizio, fine)};
}

std::vector<std::pair<QString, QVariantList>> Pagine::IstruzioniPagina(int da) const
{
    std::vector<std::pair<QString, QVariantList>> istruzioni;
    if (!m_giorni)
        return istruzioni;
    for (const Giorni::Giorno &g : m_giorni->giorni) {
        // Days do not overlap, so at most one passes this test.
        if (da < g.inizio || da >= g.inizio + g.righe)
            continue;
        for (Fonti::Passo passo : passi(m_genere)) {
            const Fonti::GiornoPasso &gp = g.passi.passi[size_t(passo)];
            if (gp.leggi)
                istruzioni.push_back(Fonti::IstruzioneGiorno(passo, m_id, gp));
        }
    }
    return istruzioni;
}

// Follows the reads of Pagine::Apri and must change with them: messages, the check on shared
// codes, then the sums.
std::vector<QString> IstruzioniApertura(db::Database &db, Genere genere)
{
    std::vector<QString> istruzioni;
    const std::vector<Fonti::Passo> elenco = passi(genere);
    for (Fonti::Passo passo : elenco)
        if (const QString sql = Fonti::SqlAvvisi(passo); !sql.isEmpty())
            istruzioni.push_back(sql);
    // Runs the check itself, because its answer selects which form of the sums Apri would use.
    const bool unici = soggettiUnici(db, elenco);
    if (leggeLotti(elenco))
        istruzioni.push_back(Fonti::SqlSoggettiUnici());
    for (Fonti::Passo passo : elenco)
        istruzioni.push_back(Fonti::Riepiloghi(unici)[passo].sql);
    return istruzioni;
}

QString CodiceLotto(const QString &prefisso, const QVariant &numero)
{
    // A whole number of zero or more, the usual case, is written without formatting machinery.
    const int tipo = numero.typeId();
    // Pads by hand to six digits: 42 gets four zeros and becomes 000042 after the prefix, while
    // 1234567 is already longer and is written whole.
    if ((tipo == QMetaType::LongLong || tipo == QMetaType::Int) && numero.toLongLong() >= 0) {
        const QString cifre = QString::number(numero.toLongLong());
        QString codice;
        codice.reserve(prefisso.size() + std::max<qsizetype>(cifre.size(), 6));
        codice += prefisso;
        for (qsizetype i = cifre.size(); i < 6; ++i)
            codice += QLatin1Char('0');
        codice += cifre;
        return codice;
    }
    // Tested before the conversion below, which would turn an empty text into 0 and give a code
    // ending in 000000.
    if (numero.isNull() || FUNZIONI::TestoNonNullo(numero).isEmpty())
        return prefisso;
    // What is left, such as a number held as text or a negative one, goes through the general
    // formatting with the same width: the text "42" also gives 000042.
    return prefisso + QStringLiteral("%1").arg(numero.toLongLong(), 6, 10, QLatin1Char('0'));
}

QString SqlElenco()
{
    // Nulls sort first in SQLite, and the ID settles rows of the same day, so the query repeats
    // the order that ordina gave the ledger.
    return QStringLiteral("SELECT %1 FROM temp.TEMP_MovPostura ORDER BY Data, ID").arg(Campi);
}

QString ControlloPeriodo(const QString &dal, const QString &al, const ContestoParametri &parametri)
{
    // Both dates must pass the season check before they are compared, so a bad date is reported as
    // such and not as a reversed period.
    if (!FUNZIONI::DataInCampagna(dal, parametri) || !FUNZIONI::DataInCampagna(al, parametri))
        return QStringLiteral("Data Errata!");
    if (!FUNZIONI::DataMaggioreUguale(dal, al))
        return QStringLiteral("Data Iniziale Maggiore Di Quella Finale!");
    return {};
}

QString SqlPeriodo(db::Database &db, const QDate &dal, const QDate &al)
{
    // The returned query reads the dates when it runs, not when it is made: a later call on the
    // same connection also changes the period of a query obtained earlier.
    db.execute(QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS TEMP_MovPosturaPeriodo (Dal DATETIME, Al DATETIME)"));
    db::Transaction tx(db, db::Database::TransactionMode::Deferred);
    db.execute(QStringLiteral("DELETE FROM temp.TEMP_MovPosturaPeriodo"));
    db.execute(QStringLiteral("INSERT INTO temp.TEMP_MovPosturaPeriodo (Dal, Al) VALUES (?, ?)"),
               {dal, al});
    tx.commit();
    // BETWEEN takes in both ends. Rows without a date are left out, because a comparison with Null
    // is not true.
    return QStringLiteral("SELECT %1 FROM temp.TEMP_MovPostura WHERE Data BETWEEN "
                          "(SELECT Dal FROM temp.TEMP_MovPosturaPeriodo) AND "
                          "(SELECT Al FROM temp.TEMP_MovPosturaPeriodo) ORDER BY Data, ID")
        .arg(Campi);
}

LayoutTabulato LayoutStampa()
{
    LayoutTabulato l;
    // One more than the nine fields of Campi: PROG has no field in the query, which is why the
    // headings and widths are ten and the total marks nine.
    l.NumeroColonne = 10;
    l.Intestazione = {QStringLiteral("PROG"),           QStringLiteral("DATA"),
                      QStringLiteral("TIPO MOVIMENTO"), QStringLiteral("NOTE"),
                      QStringLiteral("SOGGETTO"),       QStringLiteral("TERRENO"),
                      QStringLiteral("LOTTO"),          QStringLiteral("ENTRATA"),
                      QStringLiteral("USCITA"),         QStringLiteral("GIACENZA")};
    const int larghezze[] = {4, 10, 30, 35, 25, 30, 15, 10, 10, 10};
    // Each column starts two characters after the end of the one before: the widths 4, 10 and 30
    // give starts at 2, 8, 20 and 52. Eleven positions come out for ten columns, the last one,
    // 201, marking where the tenth ends.
    int inizio = 2;
    l.Posizione << QString::number(inizio);
    for (int w : larghezze) {
        inizio += w + 2;
        l.Posizione << QString::number(inizio);
    }
    // By query field: Carico and Scarico are totalled.
    l.Totalizza = {false, false, false, false, false, false, true, true, false};
    return l;
}

QString TitoloStampa(const QString &postura, const QString &contenutoIniziale)
{
    // The opening stock already carries its unit from leggiTestata, so none is added: "SILOS 3"
    // and "360 Kg" give "Movimenti Postura SILOS 3 Contenuto Iniziale: 360 Kg".
    return QStringLiteral("Movimenti Postura ") + postura +
           QStringLiteral(" Contenuto Iniziale: ") + contenutoIniziale;
}

} // namespace RegistroPostura
