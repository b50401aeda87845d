/*
 * Fills a database with a synthetic olive season for benchmarks and keeps the finished archives on
 * disk for reuse. In one transaction the master data and tanks are written first, then the lots
 * are drawn in memory, the documents are queued by family, numbered by date and written, and the
 * lot rows go in last. Random values come from one seeded sequence, so the order of the draws is
 * part of the result. Around the generator, the file functions make one shared season, copy it for
 * each named benchmark, bring kept files up to the current schema and remove superseded ones.
 */
#include "Stagione.h"

#include "Confronto.h"
#include "GeneratoreStagione.h"

#include "foundation/db/Database.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "foundation/upgrade/Archivi.h"
#include "tanks/OperazioniPosture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace bench {

// Integer division with a floor of 1, so that lotti() has at least one producer code to draw: 25
// lots give 2 producers, 5 lots give 1.
int OpzioniStagione::produttori() const
{
    return std::max(1, lotti / 10);
}

// One tank for 250 lots, but at least 4: 10000 lots give 40. trasferimenti() divides by this count
// and needs a second tank to fall back on, so the floor has to stay above 1.
int OpzioniStagione::posture() const
{
    return std::max(4, lotti / 250);
}

int OpzioniStagione::documenti() const
{
    return lotti * 2;
}

// One supplier for 500 lots with a floor of 2: 5000 lots give 10, while 600 lots would give 1 and
// are raised to 2.
int OpzioniStagione::fornitori() const
{
    return std::max(2, lotti / 500);
}

int OpzioniStagione::clienti() const
{
    return std::max(2, lotti / 250);
}

namespace {

// The generator's version, part of the name of every kept season: raised whenever the generator
// writes a different season (other rows, other values), so that no benchmark measures a season
// made by an earlier one.
constexpr int VersioneGeneratore = 2;

// Citta and Province are read with the same index, so entry i of one goes with entry i of the
// other, and NumeroCitta has to match the length of both. Reordering or extending them changes the
// generated rows, which calls for a higher VersioneGeneratore.
const char *const Citta[] = {"ANDRIA", "BITONTO", "CORATO", "TRANI", "SPOLETO", "LECCE", "ROMA"};
const char *const Province[] = {"BT", "BA", "BA", "BT", "PG", "LE", "RM"};
constexpr int NumeroCitta = 7;
// Indexed by `p % 5` and by a draw from 0 to 4, so the five entries are counted on elsewhere.
const char *const Linee[] = {"A", "B", "C", "D", "E"};

} // namespace

// The season runs from 1 October of `anno` to 31 January of the following year, 123 days counting
// both ends. The seed goes into m_caso here, before any draw, so equal options start from the same
// sequence.
GeneratoreStagione::GeneratoreStagione(db::Database &db, const OpzioniStagione &opzioni)
    : m_db(db)
    , m_opzioni(opzioni)
    , m_caso(opzioni.seme)
    , m_inizio(opzioni.anno, 10, 1)
    , m_fine(opzioni.anno + 1, 1, 31)
{
    // lotti() divides by the number of lots, so zero or less is refused before a single row is
    // written.
    if (opzioni.lotti < 1)
        throw std::invalid_argument("a season needs at least one lot");
}

// Makes the inserter of a table at its first use and returns the same one afterwards. The first
// use also fixes the table's place in m_ordine, the order in which genera() reports the tables.
// The inserter is held by pointer, so a reference taken earlier stays valid when other tables are
// added.
Inseritore &GeneratoreStagione::tabella(const char *nome)
{
    const QString chiave = QString::fromUtf8(nome);
    auto &t = m_tabelle[chiave];
    if (!t) {
        t = std::make_unique<Inseritore>(m_db, chiave);
        m_ordine.push_back(chiave);
    }
    return *t;
}

// Counts separately for each table name: a new entry starts at 0 and the increment comes first, so
// the first id is 1.
int GeneratoreStagione::prossimoId(const char *tabella)
{
    return ++m_ids[QString::fromUtf8(tabella)];
}

double GeneratoreStagione::caso(double da, double a)
{
    return da + m_caso.bounded(a - da);
}

// Both ends are included, hence the + 1: intero(2, 3) gives 2 or 3. `da` must not be greater than
// `a`.
int GeneratoreStagione::intero(int da, int a)
{
    return da + int(m_caso.bounded(a - da + 1));
}

// Costs one draw whatever the answer. Behind a `&&` that is already false the draw is not made,
// and every later value of the sequence shifts.
bool GeneratoreStagione::probabile(double p)
{
    return m_caso.generateDouble() < p;
}

// The closing hour is excluded: ora(7, 18) gives times from 07:00:00 to 17:59:59. The last second
// is left out so that a closing hour of 24 would still give a valid time.
QTime GeneratoreStagione::ora(int daOra, int aOra)
{
    return QTime(0, 0).addSecs(intero(daOra * 3600, aOra * 3600 - 1));
}

// Moves a date on by 0 to `giorniMax` days, the remainder of a hash, and stops at ten days after
// the season's end, 10 February. The same date with the same limit gives the same result.
QDate GeneratoreStagione::dopo(const QDate &d, int giorniMax) const
{
    // Derived from the date alone so that it costs no draw of the shared sequence.
    const int giorni = int(qHash(d.toJulianDay() * 31 + giorniMax) % uint(giorniMax + 1));
    return std::min(d.addDays(giorni), m_fine.addDays(10));
}

// A time worked out from a number, without a draw: steps of 137 seconds from 08:00, wrapping after
// 11 hours so that it stays before 19:00. Number 1 gives 08:02:17; number 290 gives 39730 seconds,
// which wrap to 130, so 08:02:10.
QTime GeneratoreStagione::oraFissa(int numero)
{
    return QTime(8, 0).addSecs(numero * 137 % (11 * 3600));
}

