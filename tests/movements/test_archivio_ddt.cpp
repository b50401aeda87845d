/*
 * Checks how stored oil withdrawal documents are changed, deleted, found, ordered and totalled.
 * The fixture stores one document through SalvataggioDDT::salva and keeps its rowid, which the
 * tests hand to ArchivioDDTScarico together with the answer a user would type. They then read back
 * the places that must agree: the document, its rows in Movimenti_Scarico and the lots in
 * Movimenti, plus a purchase row that has to stay as it was. Outcomes are Modificato, Nulla,
 * Avviso or Errore, and refusals are followed by checks that the stored data has not moved.
 */
#include "ArchivioDDT.h"

#include "movements/ArchivioDDTScarico.h"
#include "movements/DDTRitiro.h"
#include "movements/RigheScarico.h"
#include "movements/SalvataggioDDT.h"

#include <gtest/gtest.h>

namespace {

using A = ArchivioDDTScarico::Esito::Tipo;

// Producer 7 with three milled lots of 100 kg (milled 1, 2 and 3 November) and a stored
// document 1 of 14 November that drew 150 from the first two; a purchase row shares the
// document's identifier and number on lot 3.
class ArchivioTest : public ::testing::Test
{
protected:
    // The order matters: salva takes its candidates from the lots already stored, and the rowid
    // can be looked up once the document exists. Lots 1, 2 and 3 start with 100 of custody; after
    // the save they hold 0, 50 and 100.
    void SetUp() override
    {
        for (int n = 1; n <= 3; ++n) {
            ArchivioDDT::Lotto l;
            l.nMovimento = n;
            l.custodia = 100;
            l.molitura = QDate(2024, 11, n);
            l.pesata = n;
            archivio.lotto(l);
        }
        // 150 is shared in order of candidates: 100 from lot 1, which empties it, and 50 from lot
        // 2. Most expected figures below start from this split.
        salva(150, QDate(2024, 11, 14));
        archivio.db().execute(QStringLiteral(
            "INSERT INTO Movimenti_Scarico (NMovimento, Olio, NDDT, DocumentoID, DataScarico, "
            "TipoDocumento) VALUES (3, 10, 1, 1, '2024-11-14', 'ACQUISTO')"));
        // The document is followed by rowid because the tests change its number and date, which
        // therefore cannot serve to find it again.
        rowid = *ArchivioDDTScarico::perID(archivio.db(), 1);
    }

    // Stores one more document of producer 7 the way the fixture stores the first: next proposed
    // number, current candidates, quantity spread over them. The argument corrente goes into
    // nMovimentoCorrente alone; the candidates are asked for with 0 and the shares are worked out
    // without it.
    SalvataggioDDT::Esito salva(double quantita, const QDate &data, qint64 corrente = 1)
    {
        SalvataggioDDT::Documento d;
        d.numero = DDTRitiro::proponiNumero(archivio.db());
        d.data = data;
        d.codiceProduttore = QStringLiteral("7");
        d.produttore = 7;
        d.nMovimentoCorrente = corrente;
        d.destinazione = d.descrizione = d.causale = QStringLiteral("X");
        // Candidates are read again at each call, so a second document sees the custody left by
        // the first. ripartisci then writes the shares into this same list, which is why it has to
        // follow.
        d.lotti = DDTRitiro::candidati(archivio.db(), 7, 0);
        DDTRitiro::ripartisci(d.lotti, quantita);
        d.posturaRicevuta = 1;
        return SalvataggioDDT::salva(archivio.db(), d);
    }

    // CDEPOSITO is the custody still in the lot, so it moves opposite to the document: a larger
    // withdrawal lowers it.
    double custodia(qint64 n) { return archivio.lotto(n, QStringLiteral("CDEPOSITO")).toDouble(); }
    QString stato(qint64 n) { return archivio.lotto(n, QStringLiteral("Stato")).toString(); }
    // Oil of the rows of document 1, in the order righeDocumento gives them. Number and date are
    // read afresh from the document, so the helper still works after either has been changed.
    std::vector<double> righe()
    {
        std::vector<double> v;
        for (const auto &r :
             RigheScarico::righeDocumento(archivio.db(), {1, documento().numero, documento().data}))
            v.push_back(r.olio);
        return v;
    }
    // Reads the stored state at each call, with no copy kept. It dereferences the result, so it
    // must not be called once the document is deleted; the deletion test calls leggi directly and
    // compares with nullopt.
    ArchivioDDTScarico::Documento documento()
    {
        return *ArchivioDDTScarico::leggi(archivio.db(), rowid);
    }
    // Oil of the purchase row, found by its type alone, which works because the fixture inserts a
    // single row of that type. It must stay at 10 whatever happens to the withdrawal document with
    // the same identifier and number.
    double acquisto()
    {
        return archivio
            .campo(QStringLiteral("Movimenti_Scarico"), QStringLiteral("Olio"),
                   QStringLiteral("TipoDocumento = 'ACQUISTO'"))
            .toDouble();
    }

