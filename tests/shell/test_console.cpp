// The SQL console's logic: what "Visualizza" refuses and shows, the rows written back by rowid,
// and "Query di Esecuzione" with its question, its transaction and its log.
#include "foundation/Ambiente.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/GiacenzeLotti.h"
#include "shell/ManagerDB.h"
#include "support/ArchivioProva.h"
#include "support/CartellaProva.h"
#include "support/MessaggiScriptati.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using ManagerDB::Analisi;

// A small archive file: documents with a number and a date, and their customers.
class Console : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = db::Database::open(cartella.file("prova.tvr"), db::Database::OpenMode::Create);
        db->executeScript(
            "CREATE TABLE Fatture (NFattura INTEGER, Data DATETIME, Cliente INTEGER, "
            "Totale DOUBLE, Note VARCHAR(50) COLLATE NOCASE);"
            "CREATE TABLE \"Clienti Esterni\" (Codice INTEGER PRIMARY KEY, RagioneS TEXT);"
            "CREATE UNIQUE INDEX NumeroFattura ON Fatture (NFattura);"
            "INSERT INTO Fatture VALUES (1, '2016-10-24', 1, 10.5, NULL);"
            "INSERT INTO Fatture VALUES (2, '2016-10-25', 2, 20, 'pagata');"
            "INSERT INTO Fatture VALUES (3, '2016-10-25', 1, 30, NULL);"
            "INSERT INTO \"Clienti Esterni\" VALUES (1, 'ROSSI');"
            "INSERT INTO \"Clienti Esterni\" VALUES (2, 'VERDI');");
        postazione = {QStringLiteral("3"), db->path(), cartella.file("GestioneArchivi.log")};
    }

    QString registro() const
    {
        return QString::fromLatin1(cartella.leggi(QStringLiteral("GestioneArchivi.log")));
    }

    CartellaProva cartella;
    MessaggiScriptati messaggi;
    db::DatabasePtr db;
    ManagerDB::Postazione postazione;
};

struct CasoAnalisi
{
    const char *nome;
    const char *sql;
    Analisi::Genere genere;
};

class AnalisiTesto : public Console, public ::testing::WithParamInterface<CasoAnalisi>
{
};

TEST_P(AnalisiTesto, GenereDelComando)
{
    EXPECT_EQ(ManagerDB::Analizza(*db, GetParam().sql).genere, GetParam().genere);
}

INSTANTIATE_TEST_SUITE_P(
    Console, AnalisiTesto,
    ::testing::Values(
        CasoAnalisi{"Select", "SELECT * FROM Fatture", Analisi::Genere::Lettura},
        CasoAnalisi{"PuntoEVirgolaECommentoInCoda", "SELECT * FROM Fatture; -- tutte\n",
                    Analisi::Genere::Lettura},
        CasoAnalisi{"Update", "UPDATE Fatture SET Note = 'x'", Analisi::Genere::Scrittura},
        CasoAnalisi{"InsertConReturning", "INSERT INTO Fatture (NFattura) VALUES (9) RETURNING *",
                    Analisi::Genere::Scrittura},
        // Changes no row but the connection: never run by "Visualizza".
        CasoAnalisi{"Begin", "BEGIN", Analisi::Genere::Scrittura},
        CasoAnalisi{"Attach", "ATTACH 'altro.db' AS altro", Analisi::Genere::Scrittura},
        CasoAnalisi{"DueSelect", "SELECT 1; SELECT 2", Analisi::Genere::PiuComandi},
        CasoAnalisi{"DueDelete", "DELETE FROM Fatture; DELETE FROM \"Clienti Esterni\"",
                    Analisi::Genere::PiuComandi},
        CasoAnalisi{"TestoDopoIlComando", "SELECT 1; pippo", Analisi::Genere::PiuComandi},
        CasoAnalisi{"SoloCommenti", "  -- nulla\n /* niente */ ", Analisi::Genere::Vuoto},
        CasoAnalisi{"ErroreDiSintassi", "SELEC * FROM Fatture", Analisi::Genere::Errore},
        CasoAnalisi{"TabellaMancante", "SELECT * FROM Nessuna", Analisi::Genere::Errore}),
    [](const auto &caso) { return std::string(caso.param.nome); });

