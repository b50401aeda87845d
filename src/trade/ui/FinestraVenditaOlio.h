#pragma once

#include "foundation/ErroriDatabase.h"
#include "foundation/Messaggi.h"
#include "foundation/db/DbError.h"
#include "tanks/SelettorePostura.h"
#include "trade/DocumentoVenditaOlio.h"

#include <QDate>
#include <QDialog>
#include <QEvent>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class SceltaCliente;
namespace db {
class Database;
}

// What the two oil sale entries opened from the warehouse share (the transport document and the
// invoice): the reason box with its chooser, the buyer's block, the stock shown beside the
// quantity, the carrier enabled only when the transport is by carrier, the tank chooser, the
// keys (F10 saves, F12 saves and prints, F2 in the buyer's code opens the customers, Enter moves
// on) and the way back to the warehouse. Each window builds its own layout around these parts.
class FinestraVenditaOlio : public QDialog
{
    Q_OBJECT
public:
    // The tank chooser the rows use (the chooser window by default).
    void impostaSelettore(SelettorePostura *selettore) { m_selettore = selettore; }

    // Leaving the reason box: the window's title and, when the code is unknown, the refusal.
    virtual void CausaleScarico_Validate() = 0;
    void CmdSelezionaCausale_Click();
    // The customers' window, standing on the code it returns.
    void CmdNuovo_Click();
    // Checks and stores; true when stored (the window then closes).
    bool cmdSalva_Click();
    // Stores, then prints the stored document.
    void CmdStampa_Click();
    // Discards the draft: nothing is written.
    void CmdChiudi_Click();
    // Fills the window with a new document's defaults: the window's own draft and boxes, the
    // carriers, the first customer.
    void Nuovo();
    qint32 idSalvato() const { return m_idSalvato; }

    // What every oil sale window does with a row's tank and type (the entries and the sale
    // archive alike). Choosing a tank: `tipoOlio` selects that tank's category when the text of
    // `postura` names a tank that has one (true then); otherwise nothing changes.
    static bool tipoDaPostura(db::Database &db, const QLineEdit *postura, QComboBox *tipoOlio);
    // The sale price of the category chosen in `tipoOlio` for the olive kind chosen in
    // `tipoOlive` into `prezzo` (empty when the settings hold none); nothing when no category
    // is chosen.
    static void proponiPrezzo(db::Database &db, const QComboBox *tipoOlio,
                              const QComboBox *tipoOlive, QLineEdit *prezzo);
    // The rest of an invoice row both the entry and the sale archive handle alike. The tank the
    // chooser gives for the quantity typed in `quantita` (the draft's draws `inSospeso`
    // counting) into `postura`: false when the user cancels, the box then as it was.
    static bool scegliPostura(SelettorePostura &selettore, const QLineEdit *quantita,
                              QLineEdit *postura, const PrelieviInSospeso &inSospeso = {});
    // The row as its boxes hold it (no lot: the entry adds its own).
    static DocumentoVenditaOlio::RigaTesto
    rigaTesto(const QLineEdit *postura, const QLineEdit *quantita, const QLineEdit *prezzo,
              const QComboBox *tipoOlive, const QComboBox *tipoOlio);
    // The stock the tank typed in `postura` offers a new row, the draft's rows `bozza` not stored
    // yet counting, in `giacenza` (empty without a tank), its frame shown.
    static void mostraGiacenza(db::Database &db, const QLineEdit *postura,
                               const std::vector<DocumentoVenditaOlio::Riga> &bozza,
                               QLabel *giacenza, QFrame *riquadro);
    // The document's totals in its three boxes, as amounts.
    static void mostraTotali(const DocumentoVenditaOlio::Totali &t, QLineEdit *imponibile,
                             QLineEdit *iva, QLineEdit *documento);

