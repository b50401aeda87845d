// The oil stock by account: every source and combination, the grouped detail against one
// statement per source, the initial-stock recomputation and the refused arguments.
#include "tanks/ArchivioPosture.h"

#include "trade/Giacenze.h"
#include "trade/TipiOlio.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

using namespace Giacenze;

namespace {

const QString M = QStringLiteral("Movimenti");

// Never reset, so lots get distinct positive movement numbers throughout the test program, even in
// different archives. They have to be positive because the reference queries below ask for
// NMovimento > 0.
int g_lotto = 0;

// Builds a row for the movements table from a few named fields. Customer 5 is the default so that
// a lot's oil does not count as the mill's own, which needs ClienteID 0; a field given by the
// caller replaces the default of the same name.
QVariantMap lotto(std::initializer_list<std::pair<const char *, QVariant>> campi)
{
    QVariantMap m{{QStringLiteral("NMovimento"), ++g_lotto}, {QStringLiteral("ClienteID"), 5}};
    for (const auto &[k, v] : campi)
        m.insert(QString::fromLatin1(k), v);
    return m;
}

// Adds one oil transport document. Type 2 and olive kind 0 are defaults, so most cases give only
// the reason, the number and the weight; number 0 means an unnumbered document.
void ddt(ArchivioPosture &a, const QString &causale, int nddt, double kg, int tipo = 2,
         int olive = 0)
{
    // Shared by all archives and only ever increased, so two documents never have the same ID.
    static int id = 0;
    a.inserisci(QStringLiteral("DDT Vendita Olio"), {{QStringLiteral("ID"), ++id},
                                                     {QStringLiteral("NDDT"), nddt},
                                                     {QStringLiteral("CausaleScarico"), causale},
                                                     {QStringLiteral("TipoOlio"), tipo},
                                                     {QStringLiteral("TipoOlive"), olive},
                                                     {QStringLiteral("Quantita"), kg}});
}

// Moves kg from one oil type to another within the warehouse: the old type is unloaded and the new
// one loaded. Nothing stops the two from being equal, and the random test below does produce that.
void cambio(ArchivioPosture &a, int da, int a_, double kg, int olive = 0)
{
    a.inserisci(QStringLiteral("TrasferimentoOlio"),
                {{QStringLiteral("Causale"), QStringLiteral("Cambio Categoria")},
                 {QStringLiteral("VecchioTipoOlio"), da},
                 {QStringLiteral("NuovoTipoOlio"), a_},
                 {QStringLiteral("TipoOlive"), olive},
                 {QStringLiteral("Quantita"), kg}});
}

// Sets the mill's opening stock for one olive kind and oil type. The column name comes from
// campoEsistenza and the weight is bound as a value. Nothing is added up: a second call for the
// same pair overwrites the first.
void esistenza(ArchivioPosture &a, int olive, int tipo, double kg)
{
    a.db().execute(
        QStringLiteral("UPDATE TipoOlio SET %1 = ?").arg(TipiOlio::campoEsistenza(olive, tipo)),
        {kg});
}

// One line of the table: prepara fills an empty archive, misura reads one figure from it and
// atteso is the result in kg. Cases share no data, so their order does not matter.
struct Caso
{
    const char *nome;
    std::function<void(ArchivioPosture &)> prepara;
    std::function<double(db::Database &)> misura;
    double atteso;
};

} // namespace

