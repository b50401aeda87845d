/*
 * Checks what is read and printed about a lot's weighings and withdrawals, and the rules applied
 * to the fields of its detail, against a small archive with known rows. The fixture empties the
 * tables it counts on, inserts two lots with their weighings and builds the parameters and the
 * context on top; tests that need more rows add them first and then call the static functions of
 * MovimentiLotto or DettaglioLotto with the same open database. Results are compared as exact text
 * or exact order, so the formats of dates, decimals and messages are part of what is fixed here.
 * The plain TEST cases open no database: they work on values, or on a Scheda filled in memory.
 */
#include "support/ArchivioProva.h"
#include "support/Golden.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/schede/Scheda.h"
#include "lots/ContestoLotto.h"
#include "movements/DettaglioLotto.h"
#include "movements/MovimentiLotto.h"
#include "printing/StampaDDT.h"

#include <gtest/gtest.h>

namespace {

// Lot 1 of producer 12 (three weighings, one of bought olives), lot 2 of the mill.
class MovimentiLottoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The rows below are the whole content of the five tables emptied here, so the sizes and
        // positions asserted in the tests depend on this cleaning coming first. The table name is
        // joined into the statement because SQL cannot bind an identifier as a parameter.
        db = db::Database::open(archivio.archivioCampagna());
        for (const char *t : {"Movimenti", "Movimenti_Carico", "Movimenti_Scarico", "InfoFrantoio",
                              "RicevuteAcquistoOlio"})
            db->execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
        // Just the codes about to be inserted are removed from the registries, which keep whatever
        // else the archive holds. A test that counts registry rows has to empty the table itself,
        // as the seller search does.
        db->execute(QStringLiteral("DELETE FROM Produttori WHERE Codice IN (12, 13)"));
        db->execute(QStringLiteral("DELETE FROM Fornitori WHERE Codice = 30"));
        // Producer 12 has every field filled except the VAT number, producer 13 little more than a
        // name. Neither insert gives a province, so one printed on a receipt has to come from
        // somewhere else.
        db->execute(QStringLiteral(
            "INSERT INTO Produttori (Codice, Cognome, Nome, DataNascita, Indirizzo, Cap, Citta, "
            "CF, PIVA) VALUES (12, 'ROSSI', 'MARIO', '1960-05-04', 'VIA ROMA 1', '73100', "
            "'LECCE', 'RSSMRA60E04E506X', NULL), (13, 'BIANCHI', 'ANNA', NULL, NULL, NULL, "
            "NULL, NULL, NULL)"));
        db->execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, Nome) "
                                   "VALUES (30, 'VERDI', 'LUCA')"));
        db->execute(QStringLiteral(
            "INSERT INTO InfoFrantoio (RagioneSociale, Indirizzo, Cap, Sede, Prov, CF, PIVA) "
            "VALUES ('FRANTOIO SOCIALE', 'VIA OLIVI 2', '73020', 'MELPIGNANO', 'LE', NULL, "
            "'01234567890')"));
        // Client 0 marks lot 2 as the mill's own, whose name is then taken from InfoFrantoio and
        // not from Produttori.
        db->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, Prov, Stato) "
                                   "VALUES (1, 12, 'BA', 'CARICATO'), (2, 0, 'LE', 'CARICATO')"));
        // Inserted as 2, 1, 3, with the highest number on the earliest day, so neither insertion
        // order nor number order alone gives the sequence the tests expect.
        carico(1, 2, "2024-11-10", 500, 2, nullptr, 30);
        carico(1, 1, "2024-11-10", 700, 1, nullptr, 0);
        carico(1, 3, "2024-11-09", 300, 3, "RICEVUTA", 30);
        carico(2, 9, "2024-11-11", 1000, 1, nullptr, 77); // a seller no longer in the registry
        // The parameters are loaded once the rows are in place, and before the context that
        // receives them is built.
        parametri.carica(*db);
        contesto = std::make_unique<ContestoLotto>(db, parametri);
    }

    // Adds one weighing. A null tipo stores both the document type and its number as NULL,
    // otherwise the number is 4; a fornitore of 0 is stored as NULL, meaning no seller. The
    // receipt number follows the weighing: weighing 3 gets 103.
    void carico(int lotto, int pesata, const char *data, double kg, int qualita, const char *tipo,
                int fornitore)
    {
        // The column names with a space need the escaped double quotes, and the values are bound
        // in the order of the column list.
        db->execute(QStringLiteral("INSERT INTO Movimenti_Carico (Nmovimento, NPesata, "
                                   "\"Data Entrata\", \"Kg Olive\", QualitaOliveID, "
                                   "OliveAcquistate_TipoDoc, OliveAcquistate_NumeroDoc, "
                                   "OliveAcquistate_CodiceFornitore, NRicevutaCaricoOlive) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {lotto, pesata, QString::fromUtf8(data), kg, qualita,
                     tipo ? QVariant(QString::fromUtf8(tipo)) : QVariant(), tipo ? 4 : QVariant(),
                     fornitore ? QVariant(fornitore) : QVariant(), 100 + pesata});
    }

    // Members are destroyed in reverse order, so the context goes first, then the parameters and
    // this handle on the database, and the archive they were opened from goes last. Keep the
    // archive declared first.
    ArchivioProva archivio;
    db::DatabasePtr db;
    ContestoParametri parametri;
    std::unique_ptr<ContestoLotto> contesto;
};

