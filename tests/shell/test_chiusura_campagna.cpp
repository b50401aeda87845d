// The season close: refusals that change nothing, failures that leave the archive as it was and
// no copy behind, and the close itself.
#include "ProgrammaProva.h"

#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/GiacenzeLotti.h"
#include "foundation/upgrade/TotaliRegistroCTerzi.h"
#include "shell/Campagne.h"
#include "shell/ChiusuraCampagna.h"
#include "tanks/ContenutoPostura.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using ChiusuraCampagna::Esegui;
using ChiusuraCampagna::Richiesta;

// What the close may change, read as text: a change anywhere shows as a difference.
QString istantanea(db::Database &db)
{
    QString testo;
    for (const char *sql :
         {"SELECT CampagnaOlearia, PosizioneArchivi_AnnoPrecedente FROM Parametri",
          "SELECT ID, Capacita, EsistenzaI, Giacenza, CapacitaResidua, Carico, Scarico FROM "
          "Posture ORDER BY ID",
          "SELECT COUNT(*) FROM Movimenti", "SELECT COUNT(*) FROM FattureMolitura",
          "SELECT COUNT(*) FROM DocAcquisto", "SELECT COUNT(*) FROM FattureVenditaOlio_Tab",
          "SELECT COUNT(*) FROM Produttori",
          // The closed numbers' table is made by the first close that needs it.
          "SELECT COUNT(*) FROM sqlite_master WHERE name = 'NumeriDocumentoChiusi'"}) {
        db::Statement st = db.query(QString::fromLatin1(sql));
        while (st.next())
            for (const QVariant &v : st.row())
                testo += v.toString() + u'|';
        testo += u'\n';
    }
    return testo;
}

// A single-archive installation in season 2015/2016: two tanks (the first holds 7500 kg of a
// 10000 kg capacity: 2000 opening stock, 6000 bought, 500 sold; the second is empty), a
// producer with a lot still holding custody oil, a milling invoice of 2016.
class Chiusura : public ::testing::Test
{
public:
    void SetUp() override
    {
        p.installaArchivi();
        GLOBALI::stato().NumeroTerminale = QStringLiteral("1");
        p.base()->execute("INSERT INTO Terminali (Nterminale, Alias) VALUES (1, 'CASSA')");
        db = db::Database::open(p.cartella.cartellaArchivi() + "TORCHIVAR.tvr",
                                db::Database::OpenMode::ReadWrite, 200);
        db->execute("UPDATE Parametri SET CampagnaOlearia = '2015/2016', "
                    "PosizioneArchivi_AnnoPrecedente = '2014_2015.tvr'");
        db->execute("INSERT INTO Posture (ID, Descrizione, Capacita, EsistenzaI, Carico, Scarico) "
                    "VALUES (1, 'SILOS 1', 10000, 2000, 3, 4), (2, 'SILOS 2', 500, 0, 0, 0)");
        db->execute("INSERT INTO DocAcquisto (ID, NDOC, DATADOC, IDPostura, Quantita) "
                    "VALUES (1, 1, ?, 1, 6000)",
                    {QDate(2015, 11, 10)});
        db->execute("INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, NFattura, Data, "
                    "IDPostura, Qta) VALUES (1, 1, 1, ?, 1, 500)",
                    {QDate(2015, 12, 1)});
        db->execute("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (5, 'ROSSI', 'ANNA')");
        db->execute("INSERT INTO Movimenti (NMovimento, ClienteID, \"Data Entrata\", CDEPOSITO) "
                    "VALUES (10, 5, ?, 120)",
                    {QDate(2015, 11, 3)});
        db->execute("INSERT INTO FattureMolitura (ID, NFattura, Data, ProduttoreID) "
                    "VALUES (1, 7, ?, 5)",
                    {QDate(2016, 1, 15)});
        ASSERT_TRUE(ChiusuraCampagna::InstallaFileChiusura(p.cartella.percorso()));
        prima = istantanea(*db);
    }

    Richiesta richiesta()
    {
        base = p.base();
        Richiesta r;
        r.archivio = db.get();
        r.base = base.get();
        r.cartellaFrantoio = cartellaFrantoio();
        r.fileChiusura = ChiusuraCampagna::FileChiusura(p.cartella.percorso());
        r.nomeFrantoio = QStringLiteral("TORCHIVAR");
        r.numeroTerminale = QStringLiteral("1");
        return r;
    }

