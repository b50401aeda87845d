#pragma once

#include "trade/AcquistoOlio.h"

#include <QDialog>
#include <QMap>
#include <functional>
#include <optional>

class ContestoLotto;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The purchase of the current lot's custody oil (" ACQUISTO OLIO PRODOTTO "): kind, quantity,
// oil type and acidity, and per kind the number, date, price and rate. OK (F10) and the print
// (F12) run one operation: check, choose and check the tank, store in one transaction, print
// the stored document (F12), refresh the lot and close. A print that fails takes the document
// back (the lot and its tank as before the store) and the window stays open. Opened from the lot
// desk, or with "IMMEDIATO" from the milling window (dates locked to the milling date, the whole
// custody oil bought, no cancel nor close before the purchase).
class FrmAcquistoOlio : public QDialog
{
    Q_OBJECT
public:
    // The tank chooser in load mode: the kilograms, the window; the tank's ID or "-1".
    using Scelta = std::function<QString(qint32 &quantita, QWidget *padre)>;

    FrmAcquistoOlio(ContestoLotto &contesto, bool immediato, QWidget *parent = nullptr);
    // The shell's opener: `argomento` "IMMEDIATO" from the milling window, empty otherwise.
    static QWidget *Crea(QWidget *principale, const QString &argomento);
    // Replaces the tank chooser (tests script it); an empty function puts back the program's.
    static void impostaScelta(Scelta scelta);

    QComboBox *CmbTipoDOC = nullptr, *CmbTipoOlio = nullptr;
    QLineEdit *TxtQuantitaAcquistata = nullptr, *TxtOlioCDeposito = nullptr, *TxtAcidita = nullptr;
    QGroupBox *FrameRicevuta = nullptr, *FrameAutofattura = nullptr, *FrameFattura = nullptr;
    QLineEdit *TxtNRicevuta = nullptr, *TxtDataRicevuta = nullptr;
    QLineEdit *TxtNAutofattura = nullptr, *TxtDataAutofattura = nullptr,
              *TxtPrezzoAutofattura = nullptr, *TxtAliquotaAutofattura = nullptr,
              *TxtTotImponibileAutofattura = nullptr, *TxtTotIVAAutofattura = nullptr,
              *TxtTotAutofattura = nullptr;
    QLineEdit *TxtNFattura = nullptr, *TxtDataFattura = nullptr, *TxtPrezzoFattura = nullptr,
              *TxtAliquotaFattura = nullptr, *TxtTotImponibileFattura = nullptr,
              *TxtTotIVAFattura = nullptr, *TxtTotFattura = nullptr;
    QPushButton *CmdOK = nullptr, *CmbStampa = nullptr, *cmbannulla = nullptr, *CMBGUIDA = nullptr,
                *CmdAdeguaPrezzoAutofattura = nullptr, *CmdAdeguaPrezzoFattura = nullptr;

    // The kind switch: shows its frame, proposes its number and puts the milling date.
    void impostaTipo(const QString &tipo);
    // The totals of the self-invoice (true) or the invoice frame.
    void calcolaTotali(bool autofattura);
    // "Adegua Prezzo" of the self-invoice (true) or the invoice frame.
    void adeguaPrezzo(bool autofattura);
    // The save (OK, F10) or the save and print (F12); true when stored (and, with the print,
    // printed or kept in the archive to reprint).
    bool registra(bool stampa);

    // Closing without a purchase; refused in an immediate purchase while the lot holds oil.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    void carica();
    AcquistoOlio::Acquisto acquisto() const;
    // Prints the document just stored (ControlliAcquisto::ritiratoSeNonStampato); one that did
    // not print is taken back. False when it was taken back, the number box offering its number
    // again.
    bool stampaMemorizzato(const AcquistoOlio::Esito &e);

    ContestoLotto &m_contesto;
    bool m_immediato = false;
    AcquistoOlio::Lotto m_lotto;
    QList<AcquistoOlio::VoceTipoOlio> m_tipi;
    QMap<QString, qint32> m_proposti;
};