// Weighing 3 comes first for its date, 9 November; 1 and 2 share 10 November and are ordered by
// number. The positions in the list are relied on again by the reprint test.
TEST_F(MovimentiLottoTest, WeighingsByDateAndNumberWithTheirSeller)
{
    const auto p = MovimentiLotto::Pesate(*db, 1);
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].nPesata.toInt(), 3);
    EXPECT_EQ(p[1].nPesata.toInt(), 1);
    EXPECT_EQ(p[2].nPesata.toInt(), 2);
    EXPECT_EQ(p[0].tipoDoc, QStringLiteral("RICEVUTA"));
    EXPECT_EQ(p[0].fornitore, QStringLiteral("VERDI LUCA"));
    // Weighing 1 was stored with a NULL seller, which gives an empty name.
    EXPECT_TRUE(p[1].fornitore.isEmpty());
    // Quality 2 is the second letter; a null quality gives an empty text, not a default letter.
    EXPECT_EQ(MovimentiLotto::LetteraQualita(p[2].qualita), QStringLiteral("B"));
    EXPECT_EQ(MovimentiLotto::LetteraQualita(QVariant()), QString());
    // Seller 77 has no row in Fornitori. The weighing must still be listed, with an empty name: a
    // query that required a matching seller would lose the row.
    const auto mulino = MovimentiLotto::Pesate(*db, 2);
    ASSERT_EQ(mulino.size(), 1);
    EXPECT_TRUE(mulino[0].fornitore.isEmpty());
}

TEST_F(MovimentiLottoTest, ReprintTakesTheLotsOwnProducerWhateverTheDeskShows)
{
    // The desk shows another producer: the receipt still names lot 1's.
    contesto->scegliProduttore(13);
    // By date and number, position 1 is weighing 1, the 700 kg of 10 November.
    const auto pesate = MovimentiLotto::Pesate(*db, 1);
    DocumentoStampa doc = MovimentiLotto::RicevutaCarico(*db, *contesto, 1, pesate[1]);
    // The stored 1960-05-04 is printed day first, after code, surname and name.
    EXPECT_EQ(doc.Destinatario_Riga1, QStringLiteral("12 ROSSI MARIO     04/05/1960"));
    // Postcode and town are the producer's, while BA is the province held on the lot's own row.
    EXPECT_EQ(doc.Destinatario_Riga3, QStringLiteral("73100 - LECCE BA"));
    // The mill was inserted with a NULL CF, so the label is printed with nothing after it.
    EXPECT_EQ(doc.Mittente_Riga4, QStringLiteral("C.F.  : "));
    // The fields above are spot checks; the golden text fixes the complete layout, its lines
    // joined by newlines and encoded as UTF-8.
    confrontaGolden(QStringLiteral("movements/golden/ristampa_bolletta_carico.txt"),
                    Stampa::LayoutBollettaCarico(doc).join(QLatin1Char('\n')).toUtf8());

    // For client 0 the code and the mill's name are printed with blanks where the first name and
    // birth date would go. Postcode and town stay empty, which leaves the separators and the
    // province.
    const DocumentoStampa mulino =
        MovimentiLotto::RicevutaCarico(*db, *contesto, 2, MovimentiLotto::Pesate(*db, 2)[0]);
    EXPECT_EQ(mulino.Destinatario_Riga1, QStringLiteral("0 FRANTOIO SOCIALE     "));
    EXPECT_EQ(mulino.Destinatario_Riga3, QStringLiteral(" -  LE"));
}

