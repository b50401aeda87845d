// The export of the document list.
#include "support/CartellaProva.h"
#include "support/Golden.h"

#include "foundation/db/Database.h"
#include "invoicing/EsportazioneCSV.h"

#include <QFile>
#include <gtest/gtest.h>
#include <limits>

namespace {

class EsportazioneElenco : public ::testing::Test
{
protected:
    EsportazioneElenco()
        : db(db::Database::open(cartella.file(QStringLiteral("elenco.db")),
                                db::Database::OpenMode::Create))
    {
        db->executeScript(QStringLiteral(
            "CREATE TABLE Doc (NDoc INTEGER, Data DATETIME, Cliente VARCHAR(50), "
            "Totale DOUBLE, Note VARCHAR(50));"
            "INSERT INTO Doc VALUES (7, '2024-11-05', 'Rossi; Bianchi', 1234.5, NULL);"
            "INSERT INTO Doc VALUES (8, '2024-11-06 00:00:00', 'Oleificio \"Il Colle\"', 20, "
            "'prima riga\nseconda');"
            "INSERT INTO Doc VALUES (9, '2024-11-07', 'Società Agricola Né', 0.1, '');"));
    }
    QByteArray letto(const QString &percorso)
    {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    CartellaProva cartella;
    db::DatabasePtr db;
    const QString Sql = QStringLiteral(
        "SELECT NDoc AS \"N°Doc\", Data, Cliente, Totale, Note FROM Doc WHERE NDoc >= ? "
        "ORDER BY NDoc");
};

TEST(CampoCSV, RacchiudeSoloIValoriCheLoRichiedono)
{
    EXPECT_EQ(EsportazioneCSV::Campo(QStringLiteral("semplice")), QStringLiteral("semplice"));
    EXPECT_EQ(EsportazioneCSV::Campo(QStringLiteral("a;b")), QStringLiteral("\"a;b\""));
    EXPECT_EQ(EsportazioneCSV::Campo(QStringLiteral("il \"colle\"")),
              QStringLiteral("\"il \"\"colle\"\"\""));
    EXPECT_EQ(EsportazioneCSV::Campo(QStringLiteral("a\r\nb")), QStringLiteral("\"a\r\nb\""));
    EXPECT_EQ(EsportazioneCSV::Campo(QString()), QString());
}

// A line without trailing separator: values between ";", each quoted by Campo's rule.
TEST(CampoCSV, RigaSeparataSenzaSeparatoreFinale)
{
    EXPECT_EQ(EsportazioneCSV::RigaSeparata(
                  {QStringLiteral("1"), QString(), QStringLiteral("a;b"), QStringLiteral("Né")}),
              QByteArray("1;;\"a;b\";N\xe9\r\n"));
    EXPECT_EQ(EsportazioneCSV::RigaSeparata({}), QByteArray("\r\n"));
}

// Plain values with a decimal comma, dates day first, ";" after every value, CRLF, Windows-1252;
// a ";", a double quote and a line break each kept inside their value.
TEST_F(EsportazioneElenco, FileComeGolden)
{
    const QString percorso = cartella.file(QStringLiteral("torchivar.csv"));
    ASSERT_EQ(EsportazioneCSV::Scrivi(*db, Sql, {7}, percorso), QString());
    confrontaGolden(QStringLiteral("invoicing/golden/elenco_documenti.csv"), letto(percorso));
}

TEST_F(EsportazioneElenco, ElencoVuotoScriveLaSolaIntestazione)
{
    const QString percorso = cartella.file(QStringLiteral("vuoto.csv"));
    ASSERT_EQ(EsportazioneCSV::Scrivi(*db, Sql, {100}, percorso), QString());
    EXPECT_EQ(letto(percorso), QByteArray("N\xb0"
                                          "Doc;Data;Cliente;Totale;Note;\r\n"));
}

// A list of many rows, written a block at a time, is byte for byte its heading and each row's
// line: nothing lost, doubled or cut where one block ends and the next begins, the last block
// included.
TEST_F(EsportazioneElenco, MolteRigheComeRigaPerRiga)
{
    db::Transaction tx(*db);
    for (int i = 10; i < 6010; ++i)
        db->execute(QStringLiteral("INSERT INTO Doc VALUES (?, '2024-11-08', ?, ?, ?)"),
                    {i, QStringLiteral("Società n. %1").arg(i), i * 0.25,
                     i % 7 == 0 ? QVariant(QStringLiteral("nota; \"%1\"").arg(i)) : QVariant()});
    tx.commit();
    const QString percorso = cartella.file(QStringLiteral("molte.csv"));
    ASSERT_EQ(EsportazioneCSV::Scrivi(*db, Sql, {7}, percorso), QString());

    // The golden file's heading and three rows, then a line for each row added.
    QByteArray atteso = letto(QStringLiteral(TORCHIVAR_TEST_DATA_DIR) +
                              QStringLiteral("/invoicing/golden/elenco_documenti.csv"));
    ASSERT_FALSE(atteso.isEmpty());
    for (int i = 10; i < 6010; ++i)
        atteso += EsportazioneCSV::Riga(
            {QString::number(i), QStringLiteral("08/11/2024"),
             QStringLiteral("Società n. %1").arg(i),
             QString::number(i * 0.25).replace(QLatin1Char('.'), QLatin1Char(',')),
             i % 7 == 0 ? QStringLiteral("nota; \"%1\"").arg(i) : QString()});
    const QByteArray scritto = letto(percorso);
    EXPECT_GT(scritto.size(), 200000);
    EXPECT_TRUE(scritto == atteso) << "lunghezza " << scritto.size() << " attesa " << atteso.size();
}

// Each value as the file holds it, whatever way it is read: integers to the lowest, archive dates
// only in a date field and only when they are days of the calendar, texts of plain characters as
// they are, and the values next to them (a time of day, a tab, a character outside ASCII, an
// empty text) as the general rule writes them.
TEST_F(EsportazioneElenco, ValoriComeLiScriveLaRegola)
{
    db->executeScript(QStringLiteral("CREATE TABLE Valori (Ordine INTEGER, Numero INTEGER, Giorno "
                                     "DATETIME, Testo VARCHAR(50))"));
    struct Caso
    {
        QVariant numero, giorno, testo;
        const char *riga;
    };
    const Caso casi[] = {
        {0, QStringLiteral("2024-02-29"), QStringLiteral("2024-02-29"), "0;29/02/2024;2024-02-29;"},
        {-42, QStringLiteral("2024-02-30"), QStringLiteral("a\tb"), "-42;2024-02-30;a\tb;"},
        {std::numeric_limits<qint64>::min(), QStringLiteral("2024-11-06 08:30:00"),
         QStringLiteral("Né"), "-9223372036854775808;06/11/2024 08:30:00;N\xe9;"},
        {std::numeric_limits<qint64>::max(), QStringLiteral("2024-1-06"), QString(),
         "9223372036854775807;2024-1-06;;"},
        {QVariant(), 20241106, QStringLiteral("x~ z"), ";20241106;x~ z;"},
        {7, QStringLiteral("2024-11-O6"), QStringLiteral("a;b"), "7;2024-11-O6;\"a;b\";"},
    };
    QByteArray atteso("Numero;Giorno;Testo;\r\n");
    int ordine = 0;
    for (const Caso &c : casi) {
        db->execute(QStringLiteral("INSERT INTO Valori VALUES (?, ?, ?, ?)"),
                    {ordine++, c.numero, c.giorno, c.testo});
        atteso += QByteArray(c.riga) + "\r\n";
    }
    const QString percorso = cartella.file(QStringLiteral("valori.csv"));
    ASSERT_EQ(EsportazioneCSV::Scrivi(
                  *db, QStringLiteral("SELECT Numero, Giorno, Testo FROM Valori ORDER BY Ordine"),
                  {}, percorso),
              QString());
    EXPECT_EQ(letto(percorso), atteso);
}

// A failure leaves no half file: a file already there stays as it was.
TEST_F(EsportazioneElenco, UnErroreNonLasciaMezzoFile)
{
    const QString percorso = cartella.file(QStringLiteral("esistente.csv"));
    {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vecchio");
    }
    EXPECT_NE(EsportazioneCSV::Scrivi(*db, QStringLiteral("SELECT Manca FROM Doc"), {}, percorso),
              QString());
    EXPECT_EQ(letto(percorso), QByteArray("vecchio"));
    EXPECT_NE(EsportazioneCSV::Scrivi(*db, Sql, {7},
                                      cartella.file(QStringLiteral("manca/cartella/x.csv"))),
              QString());
    EXPECT_FALSE(QFile::exists(cartella.file(QStringLiteral("manca/cartella/x.csv"))));
}

} // namespace