    QLineEdit *TxtCausaleScarico = nullptr, *TxtCitta = nullptr, *txtprov = nullptr,
              *TxtCap = nullptr, *TXTCF = nullptr, *TxtPiva = nullptr,
              *TxtDestinazioneMerci = nullptr;
    // The document's date (creaNumeroData).
    QLineEdit *Txtdata = nullptr;
    SceltaCliente *Cliente = nullptr;
    // The transport's reason and means.
    QComboBox *TxtCausale = nullptr, *DcmbAMEZZO = nullptr;
    QPushButton *cmdSalva = nullptr, *CmdStampa = nullptr, *CmdChiudi = nullptr;
    QFrame *FrameQuantita = nullptr;
    QLabel *LblGiacenza = nullptr;
    QPushButton *CmdSelezionaCausale = nullptr, *CmdNuovo = nullptr;

protected:
    // What tells one entry from the other beyond its boxes.
    struct Descrizione
    {
        QString modulo; // names the window (object name, error log)
        Qt::WindowFlags flags;
        // The customer's stored destination replaces the box's text even when empty (see
        // mostraCliente).
        bool destinazioneCliente = false;
        // The warehouse is shown again once the document is stored.
        bool tornaDopoIlSalvataggio = false;
        // Told when the stored document's print did not go out.
        QString nonStampato;
    };
    FinestraVenditaOlio(QWidget *parent, Descrizione descrizione);

    // The warehouse's opener of window `F`: a new window on a new document.
    template<typename F>
    static QWidget *apriNuovo(QWidget *principale)
    {
        auto *f = new F(principale);
        f->Nuovo();
        return f;
    }
    // What Nuovo asks of each window: its new draft into its boxes (before the carriers and the
    // customer), and what follows the customer's data (its rows or draws).
    virtual void nuovaBozza(db::Database &db) = 0;
    virtual void dopoNuovo() = 0;
    // The customer code the draft takes: the chosen customer's, otherwise the code as typed.
    QString codiceClienteScelto() const;
    // The carrier the draft takes: the list's text while it is enabled (transport by carrier).
    QString vettoreScelto() const;

