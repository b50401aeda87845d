#pragma once

#include "printtools/ConsegnaStampa.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <QWindow>

// The body of both print programs: the services of a real run (message boxes, the system's
// default printer, a preview and a designer that stay until closed) around the shared start.
namespace printtools {

// Keeps the tool's windows on the screen and in front of the main program's window that asked
// for the print (`chiamante`): each top-level window the tool shows (the "Stampa in corso"
// window, a message, the preview, the designer) is fitted to the screen with its title and
// buttons in reach and, when there is a `chiamante`, made its child before it first shows (a
// plain window as a dialog's kind of window, with its buttons to minimise, maximise and close,
// which the window manager keeps above its owner) and brought forward. A window that already has
// an owner of the tool's (a dialog of the designer) keeps it.
class FinestreDavanti : public QObject
{
public:
    explicit FinestreDavanti(QWindow *chiamante, QObject *parent = nullptr);
    // The window the main program named in the tool's environment, or nullptr when it named
    // none (the tool started by hand) or it cannot be reached.
    static QWindow *chiamanteDaAmbiente();
    // Makes `w` no larger than the screen's free area (its frame included, as far as its
    // minimum size allows) and, when it does not lie wholly inside, centres it there.
    static void entroLoSchermo(QWidget *w);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QPointer<QWindow> m_chiamante;
};

// Runs the tool with the command-line arguments after the program's path; the exit code.
int eseguiProgramma(Strumento strumento, const QStringList &parametri);

} // namespace printtools
