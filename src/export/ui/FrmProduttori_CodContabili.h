#pragma once

#include <QDialog>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;

// A producer's two accounting codes (as customer, as supplier), edited for the producers
// window: each box, when left, reads as a number and is written with five digits, or is
// refused. OK and F10 run both checks and confirm only when neither refused; "Annulla" and the
// close box leave without handing anything back.
class FrmProduttori_CodContabili : public QDialog
{
    Q_OBJECT
public:
    using Codici = std::pair<QString, QString>;

    explicit FrmProduttori_CodContabili(const Codici &codici, QWidget *parent = nullptr);
    // Shows the window modally on the producers window's two texts; the confirmed pair, or
    // nothing when the user cancelled.
    static std::optional<Codici> Apri(QWidget *padre, const Codici &codici);

    // The check of one box: true when it holds a number (then rewritten with five digits);
    // otherwise "Inserire un valore numerico" and the focus back in the box.
    bool controlla(QLineEdit *casella);
    // Both checks, then confirm when neither refused.
    bool CmdSalva_Click();
    Codici codici() const;

    QLabel *LblMastroCli = nullptr;
    QLabel *LblMastroFor = nullptr;
    QLineEdit *TxtCodPassepartout = nullptr;
    QLineEdit *TxtCodPassepartout_Fornitore = nullptr;
    QPushButton *CmdSalva = nullptr;
    QPushButton *CmdAnnulla = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};
