#pragma once

#include "trade/MovimentiClienti.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "DDT Vendita Olio": an outside customer's oil transport documents and pomace documents of
// other use, each with its total and its printed listing. Opened from the customers' window on
// the customer shown there; the box widens both lists to every customer. It only reads.
class FrmClienti_Movimenti : public QDialog
{
    Q_OBJECT
public:
    explicit FrmClienti_Movimenti(QWidget *parent = nullptr);
    // The registry's opener: `argomento` the customer's code (box ticked, customer set).
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void VisualizzaMovimenti();
    void stampa(MovimentiClienti::Lista lista, bool anteprima = false);

    QCheckBox *ChkFiltroCliente = nullptr;
    QComboBox *CmbCliente = nullptr;
    QTableWidget *DbGridDdtVenditaOlio = nullptr, *DbGridDdtScaricoSansa = nullptr;
    QLabel *LblTotOlio = nullptr, *LblTotSansa = nullptr;
    QPushButton *CmdStampaDDTVenditaOlio = nullptr, *CmdStampaDDTScaricoSansa = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    std::optional<QString> cliente() const;
    void carica(MovimentiClienti::Lista lista, QTableWidget *griglia, QLabel *totale);
};
