/*
 * Computes a producer's season figures from SQL sums and compares them with the previous season's.
 * The path from PercorsoAnnoPrecedente goes to ApriAnnoPrecedente, whose connection, or null, goes
 * to AggiornaMagazzino; the previous totals it returns can then be stored with ScriviPrecedente.
 * Carico, Giacenza and RiportatoResiduo derive further amounts from the figures without touching
 * the database. No state is kept between calls.
 */
#include "registries/SituazioneProduttore.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"

#include <QFileInfo>

namespace SituazioneProduttore {

namespace {

// SUM gives Null when no row matches, so a producer without movements gets 0 instead of a missing
// value.
double numeroOZero(const QVariant &v)
{
    return v.isNull() ? 0.0 : FUNZIONI::ValoreNumerico(v);
}

// The results are read by position, so the order of the columns must match value(0) to value(6)
// below. Both seasons use this statement, but the previous one reads only the first three sums.
const QString SommeMovimenti = QStringLiteral(
    "SELECT SUM(\"Kg Olive\"), SUM(\"Kg Olio\"), SUM(Sansa), SUM(CDeposito), SUM(OlioAcquistato),"
    " SUM(Molenda), SUM(OlioRitirato) FROM Movimenti WHERE ClienteID = ?");

} // namespace

Magazzino AggiornaMagazzino(db::Database &db, db::Database *precedente, qint64 codice)
{
    Magazzino m;
    if (precedente) {
        try {
            db::Statement s = precedente->query(SommeMovimenti, {codice});
            // A SUM without GROUP BY returns one row even when nothing matches, so a producer
            // unknown to the previous season gets three zeros, not missing totals. The assignment
            // comes after all three reads, so a failure cannot leave them half filled.
            if (s.next())
                m.precedente = Precedente{numeroOZero(s.value(0)), numeroOZero(s.value(1)),
                                          numeroOZero(s.value(2))};
        } catch (const db::DbError &) {
            // An unreadable previous season leaves its totals as they were.
        }
    }
    Figure &f = m.corrente;
    {
        db::Statement s = db.query(SommeMovimenti, {codice});
        if (s.next()) {
            f.olive = numeroOZero(s.value(0));
            f.olio = numeroOZero(s.value(1));
            f.sansa = numeroOZero(s.value(2));
            f.cDeposito = numeroOZero(s.value(3));
            f.acquistato = numeroOZero(s.value(4));
            f.molenda = numeroOZero(s.value(5));
            f.ritirato = numeroOZero(s.value(6));
        }
    }
    {
        // `CodMittente` holds the code as text, hence the number is bound as a string.
        db::Statement s = db.query(
            QStringLiteral("SELECT SUM(Quantita0), SUM(Quantita1), SUM(Quantita2),"
                           " SUM(TotImponibile) FROM MovScProduttori WHERE CodMittente = ?"),
            {QString::number(codice)});
        if (s.next()) {
            // Each sum is turned into a number before adding, because in SQL one Null quantity
            // would make the whole total Null.
            f.scarico = numeroOZero(s.value(0)) + numeroOZero(s.value(1)) + numeroOZero(s.value(2));
            f.ricavo = numeroOZero(s.value(3));
        }
    }
    // An archive may lack these tables, and the join needs both; otherwise the figure stays 0.
    if (db::Schema::tableExists(db, QStringLiteral("CustodiaRiportataScarichi")) &&
        db::Schema::tableExists(db, QStringLiteral("CustodiaRiportata")))
        f.riportatoRitirato = numeroOZero(db.scalar(
            QStringLiteral("SELECT TOTAL(s.Olio) FROM CustodiaRiportataScarichi s JOIN "
                           "CustodiaRiportata r ON r.ID = s.IDRiporto WHERE r.Produttore = ?"),
            {codice}));
    return m;
}

double RiportatoResiduo(double esistenzaIniziale, const Figure &f)
{
    // Rounding to 2 decimals removes the residue of binary fractions: 0.3 less 0.1 gives 0.2, not
    // 0.19999999999999998. The result may be negative when more was withdrawn than carried over.
    return Formato::arrotonda(esistenzaIniziale - f.riportatoRitirato, 2);
}

double Carico(const Figure &f)
{
    return f.olio - f.molenda;
}

double Giacenza(double esistenzaIniziale, const Figure &f)
{
    // With an initial stock of 20, 120 of oil, 10 of milling fee and 30 sold, the load is 110 and
    // the stock 100. Deposited, purchased and withdrawn oil do not enter, and the result is not
    // rounded.
    return esistenzaIniziale + Carico(f) - f.scarico;
}

QString PercorsoAnnoPrecedente(const QString &percorsoArchivi, const QString &archivioCampagna,
                               const QString &posizione)
{
    if (posizione.isEmpty())
        return {};
    QString cartella = percorsoArchivi;
    // A separator is added only when the folder does not already end with one of either kind. An
    // empty folder gets none, since that would turn a relative path into one from the root.
    if (!cartella.isEmpty() && !cartella.endsWith(QLatin1Char('/')) &&
        !cartella.endsWith(QLatin1Char('\\')))
        cartella += QLatin1Char('/');
    // The lower bound of 0 matters for names shorter than 4 characters: QString::left returns the
    // whole text for a negative length.
    return cartella + archivioCampagna.left(qMax<qsizetype>(0, archivioCampagna.size() - 4)) +
           QLatin1Char('/') + posizione;
}

std::shared_ptr<db::Database> ApriAnnoPrecedente(const QString &percorso)
{
    // isFile also refuses a directory of that name.
    if (percorso.isEmpty() || !QFileInfo(percorso).isFile())
        return nullptr;
    try {
        return db::Database::open(percorso, db::Database::OpenMode::ReadOnly);
    } catch (const db::DbError &) {
        return nullptr;
    }
}

std::optional<Precedente> PrecedenteMemorizzato(db::Database &db, qint64 codice)
{
    db::Statement s = db.query(
        QStringLiteral("SELECT CP_Olive, CP_Olio, Cp_Sansa FROM Produttori WHERE Codice = ?"),
        {codice});
    // No row gives nothing at all, which keeps a missing producer apart from one whose stored
    // totals are 0.
    if (!s.next())
        return std::nullopt;
    return Precedente{numeroOZero(s.value(0)), numeroOZero(s.value(1)), numeroOZero(s.value(2))};
}

bool ScriviPrecedente(db::Database &db, qint64 codice, const Precedente &valori)
{
    // The write lock is taken before the read, so the stored totals cannot change between the
    // comparison and the update.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    const auto memorizzato = PrecedenteMemorizzato(db, codice);
    // The values are compared exactly, so any difference, however small, causes a write. A missing
    // producer also gives false.
    if (!memorizzato || *memorizzato == valori)
        return false;
    db.execute(QStringLiteral("UPDATE Produttori SET CP_Olive = ?, CP_Olio = ?, Cp_Sansa = ?"
                              " WHERE Codice = ?"),
               {valori.olive, valori.olio, valori.sansa, codice});
    tx.commit();
    return true;
}

QString StatementoPerProvincia()
{
    return QStringLiteral("SELECT Prov, SUM(\"Kg Olive\") AS Olive, SUM(\"Kg Olio\") AS Olio,"
                          " SUM(Sansa) AS TotSansa FROM Movimenti WHERE ClienteID = ?"
                          " GROUP BY Prov ORDER BY Prov");
}

bool ControlloEsistenza(const QString &testo, QString &MsgErr)
{
    // An empty field passes; MsgErr changes only on a refusal.
    if (testo.trimmed().isEmpty() || Formato::leggiNumero(testo))
        return true;
    MsgErr = QStringLiteral("Esistenza iniziale non valida");
    return false;
}

} // namespace SituazioneProduttore
