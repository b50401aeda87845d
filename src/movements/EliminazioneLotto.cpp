/*
 * Deletes a lot along with its withdrawals and weighings, and refuses when a fiscal document
 * covers it or when its tanks could no longer account for their oil. Esegui drives the flow: it
 * checks the documents, asks the user, opens the transaction and calls Elimina. Elimina repeats
 * the document check, reads the tank accounts, deletes the dependent rows and then the lot, and
 * compares the tanks again. It neither commits nor rolls back: it answers through Esito, and the
 * caller must roll back whenever `eliminato` is false, because rows may already be gone by then.
 */
#include "movements/EliminazioneLotto.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/numbering/Progressivi.h"
#include "lots/ContestoLotto.h"
#include "movements/RigheScarico.h"
#include "tanks/ElencoPosture.h"

namespace EliminazioneLotto {

namespace {

const QString Titolo = QStringLiteral("Eliminazione Movimento");

// A document field holding an issued document: anything but empty, "0" and "NO".
bool documentoEmesso(const QVariant &v)
{
    // Trimming and ignoring case make " no " count as no document, while "15" counts as an issued
    // one.
    const QString t = FUNZIONI::TestoNonNullo(v).trimmed();
    return !t.isEmpty() && t != QLatin1String("0") &&
           t.compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
}

// These columns hold a number rather than text, so zero alone means that no receipt was issued.
bool numeroPresente(const QVariant &v)
{
    return FUNZIONI::ValoreNumerico(v) != 0;
}

} // namespace

QStringList DocumentiFiscali(db::Database &db, qint64 nMovimento)
{
    QStringList nomi;
    auto st = db.query(QStringLiteral("SELECT FATTURAMOLITURA, FATTURACESSIONESANSA, "
                                      "IDRicevutaFiscale, IDRICEVUTAPRODUTTORE, "
                                      "NRicevutaAcquistoOlio FROM Movimenti WHERE NMovimento = ?"),
                       {nMovimento});
    // A lot that does not exist gives the same empty list as a lot without documents, so an empty
    // result means that nothing blocks the deletion, not that the lot is there.
    if (!st.next())
        return nomi;
    if (documentoEmesso(st.value(0)))
        nomi << QStringLiteral("fattura di molitura");
    if (documentoEmesso(st.value(1)))
        nomi << QStringLiteral("fattura/autofattura cessione sansa");
    if (numeroPresente(st.value(2)))
        nomi << QStringLiteral("ricevuta fiscale");
    if (numeroPresente(st.value(3)))
        nomi << QStringLiteral("ricevuta produttore");
    if (numeroPresente(st.value(4)))
        nomi << QStringLiteral("ricevuta acquisto olio");
    // A lot bought by self-invoice or invoice carries no receipt number: its document names it.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM DocAcquisto WHERE IDMovimento = ? LIMIT 1"),
                   {nMovimento})
             .isNull())
        nomi << QStringLiteral("autofattura/fattura acquisto olio");
    return nomi;
}

QString MessaggioRifiuto(const QStringList &documenti)
{
    // Used both for the early refusal in Esegui and for the one found inside the transaction, so
    // the user reads the same text either way.
    return QStringLiteral("Impossibile eliminare il movimento: sono presenti documenti fiscali "
                          "collegati (") +
           documenti.join(QStringLiteral(", ")) +
           QStringLiteral("). Eliminare prima i documenti dai rispettivi archivi.");
}

