#pragma once

#include "declarations/CorsaDomandeAiuto.h"
#include "declarations/DomandaAiuto.h"
#include "printing/Uscita.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// " Domanda di aiuto alla produzione dell'olio di oliva": the application of the run's current
// subject, editable, printed as raw text or at the office's positions, then the next subject.
// Coming back to it from another registered window restarts the run; its end, or "&Chiudi",
// shows the selection window again.
class FrmStampaDomandaAiutoProduzione : public QWidget
{
    Q_OBJECT
public:
    FrmStampaDomandaAiutoProduzione(std::unique_ptr<CorsaDomandeAiuto::Corsa> corsa,
                                    QWidget *parent = nullptr);
    ~FrmStampaDomandaAiutoProduzione() override;

    static FrmStampaDomandaAiutoProduzione *Avvia(QWidget *principale,
                                                  std::unique_ptr<CorsaDomandeAiuto::Corsa> corsa);

    // The current subject's application; at the end of the list the window closes.
    void NuovaDomanda();
    void Ricomincia();
    void CmdStampa_Click();
    void SSCommand1_Click();
    void ChiudiForm();
    // Prints the application shown. False when it did not go out (the user was told).
    bool StampaDomanda();
    void Anteprima();

    DomandaAiuto::Domanda domanda() const;
    void mostra(const DomandaAiuto::Domanda &d);

    QLineEdit *TxtCognome, *TxtPIVA, *TxtNome, *TxtCF, *TxtDataNascita, *TxtLuogoNascita, *TxtProv;
    QRadioButton *OptM, *OptF;
    QLineEdit *TxtDomicilio_Indirizzo, *TxtDomicilio_TelefonoPref, *TxtDomicilio_TelefonoNum,
        *TxtDomicilio_Comune, *TxtDomicilio_Prov, *TxtDomicilio_CAP;
    QLineEdit *TxtUbicazione_Indirizzo, *TxtUbicazione_TelefonoPref, *TxtUbicazione_TelefonoNum,
        *TxtUbicazione_Comune, *TxtUbicazione_Prov, *TxtUbicazione_CAP;
    QRadioButton *OptBonifico, *OptAssegno;
    QLineEdit *TxtABI, *TxtCAB, *TxtNContoCorrente, *TxtIstituto, *TxtAgenzia, *TxtIstituto_Comune,
        *TxtIstituto_Prov, *TxtIstituto_Cap;
    QLineEdit *TxtCP_OliveMolite, *TxtCP_OlioProdotto, *TxtCP_ModelliF;
    QLineEdit *TxtCA_OliveMolite, *TxtCA_OlioProdotto, *TxtCA_ModelliF, *TxtCA_NFatture;
    QLineEdit *TxtOlioTotale;
    QRadioButton *ChkSezioneI, *ChkSezioneII_III;
    QCheckBox *ChkCompleta;
    QWidget *FrameSezioneI, *FrameSezioneII_III;
    QPushButton *CmdStampa, *SSCommand1, *CmdChiudi;
    QLabel *LblProgresso;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    void avanti();
    QList<Stampa::TestoPosizionato> testiPosizionati(const DomandaAiuto::Domanda &d) const;
    std::unique_ptr<CorsaDomandeAiuto::Corsa> m_corsa;
};
