/*
 * Translates between party codes such as "P12" and registry rows, builds the searches behind a
 * party list, and keeps the state of a box where a party is picked. The letter chooses the table
 * and the name column from fixed texts, while codes are bound as values. A row returned by
 * `elenco` goes to `StatoCasella::conferma`, and the code this leaves in the box can be read back
 * in full with `leggi`.
 */
#include "invoicing/PartiDocumento.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"
#include "foundation/schede/ArchivioSchede.h"

#include <QVariant>

namespace PartiDocumento {

namespace {

// The table of a registry letter; the names come from this list only.
QString tabella(QChar lettera)
{
    // The match is on capital letters. An unlisted letter gives an empty name, which
    // `letteraValida` takes as "no registry". A letter added here must also be considered in
    // `nome` and `statementi`, which treat anything but 'C' as having a surname and a name.
    switch (lettera.unicode()) {
    case 'P':
        return QStringLiteral("\"Produttori\"");
    case 'F':
        return QStringLiteral("\"Fornitori\"");
    case 'C':
        return QStringLiteral("\"Clienti Esterni\"");
    default:
        return {};
    }
}

// The name column of a registry: the surname and name of producers and suppliers, the company
// name of customers.
QString nome(QChar lettera)
{
    if (lettera == QLatin1Char('C'))
        return QStringLiteral("IFNULL(\"RagioneS\", '')");
    // In SQL a NULL joined with || makes the whole text NULL, so without IFNULL a row lacking one
    // of the two parts would lose the other as well.
    return QStringLiteral("IFNULL(\"Cognome\", '') || ' ' || IFNULL(\"Nome\", '')");
}

// The pieces of a list search, each beginning with a space so that it can follow `select`
// directly. The letter must be a valid one, since an unknown letter would leave FROM without a
// table; `interrogazione` checks it first.
StatementiRicerca statementi(QChar lettera)
{
    const bool cliente = lettera == QLatin1Char('C');
    StatementiRicerca s;
    s.select = QStringLiteral("SELECT \"Codice\", ") + nome(lettera) +
               QStringLiteral(" AS \"RagioneSN\" FROM ") + tabella(lettera);
    s.perNumero = QStringLiteral(" WHERE \"Codice\" = ? ORDER BY \"Codice\"");
    const QString ordine = cliente ? QStringLiteral(" ORDER BY \"RagioneS\"")
                                   : QStringLiteral(" ORDER BY \"Cognome\", \"Nome\"");
    // The LIKE clause stands between the column and the ordering, so the column name must come
    // last in the WHERE text.
    s.perTesto =
        (cliente ? QStringLiteral(" WHERE \"RagioneS\"") : QStringLiteral(" WHERE \"Cognome\"")) +
        QString::fromLatin1(FUNZIONI::ClausolaLike) + ordine;
    s.tutti = ordine;
    return s;
}

QString testo(db::Statement &st, const char *campo)
{
    return FUNZIONI::TestoNonNullo(st.value(QString::fromLatin1(campo)));
}

} // namespace

bool letteraValida(QChar lettera)
{
    return !tabella(lettera).isEmpty();
}

QString codiceParte(QChar lettera, qint64 codice)
{
    return QString(lettera) + QString::number(codice);
}

std::optional<CodiceLetto> leggiCodice(const QString &codiceParte)
{
    const QString c = codiceParte.trimmed();
    if (c.size() < 2 || !letteraValida(c.at(0)))
        return std::nullopt;
    bool ok = false;
    const qint64 n = c.mid(1).toLongLong(&ok);
    // `toLongLong` accepts a sign, so "P-3" and "P+3" would otherwise read as numbers. Leading
    // zeros pass: "P012" reads as P, 12.
    if (!ok || n < 0 || c.at(1) == QLatin1Char('+'))
        return std::nullopt;
    return CodiceLetto{c.at(0), n};
}

Interrogazione interrogazione(QChar lettera, const QString &testo)
{
    if (!letteraValida(lettera))
        return {};
    const StatementoRicerca s = ComponiRicerca(statementi(lettera), testo);
    return {s.sql, s.parametri};
}

std::vector<RigaElenco> elenco(db::Database &db, QChar lettera, const QString &testo)
{
    std::vector<RigaElenco> righe;
    const Interrogazione q = interrogazione(lettera, testo);
    // An unknown letter yields an empty statement, and so an empty list instead of a database
    // error.
    if (q.sql.isEmpty())
        return righe;
    db::Statement st = db.query(q.sql, q.valori);
    while (st.next())
        righe.push_back({st.value(QStringLiteral("Codice")).toLongLong(),
                         FUNZIONI::TestoNonNullo(st.value(QStringLiteral("RagioneSN")))});
    return righe;
}

std::optional<Parte> leggi(db::Database &db, const QString &codice)
{
    const auto c = leggiCodice(codice);
    if (!c)
        return std::nullopt;
    // The computed name has an alias of its own, distinct from the customers' "RagioneS" column
    // that * also brings in. The other fields are then read by column name, whatever their
    // position in each registry.
    db::Statement st = db.query(QStringLiteral("SELECT ") + nome(c->lettera) +
                                    QStringLiteral(" AS \"RagioneSN\", * FROM ") +
                                    tabella(c->lettera) + QStringLiteral(" WHERE \"Codice\" = ?"),
                                {c->codice});
    if (!st.next())
        return std::nullopt;
    Parte p;
    // Rebuilt from the parsed parts, so " P012 " comes back as "P12".
    p.codice = codiceParte(c->lettera, c->codice);
    p.ragioneS = testo(st, "RagioneSN");
    p.indirizzo = testo(st, "Indirizzo");
    p.cap = testo(st, "Cap");
    p.citta = testo(st, "Citta");
    p.prov = testo(st, "Prov");
    p.piva = testo(st, "PIVA");
    p.cf = testo(st, "CF");
    return p;
}

QString testoConfermato(qint64 codice, const QString &ragioneS)
{
    return QString::number(codice) + QStringLiteral(" - ") + ragioneS;
}

StatoCasella::Esito StatoCasella::conferma(Modo modo, const std::optional<RigaElenco> &riga,
                                           const QString &altraParte)
{
    // Enter and a double click need only a current row; leaving the box also needs `tocca` to have
    // been called since `entra` or the last outcome that cleared the flag.
    const bool scelta = riga && (modo != Modo::Uscita || m_toccata);
    if (!scelta)
        return Esito::Invariata;
    // The row carries no letter: it is taken from the box, so `setLettera` must match the registry
    // the list was read from.
    const QString codice = codiceParte(m_lettera, riga->codice);
    if (!altraParte.isEmpty() && codice.compare(altraParte, Qt::CaseInsensitive) == 0) {
        // Sender and addressee must differ: the box is emptied and waits for another pick;
        // the last accepted addressee stays in the document.
        m_toccata = false;
        return Esito::Rifiutata;
    }
    m_codice = codice;
    m_testo = testoConfermato(riga->codice, riga->ragioneS);
    // Clearing the flag makes a later exit without typing or moving count as mere passing through.
    m_toccata = false;
    return Esito::Confermata;
}

void StatoCasella::ripristina(const QString &codice, const std::optional<QString> &ragioneS)
{
    m_codice = codice;
    m_toccata = false;
    const auto c = leggiCodice(codice);
    // The box follows the registry of the stored party; an unreadable code leaves the letter as it
    // was.
    if (c)
        m_lettera = c->lettera;
    const qint64 n = c ? c->codice : 0;
    // For "P12" the box shows "12 - " and the name, or "12" without a name. An unreadable code
    // without a name shows nothing.
    m_testo = ragioneS ? testoConfermato(n, *ragioneS) : (c ? QString::number(n) : QString());
}

} // namespace PartiDocumento
