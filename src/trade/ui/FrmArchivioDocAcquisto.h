#pragma once

#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FinestraScheda.h"
#include "printing/RiepilogoIVA.h"

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

// The purchase self-invoices or invoices of one kind of goods, one at a time by date and number:
// browsed, searched, listed, printed; after "&Modifica" corrected (checked, the self-invoice
// number registered, the totals stored by the print's rule, written only when the user changed
// something) and deleted. What differs between the goods (the table and its fields, captions,
// the subject, the totals, the print, the list, the deletion) comes from a Descrizione; each
// goods' window is this one built on its description.
class FrmArchivioDocAcquisto : public FinestraScheda
{
    Q_OBJECT
public:
    struct Descrizione
    {
        // The goods in the window's name and title ("Olive", "Olio").
        QString merce;
        // The documents' table, its kind, number and date fields as the row holds them, and
        // the date field as the archive search names it.
        QString tabella, campoTipo, campoNumero, campoData, campoDataRicerca;
        // The field of each row's goods (row 1 as named, rows 2 and 3 with "2", "3" appended),
        // its column caption and the longest text its box should show.
        QString campoDescrizione, titoloDescrizione, esempioDescrizione;
        // The head boxes sized to a date rather than stretched.
        bool testaStretta = false;
        // Each row's VAT stored as a number (otherwise kept as typed).
        bool ivaNumerica = false;
        // The totals shown again after a quantity or price too, not only after a rate.
        bool totaliDaOgniValore = false;
        // Without a document the totals read 0 (otherwise they are empty).
        bool totaliZeroSenzaDocumento = false;
        // The lowest invoice number accepted (a self-invoice's is 1).
        double numeroMinimoFattura = 1;
        // The subject: the name of its box, its word in messages ("fornitore"), and its text
        // for code `codice`, nothing when it is not in the registry.
        QString nomeEtichettaSoggetto, parolaSoggetto;
        std::function<std::optional<QString>(db::Database &db, qint64 codice)> soggetto;
        // Buttons beside "Stampa ": "Anteprima" (F11) before it, "&Guida" after it.
        bool anteprima = false, guida = false;
        // Row 1's quantity of a document that names a lot (IDMovimento) is not corrected here:
        // the message given when it was; empty, it is corrected as the others.
        QString messaggioQuantitaLotto;
        // The refusal of row 1's quantity of stored document `rowid` corrected to `quantita`
        // (a tank that no longer holds what the correction takes away), empty when it may be
        // stored; checked before the questions and again inside the write transaction. May be
        // empty.
        std::function<QString(db::Database &db, qint64 rowid, double quantita)> carichiTolti;
        // The window's documents of `tipo` by date, then number (rowids).
        std::function<std::vector<qint64>(db::Database &db, const QString &tipo)> documenti;
        // The totals of the document as the row reads, by the print's rule.
        std::function<Stampa::TotaliIVA(const Scheda &scheda)> totali;
        // The self-invoices' number series, and what follows a corrected number inside the
        // transaction that writes it (may be empty).
        std::function<Progressivi::Serie(db::Database &db)> serieAutofatture;
        std::function<void(db::Database &db, const Scheda &letta, qint32 vecchio, qint32 nuovo)>
            numeroCorretto;
        // Deletes document `rowid`; false when it reported a failure itself.
        std::function<bool(db::Database &db, qint64 rowid, const QString &modulo)> elimina;
        // Before the delete's question: false when the delete would be refused (the refusal
        // told the user); may be empty.
        std::function<bool(db::Database &db, qint64 rowid, const QString &modulo)> eliminabile;
        // Prints (or previews) the current document.
        std::function<bool(FrmArchivioDocAcquisto &finestra, bool anteprima)> stampa;
        // The list of the documents of `tipo`: its kind, query, values and columns.
        std::function<ElencoDocumenti::Apertura(db::Database &db, const QString &tipo)> elenco;
    };

    // `tipo`: "AUTOFATTURA" or "FATTURA".
    FrmArchivioDocAcquisto(Descrizione descrizione, const QString &tipo, QWidget *parent = nullptr);

    QLineEdit *TxtNDoc = nullptr, *TxtData = nullptr, *txtcodice = nullptr;
    QLineEdit *TxtTipoOlio[3] = {}, *TxtQta[3] = {}, *TxtPrezzoU[3] = {}, *TxtAliquota[3] = {};
    QLabel *LblCurrentRecord = nullptr, *LblSoggetto = nullptr, *TxtTotImponibile = nullptr,
           *TxtTotIva = nullptr, *TxtTotAutofattura = nullptr;
    // CmdAnteprima and CMBGUIDA exist only when the description asks for them.
    QPushButton *CmdIndietro = nullptr, *CmdAvanti = nullptr, *CmdRicerca = nullptr,
                *CmdVisualizza = nullptr, *CmdModifica = nullptr, *cmdelimina = nullptr,
                *CmdAnteprima = nullptr, *CmdStampa = nullptr, *CMBGUIDA = nullptr,
                *CmdChiudi = nullptr;

    const Descrizione &descrizione() const { return m_descrizione; }
    const QString &tipo() const { return m_tipo; }
    bool autofatture() const;
    bool vaiAPosizione(int posizione);
    bool vaiADocumento(qint64 rowid);
    int posizione() const { return m_posizione; }
    int quante() const { return static_cast<int>(m_ids.size()); }
    void CmdRicerca_Click();
    void elimina();
    // The current stored document printed, or previewed; false when nothing was printed.
    bool StampaDocumento(bool anteprima = false);
    void lista();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

protected:
    EsitoScheda scriviScheda(db::Database &db, Scheda &scheda,
                             const ArchivioSchede::Opzioni &opzioni) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString campoRiga(int campo, int riga) const;
    void rileggi(const QVariant &chiave);
    void riposiziona();
    void modifica(bool attiva);
    bool conLotto();
    Descrizione m_descrizione;
    QString m_tipo;
    std::vector<qint64> m_ids;
    int m_posizione = -1;
    bool m_modifica = false;
};
