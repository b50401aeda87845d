#pragma once

#include "invoicing/ui/FinestraDocumentoCliente.h"
#include "wastewater/DDTAcqueReflue.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ElencoRicerca;

// One waste-water discharge document (" Nuovo DDT scarico acque reflue di vegetazione"), modal:
// a new one as the balance proposes it, or a stored one from the list, held by the data-entry
// frame. The checks, the sums and the store are the logic's (DDTAcqueReflue); the window copies
// texts in and out. "&Salva" and F10 store; "&Stampa" and F12 store, then print the stored
// document; "&Chiudi" and the close box discard it. The customer box searches the outside
// customers (a code, or the start of a name) and leaving it takes the listed customer; the
// parcel box lists the addressee's waste-water parcels whose alias begins with what is typed.
class FrmDDTScaricoAcqueReflue : public FinestraDocumentoCliente
{
    Q_OBJECT
public:
    explicit FrmDDTScaricoAcqueReflue(QWidget *parent = nullptr);

    void apriNuovo(const DDTAcqueReflue::Proposta &proposta);
    // False when the document is no longer in the archive (nothing shown).
    bool apriArchiviato(qint64 id);

    // The document as the boxes hold it.
    DDTAcqueReflue::DDT documento() const;
    // Checks, asks, stores: true when stored.
    bool Salva();
    void cmdSalva_Click();
    void CmbDDT_Click();
    void CmdNuovo_Click();
    void ChkVascaStoccaggio_Click();
    void CMBAMezzo_Click();
    void txtcodice_Validate();
    void TxtTerreno_Validate();
    void TxtQta_Validate();
    void CmbTarga_Change();
    // The id of the document stored last (0 before).
    qint64 idSalvato() const { return m_doc.id; }

    QLineEdit *TxtNddt = nullptr;
    QLineEdit *Txtdata = nullptr;
    QCheckBox *ChkVascaStoccaggio = nullptr;
    QLabel *LblCodice = nullptr;
    ElencoRicerca *ElencoClienti = nullptr;
    QLineEdit *txtcodice = nullptr; // the customer list's search box
    QLineEdit *TxtRagioneS = nullptr;
    QPushButton *CmdNuovo = nullptr;
    QGroupBox *SezioneTerreno = nullptr;
    QComboBox *txtTerreno = nullptr;
    QLineEdit *txtFoglio = nullptr;
    QLineEdit *txtParticella = nullptr;
    QLineEdit *txtSubParticella = nullptr;
    QLineEdit *txtSuperficie = nullptr;
    QLineEdit *TxtCapacitaTerreno = nullptr;
    QLineEdit *txtQtaInviata = nullptr;
    QLineEdit *txtdescrizionemerci = nullptr;
    QLineEdit *TxtUm = nullptr;
    QLineEdit *TxtQta = nullptr;
    QLabel *LblGiacenza = nullptr;
    QLineEdit *TxtCausale = nullptr;
    QLineEdit *TxtDestinazioneMerci = nullptr;
    QComboBox *CMBAMezzo = nullptr;
    QComboBox *DCMBVettore = nullptr;
    QComboBox *CmbTarga = nullptr;
    QLineEdit *txtMezzoTrasporto = nullptr;
    QLineEdit *txtDataSpandimento = nullptr;
    QLineEdit *txtQtaApplicata = nullptr;
    QLineEdit *txtEstremiComunicazione = nullptr;
    QLineEdit *TxtAnnotazioni = nullptr;
    QCheckBox *chkStampaDDT = nullptr;
    QCheckBox *ChkT1Completa = nullptr;
    QPushButton *CmbDDT = nullptr;
    QPushButton *cmdSalva = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void primaDiScrivere(Scheda &scheda) override;
    EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                             const ArchivioSchede::Opzioni &opzioni) override;

private:
    void costruisci();
    void legaCampi();
    // Shows a document: `d` for the tank and the parcel, `scheda` its row as the frame holds it.
    void mostraDocumento(const DDTAcqueReflue::DDT &d, const Scheda &scheda);
    void dopoMostra();
    void caricaElenchi();
    // The parcels of the customer in the box whose alias begins with `alias`.
    void caricaTerreni(const QString &alias = QString());
    // Leaving the customer box: the listed customer is taken.
    void prendiCliente();
    void mostraTerreno(const std::optional<DDTAcqueReflue::DatiTerreno> &t);
    // Puts the series' next free number in the number box, as the program's proposal.
    void mostraNumeroLibero(qint32 numero);

    DDTAcqueReflue::DDT m_doc; // the id and the tank of the document shown
    qint32 m_numeroProposto = 0;
    double m_residuaHl = 0;
    QString m_residuaPrimaRaccolta;
    std::optional<DDTAcqueReflue::DatiTerreno> m_terreno;
    std::vector<DDTAcqueReflue::DatiTerreno> m_elencoTerreni;
    std::vector<std::pair<QString, QString>> m_mezzi;
};
