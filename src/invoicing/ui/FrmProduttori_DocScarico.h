#pragma once

#include "invoicing/DocProduttori.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SceltaCliente;

// "  PRODUTTORI - FATTURA DI VENDITA OLIO ": one new invoice of a producer to an outside
// customer. "Salva " checks and stores it (its number registered in the producer's series)
// and closes; "Stampa" stores it the same way and then prints the stored invoice; a refusal or
// a failed store is reported and the window stays open with what was typed. Chiudi, Esc and
// the close box discard the invoice.
class FrmProduttori_DocScarico : public QDialog
{
    Q_OBJECT
public:
    explicit FrmProduttori_DocScarico(qint64 codProduttore, QWidget *parent = nullptr);

    // The opener's presets: the proposed number (also what a clash may move on from), the date
    // and the addressee code 1.
    void preimposta(qint32 numero, const QDate &dataDoc);

    QLineEdit *TxtTipoDoc = nullptr, *TxtCodMittente = nullptr, *TxtNDOC = nullptr,
              *TxtDataDOC = nullptr;
    SceltaCliente *Destinatario = nullptr;
    QLineEdit *TxtCitta = nullptr, *TxtProv = nullptr, *TxtCap = nullptr, *TxtPIVA = nullptr,
              *TxtCF = nullptr, *TxtDestinazioneMerci = nullptr;
    std::array<QLineEdit *, DocProduttori::Righe> TxtDescrizione{}, TxtQta{}, TxtPrezzoU{},
        TxtAliquota{};
    QLineEdit *TxtTotImponibile = nullptr, *TxtTotIva = nullptr, *TxtTotDoc = nullptr;
    QPlainTextEdit *TxtAnnotazioni = nullptr;
    QPushButton *CmdGuida = nullptr, *CmdChiudi = nullptr, *CmdStampa = nullptr,
                *CmdSalva = nullptr, *CmdNuovo = nullptr;

    QLineEdit *txtcodice() const;
    qint64 codProduttore() const { return m_codProduttore; }
    // The invoice as the window holds it.
    DocProduttori::Fattura fattura() const;

    // Recomputes the three totals from the lines.
    void Calcoli();
    // Stores the invoice and closes; false (window open, the user told) when it was not stored.
    bool CmdSalva_Click();
    // Stores, then prints the stored invoice and closes; false when it was not stored.
    bool CmdStampa_Click();
    // Opens the customer registry; the customer current when it was closed by its Chiudi
    // becomes the addressee.
    void CmdNuovo_Click();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    // Stores the invoice; true when stored (the number box then shows the stored number).
    bool memorizza();
    void mostraDestinatario();

    qint64 m_codProduttore;
    qint32 m_proposta = 0;
};