// Each case isolates one source of stock or one filter, so a failure points to a single rule. In
// the calls the first number is the oil type and the second the olive kind, with -1 for all.
TEST(Giacenze, OgniSorgenteEComposizione)
{
    const std::vector<Caso> casi = {
        {"archivio vuoto: C/PROPRIO e' la sua esistenza iniziale",
         [](ArchivioPosture &a) {
             // Two different olive kinds and types, 40 and 2, must both reach the total of 42.
             esistenza(a, 0, 1, 40);
             esistenza(a, 1, 3, 2);
         },
         [](db::Database &d) { return GiacenzaCProprio(d, -1, -1).giacenza(); }, 42},
        {"archivio vuoto: C/DEPOSITO e' l'esistenza dei produttori",
         [](ArchivioPosture &a) {
             a.inserisci(QStringLiteral("Produttori"), {{QStringLiteral("Codice"), 1},
                                                        {QStringLiteral("Olio_EsistenzaI"), 70.5}});
         },
         [](db::Database &d) { return GiacenzaCDeposito(d, -1, -1).giacenza(); }, 70.5},
        {"l'esistenza dei produttori conta qualunque tipo olive",
         [](ArchivioPosture &a) {
             // The producers' opening stock has no olive kind, so asking for kind 1 still gives
             // the full 70.
             a.inserisci(QStringLiteral("Produttori"),
                         {{QStringLiteral("Codice"), 1}, {QStringLiteral("Olio_EsistenzaI"), 70}});
         },
         [](db::Database &d) { return GiacenzaCDeposito(d, -1, 1).esistenzaI; }, 70},
        {"tipo 2, olive 0: solo il campo Olive0_CProprio2",
         [](ArchivioPosture &a) {
             // Weights of 10, 100 and 1000 make any wrong field visible in the result: 110 would
             // mean the olive kind was ignored, 1010 the oil type.
             esistenza(a, 0, 2, 10);
             esistenza(a, 1, 2, 100);
             esistenza(a, 0, 1, 1000);
         },
         [](db::Database &d) { return GiacenzaCProprio(d, 2, 0).esistenzaI; }, 10},
        {"tipo 2, entrambe le olive",
         [](ArchivioPosture &a) {
             // Same data with the olive filter open: 10 + 100, while type 1 with its 1000 stays
             // out.
             esistenza(a, 0, 2, 10);
             esistenza(a, 1, 2, 100);
             esistenza(a, 0, 1, 1000);
         },
         [](db::Database &d) { return GiacenzaCProprio(d, 2, -1).esistenzaI; }, 110},
        {"tutti i dodici campi",
         [](ArchivioPosture &a) {
             // One kg in each of the two olive kinds by six types, so 12 is reached only if no
             // field is skipped or read twice.
             for (int k = 0; k < 2; ++k)
                 for (int t = 0; t < 6; ++t)
                     esistenza(a, k, t, 1);
         },
         [](db::Database &d) { return GiacenzaCProprio(d, -1, -1).esistenzaI; }, 12},
        {"una categoria senza posizione non ha esistenza iniziale",
         [](ArchivioPosture &a) { esistenza(a, 0, 2, 10); },
         [](db::Database &d) { return GiacenzaCProprio(d, 8, -1).esistenzaI; }, 0},
        {"tutti i tipi: nessuna operazione di cambio categoria",
         [](ArchivioPosture &a) { cambio(a, 2, 1, 50); },
         [](db::Database &d) { return GiacenzaCProprio(d, -1, -1).carico; }, 0},
        {"tipo 2: carico dal cambio verso il 2",
         [](ArchivioPosture &a) {
             // Only the move into type 2 is a load; the 7 leaving it must not appear here.
             cambio(a, 1, 2, 50);
             cambio(a, 2, 3, 7);
         },
         [](db::Database &d) { return GiacenzaCProprio(d, 2, -1).carico; }, 50},
        {"tipo 2: scarico dal cambio fuori dal 2",
         [](ArchivioPosture &a) {
             // The mirror of the case above: of the same two moves, only the 7 that leave type 2
             // are an unload.
             cambio(a, 1, 2, 50);
             cambio(a, 2, 3, 7);
         },
         [](db::Database &d) { return GiacenzaCProprio(d, 2, -1).scarico; }, 7},
        {"il cambio segue il filtro tipo olive",
         [](ArchivioPosture &a) {
             cambio(a, 1, 2, 50, 1);
             cambio(a, 1, 2, 5, 0);
         },
         [](db::Database &d) { return GiacenzaCProprio(d, 2, 0).carico; }, 5},
        {"olio acquistato da terzi contato una volta, tutti i tipi",
         [](ArchivioPosture &a) {
             // Oil bought from third parties must be counted once, so 80 and not 160. The next
             // case repeats it with type and olive filters set.
             a.inserisci(QStringLiteral("DocAcquistoOlioTerzi_Tab"),
                         {{QStringLiteral("ID"), 1},
                          {QStringLiteral("TipoOlio"), 2},
                          {QStringLiteral("TipoOlive"), 0},
                          {QStringLiteral("Qta"), 80}});
         },
         [](db::Database &d) { return GiacenzaCProprio(d, -1, -1).carico; }, 80},
        {"olio acquistato da terzi contato una volta, un tipo",
         [](ArchivioPosture &a) {
             a.inserisci(QStringLiteral("DocAcquistoOlioTerzi_Tab"),
                         {{QStringLiteral("ID"), 1},
                          {QStringLiteral("TipoOlio"), 2},
                          {QStringLiteral("TipoOlive"), 0},
                          {QStringLiteral("Qta"), 80}});
         },
         [](db::Database &d) { return GiacenzaCProprio(d, 2, 0).carico; }, 80},
        {"lotto 100 in deposito: C/DEPOSITO carico",
         [](ArchivioPosture &a) {
             // The first of five cases on the same lot: 100 kg left in custody, of which the mill
             // bought 30 and the customer withdrew 50. The custody account loads the full 100.
             a.inserisci(M, lotto({{"NBollettaCDeposito", 7},
                                   {"QuantitaBollettaCDeposito", 100},
                                   {"OlioAcquistato", 30},
                                   {"OlioRitirato", 50}}));
         },
         [](db::Database &d) { return GiacenzaCDeposito(d, -1, -1).carico; }, 100},
        {"lotto 100 in deposito: C/DEPOSITO scarico",
         [](ArchivioPosture &a) {
             // Both the bought and the withdrawn oil leave custody: 30 + 50 = 80.
             a.inserisci(M, lotto({{"NBollettaCDeposito", 7},
                                   {"QuantitaBollettaCDeposito", 100},
                                   {"OlioAcquistato", 30},
                                   {"OlioRitirato", 50}}));
         },
         [](db::Database &d) { return GiacenzaCDeposito(d, -1, -1).scarico; }, 80},
        {"lotto 100 in deposito: C/PROPRIO carico",
         [](ArchivioPosture &a) {
             // Of the same lot only the 30 bought enter the mill's own account.
             a.inserisci(M, lotto({{"NBollettaCDeposito", 7},
                                   {"QuantitaBollettaCDeposito", 100},
                                   {"OlioAcquistato", 30},
                                   {"OlioRitirato", 50}}));
         },
         [](db::Database &d) { return GiacenzaCProprio(d, -1, -1).carico; }, 30},
        {"lotto 100 in deposito: TOTALE carico",
         [](ArchivioPosture &a) {
             // The total adds the two accounts, 100 + 30. The 30 kg bought count on both sides,
             // and the unload in the next case balances them.
             a.inserisci(M, lotto({{"NBollettaCDeposito", 7},
                                   {"QuantitaBollettaCDeposito", 100},
                                   {"OlioAcquistato", 30},
                                   {"OlioRitirato", 50}}));
         },
         [](db::Database &d) { return GiacenzaTotale(d, -1, -1).carico; }, 130},
        {"lotto 100 in deposito: TOTALE scarico",
         [](ArchivioPosture &a) {
             // The custody unload of 80 is all there is, because the mill's own account has no
             // unload for this lot.
             a.inserisci(M, lotto({{"NBollettaCDeposito", 7},
                                   {"QuantitaBollettaCDeposito", 100},
                                   {"OlioAcquistato", 30},
                                   {"OlioRitirato", 50}}));
         },
         [](db::Database &d) { return GiacenzaTotale(d, -1, -1).scarico; }, 80},
        {"olive proprie e acquistate",
         [](ArchivioPosture &a) {
             a.inserisci(M, lotto({{"ClienteID", 0}, {"Kg Olio", 11}, {"OliveAcquistate", 0}}));
             a.inserisci(M, lotto({{"ClienteID", 0}, {"Kg Olio", 13}, {"OliveAcquistate", 1}}));
             // A customer's lot: its 1000 kg must not count as oil from the mill's own olives.
             a.inserisci(M, lotto({{"ClienteID", 4}, {"Kg Olio", 1000}}));
         },
         [](db::Database &d) {
             // Two results are packed into one number so a single case checks both: 11 × 100 + 13
             // = 1113.
             return GiacenzaDaOliveProprie(d, -1, -1) * 100 + GiacenzaDaOliveAcquistate(d, -1, -1);
         },
         1113},
        {"molenda e olio acquistato",
         [](ArchivioPosture &a) {
             a.inserisci(M, lotto({{"Molenda", 6}, {"OlioAcquistato", 4}}));
             a.inserisci(QStringLiteral("DocAcquistoOlioTerzi_Tab"),
                         {{QStringLiteral("ID"), 1}, {QStringLiteral("Qta"), 20}});
         },
         [](db::Database &d) {
             // Packed in the same way: milling oil 6 × 100, plus bought oil 4 from the lot and 20
             // from third parties, gives 624.
             return GiacenzaMolenda(d, -1, -1) * 100 + GiacenzaOlioAcquistato(d, -1, -1);
         },
         624},
        {"DDT L, S4 o con numero 0 non cambiano nulla",
         [](ArchivioPosture &a) {
             // Two reasons that do not count, each with a valid number, and one that counts but
             // has number 0.
             ddt(a, QStringLiteral("L"), 3, 10);
             ddt(a, QStringLiteral("S4"), 4, 10);
             ddt(a, QStringLiteral("CE"), 0, 10);
         },
         [](db::Database &d) {
             // Unloads from both accounts are added, so a result of 0 clears both at once.
             return GiacenzaCProprio(d, -1, -1).scarico + GiacenzaTotale(d, -1, -1).scarico;
         },
         0},
        {"DDT CE numerato abbassa C/PROPRIO",
         [](ArchivioPosture &a) {
             // The three reasons that do count, with weights chosen so that 11,5 can come only
             // from all of them.
             ddt(a, QStringLiteral("CE"), 3, 10);
             ddt(a, QStringLiteral("A"), 4, 1);
             ddt(a, QStringLiteral("T9"), 5, 0.5);
         },
         [](db::Database &d) { return GiacenzaCProprio(d, -1, -1).scarico; }, 11.5},
        {"DDT CE numerato abbassa il TOTALE",
         [](ArchivioPosture &a) { ddt(a, QStringLiteral("CE"), 3, 10); },
         [](db::Database &d) { return GiacenzaTotale(d, -1, -1).scarico; }, 10},
        {"solo le righe di vendita immediate",
         [](ArchivioPosture &a) {
             a.inserisci(
                 QStringLiteral("FattureVenditaOlio_Tab"),
                 {{QStringLiteral("Qta"), 9}, {QStringLiteral("Immediata"), QStringLiteral("SI")}});
             // The row marked 'NO' is ten times heavier, so counting it would give 99 instead of
             // 9.
             a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"),
                         {{QStringLiteral("Qta"), 90},
                          {QStringLiteral("Immediata"), QStringLiteral("NO")}});
         },
         [](db::Database &d) { return GiacenzaCProprio(d, -1, -1).scarico; }, 9},
        {"due righe da 10,5 fanno 21",
         [](ArchivioPosture &a) {
             // Halves are added before any rounding: rounding each 10,5 first would give 20 or 22.
             a.inserisci(M, lotto({{"Molenda", 10.5}}));
             a.inserisci(M, lotto({{"Molenda", 10.5}}));
         },
         [](db::Database &d) { return GiacenzaCProprio(d, -1, -1).carico; }, 21},
        {"1234,5 torna 1234",
         [](ArchivioPosture &a) {
             // Rounding to whole kg sends an exact half to the even number, so 1234,5 goes down.
             // Together with the next case, where 1235,5 goes up to 1236, this rules out both
             // truncation and always rounding up.
             a.inserisci(M, lotto({{"Molenda", 1234.5}}));
         },
         [](db::Database &d) { return double(GiacenzaCProprio(d, -1, -1).giacenzaKg()); }, 1234},
        {"1235,5 torna 1236",
         [](ArchivioPosture &a) {
             a.inserisci(M, lotto({{"Molenda", 1235.5}}));
         },
         [](db::Database &d) { return double(GiacenzaTotale(d, -1, -1).giacenzaKg()); }, 1236},
        {"una categoria senza posizione conta nei totali di tutti i tipi",
         [](ArchivioPosture &a) {
             // Type 8 is outside the six positions that have opening stock fields, but its
             // movements still belong in the totals.
             a.inserisci(M, lotto({{"Molenda", 8}, {"TipoOlio", 8}}));
         },
         [](db::Database &d) { return GiacenzaCProprio(d, -1, -1).carico; }, 8},
        {"... e nel suo tipo",
         [](ArchivioPosture &a) {
             a.inserisci(M, lotto({{"Molenda", 8}, {"TipoOlio", 8}}));
         },
         [](db::Database &d) { return GiacenzaCProprio(d, 8, -1).carico; }, 8},
        {"filtro tipo olive",
         [](ArchivioPosture &a) {
             a.inserisci(M, lotto({{"Molenda", 8}, {"TipoOlive", 1}}));
             a.inserisci(M, lotto({{"Molenda", 3}, {"TipoOlive", 0}}));
         },
         [](db::Database &d) { return GiacenzaMolenda(d, -1, 1); }, 8},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A new archive for each case, so rows from one never reach the next.
        ArchivioPosture a;
        c.prepara(a);
        EXPECT_DOUBLE_EQ(c.misura(a.db()), c.atteso);
    }
}

