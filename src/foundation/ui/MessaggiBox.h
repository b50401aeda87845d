#pragma once

#include "foundation/Messaggi.h"

// The message service of the program: QMessageBox and QInputDialog, parented to the active
// window, with Italian button texts. A long message (a run's report of more than
// `RigheMassime` lines) shows its words in a read-only scrolling box inside a window that
// fits on the screen, with the same title, icon, buttons and default answer: a message box
// grows with its text and would put its buttons off the screen.
class MessaggiBox : public Messaggi
{
public:
    static constexpr int RigheMassime = 20;

    Risposta mostra(const Messaggio &m) override;
    std::optional<QString> input(const QString &richiesta, const QString &titolo,
                                 const QString &predefinito) override;

    // Whether `testo` is shown in the scrolling box: more than RigheMassime lines, a line
    // longer than a message box is wide counting as the lines it wraps to.
    static bool testoLungo(const QString &testo);
};