TEST_F(MovimentiLottoTest, ImmediateWithdrawalSwitchedTwiceIsBack)
{
    // The two rows start in opposite states, so a switch that touched the whole lot would show on
    // the second.
    db->execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, NDDT, Olio, "
                               "RitiroImmediato) VALUES (1, 5, 100, 0), (1, 6, 50, 1)"));
    const auto righe = MovimentiLotto::Scarichi(*db, 1);
    ASSERT_EQ(righe.size(), 2);
    // The return value is the state after the switch: 0 becomes true, then false again. The rowid
    // read before the first switch still identifies the row for the second.
    EXPECT_TRUE(MovimentiLotto::InvertiRitiroImmediato(*db, righe[0].rowid));
    EXPECT_FALSE(MovimentiLotto::InvertiRitiroImmediato(*db, righe[0].rowid));
    // Read again from the database, since righe still holds the values from before the switches.
    // The row next to it must have kept its 1.
    EXPECT_FALSE(MovimentiLotto::Scarichi(*db, 1)[0].ritiroImmediato);
    EXPECT_TRUE(MovimentiLotto::Scarichi(*db, 1)[1].ritiroImmediato);
    EXPECT_TRUE(MovimentiLotto::Scarichi(*db, 2).isEmpty());
}

TEST_F(MovimentiLottoTest, OnlyAWithdrawalRowOpensItsDocument)
{
    db->execute(QStringLiteral("DELETE FROM DDTSCARICO"));
    db->execute(QStringLiteral("INSERT INTO DDTSCARICO (ID, NDDT, Data, OLIO) "
                               "VALUES (40, 5, '2024-11-20', 100)"));
    // A withdrawal row, an oil purchase row with the same identifier, a row whose document is
    // gone.
    db->execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, NDDT, DocumentoID, "
                               "Olio, TipoDocumento) VALUES (1, 5, 40, 100, 'DDT'), "
                               "(1, 5, 40, 20, 'RICEVUTA'), (1, 6, 41, 10, 'DDT')"));
    // The rows are expected in the order they were inserted. The size is asserted first because
    // the indexes below would otherwise run past the end.
    const auto righe = MovimentiLotto::Scarichi(*db, 1);
    ASSERT_EQ(righe.size(), 3);
    // The document is reached from the row, not from its identifier: rows 0 and 1 both carry 40,
    // and the type DDT is what lets row 0 open it. Row 2 has the right type but no document 41
    // exists.
    const auto documento = MovimentiLotto::DocumentoRitiro(*db, righe[0].rowid);
    ASSERT_TRUE(documento);
    EXPECT_EQ(documento->id, 40);
    EXPECT_FALSE(MovimentiLotto::DocumentoRitiro(*db, righe[1].rowid));
    EXPECT_FALSE(MovimentiLotto::DocumentoRitiro(*db, righe[2].rowid));
}

TEST_F(MovimentiLottoTest, CustodyReceiptArgumentAndOilReceiptChecks)
{
    // Makes 41 the highest custody number in the archive, so the next one is 42.
    db->execute(
        QStringLiteral("UPDATE Movimenti SET NBollettaCDeposito = 41 WHERE NMovimento = 2"));
    // Lot 1 has no receipt yet (0), so the argument carries the lot, the next number and the
    // quantity as typed, separated by bars. Lot 2 already has number 41, so the lot alone is
    // passed and the quantity 9 is left out.
    EXPECT_EQ(DettaglioLotto::ArgomentoRicevutaCDeposito(*db, 1, 0, QStringLiteral("120,5")),
              QStringLiteral("1|42|120,5"));
    EXPECT_EQ(DettaglioLotto::ArgomentoRicevutaCDeposito(*db, 2, 41, QStringLiteral("9")),
              QStringLiteral("2"));

    db->execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlio (NRicevuta) VALUES (7)"));
    // Both are filled by the call when it gives no receipt: rifiuto with the text to show, critico
    // telling a reference that cannot be opened (true) from a movement that has none (false).
    QString rifiuto;
    bool critico = false;
    EXPECT_FALSE(DettaglioLotto::RicevutaAcquistoOlio(*db, QString(), rifiuto, critico));
    EXPECT_EQ(rifiuto, QStringLiteral("Nessuna ricevuta acquisto olio associata al movimento"));
    EXPECT_FALSE(critico);
    EXPECT_FALSE(DettaglioLotto::RicevutaAcquistoOlio(*db, QStringLiteral("0"), rifiuto, critico));
    EXPECT_EQ(rifiuto, QStringLiteral("Impossibile aprire la ricevuta associata"));
    EXPECT_TRUE(critico);
    // The number typed as text comes back as a number once its receipt is found.
    EXPECT_EQ(DettaglioLotto::RicevutaAcquistoOlio(*db, QStringLiteral("7"), rifiuto, critico), 7);
}