// A day from `primoGiorno` days after the start up to the last day of the season, both included.
// `primoGiorno` may be 122 at most, the distance between the two ends.
QDate GeneratoreStagione::giornoQualsiasi(int primoGiorno)
{
    return m_inizio.addDays(intero(primoGiorno, int(m_inizio.daysTo(m_fine))));
}

// Scales, rounds and scales back, with halves going away from zero: 189.6658 with one decimal
// becomes 1896.658, then 1897, then 189.7.
double GeneratoreStagione::arrotonda(double v, int decimali)
{
    const double f = std::pow(10.0, decimali);
    return std::round(v * f) / f;
}

// Only queues the document: `scrivi` is called later by numera(), with the number that the date
// earns. By then the caller has returned, so the function must not hold references to the caller's
// local variables.
void GeneratoreStagione::aggiungi(Famiglia famiglia, const QDate &data,
                                  std::function<void(int)> scrivi)
{
    m_documenti[int(famiglia)].push_back({data, std::move(scrivi)});
}

// The result holds positions in m_lotti, not lot numbers (position 0 is lot 1). They come in
// ascending order, which is also the order of entry days and which raggruppa() relies on.
std::vector<int>
GeneratoreStagione::lottiDove(const std::function<bool(const Lotto &)> &condizione) const
{
    std::vector<int> r;
    for (int i = 0; i < int(m_lotti.size()); ++i)
        if (condizione(m_lotti[size_t(i)]))
            r.push_back(i);
    return r;
}

// Hands `copri` groups of one or two lots of the same producer, one group for each starting lot.
// No lot ends up in two groups: a starting lot is used once and a free one is forgotten as soon as
// a group takes it. `idonei` must be ascending and without duplicates for this to hold.
void GeneratoreStagione::raggruppa(const std::vector<int> &idonei, int quanti,
                                   const std::function<void(const std::vector<int> &)> &copri)
{
    // With fewer eligible lots than documents asked for, every eligible lot starts one and the
    // rest are dropped; an empty list gives no groups.
    quanti = std::min<int>(quanti, int(idonei.size()));
    // Which eligible lots start a document: `quanti` of them, spread by a partial shuffle.
    std::vector<int> posizioni(idonei.size());
    for (size_t i = 0; i < posizioni.size(); ++i)
        posizioni[i] = int(i);
    // Step i swaps in an element from position i onwards, so the first `quanti` positions are a
    // sample without repeats. For 2 out of 5, the first step picks among positions 0 to 4 and the
    // second among 1 to 4.
    for (int i = 0; i < quanti; ++i)
        std::swap(posizioni[size_t(i)],
                  posizioni[size_t(i) + m_caso.bounded(quint32(posizioni.size() - size_t(i)))]);
    std::vector<bool> inizia(idonei.size(), false);
    for (int i = 0; i < quanti; ++i)
        inizia[size_t(posizioni[size_t(i)])] = true;
    std::map<int, int> precedente; // producer -> position of their last eligible lot left free
    // Walking in lot order makes the second lot of a group an earlier one. With lots 3, 7 and 9 of
    // one producer, where 7 and 9 start a document, 3 is noted as free, 7 may take it and give {3,
    // 7}, and 9 then stands alone because 3 has been erased.
    for (size_t p = 0; p < idonei.size(); ++p) {
        const int lotto = idonei[p];
        const int produttore = m_lotti[size_t(lotto)].produttore;
        if (!inizia[p]) {
            precedente[produttore] = lotto;
            continue;
        }
        std::vector<int> gruppo;
        const auto prima = precedente.find(produttore);
        // The chance is drawn only when the producer has a free earlier lot, so the number of
        // draws depends on the lots themselves.
        if (prima != precedente.end() && probabile(0.25)) {
            gruppo.push_back(prima->second);
            precedente.erase(prima);
        }
        gruppo.push_back(lotto);
        copri(gruppo);
    }
}

