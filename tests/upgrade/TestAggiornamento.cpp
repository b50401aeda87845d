// The upgrade chain as a whole: the schema it reaches, from the template and from archives
// stopped part way, and how it refuses archives it must not touch.
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "foundation/upgrade/Archivi.h"
#include "foundation/upgrade/GiacenzeLotti.h"
#include "foundation/upgrade/PassiAggiornamento.h"
#include "foundation/upgrade/SchemaArchivi.h"
#include "foundation/upgrade/ui/FrmAggiornamento.h"
#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"

#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

using namespace AggiornamentoDB;

namespace {

// Every table as "NAME: field type size, ..." in upper case, for comparing two archives.
std::map<QString, QStringList> descrivi(db::Database &d)
{
    std::map<QString, QStringList> tabelle;
    for (const QString &t : db::Schema::tables(d)) {
        QStringList campi;
        for (const auto &f : db::Schema::fields(d, t))
            campi << QStringLiteral("%1 %2 %3")
                         .arg(f.name.toUpper())
                         .arg(static_cast<int>(f.type))
                         .arg(f.size);
        tabelle[t.toUpper()] = campi;
    }
    return tabelle;
}

void impostaVersione(const QString &percorso, const QString &versione)
{
    auto d = db::Database::open(percorso);
    d->execute(QStringLiteral("UPDATE VERSIONE SET Versione = ?"), {versione});
}

QByteArray contenuto(const QString &percorso)
{
    QFile f(percorso);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(Aggiornamento, IlModelloRaggiungeLoSchemaDichiaratoDella443)
{
    ArchivioProva prova;
    auto d = db::Database::open(prova.archivioCampagna(), db::Database::OpenMode::ReadOnly);
    EXPECT_EQ(LeggiVersione(*d), 443);
    for (const auto &tabella : SchemaArchivi::TabelleCampagna443()) {
        SCOPED_TRACE(tabella.nome.toStdString());
        ASSERT_TRUE(db::Schema::tableExists(*d, tabella.nome));
        const auto campi = db::Schema::fields(*d, tabella.nome);
        EXPECT_EQ(campi.size(), tabella.campi.size());
        for (const auto &atteso : tabella.campi) {
            const auto trovato = std::find_if(campi.begin(), campi.end(), [&](const auto &f) {
                return f.name.compare(atteso.name, Qt::CaseInsensitive) == 0;
            });
            ASSERT_NE(trovato, campi.end()) << atteso.name.toStdString();
            EXPECT_EQ(trovato->type, atteso.type) << atteso.name.toStdString();
            if (atteso.type == db::FieldType::Text) {
                EXPECT_EQ(trovato->size, atteso.size > 0 ? atteso.size : 255)
                    << atteso.name.toStdString();
            }
        }
    }
    // Nothing beyond the declared tables but those of the base archive itself, the lots'
    // running figures and the third-party register's archive totals.
    EXPECT_TRUE(db::Schema::tableExists(*d, QStringLiteral("TotaliRegistroCTerzi")));
    const int attese = static_cast<int>(SchemaArchivi::TabelleCampagna443().size() +
                                        SchemaArchivi::TabelleArchivioBase().size() +
                                        GiacenzeLotti::Tabelle().size() + 1);
    EXPECT_EQ(db::Schema::tables(*d).size(), attese);
}

// Each declared index is in the template under its name and on its own fields: a name declared
// twice would leave one of the two never made.
TEST(Aggiornamento, IlModelloHaGliIndiciDiRicerca)
{
    ArchivioProva prova;
    auto d = db::Database::open(prova.archivioCampagna(), db::Database::OpenMode::ReadOnly);
    for (const auto &indice : SchemaArchivi::Indici443()) {
        SCOPED_TRACE(indice.nome.toStdString());
        EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                           "'index' AND name = ?"),
                            {indice.nome})
                      .toInt(),
                  1);
        QStringList campi;
        auto righe = d->query(
            QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {indice.nome});
        while (righe.next())
            campi << righe.value(0).toString().toLower();
        // A key made of the kind field, or computed from the row, is an expression, which has
        // no field name.
        QStringList dichiarati;
        if (!indice.campoTipo.isEmpty())
            dichiarati << QString();
        for (qsizetype i = 0; i < indice.espressioni.size(); ++i)
            dichiarati << QString();
        for (const QString &c : indice.campi)
            dichiarati << c.toLower();
        EXPECT_EQ(campi, dichiarati);
    }
}

