#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The base of the windows that print again the stored documents of a range of dates or of
// numbers: the two choices, each range's "from" and "to" boxes (those of the other choice
// hidden), " Stampa " (and F12), "&Guida" ("Guida non disponibile") and "&Chiudi"; Enter moves
// to the next box. A window gives its captions, what it does when the date choice is clicked
// and its print; its own event filter sees the four boxes.
class FinestraStampaDifferita : public QDialog
{
    Q_OBJECT
public:
    struct Testi
    {
        QString data;      // the date choice ("DATA DDT")
        QString numero;    // the number choice (" N° DDT")
        QString dalNumero; // the labels of the number range
        QString alNumero;
    };

    FinestraStampaDifferita(const QString &nome, const QString &titolo, const Testi &testi,
                            QWidget *parent = nullptr);

    // Checks the range, prints its documents and closes the window.
    virtual void CmdStampa_Click() = 0;

    QRadioButton *OptionData = nullptr;
    QRadioButton *OptionNDDT = nullptr;
    QFrame *FrameDATA = nullptr;
    QFrame *FrameNDDT = nullptr;
    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTo = nullptr;
    QLineEdit *TxtNDDT_FROM = nullptr;
    QLineEdit *TxtNDDT_TO = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *CMBGUIDA = nullptr;
    QPushButton *CmdChiudi = nullptr;

protected:
    // The date choice was clicked: its boxes show, then take the focus.
    virtual void dataScelta() {}

    void keyPressEvent(QKeyEvent *evento) override;
};