    ArchivioDDT archivio;
    // The row of DDTSCARICO, not the document's ID: the two are different keys, and perID turns
    // one into the other.
    qint64 rowid = 0;
};

// A rise is drawn from lots the document already uses and stops at their custody, even when the
// producer has oil elsewhere.
TEST_F(ArchivioTest, AumentoPresoDaiLottiDelDocumentoInOrdine)
{
    // Lot 1 was emptied (100), lot 2 gave 50: a rise of 30 comes from lot 2.
    EXPECT_EQ(ArchivioDDTScarico::cambiaQuantita(archivio.db(), rowid, QStringLiteral("180")).tipo,
              A::Modificato);
    // 180 - 150 = 30, all added to the second row: 50 + 30 = 80. Lot 2 goes from 50 to 20 of
    // custody and its withdrawn oil from 50 to 80.
    EXPECT_EQ(righe(), (std::vector<double>{100, 80}));
    EXPECT_DOUBLE_EQ(custodia(2), 20);
    EXPECT_DOUBLE_EQ(archivio.lotto(2, QStringLiteral("OlioRitirato")).toDouble(), 80);
    EXPECT_DOUBLE_EQ(documento().olio, 180);
    // Up to lot 2's whole custody: it becomes "SCARICATO"; lot 3 is not the document's.
    EXPECT_EQ(ArchivioDDTScarico::cambiaQuantita(archivio.db(), rowid, QStringLiteral("200")).tipo,
              A::Modificato);
    EXPECT_EQ(stato(2), QStringLiteral("SCARICATO"));
    // One kilogram more than lots 1 and 2 hold together (200). Lot 3 still has 100, yet the change
    // is refused as a whole.
    const auto e = ArchivioDDTScarico::cambiaQuantita(archivio.db(), rowid, QStringLiteral("201"));
    EXPECT_EQ(e.tipo, A::Avviso);
    EXPECT_EQ(
        e.messaggio,
        QStringLiteral("Quantità Inserita non presente in C/Deposito.Modifica non apportata"));
    // The refusal leaves no partial change behind: the document keeps 200 and lot 3 its full
    // custody.
    EXPECT_DOUBLE_EQ(documento().olio, 200);
    EXPECT_DOUBLE_EQ(custodia(3), 100);
    EXPECT_DOUBLE_EQ(acquisto(), 10);
}

// A reduction goes back through the rows from the last one, the reverse of the order in which they
// were filled.
TEST_F(ArchivioTest, CaloRestituitoDall_UltimaRigaIndietro)
{
    // 150 - 120 = 30 returns to lot 2: its row falls from 50 to 20 and its custody rises from 50
    // to 80.
    EXPECT_EQ(ArchivioDDTScarico::cambiaQuantita(archivio.db(), rowid, QStringLiteral("120")).tipo,
              A::Modificato);
    EXPECT_EQ(righe(), (std::vector<double>{100, 20}));
    EXPECT_DOUBLE_EQ(custodia(2), 80);
    // Down to 60: the second row goes (its lot restored), the first gives 40 and its lot,
    // "SCARICATO" until now, holds custody again.
    EXPECT_EQ(ArchivioDDTScarico::cambiaQuantita(archivio.db(), rowid, QStringLiteral("60")).tipo,
              A::Modificato);
    // 120 - 60 = 60 to return: 20 uses up the second row, the other 40 come out of the first, 100
    // - 40 = 60.
    EXPECT_EQ(righe(), (std::vector<double>{60}));
    EXPECT_DOUBLE_EQ(custodia(1), 40);
    EXPECT_EQ(stato(1), QStringLiteral("MOLITO"));
    EXPECT_DOUBLE_EQ(archivio.lotto(1, QStringLiteral("OlioRitirato")).toDouble(), 60);
    EXPECT_DOUBLE_EQ(custodia(2), 100);
    // With its row gone lot 2 has no withdrawal left, so its document number reads 0 and its date
    // Null, as if it had not been drawn.
    EXPECT_EQ(archivio.lotto(2, QStringLiteral("NDDTSCARICO")).toInt(), 0);
    EXPECT_TRUE(archivio.lotto(2, QStringLiteral("Data Scarico")).isNull());
    EXPECT_DOUBLE_EQ(acquisto(), 10);
}

// Separates answers that mean no change (Nulla, no message) from answers that are refused with a
// message (Avviso).
TEST_F(ArchivioTest, QuantitaCheNonCambiaNulla)
{
    // Empty and blank answers count as leaving the box alone. "150,0" equals the stored 150, so
    // its decimals are accepted, while "120,5" below is refused for a real fraction.
    for (const char *risposta : {"", "  ", "150", "150,0"}) {
        SCOPED_TRACE(risposta);
        EXPECT_EQ(
            ArchivioDDTScarico::cambiaQuantita(archivio.db(), rowid, QString::fromLatin1(risposta))
                .tipo,
            A::Nulla);
    }
    // A typed answer that is no whole number of kilograms from 1 up is refused naming the box.
    struct
    {
        // What is typed, and the full message expected; the message repeats the answer exactly as
        // typed.
        const char *risposta;
        const char *messaggio;
    } rifiuti[] = {
        {"0", "Il campo \"Quantità di olio scaricato\" non accetta numeri minori di 1: "
              "correggere \"0\"."},
        {"-20", "Il campo \"Quantità di olio scaricato\" non accetta numeri minori di 1: "
                "correggere \"-20\"."},
        {"abc", "Il campo \"Quantità di olio scaricato\" accetta solo un numero intero, "
                "scritto in cifre: correggere \"abc\"."},
        {"120,5", "Il campo \"Quantità di olio scaricato\" accetta solo chili interi, senza "
                  "decimali: correggere \"120,5\"."},
        {"99999999999", "Il campo \"Quantità di olio scaricato\" non accetta numeri maggiori "
                        "di 2.147.483.647: correggere \"99999999999\"."},
    };
    // The messages hold accented letters, so both texts are decoded as UTF-8. The upper limit
    // quoted for the last case is the largest 32-bit signed integer.
    for (const auto &r : rifiuti) {
        SCOPED_TRACE(r.risposta);
        const auto e =
            ArchivioDDTScarico::cambiaQuantita(archivio.db(), rowid, QString::fromUtf8(r.risposta));
        EXPECT_EQ(e.tipo, A::Avviso);
        EXPECT_EQ(e.messaggio, QString::fromUtf8(r.messaggio));
    }
    EXPECT_DOUBLE_EQ(documento().olio, 150);
    // Lot 2 belongs to the document's last row, the first one a reduction to 120 would touch.
    // Without the lot there is nowhere to return the oil, and the message names the milling
    // movement.
    archivio.db().execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = 2"));
    EXPECT_EQ(
        ArchivioDDTScarico::cambiaQuantita(archivio.db(), rowid, QStringLiteral("120")).messaggio,
        QStringLiteral("Errore. Impossibile trovare il movimento di molitura collegato"));
    // Now the withdrawal rows go too while the document itself remains. The purchase row still
    // carries its identifier and number but does not count as one of its rows, so the message
    // names the missing withdrawal movement.
    archivio.db().execute(
        QStringLiteral("DELETE FROM Movimenti_Scarico WHERE TipoDocumento = 'DDT'"));
    EXPECT_EQ(
        ArchivioDDTScarico::cambiaQuantita(archivio.db(), rowid, QStringLiteral("120")).messaggio,
        QStringLiteral("Errore. Impossibile trovare il movimento di scarico collegato"));
}

// A new number has to reach the document, its withdrawal rows and the lots that name it, and must
// pass by the purchase row with the same identifier.
TEST_F(ArchivioTest, NumeroNuovoSuDocumentoRigheELottiMaiSugliAcquisti)
{
    // A number followed by letters is refused, never read as the number it begins with.
    const auto lettere =
        ArchivioDDTScarico::cambiaNumero(archivio.db(), rowid, QStringLiteral("12abc"));
    EXPECT_EQ(lettere.tipo, A::Avviso);
    EXPECT_EQ(lettere.messaggio, QStringLiteral("Il campo \"N° DDT\" accetta solo un numero "
                                                "intero, scritto in cifre: correggere \"12abc\"."));
    EXPECT_EQ(ArchivioDDTScarico::cambiaNumero(archivio.db(), rowid, QStringLiteral("12")).tipo,
              A::Modificato);
    EXPECT_EQ(documento().numero, 12);
    // Two, not three: the rows on lots 1 and 2 are renumbered and the purchase row is left at 1,
    // as checked below.
    EXPECT_EQ(
        archivio.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Scarico WHERE NDDT = 12")),
        2);
    EXPECT_EQ(archivio.lotto(1, QStringLiteral("NDDTSCARICO")).toInt(), 12);
    EXPECT_EQ(archivio.lotto(2, QStringLiteral("NDDTSCARICO")).toInt(), 12);
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT NDDT FROM Movimenti_Scarico "
                                            "WHERE TipoDocumento = 'ACQUISTO'")),
              1);
    // An empty answer and the number the document has by now both change nothing.
    for (const char *risposta : {"", "12"}) {
        SCOPED_TRACE(risposta);
        EXPECT_EQ(
            ArchivioDDTScarico::cambiaNumero(archivio.db(), rowid, QString::fromLatin1(risposta))
                .tipo,
            A::Nulla);
    }
    // Below 1, not a number, with decimals, and beyond the 32-bit range: each gives a warning and
    // number 12 stays.
    for (const char *risposta : {"-3", "0", "abc", "12,5", "3000000000"}) {
        SCOPED_TRACE(risposta);
        EXPECT_EQ(
            ArchivioDDTScarico::cambiaNumero(archivio.db(), rowid, QString::fromLatin1(risposta))
                .tipo,
            A::Avviso);
    }
    EXPECT_EQ(documento().numero, 12);
}

