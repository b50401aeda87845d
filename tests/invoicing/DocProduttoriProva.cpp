/*
 * Adds to the receipts archive two producers, three outside customers and, on request, producers'
 * invoices with a single line. The base constructor has already set the rates and printers when
 * this one runs, and the invoice helper returns the rowid by which a test reads single fields
 * back.
 */
#include "DocProduttoriProva.h"

#include "foundation/db/Database.h"

DocProduttoriProva::DocProduttoriProva()
{
    produttore(5, QStringLiteral("ROSSI"), false);
    produttore(6, QStringLiteral("BIANCHI"), false);
    auto &d = db();
    // The inherited helper gives both producers the first name ANNA; producer 5 is renamed here,
    // producer 6 keeps it.
    d.execute(QStringLiteral("UPDATE Produttori SET Nome = 'MARIO', PIVA = '01234567890',"
                             " Prov = 'PG', CertBio = 'BIO-77', EnteCertBio = 'ICEA'"
                             " WHERE Codice = 5"));
    // Codes 1 to 3 are cleared first so that the inserts cannot clash with customers already
    // present.
    d.execute(QStringLiteral("DELETE FROM \"Clienti Esterni\" WHERE Codice IN (1, 2, 3)"));
    d.execute(QStringLiteral(
        "INSERT INTO \"Clienti Esterni\" (Codice, RagioneS, Indirizzo, Cap, Citta, Prov, CF, PIVA,"
        " \"Destinazione Merci\") VALUES"
        " (1, 'ALFA OLI', 'VIA ALFA 1', '06100', 'PERUGIA', 'PG', 'CFALFA', '11111111111',"
        " 'MAGAZZINO ALFA'),"
        " (2, 'BETA SRL', 'VIA BETA 2', '00100', 'ROMA', 'RM', 'CFBETA', '22222222222', NULL),"
        " (3, 'GAMMA', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
}

qint64 DocProduttoriProva::fattura(qint64 produttore, qint32 numero, const QString &data,
                                   qint64 cliente, QVariant quantita, double prezzo, double iva,
                                   double totale)
{
    // Taxable amount and VAT are computed, the total is stored as passed: 100 x 5 gives 500, 4 %
    // of it 20, and the default total 520 agrees. A caller changing quantity, price or rate must
    // pass a matching total. A null quantity is stored as NULL and counts as 0 in the amounts.
    db().execute(QStringLiteral("INSERT INTO MovScProduttori (NDOC, DataDoc, TipoDOC, CodMittente,"
                                " CodDestinatario, DESCRIZIONE0, QUANTITA0, PREZZOU0, IVA0,"
                                " TotImponibile, TotIva, TotFattura) VALUES (?, ?, 'FATTURA', ?,"
                                " ?, 'OLIO EVO', ?, ?, ?, ?, ?, ?)"),
                 {numero, data, QString::number(produttore), QString::number(cliente), quantita,
                  prezzo, iva, quantita.toDouble() * prezzo,
                  quantita.toDouble() * prezzo * iva / 100, totale});
    // Must follow the INSERT directly, since another insert on this connection would change the
    // value.
    return db().lastInsertRowId();
}

QVariant DocProduttoriProva::campo(qint64 riga, const QString &nome)
{
    // The name comes from the tests' own literals.
    return db().scalar(QStringLiteral("SELECT ") + nome +
                           QStringLiteral(" FROM MovScProduttori WHERE rowid = ?"),
                       {riga});
}

int DocProduttoriProva::conteggio()
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM MovScProduttori")).toInt();
}
