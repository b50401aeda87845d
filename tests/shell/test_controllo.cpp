// The archive integrity check and the message window's collection.
#include "ProgrammaProva.h"

#include "foundation/ControlloArchivi.h"
#include "shell/RegistroMessaggi.h"
#include "shell/ui/FrmLogger.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Checks the integrity check of the loading movements and the collection of messages behind the
// message window. Each row of the case table becomes a small database built on the spot, and the
// messages shown must match the expected ones in text, number and order. The collection is tested
// first as a plain object, then through the window that shows it. The window's functions are
// static and share one register, so a test starts with Inizio and leaves with Inizio, and flushes
// deferred deletions itself because no event loop runs between tests.
const char *const kErrore0100 = "Errore 0100: Rilevata inconsistenza nel campo Kg Olive della "
                                "tabella Movimenti_Carico. Contattare il fornitore. Si consiglia "
                                "di non procedere con la lavorazione";
const char *const kErrore0101 = "Errore 0101: Alcuni record della tabella Movimenti_Carico sono "
                                "associati a movimenti inesistenti. Contattare il fornitore. Si "
                                "consiglia di non procedere con la lavorazione";

// One database content with its expected outcome. The movement numbers are doubles so that a whole
// row fits one array; the INTEGER columns store 15.0 as 15, which is why the messages read "N.15".
struct CasoControllo
{
    const char *nome;
    std::vector<std::array<double, 3>> lotti;  // NMovimento, Kg Olive, ClienteID
    std::vector<std::array<double, 2>> pesate; // NMovimento, Kg Olive
    bool esito;
    std::vector<const char *> messaggi;
};

class Controllo : public ::testing::TestWithParam<CasoControllo>
{
};

TEST_P(Controllo, ControllaMovimentiCarico)
{
    const CasoControllo &c = GetParam();
    QTemporaryDir cartella;
    // A new file with just the two tables the check reads, so the rows of the case are the only
    // data in play.
    auto db = db::Database::open(cartella.filePath("c.tvr"), db::Database::OpenMode::Create);
    db->executeScript("CREATE TABLE Movimenti (NMovimento INTEGER, \"Kg Olive\" DOUBLE, ClienteID "
                      "INTEGER);"
                      "CREATE TABLE Movimenti_Carico (Nmovimento INTEGER, \"Kg Olive\" DOUBLE, "
                      "Note TEXT);");
    for (const auto &l : c.lotti)
        db->execute("INSERT INTO Movimenti VALUES (?, ?, ?)", {l[0], l[1], l[2]});
    for (const auto &p : c.pesate)
        db->execute("INSERT INTO Movimenti_Carico (Nmovimento, \"Kg Olive\") VALUES (?, ?)",
                    {p[0], p[1]});
    MessaggiScriptati messaggi;
    EXPECT_EQ(ControlloArchivi::ControllaMovimentiCarico(*db, messaggi), c.esito);
    QStringList attesi;
    for (const char *m : c.messaggi)
        attesi << QString::fromUtf8(m);
    // The whole list is compared, so an extra message, a missing repetition or a different order
    // fails the case.
    EXPECT_EQ(messaggi.testi_mostrati(), attesi);
    for (const QString &m : attesi)
        EXPECT_TRUE(messaggi.contiene(m)) << m.toStdString();
    for (const auto &m : messaggi.messaggi) {
        // The critical icon is required of the "Errore" headings only; the lines naming single
        // movements are left free.
        if (m.testo.startsWith("Errore")) {
            EXPECT_EQ(m.icona, Messaggi::Icona::Critico);
        }
    }
}

// A lot is compared with the sum of its weighings. In "TuttoInOrdine" 1000 + 500 gives the 1500 of
// lot 15. In "DueLottiSbilanciati" 15 has 1000 of 1500 and 16 has 200 of 300, while 17 balances,
// so one heading is followed by two lines. A lot with no weighings at all passes. Weighings whose
// lot is gone give a line per record, not per lot: three for number 20.
INSTANTIATE_TEST_SUITE_P(
    ControlloArchivi, Controllo,
    ::testing::Values(CasoControllo{"ArchivioVuoto", {}, {}, true, {}},
                      CasoControllo{"TuttoInOrdine",
                                    {{{15, 1500, 7}}, {{16, 200, 8}}},
                                    {{{15, 1000}}, {{15, 500}}, {{16, 200}}},
                                    true,
                                    {}},
                      CasoControllo{
                          "LottoSenzaPesateNonSegnalato", {{{15, 1500, 7}}}, {}, true, {}},
                      CasoControllo{"DueLottiSbilanciati",
                                    {{{15, 1500, 7}}, {{16, 300, 8}}, {{17, 50, 9}}},
                                    {{{15, 1000}}, {{16, 200}}, {{17, 50}}},
                                    false,
                                    {kErrore0100, "Controllare movimento N.15 del produttore 7",
                                     "Controllare movimento N.16 del produttore 8"}},
                      CasoControllo{"PesateDiLottoEliminato",
                                    {{{15, 100, 7}}},
                                    {{{15, 100}}, {{20, 10}}, {{20, 20}}, {{20, 30}}},
                                    false,
                                    {kErrore0101, "Controllare movimento N.20",
                                     "Controllare movimento N.20", "Controllare movimento N.20"}},
                      CasoControllo{"EntrambiIProblemi",
                                    {{{15, 100, 7}}},
                                    {{{15, 90}}, {{21, 10}}},
                                    false,
                                    {kErrore0100, "Controllare movimento N.15 del produttore 7",
                                     kErrore0101, "Controllare movimento N.21"}}),
    [](const ::testing::TestParamInfo<CasoControllo> &caso) {
        // This becomes the test's suffix, so names must be unique and made of letters, digits or
        // underscores.
        return std::string(caso.param.nome);
    });

