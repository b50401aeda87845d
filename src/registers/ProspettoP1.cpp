/*
 * Lists, totals and prints the oil movements recorded against producers in P1_ScaricoOlio. For one
 * producer, elenco gives the list query with its parameters, totali the oil produced and
 * discharged, and didascalia the caption; controllo checks a record's date and completa fills in
 * its other fields. The printed listing covers all producers instead: stampa asks haRighe first,
 * then combines prospetto, layout and impostazioni.
 */
#include "registers/ProspettoP1.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/schede/Scheda.h"

namespace ProspettoP1 {

namespace {

// The LEFT JOIN keeps a movement that has no buyer code; its Acquirente is null, since joining
// text to NULL gives NULL. A code without a matching client shows the code alone.
const QString testaElenco = QStringLiteral(
    "SELECT s.\"ID\", s.\"Data\", s.\"NDoc\", s.\"Quantita\", "
    "CAST(s.\"CodAcquirente\" AS TEXT) || ' ' || COALESCE(c.\"RagioneS\", '') AS \"Acquirente\" "
    "FROM \"P1_ScaricoOlio\" s LEFT JOIN \"Clienti Esterni\" c ON s.\"CodAcquirente\" = "
    "c.\"Codice\" WHERE s.\"CodProduttore\" = ?");

// Kept apart from the query's head because elenco may add a buyer condition between the two.
const QString ordineElenco = QStringLiteral(" ORDER BY s.\"Data\", s.\"NDoc\", s.\"ID\"");

} // namespace

Interrogazione elenco(qint64 produttore, std::optional<Acquirenti> acquirenti)
{
    Interrogazione q{testaElenco, {produttore}};
    // The values must follow the order of the question marks: producer, first buyer, last buyer.
    // BETWEEN includes both ends and leaves out movements with no buyer code.
    if (acquirenti) {
        q.sql += QStringLiteral(" AND s.\"CodAcquirente\" BETWEEN ? AND ?");
        q.parametri << acquirenti->dal << acquirenti->al;
    }
    q.sql += ordineElenco;
    return q;
}

double numero(const QString &testo)
{
    return FUNZIONI::ValoreNumerico(QVariant(testo));
}

double codiceAcquirente(const QString &testo)
{
    return numero(testo);
}

Totali totali(db::Database &db, qint64 produttore)
{
    // A SUM over no rows is NULL, which COALESCE turns into 0. Both sums cover the producer's
    // whole archive, whatever buyer range elenco is given.
    Totali t;
    t.prodotto = db.scalar(QStringLiteral("SELECT COALESCE(SUM(\"Kg Olio\"), 0) FROM "
                                          "\"Movimenti\" WHERE \"ClienteID\" = ?"),
                           {produttore})
                     .toDouble();
    t.scaricato = db.scalar(QStringLiteral("SELECT COALESCE(SUM(\"Quantita\"), 0) FROM "
                                           "\"P1_ScaricoOlio\" WHERE \"CodProduttore\" = ?"),
                            {produttore})
                      .toDouble();
    return t;
}

QString controllo(const Scheda &scheda)
{
    const QVariant data = scheda.valore(QStringLiteral("Data"));
    // A missing date is accepted; a value of another kind, such as text, is refused even if it
    // reads like a date.
    const bool valida = data.isNull() ||
                        (data.typeId() == QMetaType::QDate && data.toDate().isValid()) ||
                        (data.typeId() == QMetaType::QDateTime && data.toDateTime().isValid());
    return valida ? QString() : QStringLiteral("Data non valida");
}

void completa(Scheda &scheda, qint64 produttore, std::optional<qint64> acquirente)
{
    for (const QString &campo : {QStringLiteral("NDoc"), QStringLiteral("Quantita")})
        scheda.imposta(campo, FUNZIONI::ValoreNumerico(scheda.valore(campo)));
    // Code 0 is stored as null, so that "no buyer" has a single form and the joins look for no
    // client.
    scheda.imposta(QStringLiteral("CodAcquirente"),
                   acquirente && *acquirente != 0 ? QVariant(*acquirente) : QVariant());
    scheda.imposta(QStringLiteral("CodProduttore"), produttore);
}

QString didascalia(db::Database &db, qint64 produttore)
{
    QString testo = QStringLiteral("P1 -  ") + QString::number(produttore) + QStringLiteral(" (");
    db::Statement st = db.query(QStringLiteral("SELECT \"Cognome\", \"Nome\", \"DataNascita\" "
                                               "FROM \"Produttori\" WHERE \"Codice\" = ?"),
                                {produttore});
    // An unknown producer still gets a caption: code 12 gives "P1 -  12 ( ) - ".
    if (!st.next())
        return testo + QStringLiteral(" ) - ");
    const QVariant nascita = st.value(2);
    return testo + FUNZIONI::TestoNonNullo(st.value(0)) + QLatin1Char(' ') +
           FUNZIONI::TestoNonNullo(st.value(1)) + QStringLiteral(") - ") +
           (nascita.isNull() ? QString() : Formato::data(nascita.toDate()));
}

Interrogazione prospetto()
{
    // Both joins are LEFT, so every movement is printed. One whose producer is not found has a
    // null Produttore and comes among the first, as SQLite sorts NULL before other values.
    return {QStringLiteral(
                "SELECT CAST(p.\"Codice\" AS TEXT) || ' ' || COALESCE(p.\"Cognome\", '') || ' ' || "
                "COALESCE(p.\"Nome\", '') AS \"Produttore\", s.\"NDoc\", s.\"Data\", "
                "s.\"Quantita\", c.\"RagioneS\" AS \"Acquirente\" FROM \"P1_ScaricoOlio\" s "
                "LEFT JOIN \"Clienti Esterni\" c ON s.\"CodAcquirente\" = c.\"Codice\" "
                "LEFT JOIN \"Produttori\" p ON s.\"CodProduttore\" = p.\"Codice\" "
                "ORDER BY p.\"Cognome\", p.\"Nome\", s.\"Data\", s.\"NDoc\", s.\"ID\""),
            {}};
}

LayoutTabulato layout()
{
    LayoutTabulato l;
    const int larghezze[] = {4, 30, 5, 10, 8, 25};
    l.Intestazione = {QStringLiteral("ID"),
                      QStringLiteral("PRODUTTORE"),
                      QStringLiteral("N.DOC"),
                      QStringLiteral("DATA"),
                      QStringLiteral("QUANTITA"),
                      QStringLiteral("ACQUIRENTE"),
                      QString()};
    int posizione = 2;
    l.Posizione << QString::number(posizione);
    for (int w : larghezze) {
        // The positions come out as 2, 8, 40, 47, 59 and 69, with 96 closing the last column. The
        // ID column has no field in the query, so the total flag for the quantity is the fourth
        // although it prints fifth.
        posizione += w + 2;
        l.Posizione << QString::number(posizione);
    }
    l.NumeroColonne = 6;
    // By query field: the quantity.
    l.Totalizza = {false, false, false, true, false, false, false};
    return l;
}

QString titolo()
{
    return QStringLiteral("MOVIMENTI DI VENDITA X PRODUTTORE");
}

Stampa::ImpostazioniStampa impostazioni(bool anteprima)
{
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(QStringLiteral("CAT1"));
    imp.ModoAnteprima = anteprima;
    return imp;
}

bool haRighe(db::Database &db)
{
    // Testing the table alone is enough: prospetto starts from it with no condition, so one row
    // there means at least one row to print.
    return db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"P1_ScaricoOlio\")")).toBool();
}

bool stampa(db::Database &db, bool anteprima)
{
    if (!haRighe(db)) {
        Messaggi::corrente().informazione(QStringLiteral("Non ci sono record da stampare"));
        // The caller gets false here as well as when CreaTabulato returns it; only this case shows
        // the message above.
        return false;
    }
    LayoutTabulato l = layout();
    const Interrogazione q = prospetto();
    return Tabulato::CreaTabulato({}, q.sql, l, titolo(), true, 0, true, true, true,
                                  impostazioni(anteprima), q.parametri);
}

} // namespace ProspettoP1
