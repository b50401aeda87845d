// An archive that already records the current version gets, when it is opened, the tables,
// fields and indexes that the current version declares and it lacks, and nothing else changes.
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "foundation/upgrade/SchemaArchivi.h"
#include "support/ArchivioProva.h"
#include "support/PianoQuery.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace AggiornamentoDB;

namespace {

QByteArray contenuto(const QString &percorso)
{
    QFile f(percorso);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

bool esisteIndice(db::Database &d, const QString &nome)
{
    return d.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                                   "name = ?"),
                    {nome})
               .toInt() == 1;
}

// Whether index `nome` of `tabella` is unique (false also when it is missing).
bool indiceUnico(db::Database &d, const QString &tabella, const QString &nome)
{
    return d.scalar(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"),
                    {tabella, nome})
               .toInt() == 1;
}

// Every row of every table, each value as SQLite quotes it (type and value exactly), over the
// fields each table has now: comparing two of these says whether a change touched any data.
std::map<QString, QStringList> dati(db::Database &d)
{
    std::map<QString, QStringList> tabelle;
    for (const QString &t : db::Schema::tables(d)) {
        QStringList colonne;
        for (const auto &f : db::Schema::fields(d, t))
            colonne << QStringLiteral("quote(%1)").arg(db::Database::quoteIdentifier(f.name));
        auto righe = d.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                 .arg(colonne.join(QStringLiteral(" || '|' || ")),
                                      db::Database::quoteIdentifier(t)));
        QStringList testo;
        while (righe.next())
            testo << righe.value(0).toString();
        tabelle[t.toLower()] = testo;
    }
    return tabelle;
}

// An archive made by an earlier build of the program: at the current version, with data, but
// without a field, an index and a work table that this build declares.
class ArchivioDiUnaVersionePrecedente : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto d = db::Database::open(prova.archivioCampagna());
        d->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (7, "
                                  "'ROSSI', 'ANNA')"));
        d->execute(QStringLiteral("INSERT INTO Movimenti (ClienteID, \"Numero Pesata\", "
                                  "\"Kg Olive\", \"Data Entrata\") VALUES (7, 12, 1520.5, ?)"),
                   {QStringLiteral("2024-10-21")});
        d->execute(QStringLiteral("UPDATE Parametri SET ResaMin = 11.5"));
        db::Schema::dropField(*d, QStringLiteral("Parametri"), QStringLiteral("NCOPIEStampa"));
        d->execute(QStringLiteral("DROP INDEX IX_Movimenti_ClienteID"));
        db::Schema::dropTable(*d, QStringLiteral("ProspettoForProd"));
        prima = dati(*d);
    }

    ArchivioProva prova;
    std::map<QString, QStringList> prima;
};

TEST_F(ArchivioDiUnaVersionePrecedente, AllAperturaRiceveCampoIndiceETabellaSenzaAltroCambiare)
{
    const auto r = AggiornaFrantoio(prova.archivioCampagna());
    ASSERT_EQ(r.esito, Esito::GiaAggiornato) << r.messaggio.toStdString();
    EXPECT_TRUE(r.completato);
    EXPECT_TRUE(r.note.isEmpty());
    EXPECT_EQ(r.versioneFinale, Archivi::VersioneCorrente);

    auto d = db::Database::open(prova.archivioCampagna(), db::Database::OpenMode::ReadOnly);
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT Versione FROM VERSIONE")).toString(),
              QStringLiteral("443"));
    EXPECT_TRUE(
        db::Schema::fieldExists(*d, QStringLiteral("Parametri"), QStringLiteral("NCOPIEStampa")));
    EXPECT_TRUE(esisteIndice(*d, QStringLiteral("IX_Movimenti_ClienteID")));
    const auto prospetto = std::find_if(
        SchemaArchivi::TabelleCampagna443().begin(), SchemaArchivi::TabelleCampagna443().end(),
        [](const auto &t) { return t.nome == QStringLiteral("ProspettoForProd"); });
    ASSERT_NE(prospetto, SchemaArchivi::TabelleCampagna443().end());
    EXPECT_EQ(db::Schema::fields(*d, QStringLiteral("ProspettoForProd")).size(),
              prospetto->campi.size());
    EXPECT_EQ(d->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));

    // The data as they were; the new field reads empty and the new table has no rows.
    auto dopo = dati(*d);
    EXPECT_TRUE(dopo[QStringLiteral("prospettoforprod")].isEmpty());
    dopo.erase(QStringLiteral("prospettoforprod"));
    const QString parametri = dopo[QStringLiteral("parametri")].value(0);
    ASSERT_TRUE(parametri.endsWith(QStringLiteral("|NULL")));
    dopo[QStringLiteral("parametri")] = QStringList{parametri.chopped(5)};
    EXPECT_EQ(dopo, prima);
}

