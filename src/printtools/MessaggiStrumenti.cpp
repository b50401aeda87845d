/*
 * Shows modal Qt message boxes and turns the button pressed into the interface's answer, blocking
 * in exec() until the user responds. Each box lives on the stack and owns its buttons.
 */
#include "printtools/MessaggiStrumenti.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace printtools {

void MessaggiBoxStrumenti::mostra(const QString &testo, Icona icona)
{
    // Any value other than Errore and Avviso gets the information icon.
    const QMessageBox::Icon i = icona == Icona::Errore   ? QMessageBox::Critical
                                : icona == Icona::Avviso ? QMessageBox::Warning
                                                         : QMessageBox::Information;
    QMessageBox box(i, m_titolo, testo, QMessageBox::Ok);
    box.exec();
}

MessaggiStrumenti::Risposta MessaggiBoxStrumenti::chiedi(const QString &testo, bool conAnnulla)
{
    QMessageBox box(QMessageBox::Question, m_titolo, testo);
    QAbstractButton *si = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
    QAbstractButton *no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    QAbstractButton *annulla =
        conAnnulla ? box.addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole) : nullptr;
    box.setDefaultButton(qobject_cast<QPushButton *>(si));
    // Escape or closing the window counts as pressing this button: "Annulla" when offered,
    // otherwise "No", so dismissing a question never yields Risposta::Si.
    box.setEscapeButton(annulla ? annulla : no);
    box.exec();
    if (box.clickedButton() == si)
        return Risposta::Si;
    if (annulla && box.clickedButton() == annulla)
        return Risposta::Annulla;
    return Risposta::No;
}

} // namespace printtools
