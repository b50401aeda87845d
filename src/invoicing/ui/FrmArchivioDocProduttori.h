#pragma once

#include "foundation/ui/FinestraArchivio.h"
#include "invoicing/DocProduttori.h"

#include <array>

class QLineEdit;

// " Archivio Fatture Produttori": one producer's oil-sale invoices, one at a time ("Fattura n di
// N"), by date then number. Browsed with the arrows and the search, corrected after "Modifica"
// (checked and written when another invoice becomes current or the window closes, through the
// frame's check-and-write rule: a corrected number checked in the producer's series, the totals
// by the archive's rule), deleted, reprinted (F12) and listed in the shared document list. An
// invoice only looked at is never written. The totals shown are computed from the lines.
class FrmArchivioDocProduttori : public FinestraArchivio
{
    Q_OBJECT
public:
    FrmArchivioDocProduttori(qint64 codProduttore, QWidget *parent = nullptr);

    qint64 CodProduttore() const { return m_codProduttore; }
    QLineEdit *TxtNDoc = nullptr, *TxtData = nullptr, *txtcodice = nullptr;
    QLineEdit *TxtCognome = nullptr, *txtindirizzo = nullptr, *TxtCap = nullptr,
              *TxtCitta = nullptr, *TxtProv = nullptr, *TxtPiva = nullptr, *TxtCF = nullptr;
    std::array<QLineEdit *, DocProduttori::Righe> TxtTipoOlio{}, TxtQta{}, TxtPrezzoU{},
        TxtAliquota{};
    QLineEdit *TxtTotImponibile = nullptr, *TxtTotIva = nullptr, *TxtTotAutofattura = nullptr,
              *TxtAnnotazioni = nullptr;

    // Checks and prints the current invoice (the corrections written first); false when
    // nothing was printed.
    bool CmdStampa_Click();
    // The checks before a print; false with the message of the first that fails.
    bool Controllo(QString &MsgErr);

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    // The print's checks (Controllo), told before anything else.
    bool primaDiStampare() override;
    bool stampaDocumento(bool anteprima) override;
    void mostraDocumento() override;
    // The totals stored with a correction, by the archive's rule.
    void primaDiScrivere(Scheda &scheda) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    DocProduttori::RigheFattura righeMostrate() const;

    qint64 m_codProduttore;
};