struct CasoTabella
{
    const char *nome;
    const char *sql;
    const char *tabella; // empty: the rows cannot be written back
};

class TabellaUnica : public ::testing::TestWithParam<CasoTabella>
{
};

TEST_P(TabellaUnica, DaCuiScrivereLeRighe)
{
    EXPECT_EQ(ManagerDB::TabellaModificabile(GetParam().sql), GetParam().tabella);
}

INSTANTIATE_TEST_SUITE_P(
    Console, TabellaUnica,
    ::testing::Values(
        CasoTabella{"Tutto", "SELECT * FROM Fatture", "Fatture"},
        CasoTabella{"CondizioneEOrdine",
                    "select NFattura, Note from Fatture where Cliente = 1 "
                    "order by Data desc limit 5;",
                    "Fatture"},
        CasoTabella{"TraParentesiQuadre", "SELECT * FROM [Clienti Esterni]", "Clienti Esterni"},
        CasoTabella{"TraVirgolette", "SELECT * FROM \"Clienti Esterni\" c", "Clienti Esterni"},
        CasoTabella{"SottoqueryNellaCondizione",
                    "SELECT * FROM Fatture WHERE Cliente IN (SELECT Codice FROM "
                    "\"Clienti Esterni\" WHERE RagioneS = 'ROSSI')",
                    "Fatture"},
        CasoTabella{"FromInUnTesto", "SELECT 'FROM x, y' AS t, * FROM Fatture", "Fatture"},
        CasoTabella{"Distinct", "SELECT DISTINCT Cliente FROM Fatture", ""},
        CasoTabella{"Raggruppata", "SELECT Cliente, count(*) FROM Fatture GROUP BY Cliente", ""},
        CasoTabella{"Join", "SELECT * FROM Fatture JOIN \"Clienti Esterni\" ON Codice = Cliente",
                    ""},
        CasoTabella{"DueTabelle", "SELECT * FROM Fatture, \"Clienti Esterni\"", ""},
        CasoTabella{"Union",
                    "SELECT NFattura FROM Fatture UNION SELECT Codice FROM "
                    "\"Clienti Esterni\"",
                    ""},
        CasoTabella{"DaSottoquery", "SELECT * FROM (SELECT * FROM Fatture)", ""},
        CasoTabella{"SenzaFrom", "SELECT 1", ""}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(Console, VisualizzaRifiutaCiòCheScrive)
{
    for (const char *sql :
         {"UPDATE Fatture SET Note = 'x'", "DELETE FROM Fatture", "BEGIN", "DROP TABLE Fatture"}) {
        EXPECT_FALSE(ManagerDB::Visualizza(*db, sql, messaggi)) << sql;
        ASSERT_EQ(messaggi.messaggi.size(), 1u) << sql;
        EXPECT_EQ(messaggi.messaggi[0].testo,
                  "Il comando modifica l'archivio: usare Query di Esecuzione.");
        messaggi.pulisci();
    }
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Fatture WHERE Note = 'x'").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Fatture").toInt(), 3);
    EXPECT_FALSE(db->inTransaction());

    EXPECT_FALSE(ManagerDB::Visualizza(*db, "SELECT 1; DELETE FROM Fatture", messaggi));
    EXPECT_TRUE(messaggi.contiene("Eseguire un solo comando alla volta."));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Fatture").toInt(), 3);

    // The engine's refusal in Italian, its own words kept below for the technician.
    EXPECT_FALSE(ManagerDB::Visualizza(*db, "SELECT * FROM Nessuna", messaggi));
    EXPECT_EQ(messaggi.messaggi.back().testo, "La tabella \"Nessuna\" non esiste nell'archivio.\n\n"
                                              "Messaggio del motore: no such table: Nessuna");
    EXPECT_TRUE(messaggi.contiene("La tabella \"Nessuna\" non esiste"));
    EXPECT_FALSE(ManagerDB::Visualizza(*db, "SELEC * FROM Fatture", messaggi));
    EXPECT_TRUE(messaggi.contiene("Errore di sintassi nel comando, vicino a \"SELEC\""));
}