// The general figures are computed in one call, so they are compared with the separate functions
// for both olive kinds together and for each alone.
TEST(Giacenze, GeneraliUgualiAlleSingoleOperazioni)
{
    ArchivioPosture a;
    // A custody lot of olive kind 0, while the next lot, the transport document and the opening
    // stock are kind 1. Each filter therefore selects a different part of the data.
    a.inserisci(M, lotto({{"NBollettaCDeposito", 7},
                          {"QuantitaBollettaCDeposito", 100},
                          {"OlioAcquistato", 30},
                          {"OlioRitirato", 50},
                          {"TipoOlive", 0}}));
    a.inserisci(M, lotto({{"ClienteID", 0}, {"Kg Olio", 70}, {"Molenda", 3}, {"TipoOlive", 1}}));
    ddt(a, QStringLiteral("CE"), 1, 12, 2, 1);
    esistenza(a, 1, 2, 5);
    for (int olive : {-1, 0, 1}) {
        SCOPED_TRACE(olive);
        const Generali g = CalcolaGiacenzaGenerali(a.db(), olive);
        EXPECT_EQ(g.cDeposito, GiacenzaCDeposito(a.db(), -1, olive));
        EXPECT_EQ(g.cProprio, GiacenzaCProprio(a.db(), -1, olive));
        EXPECT_EQ(g.totale, GiacenzaTotale(a.db(), -1, olive));
        // The four sources must add up to the load of the mill's own account. With no filter that
        // is 70 of own oil, 30 bought and 3 of milling, so 103.
        EXPECT_DOUBLE_EQ(g.oliveProprie + g.oliveAcquistate + g.olioAcquistato + g.molenda,
                         g.cProprio.carico);
        // With no filter the total load is 100 in custody plus 103 own, 203; the unload is 80 plus
        // the 12 of the transport document, 92.
        EXPECT_DOUBLE_EQ(g.totale.carico, g.cDeposito.carico + g.cProprio.carico);
        EXPECT_DOUBLE_EQ(g.totale.scarico, g.cDeposito.scarico + g.cProprio.scarico);
    }
}

