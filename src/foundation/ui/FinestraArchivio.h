#pragma once

#include "foundation/Messaggi.h"
#include "foundation/RicercaArchivi.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FinestraScheda.h"

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
namespace db {
class Database;
}

// The base of the archive windows: stored documents browsed one at a time over their ordered
// keys. The frame owns the counter ("<parola>n di N"), the standard button row and its enabled
// state, the moves, the search, the delete-then-reload and F11/F12; a window describes its
// archive (table, key, counter word, delete question, search fields) and gives the calls that
// are its own: the keys in order, the delete, the list, the numbered correction, the print,
// the check of a correction and what it shows beside the bound fields (the subject).
//
// A window builds its widgets and binds them, puts LblCurrentRecord and rigaPulsanti() in its
// layout and calls rileggi() at the end of its constructor.
class FinestraArchivio : public FinestraScheda
{
    Q_OBJECT
public:
    struct Descrizione
    {
        // The counter's word, blank included: "Ricevuta " gives "Ricevuta 3 di 12".
        QString parola;
        // The delete question and its title (asked with the exclamation icon, "No" the default).
        QString domandaElimina;
        QString titoloElimina = QStringLiteral("Eliminazione");
        Messaggi::Icona iconaElimina = Messaggi::Icona::Esclamazione;
        // The simple search by number or date; without it "Ricerca" opens the advanced search
        // and the window's trovaAvanzata answers it.
        std::optional<RicercaArchivi::Origine> ricerca;
        // The counter of an empty archive, when it says more than "<parola>0 di 0".
        QString contatoreVuoto;
        // "&Guida" in the row, and what it says.
        bool guida = true;
        QString testoGuida = QStringLiteral("Guida non disponibile");
        // "Lista" stays enabled on an empty archive (where the documents are looked for).
        bool listaSuVuoto = false;
        // Until when the corrections that "&Modifica" opened stay open.
        enum class FineModifica {
            Chiusura,  // until the window closes
            Frecce,    // a move with the arrows ends them (a search or the list does not)
            Documento, // any other document shown ends them
        };
        FineModifica fineModifica = FineModifica::Chiusura;
        // "Anteprima" (and F11) in the row.
        bool anteprima = true;
        // Enter moves to the next field, as Tab does, and never presses a button.
        bool invioAvanza = false;
        // The archive's calls into its module, each on the open archive; a window whose
        // archive needs more (a selection of its own, a refusal to tell) overrides chiavi,
        // trovaNumero or eliminaDocumento instead.
        // The keys in the window's order.
        std::function<std::vector<qint64>(db::Database &)> elenco;
        // The document the simple search's number finds, or none.
        std::function<std::optional<qint64>(db::Database &, const QVariant &numero)> perNumero;
        // The delete of one document. A database failure is told to the user and written to
        // Error.log under `moduloElimina` when it is named; otherwise it reaches the guard of
        // the action.
        std::function<void(db::Database &, qint64)> elimina;
        QString moduloElimina;
        // What "Lista" opens: the shared list (ElencoDocumenti) on the archive's documents.
        struct Lista
        {
            Lista() = default;
            // The list of kind `tipo` on the query `sql`.
            Lista(int tipo, QString sql)
            {
                apertura.tipo = tipo;
                apertura.sql = std::move(sql);
            }
            // Its kind, query, bound values, columns with their footers and buttons; the frame
            // adds the document it opens on and what a pick does.
            ElencoDocumenti::Apertura apertura;
            // The list's fields that name a document, each with the field of the row shown it
            // is read from: the list opens on the document shown.
            std::vector<std::pair<QString, QString>> chiave;
            // The key of the document a picked row names (the row's fields by their names in
            // the query), or none; without it a pick moves nothing.
            using Documento =
                std::function<std::optional<qint64>(db::Database &, const QVariantMap &campi)>;
            Documento documento;
            // The list's field `campo` holds the document's key, as the row's field of the
            // same name does (hidden or not): the list opens on the document shown and a pick
            // moves to the one it names.
            void perChiave(const QString &campo);
            // The list's number and date fields, named as the row's, name the document: the
            // list opens on the one shown and a pick moves to the first row of `tabella` by
            // date and number whose number and day they are (`campoChiave`, "ID" or "rowid",
            // the key it answers).
            void perNumeroEData(const QString &tabella, const QString &campoChiave,
                                const QString &campoNumero, const QString &campoData);
        };
        // The list as the archive stands (its footers' totals read now); a window whose
        // "Lista" does something else overrides apriLista instead.
        std::function<Lista(db::Database &)> lista;
        // The corrections of a numbered document, written by the frame through
        // FinestraScheda::scriviNumerata: a correction dated outside the open season asked
        // first (when `confermaData`), then, in one write transaction, the stored row read
        // again (gone: refused with `assente`), the corrected number checked and registered by
        // `registra` and the row written through the callback it is handed; a refusal of the
        // numbering is signalled on `campoNumero`. Without it a correction is written as a plain
        // row.
        struct Numerazione
        {
            QString campoNumero, campoData;
            bool confermaData = true;
            QString assente;
            // What `registra` is given: the stored row, the row as corrected and the
            // correction of date and number between them.
            struct Correzione
            {
                const Scheda &letta;
                const Scheda &corretta;
                Progressivi::Correzione estremi;
            };
            std::function<Progressivi::Esito(db::Database &, const Correzione &,
                                             const std::function<void(qint32)> &scrivi)>
                registra;

