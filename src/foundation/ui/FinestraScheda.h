#pragma once

#include "foundation/numbering/Progressivi.h"
#include "foundation/schede/ArchivioSchede.h"
#include "foundation/ui/OrdineChiavi.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class ElencoRicerca;

namespace db {
class Database;
}

// The base of every data-entry window: one row of a table (a Scheda) bound to the window's
// widgets, the modified flag, and New, Save, Delete, Discard and Close. Each window builds its
// widgets, binds them with lega...(), wires its buttons and keys to the actions, and gives the
// frame its check, its proposals for a new row and the references that stop a delete.
//
// The settle rule: anything that makes another row current (the move buttons, a click in the
// list, a search, a sort, New) first calls assesta(), which settles pending edits by the
// window's policy:
// - ControllaEScrivi: runs the check and writes them; on a refusal it shows the message, and the
//   move is cancelled with the typed text kept;
// - Scarta: drops them.
// Close has its own policy (the registries discard; windows without a Save button check and
// write).
//
// The frame takes the connection for each action from ArchivioAperto and closes with its
// archive when another is opened. Every handler runs under the error guard.
class FinestraScheda : public QDialog
{
    Q_OBJECT
public:
    enum class Politica { ControllaEScrivi, Scarta };

    FinestraScheda(const ArchivioSchede &archivio, QWidget *parent = nullptr);
    ~FinestraScheda() override;

    const ArchivioSchede &archivio() const { return m_archivio; }
    // The row as the widgets hold it now (the widgets are read first).
    const Scheda &scheda();
    bool modificata() const;
    bool isNuova() const { return m_scheda.isNuova(); }

    void setPoliticaSpostamento(Politica p) { m_politicaSpostamento = p; }
    void setPoliticaChiusura(Politica p) { m_politicaChiusura = p; }

    // --- further rows ---
    // A row of another table that the window edits beside its own (the settings window edits
    // the settings row and the oil types' row): its widgets are bound with the index returned,
    // it is shown with mostraRiga, and whenever the window writes, every changed row is
    // written in one transaction (nothing is written when one of them is refused).
    int aggiungiRiga(const ArchivioSchede &archivio);
    // Sets further row `riga` (from 1) without showing it: mostra() then shows every row.
    void impostaRiga(int riga, const Scheda &scheda);
    // Row `riga` as the widgets hold it now (0 is the window's own row).
    const Scheda &schedaRiga(int riga);

    // --- binding: each widget shows one field; an edit marks the window modified ---
    // `riga` is the row the field belongs to (0, the window's own, or one of aggiungiRiga).
    // Limited to the field's text size. A masked box that holds only its mask's separators
    // reads as empty.
    void lega(QLineEdit *campo, const QString &nomeCampo, int riga = 0);
    // A "dd/mm/yyyy" date box, read through FUNZIONI::FormattaData when left.
    void legaData(QLineEdit *campo, const QString &nomeCampo, int riga = 0);
    // The combo's text is the field's value.
    void lega(QComboBox *campo, const QString &nomeCampo, int riga = 0);
    void lega(QCheckBox *campo, const QString &nomeCampo, int riga = 0);
    void lega(QPlainTextEdit *campo, const QString &nomeCampo, int riga = 0);

    // --- the actions ---
    // Settles pending edits by the move policy: true when the window may move on.
    bool assesta();
    // Settles, then shows the stored row `chiave` (false when it could not settle or the row is
    // gone).
    bool vaiA(const QVariant &chiave);
    // Settles, then starts a new row with the window's proposals (proponiNuova).
    bool nuovo();
    // Check, then write: ControlloScheda on the row as typed, primaDiScrivere on the row to
    // write, then ArchivioSchede::salva. Shows the refusal (and focuses the field it names) and
    // keeps the row as typed; shows what the user must be told of a save that went through
    // otherwise than typed. True when written; the list is read again and the window then
    // stands on the row it saved.
    bool salva();
    // The references first (refusal shown), then the window's question (Yes/No, question icon,
    // titled `titolo`), then the delete. Afterwards the list is read again and the detail
    // follows it.
    bool elimina(const QString &domanda, const QString &titolo = QStringLiteral("Torchivar"));
    // Drops pending edits: the stored row is shown again (a pending new row is dropped and the
    // window shows `chiaveDopoScarto`, the row shown before New).
    void scarta();

    // Shows `scheda` in the widgets (not modified).
    void mostra(const Scheda &scheda);
    // Empties the widgets and disables editing (no row current).
    void mostraNessuna();

