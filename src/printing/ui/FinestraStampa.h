#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <utility>

class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// The base of a print window: date boxes, the print and preview buttons, close and help, run
// under the error guard.
//
// A window adds its date boxes (`aggiungiData`) and other rows (`campi()`), then overrides
// `esegui(anteprima)`, which builds the job and sends it. The base sets the program's preview
// flag, makes the window the calling window of a preview (`ServiziStampaUi::ImpostaFormChiamante`:
// the window hides while the preview shows and comes back modal after it), disables its buttons
// and keys while the run goes on, and closes the window after a print that went out when asked
// (`setChiudiDopoStampa`). F12 prints and F11 previews unless the window turns them off; Enter
// moves to the next field, like Tab.
class FinestraStampa : public QDialog
{
    Q_OBJECT
public:
    // What a date box does when it gains focus; its whole text is then selected.
    enum class Fuoco {
        Seleziona,         // nothing else
        DataLavoroSeVuota, // takes the working date when it holds no valid date
        DataLavoroSempre,  // takes the working date every time
    };

    // `nome` is the window's object name, `titolo` its caption.
    FinestraStampa(const QString &nome, const QString &titolo, QWidget *parent = nullptr);

    // A masked "dd/mm/yyyy" date box named `nome` under `etichetta`, holding the working date
    // when `conDataLavoro`, empty otherwise.
    QLineEdit *aggiungiData(const QString &nome, const QString &etichetta, bool conDataLavoro,
                            Fuoco fuoco);
    // The first and last day of a period on one row under `etichetta`, "alla data :" between
    // them, each as wide as a date and holding the working date.
    std::pair<QLineEdit *, QLineEdit *> aggiungiPeriodo(const QString &nomeDal,
                                                        const QString &nomeAl,
                                                        const QString &etichetta, Fuoco fuoco);
    // A box of the window's own that selects its whole text when it gains focus.
    void selezionaAlFuoco(QLineEdit *casella);
    // The form the date boxes stand in, for the window's own rows.
    QFormLayout *campi() const { return m_campi; }

    // Captions of the two print buttons, and whether F12/F11 press them.
    void impostaPulsanti(const QString &stampa, const QString &anteprima,
                         bool tastiFunzione = true);
    // The help button's message; empty text hides the button.
    void impostaGuida(const QString &messaggio);
    // Puts "&Guida" first in the button row, on the left of the others.
    void guidaAPrimo();
    void setChiudiDopoStampa(bool chiudi) { m_chiudiDopoStampa = chiudi; }

    QPushButton *CmdStampa = nullptr;
    QPushButton *CmdAnteprima = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CMBGUIDA = nullptr;

    void CmdStampa_Click();
    void CmdAnteprima_Click();
    void CMBGUIDA_Click();
    bool inCorso() const { return m_inCorso; }

protected:
    // Builds the job and sends it (to the preview when `anteprima`); true when it went out.
    virtual bool esegui(bool anteprima) = 0;

    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QLineEdit *creaData(const QString &nome, bool conDataLavoro, Fuoco fuoco);
    void avvia(bool anteprima);
    void blocca(bool bloccata);

    QFormLayout *m_campi;
    QHBoxLayout *m_pulsanti;
    QList<QPair<QLineEdit *, Fuoco>> m_fuoco; // the boxes with a rule on gaining focus
    QList<QWidget *> m_bloccabili;
    QString m_guida;
    bool m_tastiFunzione = true;
    bool m_chiudiDopoStampa = false;
    bool m_inCorso = false;
};