    // The reason box "TxtCausaleScarico" (four capitals) and its chooser "...", made where the
    // window's Tab order wants them; leaving the box checks the reason.
    void creaCausaleScarico();
    // The document's number box named `nomeNumero`, then its date Txtdata (dd/mm/yyyy mask),
    // made where the window's Tab order wants them. Returns the number box.
    QLineEdit *creaNumeroData(const char *nomeNumero);
    // The head row: the window's own widgets `prima`, the reason captioned `didascaliaCausale`
    // with its chooser, `spazio` pixels, the number captioned `didascaliaNumero`, "Data :" and
    // the date, all to the left.
    QHBoxLayout *rigaTesta(std::initializer_list<QWidget *> prima, const QString &didascaliaCausale,
                           int spazio, const QString &didascaliaNumero);
    // The buyer's block titled `titolo` ("FrameDestinatario"): the customer picker, his town,
    // province, postcode, fiscal code and VAT number (read-only), the goods destination and
    // "Nuovo Cliente Esterno". A customer confirmed in the picker shows his data.
    QGroupBox *riquadroCliente(const QString &titolo);
    // The chosen customer's data in the block. With the window's `destinazioneCliente` his
    // stored destination replaces the box's text even when empty; otherwise only a destination
    // of his own does.
    void mostraCliente();
    // "Giacenza <n>" in `padre`, hidden until the quantity box takes the focus; it keeps its
    // place when hidden, so the boxes around do not move.
    QFrame *riquadroGiacenza(QWidget *padre);
    // The carrier list `vettore` is enabled only when `mezzo` says "VETTORE"; otherwise it is
    // emptied.
    static void aggiornaVettore(QComboBox *mezzo, QComboBox *vettore);
    // The transport's reason TxtCausale (VENDITA, CONFEZIONAMENTO; any text may be typed), means
    // DcmbAMEZZO (MITTENTE, DESTINATARIO, VETTORE; typed too when `mezzoDigitabile`) and carrier
    // list named `nomeVettore`, which follows the means, in `padre` in this Tab order. Returns
    // the carrier list.
    QComboBox *creaTrasporto(QWidget *padre, bool mezzoDigitabile, const char *nomeVettore);
    // "Causale :" and "Trasporto :" with their lists on the first row of `griglia`, columns 0-3.
    void disponiTrasporto(QGridLayout *griglia);
    // The order "Salva ", "Stampa" and "&Chiudi" take in the Tab order.
    enum class OrdinePulsanti {
        SalvaPrima,  // "Salva ", "Stampa", "&Chiudi"
        ChiudiPrima, // "&Chiudi", "Stampa", "Salva "
    };
    // Makes "Salva ", "Stampa" and "&Chiudi" in `ordine`, wired to the save, the save and print,
    // the discard, and returns the button row: `guida` (if any) on the left, then "Stampa",
    // "Salva " and "&Chiudi" on the right.
    QHBoxLayout *rigaPulsanti(OrdinePulsanti ordine, QPushButton *guida = nullptr);
    // A document's rows or draws as a read-only list headed `intestazioni`, one row selected at
    // a time, at least `altezza` high.
    static QTableWidget *tabellaRighe(QWidget *padre, const char *nome,
                                      const QStringList &intestazioni, int altezza);
    // The row's quantity box: it shows the stock while it has the focus (`passo` names that
    // step in the error log).
    void casellaQuantita(QLineEdit *quantita, const QString &passo);
    // The focus events both windows handle alike (the reason box, the quantity box); a window
    // that filters more events of its own ends with this.
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    // The stock the row being typed may draw, in the frame beside the quantity.
    virtual void mostraGiacenza() = 0;
    // The warehouse the window was opened from, shown again and centred.
    void tornaAlMagazzino();
    // Runs the store `salva` (its result carries `salvato`, `messaggio` and `id`): a database
    // error is logged and shown, the store's message is shown; true when stored, the document's
    // id then kept.
    template<typename Salva>
    bool memorizza(Salva salva)
    {
        Messaggi &messaggi = Messaggi::corrente();
        decltype(salva()) esito;
        try {
            esito = salva();
        } catch (const db::DbError &e) {
            messaggi.errore(
                ErroriDatabase::Registra(e, m_descrizione.modulo, QStringLiteral("Salva")));
            return false;
        }
        if (!esito.messaggio.isEmpty())
            messaggi.informazione(esito.messaggio);
        if (!esito.salvato)
            return false;
        m_idSalvato = esito.id;
        return true;
    }

    // The save of both buttons: the window's check (its message shown, nothing stored), the
    // question on a date outside the season, the window's own questions and the store; with
    // `stampa` the stored document printed, a print that did not go out told as the window's
    // `nonStampato`. Stored, the window closes. True when stored.
    bool salvaDocumento(bool stampa);
    // What each window supplies to it: the draft taken from the boxes and checked (an empty
    // message when it may be stored; `dataDoc` its date as typed), its own questions and the
    // store through `memorizza` (false: not stored), the print of the stored document (false
    // when it did not go out).
    virtual QString controllaBozza(db::Database &db, QString &dataDoc) = 0;
    virtual bool memorizzaBozza(db::Database &db) = 0;
    // Before the store: the question on a typed number that leaves numbers without a document
    // (the logic's chiediNumero on the checked draft); false when the user said No.
    virtual bool chiediNumero(db::Database &db) = 0;
    virtual bool stampaSalvato(db::Database &db) = 0;

    void keyPressEvent(QKeyEvent *e) override;
    void reject() override; // the title bar and Esc discard as "&Chiudi"

    const Descrizione m_descrizione;
    SelettorePostura *m_selettore = nullptr;

private:
    QLineEdit *m_numero = nullptr;   // the number box creaNumeroData made
    QLineEdit *m_quantita = nullptr; // the quantity box casellaQuantita names
    QString m_passoQuantita;
    std::unique_ptr<SelettorePostura> m_selettoreFinestra;
    QComboBox *m_vettore = nullptr; // the carrier list creaTrasporto made
    qint32 m_idSalvato = 0;
};
