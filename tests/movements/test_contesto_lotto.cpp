/*
 * Checks the lot list that ContestoLotto keeps with one current row, running it on a real season
 * archive through two connections, where a write by one plays another workstation. A test asks for
 * a list with mostraTutti or scegliProduttore, moves with trova, vaiA or accoda, then reads the
 * current row, its place and the producer's heading. The list is a snapshot: writes to the archive
 * show only after aggiorna or a new listing, while a long list is read in pages as it is visited.
 * The ElencoLotti rules for order, yield and tax code are checked apart from the context, and the
 * last test follows the instance tied to the open archive.
 */
#include "support/ArchivioProva.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "lots/ContestoLotto.h"
#include "movements/DettaglioLotto.h"

#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <tuple>

using ElencoLotti::Stato;

namespace {

// Two connections to one season archive (two workstations), a few producers and lots.
class ContestoLottoTest : public ::testing::Test
{
protected:
    // Everything is written before parametri.carica and the context are built, so whatever they
    // read at that point already holds the mill's company name and the producers. A row added
    // after these two lines could be missed by both.
    void SetUp() override
    {
        db = db::Database::open(archivio.archivioCampagna());
        // A separate connection sees only what db has committed, and has its own view of the
        // archive, as a second desk would.
        altra = db::Database::open(archivio.archivioCampagna());
        // The tests compare whole lists and exact counts, so no lot other than those inserted here
        // may remain.
        db->execute(QStringLiteral("DELETE FROM Movimenti"));
        produttore(0, QStringLiteral("FRANTOIO"), {}, QStringLiteral("01234567890"));
        // A VAT number stored as "0" counts as missing, so this producer must show the tax code
        // RSSMRA instead. Producer 13 below has neither.
        produttore(12, QStringLiteral("ROSSI"), QStringLiteral("MARIO"), QStringLiteral("0"),
                   QStringLiteral("RSSMRA"));
        produttore(13, QStringLiteral("BIANCHI"), QStringLiteral("ANNA"), {}, {});
        // Two of the five provinces are filled: LE is the one proposed, BA the one a test selects
        // by hand.
        db->execute(QStringLiteral("UPDATE Produttori SET ProvProduzione = 'LE', "
                                   "ProvProduzione1 = 'BA' WHERE Codice = 12"));
        // The dates overlap on purpose. Lot 1 comes in on the 10th but is milled on the 12th, the
        // day lots 3 and 4 come in, so the day filter has to look at both dates.
        lotto(1, 12, 1, QDate(2024, 11, 10), QStringLiteral("MOLITO"), QDate(2024, 11, 12));
        lotto(2, 13, 2, QDate(2024, 11, 11), QStringLiteral("CARICATO"));
        lotto(3, 12, 3, QDate(2024, 11, 12), QStringLiteral("CARICATO"));
        lotto(4, 0, 4, QDate(2024, 11, 12), QStringLiteral("MOLITO"), QDate(2024, 11, 13));
        db->execute(QStringLiteral("UPDATE InfoFrantoio SET RagioneSociale = 'OLEIFICIO PROVA'"));
        parametri.carica(*db);
        contesto = std::make_unique<ContestoLotto>(db, parametri);
    }

    // Deletes the code first, so it works whether or not the archive already holds that producer,
    // code 0 included.
    void produttore(int codice, const QString &cognome, const QString &nome, const QVariant &piva,
                    const QVariant &cf = {})
    {
        db->execute(QStringLiteral("DELETE FROM Produttori WHERE Codice = ?"), {codice});
        db->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, PIVA, CF) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {codice, cognome, nome, piva, cf});
    }

    // Takes the connection so that the same row can be written by this desk or, through altra, by
    // the other one. The olives weigh 100 kg times the lot number, so a test can tell from "Kg
    // Olive" which lot it reads: 200 is lot 2. Without a milling date the column is stored as
    // Null.
    static void lotto(db::Database &d, qint64 n, int cliente, int pesata, const QDate &entrata,
                      const QString &stato, const QDate &molitura = {})
    {
        d.execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, \"Numero Pesata\", "
                                 "\"Data Entrata\", Stato, \"Data Molitura\", \"Kg Olive\") "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {n, cliente, pesata, entrata, stato,
                   molitura.isValid() ? QVariant(molitura) : QVariant(), 100 * n});
    }
    void lotto(qint64 n, int cliente, int pesata, const QDate &entrata, const QString &stato,
               const QDate &molitura = {})
    {
        lotto(*db, n, cliente, pesata, entrata, stato, molitura);
    }

    // Walks the list with vaiA and so leaves the last row current. A test that cares about the
    // current lot must check it before calling this. An empty list gives an empty vector.
    QVector<qint64> elenco()
    {
        QVector<qint64> n;
        for (int i = 0; i < contesto->conteggio(); ++i) {
            contesto->vaiA(i);
            n << contesto->nMovimento();
        }
        return n;
    }

    // Declared first and so destroyed last: the context goes before the parameters it refers to,
    // then the two connections, and only then the archive they are open on.
    ArchivioProva archivio;
    db::DatabasePtr db, altra;
    ContestoParametri parametri;
    std::unique_ptr<ContestoLotto> contesto;
};

