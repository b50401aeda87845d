// The custody oil month by month: the months of the season, the working-date rule on the
// running stock, lots outside the season or without an unloading date, the custody a season
// close carried over, and the archive figures.
#include "tanks/ArchivioPosture.h"

#include "trade/OlioCDeposito.h"

#include <QDate>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// One milled lot, in the columns the calculation reads. The fields are variants so that an empty
// one is stored as a null date. What left custody is not stored: it is the receipt's quantity less
// what remains, for example 100.5 - 40.25 = 60.25 kg, counted on the unloading date.
struct LottoCDeposito
{
    QVariant molitura;
    QVariant scarico;
    QVariant quantita; // QuantitaBollettaCDeposito
    QVariant cDeposito;
};

// Used both for a month, where the stock is the running one at its end, and for the whole archive,
// where it is simply loaded less unloaded.
struct CifreMese
{
    double carico = 0;
    double scarico = 0;
    double giacenza = 0;
};

struct CasoCDeposito
{
    const char *nome;
    const char *campagna;
    QDate dataLavoro;
    std::vector<LottoCDeposito> lotti;
    std::map<int, CifreMese> mesi; // row (0 = September) -> figures; every other row 0
    // Expected sums over all the lots, whatever their dates, the season or the working date.
    CifreMese archivio;
};

} // namespace

