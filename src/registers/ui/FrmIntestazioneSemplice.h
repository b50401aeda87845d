#pragma once

#include "registers/ui/FinestraFogli.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// " Intestazione Semplice": the oil register's frontispiece (by choice) and the heading of each
// sheet of a range, with the mill's identity and the sheet number; previewed (F11) or printed
// (F12). The legal representative is typed for each print and never stored; the fiscal code is
// checked on leaving its field.
class FrmIntestazioneSemplice : public FinestraFogli
{
    Q_OBJECT
public:
    explicit FrmIntestazioneSemplice(QWidget *parent = nullptr);

    void CalcolaTotPagine();
    // On leaving the fiscal-code field: capitals, and "Codice fiscale formalmente errato" for a
    // code that fails the check (the print is not stopped).
    void TxtCF_LostFocus();

    QLineEdit *TxtNome() const { return m_nome; }
    QLineEdit *TxtCognome() const { return m_cognome; }
    QLineEdit *TxtCF() const { return m_cf; }
    QCheckBox *ChkFrontespizio() const { return m_frontespizio; }
    QLabel *LblTotPagine() const { return m_totale; }

protected:
    bool esegui(bool anteprima) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QLineEdit *m_nome;
    QLineEdit *m_cognome;
    QLineEdit *m_cf;
    QCheckBox *m_frontespizio;
    QLabel *m_totale;
};