TEST(Giacenze, TipoOlioRifiutato)
{
    for (const char *testo : {"", "abc", "-2", "1,5", "2 "}) {
        SCOPED_TRACE(testo);
        // A trailing space is tolerated and the number still read. The other texts are refused:
        // empty, not a number, below -1 or not whole.
        if (QString::fromLatin1(testo) == QLatin1String("2 "))
            EXPECT_EQ(leggiTipoOlio(QString::fromLatin1(testo)), 2);
        else
            EXPECT_THROW(leggiTipoOlio(QString::fromLatin1(testo)), TipoOlioNonValido);
    }
    ArchivioPosture a;
    // -1 means all types, so -2 is the first value refused. The next call shows that an olive kind
    // above 1 is refused with the same exception.
    EXPECT_THROW(GiacenzaCProprio(a.db(), -2, -1), TipoOlioNonValido);
    EXPECT_THROW(GiacenzaCProprio(a.db(), 1, 2), TipoOlioNonValido);
    // An injection attempt never reaches a statement: it is not a number.
    EXPECT_THROW(leggiTipoOlio(QStringLiteral("1 OR 1=1")), TipoOlioNonValido);
}

namespace {

// The detail of one type read the plain way: one statement per source.
double somma(db::Database &d, const QString &sql, const QVariantList &p)
{
    // SUM gives NULL when no row matches or all the values are NULL, and that has to count as 0.
    const QVariant v = d.scalar(sql, p);
    return v.isNull() ? 0 : v.toDouble();
}

// The expected figures for one account and one type: load and unload for the accounts that have
// both, solo for those that show a single column.
struct Riferimento
{
    double carico, scarico, solo;
};

// Rebuilds one column of the warehouse detail from plain queries, one per source, so that the
// grouped calculation is checked against something independent. It is slow but easy to follow; a
// new source in the detail has to be added here too.
Riferimento riferimento(db::Database &d, Conto conto, int t, int olive)
{
    // With -1 the olive clause is left out altogether, so rows of any kind are included, even
    // those where it is NULL.
    const QString f = olive == -1 ? QString() : QStringLiteral(" AND TipoOlive = %1").arg(olive);
    auto mov = [&](const QString &col, const QString &cond) {
        return somma(d,
                     QStringLiteral("SELECT SUM(%1) FROM Movimenti WHERE %2 AND TipoOlio = ?%3")
                         .arg(col, cond, f),
                     {t});
    };
    // Custody oil from all lots, with or without a custody note. Only the grand total uses this
    // one.
    const double A =
        mov(QStringLiteral("QuantitaBollettaCDeposito"), QStringLiteral("NMovimento > 0"));
    // The same oil, restricted to lots with a custody note. A lot with number 0 is left out here
    // but counted in A, so the custody detail can be lower than the total suggests.
    const double Adet =
        mov(QStringLiteral("QuantitaBollettaCDeposito"), QStringLiteral("NBollettaCDeposito <> 0"));
    // What leaves custody: oil bought by the mill plus oil withdrawn, again only for lots with a
    // note.
    const double B =
        mov(QStringLiteral("OlioAcquistato"), QStringLiteral("NBollettaCDeposito <> 0")) +
        mov(QStringLiteral("OlioRitirato"), QStringLiteral("NBollettaCDeposito <> 0"));
    const double C = mov(QStringLiteral("\"Kg Olio\""), QStringLiteral("ClienteID = 0"));
    // Own oil from the mill's olives, with C2 below for bought olives. A lot whose OliveAcquistate
    // is NULL falls in neither, yet is still part of C.
    const double C1 =
        mov(QStringLiteral("\"Kg Olio\""), QStringLiteral("ClienteID = 0 AND OliveAcquistate = 0"));
    const double C2 = mov(QStringLiteral("\"Kg Olio\""),
                          QStringLiteral("ClienteID = 0 AND OliveAcquistate <> 0"));
    const double D = mov(QStringLiteral("OlioAcquistato"), QStringLiteral("NMovimento > 0"));
    const double E = mov(QStringLiteral("Molenda"), QStringLiteral("NMovimento > 0"));
    const double F =
        somma(d,
              QStringLiteral(
                  "SELECT SUM(Qta) FROM DocAcquistoOlioTerzi_Tab WHERE ID > 0 AND TipoOlio = ?%1")
                  .arg(f),
              {t});
    // Category changes as seen by the type that receives the oil; J below reads the same table by
    // the type that gives it up.
    const double G = somma(
        d,
        QStringLiteral("SELECT SUM(Quantita) FROM TrasferimentoOlio WHERE NuovoTipoOlio = ?%1")
            .arg(f),
        {t});
    const double J = somma(
        d,
        QStringLiteral("SELECT SUM(Quantita) FROM TrasferimentoOlio WHERE VecchioTipoOlio = ?%1")
            .arg(f),
        {t});
    // There is no condition on the document number, so unnumbered documents count here. The
    // summary leaves them out.
    const double H = somma(
        d,
        QStringLiteral("SELECT SUM(Quantita) FROM \"DDT Vendita Olio\" WHERE (CausaleScarico='T9' "
                       "or CausaleScarico='CE' or CausaleScarico='A') AND TipoOlio = ?%1")
            .arg(f),
        {t});
    const double I = somma(
        d,
        QStringLiteral(
            "SELECT SUM(Qta) FROM FattureVenditaOlio_Tab WHERE Immediata = 'SI' AND TipoOlio = ?%1")
            .arg(f),
        {t});
    // Category changes are loaded and unloaded in custody and again in the mill's own account, but
    // only once in the total. The total of a type is therefore not the sum of the two when G or J
    // is not 0: a move of 50 shows as 50 in all three.
    switch (conto) {
    case CDeposito:
        return {Adet + G, B + J, 0};
    case CProprio:
        return {C + D + E + F + G, H + I + J, 0};
    case OliveProprie:
        return {0, 0, C1};
    case OliveAcquistate:
        return {0, 0, C2};
    case OlioAcquistato:
        return {0, 0, D + F};
    case Molenda:
        return {0, 0, E};
    case Totale:
        return {A + C + D + E + F + G, H + B + I + J, 0};
    }
    // Reached only for a value outside the enumeration, since each named account returns above.
    return {};
}

} // namespace