TEST(OlioCDeposito, MesiEArchivio)
{
    const QString stagione = QStringLiteral("2024/2025");
    // A month shows its running stock only if its first day comes before the working date. With 20
    // January 2025 the stock runs 100.5, 150.5, 90.25, 90.25 from October to January and is 0 from
    // February; with 1 December 2024 December itself already shows 0. Loads and unloads are not
    // cut by that rule. In the case with lots outside the season the archive unloads 70 + 25 + 6 =
    // 101 kg, and the lot without custody oil adds nothing, although 0 - (-8) would give 8.
    const CasoCDeposito casi[] = {
        {"archivio senza olio in deposito", "2024/2025", QDate(2025, 3, 10), {}, {}, {0, 0, 0}},
        {"decimali, estremi del mese inclusi, data di lavoro in gennaio",
         "2024/2025",
         QDate(2025, 1, 20),
         {{QStringLiteral("2024-10-15"), QStringLiteral("2024-12-31"), 100.5, 40.25},
          {QStringLiteral("2024-11-01"), {}, 50, 50}},
         {{1, {100.5, 0, 100.5}}, {2, {50, 0, 150.5}}, {3, {0, 60.25, 90.25}}, {4, {0, 0, 90.25}}},
         {150.5, 60.25, 90.25}},
        {"data di lavoro sul primo del mese: da quel mese nessuna giacenza",
         "2024/2025",
         QDate(2024, 12, 1),
         {{QStringLiteral("2024-11-20"), QStringLiteral("2024-12-05"), 80, 30}},
         {{2, {80, 0, 80}}, {3, {0, 50, 0}}},
         {80, 50, 30}},
        {"data di lavoro prima della campagna",
         "2024/2025",
         QDate(2024, 8, 15),
         {{QStringLiteral("2024-09-02"), QStringLiteral("2024-10-02"), 20, 5}},
         {{0, {20, 0, 0}}, {1, {0, 15, 0}}},
         {20, 15, 5}},
        {"ritiro in ottobre e in dicembre: tutto in dicembre",
         "2024/2025",
         QDate(2025, 2, 10),
         {{QStringLiteral("2024-10-05"), QStringLiteral("2024-12-12"), 100, 0}},
         {{1, {100, 0, 100}}, {2, {0, 0, 100}}, {3, {0, 100, 0}}, {4, {0, 0, 0}}, {5, {0, 0, 0}}},
         {100, 100, 0}},
        {"fuori campagna, senza data di scarico, ultimo giorno, data con l'ora",
         "2024/2025",
         QDate(2025, 9, 10),
         {// Milled the day before the season, unloaded the day after: archive only.
          {QStringLiteral("2024-08-31"), QStringLiteral("2025-09-01"), 70, 0},
          // Custody oil left without an unloading date: unloaded in the archive only.
          {QStringLiteral("2024-09-10"), {}, 30, 5},
          // The season's last day, a date written with its time.
          {QStringLiteral("2025-08-31"), QStringLiteral("2025-08-31 00:00:00"), 10, 4},
          // No custody oil: its unloaded difference never counts.
          {QStringLiteral("2024-10-10"), QStringLiteral("2024-10-20"), 0, -8}},
         {{0, {30, 0, 30}},
          {1, {0, 0, 30}},
          {2, {0, 0, 30}},
          {3, {0, 0, 30}},
          {4, {0, 0, 30}},
          {5, {0, 0, 30}},
          {6, {0, 0, 30}},
          {7, {0, 0, 30}},
          {8, {0, 0, 30}},
          {9, {0, 0, 30}},
          {10, {0, 0, 30}},
          {11, {10, 6, 34}}},
         {110, 101, 9}},
        {"campagna senza anni leggibili: solo l'archivio",
         "",
         QDate(2025, 1, 20),
         {{QStringLiteral("2024-10-15"), QStringLiteral("2024-12-31"), 12, 2}},
         {},
         {12, 10, 2}},
    };
    for (const CasoCDeposito &c : casi) {
        SCOPED_TRACE(c.nome);
        // A new archive for each case, so that the lots of one never add to the figures of the
        // next.
        ArchivioPosture a;
        // Numbers the lots from 1, giving each its own movement number within the archive.
        int n = 0;
        for (const LottoCDeposito &l : c.lotti)
            a.inserisci(QStringLiteral("Movimenti"),
                        {{QStringLiteral("NMovimento"), ++n},
                         {QStringLiteral("ClienteID"), 5},
                         {QStringLiteral("Data Molitura"), l.molitura},
                         {QStringLiteral("Data Scarico"), l.scarico},
                         {QStringLiteral("QuantitaBollettaCDeposito"), l.quantita},
                         {QStringLiteral("CDeposito"), l.cDeposito}});
        const OlioCDeposito::Situazione s =
            OlioCDeposito::Calcola(a.db(), QString::fromLatin1(c.campagna), c.dataLavoro);
        // Tells the cases with a readable season from the one without, whose months must all carry
        // year 0.
        const bool anni = QString::fromLatin1(c.campagna) == stagione;
        for (int r = 0; r < 12; ++r) {
            SCOPED_TRACE(r);
            const auto it = c.mesi.find(r);
            // A month left out of the case is expected to be zero in all three figures, so a stock
            // running on past the working date, or a lot placed in the wrong month, fails here.
            const CifreMese atteso = it == c.mesi.end() ? CifreMese{} : it->second;
            const OlioCDeposito::Mese &m = s.mesi[size_t(r)];
            EXPECT_DOUBLE_EQ(m.carico, atteso.carico);
            EXPECT_DOUBLE_EQ(m.scarico, atteso.scarico);
            EXPECT_DOUBLE_EQ(m.giacenza, atteso.giacenza);
            // Rows 0 to 3 are September to December of the first year, rows 4 to 11 January to
            // August of the second.
            EXPECT_EQ(m.anno, anni ? (r < 4 ? 2024 : 2025) : 0);
        }
        // Checked apart from the months because the two can differ: with the working date on 1
        // December the month's stock is 0, while the archive still has 80 - 50 = 30 kg.
        EXPECT_DOUBLE_EQ(s.carico, c.archivio.carico);
        EXPECT_DOUBLE_EQ(s.scarico, c.archivio.scarico);
        EXPECT_DOUBLE_EQ(s.giacenza(), c.archivio.giacenza);
    }
}

TEST(OlioCDeposito, MesiDaSettembreAdAgosto)
{
    ArchivioPosture a;
    // No lot is inserted: the twelve months must be named and in season order even when there is
    // nothing to count.
    const OlioCDeposito::Situazione s =
        OlioCDeposito::Calcola(a.db(), QStringLiteral("2024/2025"), QDate(2025, 1, 1));
    const char *nomi[] = {"SETTEMBRE", "OTTOBRE", "NOVEMBRE", "DICEMBRE", "GENNAIO", "FEBBRAIO",
                          "MARZO",     "APRILE",  "MAGGIO",   "GIUGNO",   "LUGLIO",  "AGOSTO"};
    for (int r = 0; r < 12; ++r)
        EXPECT_EQ(s.mesi[size_t(r)].nome, QString::fromLatin1(nomi[r]));
}

