// The lists of olive lots: the selection (period on either date, producer range, province
// pattern, organic, cold milling, order), the check's messages in order, and the three layouts
// byte for byte as one listing and producer by producer.
#include "ArchivioRegistri.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "registers/ElencoMovimenti.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using ElencoMovimenti::Scelta;
using ElencoMovimenti::Tracciato;

namespace {

// Checks the olive lot listing on one small archive that SetUp fills anew for every test. Lot n
// weighs 1000 + n kg, so the rows of a query can be read back as a list of lot numbers. The tests
// go from the query, to the check of what was typed, to the printed bytes, which are compared with
// golden files or with a listing composed one producer at a time. The lots are chosen to differ in
// date, province, producer or yield, so changing one in SetUp can alter the expected lists and the
// golden files alike.
class ElencoMovimentiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &d = a.db();
        a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        a.produttore(6, QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
        a.produttore(7, QStringLiteral("ROSSINI"), QStringLiteral("MARCO"));
        // The highest code on file. A range with no last code reaches up to it, and a first code
        // above it selects no producer, which the test with 41000 relies on.
        a.produttore(40000, QStringLiteral("VERDI"), QStringLiteral("LUCA"));
        d.execute(
            QStringLiteral("UPDATE Produttori SET DataNascita = '1960-01-31' WHERE Codice = 5"));
        d.execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, Nome) VALUES"
                                 " (3, 'NERI', 'PAOLO')"));
        // Parcel 9 belongs to producer 6, and lot 2 points to it through IDTerreno. The same lot
        // names supplier 3 with blanks around the code.
        d.execute(QStringLiteral("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario, UPO)"
                                 " VALUES (9, 1, 6, 'UPO-1')"));
        // Lot n has 1000 + n kg of olives.
        lotto(1, 5, "2024-11-02", "2024-11-03", "PG", "18,90", {});
        // The one organic lot. Its milling date carries a time, so a period ending on 4 November
        // has to take in the whole of that day.
        lotto(2, 6, "2024-11-03", "2024-11-04 10:00:00", "PG", "9,50",
              {{"TipoOlive", 1},
               {"MolituraFreddo", 1},
               {"CodVenditoreOlive", " 3 "},
               {"IDTerreno", 9},
               {"BIO", 1},
               {"AltrePesate", "21-22"}});
        lotto(3, 7, "2024-11-04", "2024-11-05", "RM", "12,00", {{"MolituraFreddo", 1}});
        lotto(4, 40000, "2024-11-05", "2024-11-05", "PG", "10,00", {});
        // Code 99 has no producer record, and this lot has no province. Lot 9 shares the producer
        // but has a province and is listed, so it is the missing province that keeps lot 5 out of
        // the expected lists.
        lotto(5, 99, "2024-11-05", "2024-11-06", QVariant(), "20,10", {});
        // Taken in before November but milled in it, so it comes or goes with the date the period
        // refers to. Its province is literally P%, which tells a typed percent sign from a
        // wildcard.
        lotto(6, 5, "2024-10-20", "2024-11-07", "P%", "11,00", {{"CodVenditoreOlive", ""}});
        // Without a milling date the lot is found when the period is on the intake date, and not
        // when it is on the milling date.
        lotto(7, 5, "2024-11-08", QVariant(), "PG", QVariant(), {{"Stato", "CARICATO"}});
        lotto(8, 6, "2024-11-06", "2024-11-09", "", "2,00", {{"Numero Pesata", 10}});
        lotto(9, 99, "2024-11-07", "2024-11-10", "PG", "2,00", {});
    }

    // Adds one lot whose weights follow from its number. The map is taken by value, so the entries
    // added here do not reach the caller's map.
    void lotto(int n, int produttore, const char *entrata, const QVariant &molitura,
               const QVariant &prov, const QVariant &resa, QVariantMap altri)
    {
        altri[QStringLiteral("ClienteID")] = produttore;
        altri[QStringLiteral("Data Entrata")] = QString::fromLatin1(entrata);
        altri[QStringLiteral("Data Molitura")] = molitura;
        altri[QStringLiteral("Prov")] = prov;
        altri[QStringLiteral("resa")] = resa;
        altri[QStringLiteral("Kg Olive")] = 1000 + n;
        altri[QStringLiteral("Kg Olio")] = 100 + n;
        // The keys above replace whatever the caller passed under the same name; the state is kept
        // if given, as lot 7 needs.
        if (!altri.contains(QStringLiteral("Stato")))
            altri[QStringLiteral("Stato")] = QStringLiteral("MOLITO");
        // The number the archive assigns must equal n, or the weights would no longer identify the
        // lots. Lots therefore have to be added in order and without gaps, and a test that adds
        // more starts from 10. On failure the macro leaves this helper, not the test that called
        // it.
        ASSERT_EQ(a.lotto(altri), n);
    }

    // The choice the tests start from: the whole of November 2024, sorted by weight, which for
    // these lots is also the order of their numbers. Fields not set here keep their defaults until
    // a test changes them.
    static Scelta base()
    {
        Scelta s;
        s.dal = QStringLiteral("01/11/2024");
        s.al = QStringLiteral("30/11/2024");
        s.ordine = QStringLiteral("Kg Olive");
        return s;
    }

    // Runs the query and turns its rows back into lot numbers in the order they arrive, so one
    // comparison covers both the selection and the sorting. A row of 1006 kg gives 6.
    QList<int> lotti(const Scelta &s)
    {
        // The query is built without access to the database, so the highest producer code is read
        // here and passed in.
        const auto q = ElencoMovimenti::interrogazione(s, ElencoMovimenti::codiceMassimo(a.db()));
        QList<int> n;
        db::Statement st = a.db().query(q.sql, q.parametri);
        while (st.next())
            n << int(st.value(QStringLiteral("Kg Olive")).toDouble()) - 1000;
        return n;
    }

    ArchivioRegistri a;
};

