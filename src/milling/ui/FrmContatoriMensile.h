#pragma once

#include "foundation/ui/FinestraScheda.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The monthly counters of one processing line (" Dettagli Linea X"): olives, hours, electricity
// and diesel of each month in season order with their averages and the season totals, as the
// last recompute left them. It edits the line's diesel coefficient (`ContaKW.ConsumoLTQL` of
// the line) and `Parametri.AttivaConsumo`, written when the window closes.
class FrmContatoriMensile : public FinestraScheda
{
    Q_OBJECT
public:
    // `indice`: the line, 0 (A) to 4 (E).
    explicit FrmContatoriMensile(int indice, QWidget *parent = nullptr);

    // The digit of the line shown, 1 (A) to 5 (E).
    int IndexLinea() const { return m_indice + 1; }
    // Reads the line's monthly row and kilograms per hour again and fills the grid.
    void Calcola();

    // Month boxes by calendar month (0 January ... 11 December).
    std::array<QLineEdit *, 12> TxtMese{};
    std::array<QLineEdit *, 12> TxtOliveMolite{};
    std::array<QLineEdit *, 12> TxtNOre{};
    std::array<QLineEdit *, 12> TxtKW{};
    std::array<QLineEdit *, 12> TxtKWMedia{};
    std::array<QLineEdit *, 12> TxtLitri{};
    std::array<QLineEdit *, 12> TxtLitriMedia{};
    QLineEdit *TxtTotOliveMolite = nullptr;
    QLineEdit *TxtTotOre = nullptr;
    QLineEdit *TxtTotKw = nullptr;
    QLineEdit *TxtTotMediaKW = nullptr;
    QLineEdit *TxtTotLitri = nullptr;
    QLineEdit *TxtTotMediaLitri = nullptr;
    QLabel *TxtConsumoGasolio = nullptr;
    QLabel *LblConsumo = nullptr;
    QComboBox *CmbResaCasuale = nullptr;
    QLineEdit *TxtCoefficiente = nullptr;
    QPushButton *CmdAggiorna = nullptr;
    QPushButton *CmdChiudi = nullptr;

protected:
    void changeEvent(QEvent *evento) override;

private:
    void costruisci();

    int m_indice;
};
