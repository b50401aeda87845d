#pragma once

#include "foundation/ui/FinestraScheda.h"

#include <QSpinBox>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The up-down control of the number of lines: a step (arrow, key, wheel) signals `passo`, so
// that only a step shows or hides lines, while a typed number only changes the stored count.
class UpDownLinee : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;
    void stepBy(int passi) override;
Q_SIGNALS:
    void passo();
};

// The processing lines window "Linee di lavorazione": one row of settings per line in use (the
// `ContaKW` row), the general meter (five fields of `Parametri`), the meter readings and monthly
// counters rebuilt from the milled lots at opening, at each step of the number of lines and
// with "&Aggiorna". Both rows are written when the window closes, through the frame's close
// policy; the settings held in memory are then read again.
class FrmContatori : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmContatori(QWidget *parent = nullptr);

    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The index "0" to "4" of the selected line.
    QString IndexLineaCorrente() const { return m_indexLineaCorrente; }
    qint64 ConsumoTotaleLinee() const { return m_consumoTotaleLinee; }

    void SelezionaLinea(const QString &indice);
    void EvidenziaLinea(int indice);
    // Shows the lines in use (by TxtNLinee) and runs the update.
    void UpDown1_Change();
    void CmdAggiorna_Click();
    void AGGIORNACONTATORI();
    void ChkCostanteK_Click();
    void CmdVedi_Click();

    // The per-line controls, index 0 (line A) to 4.
    std::array<QLineEdit *, 5> TxtN{};
    std::array<QComboBox *, 5> CmbTipo{};
    std::array<QComboBox *, 5> CmbTipoLinea{};
    std::array<QLineEdit *, 5> TxtLetturaI{};
    std::array<QLineEdit *, 5> TxtLetturaA{};
    std::array<QLineEdit *, 5> TxtConsumo{};
    std::array<QLineEdit *, 5> TxtKgOliveOra{};
    std::array<QLineEdit *, 5> TxtOreGiorno{};
    std::array<QLineEdit *, 5> TxtPotenzialita{};
    std::array<QLineEdit *, 5> TxtConsumoMin{};
    std::array<QLineEdit *, 5> TxtConsumoMax{};
    std::array<QLineEdit *, 5> TxtConstanteK{};
    std::array<QLineEdit *, 5> TxtPlus{};
    std::array<QLineEdit *, 5> TxtResaSansa{};
    std::array<QLineEdit *, 5> TxtResaNocciolino{};
    // The general meter.
    QLineEdit *TxtNLinee = nullptr; // bound to NContaKW, kept equal to the up-down's value
    UpDownLinee *UpDown1 = nullptr;
    QLineEdit *TxtLetturaGeneraleI = nullptr;
    QLineEdit *TxtLetturaGeneraleA = nullptr;
    QLineEdit *TxtTotConsumo = nullptr;
    QLineEdit *TxtExtra = nullptr;
    QLineEdit *TxtTotExtra = nullptr;
    QLineEdit *TxtConstanteKGenerale = nullptr;
    QCheckBox *ChkCostanteK = nullptr;
    QLineEdit *TxtLetturaGeneraleIK = nullptr;
    QLineEdit *TxtLetturaGeneraleAK = nullptr;
    QLineEdit *TxtTotConsumoK = nullptr;
    QPushButton *CmdAggiorna = nullptr;
    QPushButton *CmdVedi = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    // The per-cent boxes of the lines in use hold 0 to 100: the first one that does not is named
    // and gets the focus.
    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

private:
    void costruisci();
    void carica();
    // The controls of line `i`, the daily capacity aside (never marked).
    std::vector<QWidget *> controlliMarcati(int i) const;
    std::vector<QWidget *> controlliLinea(int i) const;
    int lineaDi(QObject *oggetto) const;
    void lasciatoCapacita(int i, bool daPotenzialita);

    QString m_indexLineaCorrente = QStringLiteral("0");
    qint64 m_consumoTotaleLinee = 0;
};
