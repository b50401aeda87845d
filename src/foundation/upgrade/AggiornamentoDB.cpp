/*
 * Brings an SQLite archive up to the schema version it is asked for and turns what goes wrong on
 * the way into a result with a message. The overload taking a path opens the file, probes it and
 * passes the connection to the main driver. That one reads the recorded version and then either
 * stops, completes an archive already at the current version, or runs the missing steps. Steps are
 * savepoints inside one exclusive transaction, so the version reported at the end is that of the
 * last step kept.
 */
#include "foundation/upgrade/AggiornamentoDB.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/CompletamentoSchema.h"
#include "foundation/upgrade/FunctionDB.h"
#include "foundation/upgrade/GiacenzeLotti.h"
#include "foundation/upgrade/PassiAggiornamento.h"
#include "foundation/upgrade/SchemaArchivi.h"
#include "foundation/upgrade/TotaliRegistroCTerzi.h"
#include "foundation/upgrade/TriggerEstranei.h"

#include <QDir>
#include <sqlite3.h>

namespace AggiornamentoDB {

namespace {

QString messaggioOccupato()
{
    return MessaggioArchivioOccupato();
}

} // namespace

QString MessaggioArchivioOccupato()
{
    return QStringLiteral("L'archivio è in uso da un'altra postazione e non può essere "
                          "aggiornato ora. Attendere che le altre postazioni lo chiudano e "
                          "riprovare.");
}

namespace {

// Updates whatever row is there and inserts one only when the update touched none, so an archive
// with an empty VERSIONE, which reads as version 0, still gets its version recorded.
void scriviVersione(db::Database &d, int versione)
{
    const QString testo = QString::number(versione);
    if (d.execute(QStringLiteral("UPDATE VERSIONE SET Versione = ?"), {testo}) == 0)
        d.execute(QStringLiteral("INSERT INTO VERSIONE (Versione) VALUES (?)"), {testo});
}

// The message names `finale` as the version the archive stays at, so callers must pass the version
// really kept on disk, not the one being attempted.
Risultato fallito(int iniziale, int finale, const QString &dettaglio)
{
    Risultato r;
    r.esito = Esito::Fallito;
    r.versioneIniziale = iniziale;
    r.versioneFinale = finale;
    r.messaggio =
        Messaggi::conMotivo(QStringLiteral("Aggiornamento dell'archivio non riuscito"), dettaglio) +
        QStringLiteral("\nL'archivio è rimasto alla versione %1 e non verrà aperto.").arg(finale);
    return r;
}

// A file that is no archive of the program (another file, a damaged one, a database without
// VERSIONE) is said to be so, naming it: it was never at any version to be left at.
bool nonEArchivio(const db::DbError &e)
{
    // SQLite has no result code of its own for a missing table, only the generic error, so that
    // case is told by the start of the message text.
    return e.primaryCode() == SQLITE_NOTADB || e.primaryCode() == SQLITE_CORRUPT ||
           e.message().startsWith(QLatin1String("no such table: VERSIONE"), Qt::CaseInsensitive);
}

// Both versions stay 0, since none could be read from the file.
Risultato nonValido(const QString &percorso)
{
    Risultato r;
    r.esito = Esito::Fallito;
    r.messaggio = QStringLiteral("Il file \"%1\" non è un archivio valido oppure è danneggiato: "
                                 "non verrà aperto.")
                      .arg(QDir::toNativeSeparators(percorso));
    return r;
}

} // namespace

// Only leading blanks and the digits right after them count: "  310b" gives 310, while "b310" and
// an empty text give 0.
int VersioneDaTesto(const QString &testo)
{
    int i = 0;
    while (i < testo.size() && testo[i] == QLatin1Char(' '))
        ++i;
    qint64 valore = 0;
    bool cifre = false;
    // isDigit() also accepts the digits of other scripts; the limit of 128 keeps the ASCII ones
    // alone.
    while (i < testo.size() && testo[i].isDigit() && testo[i].unicode() < 128) {
        valore = valore * 10 + testo[i].digitValue();
        cifre = true;
        if (valore > 1000000000)
            break;
        ++i;
    }
    return cifre ? static_cast<int>(valore) : 0;
}

int LeggiVersione(db::Database &d)
{
    return VersioneDaTesto(d.scalar(QStringLiteral("SELECT Versione FROM VERSIONE")).toString());
}

QString MessaggioVersioneSuccessiva()
{
    return QStringLiteral("Attentione l'archivio richiede una versione più aggiornata del "
                          "programma. Contattare il servizio di assistenza tecnica");
}

Risultato AggiornaFrantoio(db::Database &d, const Avanzamento &avanzamento, int versioneObiettivo)
{
    Risultato r;
    int versione = 0;
    try {
        versione = LeggiVersione(d);
    } catch (const db::DbError &e) {
        if (e.isBusy())
            return {Esito::Occupato, 0, 0, messaggioOccupato()};
        if (nonEArchivio(e))
            return nonValido(d.path());
        return fallito(0, 0, ErroriDatabase::Testo(e));
    }
    r.versioneIniziale = versione;
    r.versioneFinale = versione;
    // Compared with the current version, not with the target, and before any transaction begins,
    // so an archive from a newer program is refused without a write whatever target was asked for.
    if (versione > Archivi::VersioneCorrente) {
        r.esito = Esito::VersioneSuccessiva;
        r.messaggio = MessaggioVersioneSuccessiva();
        return r;
    }
    // With the default target only an archive at exactly 443 gets here, and it is checked for
    // missing pieces. With a lower target, say 310, an archive at 310 or above is returned as it
    // stands.
    if (versione >= versioneObiettivo) {
        if (versioneObiettivo == Archivi::VersioneCorrente)
            return CompletaVersioneCorrente(d, SchemaArchivi::TabelleCampagna443(),
                                            SchemaArchivi::Indici443(), avanzamento,
                                            SchemaArchivi::IndiciDismessi443());
        r.esito = Esito::GiaAggiornato;
        return r;
    }

    FunctionDB f(d, avanzamento);
    int passoCorrente = 0;
    QString errore;
    bool occupato = false;
    try {
        // The whole upgrade is one exclusive transaction, so no other workstation reads a
        // half-upgraded archive, and each step is a savepoint inside it with its version written
        // last: a step that fails is undone whole, and the steps before it are kept.
        d.begin(db::Database::TransactionMode::Exclusive);
    } catch (const db::DbError &e) {
        if (e.isBusy())
            return {Esito::Occupato, versione, versione, messaggioOccupato()};
        return fallito(versione, versione, ErroriDatabase::Testo(e));
    }
    // Runs `lavoro` as one step. `versioneFinale` moves only after the savepoint is released, so
    // it never names a step that was undone. The exception is thrown on, which ends the chain:
    // later steps must not run on a schema that lacks this one.
    auto passo = [&](int numero, const std::function<void()> &lavoro) {
        passoCorrente = numero;
        d.execute(QStringLiteral("SAVEPOINT passo"));
        try {
            lavoro();
            // Applied before the version is written and inside the savepoint, so a failure here
            // undoes the step as well.
            f.ApplicaCampiAggiunti();
            scriviVersione(d, numero);
            d.execute(QStringLiteral("RELEASE passo"));
            r.versioneFinale = numero;
        } catch (...) {
            // `f` is shared by all the steps, so it must not carry anything from the undone one.
            f.Dimentica();
            d.execute(QStringLiteral("ROLLBACK TO passo"));
            // ROLLBACK TO undoes the changes but leaves the savepoint open; the release closes it.
            d.execute(QStringLiteral("RELEASE passo"));
            throw;
        }
    };
    try {
        // The early break relies on the list being in ascending order. With an archive at 300, a
        // target of 310 and steps 300, 310 and 320, the first is skipped, the second runs and the
        // third ends the loop.
        for (const auto &p : PassiAggiornamento::PassiSchema()) {
            if (p.versione > versioneObiettivo)
                break;
            if (r.versioneFinale >= p.versione)
                continue;
            passo(p.versione, [&] {
                PassiAggiornamento::EseguiSchema(p, f);
                PassiAggiornamento::EseguiDati(p.versione, f);
            });
        }
        // What the current version adds after the last step: the fields that the subsystems use
        // and no step creates, and the indexes that lots, subjects and documents are looked up
        // by.
        if (versioneObiettivo == Archivi::VersioneCorrente)
            passo(Archivi::VersioneCorrente, [&] {
                r.note = CompletamentoSchema::Completa(f, SchemaArchivi::TabelleCampagna443(),
                                                       SchemaArchivi::Indici443(),
                                                       SchemaArchivi::IndiciDismessi443());
                // Dropped before the figures below are filled, so these triggers cannot act on
                // that work.
                r.note << TriggerEstranei::Togli(d);
                if (GiacenzeLotti::DaCompletare(d))
                    GiacenzeLotti::Completa(d);
                if (TotaliRegistroCTerzi::DaCompletare(d))
                    TotaliRegistroCTerzi::Completa(d);
            });
    } catch (const db::DbError &e) {
        // No return here: the steps already released still have to be committed below.
        occupato = e.isBusy();
        errore = Messaggi::conMotivo(QStringLiteral("passo %1").arg(passoCorrente),
                                     ErroriDatabase::Testo(e));
    } catch (const std::exception &e) {
        errore = Messaggi::conMotivo(QStringLiteral("passo %1").arg(passoCorrente),
                                     QString::fromUtf8(e.what()));
    }
    // Reached after a failed step too. If 310 succeeded and 320 failed, 320 has already been
    // rolled back to its savepoint, so this commit keeps 310 and the message below reports 310.
    try {
        d.commit();
    } catch (const db::DbError &e) {
        try {
            d.rollback();
        } catch (const db::DbError &) {
            // Already rolled back by the engine.
        }
        // Without the commit no step is kept, so the archive is back at the version it started
        // from.
        return fallito(versione, versione, ErroriDatabase::Testo(e));
    }
    if (occupato) {
        // `versioneFinale` still tells how far the committed steps got before the archive was
        // found busy.
        r.esito = Esito::Occupato;
        r.messaggio = messaggioOccupato();
        return r;
    }
    if (!errore.isEmpty())
        return fallito(versione, r.versioneFinale, errore);
    r.esito = Esito::Aggiornato;
    // An empty std::function throws when called, and the callback is optional.
    if (avanzamento)
        avanzamento(QStringLiteral("Gli archivi sono stati aggiornati alla versione %1")
                        .arg(r.versioneFinale));
    return r;
}

Risultato CompletaVersioneCorrente(db::Database &d,
                                   const std::vector<SchemaArchivi::DefTabella> &tabelle,
                                   const std::vector<SchemaArchivi::DefIndice> &indici,
                                   const Avanzamento &avanzamento, const QStringList &dismessi)
{
    const int versione = Archivi::VersioneCorrente;
    Risultato r{Esito::GiaAggiornato, versione, versione, {}};
    // These checks run outside a transaction, so opening an up-to-date archive does not need
    // exclusive use of it.
    try {
        // The usual case: a read of the schema, and nothing written.
        if (!CompletamentoSchema::DaCompletare(d, tabelle, indici, dismessi) &&
            !GiacenzeLotti::DaCompletare(d) && !TotaliRegistroCTerzi::DaCompletare(d) &&
            TriggerEstranei::Elenco(d).empty())
            return r;
        d.begin(db::Database::TransactionMode::Exclusive);
    } catch (const db::DbError &e) {
        if (e.isBusy())
            return {Esito::Occupato, versione, versione, messaggioOccupato()};
        return fallito(versione, versione, ErroriDatabase::Testo(e));
    }
    QString errore;
    bool occupato = false;
    try {
        FunctionDB f(d, avanzamento);
        r.note = CompletamentoSchema::Completa(f, tabelle, indici, dismessi);
        // No `passo` wraps the work here, so the added fields must be applied explicitly, before
        // the commit.
        f.ApplicaCampiAggiunti();
        // Triggers of the user's own that could write the running figures wrong (added through
        // the SQL console before it refused them): dropped, and the figures made anew.
        r.note << TriggerEstranei::Togli(d);
        // The lots' running figures, made and filled once where missing (an archive upgraded
        // from before them, or whose lots' table was made again).
        if (GiacenzeLotti::DaCompletare(d))
            GiacenzeLotti::Completa(d);
        // The register for third parties' archive totals, likewise.
        if (TotaliRegistroCTerzi::DaCompletare(d))
            TotaliRegistroCTerzi::Completa(d);
        d.commit();
        // Set only once the commit has succeeded, whether the work was on the schema, the triggers
        // or the figures.
        r.completato = true;
        return r;
    } catch (const db::DbError &e) {
        occupato = e.isBusy();
        errore = ErroriDatabase::Testo(e);
    } catch (const std::exception &e) {
        errore = QString::fromUtf8(e.what());
    }
    // There are no savepoints here: one failure undoes all of the completion, and the recorded
    // version, never written, stays the current one.
    try {
        d.rollback();
    } catch (const db::DbError &) {
        // Already rolled back by the engine.
    }
    if (occupato)
        return {Esito::Occupato, versione, versione, messaggioOccupato()};
    return fallito(versione, versione, errore);
}

Risultato AggiornaFrantoio(const QString &percorso, const Avanzamento &avanzamento,
                           int versioneObiettivo, int attesaMs)
{
    std::shared_ptr<db::Database> d;
    try {
        d = db::Database::open(percorso, db::Database::OpenMode::ReadWrite, attesaMs);
    } catch (const db::DbError &e) {
        if (e.isBusy())
            return {Esito::Occupato, 0, 0, messaggioOccupato()};
        if (nonEArchivio(e))
            return nonValido(percorso);
        return fallito(0, 0, ErroriDatabase::Testo(e));
    }
    try {
        // The value is discarded and read again by the other overload. SQLite may open a file
        // without looking at its contents, so this first read is what shows up a file that is no
        // archive, while the path given by the caller is at hand for the message.
        LeggiVersione(*d);
    } catch (const db::DbError &e) {
        if (e.isBusy())
            return {Esito::Occupato, 0, 0, messaggioOccupato()};
        if (nonEArchivio(e))
            return nonValido(percorso);
        return fallito(0, 0, ErroriDatabase::Testo(e));
    }
    return AggiornaFrantoio(*d, avanzamento, versioneObiettivo);
}

} // namespace AggiornamentoDB
