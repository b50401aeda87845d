/*
 * Serves two separate jobs: moving the date held in a text box, and keeping the table of
 * workstation aliases. For an alias, Scrivi checks the number and the length before touching the
 * database, then looks for a duplicate and writes within one transaction. The caller's row is
 * replaced only after the commit, so a refusal or an error leaves it as typed.
 */
#include "shell/ImpostazioniPostazione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "shell/Login.h"

namespace ModificaData {

std::optional<QDate> Leggi(const QString &testo)
{
    const QDate d = Formato::leggiData(testo);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QString> Sposta(const QString &testo, int giorni)
{
    const auto d = Leggi(testo);
    if (!d)
        return std::nullopt;
    // Calendar arithmetic carries over month and year ends: "31/12/2023" moved by 1 gives
    // "01/01/2024".
    return Formato::data(d->addDays(giorni));
}

} // namespace ModificaData

namespace AliasTerminali {

namespace {

// `campo` names the column at fault; it is empty when no single field is to blame, as for a row
// that is gone.
EsitoScheda rifiuto(const QString &messaggio, const QString &campo)
{
    EsitoScheda e;
    e.messaggio = messaggio;
    e.icona = Messaggi::Icona::Esclamazione;
    e.campo = campo;
    return e;
}

} // namespace

std::vector<Riga> Leggi(db::Database &base)
{
    std::vector<Riga> righe;
    // The rowid as second key gives rows with the same or no number a fixed order.
    db::Statement st = base.query(QStringLiteral(
        "SELECT rowid, NTerminale, Alias FROM Alias_Terminali ORDER BY NTerminale, rowid"));
    while (st.next())
        righe.push_back({st.value(0).toLongLong(), st.value(1), st.value(2)});
    return righe;
}

EsitoScheda Scrivi(db::Database &base, Riga &riga)
{
    const QString numeroTesto = FUNZIONI::TestoNonNullo(riga.numero);
    // The login takes the same numbers: digits only, greater than 0.
    const auto numero = Login::NumeroTerminale(numeroTesto);
    if (!numero)
        return rifiuto(QStringLiteral("Il numero del terminale \"%1\" non è valido: inserire un "
                                      "numero intero maggiore di zero.")
                           .arg(numeroTesto.trimmed()),
                       QStringLiteral("NTerminale"));
    QString alias = FUNZIONI::TestoNonNullo(riga.alias);
    // Exactly 50 is accepted. QString::size counts UTF-16 units, so a character outside the basic
    // plane counts as two.
    if (alias.size() > 50)
        return rifiuto(QStringLiteral("L'alias del terminale accetta al massimo 50 caratteri: il "
                                      "testo immesso ne ha %1. Accorciarlo e riprovare.")
                           .arg(alias.size()),
                       QStringLiteral("Alias"));
    EsitoScheda esito;
    try {
        db::Transaction tx(base);
        // Excluding the row's own rowid lets an alias be changed while its number stays the same.
        // Returning from inside this block leaves the transaction uncommitted.
        const QVariant altra = base.scalar(
            QStringLiteral("SELECT rowid FROM Alias_Terminali WHERE NTerminale = ? AND rowid <> ? "
                           "LIMIT 1"),
            {*numero, riga.rowid});
        if (!altra.isNull())
            return rifiuto(QStringLiteral("Il terminale %1 ha già un alias: ogni terminale ne ha "
                                          "uno solo.")
                               .arg(*numero),
                           QStringLiteral("NTerminale"));
        // An empty alias is stored as Null, not as empty text.
        const QVariant valoreAlias = alias.isEmpty() ? QVariant() : QVariant(alias);
        qint64 rowid = riga.rowid;
        if (rowid == 0) {
            base.execute(
                QStringLiteral("INSERT INTO Alias_Terminali (NTerminale, Alias) VALUES (?, ?)"),
                {*numero, valoreAlias});
            rowid = base.lastInsertRowId();
        } else if (base.execute(QStringLiteral("UPDATE Alias_Terminali SET NTerminale = ?, "
                                               "Alias = ? WHERE rowid = ?"),
                                {*numero, valoreAlias, rowid}) == 0) {
            // An update that changes no row means the rowid no longer exists, so the clerk is told
            // instead of seeing a false success.
            return rifiuto(QStringLiteral("L'alias del terminale non è più in archivio: è stato "
                                          "eliminato da un'altra postazione."),
                           {});
        }
        tx.commit();
        // Storing the new rowid here makes the next Scrivi of the same row an update; left at 0,
        // it would be taken as another new row.
        riga = {rowid, qint64(*numero), valoreAlias};
    } catch (const db::DbError &e) {
        esito.messaggio = e.message().isEmpty() ? QString::fromUtf8(e.what()) : e.message();
        esito.icona = Messaggi::Icona::Critico;
        return esito;
    }
    esito.ok = true;
    // The key returned is the terminal number, not the rowid.
    esito.chiave = riga.numero;
    return esito;
}

// A single statement, so no transaction is opened. The count of deleted rows is not read: a row
// already gone counts as deleted.
EsitoEliminazione Elimina(db::Database &base, qint64 rowid)
{
    EsitoEliminazione esito;
    try {
        base.execute(QStringLiteral("DELETE FROM Alias_Terminali WHERE rowid = ?"), {rowid});
    } catch (const db::DbError &e) {
        esito.messaggio = e.message().isEmpty() ? QString::fromUtf8(e.what()) : e.message();
        return esito;
    }
    esito.ok = true;
    return esito;
}

} // namespace AliasTerminali
