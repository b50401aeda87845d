#pragma once

#include "pomace/AvvioDDTSansa.h"

#include <QDialog>

class ElencoRicerca;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// " Nuovo DDT Scarico Sansa": one new pomace transport document, modal, on the proposal one of
// the starts prepared (AvvioDDTSansa). F10 checks and stores it; F12 checks, stores and then
// prints the stored document. After a save the stock recomputes; a sale document opens the list
// of documents on itself (when that list exists), a return document closes the window. A
// refused save leaves the window open with what was typed. Esc closes without storing.
class FrmDdtScaricoSansa : public QDialog
{
    Q_OBJECT
public:
    explicit FrmDdtScaricoSansa(const AvvioDDTSansa::Proposta &proposta, QWidget *parent = nullptr);

    // The document as typed.
    DDTSansa::Documento documento() const;
    // The reason validation: false (with its message) for a code other than the four.
    bool TxtCausaleScarico_Validate();
    void cmdSalva_Click();
    void CmdStampa_Click();
    void CmdNuovo_Click();
    void SSCommand1_Click();
    void CalcolaTotali();
    // The number the document was stored with (0 while not stored).
    qint32 numeroSalvato() const { return m_numeroSalvato; }

    QLineEdit *TxtNddt = nullptr, *Txtdata = nullptr, *TxtOra = nullptr,
              *TxtCausaleScarico = nullptr, *TxtRagioneS = nullptr, *TxtCitta = nullptr,
              *txtprov = nullptr, *TxtCap = nullptr, *TxtPiva = nullptr, *TXTCF = nullptr,
              *TxtDestinazioneMerci = nullptr, *TxtUm = nullptr, *TxtQta = nullptr,
              *TxtPrezzoUnitario = nullptr, *TxtTotImponibile = nullptr, *TxtTotIva = nullptr,
              *TxtTotDoc = nullptr, *TxtAspettoBeni = nullptr, *TxtNColli = nullptr;
    QLineEdit *txtcodice = nullptr; // the search list's box
    ElencoRicerca *Elenco = nullptr;
    QComboBox *CmbDescrizione = nullptr, *TxtCausale = nullptr, *CMBAMezzo = nullptr,
              *DCMBVettore = nullptr, *TxtAnnotazioni = nullptr;
    QCheckBox *Check1 = nullptr;
    QLabel *LblDestinatario = nullptr, *LblGiacenza = nullptr;
    QFrame *FrameQuantita = nullptr;
    QPushButton *SSCommand1 = nullptr, *CmdNuovo = nullptr, *cmdSalva = nullptr,
                *CmdStampa = nullptr, *CmdChiudi = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    void carica();
    void mostraDestinatario(const QVariant &codice);
    void lasciaCodice();
    void aggiornaVettore();
    // Checks and stores; false when nothing was stored (the user has been told).
    bool controllaESalva();
    void dopoSalvataggio();
    // Puts the series' next free number in the number box, as the program's proposal.
    void mostraNumeroLibero(const QString &numero);

    AvvioDDTSansa::Proposta m_proposta;
    QString m_causaleAccettata;
    qint64 m_rowid = 0;
    qint32 m_numeroSalvato = 0;
};
