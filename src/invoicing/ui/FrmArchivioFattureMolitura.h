#pragma once

#include "foundation/ui/FinestraScheda.h"

#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The stored milling invoices, one at a time ("Fattura n di N"), oldest date first: browsed,
// corrected after "&Modifica" (written when the user moves or closes, through the frame's
// check-and-write rule; the number re-registered in its series), deleted, listed, previewed and
// reprinted, one or a range. The addressee shows the producer registry as it stands, read-only.
class FrmArchivioFattureMolitura : public FinestraScheda
{
    Q_OBJECT
public:
    explicit FrmArchivioFattureMolitura(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLineEdit *TxtNDoc = nullptr, *TxtData = nullptr, *txtcodice = nullptr;
    QLabel *LblCurrentRecord = nullptr, *LblDestinatario = nullptr, *LblTotali = nullptr;
    QLineEdit *TxtQta[4] = {}, *TxtPrezzoU[4] = {}, *TxtAliquota[4] = {};
    QLineEdit *TxtDescrizione[11] = {};
    QLineEdit *TxtRigaDescrittiva = nullptr;
    QPlainTextEdit *TxtAnnotazioni = nullptr;
    QPushButton *CmdIndietro = nullptr, *CmdAvanti = nullptr, *CmdModifica = nullptr,
                *cmdelimina = nullptr, *CmdRicerca = nullptr, *CmdVisualizza = nullptr,
                *CmdAnteprima = nullptr, *CmdStampa = nullptr, *CmdChiudi = nullptr;

    // Moves to invoice `posizione` (from 0) after settling edits, ending the corrections of the
    // invoice left; false when it could not.
    bool vaiAPosizione(int posizione);
    // Prints the current invoice (no preview); false when it could not.
    bool StampaDocumento(bool anteprima = false);
    // The numbers of the invoices from the current one on (for the range reprint).
    std::vector<qint32> numeriDaCorrente();

    // "&Ricerca": the advanced search dialog's number, date and producer; moves to the next
    // invoice that meets them, else the first from the top, else says "Non trovato.".
    void CmdRicerca_Click();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                             const ArchivioSchede::Opzioni &opzioni) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void rileggi(const QVariant &chiave);
    void riposiziona();
    void modifica(bool attiva);
    void elimina();
    void lista();
    // A move button: another invoice ends the corrections of the one left.
    void sposta(OrdineChiavi::Mossa mossa);
};

// The range reprint over the archive: the current invoice, or from it up to a final number.
class FrmArchivioFattureMolituraStampa : public QDialog
{
    Q_OBJECT
public:
    FrmArchivioFattureMolituraStampa(FrmArchivioFattureMolitura *archivio);
    class QRadioButton *OptCorrente = nullptr, *OptIntervallo = nullptr;
    QLineEdit *TxtFinale = nullptr;
    QPushButton *CmdStampa = nullptr, *CmdChiudi = nullptr;
    void CmdStampa_Click();

private:
    FrmArchivioFattureMolitura *m_archivio;
};