// Writes the people and firms the rest of the season refers to by code, numbered from 1 without
// gaps so that a later draw between 1 and the count finds an existing row. Most attributes follow
// from the code by remainders, which gives fixed shares: one producer in 12 has organic
// certification, one in 20 a discount.
void GeneratoreStagione::anagrafiche()
{
    Inseritore &produttori = tabella("Produttori");
    for (int p = 1; p <= m_opzioni.produttori(); ++p) {
        // The city is drawn while the other registry fields follow from `p`; the surface below is
        // the second and last draw for a producer. The days of birth stop at 28, so that the date
        // is valid in any month.
        const int c = intero(0, NumeroCitta - 1);
        const bool bio = p % 12 == 0;
        produttori(
            {{"Codice", p},
             {"Cognome", QStringLiteral("COGNOME%1").arg(p)},
             {"Nome", QStringLiteral("NOME%1").arg(p % 97)},
             {"Indirizzo", QStringLiteral("VIA DEGLI ULIVI %1").arg(p % 200 + 1)},
             {"Citta", QString::fromUtf8(Citta[c])},
             {"Prov", QString::fromUtf8(Province[c])},
             {"Cap", QStringLiteral("70%1").arg(c, 3, 10, QLatin1Char('0'))},
             {"CF", QStringLiteral("CGNNMO%1A01H501%2").arg(40 + p % 50).arg(QChar(u'A' + p % 26))},
             {"PIVA", p % 5 == 0 ? QStringLiteral("0%1").arg(1000000000 + p) : QString()},
             {"Telefono", QStringLiteral("080%1").arg(1000000 + p)},
             {"DataNascita", QDate(1940 + p % 60, 1 + p % 12, 1 + p % 28)},
             {"Sesso", p % 3 ? QStringLiteral("M") : QStringLiteral("F")},
             {"ProvProduzione", QString::fromUtf8(Province[c])},
             {"Linea", QString::fromUtf8(Linee[p % 5])},
             {"Pagamento", p % 3 ? QStringLiteral("DENARO") : QStringLiteral("NATURA")},
             {"Autofattura", p % 4 ? QStringLiteral("NO") : QStringLiteral("SI")},
             {"Sconto", p % 20 == 0 ? 5.0 : 0.0},
             {"Superficie", arrotonda(caso(0.3, 12.0))},
             {"RicevutaFiscale", p % 7 == 0},
             {"Occasionale", p % 10 == 0},
             {"Privacy", true},
             {"TrasmessoSian", p % 3 == 0},
             {"CodiceSoggettoSIAN", p},
             {"PSF", false},
             {"MF", false},
             {"CertBio", bio ? QStringLiteral("BIO-%1").arg(p) : QString()},
             {"EnteCertBio", bio ? QStringLiteral("ENTE CERTIFICATORE") : QString()}});
    }
    // Suppliers take no draws, so their number does not shift the sequence. CodiceSoggettoSIAN
    // starts from a different base for each registry: producers use their bare code, suppliers
    // 100000, clients 200000 and pomace plants 300000, which keeps the ranges apart up to 100000
    // entries in each.
    Inseritore &fornitori = tabella("Fornitori");
    for (int f = 1; f <= m_opzioni.fornitori(); ++f) {
        const int c = f % NumeroCitta;
        fornitori({{"Codice", f},
                   {"Cognome", QStringLiteral("FORNITORE%1").arg(f)},
                   {"Nome", QStringLiteral("NOME%1").arg(f)},
                   {"Indirizzo", QStringLiteral("CONTRADA %1").arg(f)},
                   {"Citta", QString::fromUtf8(Citta[c])},
                   {"Prov", QString::fromUtf8(Province[c])},
                   {"PIVA", QStringLiteral("0%1").arg(2000000000 + f)},
                   {"ProvProduzione", QString::fromUtf8(Province[c])},
                   {"Autofattura", QStringLiteral("SI")},
                   {"TrasmessoSIAN", false},
                   {"CodiceSoggettoSIAN", 100000 + f},
                   {"Stabilimento", QString::number(700000 + f)}});
    }
    // From here on the base of the PIVA number no longer fits a 32-bit int, hence the LL suffix;
    // the suppliers' 2000000000 still does.
    Inseritore &clienti = tabella("Clienti Esterni");
    for (int c = 1; c <= m_opzioni.clienti(); ++c)
        clienti({{"Codice", c},
                 {"RagioneS", QStringLiteral("OLEIFICIO CLIENTE %1 SRL").arg(c)},
                 {"Indirizzo", QStringLiteral("ZONA INDUSTRIALE LOTTO %1").arg(c)},
                 {"Citta", QString::fromUtf8(Citta[c % NumeroCitta])},
                 {"Prov", QString::fromUtf8(Province[c % NumeroCitta])},
                 {"PIVA", QStringLiteral("0%1").arg(3000000000LL + c)},
                 {"TrasmessoSIAN", false},
                 {"CodiceSoggettoSIAN", 200000 + c},
                 {"Stabilimento", QString::number(800000 + c)}});
    Inseritore &sansifici = tabella("Sansifici");
    for (int s = 1; s <= 4; ++s)
        sansifici({{"Codice", s},
                   {"RagioneS", QStringLiteral("SANSIFICIO %1 SPA").arg(s)},
                   {"Citta", QString::fromUtf8(Citta[s])},
                   {"Prov", QString::fromUtf8(Province[s])},
                   {"PIVA", QStringLiteral("0%1").arg(4000000000LL + s)},
                   {"TrasmessoSian", false},
                   {"CodiceSoggettoSIAN", 300000 + s}});
    Inseritore &vettori = tabella("Vettori");
    for (int v = 1; v <= 3; ++v)
        vettori({{"Codice", v}, {"RagioneS", QStringLiteral("TRASPORTI %1 SNC").arg(v)}});
}

// Writes the tanks and settles m_categorie and m_postureMolenda, which lotti() and trasferimenti()
// read, so it has to run before both.
void GeneratoreStagione::posture()
{
    // The oil categories the archive knows (the upgrade chain writes them).
    std::vector<int> categorie;
    db::Statement st = m_db.query(QStringLiteral("SELECT Id FROM CategorieOlio ORDER BY Id"));
    while (st.next())
        categorie.push_back(st.value(0).toInt());
    // An archive without categories leaves the list as it was. The list must not be empty, since
    // its size is a divisor below.
    if (!categorie.empty())
        m_categorie = categorie;
    Inseritore &posture = tabella("Posture");
    const int n = m_opzioni.posture();
    for (int id = 1; id <= n; ++id) {
        // Tank ids start at 1, so the category at index 0 goes to tank `size`, not to the first
        // one. posturaDellaCategoria() inverts this very rule, and the two must change together.
        const int categoria = m_categorie[size_t(id) % m_categorie.size()];
        // Capacities run from 5000 to 50000 in steps of 5000. Every fourth tank opens with up to
        // 30% of its capacity, so at most 6000 in a tank of 20000, and only those tanks take the
        // extra draw.
        const double capacita = 5000.0 * intero(1, 10);
        posture({{"ID", id},
                 {"Descrizione", QStringLiteral("SILOS %1").arg(id, 3, 10, QLatin1Char('0'))},
                 {"Capacita", capacita},
                 {"IDTipoOlio", categoria},
                 {"TipoOlio", QStringLiteral("CATEGORIA %1").arg(categoria)},
                 {"EsistenzaI", id % 4 == 0 ? arrotonda(capacita * caso(0.0, 0.3), 0) : 0.0},
                 {"DataEsistenzaI", id % 4 == 0 ? QVariant(m_inizio) : QVariant()},
                 {"IDOrigine", 0},
                 {"Confezionato", id % 25 == 0},
                 {"MF", false},
                 {"PSF", false},
                 {"bio", id % 10 == 0},
                 {"TrasmessaSian", false},
                 {"CapacitaResidua", capacita},
                 {"Giacenza", 0.0},
                 {"Carico", 0},
                 {"Scarico", 0}});
    }
    // The last tank is the one that receives the oil kept as payment in kind.
    m_postureMolenda = n;
}

