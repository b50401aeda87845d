/*
 * Reads the lots whose oil left on a given day, shapes them into thirteen-field rows and passes
 * them to a printed listing through a TEMP table. righeDelGiorno and righeRitiro produce rows of
 * the same shape by different rules; scrivi replaces the table's content with such rows, and
 * interrogazione and layout give the listing its query and columns. interrogazione must run on the
 * connection where scrivi ran, since no other connection sees that table.
 */
#include "registers/OlioRitirato.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"
#include "foundation/upgrade/SchemaArchivi.h"
#include "registers/NumeroPesata.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace OlioRitirato {

namespace {

// The order matters: a Riga is bound by position, so entry n here names element n of each row, and
// layout's total flags count the same way. A change must be matched in both readers, in the
// placeholders of scrivi and in layout.
const char *const Campi[] = {"Cliente",       "CF/PIVA",     "Via",     "Citta",
                             "DataEntrata",   "NPESATA",     "KgOlive", "datalavorazione",
                             "Olioprodotto",  "DataScarico", "nDOC",    "olioritirato",
                             "OLIOACQUISTATO"};

QString elencoCampi()
{
    QStringList c;
    for (const char *n : Campi)
        c << db::Database::quoteIdentifier(QLatin1String(n));
    return c.join(QStringLiteral(", "));
}

QString testo(const QVariant &v)
{
    return FUNZIONI::TestoNonNullo(v);
}

} // namespace

void preparaTabella(db::Database &db)
{
    // Built once per process and reused. A throw leaves the static uninitialised, so the next call
    // tries again.
    static const QString crea = [] {
        const auto &tabelle = SchemaArchivi::TabelleCampagna443();
        const auto def = std::find_if(tabelle.begin(), tabelle.end(), [](const auto &t) {
            return t.nome.compare(QLatin1String("RegistroOlioRitirato"), Qt::CaseInsensitive) == 0;
        });
        if (def == tabelle.end())
            throw std::logic_error("RegistroOlioRitirato is not declared");
        QStringList colonne;
        for (const db::FieldDef &f : def->campi)
            colonne << db::Schema::columnDefinition(f);
        return QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS RegistroOlioRitirato (%1)")
            .arg(colonne.join(QStringLiteral(", ")));
    }();
    // Runs on each call, because every connection needs a TEMP table of its own.
    db.execute(crea);
}

void scrivi(db::Database &db, const std::vector<Riga> &righe)
{
    preparaTabella(db);
    db::Transaction tx(db, db::Database::TransactionMode::Deferred);
    // The archive declares a table of the same name; the temp prefix keeps the delete and the
    // inserts on the connection's own one.
    db.execute(QStringLiteral("DELETE FROM temp.RegistroOlioRitirato"));
    const QString inserisci =
        QStringLiteral("INSERT INTO temp.RegistroOlioRitirato (%1) VALUES (?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?, ?, ?, ?, ?)")
            .arg(elencoCampi());
    for (const Riga &r : righe)
        db.execute(inserisci, QVariantList(r.begin(), r.end()));
    tx.commit();
}

QString interrogazione()
{
    // rowid follows the order of insertion, so the rows print in the order the reader sorted them.
    return QStringLiteral("SELECT %1 FROM temp.RegistroOlioRitirato ORDER BY rowid")
        .arg(elencoCampi());
}

LayoutTabulato layout()
{
    static const std::pair<const char *, int> colonne[] = {
        {"ID", 4},          {"PRODUTTORE", 30}, {"C.F./P.IVA", 17}, {"INDIRIZZO", 15},
        {"CITTA", 25},      {"DATA ENTR", 10},  {"N.PESATA", 8},    {"KG OLIVE", 8},
        {"DATA MOLIT", 10}, {"OLIO PR.", 8},    {"DATA SCAR.", 10}, {"NDDT", 4},
        {"OLIO RIT.", 9},   {"OLIO ACQ.", 9}};
    LayoutTabulato l;
    l.NumeroColonne = 14;
    int posizione = 2;
    l.Posizione << QString::number(posizione);
    for (const auto &[titolo, larghezza] : colonne) {
        l.Intestazione << QLatin1String(titolo);
        // Each column takes its width plus two blanks, so the starts run 2, 8, 40 and so on. The
        // last value, 197, closes the fourteenth column and pairs with the empty heading added
        // after the loop.
        posizione += larghezza + 2;
        l.Posizione << QString::number(posizione);
    }
    l.Intestazione << QString();
    for (int i = 0; i < 13; ++i) {
        // The flags count query fields from 0, and the running number is not one of them: hence 13
        // flags for 14 columns.
        l.Totalizza << (i == 6 || i == 8 || i == 11 || i == 12);
        l.Totale << 0;
    }
    return l;
}

