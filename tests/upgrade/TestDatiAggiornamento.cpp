// The data parts of the steps on small fixtures: rows in the template archive before the chain
// runs, checked after it.
#include "foundation/Ambiente.h"
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "foundation/upgrade/Archivi.h"
#include "foundation/upgrade/SchemaArchivi.h"
#include "support/ArchivioProva.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace AggiornamentoDB;

namespace {

// Checks what the upgrade steps do to stored rows, not just to the schema. Each fixture test works
// on its own copy of the base archive through one open connection: it inserts rows, runs the chain
// on that connection, and reads the results back with plain SQL. Some tests stop the chain part
// way, so that rows can be written at an intermediate version, and then run it to the end. The
// tests that follow without the fixture create a base archive from nothing and check which
// campaign a date belongs to.
class DatiAggiornamento : public ::testing::Test
{
protected:
    void SetUp() override
    {
        percorso = prova.file(QStringLiteral("vecchio.tvr"));
        // A fatal failure here makes GoogleTest skip the test body, so no test goes on with a
        // missing archive.
        ASSERT_TRUE(QFile::copy(prova.archivioBase(), percorso));
        d = db::Database::open(percorso);
    }

    // Can be called twice in one test: the second call resumes from the version the archive
    // records. The assertion is fatal only to this helper, so after a failed upgrade the calling
    // test still runs its remaining checks.
    void aggiorna(int fino = Archivi::VersioneCorrente)
    {
        const auto r = AggiornaFrantoio(*d, {}, fino);
        ASSERT_TRUE(r.esito == Esito::Aggiornato || r.esito == Esito::GiaAggiornato)
            << r.messaggio.toStdString();
    }

    // A NULL comes back as a null QVariant, which toInt() turns into 0. Checks that must tell NULL
    // from 0 or from empty text use isNull() instead.
    QVariant valore(const QString &sql, const QVariantList &p = {}) { return d->scalar(sql, p); }

    ArchivioProva prova;
    QString percorso;
    // Declared after prova, so it is destroyed first and the fixture lets go of its connection
    // before the test archive's own cleanup.
    std::shared_ptr<db::Database> d;
};

} // namespace

TEST_F(DatiAggiornamento, ClassiDiQualitaECategorieDiOlio)
{
    aggiorna();
    QStringList classi;
    auto q = d->query(QStringLiteral("SELECT ID, Descrizione FROM QualitaOlive ORDER BY ID"));
    while (q.next())
        classi << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    EXPECT_EQ(classi, (QStringList{"1=A - Ottimo", "2=B - Buono", "3=C - Sufficiente",
                                   "4=D - Non accettabile"}));
    QStringList categorie;
    auto c = d->query(
        QStringLiteral("SELECT Id, Acronimo, Frantoio, Sansificio FROM CategorieOlio ORDER BY Id"));
    while (c.next())
        categorie << QStringLiteral("%1 %2 %3%4")
                         .arg(c.value(0).toInt())
                         .arg(c.value(1).toString())
                         .arg(c.value(2).toInt())
                         .arg(c.value(3).toInt());
    // The last two digits are Frantoio and Sansificio written together: "8 SAG 01" has Frantoio 0
    // and Sansificio 1. Id 4 is not in the list.
    EXPECT_EQ(categorie, (QStringList{"0 LAM 10", "1 VER 10", "2 EXT 10", "3 CLA 10", "5 OLI 00",
                                      "6 OLR 00", "7 SAN 00", "8 SAG 01", "9 SAR 00"}));
}

// A step run again (its version rewound) adds none of its seed rows a second time.
TEST_F(DatiAggiornamento, UnPassoRipetutoNonDuplicaLeRighe)
{
    aggiorna();
    // With the version back at 332, the second run repeats the later steps on tables that already
    // hold their seed rows. The counts must stay at the 4 classes and 9 categories of a single
    // run.
    d->execute(QStringLiteral("UPDATE VERSIONE SET Versione = '332'"));
    aggiorna();
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM QualitaOlive")).toInt(), 4);
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM CategorieOlio")).toInt(), 9);
}