    // --- an archive browsed one document at a time over an ordered list of keys ---
    // The keys are the frame's own (ArchivioSchede's key field); the window reads them in its
    // archive's order and keeps its queries, captions and buttons.
    const OrdineChiavi &ordine() const { return m_ordineChiavi; }
    // Takes the list read again and shows `voluta` while it is listed, else the first row; an
    // empty list shows no row. True when a row is shown.
    bool ricaricaOrdine(std::vector<qint64> chiavi, std::optional<qint64> voluta = std::nullopt);
    // The place (from 0) of the row shown in the list; -1 when none is shown or it is not listed.
    int posizione() const;
    int quante() const { return m_ordineChiavi.quante(); }
    // Settles, then shows the row at `posizione` (to the row already shown it only settles).
    // False outside the list or when the window could not move.
    bool vaiAPosizione(int posizione);
    // A move button: settles, then moves when there is somewhere to go (true only on a move).
    bool sposta(OrdineChiavi::Mossa mossa);
    // After a search: shows the first of the rows it found (`trovate`) in the list's order from
    // position `da`; when none of them is listed the window stays where it is. True on a move.
    bool vaiATrovata(const std::vector<qint64> &trovate, int da = 0);
    // The same for the rows a search query finds (their keys in its first column, `valori`
    // bound to it).
    bool vaiATrovata(const QString &sql, const QVariantList &valori);
    // "<parola>n di N" for the row shown ("<parola>0 di 0" with none).
    QString contatore(const QString &parola) const;

    // --- hand-back ---
    // The code the window hands back to its opener: set by the window at Close (and, in the
    // registries, also in GLOBALI::CodiceScelto); nothing after the close box.
    std::optional<qint64> codiceScelto() const { return m_codiceScelto; }
    void setCodiceScelto(std::optional<qint64> codice) { m_codiceScelto = codice; }

    // The list that, when set, follows the saved row and asks assesta() before it moves; the
    // detail follows its current row.
    void setElenco(ElencoRicerca *elenco);
    ElencoRicerca *elenco() const { return m_elenco; }
    // The key of the row shown (null when none; the proposed code for a pending new row).
    QVariant chiaveCorrente() const { return m_scheda.chiave(); }
    // Whether a row is shown (stored or new).
    bool haScheda() const { return m_haScheda; }
    // Esc (reject) clicks this button when set (the windows whose Close button says "(ESC)"),
    // so that Esc hands back what Close does.
    void setPulsanteChiudi(QAbstractButton *pulsante) { m_pulsanteChiudi = pulsante; }
    // The widget bound to `campo` (the first one), or null.
    QWidget *widgetDi(const QString &campo) const;
    // How a message names the field shown in `widget`, quotes included: the label the user sees
    // (the widget's accessible name, else the text of the label whose buddy it is, else the
    // field's name `campo`), followed by the tab that holds it: "Prezzo Acquisto" (scheda
    // "Olive").
    QString nomeCampo(QWidget *widget, const QString &campo) const;
    // Brings forward every tab that holds `widget`, then puts the focus in it (its text
    // selected), so that the field a message names is the one in front of the user.
    static void mostraCampo(QWidget *widget);