// Random rows reach combinations the table of cases does not list, such as empty weights or lots
// without a note, and both ways of reading must agree on them.
TEST(Giacenze, DettaglioRaggruppatoUgualeAUnaLetturaPerSorgente)
{
    ArchivioPosture a;
    // The seed is fixed so that a failure can be repeated.
    QRandomGenerator r(35);
    // About one weight in four is NULL, and the others run from 0,1 to 499,9 kg, so sums have to
    // cope with empty fields and decimals.
    auto kg = [&] {
        return r.bounded(0, 4) == 0 ? QVariant() : QVariant(r.bounded(1, 5000) / 10.0);
    };
    for (int i = 0; i < 60; ++i) {
        // Types run from 0 to 6 although the detail has columns only for 0 to 5, so oil of type 6
        // must not slip into any of them. Custody note 0 stands for a lot without one.
        a.inserisci(M, lotto({{"ClienteID", r.bounded(0, 3)},
                              {"TipoOlio", r.bounded(0, 7)},
                              {"TipoOlive", r.bounded(0, 2)},
                              {"OliveAcquistate", r.bounded(0, 2)},
                              {"NBollettaCDeposito", r.bounded(0, 3)},
                              {"QuantitaBollettaCDeposito", kg()},
                              {"OlioAcquistato", kg()},
                              {"OlioRitirato", kg()},
                              {"Kg Olio", kg()},
                              {"Molenda", kg()}}));
        // One pass in three also adds the other sources, 20 rows for each.
        if (i % 3 == 0) {
            const QStringList causali{QStringLiteral("CE"), QStringLiteral("A"),
                                      QStringLiteral("T9"), QStringLiteral("L")};
            // Includes the reason L, which must not count, and number 0, which the detail does
            // count.
            ddt(a, causali[r.bounded(0, 4)], r.bounded(0, 3), r.bounded(1, 500), r.bounded(0, 6),
                r.bounded(0, 2));
            cambio(a, r.bounded(0, 6), r.bounded(0, 6), r.bounded(1, 100), r.bounded(0, 2));
            // The ID starts at 1 because the reference query asks for ID > 0.
            a.inserisci(QStringLiteral("DocAcquistoOlioTerzi_Tab"),
                        {{QStringLiteral("ID"), i + 1},
                         {QStringLiteral("TipoOlio"), r.bounded(0, 6)},
                         {QStringLiteral("TipoOlive"), r.bounded(0, 2)},
                         {QStringLiteral("Qta"), kg()}});
            a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"),
                        {{QStringLiteral("TipoOlio"), r.bounded(0, 6)},
                         {QStringLiteral("TipoOlive"), r.bounded(0, 2)},
                         {QStringLiteral("Qta"), kg()},
                         {QStringLiteral("Immediata"),
                          r.bounded(0, 2) ? QStringLiteral("SI") : QStringLiteral("NO")}});
        }
    }
    // Going through the accounts by number relies on the enumerators being consecutive from
    // CDeposito to Totale.
    for (int conto = CDeposito; conto <= Totale; ++conto)
        for (int olive : {-1, 0, 1}) {
            const Dettaglio d = DettagliMagazzino(a.db(), Conto(conto), olive);
            for (int t = 0; t < 6; ++t) {
                SCOPED_TRACE(QStringLiteral("conto %1 olive %2 tipo %3")
                                 .arg(conto)
                                 .arg(olive)
                                 .arg(t)
                                 .toStdString());
                const Riferimento atteso = riferimento(a.db(), Conto(conto), t, olive);
                // The two sides add the same decimals in a different order, so a small tolerance
                // replaces exact equality.
                EXPECT_NEAR(d.carico[t], atteso.carico, 1e-6);
                EXPECT_NEAR(d.scarico[t], atteso.scarico, 1e-6);
                EXPECT_NEAR(d.soloCarico[t], atteso.solo, 1e-6);
            }
        }
}