// Building the context lists nothing, although the archive already holds four lots. Without a
// current row a field is Null and the lot number is 0, so callers need no check before reading,
// and a failed move returns false.
TEST_F(ContestoLottoTest, EmptyAtStartNullFieldsAndNoMove)
{
    EXPECT_FALSE(contesto->haLotto());
    EXPECT_EQ(contesto->conteggio(), 0);
    EXPECT_TRUE(contesto->campo(QStringLiteral("Stato")).isNull());
    EXPECT_EQ(contesto->nMovimento(), 0);
    EXPECT_FALSE(contesto->trova(1));
    EXPECT_FALSE(contesto->vaiA(0));
}

struct CasoFiltro
{
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char *nome;
    Stato stato;
    QVector<qint64> attesi; // newest first
};

// Inherits the archive from the base fixture, so each state runs on a fresh set of four lots.
class FiltroStatoTest : public ContestoLottoTest, public ::testing::WithParamInterface<CasoFiltro>
{
};

TEST_P(FiltroStatoTest, ListsTheStateNewestFirst)
{
    contesto->mostraTutti(GetParam().stato);
    EXPECT_EQ(elenco(), GetParam().attesi);
    // Runs the count that the context's own query offers, with that query's parameters, and holds
    // it against the same expected rows. A condition added to the list but not to its count would
    // fail here.
    EXPECT_EQ(
        db->scalar(contesto->interrogazione().conteggio(), contesto->interrogazione().parametri)
            .toInt(),
        GetParam().attesi.size());
}

