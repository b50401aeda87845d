// Mills of a several-mills installation: the list from the folder, opening, creating, deleting.
#include "ProgrammaProva.h"

#include "foundation/Globali.h"
#include "shell/MultiFrantoio.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// These tests run the mill functions on real files in the test program's archive folder and on
// rows of its base archive, then compare the returned list, the messages, the disk and the tables.
// What counts on disk is mostly names, so the helper makes empty files, emptying one that already
// exists. Its ASSERT_TRUE leaves only the helper: a file that can't be made is recorded as a
// failure, but the calling test goes on. Apart from the pure name check, each test builds its own
// ProgrammaProva, so no state passes between them.
void tocca(const QString &percorso)
{
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(MultiFrantoio, ElencoDallaCartella)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    const QString cartella = p.cartella.cartellaArchivi();
    // Two archives with name and suffix in different case: both must be listed, with their names
    // in capitals.
    tocca(cartella + "ROSSI.tvr");
    tocca(cartella + "bianchi.TVR");
    tocca(cartella + "note.txt");
    // A folder with the right suffix is still no mill; only files count.
    QDir(cartella).mkdir("x.tvr");
    // Names no mill can have: they would show as the mills "..", "" and ".", and the closed
    // seasons of ".." would lie outside the archive folder.
    for (const char *strano : {"...tvr", ".tvr", "..tvr", " .tvr", "con.tvr"})
        tocca(cartella + strano);
    auto base = p.base();
    // Terminal 1 holds 'ROSSI' and terminal 3 'rossi': both must count as users of the same mill.
    base->execute(
        "INSERT INTO Terminali (Nterminale, Alias, Frantoio) VALUES (1, 'CASSA', 'ROSSI')");
    base->execute("INSERT INTO Terminali (Nterminale, Alias, Frantoio) VALUES (3, NULL, 'rossi')");
    // A row with no archive behind it. The final count of 2 shows that the refresh drops VECCHIO
    // and adds the two mills found in the folder.
    base->execute("INSERT INTO Frantoi (Frantoio) VALUES ('VECCHIO')");

    const auto elenco = MultiFrantoio::AggiornaElenco(*base, cartella);
    // An ASSERT, because the lines below index the list and must not run on a shorter one.
    ASSERT_EQ(elenco.size(), 2u);
    EXPECT_EQ(elenco[0].nome, QStringLiteral("ROSSI"));
    EXPECT_FALSE(elenco[0].libero);
    // Each terminal adds a space, its number and its alias in brackets: " 1 (CASSA)" and then " 3
    // ()", where the NULL alias leaves the brackets empty.
    EXPECT_EQ(elenco[0].nomeTerminali, QStringLiteral(" 1 (CASSA) 3 ()"));
    EXPECT_EQ(elenco[0].posizione, QStringLiteral("../Frantoi/ROSSI.tvr"));
    EXPECT_EQ(elenco[1].nome, QStringLiteral("BIANCHI"));
    EXPECT_TRUE(elenco[1].libero);
    EXPECT_EQ(elenco[1].nomeTerminali, QStringLiteral(" NESSUNO"));
    EXPECT_EQ(base->scalar("SELECT COUNT(*) FROM Frantoi").toInt(), 2);
    EXPECT_EQ(base->scalar("SELECT Stato FROM Frantoi WHERE Frantoio = 'BIANCHI'").toInt(), 1);
}