TEST_F(Console, VisualizzaUnaTabellaRigheScritteAllaRigaGiusta)
{
    auto r = ManagerDB::Visualizza(
        *db, "SELECT NFattura, Note, Totale * 2 AS Doppio FROM Fatture WHERE Cliente = 1",
        messaggi);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->modificabile());
    EXPECT_EQ(r->colonne, QStringList({"NFattura", "Note", "Doppio"}));
    // An expression is shown, not written.
    EXPECT_EQ(r->campi, QStringList({"NFattura", "Note", ""}));
    ASSERT_EQ(r->righe.size(), 2u);
    EXPECT_EQ(r->righe[0].valori, QVariantList({"1", QVariant(), "21.0"}));

    // The note of invoice 3 (the second row shown), by its rowid.
    ManagerDB::Riga riga = r->righe[1];
    riga.valori[1] = QStringLiteral("sollecitata");
    EXPECT_TRUE(ManagerDB::ScriviRiga(*db, *r, riga).ok);
    EXPECT_EQ(db->scalar("SELECT Note FROM Fatture WHERE NFattura = 3").toString(), "sollecitata");
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Fatture WHERE Note = 'sollecitata'").toInt(), 1);
    // Emptied: Null again.
    riga.valori[1] = QString();
    EXPECT_TRUE(ManagerDB::ScriviRiga(*db, *r, riga).ok);
    EXPECT_TRUE(db->scalar("SELECT Note FROM Fatture WHERE NFattura = 3").isNull());

    // A value the table refuses: the engine's word, nothing written.
    riga.valori[0] = QStringLiteral("1");
    const EsitoScheda doppio = ManagerDB::ScriviRiga(*db, *r, riga);
    EXPECT_FALSE(doppio.ok);
    EXPECT_TRUE(doppio.messaggio.contains("UNIQUE")) << doppio.messaggio.toStdString();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Fatture WHERE NFattura = 3").toInt(), 1);

    // A new row; then one deleted meanwhile by another workstation.
    ManagerDB::Riga nuova;
    nuova.valori = {QStringLiteral("7"), QStringLiteral("nuova"), QVariant()};
    EXPECT_TRUE(ManagerDB::ScriviRiga(*db, *r, nuova).ok);
    EXPECT_EQ(db->scalar("SELECT Note FROM Fatture WHERE NFattura = 7").toString(), "nuova");
    db->execute("DELETE FROM Fatture WHERE NFattura = 1");
    ManagerDB::Riga sparita = r->righe[0];
    sparita.valori[1] = QStringLiteral("x");
    const EsitoScheda esito = ManagerDB::ScriviRiga(*db, *r, sparita);
    EXPECT_FALSE(esito.ok);
    EXPECT_TRUE(esito.messaggio.contains("non è più presente"));
    EXPECT_TRUE(ManagerDB::EliminaRiga(*db, *r, nuova).ok);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Fatture WHERE NFattura = 7").toInt(), 0);
}

TEST_F(Console, VisualizzaAltriRisultatiSoloLettura)
{
    for (const char *sql :
         {"SELECT Cliente, count(*) AS N FROM Fatture GROUP BY Cliente",
          "SELECT NFattura, RagioneS FROM Fatture JOIN \"Clienti Esterni\" ON Codice = Cliente",
          "SELECT 1 + 1 AS Due FROM Fatture"}) {
        auto r = ManagerDB::Visualizza(*db, sql, messaggi);
        ASSERT_TRUE(r) << sql;
        EXPECT_FALSE(r->modificabile()) << sql;
        EXPECT_FALSE(r->righe.empty());
        ManagerDB::Riga riga = r->righe[0];
        EXPECT_FALSE(ManagerDB::ScriviRiga(*db, *r, riga).ok);
    }
    // What the text asks of its connection (some settings take effect as soon as the engine
    // reads the text) stays on the console's own.
    auto r = ManagerDB::Visualizza(*db, "PRAGMA locking_mode = EXCLUSIVE", messaggi);
    ASSERT_TRUE(r);
    db->execute("UPDATE Fatture SET Note = 'ancora scrivibile'");
    auto altra = db::Database::open(db->path());
    altra->execute("UPDATE Fatture SET Note = 'anche da un altro'");
}

