// The lot desk's logic without a window: the producer search, the list's columns and rows,
// the totals and the actions.
#include "support/ArchivioProva.h"

#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "lots/ContestoLotto.h"
#include "movements/AzioniBanco.h"
#include "movements/IntestazioneBanco.h"
#include "movements/RicercaProduttori.h"
#include "movements/RigheLotti.h"
#include "movements/TotaliBanco.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// A season archive with a few producers and lots, and a context on it.
class Banco : public ::testing::Test
{
protected:
    // Empties lots and producers so that counts and sums depend on the rows inserted here. The
    // parameters are loaded last, because they have to pick up the season and the olive kinds
    // written just before.
    void SetUp() override
    {
        db = db::Database::open(archivio.archivioCampagna());
        db->execute(QStringLiteral("DELETE FROM Movimenti"));
        db->execute(QStringLiteral("DELETE FROM Produttori"));
        db->execute(QStringLiteral("UPDATE InfoFrantoio SET RagioneSociale = 'OLEIFICIO PROVA'"));
        db->execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2015/2016', "
                                   "TipoOliveA = 'normali', TipoOliveB = 'Bio'"));
        // Code 0 is the mill itself, which search, totals and actions treat apart. The other
        // producers are picked for the search: mixed case, an apostrophe, "%" and "_" as plain
        // characters, and one with no surname.
        produttore(0, "FRANTOIO", "", "");
        produttore(12, "ROSSI", "MARIO", "ros");
        produttore(13, "rossetti", "ANNA", "rosa");
        produttore(14, "BIANCHI", "LUCA", "bia");
        produttore(15, "D'ANGELO", "PIA", "");
        produttore(16, "10% SCONTI", "", "");
        produttore(17, "A_B", "", "");
        produttore(18, "AXB", "", "");
        // The null QString selects the overload below that writes a Null surname; an empty text
        // would be stored as an empty string, which is a different case for the search.
        produttore(19, QString(), "SENZA COGNOME", "");
        parametri.carica(*db);
    }

    // A null surname becomes SQL Null. Values are bound as parameters, so the apostrophe in
    // D'ANGELO needs no escaping.
    void produttore(int codice, const QString &cognome, const QString &nome, const QString &alias)
    {
        db->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, ALIAS) VALUES "
                                   "(?, ?, ?, ?)"),
                    {codice, cognome.isNull() ? QVariant() : QVariant(cognome), nome, alias});
    }
    // Lets the calls pass plain literals; it decodes them as UTF-8 and hands over to the other
    // overload.
    void produttore(int codice, const char *cognome, const char *nome, const char *alias)
    {
        produttore(codice, QString::fromUtf8(cognome), QString::fromUtf8(nome),
                   QString::fromUtf8(alias));
    }

    // A lot as the tests write it: dates are ISO text, an empty milling date means not milled yet,
    // and quantities left out are 0. The order of the fields matters, since the tests fill them by
    // position.
    struct Lotto
    {
        qint64 n;
        int cliente;
        QString entrata;
        QString stato;
        QString molitura;
        double olive = 0, olio = 0, sansa = 0;
        double cproprio = 0, cdeposito = 0, ritirato = 0, venduto = 0;
    };
    // Stores the lot, using its number as weighing number too. An empty milling date is written as
    // Null rather than as an empty string.
    void lotto(const Lotto &l)
    {
        db->execute(
            QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, \"Numero Pesata\", "
                           "\"Data Entrata\", Stato, \"Data Molitura\", \"Kg Olive\", \"Kg Olio\", "
                           "Sansa, CPROPRIO, CDEPOSITO, OlioRitirato, OlioVenduto) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {l.n, l.cliente, l.n, l.entrata, l.stato,
             l.molitura.isEmpty() ? QVariant() : QVariant(l.molitura), l.olive, l.olio, l.sansa,
             l.cproprio, l.cdeposito, l.ritirato, l.venduto});
    }

    // Runs the search for the typed text and returns "surname/code" in the order of the query, so
    // a comparison checks which producers are found and also how they are sorted.
    QStringList cognomi(const QString &testo)
    {
        const auto q = RicercaProduttori::perTesto(testo);
        QStringList r;
        db::Statement st = db->query(q.sql, q.parametri);
        while (st.next())
            r << st.value(RicercaProduttori::Cognome).toString() + QLatin1Char('/') +
                     st.value(RicercaProduttori::Codice).toString();
        return r;
    }

    // Declared before db, so it is destroyed after it: the connection pointer is released while
    // the archive object still exists.
    ArchivioProva archivio;
    db::DatabasePtr db;
    ContestoParametri parametri;
};

// --- Producer search ---

struct CasoRicerca
{
    // Becomes part of the test's name, so it may hold letters, digits and underscores and must
    // differ from the others.
    const char *nome;
    const char *testo;
    QStringList attesi;
};

// Joins the season archive of Banco with a parameter, so each search case runs on freshly stored
// producers.
class RicercaProduttoriTest : public Banco, public ::testing::WithParamInterface<CasoRicerca>
{
};

TEST_P(RicercaProduttoriTest, ElencaIProduttoriDelTesto)
{
    EXPECT_EQ(cognomi(QString::fromUtf8(GetParam().testo)), GetParam().attesi);
}

