#include "printtools/ProgrammaStampa.h"

#include "consegna/Installazione.h"
#include "consegna/LinguaItaliana.h"
#include "printtools/AvvioStampa.h"
#include "printtools/CartellaReport.h"
#include "printtools/FinestraAnteprima.h"
#include "printtools/FrmDesigner.h"
#include "printtools/FrmStampa.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace printtools {

namespace {

template<class Finestra>
void attendiChiusura(Finestra &finestra)
{
    QEventLoop ciclo;
    QObject::connect(&finestra, &Finestra::chiusa, &ciclo, &QEventLoop::quit);
    finestra.show();
    finestra.raise();
    finestra.activateWindow();
    ciclo.exec();
}

} // namespace

FinestreDavanti::FinestreDavanti(QWindow *chiamante, QObject *parent)
    : QObject(parent)
    , m_chiamante(chiamante)
{}

QWindow *FinestreDavanti::chiamanteDaAmbiente()
{
    bool ok = false;
    const quint64 id =
        qEnvironmentVariable(Installazione::VariabileFinestraChiamante).toULongLong(&ok);
    if (!ok || id == 0)
        return nullptr;
    return QWindow::fromWinId(WId(id));
}

void FinestreDavanti::entroLoSchermo(QWidget *w)
{
    const QScreen *schermo = w->screen();
    if (!schermo)
        return;
    const QRect area = schermo->availableGeometry();
    // The window manager's frame, known only once shown: room for a title bar and borders.
    QSize cornice = w->frameGeometry().size() - w->size();
    if (cornice.height() <= 0)
        cornice = QSize(16, 40);
    const QSize massima = (area.size() - cornice).expandedTo(w->minimumSize());
    if (w->width() > massima.width() || w->height() > massima.height())
        w->resize(w->size().boundedTo(massima));
    const QRect fuori(w->pos(), w->size() + cornice);
    if (!area.contains(fuori)) {
        const QSize tutta = w->size() + cornice;
        w->move(area.left() + std::max(0, (area.width() - tutta.width()) / 2),
                area.top() + std::max(0, (area.height() - tutta.height()) / 2));
    }
}

bool FinestreDavanti::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The show event comes before the window reaches the screen: an owner set now is the one
    // the window manager sees.
    if (evento->type() != QEvent::Show)
        return false;
    auto *w = qobject_cast<QWidget *>(oggetto);
    if (!w || !w->isWindow() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
        return false;
    QWindow *finestra = w->windowHandle();
    if (!finestra || finestra == m_chiamante)
        return false;
    entroLoSchermo(w);
    if (!m_chiamante)
        return false;
    if (!finestra->transientParent())
        finestra->setTransientParent(m_chiamante);
    // A window manager keeps a window above its owner only for a dialog's kind of window: a
    // plain window (the preview, the designer, "Stampa in corso") is shown as a dialog with
    // its buttons to minimise, maximise and close, or it would go behind the maximised main
    // window at the first click there.
    if (finestra->type() == Qt::Window)
        finestra->setFlags((finestra->flags() & ~Qt::WindowType_Mask) | Qt::Dialog |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    const QPointer<QWidget> davanti(w);
    QTimer::singleShot(0, w, [davanti] {
        if (davanti && davanti->isVisible()) {
            davanti->raise();
            davanti->activateWindow();
        }
    });
    return false;
}

int eseguiProgramma(Strumento strumento, const QStringList &parametri)
{
    // The tools look like the main program: its icon, Qt's dialogs in Italian, its name as
    // the title of their messages.
    QApplication::setWindowIcon(QIcon(Installazione::IconaProgramma));
    LinguaItaliana::installa();
    MessaggiBoxStrumenti messaggi(Installazione::NomeProgramma);
    ServiziStampa servizi;
    servizi.cartellaProgramma = Installazione::cartellaProgrammaPredefinita();
    servizi.messaggi = &messaggi;
    servizi.stampante = []() -> std::unique_ptr<QPrinter> {
        const QPrinterInfo predefinita = QPrinterInfo::defaultPrinter();
        if (predefinita.isNull())
            return nullptr;
        return std::make_unique<QPrinter>(predefinita, QPrinter::HighResolution);
    };
    servizi.mostraAnteprima = [](FinestraAnteprima &f) {
        attendiChiusura(f);
    };
    servizi.apriDesigner = [&servizi](const QString &percorso, Layout layout,
                                      const DatiReport &dati, Strumento s) {
        apriDesignerLayout(percorso, std::move(layout), dati, s, servizi,
                           attendiChiusura<FrmDesigner>);
    };

    // Every window of the tool opens in front of the window of the main program that asked.
    const std::unique_ptr<QWindow> chiamante(FinestreDavanti::chiamanteDaAmbiente());
    FinestreDavanti davanti(chiamante.get());
    qApp->installEventFilter(&davanti);

    // The window of the tool says a print is running while the pages go out, in the middle of
    // the screen.
    FrmStampa finestra;
    if (parametri.value(0) == QLatin1String("STAMPA")) {
        finestra.adjustSize();
        if (const QScreen *schermo = finestra.screen())
            finestra.move(schermo->availableGeometry().center() - finestra.rect().center());
        finestra.show();
    }
    avviaStrumento(strumento, parametri, servizi);
    return 0;
}

} // namespace printtools
