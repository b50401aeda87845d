// The listings of a day or a span (withdrawn oil, olive and oil stock, cold millings, oil
// load): which lots each lists and in what order, the stock at every day against the plain
// reading of each lot and the indexes it is read from, their layouts byte for byte, their
// refusals, the withdrawn-oil rows and their work table; the olives still to mill on a line.
#include "ArchivioRegistri.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/GiacenzeLotti.h"
#include "registers/DeterminazioneKgOlive.h"
#include "registers/ElenchiRegistri.h"
#include "registers/NumeroPesata.h"
#include "registers/OlioRitirato.h"
#include "support/Golden.h"
#include "support/PianoQuery.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

using ElenchiRegistri::Elenco;

namespace {

// Lot n has n + 1000 kg of olives and n + 100 kg of oil, so that a listing names its lots by
// either figure.
class ElenchiGiorno : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"),
                     QStringLiteral("RSSMRA60A01D653X"), QStringLiteral("01122334455"));
        a.produttore(6, QStringLiteral("BIANCHI"), QStringLiteral("ANNA"),
                     QStringLiteral("BNCNNA70B41D653Y"), QStringLiteral("0"),
                     QStringLiteral("VIA VERDI 3"), QStringLiteral("SPELLO"));
        a.produttore(7, QStringLiteral("VERDI"), QString(), QStringLiteral("VRDLCU80C01D653Z"),
                     QString());
        // 99 is no producer.
        lotto(1, 5, "2024-11-09", "2024-11-10", "MOLITO",
              {{"Temperatura", 25}, {"OraMolituraFreddo", "09:30:00"}, {"LINEA", "A"}});
        lotto(2, 6, "2024-11-10", "2024-11-11", "MOLITO", {{"Temperatura", 0}});
        lotto(3, 7, "2024-11-10 15:30:00", {}, "CARICATO", {});
        lotto(4, 99, "2024-11-08", {}, "CARICATO", {});
        lotto(5, 5, "2024-11-05", "2024-11-06", "SCARICATO",
              {{"Data Scarico", "2024-11-10"}, {"OlioRitirato", 80.7}, {"NDDTSCARICO", 12}});
        lotto(6, 6, "2024-11-05", "2024-11-07", "SCARICATO",
              {{"Data Scarico", "2024-11-11"}, {"OlioRitirato", 106}, {"NDDTSCARICO", 14}});
        lotto(7, 99, "2024-11-04", "2024-11-10", "MOLITO",
              {{"Temperatura", 27},
               {"OraMolituraFreddo", "08:00:00"},
               {"Data Scarico", "2024-11-10"},
               {"OlioAcquistato", 20.5}});
        lotto(8, 6, "2024-11-03", "2024-11-10 08:00:00", "MOLITO",
              {{"Cumulativo", 1},
               {"CumNPesate", "8-15-16"},
               {"Data Scarico", "2024-11-10"},
               {"OlioRitirato", 12.7},
               {"NDDTSCARICO", 11}});
        lotto(9, 5, "2024-11-10", "2024-11-10", "MOLITO",
              {{"Temperatura", 22}, {"OraMolituraFreddo", "2024-11-10T07:45:00"}});
        lotto(10, 5, "2024-11-01", "2024-11-02", "SCARICATO",
              {{"Data Scarico", "2024-11-09"}, {"OlioRitirato", 110}});
        lotto(11, 7, "2024-11-05", "2024-11-05", "SCARICATO",
              {{"Data Scarico", "2024-11-10"}, {"OlioRitirato", 30}, {"NDDTSCARICO", 12}});
        lotto(12, 6, "2024-11-11", "2024-11-11 09:00:00", "MOLITO",
              {{"Temperatura", 30}, {"OraMolituraFreddo", "09:00:00"}});
        // Intake weighing n has 2000 + n kg of olives; 99 is no producer.
        pesata(1, 5, "2024-11-10", 7);
        pesata(2, 99, "2024-11-10 16:00:00", 3);
        pesata(3, 6, "2024-11-09", 12);
        pesata(4, 7, "2024-11-11", 1);
        pesata(5, 5, "2024-11-08 23:00:00", 2);
        pesata(6, 5, "2024-11-10", 10);
    }

    void pesata(int n, int produttore, const char *data, int numero)
    {
        a.db().execute(QStringLiteral("INSERT INTO Movimenti_Carico (CodProduttore,"
                                      " \"Data Entrata\", NPesata, \"Kg Olive\")"
                                      " VALUES (?, ?, ?, ?)"),
                       {produttore, QString::fromLatin1(data), numero, 2000 + n});
    }

    void lotto(int n, int produttore, const char *entrata, const char *molitura, const char *stato,
               QVariantMap altri)
    {
        altri[QStringLiteral("ClienteID")] = produttore;
        altri[QStringLiteral("Data Entrata")] = QString::fromLatin1(entrata);
        if (molitura)
            altri[QStringLiteral("Data Molitura")] = QString::fromLatin1(molitura);
        altri[QStringLiteral("Stato")] = QString::fromLatin1(stato);
        altri[QStringLiteral("Kg Olive")] = 1000 + n;
        altri[QStringLiteral("Kg Olio")] = 100 + n;
        ASSERT_EQ(a.lotto(altri), n);
    }

    // The lots a listing would print, in order, named by their figure in column `colonna`.
    QList<int> lotti(Elenco elenco, const QString &dal, const QString &al, int colonna, int base)
    {
        const ElenchiRegistri::Preparazione p = ElenchiRegistri::prepara(a.db(), elenco, dal, al);
        QList<int> n;
        if (!p.rifiuto.isEmpty())
            return n;
        const std::unique_ptr<Tabulato::Righe> r = p.lettura()(a.db());
        while (r->avanti())
            n << int(r->valore(colonna).toDouble()) - base;
        return n;
    }

    // The rows a listing would print, each its fields' text joined by "|".
    QStringList righe(const ElenchiRegistri::Preparazione &p)
    {
        QStringList t;
        const std::unique_ptr<Tabulato::Righe> r = p.lettura()(a.db());
        while (r->avanti()) {
            QStringList campi;
            for (int i = 0; i < r->campi(); ++i)
                campi << r->valore(i).toString();
            t << campi.join(QLatin1Char('|'));
        }
        return t;
    }

    ArchivioRegistri a;
};

