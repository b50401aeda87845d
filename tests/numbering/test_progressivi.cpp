// Next numbers of the document families, the start of the numbering year, SIAN subject codes
// and new-row identifiers.
#include "ArchivioNumerazione.h"

#include "foundation/Messaggi.h"
#include "foundation/db/Schema.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "foundation/numbering/Progressivi.h"

#include <functional>
#include <gtest/gtest.h>

using Progressivi::Famiglia;

namespace {

// One stored document. The test body passes its fields in this order to `documento`, turning the
// Latin-1 names into `QString`.
struct Riga
{
    const char *tabella;
    qint64 numero;
    QDate data;
    // Empty where the row is to carry no kind. In FattureVenditaOlio such a row still counts as an
    // invoice.
    const char *tipoDoc;
};

// One scenario for the next number of a family: the settings to store, the rows to insert and the
// number expected back.
struct CasoFamiglia
{
    const char *nome;
    const char *campagna;
    // Picks the year of the season on whose 1 January numbering starts: for 2016/2017, false gives
    // 2016 and true gives 2017.
    bool tipoNumeratore;
    Famiglia famiglia;
    std::vector<Riga> righe;
    // The next number to assign, not the highest in use: one above the highest row that counts, or
    // 1 when no row counts.
    qint32 atteso;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// `CasoFamiglia`. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const CasoFamiglia &caso, std::ostream *os)
{
    *os << caso.nome;
}

// Maps the enumerator held in a test case to the public function for that family. The switch has
// no default, so a compiler that warns about unhandled enumerators can point out a new family.
// Until it gets its own case here, a new family would be counted as sale receipts.
qint32 progressivo(db::Database &db, Famiglia f)
{
    switch (f) {
    case Famiglia::Autofattura:
        return Progressivi::ProgressivoAutofattura(db);
    case Famiglia::DDT:
        return Progressivi::ProgressivoDDT(db);
    case Famiglia::Fattura:
        return Progressivi::ProgressivoFattura(db);
    case Famiglia::RicevutaAcquisto:
        return Progressivi::ProgressivoRicevutaAcquisto(db);
    // Leaves the switch for the final return, which gives every path through the function a return
    // value.
    case Famiglia::Ricevuta:
        break;
    }
    return Progressivi::ProgressivoRicevuta(db);
}

// Holds no state of its own: each case builds its archive in the test body, so rows of one case
// can't raise the numbers of another.
class FamiglieNumerazione : public ::testing::TestWithParam<CasoFamiglia>
{
};

TEST_P(FamiglieNumerazione, ProssimoNumero)
{
    const CasoFamiglia &c = GetParam();
    ArchivioNumerazione a;
    // The last argument switches on unified numbering, so the highest number is taken over all the
    // tables of the family rather than table by table.
    a.parametri(QString::fromLatin1(c.campagna), c.tipoNumeratore, true);
    for (const Riga &r : c.righe)
        a.documento(QString::fromLatin1(r.tabella), r.numero, r.data,
                    QString::fromLatin1(r.tipoDoc));
    EXPECT_EQ(progressivo(a.db(), c.famiglia), c.atteso);
}

// These two dates lie in the same season but on either side of 1 January 2017, so a numbering year
// starting in 2017 counts only the second.
const QDate d2016(2016, 11, 20);
const QDate d2017(2017, 2, 10);

// The cases cover which tables belong to a family, which kinds count in a shared table, and which
// dates count. With numbering from 2017, invoice 90 of 15 December 2016 is left out and 3 gives 4;
// with numbering from 2016, both 90 and 91 count and give 92. A document of 31 December 2015
// precedes either start, so the DDT series begins again at 1. Receipt 40000 is above 32767, the
// limit of a signed 16-bit number, and must still give 40001.
INSTANTIATE_TEST_SUITE_P(
    Progressivi, FamiglieNumerazione,
    ::testing::Values(
        CasoFamiglia{"StagioneNuova", "2016/2017", false, Famiglia::Fattura, {}, 1},
        CasoFamiglia{"DdtSuDueTabelle",
                     "2016/2017",
                     false,
                     Famiglia::DDT,
                     {{"DdtScarico", 12, d2016, ""}, {"DdtScaricoSansa", 15, d2016, "CS"}},
                     16},
        CasoFamiglia{"DdtDiTutteLeTabelle",
                     "2016/2017",
                     false,
                     Famiglia::DDT,
                     {{"DDTScaricoAcqueReflue", 3, d2016, ""},
                      {"Ddt Vendita Olio", 7, d2016, ""},
                      {"DocVarie", 9, d2016, "DDT"}},
                     10},
        CasoFamiglia{"DocVarieFatturaContaPerLeFatture",
                     "2016/2017",
                     false,
                     Famiglia::Fattura,
                     {{"DocVarie", 20, d2016, "FATTURA"}, {"DocVarie", 30, d2016, "AUTOFATTURA"}},
                     21},
        CasoFamiglia{"DocVarieAutofatturaContaPerLeAutofatture",
                     "2016/2017",
                     false,
                     Famiglia::Autofattura,
                     {{"DocVarie", 20, d2016, "FATTURA"}, {"DocVarie", 30, d2016, "autofattura"}},
                     31},
        CasoFamiglia{"AutofattureSoloDiTipoAutofattura",
                     "2016/2017",
                     false,
                     Famiglia::Autofattura,
                     {{"DocAcquisto", 40, d2016, "FATTURA"},
                      {"DocAcquistoOlioTerzi", 4, d2016, "AUTOFATTURA"},
                      {"DocAcquistoOlive", 5, d2016, "AUTOFATTURA"},
                      {"DocCessioneSansa", 6, d2016, "AUTOFATTURA"}},
                     7},
        CasoFamiglia{
            "RicevutaDiVenditaOlioNonContaPerLeFatture",
            "2016/2017",
            false,
            Famiglia::Fattura,
            {{"FattureMolitura", 4, d2016, ""}, {"FattureVenditaOlio", 8, d2016, "Ricevuta"}},
            5},
        CasoFamiglia{
            "CorrispettivoDiVenditaOlioNonContaPerLeFatture",
            "2016/2017",
            false,
            Famiglia::Fattura,
            {{"FattureMolitura", 4, d2016, ""}, {"FattureVenditaOlio", 8, d2016, "Corrispettivo"}},
            5},
        CasoFamiglia{
            "FatturaDiVenditaOlioContaPerLeFatture",
            "2016/2017",
            false,
            Famiglia::Fattura,
            {{"FattureMolitura", 4, d2016, ""}, {"FattureVenditaOlio", 8, d2016, "fattura"}},
            9},
        CasoFamiglia{"VenditaOlioSenzaTipoContaPerLeFatture",
                     "2016/2017",
                     false,
                     Famiglia::Fattura,
                     {{"FattureMolitura", 4, d2016, ""}, {"FattureVenditaOlio", 8, d2016, ""}},
                     9},
        CasoFamiglia{"VenditaOliveContaPerLeFatture",
                     "2016/2017",
                     false,
                     Famiglia::Fattura,
                     {{"FatturaScaricoSansa", 4, d2016, ""}, {"DocVenditaOlive", 11, d2016, ""}},
                     12},
        // The sale receipts: no purchase receipt takes their numbers.
        CasoFamiglia{"RicevuteSenzaQuelleDiAcquisto",
                     "2016/2017",
                     false,
                     Famiglia::Ricevuta,
                     {{"RicevuteAcquistoOlio", 7, d2016, ""},
                      {"RicevuteAcquistoOlive", 8, d2016, ""},
                      {"RicevuteFiscali", 5, d2016, ""},
                      {"RicevuteProduttori", 9, d2016, ""},
                      {"FattureVenditaOlio", 9, d2016, "Fattura"},
                      {"FattureVenditaOlio", 10, d2016, "Corrispettivo"}},
                     6},
        CasoFamiglia{"RicevuteDiAcquistoInSerieLoro",
                     "2016/2017",
                     false,
                     Famiglia::RicevutaAcquisto,
                     {{"RicevuteAcquistoOlio", 2, d2016, ""},
                      {"RicevuteAcquistoOlive", 3, d2016, ""},
                      {"RicevuteFiscali", 5, d2016, ""},
                      {"RicevuteProduttori", 6, d2016, ""},
                      {"FattureVenditaOlio", 9, d2016, "Ricevuta"}},
                     7},
        CasoFamiglia{
            "RicevutaDiVenditaOlioContaPerLeRicevute",
            "2016/2017",
            false,
            Famiglia::Ricevuta,
            {{"RicevuteFiscali", 5, d2016, ""}, {"FattureVenditaOlio", 8, d2016, "Ricevuta"}},
            9},
        CasoFamiglia{
            "SecondoAnnoIgnoraIlPrimo",
            "2016/2017",
            true,
            Famiglia::Fattura,
            {{"FattureMolitura", 90, QDate(2016, 12, 15), ""}, {"FattureMolitura", 3, d2017, ""}},
            4},
        CasoFamiglia{
            "PrimoAnnoContaAncheIlSecondo",
            "2016/2017",
            false,
            Famiglia::Fattura,
            {{"FattureMolitura", 90, QDate(2016, 12, 15), ""}, {"FattureMolitura", 91, d2017, ""}},
            92},
        CasoFamiglia{"AnnoPrecedenteNonConta",
                     "2016/2017",
                     false,
                     Famiglia::DDT,
                     {{"DdtScarico", 300, QDate(2015, 12, 31), ""}},
                     1},
        CasoFamiglia{"OltreISediciBit",
                     "2016/2017",
                     false,
                     Famiglia::Ricevuta,
                     {{"RicevuteFiscali", 40000, d2016, ""}},
                     40001}),
    [](const ::testing::TestParamInfo<CasoFamiglia> &caso) {
        // GoogleTest accepts only letters, digits and underscores here and needs the names to be
        // unique, so a new case must have a `nome` that keeps to this.
        return std::string(caso.param.nome);
    });

TEST(Progressivi, DataInizioNumerazioneDalTipoDiNumeratore)
{
    ArchivioNumerazione a;
    // Each later call to `parametri` on the same archive takes the place of the settings before
    // it, so the checks below follow the latest call.
    a.parametri(QStringLiteral("2016/2017"), true, false);
    // The start date comes back as day/month/year text, not as a `QDate`.
    EXPECT_EQ(Progressivi::DataInizioNumerazione(a.db()), QStringLiteral("01/01/2017"));
    a.parametri(QStringLiteral("2016/2017"), false, false);
    EXPECT_EQ(Progressivi::DataInizioNumerazione(a.db()), QStringLiteral("01/01/2016"));
    EXPECT_FALSE(Progressivi::IsNumeratoreUnico(a.db()));
    // Only the last flag differs from the call before, which shows that unified numbering depends
    // on it and not on the season or the starting year.
    a.parametri(QStringLiteral("2016/2017"), false, true);
    EXPECT_TRUE(Progressivi::IsNumeratoreUnico(a.db()));
}

TEST(Progressivi, NumerazioneSeparataPropostaSullaPropriaTabella)
{
    ArchivioNumerazione a;
    a.parametri(QStringLiteral("2016/2017"), false, false);
    a.documento(QStringLiteral("DdtScarico"), 12, d2016);
    a.documento(QStringLiteral("DdtScaricoSansa"), 15, d2016, QStringLiteral("CS"));
    const auto &sansa =
        Progressivi::tabellaFamiglia(Famiglia::DDT, QStringLiteral("DdtScaricoSansa"));
    const auto &scarico = Progressivi::tabellaFamiglia(Famiglia::DDT, QStringLiteral("DdtScarico"));
    // With separate numbering each table is proposed one above its own highest number: 15 gives 16
    // here, and 12 gives 13 for DdtScarico, although both tables belong to the DDT family.
    EXPECT_EQ(Progressivi::proponi(a.db(), Famiglia::DDT, sansa), 16);
    EXPECT_EQ(Progressivi::proponi(a.db(), Famiglia::DDT, scarico), 13);
    a.parametri(QStringLiteral("2016/2017"), false, true);
    // The rows are unchanged, but unified numbering now looks at the whole family: its highest
    // number is the 15 in DdtScaricoSansa, so DdtScarico is proposed 16 instead of 13.
    EXPECT_EQ(Progressivi::proponi(a.db(), Famiglia::DDT, scarico), 16);
}

// Separate numbering of a table holding several kinds: each kind counts on its own rows.
TEST(Progressivi, NumerazioneSeparataPerTipo)
{
    ArchivioNumerazione a;
    a.parametri(QStringLiteral("2016/2017"), false, false);
    // The three numbers are far enough apart to show any mixing of kinds: a count over the whole
    // table would give 21 for each of them, instead of 4, 9 and 21.
    a.documento(QStringLiteral("FattureVenditaOlio"), 3, d2016, QStringLiteral("Fattura"));
    a.documento(QStringLiteral("FattureVenditaOlio"), 8, d2016, QStringLiteral("Ricevuta"));
    a.documento(QStringLiteral("FattureVenditaOlio"), 20, d2016, QStringLiteral("Corrispettivo"));
    const QString tabella = QStringLiteral("FattureVenditaOlio");
    EXPECT_EQ(Progressivi::proponi(a.db(), Famiglia::Fattura,
                                   Progressivi::tabellaFamiglia(Famiglia::Fattura, tabella)),
              4);
    EXPECT_EQ(Progressivi::proponi(a.db(), Famiglia::Ricevuta,
                                   Progressivi::tabellaFamiglia(Famiglia::Ricevuta, tabella)),
              9);
    // The takings documents have no `Famiglia` value, so their series is built from its own table
    // description and read with `prossimoNumero`. The date passed is the 1 January that these
    // settings give as the start of numbering.
    const auto corrispettivi = Progressivi::serieTabella(Progressivi::tabellaCorrispettivi());
    EXPECT_EQ(Progressivi::prossimoNumero(a.db(), corrispettivi, QDate(2016, 1, 1)), 21);
    // Unified numbering leaves the takings documents on their own.
    a.parametri(QStringLiteral("2016/2017"), false, true);
    // If the takings document numbered 20 joined either family, that family would give 21.
    EXPECT_EQ(Progressivi::ProgressivoFattura(a.db()), 4);
    EXPECT_EQ(Progressivi::ProgressivoRicevuta(a.db()), 9);
}

// A kind stored in another case, or not stored at all, counts where it counted before the kinds
// were read through an index: the highest number, a number looked for and the latest document
// of each series find such rows.
TEST(Progressivi, TipoInAltreMaiuscoleOMancanteContaComePrima)
{
    // One spelling of a kind in one table, with the family it has to count for.
    struct Caso
    {
        const char *nome;
        const char *tabella;
        Famiglia famiglia;
        const char *tipo; // as stored; empty: no kind
        qint32 numero;
    };
    // The numbers differ from case to case, so a wrong value in a failure also hints at the row it
    // came from.
    const Caso casi[] = {
        {"varie_minuscolo", "DocVarie", Famiglia::Fattura, "fattura", 30},
        {"varie_misto", "DocVarie", Famiglia::Fattura, "Fattura", 31},
        {"olio_maiuscolo", "FattureVenditaOlio", Famiglia::Fattura, "FATTURA", 32},
        {"olio_senza_tipo", "FattureVenditaOlio", Famiglia::Fattura, "", 33},
        {"varie_ddt_minuscolo", "DocVarie", Famiglia::DDT, "ddt", 34},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A new archive for each case, since several cases use the same table and a row left from
        // one would change the highest number of the next.
        ArchivioNumerazione a;
        a.parametri(QStringLiteral("2016/2017"), false, false);
        const QString tabella = QString::fromLatin1(c.tabella);
        // Another kind of the same table, with a higher number, never counts.
        a.documento(tabella, 90, d2016, QStringLiteral("Corrispettivo"));
        // In the invoice cases this row belongs to the series too, so it must lose to the later,
        // higher row under test. In the ddt case it is of another family and must not count at
        // all.
        a.documento(tabella, 5, d2016.addDays(-3), QStringLiteral("Fattura"));
        a.documento(tabella, c.numero, d2016, QString::fromLatin1(c.tipo));
        const Progressivi::TabellaSerie &t = Progressivi::tabellaFamiglia(c.famiglia, tabella);
        // For the first case the rows are 90 Corrispettivo, 5 Fattura and 30 fattura: 90 is left
        // out by its kind, 30 is the highest left, and 31 is proposed.
        EXPECT_EQ(Progressivi::proponi(a.db(), c.famiglia, t), c.numero + 1);
        const Progressivi::Serie serie = Progressivi::serieTabella(t);
        const auto chi = Progressivi::documentoConNumero(a.db(), serie, d2016, c.numero);
        // An ASSERT and not an EXPECT, because the next line dereferences the optional. It leaves
        // the whole test, so the remaining cases don't run after such a failure.
        ASSERT_TRUE(chi.has_value());
        EXPECT_EQ(chi->data, d2016);
        // Number 90 is in the table with the same date, so only the condition on the kind can keep
        // the lookup from finding it.
        EXPECT_FALSE(Progressivi::documentoConNumero(a.db(), serie, d2016, 90).has_value());
        const auto ultimo = Progressivi::ultimoDocumento(a.db(), serie, d2016);
        ASSERT_TRUE(ultimo.has_value());
        // Two rows share this day, and the one with the higher number is of another kind, so the
        // kind has to be applied before the highest number is chosen.
        EXPECT_EQ(ultimo->numero, c.numero);
        EXPECT_EQ(Progressivi::dataUltimoDocumento(a.db(), serie, d2016), d2016);
    }
}

// The series' latest document is the highest number of its latest day, whether its date is
// stored as a day or with its time, never a higher number of an earlier day nor a row of the
// next day.
TEST(Progressivi, UltimoDocumentoDelGiorno)
{
    ArchivioNumerazione a;
    a.parametri(QStringLiteral("2016/2017"), false, false);
    const QString tabella = QStringLiteral("FattureMolitura");
    // The highest number in the table, one day too early: choosing by number alone would return
    // 90.
    a.documento(tabella, 90, d2016.addDays(-1));
    a.documento(tabella, 4, d2016);
    // Inserted directly because `documento` is given a `QDate`, which can't carry a time of day.
    a.db().execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"NFattura\", \"Data\") "
                                  "VALUES (7, ?)"),
                   {d2016.toString(Qt::ISODate) + QStringLiteral(" 18:30:00")});
    const Progressivi::Serie serie =
        Progressivi::serieTabella(Progressivi::tabellaFamiglia(Famiglia::Fattura, tabella));
    const auto ultimo = Progressivi::ultimoDocumento(a.db(), serie, d2016.addDays(30));
    ASSERT_TRUE(ultimo.has_value());
    // Numbers 4 and 7 fall on the same day, one with a time and one without, and the higher wins.
    // The date returned is the plain day, with the time dropped.
    EXPECT_EQ(ultimo->numero, 7);
    EXPECT_EQ(ultimo->data, d2016);
    // A later day alone, its time stored, is the latest with its own number.
    a.db().execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"NFattura\", \"Data\") "
                                  "VALUES (2, ?)"),
                   {d2016.addDays(1).toString(Qt::ISODate) + QStringLiteral("T00:00:00")});
    const auto dopo = Progressivi::ultimoDocumento(a.db(), serie, d2016.addDays(30));
    ASSERT_TRUE(dopo.has_value());
    // Number 2 is lower than all the others in the table, so only its day can make it the latest.
    // Its time follows a T where the earlier row has a space, and both forms have to be read.
    EXPECT_EQ(dopo->numero, 2);
    EXPECT_EQ(dopo->data, d2016.addDays(1));
}

