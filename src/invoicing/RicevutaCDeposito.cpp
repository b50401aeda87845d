/*
 * Reads, stores and prints the custody oil receipt of a lot, whose number and quantity live in the
 * lot's own row of `Movimenti`. `salva` and `provaSalva` run the same steps in one transaction and
 * differ only in whether it is committed. The print takes number and quantity as the texts passed
 * in and reads the rest from the lot and its producer, so it does not depend on a store having
 * been made.
 */
#include "invoicing/RicevutaCDeposito.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "lots/NumeriCDeposito.h"
#include "tanks/ElencoPosture.h"

#include <QDate>
#include <QVariant>
#include <cmath>
#include <vector>

namespace RicevutaCDeposito {

// Nothing means that the lot itself is missing, which is why `memorizza` can use this as its
// existence check.
std::optional<Ricevuta> leggi(db::Database &db, qint64 nMovimento)
{
    db::Statement st = db.query(QStringLiteral("SELECT \"NBollettaCDeposito\", "
                                               "\"QuantitaBollettaCDeposito\" FROM \"Movimenti\" "
                                               "WHERE \"NMovimento\" = ?"),
                                {nMovimento});
    if (!st.next())
        return std::nullopt;
    return Ricevuta{nMovimento, static_cast<qint32>(FUNZIONI::ValoreNumerico(st.value(0))),
                    FUNZIONI::ValoreNumerico(st.value(1))};
}

namespace {

// The store of salva, committed only when `scrivi`: without it the transaction is rolled back
// and the answer says what a store would do now.
Esito memorizza(db::Database &db, qint64 nMovimento, const QString &numero, const QString &quantita,
                bool scrivi)
{
    Esito e;
    // A blank number counts as 0, which stands for no receipt.
    const auto n =
        numero.trimmed().isEmpty() ? std::optional<double>(0) : Formato::leggiNumero(numero);
    // A whole number above the maximum gets the numbering's own range message. This comes before
    // the general check, which would let it through, and before the conversion to int further
    // down, which needs a value within range.
    if (n && std::floor(*n) == *n && *n > double(Progressivi::NumeroMassimo)) {
        e.errore = Progressivi::controllaIntervallo(*n);
        return e;
    }
    // Refuses unreadable text, negative numbers and fractions such as 12.5; from here on the
    // number is whole and within the maximum.
    if (!n || *n < 0 || std::floor(*n) != *n) {
        e.errore = QStringLiteral("Il numero della ricevuta non è valido: ") + numero;
        return e;
    }
    const auto q =
        quantita.trimmed().isEmpty() ? std::optional<double>(0) : Formato::leggiNumero(quantita);
    if (!q) {
        e.errore = QStringLiteral("La quantità della ricevuta non è un numero: ") + quantita;
        return e;
    }
    // An immediate transaction takes SQLite's write lock at once, so no other connection can
    // change the lots or the numbers between the reading of the accounts, the assignment and the
    // final check. Each return before the commit undoes what was written.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    if (!leggi(db, nMovimento)) {
        e.errore = QStringLiteral("Il lotto %1 non è in archivio.").arg(nMovimento);
        return e;
    }
    // The receipt's quantity is the custody oil the lot put in its tank; the custody drawn is
    // counted from the tank it is drawn from. Where those differ, a lower quantity takes oil out
    // of the first tank, which the mill may have sold or moved meanwhile.
    const auto prima = ElencoPosture::LeggiConti(
        db, ElencoPosture::PostureDellaRiga(db,
                                            QStringLiteral("SELECT IDPostura, IDPosturaScarico "
                                                           "FROM Movimenti WHERE NMovimento = ?"),
                                            {nMovimento}));
    // The number stored and reported is the one `Assegna` returns, not the one typed. With 0 no
    // number is asked for.
    const int numeroFinale =
        *n > 0 ? NumeriCDeposito::Assegna(tx, static_cast<int>(*n), nMovimento) : 0;
    // A quantity has no meaning without a receipt: a blank number with quantity 50 stores 0 and 0.
    const double quantitaFinale = numeroFinale > 0 ? *q : 0.0;
    db.execute(QStringLiteral("UPDATE \"Movimenti\" SET \"NBollettaCDeposito\" = ?, "
                              "\"QuantitaBollettaCDeposito\" = ? WHERE \"NMovimento\" = ?"),
               {numeroFinale, quantitaFinale, nMovimento});
    // The tanks are checked after the update but still inside the transaction, against the
    // accounts read before it. On an error the return leaves the transaction uncommitted, so both
    // the assigned number and the new quantity are undone.
    e.errore = ElencoPosture::ControllaDopo(db, prima, true);
    if (!e.errore.isEmpty())
        return e;
    if (scrivi)
        tx.commit();
    e.ricevuta = {nMovimento, numeroFinale, quantitaFinale};
    return e;
}

} // namespace