TEST_F(ElencoMovimentiTest, Selezione)
{
    struct Caso
    {
        const char *nome;
        std::function<void(Scelta &)> scegli;
        QList<int> attesi;
    };
    // The lots milled in November that have a province: lot 5 lacks the province and lot 7 the
    // milling date.
    const QList<int> tutti{1, 2, 3, 4, 6, 8, 9};
    // With the period on the intake date, lot 6 of 20 October drops out and lot 7 comes in. From 6
    // upwards lot 9 is absent although 99 lies below 40000: that code has no producer record. In a
    // province ? stands for one character and * for a run of them, while % and _ match themselves.
    // Cold milling filters the standard layout alone, and the traceability layout keeps its own
    // order. Yields sort as numbers, 9,50 before 10,00.
    const Caso casi[] = {
        {"periodo sulla molitura", [](Scelta &) {}, tutti},
        {"periodo sull'entrata",
         [](Scelta &s) { s.data = ElencoMovimenti::DataRiferimento::Entrata; },
         {1, 2, 3, 4, 7, 8, 9}},
        {"un giorno con l'ora",
         [](Scelta &s) { s.dal = s.al = QStringLiteral("04/11/2024"); },
         {2}},
        {"primo * ultimo 5", [](Scelta &s) { s.codiceDa = "*", s.codiceA = "5"; }, {1, 6}},
        {"dal 6 al piu' alto", [](Scelta &s) { s.codiceDa = "6"; }, {2, 3, 4, 8}},
        {"dal 6 a *", [](Scelta &s) { s.codiceDa = "6", s.codiceA = "*"; }, {2, 3, 4, 8}},
        {"ultimo prima del primo", [](Scelta &s) { s.codiceDa = "7", s.codiceA = "6"; }, {}},
        {"* e vuoto", [](Scelta &s) { s.codiceDa = "*"; }, tutti},
        {"provincia P?", [](Scelta &s) { s.provincia = "P?"; }, {1, 2, 4, 6, 9}},
        {"provincia R*", [](Scelta &s) { s.provincia = "R*"; }, {3}},
        {"provincia con %", [](Scelta &s) { s.provincia = "P%"; }, {6}},
        {"provincia con _", [](Scelta &s) { s.provincia = "P_"; }, {}},
        {"provincia con apice", [](Scelta &s) { s.provincia = "'"; }, {}},
        {"provincia vuota", [](Scelta &s) { s.provincia = ""; }, {8}},
        {"solo bio", [](Scelta &s) { s.soloBio = true; }, {2}},
        {"freddo standard", [](Scelta &s) { s.soloFreddo = true; }, {2, 3}},
        {"freddo ridotta", [](Scelta &s) { s.soloFreddo = true, s.tracciato = Tracciato::Ridotta; },
         tutti},
        {"freddo tracciabilita'",
         [](Scelta &s) { s.soloFreddo = true, s.tracciato = Tracciato::Tracciabilita; }, tutti},
        {"ordine resa", [](Scelta &s) { s.ordine = "Resa"; }, {8, 9, 2, 4, 6, 3, 1}},
        // The weighing number sorts as text: 10 between 1 and 2.
        {"ordine numero pesata",
         [](Scelta &s) { s.ordine = "Numero Pesata"; },
         {1, 8, 2, 3, 4, 6, 9}},
        {"ordine data entrata",
         [](Scelta &s) { s.ordine = "Data Entrata"; },
         {6, 1, 2, 3, 4, 8, 9}},
        {"ordine data molitura",
         [](Scelta &s) { s.ordine = "Data Molitura"; },
         {1, 2, 3, 4, 6, 8, 9}},
        {"ordine kg olio", [](Scelta &s) { s.ordine = "Kg Olio"; }, tutti},
        {"ordine sconosciuto", [](Scelta &s) { s.ordine = "xyz"; }, tutti},
        {"tracciabilita' per molitura e lotto",
         [](Scelta &s) { s.tracciato = Tracciato::Tracciabilita, s.ordine = "Resa"; },
         {1, 2, 3, 4, 6, 8, 9}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A new base for each case, or the choices of one would pile up on those of the next.
        Scelta s = base();
        c.scegli(s);
        EXPECT_EQ(lotti(s), c.attesi);
    }
}

TEST_F(ElencoMovimentiTest, Controllo)
{
    struct Caso
    {
        const char *dal, *al, *codiceDa, *codiceA, *messaggio;
    };
    // The rows fix which message wins when several things are wrong: an unacceptable date first,
    // then dates in the wrong order, then the producer code. So 10/11 to 09/11 with the code ros
    // reports the order of the dates, not the code. A 2023 date is refused although it exists on
    // the calendar, 31/11 because it does not. Equal dates pass, and so does the last code abc
    // when the first is *.
    const Caso casi[] = {
        {"01/11/2024", "30/11/2024", "", "", ""},
        {"01/11/2024", "01/11/2024", "*", "abc", ""},
        {"01/11/2024", "30/11/2024", "5", "", ""},
        {"01/11/2023", "30/11/2024", "5", "", "Data Errata!"},
        {"01/11/2024", "31/11/2024", "5", "", "Data Errata!"},
        {"__/__/____", "30/11/2024", "5", "", "Data Errata!"},
        {"10/11/2024", "09/11/2024", "ros", "", "Data Iniziale Maggiore Di Quella Finale!"},
        {"31/12/2023", "09/11/2024", "ros", "", "Data Errata!"},
        {"01/11/2024", "30/11/2024", "ros", "", "Codice Produttore Non Valido!"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.dal) + " " + c.al + " " + c.codiceDa);
        Scelta s = base();
        s.dal = QString::fromLatin1(c.dal);
        s.al = QString::fromLatin1(c.al);
        s.codiceDa = QString::fromLatin1(c.codiceDa);
        s.codiceA = QString::fromLatin1(c.codiceA);
        EXPECT_EQ(ElencoMovimenti::controllo(s, ContestoParametri::corrente()),
                  QString::fromLatin1(c.messaggio));
    }
}

