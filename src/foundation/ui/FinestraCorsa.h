#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The base of the batch-run windows: a selection of documents printed one after the other
// with a progress bar and "Annulla", then the question whether the print came out right and
// the store of exactly what printed. The run itself (checks, numbering, cancel question,
// final question, store) is the module's logic; the frame owns what every such window does
// around it: the standard row ("&Guida", "Stampa ", "&Chiudi"), the progress frame shown only
// during a run in a place kept for it, the inputs locked while it runs (only "Annulla"
// active), no second run and no closing meanwhile, F12 for "Stampa ", Enter to the next box
// and the window closed once the run stored its documents.
//
// A window builds its boxes, puts them in a QVBoxLayout and calls chiudiLayout() on it; its
// corsa() runs the logic with an observer filled by osservatore().
class FinestraCorsa : public QDialog
{
    Q_OBJECT
public:
    struct Descrizione
    {
        // The help button's object name, and what it says (blank: it does nothing).
        QString nomeGuida = QStringLiteral("CmdGuida");
        QString testoGuida =
            QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!");
    };

    explicit FinestraCorsa(Descrizione descrizione, QWidget *parent = nullptr);

    QPushButton *CmdStampa = nullptr, *CmdChiudi = nullptr, *CmdGuida = nullptr,
                *CmdAnnulla = nullptr;
    QFrame *FrameProgresso = nullptr;
    QProgressBar *Bar1 = nullptr;

    // Starts a run; nothing while one runs or while "Stampa " is disabled.
    void CmdStampa_Click();
    // Asks the run to stop at the next document (the logic asks the user to confirm).
    void CmdAnnulla_Click();
    bool inCorso() const { return m_inCorso; }
    // "&Chiudi" and Esc; nothing while a run is under way.
    void reject() override;

protected:
    // Fills the observer's progress and cancel calls; the window adds its print.
    template<class Osservatore>
    void osservatore(Osservatore &o)
    {
        o.avanzamento = [this](int posizione, int totale) {
            avanza(posizione, totale);
        };
        o.annullaRichiesto = [this] {
            return m_annulla;
        };
        o.ritiraAnnulla = [this] {
            m_annulla = false;
        };
    }
    // Adds the progress frame and the button row under the window's boxes, keeps the frame's
    // place and hides it.
    void chiudiLayout(QVBoxLayout *layout);

    // --- the window's own calls ---
    // Runs the batch (observer from osservatore()); true when its documents were stored.
    virtual bool corsa() = 0;
    // After a run that stored nothing, with the inputs unlocked: the focus to the box the run
    // found wrong.
    virtual void dopoCorsa() {}
    // After the inputs unlock: what the window's own choices keep disabled.
    virtual void sblocca() {}

    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void avanza(int posizione, int totale);
    void bloccaIngressi(bool blocca);

    Descrizione m_descrizione;
    bool m_annulla = false;
    bool m_inCorso = false;
};