TEST_F(ElenchiGiorno, LottiElencatiEOrdine)
{
    struct Caso
    {
        const char *nome;
        Elenco elenco;
        const char *dal;
        const char *al;
        int colonna, base;
        QList<int> attesi;
    };
    const Caso casi[] = {
        // Taken in by the day (a time on the day included), milled after it; a missing
        // producer is left out.
        {"olive al 10", Elenco::GiacenzaOlive, "10/11/2024", "", 6, 1000, {2, 3}},
        {"olive al 9", Elenco::GiacenzaOlive, "09/11/2024", "", 6, 1000, {8, 1}},
        // Milled by the day (a time on the day included), oil still there at its end.
        {"olio al 10", Elenco::GiacenzaOlio, "10/11/2024", "", 5, 100, {6, 1, 9, 8}},
        {"olio all'8", Elenco::GiacenzaOlio, "08/11/2024", "", 5, 100, {10, 11, 5, 6}},
        // A positive temperature, by milling day and time; a missing producer stays.
        {"freddo un giorno",
         Elenco::MolitureFreddo,
         "10/11/2024",
         "10/11/2024",
         2,
         1000,
         {9, 7, 1}},
        {"freddo tre giorni",
         Elenco::MolitureFreddo,
         "09/11/2024",
         "11/11/2024",
         2,
         1000,
         {9, 7, 1, 12}},
        {"freddo date invertite", Elenco::MolitureFreddo, "11/11/2024", "09/11/2024", 2, 1000, {}},
        // Milled exactly that day, producer found.
        {"carico del 10", Elenco::CaricoOlio, "10/11/2024", "", 6, 100, {1, 9, 8}},
        {"carico dell'11", Elenco::CaricoOlio, "11/11/2024", "", 6, 100, {2, 12}},
        // Withdrawn that day, by intake date then milling date.
        {"ritirato il 10", Elenco::OlioRitirato, "10/11/2024", "", 6, 1000, {8, 7, 11, 5}},
        {"ritirato il 9", Elenco::OlioRitirato, "09/11/2024", "", 6, 1000, {10}},
        {"ritirato l'11", Elenco::OlioRitirato, "11/11/2024", "", 6, 1000, {6}},
        // Every weighing taken in during the span, by day and weighing number, a missing
        // producer included.
        {"pesate del 10", Elenco::CaricoOlive, "10/11/2024", "10/11/2024", 6, 2000, {2, 1, 6}},
        {"pesate dal 9 all'11",
         Elenco::CaricoOlive,
         "09/11/2024",
         "11/11/2024",
         6,
         2000,
         {3, 2, 1, 6, 4}},
        {"pesate date invertite", Elenco::CaricoOlive, "11/11/2024", "09/11/2024", 6, 2000, {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(lotti(c.elenco, QString::fromLatin1(c.dal), QString::fromLatin1(c.al), c.colonna,
                        c.base),
                  c.attesi);
    }
    a.messaggi.pulisci();
}

// The oil stock at a date shows what each lot still held that day: a lot of 240 kg with 100
// withdrawn on the 12th and 40 on the 14th holds 240 on the 11th, 140 on the 12th and 13th;
// emptied on the 14th it is no longer listed.
TEST_F(ElenchiGiorno, GiacenzaOlioMenoIRitiriFinoAllaData)
{
    a.db().execute(QStringLiteral("DELETE FROM Movimenti"));
    const qint64 n = a.lotto({{"ClienteID", 5},
                              {"Data Entrata", "2024-11-10"},
                              {"Data Molitura", "2024-11-10"},
                              {"Kg Olive", 1500},
                              {"Kg Olio", 240},
                              {"CDEPOSITO", 0},
                              {"OlioRitirato", 240},
                              {"Data Scarico", "2024-11-14"},
                              {"Stato", "SCARICATO"}});
    a.lotto({{"ClienteID", 6},
             {"Data Entrata", "2024-11-10"},
             {"Data Molitura", "2024-11-10"},
             {"Kg Olive", 1800},
             {"Kg Olio", 306},
             {"CDEPOSITO", 306},
             {"Stato", "MOLITO"}});
    for (const auto &[data, olio] : {std::pair{"2024-11-12", 100.0}, {"2024-11-14", 140.0}})
        a.db().execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, DataScarico,"
                                      " Olio) VALUES (?, ?, ?)"),
                       {n, QString::fromLatin1(data), olio});
    const std::pair<const char *, QList<double>> casi[] = {{"11/11/2024", {240, 306}},
                                                           {"12/11/2024", {140, 306}},
                                                           {"13/11/2024", {140, 306}},
                                                           {"14/11/2024", {306}}};
    for (const auto &[data, attesi] : casi) {
        SCOPED_TRACE(data);
        const auto p =
            ElenchiRegistri::prepara(a.db(), Elenco::GiacenzaOlio, QString::fromLatin1(data));
        ASSERT_TRUE(p.rifiuto.isEmpty());
        const std::unique_ptr<Tabulato::Righe> r = p.lettura()(a.db());
        QList<double> olio;
        while (r->avanti())
            olio << r->valore(5).toDouble();
        EXPECT_EQ(olio, attesi);
    }
}

