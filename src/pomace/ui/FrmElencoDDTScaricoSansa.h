#pragma once

#include "pomace/ElencoDDTSansa.h"

#include <QPointer>
#include <QWidget>

class QCloseEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class QTableWidget;

// The pomace transport documents of one reason ("CS", "CE", "AU", "RP"), over all dates or a
// range of document dates, with their addressees and the totals of the quantity and of the
// verified weight. Modeless, one instance, without title bar, placed over the stock window. From
// it a document opens in the archive ("&Dettagli", double click), a new document starts, the
// listing by plant is printed, the listed documents are exported, and Ctrl+F9 turns a
// document's mark over.
//
// Its openers' arguments: none (the stock window's F8), a reason (the archive's list: "AU" or
// "RP"), "MESE;<reason>;<yyyy-MM>;<month name>"
// (a month's figure of the stock window: that reason over that month) and "DDT;<number>;<rowid>"
// (a document just saved: its reason, standing on it).
class FrmElencoDDTScaricoSansa : public QWidget
{
    Q_OBJECT
public:
    FrmElencoDDTScaricoSansa(QWidget *principale, const QString &argomento);

    // The shell's opener.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // Reloads the list and its totals from the reason chosen and the date boxes (both valid
    // dates, or every date) and stands on the first document.
    void VisualizzaDDT();
    void CmdApplicaFiltroData_Click();
    void ApriDDT();
    void CmdNuovoDoc_Click();
    void CmdStampaElenco_Click();
    void CmdEsporta_Click();
    // The export into `percorso` (the file dialog's answer).
    void esportaIn(const QString &percorso);
    void CmdChiudi_Click();

    const ElencoDDTSansa::Elenco &elenco() const { return m_elenco; }
    // The current row of the list, -1 when none.
    int rigaCorrente() const;
    QString piede(int colonna) const;
    QString causale() const;

    QTableView *DBGrid1 = nullptr;
    QRadioButton *OptCS = nullptr, *OptCE = nullptr, *OptAU = nullptr, *OptRP = nullptr;
    QLineEdit *TxtDallaData = nullptr, *TxtAllaData = nullptr;
    QPushButton *CmdApplicaFiltroData = nullptr, *CmbDDT = nullptr, *CmdNuovoDoc = nullptr,
                *CmdStampaElenco = nullptr, *CmdEsporta = nullptr, *CmdChiudi = nullptr;

public slots:
    // A second opening while the list is open: the new argument.
    void preimposta(const QString &argomento);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void costruisci();
    void mostraElenco(int riga);
    void scegliCausale(const QString &causale);
    void posizionamentoDifferito();
    void invertiSegno();

    QPointer<QWidget> m_principale;
    ElencoDDTSansa::Elenco m_elenco;
    QStandardItemModel *m_modello = nullptr;
    QTableWidget *m_piedi = nullptr;
    // The deferred positioning of a new list runs once, unless an opener stood on a document.
    bool m_posizionamentoAttivo = true;
};
