#pragma once

#include "foundation/ui/FinestraScheda.h"
#include "movements/DettaglioLotto.h"
#include "movements/MovimentiLotto.h"
#include "movements/RicalcoloLotto.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// " DETTAGLI": one lot with everything recorded on it, laid over the lot desk without a frame
// and not modal. The user corrects it (the dependent figures recomputed at once) and moves
// among the lots of the desk's list; the edits of a lot are checked and written, with its
// weighing row, in one transaction when the user moves to another lot or the window closes.
// It closes itself when another window of the work area becomes active; on closing the lot it
// showed last becomes the desk's current lot.
class FrmVediMovimento : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmVediMovimento(QWidget *parent = nullptr);

    static QWidget *Crea(QWidget *principale, const QString &argomento);
    // The desk's "Dettagli": opens the detail on the desk's current lot or, in the list of all
    // lots, first chooses that lot's producer.
    static void CmdVedi_Click(QWidget *principale, const QString &argomento);

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

    // Handlers, public for the tests.
    void TXTKGOLIVE_Validate();
    void LblResa_Validate();
    void TxtDataEntrata_Validate();
    void CmbLINEA_Click();
    void RicalcolaSeMolito();
    void CmdRicevuteCDeposito_Click();
    void CmdArchivioRicevuteAcquistoOlio_Click();
    void SSCommand3_Click();
    void CmdChiudi_Click();

    qint64 lottoMostrato() const;

    QTableWidget *DBGrid1 = nullptr;
    QLabel *LblTitolo = nullptr;
    QLineEdit *txtNPesata = nullptr, *TxtDataEntrata = nullptr, *TXTKGOLIVE = nullptr;
    QComboBox *CmbTipoOlive = nullptr, *TxtProvProduzione = nullptr;
    QLineEdit *TxtAltrePesate = nullptr;
    QCheckBox *ChkOliveAcquistate = nullptr;
    QLineEdit *TxtCodVenditore = nullptr, *TxtVenditoreOlive = nullptr;
    QLineEdit *TxtDataMolitura = nullptr, *TXTKGOLIO = nullptr, *LblResa = nullptr;
    QLineEdit *TXTSANSA = nullptr, *TxtAcqueReflue = nullptr, *TxtPlus = nullptr;
    QComboBox *CmbTipoOlio = nullptr;
    QLineEdit *TxtAcidita = nullptr, *TxtMolenda = nullptr, *Text3 = nullptr, *Text4 = nullptr;
    QLineEdit *TxtIDPosturaMolenda = nullptr;
    QLineEdit *MaskEdBox1 = nullptr; // the cold-milling time, "hh:mm"
    QLineEdit *TxtCProprio = nullptr, *TxtCDeposito = nullptr, *TxtOlioRitirato = nullptr;
    QLineEdit *TxtOlioAcquistato = nullptr;
    QGroupBox *FrameCorrispettivoManuale = nullptr;
    QLineEdit *Text2 = nullptr, *TxtCorrispettivoNatura = nullptr;
    QLineEdit *TxtIDPostura = nullptr, *TxtIDPosturaScarico = nullptr;
    // The producer's land parcels: shows `Comune` (every column in its list), stores `ID`.
    QComboBox *CmbTerreno = nullptr;
    QComboBox *CmbLINEA = nullptr, *CmbSansaRestituita = nullptr, *CmbPagamento = nullptr;
    QLineEdit *TxtTotConsumo = nullptr, *TxtImportoMolitura = nullptr;
    QLineEdit *TxtNFatturaMolitura = nullptr, *TxtNricevutafiscale = nullptr;
    QLineEdit *TxtNBollettaCDEPosito = nullptr, *TxtNRicevutaAcquistoOlio = nullptr;
    QComboBox *TxtDdtRitiro = nullptr;
    QCheckBox *ChkFatturaMolitura = nullptr, *ChkDocCessioneSansa = nullptr;
    QPushButton *CmdRicevuteCDeposito = nullptr, *CmdArchivioRicevuteAcquistoOlio = nullptr;
    QPushButton *SSCommand3 = nullptr, *CmdChiudi = nullptr;
    QFrame *FrameRicerca = nullptr;
    QTableWidget *DBGrid2 = nullptr; // the suppliers of the seller search
    QFrame *FrameCarico = nullptr;
    QTableWidget *TDBGrid1 = nullptr; // the lot's weighings
    QFrame *FrameOlioRitirato = nullptr;
    QTableWidget *DbgridOlioRitirato = nullptr; // the lot's withdrawals
    // Opens the withdrawal document of the row chosen in the withdrawals list.
    void DbgridOlioRitirato_DblClick();

    // The seller search: the list follows the text; choosing stores the supplier's code.
    void TxtVenditoreOlive_Change();
    void ScegliFornitore();

protected:
    // The lot is written with the check of the tanks it names (DettaglioLotto::Scrivi).
    EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                             const ArchivioSchede::Opzioni &opzioni) override;
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void caricaElenco(const QString &sql, const QVariantList &parametri);
    void mostraLotto();
    void selezionaRiga(qint64 nMovimento);
    void ordinaColonna(int colonna);
    void riapri(qint64 nMovimento);
    void apriDocumentoRitiro(int riga);
    RicalcoloLotto::Caselle caselle() const;
    void applica(const RicalcoloLotto::Esito &esito);
    void ricalcola();
    bool molito() const;

    // Hidden boxes of fields written through other controls.
    QLineEdit *m_tipoOlive = nullptr, *m_tipoOlio = nullptr, *m_tipoOlioDesc = nullptr;
    QLineEdit *m_tipoMolitura = nullptr;
    QLineEdit *m_tipoLinea = nullptr, *m_docCessioneSansa = nullptr, *m_idTerreno = nullptr;
    QVector<DettaglioLotto::Terreno> m_terreni;
    QList<CategorieOlio::Categoria> m_categorie; // the oil types the list shows
    QVector<qint64> m_elenco;
    QVector<MovimentiLotto::Scarico> m_scarichi;
    QVector<DettaglioLotto::Fornitore> m_fornitori;
    int m_pesate = 0;
    int m_indiceLinea = 1;
    double m_consumoUnitario = 0;
    QString m_ordinamento;
    bool m_chiudi = false;
    bool m_consegnato = false;
    int m_rigaPesata = 0;
};
