#pragma once

#include "declarations/CorsaDomandeAiuto.h"

#include <QDialog>
#include <optional>

class ElencoRicerca;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// " Domanda di Aiuto alla Produzione ": for whom the applications are prepared (a producer, a
// supplier, everybody). Starting a run hides it with its choices; the run shows it again when
// it ends.
class FrmDomandaAiutoProduzione_Selezione : public QDialog
{
    Q_OBJECT
public:
    explicit FrmDomandaAiutoProduzione_Selezione(QWidget *parent = nullptr);

    static void Apri(QWidget *principale, const QString &argomento);
    static FrmDomandaAiutoProduzione_Selezione *istanza();
    // Shows the window again, modally, with the choices it had; called while its own modal
    // loop is still running (a run that closed before the loop ended), it shows the window
    // again once that loop has ended.
    void mostraDiNuovo();

    CorsaDomandeAiuto::Modo modo() const;
    void CmdStampa_Click();

    QRadioButton *OptProduttore = nullptr;
    QRadioButton *OptFornitore = nullptr;
    QRadioButton *OptTutti = nullptr;
    ElencoRicerca *ElencoCodice = nullptr;
    QLineEdit *txtcodice = nullptr; // the list's search box
    QLineEdit *TxtRagioneS = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;

private:
    void scegli(bool abilita);
    void mostraNome(const QVariant &chiave);
    std::optional<qint64> codiceScelto() const;
    void mostraModale();
    bool m_inCorsa = false;
    bool m_inAttesa = false;   // its modal loop is running
    bool m_daRiaprire = false; // shown again when the running loop ends
};
