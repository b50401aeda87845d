#pragma once

#include <QDialog>
#include <QHash>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Registro Oli SIAN": the period, the last submission and its deadline, the operation codes to
// generate and the first number of each day; "Esporta Registro" runs the generation and opens
// the preview. The checks after opening run once, half a second after it shows.
class FrmSianRegistroOli : public QDialog
{
    Q_OBJECT
public:
    explicit FrmSianRegistroOli(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTO = nullptr;
    QLabel *LblDataUltimoInvio = nullptr;
    QLabel *LblProssimoInvio = nullptr;
    QGroupBox *FrameCausali = nullptr;
    QHash<QString, QCheckBox *> caselle; // by name ("ChkAP")
    QPushButton *CmdTutte = nullptr;
    QPushButton *CmdNessuna = nullptr;
    QLineEdit *TxtNumeroOperazioneIniziale = nullptr;
    QPushButton *CmdOpzioni = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QFrame *FrameProgresso = nullptr;
    QProgressBar *Bar1 = nullptr;
    QPushButton *CmdAnnulla = nullptr;

    void MostraCausali();
    void NascondiCausali();
    bool CausaliVisibili() const;
    void Timer1_Timer();
    void CmdStampa_Click();
    // Reads the last submission again and sets the labels and dates; `apertura` (the window's
    // opening) proposes the season's first day when nothing was sent yet.
    void aggiornaUltimoInvio(bool apertura = false);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void impostaInCorso(bool inCorso);
    bool m_inCorso = false;
    bool m_annulla = false;
};