// Text and code are told apart by content: "12", or " 14 " with blanks around it, is looked up as
// a code, other text as the start of a surname. "ROSS" finds both rossetti and ROSSI, with
// rossetti first since "e" sorts before "i". "?" stands for one character and "*" for a run of
// them, while "%" and "_" are taken literally: "A_" finds A_B but not AXB. A quotation mark is
// ordinary text and here matches nothing.
INSTANTIATE_TEST_SUITE_P(Casi, RicercaProduttoriTest,
                         ::testing::Values(
                             // "+" searches the alias; surnames sort without regard to case.
                             CasoRicerca{"Alias", "+ros", {"rossetti/13", "ROSSI/12"}},
                             CasoRicerca{"AliasMaiuscolo", "+ROSA", {"rossetti/13"}},
                             CasoRicerca{"Codice", "12", {"ROSSI/12"}},
                             CasoRicerca{"CodiceConBianchi", " 14 ", {"BIANCHI/14"}},
                             CasoRicerca{"CodiceDelFrantoio", "0", {"FRANTOIO/0"}},
                             CasoRicerca{"CodiceInesistente", "99", {}},
                             CasoRicerca{"CognomeInOgniCaso", "ROSS", {"rossetti/13", "ROSSI/12"}},
                             CasoRicerca{"Interrogativo", "r?ssi", {"ROSSI/12"}},
                             CasoRicerca{"AsteriscoInMezzo", "r*i", {"rossetti/13", "ROSSI/12"}},
                             // "*" alone lists every producer that has a surname.
                             CasoRicerca{"Asterisco",
                                         "*",
                                         {"10% SCONTI/16", "A_B/17", "AXB/18", "BIANCHI/14",
                                          "D'ANGELO/15", "FRANTOIO/0", "rossetti/13", "ROSSI/12"}},
                             CasoRicerca{"Apostrofo", "d'a", {"D'ANGELO/15"}},
                             CasoRicerca{"PercentualeLetterale", "10%", {"10% SCONTI/16"}},
                             CasoRicerca{"SottolineatoLetterale", "A_", {"A_B/17"}},
                             CasoRicerca{"Virgolette", "\"ROSSI", {}}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// The complement of the "*" case: that one lists the eight producers with a surname, this one the
// ninth as well.
TEST_F(Banco, RicercaTuttiComprendeISenzaCognome)
{
    const auto q = RicercaProduttori::tutti();
    db::Statement st = db->query(q.sql, q.parametri);
    int n = 0;
    while (st.next())
        ++n;
    EXPECT_EQ(n, 9);
}

// --- List columns and rows ---

TEST(RigheLotti, ColonneDellaVista)
{
    // The first flag asks for the mill's own view, the second for the pomace one. Columns are
    // reached by position, so adding or moving one shifts the indexes here and in the tests of
    // cells and rows.
    const auto normali = RigheLotti::colonne(false, false);
    EXPECT_EQ(normali[9].campo, QStringLiteral("Data Scarico"));
    EXPECT_EQ(normali[10].titolo, QStringLiteral("N°Ddt Ritiro"));
    EXPECT_EQ(normali[11].campo, QStringLiteral("OlioRitirato"));
    // In the mill's view columns 9 to 11 keep their places but show the sale instead of the
    // withdrawal: other titles, read from other fields.
    const auto frantoio = RigheLotti::colonne(true, false);
    EXPECT_EQ(frantoio[9].titolo, QStringLiteral("Data Vendita"));
    EXPECT_EQ(frantoio[10].campo, QStringLiteral("NDocVendita"));
    EXPECT_EQ(frantoio[11].titolo, QStringLiteral("Olio Vend"));
    EXPECT_EQ(frantoio[11].campo, QStringLiteral("OlioVenduto"));
    // Here column 2 changes its title alone: it says "Sansa" but still reads "Kg Olive". Title and
    // field have to be checked separately.
    const auto sansa = RigheLotti::colonne(false, true);
    EXPECT_EQ(sansa[0].titolo, QStringLiteral("N.Doc. Acquisto"));
    EXPECT_EQ(sansa[0].campo, QStringLiteral("ndocacquistoOlive"));
    EXPECT_EQ(sansa[2].titolo, QStringLiteral("Sansa"));
    EXPECT_EQ(sansa[2].campo, QStringLiteral("Kg Olive"));
}

// The text of a cell depends on its column as well as on the value, so the same 0 would read
// differently elsewhere.
TEST(RigheLotti, TestoDelleCelle)
{
    using RigheLotti::testo;
    // Column 14 turns the kind of olives into the first letter of its name, keeping its case: 0
    // gives "n" of "normali", 1 gives "B" of "Bio".
    const QString a = QStringLiteral("normali"), b = QStringLiteral("Bio");
    EXPECT_EQ(testo(14, 0, a, b), QStringLiteral("n"));
    EXPECT_EQ(testo(14, 1, a, b), QStringLiteral("B"));
    // With no name set for the kind, or with a value that is neither 0 nor 1, the number itself is
    // shown.
    EXPECT_EQ(testo(14, 0, QString(), b), QStringLiteral("0"));
    EXPECT_EQ(testo(14, 7, a, b), QStringLiteral("7"));
    // Date columns turn ISO text into day/month/year and drop a time if the field has one.
    EXPECT_EQ(testo(1, QStringLiteral("2015-11-03"), a, b), QStringLiteral("03/11/2015"));
    EXPECT_EQ(testo(3, QStringLiteral("2015-11-03 00:00:00"), a, b), QStringLiteral("03/11/2015"));
    // Numbers get a decimal comma. A value already stored as text with a comma passes through
    // unchanged.
    EXPECT_EQ(testo(2, 1250.5, a, b), QStringLiteral("1250,5"));
    EXPECT_EQ(testo(5, QStringLiteral("18,25"), a, b), QStringLiteral("18,25"));
    // Null gives an empty cell, not "0"; a true flag in column 15 gives "Sì".
    EXPECT_EQ(testo(8, QVariant(), a, b), QString());
    EXPECT_EQ(testo(15, true, a, b), QStringLiteral("Sì"));
}

// The result has one row per key asked for, in the order of the keys and not of the table.
TEST_F(Banco, RigheLetteNellOrdineDelleChiavi)
{
    lotto({1, 12, "2015-11-02", "MOLITO", "2015-11-03", 1000, 180});
    lotto({2, 13, "2015-11-04", "CARICATO", "", 500});
    const auto colonne = RigheLotti::colonne(false, false);
    // The fields the archive really has, which leggi uses to decide what it can ask for.
    const auto presenti = RigheLotti::campiPresenti(*db);
    // Key 99 has no lot. Its row stays in place, filled with Nulls, so the position of a row still
    // matches the position of its key.
    const auto righe = RigheLotti::leggi(*db, {2, 99, 1}, colonne, presenti);
    ASSERT_EQ(righe.size(), 3);
    EXPECT_EQ(righe[0][2].toDouble(), 500);
    EXPECT_TRUE(righe[1][2].isNull()); // a lot gone meanwhile
    EXPECT_EQ(righe[2][4].toDouble(), 180);
    // A field the archive lacks reads Null.
    auto senza = presenti;
    // The set holds names in lower case, so the name to remove has to be written that way and not
    // as in the column's "OlioVenduto".
    senza.remove(QStringLiteral("oliovenduto"));
    const auto vendita = RigheLotti::leggi(*db, {1}, RigheLotti::colonne(true, false), senza);
    // Column 11 of the mill's view is the sold oil, the field just removed: reading it gives Null
    // instead of failing the whole query.
    EXPECT_TRUE(vendita[0][11].isNull());
}

// --- Totals ---

struct CasoMese
{
    // Also the name of the test case, so it has to be unique and without blanks.
    const char *nome;
    // The working date, from which the month is taken but not the year.
    QDate giorno;
    const char *campagna;
    QDate dal, al; // invalid: no month
};

// Needs no archive: the month is worked out from the two arguments alone.
class MeseTotali : public ::testing::TestWithParam<CasoMese>
{
};

TEST_P(MeseTotali, AnnoDallaCampagna)
{
    const auto &c = GetParam();
    const auto m = TotaliBanco::mese(c.giorno, QString::fromLatin1(c.campagna));
    // An invalid first day in the case means that no month is expected. Returning here keeps the
    // optional below from being read while empty.
    if (!c.dal.isValid()) {
        EXPECT_FALSE(m.has_value());
        return;
    }
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->first, c.dal);
    EXPECT_EQ(m->second, c.al);
}

// The season starts in August: August to December belong to its first year, January to July to its
// second. So 3 July 2015 in "2015/2016" gives July 2016, and 3 August 2016 gives August 2015. The
// length of February follows the season's year too: 29 days for 2016, 28 for 2015. Without a
// readable season or a valid day there is no month.
INSTANTIATE_TEST_SUITE_P(
    Casi, MeseTotali,
    ::testing::Values(
        CasoMese{"Novembre", {2015, 11, 15}, "2015/2016", {2015, 11, 1}, {2015, 11, 30}},
        CasoMese{"FebbraioBisestile", {2016, 2, 10}, "2015/2016", {2016, 2, 1}, {2016, 2, 29}},
        CasoMese{"FebbraioComune", {2015, 2, 10}, "2014/2015", {2015, 2, 1}, {2015, 2, 28}},
        // The month's year comes from the season, whatever the working date's year.
        CasoMese{
            "NovembreDellAnnoDopo", {2016, 11, 20}, "2015/2016", {2015, 11, 1}, {2015, 11, 30}},
        CasoMese{"LuglioSecondoAnno", {2015, 7, 3}, "2015/2016", {2016, 7, 1}, {2016, 7, 31}},
        CasoMese{"AgostoPrimoAnno", {2016, 8, 3}, "2015/2016", {2015, 8, 1}, {2015, 8, 31}},
        CasoMese{"CampagnaVuota", {2015, 11, 15}, "", {}, {}},
        CasoMese{"CampagnaMalformata", {2015, 11, 15}, "XXXX/YYYY", {}, {}},
        CasoMese{"GiornoNonValido", {}, "2015/2016", {}, {}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Points are the kilograms divided by 100, with halves rounded to the even number; the yield is
// oil x 100 / olives.
TEST(PuntiERese, ArrotondamentiDellaParte)
{
    using TotaliBanco::punti;
    using TotaliBanco::resa;
    EXPECT_EQ(punti(QStringLiteral("12250")), QStringLiteral("122")); // 122,5 to even
    EXPECT_EQ(punti(QStringLiteral("12350")), QStringLiteral("124")); // 123,5 to even
    EXPECT_EQ(punti(QStringLiteral("49")), QStringLiteral("0"));
    // The decimals are cut off before dividing, so 12350,9 counts as 12350: 123,5, which goes to
    // 124.
    EXPECT_EQ(punti(QStringLiteral("12350,9")), QStringLiteral("124")); // up to the comma
    EXPECT_EQ(punti(QString()), QStringLiteral("0"));
    // At most two decimals, with no trailing zeros: 18%, 18,5% and 18,25%. A zero divisor gives 0%
    // instead of a division.
    EXPECT_EQ(resa(1800, 10000), QStringLiteral("18%"));
    EXPECT_EQ(resa(1825, 10000), QStringLiteral("18,25%"));
    EXPECT_EQ(resa(1850, 10000), QStringLiteral("18,5%"));
    EXPECT_EQ(resa(1, 3), QStringLiteral("33,33%"));
    EXPECT_EQ(resa(0, 10000), QStringLiteral("0%"));
    EXPECT_EQ(resa(500, 0), QStringLiteral("0%")); // oil but nothing milled
}

// Five lots placed around the working day, 15 November 2015, so that day, month and season give
// different sums.
class TotaliTest : public Banco
{
protected:
    void SetUp() override
    {
        // Has to run first: it opens the archive and empties Movimenti, so lots stored earlier
        // would be lost.
        Banco::SetUp();
        // Producer 12: taken in and milled on the working day, and one in November.
        lotto({1, 12, "2015-11-15", "MOLITO", "2015-11-15", 1000.7, 180.6, 400, 10, 170.9, 0});
        // Taken in and milled within November but not on the 15th: it counts for the month and not
        // for the day. Its 12250 also brings a half into the rounding of points.
        lotto({2, 12, "2015-11-02", "SCARICATO", "2015-11-16", 12250, 2000, 4000, 0, 0, 2000.5});
        // Taken in during October and not milled: it appears in the season's olives taken in and
        // in no milled figure.
        lotto({3, 12, "2015-10-30", "CARICATO", "", 300});
        // Producer 13: milled on the working day; the mill's own lot milled in December.
        lotto({4, 13, "2015-11-14", "MOLITO", "2015-11-15 00:00:00", 500, 90, 200, 0, 90, 0});
        // Lot 5 is the mill's own, producer 0, and falls in December, so it is in the season but
        // outside the month. The sold oil is set by name, which avoids spelling out the fields in
        // between.
        Lotto mulino{5, 0, "2015-12-01", "MOLITO", "2015-12-02", 800, 150, 300};
        mulino.venduto = 120.8;
        lotto(mulino);
    }

    // Builds the request as the desk would for the code typed. The code drives the panel while
    // elenco drives the footers, so the two must be set to agree unless a test separates them on
    // purpose.
    TotaliBanco::Richiesta richiesta(const QString &codice, TotaliBanco::Ambito ambito)
    {
        TotaliBanco::Richiesta r;
        r.giorno = QDate(2015, 11, 15);
        r.campagna = QStringLiteral("2015/2016");
        r.ambito = ambito;
        r.codice = codice;
        ElencoLotti::Richiesta e;
        // Both "*" and an empty code mean the list of all lots; other codes must be numeric, since
        // they become the producer's number.
        if (codice == QLatin1String("*") || codice.isEmpty()) {
            e.vista = ElencoLotti::Vista::TuttiILotti;
        } else {
            e.vista = ElencoLotti::Vista::Produttore;
            e.produttore = codice.toLongLong();
        }
        r.elenco = ElencoLotti::componi(e);
        // For the mill, code 0, footer 11 adds the oil sold instead of the oil withdrawn.
        r.venduto = codice == QLatin1String("0");
        return r;
    }
};

// Olives taken in go by entry date: lot 1 alone for the day, lots 1, 2 and 4 for November, all
// five for the season.
TEST_F(TotaliTest, PannelloDiTuttiIProduttori)
{
    const auto e =
        TotaliBanco::calcola(*db, richiesta(QStringLiteral("*"), TotaliBanco::Ambito::Produttore));
    using namespace TotaliBanco;
    // Day 15/11/2015, month November 2015, season.
    EXPECT_EQ(e.pannello[OliveEntrate], (std::array<QString, 3>{"1000,7", "13750,7", "14850,7"}));
    // Milled olives go by milling date: lots 1 and 4 for the day, 1000,7 + 500. The time stored
    // with lot 4's date does not push it out of the day. Lot 3 is not milled, so the season is
    // 14850,7 - 300.
    EXPECT_EQ(e.pannello[OliveMolite], (std::array<QString, 3>{"1500,7", "13750,7", "14550,7"}));
    EXPECT_EQ(e.pannello[Olio], (std::array<QString, 3>{"270,6", "2270,6", "2420,6"}));
    EXPECT_EQ(e.pannello[Sansa], (std::array<QString, 3>{"600", "4600", "4900"}));
    // Points come from the milled olives above: 1500 gives 15, while 137,5 and 145,5 go to the
    // even numbers 138 and 146.
    EXPECT_EQ(e.pannello[Punti], (std::array<QString, 3>{"15", "138", "146"}));
    EXPECT_EQ(e.filtroProduttore, QStringLiteral("'*'"));
    // Footers: each lot's whole part.
    EXPECT_EQ(e.piedi.at(2), QStringLiteral("14850"));
    EXPECT_EQ(e.piedi.at(4), QStringLiteral("2420"));
    EXPECT_EQ(e.piedi.at(5), QStringLiteral("16,63%")); // 2420 x 100 / 14550
    EXPECT_EQ(e.piedi.at(6), QStringLiteral("4900"));
    EXPECT_EQ(e.piedi.at(7), QStringLiteral("10"));
    // 170 + 90: lot 1 holds 170,9 in custody and enters with 170.
    EXPECT_EQ(e.piedi.at(8), QStringLiteral("260"));
    // Lot 2 is the one with withdrawn oil, 2000,5, of which the whole part counts.
    EXPECT_EQ(e.piedi.at(11), QStringLiteral("2000"));
}

// The scope changes the panel, not the footers, and the producer's filter stays the same in both.
TEST_F(TotaliTest, UnProduttoreEIlPannelloDiTutti)
{
    using namespace TotaliBanco;
    const auto solo = calcola(*db, richiesta(QStringLiteral("12"), Ambito::Produttore));
    // Producer 12 has lots 1, 2 and 3: 1000,7 for the day, 12250 more in the month, 300 more in
    // the season.
    EXPECT_EQ(solo.pannello[OliveEntrate],
              (std::array<QString, 3>{"1000,7", "13250,7", "13550,7"}));
    // Lot 4 was milled on the same day but belongs to producer 13; with it the figure would be
    // 1500,7.
    EXPECT_EQ(solo.pannello[OliveMolite][Giorno], QStringLiteral("1000,7"));
    EXPECT_EQ(solo.filtroProduttore, QStringLiteral("12"));
    EXPECT_EQ(solo.piedi.at(2), QStringLiteral("13550"));
    // Scope "all producers": the panel counts every lot, the footers still the listed ones.
    const auto tutti = calcola(*db, richiesta(QStringLiteral("12"), Ambito::Tutti));
    // All five lots count here although code 12 is still the filter, while the footer keeps 1000 +
    // 12250 + 300.
    EXPECT_EQ(tutti.pannello[OliveEntrate][TotaliBanco::Campagna], QStringLiteral("14850,7"));
    EXPECT_EQ(tutti.filtroProduttore, QStringLiteral("12"));
    EXPECT_EQ(tutti.piedi.at(2), QStringLiteral("13550"));
}

TEST_F(TotaliTest, FiltroDiStatoPannelloDiTuttiPiediDeiLottiElencati)
{
    using namespace TotaliBanco;
    // Every lot to unload: the panel still counts every lot, with its day and month bounds,
    // while the footers add the listed ones (1 and 4; the mill's own lot 5 is left out).
    auto r = richiesta(QStringLiteral("*"), Ambito::Produttore);
    // A new list request replaces just the elenco of r. Code and scope stay as they were, which is
    // why the panel does not follow the state filter.
    ElencoLotti::Richiesta e;
    e.stato = ElencoLotti::Stato::DaScaricare;
    r.elenco = ElencoLotti::componi(e);
    const auto t = calcola(*db, r);
    EXPECT_EQ(t.pannello[OliveEntrate], (std::array<QString, 3>{"1000,7", "13750,7", "14850,7"}));
    EXPECT_EQ(t.pannello[Olio][Giorno], QStringLiteral("270,6"));
    // Lots 1 and 4: 1000 + 500 olives, 180 + 90 oil and 170 + 90 custody, whole parts throughout.
    EXPECT_EQ(t.piedi.at(2), QStringLiteral("1500"));
    EXPECT_EQ(t.piedi.at(4), QStringLiteral("270"));
    EXPECT_EQ(t.piedi.at(8), QStringLiteral("260"));
}

// The producer's list holds lot 5 alone: 120,8 sold gives 120, and the yield is 150 x 100 / 800.
TEST_F(TotaliTest, IlFrantoioTotalizzaLOlioVenduto)
{
    const auto e =
        TotaliBanco::calcola(*db, richiesta(QStringLiteral("0"), TotaliBanco::Ambito::Produttore));
    EXPECT_EQ(e.piedi.at(11), QStringLiteral("120"));
    EXPECT_EQ(e.piedi.at(5), QStringLiteral("18,75%"));
}

// Missing data must give zeros: a producer with no lots, an invalid working day and a season that
// cannot be read.
TEST_F(TotaliTest, ElencoVuotoEDateMalformate)
{
    auto r = richiesta(QStringLiteral("77"), TotaliBanco::Ambito::Produttore);
    r.giorno = QDate();
    r.campagna = QStringLiteral("????");
    const auto e = TotaliBanco::calcola(*db, r);
    using namespace TotaliBanco;
    EXPECT_EQ(e.pannello[OliveEntrate], (std::array<QString, 3>{"0", "0", "0"}));
    EXPECT_EQ(e.piedi.at(2), QStringLiteral("0"));
    // Nothing is milled in an empty list, so this is the division by zero that resa turns into 0%.
    EXPECT_EQ(e.piedi.at(5), QStringLiteral("0%"));
    // The season column has no date condition.
    r.codice = QStringLiteral("13");
    // The code is now 13 while the list is still that of 77: the 90 of lot 4 appears because the
    // panel follows the code. Day and month remain 0 since neither can be determined.
    EXPECT_EQ(calcola(*db, r).pannello[Olio], (std::array<QString, 3>{"0", "0", "90"}));
    // Nor has it on the panel of every lot, whose day and month stay at nothing.
    r.ambito = Ambito::Tutti;
    const auto tutti = calcola(*db, r);
    EXPECT_EQ(tutti.pannello[OliveEntrate], (std::array<QString, 3>{"0", "0", "14850,7"}));
    EXPECT_EQ(tutti.pannello[OliveMolite], (std::array<QString, 3>{"0", "0", "14550,7"}));
    EXPECT_EQ(tutti.pannello[Sansa], (std::array<QString, 3>{"0", "0", "4900"}));
}

// The panel of every lot over a season of lots with many decimals, taken in and milled on days
// that do not follow their numbers: every value as a single pass over every lot gives it.
TEST_F(TotaliTest, PannelloDiTuttiComeUnaPassata)
{
    // The fixed seed gives the same lots at each run, so a failure can be repeated. The order of
    // the draws is part of the data: moving or adding one changes everything after it.
    QRandomGenerator caso(20151115);
    const QString stati[] = {"MOLITO", "SCARICATO", "CARICATO", "PESATO"};
    // Groups the 1500 inserts in one transaction, which spares SQLite a commit per row.
    db::Transaction tx(*db);
    // Numbers start at 100 to stay clear of lots 1 to 5, which remain and are part of the sums.
    for (int n = 100; n < 1600; ++n) {
        // Entry dates spread from 20 October to 18 December, so many lots fall before and after
        // November.
        const QDate entrata = QDate(2015, 10, 20).addDays(caso.bounded(60));
        // Milled from 0 to 2 days after entry, about one in four with a time after the date. The
        // date is written whatever the state, so there are lots with a milling date that do not
        // count as milled.
        const QString molitura = entrata.addDays(caso.bounded(3)).toString(Qt::ISODate) +
                                 (caso.bounded(4) == 0 ? QStringLiteral(" 10:30:00") : QString());
        // The state is drawn apart from the dates. Dividing by 1000 gives quantities with three
        // decimals, whose sums depend in the last bits on the order of adding.
        lotto({n, int(caso.bounded(1, 40)), entrata.toString(Qt::ISODate), stati[caso.bounded(4)],
               molitura, caso.bounded(1, 10000000) / 1000.0, caso.bounded(1, 3000000) / 1000.0,
               caso.bounded(1, 5000000) / 1000.0});
    }
    tx.commit();
    const auto e =
        TotaliBanco::calcola(*db, richiesta(QStringLiteral("*"), TotaliBanco::Ambito::Produttore));
    // TOTAL gives 0 rather than Null when nothing matches, and the CASE expressions passed in have
    // no ELSE, so rows outside the condition are Null and are skipped.
    const auto somma = [&](const QString &espressione) {
        return db->scalar(QStringLiteral("SELECT TOTAL(%1) FROM Movimenti").arg(espressione))
            .toDouble();
    };
    // The columns are running figures (the season's, and the days' that make the day and the
    // month): they may differ from one pass's sum in the last bits of a double, never in a digit
    // the panel is read by.
    const auto uguale = [](const QString &mostrato, double atteso) {
        // Reads the number back from the text the panel shows, decimal comma included, so the
        // check covers the formatting too.
        const std::optional<double> letto = Formato::leggiNumero(mostrato);
        ASSERT_TRUE(letto.has_value()) << qPrintable(mostrato);
        EXPECT_NEAR(*letto, atteso, 1e-6) << qPrintable(mostrato);
    };
    // The end is excluded and is the day after the last one. Dates are compared as text:
    // "2015-11-15 10:30:00" comes after '2015-11-15' and before '2015-11-16', so times within the
    // day are kept; an end of '2015-11-15' included would lose them.
    const auto periodo = [](const char *campo, const char *da, const char *a) {
        return QStringLiteral("\"%1\" >= '%2' AND \"%1\" < '%3'")
            .arg(QLatin1String(campo), QLatin1String(da), QLatin1String(a));
    };
    // The states that count as milled; lots in the other two are left out of the milled olives
    // even when they have a milling date.
    const QString molite = QStringLiteral("Stato IN ('MOLITO', 'SCARICATO')");
    using namespace TotaliBanco;
    // The same four sums are checked for the day and for the month; the bounds are first day and
    // day after the last.
    for (const auto &[colonna, da, a] : {std::tuple{Giorno, "2015-11-15", "2015-11-16"},
                                         std::tuple{Mese, "2015-11-01", "2015-12-01"}}) {
        SCOPED_TRACE(da);
        const QString entrata = periodo("Data Entrata", da, a);
        const QString molitura = periodo("Data Molitura", da, a);
        uguale(e.pannello[OliveEntrate][colonna],
               somma(QStringLiteral("CASE WHEN %1 THEN \"Kg Olive\" END").arg(entrata)));
        // Milled olives need both the state and the milling date, unlike oil and pomace below,
        // which go by the date alone.
        uguale(
            e.pannello[OliveMolite][colonna],
            somma(
                QStringLiteral("CASE WHEN %1 AND %2 THEN \"Kg Olive\" END").arg(molite, molitura)));
        uguale(e.pannello[Olio][colonna],
               somma(QStringLiteral("CASE WHEN %1 THEN \"Kg Olio\" END").arg(molitura)));
        uguale(e.pannello[Sansa][colonna],
               somma(QStringLiteral("CASE WHEN %1 THEN Sansa END").arg(molitura)));
    }
    // The season has no date condition, so olives taken in are a plain sum over the table; milled
    // olives keep the condition on the state.
    uguale(e.pannello[OliveEntrate][TotaliBanco::Campagna], somma(QStringLiteral("\"Kg Olive\"")));
    uguale(e.pannello[OliveMolite][TotaliBanco::Campagna],
           somma(QStringLiteral("CASE WHEN %1 THEN \"Kg Olive\" END").arg(molite)));
    uguale(e.pannello[Sansa][TotaliBanco::Campagna], somma(QStringLiteral("Sansa")));
}

// --- Actions ---

struct CasoAzione
{
    // Used as the test's name, so it must be unique and made of letters, digits or underscores.
    const char *nome;
    AzioniBanco::Azione azione;
    AzioniBanco::Dati dati;
    // With a text the action must be refused and open nothing. If this and finestra are both null,
    // the action is expected to do nothing at all, without a message.
    const char *testo; // the refusal, or nullptr
    // Icon and title are compared only when a refusal is expected; the cases that open a window
    // fill them with neutral values.
    Messaggi::Icona icona;
    const char *titolo;
    const char *finestra; // the window opened, or nullptr
    // Compared only when a window is expected; an empty text means the window is opened without an
    // argument.
    const char *argomento;
};

// The facts about a current lot that an action decides on. The defaults describe a lot of producer
// 12 with no custody and with olives not bought. The producer's line and that of kind B, the lot's
// kind, are both "NESSUNA", which leaves the last milling's line "C" to be proposed.
AzioniBanco::Dati lotto(const char *stato, double cdeposito = 0, qint64 cliente = 12,
                        bool acquistate = false)
{
    AzioniBanco::Dati d;
    d.haLotto = true;
    d.stato = QString::fromLatin1(stato);
    d.cdeposito = cdeposito;
    d.clienteId = cliente;
    d.oliveAcquistate = acquistate;
    // Producer and search box both start from the same code, as in the list of one producer;
    // inTutti then empties the box.
    d.codiceProduttore = QString::number(cliente);
    d.codiceRicerca = QString::number(cliente);
    d.lineaProduttore = QStringLiteral("NESSUNA");
    d.tipoOlive = 1;
    d.lineaTipoOliveA = QStringLiteral("A");
    d.lineaTipoOliveB = QStringLiteral("NESSUNA");
    d.lineaMolitura = QStringLiteral("C");
    return d;
}

// The list of all lots: the code box is empty and the producer is the current lot's.
AzioniBanco::Dati inTutti(AzioniBanco::Dati d)
{
    d.codiceRicerca.clear();
    return d;
}

AzioniBanco::Dati nessunLotto()
{
    // Keeps the lines filled in by lotto, because actions that need no lot still use them: the
    // case LineaDelGiorno opens with "C".
    AzioniBanco::Dati d = lotto("");
    d.haLotto = false;
    return d;
}

// The producer also holds `kg` of custody the season close carried over.
AzioniBanco::Dati conRiporto(AzioniBanco::Dati d, double kg = 140)
{
    // Independent of the lot: it can be added to a producer with no lot, or to a lot that has
    // custody of its own.
    d.custodiaRiportata = kg;
    return d;
}

class Azioni : public ::testing::TestWithParam<CasoAzione>
{
};

// Checks both halves of the outcome, so a refusal that also opened a window, or an unexpected
// message, would fail as well.
TEST_P(Azioni, RifiutoOApertura)
{
    const auto &c = GetParam();
    const auto e = AzioniBanco::valuta(c.azione, c.dati);
    // The ASSERT stops the test before an empty optional is read in the lines that follow it.
    if (c.testo) {
        ASSERT_TRUE(e.rifiuto.has_value());
        EXPECT_FALSE(e.apertura.has_value());
        EXPECT_EQ(e.rifiuto->testo, QString::fromUtf8(c.testo));
        EXPECT_EQ(e.rifiuto->icona, c.icona);
        EXPECT_EQ(e.rifiuto->titolo, QString::fromUtf8(c.titolo));
    } else {
        EXPECT_FALSE(e.rifiuto.has_value());
    }
    // Checked apart from the refusal, so that a case with neither text nor window verifies that
    // nothing happens.
    if (c.finestra) {
        ASSERT_TRUE(e.apertura.has_value());
        EXPECT_EQ(e.apertura->finestra, QString::fromLatin1(c.finestra));
        EXPECT_EQ(e.apertura->argomento, QString::fromLatin1(c.argomento));
    } else {
        EXPECT_FALSE(e.apertura.has_value());
    }
}

using A = AzioniBanco::Azione;
using I = Messaggi::Icona;
// Compared in full with the message produced, carriage return included, so a change to the wording
// has to be made in both places.
const char *const NonMolitoScarico =
    "Impossibile effettuate l'operazione di scarico, per il movimento corrente non è stata "
    "ancora effettuata l'operazione di molitura!\rprocedere mediante l'apposito tasto prima di "
    "riprovare.";
const char *const NonMolitoAcquisto =
    "Impossibile effettuate l'operazione di acquisto olio, per il movimento corrente non è "
    "stata ancora effettuata l'operazione di molitura!\rprocedere mediante l'apposito tasto "
    "prima di riprovare.";
const char *const TitoloProgramma = "Torchivar";

// For a withdrawal the order of the checks shows. A lot of the mill not yet milled gets the "not
// milled" message, so that test comes before ownership. Custody below 1 counts as none: 0.9 is
// refused, 1 opens the window. Oil carried over opens it with "RIPORTO" when the lot is missing,
// not milled or empty; a lot with its own custody is used first, and a milled lot of the mill is
// still refused. Buying olives of the mill passes "DOCUMENTO", also from the list of all lots.
INSTANTIATE_TEST_SUITE_P(
    Casi, Azioni,
    ::testing::Values(
        CasoAzione{"CaricoAncheSenzaLotti", A::Carico, nessunLotto(), nullptr, I::Nessuna, "",
                   "FrmCarico", ""},
        CasoAzione{"MolituraSenzaLottiNiente", A::Molitura, nessunLotto(), nullptr, I::Nessuna, "",
                   nullptr, ""},
        CasoAzione{"MolituraGiaFatta", A::Molitura, lotto("MOLITO"), "Molitura già effettuata",
                   I::Esclamazione, TitoloProgramma, nullptr, ""},
        // Producer NESSUNA, kind B NESSUNA: the last milling's line.
        CasoAzione{"MolituraLineaUltima", A::Molitura, lotto("CARICATO"), nullptr, I::Nessuna, "",
                   "FrmMolitura", "C"},
        CasoAzione{"ScaricoNonMolito", A::DDT, lotto("CARICATO", 50, 0), NonMolitoScarico,
                   I::Informazione, "Torchivar", nullptr, ""},
        CasoAzione{"ScaricoDelFrantoio", A::DDT, lotto("MOLITO", 50, 0),
                   "Le olive sono di produzione del frantoio, impossibile scaricare l'olio",
                   I::Esclamazione, "Torchivar", nullptr, ""},
        CasoAzione{"ScaricoSenzaDeposito", A::DDT, lotto("MOLITO", 0.9),
                   "Olio presente in C/Deposito = O", I::Nessuna, "Torchivar", nullptr, ""},
        CasoAzione{"Scarico", A::DDT, lotto("MOLITO", 1), nullptr, I::Nessuna, "", "FrmDDTRitiro",
                   ""},
        // Custody carried over by the season close: withdrawn with no lot to start from, or
        // from a lot that has nothing to give; a lot with custody starts from itself.
        CasoAzione{"ScaricoDelRiportoSenzaLotti", A::DDT, conRiporto(nessunLotto()), nullptr,
                   I::Nessuna, "", "FrmDDTRitiro", "RIPORTO"},
        CasoAzione{"ScaricoDelRiportoConLottoNonMolito", A::DDT, conRiporto(lotto("CARICATO", 50)),
                   nullptr, I::Nessuna, "", "FrmDDTRitiro", "RIPORTO"},
        CasoAzione{"ScaricoDelRiportoConLottoSvuotato", A::DDT, conRiporto(lotto("SCARICATO", 0)),
                   nullptr, I::Nessuna, "", "FrmDDTRitiro", "RIPORTO"},
        CasoAzione{"ScaricoDalLottoAncheColRiporto", A::DDT, conRiporto(lotto("MOLITO", 30)),
                   nullptr, I::Nessuna, "", "FrmDDTRitiro", ""},
        CasoAzione{"RiportoDiUnAltroSuUnLottoDelFrantoio", A::DDT,
                   conRiporto(lotto("MOLITO", 50, 0)),
                   "Le olive sono di produzione del frantoio, impossibile scaricare l'olio",
                   I::Esclamazione, "Torchivar", nullptr, ""},
        CasoAzione{"SenzaLottiNeRiportoNiente", A::DDT, nessunLotto(), nullptr, I::Nessuna, "",
                   nullptr, ""},
        CasoAzione{"AcquistoOlioNonMolito", A::AcquistoOlio, lotto("CARICATO", 50),
                   NonMolitoAcquisto, I::Informazione, "Torchivar", nullptr, ""},
        CasoAzione{"AcquistoOlioSenzaDeposito", A::AcquistoOlio, lotto("SCARICATO", 0),
                   "Olio presente in C/Deposito = O", I::Nessuna, "Torchivar", nullptr, ""},
        CasoAzione{"AcquistoOlio", A::AcquistoOlio, lotto("MOLITO", 30), nullptr, I::Nessuna, "",
                   "FrmAcquistoOlio", ""},
        CasoAzione{"AcquistoOliveMolite", A::AcquistoOlive, lotto("SCARICATO"),
                   "Operazione non disponibile, le olive sono state gia molite per conto del "
                   "produttore corrente!",
                   I::Esclamazione, TitoloProgramma, nullptr, ""},
        CasoAzione{"AcquistoOliveGiaAcquistate", A::AcquistoOlive, lotto("CARICATO", 0, 12, true),
                   "Olive già acquistate", I::Esclamazione, "Torchivar", nullptr, ""},
        CasoAzione{"AcquistoOlive", A::AcquistoOlive, lotto("CARICATO"), nullptr, I::Nessuna, "",
                   "FrmOliveAcquistate", ""},
        CasoAzione{"AcquistoOliveDelFrantoio", A::AcquistoOlive, lotto("CARICATO", 0, 0), nullptr,
                   I::Nessuna, "", "FrmOliveAcquistate", "DOCUMENTO"},
        CasoAzione{"AcquistoOliveDelFrantoioDaTuttiILotti", A::AcquistoOlive,
                   inTutti(lotto("CARICATO", 0, 0)), nullptr, I::Nessuna, "", "FrmOliveAcquistate",
                   "DOCUMENTO"},
        CasoAzione{"AcquistoOliveDaTuttiILotti", A::AcquistoOlive, inTutti(lotto("CARICATO")),
                   nullptr, I::Nessuna, "", "FrmOliveAcquistate", ""},
        CasoAzione{"FatturazioneSenzaLotti", A::Fatturazione, nessunLotto(), nullptr, I::Nessuna,
                   "", "FrmFatturaMoliture", ""},
        CasoAzione{"MagazzinoDelProduttore", A::MagazzinoProd, lotto("MOLITO"), nullptr, I::Nessuna,
                   "", "FrmProduttori_Dettagli", "12"},
        CasoAzione{"Posture", A::Posture, nessunLotto(), nullptr, I::Nessuna, "",
                   "FrmSelezionaPostura", "2"},
        CasoAzione{"LineaDelGiorno", A::DeterminazioneKg, nessunLotto(), nullptr, I::Nessuna, "",
                   "FrmP2_DeterminazioneKgOlive", "C"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Planning needs one producer, so the filter must be a code. The quoted asterisk of the full list
// and a surname both open nothing.
TEST(AzioniBanco, PianificaSoloPerUnProduttore)
{
    AzioniBanco::Dati d = lotto("MOLITO");
    d.filtroProduttore = QStringLiteral("'*'");
    EXPECT_FALSE(AzioniBanco::valuta(A::Pianifica, d).apertura.has_value());
    d.filtroProduttore = QStringLiteral("ROSSI");
    EXPECT_FALSE(AzioniBanco::valuta(A::Pianifica, d).apertura.has_value());
    d.filtroProduttore = QStringLiteral("12");
    // The code in the filter is handed on unchanged as the window's argument.
    const auto e = AzioniBanco::valuta(A::Pianifica, d);
    ASSERT_TRUE(e.apertura.has_value());
    EXPECT_EQ(e.apertura->finestra, QStringLiteral("FrmImpegni"));
    EXPECT_EQ(e.apertura->argomento, QStringLiteral("12"));
}

// The opening also says what to refresh once the window closes: windows that change lots ask for
// new totals, and taking in a lot asks for the supplier's header too.
TEST(AzioniBanco, DopoLaChiusuraTotaliEIntestazione)
{
    const auto carico = AzioniBanco::valuta(A::Carico, lotto("CARICATO"));
    EXPECT_TRUE(carico.apertura->richiediTotali);
    EXPECT_TRUE(carico.apertura->intestazioneFornitore);
    EXPECT_TRUE(AzioniBanco::valuta(A::Molitura, lotto("CARICATO")).apertura->richiediTotali);
    // Choosing a storage place changes none of the totals, so they are not requested.
    EXPECT_FALSE(AzioniBanco::valuta(A::Posture, lotto("CARICATO")).apertura->richiediTotali);
}

// --- Actions and header from the context ---

TEST_F(Banco, DatiDelContestoEIntestazioneDellaRiga)
{
    // A line set on the producer comes first when milling is proposed, so neither the lot's kind
    // nor the "E" passed to daContesto below decides it.
    db->execute(QStringLiteral("UPDATE Produttori SET Linea = 'D', PIVA = '0', CF = 'RSSMRA' "
                               "WHERE Codice = 12"));
    // The lot is waiting to be milled and, with the update that follows, names supplier 4 as
    // seller of the olives.
    lotto({1, 12, "2015-11-02", "CARICATO", "", 1000});
    db->execute(QStringLiteral("UPDATE Movimenti SET TipoOlive = 1, Prov = 'LE', "
                               "CodVenditoreOlive = '4' WHERE NMovimento = 1"));
    lotto({2, 0, "2015-11-03", "MOLITO", "", 500});
    db->execute(QStringLiteral("DELETE FROM Fornitori"));
    // The trailing blanks are deliberate: the expected "VERDI  GINO" shows that the one inside the
    // joined name is kept and the one at the end is dropped.
    db->execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, Nome) VALUES (4, "
                               "'VERDI ', 'GINO ')"));
    // Built after the rows are stored. The list has to be shown before trova can move to a lot,
    // and the ASSERT on it keeps later checks from describing another lot.
    ContestoLotto c(db, parametri);
    c.mostraTutti(ElencoLotti::Stato::Tutti);
    ASSERT_TRUE(c.trova(1));
    const auto d = AzioniBanco::daContesto(c, QStringLiteral("E"), QStringLiteral("'*'"));
    EXPECT_EQ(d.stato, QStringLiteral("CARICATO"));
    EXPECT_EQ(d.clienteId, 12);
    // The producer's line is proposed even beyond the lines in use.
    EXPECT_EQ(AzioniBanco::valuta(A::Molitura, d).apertura->argomento, QStringLiteral("D"));

    // The header follows the lot the context stands on; it is asked for again after moving to lot
    // 2.
    auto riga = IntestazioneBanco::riga(c);
    ASSERT_TRUE(riga.has_value());
    EXPECT_EQ(riga->codice, QStringLiteral("12"));
    EXPECT_EQ(riga->ragioneSociale, QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(riga->codiceFiscale, QStringLiteral("RSSMRA"));
    EXPECT_EQ(riga->provProduzione, QStringLiteral("LE"));
    EXPECT_EQ(IntestazioneBanco::fornitore(*db, c), QStringLiteral("VERDI  GINO"));

    ASSERT_TRUE(c.trova(2));
    riga = IntestazioneBanco::riga(c);
    ASSERT_TRUE(riga.has_value());
    // Lot 2 belongs to producer 0, so the header shows the company name from InfoFrantoio and not
    // the "FRANTOIO" stored among the producers.
    EXPECT_TRUE(riga->frantoio);
    EXPECT_EQ(riga->ragioneSociale, QStringLiteral("OLEIFICIO PROVA"));
    // Only a lot waiting to be milled names its supplier.
    EXPECT_FALSE(IntestazioneBanco::fornitore(*db, c).has_value());
}

} // namespace
