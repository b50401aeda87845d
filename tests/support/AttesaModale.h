#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Acts on a modal window that the code under test shows and waits for (a chooser run by a
// start-up, a question window): while the test's call is held in the window's exec(), a timer
// looks for the active modal window every 20 ms and runs the action once on the first one of
// the wanted kind. The action drives the window (clicks, keys) and usually closes it.
//
//     auto attesa = AttesaModale::su<FrmMultiFrantoio>([&](FrmMultiFrantoio *scelta) {
//         scelta->Aggiorna();
//         QTest::keyClick(scelta, Qt::Key_F10);
//     });
//     ... the call that shows the window ...
//     EXPECT_TRUE(attesa->eseguita());
class AttesaModale
{
public:
    // `azione` is offered every active modal window and returns true once it acted.
    explicit AttesaModale(std::function<bool(QWidget *)> azione);
    ~AttesaModale();
    AttesaModale(const AttesaModale &) = delete;
    AttesaModale &operator=(const AttesaModale &) = delete;

    // The first modal window of type `Finestra`.
    template<class Finestra, class F>
    static std::unique_ptr<AttesaModale> su(F azione)
    {
        return std::make_unique<AttesaModale>([azione = std::move(azione)](QWidget *w) mutable {
            auto *finestra = qobject_cast<Finestra *>(w);
            if (!finestra)
                return false;
            azione(finestra);
            return true;
        });
    }

    bool eseguita() const { return m_eseguita; }
    // Runs the event loop until the action ran; false when it did not within `ms`.
    bool aspetta(int ms = 20000);

private:
    QTimer m_timer;
    std::function<bool(QWidget *)> m_azione;
    bool m_eseguita = false;
};
