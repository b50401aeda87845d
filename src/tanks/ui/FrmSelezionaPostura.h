#pragma once

#include "tanks/SelettorePostura.h"

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class DataSource;
}

// The tank chooser and tank list ("Seleziona Postura"): every tank with its capacity, load,
// unload and stock, the one place where an oil movement picks its tank. From it the user adds,
// edits and deletes tanks, opens a tank's movements and the tank operations, and prints the list.
//
// Calling it: `FrmSelezionaPostura::Seleziona(Qta, ModalitaSel, principale, titolo)` shows the
// chooser modally and returns the chosen tank's `ID` as text, or "-1" when the user pressed
// "&Annulla" (no tank chosen; callers that copy the result into a tank field copy "-1" and leave
// it to their own checks, the others stop on it).
// - `Qta`: kilograms, read, and written back in unload mode with the quantity the user typed
//   (callers do not use it after "-1").
// - `ModalitaSel`: 0 load (OK warns when `Qta` exceeds the tank's residual capacity), 1 unload
//   (the quantity frame shows `Qta`; OK refuses a typed quantity above the tank's stock at once,
//   naming the tank and its stock: every caller would refuse that draw after a Yes),
//   2 browse (OK only closes; the result is the current tank, or "-1" when none is current), any
//   other value a plain choice without checks. An equal quantity passes; a warning answered No,
//   or a refusal, keeps the window open.
// - `titolo`: the caller's window title ("Seleziona postura per molenda"); empty for
//   "Seleziona Postura".
// - `inSospeso`: the caller's draws not yet stored, kilograms by tank (a document being entered
//   that has drawn from a tank before): the list shows each such tank's stock less them and the
//   unload refusal compares the quantity with that, so a document cannot overdraw a tank
//   unseen through several draws.
// Before it shows, the four cached columns of every tank (`CapacitaResidua`, `Giacenza`,
// `Carico`, `Scarico`) are computed again and written where they changed; the warnings read
// them. Called by the milling, the withdrawal, sale, transport and purchase documents and the
// tank operations; the menus and the button bar open it in browse mode ("2") by name.
class FrmSelezionaPostura : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSelezionaPostura(QWidget *parent = nullptr);

    static QString Seleziona(qint32 &Qta, qint32 ModalitaSel, QWidget *principale = nullptr,
                             const QString &titolo = {}, const PrelieviInSospeso &inSospeso = {});
    // The shell's opener (menus, button bar): `argomento` is the mode ("2" browse).
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // Sets the mode and quantity of this opening (what Seleziona does before it shows).
    void preparaSelezione(qint32 modalita, qint32 quantita,
                          const PrelieviInSospeso &inSospeso = {});
    QString risultato() const;
    qint32 quantita() const { return m_quantita; }

    // Computes every tank again, writes the cached columns and reads the list and its footers.
    void AggiornaPosture();
    void CalcolaTotali();

    void CmdOK_Click();
    void CmdAnnulla_Click();
    void CmdAggiungi_Click();
    void CmdModifica_Click();
    void CmdElimina_Click();
    void CmdMovimenti_Click();
    void CmdOperazioniPosture_Click();
    void CmdStampe_Click();

    db::DataSource *DataPosture = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *LblTotCapacita = nullptr;
    QLabel *LblTotCarico = nullptr;
    QLabel *LblTotScarico = nullptr;
    QLabel *LblTotGiacenza = nullptr;
    QFrame *FrameQuantita = nullptr;
    QLineEdit *TxtQuantita = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdAnnulla = nullptr;
    QPushButton *CmdAggiungi = nullptr;
    QPushButton *CmdModifica = nullptr;
    QPushButton *CmdElimina = nullptr;
    QPushButton *CmdMovimenti = nullptr;
    QPushButton *CmdOperazioniPosture = nullptr;
    QPushButton *CmdStampe = nullptr;

protected:
    void reject() override; // no close box: Esc does what "&Annulla" does
    void showEvent(QShowEvent *e) override;

private:
    void rileggi(qint32 posizionaSu);
    qint32 idCorrente() const; // -1 without a current row

    qint32 m_modalita = 2;
    PrelieviInSospeso m_inSospeso;
    qint32 m_quantita = 0;
    qint32 m_scelta = 0; // 0 before a choice, -1 after Annulla
};

// The program's tank chooser for logic that takes a `SelettorePostura`: this window, over
// `padre`.
class SelettoreFinestra : public SelettorePostura
{
public:
    explicit SelettoreFinestra(QWidget *padre)
        : m_padre(padre)
    {}
    QString seleziona(qint32 &quantita, qint32 modalita, const QString &titolo,
                      const PrelieviInSospeso &inSospeso = {}) override
    {
        return FrmSelezionaPostura::Seleziona(quantita, modalita, m_padre, titolo, inSospeso);
    }

private:
    QWidget *m_padre;
};