Esito Elimina(db::Transaction &tx, qint64 nMovimento)
{
    db::Database &db = tx.database();
    Esito e;
    // A document may have been recorded after Esegui's first check, for instance while the
    // question was on screen. This read shares the transaction with the deletes, so its answer
    // still holds when they run.
    e.documenti = DocumentiFiscali(db, nMovimento);
    if (!e.documenti.isEmpty())
        return e;

    // The tanks the lot loaded (its oil, its fee in oil) and drew its custody from, as they
    // stand: the lot's oil leaves them with it, and the mill may have sold or moved it meanwhile.
    const auto contiPrima = ElencoPosture::LeggiConti(
        db, ElencoPosture::PostureDellaRiga(db,
                                            QStringLiteral("SELECT IDPostura, IDPosturaScarico, "
                                                           "IDPosturaMolenda FROM Movimenti "
                                                           "WHERE NMovimento = ?"),
                                            {nMovimento}));

    // Withdrawals: each withdrawal document loses exactly the oil drawn from this lot and goes
    // when nothing is left. A document is found by the row's `DocumentoID` (an older document
    // without one by its number and date), never by number alone; an oil purchase's rows touch
    // no document.
    for (const auto &r : RigheScarico::righeLotto(db, nMovimento)) {
        if (r.ddt) {
            // Rowid of the document to adjust. It stays null when nothing matches, and then only
            // the withdrawal row is deleted. In the search by number the date is bound twice, once
            // for the null test and once for the comparison; an invalid date makes the first test
            // true and drops the date condition.
            QVariant documento;
            if (r.documentoID)
                documento = db.scalar(QStringLiteral("SELECT rowid FROM DDTSCARICO WHERE ID = ? "
                                                     "ORDER BY rowid LIMIT 1"),
                                      {*r.documentoID});
            else
                documento = db.scalar(
                    QStringLiteral("SELECT rowid FROM DDTSCARICO WHERE ID IS NULL AND NDDT = ? "
                                   "AND (? IS NULL OR substr(Data, 1, 10) = ?) "
                                   "ORDER BY rowid LIMIT 1"),
                    {r.nddt, r.dataScarico.isValid() ? QVariant(r.dataScarico) : QVariant(),
                     r.dataScarico.isValid() ? QVariant(r.dataScarico) : QVariant()});
            if (!documento.isNull()) {
                // Read again for each row, because an earlier row of this lot may have reduced the
                // same document. With 50 on the document and rows of 20 and 30, the first pass
                // leaves 30; on the second, 30 > 30 is false and the document is deleted.
                const double olioDoc = FUNZIONI::ValoreNumerico(db.scalar(
                    QStringLiteral("SELECT OLIO FROM DDTSCARICO WHERE rowid = ?"), {documento}));
                if (olioDoc > r.olio)
                    db.execute(QStringLiteral("UPDATE DDTSCARICO SET OLIO = ? WHERE rowid = ?"),
                               {olioDoc - r.olio, documento});
                else
                    db.execute(QStringLiteral("DELETE FROM DDTSCARICO WHERE rowid = ?"),
                               {documento});
            }
        }
        db.execute(QStringLiteral("DELETE FROM Movimenti_Scarico WHERE rowid = ?"), {r.rowid});
    }

    // Weighings and the olive purchase documents recorded on them.
    struct Pesata
    {
        qint64 rowid;
        QString tipo;
        QVariant numero, data, fornitore;
    };
    // The rows are copied out and the statement is closed at the end of the inner block before
    // anything is deleted, since the loop below removes rows from the table this query reads.
    std::vector<Pesata> pesate;
    {
        auto st = db.query(QStringLiteral("SELECT rowid, OliveAcquistate_TipoDoc, "
                                          "OliveAcquistate_NumeroDoc, OliveAcquistate_DataDoc, "
                                          "OliveAcquistate_CodiceFornitore FROM Movimenti_Carico "
                                          "WHERE NMovimento = ? ORDER BY rowid"),
                           {nMovimento});
        while (st.next())
            pesate.push_back({st.value(0).toLongLong(), FUNZIONI::TestoNonNullo(st.value(1)),
                              st.value(2), st.value(3), FUNZIONI::ValoreNonNullo(st.value(4))});
    }
    for (const auto &p : pesate) {
        // Only the first ten characters, the day, are kept, to match the substr(..., 1, 10) in the
        // deletes. A null day stays null, and since SQL equality with null is not true, it matches
        // no document and ends in a warning.
        const QVariant giorno = p.data.isNull() ? QVariant() : QVariant(p.data.toString().left(10));
        // The type recorded on the weighing selects the table to delete from. With any other type
        // no purchase document is touched and only the weighing row goes.
        if (p.tipo == QLatin1String("RICEVUTA")) {
            const int n = db.execute(
                QStringLiteral("DELETE FROM RicevuteAcquistoOlive WHERE NRicevuta = ? AND "
                               "substr(Data, 1, 10) = ? AND CodFornitore = ?"),
                {p.numero, giorno, p.fornitore});
            // A document that is not found does not stop the deletion: the text waits in `avvisi`,
            // which Esegui shows after the commit.
            if (n != 1)
                e.avvisi << QStringLiteral("Attenzione ricevuta di acquisto olive collegata al "
                                           "movimento eliminato non trovata.");
            // A deleted document's number may be issued again, as after any deletion.
            if (n > 0)
                Progressivi::libera(
                    db,
                    Progressivi::serieDocumento(db, Progressivi::Famiglia::RicevutaAcquisto,
                                                QStringLiteral("RicevuteAcquistoOlive")),
                    QDate::fromString(giorno.toString(), Qt::ISODate), p.numero.toInt());
        } else if (p.tipo == QLatin1String("FATTURA") || p.tipo == QLatin1String("AUTOFATTURA")) {
            // Invoices and self-invoices share one table and may carry equal numbers, so the type
            // is part of the match.
            const int n = db.execute(
                QStringLiteral("DELETE FROM DocAcquistoOlive WHERE TipoDoc = ? AND NDoc = ? AND "
                               "substr(DATADOC, 1, 10) = ? AND IDPRODUTTORE = ?"),
                {p.tipo, p.numero, giorno, p.fornitore});
            if (n != 1)
                e.avvisi << QStringLiteral("Attenzione ") + p.tipo.toLower() +
                                QStringLiteral(" di acquisto olive collegata al movimento "
                                               "eliminato non trovata.");
            // Only a self-invoice gives its number back to a series, and only when a row was
            // really deleted. The number of a FATTURA is left alone.
            if (n > 0 && p.tipo == QLatin1String("AUTOFATTURA"))
                Progressivi::libera(
                    db,
                    Progressivi::serieDocumento(db, Progressivi::Famiglia::Autofattura,
                                                QStringLiteral("DocAcquistoOlive")),
                    QDate::fromString(giorno.toString(), Qt::ISODate), p.numero.toInt());
        }
        db.execute(QStringLiteral("DELETE FROM Movimenti_Carico WHERE rowid = ?"), {p.rowid});
    }

    db.execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = ?"), {nMovimento});
    // The comparison needs the accounts without the lot, so it follows the last delete. The tanks
    // had to be listed beforehand, because their IDs came from the Movimenti row that no longer
    // exists here.
    e.giacenza = ElencoPosture::ControllaDopo(db, contiPrima, true);
    if (!e.giacenza.isEmpty()) {
        // The caller will undo everything, so warnings about documents missed along the way would
        // describe a deletion that did not happen.
        e.avvisi.clear();
        return e;
    }
    e.eliminato = true;
    return e;
}

