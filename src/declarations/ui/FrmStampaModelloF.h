#pragma once

#include "declarations/CorsaModelliF.h"
#include "declarations/ModelloF.h"
#include "printing/ImpostazioniStampa.h"

#include <QWidget>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The declaration window of the run: the Modello F of the current lot laid out like the form
// (white, without title), above the button bar. It keeps the "CAT3" settings it loaded when it
// opened for every declaration of the run, whatever the follow-up documents print meanwhile.
// Coming back to it from another registered window restarts the walk at the first lot.
class FrmStampaModelloF : public QWidget
{
    Q_OBJECT
public:
    FrmStampaModelloF(std::vector<qint64> lotti, QWidget *parent = nullptr);

    // Opens the window on the run's lots, as a centred sub-window of the main window.
    static FrmStampaModelloF *Avvia(QWidget *principale, std::vector<qint64> lotti);

    // Prepares the current lot's declaration.
    void NuovoMODELLOF();
    void CmdStampa_Click();
    void SSCommand1_Click();
    void CmdChiudi_Click();
    // The declaration's text in the program's text preview (F11): nothing recorded, nothing
    // asked.
    void Anteprima();
    // The walk from its first lot again.
    void Ricomincia();

    // The follow-ups of a confirmation (the program's by default; tests replace them).
    void impostaSeguiti(CorsaModelliF::Seguiti seguiti) { m_seguiti = std::move(seguiti); }
    const Stampa::ImpostazioniStampa &impostazioni() const { return m_imp; }
    const CorsaModelliF::Corsa &corsa() const { return m_corsa; }
    ModelloF::Caselle caselle() const;

    QLineEdit *LblNModelloF = nullptr;
    QLabel *LblCampagna = nullptr;
    QLabel *LblCognomeProd = nullptr, *LblNomeProd = nullptr, *LblCFProd = nullptr,
           *LblProvProd = nullptr;
    QLabel *LblCognomeAcq = nullptr, *LblNomeAcq = nullptr, *LblCFAcq = nullptr,
           *LblINdirizzoAcq = nullptr, *LblComuneAcq = nullptr, *LblProvAcq = nullptr,
           *LblCapAcq = nullptr;
    QLabel *LblDataEntrata = nullptr, *LblQuantitaEntrata = nullptr, *LblDataMolitura = nullptr,
           *LblOliveMolite = nullptr, *LblOlioProdotto = nullptr, *LblOlioRestituito = nullptr,
           *LblOlioCeduto = nullptr;
    QLabel *LblSansaProdotta = nullptr, *LblSansaRitirata = nullptr, *LblSansaCeduta = nullptr;
    QFrame *FramePulsanti = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *SSCommand1 = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QLabel *LblModelloFCorrente = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    bool stampa();
    // The current declaration's lines at the archive's columns.
    QStringList righe() const;
    void fine();
    void seguiRitorni();

    CorsaModelliF::Corsa m_corsa;
    std::optional<qint64> m_produttore;
    Stampa::ImpostazioniStampa m_imp;
    CorsaModelliF::Seguiti m_seguiti;
};