// Sets out the points where detail and summary differ on purpose: lots without a custody note,
// category changes and unnumbered documents.
TEST(Giacenze, CasiDelDettaglio)
{
    ArchivioPosture a;
    a.inserisci(
        M, lotto({{"TipoOlio", 2}, {"NBollettaCDeposito", 7}, {"QuantitaBollettaCDeposito", 100}}));
    a.inserisci(
        M, lotto({{"TipoOlio", 2}, {"NBollettaCDeposito", 0}, {"QuantitaBollettaCDeposito", 40}}));
    cambio(a, 2, 1, 50);
    ddt(a, QStringLiteral("CE"), 0, 9, 3);
    const Dettaglio dep = DettagliMagazzino(a.db(), CDeposito, -1);
    EXPECT_EQ(dep.titolo, QStringLiteral("DETTAGLI MAGAZZINO : C/DEPOSITO"));
    EXPECT_DOUBLE_EQ(dep.carico[2], 100); // the lot without a custody note is not here
    EXPECT_DOUBLE_EQ(dep.carico[1], 50);
    EXPECT_DOUBLE_EQ(dep.scarico[2], 50);
    EXPECT_DOUBLE_EQ(GiacenzaCDeposito(a.db(), -1, -1).carico, 140); // ... but in the summary
    const Dettaglio tot = DettagliMagazzino(a.db(), Totale, -1);
    // The total takes both lots, 100 + 40, though the custody detail above shows only 100.
    EXPECT_DOUBLE_EQ(tot.carico[2], 140);
    EXPECT_DOUBLE_EQ(tot.carico[1], 50);
    EXPECT_DOUBLE_EQ(tot.scarico[2], 50);
    const Dettaglio prop = DettagliMagazzino(a.db(), CProprio, -1);
    // The 50 kg moved to type 1 appear here as well as in custody, while the total above counts
    // them once.
    EXPECT_DOUBLE_EQ(prop.carico[1], 50);
    EXPECT_DOUBLE_EQ(prop.scarico[3], 9); // an unnumbered document counts in the detail
    EXPECT_DOUBLE_EQ(GiacenzaCProprio(a.db(), -1, -1).scarico, 0); // ... not in the summary
    // Accounts with a single column. Neither lot has own, bought or milling oil, so all six values
    // are 0.
    for (int conto = OliveProprie; conto <= Molenda; ++conto) {
        const Dettaglio s = DettagliMagazzino(a.db(), Conto(conto), -1);
        EXPECT_TRUE(s.soloCaricoMostrato());
        for (double v : s.soloCarico)
            EXPECT_DOUBLE_EQ(v, 0);
    }
}