// The custody a season close carried over: its whole amount loads September, whatever the close's
// day; each draw unloads the month of its withdrawal document (one dated after the season counts
// only in the archive figures), beside the lots' own figures.
TEST(OlioCDeposito, CustodiaRiportataNelPrimoMeseEPrelieviNelMeseDelDocumento)
{
    ArchivioPosture a;
    auto &db = a.db();
    // An ordinary lot of the season: 100 kg loaded in November and 100 - 70 = 30 kg unloaded in
    // December, to be added to the carried custody in the same months.
    a.inserisci(QStringLiteral("Movimenti"),
                {{QStringLiteral("NMovimento"), 1},
                 {QStringLiteral("ClienteID"), 5},
                 {QStringLiteral("Data Molitura"), QStringLiteral("2024-11-04")},
                 {QStringLiteral("Data Scarico"), QStringLiteral("2024-12-02")},
                 {QStringLiteral("QuantitaBollettaCDeposito"), 100},
                 {QStringLiteral("CDeposito"), 70}});
    // Two producers, so that September has to sum their rows: 300 + 46.5 = 346.5 kg. The
    // carry-over date lies before the season's first day and must not keep them out of it.
    for (const auto &[produttore, kg] : {std::pair{5, 300.0}, std::pair{6, 46.5}})
        db.execute(QStringLiteral("INSERT INTO CustodiaRiportata (Produttore, IDPostura, "
                                  "TipoOlio, Quantita, DataRiporto) VALUES (?, 1, 2, ?, "
                                  "'2024-07-30')"),
                   {produttore, kg});
    // The database assigns the IDs, so the row the draws refer to is looked up rather than
    // assumed.
    const qint64 riga =
        db.scalar(QStringLiteral("SELECT MIN(ID) FROM CustodiaRiportata")).toLongLong();
    // The first two dates sit on either side of a month's end, so a draw counted one day off would
    // land in the wrong month. The third falls after August 2025.
    const std::pair<const char *, double> prelievi[] = {
        {"2024-11-30", 100}, {"2024-12-01", 50}, {"2025-12-01", 20}};
    for (const auto &[giorno, kg] : prelievi)
        db.execute(QStringLiteral("INSERT INTO CustodiaRiportataScarichi (IDRiporto, DocumentoID, "
                                  "NDDT, DataScarico, Ora, Olio) VALUES (?, 1, 1, ?, '10:00:00', "
                                  "?)"),
                   {riga, QString::fromLatin1(giorno), kg});
    const OlioCDeposito::Situazione s =
        OlioCDeposito::Calcola(db, QStringLiteral("2024/2025"), QDate(2025, 1, 10));
    // November loads the lot's 100 kg and unloads the 100 kg drawn, so the stock stays at 346.5.
    // December unloads 30 from the lot and 50 drawn, leaving 266.5. January keeps that figure,
    // since it begins before the working date of 10 January, and from February the stock is 0.
    const std::map<int, CifreMese> attesi{{0, {346.5, 0, 346.5}},
                                          {1, {0, 0, 346.5}},
                                          {2, {100, 100, 346.5}},
                                          {3, {0, 80, 266.5}},
                                          {4, {0, 0, 266.5}}};
    for (int r = 0; r < 12; ++r) {
        SCOPED_TRACE(r);
        const auto it = attesi.find(r);
        const CifreMese atteso = it == attesi.end() ? CifreMese{} : it->second;
        EXPECT_DOUBLE_EQ(s.mesi[size_t(r)].carico, atteso.carico);
        EXPECT_DOUBLE_EQ(s.mesi[size_t(r)].scarico, atteso.scarico);
        EXPECT_DOUBLE_EQ(s.mesi[size_t(r)].giacenza, atteso.giacenza);
    }
    // Loaded: 346.5 carried over and 100 from the lot. Unloaded: 30 from the lot and 170 drawn.
    // The archive's stock is 20 kg below January's 266.5 because it also counts the draw of
    // December 2025.
    EXPECT_DOUBLE_EQ(s.carico, 446.5);
    EXPECT_DOUBLE_EQ(s.scarico, 200);
    EXPECT_DOUBLE_EQ(s.giacenza(), 246.5);
}