            // The number registered by Progressivi::correggi in the series `serie` gives.
            static Numerazione inSerie(const QString &campoNumero, const QString &campoData,
                                       const QString &assente,
                                       std::function<Progressivi::Serie(db::Database &)> serie);
            // The number registered by the module's own call, given the correction of date and
            // number.
            using RegistraCorrezione = Progressivi::Esito (*)(db::Database &,
                                                              const Progressivi::Correzione &,
                                                              const std::function<void(qint32)> &);
            static Numerazione perModulo(const QString &campoNumero, const QString &campoData,
                                         const QString &assente, RegistraCorrezione registra);
        };
        std::optional<Numerazione> numerazione;
        // The captions of the row's buttons.
        struct Testi
        {
            QString ricerca = QStringLiteral("&Ricerca");
            QString modifica = QStringLiteral("&Modifica");
            QString elimina = QStringLiteral("&Elimina");
            QString stampa = QStringLiteral("Stampa ");
            QString guida = QStringLiteral("&Guida");
            QString chiudi = QStringLiteral("&Chiudi ");
        } testi;

        // An archive of issued documents: its counter word and delete question, no "&Guida",
        // "Stampa" and "&Chiudi" in the row, and any other document shown ends the corrections.
        static Descrizione documenti(const QString &parola, const QString &domandaElimina)
        {
            Descrizione d;
            d.parola = parola;
            d.domandaElimina = domandaElimina;
            d.guida = false;
            d.testi.stampa = QStringLiteral("Stampa");
            d.testi.chiudi = QStringLiteral("&Chiudi");
            d.fineModifica = FineModifica::Documento;
            return d;
        }
    };

    FinestraArchivio(const ArchivioSchede &archivio, Descrizione descrizione,
                     QWidget *parent = nullptr);

    QLabel *LblCurrentRecord = nullptr;
    QPushButton *CmdIndietro = nullptr, *CmdAvanti = nullptr, *CmdRicerca = nullptr,
                *CmdVisualizza = nullptr, *CmdModifica = nullptr, *cmdelimina = nullptr,
                *CmdAnteprima = nullptr, *CmdStampa = nullptr, *CMBGUIDA = nullptr,
                *CmdChiudi = nullptr;

    // The commands of the row, each doing nothing while its button is disabled.
    void Avanti();
    void Indietro();
    void CmdModifica_Click();
    void cmdelimina_Click();
    void CmdRicerca_Click();
    void CmdVisualizza_Click();
    // The print of the document shown (settled first); false when nothing printed.
    bool StampaDocumento(bool anteprima);
    // What "Stampa " and F12 do: by default StampaDocumento(false); a window that offers a
    // range of documents opens its dialog here (after prontaStampa).
    virtual void comandoStampa();