// Done once: the next opening only reads the schema and leaves the file as it is.
TEST_F(ArchivioDiUnaVersionePrecedente, UnaVoltaCompletatoNonVieneRiscritto)
{
    ASSERT_TRUE(AggiornaFrantoio(prova.archivioCampagna()).completato);
    const QByteArray completato = contenuto(prova.archivioCampagna());
    const auto r = AggiornaFrantoio(prova.archivioCampagna());
    EXPECT_EQ(r.esito, Esito::GiaAggiornato);
    EXPECT_FALSE(r.completato);
    EXPECT_EQ(contenuto(prova.archivioCampagna()), completato);
}

// Another workstation is writing: the schema reads, but nothing can be added, and the archive is
// not opened.
TEST_F(ArchivioDiUnaVersionePrecedente, InUsoDaUnAltraPostazioneNonSiApre)
{
    auto altra = db::Database::open(prova.archivioCampagna());
    altra->begin(db::Database::TransactionMode::Immediate);
    const auto r = AggiornaFrantoio(prova.archivioCampagna(), {}, Archivi::VersioneCorrente, 50);
    altra->rollback();
    EXPECT_EQ(r.esito, Esito::Occupato);
    EXPECT_FALSE(db::Schema::fieldExists(*altra, QStringLiteral("Parametri"),
                                         QStringLiteral("NCOPIEStampa")));
}

// An archive completed by an earlier build, whose declarations named two indexes of the
// waste-water documents alike: it holds the one on the date alone, and gains the one on date and
// number, which the latest document's number is read through without sorting.
TEST(IndiceDelleAcqueReflue, LArchivioCheNeHaUnoSoloRiceveLAltroAllApertura)
{
    ArchivioProva prova;
    {
        auto d = db::Database::open(prova.archivioCampagna());
        d->execute(QStringLiteral("DROP INDEX IX_DDTScaricoAcqueReflue_DataNDDT"));
        d->execute(QStringLiteral("INSERT INTO DDTScaricoAcqueReflue (NDDT, Data) VALUES (4, ?), "
                                  "(5, ?)"),
                   {QStringLiteral("2024-11-02"), QStringLiteral("2024-11-02")});
    }
    const auto r = AggiornaFrantoio(prova.archivioCampagna());
    ASSERT_EQ(r.esito, Esito::GiaAggiornato) << r.messaggio.toStdString();
    EXPECT_TRUE(r.completato);

    auto d = db::Database::open(prova.archivioCampagna(), db::Database::OpenMode::ReadOnly);
    auto campi = [&](const QString &indice) {
        QStringList c;
        auto righe = d->query(
            QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {indice});
        while (righe.next())
            c << righe.value(0).toString();
        return c;
    };
    EXPECT_EQ(campi(QStringLiteral("IX_DDTScaricoAcqueReflue_Data")),
              QStringList{QStringLiteral("Data")});
    EXPECT_EQ(campi(QStringLiteral("IX_DDTScaricoAcqueReflue_DataNDDT")),
              (QStringList{QStringLiteral("Data"), QStringLiteral("NDDT")}));
    const QString ultimo = QStringLiteral(
        "SELECT NDDT FROM DDTScaricoAcqueReflue ORDER BY Data DESC, NDDT DESC LIMIT 1");
    EXPECT_EQ(d->scalar(ultimo).toInt(), 5);
    const QStringList piano = pianoQuery(*d, ultimo);
    EXPECT_FALSE(piano.join(QLatin1Char('\n')).contains(QStringLiteral("TEMP B-TREE")))
        << piano.join(QLatin1Char('\n')).toStdString();
}