// A number held by another document is an Errore, unlike a badly typed one, which is an Avviso.
TEST_F(ArchivioTest, NumeroGiaPresoNellaSerieNonCambiaNulla)
{
    // The second document receives the next proposed number, 2, which is the one the first then
    // tries to take.
    ASSERT_TRUE(salva(10, QDate(2024, 11, 20), 3).salvato()); // document 2
    const auto e = ArchivioDDTScarico::cambiaNumero(archivio.db(), rowid, QStringLiteral("2"));
    EXPECT_EQ(e.tipo, A::Errore);
    EXPECT_EQ(e.messaggio, QStringLiteral("DDT già esistente in archivio. Modifica non apportata"));
    EXPECT_EQ(documento().numero, 1);
    EXPECT_EQ(archivio.lotto(1, QStringLiteral("NDDTSCARICO")).toInt(), 1);

    // Under unified numbering another table of the family holds number 5.
    archivio.numerazioneUnica(true);
    // The pomace document lies in the same year as the document under test. Number 5 is thus taken
    // although no row of DDTSCARICO has it, while 6 is free in both tables.
    archivio.db().execute(QStringLiteral("INSERT INTO DDTScaricoSansa (NDDT, Data, CausaleScarico) "
                                         "VALUES (5, '2024-11-02', 'CS')"));
    EXPECT_EQ(ArchivioDDTScarico::cambiaNumero(archivio.db(), rowid, QStringLiteral("5")).tipo,
              A::Errore);
    EXPECT_EQ(ArchivioDDTScarico::cambiaNumero(archivio.db(), rowid, QStringLiteral("6")).tipo,
              A::Modificato);
}