    QString cartellaFrantoio() const { return p.cartella.cartellaArchivi() + "TORCHIVAR"; }
    QString copia() const { return cartellaFrantoio() + "/2015_2016.tvr"; }
    QStringList fileNellaCartella() const
    {
        return QDir(cartellaFrantoio())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QString errorLog() const { return QString::fromLatin1(p.cartella.leggi("Error.log")); }
    // The season archive's file as it is on the disk.
    QByteArray byteArchivio() const
    {
        QFile f(db->path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The closed seasons the season list offers while the archive holds `campagna`.
    QStringList elencoChiuse(const QString &campagna) const
    {
        QStringList t;
        for (const auto &s :
             Campagne::ElencoChiuse(p.cartella.cartellaArchivi(), "TORCHIVAR", campagna))
            t << s.testo + u'=' + s.archivio;
        return t;
    }

    ProgrammaProva p;
    db::DatabasePtr db;
    db::DatabasePtr base;
    QString prima;
};

TEST_F(Chiusura, ChiudeLaCampagnaERiportaLeGiacenze)
{
    ASSERT_TRUE(Esegui(richiesta(), p.messaggi));
    EXPECT_TRUE(p.messaggi.contiene(ChiusuraCampagna::MessaggioSuccesso()));
    EXPECT_EQ(ChiusuraCampagna::MessaggioSuccesso(),
              QStringLiteral("       Chiusura Campagna effettuata con successo! \r\n"
                             "              E' già attiva la campagna corrente. \r\n"
                             "Verificare l'eventuale necessità di modifica dei parametri."));

    // The copy holds the season as it stood, in the mill's folder the close made.
    {
        auto storica = db::Database::open(copia(), db::Database::OpenMode::ReadOnly);
        EXPECT_EQ(istantanea(*storica), prima);
    }
    EXPECT_EQ(fileNellaCartella(), QStringList{"2015_2016.tvr"});

    // The new season: the shipped statements emptied the documents, master data stay.
    EXPECT_EQ(db->scalar("SELECT CampagnaOlearia FROM Parametri").toString(), "2016/2017");
    EXPECT_EQ(db->scalar("SELECT PosizioneArchivi_AnnoPrecedente FROM Parametri").toString(),
              "2015_2016.tvr");
    for (const char *tabella :
         {"Movimenti", "DocAcquisto", "FattureVenditaOlio_Tab", "FattureMolitura"})
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella)).toInt(), 0)
            << tabella;
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Produttori").toInt(), 1);

    // Each tank starts the new season with its stock at the close.
    db::Statement st = db->query("SELECT ID, EsistenzaI, Giacenza, CapacitaResidua, Carico, "
                                 "Scarico FROM Posture ORDER BY ID");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.row(), (QVariantList{1, 7500.0, 7500.0, 2500, 0, 0}));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.row(), (QVariantList{2, 0.0, 0.0, 500, 0, 0}));
    for (const auto &[id, t] : ContenutoPostura::CalcolaTutte(*db))
        EXPECT_EQ(t.Contenuto(), t.EsistenzaI) << id;

    // The closed season's invoice number of 2016 stays taken in the new season.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM NumeriDocumentoChiusi WHERE Numero = 7").toInt(), 1);
}

// The running figures as text, each table's rows sorted.
QString cifreCorrenti(db::Database &db)
{
    QString testo;
    for (const QString &tabella :
         GiacenzeLotti::Tabelle() + QStringList{QStringLiteral("TotaliRegistroCTerzi")}) {
        QStringList righe;
        db::Statement st = db.query(QStringLiteral("SELECT * FROM %1").arg(tabella));
        while (st.next()) {
            QString riga;
            for (const QVariant &v : st.row())
                riga += v.toString() + u'|';
            righe << riga;
        }
        righe.sort();
        testo += tabella + u'\n' + righe.join(u'\n') + u'\n';
    }
    return testo;
}

// The close empties its tables without the running figures' triggers and makes the figures anew
// from what its statements leave: they stand for the kept rows, as a rebuild makes them, and
// their triggers follow every later change.
TEST_F(Chiusura, CifreCorrentiRifatteDaQuelloCheLeIstruzioniLasciano)
{
    db->execute("INSERT INTO Movimenti (NMovimento, ClienteID, \"Data Entrata\", \"Kg Olive\", "
                "CDEPOSITO) VALUES (11, 5, ?, 800, 40)",
                {QDate(2015, 11, 4)});
    db->execute("INSERT INTO ArchivioRegistroCTerzi (DataEntrata, KgOlive) VALUES (?, 300)",
                {QDate(2015, 11, 4)});
    ASSERT_FALSE(GiacenzeLotti::DaCompletare(*db));
    ASSERT_FALSE(TotaliRegistroCTerzi::DaCompletare(*db));
    p.cartella.scrivi("Chiusura.txt", "DELETE FROM \"Movimenti\" WHERE NMovimento = 10\r\n"
                                      "DELETE FROM \"FattureMolitura\"\r\n");
    ASSERT_TRUE(Esegui(richiesta(), p.messaggi));
    EXPECT_TRUE(p.messaggi.contiene(ChiusuraCampagna::MessaggioSuccesso()));

    EXPECT_FALSE(GiacenzeLotti::DaCompletare(*db));
    EXPECT_FALSE(TotaliRegistroCTerzi::DaCompletare(*db));
    EXPECT_EQ(
        db->scalar("SELECT Lotti || '/' || CAST(Olive AS INTEGER) FROM GiacenzeLottiProduttori "
                   "WHERE ClienteID = 5")
            .toString(),
        "1/80000");
    const QString cifre = cifreCorrenti(*db);
    {
        db::Transaction t(*db);
        GiacenzeLotti::Completa(*db);
        TotaliRegistroCTerzi::Completa(*db);
        t.commit();
    }
    EXPECT_EQ(cifreCorrenti(*db), cifre);

    db->execute("INSERT INTO Movimenti (NMovimento, ClienteID, \"Kg Olive\") VALUES (12, 5, 200)");
    EXPECT_EQ(
        db->scalar("SELECT Lotti || '/' || CAST(Olive AS INTEGER) FROM GiacenzeLottiProduttori "
                   "WHERE ClienteID = 5")
            .toString(),
        "2/100000");
}