// Indexes that the rows of an archive may already break.
class IndiceUnico : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d = db::Database::open(prova.archivioCampagna());
        d->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, CF) VALUES (1, "
                                  "'ROSSI', NULL), (2, 'VERDI', NULL), (2, 'BIANCHI', 'BNC')"));
    }

    Risultato completa() { return CompletaVersioneCorrente(*d, {}, indici); }

    ArchivioProva prova;
    db::DatabasePtr d;
    const std::vector<SchemaArchivi::DefIndice> indici = {
        {"IX_Prova_Codice", "Produttori", {"Codice"}, true},
        // Two rows without a fiscal code do not clash.
        {"IX_Prova_CF", "Produttori", {"CF"}, true},
    };
};

TEST_F(IndiceUnico, RigheDoppieDannoUnIndiceSempliceEUnaNota)
{
    const auto r = completa();
    ASSERT_EQ(r.esito, Esito::GiaAggiornato) << r.messaggio.toStdString();
    EXPECT_TRUE(r.completato);
    ASSERT_EQ(r.note.size(), 1);
    EXPECT_TRUE(r.note[0].contains(QStringLiteral("IX_Prova_Codice")));
    EXPECT_TRUE(r.note[0].contains(QStringLiteral("Produttori")));
    EXPECT_TRUE(esisteIndice(*d, QStringLiteral("IX_Prova_Codice")));
    EXPECT_FALSE(indiceUnico(*d, QStringLiteral("Produttori"), QStringLiteral("IX_Prova_Codice")));
    EXPECT_TRUE(indiceUnico(*d, QStringLiteral("Produttori"), QStringLiteral("IX_Prova_CF")));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM Produttori")).toInt(), 3);
    // The unique one refuses a clash; the plain one does not.
    EXPECT_THROW(d->execute(QStringLiteral("INSERT INTO Produttori (Codice, CF) VALUES (9, "
                                           "'bnc')")),
                 db::DbError);
    d->execute(QStringLiteral("INSERT INTO Produttori (Codice) VALUES (1)"));
}

// Once the duplicates are corrected, the next opening makes the index unique, and says nothing.
TEST_F(IndiceUnico, CorrettiIDoppioniDiventaUnico)
{
    ASSERT_EQ(completa().note.size(), 1);
    d->execute(QStringLiteral("UPDATE Produttori SET Codice = 3 WHERE Cognome = 'BIANCHI'"));
    const auto r = completa();
    EXPECT_TRUE(r.completato);
    EXPECT_TRUE(r.note.isEmpty());
    EXPECT_TRUE(indiceUnico(*d, QStringLiteral("Produttori"), QStringLiteral("IX_Prova_Codice")));
    EXPECT_FALSE(completa().completato);
}

// A failure leaves the archive as it was and is told like a failed upgrade.
TEST_F(IndiceUnico, UnErroreAnnullaTuttoEDiceCheLArchivioNonSiApre)
{
    const std::vector<SchemaArchivi::DefIndice> errati = {
        {"IX_Prova_CF", "Produttori", {"CF"}, true},
        {"IX_Prova_Inesistente", "Produttori", {"CampoInesistente"}},
    };
    const auto r = CompletaVersioneCorrente(*d, {}, errati);
    EXPECT_EQ(r.esito, Esito::Fallito);
    EXPECT_TRUE(r.messaggio.contains(QStringLiteral("non verrà aperto")))
        << r.messaggio.toStdString();
    EXPECT_FALSE(esisteIndice(*d, QStringLiteral("IX_Prova_CF")));
    EXPECT_FALSE(d->inTransaction());
}

} // namespace
