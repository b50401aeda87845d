#pragma once

#include "invoicing/CorsaFatture.h"

#include "foundation/ui/FinestraCorsaPeriodo.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// The milling invoices of a period (" Fatturazione Moliture"): period, invoice date, first
// number, producers, split options, prices and descriptions; "Stampa " (or F12) prints every
// invoice and, once the user says the print came out right, stores them and closes.
// Argument: empty from the desk; "DDT|<producer code>|<dd/mm/yyyy>" from the withdrawal
// document, which presets the three dates, that one producer and the detail lines.
class FrmFatturaMoliture : public FinestraCorsaPeriodo
{
    Q_OBJECT
public:
    explicit FrmFatturaMoliture(QWidget *parent = nullptr, const QString &argomento = {});
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtDataFattura = casellaData();
    QCheckBox *ChkProvProduzione = nullptr, *ChkFatturaFornitore = nullptr,
              *ChkStampaDettaglioMol = nullptr;
    QComboBox *CmbTipoMoliture = nullptr, *CmbRifDocOrigine = nullptr;
    QLineEdit *TxtPrezzoMolituraOlive0 = nullptr, *TxtTipoOliveA = nullptr,
              *TxtPrezzoMolituraOlive1 = nullptr, *TxtTipoOliveB = nullptr,
              *TxtPrezzoOlio = nullptr, *TxtDescrizioneMolenda = nullptr,
              *TxtPrezzoOlioBio = nullptr, *TxtDescrizioneMolendaBio = nullptr,
              *TxtPrezzoSansa = nullptr, *TxtDescrizioneSansa = nullptr;

    // The run's inputs as the boxes hold them.
    CorsaFatture::Ingressi ingressi() const;
    // The print of one invoice; tests replace it.
    std::function<bool(DocumentoStampa &)> stampa;

protected:
    bool corsa() override;
    // First number, prices, the two olive kinds' descriptions.
    void proposte() override;
};
