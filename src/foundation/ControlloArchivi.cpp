/*
 * Compares the lots in Movimenti with their weighings in Movimenti_Carico and tells the user about
 * each mismatch. ControllaMovimentiCarico makes two independent checks, differing totals and
 * weighings without a lot; the second runs even if the first fails, and either one makes the
 * result false. It only reads, so correcting the data is left to others.
 */
#include "foundation/ControlloArchivi.h"

#include "foundation/Messaggi.h"

namespace ControlloArchivi {

namespace {

QString testoNumero(const QVariant &v)
{
    if (v.isNull())
        return {};
    // Whole numbers as the user knows them (15, not 15.0).
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The round trip through an integer finds whole values: 15.0 becomes "15", while 15.5 differs
    // from 15 and keeps its own text, as does text that is no number.
    if (ok && d == static_cast<double>(static_cast<qint64>(d)))
        return QString::number(static_cast<qint64>(d));
    return v.toString();
}

void errore(Messaggi &messaggi, const QString &testo)
{
    messaggi.mostra({testo, QStringLiteral("Torchivar"), Messaggi::Icona::Critico});
}

} // namespace

bool ControllaMovimentiCarico(db::Database &db, Messaggi &messaggi)
{
    bool esito = true;

    // Lots whose olives differ from the sum of their weighings; a lot without weighings has no
    // sum and is not reported.
    const bool differenze =
        !db.scalar(QStringLiteral("SELECT 1 FROM Movimenti WHERE Movimenti.\"Kg Olive\" <> "
                                  "(SELECT SUM(\"Kg Olive\") FROM Movimenti_Carico WHERE "
                                  "Movimenti_Carico.NMovimento = Movimenti.NMovimento) "
                                  "LIMIT 1"))
             .isNull();
    if (differenze) {
        errore(messaggi, QStringLiteral("Errore 0100: Rilevata inconsistenza nel campo Kg Olive "
                                        "della tabella Movimenti_Carico. Contattare il fornitore. "
                                        "Si consiglia di non procedere con la lavorazione"));
        // This query returns every lot, not just the differing ones, so the loop repeats the
        // comparison. A lot with 500 kg and weighings of 300 and 150 totals 450 and is named.
        db::Statement lotti = db.query(
            QStringLiteral("SELECT M.NMovimento, M.\"Kg Olive\", M.ClienteID, (SELECT "
                           "SUM(C.\"Kg Olive\") FROM Movimenti_Carico C WHERE C.NMovimento = "
                           "M.NMovimento) AS Totale FROM Movimenti M"));
        while (lotti.next()) {
            const QVariant totale = lotti.value(3);
            if (totale.isNull())
                continue;
            const QVariant kg = lotti.value(1);
            // In SQL a comparison with NULL is not true, so a lot without a weight did not trigger
            // the error above; skipping it here keeps the two tests in step.
            if (kg.isNull() || kg.toDouble() == totale.toDouble())
                continue;
            messaggi.mostra({QStringLiteral("Controllare movimento N.") +
                             testoNumero(lotti.value(0)) + QStringLiteral(" del produttore ") +
                             testoNumero(lotti.value(2))});
        }
        esito = false;
    }

    // Weighings of lots that do not exist.
    db::Statement orfani = db.query(QStringLiteral(
        "SELECT NMovimento FROM Movimenti_Carico WHERE NMovimento NOT IN (SELECT NMovimento FROM "
        "Movimenti)"));
    bool primo = true;
    while (orfani.next()) {
        // The general error appears once, ahead of the first row, and not at all when the query
        // returns nothing.
        if (primo) {
            errore(messaggi, QStringLiteral("Errore 0101: Alcuni record della tabella "
                                            "Movimenti_Carico sono associati a movimenti "
                                            "inesistenti. Contattare il fornitore. Si consiglia di "
                                            "non procedere con la lavorazione"));
            primo = false;
            esito = false;
        }
        // One message per weighing, not per lot: three weighings of the same nonexistent lot name
        // it three times.
        messaggi.mostra(
            {QStringLiteral("Controllare movimento N.") + testoNumero(orfani.value(0))});
    }
    return esito;
}

} // namespace ControlloArchivi