// A season that gives no numbering year is said where numbering reads it, before any
// statement runs, and nothing is stored.
TEST(Progressivi, CampagnaSenzaAnnoDiNumerazione)
{
    // The full text is compared, and it is the same whether the season is unusable, empty or has
    // no settings row.
    const QString atteso =
        QStringLiteral("Campagna olearia non valida: correggerla nei parametri di base.");
    struct Caso
    {
        const char *nome;
        const char *campagna; // nullptr: no settings row
        bool tipoNumeratore;
    };
    // The season 0000/0001 is tried with both starting years: `QDate` has no year 0, and year 1
    // has to be refused too.
    for (const Caso &c :
         {Caso{"0000/0001", "0000/0001", false}, Caso{"0000/0001 secondo anno", "0000/0001", true},
          Caso{"vuota", "", false}, Caso{"senza riga", nullptr, false}}) {
        SCOPED_TRACE(c.nome);
        ArchivioNumerazione a;
        // An empty season is not a null one: "" is stored as a season with no text, while nullptr
        // removes the settings row altogether.
        if (c.campagna)
            a.parametri(QString::fromLatin1(c.campagna), c.tipoNumeratore, false);
        else
            a.db().execute(QStringLiteral("DELETE FROM \"Parametri\""));
        const auto &tabella =
            Progressivi::tabellaFamiglia(Famiglia::DDT, QStringLiteral("DdtScarico"));
        // Runs one call that must be refused. If it returns normally, ADD_FAILURE records the
        // error and the next calls are still tried. An exception of another type isn't caught
        // here, so it ends the test as a failure.
        const auto rifiuta = [&](const std::function<void()> &f) {
            try {
                f();
                ADD_FAILURE() << "accettata";
            } catch (const AzioneRifiutata &e) {
                EXPECT_EQ(e.messaggio(), atteso);
            }
        };
        // The refusal is checked at each way in: the family's next number, the proposal for one
        // table, the start date itself and the storing of a document.
        rifiuta([&] { Progressivi::ProgressivoDDT(a.db()); });
        rifiuta([&] { Progressivi::proponi(a.db(), Famiglia::DDT, tabella); });
        rifiuta([&] { Progressivi::DataInizioNumerazione(a.db()); });
        rifiuta([&] {
            // The callback receives the number and stands for the writing of the row. It must not
            // be reached, because the numbering year has to be refused first.
            Progressivi::memorizza(a.db(), Progressivi::serieTabella(tabella),
                                   {QDate(2016, 11, 20), 1, true, false},
                                   [&](qint32) { ADD_FAILURE() << "scritto"; });
        });
        EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"DDTSCARICO\"")), 0);
        // The refusal must not leave a transaction open behind it, not even after the attempt to
        // store.
        EXPECT_FALSE(a.db().inTransaction());
    }
}

