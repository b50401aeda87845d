#pragma once

#include <QDialog>
#include <array>

class QLineEdit;
class QPushButton;

// " Personalizza Domanda aiuto alla produzione": the places in millimetres of the 40 fields of
// the production-aid application, a row and a column each, kept in Stampanti.ini. "&Salva"
// writes the 40 column keys and then the 40 row keys as typed and closes; a key that cannot be
// written stops the save, says so and keeps the window open. "&Annulla" writes nothing.
class FrmPersonalizzaDomandaAiutoProd : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPersonalizzaDomandaAiutoProd(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void CmdImpostaStandard_Click();

    std::array<QLineEdit *, 40> TxtX{}; // the column boxes, in the fields' order
    std::array<QLineEdit *, 40> TxtY{}; // the row boxes
    QPushButton *CmdImpostaStandard = nullptr;
    QPushButton *CmdChiudi = nullptr;
};
