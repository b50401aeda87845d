#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// " Registro di molitura": the figures of the chosen day and of its month, and the prints of
// the daily register of a span ("COMPLETA", "RIDOTTA") and of the monthly register
// ("MENSILE"). F12 prints, F11 previews.
class FrmRegistroMolitura : public QDialog
{
    Q_OBJECT
public:
    explicit FrmRegistroMolitura(QWidget *parent = nullptr);

    void CmdStampa_Click();
    void CmdAnteprima_Click();
    // The first showing and each return from the preview: the panel back on the working date,
    // the capacity warning, the month list filled once.
    void Attivazione();
    // The figures of the day in Txtdata and of its month.
    void AggiornaPannello();

    QComboBox *CmbTipoStampa() const { return m_tipo; }
    QComboBox *CmbMese() const { return m_mese; }
    QLineEdit *TxtDataFrom() const { return m_dal; }
    QLineEdit *TxtDataTo() const { return m_al; }
    QDateEdit *Txtdata() const { return m_data; }
    bool inCorso() const { return m_inCorso; }

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void stampa(bool anteprima);
    void sceltaTipo();
    void inizioCorsa(bool inizio);

    QDateEdit *m_data;
    QComboBox *m_tipo;
    QLabel *m_lblDal;
    QLabel *m_lblAl;
    QLabel *m_lblMese;
    QLineEdit *m_dal;
    QLineEdit *m_al;
    QComboBox *m_mese;
    QProgressBar *m_bar;
    QPushButton *m_stampa;
    QPushButton *m_anteprima;
    QPushButton *m_chiudi;
    QPushButton *m_guida;
    QPushButton *m_annulla;
    QList<QLineEdit *> m_giorno;  // hours, nine quantities, start reading
    QList<QLineEdit *> m_totMese; // hours, nine quantities, end reading
    bool m_inCorso = false;
    bool m_annullaRichiesto = false;
};
