/*
 * Builds and prints a listing of land parcels with their absorption capacity, the waste water
 * already sent and the remainder. The owner field's text decides the filter: prepara turns it into
 * SQL, bound values and column layout, and stampa first tests that query for rows, then hands the
 * same query and values to the print. The functions keep no state between calls; the other ones
 * serve the owner field's search and name lookup and the print settings.
 */
#include "registers/ElencoTerreni.h"

#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"

#include <QRegularExpression>

namespace ElencoTerreni {

std::optional<qint64> proprietario(const QString &codice)
{
    // Eighteen digits at most keep the conversion within qint64, whose limit has nineteen. A minus
    // sign is accepted, a plus sign is not: " 42 " gives 42, while "+42" and "4*" give no owner.
    static const QRegularExpression intero(QStringLiteral("^\\s*-?\\d{1,18}\\s*$"));
    if (!intero.match(codice).hasMatch())
        return std::nullopt;
    return codice.trimmed().toLongLong();
}

Preparazione prepara(const QString &codice)
{
    Preparazione p;
    // Only water spread directly from the mill counts as sent.
    const QString inviato =
        QStringLiteral("COALESCE((SELECT SUM(ddt.Quantita) FROM DDTScaricoAcqueReflue ddt"
                       " WHERE ddt.ScaricoStoccaggio = 0 AND ddt.IDTERRENO = c.ID), 0)");
    // Both %1 take the same subquery, whose COALESCE makes a parcel with no shipments count 0
    // sent; a NULL sum would also make its Residuo NULL. The LEFT JOIN keeps parcels whose owner
    // has no customer row.
    p.sql = QStringLiteral("SELECT ce.RagioneS, c.Comune, c.Prov, c.Localita, c.Superficie,"
                           " c.CapAssorbimento, %1 AS Inviato, c.CapAssorbimento - %1 AS Residuo"
                           " FROM Catasto c LEFT JOIN \"Clienti Esterni\" ce"
                           " ON c.IDProprietario = ce.Codice WHERE c.TipoProprietario = 3")
                .arg(inviato);
    if (const std::optional<qint64> codiceProprietario = proprietario(codice)) {
        p.sql += QStringLiteral(" AND c.IDProprietario = ?");
        p.parametri << *codiceProprietario;
    }
    // The listing has no order of its own; the parcels' order of entry keeps it stable.
    p.sql += QStringLiteral(" ORDER BY c.ID");

    LayoutTabulato &l = p.layout;
    const std::pair<const char *, int> colonne[] = {
        {"ID", 4},          {"CLIENTE", 25},   {"COMUNE", 20},  {"PROV", 4},     {"LOCALITA'", 20},
        {"SUPERFICIE", 10}, {"CAPACITA'", 10}, {"INVIATO", 10}, {"RESIDUO", 10},
    };
    l.NumeroColonne = int(std::size(colonne));
    // Each column starts two units after the previous one ends: 2, 8, 35, 57 and so on to 133.
    // That last value closes the final column, so Posizione holds one entry more than
    // Intestazione.
    int posizione = 2;
    l.Posizione << QString::number(posizione);
    for (const auto &[titolo, larghezza] : colonne) {
        l.Intestazione << QString::fromUtf8(titolo);
        posizione += larghezza + 2;
        l.Posizione << QString::number(posizione);
    }
    for (int campo = 0; campo < l.NumeroColonne; ++campo) {
        l.Totalizza << (campo >= 5 && campo <= 7);
        l.Totale << 0;
    }
    return p;
}

StatementiRicerca ricercaProprietari()
{
    StatementiRicerca s;
    s.select = QStringLiteral("SELECT Codice, RagioneS FROM \"Clienti Esterni\"");
    s.perNumero = QStringLiteral(" WHERE Codice = ? ORDER BY RagioneS");
    s.perTesto = QStringLiteral(" WHERE RagioneS LIKE ? ESCAPE '\\' ORDER BY RagioneS");
    s.tutti = QStringLiteral(" ORDER BY RagioneS");
    s.jolly = true;
    return s;
}

QString nomeProprietario(db::Database &db, qint64 codice)
{
    // If several rows share the code, the one with the lowest rowid supplies the name.
    return db
        .scalar(QStringLiteral("SELECT RagioneS FROM \"Clienti Esterni\" WHERE Codice = ?"
                               " ORDER BY rowid LIMIT 1"),
                {codice})
        .toString();
}

Stampa::ImpostazioniStampa impostazioni(const Stampa::ImpostazioniStampa &base,
                                        const QString &stampanteProgramma, bool anteprima)
{
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(CodiceStampa, base, stampanteProgramma);
    imp.ModoAnteprima = anteprima;
    return imp;
}

bool stampa(db::Database &db, const QString &codice, const Stampa::ImpostazioniStampa &impostazioni)
{
    Preparazione p = prepara(codice);
    if (!db.scalar(QStringLiteral("SELECT EXISTS (%1)").arg(p.sql), p.parametri).toBool()) {
        Messaggi::Messaggio m;
        m.testo = QStringLiteral("Non ci sono terreni da stampare");
        Messaggi::corrente().mostra(m);
        return false;
    }
    return Tabulato::CreaTabulato(db.path(), p.sql, p.layout, Titolo, true, 0, true, true, true,
                                  impostazioni, p.parametri);
}

} // namespace ElencoTerreni