TEST_F(ElencoMovimentiTest, TracciatiComeGolden)
{
    struct Caso
    {
        const char *golden;
        Tracciato tracciato;
        bool perProduttore, saltoPagina, sansificio;
    };
    // Page breaks are tried together with the producer by producer listing, since they separate
    // one producer from the next. The pomace-plant headings are tried on the standard layout.
    const Caso casi[] = {
        {"movimenti_standard.txt", Tracciato::Standard, false, false, false},
        {"movimenti_standard_sansificio.txt", Tracciato::Standard, false, false, true},
        {"movimenti_standard_produttori.txt", Tracciato::Standard, true, false, false},
        {"movimenti_standard_produttori_salto.txt", Tracciato::Standard, true, true, false},
        {"movimenti_ridotta.txt", Tracciato::Ridotta, false, false, false},
        {"movimenti_ridotta_produttori.txt", Tracciato::Ridotta, true, false, false},
        {"movimenti_ridotta_produttori_salto.txt", Tracciato::Ridotta, true, true, false},
        {"movimenti_tracciabilita.txt", Tracciato::Tracciabilita, false, false, false},
        {"movimenti_tracciabilita_produttori.txt", Tracciato::Tracciabilita, true, false, false},
        {"movimenti_tracciabilita_produttori_salto.txt", Tracciato::Tracciabilita, true, true,
         false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.golden);
        Scelta s = base();
        s.ordine = QStringLiteral("Produttore");
        s.tracciato = c.tracciato;
        s.totaliProduttore = c.perProduttore;
        s.saltoPagina = c.saltoPagina;
        s.sansificio = c.sansificio;
        // The cases share one archive, so the prints are counted before each one. Without the
        // count, a case that sent nothing could be compared with the print of the case before it.
        const int prima = int(a.stampanti.lavori.size());
        ASSERT_TRUE(ElencoMovimenti::stampa(
            a.db(), s,
            ElencoMovimenti::impostazioni(Stampa::ImpostazioniStampa(), QString(), false)));
        EXPECT_GT(a.stampanti.lavori.size(), prima);
        confrontaGolden(QStringLiteral("registers/golden/") + QString::fromLatin1(c.golden),
                        a.fileStampa());
    }
}