// A series read over every date of a table holding one kind has no condition at all: the
// statement then has no WHERE, never an empty one.
TEST(Progressivi, SerieSenzaCondizioni)
{
    ArchivioNumerazione a;
    // The date lies years before the other tests' seasons, so the row is found only if no start
    // date limits the search.
    a.documento(QStringLiteral("DdtScarico"), 12, QDate(2010, 3, 1));
    // With no settings row a numbering year can't be worked out, and the proposal below succeeds
    // only because a series over every date doesn't ask for one.
    a.db().execute(QStringLiteral("DELETE FROM \"Parametri\""));
    // Held by value, since the next step changes a member of the series.
    auto serie = Progressivi::serieTabella(
        Progressivi::tabellaFamiglia(Famiglia::DDT, QStringLiteral("DdtScarico")));
    // Removes the date condition. DdtScarico needs no condition on the kind either, so none is
    // left.
    serie.tutteLeDate = true;
    EXPECT_EQ(Progressivi::proponi(a.db(), serie), 13);
    // A null date is accepted as the start, since this series doesn't limit its rows by date.
    EXPECT_EQ(Progressivi::prossimoNumero(a.db(), serie, QDate()), 13);
    // The date given is twenty years after the document, yet number 12 is still found: the year of
    // the date doesn't narrow this series.
    ASSERT_TRUE(Progressivi::documentoConNumero(a.db(), serie, QDate(2030, 1, 1), 12));
    EXPECT_EQ(Progressivi::ultimoDocumento(a.db(), serie, QDate(2030, 1, 1))->numero, 12);
}