TEST(MultiFrantoio, AperturaInCondivisione)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    auto base = p.base();
    base->execute(
        "INSERT INTO Terminali (Nterminale, Alias, Frantoio) VALUES (1, 'CASSA', 'ROSSI')");
    base->execute("INSERT INTO Terminali (Nterminale, Alias) VALUES (2, 'UFFICIO')");

    // The answer has to be set before the call, which asks its question while it runs.
    p.messaggi.rispondiNo();
    EXPECT_FALSE(MultiFrantoio::ApriFrantoio(*base, "ROSSI", "2", p.messaggi));
    ASSERT_EQ(p.messaggi.messaggi.size(), 1u);
    EXPECT_EQ(p.messaggi.messaggi[0].testo,
              QStringLiteral("Il frantoio è già aperto in gestione dal terminale N° 1 (CASSA)  . "
                             "Aprire in condivisione?"));
    EXPECT_EQ(p.messaggi.messaggi[0].titolo, QStringLiteral("LOGIN"));
    // Refusing to share must leave the terminal without a mill, not half assigned.
    EXPECT_TRUE(base->scalar("SELECT Frantoio FROM Terminali WHERE Nterminale = 2").isNull());

    p.messaggi.rispondiSi();
    EXPECT_TRUE(MultiFrantoio::ApriFrantoio(*base, "ROSSI", "2", p.messaggi));
    EXPECT_EQ(base->scalar("SELECT Frantoio FROM Terminali WHERE Nterminale = 2").toString(),
              QStringLiteral("ROSSI"));

    // Clears the two earlier questions, so that the empty list below speaks for this call alone.
    // No terminal holds VERDI, so nothing has to be asked.
    p.messaggi.pulisci();
    EXPECT_TRUE(MultiFrantoio::ApriFrantoio(*base, "VERDI", "2", p.messaggi));
    EXPECT_TRUE(p.messaggi.messaggi.empty());
}

TEST(MultiFrantoio, NomiRifiutati)
{
    // Refused here are blank names, path separators and "..", a final dot, a leading space,
    // Windows device names in either case, and characters Windows forbids in file names.
    for (const char *nome : {"", "  ", "../altro", "a/b", "a\\b", "..", "nome.", " Rossi", "CON",
                             "lpt1", "a:b", "a*b", "a?b", "a\"b", "a<b", "a|b"})
        EXPECT_FALSE(MultiFrantoio::NomeValido(QString::fromUtf8(nome))) << nome;
    // "Consorzio" starts with the device name CON: only the whole name is reserved, not the
    // prefix.
    for (const char *nome :
         {"Rossi", "Oleificio Bianchi", "Frantoio_2", "Sant'Angelo", "Consorzio"})
        EXPECT_TRUE(MultiFrantoio::NomeValido(QString::fromUtf8(nome))) << nome;
}

