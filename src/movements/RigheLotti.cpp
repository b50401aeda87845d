/*
 * Describes the columns of the lot list, reads their values for a page of lots and formats each
 * cell. colonne picks the captions and fields for the view, campiPresenti tells which of those
 * fields exist, and leggi uses both to build a single SELECT. The column position ties the parts
 * together: the arrays, the replacements in colonne and the cases in testo all rely on the same
 * numbering, so moving a column means changing them all.
 */
#include "movements/RigheLotti.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"

#include <QHash>

namespace RigheLotti {

namespace {

// Default captions and fields, by column.
const char *const Titoli[NumeroColonne] = {"Numero Pesata",
                                           "Data Entrata",
                                           "Olive",
                                           "Data Molitura",
                                           "Olio Prodotto",
                                           "Resa%",
                                           "Sansa",
                                           "C/Proprio",
                                           "C/Deposito",
                                           "Data Ritiro",
                                           "N° Ddt Ritiro",
                                           "Olio Ritirato",
                                           "Pos",
                                           "L",
                                           "O",
                                           "Cumulativo",
                                           "Pesate Cumulate"};
// Each field stands at the same position as its caption in Titoli.
const char *const Campi[NumeroColonne] = {
    "Numero Pesata", "Data Entrata", "Kg Olive",  "Data Molitura", "Kg Olio",     "Resa",
    "Sansa",         "CPROPRIO",     "CDEPOSITO", "Data Scarico",  "NDDTSCARICO", "OlioRitirato",
    "IDPostura",     "LINEA",        "TipoOlive", "Cumulativo",    "CumNPesate"};

// The date columns, whatever the view.
bool colonnaData(int c)
{
    // Entry, milling and withdrawal dates; position 9 stays a date when the mill's own lots put
    // the sale date there.
    return c == 1 || c == 3 || c == 9;
}

} // namespace

Colonne colonne(bool frantoio, bool sansificio)
{
    Colonne c;
    for (int i = 0; i < NumeroColonne; ++i)
        c[size_t(i)] = {QString::fromUtf8(Titoli[i]), QString::fromUtf8(Campi[i])};
    if (frantoio) {
        c[9] = {QStringLiteral("Data Vendita"), QStringLiteral("DataVendita")};
        c[10] = {QStringLiteral("N°Doc Vendita"), QStringLiteral("NDocVendita")};
        c[11] = {QStringLiteral("Olio Vend"), QStringLiteral("OlioVenduto")};
    } else {
        c[10].titolo = QStringLiteral("N°Ddt Ritiro");
    }
    // This can be combined with the mill's view, since it touches columns 0 and 2 and the other
    // replaces 9 to 11.
    if (sansificio) {
        c[0] = {QStringLiteral("N.Doc. Acquisto"), QStringLiteral("ndocacquistoOlive")};
        c[2].titolo = QStringLiteral("Sansa");
    }
    return c;
}

QSet<QString> campiPresenti(db::Database &db)
{
    QSet<QString> campi;
    db::Statement st = db.query(QStringLiteral("PRAGMA table_info(Movimenti)"));
    while (st.next())
        campi.insert(st.value(1).toString().toLower());
    return campi;
}

QVector<QVector<QVariant>> leggi(db::Database &db, const QVector<qint64> &chiavi,
                                 const Colonne &colonne, const QSet<QString> &presenti)
{
    // Every row starts full of Null values, so a key that the query does not find still has its
    // row in the right place.
    QVector<QVector<QVariant>> righe(chiavi.size(), QVector<QVariant>(NumeroColonne));
    if (chiavi.isEmpty())
        return righe;
    // Field names come from the fixed list above; a missing field reads Null.
    QStringList elenco{QStringLiteral("NMovimento")};
    // The quotes are needed for names with spaces such as "Kg Olive". The presence check matters
    // as well, because SQLite can take an unknown quoted name as a text literal and would show the
    // name itself in every cell. Selecting NULL keeps the following columns in position.
    for (const Colonna &c : colonne)
        elenco << (presenti.contains(c.campo.toLower())
                       ? QLatin1Char('"') + c.campo + QLatin1Char('"')
                       : QStringLiteral("NULL"));
    QStringList segni;
    QVariantList parametri;
    for (qint64 n : chiavi) {
        segni << QStringLiteral("?");
        parametri << n;
    }
    // IN returns rows in no promised order, so each key is mapped to its place in the request.
    // Keys should be distinct: a repeated one fills only its last place.
    QHash<qint64, int> posto;
    for (int i = 0; i < chiavi.size(); ++i)
        posto.insert(chiavi[i], i);
    db::Statement st =
        db.query(QStringLiteral("SELECT %1 FROM Movimenti WHERE NMovimento IN (%2)")
                     .arg(elenco.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
                 parametri);
    while (st.next()) {
        const auto i = posto.constFind(st.value(0).toLongLong());
        if (i == posto.constEnd())
            continue;
        QVector<QVariant> &riga = righe[*i];
        // The value at 0 is NMovimento, hence the shift by one.
        for (int c = 0; c < NumeroColonne; ++c)
            riga[c] = st.value(c + 1);
    }
    return righe;
}

QString testo(int colonna, const QVariant &valore, const QString &tipoOliveA,
              const QString &tipoOliveB)
{
    if (valore.isNull())
        return {};
    // With `tipoOliveA` "Nere" a stored 0 shows "N"; a stored 2 shows "2".
    if (colonna == 14) {
        const QString t = FUNZIONI::TestoNonNullo(valore);
        const auto iniziale = [](const QString &nome) {
            return nome.isEmpty() ? QStringLiteral("0") : nome.left(1);
        };
        if (t == QLatin1String("0"))
            return iniziale(tipoOliveA);
        if (t == QLatin1String("1"))
            return iniziale(tipoOliveB);
        return t;
    }
    if (colonna == 15)
        return valore.toBool() ? QStringLiteral("Sì") : QString();
    if (colonnaData(colonna)) {
        const QString t = valore.toString();
        // Only the first ten characters are parsed, so a time after the date is ignored; a text
        // that is no ISO date is shown as stored.
        const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
        return d.isValid() ? Formato::data(d) : t;
    }
    // The decision follows the stored type: digits held as text are not reformatted.
    switch (valore.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return Formato::testoNumero(valore.toDouble());
    default:
        return valore.toString();
    }
}

} // namespace RigheLotti