std::vector<Riga> righeDelGiorno(db::Database &db, const QDate &giorno)
{
    // The producer is joined through the lowest rowid bearing the code, so a code present twice
    // does not double the lot. The range runs from the day up to, but not including, the next,
    // which takes in dates stored with a time.
    db::Statement st =
        db.query(QStringLiteral(
                     "SELECT p.Codice, p.Cognome, p.Nome, p.CF, p.PIVA, p.Indirizzo, p.Citta,"
                     " m.\"Data Entrata\", %1, m.\"Kg Olive\", m.\"Data Molitura\", m.\"Kg Olio\","
                     " m.\"Data Scarico\", m.NDDTSCARICO, m.OlioRitirato, m.OlioAcquistato"
                     " FROM Movimenti m LEFT JOIN Produttori p ON p.rowid ="
                     " (SELECT MIN(rowid) FROM Produttori WHERE Codice = m.ClienteID)"
                     " WHERE m.NBollettaCDeposito IS NOT NULL AND m.NBollettaCDeposito <> 0"
                     " AND m.\"Data Scarico\" >= ? AND m.\"Data Scarico\" < ?"
                     " ORDER BY m.\"Data Entrata\", %2")
                     .arg(NumeroPesata::testo(QStringLiteral("m")),
                          NumeroPesata::ordine(QStringLiteral("m"))),
                 {FUNZIONI::DataSQL(giorno), FUNZIONI::DataSQL(giorno.addDays(1))});
    std::vector<Riga> righe;
    while (st.next()) {
        Riga r;
        // A null code means that the join found no producer.
        if (!st.value(0).isNull()) {
            r[0] = testo(st.value(1)) + QLatin1Char(' ') + testo(st.value(2));
            // The fiscal code comes first and the VAT number only fills its absence; righeRitiro
            // prefers them the other way round.
            r[1] = testo(st.value(3)).isEmpty() ? testo(st.value(4)) : testo(st.value(3));
            r[2] = testo(st.value(5));
            r[3] = st.value(6);
        } else {
            r[0] = r[1] = r[2] = r[3] = QString();
        }
        r[4] = st.value(7);
        r[5] = st.value(8);
        r[6] = st.value(9);
        r[7] = st.value(10);
        r[8] = st.value(11);
        r[9] = st.value(12);
        r[10] = st.value(13).isNull() ? QVariant(0) : st.value(13);
        const QVariant ritirato = st.value(14);
        // A missing or blank withdrawn quantity stays null, so it can be told from a real 0;
        // otherwise the fraction is dropped, 12.9 becoming 12.
        r[11] = ritirato.isNull() || testo(ritirato).isEmpty()
                    ? QVariant()
                    : QVariant(std::trunc(FUNZIONI::ValoreNumerico(ritirato)));
        const QVariant acquistato = st.value(15);
        r[12] = std::trunc(FUNZIONI::ValoreNumerico(acquistato));
        righe.push_back(std::move(r));
    }
    return righe;
}

// The dates are cut to the day only in the SELECT list: ORDER BY uses the stored values, so the
// time of withdrawal still counts, and NMovimento settles ties. Unlike righeDelGiorno, this read
// does not require a custody note.
QString letturaRitiro()
{
    // The days alone: a stored date may carry a time.
    return QStringLiteral(
               "SELECT p.Codice, p.Cognome, p.Nome, p.CF, p.PIVA, p.Indirizzo, p.Citta,"
               " date(m.\"Data Entrata\"), %1, m.\"Kg Olive\", date(m.\"Data Molitura\"),"
               " m.\"Kg Olio\", date(m.\"Data Scarico\"), m.NDDTSCARICO, m.OlioRitirato,"
               " m.OlioAcquistato"
               " FROM Movimenti m LEFT JOIN Produttori p ON p.rowid ="
               " (SELECT MIN(rowid) FROM Produttori WHERE Codice = m.ClienteID)"
               " WHERE m.\"Data Scarico\" >= ? AND m.\"Data Scarico\" < ?"
               " ORDER BY m.\"Data Scarico\", m.\"Data Entrata\", m.\"Data Molitura\","
               " m.NMovimento")
        .arg(NumeroPesata::testo(QStringLiteral("m")));
}

std::vector<Riga> righeRitiro(db::Database &db, const QDate &giorno)
{
    db::Statement st = db.query(letturaRitiro(),
                                {FUNZIONI::DataSQL(giorno), FUNZIONI::DataSQL(giorno.addDays(1))});
    // Whole kilograms: the fraction is dropped, never rounded up.
    auto interi = [](const QVariant &v) {
        return std::trunc(FUNZIONI::ValoreNumerico(v));
    };
    std::vector<Riga> righe;
    while (st.next()) {
        Riga r;
        if (!st.value(0).isNull()) {
            r[0] = testo(st.value(1)) + QLatin1Char(' ') + testo(st.value(2));
            const QString piva = testo(st.value(4)).trimmed();
            // The trimmed text serves only the test: " 0 " counts as missing, while any other
            // number is printed as stored.
            r[1] = piva.isEmpty() || piva == QLatin1String("0") ? testo(st.value(3))
                                                                : testo(st.value(4));
            r[2] = testo(st.value(5));
            r[3] = testo(st.value(6));
        } else {
            r[0] = r[1] = r[2] = r[3] = QString();
        }
        r[4] = st.value(7);
        r[5] = st.value(8);
        r[6] = st.value(9);
        r[7] = st.value(10);
        r[8] = st.value(11);
        r[9] = st.value(12);
        r[10] = st.value(13).isNull() ? QVariant(0) : st.value(13);
        r[11] = interi(st.value(14));
        r[12] = interi(st.value(15));
        righe.push_back(std::move(r));
    }
    return righe;
}

} // namespace OlioRitirato