// The new date goes to the document and its own rows, but to a lot only while the lot still
// carries this document's date.
TEST_F(ArchivioTest, DataNuovaSuRigheELottiCheAncoraLaNominano)
{
    // Lot 2 was drawn again by a later document: its date stays that document's.
    ASSERT_TRUE(salva(10, QDate(2024, 11, 20), 2).salvato());
    // The caller supplies the rule for acceptable dates; here it admits the years 2024 and 2025 in
    // full.
    const auto inCampagna = [](const QDate &d) {
        return d.year() == 2024 || d.year() == 2025;
    };
    // A day of one digit and a year of two are accepted: "5/11/24" is read as 5 November 2024.
    EXPECT_EQ(
        ArchivioDDTScarico::cambiaData(archivio.db(), rowid, QStringLiteral("5/11/24"), inCampagna)
            .tipo,
        A::Modificato);
    EXPECT_EQ(documento().data, QDate(2024, 11, 5));
    // Both withdrawal rows move, including the one on lot 2, although that lot itself keeps the
    // later document's date.
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Scarico "
                                            "WHERE DataScarico = '2024-11-05'")),
              2);
    // The first ten characters are the ISO date, so the comparison holds whether or not the field
    // also stores a time.
    EXPECT_EQ(archivio.lotto(1, QStringLiteral("Data Scarico")).toString().left(10),
              QStringLiteral("2024-11-05"));
    EXPECT_EQ(archivio.lotto(2, QStringLiteral("Data Scarico")).toString().left(10),
              QStringLiteral("2024-11-20"));
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Scarico "
                                            "WHERE TipoDocumento = 'ACQUISTO' "
                                            "AND DataScarico = '2024-11-14'")),
              1);

    // A day that does not exist, a real date outside the accepted years, and no date: the three
    // share one message.
    for (const char *risposta : {"31/11/2024", "05/11/2023", "abc"}) {
        const auto e = ArchivioDDTScarico::cambiaData(archivio.db(), rowid,
                                                      QString::fromLatin1(risposta), inCampagna);
        EXPECT_EQ(e.tipo, A::Avviso) << risposta;
        EXPECT_EQ(e.messaggio, QStringLiteral("Data non valida, modifica non apportata"));
    }
    EXPECT_EQ(ArchivioDDTScarico::cambiaData(archivio.db(), rowid, QString(), inCampagna).tipo,
              A::Nulla);
    EXPECT_EQ(documento().data, QDate(2024, 11, 5));
}

