#pragma once

#include "foundation/ui/FinestraArchivio.h"
#include "tanks/SelettorePostura.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableWidget;

// " Archivio DDT Vendita Olio": the stored oil transport documents one at a time, by date and
// number. After "&Modifica" every field but the addressee can be corrected; a correction is
// checked when the window leaves the document, prints or closes, its number carried into the
// series; an invoiced document keeps what its invoice took. Draws are added and removed at once,
// each in one transaction; a delete removes the document with its draws and releases its number.
class FrmArchivioDDTVenditaOlio : public FinestraArchivio
{
    Q_OBJECT
public:
    explicit FrmArchivioDDTVenditaOlio(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void impostaSelettore(SelettorePostura *selettore) { m_selettore = selettore; }

    void CmdAggiungiPostura_Click();
    void CmdEliminaPostura_Click();
    qint64 idCorrente() const;

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

    QFrame *Frame = nullptr;
    QLineEdit *TxtNddt = nullptr, *TxtData = nullptr, *TxtCausaleScarico = nullptr,
              *txtcodice = nullptr, *TxtCognome = nullptr, *txtindirizzo = nullptr,
              *TxtCap = nullptr, *TxtCitta = nullptr, *txtprov = nullptr, *TXTCF = nullptr,
              *TxtPiva = nullptr, *TxtDestinazione = nullptr, *TxtQta = nullptr,
              *TxtCausale = nullptr, *TxtAnnotazioni = nullptr, *TxtAspettoBeni = nullptr,
              *TxtNFusti = nullptr, *Text2 = nullptr, *Text1 = nullptr, *TxtCodTipoOlio = nullptr,
              *TxtDescTipoOlio = nullptr, *TxtCodTipoOlive = nullptr;
    QCheckBox *Check1 = nullptr;
    QComboBox *CmbDescrizione = nullptr, *CmbTipoOlive = nullptr, *TxtTrasportoAMezzo = nullptr,
              *TxtVettore = nullptr;
    QTableWidget *TDBGrid1 = nullptr;
    QPushButton *CmdAggiungiPostura = nullptr, *CmdEliminaPostura = nullptr;

protected:
    bool eliminaDocumento(qint64 chiave) override;
    // An invoiced document, or one whose packaging oil was drawn meanwhile, is refused before
    // the question.
    bool eliminabile(qint64 chiave) override;
    bool stampaDocumento(bool anteprima) override;
    void mostraDocumento() override;
    void changeEvent(QEvent *e) override;

private:
    void costruisci();
    void atterra();
    void caricaPosture();
    // The category id of the document's oil type; -1 when the box holds none.
    qint32 codiceTipoOlio() const;

    std::unique_ptr<SelettorePostura> m_selettoreFinestra;
    SelettorePostura *m_selettore = nullptr;
};
