/*
 * Keeps the program's windows by name: their openers, the names that need no archive, and the
 * windows now open. registraFinestra wraps a factory into an opener and stores it through
 * registra; apri looks the opener up, checks the archive and runs it under the guard. A factory's
 * opener brings the open instance forward, or makes one, records it and shows it. The tables are
 * shared statics without locks and hold widgets, so the calls belong on the GUI thread.
 */
#include "foundation/ui/ComandiFinestre.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CentraForm.h"

#include <QDialog>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

namespace ComandiFinestre {

namespace {
QHash<QString, Apri> &registro()
{
    static QHash<QString, Apri> r;
    return r;
}

// The windows that work without a season archive.
QSet<QString> &senzaArchivioAperto()
{
    static QSet<QString> s;
    return s;
}

// The open window of each name made by a factory; the pointer clears itself when it goes.
QHash<QString, QPointer<QWidget>> &aperte()
{
    static QHash<QString, QPointer<QWidget>> a;
    return a;
}

// The windows opened, in the order they were opened.
std::vector<std::pair<QString, QPointer<QWidget>>> &ordineAperte()
{
    static std::vector<std::pair<QString, QPointer<QWidget>>> o;
    return o;
}

// Where the window being opened goes, when its opener asked for a place; centred otherwise.
std::optional<QPoint> &posizioneRichiesta()
{
    static std::optional<QPoint> p;
    return p;
}

void colloca(QWidget *w, QWidget *principale)
{
    // The request is emptied as it is read, so it serves one window: another opened later from
    // inside this one is centred.
    if (const auto p = std::exchange(posizioneRichiesta(), std::nullopt))
        w->move(*p);
    else
        FUNZIONI::CentraForm(w, principale);
}

// Brings the open window forward and hands it the caller's preset.
void portaAvanti(QWidget *finestra, const QString &argomento)
{
    // Inside an MDI area the widget's parent is its sub-window, and that frame is what has to be
    // activated and restored.
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(finestra->parentWidget())) {
        if (QMdiArea *area = sotto->mdiArea())
            area->setActiveSubWindow(sotto);
        sotto->showNormal();
    }
    if (finestra->isMinimized())
        finestra->showNormal();
    finestra->show();
    finestra->raise();
    finestra->activateWindow();
    // The slot is looked up by its exact signature; a window that does not declare it comes
    // forward and the argument is dropped.
    if (finestra->metaObject()->indexOfSlot("preimposta(QString)") >= 0)
        QMetaObject::invokeMethod(finestra, "preimposta", Q_ARG(QString, argomento));
}
} // namespace

void registraFinestra(const QString &finestra, Crea crea, Modo modo)
{
    registra(finestra, [finestra, crea = std::move(crea), modo](QWidget *principale,
                                                                const QString &argomento) {
        // The stored pointer is null once the window is destroyed, so an entry left in the table
        // does not prevent a new instance.
        if (QWidget *aperta = aperte().value(finestra)) {
            portaAvanti(aperta, argomento);
            return;
        }
        QWidget *w = crea(principale, argomento);
        if (!w)
            return;
        if (w->objectName().isEmpty())
            w->setObjectName(finestra);
        // Recorded before it is shown: exec() below returns only when the dialog ends, and an
        // opening of the same name meanwhile must find this instance.
        aperte().insert(finestra, w);
        segnaAperta(finestra, w);
        if (modo == Modo::Modale) {
            // The window lives for this opening only.
            const QPointer<QWidget> guardia(w);
            colloca(w, principale);
            if (auto *dialogo = qobject_cast<QDialog *>(w)) {
                dialogo->setModal(true);
                dialogo->exec();
            } else {
                // A plain widget has no exec(), so the opener returns while the window is still
                // open, and the window deletes itself when closed.
                w->setWindowModality(Qt::ApplicationModal);
                w->setAttribute(Qt::WA_DeleteOnClose);
                w->show();
                return;
            }
            // The dialog may have been destroyed during exec(); the guard is then null and nothing
            // is deleted twice.
            if (guardia)
                delete guardia.data();
            aperte().remove(finestra);
            return;
        }
        // Modeless: a child window of the main window (a sub-window of its work area when it
        // has one), gone when closed.
        w->setAttribute(Qt::WA_DeleteOnClose);
        QMdiArea *area = principale ? principale->findChild<QMdiArea *>() : nullptr;
        if (area) {
            QMdiSubWindow *sotto = area->addSubWindow(w);
            sotto->setAttribute(Qt::WA_DeleteOnClose);
            // Closing the content deletes it, and its end closes the frame, which would otherwise
            // stay in the area empty.
            QObject::connect(w, &QObject::destroyed, sotto, &QWidget::close);
            sotto->adjustSize();
        } else if (principale && !w->parentWidget()) {
            // Qt::Window keeps it a window of its own; with a parent alone it would be embedded in
            // the main window.
            w->setParent(principale, w->windowFlags() | Qt::Window);
        }
        colloca(w, principale);
        w->show();
        w->raise();
        w->activateWindow();
    });
}