// Takes an index into m_categorie, not a category id. With 4 categories and 10 tanks, index 2 can
// give tanks 2, 6 and 10, while index 0 starts from tank 4 and can give 4 or 8.
int GeneratoreStagione::posturaDellaCategoria(int indice)
{
    // Tank `id` holds category `id % categories`: one of those, at random.
    const int nc = int(m_categorie.size());
    const int n = m_opzioni.posture();
    const int primo = indice == 0 ? nc : indice;
    // With more categories than tanks some categories have no tank; tank 1 stands in for them and
    // no draw is made.
    if (primo > n)
        return 1;
    return primo + nc * intero(0, (n - primo) / nc);
}

// Draws the lots in memory only. Their rows wait for scriviLotti(), because a lot row also carries
// the numbers and dates of documents that are settled after this step.
void GeneratoreStagione::lotti()
{
    // Entry days follow a triangle over the season, rising from October to a peak in the middle
    // of November and thinning out towards the end of January; lot numbers follow the days.
    const double giorni = double(m_inizio.daysTo(m_fine) + 1);
    const double picco = 45;
    const int n = m_opzioni.lotti;
    const int produttori = m_opzioni.produttori();
    // At least one lot stays unmilled, even in a small season: of 1000 lots the last 20 wait, and
    // a season of one lot has none milled.
    const int nonMolitiDa = n - std::max(1, n / 50); // the last 2% wait for milling
    tabella("Movimenti_Carico"); // its rows are written with the lots, in the lots' order
    m_lotti.resize(size_t(n));
    int pesata = 0;
    for (int i = 0; i < n; ++i) {
        Lotto &l = m_lotti[size_t(i)];
        // The middle of the lot's share, so u is never 0 or 1. The two formulas invert the
        // cumulative triangle and meet at the peak: with 123 days and u = 45/123, the first gives
        // the root of 45 * 45 and the second 123 - 78, both 45, which is 15 November.
        const double u = (i + 0.5) / n;
        const double x = u <= picco / giorni
                             ? std::sqrt(u * giorni * picco)
                             : giorni - std::sqrt((1 - u) * giorni * (giorni - picco));
        l.numero = i + 1;
        // The cap at the last day guards against rounding that would carry the final lots past the
        // season's end.
        l.entrata = m_inizio.addDays(std::min(qint64(x), qint64(giorni) - 1));
        // Producer 0 stands for the mill's own account: such lots have no payment in kind, and
        // scriviLotti() counts all their oil as the mill's.
        l.produttore = probabile(0.02) ? 0 : intero(1, produttori);
        // A pomace plant works a fifth of its batches on its own account.
        if (m_opzioni.sansificio && l.numero % 5 == 0)
            l.produttore = 0;
        l.oraEntrata = ora(7, 18);
        l.tipoOlive = probabile(0.1) ? 1 : 0;
        l.qualita = intero(1, 3);
        const int c = intero(0, NumeroCitta - 1);
        l.prov = QString::fromUtf8(Province[c]);
        l.pesate = probabile(0.7) ? 1 : intero(2, 3);
        QStringList numeri;
        // Weighing numbers run on across lots, and the lot keeps the last of its own. The last
        // weighing falls at the entry time and the others ten minutes apart before it: three
        // weighings with entry at 09:00 are at 08:40, 08:50 and 09:00.
        for (int p = 0; p < l.pesate; ++p) {
            const double kg = double(intero(80, 1800));
            l.olive += kg;
            numeri << QString::number(++pesata);
            l.pesata = pesata;
            const QTime oraPesata = l.oraEntrata.addSecs(-600 * (l.pesate - 1 - p));
            l.molito = i < nonMolitiDa;
            l.righePesate.push_back({pesata, kg, oraPesata, intero(1, 400)});
        }
        if (l.pesate > 1)
            l.numeriPesate = numeri.join(QLatin1Char('-'));
        // An unmilled lot keeps the defaults in all the fields below and takes none of their
        // draws.
        if (!l.molito)
            continue;
        l.molitura = l.entrata.addDays(probabile(0.6) ? 0 : 1);
        l.oraMolitura = ora(8, 22);
        l.linea = QString::fromUtf8(Linee[intero(0, 4)]);
        l.freddo = probabile(0.15);
        // Excludes cold milling: a lot is never both `freddo` and `psf`.
        l.psf = !l.freddo && probabile(0.1);
        l.resa = arrotonda(caso(11.0, 21.0));
        // The oil follows from the olives and the rounded yield, so the stored figures agree with
        // each other: 1234 kg at 15.37% make 189.6658, stored as 189.7.
        l.olio = arrotonda(l.olive * l.resa / 100.0, 1);
        l.sansa = std::round(l.olive * caso(0.5, 0.6));
        // Payment in kind needs a producer to pay; it leaves the mill a tenth of the oil as
        // `molenda`, and the producer the rest.
        l.natura = l.produttore != 0 && probabile(0.35);
        l.molenda = l.natura ? arrotonda(l.olio * 0.1, 1) : 0.0;
        l.sansaRitirata = probabile(0.3);
        // The index is kept beside the category id because posturaDellaCategoria() works on the
        // index; passing the id would pick a tank of another category.
        const int ci = intero(0, int(m_categorie.size()) - 1);
        l.categoria = m_categorie[size_t(ci)];
        l.postura = posturaDellaCategoria(ci);
        l.posturaMolenda = l.natura ? m_postureMolenda : 0;
    }
}

