#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;
class QShortcut;

// The fiscal-code calculator: surname, given name, birth date, sex and town of birth give the
// fiscal code, shown and left in GLOBALI::CodiceFiscaleCalcolato. Opened from the menu it stays
// open after a calculation; opened by a registry window (`Apri`) it closes and hands the code
// back.
class FrmCodiceFiscale : public QDialog
{
    Q_OBJECT
public:
    // What a registry window hands over: its town, and for suppliers the names.
    struct Preimpostazione
    {
        QString Cognome;
        QString Nome;
        QString Comune; // the town's name; its code and postcode are looked up in `Comuni`
    };

    explicit FrmCodiceFiscale(QWidget *parent = nullptr);

    // The menu's opener: the surname first, the window modal and centred.
    static void ApriDalMenu(QWidget *principale, const QString &argomento);
    // The registry windows' opener: shows the calculator modally with `dati` preset and returns
    // the code calculated in this opening, or nothing when the user closed it without one.
    static std::optional<QString> Apri(QWidget *principale, const Preimpostazione &dati);

    // Fills the fields from `dati`: names in capitals; the town's name, and its code and
    // postcode when `Comuni` holds it.
    void Preimposta(const Preimpostazione &dati);
    // Whether Calcola closes the window after a calculation (opened by a registry window).
    void setChiudiDopoCalcolo(bool chiudi) { m_chiudiDopoCalcolo = chiudi; }
    // The code calculated in this opening, if any.
    const std::optional<QString> &codiceCalcolato() const { return m_calcolato; }

    // The same computation as FUNZIONI::CalcolaCodiceFiscale; `Provincia` is the town's code.
    static QString CalcoloCodFis(const QString &Cognome, const QString &Nome,
                                 const QDate &DataNascita, const QString &Sesso,
                                 const QString &Provincia);

    QLineEdit *txtCognome = nullptr;
    QLineEdit *txtNome = nullptr;
    QLineEdit *txtDataNascita = nullptr;
    QLineEdit *cboSesso = nullptr;
    QLineEdit *Text1 = nullptr; // town of birth, completing from the towns' names
    QLineEdit *Text2 = nullptr; // the town's code
    QLineEdit *Text3 = nullptr; // the town's postcode
    QLineEdit *txtCodiceFiscale = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CmdGuida = nullptr;

    void CmdStampa_Click();
    void CmdChiudi_Click();
    void CmdGuida_Click();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void txtDataNascita_LostFocus();
    void cboSesso_GotFocus();
    void cboSesso_Change(const QString &testo);
    void Text1_GotFocus();
    void Text1_LostFocus();
    // Shows `testo` (OK button, no icon, the program's title) and moves the focus to `campo`.
    void rifiuta(const QString &testo, QWidget *campo);

    std::optional<QString> m_calcolato;
    bool m_chiudiDopoCalcolo = false;
};