// Index names are one namespace in an archive (which holds the base archive's tables too), and
// SQLite compares them without regard to case.
TEST(Aggiornamento, OgniIndiceDichiaratoHaUnNomeSuo)
{
    QStringList nomi;
    for (const auto *elenco : {&SchemaArchivi::Indici443(), &SchemaArchivi::IndiciArchivioBase()})
        for (const auto &indice : *elenco) {
            EXPECT_FALSE(nomi.contains(indice.nome.toLower())) << indice.nome.toStdString();
            nomi << indice.nome.toLower();
        }
}

class AggiornamentoDaVersione : public ::testing::TestWithParam<int>
{
};

// An archive left at an intermediate version by an older program ends exactly where a straight
// run from the template ends.
TEST_P(AggiornamentoDaVersione, RaggiungeLoStessoSchema)
{
    ArchivioProva prova;
    const QString parziale = prova.file(QStringLiteral("parziale.tvr"));
    ASSERT_TRUE(QFile::copy(prova.archivioBase(), parziale));
    const auto primo = AggiornaFrantoio(parziale, {}, GetParam());
    ASSERT_EQ(primo.esito, Esito::Aggiornato) << primo.messaggio.toStdString();
    // The archive records the last step at or below the target (no step is numbered 345).
    int ultimo = 0;
    for (const auto &passo : PassiAggiornamento::PassiSchema())
        if (passo.versione <= GetParam())
            ultimo = passo.versione;
    {
        auto d = db::Database::open(parziale, db::Database::OpenMode::ReadOnly);
        EXPECT_EQ(LeggiVersione(*d), ultimo);
    }
    const auto secondo = AggiornaFrantoio(parziale);
    ASSERT_EQ(secondo.esito, Esito::Aggiornato) << secondo.messaggio.toStdString();
    EXPECT_EQ(secondo.versioneIniziale, ultimo);
    auto a = db::Database::open(parziale, db::Database::OpenMode::ReadOnly);
    auto b = db::Database::open(prova.archivioCampagna(), db::Database::OpenMode::ReadOnly);
    EXPECT_EQ(descrivi(*a), descrivi(*b));
}

INSTANTIATE_TEST_SUITE_P(Versioni, AggiornamentoDaVersione, ::testing::Values(310, 345, 398));

TEST(Aggiornamento, VersioneDaTesto)
{
    const struct
    {
        const char *testo;
        int versione;
    } casi[] = {{"443", 443}, {"  310", 310}, {"398abc", 398}, {"", 0}, {"abc", 0}, {"-5", 0}};
    for (const auto &c : casi)
        EXPECT_EQ(VersioneDaTesto(QString::fromUtf8(c.testo)), c.versione) << c.testo;
}

TEST(Aggiornamento, UnArchivioGiaAggiornatoNonCambia)
{
    ArchivioProva prova;
    const QByteArray prima = contenuto(prova.archivioCampagna());
    const auto r = AggiornaFrantoio(prova.archivioCampagna());
    EXPECT_EQ(r.esito, Esito::GiaAggiornato);
    EXPECT_EQ(contenuto(prova.archivioCampagna()), prima);
}

TEST(Aggiornamento, UnArchivioPiuRecenteNonVieneScritto)
{
    ArchivioProva prova;
    impostaVersione(prova.archivioCampagna(), QStringLiteral("444"));
    const QByteArray prima = contenuto(prova.archivioCampagna());
    const auto r = AggiornaFrantoio(prova.archivioCampagna());
    EXPECT_EQ(r.esito, Esito::VersioneSuccessiva);
    EXPECT_EQ(r.messaggio, MessaggioVersioneSuccessiva());
    EXPECT_EQ(contenuto(prova.archivioCampagna()), prima);
}

TEST(Aggiornamento, Versioni441e442RegistranoLa443SenzaPassi)
{
    ArchivioProva prova;
    impostaVersione(prova.archivioCampagna(), QStringLiteral("441"));
    const auto r = AggiornaFrantoio(prova.archivioCampagna());
    EXPECT_EQ(r.esito, Esito::Aggiornato);
    EXPECT_EQ(r.versioneFinale, 443);
}

