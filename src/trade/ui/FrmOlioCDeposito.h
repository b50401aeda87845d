#pragma once

#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

// The producers' custody oil: loaded, unloaded and stock for each month of the season and for
// the whole archive (OlioCDeposito::Calcola). The figures are computed once, 200 ms after the
// window opens, and then only shown: newer figures need the window opened again. "Dettagli"
// opens the per-producer listing ("FrmStampaCDeposito") when that window is available.
class FrmOlioCDeposito : public QWidget
{
    Q_OBJECT
public:
    explicit FrmOlioCDeposito(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The computation the timer runs: every label from the archive. A failed read is reported
    // and leaves the labels as they were.
    void Calcola();
    void CmdStampa_Click();

    // Row r: September + r.
    std::array<QLabel *, 12> LblMese{};
    std::array<QLabel *, 12> LblOlioCDeposito{};
    std::array<QLabel *, 12> LblOlioScaricato{};
    std::array<QLabel *, 12> LblGiacenza{};
    QLabel *LblOlioCDepositoA = nullptr;
    QLabel *LblOlioScaricatoA = nullptr;
    QLabel *LblGiacenzaA = nullptr;
    QGroupBox *FrameMensile = nullptr;
    QGroupBox *FrameAttuale = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;
    QTimer *Timer1 = nullptr;
};
