#include "lots/ElencoLotti.h"

#include "foundation/FUNZIONI.h"

#include <QStringList>

namespace ElencoLotti {

QString resaNumerica()
{
    return QStringLiteral("CAST(NULLIF(REPLACE(TRIM(resa), ',', '.'), '') AS REAL)");
}

namespace {

// Sort keys of the list's headings, by column. The yield is text: it sorts by its number.
QString chiave(int colonna)
{
    switch (colonna) {
    case 0:
        return QStringLiteral("\"Numero Pesata\"");
    case 1:
        return QStringLiteral("\"Data Entrata\"");
    case 2:
        return QStringLiteral("\"Kg Olive\"");
    case 3:
        return QStringLiteral("\"Data Molitura\"");
    case 4:
        return QStringLiteral("\"Kg Olio\"");
    case 5:
        return resaNumerica();
    case 6:
        return QStringLiteral("Sansa");
    case 7:
        return QStringLiteral("Molenda");
    case 8:
        return QStringLiteral("CDEPOSITO");
    case 9:
        return QStringLiteral("\"Data Scarico\"");
    case 11:
        return QStringLiteral("OlioRitirato");
    case 13:
        return QStringLiteral("ModelloF");
    default:
        return {};
    }
}

// The next day's start, as the bound upper end of a day: dates are stored as ISO text, with or
// without a time, so [day, next day) holds every time of the day and uses the date's index.
QVariant inizio(const QDate &d)
{
    return d.toString(Qt::ISODate);
}
QVariant fine(const QDate &d)
{
    return d.addDays(1).toString(Qt::ISODate);
}

} // namespace

FiltroGiorno FiltroGiorno::per(const QDate &giorno)
{
    return {giorno, QStringLiteral("Movimenti effettuati in data : ") +
                        giorno.toString(QStringLiteral("dd/MM/yyyy"))};
}

namespace {
// Lots equal in the order's keys follow their number, in the direction of the order's last key,
// so that an index on the keys (which ends with the lot's number) streams the list unsorted.
QString spareggio(const QString &ordine)
{
    return ordine.trimmed().endsWith(QLatin1String("DESC"), Qt::CaseInsensitive)
               ? QStringLiteral("NMovimento DESC")
               : QStringLiteral("NMovimento");
}
} // namespace

QString Interrogazione::chiavi() const
{
    return QStringLiteral("SELECT NMovimento FROM Movimenti WHERE %1 ORDER BY %2, %3")
        .arg(condizione, ordine, spareggio(ordine));
}

QString Interrogazione::righe() const
{
    return QStringLiteral("SELECT * FROM Movimenti WHERE %1 ORDER BY %2, %3")
        .arg(condizione, ordine, spareggio(ordine));
}

QString Interrogazione::conteggio() const
{
    // Without a condition SQLite counts the rows from the table's pages; "WHERE 1" would walk
    // an index instead.
    if (condizione == QLatin1String("1"))
        return QStringLiteral("SELECT COUNT(*) FROM Movimenti");
    return QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE %1").arg(condizione);
}

Interrogazione componi(const Richiesta &r)
{
    Interrogazione q;
    q.ordine = r.ordine.isEmpty() ? ordineIniziale() : r.ordine;
    switch (r.vista) {
    case Vista::Nessuno:
        q.condizione = QStringLiteral("0");
        return q;
    case Vista::Produttore:
        q.condizione = QStringLiteral("ClienteID = ?");
        q.parametri << r.produttore;
        return q;
    case Vista::TuttiILotti:
        break;
    }
    QStringList parti;
    if (r.giorno && r.giorno->giorno.isValid()) {
        const QDate g = r.giorno->giorno;
        parti << QStringLiteral("((\"Data Molitura\" >= ? AND \"Data Molitura\" < ?) OR "
                                "(\"Data Entrata\" >= ? AND \"Data Entrata\" < ?))");
        q.parametri << inizio(g) << fine(g) << inizio(g) << fine(g);
    }
    switch (r.stato) {
    case Stato::Tutti:
        break;
    case Stato::DaMolire:
        parti << QStringLiteral("Stato LIKE ?");
        q.parametri << QStringLiteral("CARICATO");
        break;
    case Stato::DaScaricare:
        parti << QStringLiteral("Stato LIKE ?") << QStringLiteral("ClienteID <> 0");
        q.parametri << QStringLiteral("MOLITO");
        break;
    }
    q.condizione = parti.isEmpty() ? QStringLiteral("1") : parti.join(QStringLiteral(" AND "));
    return q;
}

QString ordineIniziale()
{
    return QStringLiteral("\"Data Entrata\" DESC, \"Numero Pesata\" DESC");
}

QString ordinePerProduttore()
{
    return QStringLiteral("\"Data Entrata\" ASC, \"Numero Pesata\" ASC");
}

QString chiaveColonna(int colonna)
{
    return chiave(colonna);
}

QString ordineDopoClic(const QString &attuale, int colonna)
{
    const QString k = chiave(colonna);
    if (k.isEmpty())
        return attuale;
    const QString crescente = k + QStringLiteral(" ASC");
    return attuale == crescente ? k + QStringLiteral(" DESC") : crescente;
}

QString CodiceFiscaleProduttore(const QVariant &piva, const QVariant &cf)
{
    const QString p = FUNZIONI::TestoNonNullo(piva).trimmed();
    if (!p.isEmpty() && p != QLatin1String("0"))
        return p;
    const QString c = FUNZIONI::TestoNonNullo(cf).trimmed();
    return c.isEmpty() ? QStringLiteral("0") : c;
}

} // namespace ElencoLotti