Esito salva(db::Database &db, qint64 nMovimento, const QString &numero, const QString &quantita)
{
    return memorizza(db, nMovimento, numero, quantita, true);
}

// Runs the whole store, update included, and then rolls it back, so it needs the write lock just
// as `salva` does. An empty text means the store would be accepted at this moment; another change
// to the archive can alter the answer before `salva` is called.
QString provaSalva(db::Database &db, qint64 nMovimento, const QString &numero,
                   const QString &quantita)
{
    return memorizza(db, nMovimento, numero, quantita, false).errore;
}

} // namespace RicevutaCDeposito

namespace RicevutaCDeposito {

namespace {

// Any nonzero value counts as set, so flags stored as 1 and as -1 read alike.
bool vero(const QVariant &v)
{
    return FUNZIONI::ValoreNumerico(v) != 0;
}

} // namespace

std::optional<Stampa::ProduttoreRicevuta> produttore(db::Database &db, qint64 codice)
{
    db::Statement st = db.query(
        QStringLiteral("SELECT \"Cognome\", \"Nome\", \"DataNascita\", \"Citta\", \"Cap\", "
                       "\"Prov\", \"CF\", \"PIVA\" FROM \"Produttori\" WHERE \"Codice\" = ?"),
        {codice});
    if (!st.next())
        return std::nullopt;
    const auto t = [&st](int i) {
        return FUNZIONI::TestoNonNullo(st.value(i));
    };
    // The values are matched to the fields by position, so the SELECT, these indexes and the order
    // of the structure's fields must change together. The birth date is cut to its date part
    // before it is formatted.
    return Stampa::ProduttoreRicevuta{t(0) + QLatin1Char(' ') + t(1),
                                      Formato::data(QDate::fromString(t(2).left(10), Qt::ISODate)),
                                      t(3),
                                      t(4),
                                      t(5),
                                      t(6),
                                      t(7)};
}

// Gathers the receipt for printing without writing anything. Number and quantity are used exactly
// as passed, with none of the checks that `salva` makes.
std::optional<Stampa::RicevutaCDeposito>
testoFinestra(db::Database &db, qint64 nMovimento, const QString &numero, const QString &quantita)
{
    db::Statement st = db.query(
        QStringLiteral("SELECT \"Data Molitura\", \"ClienteID\", \"TipoOlioDesc\", "
                       "\"IDPostura\", \"BIO\", \"MolituraFreddo\", \"PSF\" FROM \"Movimenti\" "
                       "WHERE \"NMovimento\" = ?"),
        {nMovimento});
    if (!st.next())
        return std::nullopt;
    Stampa::RicevutaCDeposito r;
    r.variante = Stampa::RicevutaCDeposito::Variante::Archivio;
    r.numero = numero;
    r.quantita = quantita;
    r.data = Formato::data(
        QDate::fromString(FUNZIONI::TestoNonNullo(st.value(0)).left(10), Qt::ISODate));
    r.tipoOlio = FUNZIONI::TestoNonNullo(st.value(2));
    r.idPostura = static_cast<long long>(FUNZIONI::ValoreNumerico(st.value(3)));
    r.biologico = vero(st.value(4));
    r.molituraFreddo = vero(st.value(5));
    r.primaSpremitura = vero(st.value(6));
    // `ClienteID` holds the producer's code. When the registry has no such producer the field
    // stays empty and the receipt is still produced.
    r.produttore = produttore(db, static_cast<qint64>(FUNZIONI::ValoreNumerico(st.value(1))));
    return r;
}

bool stampaFinestra(db::Database &db, qint64 nMovimento, const QString &numero,
                    const QString &quantita)
{
    const auto r = testoFinestra(db, nMovimento, numero, quantita);
    if (!r)
        return false;
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(Stampa::CodiceRicevutaCDeposito);
    // These two override whatever the print code's settings hold, so they must follow
    // `ImpostaStampa`: this receipt goes out as text and without a preview.
    imp.TipoStampa = QStringLiteral("TESTO");
    imp.ModoAnteprima = false;
    return Stampa::StampaRicevutaCDeposito(*r, imp);
}

} // namespace RicevutaCDeposito
