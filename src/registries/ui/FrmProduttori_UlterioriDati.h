#pragma once

#include "registries/UlterioriDati.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The producer's further data (caption " Ulteriori Dati Produttore"), modal over the producers
// window: it edits a copy of that window's fields and shows what the producer owes for milling.
// "&OK" (or F10) checks and hands the edited fields back; "&Annulla" hands back nothing.
class FrmProduttori_UlterioriDati : public QDialog
{
    Q_OBJECT
public:
    FrmProduttori_UlterioriDati(qint64 codProduttore, const UlterioriDati::Dati &dati,
                                QWidget *parent = nullptr);

    // The opener: fills the dialog from the producer's fields, shows it, and returns the fields
    // to write back on confirmation.
    static std::optional<UlterioriDati::Dati> Apri(QWidget *parent, qint64 codProduttore,
                                                   const UlterioriDati::Dati &dati);

    const std::optional<UlterioriDati::Dati> &risultato() const { return m_risultato; }

    void CmdSalva_Click();
    void CmdAnnulla_Click();

    QComboBox *CmbColtura = nullptr;
    QLineEdit *TxtSupeficie = nullptr;
    QLineEdit *TxtSconto = nullptr;
    QLineEdit *TxtAssociazione = nullptr;
    QPlainTextEdit *TxtAnnotazioni = nullptr;
    QLineEdit *TxtEnteCertBio = nullptr;
    QPlainTextEdit *TxtCertBio = nullptr;
    QCheckBox *ChkPSF = nullptr;
    QCheckBox *ChkMF = nullptr;
    QLineEdit *TxtTotPagato = nullptr;
    QLineEdit *TxtImportoMolitura = nullptr;
    QLineEdit *TxtTotDaPagare = nullptr;
    QLineEdit *TxtImportoMolitura2 = nullptr;
    QLineEdit *TxtCorrIncassato = nullptr;
    QLineEdit *TxtDifferenza = nullptr;
    QPushButton *CmdSalva = nullptr;
    QPushButton *CmdAnnulla = nullptr;

private:
    void Attivazione();
    void TxtTotPagato_Change();

    qint64 m_codice;
    UlterioriDati::Dati m_dati;
    std::optional<UlterioriDati::Dati> m_risultato;
};
