#pragma once

#include "foundation/ui/FinestraScheda.h"
#include "shell/ImpostazioniParametri.h"

#include <QHash>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// The settings window "  Parametri di base": the season's settings row (`Parametri`) and the
// oil types' row (`TipoOlio`) on nine tabs, the counters of every document family on tab
// "Progressivi", and the buttons to the set-up windows of other subsystems.
//
// There is no Save button: the two rows are written when the window closes ("&Chiudi", Esc,
// the close box, "&Linee di Lavorazione"), after every check of the window has passed; a
// failed check shows its message, focuses its field and keeps the window open with what was
// typed. Once closed, the direct-print copies and the settings held in memory are read again.
class FrmParametri : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmParametri(QWidget *parent = nullptr);

    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // Fills every box of tab "Progressivi" with the counters computed now.
    void MostraProgressivi();
    // True when the text is exactly empty.
    static bool IsVuota(const QString &testo) { return testo.isEmpty(); }

    void CmdChiudi_Click();
    void CmdContatori_Click();
    void CmdAltriParametri_Click();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

    QTabWidget *SSTab1 = nullptr;
    // "Generale"
    QFrame *FrameCampagna = nullptr;
    QLineEdit *TxtCampagnaOlearia = nullptr;
    QLineEdit *MaskEdBox2 = nullptr;
    QLineEdit *Text19 = nullptr;
    QLineEdit *Text5 = nullptr;
    QLineEdit *Text14 = nullptr;
    QLineEdit *Text17 = nullptr;
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QLineEdit *Text15 = nullptr; // `PercentualeSu`, set by the two options
    QLineEdit *Text18 = nullptr;
    QCheckBox *ChkIVAInclusa2 = nullptr;
    std::array<QLineEdit *, 3> Text11{};
    QPushButton *CmdAltriParametri = nullptr;
    // "Olive"
    std::array<QLineEdit *, 2> TxtDescrizioneOlive{};
    std::array<QLineEdit *, 2> TxtPrezzoOliveA{};
    std::array<QLineEdit *, 2> TxtPrezzoOliveM{};
    std::array<QComboBox *, 2> CmbLINEA{};
    // "Olio"
    QLabel *LblTipoOliveA = nullptr;
    QLabel *LblTipoOliveB = nullptr;
    // Each position's row label names the oil category the position belongs to.
    std::array<QLabel *, 6> LblTipoOlio{};
    std::array<QLineEdit *, 6> TxtDescrizione{};
    std::array<QLineEdit *, 6> TxtResaFrom{};
    std::array<QLineEdit *, 6> TxtResaTo{};
    std::array<QLineEdit *, 6> TxtAPrezzoOlioA{};
    std::array<QLineEdit *, 6> TxtAPrezzoOlioV{};
    std::array<QLineEdit *, 6> TxtBPrezzoOlioA{};
    std::array<QLineEdit *, 6> TxtBPrezzoOlioV{};
    std::array<QCheckBox *, 6> ChkPredefinito{};
    QLineEdit *Text7 = nullptr;
    // "Sansa"
    QLineEdit *Text21 = nullptr;
    QLineEdit *Text13 = nullptr;
    QLineEdit *Text12 = nullptr;
    QCheckBox *ChkIVAInclusa1 = nullptr;
    QCheckBox *Check3 = nullptr;
    QLineEdit *Text20 = nullptr;
    // "Acque Reflue"
    QLineEdit *txtCapacitaVascaHL = nullptr;
    QLineEdit *TxtCapacitaVascaM3 = nullptr;
    QLineEdit *txtCapacitaCisternaHL = nullptr;
    QLineEdit *TxtCapacitaCisternaM3 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text39 = nullptr;
    QComboBox *Combo3 = nullptr;
    QLineEdit *Text16 = nullptr;
    QLineEdit *Text8 = nullptr;
    QLineEdit *Text10 = nullptr;
    QLineEdit *TxtStoccaggioCapacitaHL = nullptr;
    QLineEdit *TxtStoccaggioCapacitaM3 = nullptr;
    QLineEdit *TxtStoccaggioCisternaHL = nullptr;
    QLineEdit *TxtStoccaggioCisternaM3 = nullptr;
    QLineEdit *TxtStoccaggioDenominazione = nullptr;
    QLineEdit *TxtStoccaggioIndirizzo = nullptr;
    QLineEdit *TxtStoccaggioLocalita = nullptr;
    QLineEdit *TxtStoccaggioPIVA = nullptr;
    // "Aliquote IVA"
    QLineEdit *Text9 = nullptr;
    QLineEdit *TXTRESIDENZA = nullptr;
    QLineEdit *TXTPROV = nullptr;
    QLineEdit *TXTDATANASCITA = nullptr;
    QLineEdit *Text22 = nullptr;
    // "Commercio"
    std::array<QLineEdit *, 4> TxtIntervallo{};
    // "Progressivi": the computed figures by box name, the series boxes, the two switches
    QHash<QString, QLineEdit *> Progressivi;
    QHash<QString, QLineEdit *> Serie;
    QCheckBox *Check1 = nullptr;
    QCheckBox *Check2 = nullptr;
    // Shown while kinds of one family may print the same number.
    QLabel *LblAvvisoNumerazione = nullptr;
    // "Ulteriori Personalizzazioni"
    std::array<QLineEdit *, 3> Text23{};
    QCheckBox *Check6 = nullptr;
    QComboBox *Combo5 = nullptr;
    QComboBox *Combo7 = nullptr;
    QCheckBox *Check4 = nullptr;
    QComboBox *Combo1 = nullptr;
    QComboBox *Combo2 = nullptr;
    QComboBox *Combo4 = nullptr;
    QCheckBox *Check5 = nullptr;
    // The button panel
    QPushButton *CmdContatori = nullptr;
    QPushButton *SSCommand2 = nullptr;
    QPushButton *CmdPassepartout = nullptr;
    QPushButton *SSCommand3 = nullptr;
    QPushButton *CmdParametriFTMol = nullptr;
    QPushButton *CmdChiudi = nullptr;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void changeEvent(QEvent *evento) override;

private:
    // Building the tabs (FrmParametri_Schede.cpp).
    QWidget *creaGenerale();
    QWidget *creaOlive();
    QWidget *creaOlio();
    QWidget *creaSansa();
    QWidget *creaAcqueReflue();
    QWidget *creaAliquote();
    QWidget *creaCommercio();
    QWidget *creaProgressivi();
    QWidget *creaUlteriori();
    QWidget *creaPulsanti();

    void carica();
    // The text of the check of `campo` as the window holds it now.
    ImpostazioniParametri::Esito controlla(ImpostazioniParametri::Campo campo) const;
    QLineEdit *casellaDi(ImpostazioniParametri::Campo campo) const;
    // Leaving a field: its check (a failure puts the focus back), then the tab chain.
    void campoLasciato(QLineEdit *campo);
    void portaAvanti(QWidget *scheda);
    void schedaCambiata(int indice);
    void aggiornaIntestazioniOlio();
    void aggiornaAvvisoNumerazione();
    void aggiornaMetriCubi();
    void apriFinestra(const QString &nome);
    void dopoChiusura();

    ImpostazioniParametri::GruppoPredefinito m_gruppo;
    // Leaving one of these brings the tab forward.
    QHash<QWidget *, QWidget *> m_catena;
    // The hectolitre boxes and their cubic-metre boxes.
    QHash<QLineEdit *, QLineEdit *> m_metriCubi;
    bool m_inControllo = false;
};
