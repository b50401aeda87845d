#pragma once

#include "invoicing/RicevuteFiscali.h"

#include <QDialog>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QFrame;

// " Ricevute Fiscali": charges the milling fees of a period by fiscal receipt to every producer
// paid by receipt. The run computes the receipts once, checks their dates and numbers, prints
// them one by one (Annulla asks to stop), then asks whether to store them; on Yes it stores what
// was printed, in one transaction. The upper producer bound of a run that printed is remembered
// in Config.ini (VARIE, AL_PRODUTTORE2) whatever the answer, so the next run can continue.
class FrmRicevuteFiscali : public QDialog
{
    Q_OBJECT
public:
    explicit FrmRicevuteFiscali(QWidget *parent = nullptr);

    // The registered factory: argument empty from the menu, "DDT|<producer code>|<dd/mm/yyyy>"
    // from the withdrawal document (period and receipt date on that day, the producer as both
    // bounds).
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtDataFrom() const { return m_dal; }
    QLineEdit *TxtDataTo() const { return m_al; }
    QLineEdit *TxtData() const { return m_data; }
    QLineEdit *TxtUltimo() const { return m_ultimo; }
    QLineEdit *txtDalProduttore() const { return m_dalProduttore; }
    QLineEdit *txtAlProduttore() const { return m_alProduttore; }
    QLineEdit *descrizione(int riga) const { return m_descrizioni[size_t(riga)]; }
    QLineEdit *prezzo(int riga) const { return m_prezzi[size_t(riga)]; }
    QPushButton *CmdStampa() const { return m_stampa; }
    QPushButton *CmdAnnulla() const { return m_annulla; }
    bool inCorso() const { return m_inCorso; }

    // The withdrawal document's presets.
    void preimposta(const QString &argomento);
    // The deferred proposals (first number, prices, descriptions, bounds checked); run once
    // shortly after opening, or at once by a caller that cannot wait.
    void Proposte();
    // The run (" Stampa " and F12).
    void CmdStampa_Click();
    // Sets the cancel flag (Annulla).
    void CmdAnnulla_Click() { m_annullato = true; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    bool validaProduttore(QLineEdit *campo, bool primo);
    void esegui();
    RicevuteFiscali::ValoriRun valori() const;
    // Offers the series' next number in the first number's box (0: leaves it).
    void proponiPrimo(qint32 numero);

    QLineEdit *m_dal;
    QLineEdit *m_al;
    QLineEdit *m_data;
    QLineEdit *m_ultimo;
    QString m_ultimoProposto; // the first number as the window proposed it
    QLineEdit *m_dalProduttore;
    QLineEdit *m_alProduttore;
    std::array<QLineEdit *, RicevuteFiscali::Righe> m_descrizioni{};
    std::array<QLineEdit *, RicevuteFiscali::Righe> m_prezzi{};
    QPushButton *m_stampa;
    QPushButton *m_chiudi;
    QPushButton *m_annulla;
    QFrame *m_frame3;
    QProgressBar *m_barra;
    bool m_annullato = false;
    bool m_inCorso = false;
    bool m_proposte = false;
};