// Checks the figures recomputed while opening stocks are edited. No archive is used: loads and
// unloads are set by hand and only ricalcola runs.
TEST(Giacenze, RicalcoloEsistenze)
{
    Ricalcolo r;
    // Only the boxes of olive kind 0 feed the mill's own opening stock for now: 1 + 2 + 3 + 4 + 5
    // + 6 = 21.
    r.tipoOlive = 0;
    r.olive0 = {1, 2, 3, 4, 5, 6};
    r.olive1 = {10, 20, 30, 40, 50, 60};
    r.carico = {100, 100, 100, 0, 0, 0};
    r.scarico = {1, 1, 1, 0, 0, 0};
    r.cProprioCarico = 300;
    r.cProprioScarico = 3;
    r.cDepositoEsistenzaI = 1000;
    r.totaleCarico = 500;
    r.totaleScarico = 50;
    ricalcola(r);
    // Kept as the starting point, so the checks after the edit can look at differences.
    const Ricalcolo prima = r;
    EXPECT_DOUBLE_EQ(r.cProprioEsistenzaI, 21);
    // The per-type opening stock adds both olive kinds whatever the filter: 3 + 30 = 33.
    EXPECT_DOUBLE_EQ(r.esistenzaTipo[2], 33);
    // The stock of the type does follow the filter: 3 opening + 100 loaded - 1 unloaded = 102.
    EXPECT_DOUBLE_EQ(r.giacenza[2], 102);
    EXPECT_DOUBLE_EQ(r.cProprioGiacenza, 318);
    EXPECT_DOUBLE_EQ(r.totaleEsistenzaI, 1021);
    // Custody 1000 and own 21 make an opening 1021; adding 500 and taking 50 gives 1471.
    EXPECT_DOUBLE_EQ(r.totaleGiacenza, 1471);
    // Typing 300 in the type-2 box of kind 0 raises every dependent figure by the difference.
    r.olive0[2] = 300;
    ricalcola(r);
    // The box held 3 and now holds 300.
    const double diff = 297;
    EXPECT_DOUBLE_EQ(r.cProprioEsistenzaI, prima.cProprioEsistenzaI + diff);
    EXPECT_DOUBLE_EQ(r.cProprioGiacenza, prima.cProprioGiacenza + diff);
    EXPECT_DOUBLE_EQ(r.giacenza[2], prima.giacenza[2] + diff);
    EXPECT_DOUBLE_EQ(r.totaleEsistenzaI, prima.totaleEsistenzaI + diff);
    EXPECT_DOUBLE_EQ(r.totaleGiacenza, prima.totaleGiacenza + diff);
    EXPECT_DOUBLE_EQ(r.esistenzaTipo[2], 330);
    // Both kinds: the totals of the two boxes.
    r.tipoOlive = -1;
    ricalcola(r);
    // The first kind now gives 300 + 18 and the second 210, 528 in all.
    EXPECT_DOUBLE_EQ(r.cProprioEsistenzaI, 300 + 1 + 2 + 4 + 5 + 6 + 210);
    r.tipoOlive = 1;
    ricalcola(r);
    // With kind 1 alone the edited 300 no longer plays any part.
    EXPECT_DOUBLE_EQ(r.cProprioEsistenzaI, 210);
}