// The oil stock's figures, worked out by hand, on the days around the withdrawals of a few lots:
// a lot withdrawn in part before, on (late in the day) and after the date, then emptied; a lot
// emptied before the date; a lot of the season before, still holding oil; a lot whose withdrawal
// was recorded and deleted; lots milled on the day after and in the next season.
TEST_F(ElenchiGiorno, GiacenzaOlioCifreAttornoAiRitiri)
{
    a.db().execute(QStringLiteral("DELETE FROM Movimenti"));
    a.db().execute(QStringLiteral("DELETE FROM Movimenti_Scarico"));
    const auto lottoOlio = [&](int produttore, const char *molitura, double olio, const char *stato,
                               const char *scarico) {
        QVariantMap campi{{"ClienteID", produttore},
                          {"Data Entrata", QString::fromLatin1(molitura).left(10)},
                          {"Data Molitura", QString::fromLatin1(molitura)},
                          {"Kg Olive", 1000},
                          {"Kg Olio", olio},
                          {"Stato", QString::fromLatin1(stato)}};
        if (scarico)
            campi[QStringLiteral("Data Scarico")] = QString::fromLatin1(scarico);
        return a.lotto(campi);
    };
    const auto ritiro = [&](qint64 lotto, const char *data, double olio) {
        a.db().execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, DataScarico,"
                                      " Olio) VALUES (?, ?, ?)"),
                       {lotto, QString::fromLatin1(data), olio});
        return a.db().lastInsertRowId();
    };
    // 300 kg: 100 on the 12th, 50 late on the 15th, 60 on the 16th, the last 90 on the 20th.
    const qint64 parziale = lottoOlio(5, "2024-11-10", 300, "SCARICATO", "2024-11-20");
    ritiro(parziale, "2024-11-12", 100);
    ritiro(parziale, "2024-11-15 18:00:00", 50);
    ritiro(parziale, "2024-11-16", 60);
    ritiro(parziale, "2024-11-20", 90);
    // Emptied on the 14th.
    const qint64 vuoto = lottoOlio(6, "2024-11-08", 200, "SCARICATO", "2024-11-14");
    ritiro(vuoto, "2024-11-09", 120);
    ritiro(vuoto, "2024-11-14", 80);
    // Milled in the season before, 50.1 of its 150.25 kg withdrawn then.
    const qint64 vecchio = lottoOlio(5, "2023-11-20", 150.25, "MOLITO", nullptr);
    ritiro(vecchio, "2023-12-01", 50.1);
    // Milled late on the 14th: 30 kg withdrawn by mistake and the row deleted, 20.25 kept.
    const qint64 corretto = lottoOlio(6, "2024-11-14 10:30:00", 180.5, "MOLITO", nullptr);
    const qint64 sbagliato = ritiro(corretto, "2024-11-15", 30);
    ritiro(corretto, "2024-11-15", 20.25);
    a.db().execute(QStringLiteral("DELETE FROM Movimenti_Scarico WHERE rowid = ?"), {sbagliato});
    lottoOlio(5, "2024-11-16", 120, "MOLITO", nullptr);
    lottoOlio(6, "2025-11-10", 99, "MOLITO", nullptr);

    struct Caso
    {
        const char *data;
        QStringList righe; // producer, milling date, oil held
    };
    const Caso casi[] = {
        {"15/11/2024",
         {"5 ROSSI MARIO|20/11/2023|100.15", "5 ROSSI MARIO|10/11/2024|150",
          "6 BIANCHI ANNA|14/11/2024|160.25"}},
        {"16/11/2024",
         {"5 ROSSI MARIO|20/11/2023|100.15", "5 ROSSI MARIO|10/11/2024|90",
          "6 BIANCHI ANNA|14/11/2024|160.25", "5 ROSSI MARIO|16/11/2024|120"}},
        {"19/11/2024",
         {"5 ROSSI MARIO|20/11/2023|100.15", "5 ROSSI MARIO|10/11/2024|90",
          "6 BIANCHI ANNA|14/11/2024|160.25", "5 ROSSI MARIO|16/11/2024|120"}},
        {"20/11/2024",
         {"5 ROSSI MARIO|20/11/2023|100.15", "6 BIANCHI ANNA|14/11/2024|160.25",
          "5 ROSSI MARIO|16/11/2024|120"}},
        {"13/11/2024",
         {"5 ROSSI MARIO|20/11/2023|100.15", "6 BIANCHI ANNA|08/11/2024|80",
          "5 ROSSI MARIO|10/11/2024|200"}},
        {"10/11/2025",
         {"5 ROSSI MARIO|20/11/2023|100.15", "6 BIANCHI ANNA|14/11/2024|160.25",
          "5 ROSSI MARIO|16/11/2024|120", "6 BIANCHI ANNA|10/11/2025|99"}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.data);
        const auto p =
            ElenchiRegistri::prepara(a.db(), Elenco::GiacenzaOlio, QString::fromLatin1(c.data));
        ASSERT_TRUE(p.rifiuto.isEmpty());
        const std::unique_ptr<Tabulato::Righe> r = p.lettura()(a.db());
        QStringList righe;
        while (r->avanti())
            righe << QStringList{r->valore(0).toString(), r->valore(4).toString(),
                                 QString::number(r->valore(5).toDouble())}
                         .join(QLatin1Char('|'));
        EXPECT_EQ(righe, c.righe);
    }
}

TEST_F(ElenchiGiorno, StampeComeGolden)
{
    struct Caso
    {
        Elenco elenco;
        const char *dal;
        const char *al;
        const char *golden;
    };
    const Caso casi[] = {
        {Elenco::OlioRitirato, "10/11/2024", "", "olio_ritirato.txt"},
        {Elenco::GiacenzaOlive, "10/11/2024", "", "giacenza_olive.txt"},
        {Elenco::GiacenzaOlio, "10/11/2024", "", "giacenza_olio.txt"},
        {Elenco::MolitureFreddo, "09/11/2024", "11/11/2024", "moliture_freddo.txt"},
        {Elenco::CaricoOlio, "10/11/2024", "", "carico_olio.txt"},
        {Elenco::CaricoOlive, "08/11/2024", "11/11/2024", "carico_olive.txt"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.golden);
        ASSERT_TRUE(ElenchiRegistri::stampa(a.db(), c.elenco, QString::fromLatin1(c.dal),
                                            QString::fromLatin1(c.al),
                                            ElenchiRegistri::impostazioni(c.elenco, false)));
        confrontaGolden(QStringLiteral("registers/golden/") + QString::fromLatin1(c.golden),
                        a.fileStampa());
    }
    ASSERT_EQ(a.stampanti.lavori.size(), 6);
    EXPECT_TRUE(a.messaggi.messaggi.empty());
}

