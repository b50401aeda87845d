/*
 * Reads, writes and deletes the rows of five small reference tables with one set of routines. What
 * differs between the tables is held as data: costruisci fills a Descrizione for each, and leggi,
 * scrivi and elimina build their SQL from it. Rows are followed by their rowid, where 0 means not
 * stored yet; a Riga read by leggi is handed back to scrivi or elimina, and scrivi brings it up to
 * date once the write is committed. Database errors while writing or deleting come back as a
 * result with a message, while those raised in leggi reach the caller.
 */
#include "registries/TabelleRiferimento.h"
#include "foundation/ErroriDatabase.h"

#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "foundation/upgrade/SchemaArchivi.h"
#include "registries/ElencoComuni.h"

#include <QStringList>
#include <stdexcept>

namespace TabelleRiferimento {

namespace {

// Table and field names cannot be bound as parameters, so they are quoted into the statement; the
// values are bound.
QString q(const QString &nome)
{
    return db::Database::quoteIdentifier(nome);
}

Riferimento riferimento(const char *tabella, const char *campo, const char *etichetta)
{
    Riferimento r;
    r.tabella = QString::fromUtf8(tabella);
    r.campo = QString::fromUtf8(campo);
    r.etichetta = QString::fromUtf8(etichetta);
    return r;
}

// The texts given as nome, chiave and campo go into SQL as they are, so they must match the
// archive's names. The headings are for display and for messages.
std::vector<Descrizione> costruisci()
{
    const auto colonna = [](const char *campo, const char *intestazione, bool modificabile = true) {
        return Colonna{QString::fromUtf8(campo), QString::fromUtf8(intestazione), modificabile};
    };
    std::vector<Descrizione> d(5);
    d[0].tabella = Tabella::Colture;
    d[0].nome = QStringLiteral("Colture");
    d[0].chiave = QStringLiteral("Codice");
    d[0].colonne = {colonna("Descrizione", "Descrizione")};
    d[0].riferimenti = {riferimento("Produttori", "CodColtura", "Produttori")};

    d[1].tabella = Tabella::Comuni;
    d[1].nome = QStringLiteral("Comuni");
    // No key is named for the towns: leggi reads NULL in its place, scrivi assigns no number and
    // elimina skips the check of references.
    d[1].colonne = {colonna("Descrizione", "COMUNE"), colonna("CodiceFiscale", "CODICE FISCALE"),
                    colonna("CAP", "CAP"), colonna("SiglaProv", "PROV."),
                    colonna("ISTAT", "ISTAT")};
    d[1].maiuscole = true;

    d[2].tabella = Tabella::Varieta;
    d[2].nome = QStringLiteral("Varieta");
    d[2].chiave = QStringLiteral("ID");
    // The ID is shown but cannot be edited, so scrivi leaves it out of the fields it takes from
    // the row and assigns it itself on insertion.
    d[2].colonne = {colonna("ID", "ID", false), colonna("Descrizione", "Descrizione")};
    d[2].riferimenti = {riferimento("Catasto", "IDVarieta", "Catasto")};

    d[3].tabella = Tabella::FormeAllevamento;
    d[3].nome = QStringLiteral("FormeAllevamento");
    d[3].chiave = QStringLiteral("ID");
    d[3].colonne = {colonna("Descrizione", "Descrizione")};
    d[3].riferimenti = {riferimento("Catasto", "IDFormaAllevamento", "Catasto")};

    // The four quality classes are the archive's own: only their descriptions change.
    d[4].tabella = Tabella::QualitaOlive;
    d[4].nome = QStringLiteral("QualitaOlive");
    d[4].chiave = QStringLiteral("ID");
    d[4].colonne = {colonna("ID", "ID", false), colonna("Descrizione", "Descrizione")};
    d[4].aggiunta = false;
    d[4].eliminazione = false;
    return d;
}

// The declared text size of a field (0 when it is not a text of limited size).
int dimensioneTesto(const QString &tabella, const QString &campo)
{
    for (const auto &t : SchemaArchivi::TabelleCampagna443()) {
        if (t.nome.compare(tabella, Qt::CaseInsensitive) != 0)
            continue;
        // A text field declared without a size counts as 255 characters. A field that is not text,
        // or is not found in the schema, gives 0, which scrivi takes as no limit.
        for (const auto &f : t.campi)
            if (f.name.compare(campo, Qt::CaseInsensitive) == 0)
                return f.type == db::FieldType::Text ? (f.size > 0 ? f.size : 255) : 0;
    }
    return 0;
}

EsitoScheda rifiuto(const QString &messaggio, Messaggi::Icona icona = Messaggi::Icona::Informazione)
{
    EsitoScheda esito;
    esito.messaggio = messaggio;
    esito.icona = icona;
    return esito;
}

QString testoErrore(const db::DbError &e)
{
    return ErroriDatabase::Registra(e, QStringLiteral("TabelleRiferimento"),
                                    QStringLiteral("scrivi"));
}

EsitoEliminazione eliminazioneRifiutata(const QString &messaggio)
{
    EsitoEliminazione esito;
    esito.messaggio = messaggio;
    return esito;
}

// The values as they are stored: capitals for the towns, Null for an empty text.
QVariantList valoriDaScrivere(const Descrizione &d, const QVariantList &valori)
{
    QVariantList risultato = valori;
    for (qsizetype i = 0; i < risultato.size(); ++i) {
        QVariant &v = risultato[i];
        // Numbers and values that are already Null pass through unchanged. A text of blanks is not
        // empty and is stored as it stands.
        if (v.typeId() != QMetaType::QString)
            continue;
        if (v.toString().isEmpty())
            v = QVariant();
        else if (d.maiuscole)
            v = v.toString().toUpper();
    }
    return risultato;
}

} // namespace

// The descriptions are built at the first call and kept until the program ends, so the returned
// reference can be held.
const Descrizione &descrizione(Tabella tabella)
{
    static const std::vector<Descrizione> descrizioni = costruisci();
    for (const auto &d : descrizioni)
        if (d.tabella == tabella)
            return d;
    throw std::invalid_argument("tabella di riferimento sconosciuta");
}

// The rowid and the key come first and the values start at position 2, so valori[i] belongs to
// d.colonne[i]. For Varieta the fields read are rowid, ID, ID and Descrizione: the ID appears once
// as key and once as a shown column.
std::vector<Riga> leggi(db::Database &db, const Descrizione &d)
{
    QStringList campi{QStringLiteral("rowid"),
                      d.chiave.isEmpty() ? QStringLiteral("NULL") : q(d.chiave)};
    for (const auto &c : d.colonne)
        campi << q(c.campo);
    auto s = db.query(QStringLiteral("SELECT ") + campi.join(QStringLiteral(", ")) +
                      QStringLiteral(" FROM ") + q(d.nome) + QStringLiteral(" ORDER BY rowid"));
    std::vector<Riga> righe;
    while (s.next()) {
        Riga r;
        r.rowid = s.value(0).toLongLong();
        r.chiave = s.value(1);
        for (int i = 0; i < int(d.colonne.size()); ++i)
            r.valori << s.value(i + 2);
        righe.push_back(std::move(r));
    }
    return righe;
}

// Inserts the row when its rowid is 0 and updates it otherwise. The caller's riga is changed only
// after the commit, so after a refusal or an error it still holds what the user typed and can be
// sent again.
EsitoScheda scrivi(db::Database &db, const Descrizione &d, Riga &riga)
{
    if (riga.rowid == 0 && !d.aggiunta)
        return rifiuto(QStringLiteral("In questa tabella non si possono aggiungere righe."));
    // Converted before the length check, so the check measures the text in the form that will be
    // stored.
    const QVariantList valori = valoriDaScrivere(d, riga.valori);
    QStringList campi;
    QVariantList parametri;
    for (int i = 0; i < int(d.colonne.size()); ++i) {
        const Colonna &c = d.colonne[size_t(i)];
        if (!c.modificabile)
            continue;
        // A value missing at the end of the row's list is written as Null, also over one already
        // stored.
        const QVariant v = i < valori.size() ? valori[i] : QVariant();
        const int massimo = dimensioneTesto(d.nome, c.campo);
        const int lunghezza = int(v.toString().size());
        if (massimo > 0 && lunghezza > massimo) {
            EsitoScheda esito =
                rifiuto(QStringLiteral("Il campo \"%1\" accetta al massimo %2 caratteri: il "
                                       "testo immesso ne ha %3. Accorciarlo e riprovare.")
                            .arg(c.intestazione)
                            .arg(massimo)
                            .arg(lunghezza));
            // Tells the caller which field was refused; the other refusals concern the row as a
            // whole.
            esito.campo = c.campo;
            return esito;
        }
        campi << q(c.campo);
        parametri << v;
    }

    QVariant chiave = riga.chiave;
    qint64 rowid = riga.rowid;
    try {
        // The write lock is taken at the start, before GetNuovoID picks a number, so another
        // workstation cannot store the same number in the meantime.
        db::Transaction tx(db, db::Database::TransactionMode::Immediate);
        if (rowid != 0) {
            // The assignments follow the order of parametri, and the rowid is bound last. For
            // Colture this gives, apart from the quoting, UPDATE Colture SET Descrizione = ? WHERE
            // rowid = ?.
            QStringList assegnazioni;
            for (const QString &c : campi)
                assegnazioni << c + QStringLiteral(" = ?");
            const int scritte = db.execute(
                QStringLiteral("UPDATE ") + q(d.nome) + QStringLiteral(" SET ") +
                    assegnazioni.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?"),
                parametri + QVariantList{rowid});
            // No row matched, so the row has gone since it was read. It is not inserted again; the
            // user is told that the changes were not stored.
            if (scritte == 0)
                return rifiuto(QStringLiteral("La riga non è più in archivio: è stata eliminata da "
                                              "un'altra postazione. Le modifiche non sono state "
                                              "registrate."),
                               Messaggi::Icona::Critico);
        } else {
            // Key and value are put at the front of both lists together, which keeps each field
            // lined up with its parameter.
            if (!d.chiave.isEmpty()) {
                chiave = DatabaseUtil::GetNuovoID(tx, d.nome, d.chiave);
                campi.prepend(q(d.chiave));
                parametri.prepend(chiave);
            }
            QStringList segnaposto;
            for (qsizetype i = 0; i < campi.size(); ++i)
                segnaposto << QStringLiteral("?");
            db.execute(QStringLiteral("INSERT INTO ") + q(d.nome) + QStringLiteral(" (") +
                           campi.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                           segnaposto.join(QStringLiteral(", ")) + QStringLiteral(")"),
                       parametri);
            // Read before any other insertion on this connection could replace it.
            rowid = db.lastInsertRowId();
        }
        tx.commit();
    } catch (const db::DbError &e) {
        return rifiuto(testoErrore(e), Messaggi::Icona::Critico);
    }

    // The row takes the values as stored, so towns come back in capitals and empty texts as Null.
    riga.rowid = rowid;
    riga.chiave = chiave;
    riga.valori = valori;
    // Where the key is also a shown column, as ID is in Varieta, its value in the list is replaced
    // by the assigned number; without this a new row would keep whatever the caller had put there.
    for (int i = 0; i < int(d.colonne.size()); ++i)
        if (d.colonne[size_t(i)].campo.compare(d.chiave, Qt::CaseInsensitive) == 0 &&
            i < riga.valori.size())
            riga.valori[i] = chiave;
    // The shared list of towns is dropped only after the commit, so that it is not filled again
    // from the rows as they were before.
    if (d.tabella == Tabella::Comuni)
        ElencoComuni::corrente().invalida();
    EsitoScheda esito;
    esito.ok = true;
    esito.chiave = chiave;
    return esito;
}

// Checks the references and deletes in one write transaction, so no other workstation can add a
// reference between the two steps.
EsitoEliminazione elimina(db::Database &db, const Descrizione &d, const Riga &riga)
{
    if (!d.eliminazione)
        return eliminazioneRifiutata(
            QStringLiteral("In questa tabella non si possono eliminare righe."));
    EsitoEliminazione esito;
    esito.ok = true;
    // A row that was never stored has nothing to delete in the archive and counts as deleted.
    if (riga.rowid == 0)
        return esito;
    try {
        db::Transaction tx(db, db::Database::TransactionMode::Immediate);
        if (!d.chiave.isEmpty() && !d.riferimenti.empty()) {
            // The key as stored now: another workstation may have changed the row.
            const QVariant chiave =
                db.scalar(QStringLiteral("SELECT ") + q(d.chiave) + QStringLiteral(" FROM ") +
                              q(d.nome) + QStringLiteral(" WHERE rowid = ?"),
                          {riga.rowid});
            // A Null means that the row has already gone or has no key, so there is no key to look
            // for in the other tables.
            if (!chiave.isNull()) {
                EsitoEliminazione controllo = ArchivioSchede(d.nome, d.chiave)
                                                  .controllaRiferimenti(db, chiave, d.riferimenti);
                // The refusal from controllaRiferimenti is passed on as it is, and the transaction
                // ends without a commit.
                if (!controllo.ok)
                    return controllo;
            }
        }
        // The number of deleted rows is not looked at: a row already removed by another
        // workstation gives the outcome the user asked for.
        db.execute(QStringLiteral("DELETE FROM ") + q(d.nome) + QStringLiteral(" WHERE rowid = ?"),
                   {riga.rowid});
        tx.commit();
    } catch (const db::DbError &e) {
        return eliminazioneRifiutata(testoErrore(e));
    }
    if (d.tabella == Tabella::Comuni)
        ElencoComuni::corrente().invalida();
    return esito;
}

} // namespace TabelleRiferimento