bool Esegui(ContestoLotto &contesto, Messaggi &messaggi)
{
    if (!contesto.haLotto()) {
        messaggi.avviso(QStringLiteral("Nessun movimento da eliminare!"));
        return false;
    }
    const qint64 n = contesto.nMovimento();
    db::Database &db = contesto.database();
    // This check runs outside the transaction so that a lot that cannot be deleted is refused
    // before the user is asked to confirm.
    const QStringList documenti = DocumentiFiscali(db, n);
    if (!documenti.isEmpty()) {
        messaggi.avviso(MessaggioRifiuto(documenti), Titolo);
        return false;
    }
    if (!messaggi.domanda(QStringLiteral("Eliminare il movimento selezionato?"), Titolo,
                          Messaggi::Icona::Esclamazione, true))
        return false;

    // Declared outside the try block because its warnings are shown after the transaction has
    // ended.
    Esito esito;
    try {
        db::Transaction tx(db);
        esito = Elimina(tx, n);
        if (!esito.eliminato) {
            // Undoes the deletes already made when a tank refused, and ends the write transaction
            // before the message is shown. An empty `giacenza` means the refusal came from the
            // documents.
            tx.rollback();
            messaggi.avviso(esito.giacenza.isEmpty() ? MessaggioRifiuto(esito.documenti)
                                                     : esito.giacenza,
                            Titolo);
            return false;
        }
        tx.commit();
    } catch (const db::DbError &errore) {
        // Errors from the commit land here as well as those from Elimina. The context is not
        // refreshed, since the lot is still there.
        messaggi.errore(ErroriDatabase::Registra(errore, QStringLiteral("EliminazioneLotto"),
                                                 QStringLiteral("Elimina")));
        return false;
    }
    for (const auto &avviso : esito.avvisi)
        messaggi.errore(avviso);
    // The refresh comes before the count, which must no longer include the deleted lot. Positions
    // start at 0, so with 5 lots left the move goes to 4; with none left there is no move.
    contesto.aggiorna();
    if (contesto.conteggio() > 0)
        contesto.vaiA(contesto.conteggio() - 1);
    contesto.richiediTotali();
    return true;
}

} // namespace EliminazioneLotto
