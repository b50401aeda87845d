#pragma once

#include "foundation/ui/FinestraArchivio.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The stored milling invoices, one at a time ("Fattura n di N"), oldest date first: browsed,
// corrected after "&Modifica" (written when the user moves or closes, through the frame's
// check-and-write rule; the number re-registered in its series), deleted, listed, previewed and
// reprinted, one or a range. The addressee shows the producer registry as it stands, read-only.
class FrmArchivioFattureMolitura : public FinestraArchivio
{
    Q_OBJECT
public:
    explicit FrmArchivioFattureMolitura(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtNDoc = nullptr, *TxtData = nullptr, *txtcodice = nullptr;
    QLabel *LblDestinatario = nullptr, *LblTotali = nullptr;
    QLineEdit *TxtQta[4] = {}, *TxtPrezzoU[4] = {}, *TxtAliquota[4] = {};
    QLineEdit *TxtDescrizione[11] = {};
    QLineEdit *TxtRigaDescrittiva = nullptr;
    QPlainTextEdit *TxtAnnotazioni = nullptr;

    // The numbers of the invoices from the current one on (for the range reprint).
    std::vector<qint32> numeriDaCorrente();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    bool stampaDocumento(bool anteprima) override;
    // The range dialog: the current invoice, or from it up to a final number.
    void comandoStampa() override;
    void abilitaModifica(bool attiva) override;
    void mostraDocumento() override;
    // The advanced search's number, date and producer: the next invoice that meets them, else
    // the first from the top.
    std::optional<qint64> trovaAvanzata(const RicercaArchivi::Criteri &criteri) override;
    // The totals stored with a correction, by the print's rule.
    void primaDiScrivere(Scheda &scheda) override;
};

// The range reprint over the archive: the current invoice, or from it up to a final number.
class FrmArchivioFattureMolituraStampa : public QDialog
{
    Q_OBJECT
public:
    FrmArchivioFattureMolituraStampa(FrmArchivioFattureMolitura *archivio);
    class QRadioButton *OptCorrente = nullptr, *OptIntervallo = nullptr;
    QLineEdit *TxtFinale = nullptr;
    QPushButton *CmdStampa = nullptr, *CmdChiudi = nullptr;
    void CmdStampa_Click();

private:
    FrmArchivioFattureMolitura *m_archivio;
};
