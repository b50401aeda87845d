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
#include <sqlite3.h>
#include <tuple>

namespace {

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
    EXPECT_EQ(ErroriDatabase::Testo(QString::fromUtf8(GetParam().motore)),
              QString::fromUtf8(GetParam().utente));
}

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

TEST(ErroriDatabase, LaGuardiaMostraLItalianoERegistraLInglese)
{
    CartellaProva cartella;
    MessaggiScriptati messaggi;
    Guardia::esegui("FrmProva", "CmdSalva_Click", [] {
        throw db::DbError(SQLITE_READONLY, "attempt to write a readonly database",
                          "UPDATE Produttori SET Nome = ?");
    });
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(messaggi.contiene("Errore non previsto: L'archivio è di sola lettura"));
    EXPECT_FALSE(messaggi.messaggi[0].testo.contains("readonly"));
    const QString log = QString::fromLatin1(cartella.leggi("Error.log"));
    EXPECT_TRUE(log.contains("attempt to write a readonly database [UPDATE Produttori SET Nome "
                             "= ?]"))
        << log.toStdString();

    const QString testo = ErroriDatabase::Registra(
        db::DbError(SQLITE_FULL, "database or disk is full", "INSERT"), "Avvio", "Main");
    EXPECT_EQ(testo, "Il disco che contiene l'archivio è pieno: liberare spazio e riprovare.");
    EXPECT_TRUE(QString::fromLatin1(cartella.leggi("Error.log"))
                    .contains("Avvio - Main Errore N. 13 : database or disk is full [INSERT]"));
}

TEST(TraduzioniQt, DialoghiDiQtInItaliano)
{
    const QLocale prima;
    QTranslator *t = TraduzioniQt::installa();
    // The toolkit's own dates and numbers are Italian too, on a machine of any locale.
    EXPECT_EQ(QLocale().language(), QLocale::Italian);
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 17), QLocale::ShortFormat), "17/12/26");
    EXPECT_EQ(QLocale().monthName(12), "dicembre");
    ASSERT_NE(t, nullptr) << "install the distribution's Qt translations (qt6-translations-l10n)";
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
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
    modello.setRootPath(cartella.percorso());
    const QString sottocartella =
        QDir(cartella.percorso()).filePath(QStringLiteral("Sottocartella"));
    auto tipo = [&] {
        return modello.index(sottocartella, 2).data().toString();
    };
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
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    CartellaProva cartella;
    cartella.scrivi("registro.txt", QByteArray(609, 'x'));
    const QString file = QDir(cartella.percorso()).filePath(QStringLiteral("registro.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(5, 52, 36)),
                                  QFileDevice::FileModificationTime));
    }

    const auto d =
        DialoghiFile::crea(nullptr, QStringLiteral("Esporta"), cartella.percorso(), QString());
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_LE(d->width(), 1366);
    EXPECT_LE(d->height(), 768);
    auto *vista = d->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(vista, nullptr);
    QAbstractItemModel *modello = vista->model();
    QModelIndex riga;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (int i = 0; i < modello->rowCount(vista->rootIndex()); ++i)
            if (modello->index(i, 0, vista->rootIndex()).data() == "registro.txt")
                riga = modello->index(i, 0, vista->rootIndex());
        return riga.isValid();
    }));
    ASSERT_TRUE(riga.isValid());
    EXPECT_EQ(riga.siblingAtColumn(1).data().toString(), "609 byte");
    EXPECT_EQ(riga.siblingAtColumn(3).data().toString(), "18/12/2026 05:52");
    QTest::qWait(50);
    fotografa(d.get(), QStringLiteral("DialoghiFile"));
    for (int colonna = 1; colonna <= 3; ++colonna) {
        SCOPED_TRACE(colonna);
        const QString testo = riga.siblingAtColumn(colonna).data().toString();
        EXPECT_GE(vista->header()->sectionSize(colonna),
                  vista->fontMetrics().horizontalAdvance(testo));
    }
    QLocale::setDefault(prima);
}

// A message made of what failed, a colon and why reads as one sentence: the reason's first
// letter is lowered, an acronym keeps its capitals.
TEST(MessaggioConMotivo, UnaSolaFrase)
{
    struct Caso
    {
        const char *motivo;
        const char *attesa;
    };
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
        EXPECT_EQ(
            Messaggi::conMotivo(QStringLiteral("Impossibile aprire l'archivio della campagna"),
                                QString::fromUtf8(c.motivo)),
            QString::fromUtf8(c.attesa));
    }
}

} // namespace
