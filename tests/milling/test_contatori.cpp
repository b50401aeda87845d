// The recompute of the lines' monthly counters and meter readings, the daily capacity and the
// effective-consumption figures of the lines window.
#include "SupportoLinee.h"
#include "lots/LineeLavorazione.h"
#include "milling/ContatoriLinee.h"

#include <functional>
#include <vector>

using namespace ContatoriLinee;

namespace {

double cella(db::Database &db, const QString &campo, const QString &id)
{
    return db
        .scalar(QStringLiteral("SELECT %1 FROM SituazioneMensileContatori WHERE ID = ?")
                    .arg(db::Database::quoteIdentifier(campo)),
                {id})
        .toDouble();
}

struct CasoRicalcolo
{
    const char *nome;
    std::vector<ArchivioLinee::Lotto> lotti;
    Ingresso ingresso;
    std::function<void(const Esito &, db::Database &)> verifica;
};

Ingresso ingresso(QString nLinee = QStringLiteral("5"), QString k = QStringLiteral("1"),
                  QString extra = QStringLiteral("0"), QString generaleI = QStringLiteral("0"))
{
    Ingresso in;
    in.nLinee = nLinee;
    in.costanteK = k;
    in.extra = extra;
    in.letturaGeneraleI = generaleI;
    return in;
}

Ingresso conLettura(Ingresso in, int linea, const QString &lettura)
{
    in.letturaI[size_t(linea)] = lettura;
    return in;
}

class Ricalcolo : public ArchivioLinee, public ::testing::WithParamInterface<CasoRicalcolo>
{
};

TEST_P(Ricalcolo, TabellaMensileELetture)
{
    for (const auto &l : GetParam().lotti)
        aggiungi(l);
    const Esito e = AGGIORNACONTATORI(*db, GetParam().ingresso);
    GetParam().verifica(e, *db);
}

const std::vector<CasoRicalcolo> casiRicalcolo = {
    {"NessunLotto",
     {},
     conLettura(ingresso(QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("+30"),
                         QStringLiteral("700")),
                2, QStringLiteral("250")),
     [](const Esito &e, db::Database &db) {
         for (const QString &id : {QStringLiteral("0"), QStringLiteral("4")})
             for (const QString &m : nomiMesi()) {
                 EXPECT_EQ(cella(db, m, id), 0.0);
                 EXPECT_EQ(cella(db, m + "KG", id), 0.0);
                 EXPECT_EQ(cella(db, m + "Gasolio", id), 0.0);
             }
         EXPECT_EQ(e.letturaF[2], 250.0);
         EXPECT_EQ(e.letturaI[0], QStringLiteral("0"));
         EXPECT_EQ(e.consumoTotaleLinee, 0);
         EXPECT_EQ(e.totExtra, QStringLiteral("30"));
         EXPECT_EQ(e.letturaGeneraleF, 730.0);
     }},
    {"LineaBDueLottiDiNovembre",
     {{"B", "2023-11-15", 120.5, 1000, 3.5}, {"B", "2023-11-20", 80.25, 500, 1.25}},
     conLettura(ingresso(), 1, QStringLiteral("5000")),
     [](const Esito &e, db::Database &db) {
         EXPECT_EQ(cella(db, "NOVEMBRE", "1"), 201.0);
         EXPECT_EQ(cella(db, "NOVEMBREKG", "1"), 1500.0);
         EXPECT_DOUBLE_EQ(cella(db, "NovembreGasolio", "1"), 4.75);
         EXPECT_EQ(e.letturaF[1], 5201.0);
         EXPECT_EQ(e.consumo[1].value_or(-1), 201.0);
         EXPECT_EQ(cella(db, "NOVEMBRE", "0"), 0.0);
     }},
    {"MezzoKwhAlPari",
     {{"A", "2023-12-01", 120.5, 100}},
     conLettura(ingresso(), 0, QStringLiteral("1000")),
     [](const Esito &e, db::Database &db) {
         EXPECT_EQ(cella(db, "DICEMBRE", "0"), 120.0);
         EXPECT_EQ(e.letturaF[0], 1120.0);
     }},
    {"ChiliInteriPerLotto",
     {{"C", "2023-10-02", 0, 1000.6}, {"C", "2023-10-03", 0, 10.9}},
     ingresso(),
     [](const Esito &, db::Database &db) {
         EXPECT_EQ(cella(db, "OTTOBREKG", "2"), 1010.0);
     }},
    {"GasolioADueDecimaliPerLotto",
     {{"A", "2023-10-02", 0, 0, 1.005}, {"A", "2023-10-03", 0, 0, 1.005}},
     ingresso(),
     [](const Esito &, db::Database &db) {
         EXPECT_DOUBLE_EQ(cella(db, "OttobreGasolio", "0"), 2.0);
     }},
    {"LetturaInizialeConVirgola",
     {{"A", "2023-11-15", 10}},
     conLettura(ingresso(), 0, QStringLiteral("1234,7")),
     [](const Esito &e, db::Database &) {
         EXPECT_EQ(e.letturaI[0], QStringLiteral("1234"));
         EXPECT_EQ(e.letturaF[0], 1244.0);
     }},
    {"NovembreDeiDueAnni",
     {{"A", "2023-11-15", 10, 100}, {"A", "2024-11-03", 5, 50}},
     ingresso(),
     [](const Esito &, db::Database &db) {
         EXPECT_EQ(cella(db, "NOVEMBRE", "0"), 15.0);
         EXPECT_EQ(cella(db, "NOVEMBREKG", "0"), 150.0);
     }},
    {"ExtraInPercentualePrimaDiK",
     {{"A", "2023-11-15", 1000}},
     ingresso(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("10"),
              QStringLiteral("500")),
     [](const Esito &e, db::Database &) {
         EXPECT_EQ(e.consumoTotaleLinee, 1000);
         EXPECT_EQ(e.totConsumo, 100.0);
         EXPECT_EQ(e.totExtra, QStringLiteral("100"));
         EXPECT_EQ(e.letturaGeneraleF, 700.0);
     }},
    {"ExtraNegativoComeScritto",
     {{"A", "2023-11-15", 1000}},
     ingresso(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("-30")),
     [](const Esito &e, db::Database &) {
         EXPECT_EQ(e.totExtra, QStringLiteral("-30"));
         EXPECT_EQ(e.letturaGeneraleF, 70.0);
     }},
    {"ExtraNonNumerico",
     {{"A", "2023-11-15", 1000}},
     ingresso(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("abc")),
     [](const Esito &e, db::Database &) {
         EXPECT_EQ(e.totExtra, QStringLiteral("0"));
         EXPECT_EQ(e.letturaGeneraleF, 1000.0);
     }},
    // An unset K stays as it was typed (the window shows it so) and the figures count it as 1.
    {"KZeroContaUno",
     {{"A", "2023-11-15", 1000}},
     ingresso(QStringLiteral("1"), QStringLiteral("0")),
     [](const Esito &e, db::Database &) {
         EXPECT_EQ(e.costanteK, QStringLiteral("0"));
         EXPECT_EQ(e.totConsumo, 1000.0);
     }},
    {"KVuotaRestaVuota",
     {{"A", "2023-11-15", 1000}},
     ingresso(QStringLiteral("1"), QString()),
     [](const Esito &e, db::Database &) {
         EXPECT_TRUE(e.costanteK.isEmpty());
         EXPECT_EQ(e.totConsumo, 1000.0);
     }},
    {"TreLineeInUso",
     {{"A", "2023-11-15", 10}, {"C", "2023-11-15", 30}, {"D", "2023-11-15", 40}},
     ingresso(QStringLiteral("3")),
     [](const Esito &e, db::Database &) {
         EXPECT_EQ(e.consumo[2].value_or(-1), 30.0);
         EXPECT_FALSE(e.consumo[3].has_value());
         EXPECT_FALSE(e.consumo[4].has_value());
         EXPECT_EQ(e.consumoTotaleLinee, 40);
         // The final reading of a line not in use is recomputed all the same.
         EXPECT_EQ(e.letturaF[3], 40.0);
     }},
    {"LottiNonContati",
     {{"A", "2023-11-15", 10, 100, 0, 0, "CARICATO"},
      {"", "2023-11-15", 10, 100},
      {"F", "2023-11-15", 10, 100},
      {"B", "2023-11-15", 7, 70, 0, 0, "SCARICATO"}},
     ingresso(),
     [](const Esito &e, db::Database &db) {
         EXPECT_EQ(e.letturaF[0], 0.0);
         EXPECT_EQ(cella(db, "NOVEMBREKG", "0"), 0.0);
         EXPECT_EQ(cella(db, "NOVEMBREKG", "1"), 70.0);
         EXPECT_EQ(e.consumoTotaleLinee, 7);
     }},
    {"LottoSenzaDataSoloNelContatore",
     {{"E", "", 25, 100}},
     conLettura(ingresso(), 4, QStringLiteral("100")),
     [](const Esito &e, db::Database &db) {
         EXPECT_EQ(e.letturaF[4], 125.0);
         for (const QString &m : nomiMesi())
             EXPECT_EQ(cella(db, m + "KG", "4"), 0.0);
     }},
};

INSTANTIATE_TEST_SUITE_P(Casi, Ricalcolo, ::testing::ValuesIn(casiRicalcolo),
                         [](const auto &caso) { return std::string(caso.param.nome); });

class RicalcoloArchivio : public ArchivioLinee
{
};

TEST_F(RicalcoloArchivio, DueEsecuzioniDannoLoStessoRisultato)
{
    aggiungi({"A", "2023-11-15", 120.5, 1000.6, 3.333});
    aggiungi({"B", "2024-01-15", 80.25, 500, 1.25});
    // Old figures are cleared, not added to.
    db->execute(QStringLiteral("UPDATE SituazioneMensileContatori SET MARZO = 99"));
    Ingresso in = conLettura(ingresso(QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("5"),
                                      QStringLiteral("10")),
                             0, QStringLiteral("1000,9"));
    const Esito prima = AGGIORNACONTATORI(*db, in);
    in.letturaI = prima.letturaI;
    in.costanteK = prima.costanteK;
    const Esito dopo = AGGIORNACONTATORI(*db, in);
    EXPECT_EQ(prima.letturaF, dopo.letturaF);
    EXPECT_EQ(prima.letturaI, dopo.letturaI);
    EXPECT_EQ(prima.consumoTotaleLinee, dopo.consumoTotaleLinee);
    EXPECT_EQ(prima.letturaGeneraleF, dopo.letturaGeneraleF);
    EXPECT_EQ(cella(*db, QStringLiteral("NOVEMBRE"), QStringLiteral("0")), 120.0);
    EXPECT_EQ(cella(*db, QStringLiteral("MARZO"), QStringLiteral("0")), 0.0);
}

TEST_F(RicalcoloArchivio, RigaMensileMancanteNonScriveNulla)
{
    aggiungi({"A", "2023-11-15", 100, 1000});
    db->execute(QStringLiteral("DELETE FROM SituazioneMensileContatori WHERE ID = ?"),
                {QStringLiteral("3")});
    EXPECT_THROW(AGGIORNACONTATORI(*db, ingresso()), LineeLavorazione::RigaMancante);
    EXPECT_EQ(cella(*db, QStringLiteral("NOVEMBRE"), QStringLiteral("0")), 0.0);
}

TEST(MeseDellaData, NomiEDate)
{
    EXPECT_EQ(mese(QStringLiteral("15/11/2014")), QStringLiteral("NOVEMBRE"));
    EXPECT_EQ(mese(QStringLiteral("15/13/2014")), QString());
    EXPECT_EQ(mese(QString()), QString());
    EXPECT_EQ(meseDellaData(QStringLiteral("2024-02-29")), 2);
    EXPECT_EQ(meseDellaData(QStringLiteral("2024-02-29 10:00:00")), 2);
    EXPECT_EQ(meseDellaData(QStringLiteral("03/09/2024")), 9);
    EXPECT_EQ(meseDellaData(QVariant()), 0);
}

TEST(Potenzialita, DalleOreEDaiChiliOrari)
{
    EXPECT_EQ(potenzialita(QStringLiteral("1500"), QStringLiteral("20")), 30000.0);
    EXPECT_EQ(potenzialita(QStringLiteral("1500"), QStringLiteral("0")), 0.0);
    EXPECT_EQ(potenzialita(QStringLiteral("abc"), QStringLiteral("20")), 0.0);
    EXPECT_EQ(kgOliveOraDaPotenzialita(QStringLiteral("24000"), QString(), QStringLiteral("16")),
              std::optional<double>(1500.0));
    EXPECT_FALSE(kgOliveOraDaPotenzialita(QStringLiteral("24000"), QStringLiteral("1200"),
                                          QStringLiteral("16")));
    EXPECT_FALSE(kgOliveOraDaPotenzialita(QStringLiteral("24000"), QString(), QString()));
}

TEST(ConsumoEffettivo, ProdottoPerKOVuoto)
{
    EXPECT_EQ(valoreEffettivo(QStringLiteral("1000"), 10), std::optional<double>(10000.0));
    EXPECT_EQ(valoreEffettivo(QStringLiteral("1,5"), 10), std::optional<double>(15.0));
    EXPECT_FALSE(valoreEffettivo(QString(), 10));
    EXPECT_FALSE(valoreEffettivo(QStringLiteral("abc"), 10));
    // The final reading shown while the initial one is typed.
    EXPECT_EQ(letturaGeneraleProvvisoria(QStringLiteral("2000"), 1000), 3000.0);
}

} // namespace