// "Query di Esecuzione" refuses, before its question, a statement that would change how a
// connection or the file behaves, or leave the console's transaction: nothing is run or
// logged, every workstation can go on writing, and an ordinary statement still runs.
TEST_F(Console, EseguiRifiutaCiòCheCambiaConnessioneOArchivio)
{
    const struct
    {
        const char *sql;
        const char *messaggio;
    } casi[] = {
        {"PRAGMA locking_mode = EXCLUSIVE",
         "Comando non ammesso: PRAGMA locking_mode cambia il funzionamento della connessione o "
         "dell'archivio."},
        {"PRAGMA query_only = 1",
         "Comando non ammesso: PRAGMA query_only cambia il funzionamento della connessione o "
         "dell'archivio."},
        {"PRAGMA journal_mode = WAL",
         "Comando non ammesso: PRAGMA journal_mode cambia il funzionamento della connessione o "
         "dell'archivio."},
        {"/* schema */ pragma main.Writable_Schema=1;",
         "Comando non ammesso: PRAGMA writable_schema cambia il funzionamento della connessione "
         "o dell'archivio."},
        {"PRAGMA page_size = 1024",
         "Comando non ammesso: PRAGMA page_size cambia il funzionamento della connessione o "
         "dell'archivio."},
        {"BEGIN", "Comando non ammesso: apre, conferma o annulla una transazione (BEGIN, COMMIT, "
                  "ROLLBACK, SAVEPOINT, RELEASE)."},
        {"ATTACH 'altro.tvr' AS altro",
         "Comando non ammesso: collega o scollega un altro archivio (ATTACH, DETACH)."},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.sql);
        const auto esito = ManagerDB::Esegui(*db, caso.sql, postazione, messaggi);
        EXPECT_FALSE(esito.eseguita);
        ASSERT_EQ(messaggi.messaggi.size(), 1u);
        EXPECT_EQ(messaggi.messaggi[0].testo, caso.messaggio);
        messaggi.pulisci();
    }
    EXPECT_FALSE(QFile::exists(postazione.fileRegistro));
    EXPECT_FALSE(QFile::exists(cartella.file("altro.tvr")));
    // The file keeps its rollback journal (a connection that only reads sets nothing).
    EXPECT_EQ(db::Database::open(db->path(), db::Database::OpenMode::ReadOnly)
                  ->scalar("PRAGMA journal_mode")
                  .toString(),
              "delete");
    auto altra = db::Database::open(db->path(), db::Database::OpenMode::ReadWrite, 50);
    EXPECT_EQ(altra->execute("UPDATE Fatture SET Note = 'da un altro'"), 3);
    EXPECT_EQ(db->scalar("PRAGMA query_only").toInt(), 0);

    messaggi.rispondiSi();
    EXPECT_TRUE(ManagerDB::Esegui(*db, "UPDATE Fatture SET Note = 'ok' WHERE Cliente = 2",
                                  postazione, messaggi)
                    .eseguita);
    EXPECT_TRUE(messaggi.contiene("Mandare in esecuzione la query?"));
    EXPECT_TRUE(messaggi.contiene("Modifica completata con successo. Record modificati 1"));
    EXPECT_EQ(altra->scalar("SELECT Note FROM Fatture WHERE Cliente = 2").toString(), "ok");
    EXPECT_EQ(db->scalar("SELECT Note FROM Fatture WHERE Cliente = 2").toString(), "ok");
    EXPECT_FALSE(db->inTransaction());

    // The statement ran on a connection of the console's own, closed since: a temporary table
    // it made went with it, the program's connection never had it.
    messaggi.rispondiSi();
    EXPECT_TRUE(
        ManagerDB::Esegui(*db, "CREATE TEMP TABLE Appunti (Testo TEXT)", postazione, messaggi)
            .eseguita);
    messaggi.pulisci();
    EXPECT_EQ(db->scalar("SELECT count(*) FROM temp.sqlite_master").toInt(), 0);
}

