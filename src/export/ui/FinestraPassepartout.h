#pragma once

#include <QDialog>

class QFrame;
class QProgressBar;
class QPushButton;

// What the two exchange windows with the accounting package share: "&Guida" and "&Chiudi", the
// progress frame with "Annulla" shown only while a run goes, and the keys. F10 exports; Enter
// moves to the next field. While a run goes the keys do nothing but Esc, which, like "Annulla"
// and closing the window, asks the run to stop; the window closes once it has unwound.
class FinestraPassepartout : public QDialog
{
    Q_OBJECT
public:
    // Checks and runs the export; false when a check refused or the run failed.
    virtual bool CmdEsporta_Click() = 0;
    bool inCorso() const { return m_inCorso; }

    QPushButton *CmdGuida = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QFrame *FrameProgresso = nullptr;
    QProgressBar *Bar1 = nullptr;
    QPushButton *CmdAnnulla = nullptr;

protected:
    explicit FinestraPassepartout(QWidget *parent = nullptr);

    // "&Guida" and "&Chiudi", made where the window's Tab order wants them.
    void creaGuida();
    void creaChiudi();
    // The progress frame (hidden, its place kept), made after the window's buttons.
    void creaProgresso();
    // A run starts: nothing asked to stop yet, the progress shown.
    void inizioCorsa();
    // The run has unwound: the progress hidden.
    void fineCorsa();
    // The run's progress: `posizione` of `totale` steps; pending events are handled, so that
    // "Annulla" can be pressed.
    void avanzamento(int posizione, int totale);
    // "Annulla", Esc or closing the window asked the run to stop.
    bool annullato() const { return m_annulla; }
    // A run refused (`rifiuto`) while subjects have no accounting code: offers to give each of
    // them his own code in one step. True when the codes were given, so that the run is to be
    // repeated; the refusal shown as it stands otherwise.
    bool offriCodiciContabili(const QString &rifiuto);

    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    bool m_inCorso = false;
    bool m_annulla = false;
};
