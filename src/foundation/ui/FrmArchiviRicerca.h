#pragma once

#include "foundation/RicercaArchivi.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;

// The simple search of the archive windows (" Ricerca"): one document of a table by its number
// or its date. A single instance kept for the whole run.
//
// The opener's contract (every archive window of the documents):
//
//     const auto numero = FrmArchiviRicerca::Cerca(this, {"DDTSCARICO", "NDDT", "Data"});
//     if (numero)
//         ... move the window's own list to the first row whose number is *numero ...
//
// The names are the window's own constants, plain as the archive spells them; they are checked
// against the archive before the dialog shows (a wrong one is a programming error, reported by
// the error guard). The value typed is bound. Nothing found, or the dialog closed, hands back
// nothing and leaves GLOBALI::NumeroTrovato as it was.
class FrmArchiviRicerca : public QDialog
{
    Q_OBJECT
public:
    // The single instance, made on first use.
    static FrmArchiviRicerca *istanza();
    // Sets the members from `origine`, shows the dialog modally over `principale` and hands
    // back the number found (also left in GLOBALI::NumeroTrovato, as the program always has).
    static std::optional<QVariant> Cerca(QWidget *principale,
                                         const RicercaArchivi::Origine &origine);

    // Set by the opener before the dialog shows; kept between openings.
    QString Tabella;
    QString CampoRicercaNumerico;
    QString CampoRicercaData;

    QRadioButton *Option1 = nullptr; // "N° DOC."
    QRadioButton *Option2 = nullptr; // "DATA DOC."
    QLineEdit *TxtRicerca = nullptr;
    QLineEdit *TxtDataRicerca = nullptr;
    QPushButton *CmdTrova = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CmdGuida = nullptr;

    void CmdTrova_Click();

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    explicit FrmArchiviRicerca(QWidget *parent = nullptr);
    void modoCambiato();

    std::optional<QVariant> m_trovato;
    RicercaArchivi::Verificata m_ricerca; // the opener's names, checked at opening
};