// The subject codes form one series shared by several tables, so the next code is one above the
// highest found in any of them.
TEST(Progressivi, CodiceSianSuQuattroTabelle)
{
    ArchivioNumerazione a;
    EXPECT_EQ(Progressivi::ProgressivoCodiceSian(a.db()), 1);
    a.db().execute(QStringLiteral(
        "INSERT INTO \"Produttori\" (\"Codice\", \"CodiceSoggettoSIAN\") VALUES (1, 5)"));
    a.db().execute(QStringLiteral(
        "INSERT INTO \"Fornitori\" (\"Codice\", \"CodiceSoggettoSIAN\") VALUES (1, 9)"));
    // Codes 5 and 9 sit in different tables and both rows have `Codice` 1: the result follows the
    // SIAN code, and the higher table wins with 9 + 1.
    EXPECT_EQ(Progressivi::ProgressivoCodiceSian(a.db()), 10);
    a.db().execute(QStringLiteral(
        "INSERT INTO \"Sansifici\" (\"Codice\", \"CodiceSoggettoSIAN\") VALUES (1, 40000)"));
    // A third table now holds the highest code, and a value above the signed 16-bit limit must not
    // wrap.
    EXPECT_EQ(Progressivi::ProgressivoCodiceSian(a.db()), 40001);
}

