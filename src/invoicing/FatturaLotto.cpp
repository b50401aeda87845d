/*
 * Issues the milling invoice of a single lot: it decides whether one is due, stores it, prints it,
 * and takes it back if the print fails. The lot's charge and the series' latest date are checked
 * before the user is questioned, then checked again while storing, since other workstations can
 * write in between. Storing the invoice and marking the lot share one transaction, committed
 * before printing starts. A failed print therefore cannot be rolled back and is undone by a second
 * transaction. The outcome travels in one result object, whose initial value means that no invoice
 * was requested.
 */
#include "invoicing/FatturaLotto.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "invoicing/CompensoMolitura.h"
#include "invoicing/FatturaMolitura.h"
#include "invoicing/FatturazioneMoliture.h"
#include "invoicing/LettureFattura.h"
#include "printing/ImpostazioniStampa.h"

#include <cmath>

namespace FatturaLotto {

bool stampa(DocumentoStampa &documento)
{
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(FatturaMolitura::CodiceStampa);
    // Overrides whatever the stored settings say, because the return value is taken by `emetti` as
    // the outcome of a real print.
    imp.ModoAnteprima = false;
    return FatturaMolitura::stampa(documento, imp);
}

namespace {

QString messaggioData(qint64 lotto, const QDate &data, const Progressivi::DocumentoNumerato &u)
{
    // Each call fills the lowest markers left: the lot takes %1, the two dates together %2 and %3,
    // the number %4. The description goes last, so a percent sign in it cannot be mistaken for a
    // marker.
    return QStringLiteral("La fattura di molitura del lotto %1 non è stata emessa: la data di "
                          "molitura %2 è anteriore al %3, data della fattura n. %4 (%5). Il lotto "
                          "resta da fatturare.")
        .arg(lotto)
        .arg(Formato::data(data), Formato::data(u.data))
        .arg(u.numero)
        .arg(u.descrizione);
}

// A print that failed (the print engine, the print tool or the printer refused it; the user
// was told why) printed nothing: the invoice is taken back as a run takes back what it did not
// print, its lot left to invoice and its number released, unless another workstation issued a
// later number meanwhile (the invoice then stays, to reprint from the archive).
void ritiraNonStampata(db::Database &db, const Progressivi::Serie &serie,
                       const FatturaMolitura::Fattura &fattura, qint64 id, qint64 nMovimento,
                       Messaggi &messaggi, Esito &esito)
{
    // Declared outside the try block because the outcome is told to the user only after the
    // commit.
    CorsaStampa::Ritiro r;
    try {
        db::Transaction tx(db, db::Database::TransactionMode::Immediate);
        r = CorsaStampa::ritiraDocumenti(
            db, serie, {{fattura.data, fattura.numero, true, true}}, [&](std::size_t) {
                // The condition on the invoice's ID as well as on the lot leaves alone a lot that
                // has since been linked to another invoice. The link is cleared before the invoice
                // is deleted, so no step leaves the lot pointing to a missing row.
                db.execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'NO', "
                                          "\"IDFatturaMolitura\" = NULL WHERE \"NMovimento\" = ? "
                                          "AND \"IDFatturaMolitura\" = ?"),
                           {nMovimento, id});
                db.execute(QStringLiteral("DELETE FROM \"FattureMolitura\" WHERE \"ID\" = ?"),
                           {id});
            });
        tx.commit();
    } catch (const db::DbError &e) {
        // The withdrawal did not go through, so the result stays `Emessa` with `stampata` false,
        // and the user is sent to the archive to reprint.
        messaggi.errore(QStringLiteral("La fattura di molitura n. %1 del lotto %2 non è stata "
                                       "stampata e non è stato possibile toglierla "
                                       "dall'archivio: ristamparla dall'archivio delle fatture "
                                       "di molitura.\n")
                            .arg(fattura.numero)
                            .arg(nMovimento) +
                        ErroriDatabase::Testo(e));
        return;
    }
    if (!r.ritirate.empty()) {
        esito.risultato = Risultato::NonStampata;
        messaggi.avviso(QStringLiteral("La stampa non è riuscita: la fattura di molitura n. %1 "
                                       "del lotto %2 non è stata stampata ed è stata tolta "
                                       "dall'archivio; il lotto resta da fatturare.")
                            .arg(fattura.numero)
                            .arg(nMovimento));
    } else if (!r.tenute.empty()) {
        // Here too the result stays `Emessa`: a caller tells this case from a printed invoice only
        // by `stampata`.
        messaggi.avviso(QStringLiteral("La stampa non è riuscita: la fattura di molitura n. %1 "
                                       "del lotto %2 non è stata stampata ed è rimasta in "
                                       "archivio, perché un'altra postazione ha già emesso "
                                       "numeri successivi: ristamparla dall'archivio delle "
                                       "fatture di molitura.")
                            .arg(fattura.numero)
                            .arg(nMovimento));
    }
}

} // namespace