// The stock at a date over lots of every shape, against the plain reading of what the listing
// means, on every day a lot begins or ends its span and the days either side: a lot is in the olive
// stock at the end of a day when it was taken in by then and was still loaded or milled later, in
// the oil stock when it was milled by then and its oil was still at the mill or withdrawn later.
// The lots span every length from none to two years (each side of every power of two days), end
// before they begin, carry a time or a time zone, are written in another shape or not at all, in
// any case or in no state, by a producer or by none.
TEST_F(ElenchiGiorno, GiacenzeComeLaLetturaDiOgniLotto)
{
    a.db().execute(QStringLiteral("DELETE FROM Movimenti"));
    a.db().execute(QStringLiteral("DELETE FROM Movimenti_Scarico"));
    const QDate inizio(2024, 9, 1);
    const auto giorno = [&](double giorni) {
        const QDateTime t = QDateTime(inizio, QTime(0, 0)).addSecs(qint64(giorni * 86400));
        return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("yyyy-MM-dd"))
                                       : t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    };
    const double durate[] = {0,   0.25, 1,   1.5, 2,   3,   4,   5,   7,  8,   9,
                             15,  16,   17,  31,  32,  33,  63,  64,  65, 127, 128,
                             129, 255,  256, 257, 300, 511, 512, 600, -1, -3};
    const char *stati[] = {"SCARICATO", "MOLITO", "molito",   "CARICATO",
                           "caricato",  nullptr,  "ANNULLATO"};
    const int produttori[] = {5, 6, 99};
    qint64 n = 0;
    db::Transaction scrittura(a.db());
    // Each length begun on several days, in every state, each side of the listing's fields.
    for (std::size_t d = 0; d < std::size(durate); ++d)
        for (int primo : {0, 40, 100, 200}) {
            const double s = primo + double(d % 5) + 0.5 * double(d % 2);
            const char *stato = stati[(d + std::size_t(primo)) % std::size(stati)];
            const QVariant st = stato ? QVariant(QString::fromLatin1(stato)) : QVariant();
            const int produttore = produttori[(d + std::size_t(primo) / 40) % 3];
            // Olive span: intake to milling; oil span: milling to withdrawal.
            n = a.lotto({{"ClienteID", produttore},
                         {"Data Entrata", giorno(s)},
                         {"Data Molitura", giorno(s + durate[d])},
                         {"Data Scarico", giorno(s + 2 * durate[d] + 1)},
                         {"Stato", st},
                         {"Kg Olive", 1000 + n},
                         {"Kg Olio", 100 + n}});
            // A partial withdrawal half way through the oil's stay.
            a.db().execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, DataScarico,"
                                          " Olio) VALUES (?, ?, ?)"),
                           {n, giorno(s + 1.5 * durate[d] + 0.5), 10.5});
        }
    // Dates the engine cannot place among the days, or missing: a day written day first, a time
    // zone after the time, a number, an empty text, no date at all.
    const std::pair<QVariant, QVariant> strane[] = {
        {QStringLiteral("2024-10-10"), QStringLiteral("12/10/2024")},
        {QStringLiteral("12/10/2024"), QStringLiteral("2024-10-20")},
        {QStringLiteral("2024-10-10 23:00:00-05:00"), QStringLiteral("2024-10-11 02:00:00+05:00")},
        {QStringLiteral("2024-10-11 01:00:00+03:00"), QStringLiteral("2024-10-12 20:00:00-09:00")},
        {45600, QStringLiteral("2024-10-20")},
        {QStringLiteral("2024-10-10"), 2460600.5},
        {QString(), QStringLiteral("2024-10-20")},
        {QStringLiteral("2024-10-10"), QString()},
        {QVariant(), QStringLiteral("2024-10-20")},
        {QStringLiteral("2024-10-10"), QVariant()},
    };
    for (const auto &[primaData, secondaData] : strane)
        for (const char *stato : {"SCARICATO", "MOLITO", "CARICATO"})
            for (int lato : {0, 1}) {
                const QVariant st = QString::fromLatin1(stato);
                n = lato == 0 ? a.lotto({{"ClienteID", 5},
                                         {"Data Entrata", primaData},
                                         {"Data Molitura", secondaData},
                                         {"Stato", st},
                                         {"Kg Olive", 1000 + n},
                                         {"Kg Olio", 100 + n}})
                              : a.lotto({{"ClienteID", 6},
                                         {"Data Entrata", QStringLiteral("2024-10-01")},
                                         {"Data Molitura", primaData},
                                         {"Data Scarico", secondaData},
                                         {"Stato", st},
                                         {"Kg Olive", 1000 + n},
                                         {"Kg Olio", 100 + n}});
            }
    scrittura.commit();

    const QString produttore =
        QStringLiteral("SELECT COALESCE(p.Codice, '') || ' ' || COALESCE(p.Cognome, '') || ' ' ||"
                       " COALESCE(p.Nome, ''), p.CF, p.PIVA, p.Citta, ");
    const QString olive = produttore +
                          QStringLiteral("strftime('%d/%m/%Y', m.\"Data Entrata\"), ") +
                          NumeroPesata::testo(QStringLiteral("m")) +
                          QStringLiteral(", m.\"Kg Olive\" FROM Movimenti m INNER JOIN Produttori p"
                                         " ON m.ClienteID = p.Codice WHERE m.\"Data Entrata\" < ?1"
                                         " AND (m.Stato = 'CARICATO' OR m.\"Data Molitura\" >= ?1)"
                                         " ORDER BY m.\"Data Entrata\", m.NMovimento");
    const QString olio =
        produttore +
        QStringLiteral("strftime('%d/%m/%Y', m.\"Data Molitura\"), ROUND(COALESCE(m.\"Kg Olio\","
                       " 0) - COALESCE((SELECT SUM(s.Olio) FROM Movimenti_Scarico s WHERE"
                       " s.NMovimento = m.NMovimento AND s.DataScarico < ?1), 0), 2)"
                       " FROM Movimenti m INNER JOIN Produttori p ON m.ClienteID = p.Codice"
                       " WHERE m.\"Data Molitura\" < ?1"
                       " AND (m.Stato = 'MOLITO' OR m.\"Data Scarico\" >= ?1)"
                       " ORDER BY m.\"Data Molitura\", m.NMovimento");
    const auto righe = [&](const QString &sql, const QVariantList &parametri) {
        QStringList r;
        db::Statement st = a.db().query(sql, parametri);
        while (st.next()) {
            QStringList campi;
            for (int i = 0; i < st.columnCount(); ++i)
                campi << st.value(i).toString();
            r << campi.join(QLatin1Char('|'));
        }
        return r;
    };
    // Every day on which a lot begins or ends its span, and the days either side.
    QSet<QDate> giorni;
    {
        db::Statement st = a.db().query(
            QStringLiteral("SELECT \"Data Entrata\", \"Data Molitura\", \"Data Scarico\" FROM"
                           " Movimenti"));
        while (st.next())
            for (int i = 0; i < 3; ++i) {
                const QDate g = QDate::fromString(st.value(i).toString().left(10), Qt::ISODate);
                for (int k = -1; g.isValid() && k <= 1; ++k)
                    giorni.insert(g.addDays(k));
            }
    }
    QList<QDate> ordinati(giorni.begin(), giorni.end());
    std::sort(ordinati.begin(), ordinati.end());
    ASSERT_GT(ordinati.size(), 300);
    int elencati = 0;
    for (const auto &[elenco, attese] :
         {std::pair{Elenco::GiacenzaOlive, olive}, std::pair{Elenco::GiacenzaOlio, olio}})
        for (const QDate &d : std::as_const(ordinati)) {
            SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
            const auto p =
                ElenchiRegistri::prepara(a.db(), elenco, d.toString(QStringLiteral("dd/MM/yyyy")));
            ASSERT_TRUE(p.rifiuto.isEmpty());
            const QStringList lette = ElenchiGiorno::righe(p);
            ASSERT_EQ(lette, righe(attese, {FUNZIONI::DataSQL(d.addDays(1))}));
            elencati += int(lette.size());
        }
    // Far more than one lot a day was listed: the comparison was not of empty lists.
    EXPECT_GT(elencati, 5000);
}