// Another workstation holding the archive: nothing is done and the user is told to retry.
TEST(Aggiornamento, UnArchivioInUsoVieneLasciatoStare)
{
    ArchivioProva prova;
    const QString parziale = prova.file(QStringLiteral("parziale.tvr"));
    ASSERT_TRUE(QFile::copy(prova.archivioBase(), parziale));
    auto altra = db::Database::open(parziale);
    altra->begin(db::Database::TransactionMode::Exclusive);
    const auto r = AggiornaFrantoio(parziale, {}, Archivi::VersioneCorrente, 50);
    altra->rollback();
    EXPECT_EQ(r.esito, Esito::Occupato);
    EXPECT_FALSE(r.messaggio.isEmpty());
    EXPECT_EQ(LeggiVersione(*altra), SchemaArchivi::VersioneBase);
}

// A table that a step only extends is missing: the step stops, rolls back whole, and says so.
TEST(Aggiornamento, UnaTabellaMancanteFermaIlPassoSenzaLasciarloAMeta)
{
    ArchivioProva prova;
    const QString parziale = prova.file(QStringLiteral("parziale.tvr"));
    ASSERT_TRUE(QFile::copy(prova.archivioBase(), parziale));
    ASSERT_EQ(AggiornaFrantoio(parziale, {}, 316).esito, Esito::Aggiornato);
    {
        auto d = db::Database::open(parziale);
        db::Schema::dropTable(*d, QStringLiteral("TrasferimentoOlio"));
    }
    const auto r = AggiornaFrantoio(parziale);
    EXPECT_EQ(r.esito, Esito::Fallito);
    EXPECT_EQ(r.versioneFinale, 316);
    EXPECT_TRUE(r.messaggio.contains(QStringLiteral("TrasferimentoOlio")))
        << r.messaggio.toStdString();
    auto d = db::Database::open(parziale, db::Database::OpenMode::ReadOnly);
    EXPECT_EQ(LeggiVersione(*d), 316);
    EXPECT_FALSE(
        db::Schema::fieldExists(*d, QStringLiteral("Movimenti_Carico"), QStringLiteral("Molito")));
}

TEST(Aggiornamento, LoStatoMostraICampiAggiuntiEIDati)
{
    ArchivioProva prova;
    const QString parziale = prova.file(QStringLiteral("parziale.tvr"));
    ASSERT_TRUE(QFile::copy(prova.archivioBase(), parziale));
    QStringList stati;
    AggiornaFrantoio(
        parziale, [&](const QString &s) { stati << s; }, 311);
    EXPECT_TRUE(stati.contains(QStringLiteral("Aggiunto il DB_CAMPO NDOCACQUISTOOLIVE alla "
                                              "DB_TABELLA ARCHIVIOREGISTROCTERZI")));
    EXPECT_TRUE(stati.contains(QStringLiteral("Aggiunta DB_TABELLA IMPEGNI")));
    EXPECT_TRUE(stati.contains(QStringLiteral("Aggiornamento Dati ver 310")));
    EXPECT_TRUE(stati.contains(QStringLiteral("Aggiornamento Dati ver 311")));
}

// The fields a step adds reach the archive together: rows written before read them as their
// defaults, the file stays sound, and a connection opened before the upgrade sees them.
TEST(Aggiornamento, ICampiAggiuntiValgonoPerLeRigheEsistentiEPerLeAltreConnessioni)
{
    ArchivioProva prova;
    const QString parziale = prova.file(QStringLiteral("parziale.tvr"));
    ASSERT_TRUE(QFile::copy(prova.archivioBase(), parziale));
    auto altra = db::Database::open(parziale);
    altra->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (7, 'ROSSI')"));
    const auto r = AggiornaFrantoio(parziale);
    ASSERT_EQ(r.esito, Esito::Aggiornato) << r.messaggio.toStdString();
    EXPECT_EQ(altra->scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
              QStringLiteral("ok"));
    // Occasionale (Yes/No) reads 0 like any new row's; RicevutaFiscale likewise.
    EXPECT_EQ(altra
                  ->scalar(QStringLiteral("SELECT Occasionale + RicevutaFiscale FROM "
                                          "Produttori WHERE Codice = 7"))
                  .toInt(),
              0);
    EXPECT_TRUE(
        altra->scalar(QStringLiteral("SELECT ISTAT FROM Produttori WHERE Codice = 7")).isNull());
    altra->execute(QStringLiteral("INSERT INTO Produttori (Codice, Occasionale) VALUES (8, 1)"));
    EXPECT_EQ(altra
                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM Produttori WHERE Occasionale = "
                                          "0"))
                  .toInt(),
              1);
}