    // Moves to the document with key `chiave`; false when it is not listed.
    bool vaiADocumento(qint64 chiave);
    // Whether "&Modifica" has opened the documents to corrections.
    bool inModifica() const { return m_modifica; }

protected:
    const Descrizione &descrizione() const { return m_descrizione; }
    // The standard row: the moves, Ricerca, Lista, Modifica, Elimina, Anteprima, Stampa,
    // Guida, then Close at the right. A window may add its own buttons to it.
    QHBoxLayout *rigaPulsanti();
    // Reads the keys again and shows `voluta` while listed, else the first document; the
    // buttons follow the archive (empty or not).
    void rileggi(std::optional<qint64> voluta = std::nullopt);
    // The checks before a print or preview: the window's own (primaDiStampare), the button
    // enabled, a stored document shown, pending edits settled.
    bool prontaStampa(bool anteprima);
    // Ends the corrections "&Modifica" opened.
    void chiudiModifica();
    // The frame holding the fields "&Modifica" opens (disabled until then) and the field the
    // focus goes to: what most windows' abilitaModifica and primoCampoModifica do. A window
    // whose fields stand in several frames names them all.
    void setCorniceModifica(QWidget *cornice, QWidget *primoCampo);
    void setCorniceModifica(std::vector<QWidget *> cornici, QWidget *primoCampo);
    // Runs the module's delete of the document shown; a database failure is told to the user
    // (its engine text written to Error.log under `modulo`) and answers false.
    bool eliminaSegnalando(const QString &modulo, const std::function<void()> &elimina);

    // The open archive the window browses.
    static db::Database &database();

    // --- the window's own calls ---
    // The word before the counter's "n di N"; by default the description's `parola`. A window
    // whose documents are of several kinds names the kind of the one shown.
    virtual QString parolaContatore() { return m_descrizione.parola; }
    // The archive's keys in the window's order; by default the description's `elenco`.
    virtual std::vector<qint64> chiavi();
    // A further question of the window before a delete (asked after the frame's); false
    // keeps the document.
    virtual bool confermaEliminazione(qint64) { return true; }
    // Before the delete's question: false (the user told why) when the document cannot be
    // deleted, so that no question is asked that a refusal would follow.
    virtual bool eliminabile(qint64) { return true; }
    // Deletes the document shown (the question was answered Yes and pending edits dropped);
    // false when nothing was deleted (the window told the user why). By default the
    // description's `elimina`.
    virtual bool eliminaDocumento(qint64 chiave);
    // After a delete and the reload (a window that gives way to another closes here).
    virtual void dopoEliminazione() {}
    // The window's check before a print or preview, ahead of everything else; false stops it
    // (the window told the user why).
    virtual bool primaDiStampare() { return true; }
    // Prints or previews the document shown, already settled.
    virtual bool stampaDocumento(bool anteprima) = 0;
    // What "Lista" does, already settled: by default opens the description's list on the
    // document shown, a pick moving to the document it names.
    virtual void apriLista();
    // Opens (or closes) the fields to corrections; by default enables the frames given to
    // setCorniceModifica.
    virtual void abilitaModifica(bool attiva);
    // Whether the document shown may be corrected; false after telling the user why.
    virtual bool modificabile() { return true; }
    // Where the focus goes once "&Modifica" is pressed; by default the field given to
    // setCorniceModifica.
    virtual QWidget *primoCampoModifica() const { return m_primoCampo; }
    // What the window shows beside the bound fields once a document (or none) is shown: the
    // subject read from its registry, computed totals.
    virtual void mostraDocumento() {}
    // Whether the list can be opened (the shared list is registered).
    virtual bool listaDisponibile() const;
    // The documents the simple search's number finds; by default the description's
    // `perNumero`, without it the rows of the search's table whose number field equals it.
    virtual std::vector<qint64> trovaNumero(const QVariant &numero);
    // The document the advanced search's criteria find from the one shown, or none ("Non
    // trovato." is told).
    virtual std::optional<qint64> trovaAvanzata(const RicercaArchivi::Criteri &criteri);

    // The description's numbered write when it has one, else the plain write.
    EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                             const ArchivioSchede::Opzioni &opzioni) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void aggiorna();
    void spostaConFrecce(OrdineChiavi::Mossa mossa);
    void abilitaPulsanti();

    Descrizione m_descrizione;
    std::vector<QWidget *> m_cornici;
    QWidget *m_primoCampo = nullptr;
    bool m_modifica = false;
    QVariant m_chiaveMostrata; // the document the last refresh showed
};