TEST_F(MovimentiLottoTest, SellerSearchByCodeOrSurnameBoundAsTyped)
{
    // The whole registry is emptied because the empty search below expects exactly the four
    // sellers inserted here.
    db->execute(QStringLiteral("DELETE FROM Fornitori"));
    db->execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, Nome) VALUES "
                               "(12, 'ROSSI', 'MARIO'), (13, 'rossini', 'ADA'), "
                               "(14, 'RO%SA', 'EVA'), (15, 'O''NEIL', 'JO')"));
    // Keeps the codes in the order they are returned, so the comparisons check the sorting as well
    // as the matches.
    auto codici = [&](const char *testo) {
        QList<qint64> r;
        for (const auto &f : DettaglioLotto::CercaFornitori(*db, QString::fromUtf8(testo)))
            r << f.codice;
        return r;
    };
    // Digits match the code; other text matches the start of the surname, whatever its case, which
    // is why "ross" also finds "rossini".
    EXPECT_EQ(codici("12"), (QList<qint64>{12}));
    EXPECT_EQ(codici("ross"), (QList<qint64>{12, 13}));
    // A typed percent sign stands for itself: as an SQL wildcard it would have brought in ROSSI
    // and rossini too.
    EXPECT_EQ(codici("RO%"), (QList<qint64>{14}));
    // The star stands for any run of characters, here "O%", and the question mark for a single
    // one. The match still covers just the start, so "R?SSI" finds rossini as well.
    EXPECT_EQ(codici("R*SA"), (QList<qint64>{14}));
    EXPECT_EQ(codici("R?SSI"), (QList<qint64>{12, 13}));
    // The apostrophe reaches the query as part of a bound value and needs no doubling, unlike in
    // the literal of the insert above.
    EXPECT_EQ(codici("O'N"), (QList<qint64>{15}));
    EXPECT_EQ(codici("").size(), 4);
    EXPECT_EQ(DettaglioLotto::CercaFornitori(*db, QStringLiteral("12"))[0].ragioneSociale,
              QStringLiteral("ROSSI MARIO"));
}