TEST_F(Chiusura, FileChiusuraVuotoRiportaSoloLeGiacenze)
{
    p.cartella.scrivi("Chiusura.txt", "");
    ASSERT_TRUE(Esegui(richiesta(), p.messaggi));
    p.messaggi.pulisci();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Movimenti").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT EsistenzaI FROM Posture WHERE ID = 1").toDouble(), 7500.0);
}

TEST_F(Chiusura, RigheVuoteEDiSoloCommentoSonoSaltate)
{
    p.cartella.scrivi("Chiusura.txt", "-- documenti della campagna\r\n"
                                      "\r\n"
                                      "   \t\r\n"
                                      "/* lotti */\r\n"
                                      ";\r\n"
                                      "DELETE FROM \"Movimenti\" -- tutti i lotti\r\n"
                                      "DELETE FROM \"FattureMolitura\";\r\n");
    const auto istruzioni = ChiusuraCampagna::LeggiIstruzioni(richiesta().fileChiusura);
    ASSERT_TRUE(istruzioni);
    EXPECT_EQ(*istruzioni, (QStringList{"DELETE FROM \"Movimenti\" -- tutti i lotti",
                                        "DELETE FROM \"FattureMolitura\";"}));
    ASSERT_TRUE(Esegui(richiesta(), p.messaggi));
    EXPECT_TRUE(p.messaggi.contiene(ChiusuraCampagna::MessaggioSuccesso()));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Movimenti").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM FattureMolitura").toInt(), 0);
    EXPECT_EQ(fileNellaCartella(), QStringList{"2015_2016.tvr"});
}