TEST(RegistroMessaggi, ConteggioETesto)
{
    RegistroMessaggi r;
    r.Inizio();
    EXPECT_FALSE(r.DaMostrare());
    r.Log("uno");
    // An empty text still counts as a message and leaves a blank line in the collected text.
    r.Log("");
    r.Log("tre");
    EXPECT_TRUE(r.DaMostrare());
    EXPECT_EQ(r.conteggio(), 3);
    EXPECT_EQ(r.testo(), QStringLiteral("uno\r\n\r\ntre\r\n"));
    // Closing discards the text, not the count.
    r.Chiuso();
    // DaMostrare follows the count, so it stays true with no text left; only the next Inizio
    // brings it back to false.
    EXPECT_TRUE(r.testo().isEmpty());
    EXPECT_TRUE(r.DaMostrare());
    r.Inizio();
    EXPECT_FALSE(r.DaMostrare());
    r.Log("nuovo");
    EXPECT_EQ(r.testo(), QStringLiteral("nuovo\r\n"));
}

TEST(FrmLogger, FineMostraSoloConMessaggi)
{
    FrmLogger::Inizio();
    FrmLogger::Fine(); // nothing logged: no window
    EXPECT_EQ(FrmLogger::finestra(), nullptr);

    // The first Log creates the window but keeps it hidden; showing it is left to Fine.
    FrmLogger::Log("prima");
    FrmLogger::Log("seconda");
    ASSERT_NE(FrmLogger::finestra(), nullptr);
    EXPECT_FALSE(FrmLogger::finestra()->isVisible());
    QString mostrato;
    // Queued before Fine because Fine holds control while the window is open: the timer fires
    // inside it, reads the text and closes the window so that Fine can return.
    QTimer::singleShot(0, [&mostrato] {
        FrmLogger *f = FrmLogger::finestra();
        mostrato = f->TxtLog->toPlainText();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Messaggi"));
        f->close();
    });
    FrmLogger::Fine();
    // The register ends lines with CR LF, but the text box gives its plain text back with LF
    // alone.
    EXPECT_EQ(mostrato, QStringLiteral("prima\nseconda\n"));
    // The closed window is destroyed by a deferred deletion, which has to be delivered by hand
    // before the pointer can be seen to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FrmLogger::finestra(), nullptr);
    EXPECT_TRUE(FrmLogger::registro().testo().isEmpty());
    FrmLogger::Inizio();
}

// A long message (a SIAN file check names the day, the operation, the field and its value)
// shows whole: the window grows to its longest line, within the screen; a short one keeps the
// window's usual size.
TEST(FrmLogger, LargaQuantoLeSueRighe)
{
    const QString lunga =
        QStringLiteral("Giorno 01/11/2016, operazione 3, S9: campo 28 (Lotto, posizione 435) "
                       "\"123456789012345678901\": più lungo di 20 caratteri");
    for (const bool lungo : {false, true}) {
        SCOPED_TRACE(lungo);
        FrmLogger::Inizio();
        FrmLogger::Log(lungo ? lunga : QStringLiteral("breve"));
        int larghezza = 0;
        bool intera = false;
        int schermo = 0;
        QTimer::singleShot(0, [&] {
            FrmLogger *f = FrmLogger::finestra();
            larghezza = f->width();
            schermo = f->screen()->availableGeometry().width();
            // The room inside the text box is measured against the long line in the box's own
            // font, so the result does not depend on which font is installed.
            intera =
                f->TxtLog->viewport()->width() >= f->TxtLog->fontMetrics().horizontalAdvance(lunga);
            f->close();
        });
        FrmLogger::Fine();
        // On a screen too narrow for the line the width must be exactly nine tenths of the
        // available one, for example 900 of 1000. The usual width comes from 10,680 twips / 1440
        // per inch * 96 dpi = 712 pixels.
        if (lungo)
            EXPECT_TRUE(intera || larghezza == schermo * 9 / 10) << larghezza;
        else
            EXPECT_EQ(larghezza, 712) << "10,680 twips at 96 dpi";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FrmLogger::Inizio();
}

} // namespace