TEST(DettaglioLotto, RefusedValuesNameTheirField)
{
    // A null messaggio marks a value that must be accepted. The yield needs its two decimals:
    // "17,5" is refused and "100,00" passes, whereas weights take "1234,5". Dates must exist in
    // the calendar, and times may carry seconds.
    struct Caso
    {
        const char *campo;
        QVariant valore;
        const char *messaggio;
    } casi[] = {
        {"Data Entrata", QStringLiteral("31/02/2024"), "Data non valida"},
        {"Data Molitura", QStringLiteral("ieri"), "Data non valida"},
        {"Kg Olive", QStringLiteral("12a"), "Valore non valido"},
        {"Kg Olive", QStringLiteral("-5"), "Valore non valido"},
        {"CDEPOSITO", QStringLiteral("-0,5"), "Valore non valido"},
        {"NBollettaCDeposito", QStringLiteral("x"), "Valore non valido"},
        {"resa", QStringLiteral("1234,5"), "Valore non valido"},
        {"resa", QStringLiteral("17,5"), "Valore non valido"},
        {"OraMolituraFreddo", QStringLiteral("25:10"), "Ora non valida"},
        {"OraMolituraFreddo", QStringLiteral("08:75"), "Ora non valida"},
        {"OraMolituraFreddo", QStringLiteral("ieri"), "Ora non valida"},
        {"IDTerreno", QStringLiteral("x"), "Valore non valido"},
        {"Data Entrata", QStringLiteral("05/11/2024"), nullptr},
        {"OraMolituraFreddo", QStringLiteral("08:30"), nullptr},
        {"OraMolituraFreddo", QStringLiteral("23:59:00"), nullptr},
        {"IDTerreno", QStringLiteral("7"), nullptr},
        {"Kg Olive", QStringLiteral("1234,5"), nullptr},
        {"resa", QStringLiteral("100,00"), nullptr},
    };
    for (const auto &c : casi) {
        // A new record for each case, so that the field on trial is the one field set and a
        // refusal cannot come from an earlier value.
        Scheda s = Scheda::nuova(QStringLiteral("Movimenti"), QStringLiteral("NMovimento"));
        s.imposta(QString::fromUtf8(c.campo), c.valore);
        QString messaggio, campo;
        const bool ok = DettaglioLotto::Controlla(s, messaggio, campo);
        // For an accepted value the two texts are not looked at.
        if (!c.messaggio) {
            EXPECT_TRUE(ok) << c.campo << " " << c.valore.toString().toStdString();
            continue;
        }
        EXPECT_FALSE(ok) << c.campo;
        EXPECT_EQ(messaggio, QString::fromUtf8(c.messaggio)) << c.campo;
        EXPECT_EQ(campo, QString::fromUtf8(c.campo));
    }
}

// Oil, pomace and pits together above the olives are refused on the yield (on the olives of a
// lot without oil), naming the figures; exactly the olives is accepted.
TEST(DettaglioLotto, BalanceAboveTheOlivesRefused)
{
    // The sum is compared with the olives, and equality passes: 150 + 750 + 100 is exactly 1000.
    // When it is above, the field named is the yield if there is oil, even where the pomace is
    // what tips it (150 + 2080 + 100 = 2330), and the olives if the oil is 0, as in 0 + 0 + 600
    // against 500.
    struct Caso
    {
        const char *nome;
        double olive, olio, sansa, nocciolino;
        const char *campo; // nullptr: accepted
        const char *messaggio;
    } casi[] = {
        {"Fits", 1000, 150, 450, 100, nullptr, nullptr},
        {"ExactlyTheOlives", 1000, 150, 750, 100, nullptr, nullptr},
        {"PomaceAbove", 1000, 150, 2080, 100, "resa",
         "Olio (150 kg), sansa (2080 kg) e nocciolino (100 kg) fanno 2330 kg, più delle olive "
         "lavorate (1000 kg): correggere le quantità."},
        {"YieldAbove", 1000, 1500, 450, 0, "resa",
         "Olio (1500 kg), sansa (450 kg) e nocciolino (0 kg) fanno 1950 kg, più delle olive "
         "lavorate (1000 kg): correggere le quantità."},
        {"NotMilled", 500, 0, 0, 600, "Kg Olive",
         "Olio (0 kg), sansa (0 kg) e nocciolino (600 kg) fanno 600 kg, più delle olive "
         "lavorate (500 kg): correggere le quantità."},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        Scheda s = Scheda::nuova(QStringLiteral("Movimenti"), QStringLiteral("NMovimento"));
        s.imposta(QStringLiteral("Kg Olive"), c.olive);
        s.imposta(QStringLiteral("Kg Olio"), c.olio);
        s.imposta(QStringLiteral("Sansa"), c.sansa);
        s.imposta(QStringLiteral("Nocciolino"), c.nocciolino);
        QString messaggio, campo;
        const bool ok = DettaglioLotto::Controlla(s, messaggio, campo);
        // Acceptance and a named field exclude each other, so campo gives the expected outcome
        // too.
        EXPECT_EQ(ok, c.campo == nullptr);
        if (c.campo) {
            EXPECT_EQ(campo, QString::fromUtf8(c.campo));
            EXPECT_EQ(messaggio, QString::fromUtf8(c.messaggio));
        }
    }
}