// A close killed between its copy and its commit leaves its copy under the provisional name
// (and perhaps the piece of a copy cut short): the season list does not offer it, and the next
// close removes it and closes the season.
TEST_F(Chiusura, CopiaProvvisoriaDiUnaChiusuraInterrottaRimossaDallaSuccessiva)
{
    QDir().mkpath(cartellaFrantoio());
    for (const char *avanzo : {"/2015_2016.tvr.provvisoria", "/2015_2016.tvr.provvisoria.copia"}) {
        QFile f(cartellaFrantoio() + avanzo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("copia interrotta");
    }
    EXPECT_TRUE(elencoChiuse("2015/2016").isEmpty());

    ASSERT_TRUE(Esegui(richiesta(), p.messaggi));
    EXPECT_TRUE(p.messaggi.contiene(ChiusuraCampagna::MessaggioSuccesso()));
    EXPECT_EQ(fileNellaCartella(), QStringList{"2015_2016.tvr"});
    {
        auto storica = db::Database::open(copia(), db::Database::OpenMode::ReadOnly);
        EXPECT_EQ(istantanea(*storica), prima);
    }
    EXPECT_EQ(elencoChiuse("2016/2017"), QStringList{"2015_2016=TORCHIVAR/2015_2016.tvr"});
}

// A close killed after its commit, before its copy took the season's name: the season list
// offers the copy all the same, and the next close gives it its name.
TEST_F(Chiusura, CopiaProvvisoriaDiUnaChiusuraConfermataPrendeIlSuoNome)
{
    ASSERT_TRUE(Esegui(richiesta(), p.messaggi));
    p.messaggi.pulisci();
    ASSERT_TRUE(QFile::rename(copia(), copia() + ".provvisoria"));
    EXPECT_EQ(elencoChiuse("2016/2017"),
              QStringList{"2015_2016=TORCHIVAR/2015_2016.tvr.provvisoria"});

    ASSERT_TRUE(Esegui(richiesta(), p.messaggi));
    p.messaggi.pulisci();
    EXPECT_EQ(fileNellaCartella(), (QStringList{"2015_2016.tvr", "2016_2017.tvr"}));
    auto storica = db::Database::open(copia(), db::Database::OpenMode::ReadOnly);
    EXPECT_EQ(istantanea(*storica), prima);
}

TEST_F(Chiusura, ElencoSoloCampagneChiuse)
{
    // A copy named as the current season (left by a close of an earlier version, or put there
    // by hand) is no closed season.
    QDir().mkpath(cartellaFrantoio());
    for (const char *nome : {"/2014_2015.tvr", "/2015_2016.tvr", "/2016_2017.TVR", "/vecchio.tvr",
                             "/2013_2014.tvr.provvisoria", "/2014_2015.tvr.provvisoria"}) {
        QFile f(cartellaFrantoio() + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(elencoChiuse("2015/2016"),
              (QStringList{"VECCHIO=TORCHIVAR/vecchio.tvr", "2014_2015=TORCHIVAR/2014_2015.tvr",
                           "2013_2014=TORCHIVAR/2013_2014.tvr.provvisoria"}));
    EXPECT_EQ(elencoChiuse("2017/2018").size(), 5);
}

// A refusal: the message, and neither the archive nor the mill's folder changed.
struct Rifiuto
{
    const char *nome;
    std::function<void(Chiusura &, Richiesta &)> prepara;
    const char *messaggio;
};

class ChiusuraRifiutata : public Chiusura, public ::testing::WithParamInterface<Rifiuto>
{
};

TEST_P(ChiusuraRifiutata, NonCambiaNulla)
{
    Richiesta r = richiesta();
    GetParam().prepara(*this, r);
    const QStringList cartellaPrima = fileNellaCartella();
    prima = istantanea(*db);
    const QByteArray byte = byteArchivio();
    EXPECT_FALSE(Esegui(r, p.messaggi));
    EXPECT_TRUE(p.messaggi.contiene(QString::fromUtf8(GetParam().messaggio)))
        << p.messaggi.testi_mostrati().join('\n').toStdString();
    EXPECT_EQ(istantanea(*db), prima);
    EXPECT_EQ(byteArchivio(), byte);
    EXPECT_EQ(fileNellaCartella(), cartellaPrima);
    EXPECT_FALSE(db->inTransaction());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, ChiusuraRifiutata,
    ::testing::Values(
        Rifiuto{"AltroTerminale",
                [](Chiusura &c, Richiesta &) {
                    c.p.base()->execute("INSERT INTO Terminali (Nterminale, Alias) VALUES "
                                        "(2, 'UFFICIO'), (3, 'PESA')");
                },
                "Chiusura campagna non possibile: l'archivio è aperto anche dai terminali 2 "
                "(UFFICIO), 3 (PESA). Chiudere Torchivar su quelle postazioni e riprovare."},
        Rifiuto{"CampagnaNonConsecutiva",
                [](Chiusura &c, Richiesta &) {
                    c.db->execute("UPDATE Parametri SET CampagnaOlearia = '2015/2017'");
                },
                "Campagna olearia non valida: correggerla nei parametri di base."},
        Rifiuto{"CampagnaMalScritta",
                [](Chiusura &c, Richiesta &) {
                    c.db->execute("UPDATE Parametri SET CampagnaOlearia = '15/16'");
                },
                "Campagna olearia non valida: correggerla nei parametri di base."},
        Rifiuto{"CopiaGiaEsistente",
                [](Chiusura &c, Richiesta &) {
                    QDir().mkpath(c.cartellaFrantoio());
                    QFile f(c.cartellaFrantoio() + "/2015_2016.TVR");
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write("stagione chiusa prima");
                },
                "Esiste già l'archivio della campagna 2015_2016: chiusura non eseguita."},
        Rifiuto{"FileChiusuraMancante",
                [](Chiusura &c, Richiesta &r) {
                    QFile::remove(r.fileChiusura);
                    r.fileChiusura = ChiusuraCampagna::FileChiusura(c.p.cartella.percorso());
                },
                "File Chiusura.txt mancante o illeggibile: chiusura non eseguita."}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(Chiusura, ArchivioOccupatoDaUnaScrittura)
{
    // Another workstation in the middle of a write.
    auto altra = db::Database::open(db->path());
    altra->begin(db::Database::TransactionMode::Immediate);
    EXPECT_FALSE(Esegui(richiesta(), p.messaggi));
    altra->rollback();
    EXPECT_TRUE(p.messaggi.contiene(ChiusuraCampagna::MessaggioChiusuraInCorso()));
    EXPECT_EQ(istantanea(*db), prima);
    EXPECT_TRUE(fileNellaCartella().isEmpty());
}

// Two workstations close the season at once, each on its own connection, each having confirmed
// the close of 2015/2016. The second close starts while the first copies the archive: it is
// refused at once. Tried again after the first committed, it finds the season already closed
// and is refused again. The closed season's numbers stay taken, one copy alone is left and it
// holds the season closed.
TEST_F(Chiusura, DueChiusureInsiemeUnaSolaChiude)
{
    db->execute("UPDATE Parametri SET DataUltimoInvioSian = '31/12/2015'");
    auto altra = db::Database::open(db->path(), db::Database::OpenMode::ReadWrite, 200);
    Richiesta unaPostazione = richiesta();
    Richiesta altraPostazione = unaPostazione;
    altraPostazione.archivio = altra.get();
    for (Richiesta *r : {&unaPostazione, &altraPostazione}) {
        r->data = QDate(2016, 1, 20);
        p.messaggi.risposte.push_back(Messaggi::Risposta::Si);
        ASSERT_TRUE(ChiusuraCampagna::Conferma(*r, 1, p.messaggi));
        EXPECT_EQ(r->campagna, "2015/2016");
    }
    p.messaggi.pulisci();

    bool provata = false;
    bool secondaRifiutata = false;
    unaPostazione.avanzamento = [&](int, int) {
        if (provata)
            return;
        provata = true;
        secondaRifiutata = !Esegui(altraPostazione, p.messaggi);
    };
    ASSERT_TRUE(Esegui(unaPostazione, p.messaggi));
    EXPECT_TRUE(secondaRifiutata);
    EXPECT_TRUE(p.messaggi.contiene(ChiusuraCampagna::MessaggioChiusuraInCorso()));
    EXPECT_TRUE(p.messaggi.contiene(ChiusuraCampagna::MessaggioSuccesso()));
    p.messaggi.pulisci();
    const QString chiusa = istantanea(*db);

    EXPECT_FALSE(Esegui(altraPostazione, p.messaggi));
    EXPECT_TRUE(
        p.messaggi.contiene(ChiusuraCampagna::MessaggioGiaChiusa("2015/2016", "2016/2017")));
    EXPECT_FALSE(altra->inTransaction());

    EXPECT_EQ(istantanea(*db), chiusa);
    EXPECT_EQ(db->scalar("SELECT CampagnaOlearia FROM Parametri").toString(), "2016/2017");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM NumeriDocumentoChiusi WHERE Numero = 7").toInt(), 1);
    EXPECT_EQ(fileNellaCartella(), QStringList{"2015_2016.tvr"});
    auto storica = db::Database::open(copia(), db::Database::OpenMode::ReadOnly);
    EXPECT_EQ(storica->scalar("SELECT CampagnaOlearia FROM Parametri").toString(), "2015/2016");
    EXPECT_EQ(storica->scalar("SELECT COUNT(*) FROM FattureMolitura").toInt(), 1);
}

// A statement of Chiusura.txt that is refused or fails, after one that ran: everything is
// undone, the archive is byte for byte as it was, no copy is left (not even under its
// provisional name), and the user reads that the season was not changed.
struct IstruzioneErrata
{
    const char *nome;
    const char *righe;  // the file after its first line, which empties Movimenti
    int numero;         // the statement that stops the close
    const char *errata; // its text
    const char *motivo; // what the message says of it
};

void PrintTo(const IstruzioneErrata &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

class ChiusuraIstruzioneErrata : public Chiusura,
                                 public ::testing::WithParamInterface<IstruzioneErrata>
{
};

TEST_P(ChiusuraIstruzioneErrata, AnnullaTutto)
{
    const IstruzioneErrata &caso = GetParam();
    const QByteArray byte = byteArchivio();
    p.cartella.scrivi("Chiusura.txt", QByteArray("DELETE FROM \"Movimenti\"\r\n\r\n") + caso.righe);
    EXPECT_FALSE(Esegui(richiesta(), p.messaggi));
    const QString atteso = QStringLiteral("Chiusura campagna non eseguita: istruzione %1 di "
                                          "Chiusura.txt \"%2\" - %3. La campagna corrente non "
                                          "è stata modificata.")
                               .arg(caso.numero)
                               .arg(QString::fromUtf8(caso.errata), QString::fromUtf8(caso.motivo));
    EXPECT_TRUE(p.messaggi.contiene(atteso)) << p.messaggi.testi_mostrati().join('\n').toStdString()
                                             << "\nexpected: " << atteso.toStdString();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(istantanea(*db), prima);
    EXPECT_EQ(byteArchivio(), byte);
    EXPECT_TRUE(fileNellaCartella().isEmpty()) << fileNellaCartella().join(' ').toStdString();
    EXPECT_TRUE(errorLog().contains("ChiusuraCampagna - CmdSi_Click")) << errorLog().toStdString();
    // The connection works as before: nothing of the file's statements stayed on it.
    EXPECT_EQ(db->scalar("PRAGMA query_only").toInt(), 0);
    EXPECT_EQ(db->scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM pragma_database_list").toInt(), 1);
}

constexpr const char *Transazione = "Comando non ammesso: apre, conferma o annulla una "
                                    "transazione (BEGIN, COMMIT, ROLLBACK, SAVEPOINT, RELEASE)";

INSTANTIATE_TEST_SUITE_P(
    Casi, ChiusuraIstruzioneErrata,
    ::testing::Values(
        IstruzioneErrata{"TabellaMancante", "UPDATE TabellaCheNonEsiste SET a = 1\r\n", 2,
                         "UPDATE TabellaCheNonEsiste SET a = 1",
                         "no such table: TabellaCheNonEsiste"},
        IstruzioneErrata{"Commit", "COMMIT\r\nUPDATE TabellaCheNonEsiste SET a = 1\r\n", 2,
                         "COMMIT", Transazione},
        IstruzioneErrata{"CommentoPrimaDelCommit",
                         "/* fine */ COMMIT\r\nUPDATE TabellaCheNonEsiste SET a = 1\r\n", 2,
                         "/* fine */ COMMIT", Transazione},
        IstruzioneErrata{"CommentoPrimaDelRollback", "/**/ROLLBACK\r\n", 2, "/**/ROLLBACK",
                         Transazione},
        IstruzioneErrata{"Savepoint", "SAVEPOINT prima\r\n", 2, "SAVEPOINT prima", Transazione},
        IstruzioneErrata{"Release", "  release   prima\r\n", 2, "  release   prima", Transazione},
        IstruzioneErrata{"Attach", "ATTACH 'altro.tvr' AS altro\r\n", 2,
                         "ATTACH 'altro.tvr' AS altro",
                         "Comando non ammesso: collega o scollega un altro archivio (ATTACH, "
                         "DETACH)"},
        IstruzioneErrata{"PragmaDellaConnessione", "PRAGMA query_only = 1\r\n", 2,
                         "PRAGMA query_only = 1",
                         "Comando non ammesso: PRAGMA query_only cambia il funzionamento della "
                         "connessione o dell'archivio"},
        IstruzioneErrata{"DueComandiSullaRiga",
                         "DELETE FROM \"FattureMolitura\"; DELETE FROM \"DocAcquisto\"\r\n", 2,
                         "DELETE FROM \"FattureMolitura\"; DELETE FROM \"DocAcquisto\"",
                         "più comandi sulla stessa riga: scriverne uno per riga"},
        // The engine itself rolls the whole transaction back: the archive is as it was all the
        // same.
        IstruzioneErrata{"TriggerCheAnnulla",
                         "CREATE TRIGGER ferma BEFORE DELETE ON FattureMolitura BEGIN SELECT "
                         "RAISE(ROLLBACK, 'fattura protetta'); END\r\n"
                         "DELETE FROM \"FattureMolitura\"\r\n",
                         3, "DELETE FROM \"FattureMolitura\"", "fattura protetta"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(Chiusura, CopiaCheFallisceFermaLaChiusura)
{
    // Where the mill's folder should be there is a file: the copy cannot be written.
    QFile f(cartellaFrantoio());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(Esegui(richiesta(), p.messaggi));
    EXPECT_TRUE(p.messaggi.contiene("Chiusura campagna non eseguita: copia dell'archivio - "));
    EXPECT_TRUE(p.messaggi.contiene(". La campagna corrente non è stata modificata."));
    EXPECT_EQ(istantanea(*db), prima);
    EXPECT_TRUE(QFileInfo(cartellaFrantoio()).isFile());
    EXPECT_TRUE(QDir(p.cartella.cartellaArchivi())
                    .entryList(QStringList{"*.tvr*"}, QDir::Files | QDir::Hidden)
                    .filter("2015_2016")
                    .isEmpty());
    EXPECT_TRUE(errorLog().contains("ChiusuraCampagna - CmdSi_Click"));
}

TEST_F(Chiusura, TerminaliDiAltriFrantoiNonContano)
{
    p.base()->execute("UPDATE Terminali SET Frantoio = 'TORCHIVAR'");
    p.base()->execute("INSERT INTO Terminali (Nterminale, Alias, Frantoio) VALUES "
                      "(2, 'UFFICIO', 'ALTRO')");
    Richiesta r = richiesta();
    r.multiFrantoio = true;
    EXPECT_TRUE(Esegui(r, p.messaggi));
    p.messaggi.pulisci();
}

TEST_F(Chiusura, LottiConOlioInDepositoNellaDomanda)
{
    const auto lotti = ChiusuraCampagna::LottiInDeposito(*db);
    ASSERT_EQ(lotti.size(), 1u);
    EXPECT_EQ(ChiusuraCampagna::DescrizioneLotto(lotti[0]),
              "Lotto 10 del 03/11/2015 - produttore 5 ROSSI ANNA: 120 kg di olio in conto "
              "deposito");
    EXPECT_TRUE(ChiusuraCampagna::DomandaConferma(1).startsWith("1 lotto di produttori"));
    EXPECT_TRUE(ChiusuraCampagna::DomandaConferma(1).endsWith("Confermi chiusura definitiva?"));
    EXPECT_EQ(ChiusuraCampagna::DomandaConferma(0), "Confermi chiusura definitiva?");
}

// What the new season opens with besides the tanks: each producer's custody oil added to his
// opening stock, the own oil of a category in the own opening stock of its position, the tanks'
// stock dated the close's day and left marked as sent, the old first working day cleared.
TEST_F(Chiusura, RiportaCustodiaOlioProprioEDateDellaNuovaCampagna)
{
    db->execute("UPDATE Produttori SET Olio_EsistenzaI = 10 WHERE Codice = 5");
    db->execute("INSERT INTO Produttori (Codice, Cognome) VALUES (6, 'VERDI')");
    db->execute("UPDATE Posture SET IDTipoOlio = 2, TrasmessaSian = 1 WHERE ID = 1");
    db->execute("UPDATE Posture SET IDTipoOlio = 1, TrasmessaSian = 0 WHERE ID = 2");
    db->execute("UPDATE TipoOlio SET EsistenzaI_Olive1_CProprio2 = 99, "
                "EsistenzaI_Olive0_CProprio4 = 5");
    db->execute("UPDATE Parametri SET DataInizioMoliture = ?", {QDate(2015, 10, 1)});
    Richiesta r = richiesta();
    r.data = QDate(2016, 8, 31);
    ASSERT_TRUE(Esegui(r, p.messaggi));

    EXPECT_EQ(db->scalar("SELECT Olio_EsistenzaI FROM Produttori WHERE Codice = 5").toDouble(),
              130);
    EXPECT_TRUE(db->scalar("SELECT Olio_EsistenzaI FROM Produttori WHERE Codice = 6").isNull());
    // Tank 1 holds 7500 kg of Extravergine (position 2): the 10 kg of opening custody it opened
    // with are the producer's, the rest the mill's (the lot's custody oil went into no tank).
    // The kind-1 and the other positions' fields follow the tanks' content too.
    db::Statement e = db->query("SELECT EsistenzaI_Olive0_CProprio2, EsistenzaI_Olive1_CProprio2, "
                                "EsistenzaI_Olive0_CProprio1, EsistenzaI_Olive0_CProprio4 "
                                "FROM TipoOlio");
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.row(), (QVariantList{7490.0, 0.0, 0.0, 0.0}));
    db::Statement st = db->query("SELECT ID, DataEsistenzaI, TrasmessaSian FROM Posture "
                                 "ORDER BY ID");
    for (const QVariant &sian : {QVariant(true), QVariant(false)}) {
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.value(1).toDate(), QDate(2016, 8, 31)) << st.value(0).toInt();
        EXPECT_EQ(st.value(2).toBool(), sian.toBool()) << st.value(0).toInt();
    }
    EXPECT_TRUE(db->scalar("SELECT DataInizioMoliture FROM Parametri").isNull());

    // The last message: what was carried over and what the office must check.
    EXPECT_TRUE(p.messaggi.contiene(ChiusuraCampagna::MessaggioSuccesso()));
    for (const char *parte :
         {"come esistenza iniziale al 31/08/2016",
          "l'olio in conto deposito di 1 produttore (120 kg) nella loro Esistenza Iniziale",
          "l'olio proprio (7490 kg) nelle esistenze iniziali del magazzino",
          "\"Data Inizio lavorazioni\"", "\"Reset Trasmissione Posture\""})
        EXPECT_TRUE(p.messaggi.contiene(QString::fromUtf8(parte))) << parte;
}

// A tank of no category keeps its stock, and the last message names the own oil that no
// initial stock of the warehouse could take.
TEST_F(Chiusura, OlioProprioSenzaCategoriaNominatoNelMessaggio)
{
    ASSERT_TRUE(Esegui(richiesta(), p.messaggi));
    EXPECT_TRUE(p.messaggi.contiene(
        "Olio proprio non riportato nel magazzino (categoria senza tipo olio nei parametri): "
        "postura 1 (7500 kg)."));
    p.messaggi.pulisci();
}

// With every operation sent, the close asks only its final question, and a No stops it.
TEST_F(Chiusura, ConfermaSenzaOperazioniSianDaInviare)
{
    db->execute("UPDATE Parametri SET DataUltimoInvioSian = '31/12/2015'");
    for (const auto risposta : {Messaggi::Risposta::No, Messaggi::Risposta::Si}) {
        Richiesta r = richiesta();
        r.data = QDate(2016, 1, 10);
        p.messaggi.risposte.push_back(risposta);
        EXPECT_EQ(ChiusuraCampagna::Conferma(r, 1, p.messaggi), risposta == Messaggi::Risposta::Si);
        EXPECT_EQ(r.nonInviate.operazioni, 0);
        ASSERT_EQ(p.messaggi.messaggi.size(), 1u);
        EXPECT_EQ(p.messaggi.messaggi[0].testo, ChiusuraCampagna::DomandaConferma(1));
        EXPECT_EQ(p.messaggi.messaggi[0].predefinita, Messaggi::Risposta::No);
        p.messaggi.pulisci();
    }
    EXPECT_EQ(istantanea(*db), prima);
}

TEST(ChiusuraDomande, OperazioniSianNonInviate)
{
    ChiusuraCampagna::NonInviate n;
    n.ultimoInvio = QDate(2026, 11, 11);
    n.operazioni = 4;
    n.primo = QDate(2026, 11, 12);
    n.ultimo = QDate(2026, 11, 13);
    EXPECT_EQ(ChiusuraCampagna::DomandaNonInviate(n, "2026_2027"),
              "4 operazioni del registro SIAN dal 12/11/2026 al 13/11/2026 non sono ancora state "
              "inviate (l'ultimo invio è del 11/11/2026). La chiusura elimina i loro documenti "
              "dalla campagna corrente: dopo la chiusura si potranno inviare solo dalla campagna "
              "chiusa, attivando 2026_2027 in \"Gestione campagne olearie\" (si apre con un "
              "clic sulla campagna nella barra di stato, in fondo alla finestra principale) e "
              "generando da Invio dati SIAN > Registro commercializzazione oli il registro dal "
              "12/11/2026, con il progressivo che la campagna corrente propone; poi riattivare "
              "la campagna corrente.\r\n\r\nChiudere comunque la campagna senza inviarle?");
    n.operazioni = 1;
    n.ultimo = n.primo;
    n.ultimoInvio = QDate();
    EXPECT_TRUE(ChiusuraCampagna::DomandaNonInviate(n, "2026_2027")
                    .startsWith("1 operazione del registro SIAN del 12/11/2026 non è ancora "
                                "stata inviata (nessun invio è stato ancora fatto)."));
}

TEST(ChiusuraDomande, MessaggioFinaleOperazioniSianSingolareEPlurale)
{
    ChiusuraCampagna::Riporto r;
    r.copia = QStringLiteral("2026_2027");
    r.nonInviate.operazioni = 1;
    r.nonInviate.primo = r.nonInviate.ultimo = QDate(2026, 11, 12);
    EXPECT_TRUE(ChiusuraCampagna::MessaggioFinale(r).contains(
        "- l'operazione SIAN non inviata del 12/11/2026: inviarla dalla campagna chiusa "
        "2026_2027, attivandola in \"Gestione campagne olearie\""));
    r.nonInviate.operazioni = 3;
    r.nonInviate.ultimo = QDate(2026, 11, 14);
    EXPECT_TRUE(ChiusuraCampagna::MessaggioFinale(r).contains(
        "- le 3 operazioni SIAN non inviate (dal 12/11/2026 al 14/11/2026): inviarle dalla "
        "campagna chiusa 2026_2027, attivandola in \"Gestione campagne olearie\""));
}

TEST(ChiusuraPassword, DallaConfigurazioneOPredefinita)
{
    ProgrammaProva p;
    EXPECT_TRUE(ChiusuraCampagna::PasswordValida("tiv@4"));
    for (const char *errata : {"TIV@4", " tiv@4", "tiv@4 ", ""})
        EXPECT_FALSE(ChiusuraCampagna::PasswordValida(errata)) << errata;
    p.cartella.scrivi("Config.ini", "[SICUREZZA]\r\nPasswordChiusuraCampagna=Frantoio#1\r\n");
    EXPECT_TRUE(ChiusuraCampagna::PasswordValida("Frantoio#1"));
    EXPECT_FALSE(ChiusuraCampagna::PasswordValida("tiv@4"));
}

TEST(ChiusuraAnni, SoloDueAnniConsecutivi)
{
    const auto anni = ChiusuraCampagna::AnniCampagna("2015/2016");
    ASSERT_TRUE(anni);
    EXPECT_EQ(anni->nomeCopia(), "2015_2016.tvr");
    EXPECT_EQ(anni->prossima(), "2016/2017");
    for (const char *errata : {"2015/2017", "2016/2015", "2015-2016", "2015/2016 ", " 2015/2016",
                               "15/16", "", "abcd/efgh", "9998/9999"})
        EXPECT_FALSE(ChiusuraCampagna::AnniCampagna(errata)) << errata;
}

TEST(ChiusuraFile, InstallatoSoloSeManca)
{
    ProgrammaProva p;
    ASSERT_TRUE(ChiusuraCampagna::InstallaFileChiusura(p.cartella.percorso()));
    const auto istruzioni =
        ChiusuraCampagna::LeggiIstruzioni(ChiusuraCampagna::FileChiusura(p.cartella.percorso()));
    ASSERT_TRUE(istruzioni);
    EXPECT_TRUE(istruzioni->contains("DELETE FROM \"DDT Vendita Olio\""));
    EXPECT_FALSE(istruzioni->contains("DELETE FROM \"Produttori\""));
    // An installation's own file, an empty one too, stays.
    QFile::remove(p.cartella.file("Chiusura.txt"));
    p.cartella.scrivi("CHIUSURA.TXT", "");
    EXPECT_FALSE(ChiusuraCampagna::InstallaFileChiusura(p.cartella.percorso()));
    EXPECT_EQ(p.cartella.leggi("CHIUSURA.TXT"), QByteArray());
    EXPECT_EQ(
        ChiusuraCampagna::LeggiIstruzioni(ChiusuraCampagna::FileChiusura(p.cartella.percorso())),
        QStringList());
}

} // namespace