// Newest first means day, then weighing number: lots 4 and 3 both came in on the 12th, and
// weighing 4 goes before 3. To mill takes the CARICATO lots 3 and 2. To unload takes the MOLITO
// ones, 1 and 4, less lot 4 because its producer is code 0.
INSTANTIATE_TEST_SUITE_P(Stati, FiltroStatoTest,
                         ::testing::Values(CasoFiltro{"Tutti", Stato::Tutti, {4, 3, 2, 1}},
                                           CasoFiltro{"DaMolire", Stato::DaMolire, {3, 2}},
                                           // the mill's own lot 4 is never listed to unload
                                           CasoFiltro{"DaScaricare", Stato::DaScaricare, {1}}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// The three names differ in case from the columns, which are "Stato", "Kg Olive" and "NMovimento".
// Positions count from 0, so lot 2 in the list 4, 3, 2, 1 stands at 2.
TEST_F(ContestoLottoTest, FieldsByNameWithoutRegardToCase)
{
    contesto->mostraTutti(Stato::Tutti);
    ASSERT_TRUE(contesto->trova(2));
    EXPECT_EQ(contesto->campo(QStringLiteral("stato")).toString(), QStringLiteral("CARICATO"));
    EXPECT_EQ(contesto->campo(QStringLiteral("KG OLIVE")).toDouble(), 200);
    EXPECT_EQ(contesto->campo(QStringLiteral("Nmovimento")).toLongLong(), 2);
    EXPECT_EQ(contesto->posizione(), 2);
}

TEST_F(ContestoLottoTest, AllLotsViewFollowsTheCurrentLotsProducer)
{
    // Choosing a producer and a province first leaves something behind to clear: the view of all
    // lots must empty code, name and tax code but not the province.
    contesto->scegliProduttore(12);
    contesto->impostaProvProduzione(QStringLiteral("BA"));
    contesto->mostraTutti(Stato::Tutti);
    EXPECT_TRUE(contesto->intestazione().codice.isEmpty());
    EXPECT_TRUE(contesto->intestazione().ragioneSociale.isEmpty());
    EXPECT_TRUE(contesto->intestazione().codiceFiscale.isEmpty());
    // the province of the last producer chosen stays
    EXPECT_EQ(contesto->intestazione().provProduzione, QStringLiteral("BA"));
    ASSERT_TRUE(contesto->trova(2));
    // The producer's fields come from the current lot, here lot 2 of producer 13, and no longer
    // from producer 12 chosen above.
    EXPECT_EQ(contesto->produttore(QStringLiteral("cognome")).toString(),
              QStringLiteral("BIANCHI"));
    // a lot whose producer is missing leaves the producer found before
    lotto(9, 777, 9, QDate(2024, 11, 9), QStringLiteral("CARICATO"));
    // Lot 9 was stored after the list was read, so trova would not find it without this refresh.
    contesto->aggiorna();
    ASSERT_TRUE(contesto->trova(9));
    EXPECT_EQ(contesto->produttore(QStringLiteral("Codice")).toInt(), 13);
}

TEST_F(ContestoLottoTest, ProducerChoiceListsItsLotsOldestFirstNewestCurrent)
{
    // Created before the choice so that it sees the signal. Its count is read after elenco() has
    // walked the rows, which also proves that moving inside a list does not announce a new list.
    QSignalSpy elencoCambiato(contesto.get(), &ContestoLotto::elencoCambiato);
    ASSERT_TRUE(contesto->scegliProduttore(12));
    // Read before elenco(), which moves the current row. A producer's list runs oldest first, so
    // the newest lot, 3, is its last row and yet the one made current.
    EXPECT_EQ(contesto->nMovimento(), 3);
    EXPECT_EQ(elenco(), (QVector<qint64>{1, 3}));
    EXPECT_EQ(elencoCambiato.count(), 1);
    const auto &in = contesto->intestazione();
    EXPECT_EQ(in.codice, QStringLiteral("12"));
    EXPECT_EQ(in.ragioneSociale, QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(in.codiceFiscale, QStringLiteral("RSSMRA")); // PIVA "0" gives way to CF
    EXPECT_EQ(in.provProduzione, QStringLiteral("LE"));
    // The list has five places whatever is filled in, and an unused province is an empty string,
    // so a position always means the same column.
    EXPECT_EQ(in.province, (QStringList{QStringLiteral("LE"), QStringLiteral("BA"), {}, {}, {}}));
    EXPECT_EQ(contesto->produttore(QStringLiteral("NOME")).toString(), QStringLiteral("MARIO"));
}

// Code 0 takes its name from the company data, OLEIFICIO PROVA, and not from its row in
// Produttori, where it is FRANTOIO. Its tax code still comes from that row. Producer 13 has
// neither VAT number nor tax code and shows "0" instead of a blank.
TEST_F(ContestoLottoTest, TheMillIsNamedByItsCompanyDataAndAProducerWithoutCodesShowsZero)
{
    ASSERT_TRUE(contesto->scegliProduttore(0));
    EXPECT_EQ(contesto->intestazione().codice, QStringLiteral("0"));
    EXPECT_EQ(contesto->intestazione().ragioneSociale, QStringLiteral("OLEIFICIO PROVA"));
    EXPECT_EQ(contesto->intestazione().codiceFiscale, QStringLiteral("01234567890"));
    ASSERT_TRUE(contesto->scegliProduttore(13));
    EXPECT_EQ(contesto->intestazione().codiceFiscale, QStringLiteral("0"));
}

// The producer's line of the milling and withdrawal windows leaves out an empty part together
// with its separator: a company has no name and no birth date and shows no stray dashes.
TEST_F(ContestoLottoTest, ProducerLineLeavesOutEmptyPartsWithTheirDashes)
{
    // The values in campi follow the column order of the INSERT below. The code is left out
    // because the loop appends it as the last value.
    struct Caso
    {
        const char *nome;
        // Cognome, Nome, DataNascita, Indirizzo, Cap, Citta, Prov, PIVA, Autofattura
        QVariantList campi;
        const char *attesa;
    };
    // Besides the empty parts, the cases fix the format: a name made only of spaces counts as
    // empty, the birth date is written day first, the tax part is set off by two spaces on each
    // side of its dash, and a missing Autofattura reads 0 while "X" removes that part with its
    // dash.
    const Caso casi[] = {
        {"Company",
         {"OLEIFICIO DEL SOLE SRL", QVariant(), QVariant(), "VIA ROMA 1", "70100", "BARI", "BA",
          "01234567890", QVariant()},
         "OLEIFICIO DEL SOLE SRL - VIA ROMA 1 - 70100 - BARI - BA  -  P.IVA/CF 01234567890 - "
         "AUTOFATTURA 0"},
        {"Person",
         {"ROSSI", "MARIO", QDate(1960, 1, 2), "VIA ROMA 1", "70100", "BARI", "BA", "RSSMRA", "SI"},
         "ROSSI - MARIO - 02/01/1960 - VIA ROMA 1 - 70100 - BARI - BA  -  "
         "P.IVA/CF RSSMRA - AUTOFATTURA SI"},
        {"BlankNameAndNoAddress",
         {"BIANCHI", "  ", QVariant(), "", QVariant(), "BARI", QVariant(), "01234567890",
          QVariant()},
         "BIANCHI - BARI  -  P.IVA/CF 01234567890 - AUTOFATTURA 0"},
        // The mill as its own producer: "X" is no self-invoicing, and is not shown.
        {"Mill",
         {"OLEIFICIO PROVA", QVariant(), QVariant(), "VIA ROMA 1", "70100", "BARI", "BA",
          "01234567890", "X"},
         "OLEIFICIO PROVA - VIA ROMA 1 - 70100 - BARI - BA  -  P.IVA/CF 01234567890"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        QVariantList valori = c.campi;
        valori << 20;
        // Each case reuses code 20, so the row of the case before has to go first.
        db->execute(QStringLiteral("DELETE FROM Produttori WHERE Codice = 20"));
        db->execute(QStringLiteral("INSERT INTO Produttori (Cognome, Nome, DataNascita, Indirizzo, "
                                   "Cap, Citta, Prov, PIVA, Autofattura, Codice) VALUES "
                                   "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    valori);
        // Choosing the same code again must read the row again: code 20 has new data in each
        // round, and a producer kept from the round before would give the wrong line.
        ASSERT_TRUE(contesto->scegliProduttore(20));
        EXPECT_EQ(contesto->rigaProduttore(), QString::fromLatin1(c.attesa));
    }
}

// A choice that fails does not bring back the producer chosen before. Rows, producer and province
// are emptied, while the heading keeps what was typed, "555" or "*", so the user sees what was not
// found.
TEST_F(ContestoLottoTest, UnknownProducerOrSearchListsNothing)
{
    contesto->scegliProduttore(12);
    EXPECT_FALSE(contesto->scegliProduttore(555));
    EXPECT_FALSE(contesto->haLotto());
    EXPECT_FALSE(contesto->haProduttore());
    EXPECT_EQ(contesto->intestazione().codice, QStringLiteral("555"));
    EXPECT_TRUE(contesto->intestazione().provProduzione.isEmpty());
    contesto->ricercaProduttore(QStringLiteral("*"));
    EXPECT_EQ(contesto->conteggio(), 0);
    EXPECT_EQ(contesto->intestazione().codice, QStringLiteral("*"));
}

// The list is a snapshot. Lot 7 belongs to producer 12 but stays unknown until aggiorna, and a
// failed trova leaves lot 1 current. The refresh reads 1, 3 and 7 and finds lot 1 again by its
// number, not by its row.
TEST_F(ContestoLottoTest, LotStoredByAnotherConnectionShowsAfterRefreshKeepingCurrent)
{
    contesto->scegliProduttore(12);
    ASSERT_TRUE(contesto->trova(1));
    lotto(*altra, 7, 12, 7, QDate(2024, 11, 14), QStringLiteral("CARICATO"));
    EXPECT_FALSE(contesto->trova(7)); // not listed before the refresh; nothing moved
    EXPECT_EQ(contesto->nMovimento(), 1);
    contesto->aggiorna();
    EXPECT_EQ(contesto->nMovimento(), 1);
    EXPECT_EQ(contesto->conteggio(), 3);
    ASSERT_TRUE(contesto->trova(7));
    EXPECT_EQ(contesto->campo(QStringLiteral("Numero Pesata")).toInt(), 7);
}

// The list opened again counts the lots again only when the archive may have changed: a lot
// stored or deleted by another workstation or by this one, even one undone, is counted; the
// same list on an archive no one touched keeps its count.
TEST_F(ContestoLottoTest, TheListsCountIsKeptOnlyWhileNoOneChangedTheArchive)
{
    int conteggi = 0;
    // SQLite calls this function for each statement that starts on db, passing the SQL text as the
    // last argument and &conteggi as the second. A count that is kept runs no statement and so
    // leaves the counter alone.
    sqlite3_trace_v2(
        db->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *c, void *, void *x) {
            // The lists' counts, not the look-up of one lot in a list.
            const QByteArray sql(static_cast<const char *>(x));
            if (sql.startsWith("SELECT COUNT(*) FROM Movimenti") && !sql.contains("NMovimento"))
                ++*static_cast<int *>(c);
            return 0;
        },
        &conteggi);
    // Opens the list of all lots from scratch, as returning to the desk would, and gives the count
    // it shows.
    const auto apri = [&] {
        contesto->mostraTutti(Stato::Tutti);
        return contesto->conteggio();
    };
    EXPECT_EQ(apri(), 4);
    EXPECT_EQ(apri(), 4);
    // Two openings, one count: the second reuses the number because nothing was written in
    // between.
    EXPECT_EQ(conteggi, 1);
    lotto(*altra, 7, 12, 7, QDate(2024, 11, 14), QStringLiteral("CARICATO"));
    EXPECT_EQ(apri(), 5);
    lotto(8, 12, 8, QDate(2024, 11, 14), QStringLiteral("CARICATO"));
    EXPECT_EQ(apri(), 6);
    {
        // The transaction ends without a commit, so the delete is undone. The count must be 5
        // inside it and 6 again after it, which means that a number taken inside cannot be kept
        // once the rollback is done.
        db::Transaction tx(*db);
        db->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = 8"));
        EXPECT_EQ(apri(), 5);
    }
    EXPECT_EQ(apri(), 6);
    altra->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = 7"));
    EXPECT_EQ(apri(), 5);
    // Lots 2, 3 and 8 are still to mill. Asking for another list replaces the count that was kept,
    // so going back to all lots has to count again although nobody wrote.
    contesto->mostraTutti(Stato::DaMolire);
    EXPECT_EQ(contesto->conteggio(), 3);
    EXPECT_EQ(apri(), 5);
    // The eight are: the first opening, one after each insert, one inside the transaction, one
    // after its rollback, one after the delete by altra, one for the lots to mill and one for the
    // return to all lots.
    EXPECT_EQ(conteggi, 8);
    // The trace holds the address of a local variable, while db stays open until the fixture goes.
    // Left in place, a later statement would write to a variable that no longer exists.
    sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
}

// With lot 2 gone there is no number to return to, so the refresh goes to the first row, lot 4,
// and not to the neighbour of the lost lot.
TEST_F(ContestoLottoTest, RefreshFallsBackToTheFirstRowWhenTheCurrentLotWent)
{
    contesto->mostraTutti(Stato::Tutti);
    ASSERT_TRUE(contesto->trova(2));
    altra->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = 2"));
    contesto->aggiorna();
    EXPECT_EQ(contesto->nMovimento(), 4);
    EXPECT_EQ(contesto->posizione(), 0);
}

TEST_F(ContestoLottoTest, AppendedLotIsLastAndCurrentUntilTheNextRefresh)
{
    contesto->mostraTutti(Stato::Tutti); // newest first: a new lot would sort first
    lotto(*altra, 8, 13, 8, QDate(2024, 11, 15), QStringLiteral("CARICATO"));
    // Created after the list is shown, so that it counts only the change made by accoda.
    QSignalSpy corrente(contesto.get(), &ContestoLotto::lottoCorrenteCambiato);
    contesto->accoda(8);
    EXPECT_EQ(corrente.count(), 1);
    // The four listed rows hold positions 0 to 3, so the appended lot is at 4. Its fields can be
    // read at once although the list itself was not read again.
    EXPECT_EQ(contesto->posizione(), 4);
    EXPECT_EQ(contesto->conteggio(), 5);
    EXPECT_EQ(contesto->campo(QStringLiteral("ClienteID")).toInt(), 13);
    contesto->aggiorna();
    // The refresh puts lot 8 where its day, the 15th, belongs: first. It stays current, and its
    // position goes from 4 to 0.
    EXPECT_EQ(contesto->nMovimento(), 8);
    EXPECT_EQ(contesto->posizione(), 0);
}

TEST_F(ContestoLottoTest, RereadShowsTheEditAtOnce)
{
    // Leaves the newest lot, 3, current, the one the other connection edits next.
    contesto->scegliProduttore(12);
    altra->execute(QStringLiteral("UPDATE Movimenti SET Stato = 'MOLITO' WHERE NMovimento = 3"));
    // Fields come from the row as it was read. Until rileggiCorrente the old state shows, even
    // though the archive has changed.
    EXPECT_EQ(contesto->campo(QStringLiteral("Stato")).toString(), QStringLiteral("CARICATO"));
    contesto->rileggiCorrente();
    EXPECT_EQ(contesto->campo(QStringLiteral("Stato")).toString(), QStringLiteral("MOLITO"));
}

TEST_F(ContestoLottoTest, DayFilterAppliesAtTheNextListAndIsDropped)
{
    contesto->mostraTutti(Stato::Tutti);
    // The filter carries its own title along with its condition, and the title writes the day as
    // dd/MM/yyyy.
    const auto filtro = ElencoLotti::FiltroGiorno::per(QDate(2024, 11, 12));
    EXPECT_EQ(filtro.titolo, QStringLiteral("Movimenti effettuati in data : 12/11/2024"));
    // Setting the filter reads nothing, so the rows on screen stay until a list is asked for.
    contesto->impostaFiltroGiorno(filtro);
    EXPECT_EQ(contesto->conteggio(), 4); // not before the next reload
    contesto->mostraTutti(Stato::Tutti);
    // taken in on the 12th (3, 4) or milled on it (1)
    EXPECT_EQ(elenco(), (QVector<qint64>{4, 3, 1}));
    // The day filter is kept from one list to the next and adds to the state: of 4, 3 and 1 only
    // lot 3 is still to mill.
    contesto->mostraTutti(Stato::DaMolire);
    EXPECT_EQ(elenco(), (QVector<qint64>{3}));
    contesto->lasciaFiltroGiorno();
    contesto->mostraTutti(Stato::Tutti);
    EXPECT_EQ(contesto->conteggio(), 4);
}

TEST_F(ContestoLottoTest, DayFilterMatchesStoredTimesOfTheDay)
{
    // The stored text has a time after the day, so comparing it for equality with the bare date
    // would miss this lot.
    db->execute(QStringLiteral("UPDATE Movimenti SET \"Data Entrata\" = '2024-11-20 18:30:00' "
                               "WHERE NMovimento = 2"));
    contesto->impostaFiltroGiorno(ElencoLotti::FiltroGiorno::per(QDate(2024, 11, 20)));
    contesto->mostraTutti(Stato::Tutti);
    EXPECT_EQ(elenco(), (QVector<qint64>{2}));
}

// The yield with its decimals: 18,40 comes before 18,90 (read as 18 both would follow the lots'
// numbers), an empty yield first. The desk's list and the lot detail's list sort alike.
TEST_F(ContestoLottoTest, HeadingOrderSortsYieldAsNumbers)
{
    // Sorted as text the yields would run '18,40', '18,90', '9,5' and put lot 4 last. Sorted as
    // numbers, 9,5 comes before 18,40.
    db->execute(QStringLiteral("UPDATE Movimenti SET resa = CASE NMovimento WHEN 1 THEN '18,90' "
                               "WHEN 2 THEN '18,40' WHEN 3 THEN '' ELSE '9,5' END"));
    // Column 5 is the yield. The first click on it sorts ascending, and clicking again on the
    // order it returned turns it to descending.
    const QString asc = ElencoLotti::ordineDopoClic(ElencoLotti::ordineIniziale(), 5);
    contesto->mostraTutti(Stato::Tutti, asc);
    EXPECT_EQ(elenco(), (QVector<qint64>{3, 4, 2, 1}));
    contesto->mostraTutti(Stato::Tutti, ElencoLotti::ordineDopoClic(asc, 5));
    EXPECT_EQ(elenco(), (QVector<qint64>{1, 2, 4, 3}));

    // The lot detail builds its own order text, starting from an empty one. It goes into a plain
    // ORDER BY and must give the same two sequences as the desk's list.
    for (const bool discendente : {false, true}) {
        QString ordine = DettaglioLotto::OrdineDopoClic({}, 5);
        if (discendente)
            ordine = DettaglioLotto::OrdineDopoClic(ordine, 5);
        db::Statement st =
            db->query(QStringLiteral("SELECT NMovimento FROM Movimenti ORDER BY ") + ordine);
        QVector<qint64> dettaglio;
        while (st.next())
            dettaglio << st.value(0).toLongLong();
        EXPECT_EQ(dettaglio,
                  discendente ? (QVector<qint64>{1, 2, 4, 3}) : (QVector<qint64>{3, 4, 2, 1}))
            << ordine.toStdString();
    }
}

// The yield as SQL reads it: the stored text with its decimal comma, a point as it is, an empty
// or missing yield as Null.
TEST_F(ContestoLottoTest, YieldReadWithItsDecimals)
{
    // SQLite stops reading a number at the comma, so '18,90' converted as it stands would be 18.
    // The spaces around a value must not matter either.
    const std::pair<QVariant, QVariant> casi[] = {
        {QStringLiteral("18,90"), 18.9},  {QStringLiteral("9,5"), 9.5},
        {QStringLiteral(""), QVariant()}, {QVariant(), QVariant()},
        {QStringLiteral("18.9"), 18.9},   {QStringLiteral(" 18,90 "), 18.9},
    };
    for (const auto &[resa, atteso] : casi) {
        SCOPED_TRACE(resa.isNull() ? std::string("Null") : resa.toString().toStdString());
        // resaNumerica is a piece of SQL that reads a column called resa, so the value is supplied
        // under that name by an inner SELECT.
        const QVariant letto = db->scalar(
            QStringLiteral("SELECT %1 FROM (SELECT ? AS resa)").arg(ElencoLotti::resaNumerica()),
            {resa});
        EXPECT_EQ(letto.isNull(), atteso.isNull());
        if (!atteso.isNull()) {
            EXPECT_DOUBLE_EQ(letto.toDouble(), atteso.toDouble());
        }
    }
}

// A season longer than a few pages of keys: the list is read as visited, and every position,
// find, append and refresh must agree with the whole list in the desk's order.
class ContestoLottoLungoTest : public ContestoLottoTest
{
protected:
    // 37 and 700 have no common factor, so (i * 37) % 700 takes each value from 0 to 699 once and
    // no two lots share a weighing number.
    static constexpr int Lotti = 700;

    void SetUp() override
    {
        ContestoLottoTest::SetUp();
        // One transaction holds the 700 inserts, instead of one for each row. The COMMIT after the
        // loops is what makes them visible to altra.
        db->execute(QStringLiteral("BEGIN"));
        // Ten lots a day, their weighing numbers shuffled against the lots' numbers.
        for (int i = 0; i < Lotti; ++i) {
            // Numbers run from 100 to 799, clear of lots 1 to 4 from the base fixture and of the
            // 9000 that tests add later.
            const qint64 n = 100 + i;
            lotto(n, 13, 1000 + (i * 37) % Lotti, QDate(2024, 10, 1).addDays(i / 10),
                  i % 3 ? QStringLiteral("MOLITO") : QStringLiteral("CARICATO"));
            // The expected list is built beside the inserts from the same values. For i = 1 that
            // is lot 101, weighing 1037, on 1 October. The days run to 9 December, so lots 1 to 4
            // fall among the others.
            atteso.append({QDate(2024, 10, 1).addDays(i / 10), 1000 + (i * 37) % Lotti, n});
        }
        // These repeat the day, weighing and number of the four lots that the base SetUp inserts,
        // and have to change along with them.
        for (const auto &[giorno, pesata, n] :
             std::initializer_list<std::tuple<QDate, int, qint64>>{{QDate(2024, 11, 10), 1, 1},
                                                                   {QDate(2024, 11, 11), 2, 2},
                                                                   {QDate(2024, 11, 12), 3, 3},
                                                                   {QDate(2024, 11, 12), 4, 4}})
            atteso.append({giorno, pesata, n});
        db->execute(QStringLiteral("COMMIT"));
        // Newest first: day, weighing number, then lot number, each descending.
        std::sort(atteso.begin(), atteso.end(), [](const auto &a, const auto &b) {
            // Comparing b with a, instead of a with b, turns the ascending order of the tuples
            // into a descending one on all three parts.
            return std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b)) <
                   std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a));
        });
        for (const auto &t : atteso)
            ordine << std::get<2>(t);
    }

    // Reads the numbers through chiave, which does not move the current row, unlike elenco(). The
    // count is asked for again at each step because reading further pages can correct it.
    QVector<qint64> chiavi() const
    {
        QVector<qint64> n;
        for (int i = 0; i < contesto->conteggio(); ++i)
            n << contesto->chiave(i);
        return n;
    }

    // Day, weighing number and lot number: the three keys of the desk's order, from the most to
    // the least significant.
    QVector<std::tuple<QDate, int, qint64>> atteso;
    QVector<qint64> ordine; // every lot in the desk's initial order
};

TEST_F(ContestoLottoLungoTest, EveryPositionFollowsTheWholeOrder)
{
    contesto->mostraTutti(Stato::Tutti);
    EXPECT_EQ(contesto->conteggio(), Lotti + 4);
    EXPECT_EQ(contesto->nMovimento(), ordine.first());
    // Asked out of order: a deep position first, then the rows before it.
    EXPECT_EQ(contesto->chiave(Lotti - 5), ordine.at(Lotti - 5));
    // A second reading from the top must fill the rows skipped by the deep request, with none lost
    // or repeated. One position past the end gives 0, the same value as no lot.
    EXPECT_EQ(chiavi(), ordine);
    EXPECT_EQ(contesto->chiave(Lotti + 4), 0);
}

TEST_F(ContestoLottoLungoTest, FindingADeepLotGivesItsPlaceAndAnUnlistedOneMovesNothing)
{
    contesto->mostraTutti(Stato::Tutti);
    const qint64 profondo = ordine.at(650);
    // The lot is found by number, yet its place must be exact although the rows before it may not
    // have been read.
    ASSERT_TRUE(contesto->trova(profondo));
    EXPECT_EQ(contesto->posizione(), 650);
    EXPECT_EQ(contesto->campo(QStringLiteral("NMovimento")).toLongLong(), profondo);

    contesto->mostraTutti(Stato::DaMolire);
    const qint64 molito = 101; // i = 1: milled, not in this list
    // Lot 101 exists but is milled, while 99999 does not exist at all. Both must fail alike and
    // leave the new list on its first row.
    EXPECT_FALSE(contesto->trova(molito));
    EXPECT_FALSE(contesto->trova(99999));
    EXPECT_EQ(contesto->posizione(), 0);
}

TEST_F(ContestoLottoLungoTest, RefreshKeepsADeepLotCurrent)
{
    contesto->mostraTutti(Stato::Tutti);
    ASSERT_TRUE(contesto->trova(ordine.at(600)));
    // The row has to be found again far from the top, by the lot's number, after the whole list is
    // started afresh.
    contesto->aggiorna();
    EXPECT_EQ(contesto->nMovimento(), ordine.at(600));
    EXPECT_EQ(contesto->posizione(), 600);
}

TEST_F(ContestoLottoLungoTest, AppendedLotsLeaveTheirPlaceWhetherReadYetOrNot)
{
    contesto->mostraTutti(Stato::Tutti);
    // Position 3 is near the top and read early, while 680 is far beyond what has been read. A lot
    // taken out of its place must be skipped in both situations.
    const qint64 letto = ordine.at(3), nonLetto = ordine.at(680);
    contesto->accoda(nonLetto);
    contesto->accoda(letto);
    lotto(*altra, 9000, 13, 9000, QDate(2024, 12, 31), QStringLiteral("CARICATO"));
    contesto->accoda(9000); // stored after the list was read
    QVector<qint64> ordineAtteso = ordine;
    ordineAtteso.removeAll(letto);
    ordineAtteso.removeAll(nonLetto);
    ordineAtteso << nonLetto << letto << 9000;
    // Appending a listed lot moves it and adds no row: 704 lots plus the new one make 705. The
    // last one appended is current at 704, and nonLetto, the first appended, is at 702.
    EXPECT_EQ(contesto->conteggio(), Lotti + 5);
    EXPECT_EQ(contesto->posizione(), Lotti + 4);
    EXPECT_EQ(chiavi(), ordineAtteso);
    ASSERT_TRUE(contesto->trova(nonLetto));
    EXPECT_EQ(contesto->posizione(), Lotti + 2);
    contesto->aggiorna(); // back in place; the new lot sorts first
    // One more than its 680 in the first order, because lot 9000, dated 31 December, now comes
    // before all the others.
    EXPECT_EQ(contesto->posizione(), 681);
    EXPECT_EQ(contesto->chiave(0), 9000);
}

// Another workstation writes while the list is read page by page: a lot leaving the list (here
// deleted) must not make a later page skip a lot still listed, and a lot appended by this desk
// stays the current one when the rest of the list turns out longer than first counted.
TEST_F(ContestoLottoLungoTest, WritesOfAnotherWorkstationBetweenPagesLoseNoLot)
{
    contesto->mostraTutti(Stato::Tutti);
    ASSERT_EQ(contesto->chiave(10), ordine.at(10)); // the first page only
    // The deleted lot lies in the part already read. If the next page were asked for by counting
    // rows, everything after it would have moved up by one and the first row of that page would be
    // missed.
    altra->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = ?"), {ordine.at(10)});
    // Read before it went, the deleted lot keeps its row; every other lot is there once.
    EXPECT_EQ(chiavi(), ordine);
    ASSERT_TRUE(contesto->trova(ordine.at(64)));
    EXPECT_EQ(contesto->posizione(), 64);
}

TEST_F(ContestoLottoLungoTest, APositionGoneMeanwhileMovesNothing)
{
    contesto->mostraTutti(Stato::Tutti);
    // The ten oldest lots, not read yet, deleted by another workstation.
    for (int i = Lotti + 4 - 10; i < Lotti + 4; ++i)
        altra->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = ?"),
                       {ordine.at(i)});
    // The count taken at the start still says 704, so 703 looks valid until the end of the list is
    // read. The move then fails, the count drops to 694 and the current lot stays where it was.
    EXPECT_FALSE(contesto->vaiA(Lotti + 3));
    EXPECT_EQ(contesto->conteggio(), Lotti + 4 - 10);
    EXPECT_EQ(contesto->posizione(), 0);
    EXPECT_EQ(contesto->nMovimento(), ordine.first());
    // Position 693 is now the last one, and the lots above the deleted ones have kept their
    // places.
    ASSERT_TRUE(contesto->vaiA(Lotti - 7));
    EXPECT_EQ(contesto->nMovimento(), ordine.at(Lotti - 7));
}