// Writes the weighings and the movements from the finished lots. It must come after numera(),
// where document numbers are given out, and it still draws from the sequence for the acidity of
// milled lots.
void GeneratoreStagione::scriviLotti()
{
    Inseritore &pesate = tabella("Movimenti_Carico");
    for (const Lotto &l : m_lotti) {
        // A pomace plant's weighings of bought pomace name their supplier and document.
        const bool comprata = m_opzioni.sansificio && l.fornitoreOlive != 0;
        const QVariant nulla;
        for (const Pesata &p : l.righePesate)
            pesate(
                {{"Nmovimento", l.numero},
                 {"NPesata", p.numero},
                 {"CodProduttore", l.produttore},
                 {"Data Entrata", l.entrata},
                 {"OraEntrata", p.ora},
                 {"Ora", p.ora},
                 {"Kg Olive", p.kg},
                 {"Prov", l.prov},
                 {"QualitaOliveID", l.qualita},
                 {"NRicevutaCaricoOlive", p.numero},
                 {"Cestello1", p.cestello},
                 {"Molito", l.molito},
                 {"Molisci", false},
                 {"OliveAcquistate", comprata},
                 {"OliveAcquistate_TipoDoc",
                  comprata ? QVariant(QStringLiteral("AUTOFATTURA")) : nulla},
                 {"OliveAcquistate_NumeroDoc", comprata ? QVariant(l.nDocAcquistoOlive) : nulla},
                 {"OliveAcquistate_DataDoc", comprata ? QVariant(l.dataDocAcquistoOlive) : nulla},
                 {"OliveAcquistate_CodiceFornitore",
                  comprata ? QVariant(l.fornitoreOlive) : nulla}});
    }
    Inseritore &movimenti = tabella("Movimenti");
    for (const Lotto &l : m_lotti) {
        const bool molito = l.molito;
        // Splits the oil between the producer's share in custody and the mill's own. From 200 of
        // oil with 20 of molenda, 180 are in custody and 20 are the mill's; if 100 are withdrawn
        // and 30 sold to the mill, 50 stay in deposit and the mill's share becomes 50.
        const double custodia = molito && l.produttore ? l.olio - l.molenda : 0.0;
        const double proprio = molito ? (l.produttore ? l.molenda : l.olio) : 0.0;
        const double cdeposito = std::max(0.0, custodia - l.ritirato - l.acquistato);
        // The deposit is stored with one decimal, so anything below 0.05 is written as zero and
        // counts as empty. A lot becomes SCARICATO only if oil was also taken from it, so an own
        // lot with no deposit stays MOLITO until then.
        const QString stato = !molito                           ? QStringLiteral("CARICATO")
                              : l.prelevato && cdeposito < 0.05 ? QStringLiteral("SCARICATO")
                                                                : QStringLiteral("MOLITO");
        const QVariant nulla;
        // The pits a pomace plant separates from each batch of its own.
        const double nocciolino =
            m_opzioni.sansificio && molito && l.produttore == 0 ? arrotonda(l.olive * 0.1, 0) : 0.0;
        // Here a purchase is marked whenever the lot has a supplier, whereas the weighings above
        // mark it only for a pomace plant. The yield and the acidity are stored as text with a
        // decimal comma, so a yield of 14.5 becomes "14,50".
        movimenti(
            {{"NMovimento", l.numero},
             {"ClienteID", l.produttore},
             {"Numero Pesata", l.pesata},
             {"NBC", l.pesata},
             {"Data Entrata", l.entrata},
             {"OraEntrata", l.oraEntrata},
             {"Kg Olive", l.olive},
             {"QualitaOliveID", l.qualita},
             {"Prov", l.prov},
             {"TipoOlive", l.tipoOlive},
             {"BIO", l.tipoOlive == 1},
             {"IDTerreno", -1},
             {"CorrispettivoManualeDenaro", 0.0},
             {"CorrispettivoManualeNatura", 0.0},
             {"OliveAcquistate", l.fornitoreOlive != 0},
             {"CodVenditoreOlive",
              l.fornitoreOlive ? QString::number(l.fornitoreOlive) : QStringLiteral("0")},
             {"NDocAcquistoOlive",
              l.nDocAcquistoOlive ? QString::number(l.nDocAcquistoOlive) : QString()},
             {"OliveAcquistate_TipoDoc",
              l.fornitoreOlive ? QStringLiteral("AUTOFATTURA") : QString()},
             {"OliveAcquistate_NumeroDoc", l.nDocAcquistoOlive},
             {"OliveAcquistate_DataDoc",
              l.fornitoreOlive ? QVariant(l.dataDocAcquistoOlive) : nulla},
             {"OliveAcquistate_CodiceFornitore", l.fornitoreOlive},
             {"Data Molitura", molito ? QVariant(l.molitura) : nulla},
             {"OraMolitura", molito ? QVariant(l.oraMolitura) : nulla},
             {"LINEA", molito ? QVariant(l.linea) : nulla},
             {"Tipo Molitura", molito ? QVariant(QStringLiteral("CONTINUO")) : nulla},
             {"TipoLinea", 0},
             {"Kg Olio", molito ? QVariant(l.olio) : nulla},
             {"resa", molito ? QVariant(QString::number(l.resa, 'f', 2)
                                            .replace(QLatin1Char('.'), QLatin1Char(',')))
                             : nulla},
             {"Acidita", molito ? QVariant(QStringLiteral("0,%1").arg(intero(15, 79))) : nulla},
             {"Sansa", molito ? QVariant(l.sansa) : nulla},
             {"Sansa Ritirata",
              molito ? QVariant(l.sansaRitirata ? QStringLiteral("SI") : QStringLiteral("NO"))
                     : nulla},
             {"Nocciolino", nocciolino},
             {"AcqueReflue", molito ? QVariant(arrotonda(l.olive * 0.006)) : nulla},
             {"Plus", 0.0},
             {"Consumo", molito ? QVariant(arrotonda(l.olive * 0.02)) : nulla},
             {"ConsumoGasolio", 0.0},
             {"MolituraFreddo", l.freddo},
             {"Temperatura", l.freddo ? 26.0 : 0.0},
             {"OraMolituraFreddo", l.freddo ? QVariant(l.oraMolitura) : nulla},
             {"PSF", l.psf},
             {"TipoOlio", molito ? QVariant(l.categoria) : nulla},
             {"TipoOlioDesc",
              molito ? QVariant(QStringLiteral("CATEGORIA %1").arg(l.categoria)) : nulla},
             {"Pagamento", l.natura ? QStringLiteral("NATURA") : QStringLiteral("DENARO")},
             {"Molenda", l.molenda},
             {"Cumulativo", l.pesate > 1},
             {"CumNPesate", l.numeriPesate},
             {"QuantitaBollettaCDeposito",
              molito && l.produttore ? QVariant(arrotonda(custodia, 1)) : nulla},
             {"CDEPOSITO", arrotonda(cdeposito, 1)},
             {"CPROPRIO", arrotonda(proprio + l.acquistato, 1)},
             {"OlioRitirato", l.ritirato},
             {"Data Scarico", l.dataScarico.isValid() ? QVariant(l.dataScarico) : nulla},
             {"NDDTSCARICO", l.nddt},
             {"acquisto olio",
              l.acquistato > 0 ? QStringLiteral("FRANTOIO") : QStringLiteral("NESSUNO")},
             {"OlioAcquistato", l.acquistato},
             {"NRicevutaAcquistoOlio", l.nRicevutaAcquisto},
             {"NDocAcquisto", l.nDocAcquisto},
             {"DataAcquistoOlio", l.dataAcquisto.isValid() ? QVariant(l.dataAcquisto) : nulla},
             {"OraAcquistoOlio",
              l.dataAcquisto.isValid() ? QVariant(oraFissa(l.nDocAcquisto)) : nulla},
             {"NBollettaCDeposito", 0},
             {"IDPostura", l.postura},
             {"IDPosturaScarico", l.postura},
             {"IDPosturaMolenda", l.posturaMolenda},
             {"Stato", stato},
             {"ModelloF", molito ? QStringLiteral("COMPILATO") : QStringLiteral("NESSUNO")},
             {"FATTURAMOLITURA", l.fattura},
             {"FATTURACESSIONESANSA", l.cessione},
             {"IDRicevutaFiscale", l.idRicevutaFiscale},
             {"IDRicevutaProduttore", l.idRicevutaProduttore},
             {"DDTSCARICOSANSA", false},
             {"NDDTRITIROSANSA", 0}});
    }
}

