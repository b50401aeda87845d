#include "printtools/MessaggiStrumenti.h"

#include <QMessageBox>

namespace printtools {

void MessaggiBoxStrumenti::mostra(const QString &testo, Icona icona)
{
    const QMessageBox::Icon i = icona == Icona::Errore   ? QMessageBox::Critical
                                : icona == Icona::Avviso ? QMessageBox::Warning
                                                         : QMessageBox::Information;
    QMessageBox box(i, m_titolo, testo, QMessageBox::Ok);
    box.exec();
}

} // namespace printtools