// Producer by producer: a selection without lots still sends the title alone; a run stopped
// part-way sends nothing.
TEST_F(ElencoMovimentiTest, PerProduttoreVuotoEInterrotto)
{
    Scelta s = base();
    s.totaliProduttore = true;
    // Above the highest code on file, 40000, so the range holds no producer.
    s.codiceDa = QStringLiteral("41000");
    const auto imp = ElencoMovimenti::impostazioni(Stampa::ImpostazioniStampa(), QString(), false);
    ASSERT_TRUE(ElencoMovimenti::stampa(a.db(), s, imp));
    EXPECT_EQ(a.fileStampa(),
              byteRighe({QString(QChar(15)),
                         QStringLiteral("Movimenti dalla data 01/11/2024 alla data 30/11/2024")}));
    EXPECT_EQ(a.stampanti.lavori.size(), 1);

    // With the first code cleared the range covers the four producers on file. Code 99 has lots
    // but no record and is not counted in the total.
    s.codiceDa.clear();
    QList<int> visti;
    EXPECT_FALSE(ElencoMovimenti::stampa(a.db(), s, imp, [&](int fatti, int totale) {
        visti << fatti;
        EXPECT_EQ(totale, 4);
        // The answer false at the second producer ends the run: the calls are 1 and 2, stampa
        // returns false, and the job count stays at the one print sent above.
        return fatti < 2;
    }));
    EXPECT_EQ(visti, (QList<int>{1, 2}));
    EXPECT_EQ(a.stampanti.lavori.size(), 1);
}

