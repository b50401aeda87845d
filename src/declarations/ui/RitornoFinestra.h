#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Calls `ricomincia` when the user comes back to `finestra` (a sub-window of the main window)
// from another registered window: another sub-window, or a window opened from the menus. The
// window's own questions, previews and waits are no registered windows and restart nothing.
class RitornoFinestra : public QObject
{
    Q_OBJECT
public:
    RitornoFinestra(QWidget *finestra, std::function<void()> ricomincia);

private:
    void tornata();
    QWidget *m_finestra;
    std::function<void()> m_ricomincia;
    bool m_altraFinestra = false;
};
