/*
 * Finds a document by number or date and reads the code lists offered as search criteria. A simple
 * search has two stages: the table and field names are matched against the schema and quoted into
 * a pair of statements, then one of the pair runs with the typed text parsed and bound. Unknown
 * names throw, while unreadable text or an empty result comes back as a message in Esito. A caller
 * that keeps the Verificata can search repeatedly without consulting the schema again.
 */
#include "foundation/RicercaArchivi.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"

#include <QDate>
#include <cmath>
#include <stdexcept>

namespace RicercaArchivi {

namespace {

// The field as the table spells it; throws when the table has none of that name.
QString campo(db::Database &db, const QString &tabella, const QString &nome)
{
    for (const auto &f : db::Schema::fields(db, tabella))
        if (f.name.compare(nome, Qt::CaseInsensitive) == 0)
            return f.name;
    throw std::invalid_argument(QStringLiteral("Ricerca: la tabella %1 non ha il campo \"%2\".")
                                    .arg(tabella, nome)
                                    .toStdString());
}

struct Nomi
{
    QString tabella, numero, data;
};

Nomi nomi(db::Database &db, const Origine &o)
{
    const QString tabella = db::Schema::actualTableName(db, o.Tabella);
    // The requested name is tested for blanks too, so an origin left empty is refused whatever the
    // lookup answers.
    if (tabella.isEmpty() || o.Tabella.trimmed().isEmpty())
        throw std::invalid_argument(
            QStringLiteral("Ricerca: la tabella \"%1\" non è nell'archivio.")
                .arg(o.Tabella)
                .toStdString());
    // The braces evaluate in order: when both fields are missing, the message names the numeric
    // one.
    return {tabella, campo(db, tabella, o.CampoRicercaNumerico),
            campo(db, tabella, o.CampoRicercaData)};
}

} // namespace

Verificata VerificaOrigine(db::Database &db, const Origine &origine)
{
    const Nomi n = nomi(db, origine);
    const QString tabella = db::Database::quoteIdentifier(n.tabella);
    const QString numero = db::Database::quoteIdentifier(n.numero);
    const QString data = db::Database::quoteIdentifier(n.data);
    // Both names go in through one arg() call, so a name that itself holds "%2" is not taken for a
    // placeholder.
    const QString testa = QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(numero, tabella);
    // By date, a range: the day whole, whether the field keeps a time or not, by its index. Of
    // several rows the first in the table's own order is the one found, as with a plain scan.
    return {testa + numero + QStringLiteral(" = ? ORDER BY rowid LIMIT 1"),
            testa + data + QStringLiteral(" >= ? AND ") + data +
                QStringLiteral(" < ? ORDER BY rowid LIMIT 1")};
}

Esito Trova(db::Database &db, const Verificata &ricerca, Modo modo, const QString &testo)
{
    QVariantList valori;
    if (modo == Modo::Numerico) {
        const std::optional<double> valore = Formato::leggiNumero(testo);
        if (!valore)
            return {std::nullopt, QStringLiteral("Valore non valido")};
        // Whole values are bound as integers: 7.0 becomes 7, while 7.5 stays a double. The limit
        // keeps the cast within the range where a double holds every integer exactly, far from
        // overflowing qlonglong.
        if (*valore == std::trunc(*valore) && std::fabs(*valore) < 9.0e15)
            valori << qlonglong(*valore);
        else
            valori << *valore;
    } else {
        const QDate giorno = Formato::leggiData(testo);
        if (!giorno.isValid())
            return {std::nullopt, QStringLiteral("data non valido")};
        // The order matches the two placeholders of perData. For 31/12/2023 the bounds are
        // "2023-12-31" and "2024-01-01", so a stored "2023-12-31 10:30" sorts between them as
        // text.
        valori << giorno.toString(Qt::ISODate) << giorno.addDays(1).toString(Qt::ISODate);
    }
    db::Statement st =
        db.query(modo == Modo::Numerico ? ricerca.perNumero : ricerca.perData, valori);
    if (!st.next())
        return {std::nullopt, QStringLiteral("Nessun documento trovato")};
    // A row whose number field is null still counts as found: numero is then set and holds a null
    // QVariant.
    return {st.value(0), {}};
}

Esito Trova(db::Database &db, const Origine &origine, Modo modo, const QString &testo)
{
    return Trova(db, VerificaOrigine(db, origine), modo, testo);
}

// An accepted number or date is passed on as typed, not normalised; the three codes go through
// unchecked.
Criteri Conferma(const QString &numero, const QString &data, const QString &codiceProduttore,
                 const QString &codiceCliente, const QString &codiceSansificio)
{
    Criteri c;
    c.Numero = FUNZIONI::CampoValido(numero, -1) ? numero : QString();
    c.Data = FUNZIONI::DataValida(data) ? data : QString();
    c.CodiceProduttore = codiceProduttore;
    c.CodiceCliente = codiceCliente;
    c.CodiceSansificio = codiceSansificio;
    return c;
}

namespace {

// Columns are read by position, so each query must select the code, the shown text and the second
// column in that order.
std::vector<Voce> voci(db::Database &db, const QString &sql, bool secondoData)
{
    std::vector<Voce> out;
    db::Statement st = db.query(sql);
    while (st.next()) {
        const QVariant secondo = st.value(2);
        // Ten characters keep just the date: "1970-05-02 00:00:00" is read as "1970-05-02".
        out.push_back({st.value(0), FUNZIONI::TestoNonNullo(st.value(1)),
                       secondoData ? Formato::data(QDate::fromString(secondo.toString().left(10),
                                                                     Qt::ISODate))
                                   : FUNZIONI::TestoNonNullo(secondo)});
    }
    return out;
}

} // namespace

std::vector<Voce> Produttori(db::Database &db)
{
    // In SQL, joining with NULL gives NULL, so both name parts are guarded: a missing Nome leaves
    // the surname followed by a blank.
    return voci(db,
                QStringLiteral("SELECT Codice, IFNULL(Cognome, '') || CASE WHEN Nome IS NULL "
                               "THEN ' ' ELSE ' ' || Nome END AS Denominazione, DataNascita "
                               "FROM Produttori"),
                true);
}

std::vector<Voce> ClientiEsterni(db::Database &db)
{
    return voci(db, QStringLiteral("SELECT Codice, RagioneS, PIVA FROM \"Clienti Esterni\""),
                false);
}

std::vector<Voce> Sansifici(db::Database &db)
{
    return voci(db, QStringLiteral("SELECT Codice, RagioneS, PIVA FROM Sansifici"), false);
}

} // namespace RicercaArchivi
