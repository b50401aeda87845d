/*
 * Works out the diesel stock and keeps the list of loads in CaricoGasolio. A load goes through
 * controllaCarico first, which returns the message to show or an empty text, and then to
 * registraCarico, which refuses nothing itself. The figures are not stored: calcola sums the table
 * and the recorded consumption again at each call, so an added or deleted load shows at the next
 * one.
 */
#include "wastewater/Gasolio.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

namespace Gasolio {

Figure calcola(db::Database &db)
{
    Figure f;
    f.capacita = FUNZIONI::ValoreNumerico2(
        db.scalar(QStringLiteral("SELECT MagazzinoGasolio FROM Parametri LIMIT 1")));
    // TOTAL gives 0.0 on a table with no rows, where SUM would give NULL, so a store without loads
    // reads as zero.
    f.caricato = Formato::testoNumero(
        db.scalar(QStringLiteral("SELECT TOTAL(Quantita) FROM CaricoGasolio")).toDouble());
    f.consumato = Formato::testoNumero(FUNZIONI::TotaleGasolio(db));
    const double giacenza = FUNZIONI::ValoreNumerico(QVariant(f.caricato)) -
                            FUNZIONI::ValoreNumerico(QVariant(f.consumato));
    f.giacenza = Formato::testoNumero(Formato::arrotonda(giacenza, 2));
    return f;
}

QString controllaCarico(const QString &data, const QString &quantita, const QString &nDoc,
                        const QString &campagna)
{
    const QString d = data.trimmed();
    const QString c = campagna.trimmed();
    // The last four characters of the date must match either end of the season: with "2016/2017",
    // 05/10/2017 passes this test and 05/10/2018 is refused. Both calendar years are accepted
    // whole, not just the months of the season.
    if (!FUNZIONI::DataValida(d) ||
        (!c.isEmpty() && d.right(4) != c.left(4) && d.right(4) != c.right(4)))
        return QStringLiteral("Data non valida");
    if (!FUNZIONI::CampoValido(quantita, -1))
        return QStringLiteral("Quantità non valida");
    // The message names what the box takes: a number written in digits, not a reference such
    // as "FT-88".
    if (!FUNZIONI::CampoValido(nDoc, -1))
        return nDoc.trimmed().isEmpty()
                   ? QStringLiteral("N° Documento non valido: scrivere il numero del documento, "
                                    "in cifre.")
                   : QStringLiteral("N° Documento non valido: il campo \"N° Documento\" accetta "
                                    "solo un numero, scritto in cifre: correggere \"%1\".")
                         .arg(nDoc.trimmed());
    return {};
}

void registraCarico(db::Database &db, const QString &data, const QString &quantita,
                    const QString &nDoc, const QString &note)
{
    // The document number keeps its whole part: what was typed before the comma.
    const double numero = FUNZIONI::ValoreNumerico(
        QVariant(FUNZIONI::EstraiCampo(nDoc.trimmed(), 1, QLatin1Char(','))));
    const double q = Formato::arrotonda(FUNZIONI::ValoreNumerico(QVariant(quantita)), 2);
    db::Transaction tx(db);
    db.execute(QStringLiteral("INSERT INTO CaricoGasolio (Data, NDoc, Quantita, Note) "
                              "VALUES (?, ?, ?, ?)"),
               {FUNZIONI::DataSQL(data.trimmed()), numero, q, note});
    tx.commit();
}

std::vector<Carico> carichi(db::Database &db)
{
    std::vector<Carico> r;
    db::Statement st = db.query(QStringLiteral(
        "SELECT rowid, NDoc, Data, Quantita, Note FROM CaricoGasolio ORDER BY rowid"));
    while (st.next()) {
        Carico c;
        c.riga = st.value(0).toLongLong();
        // A NULL number or quantity becomes an empty text, which keeps it apart from a stored 0.
        c.nDoc = st.value(1).isNull() ? QString() : Formato::testoNumero(st.value(1).toDouble());
        c.data = Formato::data(QDate::fromString(st.value(2).toString().left(10), Qt::ISODate));
        c.quantita =
            st.value(3).isNull() ? QString() : Formato::testoNumero(st.value(3).toDouble());
        c.note = FUNZIONI::TestoNonNullo(st.value(4));
        r.push_back(c);
    }
    return r;
}

// Takes the rowid that carichi puts in Carico::riga. When no row has it, nothing is deleted and
// the caller is not told.
void eliminaCarico(db::Database &db, qint64 riga)
{
    db::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM CaricoGasolio WHERE rowid = ?"), {riga});
    tx.commit();
}

} // namespace Gasolio