// The stock listings take their producers from the registry by code, as a join on the code
// would: a code that two producers share lists the lot once for each, in the order of their
// names; a code that is text or a fraction matches the same text or number, a code naming no
// producer leaves the lot out, a code of no lot brings nothing. The same rows come whether the
// registry is read whole (a few producers) or code by code (the codes few beside the registry).
TEST_F(ElenchiGiorno, GiacenzeProduttoriPerCodice)
{
    a.db().execute(QStringLiteral("DELETE FROM Movimenti"));
    a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("LUIGI"), QStringLiteral("RSSLGU"));
    a.produttore(5, QStringLiteral("rossi"), QStringLiteral("ANNA"), QStringLiteral("RSSNNA"));
    for (const QVariant &codice : {QVariant(QStringLiteral("X1")), QVariant(5.5)})
        a.db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, Citta)"
                                      " VALUES (?, 'ALTRO', ?, 'TODI')"),
                       {codice, codice.toString()});
    struct Lotto
    {
        QVariant codice;
        const char *entrata, *molitura, *stato;
    };
    const Lotto lotti[] = {
        {5, "2024-11-08", "2024-11-09", "MOLITO"},
        {QStringLiteral("X1"), "2024-11-08", "2024-11-09 10:00:00", "MOLITO"},
        {5.5, "2024-11-09", nullptr, "CARICATO"},
        {99, "2024-11-09", "2024-11-09", "MOLITO"},
        {QVariant(), "2024-11-09", nullptr, "CARICATO"},
        {QStringLiteral("5"), "2024-11-09", nullptr, "CARICATO"},
        {7, "2024-11-09", nullptr, "CARICATO"},
        {6, "2024-11-07", "2024-11-08", "MOLITO"},
    };
    // Lot k weighs 1000 + k - 1 kg of olives and gives 100 + k - 1 kg of oil, weighing k.
    QList<qint64> numeri;
    for (const Lotto &l : lotti) {
        const qint64 n = numeri.size();
        QVariantMap campi{{"ClienteID", l.codice},
                          {"Data Entrata", QString::fromLatin1(l.entrata)},
                          {"Stato", QString::fromLatin1(l.stato)},
                          {"Numero Pesata", n + 1},
                          {"Kg Olive", 1000 + n},
                          {"Kg Olio", 100 + n}};
        if (l.molitura)
            campi[QStringLiteral("Data Molitura")] = QString::fromLatin1(l.molitura);
        numeri << a.lotto(campi);
    }
    // A text that looks like a number is stored as the number: the lot of "5" is code 5's.
    ASSERT_EQ(a.db()
                  .scalar(QStringLiteral("SELECT typeof(ClienteID) FROM Movimenti WHERE"
                                         " NMovimento = ?"),
                          {numeri[5]})
                  .toString(),
              QStringLiteral("integer"));
    const QStringList olive = {
        "5.5 ALTRO 5.5|||TODI|09/11/2024|3|1002",
        "5 rossi ANNA|RSSNNA||FOLIGNO|09/11/2024|6|1005",
        "5 ROSSI LUIGI|RSSLGU||FOLIGNO|09/11/2024|6|1005",
        "5 ROSSI MARIO|RSSMRA60A01D653X|01122334455|FOLIGNO|09/11/2024|6|1005",
        "7 VERDI |VRDLCU80C01D653Z||FOLIGNO|09/11/2024|7|1006",
    };
    const QStringList olio = {
        "6 BIANCHI ANNA|BNCNNA70B41D653Y|0|SPELLO|08/11/2024|107",
        "5 rossi ANNA|RSSNNA||FOLIGNO|09/11/2024|100",
        "5 ROSSI LUIGI|RSSLGU||FOLIGNO|09/11/2024|100",
        "5 ROSSI MARIO|RSSMRA60A01D653X|01122334455|FOLIGNO|09/11/2024|100",
        "X1 ALTRO X1|||TODI|09/11/2024|101",
    };
    const auto letti = [&](Elenco e) {
        return righe(ElenchiRegistri::prepara(a.db(), e, QStringLiteral("09/11/2024")));
    };
    const auto ultimo = [&] {
        return a.db().scalar(QStringLiteral("SELECT MAX(rowid) FROM Produttori")).toLongLong();
    };
    ASSERT_TRUE(ElenchiRegistri::registroIntero(2, ultimo()));
    EXPECT_EQ(letti(Elenco::GiacenzaOlive), olive);
    EXPECT_EQ(letti(Elenco::GiacenzaOlio), olio);
    // Far more producers than the codes listed, all of them whole numbers: each code sought by
    // itself.
    for (int codice = 1000; codice < 1040; ++codice)
        a.produttore(codice, QStringLiteral("ALTRI"), QString::number(codice));
    a.db().execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento IN (?, ?)"),
                   {numeri[1], numeri[2]});
    ASSERT_FALSE(ElenchiRegistri::registroIntero(2, ultimo()));
    EXPECT_EQ(letti(Elenco::GiacenzaOlive), olive.mid(1));
    EXPECT_EQ(letti(Elenco::GiacenzaOlio), olio.mid(0, 4));
}

// The stock listings seek the lots of their day in the indexes that hold them, the lots still
// open read in the listing's order, and scan no table; their producers come from the index that
// holds every printed field, in its order, whole or by code.
TEST_F(ElenchiGiorno, GiacenzeLetteDagliIndici)
{
    struct Caso
    {
        Elenco elenco;
        const char *aperti;
        const char *chiusi;
        const char *ritiri; // how the oil that left each lot is summed, when it is
    };
    const Caso casi[] = {
        {Elenco::GiacenzaOlive,
         "SEARCH m USING INDEX IX_Movimenti_OliveInGiacenza (Data Entrata<?)",
         "USING INDEX IX_Movimenti_OliveMolite (<expr>=? AND Data Entrata>? AND Data Entrata<?)",
         nullptr},
        {Elenco::GiacenzaOlio,
         "SEARCH m USING COVERING INDEX IX_Movimenti_OlioInGiacenza (Data Molitura<?)",
         "USING COVERING INDEX IX_Movimenti_OlioScaricato (<expr>=? AND Data Molitura>? AND "
         "Data Molitura<?)",
         "SEARCH s USING COVERING INDEX IX_Movimenti_Scarico_LottoDataOlio (NMovimento=? AND "
         "DataScarico<?)"},
    };
    for (const Caso &c : casi) {
        const ElenchiRegistri::LetturaGiacenza l =
            ElenchiRegistri::letturaGiacenza(c.elenco, QDate(2024, 11, 10));
        const QStringList aperti = pianoQuery(a.db(), l.aperti, l.parametriAperti);
        const QStringList chiusi = pianoQuery(a.db(), l.chiusi, l.parametriChiusi);
        const QString testo = (aperti + chiusi).join(QLatin1Char('\n'));
        SCOPED_TRACE(testo.toStdString());
        // The open lots come in the listing's order from their index, with no sort.
        EXPECT_TRUE(aperti.contains(QString::fromLatin1(c.aperti)));
        EXPECT_FALSE(testo.contains(QStringLiteral("TEMP B-TREE")));
        EXPECT_TRUE(chiusi.join(QLatin1Char('\n')).contains(QString::fromLatin1(c.chiusi)));
        // No producer is sought lot by lot.
        EXPECT_FALSE(testo.contains(QStringLiteral("Produttori")));
        if (c.ritiri) {
            // Every part looks for its lots' withdrawals and sums them from the index alone.
            EXPECT_EQ(aperti.count(QString::fromLatin1(c.ritiri)), 2);
            EXPECT_EQ(chiusi.count(QString::fromLatin1(c.ritiri)), 4);
        }
        for (const QString &riga : std::as_const(testo).split(QLatin1Char('\n')))
            // Only the classes' constant rows are scanned.
            EXPECT_FALSE(riga.startsWith(QStringLiteral("SCAN ")) &&
                         !riga.contains(QStringLiteral("CONSTANT ROWS")) &&
                         riga != QStringLiteral("SCAN c"));
        EXPECT_EQ(pianoQuery(a.db(), l.registro),
                  QStringList{QStringLiteral("SEARCH Produttori USING COVERING INDEX "
                                             "IX_Produttori_CodiceAnagrafica (Codice>?)")});
        EXPECT_EQ(pianoQuery(a.db(), l.produttore, {5}),
                  QStringList{QStringLiteral("SEARCH Produttori USING COVERING INDEX "
                                             "IX_Produttori_CodiceAnagrafica (Codice=?)")});
    }
}