TEST_F(Console, EseguiRispostaNoNonEseguiNulla)
{
    messaggi.rispondiNo();
    const auto esito = ManagerDB::Esegui(*db, "DELETE FROM Fatture", postazione, messaggi);
    EXPECT_FALSE(esito.eseguita);
    ASSERT_TRUE(messaggi.contiene("Mandare in esecuzione la query?"));
    const auto &domanda = messaggi.messaggi[0];
    EXPECT_TRUE(domanda.testo.startsWith("Attenzione, l'esecuzione di questo comando è "
                                         "un'operazione irreversibile"));
    EXPECT_EQ(domanda.icona, Messaggi::Icona::Esclamazione);
    EXPECT_EQ(domanda.pulsanti, Messaggi::Pulsanti::SiNo);
    EXPECT_EQ(domanda.predefinita, Messaggi::Risposta::No);
    EXPECT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Fatture").toInt(), 3);
    EXPECT_FALSE(QFile::exists(postazione.fileRegistro));
}

TEST_F(Console, EseguiRigheModificateERegistro)
{
    Ambiente::impostaOrologio([] { return QDateTime(QDate(2016, 10, 24), QTime(9, 30, 5)); });
    messaggi.rispondiSi();
    auto esito = ManagerDB::Esegui(*db, "UPDATE Fatture\nSET Note = 'ok' WHERE Cliente = 1",
                                   postazione, messaggi);
    EXPECT_TRUE(esito.eseguita);
    EXPECT_EQ(esito.righe, 2);
    EXPECT_TRUE(messaggi.contiene("Mandare in esecuzione la query?"));
    EXPECT_TRUE(messaggi.contiene("Modifica completata con successo. Record modificati 2"));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Fatture WHERE Note = 'ok'").toInt(), 2);
    EXPECT_FALSE(db->inTransaction());

    // No row matched; a table made: 0, not the count of the statement before.
    messaggi.pulisci();
    for (const char *sql : {"UPDATE Fatture SET Note = 'x' WHERE NFattura = 99",
                            "CREATE TABLE Appunti (Testo TEXT)"}) {
        messaggi.rispondiSi();
        esito = ManagerDB::Esegui(*db, sql, postazione, messaggi);
        EXPECT_TRUE(esito.eseguita);
        EXPECT_EQ(esito.righe, 0) << sql;
        EXPECT_TRUE(messaggi.contiene("Modifica completata con successo. Record modificati 0"));
        messaggi.pulisci();
    }

    const QStringList righe = registro().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 3);
    EXPECT_EQ(righe[0], "24/10/2016 09:30:05 | Terminale 3 | " + db->path() +
                            " | UPDATE Fatture SET Note = 'ok' WHERE Cliente = 1 | "
                            "Record modificati 2");
    EXPECT_TRUE(righe[2].endsWith("| CREATE TABLE Appunti (Testo TEXT) | Record modificati 0"));
    Ambiente::ripristinaOrologio();
}

