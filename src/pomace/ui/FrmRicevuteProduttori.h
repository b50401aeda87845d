#pragma once

#include "pomace/RicevuteProduttori.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The producers' receipts ("Produttori C/Ricevute"): milling period, receipt date, first
// number, producer range, descriptions and prices; " Stampa " (or F12) prints one receipt per
// occasional producer with something to be paid and, after the user's Yes, stores them and
// closes. Argument: empty from the menu; "DDT|<producer code>|<dd/mm/yyyy>" from the withdrawal
// document, which presets the three dates and both range boxes on that producer.
class FrmRicevuteProduttori : public QDialog
{
    Q_OBJECT
public:
    explicit FrmRicevuteProduttori(QWidget *parent = nullptr, const QString &argomento = {});
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtDataFrom = nullptr, *TxtDataTo = nullptr, *Txtdata = nullptr,
              *TxtUltimo = nullptr, *txtDalProduttore = nullptr, *txtAlProduttore = nullptr,
              *TxtDescrizioneSansa = nullptr, *TxtPrezzoSansa = nullptr,
              *TxtDescrizioneMolenda = nullptr, *TxtPrezzoMolenda = nullptr;
    QCheckBox *ChkStampaNumeroRicevuta = nullptr;
    QPushButton *CmdStampa = nullptr, *CmdChiudi = nullptr, *CmdGuida = nullptr,
                *CmdAnnulla = nullptr;
    QFrame *FrameProgresso = nullptr;
    QProgressBar *Bar1 = nullptr;

    // The deferred start: first number, prices, the range boxes checked.
    void Timer1_Timer();
    void CmdStampa_Click();
    RicevuteProduttori::Ingressi ingressi() const;
    // The print of one receipt; tests replace it.
    std::function<bool(DocumentoStampa &, bool)> stampa;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    bool validaProduttore(QLineEdit *campo, bool primo);
    void bloccaIngressi(bool blocca);
    bool m_annulla = false;
    bool m_inCorso = false;
    bool m_avviato = false;
};