// The producers' opening custody has no oil type: it counts once over every type, and in a
// category for the rows a close carried in it, then for what the tanks of that category opened
// with beyond the own opening stocks of its position and those rows (what a season close writes);
// the rest counts in the totals only.
TEST(Giacenze, EsistenzaDeiProduttoriUnaVoltaNellaSuaCategoria)
{
    // A tank with its present category and the kg it opened the season with, whether they belong
    // to the mill or to producers.
    struct Postura
    {
        int id;
        int categoria;
        double esistenza;
    };
    // Describes a season's opening: tanks, the mill's own stock by position, one custody figure
    // per producer and any carried rows, with the custody expected in each of the six categories.
    struct CasoEsistenza
    {
        const char *nome;
        std::vector<Postura> posture;
        std::vector<std::pair<int, double>> propria; // position, kg of olive kind 0
        std::vector<double> produttori;
        std::array<double, 6> attesa; // C/DEPOSITO initial stock of categories 0-5
        // The rows a close carried, tank by tank: tank, category now, kg.
        std::vector<std::tuple<int, int, double>> riportate;
    };
    // First case: Extravergine tanks opened with 616, of which 170 are the mill's, leaving 446 in
    // custody, just what the producers have. Third case: 300 - 100 and 50 give 250 of the 400, so
    // 150 have no category. Fifth case: the carried rows already place all 300, so nothing is left
    // to assign by tank, although type 2 tanks opened with 400 beyond the mill's own. Last case:
    // 100 are carried and the 40 written by hand stay without a category.
    const std::vector<CasoEsistenza> casi = {
        {"dopo una chiusura: la custodia nella postura Extravergine",
         {{1, 2, 616}, {2, 1, 250}},
         {{2, 170}, {1, 250}},
         {140, 306},
         {0, 0, 446, 0, 0, 0},
         {}},
        {"custodia scritta a mano, nessuna postura l'ha aperta",
         {},
         {},
         {440},
         {0, 0, 0, 0, 0, 0},
         {}},
        {"custodia oltre quanto le posture hanno aperto: il resto senza categoria",
         {{1, 2, 300}, {2, 3, 50}},
         {{2, 100}},
         {400},
         {0, 0, 200, 50, 0, 0},
         {}},
        {"due posture della stessa categoria",
         {{1, 2, 300}, {2, 2, 200}, {3, 0, 40}},
         {{2, 100}, {0, 40}},
         {100, 300},
         {0, 0, 400, 0, 0, 0},
         {}},
        // SILOS 3 opened with the mill's Vergine oil and became Extravergine: the tanks by their
        // category now would put all the custody in Extravergine; the carried rows say where.
        {"custodia riportata per postura, dopo il cambio di categoria di un'altra postura",
         {{1, 2, 150}, {2, 1, 200}, {3, 2, 300}},
         {{2, 50}, {1, 300}},
         {100, 200},
         {0, 200, 100, 0, 0, 0},
         {{1, 2, 100}, {2, 1, 200}}},
        {"custodia riportata in una postura cambiata di categoria, e una parte scritta a mano",
         {{1, 3, 100}},
         {},
         {100, 40},
         {0, 0, 0, 100, 0, 0},
         {{1, 3, 100}}},
    };
    for (const CasoEsistenza &c : casi) {
        SCOPED_TRACE(c.nome);
        ArchivioPosture a;
        for (const Postura &p : c.posture)
            a.inserisci(QStringLiteral("Posture"), {{QStringLiteral("ID"), p.id},
                                                    {QStringLiteral("Capacita"), 1000},
                                                    {QStringLiteral("IDTipoOlio"), p.categoria},
                                                    {QStringLiteral("EsistenzaI"), p.esistenza}});
        // Own stock is written for olive kind 0 only, which is why the recomputation at the end
        // needs to load just that kind.
        for (const auto &[posizione, kg] : c.propria)
            esistenza(a, 0, posizione, kg);
        // All rows go under producer 1, even where the case has two producers: what is checked
        // here is the placing by category, not by producer.
        for (const auto &[postura, categoria, kg] : c.riportate)
            a.inserisci(QStringLiteral("CustodiaRiportata"),
                        {{QStringLiteral("Produttore"), 1},
                         {QStringLiteral("IDPostura"), postura},
                         {QStringLiteral("TipoOlio"), categoria},
                         {QStringLiteral("Quantita"), kg},
                         {QStringLiteral("DataRiporto"), QStringLiteral("2024-09-30")}});
        int codice = 0;
        double totale = 0;
        for (double kg : c.produttori) {
            a.inserisci(QStringLiteral("Produttori"), {{QStringLiteral("Codice"), ++codice},
                                                       {QStringLiteral("Olio_EsistenzaI"), kg}});
            totale += kg;
        }
        db::Database &d = a.db();
        // Adds up what the categories received, to be set against the producers' total after the
        // loop.
        double posta = 0;
        for (int t = 0; t < 6; ++t) {
            SCOPED_TRACE(t);
            EXPECT_DOUBLE_EQ(GiacenzaCDeposito(d, t, -1).esistenzaI, c.attesa[t]);
            // For each type the total opening stock is custody plus the mill's own: 446 + 170 =
            // 616 in the first case, the same as its tank.
            EXPECT_DOUBLE_EQ(GiacenzaTotale(d, t, -1).esistenzaI,
                             c.attesa[t] + GiacenzaCProprio(d, t, -1).esistenzaI);
            posta += c.attesa[t];
        }
        EXPECT_DOUBLE_EQ(GiacenzaCDeposito(d, -1, -1).esistenzaI, totale);
        // The olive filter changes nothing, because custody has no olive kind to filter on.
        EXPECT_DOUBLE_EQ(GiacenzaCDeposito(d, -1, 1).esistenzaI, totale);
        // What no category took must be reported, not lost: 150 in the third case and the whole
        // 440 in the second.
        EXPECT_DOUBLE_EQ(EsistenzaCDepositoPerCategoria(d).senzaCategoria(), totale - posta);
        // The warehouse's detail puts the same figures in its columns, for the custody and the
        // grand total, and the grand total's stock of a type counts them.
        for (Conto conto : {CDeposito, Totale})
            EXPECT_EQ(DettagliMagazzino(d, conto, -1).esistenzaCDeposito, c.attesa);
        // The mill's own account must show no custody at all, so its six columns are 0.
        EXPECT_EQ(DettagliMagazzino(d, CProprio, -1).esistenzaCDeposito, (std::array<double, 6>{}));
        // No movements exist in these archives, so loads and unloads stay at 0 and the stock of a
        // type is just custody plus own opening. The recomputed figure must match what
        // GiacenzaTotale reads from the archive.
        Ricalcolo r;
        r.cDepositoEsistenzaTipo = DettagliMagazzino(d, Totale, -1).esistenzaCDeposito;
        r.olive0 = TipiOlio::esistenze(d, 0);
        ricalcola(r);
        for (int t = 0; t < 6; ++t)
            EXPECT_DOUBLE_EQ(r.giacenza[t], GiacenzaTotale(d, t, -1).giacenza()) << t;
    }
}
