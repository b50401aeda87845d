// The counters of the settings window on a season archive: the latest document of each family
// by date and then by number, the kinds kept apart, the registry counts and the weighing slip.
#include "support/ArchivioProva.h"

#include "foundation/db/Database.h"
#include "shell/ProgressiviDocumenti.h"

#include <gtest/gtest.h>

namespace {

// Checks the figures that MostraProgressivi computes from a season archive and returns as texts
// keyed by box name. Each test gets its own archive, opened in SetUp, inserts rows by plain SQL
// and reads single boxes through figura. The rows are chosen so that a wrong rule, such as taking
// the highest number or mixing two kinds, would give a different figure.
class Progressivi : public ::testing::Test
{
protected:
    void SetUp() override { db = db::Database::open(archivio.archivioCampagna()); }

    // Computes all the figures anew at each call, so rows inserted between two calls are taken
    // into account. A box name that is not in the result gives an empty text, which fails the
    // comparison.
    QString figura(const char *casella)
    {
        return ProgressiviDocumenti::MostraProgressivi(*db).value(QString::fromLatin1(casella));
    }

    // Declared before db, so it is destroyed after it: the connection is released while the
    // archive still exists.
    ArchivioProva archivio;
    db::DatabasePtr db;
};

TEST_F(Progressivi, ArchivioVuoto)
{
    const auto cifre = ProgressiviDocumenti::MostraProgressivi(*db);
    // These boxes show the next number to use, so a family without documents starts at 1, while
    // the plain counts below start at 0.
    for (const char *famiglia :
         {"TxtProgDDTScaricoOlio", "TxtProgDDTVenditaOLio", "TxtProgDDTScaricoSansa",
          "TxtProgDDTRestituzioneSansa", "TxtProgDDTScaricoAcqua", "TxtProgDDTVarie",
          "TxtProgFattureMolitura", "TxtProgFattureVenditaOlio", "TxtProgFatturaSansa",
          "TxtProgFattureVarie", "TxtProgAutoAcquistoOlive", "TxtProgAutoAcquistoOlio",
          "TxtProgAutoCessioneSansa", "TxtProgAutofattureVarie", "TxtProgRicevuteAcquistoOlive",
          "TxtProgRicevuteAcquistoOlio", "TxtProgRicevuteFiscali", "TxtProgRicevuteProduttori"})
        EXPECT_EQ(cifre.value(QString::fromLatin1(famiglia)), QStringLiteral("1")) << famiglia;
    for (const char *conteggio :
         {"TxtProgProduttori", "TxtProgSansifici", "TxtProgClientiEsterni", "TxtProgMovimenti"})
        EXPECT_EQ(cifre.value(QString::fromLatin1(conteggio)), QStringLiteral("0")) << conteggio;
    // A starting value, not a last number plus one: once there are weighings, this box shows the
    // last number itself.
    EXPECT_EQ(cifre.value(QStringLiteral("TxtProgPesata")), QStringLiteral("1"));
    // 18 families, 4 counts and the weighing slip make 23, so a box added or dropped without a
    // check here fails the test.
    EXPECT_EQ(cifre.size(), 23);
}

TEST_F(Progressivi, IlPiuRecentePerDataNonIlNumeroPiuAlto)
{
    // Number 3 has the later date, so the next is 3 + 1 = 4. Taking the highest number would give
    // 8.
    db->execute("INSERT INTO DDTSCARICO (NDDT, Data) VALUES (7, '2016-11-10'), (3, '2016-11-12')");
    EXPECT_EQ(figura("TxtProgDDTScaricoOlio"), QStringLiteral("4"));
    // On one date, the higher number.
    db->execute("INSERT INTO FattureMolitura (NFattura, Data) VALUES (5, '2016-11-12'), "
                "(6, '2016-11-12'), (2, '2016-11-01')");
    EXPECT_EQ(figura("TxtProgFattureMolitura"), QStringLiteral("7"));
}

TEST_F(Progressivi, CausaliDellaSansaTenuteDistinte)
{
    // RP has a counter of its own: 4 + 1 = 5. CS, AU and CE share the other, where 12 is the
    // latest: 12 + 1 = 13. Mixed together, the later date of the RP row would make both boxes 5.
    // XX belongs to neither, though its date is the latest of all; if counted, it would give 41.
    db->execute("INSERT INTO DDTScaricoSansa (NDDT, Data, CausaleScarico) VALUES "
                "(4, '2016-11-20', 'RP'), (10, '2016-11-10', 'CS'), (11, '2016-11-11', 'AU'), "
                "(12, '2016-11-12', 'CE'), (40, '2016-12-01', 'XX')");
    EXPECT_EQ(figura("TxtProgDDTRestituzioneSansa"), QStringLiteral("5"));
    EXPECT_EQ(figura("TxtProgDDTScaricoSansa"), QStringLiteral("13"));
}

TEST_F(Progressivi, TipiDeiDocumentiVari)
{
    // One table holds three series, told apart by TipoDoc: 8 gives 9, 3 gives 4 and 20 gives 21,
    // whatever the dates of the other kinds.
    db->execute("INSERT INTO DocVarie (NDoc, DataDoc, TipoDoc) VALUES (8, '2016-11-10', "
                "'FATTURA'), (3, '2016-11-10', 'AUTOFATTURA'), (20, '2016-11-11', 'DDT')");
    db->execute("INSERT INTO FattureMolitura (NFattura, Data) VALUES (2, '2016-11-01')");
    EXPECT_EQ(figura("TxtProgFattureVarie"), QStringLiteral("9"));
    EXPECT_EQ(figura("TxtProgAutofattureVarie"), QStringLiteral("4"));
    EXPECT_EQ(figura("TxtProgDDTVarie"), QStringLiteral("21"));
    // A miscellaneous invoice is no milling invoice.
    EXPECT_EQ(figura("TxtProgFattureMolitura"), QStringLiteral("3"));
    // Only self-invoices count among the purchase documents.
    db->execute("INSERT INTO DocAcquistoOlive (NDoc, DataDoc, TipoDoc) VALUES (30, '2016-11-20', "
                "'FATTURA'), (6, '2016-11-02', 'AUTOFATTURA')");
    // The invoice numbered 30 is later but is passed over, so the figure is 6 + 1 = 7 and not 31.
    EXPECT_EQ(figura("TxtProgAutoAcquistoOlive"), QStringLiteral("7"));
}

TEST_F(Progressivi, ConteggiDelleSchedeConCodice)
{
    // A code of 0 counts and a missing one does not, so FRANTOIO and ROSSI make 2.
    db->execute("INSERT INTO Produttori (Codice, Cognome) VALUES (0, 'FRANTOIO'), (1, 'ROSSI'), "
                "(NULL, 'SENZA CODICE')");
    // A movement counts by its ClienteID: the second row has a date but no customer, and is left
    // out.
    db->execute("INSERT INTO Movimenti (ClienteID, \"Data Entrata\") VALUES (1, '2016-11-01'), "
                "(NULL, '2016-11-02')");
    EXPECT_EQ(figura("TxtProgProduttori"), QStringLiteral("2"));
    EXPECT_EQ(figura("TxtProgMovimenti"), QStringLiteral("1"));
}

TEST_F(Progressivi, ScontrinoDellUltimaPesata)
{
    // Number 40 is higher but one day older, so the date decides and 15 is shown.
    db->execute("INSERT INTO Movimenti (\"Numero Pesata\", \"Data Entrata\") VALUES "
                "(15, '2016-11-10'), (40, '2016-11-09')");
    // The number itself, not one more.
    EXPECT_EQ(figura("TxtProgPesata"), QStringLiteral("15"));
    // Within one date the weighing numbers order as numbers: 10 comes after 9.
    db->execute("INSERT INTO Movimenti (\"Numero Pesata\", \"Data Entrata\") VALUES "
                "(9, '2016-11-11'), (10, '2016-11-11')");
    // Ordered as text, "9" would come after "10" and the box would show 9. The new rows also
    // replace 15, being one day later.
    EXPECT_EQ(figura("TxtProgPesata"), QStringLiteral("10"));
}

} // namespace
