// The daily processed quantities of a month: rows, labels, per-lot roundings, fees, diesel,
// discharges, line filter, footers, and the day's lots handed to the lot desk.
#include "ArchivioQuantita.h"

#include "foundation/Formato.h"
#include "lots/ContestoLotto.h"
#include "milling/QuantitaLavorazione.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

using namespace QuantitaLavorazione;

namespace {

// Fees are zero unless a test sets them, so only the tests about the day's takings have to care
// about prices.
Impostazioni stagione(const QString &campagna = QStringLiteral("2023/2024"), double prezzoA = 0,
                      double prezzoB = 0)
{
    return {campagna, prezzoA, prezzoB};
}

// Day numbers start at 1 and rows at 0, so day 2 is row 1. This works because a month has one row
// for each day, in order.
const RigaGiorno &giorno(const QVector<RigaGiorno> &righe, int g)
{
    return righe.at(g - 1);
}

// --- The month's rows and labels ---

struct CasoMese
{
    // Used as the end of the test name, so it has to be unique and made of letters, digits or
    // underscores.
    const char *nome;
    const char *mese;
    const char *campagna;
    // The calendar year the month must fall in, which the code has to work out from the two years
    // of the campaign.
    int anno;
    int righe;
    const char *primaEtichetta;
};

class MeseDellaStagione : public ::testing::TestWithParam<CasoMese>
{
protected:
    ArchivioQuantita a;
};

// The month is passed as written in the case, in whatever mix of capitals, and has to come back in
// capitals with the right year and length.
TEST_P(MeseDellaStagione, RigheEtichetteEAnno)
{
    const CasoMese &c = GetParam();
    const auto righe = AggiornaMese(a.db(), QString::fromUtf8(c.mese), QStringLiteral("*"),
                                    stagione(QString::fromUtf8(c.campagna)));
    ASSERT_EQ(righe.size(), c.righe);
    EXPECT_EQ(righe.first().data.year(), c.anno);
    EXPECT_EQ(righe.first().Giorno, QString::fromUtf8(c.primaEtichetta));
    // The last row's day equals the number of rows: 30 rows for November end on the 30th.
    EXPECT_EQ(righe.last().data.day(), c.righe);
    EXPECT_TRUE(righe.last().Giorno.endsWith(QString::number(c.righe)));
    EXPECT_EQ(righe.first().Mese, QString::fromUtf8(c.mese).toUpper());
}

// The campaign turns over between July and August: for 2023/2024, August and November fall in
// 2023, while February and July fall in 2024. The two Februaries show that the length follows the
// derived year, 29 days in 2024 and 28 in 2023.
INSTANTIATE_TEST_SUITE_P(
    Casi, MeseDellaStagione,
    ::testing::Values(CasoMese{"NovembrePrimoAnno", "NOVEMBRE", "2023/2024", 2023, 30, "MER 1"},
                      CasoMese{"AgostoPrimoAnno", "Agosto", "2023/2024", 2023, 31, "MAR 1"},
                      CasoMese{"LuglioSecondoAnno", "luglio", "2023/2024", 2024, 31, "LUN 1"},
                      CasoMese{"FebbraioBisestile", "FEBBRAIO", "2023/2024", 2024, 29, "GIO 1"},
                      CasoMese{"FebbraioNonBisestile", "Febbraio", "2022/2023", 2023, 28, "MER 1"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// An unknown month or line throws instead of giving an empty month, which could be mistaken for a
// month without work.
TEST(MeseDellaStagioneErrori, MeseOLineaFuoriElencoRifiutati)
{
    ArchivioQuantita a;
    EXPECT_THROW(AggiornaMese(a.db(), QStringLiteral("BRUMAIO"), QStringLiteral("*"), stagione()),
                 std::invalid_argument);
    EXPECT_THROW(AggiornaMese(a.db(), QStringLiteral("MARZO"), QStringLiteral("F"), stagione()),
                 std::invalid_argument);
    // A line is picked from the list, never typed: a quote is no line at all.
    EXPECT_THROW(
        AggiornaMese(a.db(), QStringLiteral("MARZO"), QStringLiteral("A' OR '1'='1"), stagione()),
        std::invalid_argument);
}

// Letters A to E map to 1 to 5, and 0 means no line. Unlike month names, line letters are not
// accepted in lower case.
TEST(NumeroLineaCasi, SoloLettereMaiuscoleDaAaE)
{
    EXPECT_EQ(NumeroLinea(QStringLiteral("A")), 1);
    EXPECT_EQ(NumeroLinea(QStringLiteral("C")), 3);
    EXPECT_EQ(NumeroLinea(QStringLiteral("E")), 5);
    EXPECT_EQ(NumeroLinea(QStringLiteral("c")), 0);
    EXPECT_EQ(NumeroLinea(QStringLiteral("F")), 0);
    EXPECT_EQ(NumeroLinea(QString()), 0);
}

// --- The lots of a month ---

class MeseCalcolato : public ::testing::Test
{
protected:
    // Each call computes the month again from the archive, so a test can add lots and compare the
    // figures before and after.
    QVector<RigaGiorno> novembre(const QString &linea = QStringLiteral("*"),
                                 const Impostazioni &imp = stagione())
    {
        return AggiornaMese(a.db(), QStringLiteral("NOVEMBRE"), linea, imp);
    }
    // Each added lot starts from default values, and a test names only the columns it changes. The
    // expectations rest on those defaults: 1000 kg of olives, taken in and milled on 2 November
    // 2023 on line A.
    ArchivioQuantita a;
};

TEST_F(MeseCalcolato, DueLottiNelloStessoGiornoArrotondatiAdOgniLotto)
{
    // 100,6 + 100,6: the running value is kept whole at every lot, so 101 + 100,6 = 202.
    for (int i = 0; i < 2; ++i)
        a.lotto({{QStringLiteral("Kg Olive"), 100.6},
                 {QStringLiteral("Kg Olio"), 15.5},
                 {QStringLiteral("Sansa"), 40.25},
                 {QStringLiteral("AcqueReflue"), 1.114},
                 {QStringLiteral("Plus"), 0.5},
                 {QStringLiteral("Consumo"), 12.25}});
    const auto &r = giorno(novembre(), 2);
    // Rounding only once at the end would give 201, from 201,2.
    EXPECT_EQ(r.valori[KgOliveMolite], QStringLiteral("202"));
    EXPECT_EQ(r.valori[KgOliveEntrate], QStringLiteral("202"));
    // Oil goes the same way: 15,5 becomes 16, and 16 + 15,5 = 31,5 becomes 32, one more than the
    // plain sum of 31.
    EXPECT_EQ(r.valori[OlioProdotto], QStringLiteral("32"));
    EXPECT_EQ(r.valori[SansaProdotta], QStringLiteral("80"));
    // Water adds AcqueReflue and Plus and keeps two decimals at every lot: 1,614 becomes 1,61,
    // then 1,61 + 1,614 = 3,224 gives 3,22. The plain sum, 3,228, would show 3,23.
    EXPECT_EQ(r.valori[AcquaProdotta], QStringLiteral("3,22"));
    // Consumption keeps its decimals: 12,25 twice is 24,5.
    EXPECT_EQ(r.valori[KWConsumati], QStringLiteral("24,5"));
    // Other days stay empty.
    EXPECT_EQ(giorno(novembre(), 3).valori[KgOliveMolite], QString());
}

TEST_F(MeseCalcolato, StatiEDichiarazioni)
{
    a.lotto({{QStringLiteral("Stato"), QStringLiteral("CARICATO")},
             {QStringLiteral("Data Molitura"), QVariant()},
             {QStringLiteral("Kg Olive"), 500}});
    a.lotto({{QStringLiteral("Stato"), QStringLiteral("SCARICATO")},
             {QStringLiteral("ModelloF"), QStringLiteral("STAMPATO")},
             {QStringLiteral("Kg Olive"), 1234}});
    a.lotto({{QStringLiteral("ModelloF"), QStringLiteral("COMPILATO")},
             {QStringLiteral("Kg Olive"), 2000}});
    a.lotto({{QStringLiteral("ModelloF"), QVariant()}, {QStringLiteral("Kg Olive"), 1}});
    const auto &r = giorno(novembre(), 2);
    // Intake counts a lot in any of these states: 500 + 1234 + 2000 + 1.
    EXPECT_EQ(r.valori[KgOliveEntrate], QStringLiteral("3.735"));
    // The lot still CARICATO is left out, while SCARICATO counts as milled: 1234 + 2000 + 1. The
    // last lot has no declaration and its kilogram is counted all the same.
    EXPECT_EQ(r.valori[KgOliveMolite], QStringLiteral("3.235"));
    EXPECT_EQ(r.valori[ModelliFC], QStringLiteral("2"));
    EXPECT_EQ(r.valori[ModelliFS], QStringLiteral("1"));
}

// Fees are due on lots paid in money by outside producers. The price follows the kind of olives,
// the first price for kind 0 and the second for kind 1.
TEST_F(MeseCalcolato, IncassoDelGiornoEsclusiNaturaEFrantoio)
{
    a.lotto({{QStringLiteral("Kg Olive"), 1000.9}});
    a.lotto({{QStringLiteral("Kg Olive"), 500}, {QStringLiteral("TipoOlive"), 1}});
    a.lotto({{QStringLiteral("Kg Olive"), 700},
             {QStringLiteral("Pagamento"), QStringLiteral("NATURA")}});
    a.lotto({{QStringLiteral("Kg Olive"), 300}, {QStringLiteral("ClienteID"), 0}});
    const auto righe =
        novembre(QStringLiteral("*"), stagione(QStringLiteral("2023/2024"), 0.1, 0.25));
    const auto &r = giorno(righe, 2);
    // 1000 (whole part of 1000,9) x 0,10 + 500 x 0,25, written in place once per day.
    EXPECT_EQ(r.valori[IncassoLire], QStringLiteral("225,0"));
    // The excluded lots still count as olives.
    EXPECT_EQ(r.valori[KgOliveMolite], QStringLiteral("2.501"));
}

TEST_F(MeseCalcolato, GasolioSoloSuLineaGasolio)
{
    // Both lines have the same rate of 0,8, so the empty figure for line B can only come from its
    // type and not from a missing rate.
    a.db().execute(QStringLiteral("UPDATE ContaKW SET TIPOLINEA1 = 'GASOLIO', ConsumoLTQL1 = 0.8, "
                                  "TIPOLINEA2 = 'ELETTRICA', ConsumoLTQL2 = 0.8"));
    a.lotto({{QStringLiteral("Kg Olive"), 1000.7}});
    a.lotto({{QStringLiteral("Kg Olive"), 1000},
             {QStringLiteral("LINEA"), QStringLiteral("B")},
             {QStringLiteral("Data Molitura"), QDate(2023, 11, 3)}});
    const auto righe = novembre();
    // Whole kilograms: 1000 x 0,8 / 100 = 8 litres.
    EXPECT_EQ(giorno(righe, 2).valori[GasolioConsumato], QStringLiteral("8"));
    EXPECT_EQ(giorno(righe, 3).valori[GasolioConsumato], QString());
    EXPECT_EQ(giorno(righe, 3).valori[KgOliveMolite], QStringLiteral("1.000"));
}

// The line is needed only to find the diesel rate. A lot with no line, or with a letter outside A
// to E, still counts in the other figures.
TEST_F(MeseCalcolato, LottoSenzaLineaContaTranneIlGasolio)
{
    a.db().execute(QStringLiteral("UPDATE ContaKW SET TIPOLINEA1 = 'GASOLIO', ConsumoLTQL1 = 1"));
    a.lotto({{QStringLiteral("LINEA"), QVariant()}, {QStringLiteral("Consumo"), 5}});
    a.lotto({{QStringLiteral("LINEA"), QStringLiteral("F")}, {QStringLiteral("Consumo"), 5}});
    a.lotto({{QStringLiteral("Kg Olive"), 100}});
    const auto &r = giorno(novembre(), 2);
    // The two lots without a valid line bring 1000 each, the third 100.
    EXPECT_EQ(r.valori[KgOliveMolite], QStringLiteral("2.100"));
    EXPECT_EQ(r.valori[KWConsumati], QStringLiteral("10"));
    // Only the 100 kg on line A burn diesel: 100 x 1 / 100 = 1 litre. Counting all 2100 kg would
    // give 21.
    EXPECT_EQ(r.valori[GasolioConsumato], QStringLiteral("1"));
}

// An empty settings table must not stop the month: the lines are then treated as having no diesel,
// and the cell stays empty instead of showing zero.
TEST_F(MeseCalcolato, SenzaImpostazioniDelleLineeIlMeseSiCalcolaSenzaGasolio)
{
    a.db().execute(QStringLiteral("DELETE FROM ContaKW"));
    a.lotto({});
    const auto &r = giorno(novembre(), 2);
    EXPECT_EQ(r.valori[KgOliveMolite], QStringLiteral("1.000"));
    EXPECT_EQ(r.valori[GasolioConsumato], QString());
}

// Discharges are summed by day and shown only on rows that have a milling.
TEST_F(MeseCalcolato, AcquaScaricataSoloNeiGiorniConMolitura)
{
    a.lotto({});
    a.lotto({});
    a.scarico(QDate(2023, 11, 2), 30);
    a.scarico(QDate(2023, 11, 2), 20);
    a.scarico(QDate(2023, 11, 4), 70);
    const auto righe = novembre();
    // Two lots and two discharges on one day still give 30 + 20 = 50; matching every lot with
    // every discharge would count the water twice and give 100.
    EXPECT_EQ(giorno(righe, 2).valori[AcquaScaricata], QStringLiteral("50"));
    // The 70 discharged on the 4th have no milling beside them, so the cell stays empty.
    EXPECT_EQ(giorno(righe, 4).valori[AcquaScaricata], QString());
}

// The asterisk takes in all lots, even one with no line yet; a letter keeps only the lots of that
// line, for intake as well as for milling.
TEST_F(MeseCalcolato, FiltroDiLinea)
{
    a.lotto({{QStringLiteral("Stato"), QStringLiteral("CARICATO")},
             {QStringLiteral("LINEA"), QVariant()},
             {QStringLiteral("Data Molitura"), QVariant()}});
    a.lotto({{QStringLiteral("LINEA"), QStringLiteral("B")}, {QStringLiteral("Kg Olive"), 300}});
    a.lotto({{QStringLiteral("Kg Olive"), 200}});
    const auto tutte = novembre();
    // The unassigned 1000, the 300 of line B and the 200 of line A.
    EXPECT_EQ(giorno(tutte, 2).valori[KgOliveEntrate], QStringLiteral("1.500"));
    const auto lineaA = novembre(QStringLiteral("A"));
    EXPECT_EQ(giorno(lineaA, 2).valori[KgOliveEntrate], QStringLiteral("200"));
    EXPECT_EQ(giorno(lineaA, 2).valori[KgOliveMolite], QStringLiteral("200"));
}

// Intake follows the entry date and milling follows the milling date, each in its own month. A lot
// therefore has to be read when either date falls in the month, but counted only in the column
// whose date does.
TEST_F(MeseCalcolato, LottoACavalloDiDueMesi)
{
    a.lotto({{QStringLiteral("Data Entrata"), QDate(2023, 10, 31)},
             {QStringLiteral("Data Molitura"), QDate(2023, 11, 1)}});
    const auto nov = novembre();
    EXPECT_EQ(giorno(nov, 1).valori[KgOliveMolite], QStringLiteral("1.000"));
    // All days are checked, so an intake of October placed on some wrong day of November would be
    // seen as well.
    for (const auto &r : nov)
        EXPECT_EQ(r.valori[KgOliveEntrate], QString()) << r.Giorno.toStdString();
    const auto ott =
        AggiornaMese(a.db(), QStringLiteral("OTTOBRE"), QStringLiteral("*"), stagione());
    EXPECT_EQ(giorno(ott, 31).valori[KgOliveEntrate], QStringLiteral("1.000"));
    EXPECT_EQ(giorno(ott, 31).valori[KgOliveMolite], QString());
}

TEST_F(MeseCalcolato, DateConOraEImpostazioniLette)
{
    // The last day of the month with a time is the critical case: as text, "2023-11-30 18:45:00"
    // sorts after "2023-11-30", so an upper limit set at the bare date would lose the lot.
    a.lotto({{QStringLiteral("Data Molitura"), QStringLiteral("2023-11-30 18:45:00")}});
    EXPECT_EQ(giorno(novembre(), 30).valori[KgOliveMolite], QStringLiteral("1.000"));
    EXPECT_EQ(LeggiImpostazioni(a.db()).campagnaOlearia, QStringLiteral("2023/2024"));
}

// A generated month of lots with the values the desk writes (whole or two-decimal quantities,
// some missing, times on some dates, every state, declaration and line, two diesel lines): the
// days' sums as the archive adds them day by day are the ones of reading the lots one by one.
// One lot more with a third decimal, which adds nothing to any figure, makes the month read
// lot by lot.
TEST_F(MeseCalcolato, SommeDelGiornoComeLaLetturaLottoPerLotto)
{
    a.db().execute(QStringLiteral("UPDATE ContaKW SET TIPOLINEA1 = 'GASOLIO', ConsumoLTQL1 = 0.85, "
                                  "TIPOLINEA3 = 'GASOLIO', ConsumoLTQL3 = 1.2"));
    // A fixed seed gives the same lots on every run. The values are drawn in the order they are
    // written, so adding or moving a draw changes all the lots after it.
    QRandomGenerator caso(20231102);
    const QString stati[] = {"MOLITO", "SCARICATO", "CARICATO", "PESATO"};
    const QString modelli[] = {"COMPILATO", "STAMPATO", "NESSUNO"};
    const QString linee[] = {"A", "B", "C", "D", "E"};
    // About one value in ten is left out and stored as null.
    const auto forse = [&](const QVariant &v) {
        return caso.bounded(10) == 0 ? QVariant() : v;
    };
    // Draws a whole number of hundredths and divides it, giving values from 0 up to just below the
    // maximum, with at most two decimals.
    const auto centesimi = [&](int massimo) {
        return caso.bounded(massimo * 100) / 100.0;
    };
    // About one date in four is stored as text with a time, so grouping by day has to ignore the
    // time.
    const auto data = [&](const QDate &d) {
        return caso.bounded(4) == 0
                   ? QVariant(d.toString(Qt::ISODate) + QStringLiteral(" 09:15:00"))
                   : QVariant(d);
    };
    {
        // One transaction for all the lots, since committing 3000 inserts one by one would be far
        // slower.
        db::Transaction tx(a.db());
        for (int i = 0; i < 3000; ++i) {
            // Entry dates run from 25 October to 3 December and milling follows within two days,
            // so some lots cross each end of November.
            const QDate entrata = QDate(2023, 10, 25).addDays(caso.bounded(40));
            a.lotto(
                {{QStringLiteral("Stato"), stati[caso.bounded(4)]},
                 {QStringLiteral("ModelloF"), forse(modelli[caso.bounded(3)])},
                 {QStringLiteral("LINEA"), forse(linee[caso.bounded(5)])},
                 {QStringLiteral("Data Entrata"), data(entrata)},
                 {QStringLiteral("Data Molitura"), forse(data(entrata.addDays(caso.bounded(3))))},
                 {QStringLiteral("Kg Olive"),
                  caso.bounded(3) ? QVariant(centesimi(5000)) : QVariant(caso.bounded(5000))},
                 {QStringLiteral("Kg Olio"), forse(centesimi(900))},
                 {QStringLiteral("Sansa"), forse(centesimi(2500))},
                 {QStringLiteral("AcqueReflue"), forse(centesimi(400))},
                 {QStringLiteral("Plus"), forse(centesimi(50))},
                 {QStringLiteral("Consumo"), forse(centesimi(300))}});
        }
        tx.commit();
    }
    // Both results have to be taken before the extra lots go in, while the archive still holds
    // only values with two decimals.
    const auto perGiorno = novembre();
    const auto lineaA = novembre(QStringLiteral("A"));
    // Chosen to leave the figures as they are: it was taken in during October, has no line and no
    // declaration, and its 0,001 kg disappears in the rounding.
    a.lotto({{QStringLiteral("Kg Olive"), 0.001},
             {QStringLiteral("LINEA"), QVariant()},
             {QStringLiteral("ModelloF"), QVariant()},
             {QStringLiteral("Data Entrata"), QDate(2023, 10, 30)},
             {QStringLiteral("Data Molitura"), QDate(2023, 11, 15)}});
    // A second extra lot, on the default line A. The first one has no line, so a reading filtered
    // on A would not meet it and would not change its way of reading.
    a.lotto({{QStringLiteral("Kg Olive"), 0.001},
             {QStringLiteral("ModelloF"), QVariant()},
             {QStringLiteral("Data Entrata"), QDate(2023, 10, 30)},
             {QStringLiteral("Data Molitura"), QDate(2023, 11, 15)}});
    const auto perLotto = novembre();
    const auto perLottoA = novembre(QStringLiteral("A"));
    // Compares the two ways of reading twice, once over all the lines and once for line A alone.
    for (const auto &[giorni, lotti] : {std::pair{&perGiorno, &perLotto}, {&lineaA, &perLottoA}}) {
        // The rows are matched by index below, so a different number of rows has to stop the test
        // first.
        ASSERT_EQ(giorni->size(), lotti->size());
        for (qsizetype g = 0; g < giorni->size(); ++g)
            for (size_t c = 0; c < size_t(NumeroCampi); ++c)
                EXPECT_EQ((*giorni)[g].valori[c], (*lotti)[g].valori[c])
                    << "giorno " << g + 1 << ", colonna " << c;
    }
    // Not an empty comparison: the month has its figures.
    EXPECT_NE(giorno(perGiorno, 15).valori[KgOliveMolite], QString());
    EXPECT_NE(giorno(perGiorno, 15).valori[GasolioConsumato], QString());
    EXPECT_NE(giorno(lineaA, 15).valori[GasolioConsumato], QString());
}

// The day's fees are each day's whole kilograms of each kind, summed over the day's lots (paid in
// money, of producers other than the mill, on the line) in the order the archive reads them, then
// cut to a whole: the figures of the month's lots grouped by day and kind. A generated month
// with two-decimal kilograms, every kind, payment and line, and lots of the mill, once with
// dates alone and once with times on some dates; and a day whose three lots add up to 0,9999...
// in the order they were stored and to 1 in the order of their kilograms, so a sum taken in
// another order (or kept exactly in hundredths) shows.
TEST(IncassoDelMese, ComeLaSommaDeiLottiPerGiornoETipo)
{
    // Each round has its own archive and its own seed, so the lots with times never mix with those
    // holding dates alone.
    for (const bool conOre : {false, true}) {
        SCOPED_TRACE(conOre ? "con ore" : "solo date");
        ArchivioQuantita archivio;
        QRandomGenerator caso(conOre ? 7 : 11);
        const QString linee[] = {"A", "B", "C"};
        const QString pagamenti[] = {"DENARO", "NATURA", ""};
        {
            db::Transaction tx(archivio.db());
            for (int i = 0; i < 2000; ++i) {
                const QDate d = QDate(2023, 11, 1).addDays(caso.bounded(30));
                archivio.lotto(
                    {{QStringLiteral("LINEA"), linee[caso.bounded(3)]},
                     {QStringLiteral("TipoOlive"), caso.bounded(3)},
                     {QStringLiteral("ClienteID"), caso.bounded(8)},
                     {QStringLiteral("Pagamento"), pagamenti[caso.bounded(3)]},
                     {QStringLiteral("Data Molitura"),
                      conOre && caso.bounded(3) == 0
                          ? QVariant(d.toString(Qt::ISODate) + QStringLiteral(" 10:30:00"))
                          : QVariant(d)},
                     {QStringLiteral("Kg Olive"), caso.bounded(300000) / 100.0}});
            }
            tx.commit();
        }
        // In binary, 0,7 + 0,2 + 0,1 stops just below 1 and is cut to 0, while 0,1 + 0,2 + 0,7
        // reaches 1. The order of these values is what the check at the end relies on.
        for (const double kg : {0.7, 0.2, 0.1})
            archivio.lotto({{QStringLiteral("LINEA"), QStringLiteral("C")},
                            {QStringLiteral("Data Molitura"), QDate(2023, 11, 30)},
                            {QStringLiteral("Kg Olive"), kg}});
        const Impostazioni imp = stagione(QStringLiteral("2023/2024"), 0.13, 0.27);
        for (const QString linea : {"*", "A", "C"}) {
            SCOPED_TRACE(linea.toStdString());
            // The expected fees are worked out by a separate query: kilograms are summed by day
            // and kind, cut to a whole, then priced.
            QHash<int, double> attesi;
            db::Statement st = archivio.db().query(
                QStringLiteral("SELECT substr(\"Data Molitura\", 1, 10), TipoOlive, "
                               "SUM(\"Kg Olive\") FROM Movimenti WHERE \"Data Molitura\" >= "
                               "'2023-11-01' AND \"Data Molitura\" < '2023-12-01' AND TipoOlive "
                               "IN (0, 1) AND Pagamento <> 'NATURA' AND ClienteID <> 0 AND (? = "
                               "'*' OR LINEA = ?) GROUP BY substr(\"Data Molitura\", 1, 10), "
                               "TipoOlive"),
                {linea, linea});
            while (st.next())
                attesi[QDate::fromString(st.value(0).toString(), Qt::ISODate).day()] +=
                    std::trunc(st.value(2).toDouble()) * (st.value(1).toInt() == 0
                                                              ? imp.prezzoMolituraOliveA
                                                              : imp.prezzoMolituraOliveB);
            const auto righe = AggiornaMese(archivio.db(), QStringLiteral("NOVEMBRE"), linea, imp);
            for (const RigaGiorno &r : righe) {
                // A day without milled olives leaves its cells empty, while a missing expected
                // value would be formatted as a zero.
                if (r.valori[KgOliveMolite].isEmpty())
                    continue;
                EXPECT_EQ(r.valori[IncassoLire], Formato::numero(attesi.value(r.data.day()),
                                                                 QStringLiteral("###,###,##0.0")))
                    << r.Giorno.toStdString();
            }
            // Day 30 always has the three small lots, so the comparison above covers at least one
            // day.
            EXPECT_NE(giorno(righe, 30).valori[IncassoLire], QString());
        }
        // The deletion matches the bare date, which would miss lots stored with a time; only the
        // round with dates alone can empty the day this way.
        if (!conOre) {
            // The three lots alone on their line and day: stored 0,7 + 0,2 + 0,1, read in that
            // order on their line and by kilograms over all lines.
            archivio.db().execute(QStringLiteral("DELETE FROM Movimenti WHERE \"Data Molitura\" = "
                                                 "'2023-11-30' AND \"Kg Olive\" >= 1"));
            // With both prices at 1 the fee equals the whole kilograms, so the result shows
            // directly whether the sum was cut to 0 or reached 1.
            const Impostazioni uno = stagione(QStringLiteral("2023/2024"), 1, 1);
            const auto soloC =
                AggiornaMese(archivio.db(), QStringLiteral("NOVEMBRE"), QStringLiteral("C"), uno);
            EXPECT_EQ(giorno(soloC, 30).valori[IncassoLire], QStringLiteral("0,0"));
        }
    }
}

// --- Footers ---

TEST(TotaliDelMese, MaschereDeiPiedi)
{
    // Footers are added up from the texts shown in the rows, so cells filled by hand are enough
    // and no archive is needed.
    QVector<RigaGiorno> righe(2);
    righe[0].valori[KgOliveEntrate] = QStringLiteral("1.234");
    righe[1].valori[KgOliveEntrate] = QStringLiteral("2.000");
    righe[0].valori[KWConsumati] = QStringLiteral("10,125");
    righe[1].valori[IncassoLire] = QStringLiteral("1.234,5");
    const auto t = Totali(righe);
    // The dot is read as a thousands separator: 1.234 + 2.000 makes 3.234.
    EXPECT_EQ(t[KgOliveEntrate], QStringLiteral("3.234"));
    // A whole-number column with nothing in it stays empty, while the decimal columns below show a
    // zero in their own format.
    EXPECT_EQ(t[KgOliveMolite], QString());
    // The value 10,125 is exactly halfway between two hundredths and comes out as 10,12, so this
    // footer does not round halves up.
    EXPECT_EQ(t[KWConsumati], QStringLiteral("10,12"));
    EXPECT_EQ(t[GasolioConsumato], QStringLiteral("0,0"));
    EXPECT_EQ(t[AcquaScaricata], QStringLiteral("0,00"));
    // The rows show one decimal for the fees, the footer two.
    EXPECT_EQ(t[IncassoLire], QStringLiteral("1.234,50"));
}

// --- The day's lots and the print header ---

TEST_F(MeseCalcolato, LottiDelGiornoAlBancoMovimenti)
{
    // The lot desk's context is reached through a pointer, so it is checked before being used.
    ASSERT_NE(ContestoLotto::corrente(), nullptr);
    auto &contesto = *ContestoLotto::corrente();
    // The filter is cleared at the start and again at the end, so neither an earlier test nor this
    // one leaves a day selected in the current context.
    contesto.lasciaFiltroGiorno();
    EXPECT_FALSE(ImpostaLottiDelGiorno(a.db(), QDate(2024, 1, 5), contesto, a.messaggi));
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Nessun movimento nel giorno selezionato")));
    // A day without lots gives a message and sets no filter, so the desk is not left with an empty
    // list.
    EXPECT_FALSE(contesto.filtroGiorno().has_value());

    // Taken in on the day, on another line, not milled: listed all the same.
    a.lotto({{QStringLiteral("Stato"), QStringLiteral("CARICATO")},
             {QStringLiteral("LINEA"), QStringLiteral("C")},
             {QStringLiteral("Data Entrata"), QDate(2024, 1, 5)},
             {QStringLiteral("Data Molitura"), QVariant()}});
    // The day selects on its own, whatever the month, line or state: this lot is found only by its
    // entry date.
    EXPECT_TRUE(ImpostaLottiDelGiorno(a.db(), QDate(2024, 1, 5), contesto, a.messaggi));
    ASSERT_TRUE(contesto.filtroGiorno().has_value());
    EXPECT_EQ(contesto.filtroGiorno()->giorno, QDate(2024, 1, 5));
    EXPECT_EQ(contesto.filtroGiorno()->titolo,
              QStringLiteral("Movimenti effettuati in data : 05/01/2024"));
    contesto.lasciaFiltroGiorno();
}

TEST_F(MeseCalcolato, IntestazioneDellaStampa)
{
    // The existing rows are removed first, so the header can only come from the mill inserted
    // here.
    a.db().execute(QStringLiteral("DELETE FROM InfoFrantoio"));
    a.db().execute(QStringLiteral("INSERT INTO InfoFrantoio (RagioneSociale, PIVA) VALUES (?, ?)"),
                   {QStringLiteral("OLEIFICIO SOLE"), QStringLiteral("01234567890")});
    EXPECT_EQ(
        IntestazioneStampa(a.db(), QStringLiteral("Gennaio")),
        QStringLiteral("OLEIFICIO SOLE - P.IVA 01234567890 - LAVORAZIONE DEL MESE DI GENNAIO"));
}

} // namespace