// The oil stock read with the lots' first withdrawals that the archive keeps gives, on every day,
// the very rows (the same figures, of the same type) that the reading looking among every lot's
// withdrawals gives, while another workstation adds withdrawals (some dated with a time, some
// before the lot's milling), changes their dates, oil and lots, and deletes them; and it looks
// among a lot's withdrawals only to sum them, never to find whether there is one.
TEST_F(ElenchiGiorno, GiacenzaOlioConIPrimiScarichiComeConTuttiIRitiri)
{
    ASSERT_TRUE(GiacenzeLotti::ScarichiTenuti(a.db()));
    auto altra = db::Database::open(a.archivioCampagna());
    const auto lette = [&](bool primiScarichi, const QDate &giorno) {
        const ElenchiRegistri::LetturaGiacenza l =
            ElenchiRegistri::letturaGiacenza(Elenco::GiacenzaOlio, giorno, primiScarichi);
        QStringList righe;
        for (const auto &[sql, parametri] :
             {std::pair{l.aperti, l.parametriAperti}, std::pair{l.chiusi, l.parametriChiusi}}) {
            db::Statement st = a.db().query(sql, parametri);
            while (st.next())
                righe << QStringLiteral("%1|%2|%3:%4")
                             .arg(st.value(3).toString(), st.value(1).toString(),
                                  QString::fromLatin1(st.value(2).typeName()),
                                  QString::number(st.value(2).toDouble(), 'g', 17));
        }
        std::sort(righe.begin(), righe.end());
        return righe;
    };
    const auto confronta = [&](const char *dove) {
        for (QDate g(2024, 10, 30); g <= QDate(2024, 11, 22); g = g.addDays(1)) {
            const QStringList attese = lette(false, g);
            ASSERT_EQ(lette(true, g), attese) << dove << ", " << qPrintable(g.toString());
        }
    };
    const auto giorno = [](int n) {
        return QDate(2024, 11, 1).addDays(n % 20).toString(Qt::ISODate) +
               (n % 3 == 0 ? QStringLiteral(" 18:00:00") : QString());
    };
    for (int n = 0; n < 40; ++n)
        altra->execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, "
                                      "Olio) VALUES (?, ?, ?)"),
                       {1 + n % 12, giorno(n * 7), 0.5 + n % 9});
    confronta("dopo i ritiri");
    altra->execute(QStringLiteral("UPDATE Movimenti_Scarico SET DataScarico = ? WHERE rowid % 4 "
                                  "= 1"),
                   {QStringLiteral("2024-11-03")});
    altra->execute(QStringLiteral("UPDATE Movimenti_Scarico SET Olio = Olio + 1.25 WHERE rowid "
                                  "% 5 = 2"));
    confronta("dopo le date e l'olio cambiati");
    altra->execute(QStringLiteral("UPDATE Movimenti_Scarico SET NMovimento = 1 + NMovimento % 12 "
                                  "WHERE rowid % 3 = 0"));
    confronta("dopo i ritiri spostati su un altro lotto");
    altra->execute(QStringLiteral("DELETE FROM Movimenti_Scarico WHERE rowid % 2 = 0"));
    confronta("dopo i ritiri tolti");

    const ElenchiRegistri::LetturaGiacenza l =
        ElenchiRegistri::letturaGiacenza(Elenco::GiacenzaOlio, QDate(2024, 11, 10), true);
    const QStringList aperti = pianoQuery(a.db(), l.aperti, l.parametriAperti);
    const QStringList chiusi = pianoQuery(a.db(), l.chiusi, l.parametriChiusi);
    SCOPED_TRACE((aperti + chiusi).join(QLatin1Char('\n')).toStdString());
    const QString primo = QStringLiteral("SEARCH x USING INTEGER PRIMARY KEY (rowid=?) LEFT-JOIN");
    const QString somma = QStringLiteral("SEARCH s USING COVERING INDEX "
                                         "IX_Movimenti_Scarico_LottoDataOlio (NMovimento=? AND "
                                         "DataScarico<?)");
    EXPECT_TRUE(aperti.contains(QStringLiteral(
        "SEARCH m USING COVERING INDEX IX_Movimenti_OlioInGiacenza (Data Molitura<?)")));
    EXPECT_EQ(aperti.count(primo), 1);
    EXPECT_EQ(chiusi.count(primo), 2);
    EXPECT_EQ(aperti.count(somma), 1);
    EXPECT_EQ(chiusi.count(somma), 2);
    EXPECT_FALSE((aperti + chiusi).join(QLatin1Char('\n')).contains(QStringLiteral("TEMP B-TREE")));
}

