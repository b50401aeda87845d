/*
 * Handles a producer's oil sale invoices from the boxes of the entry window to the archive table
 * and the printer. Amounts and numbers arrive as texts and are read by the small helpers at the
 * top, which the checks, the totals and the insert share. Storing runs the checks first, then
 * computes the totals and inserts the row inside the numbering's callback, so the row carries the
 * number finally assigned. Storing, proposing and deleting all build the same series from the
 * producer's code, which ties a row to the number it holds. Printing works from texts handed in by
 * the caller, not from the stored row.
 */
#include "invoicing/DocProduttori.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaFattura.h"
#include "printing/StampaFattureVendita.h"

#include <cmath>
#include <utility>

namespace DocProduttori {

namespace {

const Progressivi::TabellaSerie &tabella()
{
    static const Progressivi::TabellaSerie t{QStringLiteral("MovScProduttori"),
                                             QStringLiteral("NDOC"),
                                             QStringLiteral("DataDoc"),
                                             QStringLiteral("Fattura di vendita olio"),
                                             {},
                                             {},
                                             {}};
    return t;
}

// The sender code is bound as text in the insert, the series filter and the lookups alike, so rows
// are searched for in the same form in which they were written.
QString codiceTesto(qint64 codice)
{
    return QString::number(codice);
}

// Unreadable text counts as 0 here, so totals can be computed from half-filled lines; refusing bad
// text is left to Controllo.
double valore(const QString &testo)
{
    return Formato::leggiNumero(testo).value_or(0.0);
}

// Text that does not read as a number becomes NULL rather than 0, which keeps an empty box
// distinct from a typed zero. ListaDocumenti relies on that difference for the first quantity.
QVariant numeroOpzionale(const QString &testo)
{
    const auto v = Formato::leggiNumero(testo);
    return v ? QVariant(*v) : QVariant();
}

QVariant testoOpzionale(const QString &testo)
{
    return testo.isEmpty() ? QVariant() : QVariant(testo);
}

// The unrounded taxable and VAT sums of the lines.
std::pair<double, double> somme(const RigheFattura &righe)
{
    double imponibile = 0;
    double iva = 0;
    for (const Riga &r : righe) {
        // The amount stays unrounded and only the rate is rounded, so rounding happens once, on
        // the sums. Quantity 10, price 5.5 and rate 4 add 55 to the taxable sum and 2.2 to the
        // VAT.
        const double importo = valore(r.quantita) * valore(r.prezzo);
        imponibile += importo;
        iva += importo * Formato::arrotonda(valore(r.aliquota), 2) / 100.0;
    }
    return {imponibile, iva};
}

std::optional<qint32> numeroIntero(const QString &testo)
{
    const auto n = Formato::leggiNumero(testo);
    // The upper bound is tested before the cast below, because converting a double outside the
    // range of the integer type is undefined. 12.5 fails the comparison with its truncated value,
    // 0.5 fails the lower bound.
    if (!n || *n < 1 || *n != std::trunc(*n) || *n > 2147483647.0)
        return std::nullopt;
    return qint32(*n);
}

} // namespace

Progressivi::Serie serie(qint64 codProduttore)
{
    return Progressivi::serieValoriFissi(
        tabella(), {{QStringLiteral("CodMittente"), codiceTesto(codProduttore)}});
}

qint32 PropostaNumero(db::Database &db, qint64 codProduttore)
{
    return Progressivi::proponi(db, serie(codProduttore));
}

QString NomeProduttore(db::Database &db, qint64 codProduttore)
{
    db::Statement s = db.query(
        QStringLiteral("SELECT Cognome, Nome FROM Produttori WHERE Codice = ?"), {codProduttore});
    if (!s.next())
        return {};
    // A producer who is found gives at least the separating space, so an empty result means that
    // no row has this code.
    return FUNZIONI::TestoNonNullo(s.value(0)) + QLatin1Char(' ') +
           FUNZIONI::TestoNonNullo(s.value(1));
}

std::optional<Cliente> LeggiCliente(db::Database &db, qint64 codice)
{
    db::Statement s = db.query(QStringLiteral("SELECT RagioneS, Indirizzo, Cap, Citta, Prov, CF,"
                                              " PIVA, \"Destinazione Merci\""
                                              " FROM \"Clienti Esterni\" WHERE Codice = ?"),
                               {codice});
    if (!s.next())
        return std::nullopt;
    auto v = [&](int i) {
        return FUNZIONI::TestoNonNullo(s.value(i));
    };
    // The members are filled by position, so the SELECT must keep the order of the fields of
    // Cliente. They are all strings: a swap would compile and put values in the wrong place.
    return Cliente{v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7)};
}