void GeneratoreStagione::trasferimenti()
{
    // Ten operations per tank over the season: six in ten transfers between tanks of one
    // category, then one each of a loss, the separation of dregs, a change of category and a
    // conversion into lampante oil, stored as the edit window stores them (the categories are
    // `CategorieOlio.Id`; only a transfer names the tank the oil enters).
    using namespace OperazioniPosture;
    static const int Ciclo[] = {
        Trasferimento, Trasferimento, Trasferimento,      Trasferimento,   Trasferimento,
        Trasferimento, PerditeOCali,  SeparazioneMorchie, CambioCategoria, ConversioneLampante};
    Inseritore &trasferimenti = tabella("TrasferimentoOlio");
    const int n = m_opzioni.posture();
    const int nc = int(m_categorie.size());
    const int giorni = int(m_inizio.daysTo(m_fine));
    // Operation t falls on day t * 122 / (n * 10), so ids and dates grow together: with 4 tanks,
    // the last of 40 operations falls on day 118.
    for (int t = 0; t < n * 10; ++t) {
        const int ci = intero(0, nc - 1);
        const int da = posturaDellaCategoria(ci);
        // The second tank is drawn for every operation, although only a transfer stores it, so the
        // draws do not depend on the kind of operation.
        int a = posturaDellaCategoria(ci);
        // A transfer needs two different tanks, so an equal draw moves on to the next id, with the
        // last tank wrapping to 1.
        if (a == da)
            a = da % n + 1;
        const int causale = Ciclo[t % 10];
        const int categoria = m_categorie[size_t(ci)];
        QVariant nuova; // none but for a transfer and a change of category
        if (causale == Trasferimento)
            nuova = categoria;
        else if (causale == CambioCategoria)
            nuova = m_categorie[size_t((ci + 1 + t / 10 % std::max(1, nc - 1)) % nc)];
        trasferimenti({{"ID", prossimoId("TrasferimentoOlio")},
                       {"Data", m_inizio.addDays(t * giorni / (n * 10))},
                       {"Ora", ora(8, 19)},
                       {"Quantita", double(intero(5, 80) * 50)},
                       {"IDPosturaS", da},
                       {"IDPosturaC", causale == Trasferimento ? a : 0},
                       {"Causale", Causali().at(causale)},
                       {"Lotto", QStringLiteral("L%1").arg(t + 1)},
                       {"VecchioTipoOlio", categoria},
                       {"NuovoTipoOlio", nuova},
                       {"TipoOlive", 0}});
    }
}

