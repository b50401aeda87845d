// The shared oil services: type names, standard type and prices, initial stocks written alone,
// the lot identifier rule, the reasons and the proposed transport document number.
#include "tanks/ArchivioPosture.h"

#include "trade/CausaliOlio.h"
#include "trade/LottiOlio.h"
#include "trade/TipiOlio.h"

#include "foundation/db/Database.h"

#include <gtest/gtest.h>

// One row of TipoOlio is rewritten step by step, and the same categorie list, read once, is passed
// to standard() each time, so only the flags change between the checks.
TEST(TipiOlio, NomiStandardEPrezzi)
{
    ArchivioPosture a;
    // The two raised flags, 0 and 3, make the choice of a default ambiguous on purpose. The two
    // NULLs cover a missing name and a missing price.
    a.db().execute(QStringLiteral("UPDATE TipoOlio SET TipoOlio0 = 'LAMPANTE', TipoOlio1 = NULL,"
                                  " Standard0 = 1, Standard2 = 0, Standard3 = 1, Standard5 = 0,"
                                  " APrezzoV2 = 7.5, BPrezzoV2 = 8.25, APrezzoV3 = NULL"));
    const auto n = TipiOlio::nomi(a.db());
    EXPECT_EQ(n[0], QStringLiteral("LAMPANTE"));
    // A NULL name reads as empty text. QString compares null and empty as equal, so this check
    // accepts either.
    EXPECT_EQ(n[1], QString());
    const auto categorie = TipiOlio::offerti(a.db(), false);
    EXPECT_EQ(TipiOlio::standard(a.db(), categorie), 3); // the highest flagged
    // The last argument picks the price list: 0 reads APrezzoV2 (7.5) and 1 reads BPrezzoV2
    // (8.25).
    EXPECT_EQ(TipiOlio::prezzoVendita(a.db(), 2, 0), 7.5);
    EXPECT_EQ(TipiOlio::prezzoVendita(a.db(), 2, 1), 8.25);
    // A NULL price comes back as no value, not as 0, so a caller can tell an unset price from a
    // free one. Category 8 gives the same answer instead of an error.
    EXPECT_EQ(TipiOlio::prezzoVendita(a.db(), 3, 0), std::nullopt);
    EXPECT_EQ(TipiOlio::prezzoVendita(a.db(), 8, 0), std::nullopt);
    a.db().execute(QStringLiteral("UPDATE TipoOlio SET Standard0 = 0, Standard3 = 0"));
    EXPECT_EQ(TipiOlio::standard(a.db(), categorie), std::nullopt);
    // A default whose category the mill is not offered proposes nothing.
    a.db().execute(QStringLiteral("UPDATE TipoOlio SET Standard5 = 1"));
    EXPECT_EQ(TipiOlio::standard(a.db(), categorie), std::nullopt);
}

TEST(TipiOlio, EsistenzeScritteDaSole)
{
    ArchivioPosture a;
    // Another workstation saves a price after this one read the row.
    auto altra = db::Database::open(a.archivioCampagna());
    altra->execute(QStringLiteral("UPDATE TipoOlio SET APrezzoV1 = 9.9"));
    // Only the stock columns of list 1 may be written. Saving the whole row as read earlier would
    // put the old APrezzoV1 back over the 9.9 just stored by the other connection.
    TipiOlio::salvaEsistenze(a.db(), 1, {1, 2, 3, 4, 5, 6.5});
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT APrezzoV1 FROM TipoOlio")).toDouble(), 9.9);
    EXPECT_EQ(TipiOlio::esistenze(a.db(), 1), (std::array<double, 6>{1, 2, 3, 4, 5, 6.5}));
    // The second argument separates two sets of stocks: writing set 1 leaves set 0 at its six
    // zeros.
    EXPECT_EQ(TipiOlio::esistenze(a.db(), 0), (std::array<double, 6>{}));

    // Typed text follows Italian notation: "1,5" is 1.5 and "2.000" is two thousand. Empty and
    // blank fields count as 0, not as errors.
    const auto buona = TipiOlio::leggiEsistenze({QStringLiteral("1,5"), QString(),
                                                 QStringLiteral(" "), QStringLiteral("3"),
                                                 QStringLiteral("0"), QStringLiteral("2.000")});
    ASSERT_TRUE(buona.valori);
    EXPECT_EQ(*buona.valori, (std::array<double, 6>{1.5, 0, 0, 3, 0, 2000}));
    const auto errata =
        TipiOlio::leggiEsistenze({QStringLiteral("1"), QStringLiteral("abc"), QStringLiteral("x"),
                                  QString(), QString(), QString()});
    EXPECT_FALSE(errata.valori);
    // Fields 1 and 2 are both unreadable. The index reported is zero-based and is that of the
    // first bad one, and no values are returned at all.
    EXPECT_EQ(errata.errata, 1);
}

