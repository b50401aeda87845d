#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The period window of the processing declarations' run, "Stampa Modelli 'F'": the milling
// dates to declare. Starting the run hides it (its modal wait ends) with its dates; the run
// shows it again, modally, when it ends or passes its last lot.
class FrmModelliF : public QDialog
{
    Q_OBJECT
public:
    explicit FrmModelliF(QWidget *parent = nullptr);

    // The menu's opener: the window kept loaded while a run it started goes on.
    static void Apri(QWidget *principale, const QString &argomento);
    // The window when loaded (shown, or hidden during a run).
    static FrmModelliF *istanza();
    // Shows it modally again, with the dates it had.
    void mostraDiNuovo();

    void CmdStampa_Click();

    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTo = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CmdGuida = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void mostraModale();
    bool m_inCorsa = false;
};
