#pragma once

#include "registries/ui/FrmAnagraficaSoggetti.h"

// The carriers (" Archivio Vettori"). Nothing typed is checked but the VAT number's warning;
// the code cannot be typed, and " Salva " is enabled only while a new carrier is pending.
class FrmVettori : public FrmAnagraficaSoggetti
{
    Q_OBJECT
public:
    explicit FrmVettori(QWidget *parent = nullptr);

    // Always true, as Controllo: nothing stops a carrier's save.
    bool ConvalidaDati() { return true; }

protected:
    void comuneTrovato(const Comuni::Comune &comune) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
};
