// The waste-water balance of the two tanks, its month table and the lists it opens.
#include "ArchivioAcque.h"

#include "foundation/Formato.h"
#include "wastewater/BilancioAcqueReflue.h"
#include "wastewater/DDTAcqueReflue.h"

#include <functional>
#include <gtest/gtest.h>

using namespace AcqueReflue;

namespace {

// One balance scenario: the function fills an empty archive, and the texts are the expected
// results in cubic metres, with a decimal comma.
struct CasoBilancio
{
    const char *nome;
    std::function<void(ArchivioAcque &)> prepara;
    // produced, discharged, residual; storage load, unload, stock
    const char *ricavata, *scaricata, *residua, *carico, *scarico, *giacenza;
};

const QDate Nov(2016, 11, 10);

TEST(BilancioAcque, CasiDelBilancio)
{
    // Inputs are in hectolitres and results in cubic metres, so each figure is divided by 10. In
    // the last case a 5 hl transfer takes 0,5 out of the first tank and puts the same 0,5 into
    // storage.
    const CasoBilancio casi[] = {
        {"archivio vuoto", [](ArchivioAcque &) {}, "0", "0", "0", "0", "0", "0"},
        {"trasferimento e scarico dallo stoccaggio",
         [](ArchivioAcque &a) {
             // 100 hl give 10 m3. The transfer counts as 1 leaving the first tank and 1 entering
             // storage; the second document empties storage and does not touch the first tank, so
             // the residual stays at 9.
             a.lotto(Nov, 100, 0);
             a.documento(1, Nov, 10, false, true);
             a.documento(1, Nov, 10, true);
         },
         "10", "1", "9", "1", "1", "0"},
        {"esistenza iniziale e plus",
         [](ArchivioAcque &a) {
             // Opening stock, waste water and plus are added together: 125 + 100 + 5 = 230 hl,
             // that is 23.
             a.parametro("AcqueReflueEsisIniziale", 125);
             a.lotto(Nov, 100, 5);
         },
         "23", "0", "23", "0", "0", "0"},
        {"ricavata con tre decimali",
         [](ArchivioAcque &a) {
             // 126.234 hl are 12.6234 m3: the produced figure keeps three decimals, the residual
             // two.
             a.parametro("AcqueReflueEsisIniziale", 125);
             a.lotto(Nov, 1.234, 0);
         },
         "12,623", "0", "12,62", "0", "0", "0"},
        {"residua negativa mostrata com'è",
         [](ArchivioAcque &a) {
             // 10 hl produced less 25 discharged leave -15 hl, shown as -1,5 and not raised to
             // zero.
             a.lotto(Nov, 10, 0);
             a.documento(1, Nov, 25);
         },
         "1", "2,5", "-1,5", "0", "0", "0"},
        {"piccola giacenza di stoccaggio",
         [](ArchivioAcque &a) { a.documento(1, Nov, 5, false, true); }, "0", "0,5", "-0,5", "0,5",
         "0", "0,5"},
    };
    for (const CasoBilancio &c : casi) {
        SCOPED_TRACE(c.nome);
        // A new archive for each case keeps the rows of one from entering the balance of the next.
        ArchivioAcque a;
        c.prepara(a);
        const Bilancio b = calcolaBilancio(a.db());
        EXPECT_EQ(b.ricavata, QString::fromUtf8(c.ricavata));
        EXPECT_EQ(b.scaricataTotale, QString::fromUtf8(c.scaricata));
        EXPECT_EQ(b.residua, QString::fromUtf8(c.residua));
        EXPECT_EQ(b.caricoStoccaggio, QString::fromUtf8(c.carico));
        EXPECT_EQ(b.scaricoStoccaggio, QString::fromUtf8(c.scarico));
        EXPECT_EQ(b.giacenzaStoccaggio, QString::fromUtf8(c.giacenza));
    }
}

TEST(BilancioAcque, CapacitaEDettaglio)
{
    ArchivioAcque a;
    // 123.4567 m3 is rounded to two decimals, hence 123,46 below.
    a.parametro("CapacitaAcqueReflue", 1234.567);
    a.parametro("CapacitaVascaStoccaggio", 50);
    a.lotto(Nov, 100, 5);
    const Bilancio b = calcolaBilancio(a.db());
    EXPECT_EQ(b.capacita, "123,46");
    EXPECT_EQ(b.capacitaStoccaggio, "5");
    EXPECT_EQ(b.dettaglioRicavata, "Acque Reflue = 10 + PLUS = 0,5");
}

TEST(BilancioAcque, CampoMancanteTieneIlTestoPrecedente)
{
    ArchivioAcque a;
    a.lotto(Nov, 100, 0);
    // Without this column the figures that depend on it cannot be read, while the produced
    // quantity still can.
    a.db().execute(
        QStringLiteral("ALTER TABLE DDTScaricoAcqueReflue DROP COLUMN ScaricoStoccaggio"));
    Bilancio prima;
    prima.scaricataTotale = QStringLiteral("4");
    prima.caricoStoccaggio = QStringLiteral("2");
    // The earlier balance supplies the texts for figures that fail. The residual is then worked
    // out from the kept text: 10 - 4 = 6.
    const Bilancio b = calcolaBilancio(a.db(), prima);
    EXPECT_EQ(b.scaricataTotale, "4");
    EXPECT_EQ(b.caricoStoccaggio, "2");
    EXPECT_EQ(b.ricavata, "10");
    EXPECT_EQ(b.residua, "6");
}

TEST(MesiAcque, RigheDellaStagione)
{
    ArchivioAcque a;
    a.parametro("AcqueReflueEsisIniziale", 125);
    a.lotto(Nov, 100, 5);
    a.lotto(QDate(2016, 8, 20), 30, 0); // August of the first year: the AGOSTO row
    a.lotto(QDate(2017, 8, 20), 70, 0); // August of the second year: no row
    a.documento(1, QDate(2016, 11, 30), 20);
    a.documento(2, QDate(2016, 11, 1), 5, false, true); // a transfer leaves the tank too
    a.documento(3, QDate(2016, 11, 15), 40, true);      // storage tank: in no month
    const TabellaMesi t = calcolaMesi(a.db(), QStringLiteral("2016/2017"));
    // The checks below index into the list, so the test stops if a month is missing.
    ASSERT_EQ(t.mesi.size(), 12u);
    EXPECT_EQ(t.mesi.front().nome, "SETTEMBRE");
    EXPECT_EQ(t.mesi.back().nome, "AGOSTO");
    EXPECT_EQ(t.mesi.back().dal, QDate(2016, 8, 1));
    EXPECT_EQ(t.mesi[2].nome, "NOVEMBRE");
    // 100 + 5 hl of the November lot; the opening stock of 125 belongs to no month.
    EXPECT_EQ(t.mesi[2].prodotta, "10,5");
    // 20 hl plus the 5 of the transfer; the 40 from storage would have made it 6,5.
    EXPECT_EQ(t.mesi[2].scaricata, "2,5");
    EXPECT_EQ(t.mesi.back().prodotta, "3");
    EXPECT_EQ(t.totaleProdotta, "13,5");
    EXPECT_EQ(t.totaleScaricata, "2,5");
    // The balance counts the second-year August lot and the opening stock.
    EXPECT_EQ(calcolaBilancio(a.db()).ricavata, "33");
}

TEST(MesiAcque, FebbraioBisestile)
{
    const auto mesi = mesiCampagna(QStringLiteral("2019/2020"));
    ASSERT_EQ(mesi.size(), 12u);
    // The season starts in September, so index 5 is February and falls in the second year.
    EXPECT_EQ(mesi[5].nome, "FEBBRAIO");
    EXPECT_EQ(mesi[5].al, QDate(2020, 2, 29));
    EXPECT_EQ(mesiCampagna(QStringLiteral("2016/2017"))[5].al, QDate(2017, 2, 28));
    // A season without its second year gives an empty list instead of a guess.
    EXPECT_TRUE(mesiCampagna(QStringLiteral("2016")).empty());
}

TEST(ElencoAcque, IlMeseElencaIDocumentiCheSomma)
{
    ArchivioAcque a;
    a.cliente(5, QStringLiteral("ROSSI"));
    a.db().execute(QStringLiteral("UPDATE DDTScaricoAcqueReflue SET IdClienteEsterno = 5"));
    // Stored out of order, with two documents on the same day, so that the sequence 3,4,9 cannot
    // come from the order of insertion.
    a.documento(4, QDate(2016, 11, 30), 20);
    a.documento(3, QDate(2016, 11, 1), 5, false, true);
    a.documento(9, QDate(2016, 11, 30), 7);
    a.documento(1, QDate(2016, 11, 15), 40, true);
    a.documento(2, QDate(2016, 12, 1), 1);
    // Just document 4 gets the customer, so the list must show one row with a name and one with an
    // empty destination.
    a.db().execute(
        QStringLiteral("UPDATE DDTScaricoAcqueReflue SET IdClienteEsterno = 5 WHERE NDDT = 4"));
    const TabellaMesi t = calcolaMesi(a.db(), QStringLiteral("2016/2017"));
    const Mese &novembre = t.mesi[2];
    const auto righe = elenco(a.db(), {Selezione::Mese, novembre});
    ASSERT_EQ(righe.size(), 3u);
    double somma = 0;
    QStringList numeri;
    for (const auto &r : righe) {
        somma += valore(r.quantita);
        numeri << r.nddt;
    }
    EXPECT_EQ(numeri.join(','), "3,4,9");
    // 5 + 20 + 7 = 32 hl, or 3,2: the list a month opens must add up to the figure shown for that
    // month.
    EXPECT_EQ(Formato::testoNumero(somma / 10), novembre.scaricata);
    EXPECT_EQ(righe[1].destinazione, "ROSSI");
    EXPECT_EQ(righe[0].destinazione, "");

    // Documents 4, 3, 9 and 2 leave the first tank; number 1 leaves storage and is the single row
    // of the other list.
    EXPECT_EQ(elenco(a.db(), {Selezione::PrimaRaccolta, {}}).size(), 4u);
    const auto stoccaggio = elenco(a.db(), {Selezione::Stoccaggio, {}});
    ASSERT_EQ(stoccaggio.size(), 1u);
    EXPECT_TRUE(stoccaggio[0].scaricoStoccaggio);
    EXPECT_TRUE(elenco(a.db(), {Selezione::Mese, t.mesi[0]}).empty());
    EXPECT_EQ(titoloElenco({Selezione::Stoccaggio, {}}),
              "Elenco DDT scarico acque reflue - Vasca di stoccaggio");
    EXPECT_EQ(titoloElenco({Selezione::Mese, novembre}),
              "Elenco DDT scarico acque reflue - NOVEMBRE 2016");
}

} // namespace
