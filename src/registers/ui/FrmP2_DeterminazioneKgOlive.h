#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// " Determinazione Kg Olive": the kilograms of olives a line may still mill on the working day,
// from two meter readings, the meter's constant K and the line's maximum consumption. Opened
// from the lot desk with the last milling's line as argument; it stores nothing.
class FrmP2_DeterminazioneKgOlive : public QDialog
{
    Q_OBJECT
public:
    explicit FrmP2_DeterminazioneKgOlive(QWidget *parent = nullptr);
    // Lists the lines in use, selects `linea` (line A for a text that names no line in the
    // list) and works out its figures.
    static QWidget *Crea(QWidget *principale, const QString &linea);

    QComboBox *CmbLINEA = nullptr;
    QLineEdit *TxtKWPartenza = nullptr, *TxtKWArrivo = nullptr, *TxtCostanteK = nullptr,
              *TxtPotenzialitaOraria = nullptr;
    QLabel *LblKGOliveMAX = nullptr, *LblGiaMolite = nullptr, *LblKgOliveDaMolire = nullptr;
    QPushButton *CmdOK = nullptr;

    // Selects `linea` in the list (line A when it is not listed).
    void impostaLinea(const QString &linea);
    // Reads the line's settings and the olives milled on it today, and what is left to mill.
    void CmbLINEA_Click();
    // Works out the most olives from the readings, then the line's figures again.
    void CmdOK_Click();

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    double m_massimo = 0;
    double m_giaMolite = 0;
};
