#pragma once

#include "pomace/FattureSansa.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Fatture Sansa": the cumulative invoices of the pomace sale documents not yet invoiced, for a
// period, one reason or all three and one plant or all. Modal from the stock window (F6). The
// run (FattureSansa::esegui) prints every invoice, asks whether the print came out right and
// stores exactly what was printed; the window then closes. While it prints only "Annulla" is
// active.
class FrmCumulaFattureSansa : public QDialog
{
    Q_OBJECT
public:
    explicit FrmCumulaFattureSansa(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    FattureSansa::Ingressi ingressi() const;
    void CmdStampa_Click();
    void CmdAnnulla_Click();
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
    QPushButton *CmdStampa = nullptr, *CmdChiudi = nullptr, *CmdGuida = nullptr,
                *CmdAnnulla = nullptr;
    QFrame *FrameProgressBar = nullptr;
    QProgressBar *Bar1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void bloccaIngressi(bool blocca);
    void fuoco(FattureSansa::Campo campo);
    void prezziAbilitati();

    bool m_annulla = false;
};