// Moving a document to another year puts it in another series, where its number may be taken.
TEST_F(ArchivioTest, DataInUnAltroAnnoControllaIlNumeroLibero)
{
    // Numbered from the season's second year: 2025 already holds a document 1.
    archivio.db().execute(QStringLiteral("UPDATE Parametri SET TipoNumeratore = 1"));
    archivio.db().execute(QStringLiteral("INSERT INTO DDTSCARICO (ID, NDDT, Data) "
                                         "VALUES (9, 1, '2025-01-10')"));
    // Accepts whatever date it is given, so the refusal below can come from the number alone.
    const auto inCampagna = [](const QDate &) {
        return true;
    };
    EXPECT_EQ(ArchivioDDTScarico::cambiaData(archivio.db(), rowid, QStringLiteral("15/01/2025"),
                                             inCampagna)
                  .tipo,
              A::Errore);
    EXPECT_EQ(documento().data, QDate(2024, 11, 14));
}

// Deleting undoes the document's own share on each lot and leaves what other withdrawals took.
TEST_F(ArchivioTest, EliminaRiportaLOlioInCustodia)
{
    // Lot 1 had given 40 more to an earlier withdrawal.
    archivio.db().execute(
        QStringLiteral("UPDATE Movimenti SET OlioRitirato = 140 WHERE NMovimento = 1"));
    ArchivioDDTScarico::elimina(archivio.db(), rowid);
    EXPECT_EQ(ArchivioDDTScarico::leggi(archivio.db(), rowid), std::nullopt);
    // Both withdrawal rows are gone; the one left is the purchase, still with its 10.
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Scarico")), 1);
    EXPECT_DOUBLE_EQ(acquisto(), 10);
    EXPECT_DOUBLE_EQ(custodia(1), 100);
    // 140 - 100 = 40: the document's share is subtracted, not reset to zero. Lot 2 had nothing but
    // this document's 50, so it ends at 0 below.
    EXPECT_DOUBLE_EQ(archivio.lotto(1, QStringLiteral("OlioRitirato")).toDouble(), 40);
    // The earlier withdrawal has no document stored: the lot names none, never the number this
    // deletion frees for the next document.
    EXPECT_EQ(archivio.lotto(1, QStringLiteral("NDDTSCARICO")).toInt(), 0);
    EXPECT_EQ(stato(1), QStringLiteral("MOLITO"));
    EXPECT_DOUBLE_EQ(custodia(2), 100);
    EXPECT_DOUBLE_EQ(archivio.lotto(2, QStringLiteral("OlioRitirato")).toDouble(), 0);
    EXPECT_TRUE(archivio.lotto(2, QStringLiteral("Data Scarico")).isNull());
    // The number is free again.
    EXPECT_EQ(DDTRitiro::proponiNumero(archivio.db()), 1);
    EXPECT_TRUE(ArchivioDDTScarico::elenco(archivio.db()).empty());
}