// The withdrawn-oil listing reads its day's lots, in its order, from the index of the withdrawal
// day alone: no lot's wide row, no sort.
TEST_F(ElenchiGiorno, RitiroLettoDallIndice)
{
    const QStringList righe =
        pianoQuery(a.db(), OlioRitirato::letturaRitiro(),
                   {QStringLiteral("2024-11-10"), QStringLiteral("2024-11-11")});
    SCOPED_TRACE(righe.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(righe.contains(QStringLiteral("SEARCH m USING COVERING INDEX "
                                              "IX_Movimenti_DataScaricoRitiro (Data Scarico>? AND "
                                              "Data Scarico<?)")));
    EXPECT_FALSE(righe.join(QLatin1Char('\n')).contains(QStringLiteral("TEMP B-TREE")));
}

// The oil held is rounded by the reader as the engine's ROUND(x, 2) would round it, bit for bit
// (a negative zero included): every figure the reader rounds itself is checked against the
// engine, over whole cents, figures a hair either side of a half cent, long fractions, large and
// tiny figures. Whole cents and plain differences are rounded without the engine.
TEST_F(ElenchiGiorno, ArrotondamentoComeIlMotore)
{
    db::Statement motore(a.db(), QStringLiteral("SELECT ROUND(?, 2)"), {0.0});
    const auto arrotondato = [&](double x) {
        motore.reset({x});
        EXPECT_TRUE(motore.next());
        return motore.value(0).toDouble();
    };
    std::vector<double> figure = {0.0,         -0.0,      0.001,      -0.001,       0.004,
                                  -0.004,      0.005,     -0.005,     0.0049999,    0.125,
                                  2.675,       1.005,     -1.005,     100.15 - 0.0, 150.25 - 50.1,
                                  306 - 10.5,  0.1 + 0.2, 1e9 - 0.01, 1e9,          123456789.125,
                                  1e15 + 0.25, 1e300,     -1e300,     5e-324};
    for (int n = -20000; n <= 20000; ++n) {
        figure.push_back(n / 100.0);
        figure.push_back(n * 7.3 + n / 1000.0);
        figure.push_back(n / 100.0 + 0.004999);
        figure.push_back(n / 100.0 + 0.005);
        figure.push_back(n / 100.0 - 0.0041);
    }
    int davanti = 0;
    for (const double x : figure) {
        const std::optional<double> r = ElenchiRegistri::dueDecimali(x);
        if (!r)
            continue;
        ++davanti;
        const double e = arrotondato(x);
        ASSERT_EQ(std::signbit(*r), std::signbit(e)) << x;
        ASSERT_EQ(*r, e) << std::setprecision(17) << x;
    }
    // Whole cents never reach the engine, nor do most of the figures clear of a half cent.
    for (int n = -20000; n <= 20000; ++n)
        ASSERT_TRUE(ElenchiRegistri::dueDecimali(n / 100.0)) << n;
    EXPECT_GT(davanti, int(figure.size()) / 3);
    for (const double x : {0.01, -0.01, 240.0, 100.15, 150.25 - 50.1, 306 - 10.5, 999999999.99})
        EXPECT_TRUE(ElenchiRegistri::dueDecimali(x)) << x;
}

// The reader merges the open and the closed lots by day and lot as the engine's ORDER BY would:
// numbers by value (whole against fractional exactly, near the limits of a double too), before
// texts byte by byte (a shorter text first), before blobs; the lot breaks ties.
TEST_F(ElenchiGiorno, LottiOrdinatiComeIlMotore)
{
    using Tipo = db::ValoreColonna::Tipo;
    const qint64 grande = (qint64(1) << 53) + 1;
    const QVariant giorni[] = {QVariant(qint64(3)),
                               QVariant(3.0),
                               QVariant(2.5),
                               QVariant(qint64(-7)),
                               QVariant(-7.5),
                               QVariant(grande),
                               QVariant(double(grande)),
                               QVariant(qint64(std::numeric_limits<qint64>::max())),
                               QVariant(9.3e18),
                               QVariant(-9.3e18),
                               QVariant(QStringLiteral("2024-11-10")),
                               QVariant(QStringLiteral("2024-11-10 08:00:00")),
                               QVariant(QStringLiteral("2024-11-1")),
                               QVariant(QStringLiteral("12/10/2024")),
                               QVariant(QString()),
                               QVariant(QByteArray("2024")),
                               QVariant(QByteArray("\x01"))};
    std::vector<ElenchiRegistri::PostoLotto> posti;
    QStringList valori;
    QVariantList parametri;
    for (qint64 lotto = 1; lotto <= 3; ++lotto)
        for (const QVariant &g : giorni) {
            ElenchiRegistri::PostoLotto p;
            p.lotto = (lotto * 37 + qint64(posti.size())) % 11;
            if (g.typeId() == QMetaType::LongLong) {
                p.tipo = Tipo::Intero;
                p.intero = g.toLongLong();
            } else if (g.typeId() == QMetaType::Double) {
                p.tipo = Tipo::Reale;
                p.reale = g.toDouble();
            } else {
                p.tipo = g.typeId() == QMetaType::QString ? Tipo::Testo : Tipo::Blob;
                p.testo = g.typeId() == QMetaType::QString ? g.toString().toStdString()
                                                           : g.toByteArray().toStdString();
            }
            valori << QStringLiteral("(?, ?, ?)");
            parametri << qint64(posti.size()) << g << p.lotto;
            posti.push_back(p);
        }
    std::vector<qint64> attesi;
    db::Statement st(a.db(),
                     QStringLiteral("SELECT column1 FROM (VALUES ") +
                         valori.join(QStringLiteral(", ")) +
                         QStringLiteral(") ORDER BY column2, column3, column1"),
                     parametri);
    while (st.next())
        attesi.push_back(st.value(0).toLongLong());
    std::vector<qint64> ordine(posti.size());
    for (std::size_t k = 0; k < ordine.size(); ++k)
        ordine[k] = qint64(k);
    // Equal day and lot: the engine's order of the rows then is their own.
    std::stable_sort(ordine.begin(), ordine.end(), [&](qint64 x, qint64 y) {
        return ElenchiRegistri::precede(posti[size_t(x)], posti[size_t(y)]);
    });
    EXPECT_EQ(ordine, attesi);
}

// An invalid date is refused before anything is read; a day with nothing prints nothing.
TEST_F(ElenchiGiorno, RifiutiENessunMovimento)
{
    struct Caso
    {
        Elenco elenco;
        const char *dal;
        const char *al;
        const char *messaggio;
    };
    const Caso casi[] = {
        {Elenco::OlioRitirato, "31/11/2024", "", "Data non valida"},
        {Elenco::GiacenzaOlive, "__/__/____", "", "Data non valida"},
        {Elenco::GiacenzaOlio, "", "", "Data non valida"},
        {Elenco::MolitureFreddo, "01/11/2024", "1/13/2024", "Data non valida"},
        {Elenco::MolitureFreddo, "xx", "01/11/2024", "Data non valida"},
        {Elenco::CaricoOlio, "10/11/2O24", "", "Data non valida"},
        {Elenco::CaricoOlive, "01/11/2024", "__/__/____", "Data non valida"},
        {Elenco::CaricoOlive, "31/11/2024", "01/12/2024", "Data non valida"},
        {Elenco::OlioRitirato, "01/10/2024", "", "Nessun movimento da stampare"},
        {Elenco::GiacenzaOlive, "01/10/2024", "", "Nessun movimento da stampare"},
        {Elenco::GiacenzaOlio, "01/10/2024", "", "Nessun movimento da stampare"},
        {Elenco::MolitureFreddo, "01/10/2024", "02/10/2024", "Nessun movimento da stampare"},
        {Elenco::CaricoOlio, "01/10/2024", "", "Nessun movimento da stampare"},
        {Elenco::CaricoOlive, "12/11/2024", "08/11/2024", "Nessun movimento da stampare"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.dal) + " " + c.messaggio);
        const std::size_t prima = a.messaggi.messaggi.size();
        EXPECT_FALSE(ElenchiRegistri::stampa(a.db(), c.elenco, QString::fromLatin1(c.dal),
                                             QString::fromLatin1(c.al),
                                             ElenchiRegistri::impostazioni(c.elenco, false)));
        ASSERT_EQ(a.messaggi.messaggi.size(), prima + 1);
        EXPECT_EQ(a.messaggi.messaggi.back().testo, QString::fromLatin1(c.messaggio));
        EXPECT_EQ(a.messaggi.messaggi.back().icona, Messaggi::Icona::Esclamazione);
        a.messaggi.pulisci();
    }
    EXPECT_TRUE(a.stampanti.lavori.isEmpty());
}