    // The check the window's public Controllo(MsgErr) runs; by default none. A check that
    // fails on one field names its widget with segnalaCampo, and the frame puts the focus there
    // after the message.
    virtual bool ControlloScheda(const Scheda &scheda, QString &MsgErr);

Q_SIGNALS:
    // The current row changed (another row shown, a new row, none).
    void schedaMostrata();
    void modificataCambiata(bool modificata);
    // After a successful save, with the key written.
    void salvata(const QVariant &chiave);

protected:
    // The proposals of a new row (the code, defaults); the frame has already set the key to
    // ArchivioSchede::prossimoCodice. False stops New (the window told the user).
    virtual bool proponiNuova(db::Database &db, Scheda &scheda);
    // The options of a save (duplicate policy, SIAN check); `controllo` is filled by the frame.
    virtual ArchivioSchede::Opzioni opzioniSalvataggio() const;
    // The fields that name the row, checked before a delete.
    virtual std::vector<Riferimento> riferimenti() const;
    // Called before the row is written, with the widgets already read (an empty Nome becomes
    // one blank, an empty accounting code takes the code...).
    virtual void primaDiScrivere(Scheda &scheda);
    // Writes the window's own row; by default ArchivioSchede::salva. A window whose row carries
    // more than its fields (a document number registered in its series) writes it here, in the
    // same way: one transaction (nested in the caller's when there is one), a refusal returned
    // with nothing written.
    virtual EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                                     const ArchivioSchede::Opzioni &opzioni);
    // The correction of a document's date and number from its stored row to the row as typed,
    // with the numbers left without a document that the user agreed to in the save under way
    // (scriviNumerata).
    Progressivi::Correzione correzione(const Scheda &letta, const Scheda &corretta,
                                       const QString &campoData, const QString &campoNumero) const;
    // For scriviScheda of a numbered document the user corrected: in one write transaction the
    // stored row is read again (gone: refused with `assente`), then `registra`, given the stored
    // row, checks and registers the number in its series (Progressivi::correggi or a
    // document kind's own form of it) and writes the row through the callback it is handed.
    // A refusal of the numbering comes back on `campoNumero`, a refusal of the row as it is;
    // either leaves nothing written. A correction that would leave numbers of the series without
    // a document is asked about (Progressivi::correggiChiedendo, default No) between two write
    // transactions, and `registra` is run again with the user's Yes in correzione(); a "No"
    // comes back as a refusal without a message.
    using RegistraNumero = std::function<Progressivi::Esito(
        const Scheda &letta, const std::function<void(qint32)> &scrivi)>;
    EsitoScheda scriviNumerata(db::Database &db, Scheda &scheda,
                               const ArchivioSchede::Opzioni &opzioni, const QString &campoNumero,
                               const QString &assente, const RegistraNumero &registra);
    // For scriviScheda of a dated document, before its transaction: true to write. A new row,
    // or one whose date field `campoData` was changed, dated outside the open season asks
    // Campagna::confermaDataDocumento; on "No" scriviScheda returns a refusal with no message
    // (EsitoScheda{}), which leaves the row unsaved and the window as it was.
    static bool confermaDataDocumento(const Scheda &scheda, const QString &campoData);
    // Inside ControlloScheda: the widget of the field that failed, focused after the message.
    void segnalaCampo(QWidget *campo) { m_campoSegnalato = campo; }
    // Inside ControlloScheda, the outcome of a check of the module's logic: its message (empty
    // when it passed) and the field it failed on. True when it passed; else MsgErr takes the
    // message and the field's widget is signalled.
    bool esitoControllo(const QString &messaggio, const QString &campo, QString &MsgErr);
    // Inside ControlloScheda: true when each of `campi` is blank or a number; else MsgErr says
    // "Valore non numerico: <text>" for the first that is not, and that field is signalled.
    bool campiNumerici(const std::vector<QLineEdit *> &campi, QString &MsgErr);

    // Close: the close policy, then the window closes. The close box hands back nothing.
    void closeEvent(QCloseEvent *evento) override;
    void reject() override;

private:
    struct Legame;
    struct RigaAggiunta;
    Scheda &schedaDi(int riga);
    void registraLegame(QWidget *widget, const QString &nomeCampo, int riga, int tipo);
    // Whether any row holds changes not yet written.
    bool righeModificate() const;
    // Writes every changed row in one transaction; the refusal of the first that fails.
    EsitoScheda scriviRighe(Scheda &daScrivere);
    void leggiWidget();
    void scriviWidget();
    void collegaModifica(QWidget *w);
    void segnaSporca();
    void impostaSporca(bool sporca);
    // Writes the row as the widgets hold it: check, write, messages. True when written.
    bool scrivi();
    // The first bound field whose value cannot be written as its field's type (a date that
    // does not exist, a text where a number goes), told by the label the user sees and shown;
    // false then.
    bool valoriScrivibili();
    // Shows the stored row `chiave` (or no row when it is gone).
    void mostraChiave(const QVariant &chiave);
    void seguiElenco(const QVariant &chiave);
    // The close policy: true when the window may close.
    bool chiusuraPermessa();
    void abilitaWidget(bool abilita);

    // The key of the row shown, when one is shown and stored.
    std::optional<qint64> chiaveInOrdine() const;

    ArchivioSchede m_archivio;
    Scheda m_scheda;
    // The numbers the user agreed to leave without a document, during scriviNumerata.
    std::optional<Progressivi::VuotiSerie> m_vuotoAmmesso;
    OrdineChiavi m_ordineChiavi;
    std::vector<Legame *> m_legami;
    std::vector<RigaAggiunta> m_righe;
    QWidget *m_campoSegnalato = nullptr;
    Politica m_politicaSpostamento = Politica::ControllaEScrivi;
    Politica m_politicaChiusura = Politica::Scarta;
    std::optional<qint64> m_codiceScelto;
    ElencoRicerca *m_elenco = nullptr;
    QAbstractButton *m_pulsanteChiudi = nullptr;
    QVariant m_chiaveDopoScarto;
    bool m_inCaricamento = false;
    bool m_sporca = false;         // a widget was edited since the row was shown
    bool m_haScheda = false;       // a row (stored or new) is shown
    bool m_ignoraElenco = false;   // the frame itself is moving the list
    bool m_forzaChiusura = false;  // the archive is closing: go without settling
    bool m_chiusuraDecisa = false; // inside closeEvent, the close policy passed
};
