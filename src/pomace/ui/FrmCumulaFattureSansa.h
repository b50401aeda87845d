#pragma once

#include "pomace/FattureSansa.h"

#include "foundation/ui/FinestraCorsa.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "Fatture Sansa": the cumulative invoices of the pomace sale documents not yet invoiced, for a
// period, one reason or all three and one plant or all. Modal from the stock window (F6). The
// run (FattureSansa::esegui) prints every invoice, asks whether the print came out right and
// stores exactly what was printed; the window then closes. While it prints only "Annulla" is
// active.
class FrmCumulaFattureSansa : public FinestraCorsa
{
    Q_OBJECT
public:
    explicit FrmCumulaFattureSansa(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    FattureSansa::Ingressi ingressi() const;
    // The plant box left: a known code shows its name; 0 or other text every plant; an unknown
    // code every plant, and the focus stays.
    bool TxtSansificio_Uscita();

    // The print of one invoice; tests replace it.
    std::function<bool(DocumentoStampa &)> stampa = FattureSansa::stampaFattura;

    QLineEdit *TxtDataFrom = nullptr, *TxtDataTO = nullptr, *TxtSansificio = nullptr,
              *TxtDataFattura = nullptr, *TxtUltimo = nullptr, *TxtPrezzoSansa = nullptr,
              *TxtPrezzoNocciolino = nullptr;
    QComboBox *cmbCausale = nullptr;
    QCheckBox *ChkUsaPrezzoDDT = nullptr, *ChKElencoDDT = nullptr;
    QLabel *LblPrezzoSansa = nullptr, *LblPrezzoNocciolino = nullptr;

protected:
    bool corsa() override;
    void sblocca() override { prezziAbilitati(); }

private:
    void prezziAbilitati();
};