// The producer columns and whole kilograms of the withdrawn-oil rows.
TEST_F(ElenchiGiorno, RigheOlioRitirato)
{
    const auto righe = OlioRitirato::righeRitiro(a.db(), QDate(2024, 11, 10));
    ASSERT_EQ(righe.size(), 4u);
    struct Attesa
    {
        const char *cliente, *cfPiva, *via, *citta;
        const char *pesata;
        double nDoc, ritirato, acquistato;
    };
    const Attesa attese[] = {
        // VAT number "0": the fiscal code; a merged lot's weighings; 12,7 kg is 12.
        {"BIANCHI ANNA", "BNCNNA70B41D653Y", "VIA VERDI 3", "SPELLO", "8-15-16", 11, 12, 0},
        // No producer: four empty columns; nothing withdrawn is 0, 20,5 kg bought is 20.
        {"", "", "", "", "7", 0, 0, 20},
        // No VAT number: the fiscal code.
        {"VERDI ", "VRDLCU80C01D653Z", "VIA ROMA 1", "FOLIGNO", "11", 12, 30, 0},
        // A VAT number beside the fiscal code: the VAT number.
        {"ROSSI MARIO", "01122334455", "VIA ROMA 1", "FOLIGNO", "5", 12, 80, 0},
    };
    for (std::size_t i = 0; i < righe.size(); ++i) {
        SCOPED_TRACE(i);
        const OlioRitirato::Riga &r = righe[i];
        const Attesa &e = attese[i];
        EXPECT_EQ(r[0].toString(), QString::fromLatin1(e.cliente));
        EXPECT_EQ(r[1].toString(), QString::fromLatin1(e.cfPiva));
        EXPECT_EQ(r[2].toString(), QString::fromLatin1(e.via));
        EXPECT_EQ(r[3].toString(), QString::fromLatin1(e.citta));
        EXPECT_EQ(r[5].toString(), QString::fromLatin1(e.pesata));
        EXPECT_EQ(r[10].toDouble(), e.nDoc);
        EXPECT_EQ(r[11].toDouble(), e.ritirato);
        EXPECT_EQ(r[12].toDouble(), e.acquistato);
    }
}

// Each connection builds the listing in its own work table: two workstations building at once
// never see each other's rows, and a rebuild replaces the rows before it.
TEST_F(ElenchiGiorno, TabellaDiLavoroPerConnessione)
{
    const std::shared_ptr<db::Database> altra = db::Database::open(a.db().path());
    ASSERT_TRUE(ElenchiRegistri::prepara(a.db(), Elenco::OlioRitirato, QStringLiteral("10/11/2024"))
                    .rifiuto.isEmpty());
    ASSERT_TRUE(ElenchiRegistri::prepara(*altra, Elenco::OlioRitirato, QStringLiteral("09/11/2024"))
                    .rifiuto.isEmpty());
    const QString conta = QStringLiteral("SELECT COUNT(*) FROM temp.RegistroOlioRitirato");
    EXPECT_EQ(a.db().scalar(conta).toInt(), 4);
    EXPECT_EQ(altra->scalar(conta).toInt(), 1);
    ASSERT_TRUE(ElenchiRegistri::prepara(a.db(), Elenco::OlioRitirato, QStringLiteral("10/11/2024"))
                    .rifiuto.isEmpty());
    EXPECT_EQ(a.db().scalar(conta).toInt(), 4);
    // An empty day leaves the table empty.
    EXPECT_EQ(ElenchiRegistri::prepara(*altra, Elenco::OlioRitirato, QStringLiteral("01/10/2024"))
                  .rifiuto,
              QStringLiteral("Nessun movimento da stampare"));
    EXPECT_EQ(altra->scalar(conta).toInt(), 0);
    EXPECT_EQ(a.db().scalar(conta).toInt(), 4);
    // The season's table of that name is not written.
    EXPECT_EQ(
        a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM main.RegistroOlioRitirato")).toInt(), 0);
}

TEST(DeterminazioneKgOlive, Calcolo)
{
    struct Caso
    {
        const char *nome;
        double partenza, arrivo, k, consumoMax;
        bool corretti;
        std::optional<double> massimo;
    };
    const Caso casi[] = {
        {"esempio", 1200, 1225, 40, 0.08, true, 12500},
        {"costante decimale", 1200, 1225, 40.5, 0.08, true, 12656},
        {"letture uguali", 1225, 1225, 40, 0.08, true, 0},
        {"metà a pari in giù", 0, 1, 2.5, 1, true, 2},
        {"metà a pari in su", 0, 1, 3.5, 1, true, 4},
        {"consumo zero", 1200, 1225, 40, 0, true, std::nullopt},
        {"letture invertite", 1225, 1200, 40, 0.08, false, std::nullopt},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto r = DeterminazioneKgOlive::calcola(c.partenza, c.arrivo, c.k, c.consumoMax);
        EXPECT_EQ(r.datiCorretti, c.corretti);
        EXPECT_EQ(r.massimo, c.massimo);
    }
    for (const auto &[testo, indice] :
         std::vector<std::pair<QString, int>>{{QStringLiteral("A"), 0},
                                              {QStringLiteral("E"), 4},
                                              {QStringLiteral("c"), 2},
                                              {QString(), 0},
                                              {QStringLiteral("F"), 0},
                                              {QStringLiteral("NESSUNA"), 0}}) {
        SCOPED_TRACE(testo.toStdString());
        EXPECT_EQ(DeterminazioneKgOlive::indiceLinea(testo), indice);
    }
}

// The olives already milled count that day and that line only, a time on the day included.
TEST(DeterminazioneKgOlive, OliveMolite)
{
    ArchivioRegistri a;
    a.lotto({{"Data Molitura", "2024-11-20"}, {"LINEA", "A"}, {"Kg Olive", 3000.5}});
    a.lotto({{"Data Molitura", "2024-11-20 17:00:00"}, {"LINEA", "A"}, {"Kg Olive", 500}});
    a.lotto({{"Data Molitura", "2024-11-20"}, {"LINEA", "B"}, {"Kg Olive", 1000}});
    a.lotto({{"Data Molitura", "2024-11-19"}, {"LINEA", "A"}, {"Kg Olive", 700}});
    a.lotto({{"Data Molitura", "2024-11-21"}, {"LINEA", "A"}, {"Kg Olive", 900}});
    const QDate giorno(2024, 11, 20);
    EXPECT_EQ(DeterminazioneKgOlive::oliveMolite(a.db(), giorno, QStringLiteral("A")), 3500.5);
    EXPECT_EQ(DeterminazioneKgOlive::oliveMolite(a.db(), giorno, QStringLiteral("B")), 1000);
    EXPECT_EQ(DeterminazioneKgOlive::oliveMolite(a.db(), giorno, QStringLiteral("C")), 0);
}

} // namespace