TEST_F(ContestoLottoLungoTest, AppendedLotStaysCurrentWhenTheListGrowsMeanwhile)
{
    contesto->mostraTutti(Stato::Tutti);
    const qint64 aggiunto = ordine.at(3);
    contesto->accoda(aggiunto);
    ASSERT_EQ(contesto->nMovimento(), aggiunto);
    // Stored by another workstation after the count, sorting after every lot of the list.
    lotto(*altra, 9000, 13, 9000, QDate(2024, 9, 1), QStringLiteral("CARICATO"));
    // At first the appended lot is at 703 of 704. Lot 9000, dated before all the others, turns up
    // at the end of the stored list, so the total becomes 705 and the appended lot has to move on
    // to 704, still after it.
    const QVector<qint64> letti = chiavi(); // reads the list to its end
    EXPECT_EQ(letti.last(), aggiunto);
    EXPECT_EQ(contesto->nMovimento(), aggiunto);
    // The number and the row's fields must move together: a context that kept the old position
    // would read the fields of lot 9000 here.
    EXPECT_EQ(contesto->campo(QStringLiteral("NMovimento")).toLongLong(), aggiunto);
    EXPECT_EQ(contesto->posizione(), contesto->conteggio() - 1);
}

TEST(ElencoLotti, HeadingClickTogglesAndNoSortColumnsKeepTheOrder)
{
    const QString o = ElencoLotti::ordineIniziale();
    // A click on a column not sorted yet starts ascending, and each further click on it reverses
    // the order. Changing column, as with 7 and 13 below, starts ascending again.
    const QString a = ElencoLotti::ordineDopoClic(o, 0);
    EXPECT_EQ(a, QStringLiteral("\"Numero Pesata\" ASC"));
    EXPECT_EQ(ElencoLotti::ordineDopoClic(a, 0), QStringLiteral("\"Numero Pesata\" DESC"));
    EXPECT_EQ(ElencoLotti::ordineDopoClic(ElencoLotti::ordineDopoClic(a, 0), 0), a);
    EXPECT_EQ(ElencoLotti::ordineDopoClic(a, 7), QStringLiteral("Molenda ASC"));
    EXPECT_EQ(ElencoLotti::ordineDopoClic(a, 13), QStringLiteral("ModelloF ASC"));
    // These columns cannot be sorted, and -1 is no column. The order passed in comes back
    // unchanged, so the list keeps its sorting.
    for (int c : {10, 12, 14, 15, 16, 17, -1})
        EXPECT_EQ(ElencoLotti::ordineDopoClic(a, c), a) << c;
}

