#pragma once

#include "printing/Uscita.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <functional>

class QLabel;
class QPushButton;

// The wait for a print tool to read its hand-over: a small application-modal dialog with the
// message and "Annulla". A timer asks whether the hand-over was read and closes the dialog
// when it was, or when the time is up; meanwhile no other window of the program takes input,
// so the user can neither start another print nor change the data being printed.
class FrmAttesaStampa : public QDialog
{
    Q_OBJECT
public:
    FrmAttesaStampa(const QString &messaggio, std::function<bool()> letta, int millisecondi,
                    QWidget *parent = nullptr);

    // How the wait ended (Annullata too when the dialog was closed or Esc pressed).
    Stampa::AttesaLettura::Esito esito() const { return m_esito; }

    QLabel *LblMessaggio = nullptr;
    QPushButton *CmdAnnulla = nullptr;

    // How often the hand-over is asked about (milliseconds).
    static constexpr int IntervalloControllo = 100;

    // Cancel, Esc or closing the window: the user stops waiting.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void controlla();

    std::function<bool()> m_letta;
    QDeadlineTimer m_scadenza;
    QTimer m_timer;
    Stampa::AttesaLettura::Esito m_esito = Stampa::AttesaLettura::Esito::Annullata;
};

// The wait of the print services in the program: the dialog above, over the active window.
class AttesaLetturaUi : public Stampa::AttesaLettura
{
public:
    Esito attendi(const QString &messaggio, const std::function<bool()> &letta,
                  int millisecondi) override;
};
