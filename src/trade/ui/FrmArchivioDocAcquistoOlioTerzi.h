#pragma once

#include "foundation/ui/OrdineChiavi.h"
#include "tanks/SelettorePostura.h"
#include "trade/AcquistoOlioTerzi.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

class CasellaSoggetto;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Movimenti di Carico Olio" ("FrmArchivioDocAcquistoOlioTerzi"): the documents by which the
// mill buys bulk oil from its suppliers, one row a tank load. The window browses the stored
// documents in `ID` order; "&Nuovo " and "&Modifica" edit a document in memory, header and rows,
// and only "&Salva " writes it, in one transaction; "&Annulla", Esc and the title bar in entry
// mode discard the edit. Printing takes the stored document, in browse mode only. Closing brings
// up the oil warehouse window. No connection is kept between actions.
class FrmArchivioDocAcquistoOlioTerzi : public QDialog
{
    Q_OBJECT
public:
    explicit FrmArchivioDocAcquistoOlioTerzi(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The tank chooser of "Postura" (the chooser window by default).
    void impostaSelettore(SelettorePostura *selettore) { m_selettore = selettore; }

    void CmdIndietro_Click();
    void CmdAvanti_Click();
    void CmdNuovo_Click();
    void CmdModifica_Click();
    bool CmdSalva_Click();
    void CmdAnnulla_Click();
    void CmdElimina_Click();
    void CmdRicerca_Click();
    void CmdVisualizza_Click();
    void CmdStampa_Click(bool anteprima);
    void CmdChiudi_Click();
    void CmdADD_Click();
    void CmdREMOVE_Click();
    void CmdPostura_Click();
    void CmdSelezionaCausale_Click();
    void CmdNuovoCliente_Click();
    void CmbTipoDOC_Click();
    void TxtIDPostura_LostFocus();
    void CmbTipoOlio_Click();
    bool TxtCausaleCarico_Validate();

    bool inModifica() const { return m_modifica; }
    // The document as the window holds it (boxes and rows).
    AcquistoOlioTerzi::Documento documento() const;
    qint64 idCorrente() const;

    QComboBox *CmbTipoDOC = nullptr, *CmbTipoOlive = nullptr, *CmbTipoOlio = nullptr;
    QLineEdit *TxtNDoc = nullptr, *Txtdata = nullptr, *TxtCausaleCarico = nullptr,
              *TxtRagioneS = nullptr, *TxtCitta = nullptr, *txtprov = nullptr, *TxtCap = nullptr,
              *TXTCF = nullptr, *TxtPiva = nullptr, *TxtDestinazioneMerci = nullptr,
              *TxtIDPostura = nullptr, *TxtLotto = nullptr, *TxtPrezzoU = nullptr,
              *TxtQuantita = nullptr, *TxtAcidita = nullptr, *TxtAliq = nullptr,
              *TxtTotImponibile = nullptr, *TxtTotIva = nullptr, *TxtTotFattura = nullptr,
              *TxtAnnotazioni = nullptr;
    CasellaSoggetto *txtcodice = nullptr;
    QCheckBox *ChkIVAInclusa = nullptr;
    QGroupBox *FrameNdoc = nullptr, *FrameDestinatario = nullptr, *FrameTabellare = nullptr;
    QFrame *FrameQuantita = nullptr;
    QLabel *LblGiacenza = nullptr, *LblCurrentRecord = nullptr;
    QTableWidget *TDBGrid1 = nullptr;
    QPushButton *CmdSelezionaCausale = nullptr, *CmdNuovoCliente = nullptr, *CmdPostura = nullptr,
                *CmdADD = nullptr, *CmdREMOVE = nullptr, *CmdIndietro = nullptr,
                *CmdAvanti = nullptr, *CmdNuovo = nullptr, *CmdModifica = nullptr,
                *CmdSalva = nullptr, *CmdAnnulla = nullptr, *CmdElimina = nullptr,
                *CmdRicerca = nullptr, *CmdVisualizza = nullptr, *CmdAnteprima = nullptr,
                *CmdStampa = nullptr, *CmdGuida = nullptr, *CmdChiudi = nullptr;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;

private:
    void rileggi(qint64 id);
    void mostra();
    void mostraFornitore();
    void prendiFornitore();
    void tipoDalFornitore();
    void mostraRighe();
    void Calcoli();
    void mostraGiacenza();
    void AbilitaModifica(bool abilita);
    void AbilitaPulsanti();
    void proponiPrezzo();
    // The move buttons in browse mode: nowhere to go does nothing.
    void sfoglia(OrdineChiavi::Mossa mossa);

    // The documents in `ID` order and the one shown (none on an empty archive). The frame's own
    // row is not used: the document is held in memory while it is edited.
    OrdineChiavi m_ordineDoc;
    std::optional<qint64> m_corrente;
    AcquistoOlioTerzi::Documento m_doc; // the rows and what the boxes do not show
    bool m_modifica = false;
    qint32 m_progNDoc = 0; // the self-invoice number proposed at the last "&Nuovo "
    std::unique_ptr<SelettorePostura> m_selettoreFinestra;
    SelettorePostura *m_selettore = nullptr;
};
