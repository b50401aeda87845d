// The open archive: one connection, what it tells when it closes and when another opens, and
// the contexts that follow it.
#include "foundation/ArchivioAperto.h"
#include "foundation/Parametri.h"
#include "support/CartellaProva.h"
#include "support/MessaggiScriptati.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Creates a real archive file holding a one-row Parametri table and returns its open connection.
// The campaign text serves as a fingerprint: reading it back tells which archive a connection
// points at. Callers hand the result straight to apri, so the test keeps no handle of its own; a
// kept one would make chiudi return false.
db::DatabasePtr archivio(const CartellaProva &cartella, const QString &nome,
                         const QString &campagna)
{
    const QString percorso = cartella.cartellaArchivi() + nome;
    auto db = db::Database::open(percorso, db::Database::OpenMode::Create);
    db->execute(QStringLiteral("CREATE TABLE Parametri (CampagnaOlearia TEXT)"));
    db->execute(QStringLiteral("INSERT INTO Parametri VALUES (?)"), {campagna});
    return db;
}

ArchivioAperto::Scelta scelta(const QString &frantoio, const QString &file, bool storico = false)
{
    return {frantoio, file, storico};
}

// Records closing signals and context calls in one list, so the order between the two kinds of
// notice can be checked, not just that each one happened.
TEST(ArchivioAperto, ChiusuraPrimaConLaConnessioneCambioDopo)
{
    CartellaProva cartella;
    GLOBALI::StatoLavoro stato;
    ArchivioAperto aperto(stato);
    QStringList eventi;
    // The slot reads through aperto.database(), which throws when nothing is open. The signal must
    // therefore be raised while the old connection is still held.
    QObject::connect(&aperto, &ArchivioAperto::inChiusura, [&] {
        // The windows closing now may still read the archive they show.
        eventi << QStringLiteral("chiusura ") +
                      aperto.database().scalar("SELECT CampagnaOlearia FROM Parametri").toString();
    });
    aperto.iscrivi(nullptr, [&](db::Database *db) {
        eventi << (db ? QStringLiteral("contesto ") +
                            db->scalar("SELECT CampagnaOlearia FROM Parametri").toString()
                      : QStringLiteral("contesto vuoto"));
    });
    // Subscribing calls the context at once, here with null because nothing is open, so a
    // subscriber never waits for the first change to learn its state.
    EXPECT_EQ(eventi, QStringList{"contesto vuoto"});
    EXPECT_THROW(aperto.database(), db::DbError);

    aperto.apri(archivio(cartella, "ROSSI.tvr", "2016/2017"), scelta("ROSSI", "ROSSI.tvr"));
    EXPECT_EQ(stato.NomeFrantoio, QStringLiteral("ROSSI"));
    EXPECT_EQ(stato.ArchivioCampagna, QStringLiteral("ROSSI.tvr"));
    EXPECT_FALSE(stato.CampagnaStorica);
    // Compares addresses: the shared state must hold the very same connection, not a second one on
    // the same file.
    EXPECT_EQ(stato.DatabaseCampagna.get(), &aperto.database());

    // Another archive: the old one closes (still readable while it does), contexts are
    // emptied, then rebuilt on the new one. The mill's name is not the file's.
    aperto.apri(archivio(cartella, "2015_2016.tvr", "2015/2016"),
                scelta("ROSSI", "2015_2016.tvr", true));
    // The first opening adds only "contesto 2016/2017", as there was nothing to close. The second
    // adds three entries: the closing signal, the null call, then the call with the new archive.
    EXPECT_EQ(eventi, (QStringList{"contesto vuoto", "contesto 2016/2017", "chiusura 2016/2017",
                                   "contesto vuoto", "contesto 2015/2016"}));
    EXPECT_EQ(stato.NomeFrantoio, QStringLiteral("ROSSI"));
    EXPECT_EQ(stato.ArchivioCampagna, QStringLiteral("2015_2016.tvr"));
    EXPECT_TRUE(stato.CampagnaStorica);

    EXPECT_TRUE(aperto.chiudi());
    EXPECT_FALSE(aperto.aperto());
    EXPECT_FALSE(stato.DatabaseCampagna);
    EXPECT_TRUE(stato.NomeFrantoio.isEmpty());
    EXPECT_TRUE(stato.ArchivioCampagna.isEmpty());
    EXPECT_EQ(eventi.last(), QStringLiteral("contesto vuoto"));
    // Closing with nothing open tells nobody.
    const auto quanti = eventi.size();
    EXPECT_TRUE(aperto.chiudi());
    EXPECT_EQ(eventi.size(), quanti);
}

