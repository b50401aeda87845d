#pragma once

#include "foundation/RicercaArchivi.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The advanced search of the milling-invoice and pomace-invoice archives (" Ricerca"): up to
// five criteria handed back to the archive window, which builds its own search from them. A
// single instance kept for the whole run: each opening starts from the last criteria.
//
// The opener's contract:
//
//     auto *ricerca = FrmArchiviRicercaAvanzata::istanza();
//     if (ricerca->ShowForm(this) == 1)
//         ... build the window's search from ricerca->criteri (empty texts: no criterion) ...
//
// The opener may preset `criteri` before ShowForm. Closed any other way than "Ricerca",
// ShowForm returns 2 and the criteria stay as they were.
class FrmArchiviRicercaAvanzata : public QDialog
{
    Q_OBJECT
public:
    static FrmArchiviRicercaAvanzata *istanza();

    // Fills the boxes from `criteri`, shows the dialog modally; 1 when closed with "Ricerca",
    // 2 otherwise.
    int ShowForm(QWidget *principale = nullptr);

    RicercaArchivi::Criteri criteri;

    QLineEdit *TxtNumero = nullptr;
    QLineEdit *TxtData = nullptr;
    QComboBox *CmbProduttore = nullptr;
    QComboBox *CmbCliente = nullptr;
    QComboBox *CmbSansificio = nullptr;
    QPushButton *CmdRicerca = nullptr;

    void CmdRicerca_Click();

private:
    explicit FrmArchiviRicercaAvanzata(QWidget *parent = nullptr);

    int m_esito = 2;
};
