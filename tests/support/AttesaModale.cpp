#include "support/AttesaModale.h"

#include <QTest>

AttesaModale::AttesaModale(std::function<bool(QWidget *)> azione)
    : m_azione(std::move(azione))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        QWidget *modale = QApplication::activeModalWidget();
        if (m_eseguita || !modale)
            return;
        // Set first: the action may run a nested event loop in which the timer fires again.
        m_eseguita = true;
        m_timer.stop();
        if (!m_azione(modale)) {
            m_eseguita = false;
            m_timer.start();
        }
    });
    m_timer.start(20);
}

AttesaModale::~AttesaModale() = default;

bool AttesaModale::aspetta(int ms)
{
    return QTest::qWaitFor([this] { return m_eseguita; }, ms);
}