// Producer by producer, the print holds each producer's own listing in turn, as the listing of
// a range of that producer alone would be composed: rows numbered from 1, the page heading
// repeated within the producer's rows, the producer's totals, in every layout and order, with
// and without page breaks and the pomace-plant headings. Two producers of the same name list
// by code, and every producer of the range is reported to the progress, with lots or not.
TEST_F(ElencoMovimentiTest, PerProduttoreComeElencoDiOgniProduttore)
{
    // Same surname and name as producer 5 but a lower code, so the list order has to fall back on
    // the code.
    a.produttore(4, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    // The numbering goes on from the nine lots of SetUp. The weighing numbers of lots 10 and 11
    // run against their weights, so the two sort orders give different listings for this producer.
    lotto(10, 4, "2024-11-09", "2024-11-11", "PG", "15,00", {{"Numero Pesata", 31}});
    lotto(11, 4, "2024-11-10", "2024-11-12", "PG", "8,00", {{"Numero Pesata", 30}});
    lotto(12, 4, "2024-11-11", "2024-11-13", "PG", "9,00", {});
    lotto(13, 7, "2024-11-12", "2024-11-14", "RM", "21,00", {});
    a.produttore(9, QStringLiteral("ZANCHI"), QStringLiteral("ELSA")); // no lots
    // In list order: BIANCHI 6, ROSSI 4, ROSSI 5, ROSSINI 7, VERDI 40000, ZANCHI 9.
    const QList<qint64> ordine{6, 4, 5, 7, 40000, 9};

    struct Caso
    {
        Tracciato tracciato;
        const char *ordine;
    };
    // Seven pairs of layout and order, each with and without page breaks and with and without the
    // pomace-plant headings, make 28 prints.
    const Caso casi[] = {
        {Tracciato::Standard, "Produttore"},    {Tracciato::Standard, "Kg Olive"},
        {Tracciato::Standard, "Numero Pesata"}, {Tracciato::Standard, "Resa"},
        {Tracciato::Ridotta, "Data Entrata"},   {Tracciato::Ridotta, "Resa"},
        {Tracciato::Tracciabilita, "Kg Olio"},
    };
    auto imp = ElencoMovimenti::impostazioni(Stampa::ImpostazioniStampa(), QString(), false);
    // Two rows a page, so that a producer's rows span pages.
    imp.RighePerPagina = QStringLiteral("2");
    const QString mulino = Tabulato::RigaFrantoio(a.db());
    for (const Caso &c : casi)
        for (const bool salto : {false, true})
            for (const bool sansificio : {false, true}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 salto %3 sansificio %4")
                                 .arg(int(c.tracciato))
                                 .arg(QString::fromLatin1(c.ordine))
                                 .arg(salto)
                                 .arg(sansificio)
                                 .toStdString());
                Scelta s = base();
                s.ordine = QString::fromLatin1(c.ordine);
                s.tracciato = c.tracciato;
                s.totaliProduttore = true;
                s.saltoPagina = salto;
                s.sansificio = sansificio;

                // The control character and the title open the print once, before the first
                // producer. What follows is one composition per producer, appended in list order.
                QStringList attese{QString(QChar(15)), ElencoMovimenti::titolo(s)};
                for (const qint64 codice : ordine) {
                    Scelta solo = s;
                    // Equal first and last codes make a range of a single producer.
                    solo.codiceDa = solo.codiceA = QString::number(codice);
                    const auto q = ElencoMovimenti::interrogazione(
                        solo, ElencoMovimenti::codiceMassimo(a.db()));
                    // A new layout for each producer, so that nothing left in it by one
                    // composition can reach the next.
                    LayoutTabulato l = ElencoMovimenti::layout(s);
                    // The 2 must agree with RighePerPagina above. Producer 4 has three lots, so
                    // its rows run on to a second page.
                    const auto e = Tabulato::Componi(a.db(), q.sql, l, QString(), true, salto, 2,
                                                     mulino, q.parametri);
                    // A read error is the one outcome refused. Producer 9 has no lots, and
                    // whatever rows its listing gives still belong in the expected print.
                    ASSERT_NE(e.stato, Tabulato::EsitoTabulato::Stato::Errore);
                    attese += e.righe;
                }

                QList<int> visti;
                ASSERT_TRUE(ElencoMovimenti::stampa(a.db(), s, imp, [&](int fatti, int totale) {
                    visti << fatti;
                    EXPECT_EQ(totale, ordine.size());
                    return true;
                }));
                // Six calls for six producers, although 9 has no lots: the progress counts
                // producers, not rows.
                EXPECT_EQ(visti, (QList<int>{1, 2, 3, 4, 5, 6}));
                EXPECT_EQ(a.fileStampa(), byteRighe(attese));
            }
}

// Producer by producer, lots that cannot be read print nothing: the user is told why and no
// print goes out, never a print holding the title alone.
TEST_F(ElencoMovimentiTest, PerProduttoreLetturaFallitaNonStampa)
{
    // The query for the lots needs this table, while the producers themselves can still be read,
    // so the failure comes once the run has reached the lots.
    a.db().execute(QStringLiteral("DROP TABLE Fornitori"));
    Scelta s = base();
    s.totaliProduttore = true;
    const int prima = int(a.stampanti.lavori.size());
    EXPECT_FALSE(ElencoMovimenti::stampa(
        a.db(), s, ElencoMovimenti::impostazioni(Stampa::ImpostazioniStampa(), QString(), false)));
    EXPECT_EQ(a.stampanti.lavori.size(), prima);
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral(
        "Impossibile leggere i dati del tabulato \"Movimenti dalla data 01/11/2024")));
}

} // namespace