TEST(ArchivioAperto, UnaCopiaTrattenutaTieneApertoIlFile)
{
    CartellaProva cartella;
    GLOBALI::StatoLavoro stato;
    ArchivioAperto aperto(stato);
    aperto.apri(archivio(cartella, "ROSSI.tvr", "2016/2017"), scelta("ROSSI", "ROSSI.tvr"));
    // What a window must never do: keep its own handle on the connection.
    db::DatabasePtr trattenuta = stato.DatabaseCampagna;
    // The extra shared pointer keeps the connection alive, so chiudi cannot really release the
    // file and reports that with false.
    EXPECT_FALSE(aperto.chiudi());
    trattenuta.reset();

    // A close that returned false does not block later use: the next archive opens, and closes
    // with true since nobody else holds it.
    aperto.apri(archivio(cartella, "BIANCHI.tvr", "2016/2017"), scelta("BIANCHI", "BIANCHI.tvr"));
    EXPECT_TRUE(aperto.chiudi());
}

TEST(ArchivioAperto, UnContestoCheFallisceNonFermaGliAltri)
{
    CartellaProva cartella;
    // Never passed to the code under test, yet the error text is found in it afterwards, so it has
    // to exist before apri runs.
    MessaggiScriptati messaggi;
    GLOBALI::StatoLavoro stato;
    ArchivioAperto aperto(stato);
    QObject contestoRotto;
    contestoRotto.setObjectName(QStringLiteral("ContestoLotto"));
    // The null guard lets the immediate call at subscription pass. The failure comes only when an
    // archive opens and the query hits a table that does not exist.
    aperto.iscrivi(&contestoRotto, [](db::Database *db) {
        if (db)
            db->scalar(QStringLiteral("SELECT Lotto FROM TabellaCheNonEsiste"));
    });
    ContestoParametri parametri;
    // Subscribed after the failing context, so it would stay unloaded if that exception ended the
    // round.
    aperto.iscrivi(nullptr, [&](db::Database *db) {
        if (db)
            parametri.carica(*db);
        else
            parametri.svuota();
    });

    aperto.apri(archivio(cartella, "ROSSI.tvr", "2016/2017"), scelta("ROSSI", "ROSSI.tvr"));
    EXPECT_EQ(parametri.valore("CampagnaOlearia").toString(), QStringLiteral("2016/2017"));
    EXPECT_TRUE(messaggi.contiene("Errore non previsto: "));
    EXPECT_TRUE(messaggi.contiene("TabellaCheNonEsiste"));
    const QString log = QString::fromLatin1(cartella.leggi("Error.log"));
    // The log entry names the failing subscriber by its QObject name, which is why the owner was
    // given one above.
    EXPECT_TRUE(log.contains("ContestoLotto - archivioCambiato")) << log.toStdString();

    // A context gone is no longer called.
    {
        QObject breve;
        int chiamate = 0;
        aperto.iscrivi(&breve, [&chiamate](db::Database *) { ++chiamate; });
        // An archive is already open, so subscribing makes one immediate call.
        EXPECT_EQ(chiamate, 1);
    }
    // The callback of the destroyed owner refers to a counter that is gone too. Calling it here
    // would write to a dead variable, so the subscription has to end with its owner.
    EXPECT_TRUE(aperto.chiudi());
    EXPECT_FALSE(parametri.caricato());
}

TEST(ArchivioAperto, IParametriDelProgrammaSeguonoLArchivioAperto)
{
    CartellaProva cartella;
    // This is the program-wide instance, tied to GLOBALI::stato() and
    // ContestoParametri::corrente(). It outlives the test, so the archive must be closed before
    // the end or later tests would find it open.
    auto &aperto = ArchivioAperto::corrente();
    aperto.apri(archivio(cartella, "ROSSI.tvr", "2016/2017"), scelta("ROSSI", "ROSSI.tvr"));
    EXPECT_EQ(ContestoParametri::corrente().valore("CampagnaOlearia").toString(),
              QStringLiteral("2016/2017"));
    EXPECT_EQ(GLOBALI::stato().NomeFrantoio, QStringLiteral("ROSSI"));
    EXPECT_TRUE(aperto.chiudi());
    EXPECT_FALSE(ContestoParametri::corrente().caricato());
}

} // namespace
