#pragma once

#include "trade/Giacenze.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QChartView;

// " Gestione Magazzino Olio": the oil stock by account (summary) and by oil type (detail), the
// own initial stocks by olive kind, a chart of own against custody oil, and the buttons that
// start the oil documents. Figures come from Giacenze; the initial stocks are kept by
// Giacenze::ricalcola on each keystroke and written by TipiOlio::salvaEsistenze (only the six
// fields of the kind edited). F5, F6 and F7 act anywhere in the window.
class FrmCommercio : public QWidget
{
    Q_OBJECT
public:
    explicit FrmCommercio(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    int TipoOliveCorrente = -1;
    int MagazzinoCorrente = 0;

    // Every summary figure and the current account's detail, from the archive.
    void CalcolaGiacenzaGenerali();
    // The account choice done again, then every figure.
    void Refresh();
    // An account button (0-6); false when a pending edit could not be saved (choice cancelled).
    bool SceltaMagazzino(int indice);
    // An olive-kind option (-1, 0, 1); false as SceltaMagazzino.
    bool SceltaTipoOlive(int tipo);
    void CmdModifica_Click();
    // Saves the kind being edited; false when a box holds no number (the edit stays).
    bool CmdSalva_Click();
    void CmdAnnulla_Click();
    void CmdGrafico_Click();
    void CmbTipoGrafico_Scelta(const QString &testo);

    bool inModifica() const { return m_kindInModifica >= 0; }

    // Widgets the tests read.
    std::array<QRadioButton *, 7> OptMagazzino{};
    QRadioButton *OptTipoOliveA = nullptr;
    QRadioButton *OptTipoOliveB = nullptr;
    QRadioButton *OptTutti = nullptr;
    QLabel *LblCDepositoEsistenzaI = nullptr, *LblCDepositoCarico = nullptr,
           *LblCDepositoScarico = nullptr, *LblCDepositoGiacenza = nullptr;
    QLabel *LblCProprioEsistenzaI = nullptr, *LblCProprioCarico = nullptr,
           *LblCProprioScarico = nullptr, *LblCProprioGiacenza = nullptr;
    QLabel *LblOliveProprieCarico = nullptr, *LblOliveAcquistateCarico = nullptr,
           *LblOlioAcquistatoCarico = nullptr, *LblMolendaCarico = nullptr;
    QLabel *LblTotaleEsistenzaI = nullptr, *LblTotaleCarico = nullptr, *LblTotaleScarico = nullptr,
           *LblTotaleGiacenza = nullptr;
    QGroupBox *FrameDettagli = nullptr;
    std::array<QLabel *, 6> LblDescrizioneOlio{};
    std::array<QLineEdit *, 6> TxtEsistenzaI{};
    std::array<QLineEdit *, 6> TxtEsistenzaI_Olive0{};
    std::array<QLineEdit *, 6> TxtEsistenzaI_Olive1{};
    std::array<QLabel *, 6> LblCarico{}, LblScarico{}, LblGiacenza{}, LblSoloCarico{};
    QPushButton *CmdModifica = nullptr, *CmdSalva = nullptr, *CmdAnnulla = nullptr;
    QPushButton *CmbDDT = nullptr, *SSCommand3 = nullptr, *CmdFatturaImmediata = nullptr,
                *CmdGrafico = nullptr, *CmdAcquistoOlioTerzi = nullptr, *CmdPosture = nullptr,
                *CmdChiudi = nullptr;
    QGroupBox *FrameGrafico = nullptr;
    QComboBox *CmbTipoGrafico = nullptr, *CmbVisualizza = nullptr;
    QCheckBox *Check1 = nullptr;
    QChartView *GraficoMagazzino = nullptr;
    // The chart type drawn (the 2D kind of the list's text).
    QString tipoGrafico() const { return m_tipoGrafico; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void carica();
    void mostraGenerali();
    void mostraDettaglio();
    void ricalcolaEsistenze();
    void aspettoMagazzino();
    void bloccaKind(int kind, bool bloccato);
    void apriDocumento(const QString &finestra, bool aggiorna);
    void disegnaGrafico();
    void aggiornaPulsanti();

    Giacenze::Generali m_generali;
    Giacenze::Dettaglio m_dettaglio;
    int m_kindInModifica = -1;
    bool m_modificaVisibile = false;
    bool m_inCaricamento = false;
    QString m_tipoGrafico = QStringLiteral("Barre (2D)");
    QWidget *m_frameModifica = nullptr;
    QWidget *m_frameConferma = nullptr;
    QWidget *m_righeEsistenza0 = nullptr;
    QWidget *m_righeEsistenza1 = nullptr;
    QLabel *m_lblEsistCaption = nullptr;
    QWidget *m_grigliaDettaglio = nullptr;
    QWidget *m_soloCarico = nullptr;
    // The oil categories' names over the load-only row's six columns.
    std::array<QLabel *, 6> m_titoliSoloCarico{};
    QWidget *m_fonti = nullptr;
    QWidget *m_caricoProprio = nullptr;
    QWidget *m_magazzini = nullptr;
};