TEST_F(DatiAggiornamento, ImpostazioniDellaStagione)
{
    // Stopping at 321 lets the switch and the producer be written before the remaining steps read
    // them, so the MF and ISTAT values checked below come from steps after 321.
    aggiorna(321);
    d->execute(QStringLiteral("UPDATE Parametri SET MolituraFreddo = 1"));
    // The town is in lower case while the Comuni table spells it 'ROMA', so the lookup of the code
    // has to ignore case.
    d->execute(QStringLiteral("INSERT INTO Produttori (Codice, Citta) VALUES (7, 'roma')"));
    aggiorna();
    EXPECT_EQ(valore(QStringLiteral("SELECT RigaSansaFTMolitura FROM Parametri")).toInt(), 1);
    EXPECT_EQ(valore(QStringLiteral("SELECT SianIncludiOlioLampante FROM Parametri")).toInt(), 1);
    EXPECT_EQ(valore(QStringLiteral("SELECT Sansificio FROM Parametri")).toInt(), 0);
    EXPECT_EQ(valore(QStringLiteral("SELECT PSF FROM Parametri")).toInt(), 0);
    // Producers take the season's cold-milling switch, and their ISTAT code from the town.
    EXPECT_EQ(valore(QStringLiteral("SELECT MF FROM Produttori WHERE Codice = 7")).toInt(), 1);
    // Compared as text because the code starts with a zero, which a number would lose.
    EXPECT_EQ(valore(QStringLiteral("SELECT ISTAT FROM Produttori WHERE Codice = 7")).toString(),
              QStringLiteral("058091"));
}

TEST_F(DatiAggiornamento, ParticelleCatastali)
{
    // These rows are written before the chain runs and give no AnniSpargimento; the third also
    // lacks an area, to show what a missing factor does to the total.
    d->execute(QStringLiteral("INSERT INTO Catasto (ID, Superficie, CAPASSORBIMENTO) VALUES "
                              "(1, 2, 50), (2, 3, 10), (3, NULL, 10)"));
    aggiorna(314);
    // Row 4 is written at version 314 with its own 3 years, which the later steps must keep
    // instead of resetting them to 1.
    d->execute(QStringLiteral("INSERT INTO Catasto (ID, Superficie, CAPASSORBIMENTO, "
                              "AnniSpargimento) VALUES (4, 1, 10, 3)"));
    aggiorna();
    QStringList righe;
    auto q = d->query(
        QStringLiteral("SELECT ID, AnniSpargimento, CapacitaTotale FROM Catasto ORDER BY ID"));
    while (q.next())
        righe << QStringLiteral("%1:%2:%3")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).isNull() ? QStringLiteral("null")
                                              : QString::number(q.value(2).toDouble()));
    // The total is area times absorption times years: row 1 gives 2 * 50 * 1 = 100, row 2 gives 3
    // * 10 * 1 = 30, row 4 gives 1 * 10 * 3 = 30. Row 3 has no area, so its total stays NULL.
    EXPECT_EQ(righe, (QStringList{"1:1:100", "2:1:30", "3:1:null", "4:3:30"}));
}

TEST_F(DatiAggiornamento, LottiEPesate)
{
    // One lot for each of the olive types 0, 1 and 2; the second has no IDPostura, to cover the
    // copy of an empty value.
    d->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, TipoOlive, IDPostura) VALUES "
                              "(1, 0, 5), (2, 1, NULL), (3, 2, 7)"));
    d->execute(QStringLiteral("INSERT INTO Movimenti_Carico (Nmovimento) VALUES (1)"));
    aggiorna();
    QStringList lotti;
    auto q = d->query(QStringLiteral("SELECT NMovimento, BIO, PSF, IDPosturaScarico, "
                                     "ConsumoGasolio, OraEntrata FROM Movimenti ORDER BY 1"));
    while (q.next())
        lotti << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toInt())
                     .arg(q.value(2).toInt())
                     .arg(q.value(3).toString())
                     .arg(q.value(4).toDouble())
                     .arg(q.value(5).toString());
    // Only type 1 becomes BIO = 1. IDPosturaScarico takes the old IDPostura, 5 and 7; for lot 2 it
    // is empty, which leaves the two spaces in a row in "2 1 0  0 00:00:00".
    EXPECT_EQ(lotti,
              (QStringList{"1 0 0 5 0 00:00:00", "2 1 0  0 00:00:00", "3 0 0 7 0 00:00:00"}));
    EXPECT_EQ(valore(QStringLiteral("SELECT Molito FROM Movimenti_Carico")).toInt(), 1);
    EXPECT_EQ(valore(QStringLiteral("SELECT Ora FROM Movimenti_Carico")).toString(),
              QStringLiteral("00:00:00"));
}

