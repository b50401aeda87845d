/*
 * Prepares the printed list of olive deliveries with their milled quantities and fees over a
 * period. controllo validates the two typed dates, interrogazione builds the SQL with its
 * parameters, layout and titolo give the table its form, and impostazioni the print settings. The
 * functions share no state, but the columns selected by the query and those of the layout must be
 * changed together.
 */
#include "invoicing/ElencoCorrispettivi.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"

namespace ElencoCorrispettivi {

// Both dates must lie in the campaign before their order is compared; equal dates pass, giving a
// list of one day.
QString controllo(const QString &dal, const QString &al, const ContestoParametri &parametri)
{
    if (!FUNZIONI::DataInCampagna(dal, parametri) || !FUNZIONI::DataInCampagna(al, parametri))
        return QStringLiteral("Data Errata!");
    if (!FUNZIONI::DataMaggioreUguale(dal, al))
        return QStringLiteral("Data Iniziale Maggiore Di Quella Finale!");
    return {};
}

LayoutTabulato layout()
{
    LayoutTabulato l;
    const int larghezze[] = {4, 30, 12, 18, 17, 20};
    l.Intestazione = {QStringLiteral(" ID"),
                      QStringLiteral("         Produttore"),
                      QStringLiteral("Data Entrata"),
                      QStringLiteral("Olive Entrate (Kg)"),
                      QStringLiteral("Olive Molite (Kg)"),
                      QStringLiteral("Corrispettivo (Euro)"),
                      QString()};
    // Each column starts two places after the end of the one before: 2, 8, 40, 54, 74, 93, and 115
    // closes the last. Six widths thus give seven positions.
    int posizione = 2;
    l.Posizione << QString::number(posizione);
    for (int w : larghezze) {
        posizione += w + 2;
        l.Posizione << QString::number(posizione);
    }
    l.NumeroColonne = 6;
    l.Totalizza = {false, false, true, true, true, false, false};
    return l;
}

Interrogazione interrogazione(db::Database &db, const QDate &dal, const QDate &al,
                              std::optional<qint64> produttore)
{
    // A column absent from Movimenti is replaced by NULL, so the query still runs and keeps its
    // number of columns.
    auto campo = [&db](const char *nome) {
        const QString n = QString::fromLatin1(nome);
        return db::Schema::fieldExists(db, QStringLiteral("Movimenti"), n)
                   ? QStringLiteral("m.") + db::Database::quoteIdentifier(n)
                   : QStringLiteral("NULL");
    };
    Interrogazione q;
    q.sql =
        QStringLiteral(
            "SELECT COALESCE(p.\"Codice\", '') || ' ' || COALESCE(p.\"Cognome\", '') || ' ' || "
            "COALESCE(p.\"Nome\", '') AS \"Produttore\", m.\"Data Entrata\", m.\"Kg Olive\", ") +
        campo("CorrispettivoManualeNatura") + QStringLiteral(" AS \"OliveMolite\", ") +
        campo("CorrispettivoManualeDenaro") +
        QStringLiteral(" AS \"Corrispettivo\" FROM \"Movimenti\" m LEFT JOIN \"Produttori\" p "
                       "ON m.\"ClienteID\" = p.\"Codice\" WHERE m.\"Data Entrata\" >= ? AND "
                       "m.\"Data Entrata\" < ?");
    // The upper bound is the day after `al`, excluded, so deliveries stored with a time on the
    // last day are still counted: up to 31 October means before 1 November.
    q.parametri = {dal, al.addDays(1)};
    if (produttore) {
        // Without this filter the LEFT JOIN keeps movements that have no matching producer; with
        // it they drop out. Its parameter is appended last, as its placeholder is.
        q.sql += QStringLiteral(" AND p.\"Codice\" = ?");
        q.parametri << *produttore;
    }
    q.sql += QStringLiteral(" ORDER BY m.\"Data Entrata\", m.\"NMovimento\"");
    return q;
}

QString titolo(const QString &dal, const QString &al)
{
    return QStringLiteral("MOVIMENTI DALLA DATA : ") + dal + QStringLiteral(" ALLA DATA : ") + al;
}

Stampa::ImpostazioniStampa impostazioni(bool anteprima)
{
    // Works on a copy of the current settings, so the font, orientation and rows set here stay
    // with this print.
    Stampa::ImpostazioniStampa base = Stampa::ImpostazioniCorrenti();
    base.DimensioneFont = QStringLiteral("6,20");
    base.OrientamentoStampa = QStringLiteral("O");
    base.RighePerPagina = QStringLiteral("50");
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(
        QStringLiteral("CAT1:MOVIMENTI"), base, Stampa::ImpostazioniCorrenti().StampanteCorrente);
    imp.ModoAnteprima = anteprima;
    return imp;
}

} // namespace ElencoCorrispettivi