// `GetNuovoID` takes the transaction and not the database, so a caller has to open one before
// asking for an identifier.
TEST(DatabaseUtil, GetNuovoID)
{
    ArchivioNumerazione a;
    // Identifiers are drawn inside the write transaction that stores the row.
    db::Transaction tx(a.db());
    // An empty table starts at 1.
    EXPECT_EQ(DatabaseUtil::GetNuovoID(tx, QStringLiteral("RicevuteFiscali"), QStringLiteral("ID")),
              1);
    a.db().execute(QStringLiteral("INSERT INTO \"RicevuteFiscali\" (\"ID\") VALUES (41)"));
    // The row inserted after the first call is seen at once within the open transaction: 41 gives
    // 42, so the number isn't remembered from the earlier call.
    EXPECT_EQ(DatabaseUtil::GetNuovoID(tx, QStringLiteral("RicevuteFiscali"), QStringLiteral("ID")),
              42);
    a.db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (\"Codice\") VALUES (70000)"));
    // The table name contains a space, so the statement only works if the name is quoted. The
    // value 70000 is also beyond 65535, the unsigned 16-bit limit.
    EXPECT_EQ(
        DatabaseUtil::GetNuovoID(tx, QStringLiteral("Clienti Esterni"), QStringLiteral("Codice")),
        70001);
}