// A table whose definition carries options after its field list is extended all the same.
TEST(Aggiornamento, UnaTabellaSenzaRowidVieneEstesa)
{
    ArchivioProva prova;
    const QString parziale = prova.file(QStringLiteral("parziale.tvr"));
    ASSERT_TRUE(QFile::copy(prova.archivioBase(), parziale));
    {
        auto d = db::Database::open(parziale);
        d->execute(QStringLiteral("DROP TABLE RicevuteFiscali"));
        d->execute(QStringLiteral("CREATE TABLE RicevuteFiscali (NRicevuta INTEGER, Data "
                                  "DATETIME, CodProduttore INTEGER, PRIMARY KEY (NRicevuta)) "
                                  "WITHOUT ROWID"));
        d->execute(QStringLiteral("INSERT INTO RicevuteFiscali VALUES (1, '2024-10-15', 7)"));
    }
    const auto r = AggiornaFrantoio(parziale);
    ASSERT_EQ(r.esito, Esito::Aggiornato) << r.messaggio.toStdString();
    auto d = db::Database::open(parziale, db::Database::OpenMode::ReadOnly);
    for (const char *campo : {"Quantita1", "Descrizione4", "TotRicevuta", "ID"})
        EXPECT_TRUE(db::Schema::fieldExists(*d, QStringLiteral("RicevuteFiscali"),
                                            QString::fromUtf8(campo)))
            << campo;
    EXPECT_TRUE(d->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = "
                                         "'RicevuteFiscali'"))
                    .toString()
                    .endsWith(QStringLiteral("WITHOUT ROWID")));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT CodProduttore FROM RicevuteFiscali")).toInt(), 7);
    EXPECT_EQ(d->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST(FinestraAggiornamento, AvvisaEPoiNonScriveUnArchivioPiuRecente)
{
    ArchivioProva prova;
    MessaggiScriptati messaggi;
    impostaVersione(prova.archivioCampagna(), QStringLiteral("444"));
    FrmAggiornamento finestra;
    const auto r = finestra.AggiornaFrantoio(prova.archivioCampagna());
    EXPECT_EQ(r.esito, Esito::VersioneSuccessiva);
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(messaggi.contiene(MessaggioVersioneSuccessiva()));
    EXPECT_EQ(messaggi.messaggi[0].titolo, QStringLiteral("Torchivar"));
    EXPECT_EQ(messaggi.messaggi[0].icona, Messaggi::Icona::Critico);
    EXPECT_FALSE(finestra.isVisible());
}

TEST(FinestraAggiornamento, MessaggioFinaleDopoLAggiornamento)
{
    ArchivioProva prova;
    MessaggiScriptati messaggi;
    const QString parziale = prova.file(QStringLiteral("parziale.tvr"));
    ASSERT_TRUE(QFile::copy(prova.archivioBase(), parziale));
    FrmAggiornamento finestra;
    EXPECT_EQ(finestra.windowTitle(), QStringLiteral("Aggiornamento Archivi"));
    const auto r = finestra.AggiornaFrantoio(parziale);
    EXPECT_EQ(r.esito, Esito::Aggiornato);
    // The closing word is an ordinary message with its button; the window is gone.
    EXPECT_FALSE(finestra.isVisible());
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Gli archivi sono stati aggiornati alla versione "
                                                 "443")));
    EXPECT_EQ(messaggi.messaggi[0].pulsanti, Messaggi::Pulsanti::Ok);
    EXPECT_EQ(messaggi.messaggi[0].icona, Messaggi::Icona::Informazione);
    // Already current: the window is not shown.
    FrmAggiornamento seconda;
    EXPECT_EQ(seconda.AggiornaFrantoio(parziale).esito, Esito::GiaAggiornato);
    EXPECT_FALSE(seconda.isVisible());
}