TEST_F(Console, EseguiComandoFallitoAnnullatoERegistrato)
{
    // The fourth row clashes with the unique number only after the first three were renumbered
    // by the statement: all of it is undone.
    db->execute("INSERT INTO Fatture VALUES (13, '2016-11-01', 2, 5, NULL)");
    messaggi.rispondiSi();
    const auto esito =
        ManagerDB::Esegui(*db, "UPDATE Fatture SET NFattura = NFattura + 10", postazione, messaggi);
    EXPECT_FALSE(esito.eseguita);
    EXPECT_TRUE(messaggi.contiene("Mandare in esecuzione la query?"));
    EXPECT_TRUE(messaggi.contiene("Esiste già una riga con lo stesso valore di Fatture.NFattura: "
                                  "il valore non può ripetersi.\n\nMessaggio del motore: UNIQUE "
                                  "constraint failed: Fatture.NFattura"));
    EXPECT_EQ(db->scalar("SELECT group_concat(NFattura) FROM (SELECT NFattura FROM Fatture "
                         "ORDER BY NFattura)")
                  .toString(),
              "1,2,3,13");
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(registro().contains("| UPDATE Fatture SET NFattura = NFattura + 10 | ERRORE: "
                                    "UNIQUE constraint failed"))
        << registro().toStdString();

    // A statement that would open a transaction of its own is refused, before the question.
    messaggi.pulisci();
    EXPECT_FALSE(ManagerDB::Esegui(*db, "BEGIN", postazione, messaggi).eseguita);
    EXPECT_TRUE(messaggi.contiene("Comando non ammesso: apre, conferma o annulla una "
                                  "transazione"));
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(Console, EseguiPiuComandiRifiutatiSenzaDomanda)
{
    const auto esito = ManagerDB::Esegui(
        *db, "DELETE FROM Fatture; DELETE FROM \"Clienti Esterni\"", postazione, messaggi);
    EXPECT_FALSE(esito.eseguita);
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(messaggi.contiene("Eseguire un solo comando alla volta."));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Fatture").toInt(), 3);
    // Nothing at all: nothing asked.
    EXPECT_FALSE(ManagerDB::Esegui(*db, "  ", postazione, messaggi).eseguita);
}

TEST_F(Console, EseguiSenzaRegistroNonTieneIlComando)
{
    postazione.fileRegistro = cartella.file("manca/GestioneArchivi.log");
    messaggi.rispondiSi();
    const auto esito = ManagerDB::Esegui(*db, "DELETE FROM Fatture", postazione, messaggi);
    EXPECT_FALSE(esito.eseguita);
    EXPECT_TRUE(messaggi.contiene("Mandare in esecuzione la query?"));
    EXPECT_TRUE(messaggi.contiene("il comando non è stato eseguito"));
    EXPECT_EQ(db->scalar("SELECT count(*) FROM Fatture").toInt(), 3);
}

// The running figures of a season archive, table by table, each row as text with its sums to
// four decimals (sums kept row by row and made in one go differ only past those); rows whose
// sums are all zero are left out, as a figure whose rows are all gone reads as none.
QStringList figure(db::Database &d)
{
    QStringList righe;
    for (const QString &t : GiacenzeLotti::Tabelle()) {
        auto st = d.query(QStringLiteral("SELECT * FROM ") + t);
        while (st.next()) {
            QStringList valori;
            bool qualcosa = false;
            for (int c = 0; c < st.columnCount(); ++c) {
                const QVariant v = st.value(c);
                QString testo = v.toString();
                if (v.typeId() == QMetaType::Double)
                    testo = QString::number(std::round(v.toDouble() * 1e4) / 1e4 + 0.0);
                qualcosa = qualcosa || (c >= 2 && v.toDouble() != 0);
                valori << testo;
            }
            if (qualcosa)
                righe << t + QStringLiteral(": ") + valori.join(QLatin1Char('|'));
        }
    }
    righe.sort();
    return righe;
}

// The figures as a full recomputation from the lots and documents gives them, leaving the
// archive as it was.
QStringList figureRicalcolate(db::Database &d)
{
    db::Transaction tx(d);
    GiacenzeLotti::Completa(d);
    const QStringList f = figure(d);
    tx.rollback();
    return f;
}

// "Query di Esecuzione" on a season archive: a REPLACE that removes the row it replaces, on the
// lots and on the transport documents' tank rows, and a write on the figures themselves, leave
// the running figures equal to a full recomputation.
TEST(ConsoleArchivio, FigureUgualiAlRicalcoloDopoOgniComando)
{
    ArchivioProva a;
    const db::DatabasePtr db = db::Database::open(a.archivioCampagna());
    db->executeScript(
        "INSERT INTO Movimenti (NMovimento, \"Numero Pesata\", ClienteID, \"Data Entrata\","
        " \"Kg Olive\", Stato, \"Data Molitura\", \"Kg Olio\", TipoOlio, IDPostura,"
        " QuantitaBollettaCDeposito, CDEPOSITO) VALUES"
        " (1, 1, 1, '2016-11-02', 1000, 'MOLITO', '2016-11-03', 150, 1, 1, 150, 150),"
        " (2, 2, 2, '2016-11-02', 800, 'MOLITO', '2016-11-03', 120, 1, 1, 120, 120),"
        " (3, 3, 0, '2016-11-04', 500, 'CARICATO', NULL, NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO \"DDT Vendita Olio\" (ID, NDDT, Data, CausaleScarico, Quantita) VALUES"
        " (1, 1, '2016-11-05', 'V', 18);"
        "INSERT INTO DDTVenditaOlioPosture (ID, IDDDT, IDPostura, Quantita) VALUES"
        " (1, 1, 1, 18), (2, 1, 2, 7);");
    ASSERT_EQ(figure(*db), figureRicalcolate(*db));
    const ManagerDB::Postazione postazione{QStringLiteral("1"), db->path(),
                                           a.file(QStringLiteral("GestioneArchivi.log"))};
    struct Caso
    {
        const char *cosa;
        const char *sql;
        int lotti;
    };
    const Caso casi[] = {
        {"un lotto riscritto come è",
         "REPLACE INTO Movimenti (NMovimento, \"Numero Pesata\", ClienteID, \"Data Entrata\","
         " \"Kg Olive\", Stato, \"Data Molitura\", \"Kg Olio\", TipoOlio, IDPostura,"
         " QuantitaBollettaCDeposito, CDEPOSITO) SELECT NMovimento, \"Numero Pesata\", ClienteID,"
         " \"Data Entrata\", \"Kg Olive\", Stato, \"Data Molitura\", \"Kg Olio\", TipoOlio,"
         " IDPostura, QuantitaBollettaCDeposito, CDEPOSITO FROM Movimenti WHERE NMovimento = 1",
         3},
        {"le righe del documento di trasporto riscritte come sono",
         "INSERT OR REPLACE INTO DDTVenditaOlioPosture SELECT * FROM DDTVenditaOlioPosture", 3},
        {"un lotto che prende il numero di pesata di un altro",
         "UPDATE OR REPLACE Movimenti SET \"Numero Pesata\" = 1 WHERE NMovimento = 3", 2},
        {"una scrittura sulle figure stesse",
         "UPDATE GiacenzeLottiPosture SET S1 = S1 + 18 WHERE Fonte = 6", 2},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cosa);
        MessaggiScriptati messaggi;
        messaggi.rispondiSi();
        const auto esito = ManagerDB::Esegui(*db, QString::fromUtf8(c.sql), postazione, messaggi);
        ASSERT_TRUE(esito.eseguita) << esito.errore.toStdString();
        EXPECT_TRUE(messaggi.contiene("Mandare in esecuzione la query?"));
        EXPECT_TRUE(messaggi.contiene("Modifica completata con successo. Record modificati"));
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Movimenti").toInt(), c.lotti);
        EXPECT_EQ(db->scalar("SELECT TOTAL(Lotti) FROM GiacenzeLotti").toInt(), c.lotti);
        EXPECT_EQ(figure(*db), figureRicalcolate(*db));
    }
    // The tank the document draws from reads its 18 kg sold once.
    EXPECT_DOUBLE_EQ(db->scalar("SELECT S1 FROM GiacenzeLottiPosture WHERE Fonte = 6 AND "
                                "Postura = 1")
                         .toDouble(),
                     18);
}