// The notes of the milling invoices become a memo field holding the same texts.
TEST_F(DatiAggiornamento, NoteDelleFattureDiMolitura)
{
    d->execute(QStringLiteral("INSERT INTO FattureMolitura (NFattura, Note) VALUES (1, 'consegna "
                              "a domicilio')"));
    aggiorna();
    EXPECT_EQ(valore(QStringLiteral("SELECT Note FROM FattureMolitura")).toString(),
              QStringLiteral("consegna a domicilio"));
    // No second notes field may remain beside Note once the texts are in place.
    EXPECT_FALSE(
        db::Schema::fieldExists(*d, QStringLiteral("FattureMolitura"), QStringLiteral("Note2")));
    // The text reads the same from a short text field or a memo, so the change of type has to be
    // checked in the schema.
    for (const auto &f : db::Schema::fields(*d, QStringLiteral("FattureMolitura")))
        if (f.name == QStringLiteral("Note")) {
            EXPECT_EQ(f.type, db::FieldType::Memo);
        }
}

TEST_F(DatiAggiornamento, DocumentiDiScaricoETrasferimenti)
{
    // Descrizione1 is filled from the oil type. The second document has none, and its description
    // must stay NULL rather than become empty text.
    d->execute(QStringLiteral("INSERT INTO DDTSCARICO (NDDT, \"Tipo Olio\") VALUES (1, "
                              "'EXTRAVERGINE'), (2, NULL)"));
    d->execute(QStringLiteral("INSERT INTO TrasferimentoOlio (ID) VALUES (1)"));
    d->execute(QStringLiteral("INSERT INTO FattureVenditaOlio (ID) VALUES (1)"));
    aggiorna();
    EXPECT_EQ(valore(QStringLiteral("SELECT Descrizione1 FROM DDTSCARICO WHERE NDDT = 1")),
              QVariant(QStringLiteral("EXTRAVERGINE")));
    EXPECT_TRUE(
        valore(QStringLiteral("SELECT Descrizione1 FROM DDTSCARICO WHERE NDDT = 2")).isNull());
    EXPECT_EQ(valore(QStringLiteral("SELECT TipoOlive FROM TrasferimentoOlio")).toInt(), 0);
    EXPECT_EQ(valore(QStringLiteral("SELECT TipoDoc FROM FattureVenditaOlio")).toString(),
              QStringLiteral("Fattura"));
}

TEST(ArchivioBase, ContieneIDatiDiUnNuovoFrantoio)
{
    CartellaProva cartella;
    // The clock is fixed so that the campaign written into the new archive, 2024/2025, does not
    // depend on the day the test runs.
    Ambiente::impostaOrologio([] { return QDateTime(QDate(2024, 10, 15), QTime(9, 0)); });
    const QString base = cartella.file(QStringLiteral("archivio.tvr"));
    Archivi::CreaArchivioBase(base);
    auto d = db::Database::open(base, db::Database::OpenMode::ReadOnly);
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT PWD FROM PWD")).toString(),
              QStringLiteral("q5087k64r"));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT STATOCAMPAGNA FROM Parametri")).toString(),
              QStringLiteral("APERTA"));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT CampagnaOlearia FROM Parametri")).toString(),
              QStringLiteral("2024/2025"));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM Comuni")).toInt(), 7904);
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT CodiceFiscale FROM Comuni WHERE Descrizione = "
                                       "'ROMA'"))
                  .toString(),
              QStringLiteral("H501"));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM Quantita_lavorazione")).toInt(), 366);
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM ContaKW")).toInt(), 1);
    // A new archive starts at the base version, from which the upgrade chain then takes it
    // forward.
    EXPECT_EQ(AggiornamentoDB::LeggiVersione(*d), SchemaArchivi::VersioneBase);
    // Created once: a second creation over it is refused and leaves it whole.
    EXPECT_THROW(Archivi::CreaArchivioBase(base), std::runtime_error);
}

TEST(ArchivioBase, CampagnaDellaData)
{
    // The campaign changes on 1 August: 31 July 2024 still falls in 2023/2024, the next day opens
    // 2024/2025. The turn of the year changes nothing, so 31 December 2024 and 10 January 2025
    // share one campaign.
    const struct
    {
        QDate data;
        const char *campagna;
    } casi[] = {{QDate(2024, 7, 31), "2023/2024"},
                {QDate(2024, 8, 1), "2024/2025"},
                {QDate(2025, 1, 10), "2024/2025"},
                {QDate(2024, 12, 31), "2024/2025"}};
    for (const auto &c : casi)
        EXPECT_EQ(Archivi::CampagnaDellaData(c.data), QString::fromUtf8(c.campagna))
            << c.data.toString(Qt::ISODate).toStdString();
}
