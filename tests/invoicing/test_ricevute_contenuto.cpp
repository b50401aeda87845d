// The content of the fiscal receipts: who gets one, the quantities, the lines and their prices.
#include "ArchivioRicevute.h"

#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "invoicing/RicevuteFiscali.h"
#include "support/PianoQuery.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace RicevuteFiscali;

namespace {

// The four rates differ from one another, so the rate found on a line shows which setting it was
// taken from.
Impostazioni impostazioni(bool rigaSansa = true)
{
    Impostazioni i;
    i.ivaNormale = QStringLiteral("4");
    i.ivaOlio = QStringLiteral("10");
    i.ivaSansaNormale = QStringLiteral("22");
    i.ivaSansaRidotta = QStringLiteral("5");
    i.rigaSansa = rigaSansa;
    return i;
}

// Slots 0 to 3 are olives A, olives B, oil and pomace, in descriptions and prices alike. Prices
// stay as typed text with a decimal comma, because "0", "0,00" and an empty field are treated
// differently even though each is worth zero.
ValoriRun valori(std::array<QString, Righe> prezzi = {"0,12", "0,15", "0,5", "0,02"})
{
    ValoriRun v;
    v.dal = QDate(2024, 11, 1);
    v.al = QDate(2024, 11, 30);
    v.descrizioni = {"OLIVE A", "OLIVE B", "OLIO", "SANSA"};
    v.prezzi = prezzi;
    return v;
}

// One line of a receipt: the producer's kind, the slot and its price field, then what the line
// must hold. When `presente` is false the remaining expectations are not looked at.
struct CasoRiga
{
    const char *nome;
    TipoProduttore tipo;
    int slot;       // 0..3
    QString prezzo; // the price field
    bool rigaSansa;
    bool presente;
    QString prezzoTesto; // as printed
    double prezzo_;      // as stored
    QString aliquota;
};

class RigheRicevuta : public ::testing::TestWithParam<CasoRiga>
{
};

TEST_P(RigheRicevuta, PrezzoEAliquota)
{
    const CasoRiga &c = GetParam();
    // The other slots get price 1 and no quantity is zero, so the tested line can be missing only
    // because of its own price or the pomace setting.
    std::array<QString, Righe> prezzi{"1", "1", "1", "1"};
    prezzi[size_t(c.slot)] = c.prezzo;
    std::array<qint64, Righe> q{1500, 1500, 30, 200};
    const auto righe = Linee(c.tipo, q, valori(prezzi), impostazioni(c.rigaSansa));
    const Riga &r = righe[size_t(c.slot)];
    ASSERT_EQ(r.presente, c.presente);
    // A missing line has nothing further to compare; the checks below would run against the
    // placeholder values of the case.
    if (!c.presente)
        return;
    EXPECT_EQ(r.quantita, q[size_t(c.slot)]);
    EXPECT_EQ(r.prezzoTesto, c.prezzoTesto);
    EXPECT_DOUBLE_EQ(r.prezzo, c.prezzo_);
    EXPECT_EQ(r.aliquota, c.aliquota);
}

// An occasional producer's line has the tax folded into the price and carries rate "0": 0,12 at 4
// becomes 0,1248, oil at 0,5 and 10 becomes 0,55, and pomace at 0,02 uses the normal 22, giving
// 0,0244. The other kinds keep the net price and show the rate; pomace is at 22 for an ordinary
// producer and at 5 for a self-invoiced one. Only the exact text "0" removes a line: "0,00" and an
// empty field leave it in with price 0.
INSTANTIATE_TEST_SUITE_P(
    Linee, RigheRicevuta,
    ::testing::Values(
        CasoRiga{"OrdinarioOliveA", TipoProduttore::Ordinario, 0, "0,12", true, true, "0,12", 0.12,
                 "4"},
        CasoRiga{"OccasionaleOliveALordo", TipoProduttore::Occasionale, 0, "0,12", true, true,
                 "0,1248", 0.12 + 0.12 * (4.0 / 100.0), "0"},
        CasoRiga{"OccasionaleOlioLordo", TipoProduttore::Occasionale, 2, "0,5", true, true, "0,55",
                 0.5 + 10 * 0.5 / 100, "0"},
        CasoRiga{"OccasionaleSansaConIvaNormale", TipoProduttore::Occasionale, 3, "0,02", true,
                 true, "0,0244", 0.02 + 22 * 0.02 / 100, "0"},
        CasoRiga{"OrdinarioOlio", TipoProduttore::Ordinario, 2, "0,5", true, true, "0,5", 0.5,
                 "10"},
        CasoRiga{"OrdinarioSansaNormale", TipoProduttore::Ordinario, 3, "0,02", true, true, "0,02",
                 0.02, "22"},
        CasoRiga{"AutofatturaSansaRidotta", TipoProduttore::Autofattura, 3, "0,02", true, true,
                 "0,02", 0.02, "5"},
        CasoRiga{"SenzaRigaSansa", TipoProduttore::Ordinario, 3, "0,02", false, false, "", 0, ""},
        CasoRiga{"PrezzoZeroEsclude", TipoProduttore::Ordinario, 0, "0", true, false, "", 0, ""},
        CasoRiga{"PrezzoZeroVirgolaZeroNonEsclude", TipoProduttore::Ordinario, 0, "0,00", true,
                 true, "0,00", 0, "4"},
        CasoRiga{"PrezzoVuotoNonEsclude", TipoProduttore::Ordinario, 1, "", true, true, "", 0,
                 "4"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Halves go to the even neighbour, so 1000.5 falls to 1000 while 1001.5 rises to 1002. Replacing
// this with ordinary half-up rounding would change the first.
TEST(QuantitaRicevuta, ArrotondateDueVolteMetaAlPari)
{
    EXPECT_EQ(Chilogrammi(1500), 1500);
    EXPECT_EQ(Chilogrammi(1000.5), 1000);
    EXPECT_EQ(Chilogrammi(1001.5), 1002);
    // 2,5049 goes to 2,50 first, then to the even 2 (once rounded it would be 3).
    EXPECT_EQ(Chilogrammi(2.5049), 2);
    EXPECT_EQ(Chilogrammi(0), 0);
}

// The occasional flag wins over the "SI" text. Without the flag only uppercase "SI" gives a
// self-invoice; lowercase or null text leaves the producer ordinary.
TEST(TipoRicevuta, DalRegistro)
{
    EXPECT_EQ(Tipo(true, "SI"), TipoProduttore::Occasionale);
    EXPECT_EQ(Tipo(false, "SI"), TipoProduttore::Autofattura);
    EXPECT_EQ(Tipo(false, "si"), TipoProduttore::Ordinario);
    EXPECT_EQ(Tipo(false, QString()), TipoProduttore::Ordinario);
}

// The period's lots of several producers: who gets a receipt, with which quantities and lots.
class PreparaRicevute : public ::testing::Test
{
protected:
    // Only producers 1, 4 and 5 end up with a receipt. Producer 0 is left out despite his flag, 2
    // is neither on receipts nor occasional, and 3 is occasional but his one lot, paid "ALTRO",
    // feeds no quantity. Producer 1 also has four lots to be skipped: one still "CARICATO", one
    // already on receipt 7, and one on each side of November.
    PreparaRicevute()
    {
        a.produttore(0, "FRANTOIO", true);
        a.produttore(1, "ROSSI", true);
        a.produttore(2, "BIANCHI", false);
        a.produttore(3, "VERDI", false, true);
        a.produttore(4, "NERI", true);
        a.produttore(5, "GIALLI", true, false, "SI");
        a.lotto(0, "2024-11-10", "MOLITO", "DENARO", 0, 900);
        l1 = a.lotto(1, "2024-11-01", "MOLITO", "DENARO", 0, 1000);
        // Late on the last day and with receipt ID 0: both the end of the period and the zero that
        // means "not covered" are tried by this lot.
        l2 = a.lotto(1, "2024-11-30 18:00:00", "SCARICATO", "DENARO", 0, 500, 0, 0, "SI", 0);
        // Paid in kind, so its 700 kg of olives feed neither olive slot; it gives 30.4 to oil and
        // 200 to pomace.
        l3 = a.lotto(1, "2024-11-15", "MOLITO", "NATURA", 1, 700, 30.4, 200, "NO");
        l4 = a.lotto(1, "2024-11-16", "MOLITO", "ALTRO", 0, 100);
        a.lotto(1, "2024-11-16", "CARICATO", "DENARO", 0, 10);
        a.lotto(1, "2024-11-16", "MOLITO", "DENARO", 0, 10, 0, 0, "SI", 7);
        a.lotto(1, "2024-10-31", "MOLITO", "DENARO", 0, 10);
        a.lotto(1, "2024-12-01", "MOLITO", "DENARO", 0, 10);
        a.lotto(2, "2024-11-10", "MOLITO", "DENARO", 0, 900);
        a.lotto(3, "2024-11-10", "MOLITO", "ALTRO", 0, 900);
        a.lotto(4, "2024-11-10", "MOLITO", "DENARO", 1, 800);
        a.lotto(5, "2024-11-11", "MOLITO", "DENARO", 0, 300, 0, 50, "NO");
    }
    // Keeps the order of the receipts, so comparing the codes also checks that they come in
    // ascending producer order.
    std::vector<qint64> codici(const std::vector<Ricevuta> &r)
    {
        std::vector<qint64> c;
        for (const Ricevuta &x : r)
            c.push_back(x.codProduttore);
        return c;
    }
    ArchivioRicevute a;
    // The lots of producer 1 that his receipt must cover, kept so that tests can look for them by
    // number.
    qint64 l1 = 0, l2 = 0, l3 = 0, l4 = 0;
};

TEST_F(PreparaRicevute, QuantitaLottiELineeDaUnaLettura)
{
    // Zero for both producer limits means no limit.
    const auto r = Prepara(a.db(), valori(), 0, 0);
    ASSERT_EQ(codici(r), (std::vector<qint64>{1, 4, 5}));
    const Ricevuta &rossi = r[0];
    // Slot 0 is 1000 + 500 from the two lots paid "DENARO", slot 2 is 30.4 rounded to 30, and slot
    // 3 is the 200 of the third lot.
    EXPECT_EQ(rossi.quantita, (std::array<qint64, Righe>{1500, 0, 30, 200}));
    // Every lot of the period not yet covered, also the one that fed no line.
    EXPECT_EQ(rossi.lotti, (std::vector<qint64>{l1, l2, l3, l4}));
    EXPECT_TRUE(rossi.righe[0].presente);
    // Olives B have a price, but the quantity is 0, and that alone is enough to leave the line
    // out.
    EXPECT_FALSE(rossi.righe[1].presente);
    EXPECT_EQ(rossi.righe[3].aliquota, QStringLiteral("22"));
    EXPECT_EQ(r[2].tipo, TipoProduttore::Autofattura);
    EXPECT_EQ(r[2].righe[3].aliquota, QStringLiteral("5"));
}

// A quantity whose only price field is "0": a receipt without lines.
TEST_F(PreparaRicevute, QuantitaSenzaRigheDaComunqueRicevuta)
{
    // Producer 4 has only 800 kg of olives B, the slot whose price is "0" here. Having a quantity
    // decides whether there is a receipt, while the price decides only whether the line is on it.
    const auto r = Prepara(a.db(), valori({"0,12", "0", "0,5", "0,02"}), 4, 4);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].quantita[1], 800);
    for (const Riga &riga : r[0].righe)
        EXPECT_FALSE(riga.presente);
    // The lot stays attached to the receipt even though no line shows it.
    EXPECT_EQ(r[0].lotti.size(), 1u);
}

// The lines of a run are those each receipt's own kind and quantities give, also when several
// producers of one kind share the run and each fills other slots.
TEST_F(PreparaRicevute, LineeComeQuelleDiOgniRicevuta)
{
    // With these producers the run holds at least two of each kind: 1 and 4 ordinary, 5 and 8
    // self-invoiced, 6 and 7 occasional. They fill different slots (6 has olives B and pomace, 7
    // only oil), so lines worked out for one producer and reused for another of his kind would
    // show up as a mismatch.
    a.produttore(6, "BLU", false, true);
    a.produttore(7, "ROSA", false, true);
    a.produttore(8, "VIOLA", true, false, "SI");
    a.lotto(6, "2024-11-12", "MOLITO", "DENARO", 1, 400, 0, 70, "NO");
    a.lotto(7, "2024-11-12", "MOLITO", "NATURA", 0, 400, 25);
    a.lotto(8, "2024-11-13", "MOLITO", "DENARO", 1, 600);
    a.lotto(4, "2024-11-13", "MOLITO", "NATURA", 0, 100, 12, 40, "NO");
    // The second set of prices removes olives A and oil through "0", so the comparison also covers
    // lines that have a quantity but must be absent.
    for (const auto &prezzi : {std::array<QString, Righe>{"0,12", "0,15", "0,5", "0,02"},
                               std::array<QString, Righe>{"0", "0,15", "0", "0,02"}}) {
        const ValoriRun v = valori(prezzi);
        const auto r = Prepara(a.db(), v, 0, 0);
        ASSERT_EQ(codici(r), (std::vector<qint64>{1, 4, 5, 6, 7, 8}));
        // Read from this archive and not taken from the fixed settings above, because `Prepara` is
        // given no settings of its own and both sides must use the same rates.
        const Impostazioni imp = Impostazioni::leggi(a.db());
        for (const Ricevuta &ricevuta : r) {
            const auto attese = Linee(ricevuta.tipo, ricevuta.quantita, v, imp);
            for (int i = 0; i < Righe; ++i) {
                // The trace number joins producer and slot: 43 is producer 4, slot 3.
                SCOPED_TRACE(ricevuta.codProduttore * 10 + i);
                const Riga &x = ricevuta.righe[size_t(i)];
                const Riga &y = attese[size_t(i)];
                EXPECT_EQ(x.presente, y.presente);
                EXPECT_EQ(x.descrizione, y.descrizione);
                EXPECT_EQ(x.quantita, y.quantita);
                EXPECT_EQ(x.prezzoTesto, y.prezzoTesto);
                // Exact equality is intended here: both prices should come from the same
                // calculation, so not even a last-digit difference is accepted.
                EXPECT_EQ(x.prezzo, y.prezzo);
                EXPECT_EQ(x.aliquota, y.aliquota);
            }
        }
    }
}

// Each producer's quantities are the sums of his lots' fractional kilograms, rounded as the
// receipt rounds them: the same figures as the engine's own grouped sums over the month's lots
// not yet covered, whichever order the lots were entered in.
TEST_F(PreparaRicevute, QuantitaComeLeSommeDelMese)
{
    const char *const pagamenti[] = {"DENARO", "NATURA", "DENARO"};
    // The moduli spread the 120 lots over producers 1 to 5, the thirty days of November, two
    // states, three payment entries and both olive types. The fractional steps give sums that are
    // not whole, so it matters when the rounding is done.
    for (int i = 0; i < 120; ++i)
        a.lotto(1 + (i * 7) % 5, QStringLiteral("2024-11-%1").arg(1 + i % 30, 2, 10, QChar('0')),
                i % 4 == 0 ? "SCARICATO" : "MOLITO", pagamenti[i % 3], i % 2, 100.37 + i * 1.013,
                i * 0.271, 3.3 * i + 0.45, i % 5 == 0 ? "SI" : "NO");
    db::Database &db = a.db();
    // These updates are not limited to the lots added above, so the fixture's own lots can be
    // changed too. A lot number divisible by both 11 and 13 would end up as 'Si', since that
    // update runs second.
    db.execute(QStringLiteral("UPDATE Movimenti SET FATTURAMOLITURA = ' no ' WHERE NMovimento % "
                              "11 = 0"));
    db.execute(QStringLiteral("UPDATE Movimenti SET FATTURAMOLITURA = 'Si' WHERE NMovimento % "
                              "13 = 0"));
    // The producers on receipts (3 occasional); 2 is not.
    std::map<qint64, std::array<qint64, Righe>> attese;
    // An independent calculation of the same figures. A CASE that matches no lot makes its sum
    // NULL, which is read below as 0. The upper limit is the first of December, excluded, so lots
    // with a time on the 30th still count.
    db::Statement s = db.query(QStringLiteral(
        "SELECT ClienteID,"
        " SUM(CASE WHEN Pagamento = 'DENARO' AND TipoOlive = 0 THEN \"Kg Olive\" END),"
        " SUM(CASE WHEN Pagamento = 'DENARO' AND TipoOlive = 1 THEN \"Kg Olive\" END),"
        " SUM(CASE WHEN Pagamento = 'NATURA' THEN Molenda END),"
        " SUM(CASE WHEN FatturaCessioneSansa = 'NO' AND \"Sansa Ritirata\" = 'NO' THEN Sansa END)"
        " FROM Movimenti WHERE \"Data Molitura\" >= '2024-11-01' AND"
        " \"Data Molitura\" < '2024-12-01' AND Stato IN ('MOLITO', 'SCARICATO')"
        " AND IFNULL(IDRicevutaFiscale, 0) = 0"
        " AND UPPER(COALESCE(TRIM(FATTURAMOLITURA), '')) IN ('', '0', 'NO')"
        " AND ClienteID IN (1, 3, 4, 5) GROUP BY ClienteID"));
    while (s.next())
        for (int i = 0; i < Righe; ++i)
            attese[s.value(0).toLongLong()][size_t(i)] = Chilogrammi(s.value(i + 1).toDouble());
    const auto r = Prepara(a.db(), valori(), 0, 0);
    // Checked before the loop because looking up an unexpected producer in the map below would
    // quietly add him with zero quantities.
    ASSERT_EQ(r.size(), attese.size());
    for (const Ricevuta &x : r) {
        SCOPED_TRACE(x.codProduttore);
        EXPECT_EQ(x.quantita, attese[x.codProduttore]);
    }
    // The lot a milling invoice charged ("Si") is on no receipt; " no " is still to charge.
    for (const Ricevuta &x : r)
        for (qint64 l : x.lotti)
            EXPECT_NE(l % 13, 0) << l;
}

// A pair of producer limits and the codes that must come out of the fixture's lots.
struct CasoLimiti
{
    const char *nome;
    qint64 dal;
    qint64 al;
    std::vector<qint64> attesi;
};

class LimitiProduttori : public PreparaRicevute, public ::testing::WithParamInterface<CasoLimiti>
{
};

TEST_P(LimitiProduttori, Selezione)
{
    EXPECT_EQ(codici(Prepara(a.db(), valori(), GetParam().dal, GetParam().al)), GetParam().attesi);
}

// Both limits are included and each can be left open with 0: from 4 gives 4 and 5, up to 4 gives 1
// and 4. The range 2 to 4 still gives only 4, because producers 2 and 3 have no receipt to select.
INSTANTIATE_TEST_SUITE_P(Limiti, LimitiProduttori,
                         ::testing::Values(CasoLimiti{"Nessuno", 0, 0, {1, 4, 5}},
                                           CasoLimiti{"Dal", 4, 0, {4, 5}},
                                           CasoLimiti{"Al", 0, 4, {1, 4}},
                                           CasoLimiti{"Uguali", 4, 4, {4}},
                                           CasoLimiti{"Intervallo", 2, 4, {4}}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// One lot at each edge of the filters, each of a producer of its own: the producers that get
// a receipt are exactly those whose lot is done with, in the period, on no receipt, charged by
// no milling invoice, and who are paid by receipt or occasional.
TEST(PreparaRicevuteLotti, AiMarginiDeiFiltri)
{
    // Inside this test the name hides the function `Tipo`; here it says how the producer is
    // registered, not which kind of receipt he gets.
    enum Tipo { Ricevuta_, Occasionale_, Nessuno };
    struct Caso
    {
        const char *nome;
        Tipo tipo;
        const char *data;
        QVariant stato;
        QVariant idRicevuta;
        QVariant fattura; // FATTURAMOLITURA
        // Whether this lot must bring its producer a receipt.
        bool preso;
    };
    const QVariant nullo;
    // Most rows change one thing from the accepted first row. The state is matched whatever its
    // case, but null or empty is refused. For the invoice field, null, empty, "0" and "NO" mean
    // not charged, with spaces and case ignored; other text counts as charged, so a bare "N" keeps
    // the lot out just as "12" does.
    const Caso casi[] = {
        {"molito", Ricevuta_, "2024-11-10", "MOLITO", nullo, nullo, true},
        {"scaricato", Ricevuta_, "2024-11-10", "SCARICATO", nullo, nullo, true},
        {"stato in minuscolo", Ricevuta_, "2024-11-10", "scaricato", nullo, nullo, true},
        {"caricato", Ricevuta_, "2024-11-10", "CARICATO", nullo, nullo, false},
        {"stato vuoto", Ricevuta_, "2024-11-10", "", nullo, nullo, false},
        {"stato nullo", Ricevuta_, "2024-11-10", nullo, nullo, nullo, false},
        {"ricevuta 0", Ricevuta_, "2024-11-10", "MOLITO", 0, nullo, true},
        {"su una ricevuta", Ricevuta_, "2024-11-10", "MOLITO", 7, nullo, false},
        {"fattura vuota", Ricevuta_, "2024-11-10", "MOLITO", nullo, "", true},
        {"fattura 0", Ricevuta_, "2024-11-10", "MOLITO", nullo, "0", true},
        {"fattura NO", Ricevuta_, "2024-11-10", "MOLITO", nullo, "NO", true},
        {"fattura no con spazi", Ricevuta_, "2024-11-10", "MOLITO", 0, " no ", true},
        {"fatturato SI", Ricevuta_, "2024-11-10", "SCARICATO", nullo, "SI", false},
        {"fatturato numero", Ricevuta_, "2024-11-10", "MOLITO", 0, "12", false},
        {"fatturato N", Ricevuta_, "2024-11-10", "MOLITO", nullo, "N", false},
        {"occasionale", Occasionale_, "2024-11-10", "MOLITO", nullo, nullo, true},
        {"ne ricevuta ne occasionale", Nessuno, "2024-11-10", "MOLITO", nullo, nullo, false},
        {"primo giorno", Ricevuta_, "2024-11-01", "MOLITO", nullo, nullo, true},
        {"ultimo giorno a sera", Ricevuta_, "2024-11-30 23:59:59", "MOLITO", nullo, nullo, true},
        {"giorno prima", Ricevuta_, "2024-10-31 23:59:59", "MOLITO", nullo, nullo, false},
        {"giorno dopo", Ricevuta_, "2024-12-01", "MOLITO", nullo, nullo, false},
    };
    ArchivioRicevute a;
    std::vector<qint64> attesi;
    std::map<qint64, qint64> lottoDi;
    // Codes run without gaps from 10 in the order of the table, and `c - 10` below depends on this
    // to get back to the row. Changing the start means changing both lookups.
    qint64 codice = 10;
    for (const Caso &c : casi) {
        a.produttore(codice, QString::fromUtf8(c.nome), c.tipo == Ricevuta_,
                     c.tipo == Occasionale_);
        const qint64 l = a.lotto(codice, QString::fromUtf8(c.data), QStringLiteral("MOLITO"),
                                 QStringLiteral("DENARO"), 0, 100);
        // The lot is first entered as an ordinary one and then given the row's values, so that
        // nulls and odd states reach the table exactly as written.
        a.db().execute(QStringLiteral("UPDATE Movimenti SET Stato = ?, IDRicevutaFiscale = ?,"
                                      " FATTURAMOLITURA = ? WHERE NMovimento = ?"),
                       {c.stato, c.idRicevuta, c.fattura, l});
        if (c.preso) {
            attesi.push_back(codice);
            lottoDi[codice] = l;
        }
        ++codice;
    }
    const auto r = Prepara(a.db(), valori(), 0, 0);
    std::vector<qint64> presi;
    for (const Ricevuta &x : r) {
        presi.push_back(x.codProduttore);
        // A producer who should not be here has no entry in the map, so his expected lot reads as
        // 0 and the check fails with his code shown.
        EXPECT_EQ(x.lotti, std::vector<qint64>{lottoDi[x.codProduttore]}) << x.codProduttore;
        EXPECT_EQ(x.quantita[0], 100) << x.codProduttore;
    }
    // The comparison is made on the case names, so a failure says which edge went wrong instead of
    // listing bare codes.
    std::vector<std::string> nomi;
    for (qint64 c : presi)
        nomi.emplace_back(casi[c - 10].nome);
    std::vector<std::string> nomiAttesi;
    for (qint64 c : attesi)
        nomiAttesi.emplace_back(casi[c - 10].nome);
    EXPECT_EQ(nomi, nomiAttesi);
}

// The run reads the period's lots by seeking their days in the index that holds only the lots
// still to put on a receipt, and from that index alone.
TEST(PreparaRicevuteLotti, LettiDallIndiceDeiLottiPerRicevuta)
{
    ArchivioRicevute a;
    // No lots are needed, as only the query plan is looked at. The second date is the day after
    // the period, matching the strict upper bound in the plan.
    const QStringList piano = pianoQuery(
        a.db(), SqlLotti(), {QStringLiteral("2024-11-01"), QStringLiteral("2024-12-01")});
    // The word COVERING is the part most easily lost: if the query starts reading a column that
    // the index lacks, SQLite has to visit the table as well and this text changes.
    EXPECT_EQ(piano.join(QLatin1Char('\n')).toStdString(),
              "SEARCH m USING COVERING INDEX IX_Movimenti_PerRicevuta (Data Molitura>? AND "
              "Data Molitura<?)");
}

TEST_F(PreparaRicevute, DocumentoDiStampa)
{
    auto r = Prepara(a.db(), valori(), 1, 1);
    ASSERT_EQ(r.size(), 1u);
    // `Prepara` leaves the numbering to its caller, so a number is set before the document is
    // built.
    r[0].numero = 15;
    const DocumentoStampa d = Documento(a.db(), r[0], "20/11/2024");
    EXPECT_EQ(d.Destinatario_Riga1, QStringLiteral("1 ROSSI ANNA"));
    EXPECT_EQ(d.Destinatario_Riga3, QStringLiteral("06034 - FOLIGNO PG"));
    EXPECT_EQ(d.Destinatario_Riga4, QStringLiteral("CF123"));
    EXPECT_EQ(d.NDOC, QStringLiteral("15"));
    // The print fields count from 1 while the receipt's lines count from 0: index 1 is olives A,
    // index 2 the missing olives B, which print as empty, and index 3 the oil.
    EXPECT_EQ(d.Quantita[1], QStringLiteral("1500"));
    EXPECT_EQ(d.PrezzoU[1], QStringLiteral("0,12"));
    EXPECT_EQ(d.Aliquota[1], QStringLiteral("4"));
    EXPECT_TRUE(d.Quantita[2].isEmpty());
    EXPECT_EQ(d.DESCRIZIONE[3], QStringLiteral("OLIO"));
}

// The store before printing: rows as prepared, exactly their lots stamped, an ID past every
// stamped ID; a receipt whose lot was taken meanwhile is left out and named, and a number taken
// meanwhile moves the receipts after it on, so the series keeps no hole.
TEST_F(PreparaRicevute, MemorizzaComeStampate)
{
    // Outside the period, so it joins no receipt, but it carries ID 40 with no receipt row behind
    // it: stamped IDs have to be considered as well as stored ones.
    a.lotto(9, "2024-10-01", "MOLITO", "DENARO", 0, 1, 0, 0, "SI", 40);
    auto r = Prepara(a.db(), valori(), 0, 0);
    ASSERT_EQ(r.size(), 3u);
    // Producers 1, 4 and 5 are given 15, 16 and 17, and the check accepts that range because
    // nothing has used it yet.
    qint32 n = 15;
    for (auto &x : r)
        x.numero = n++;
    EXPECT_EQ(ControllaNumeri(a.db(), QDate(2024, 11, 20), 15, 3), QString());

    // Between the check and the store: a lot of producer 4 taken by another receipt, number 16
    // used.
    a.db().execute("UPDATE Movimenti SET IDRicevutaFiscale = 99 WHERE NMovimento = ?",
                   {r[1].lotti.front()});
    a.db().execute("INSERT INTO RicevuteFiscali (ID, NRicevuta, Data, CodProduttore) VALUES "
                   "(100, 16, '2024-11-19', 8)");
    const Esito e = Memorizza(a.db(), r, QDate(2024, 11, 20));
    // Producer 1 keeps 15, producer 4 is dropped for his lost lot, and with 16 in use producer 5
    // is stored as 17.
    EXPECT_EQ(e.memorizzate, (std::vector<qint32>{15, 17}));
    // These are positions in the prepared list, not numbers or codes: 0 and 2 are the receipts of
    // producers 1 and 5, the ones that were stored.
    EXPECT_EQ(e.riservate, (std::vector<std::size_t>{0, 2}));
    ASSERT_EQ(e.scartate.size(), 1);
    EXPECT_TRUE(e.scartate[0].startsWith("produttore 4: il lotto"));
    EXPECT_EQ(e.spostate, QStringLiteral("Il numero 16 è stato assegnato nel frattempo da "
                                         "un'altra postazione: le ricevute sono numerate "
                                         "15, 17."));
    // Receipts left out come first in the message and the renumbering sentence closes it.
    EXPECT_TRUE(MessaggioEsito(e).startsWith(
        QStringLiteral("Ricevute non emesse (non vengono stampate):\nproduttore 4: il lotto")));
    EXPECT_TRUE(MessaggioEsito(e).endsWith(e.spostate));

    // Numbers only moved, nothing left out: the message says what happened, and only that.
    Esito soloSpostate;
    soloSpostate.spostate = e.spostate;
    EXPECT_EQ(MessaggioEsito(soloSpostate), e.spostate);

    db::Statement s = a.db().query(
        "SELECT ID, CodProduttore, Quantita1, Prezzo1, Aliquota1, Quantita2, Quantita3,"
        " Aliquota4 FROM RicevuteFiscali WHERE NRicevuta = 15");
    ASSERT_TRUE(s.next());
    const qint64 id = s.value(0).toLongLong();
    // One past the highest ID in either table: 100 is on a receipt, 99 and 40 only on lots.
    EXPECT_EQ(id, 101);
    EXPECT_EQ(s.value(1).toInt(), 1);
    EXPECT_EQ(s.value(2).toInt(), 1500);
    EXPECT_DOUBLE_EQ(s.value(3).toDouble(), 0.12);
    EXPECT_EQ(s.value(4).toString(), QStringLiteral("4"));
    // A missing line is stored as NULL, not as a quantity of 0.
    EXPECT_TRUE(s.value(5).isNull());
    EXPECT_EQ(s.value(6).toInt(), 30);
    EXPECT_EQ(s.value(7).toString(), QStringLiteral("22"));
    for (qint64 l : {l1, l2, l3, l4})
        EXPECT_EQ(a.idRicevuta(l).toLongLong(), id);
    // The loop shows that the four lots were stamped; this count shows that no other lot was
    // stamped with them.
    EXPECT_EQ(
        a.db().scalar("SELECT COUNT(*) FROM Movimenti WHERE IDRicevutaFiscale = ?", {id}).toInt(),
        4);
    // Producer 5's receipt took the number after the one taken, and his lot.
    EXPECT_EQ(a.db()
                  .scalar("SELECT IFNULL(IDRicevutaFiscale, 0) FROM Movimenti "
                          "WHERE ClienteID = 5")
                  .toLongLong(),
              e.id.at(1));
}

TEST_F(PreparaRicevute, NumeriEDataControllatiPrimaDiStampare)
{
    a.db().execute("INSERT INTO RicevuteFiscali (ID, NRicevuta, Data, CodProduttore) VALUES "
                   "(1, 16, '2024-11-19', 8)");
    // The run covers 15, 16 and 17, so a number used in the middle is enough to refuse it even
    // though its first number is free.
    EXPECT_TRUE(ControllaNumeri(a.db(), QDate(2024, 11, 20), 15, 3).contains("16"));
    EXPECT_EQ(ControllaNumeri(a.db(), QDate(2024, 11, 20), 17, 3), QString());
    // Number 17 is free, so the refusal comes from the date alone: the 18th is earlier than the
    // stored receipt of the 19th.
    EXPECT_FALSE(ControllaNumeri(a.db(), QDate(2024, 11, 18), 17, 1).isEmpty());
    EXPECT_EQ(NumeroProposto(a.db()), 17);
}

// A run is checked over its whole range before anything prints: numbers wrap nowhere, and a
// first number past the limit is refused for being past it, whatever the date says.
TEST_F(PreparaRicevute, NumeriAlLimite)
{
    struct Caso
    {
        // A double, so that a first number too large for 32 bits reaches the check as it is
        // instead of being cut down beforehand.
        double primo;
        int quante;
        bool ammesso;
    };
    // What counts is the last number, first + count - 1. Starting at 2147483646, two receipts end
    // exactly on 2147483647 and are accepted, while three end one past it and are refused.
    const Caso casi[] = {
        {2147483646, 2, true},  {2147483647, 1, true},     {2147483647, 2, false},
        {2147483646, 3, false}, {99999999999.0, 1, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(QString::number(c.primo, 'f', 0).toStdString() + " x" +
                     std::to_string(c.quante));
        const QString m = ControllaNumeri(a.db(), QDate(2024, 11, 20), c.primo, c.quante);
        EXPECT_EQ(m.isEmpty(), c.ammesso) << m.toStdString();
        if (!c.ammesso) {
            EXPECT_TRUE(m.contains("2147483647")) << m.toStdString();
        }
    }
    // The date check comes after: the limit is what a user reads first.
    a.db().execute("INSERT INTO RicevuteFiscali (ID, NRicevuta, Data, CodProduttore) VALUES "
                   "(1, 2147483646, '2024-11-25', 8)");
    EXPECT_TRUE(ControllaNumeri(a.db(), QDate(2024, 11, 20), 99999999999.0, 1).contains("limite"));
    // The last number that can still be proposed; once it is stored too, there is no next one and
    // the proposal has to be refused.
    EXPECT_EQ(NumeroProposto(a.db()), 2147483647);
    a.db().execute("INSERT INTO RicevuteFiscali (ID, NRicevuta, Data, CodProduttore) VALUES "
                   "(2, 2147483647, '2024-11-25', 8)");
    try {
        NumeroProposto(a.db());
        // Reached only when no exception was thrown, and without it a proposal past the limit
        // would let the test pass.
        ADD_FAILURE() << "a proposal past the limit";
    } catch (const AzioneRifiutata &e) {
        EXPECT_TRUE(e.messaggio().contains("2147483647"));
    }
}

} // namespace