// The console's grid ("Visualizza") writes and deletes rows followed by the recomputation in
// the same transaction, so that a figures row edited there is made again; a trigger of one's
// own, which would write the figures on every later write of the program, is refused before
// the question, so that a later document leaves the figures equal to a recomputation.
TEST(ConsoleArchivio, GrigliaETriggerNonLascianoFigureSbagliate)
{
    ArchivioProva a;
    const db::DatabasePtr db = db::Database::open(a.archivioCampagna());
    db->executeScript(
        "INSERT INTO Movimenti (NMovimento, \"Numero Pesata\", ClienteID, \"Data Entrata\","
        " \"Kg Olive\", Stato, \"Data Molitura\", \"Kg Olio\", TipoOlio, IDPostura,"
        " QuantitaBollettaCDeposito, CDEPOSITO) VALUES"
        " (1, 1, 1, '2016-11-02', 1000, 'MOLITO', '2016-11-03', 150, 1, 1, 150, 150),"
        " (2, 2, 2, '2016-11-02', 800, 'MOLITO', '2016-11-03', 120, 1, 1, 120, 120);"
        "INSERT INTO \"DDT Vendita Olio\" (ID, NDDT, Data, CausaleScarico, Quantita) VALUES"
        " (1, 1, '2016-11-05', 'V', 18);"
        "INSERT INTO DDTVenditaOlioPosture (ID, IDDDT, IDPostura, Quantita) VALUES"
        " (1, 1, 1, 18);");
    ASSERT_EQ(figure(*db), figureRicalcolate(*db));
    MessaggiScriptati messaggi;

    // A figures row edited in the grid, then one deleted there.
    auto r = ManagerDB::Visualizza(
        *db, QStringLiteral("SELECT * FROM GiacenzeLottiPosture WHERE Fonte = 6"), messaggi);
    ASSERT_TRUE(r && r->modificabile());
    ASSERT_FALSE(r->righe.empty());
    const int s1 = int(r->colonne.indexOf(QStringLiteral("S1")));
    ASSERT_GE(s1, 0);
    ManagerDB::Riga riga = r->righe.front();
    riga.valori[s1] = QStringLiteral("999");
    const auto scritta = ManagerDB::ScriviRiga(*db, *r, riga);
    ASSERT_TRUE(scritta.ok) << scritta.messaggio.toStdString();
    EXPECT_EQ(figure(*db), figureRicalcolate(*db));
    EXPECT_EQ(r->righe.front().valori[s1].toString(), QStringLiteral("18"));
    EXPECT_TRUE(ManagerDB::EliminaRiga(*db, *r, r->righe.front()).ok);
    EXPECT_EQ(figure(*db), figureRicalcolate(*db));
    // A lot edited in the grid moves its figures at once.
    auto lotti = ManagerDB::Visualizza(
        *db, QStringLiteral("SELECT * FROM Movimenti WHERE NMovimento = 2"), messaggi);
    ASSERT_TRUE(lotti && lotti->modificabile());
    ManagerDB::Riga lotto = lotti->righe.front();
    lotto.valori[int(lotti->colonne.indexOf(QStringLiteral("CDEPOSITO")))] = QStringLiteral("20");
    ASSERT_TRUE(ManagerDB::ScriviRiga(*db, *lotti, lotto).ok);
    EXPECT_EQ(figure(*db), figureRicalcolate(*db));
    EXPECT_FALSE(db->inTransaction());

    // A trigger of one's own on a document table that writes the figures: refused, nothing asked.
    const ManagerDB::Postazione postazione{QStringLiteral("1"), db->path(),
                                           a.file(QStringLiteral("GestioneArchivi.log"))};
    for (const char *sql :
         {"CREATE TRIGGER Mio AFTER INSERT ON DDTVenditaOlioPosture BEGIN UPDATE "
          "GiacenzeLottiPosture SET S1 = S1 + 100; END",
          "create temp trigger Mio2 after update on Movimenti begin select 1; end"}) {
        SCOPED_TRACE(sql);
        messaggi.pulisci();
        const auto esito = ManagerDB::Esegui(*db, QString::fromUtf8(sql), postazione, messaggi);
        EXPECT_FALSE(esito.eseguita);
        EXPECT_FALSE(messaggi.contiene("Mandare in esecuzione la query?"));
        EXPECT_TRUE(messaggi.contiene("Comando non ammesso: un trigger aggiunto all'archivio "
                                      "cambierebbe ogni scrittura successiva del programma "
                                      "(CREATE TRIGGER)."));
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND "
                         "name LIKE 'Mio%'")
                  .toInt(),
              0);
    // A later write of the program keeps the figures.
    db->execute("INSERT INTO DDTVenditaOlioPosture (ID, IDDDT, IDPostura, Quantita) VALUES "
                "(2, 1, 1, 5)");
    EXPECT_EQ(figure(*db), figureRicalcolate(*db));
}

} // namespace
