#pragma once

#include "pomace/AutofattureSansa.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The batch of pomace self-invoices (" Autofatturazione Cessione Sansa/Olio"): period, document
// date, first number, producers, organic lots and kind of milling, descriptions and prices, and
// which kinds to issue; "Stampa " (or F12) prints every document and, once the user declares the
// print final, stores them and closes. Argument: empty from the menu; "DDT|<producer
// code>|<dd/mm/yyyy>" from the withdrawal document, which presets the three dates and that one
// producer.
class FrmAutofattureSansa : public QDialog
{
    Q_OBJECT
public:
    explicit FrmAutofattureSansa(QWidget *parent = nullptr, const QString &argomento = {});
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtDataFrom = nullptr, *TxtDataTo = nullptr, *TxtDataAutoFattura = nullptr,
              *TxtUltimo = nullptr;
    QRadioButton *OptTuttiProduttori = nullptr, *OptSingoloProduttore = nullptr;
    QComboBox *CmbProduttore = nullptr;
    QCheckBox *ChkBIO = nullptr;
    QComboBox *CmbTipoMoliture = nullptr;
    QLineEdit *TxtDescrizione = nullptr, *TxtPrezzoSansa = nullptr,
              *TxtDescrizioneMolenda = nullptr, *TxtPrezzoMolenda = nullptr;
    QComboBox *CmdStampaAutoFatture = nullptr, *CmdStampaFattureTerzi = nullptr;
    QPushButton *CmdStampa = nullptr, *CmdChiudi = nullptr, *CmdGuida = nullptr,
                *CmdAnnulla = nullptr;
    QFrame *FrameProgresso = nullptr;
    QProgressBar *Bar1 = nullptr;

    // The deferred proposals (first number, description, prices); run by the timer after the
    // window shows.
    void Timer1_Timer();
    void CmdStampa_Click();
    void CmdAnnulla_Click();
    // The run's inputs as the boxes hold them.
    AutofattureSansa::Ingressi ingressi() const;
    // The print of one document; tests replace it.
    std::function<bool(DocumentoStampa &, CessioneSansa::Tipo, bool)> stampa;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void caricaProduttori();
    void sceltaProduttori();
    void bloccaIngressi(bool blocca);
    void fuoco(AutofattureSansa::Campo campo);
    bool m_annulla = false;
    bool m_inCorso = false;
    bool m_proposto = false;
};
