/*
 * Reads stored milling invoices back into the model that prints them, and corrects or deletes them
 * while keeping their number series and lots in step. A list of ids in date and number order
 * serves as the position map: the search returns an index into it, and the range reprint counts
 * along the same order. Printing, correction and deletion all rest on what leggi returns, so a
 * change to its mapping reaches all three. Correction and deletion read the row inside their
 * immediate transaction, because the numbering needs the date and number held before the change.
 */
#include "invoicing/ArchivioFattureMolitura.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "invoicing/FatturazioneMoliture.h"
#include "invoicing/LettureFattura.h"

#include <QDate>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace ArchivioFattureMolitura {

namespace {

// Takes the first ten characters, so "2024-11-05T08:30:00" and "2024-11-05" give the same day;
// null gives an invalid date.
QDate dataDa(const QVariant &v)
{
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// The upper bound is tested before the cast because a larger double does not fit qint32. 12.5 is
// refused, as its floor is 12, and so are 0 and unreadable text.
std::optional<qint32> interoPositivo(const QString &testo)
{
    const auto n = Formato::leggiNumero(testo);
    if (!n || *n < 1 || std::floor(*n) != *n || *n > 2147483647.0)
        return std::nullopt;
    return static_cast<qint32>(*n);
}

} // namespace

std::vector<qint64> elenco(db::Database &db)
{
    std::vector<qint64> ids;
    db::Statement st = db.query(
        QStringLiteral("SELECT \"ID\" FROM \"FattureMolitura\" ORDER BY \"Data\", \"NFattura\""));
    while (st.next())
        ids.push_back(st.value(0).toLongLong());
    return ids;
}

QString lista()
{
    // The left join keeps an invoice whose producer is gone, and COALESCE keeps a single missing
    // name from turning the whole joined text into NULL.
    return QStringLiteral(
        "SELECT f.\"NFattura\", f.\"Data\", COALESCE(p.\"Cognome\", '') || ' ' || "
        "COALESCE(p.\"Nome\", '') AS \"Produttore\", f.\"TotImponibile\", f.\"TotIVA\", "
        "f.\"TotDoc\" FROM \"FattureMolitura\" f LEFT JOIN \"Produttori\" p ON p.\"Codice\" = "
        "f.\"ProduttoreID\" ORDER BY f.\"Data\", f.\"NFattura\"");
}

std::optional<int> cerca(db::Database &db, const std::vector<qint64> &elenco, int corrente,
                         const Ricerca &r)
{
    QString sql = QStringLiteral("SELECT \"ID\" FROM \"FattureMolitura\" WHERE 1 = 1");
    QVariantList valori;
    const auto numero = [](const QString &testo) -> QVariant {
        // A text that is not a number binds as itself and so matches no number.
        const auto n = Formato::leggiNumero(testo.trimmed());
        return n ? QVariant(*n) : QVariant(testo);
    };
    if (!r.numero.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND \"NFattura\" = ?");
        valori << numero(r.numero);
    }
    if (!r.data.trimmed().isEmpty()) {
        const QDate d = Formato::leggiData(r.data.trimmed());
        if (!d.isValid())
            return std::nullopt;
        sql += QStringLiteral(" AND \"Data\" >= ? AND \"Data\" < ?");
        valori << d << d.addDays(1);
    }
    if (!r.produttore.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND \"ProduttoreID\" = ?");
        valori << numero(r.produttore);
    }
    // The query says which invoices match; their position comes from the caller's list. An invoice
    // deleted since that list was read is therefore skipped, and one added since is not found.
    std::unordered_set<qint64> trovate;
    db::Statement st = db.query(sql, valori);
    while (st.next())
        trovate.insert(st.value(0).toLongLong());
    const int quante = static_cast<int>(elenco.size());
    // With five invoices and corrente 2, positions 3 and 4 are tried first, then the loop below
    // starts again from 0. A corrente of -1 starts at the top.
    for (int i = std::max(0, corrente + 1); i < quante; ++i)
        if (trovate.count(elenco[static_cast<std::size_t>(i)]))
            return i;
    // This pass covers the whole list, the current position included, so a sole match that is
    // already current is returned again.
    for (int i = 0; i < quante; ++i)
        if (trovate.count(elenco[static_cast<std::size_t>(i)]))
            return i;
    return std::nullopt;
}