// Runs the queued writers. They must not queue further documents, since that would grow the very
// vector being walked.
void GeneratoreStagione::numera()
{
    // Each family is one sequence per calendar year, in date order, as the unified numbering
    // counts it; a table's own numbers are then increasing with its dates too.
    for (auto &documenti : m_documenti) {
        // The sort is stable, so documents of the same day keep the order in which they were
        // queued and the numbering can be repeated.
        std::stable_sort(documenti.begin(), documenti.end(),
                         [](const Documento &a, const Documento &b) { return a.data < b.data; });
        int anno = 0;
        int numero = 0;
        for (const Documento &d : documenti) {
            // The numbers start again from 1 in January: documents of 30 December, 31 December and
            // 2 January get 1, 2 and 1.
            if (d.data.year() != anno) {
                anno = d.data.year();
                numero = 0;
            }
            d.scrivi(++numero);
        }
    }
}

// Runs the whole generation once, for an archive that has no season yet, since the codes start
// from 1. The order of the steps is binding: tanks before lots, lots before their documents,
// numbering before the lot rows. Changing it also changes the draws, and so the season.
RiepilogoStagione GeneratoreStagione::genera()
{
    // One transaction around everything: an exception on the way never reaches the commit, so no
    // partial season is committed.
    db::Transaction t(m_db);
    aggiornaTutte(
        m_db, QStringLiteral("Parametri"),
        {{"CampagnaOlearia", QStringLiteral("%1/%2").arg(m_opzioni.anno).arg(m_opzioni.anno + 1)},
         {"DataInizioMoliture", m_inizio}});
    if (m_opzioni.sansificio)
        aggiornaTutte(m_db, QStringLiteral("Parametri"), {{"Sansificio", true}});
    anagrafiche();
    posture();
    lotti();
    trasferimenti();
    documentiLotti();
    documentiPosture();
    numera();
    scriviLotti();
    t.commit();

    RiepilogoStagione r;
    // The tables are listed in the order of their first use, with the fields each inserter reports
    // as missing given as table.field.
    for (const QString &nome : m_ordine) {
        const Inseritore &ins = *m_tabelle[nome];
        r.righe.emplace_back(nome, ins.righe());
        for (const QString &campo : ins.campiMancanti())
            r.campiMancanti << nome + QLatin1Char('.') + campo;
    }
    for (const auto &documenti : m_documenti)
        r.documenti += qint64(documenti.size());
    return r;
}

RiepilogoStagione riempiStagione(db::Database &db, const OpzioniStagione &opzioni)
{
    return GeneratoreStagione(db, opzioni).genera();
}

// The base archive is made only if it is absent and then serves later seasons too; the new
// campaign archive starts from it. The database is a local, so it is released before the caller
// renames the file.
RiepilogoStagione creaStagione(const QString &percorso, const QString &base,
                               const OpzioniStagione &opzioni)
{
    stagioneDiLotti(opzioni.lotti);
    if (!QFileInfo::exists(base))
        Archivi::CreaArchivioBase(base);
    Archivi::NuovoArchivioCampagna(base, percorso);
    auto d = db::Database::open(percorso);
    return riempiStagione(*d, opzioni);
}

// Shorthand for a season with the usual year, seed and mill type, where only the number of lots
// differs.
QString stagioneInCartella(const QString &cartella, const char *nome, int lotti,
                           const std::function<void(db::Database &)> &completa)
{
    OpzioniStagione opzioni;
    opzioni.lotti = lotti;
    return stagioneInCartella(cartella, nome, opzioni, completa);
}

namespace {

// The name of a kept season without the generator's version: the options that make another
// season name it (the lots, the variant and, when not the usual ones, the year and the seed).
QString radiceStagione(const char *nome, const OpzioniStagione &opzioni)
{
    // Default options serve as the yardstick for what is usual: 5000 lots under the name
    // `generata` give stagione_generata_5000, and a pomace plant adds _sansificio. A new option
    // that changes the rows must enter the name too, or a kept season made with another value
    // would be reused.
    const OpzioniStagione solite;
    QString radice =
        QStringLiteral("stagione_%1_%2").arg(QString::fromLatin1(nome)).arg(opzioni.lotti);
    if (opzioni.anno != solite.anno || opzioni.seme != solite.seme)
        radice += QStringLiteral("_%1_%2").arg(opzioni.anno).arg(opzioni.seme);
    if (opzioni.sansificio)
        radice += QStringLiteral("_sansificio");
    return radice;
}

} // namespace

// Only composes the path, without checking that the file exists. The version comes last, as in
// stagione_generata_5000_g2.tvr, where rimuoviSuperate() expects it.
QString stagioneTenuta(const QString &cartella, const char *nome, const OpzioniStagione &opzioni)
{
    return QDir(cartella).filePath(radiceStagione(nome, opzioni) +
                                   QStringLiteral("_g%1.tvr").arg(VersioneGeneratore));
}

QString stagioneTenuta(const QString &cartella, const char *nome, int lotti)
{
    OpzioniStagione opzioni;
    opzioni.lotti = lotti;
    return stagioneTenuta(cartella, nome, opzioni);
}