TEST(ElencoLotti, TaxCodeRule)
{
    using ElencoLotti::CodiceFiscaleProduttore;
    // The VAT number wins if it is a real value. "0", Null and an empty text all give way to the
    // tax code, and when that is missing too the result is "0", never a blank.
    EXPECT_EQ(CodiceFiscaleProduttore(QStringLiteral("0123"), QStringLiteral("CF")),
              QStringLiteral("0123"));
    EXPECT_EQ(CodiceFiscaleProduttore(QStringLiteral("0"), QStringLiteral("CF")),
              QStringLiteral("CF"));
    EXPECT_EQ(CodiceFiscaleProduttore(QVariant(), QStringLiteral("CF")), QStringLiteral("CF"));
    EXPECT_EQ(CodiceFiscaleProduttore(QString(), QVariant()), QStringLiteral("0"));
}

// The instance of the open archive is made when it opens and replaced by the next one.
TEST(ContestoLottoCorrente, FollowsTheOpenArchive)
{
    ArchivioProva archivio;
    // The open archive and the globals belong to the whole process, so what an earlier test may
    // have left is cleared before the first check for no instance.
    ArchivioAperto::corrente().chiudi();
    GLOBALI::reimposta();
    GLOBALI::stato().PercorsoArchivi = archivio.cartellaArchivi();
    EXPECT_EQ(ContestoLotto::corrente(), nullptr);
    ArchivioAperto::corrente().apri(db::Database::open(archivio.archivioCampagna()),
                                    {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
    ContestoLotto *primo = ContestoLotto::corrente();
    ASSERT_NE(primo, nullptr);
    // Compares addresses, not contents: the context must work on the very connection and
    // parameters that the rest of the program uses.
    EXPECT_EQ(&primo->database(), &ArchivioAperto::corrente().database());
    EXPECT_EQ(&primo->parametri(), &ContestoParametri::corrente());
    // Opened over the first one without closing it. From here primo may point to a context that is
    // gone, so the checks ask corrente() again and do not compare with the old pointer.
    ArchivioAperto::corrente().apri(db::Database::open(archivio.archivioCampagna()),
                                    {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
    ASSERT_NE(ContestoLotto::corrente(), nullptr);
    EXPECT_EQ(&ContestoLotto::corrente()->database(), &ArchivioAperto::corrente().database());
    EXPECT_TRUE(ArchivioAperto::corrente().chiudi()); // the context kept no copy
    EXPECT_EQ(ContestoLotto::corrente(), nullptr);
    // Leaves the globals clean for the tests that follow in the same process.
    GLOBALI::reimposta();
}

} // namespace