TEST(LottiOlio, RegolaComeTabella)
{
    struct Caso
    {
        const char *nome;
        // In order: the identifier the document already has for the tank (0 if none), the highest
        // in its own table, the highest in the other table, the expected result.
        qint32 doc, tab, altra, atteso;
    };
    // The rows fit one rule: start from doc, or from tab + 1 when doc is 0, and move to altra + 1
    // if the other table is further on. With 0, 40, 90 the start is 41, but 90 is ahead, so the
    // result is 91.
    const Caso casi[] = {
        {"tabelle vuote", 0, 0, 0, 1},
        {"secondo prelievo dalla stessa postura", 4, 9, 3, 4},
        {"ma le righe di vendita sono piu' avanti", 4, 9, 40, 41},
        {"riga di vendita 90, prelievi fino a 40", 0, 40, 90, 91},
        {"prelievo nuovo dopo la tabella", 0, 40, 10, 41},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(LottiOlio::regolaIDLotto(c.doc, c.tab, c.altra), c.atteso);
    }
    // Six digits is a minimum width filled with zeros. A longer number is kept whole, so codes
    // stay distinct beyond 999999.
    EXPECT_EQ(LottiOlio::codiceLotto(42), QStringLiteral("ST000042"));
    EXPECT_EQ(LottiOlio::codiceLotto(1234567), QStringLiteral("ST1234567"));
}

TEST(LottiOlio, NellaTransazioneConRigheInSospeso)
{
    using LottiOlio::Tabella;
    ArchivioPosture a;
    {
        // The inner scope ends this transaction before the rows below are inserted on the same
        // connection.
        db::Transaction tx(a.db());
        EXPECT_EQ(LottiOlio::nuovoIDLotto(tx, Tabella::PrelieviDDT, 1, 0, {}), 1);
    }
    // The two draws hold identifiers 7 and 9 and the invoice row holds 4, so the highest differs
    // between the tables and each expectation below shows which one decided.
    a.inserisci(QStringLiteral("DDTVenditaOlioPosture"), {{QStringLiteral("ID"), 1},
                                                          {QStringLiteral("IDDDT"), 5},
                                                          {QStringLiteral("IDPostura"), 1},
                                                          {QStringLiteral("IDLotto"), 7}});
    a.inserisci(QStringLiteral("DDTVenditaOlioPosture"), {{QStringLiteral("ID"), 2},
                                                          {QStringLiteral("IDDDT"), 6},
                                                          {QStringLiteral("IDPostura"), 2},
                                                          {QStringLiteral("IDLotto"), 9}});
    a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"), {{QStringLiteral("ID"), 1},
                                                           {QStringLiteral("IDFattura"), 3},
                                                           {QStringLiteral("IDPostura"), 1},
                                                           {QStringLiteral("IDLotto"), 4}});
    db::Transaction tx(a.db());
    // A stored document drawing again from its tank keeps its identifier.
    EXPECT_EQ(LottiOlio::nuovoIDLotto(tx, Tabella::PrelieviDDT, 1, 5, {}), 7);
    // A new document: above every draw.
    EXPECT_EQ(LottiOlio::nuovoIDLotto(tx, Tabella::PrelieviDDT, 1, 0, {}), 10);
    // Pending draws count as rows of the table and of the document.
    EXPECT_EQ(LottiOlio::nuovoIDLotto(tx, Tabella::PrelieviDDT, 1, 0, {{3, 10}}), 11);
    // Tank 3 has no stored row, but the pending pair (tank 3, identifier 10) belongs to this
    // document, so 10 is reused rather than raised to 11.
    EXPECT_EQ(LottiOlio::nuovoIDLotto(tx, Tabella::PrelieviDDT, 3, 0, {{3, 10}}), 10);
    // The sale rows follow the mirror rule: above every draw.
    EXPECT_EQ(LottiOlio::nuovoIDLotto(tx, Tabella::RigheFattura, 1, 3, {}), 10);
    // The invoice table alone would give 4 + 1 = 5, but the draws reach 9, so the result is 10.
    EXPECT_EQ(LottiOlio::nuovoIDLotto(tx, Tabella::RigheFattura, 2, 0, {}), 10);
}