std::optional<Memorizzata> leggi(db::Database &db, qint64 id)
{
    db::Statement st =
        db.query(QStringLiteral("SELECT * FROM \"FattureMolitura\" WHERE \"ID\" = ?"), {id});
    if (!st.next())
        return std::nullopt;
    auto testo = [&st](const QString &campo) {
        return FUNZIONI::TestoNonNullo(st.value(campo));
    };
    Memorizzata m;
    m.id = id;
    FatturaMolitura::Fattura &f = m.fattura;
    f.numero = static_cast<qint32>(st.value(QStringLiteral("NFattura")).toLongLong());
    f.data = dataDa(st.value(QStringLiteral("Data")));
    f.produttoreId = st.value(QStringLiteral("ProduttoreID")).toLongLong();
    f.rigaDescrittiva = testo(QStringLiteral("Riga_Descrittiva"));
    // Columns are numbered from 1 and righe from 0. A null quantity marks the row as absent, which
    // a stored 0 does not.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        const QVariant q = st.value(QStringLiteral("Quantita") + n);
        FatturaMolitura::Riga &r = f.righe[i];
        r.presente = !q.isNull();
        r.quantita = FUNZIONI::ValoreNumerico(q);
        r.descrizione = testo(QStringLiteral("Descrizione") + n);
        r.prezzoU = FUNZIONI::ValoreNumerico(st.value(QStringLiteral("PrezzoU") + n));
        r.aliquota = FUNZIONI::ValoreNumerico(st.value(QStringLiteral("Aliquota") + n));
    }
    f.descrizione5 = testo(QStringLiteral("Descrizione5"));
    f.descrizione6 = testo(QStringLiteral("Descrizione6"));
    f.descrizione9 = testo(QStringLiteral("Descrizione9"));
    f.descrizione10 = testo(QStringLiteral("Descrizione10"));
    f.descrizione11 = testo(QStringLiteral("Descrizione11"));
    f.note = testo(QStringLiteral("Note"));
    // A per-lot invoice keeps its season line in the notes, which it never printed there.
    f.annotazioni = f.note == f.descrizione5 ? QString() : f.note;
    f.certificazioni = true;
    m.produttore = LettureFattura::produttore(db, f.produttoreId);
    return m;
}

DocumentoStampa documento(db::Database &db, const Memorizzata &m, const QString &serie)
{
    // A producer missing from the registry prints as an empty Produttore rather than stopping the
    // reprint.
    return FatturaMolitura::documento(m.fattura, InfoFrantoio::leggi(db),
                                      m.produttore.value_or(FatturaMolitura::Produttore{}), serie);
}

QString correggi(db::Database &db, const Correzione &c)
{
    const QDate data = Formato::leggiData(c.data);
    if (!data.isValid())
        return QStringLiteral("La data della fattura non è valida.");
    const auto numero = interoPositivo(c.numero);
    if (!numero)
        return QStringLiteral(
            "Il numero della fattura deve essere un numero intero maggiore di 0.");
    const auto produttore = Formato::leggiNumero(c.produttore);
    if (!produttore || !LettureFattura::produttore(db, static_cast<qint64>(*produttore)))
        return QStringLiteral("Il produttore %1 non è in archivio.").arg(c.produttore.trimmed());
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    // Read by id inside the transaction, so the old date and number handed to the numbering are
    // the ones stored at this moment.
    const auto m = leggi(db, c.id);
    if (!m)
        return QStringLiteral("La fattura non è più in archivio.");
    Memorizzata nuova = *m;
    nuova.fattura.numero = *numero;
    nuova.fattura.data = data;
    nuova.fattura.produttoreId = static_cast<qint64>(*produttore);
    // The totals are worked out again from the stored rows and written with the other fields, even
    // when only the date changes.
    const FatturaMolitura::Totali t = FatturaMolitura::totali(nuova.fattura);
    // The numbering gets the old and new date and number together and calls the lambda to write
    // the row, which stores the n passed in. A refusal returns before the commit.
    const Progressivi::Esito e = Progressivi::correggi(
        db, FatturazioneMoliture::serie(db),
        {m->fattura.data, m->fattura.numero, data, *numero, c.vuotoAmmesso}, [&](qint32 n) {
            db.execute(
                QStringLiteral("UPDATE \"FattureMolitura\" SET \"NFattura\" = ?, \"Data\" "
                               "= ?, \"ProduttoreID\" = ?, \"TotImponibile\" = ?, "
                               "\"TotIVA\" = ?, \"TotDoc\" = ? WHERE \"ID\" = ?"),
                {n, data, nuova.fattura.produttoreId, t.imponibile, t.iva, t.documento, c.id});
        });
    if (!e.memorizzato())
        return e.messaggio();
    tx.commit();
    return {};
}

void elimina(db::Database &db, qint64 id)
{
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    // Read before the delete for the date and number that libera needs afterwards; an id no longer
    // stored ends the call with nothing changed.
    const auto m = leggi(db, id);
    if (!m)
        return;
    // The lots it charged are charged by no document any more: they name it no longer and go
    // back to the lots still to invoice, as the cancellation of a day's invoices leaves them.
    db.execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'NO', "
                              "\"IDFatturaMolitura\" = NULL WHERE \"IDFatturaMolitura\" = ?"),
               {id});
    db.execute(QStringLiteral("DELETE FROM \"FattureMolitura\" WHERE \"ID\" = ?"), {id});
    Progressivi::libera(db, FatturazioneMoliture::serie(db), m->fattura.data, m->fattura.numero);
    tx.commit();
}

Intervallo intervallo(const std::vector<qint32> &numeri, const QString &finale)
{
    Intervallo r;
    const auto n = Formato::leggiNumero(finale);
    // The empty check has to come before front(), which is undefined on an empty vector.
    if (!n || std::floor(*n) != *n || numeri.empty() || *n < numeri.front()) {
        r.errore = QStringLiteral("Numero Fattura Finale non valido!");
        return r;
    }
    // For {5, 6, 8} a final number of 7 gives 2 and a final number of 8 gives 3: the final number
    // itself need not exist.
    for (qint32 numero : numeri) {
        if (numero > *n)
            break;
        ++r.quante;
        // The list runs by date first, so numbers can start again from 1. For {98, 99, 1} and 99
        // this stop gives 2; without it the 1 would be counted too.
        if (numero == *n)
            break;
    }
    return r;
}

} // namespace ArchivioFattureMolitura
