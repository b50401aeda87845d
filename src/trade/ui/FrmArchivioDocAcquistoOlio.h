#pragma once

#include "foundation/ui/FinestraScheda.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

// The custody oil purchase self-invoices or invoices (one window per kind), one at a time by
// date and number: browsed, searched, listed, printed through the print window; after
// "&Modifica" corrected (checked, the self-invoice number registered with the lot's references
// following it, the totals stored by the print's rule, written only when the user changed
// something) and deleted (receipts freed, a purchased lot's oil given back, the number
// released). Row 1's quantity of a document that bought a lot's oil is not corrected here.
class FrmArchivioDocAcquistoOlio : public FinestraScheda
{
    Q_OBJECT
public:
    // `tipo`: "AUTOFATTURA" or "FATTURA".
    FrmArchivioDocAcquistoOlio(const QString &tipo, QWidget *parent = nullptr);
    static QWidget *CreaAutofatture(QWidget *principale, const QString &argomento);
    static QWidget *CreaFatture(QWidget *principale, const QString &argomento);

    QLineEdit *TxtNDoc = nullptr, *TxtData = nullptr, *txtcodice = nullptr;
    QLineEdit *TxtTipoOlio[3] = {}, *TxtQta[3] = {}, *TxtPrezzoU[3] = {}, *TxtAliquota[3] = {};
    QLabel *LblCurrentRecord = nullptr, *LblProduttore = nullptr, *TxtTotImponibile = nullptr,
           *TxtTotIva = nullptr, *TxtTotAutofattura = nullptr;
    QPushButton *CmdIndietro = nullptr, *CmdAvanti = nullptr, *CmdRicerca = nullptr,
                *CmdVisualizza = nullptr, *CmdModifica = nullptr, *cmdelimina = nullptr,
                *CmdStampa = nullptr, *CMBGUIDA = nullptr, *CmdChiudi = nullptr;

    bool autofatture() const;
    bool vaiAPosizione(int posizione);
    bool vaiADocumento(qint64 rowid);
    int posizione() const { return m_posizione; }
    int quante() const { return static_cast<int>(m_ids.size()); }
    void CmdRicerca_Click();
    void elimina();
    void StampaDocumento();
    void lista();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                             const ArchivioSchede::Opzioni &opzioni) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void rileggi(const QVariant &chiave);
    void riposiziona();
    void modifica(bool attiva);
    bool conLotto();
    QString m_tipo;
    std::vector<qint64> m_ids;
    int m_posizione = -1;
    bool m_modifica = false;
};
