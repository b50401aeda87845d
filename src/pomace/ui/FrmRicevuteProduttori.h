#pragma once

#include "pomace/RicevuteProduttori.h"

#include "foundation/ui/FinestraCorsaPeriodo.h"

#include <functional>

class QCheckBox;
class QLineEdit;

// The producers' receipts ("Produttori C/Ricevute"): milling period, receipt date, first
// number, producer range, descriptions and prices; " Stampa " (or F12) prints one receipt per
// occasional producer with something to be paid and, after the user's Yes, stores them and
// closes. Argument: empty from the menu; "DDT|<producer code>|<dd/mm/yyyy>" from the withdrawal
// document, which presets the three dates and both range boxes on that producer.
class FrmRicevuteProduttori : public FinestraCorsaPeriodo
{
    Q_OBJECT
public:
    explicit FrmRicevuteProduttori(QWidget *parent = nullptr, const QString &argomento = {});
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *Txtdata = casellaData();
    QLineEdit *txtDalProduttore = nullptr, *txtAlProduttore = nullptr,
              *TxtDescrizioneSansa = nullptr, *TxtPrezzoSansa = nullptr,
              *TxtDescrizioneMolenda = nullptr, *TxtPrezzoMolenda = nullptr;
    QCheckBox *ChkStampaNumeroRicevuta = nullptr;

    RicevuteProduttori::Ingressi ingressi() const;
    // The print of one receipt; tests replace it.
    std::function<bool(DocumentoStampa &, bool)> stampa;

protected:
    bool corsa() override;
    // First number, prices, the range boxes checked.
    void proposte() override;

private:
    bool validaProduttore(QLineEdit *campo, bool primo);
};