Esito emetti(db::Database &db, qint64 nMovimento, const ContestoParametri &parametri,
             Messaggi &messaggi, const std::function<bool(DocumentoStampa &)> &stampaFn)
{
    Esito esito;
    // Spaces and letter case do not count: " si " issues without asking, "Richiesta" asks first,
    // and any other text, an empty one included, ends here with `NonRichiesta`.
    const QString quando =
        FUNZIONI::TestoNonNullo(parametri.valore(QStringLiteral("FM_dopo_ModelloF"))).trimmed();
    const bool chiedi = quando.compare(QLatin1String("RICHIESTA"), Qt::CaseInsensitive) == 0;
    if (!chiedi && quando.compare(QLatin1String("SI"), Qt::CaseInsensitive) != 0)
        return esito;

    // One lot, one fee, before anything is asked: a producer paid by receipt is charged by the
    // receipts run, and a lot already charged is never invoiced again.
    auto giaAddebitato = [&](CompensoMolitura::Stato s) {
        esito.risultato = Risultato::GiaAddebitato;
        // The reason opens the sentence shown to the user, hence the capital; it must hold at
        // least one character.
        QString m = CompensoMolitura::motivo(db, nMovimento, s);
        m[0] = m[0].toUpper();
        messaggi.avviso(m + QStringLiteral(": la fattura di molitura non è stata emessa."));
        return esito;
    };
    if (const QVariant cliente = db.scalar(
            QStringLiteral("SELECT \"ClienteID\" FROM \"Movimenti\" WHERE \"NMovimento\" = ?"),
            {nMovimento});
        !cliente.isNull()) {
        // Silently: his lots are the receipts run's, as every lot of his always is.
        if (CompensoMolitura::produttoreARicevuta(db, cliente.toLongLong())) {
            esito.risultato = Risultato::GiaAddebitato;
            return esito;
        }
        if (const auto s = CompensoMolitura::stato(db, nMovimento);
            s != CompensoMolitura::Stato::DaAddebitare)
            return giaAddebitato(s);
    }
    if (chiedi && !messaggi.domanda(QStringLiteral("Stampare la Fattura di Molitura?"),
                                    QStringLiteral("Torchivar"), Messaggi::Icona::Informazione))
        return esito;

    // One row supplies both the lot and its producer, read below from the same statement. The
    // condition relies on the alias `m` used by the shared selection.
    db::Statement st =
        db.query(LettureFattura::selezioneLotti() + QStringLiteral(" WHERE m.\"NMovimento\" = ?"),
                 {nMovimento});
    if (!st.next()) {
        esito.risultato = Risultato::LottoNonTrovato;
        messaggi.avviso(QStringLiteral("Il lotto %1 non è in archivio: la fattura di molitura "
                                       "non è stata emessa.")
                            .arg(nMovimento));
        return esito;
    }
    const FatturaMolitura::Lotto lotto = LettureFattura::lotto(st);
    const auto produttore = LettureFattura::produttore(st);
    if (!produttore) {
        esito.risultato = Risultato::LottoNonTrovato;
        messaggi.avviso(QStringLiteral("Il produttore %1 del lotto %2 non è in archivio: la "
                                       "fattura di molitura non è stata emessa.")
                            .arg(lotto.clienteId)
                            .arg(nMovimento));
        return esito;
    }
    const FatturaMolitura::Impostazioni imp = LettureFattura::impostazioni(parametri);
    const Progressivi::Serie serie = FatturazioneMoliture::serie(db);

    // Only an earlier day is refused: with a latest invoice of 12 November, a lot milled on the
    // 11th stops here and one milled on the 12th goes on. Checking now spares the user questions
    // about an invoice that could not be stored.
    if (auto u = Progressivi::ultimoDocumento(db, serie, lotto.dataMolitura);
        u && lotto.dataMolitura < u->data) {
        esito.risultato = Risultato::DataAnteriore;
        messaggi.avviso(messaggioData(nMovimento, lotto.dataMolitura, *u));
        return esito;
    }

    // The number is only a proposal at this point; the final one is assigned while storing.
    FatturaMolitura::Fattura fattura = FatturaMolitura::componiLotto(
        *produttore, lotto, imp, FatturazioneMoliture::proponiNumero(db));
    // An invoice counts as priced when at least one of its rows is present, whatever the row's
    // amount.
    if (!fattura.prezzata() &&
        !messaggi.domanda(QStringLiteral("Il lotto %1 non ha importi da fatturare. Emettere "
                                         "comunque la fattura?")
                              .arg(nMovimento),
                          QStringLiteral("Torchivar"), Messaggi::Icona::Domanda, true)) {
        esito.risultato = Risultato::SenzaImporti;
        return esito;
    }
    if (!Campagna::confermaDataDocumento(fattura.data, parametri, messaggi))
        return esito; // the user said no: nothing stored

    // Both outlive the try block: the message is shown after the commit, and the ID is needed to
    // take the invoice back.
    Progressivi::Esito registrato;
    qint64 idFattura = 0;
    try {
        db::Transaction tx(db, db::Database::TransactionMode::Immediate);
        // Read again inside the write transaction: another workstation may have charged the
        // lot since (a receipts run, a batch of invoices).
        if (const auto s = CompensoMolitura::stato(db, nMovimento);
            s != CompensoMolitura::Stato::DaAddebitare) {
            // Rolled back before the message, so that the transaction does not stay open while the
            // user reads it.
            tx.rollback();
            return giaAddebitato(s);
        }
        // One lot's pomace, one document: a hand-over document stored meanwhile took it.
        if (const FatturaMolitura::Riga &sansa = fattura.righe[3];
            sansa.presente && std::abs(LettureFattura::sansaDaAddebitare(db, {nMovimento}) -
                                       sansa.quantita) > 0.005) {
            // Row 3 is the pomace row, composed before the transaction began. If it holds 120 kg
            // and 0 remain to charge, the difference of 120 exceeds 0.005 and nothing is stored; a
            // difference of 0.004 passes as rounding.
            tx.rollback();
            esito.risultato = Risultato::ErroreScrittura;
            messaggi.avviso(QStringLiteral("La sansa del lotto %1 è stata pagata nel frattempo con "
                                           "un documento di cessione: la fattura di molitura non "
                                           "è stata salvata e il lotto resta da fatturare.")
                                .arg(nMovimento));
            return esito;
        }
        registrato = Progressivi::memorizza(
            db, serie, {fattura.data, fattura.numero, true, false}, [&](qint32 n) {
                // The assigned number can differ from the proposed one, so it replaces it before
                // the row is written; the lot's mark and the printed document then carry the same
                // number.
                fattura.numero = n;
                // The new ID is one above the highest found among both the invoices and the lots'
                // links: with 40 and 42 it is 43. Taking it inside the write transaction keeps
                // another workstation from choosing the same one.
                const qint64 id = FatturaMolitura::nuovoId(db);
                idFattura = id;
                FatturaMolitura::scrivi(tx, fattura, id);
                const int righe =
                    db.execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = ?, "
                                              "\"IDFatturaMolitura\" = ? WHERE \"NMovimento\" = ?"),
                               {QString::number(n), id, nMovimento});
                // No row updated means the lot was deleted after it was read. Throwing skips the
                // commit, so the invoice just inserted is not left without its lot.
                if (righe != 1)
                    throw db::DbError(
                        0, QStringLiteral("Il lotto %1 non è più in archivio.").arg(nMovimento));
            });
        if (!registrato.memorizzato()) {
            tx.rollback();
            // The date can be refused here even though it passed earlier, if a later invoice was
            // stored in the meantime.
            esito.risultato = registrato.stato == Progressivi::Esito::Stato::DataAnteriore
                                  ? Risultato::DataAnteriore
                                  : Risultato::ErroreScrittura;
            messaggi.avviso(registrato.messaggio());
            return esito;
        }
        tx.commit();
    } catch (const db::DbError &e) {
        esito.risultato = Risultato::ErroreScrittura;
        messaggi.errore(QStringLiteral("La fattura di molitura del lotto %1 non è stata salvata "
                                       "e il lotto resta da fatturare.\n")
                            .arg(nMovimento) +
                        ErroriDatabase::Testo(e));
        return esito;
    }
    // A stored invoice can still come with something to tell the user.
    if (!registrato.messaggio().isEmpty())
        messaggi.informazione(registrato.messaggio());
    // Set before printing, because from the commit on the invoice exists; only a successful
    // withdrawal changes it to `NonStampata`.
    esito.risultato = Risultato::Emessa;
    esito.numero = fattura.numero;
    DocumentoStampa documento =
        FatturaMolitura::documento(fattura, InfoFrantoio::leggi(db), *produttore, imp.serie);
    // Printing happens with no transaction open, so a slow printer does not hold up the other
    // workstations' writes.
    esito.stampata = stampaFn(documento);
    if (!esito.stampata)
        ritiraNonStampata(db, serie, fattura, idFattura, nMovimento, messaggi, esito);
    return esito;
}

} // namespace FatturaLotto
