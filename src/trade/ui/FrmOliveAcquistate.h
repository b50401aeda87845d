#pragma once

#include "trade/AcquistoOlive.h"

#include <QDialog>
#include <optional>

class CasellaSoggetto;
class ContestoLotto;
class ElencoRicerca;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The purchase of the current lot's olives ("Acquisto"): the supplier (searched by code or
// surname), the parcel (searched by alias among the supplier's, their list shown while the box
// has the focus; leaving it takes the parcel the list stands on) and the province of production;
// for the mill's own lot also the receipt, self-invoice or supplier's invoice, stored before it is
// printed. OK (F10), the print (F12) and the milling shortcut (F6) run one operation: check, store,
// print, close. A print that fails takes the document back (the lot as before the store) and the
// window stays open.
class FrmOliveAcquistate : public QDialog
{
    Q_OBJECT
public:
    FrmOliveAcquistate(ContestoLotto &contesto, QWidget *parent = nullptr);
    // The shell's opener: the openers' arguments are not needed, the window reads the lot.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    ElencoRicerca *elenco = nullptr;
    QLineEdit *txtcodice = nullptr, *TxtRagioneS = nullptr;
    QPushButton *CmdNuovo = nullptr, *CmdOliveVendute = nullptr, *CmdAggiungiTerreno = nullptr;
    CasellaSoggetto *txtTerreno = nullptr;
    QComboBox *TxtProvProduzione = nullptr, *CmbTipoDoc = nullptr;
    QFrame *FrameDOC = nullptr, *FramePrezzo = nullptr;
    QLineEdit *TxtNdoc = nullptr, *TxtData = nullptr, *TxtKgOliveAcquistate = nullptr,
              *TxtPrezzoU = nullptr, *TxtIVA = nullptr, *TxtTotImponibile = nullptr,
              *TxtTotIVA = nullptr, *TxtTotDoc = nullptr;
    QPushButton *CmdOk = nullptr, *CmbMolitura = nullptr, *CmdStampa = nullptr,
                *CmdAnnulla = nullptr;

    // Whether the document part is shown (the lot is the mill's own).
    bool conDocumento() const { return m_documento; }
    qint64 fornitoreScelto() const { return m_fornitore; }
    // The `Catasto.ID` of the parcel chosen, 0 while none is.
    qint64 terrenoScelto() const { return m_terreno; }
    // Chooses supplier `codice` as Enter (false) or a double click (true) does; false when no
    // supplier has the code.
    bool scegliFornitore(qint64 codice, bool doppioClic);
    // Sets the kind and its proposal (a number for receipts and self-invoices).
    void impostaTipo(const QString &tipo);
    void calcolaImporti();
    // The window's check: empty text when it passes, else the first message.
    QString Controllo() const;
    // Check, store, and then print (F12) or open the milling (F6); true when stored.
    bool registra(bool stampa, bool molitura);
    // The supplier's sales window.
    void CmdOliveVendute_Click();

    // Esc or the close box: once a supplier, a parcel or a document's data were given, asks
    // before the purchase is dropped; "Annulla" drops it as asked.
    void reject() override;
    // Whether anything was chosen or typed that leaving would drop.
    bool datiInseriti() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    // Prints the document just stored (ControlliAcquisto::ritiratoSeNonStampato); one that did
    // not print is taken back. False when it was taken back, the number box offering its number
    // again.
    bool stampaMemorizzato(const AcquistoOlive::Esito &e);
    void leggiTerreni();
    void leggiProvince(const AcquistoOlive::Fornitore &f);
    void nuovoFornitore();
    void nuovoTerreno();
    // The parcel box left: the parcel the list stands on is taken; the box shows the chosen one.
    void prendiTerreno();
    // Puts the list on parcel `id` when it lists it; false when it does not.
    bool posizionaTerreno(qint64 id);

    ContestoLotto &m_contesto;
    bool m_documento = false;
    qint64 m_fornitore = 0;
    qint64 m_terreno = 0;
    QString m_descrizioneTerreno;
    std::optional<qint32> m_proposto;
    double m_kg = 0;
};