// The lot's oil type is its oil category: the detail offers the categories of the mode by name
// and adds the lot's own when it is not among them.
TEST_F(MovimentiLottoTest, OilTypesOfferedAreTheCategories)
{
    db->execute(QStringLiteral("DELETE FROM CategorieOlio"));
    db->execute(
        QStringLiteral("INSERT INTO CategorieOlio (Id, Descrizione, Frantoio, Sansificio) VALUES "
                       "(1, 'Vergine', 1, 0), (2, 'Extravergine', 1, 0), (0, 'Lampante', 1, 0), "
                       "(8, 'Olio di sansa greggio', 0, 1)"));
    // Puts id and description in one text, so a comparison covers both and the order.
    const auto nomi = [](const QList<CategorieOlio::Categoria> &c) {
        QStringList n;
        for (const auto &x : c)
            n << QStringLiteral("%1 %2").arg(x.id).arg(x.descrizione);
        return n;
    };
    // The field desc is the name stored with the lot. It is used when the table no longer has the
    // category (42 becomes "42 DOP SALENTO"); in OtherMode the table still has category 8, so its
    // own name wins over the "x" passed in.
    struct Caso
    {
        const char *nome;
        bool sansificio;
        QVariant tipoOlio;
        const char *desc;
        QStringList attesi;
        int indice;
    } casi[] = {
        {"Milled", false, 2, "Extravergine", {"1 Vergine", "2 Extravergine", "0 Lampante"}, 1},
        // Lampante is category 0: a real category, not "none".
        {"Lampante", false, 0, "Lampante", {"1 Vergine", "2 Extravergine", "0 Lampante"}, 2},
        {"NotMilled", false, QVariant(), "", {"1 Vergine", "2 Extravergine", "0 Lampante"}, -1},
        {"PomacePlant", true, 8, "Olio di sansa greggio", {"8 Olio di sansa greggio"}, 0},
        // A category of the other mode, or one gone from the table, stays shown by its name.
        {"OtherMode",
         false,
         8,
         "x",
         {"1 Vergine", "2 Extravergine", "0 Lampante", "8 Olio di sansa greggio"},
         3},
        {"Gone",
         false,
         42,
         "DOP SALENTO",
         {"1 Vergine", "2 Extravergine", "0 Lampante", "42 DOP SALENTO"},
         3},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto categorie = DettaglioLotto::CategorieLotto(*db, c.sansificio, c.tipoOlio,
                                                              QString::fromUtf8(c.desc));
        EXPECT_EQ(nomi(categorie), c.attesi);
        // The position, not the id, is what selects the entry: category 2 is at position 1 and
        // category 0 at position 2. A null type gives -1, no selection, so null and 0 must not be
        // confused.
        EXPECT_EQ(CategorieOlio::Indice(categorie, c.tipoOlio), c.indice);
    }
}

TEST(DettaglioLotto, LinesTitleAndSortKeys)
{
    // A count of 0 or 6 gives an empty list and is not brought back to the nearest accepted count.
    EXPECT_EQ(DettaglioLotto::LettereLinee(3),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_TRUE(DettaglioLotto::LettereLinee(0).isEmpty());
    EXPECT_TRUE(DettaglioLotto::LettereLinee(6).isEmpty());
    // Client 0 is the mill, whose title needs neither name nor tax code.
    EXPECT_EQ(DettaglioLotto::TitoloElenco(QStringLiteral("0"), {}, {}),
              QStringLiteral("Movimenti del Frantoio"));
    EXPECT_EQ(DettaglioLotto::TitoloElenco(QStringLiteral("12"), QStringLiteral("ROSSI MARIO"),
                                           QStringLiteral("RSSMRA")),
              QStringLiteral("Movimenti del Produttore : ROSSI MARIO P.IVA/C.F. RSSMRA"));
    // "C/Proprio" sorts by the fee kept in oil; "Olive" twice goes ascending then descending.
    EXPECT_EQ(DettaglioLotto::ChiaveColonna(7), QStringLiteral("Molenda"));
    QString ordine = DettaglioLotto::OrdineDopoClic({}, 2);
    EXPECT_EQ(ordine, QStringLiteral("\"Kg Olive\" Asc"));
    ordine = DettaglioLotto::OrdineDopoClic(ordine, 2);
    EXPECT_EQ(ordine, QStringLiteral("\"Kg Olive\" Desc"));
    // Column 10 does not change the order: the one in force, descending by olives, is returned as
    // it was.
    EXPECT_EQ(DettaglioLotto::OrdineDopoClic(ordine, 10), ordine);
}

} // namespace
