#pragma once

#include "milling/CaricoOlive.h"

#include <QDialog>
#include <array>

class ContestoLotto;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The olive intake (" CARICO"): one weighing of the lot desk's chosen producer stored as a new
// lot, which becomes the desk's current lot. Opened modally by the desk with an empty argument;
// the producer, its header and the settings come from the current-lot context.
class FrmCarico : public QDialog
{
    Q_OBJECT
public:
    FrmCarico(ContestoLotto &contesto, QWidget *parent = nullptr);

    // The shell's opener: nothing opens while no producer is chosen on the desk.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    bool Controllo(QString &MsgErr);
    // The number proposals and the rounded kilograms, run when the quantity is left and at the
    // start of every action.
    void TXTKGOLIVE_Validate();
    void CmdOk_Click();
    void CmdAcquisto_Click();
    // "&Produzione" (F6): stores the lot, then opens the milling window on it.
    void CmbMolitura_Click();
    // " Stampa Ricevuta" (F12): prints the intake receipt; the window stays open.
    void CmdStampa_Click();
    void CmdAggiungiTerreno_Click();
    void ScegliTerreno(int id);

    bool caricoSalvato() const { return m_caricoSalvato; }
    int terrenoScelto() const { return m_terreno; }

    std::array<QLabel *, 5> LblAnagraficaProduttore{};
    QLineEdit *TxtDataEntrata = nullptr;
    QLineEdit *TXTKGOLIVE = nullptr;
    QLineEdit *TxtNBC = nullptr;
    QLineEdit *txtNPesata = nullptr;
    QLineEdit *TxtAltrePesate = nullptr;
    std::array<QLineEdit *, 5> TxtCestello{};
    QComboBox *TxtProvProduzione = nullptr;
    QComboBox *CmbTipoOlive = nullptr;
    QComboBox *CmbQualita = nullptr;
    QComboBox *CmbTerreno = nullptr;
    QPushButton *CmdAggiungiTerreno = nullptr;
    QGroupBox *FrameCorrispettivoManuale = nullptr;
    QLineEdit *txtEuro = nullptr;
    QLineEdit *txtKgOlio = nullptr;
    QFrame *FrameFrantoio = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdAcquisto = nullptr;
    QPushButton *CmbMolitura = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *cmbannulla = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    void attiva();
    void leggiTerreni();
    CaricoOlive::Dati dati() const;
    void mostraNumeri(const CaricoOlive::Dati &d);
    // Proposals, checks and the save; true once the lot is stored (the window then closes).
    bool salva();

    ContestoLotto &m_contesto;
    bool m_caricoSalvato = false;
    int m_terreno = -1;
    qint64 m_kgSalvati = 0;
};
