#pragma once

#include <QApplication>

// The program's application object. Its windows, MDI sub-windows and dialogs show the program's
// icon. It delivers every event under the error guard: an exception that a handler let escape
// (a key handler overriding keyPressEvent, a paint, a timer) is shown and written to Error.log
// like one caught by Guardia::collega, and the event counts as not handled. It is the last net
// only: handlers connect through Guardia, which stops the action at the handler, before the
// exception crosses the toolkit's own code.
class ApplicazioneProtetta : public QApplication
{
    Q_OBJECT
public:
    ApplicazioneProtetta(int &argc, char **argv);

    bool notify(QObject *destinatario, QEvent *evento) override;
};