Totali TotaliFattura(const RigheFattura &righe)
{
    const auto [imponibile, iva] = somme(righe);
    return {Formato::arrotonda(imponibile, 2), Formato::arrotonda(iva, 2),
            Formato::arrotonda(imponibile + iva, 2)};
}

// The second rounding only removes the binary noise of adding two decimals. With quantity 1, price
// 10.104 and rate 4, the sums are 10.104 and 0.40416: here the total is 10.10 + 0.40 = 10.50,
// while TotaliFattura rounds 10.50816 to 10.51.
Totali TotaliArchivio(const RigheFattura &righe)
{
    const auto [imponibile, iva] = somme(righe);
    const double i = Formato::arrotonda(imponibile, 2);
    const double v = Formato::arrotonda(iva, 2);
    return {i, v, Formato::arrotonda(i + v, 2)};
}

QString Importo(double valore)
{
    return Formato::numero(valore, QStringLiteral("###,###,##0.00"));
}

// The checks stop at the first failure, so their order decides which message the user sees when
// several fields are wrong.
std::optional<Rifiuto> Controllo(db::Database &db, const Fattura &f)
{
    // No customer chosen, a customer no longer in the registry and a customer with a blank name
    // all end in the same refusal.
    const auto cliente = f.codDestinatario ? LeggiCliente(db, *f.codDestinatario) : std::nullopt;
    if (!cliente || cliente->ragioneS.trimmed().isEmpty())
        return Rifiuto{QStringLiteral("Selezionare destinatario fattura"),
                       QStringLiteral("Destinatario")};
    // This must come before the numeroIntero check, which also refuses such a number but would
    // report it with the generic text.
    if (const auto letto = Formato::leggiNumero(f.numero); letto && *letto > 2147483647.0)
        return Rifiuto{Progressivi::controllaIntervallo(*letto), QStringLiteral("NDOC")};
    if (!numeroIntero(f.numero))
        return Rifiuto{
            QStringLiteral("Il numero della fattura deve essere un numero intero maggiore di 0."),
            QStringLiteral("NDOC")};
    if (!Formato::leggiData(f.data).isValid())
        return Rifiuto{QStringLiteral("Data non valida"), QStringLiteral("DataDoc")};
    for (int i = 0; i < Righe; ++i) {
        const Riga &r = f.righe[size_t(i)];
        const std::pair<const QString *, const char *> campi[] = {
            {&r.quantita, "QUANTITA"}, {&r.prezzo, "PREZZOU"}, {&r.aliquota, "IVA"}};
        // Blank boxes pass, other text must read as a number. The field name gets the line's index
        // from 0, so a bad price on the second line is reported as PREZZOU1.
        for (const auto &[testo, campo] : campi)
            if (!testo->trimmed().isEmpty() && !Formato::leggiNumero(*testo))
                return Rifiuto{QStringLiteral("Valore non numerico: ") + *testo,
                               QString::fromLatin1(campo) + QString::number(i)};
    }
    // Numbers each valid may still give totals no number holds.
    const Totali t = TotaliFattura(f.righe);
    // An overflowing product is infinite, and infinity times a rate of 0 is not a number; both are
    // caught here. The refusal names the first quantity whichever line caused it.
    if (!std::isfinite(t.imponibile) || !std::isfinite(t.iva) || !std::isfinite(t.totale))
        return Rifiuto{MessaggioImportiFuoriMisura, QStringLiteral("QUANTITA0")};
    return std::nullopt;
}

