// The database's English reaches the user as one Italian sentence, through every message that
// reports a database error; the English goes to Error.log.
#include "consegna/ui/DialoghiFile.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Guardia.h"
#include "foundation/db/Database.h"
#include "foundation/ui/TraduzioniQt.h"
#include "support/CartellaProva.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTest>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sqlite3.h>
#include <tuple>

namespace {

// A text of the engine and the sentence the user must read in its place.
struct CasoErrore
{
    const char *nome;
    const char *motore;
    const char *utente;
};

class FraseItaliana : public ::testing::TestWithParam<CasoErrore>
{
};

TEST_P(FraseItaliana, UnaFrasePerTesto)
{
    // Both sides are decoded as UTF-8 because the sentences contain accented letters.
    EXPECT_EQ(ErroriDatabase::Testo(QString::fromUtf8(GetParam().motore)),
              QString::fromUtf8(GetParam().utente));
}

// The two lock messages share one sentence, and the table's name after the colon is dropped. When
// the engine's text is quoted inside a message of the program, just that part is replaced:
// "Impossibile aprire l'archivio X: " stays in front. Texts that match nothing pass through
// unchanged, including those already in Italian, so applying the translation to a finished message
// does no harm.
INSTANTIATE_TEST_SUITE_P(
    ErroriDatabase, FraseItaliana,
    ::testing::Values(
        CasoErrore{"SolaLettura", "attempt to write a readonly database",
                   "L'archivio è di sola lettura (file o cartella protetti da scrittura): le "
                   "modifiche non possono essere salvate."},
        CasoErrore{"NonEUnArchivio", "file is not a database",
                   "Il file non è un archivio valido oppure è danneggiato."},
        CasoErrore{"Danneggiato", "database disk image is malformed", "L'archivio è danneggiato."},
        CasoErrore{"Bloccato", "database is locked",
                   "L'archivio è in uso da un'altra postazione: riprovare tra qualche istante."},
        CasoErrore{"TabellaBloccata", "database table is locked: Movimenti",
                   "L'archivio è in uso da un'altra postazione: riprovare tra qualche istante."},
        CasoErrore{"DiscoIO", "disk I/O error",
                   "Errore di lettura o scrittura sul disco che contiene l'archivio."},
        CasoErrore{"DiscoPieno", "database or disk is full",
                   "Il disco che contiene l'archivio è pieno: liberare spazio e riprovare."},
        // The program's own words around the engine's stay.
        CasoErrore{"CitatoDalProgramma", "Impossibile aprire l'archivio X: file is not a database",
                   "Impossibile aprire l'archivio X: Il file non è un archivio valido oppure è "
                   "danneggiato."},
        // No sentence of its own: the text as it is (the console shows a typed statement's
        // error so).
        CasoErrore{"Sintassi", "near \"SELEC\": syntax error", "near \"SELEC\": syntax error"},
        CasoErrore{"GiaItaliano", "L'archivio \"a.tvr\" non esiste.",
                   "L'archivio \"a.tvr\" non esiste."}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// A statement typed at the console, refused by the engine itself: the Italian sentence names
// what the engine names, and the engine's own words follow on a line of their own.
struct CasoComando
{
    const char *nome;
    const char *sql;
    int codice; // the engine's extended code
    // Holds the Italian sentence alone; the test appends the engine's own message to it.
    const char *frase;
};

void PrintTo(const CasoComando &c, std::ostream *os)
{
    *os << c.nome;
}

class ComandoRifiutato : public ::testing::TestWithParam<CasoComando>
{
protected:
    // Each piece of this schema lets some statement of the table fail: the primary key, the unique
    // Piva, the named CHECK, the foreign key, the view and the two-column index. The single row,
    // client 1, is what the duplicates collide with.
    void SetUp() override
    {
        db = db::Database::open(cartella.file("console.tvr"), db::Database::OpenMode::Create);
        db->executeScript("CREATE TABLE Clienti (Codice INTEGER PRIMARY KEY, Nome TEXT NOT NULL, "
                          "Piva TEXT UNIQUE, Sconto REAL CONSTRAINT SogliaSconto CHECK "
                          "(Sconto < 50));"
                          "CREATE TABLE Fatture (NFattura INTEGER PRIMARY KEY, Cliente "
                          "INTEGER REFERENCES Clienti (Codice));"
                          "CREATE VIEW Elenco AS SELECT Nome FROM Clienti;"
                          "CREATE UNIQUE INDEX IX_NomeSconto ON Clienti (Nome, Sconto);"
                          "INSERT INTO Clienti VALUES (1, 'Rossi', '0123', 10);");
        // SQLite leaves foreign keys unchecked unless the connection asks for it, and ignores the
        // request inside a transaction. Without this line the ChiaveEsterna case would insert its
        // row.
        db->execute("PRAGMA foreign_keys=ON");
    }
    // Declared before db so that the connection pointer is destroyed before the folder holding its
    // file.
    CartellaProva cartella;
    std::shared_ptr<db::Database> db;
};

TEST_P(ComandoRifiutato, FraseItalianaEParoleDelMotore)
{
    const CasoComando &c = GetParam();
    try {
        // The error is produced by the engine, not made up by hand, so the test also notices if
        // the engine words a message differently.
        db->execute(QString::fromUtf8(c.sql));
        FAIL() << "the engine ran: " << c.sql;
    } catch (const db::DbError &e) {
        // This is the extended code: a broken UNIQUE gives 2067, not the general constraint code
        // 19, and that distinguishes it from a NOT NULL or a CHECK.
        EXPECT_EQ(e.code(), c.codice) << e.what();
        EXPECT_EQ(ErroriDatabase::TestoComando(e),
                  QString::fromUtf8(c.frase) + "\n\nMessaggio del motore: " + e.message());
    }
}

// The first eleven cases share SQLITE_ERROR, so the sentence can be chosen only from the engine's
// text, which also supplies the names to quote. The constraint cases have codes of their own.
// ChiavePrimaria and IndiceUnico insert a NULL Piva, which never counts as a duplicate, so the
// intended constraint is the one that fails. In IndiceUnico the pair Rossi and 10 repeats, and
// both columns are named. Sconto = 80 breaks the rule Sconto < 50, and client 99 does not exist.
INSTANTIATE_TEST_SUITE_P(
    ErroriDatabase, ComandoRifiutato,
    ::testing::Values(
        CasoComando{"Sintassi", "SELEC * FROM Clienti", SQLITE_ERROR,
                    "Errore di sintassi nel comando, vicino a \"SELEC\": controllare come è "
                    "scritto."},
        CasoComando{"Incompleto", "SELECT * FROM Clienti WHERE (Codice = 1", SQLITE_ERROR,
                    "Il comando è incompleto: manca la sua parte finale (una parentesi, un "
                    "apice o una parola chiave)."},
        CasoComando{"ApiceNonChiuso", "SELECT 'Rossi FROM Clienti", SQLITE_ERROR,
                    "Il comando contiene un simbolo non riconosciuto: 'Rossi FROM Clienti (un "
                    "apice o una parentesi non chiusi?)."},
        CasoComando{"TabellaMancante", "SELECT * FROM Lotti", SQLITE_ERROR,
                    "La tabella \"Lotti\" non esiste nell'archivio."},
        CasoComando{"ColonnaMancante", "SELECT Cognome FROM Clienti", SQLITE_ERROR,
                    "La colonna \"Cognome\" non esiste nelle tabelle del comando."},
        CasoComando{"ColonnaNellInsert", "INSERT INTO Clienti (Cognome) VALUES ('x')", SQLITE_ERROR,
                    "La tabella \"Clienti\" non ha la colonna \"Cognome\"."},
        CasoComando{"ColonnaAmbigua", "SELECT Codice FROM Clienti, Clienti AS C2", SQLITE_ERROR,
                    "La colonna \"Codice\" è in più tabelle del comando: indicarla con il nome "
                    "della sua tabella (Tabella.Codice)."},
        CasoComando{"FunzioneMancante", "SELECT Arrotonda(Sconto) FROM Clienti", SQLITE_ERROR,
                    "La funzione \"Arrotonda\" non esiste."},
        CasoComando{"TabellaGiaPresente", "CREATE TABLE Fatture (x)", SQLITE_ERROR,
                    "La tabella \"Fatture\" esiste già."},
        CasoComando{"ValoriContati", "INSERT INTO Clienti VALUES (2, 'Bianchi')", SQLITE_ERROR,
                    "La tabella \"Clienti\" ha 4 colonne, ma il comando dà 2 valori."},
        CasoComando{"VistaNonModificabile", "DELETE FROM Elenco", SQLITE_ERROR,
                    "\"Elenco\" è una vista: le sue righe non si possono modificare."},
        CasoComando{"Unico", "INSERT INTO Clienti VALUES (2, 'Bianchi', '0123', 0)",
                    SQLITE_CONSTRAINT_UNIQUE,
                    "Esiste già una riga con lo stesso valore di Clienti.Piva: il valore non può "
                    "ripetersi."},
        CasoComando{"ChiavePrimaria", "INSERT INTO Clienti VALUES (1, 'Bianchi', NULL, 0)",
                    SQLITE_CONSTRAINT_PRIMARYKEY,
                    "Esiste già una riga con lo stesso valore di Clienti.Codice: il valore non "
                    "può ripetersi."},
        CasoComando{"IndiceUnico", "INSERT INTO Clienti VALUES (2, 'Rossi', NULL, 10)",
                    SQLITE_CONSTRAINT_UNIQUE,
                    "Esiste già una riga con lo stesso valore di Clienti.Nome, Clienti.Sconto: il "
                    "valore non può ripetersi."},
        CasoComando{"NonVuoto", "UPDATE Clienti SET Nome = NULL", SQLITE_CONSTRAINT_NOTNULL,
                    "Il campo Clienti.Nome non può restare vuoto."},
        CasoComando{"Regola", "UPDATE Clienti SET Sconto = 80", SQLITE_CONSTRAINT_CHECK,
                    "Il valore non rispetta la regola \"SogliaSconto\" della tabella."},
        CasoComando{"ChiaveEsterna", "INSERT INTO Fatture VALUES (1, 99)",
                    SQLITE_CONSTRAINT_FOREIGNKEY,
                    "La riga è legata ad altre righe dell'archivio (chiave esterna): correggere "
                    "o eliminare prima quelle."},
        CasoComando{"TipoErrato", "INSERT INTO Clienti VALUES ('uno', 'Bianchi', NULL, 0)",
                    SQLITE_MISMATCH,
                    "Tipo di dato errato: il valore non è del tipo che la colonna richiede (ad "
                    "esempio un testo in una chiave numerica)."}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// The failures of the archive's file read as everywhere else; a code with no sentence of its
// own still says that the engine refused the statement.
TEST(ErroriDatabase, ComandoSulFileEPerCodice)
{
    // Here the code and the text are given by hand, for failures that are hard to provoke with a
    // typed statement.
    struct Caso
    {
        int codice;
        const char *motore;
        const char *frase;
    };
    // Covers the choice by code when the text does not help. SQLITE_BUSY_SNAPSHOT comes with no
    // text and still gets the lock sentence. A trigger's message is free text, so a general
    // sentence goes before it. A UNIQUE failure that names no column falls back to "la stessa
    // chiave". SQLITE_NOMEM has no sentence of its own and shows its number, 7.
    const Caso casi[] = {
        {SQLITE_READONLY, "attempt to write a readonly database",
         "L'archivio è di sola lettura (file o cartella protetti da scrittura): le modifiche non "
         "possono essere salvate."},
        {SQLITE_BUSY, "database is locked",
         "L'archivio è in uso da un'altra postazione: riprovare tra qualche istante."},
        {SQLITE_LOCKED, "database table is locked: Clienti",
         "L'archivio è in uso da un'altra postazione: riprovare tra qualche istante."},
        {SQLITE_BUSY_SNAPSHOT, "",
         "L'archivio è in uso da un'altra postazione: riprovare tra qualche istante."},
        {SQLITE_CONSTRAINT_TRIGGER, "Prezzo negativo",
         "Il comando è stato rifiutato da una regola dell'archivio."},
        {SQLITE_CONSTRAINT_UNIQUE, "constraint failed",
         "Esiste già una riga con la stessa chiave: il valore non può ripetersi."},
        {SQLITE_INTERRUPT, "interrupted", "Il comando è stato interrotto."},
        // A text between double quotes, as later versions of the engine word it.
        {SQLITE_ERROR,
         "no such column: \"Rossi\" - should this be a string literal in single-quotes?",
         "La colonna \"Rossi\" non esiste: un testo va scritto tra apici singoli ('Rossi')."},
        {SQLITE_NOMEM, "out of memory",
         "Il motore dell'archivio ha rifiutato il comando (codice 7)."},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice);
        const QString motore = QString::fromUtf8(c.motore);
        // With no engine text the result must end at the sentence, without an empty "Messaggio del
        // motore" after it.
        EXPECT_EQ(ErroriDatabase::TestoComando(c.codice, motore),
                  motore.isEmpty()
                      ? QString::fromUtf8(c.frase)
                      : QString::fromUtf8(c.frase) + "\n\nMessaggio del motore: " + motore);
    }

    // A file opened read-only, written by a typed statement: the engine's real words.
    CartellaProva cartella;
    // The pointer returned by open is a temporary that ends with this statement, so the connection
    // that creates the table is released before the file is opened read-only.
    db::Database::open(cartella.file("sola.tvr"), db::Database::OpenMode::Create)
        ->execute("CREATE TABLE T (x)");
    auto sola = db::Database::open(cartella.file("sola.tvr"), db::Database::OpenMode::ReadOnly);
    try {
        sola->execute("INSERT INTO T VALUES (1)");
        FAIL() << "written on a read-only connection";
    } catch (const db::DbError &e) {
        // Only the start is compared, because the engine's words follow the sentence.
        EXPECT_TRUE(ErroriDatabase::TestoComando(e).startsWith("L'archivio è di sola lettura"))
            << e.what();
    }
}

TEST(ErroriDatabase, LaGuardiaMostraLItalianoERegistraLInglese)
{
    // Must be in place before the guard runs, since Error.log is read back from this folder.
    CartellaProva cartella;
    MessaggiScriptati messaggi;
    // The guard has to stop the exception here: if it escaped, the test would end with an error
    // instead of reaching the checks below.
    Guardia::esegui("FrmProva", "CmdSalva_Click", [] {
        throw db::DbError(SQLITE_READONLY, "attempt to write a readonly database",
                          "UPDATE Produttori SET Nome = ?");
    });
    // Fatal because messaggi[0] is read just below; exactly one message must have been shown.
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(messaggi.contiene("Errore non previsto: L'archivio è di sola lettura"));
    // The user's message carries none of the English text, while the log keeps it together with
    // the SQL in square brackets.
    EXPECT_FALSE(messaggi.messaggi[0].testo.contains("readonly"));
    const QString log = QString::fromLatin1(cartella.leggi("Error.log"));
    EXPECT_TRUE(log.contains("attempt to write a readonly database [UPDATE Produttori SET Nome "
                             "= ?]"))
        << log.toStdString();

    // Registra does both halves without showing a message: it writes the English line to the log
    // and returns the Italian sentence to the caller. The 13 in the log is the value of
    // SQLITE_FULL.
    const QString testo = ErroriDatabase::Registra(
        db::DbError(SQLITE_FULL, "database or disk is full", "INSERT"), "Avvio", "Main");
    EXPECT_EQ(testo, "Il disco che contiene l'archivio è pieno: liberare spazio e riprovare.");
    EXPECT_TRUE(QString::fromLatin1(cartella.leggi("Error.log"))
                    .contains("Avvio - Main Errore N. 13 : database or disk is full [INSERT]"));
}

TEST(TraduzioniQt, DialoghiDiQtInItaliano)
{
    // Holds the default locale in force before the test. installa replaces it for the whole
    // process, so it is put back at the end.
    const QLocale prima;
    QTranslator *t = TraduzioniQt::installa();
    // The toolkit's own dates and numbers are Italian too, on a machine of any locale.
    EXPECT_EQ(QLocale().language(), QLocale::Italian);
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 17), QLocale::ShortFormat), "17/12/26");
    EXPECT_EQ(QLocale().monthName(12), "dicembre");
    ASSERT_NE(t, nullptr) << "install the distribution's Qt translations (qt6-translations-l10n)";
    // Dialogs drawn by the system would not use Qt's translations, so installa must turn them off.
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    // A translation is looked up by context and source text together, so the same English word may
    // differ between classes. In "%1 File" the placeholder moves to the end, giving "File %1".
    const std::tuple<const char *, const char *, const char *> casi[] = {
        {"QPlatformTheme", "Cancel", "Annulla"},
        {"QFileDialog", "Look in:", "Cerca in:"},
        // Texts Qt's translations lack.
        {"QFileSystemModel", "Computer", "Questo PC"},
        {"QAbstractFileIconProvider", "Folder", "Cartella"},
        {"QAbstractFileIconProvider", "%1 File", "File %1"},
        {"QAbstractFileIconProvider", "Drive", "Unità"},
        {"QPageSetupWidget", "Centimeters (cm)", "Centimetri (cm)"},
    };
    for (const auto &[contesto, inglese, italiano] : casi) {
        SCOPED_TRACE(inglese);
        EXPECT_EQ(QCoreApplication::translate(contesto, inglese), QString::fromUtf8(italiano));
    }

    // The file dialog's list reads a folder's type through the same translations (a file's
    // type is its kind's description, in the system's language).
    CartellaProva cartella;
    QDir(cartella.percorso()).mkdir(QStringLiteral("Sottocartella"));
    QFileSystemModel modello;
    // Starts the reading of the folder, which QFileSystemModel does in a background thread.
    modello.setRootPath(cartella.percorso());
    const QString sottocartella =
        QDir(cartella.percorso()).filePath(QStringLiteral("Sottocartella"));
    // Column 2 is the type. The index is requested again on each call because the entry may not
    // have been loaded the first time.
    auto tipo = [&] {
        return modello.index(sottocartella, 2).data().toString();
    };
    // Waits for the background reading instead of checking at once, when the type could still be
    // empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tipo().isEmpty(); }));
    EXPECT_EQ(tipo(), "Cartella");

    // Taken away with the translator, the added texts go too.
    QCoreApplication::removeTranslator(t);
    delete t;
    EXPECT_EQ(QCoreApplication::translate("QFileSystemModel", "Computer"), "Computer");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    QLocale::setDefault(prima);
}

// The program's file dialog on a machine whose own locale is C: the size and date columns are
// written as the program writes them, each column is as wide as what it shows, and the dialog
// fits the office's screen.
TEST(DialoghiFile, ColonneInItalianoEIntere)
{
    const QLocale prima;
    // Sets the locale directly, so this test does not depend on TraduzioniQt::installa or on the
    // translation files.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    CartellaProva cartella;
    // 609 bytes gives a size short enough to be shown in plain bytes, "609 byte".
    cartella.scrivi("registro.txt", QByteArray(609, 'x'));
    const QString file = QDir(cartella.percorso()).filePath(QStringLiteral("registro.txt"));
    {
        QFile f(file);
        // The file must be open for its time to be set. ReadWrite keeps the content, whereas
        // WriteOnly alone would truncate it and the size column would show zero. The inner block
        // closes the file before the dialog reads the folder.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(5, 52, 36)),
                                  QFileDevice::FileModificationTime));
    }

    const auto d =
        DialoghiFile::crea(nullptr, QStringLiteral("Esporta"), cartella.percorso(), QString());
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    // The checks below need Qt's own dialog: a native one would have no treeView child to find.
    EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
    // The limits are those of a screen of 1366 × 768.
    EXPECT_LE(d->width(), 1366);
    EXPECT_LE(d->height(), 768);
    auto *vista = d->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(vista, nullptr);
    // Rows and indexes have to come from the model the view uses, with the view's root as parent.
    QAbstractItemModel *modello = vista->model();
    QModelIndex riga;
    // The dialog fills its list in the background, so the search for the row is repeated until the
    // file appears or the wait runs out.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (int i = 0; i < modello->rowCount(vista->rootIndex()); ++i)
            if (modello->index(i, 0, vista->rootIndex()).data() == "registro.txt")
                riga = modello->index(i, 0, vista->rootIndex());
        return riga.isValid();
    }));
    // Fatal, unlike the wait above: an invalid index would give empty texts in the checks that
    // follow.
    ASSERT_TRUE(riga.isValid());
    EXPECT_EQ(riga.siblingAtColumn(1).data().toString(), "609 byte");
    // Column 3 is the modification date. The seconds are left out, so 05:52:36 is shown as 05:52.
    EXPECT_EQ(riga.siblingAtColumn(3).data().toString(), "18/12/2026 05:52");
    // Gives the view a moment to settle its column widths before the picture is taken and the
    // widths are measured.
    QTest::qWait(50);
    fotografa(d.get(), QStringLiteral("DialoghiFile"));
    // Covers size, type and date; column 0, the name, is not measured.
    for (int colonna = 1; colonna <= 3; ++colonna) {
        SCOPED_TRACE(colonna);
        const QString testo = riga.siblingAtColumn(colonna).data().toString();
        // The width the text needs in the view's own font is a lower limit. A narrower column
        // would cut the text short.
        EXPECT_GE(vista->header()->sectionSize(colonna),
                  vista->fontMetrics().horizontalAdvance(testo));
    }
    QLocale::setDefault(prima);
}