TEST(LottiOlio, FuoriTransazioneRifiutato)
{
    ArchivioPosture a;
    // A deferred SQLite transaction takes no write lock when it begins, so two workstations could
    // both read the same highest identifier. nuovoIDLotto therefore refuses it by throwing.
    db::Transaction tx(a.db(), db::Database::TransactionMode::Deferred);
    EXPECT_THROW(LottiOlio::nuovoIDLotto(tx, LottiOlio::Tabella::PrelieviDDT, 1, 0, {}),
                 db::DbError);
}

TEST(CausaliOlio, TabellaENumero)
{
    // The count equals the number of rows in casi below, so a reason added to the list fails here
    // until its flags are covered too.
    ASSERT_EQ(CausaliOlio::causaliScarico().size(), 9u);
    struct Caso
    {
        const char *codice;
        // The order is that of the four comparisons in the loop. Being all bool, two swapped
        // columns would still compile.
        bool destinatario, litri, confeziona, scarica;
    };
    const Caso casi[] = {
        {"CE", true, true, false, true},    {"A", false, false, false, true},
        {"L", false, true, true, false},    {"TL", true, true, true, false},
        {"T7T8", true, false, true, false}, {"T9", true, true, false, true},
        {"S9", true, true, false, false},   {"S4", true, false, false, false},
        {"S5", true, false, false, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice);
        const auto *r = CausaliOlio::causaleScarico(QString::fromLatin1(c.codice));
        // The lookup answers null for an unknown code, so the test must stop here before the
        // pointer is read.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->destinatario, c.destinatario);
        EXPECT_EQ(r->litriKg, c.litri);
        EXPECT_EQ(r->confezionamento, c.confeziona);
        EXPECT_EQ(r->scaricaProprio, c.scarica);
    }
    // Codes match by exact case: "CE" exists, "ce" does not.
    EXPECT_EQ(CausaliOlio::causaleScarico(QStringLiteral("ce")), nullptr);
    EXPECT_EQ(CausaliOlio::causaliCarico().front().codice, QStringLiteral("C0"));

    ArchivioPosture a;
    EXPECT_EQ(CausaliOlio::GetNumeroDDT(a.db()), 1);
    a.inserisci(QStringLiteral("DDT Vendita Olio"),
                {{QStringLiteral("ID"), 1},
                 {QStringLiteral("NDDT"), 7},
                 {QStringLiteral("Data"), QDate::currentDate()}});
    // An empty archive proposes 1. With number 7 stored under today's date the proposal is 7 + 1 =
    // 8.
    EXPECT_EQ(CausaliOlio::GetNumeroDDT(a.db()), 8);
}
