#include "foundation/db/ControlloDanni.h"
#include "foundation/db/Database.h"
#include "foundation/ui/AttesaControllo.h"
#include "foundation/ui/FrmProgressbar.h"
#include "support/CartellaProva.h"
#include "support/Scatti.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

FrmProgressbar *finestraVisibile()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<FrmProgressbar *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

} // namespace

// A save on the window thread that must wait for the day's check of the archive shows what it
// waits for, closes the window by itself when the check ends, and is then stored.
TEST(AttesaControllo, ASaveWaitingForTheCheckSaysWhatItAwaitsAndThenStores)
{
    CartellaProva cartella;
    const QString path = cartella.file(QStringLiteral("stagione.tvr"));
    {
        auto d = db::Database::open(path, db::Database::OpenMode::Create);
        d->executeScript(QStringLiteral("CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (1);"));
    }
    // Another workstation's save under way holds the check back; once this workstation has
    // opened the archive, the other one commits and keeps the file to itself (exclusive locking
    // mode), so the check cannot read it until that workstation lets it go.
    sqlite3 *altra = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &altra, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_busy_timeout(altra, 10000);
    ASSERT_EQ(sqlite3_exec(altra, "PRAGMA locking_mode = EXCLUSIVE; BEGIN IMMEDIATE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    AttesaControllo::installa();
    db::ControlloDanni::avvia(path);
    auto d = db::Database::open(path);
    ASSERT_EQ(sqlite3_exec(altra, "INSERT INTO t VALUES (9); COMMIT", nullptr, nullptr, nullptr),
              SQLITE_OK);

    QString testoVisto;
    bool bloccaInput = false;
    QTimer::singleShot(700, [&] {
        if (FrmProgressbar *f = finestraVisibile()) {
            testoVisto = f->Label1->text();
            bloccaInput = f->windowModality() == Qt::ApplicationModal;
            fotografa(f, QStringLiteral("attesa_controllo"));
        }
        sqlite3_close_v2(altra);
    });
    d->execute(QStringLiteral("UPDATE t SET n = 2"));
    db::ControlloDanni::impostaAttesa({});

    EXPECT_EQ(testoVisto, QStringLiteral("Verifica dell'archivio \"stagione.tvr\" in corso: le "
                                         "modifiche saranno salvate al termine della verifica."));
    EXPECT_TRUE(bloccaInput);
    EXPECT_EQ(finestraVisibile(), nullptr) << "the progress window stayed open";
    EXPECT_TRUE(db::ControlloDanni::esito(path).isEmpty());
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT count(*) FROM t WHERE n = 2")).toInt(), 2);
}