// A message made of what failed, a colon and why reads as one sentence: the reason's first
// letter is lowered, an acronym keeps its capitals.
TEST(MessaggioConMotivo, UnaSolaFrase)
{
    // A reason as received, and the complete sentence expected once it is joined to the fixed
    // opening words.
    struct Caso
    {
        const char *motivo;
        const char *attesa;
    };
    // The accented È is lowered like a plain letter, so the change is not limited to ASCII. SQL
    // keeps its capitals as an acronym, although it too stands first. Spaces in front of a reason
    // are removed, leaving a single one after the colon.
    const Caso casi[] = {
        {"L'archivio è in uso da un'altra postazione.",
         "Impossibile aprire l'archivio della campagna: l'archivio è in uso da un'altra "
         "postazione."},
        {"È in uso.", "Impossibile aprire l'archivio della campagna: è in uso."},
        {"SQL logic error", "Impossibile aprire l'archivio della campagna: SQL logic error"},
        {"  già minuscolo", "Impossibile aprire l'archivio della campagna: già minuscolo"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.motivo);
        // The opening words are passed without punctuation: conMotivo adds the colon and the
        // space.
        EXPECT_EQ(
            Messaggi::conMotivo(QStringLiteral("Impossibile aprire l'archivio della campagna"),
                                QString::fromUtf8(c.motivo)),
            QString::fromUtf8(c.attesa));
    }
}

} // namespace