void segnaAperta(const QString &finestra, QWidget *w)
{
    auto &o = ordineAperte();
    // Entries of destroyed windows go too, and a window marked again moves to the end: with A and
    // B listed, marking A gives B, A.
    std::erase_if(o, [&](const auto &voce) { return !voce.second || voce.second == w; });
    o.emplace_back(finestra, QPointer<QWidget>(w));
}

void dimentica(QWidget *w)
{
    // The caller knows the widget and not its name, so the whole table is searched; erase returns
    // the next valid position.
    for (auto it = aperte().begin(); it != aperte().end();) {
        if (it.value() == w)
            it = aperte().erase(it);
        else
            ++it;
    }
    std::erase_if(ordineAperte(), [&](const auto &voce) { return voce.second == w; });
}

QStringList aperteInOrdine()
{
    QStringList nomi;
    // A destroyed window's entry stays, with a null pointer, until the next segnaAperta, so it is
    // skipped here.
    for (const auto &[nome, w] : ordineAperte())
        if (w)
            nomi << nome;
    return nomi;
}

QWidget *aperta(const QString &finestra)
{
    return aperte().value(finestra);
}

void registra(const QString &finestra, Apri apri)
{
    // A name already registered gets the new opener in place of the old one.
    registro().insert(finestra, std::move(apri));
}

void rimuovi(const QString &finestra)
{
    registro().remove(finestra);
}

bool disponibile(const QString &finestra)
{
    return registro().contains(finestra);
}

void senzaArchivio(const QString &finestra)
{
    senzaArchivioAperto().insert(finestra);
}

bool richiedeArchivio(const QString &finestra)
{
    return !senzaArchivioAperto().contains(finestra);
}

bool apribile(const QString &finestra)
{
    return disponibile(finestra) &&
           (!richiedeArchivio(finestra) || ArchivioAperto::corrente().aperto());
}

QStringList registrate()
{
    // QHash gives its keys in no fixed order.
    QStringList nomi = registro().keys();
    nomi.sort();
    return nomi;
}

bool apri(const QString &finestra, QWidget *principale, const QString &argomento)
{
    const auto it = registro().constFind(finestra);
    // An unknown name fails silently, before the archive is looked at.
    if (it == registro().constEnd())
        return false;
    if (richiedeArchivio(finestra) && !ArchivioAperto::corrente().aperto()) {
        Messaggi::corrente().avviso(
            QStringLiteral("Nessun archivio della campagna è aperto: "
                           "aprirne uno con un clic sulla campagna nella barra di stato."));
        return false;
    }
    // A copy: the opener may register or remove windows while it runs.
    const Apri apriFinestra = it.value();
    // A window that fails while it loads is reported and the program goes on.
    return Guardia::esegui(finestra, QStringLiteral("Apri"),
                           [&] { apriFinestra(principale, argomento); });
}

bool apri(const QString &finestra, QWidget *principale, const QString &argomento,
          const QPoint &posizione)
{
    posizioneRichiesta() = posizione;
    const bool aperta = apri(finestra, principale, argomento);
    // An opening that never reached colloca, such as one that only brought an open window forward,
    // would otherwise leave its place to the next window.
    posizioneRichiesta().reset();
    return aperta;
}

} // namespace ComandiFinestre