TEST(MultiFrantoio, NuovoFrantoio)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    const QString cartella = p.cartella.cartellaArchivi();
    // NuovoFrantoio takes the path of the base archive, so the file is put there first; the test
    // opens its own connection only after the call.
    QFile::copy(ArchivioBaseModello(), p.percorsoBase());

    ASSERT_TRUE(MultiFrantoio::NuovoFrantoio(p.percorsoBase(), cartella, "Verdi", {}, p.messaggi));
    EXPECT_TRUE(QDir(cartella).exists("Verdi"));
    // The folder keeps the name as typed, while the archive's file name is in lower case.
    EXPECT_TRUE(QFile::exists(cartella + "verdi.tvr"));
    EXPECT_TRUE(p.messaggi.messaggi.empty());
    auto base = p.base();
    const auto elenco = MultiFrantoio::AggiornaElenco(*base, cartella);
    ASSERT_EQ(elenco.size(), 1u);
    EXPECT_EQ(elenco[0].nome, QStringLiteral("VERDI"));
    EXPECT_TRUE(elenco[0].libero);

    // Same name in another case, in the list: refused as a duplicate before anything is made,
    // so no stray folder is left.
    QDir(cartella + "Verdi").removeRecursively();
    EXPECT_FALSE(
        MultiFrantoio::NuovoFrantoio(p.percorsoBase(), cartella, "verdi", elenco, p.messaggi));
    EXPECT_EQ(p.messaggi.messaggi.back().titolo, QStringLiteral("ERRORE"));
    EXPECT_TRUE(p.messaggi.contiene(
        QStringLiteral("Impossibile creare il nuovo frantoio con il nome indicato, un frantoio "
                       "attualmente in gestione possiede lo stesso nome!")));
    EXPECT_FALSE(QDir(cartella + "verdi").exists());
    // Counts folders of any name, so a leftover in another spelling would be caught too.
    EXPECT_EQ(QDir(cartella).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);
    // Not in the list, but its folder or its archive already there in another case: the
    // reason is named, nothing is made.
    QDir(cartella).mkdir("NERI");
    EXPECT_FALSE(MultiFrantoio::NuovoFrantoio(p.percorsoBase(), cartella, "Neri", {}, p.messaggi));
    EXPECT_TRUE(p.messaggi.contiene(QStringLiteral(
        "Errore nella creazione del nuovo frantoio: nella cartella degli archivi esiste già "
        "\"NERI\".")));
    // The folder was removed above and the list passed is empty, so only verdi.tvr, left from the
    // first creation, can cause this refusal.
    EXPECT_FALSE(MultiFrantoio::NuovoFrantoio(p.percorsoBase(), cartella, "Verdi", {}, p.messaggi));
    EXPECT_TRUE(p.messaggi.contiene(QStringLiteral("esiste già l'archivio \"verdi.tvr\"")));
    EXPECT_FALSE(QDir(cartella + "Verdi").exists());
    // A name that would leave the archive folder creates nothing.
    EXPECT_FALSE(
        MultiFrantoio::NuovoFrantoio(p.percorsoBase(), cartella, "../fuori", elenco, p.messaggi));
    EXPECT_FALSE(QFile::exists(p.cartella.file("fuori.tvr")));
    EXPECT_FALSE(QDir(p.cartella.file("fuori")).exists());
    EXPECT_TRUE(p.messaggi.messaggi.back().testo.startsWith(
        QStringLiteral("Errore nella creazione del nuovo frantoio")));
    EXPECT_TRUE(p.messaggi.contiene(QStringLiteral("Errore nella creazione del nuovo frantoio")));
}

TEST(MultiFrantoio, EliminaFrantoio)
{
    ProgrammaProva p;
    const QString cartella = p.cartella.cartellaArchivi();
    // Archive, folder and argument each spell the name in a different case, and all must match.
    tocca(cartella + "rossi.tvr");
    QDir(cartella).mkdir("Rossi");
    tocca(cartella + "Rossi/2015_2016.tvr");
    tocca(cartella + "bianchi.tvr");
    // An empty result means nothing was left behind; otherwise the text names what could not be
    // removed.
    EXPECT_TRUE(MultiFrantoio::EliminaFrantoio(cartella, "ROSSI").isEmpty());
    EXPECT_FALSE(QFile::exists(cartella + "rossi.tvr"));
    EXPECT_FALSE(QDir(cartella + "Rossi").exists());
    EXPECT_TRUE(QFile::exists(cartella + "bianchi.tvr"));

#ifndef Q_OS_WIN
    // A file that cannot be removed is reported, not passed over.
    QDir(cartella).mkdir("Bianchi");
    tocca(cartella + "Bianchi/2015_2016.tvr");
    // On POSIX systems deleting a file needs write permission on its folder, so that is what is
    // taken away.
    QFile::setPermissions(cartella + "Bianchi", QFile::ReadOwner | QFile::ExeOwner);
    // Tries the removal first: a user such as root ignores the permissions, the file goes, and the
    // check is skipped because nothing would block the deletion.
    if (!QFile(cartella + "Bianchi/2015_2016.tvr").remove()) {
        const QString resto = MultiFrantoio::EliminaFrantoio(cartella, "BIANCHI");
        EXPECT_TRUE(resto.contains("Bianchi")) << resto.toStdString();
    }
    // Gives the write permission back, so the folder can be cleaned up afterwards.
    QFile::setPermissions(cartella + "Bianchi",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
#endif
}

} // namespace