EsitoMemorizza Memorizza(db::Database &db, const Fattura &f, qint32 /*proposta*/)
{
    EsitoMemorizza esito;
    // Passing this check guarantees a readable whole number and a chosen customer, which the
    // dereferences of the two optionals below depend on.
    if (const auto r = Controllo(db, f)) {
        esito.messaggio = r->messaggio;
        return esito;
    }
    Progressivi::Documento doc;
    doc.data = Formato::leggiData(f.data);
    doc.numero = *numeroIntero(f.numero);
    // Not printed yet: a number found taken, proposed or typed, moves on to the next free one.
    doc.proposto = true;
    const Totali t = TotaliFattura(f.righe);
    Progressivi::Esito e =
        Progressivi::memorizza(db, serie(f.codProduttore), doc, [&](qint32 numero) {
            // The 21 values follow the column list: five for the heading, four for each of the
            // three lines, four for totals and notes. The number comes from the callback's
            // argument, since it may differ from the one requested in `doc`.
            QVariantList v{numero, FUNZIONI::DataSQL(doc.data), QStringLiteral("FATTURA"),
                           codiceTesto(f.codProduttore), codiceTesto(*f.codDestinatario)};
            for (const Riga &r : f.righe)
                v << testoOpzionale(r.descrizione) << numeroOpzionale(r.quantita)
                  << numeroOpzionale(r.prezzo) << numeroOpzionale(r.aliquota);
            v << t.imponibile << t.iva << t.totale << testoOpzionale(f.note);
            db.execute(QStringLiteral("INSERT INTO MovScProduttori (NDOC, DataDoc, TipoDOC,"
                                      " CodMittente, CodDestinatario,"
                                      " DESCRIZIONE0, QUANTITA0, PREZZOU0, IVA0,"
                                      " DESCRIZIONE1, QUANTITA1, PREZZOU1, IVA1,"
                                      " DESCRIZIONE2, QUANTITA2, PREZZOU2, IVA2,"
                                      " TotImponibile, TotIva, TotFattura, Note)"
                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                                      " ?, ?, ?, ?)"),
                       v);
            // Read right after the insert, before another insert on the same connection can
            // replace the value.
            esito.riga = db.lastInsertRowId();
        });
    // The holder of a taken number is named as such, whoever stored it.
    e.altraPostazione = false;
    esito.ok = e.memorizzato();
    esito.numero = e.numero;
    esito.messaggio = e.messaggio();
    return esito;
}

DocumentoStampa Documento(db::Database &db, qint64 codProduttore,
                          std::optional<qint64> codDestinatario, const QString &numero,
                          const QString &data, const RigheFattura &righe, const QString &note)
{
    DocumentoStampa d;
    {
        // The inner block ends this statement before the customer is queried. A missing producer
        // leaves the sender lines as they were initialised, without an error.
        db::Statement s = db.query(QStringLiteral("SELECT Cognome, Nome, Indirizzo, Cap, Citta,"
                                                  " Prov, PIVA, CF, CertBio, EnteCertBio"
                                                  " FROM Produttori WHERE Codice = ?"),
                                   {codProduttore});
        if (s.next()) {
            auto v = [&](int i) {
                return FUNZIONI::TestoNonNullo(s.value(i));
            };
            d.Mittente_Riga1 = v(0) + QLatin1Char(' ') + v(1);
            d.Mittente_Riga2 = v(2);
            d.Mittente_Riga3 = v(3) + QLatin1Char(' ') + v(4) + QLatin1Char(' ') + v(5);
            d.Mittente_Riga4 = v(6);
            d.Mittente_Riga5 = v(7);
            d.Header1 = v(8);
            d.Header2 = v(9);
        }
    }
    if (const auto c = codDestinatario ? LeggiCliente(db, *codDestinatario) : std::nullopt) {
        d.Destinatario_Riga1 = c->ragioneS;
        d.Destinatario_Riga2 = c->indirizzo;
        d.Destinatario_Riga3 = c->cap + QLatin1Char(' ') + c->citta + QLatin1Char(' ') + c->prov;
        d.Destinatario_Riga4 = c->cf;
        d.Destinatario_Riga5 = c->piva;
    }
    d.NDOC = numero;
    d.DataDoc = data;
    d.Annotazioni = note;
    for (int i = 0; i < Righe; ++i) {
        const Riga &r = righe[size_t(i)];
        d.Quantita[size_t(i + 1)] = r.quantita;
        d.DESCRIZIONE[size_t(i + 1)] = r.descrizione;
        d.PrezzoU[size_t(i + 1)] = r.prezzo;
        d.Aliquota[size_t(i + 1)] = r.aliquota;
    }
    return d;
}

bool StampaEntrata(DocumentoStampa doc)
{
    // The preview flag is global state shared with other prints; it is cleared before the call and
    // stays cleared afterwards.
    GLOBALI::stato().ModoAnteprima = false;
    return Stampa::StampaFatturaVendita(doc, false, Stampa::ImpostaStampa(SezioneStampa));
}

bool StampaArchivio(DocumentoStampa doc)
{
    GLOBALI::stato().ModoAnteprima = false;
    return Stampa::StampaFattura(doc, false, true, false, Stampa::ImpostaStampa(SezioneStampa));
}