// Every table, number, date and kind field that the numbering names exists in the archive
// the program makes: a misspelt name would otherwise count nothing, or everything.
TEST(Progressivi, CampiDelleFamiglieNellArchivio)
{
    ArchivioNumerazione a;
    // Starts from the takings table, which the loop over the families doesn't reach.
    std::vector<Progressivi::TabellaSerie> tabelle{Progressivi::tabellaCorrispettivi()};
    // The families are listed by hand, so a new enumerator has to be added here for its tables to
    // be checked.
    for (auto f : {Famiglia::Autofattura, Famiglia::DDT, Famiglia::Fattura, Famiglia::Ricevuta,
                   Famiglia::RicevutaAcquisto})
        for (const auto &t : Progressivi::tabelleFamiglia(f))
            tabelle.push_back(t);
    for (const auto &t : tabelle) {
        QStringList campi;
        // Names are put in capitals on both sides, so a difference of case between the archive and
        // the numbering is not reported as a missing field.
        for (const auto &c : db::Schema::fields(a.db(), t.tabella))
            campi << c.name.toUpper();
        // No fields at all points to the table name itself, which is why it is checked before the
        // single fields.
        EXPECT_FALSE(campi.isEmpty()) << t.tabella.toStdString();
        for (const QString &campo : {t.campoNumero, t.campoData, t.campoTipo}) {
            // An empty name means that the table description has no such field, so there is
            // nothing to look up.
            if (!campo.isEmpty()) {
                EXPECT_TRUE(campi.contains(campo.toUpper()))
                    << t.tabella.toStdString() << "." << campo.toStdString();
            }
        }
        EXPECT_FALSE(t.descrizione.isEmpty());
    }
}

// The same table can serve several families, so the lookup takes both the family and the name, and
// the kinds it returns depend on the family.
TEST(Progressivi, TabellaDiUnaFamiglia)
{
    // The table name is given in small letters and must still match.
    EXPECT_EQ(
        Progressivi::tabellaFamiglia(Famiglia::Ricevuta, QStringLiteral("fatturevenditaolio")).tipi,
        QStringList{QStringLiteral("Ricevuta")});
    EXPECT_EQ(Progressivi::tabellaFamiglia(Famiglia::Fattura, QStringLiteral("DocVarie")).tipi,
              QStringList{QStringLiteral("FATTURA")});
    // FattureMolitura is a table of the numbering, but of the invoices: asking for it in the DDT
    // family throws instead of returning an empty or unrelated description.
    EXPECT_THROW(Progressivi::tabellaFamiglia(Famiglia::DDT, QStringLiteral("FattureMolitura")),
                 std::invalid_argument);
}

} // namespace
