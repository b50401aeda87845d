#pragma once

#include "tanks/ContenutoPostura.h"
#include "tanks/Postura.h"
#include "tanks/ui/MovimentiPostura.h"

#include <QDialog>
#include <QHash>
#include <QString>

class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The tank window ("Postura"): creates and edits one tank and shows what it holds, kind by kind
// in kilograms and litres, with a gauge of content against capacity. A click on a kind's
// caption opens the tank's movements of that kind. Opened modally by the tank chooser.
class FrmPostura : public QDialog
{
    Q_OBJECT
public:
    explicit FrmPostura(QWidget *parent = nullptr);

    // Starts a new tank and shows the window; returns the ID saved last through the window in
    // this run of the program, as text ("0" before any save).
    static QString Nuovo(QWidget *principale);
    // Loads tank `id` and shows the window.
    static void Modifica(QWidget *principale, const QString &id);

    void preparaNuovo();
    void CaricaDati(const QString &id);
    void PulisciControlli();
    // Checks and saves; closes the window when the tank was saved.
    void Salva();
    void DisegnaGrafico();

    // The gauge as last drawn: its maximum, value and label.
    double graficoMassimo() const { return m_massimo; }
    qint32 graficoValore() const { return m_totali.Contenuto(); }
    QString graficoEtichetta() const;
    const TotaliPostura &totali() const { return m_totali; }
    bool inModifica() const { return m_modifica; }

    QLineEdit *TxtID = nullptr;
    QLineEdit *TxtDescrizione = nullptr;
    QLineEdit *TxtCapacita = nullptr;
    QComboBox *CmbTipoOlio = nullptr;
    QComboBox *CmbOrigine = nullptr;
    QCheckBox *ChkConfezionato = nullptr;
    QCheckBox *ChkMF = nullptr;
    QCheckBox *ChkPSF = nullptr;
    QCheckBox *ChkBio = nullptr;
    QCheckBox *ChkTrasmettiSIAN = nullptr;
    QLineEdit *TxtEsistenzaI = nullptr;
    QLineEdit *TxtDataEsistenzaI = nullptr;
    QLineEdit *TxtCodiceFornitoreAffittuario = nullptr;
    QPushButton *CmdCambiaFornitoreAffittuario = nullptr;
    QLineEdit *TxtCodiceFornitoreDeposito = nullptr;
    QPushButton *CmdCambiaFornitoreDeposito = nullptr;
    QLineEdit *TxtDataFineContratto = nullptr;
    QLineEdit *TxtTotCarico = nullptr;
    QLineEdit *TxtTotScarico = nullptr;
    QLineEdit *TxtCapacitaResidua = nullptr;
    QLabel *LblCapacitaL = nullptr;
    QLabel *LblEsistenzaIL = nullptr;
    QChartView *Grafico = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdChiudi = nullptr;

    // The kilogram label of a kind by its member name ("TotOlioVenduto"), and its litres label.
    QLabel *chili(const QString &membro) const { return m_chili.value(membro); }
    QLabel *litri(const QString &membro) const { return m_litri.value(membro); }
    // The clickable caption of a kind ("LblScaricoVenditaOlio").
    QLabel *didascalia(const QString &nome) const;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void costruisciCampi(class QGridLayout *griglia);
    void costruisciContenuto(class QGridLayout *griglia);
    void mostraTotali();
    void applicaBloccoSIAN();
    void scegliFornitore(QLineEdit *campo);
    void lasciaCapacita();
    Postura::DatiPostura datiDigitati() const;

    TotaliPostura m_totali;
    bool m_modifica = false;
    double m_massimo = 0; // the gauge's capacity
    QChart *m_grafico = nullptr;
    QHash<QString, QLabel *> m_chili;
    QHash<QString, QLabel *> m_litri;
    QHash<QObject *, MovimentiPostura::Voce> m_voci;

    static qint32 s_ultimoSalvato; // the ID saved last, for the rest of the run
};