// The list runs by date and then by number; the three inserted rows are stored in neither order.
TEST_F(ArchivioTest, OrdineRicercheETotali)
{
    archivio.db().execute(QStringLiteral("INSERT INTO DDTSCARICO (ID, NDDT, Data, OLIO) VALUES "
                                         "(5, 7, '2024-03-03', 1), (6, 5, '2024-03-03', 2), "
                                         "(7, 9, '2024-03-02', 3)"));
    std::vector<qint32> numeri;
    for (qint64 r : ArchivioDDTScarico::elenco(archivio.db()))
        numeri.push_back(ArchivioDDTScarico::leggi(archivio.db(), r)->numero);
    // 9 is of 2 March, 5 and 7 share 3 March and sort by number, and 1 of November closes the
    // list.
    EXPECT_EQ(numeri, (std::vector<qint32>{9, 5, 7, 1}));
    EXPECT_EQ(ArchivioDDTScarico::perID(archivio.db(), 99), std::nullopt);
    EXPECT_EQ(ArchivioDDTScarico::perNumero(archivio.db(), 5),
              ArchivioDDTScarico::perID(archivio.db(), 6));
    // Number 5 exists, but on 3 March: when a date is given it has to match as well.
    EXPECT_EQ(ArchivioDDTScarico::perNumero(archivio.db(), 5, QDate(2024, 3, 4)), std::nullopt);
    const auto t = ArchivioDDTScarico::totali(archivio.db());
    EXPECT_EQ(t.documenti, 4);
    // 150 of the fixture's document plus 1 + 2 + 3.
    EXPECT_DOUBLE_EQ(t.quantita, 156);
}

// The archive's argument names a document by `ID`, or by number and date for a document
// stored before documents had one; each names only its own kind of document.
TEST_F(ArchivioTest, ArgomentoPerIdentificativoOPerNumeroEData)
{
    auto &d = archivio.db();
    d.execute(QStringLiteral("INSERT INTO DDTSCARICO (ID, NDDT, Data, OLIO) VALUES "
                             "(40, 3, '2024-11-05', 1), (NULL, 3, '2023-11-05', 2), "
                             "(NULL, 3, '2024-11-05', 3), (NULL, 8, NULL, 4)"));
    // Finds the expected rowid by a condition. The documents without an ID are told apart by OLIO,
    // which has a different value in each row.
    const auto rigaDove = [&](const char *dove) {
        return std::optional<qint64>(
            d.scalar(QStringLiteral("SELECT rowid FROM DDTSCARICO WHERE ") +
                     QString::fromUtf8(dove))
                .toLongLong());
    };
    using RigheScarico::Documento;
    // A document's key, the argument it must be written as, and the row that argument must lead
    // back to; nullopt where no document answers.
    struct Caso
    {
        Documento documento;
        const char *testo;
        std::optional<qint64> atteso;
    } casi[] = {
        {Documento{40, 3, QDate(2024, 11, 5)}, "40", rigaDove("ID = 40")},
        {Documento{std::nullopt, 3, QDate(2023, 11, 5)}, "NDDT=3;DATA=2023-11-05",
         rigaDove("OLIO = 2")},
        {Documento{std::nullopt, 3, QDate(2024, 11, 5)}, "NDDT=3;DATA=2024-11-05",
         rigaDove("OLIO = 3")},
        {Documento{std::nullopt, 8, QDate()}, "NDDT=8;DATA=", rigaDove("OLIO = 4")},
        {Documento{41, 3, QDate(2024, 11, 5)}, "41", std::nullopt},
        {Documento{std::nullopt, 3, QDate(2022, 1, 1)}, "NDDT=3;DATA=2022-01-01", std::nullopt},
    };
    // Checks the round trip. Number 3 of 5 November 2024 exists twice, with ID 40 and without one,
    // and each argument must reach its own. ID 41 finds nothing: there is no falling back on
    // number and date. A missing date is written empty and matches the row whose date is Null.
    for (const auto &c : casi) {
        const QString a = ArchivioDDTScarico::argomento(c.documento);
        EXPECT_EQ(a, QString::fromUtf8(c.testo));
        EXPECT_EQ(ArchivioDDTScarico::perArgomento(d, a), c.atteso) << c.testo;
    }
    // Text in neither of the two forms names no document and is not an error.
    EXPECT_EQ(ArchivioDDTScarico::perArgomento(d, QStringLiteral("TIMER")), std::nullopt);
}

} // namespace