std::vector<qint64> Elenco(db::Database &db, qint64 codProduttore)
{
    std::vector<qint64> righe;
    // The row number as last key gives a fixed order even to invoices with equal date and number.
    // PerNumero sorts the same way, so it finds the match that comes first in this list.
    db::Statement s = db.query(QStringLiteral("SELECT rowid FROM MovScProduttori WHERE"
                                              " CodMittente = ? ORDER BY DataDoc, NDOC, rowid"),
                               {codiceTesto(codProduttore)});
    while (s.next())
        righe.push_back(s.value(0).toLongLong());
    return righe;
}

std::optional<qint64> PerNumero(db::Database &db, qint64 codProduttore, const QVariant &numero)
{
    db::Statement s = db.query(
        QStringLiteral("SELECT rowid FROM MovScProduttori WHERE CodMittente = ? AND NDOC = ?"
                       " ORDER BY DataDoc, NDOC, rowid LIMIT 1"),
        {QString::number(codProduttore), numero});
    if (!s.next())
        return std::nullopt;
    return s.value(0).toLongLong();
}

bool Elimina(db::Database &db, qint64 riga)
{
    // An immediate transaction takes the write lock before the row is read, so no other connection
    // can change or delete it between the SELECT and the DELETE.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    db::Statement s = db.query(
        QStringLiteral("SELECT CodMittente, NDOC, DataDoc FROM MovScProduttori WHERE rowid = ?"),
        {riga});
    if (!s.next())
        return false;
    // Producer, number and date are read before the deletion because releasing the number needs
    // them. Only the first ten characters of the date are parsed, which drops a time part if there
    // is one.
    const qint64 produttore = s.value(0).toLongLong();
    const qint32 numero = qint32(s.value(1).toLongLong());
    const QDate data = QDate::fromString(FUNZIONI::TestoNonNullo(s.value(2)).left(10), Qt::ISODate);
    db.execute(QStringLiteral("DELETE FROM MovScProduttori WHERE rowid = ?"), {riga});
    // Released in the same transaction as the deletion, so a failure cannot leave the row gone
    // with its number still registered.
    Progressivi::libera(db, serie(produttore), data, numero);
    tx.commit();
    return true;
}

Lista ListaDocumenti(db::Database &db, qint64 codProduttore)
{
    Lista l;
    // An empty first quantity leaves the line's total empty; empty second and third count 0.
    const QString quantita =
        QStringLiteral("m.QUANTITA0 + IFNULL(m.QUANTITA1, 0) + IFNULL(m.QUANTITA2, 0)");
    // The customer code is cast because it is stored as text. The left join keeps invoices whose
    // customer is no longer in the registry, with an empty name.
    l.sql = QStringLiteral("SELECT m.NDOC, m.DataDoc, c.RagioneS AS Cliente, ") + quantita +
            QStringLiteral(" AS TotQuantita, m.TotImponibile, m.TotIva AS TotIVA, m.TotFattura"
                           " FROM MovScProduttori m LEFT JOIN \"Clienti Esterni\" c"
                           " ON CAST(m.CodDestinatario AS INTEGER) = c.Codice"
                           " WHERE m.CodMittente = ? ORDER BY m.DataDoc, m.NDOC");
    l.valori = {codiceTesto(codProduttore)};
    // SUM skips NULL, so an invoice without a first quantity adds nothing to the quantity footer:
    // empty, 5 and 3 count as nothing, while 10, empty and 3 count 13.
    db::Statement t =
        db.query(QStringLiteral("SELECT COUNT(*), SUM(") + quantita +
                     QStringLiteral("), SUM(m.TotImponibile), SUM(m.TotIva), SUM(m.TotFattura)"
                                    " FROM MovScProduttori m WHERE m.CodMittente = ?"),
                 l.valori);
    // An aggregate without GROUP BY yields one row even for a producer with no invoices; its sums
    // are then NULL and read as 0.
    t.next();
    const QString intero = QStringLiteral("###,###,##0");
    const QString importo = QStringLiteral("###,###,##0.00");
    // Footers sit at the index of their column in the query above; index 2, the customer, stays
    // empty.
    l.piedi[0] = QStringLiteral("Tot Doc :");
    l.piedi[1] = QString::number(t.value(0).toLongLong());
    l.piedi[3] = Formato::numero(t.value(1).toDouble(), intero);
    l.piedi[4] = Formato::numero(t.value(2).toDouble(), importo);
    l.piedi[5] = Formato::numero(t.value(3).toDouble(), importo);
    l.piedi[6] = Formato::numero(t.value(4).toDouble(), importo);
    return l;
}

} // namespace DocProduttori
