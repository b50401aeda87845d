#pragma once

#include "milling/QuantitaLavorazione.h"

#include <QWidget>

class CollegamentoModificabile;
class ModelloModificabile;
class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;

// "Quantita in lavorazione": one month of the season, for one processing line or for all, as
// one row per day with the month's totals underneath. Every pick of month or line computes the
// month again a moment later; from a day's row the lot desk opens on that day's lots; the grid
// prints through the grid print.
class FrmQuantitaLavorazione : public QWidget
{
    Q_OBJECT
public:
    explicit FrmQuantitaLavorazione(QWidget *parent = nullptr);

    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // Computes the month in Combo1 for the line in LineaSelezionata and shows it.
    void AggiornaMese();

    // "*" for all lines, or the letter of the chosen line.
    QString LineaSelezionata = QStringLiteral("*");

    QComboBox *Combo1 = nullptr;
    QComboBox *CmbLINEA = nullptr;
    QTableView *DBGrid1 = nullptr;
    QTableView *Totali = nullptr;
    QTimer *Timer1 = nullptr;
    QPushButton *CMBGUIDA = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CmdMovimenti = nullptr;
    QPushButton *CmdStampa = nullptr;

    // The footer of grid column `colonna` (1 to 10).
    QString totale(int colonna) const;
    // The rows shown.
    const QVector<QuantitaLavorazione::RigaGiorno> &righe() const { return m_righe; }

    // The day's lots of the current row: the lot desk opens on them.
    void DBGrid1_DblClick();
    void CmdStampa_Click();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void Combo1_Click();
    void CmbLINEA_Click();
    void Timer1_Timer();
    void caricaLinee();
    void lasciaArchivio();

    ModelloModificabile *m_modello = nullptr;
    CollegamentoModificabile *m_collegamento = nullptr;
    QStandardItemModel *m_totali = nullptr;
    QVector<QuantitaLavorazione::RigaGiorno> m_righe;
    bool m_inAggiornamento = false;
    bool m_daRipetere = false;
};