namespace {

// Seasons made by an earlier generator under the name of `percorso` (without a version in the
// name before the version was kept there): never reused, their files only take room.
void rimuoviSuperate(const QString &cartella, const QString &radice, const QString &percorso)
{
    const QString file = QFileInfo(percorso).fileName();
    // The wildcard below is too broad by itself: for stagione_x_100 it also lists
    // stagione_x_1000_g2.tvr and stagione_x_100_sansificio_g2.tvr. The expression accepts just the
    // root with an optional version, so seasons with other options survive.
    const QRegularExpression superata(
        QStringLiteral("^%1(_g\\d+)?\\.tvr$").arg(QRegularExpression::escape(radice)));
    for (const QString &altro : QDir(cartella).entryList({radice + QStringLiteral("*.tvr")}))
        if (altro != file && superata.match(altro).hasMatch()) {
            std::printf("Stagione di un generatore precedente rimossa: %s\n", qPrintable(altro));
            QFile::remove(QDir(cartella).filePath(altro));
        }
}

// Whether the kept season at `percorso` can be used: it exists and has what the schema has
// declared since it was made (an index above all: without it a read scans), added the way the
// program completes an archive it opens, so that no benchmark measures against a stale archive.
// One the program can no longer bring up to date is removed, to be made again.
bool tenutaAggiornata(const QString &percorso)
{
    if (!QFileInfo::exists(percorso))
        return false;
    const auto r = AggiornamentoDB::AggiornaFrantoio(percorso);
    // A busy archive says nothing about its state, so the run stops here instead of falling
    // through to the removal below.
    if (r.esito == AggiornamentoDB::Esito::Occupato)
        throw std::runtime_error("stagione in uso: " + percorso.toStdString());
    // Both outcomes leave a usable file; the message only tells whether something had to be added
    // to it.
    if (r.esito == AggiornamentoDB::Esito::GiaAggiornato ||
        r.esito == AggiornamentoDB::Esito::Aggiornato) {
        std::printf("Stagione esistente%s: %s\n",
                    r.completato || r.esito == AggiornamentoDB::Esito::Aggiornato
                        ? ", completata con lo schema attuale"
                        : "",
                    qPrintable(percorso));
        return true;
    }
    std::printf("Stagione esistente non aggiornabile (%s): la creo di nuovo\n",
                qPrintable(r.messaggio));
    QFile::remove(percorso);
    return false;
}

// The generated season of these options, shared by every benchmark of the folder: made once
// (a season of ten seasons' lots takes the best part of an hour), then copied for each
// benchmark, which adds what is its own to its copy. The generator's seed and scale decide every
// row, so a copy is the season each benchmark would have made itself.
QString stagioneGenerata(const QString &cartella, const OpzioniStagione &opzioni)
{
    // This name is taken by the shared season, so a benchmark has to call its own season something
    // else.
    const char *const nome = "generata";
    const QString percorso = stagioneTenuta(cartella, nome, opzioni);
    rimuoviSuperate(cartella, radiceStagione(nome, opzioni), percorso);
    if (tenutaAggiornata(percorso))
        return percorso;
    std::printf("Creo la stagione di %d lotti%s in %s ...\n", opzioni.lotti,
                opzioni.sansificio ? " (sansificio)" : "", qPrintable(percorso));
    std::fflush(stdout);
    // The season is built under a provisional name and renamed at the end, so an interrupted run
    // leaves a .nuovo file that is never mistaken for a finished season and is deleted at the next
    // attempt.
    const QString provvisorio = percorso + QStringLiteral(".nuovo");
    QFile::remove(provvisorio);
    creaStagione(provvisorio, QDir(cartella).filePath(QStringLiteral("archivio.tvr")), opzioni);
    // QFile::rename does not overwrite, which is why the old file must be gone by now;
    // tenutaAggiornata() has either not found it or removed it.
    if (!QFile::rename(provvisorio, percorso))
        throw std::runtime_error("stagione non rinominata: " + percorso.toStdString());
    return percorso;
}

} // namespace

// Returns the kept season of this name if it is usable, otherwise copies the shared one and lets
// `completa` add to the copy. `completa` does not run for a season already kept, which therefore
// holds what was added when it was made.
QString stagioneInCartella(const QString &cartella, const char *nome,
                           const OpzioniStagione &opzioni,
                           const std::function<void(db::Database &)> &completa)
{
    stagioneDiLotti(opzioni.lotti);
    QDir().mkpath(cartella);
    const QString percorso = stagioneTenuta(cartella, nome, opzioni);
    rimuoviSuperate(cartella, radiceStagione(nome, opzioni), percorso);
    if (tenutaAggiornata(percorso))
        return percorso;
    const QString generata = stagioneGenerata(cartella, opzioni);
    std::printf("Copio la stagione generata in %s ...\n", qPrintable(percorso));
    std::fflush(stdout);
    const QString provvisorio = percorso + QStringLiteral(".nuovo");
    QFile::remove(provvisorio);
    if (!QFile::copy(generata, provvisorio))
        throw std::runtime_error("copia della stagione non riuscita: " + provvisorio.toStdString());
    // The copy takes over the permissions of its source, so write access is granted in case the
    // shared season is read-only.
    QFile::setPermissions(provvisorio, QFile::permissions(provvisorio) | QFileDevice::WriteOwner);
    if (completa) {
        // The database lives only in this block, so it is closed before the rename, which on
        // Windows would fail on an open file.
        auto db = db::Database::open(provvisorio);
        completa(*db);
    }
    if (!QFile::rename(provvisorio, percorso))
        throw std::runtime_error("stagione non rinominata: " + percorso.toStdString());
    return percorso;
}

// Gives a benchmark a copy it may alter, leaving the model as it is. The name is fixed, so each
// call replaces the previous copy in that folder, and two cannot exist there side by side. The
// model must not itself be lavoro.tvr, since that file is removed first.
QString copiaDiLavoro(const QString &modello)
{
    const QString percorso = QFileInfo(modello).dir().filePath(QStringLiteral("lavoro.tvr"));
    QFile::remove(percorso);
    if (!QFile::copy(modello, percorso))
        throw std::runtime_error("copia della stagione non riuscita: " + percorso.toStdString());
    return percorso;
}

} // namespace bench
