#include "foundation/ui/AttesaControllo.h"

#include "foundation/db/ControlloDanni.h"
#include "foundation/ui/FrmProgressbar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <memory>

namespace {

// A wait shorter than this shows nothing.
constexpr int RitardoMs = 300;
constexpr int GiroMs = 50;

void attendi(const QString &path,
             const std::function<db::ControlloDanni::Avanzamento()> &avanzamento)
{
    QElapsedTimer trascorso;
    trascorso.start();
    std::unique_ptr<FrmProgressbar> finestra;
    QEventLoop ciclo;
    const auto guarda = [&] {
        const auto a = avanzamento();
        if (a.finito) {
            ciclo.quit();
            return;
        }
        if (!finestra && trascorso.elapsed() >= RitardoMs) {
            finestra = std::make_unique<FrmProgressbar>(QApplication::activeWindow());
            finestra->setWindowModality(Qt::ApplicationModal);
            finestra->Label1->setText(AttesaControllo::testo(path));
            finestra->show();
        }
        if (finestra) {
            // Before the check has listed the tables the bar only shows that it works.
            finestra->barra()->setRange(0, a.tabelle);
            finestra->barra()->setValue(a.tabelleLette);
        }
    };
    guarda();
    if (avanzamento().finito)
        return;
    QTimer giro;
    giro.setInterval(GiroMs);
    QObject::connect(&giro, &QTimer::timeout, guarda);
    giro.start();
    // The events that paint and move the windows go on; the user's input waits for the save.
    ciclo.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

namespace AttesaControllo {

void installa()
{
    db::ControlloDanni::impostaAttesa(&attendi);
}

QString testo(const QString &path)
{
    return QStringLiteral("Verifica dell'archivio \"%1\" in corso: le modifiche saranno salvate "
                          "al termine della verifica.")
        .arg(QFileInfo(path).fileName());
}

} // namespace AttesaControllo
