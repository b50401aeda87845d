#pragma once

#include "invoicing/DocumentiVari.h"

#include <QDialog>
#include <functional>

class PannelloDocVarie;
class QPushButton;

// A new miscellaneous document ("NUOVA FATTURA/AUTOFATTURA"): the parties, type, number, date,
// rows and note; the number is proposed when the type box is left. "Salva" stores it and
// closes; "Stampa" stores it, prints the stored document and closes; "&Chiudi" (or Esc in a
// party box) discards it. A refused or failed save is reported and the window stays open.
class FrmDocVarie : public QDialog
{
    Q_OBJECT
public:
    explicit FrmDocVarie(QWidget *parent = nullptr, const QString &argomento = QString());
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    PannelloDocVarie *Pannello = nullptr;
    // How a document goes out (tests replace it): by default the print services.
    std::function<bool(DocumentoStampa &, const QString &tipo, bool anteprima)> stampa =
        &DocumentiVari::stampa;
    QPushButton *CmdSalva = nullptr, *CmdStampa = nullptr, *CmdChiudi = nullptr,
                *CmdGuida = nullptr;

    // The number proposal for the type and the parties chosen.
    void proponiNumero();
    // Checks and stores the document; true when stored (the window then closes).
    bool Salva();
    // Stores, then prints the stored document and closes; false when it was not stored.
    bool Stampa();

private:
    bool memorizza();
    // Puts a number of the program's own (a proposal, the series' next free one) in the box.
    void mostraNumero(const QString &numero);

    // The number last proposed: the box still holding it was not typed.
    QString m_numeroProposto;
};
