#pragma once

#include "pomace/AutofattureSansa.h"

#include "foundation/ui/FinestraCorsaPeriodo.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The batch of pomace self-invoices (" Autofatturazione Cessione Sansa/Olio"): period, document
// date, first number, producers, organic lots and kind of milling, descriptions and prices, and
// which kinds to issue; "Stampa " (or F12) prints every document and, once the user declares the
// print final, stores them and closes. Argument: empty from the menu; "DDT|<producer
// code>|<dd/mm/yyyy>" from the withdrawal document, which presets the three dates and that one
// producer.
class FrmAutofattureSansa : public FinestraCorsaPeriodo
{
    Q_OBJECT
public:
    explicit FrmAutofattureSansa(QWidget *parent = nullptr, const QString &argomento = {});
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtDataAutoFattura = casellaData();
    QCheckBox *ChkBIO = nullptr;
    QComboBox *CmbTipoMoliture = nullptr;
    QLineEdit *TxtDescrizione = nullptr, *TxtPrezzoSansa = nullptr,
              *TxtDescrizioneMolenda = nullptr, *TxtPrezzoMolenda = nullptr;
    QComboBox *CmdStampaAutoFatture = nullptr, *CmdStampaFattureTerzi = nullptr;

    // The run's inputs as the boxes hold them.
    AutofattureSansa::Ingressi ingressi() const;
    // The print of one document; tests replace it.
    std::function<bool(DocumentoStampa &, CessioneSansa::Tipo, bool)> stampa;

protected:
    bool corsa() override;
    // First number, description, prices; the focus on the first day.
    void proposte() override;
};
