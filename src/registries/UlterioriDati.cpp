/*
 * Works out a producer's further data and turns the dialog's texts into the form the producers
 * window gets back. One group of functions prepares the opening: the initial discount and total
 * paid, the crop description, the milling amount and the fees collected, read from Movimenti and
 * Parametri. The other serves the confirmation: Controllo judges the typed texts, then Conferma
 * rewrites them and resolves the crop. Conferma counts an unreadable number as 0, so Controllo has
 * to run first. Nothing here writes to the database.
 */
#include "registries/UlterioriDati.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"

namespace UlterioriDati {

namespace {

// SQL's SUM gives Null when no row matches, so a producer without movements counts 0 here.
double numeroOZero(const QVariant &v)
{
    return v.isNull() ? 0.0 : FUNZIONI::ValoreNumerico(v);
}

// The olives of kind `tipo` of producer `codice`.
double oliveDelTipo(db::Database &db, qint64 codice, int tipo)
{
    return numeroOZero(db.scalar(QStringLiteral("SELECT SUM(\"Kg Olive\") FROM Movimenti"
                                                " WHERE TipoOlive = ? AND ClienteID = ?"),
                                 {tipo, codice}));
}

} // namespace

QString Importo(double valore)
{
    return Formato::numero(valore, QStringLiteral("###,###,##0.00"));
}

// Rounding serves the test alone: a text worth 0.004 rounds to 0 and gives "0", while one worth
// 12.345 comes back as typed.
QString ScontoIniziale(const QString &sconto)
{
    const double v = Formato::arrotonda(Formato::leggiNumero(sconto).value_or(0), 2);
    return v > 0 ? sconto : QStringLiteral("0");
}

QString TotPagatoIniziale(const QString &totPagato)
{
    return Importo(Formato::leggiNumero(totPagato).value_or(0));
}

double ImportoMolitura(db::Database &db, qint64 codice)
{
    // The prices stay 0 when Parametri has no row, which makes the whole amount 0.
    double prezzoA = 0;
    double prezzoB = 0;
    {
        db::Statement s =
            db.query(QStringLiteral("SELECT PrezzoMolituraOliveA, PrezzoMolituraOliveB"
                                    " FROM Parametri ORDER BY rowid LIMIT 1"));
        if (s.next()) {
            prezzoA = numeroOZero(s.value(0));
            prezzoB = numeroOZero(s.value(1));
        }
    }
    const double importo =
        oliveDelTipo(db, codice, 0) * prezzoA + oliveDelTipo(db, codice, 1) * prezzoB;
    // Rounded once, on the sum: 1000 kg at 0.15 plus 200 kg at 0.10 gives 150 + 20 = 170.
    return Formato::arrotonda(importo, 2);
}

double CorrispettivoIncassato(db::Database &db, qint64 codice)
{
    return numeroOZero(db.scalar(QStringLiteral("SELECT SUM(CorrispettivoManualeDenaro)"
                                                " FROM Movimenti WHERE ClienteID = ?"),
                                 {codice}));
}

QString DescrizioneColtura(db::Database &db, const QString &codColtura)
{
    const double codice = Formato::leggiNumero(codColtura).value_or(0);
    db::Statement s = db.query(
        QStringLiteral("SELECT Descrizione FROM Colture WHERE Codice = ? ORDER BY rowid LIMIT 1"),
        {codice});
    if (!s.next())
        return {};
    return FUNZIONI::TestoNonNullo(s.value(0));
}

std::optional<qint64> CodiceColtura(db::Database &db, const QString &descrizione)
{
    db::Statement s = db.query(
        QStringLiteral("SELECT Codice FROM Colture WHERE Descrizione = ? ORDER BY rowid LIMIT 1"),
        {descrizione});
    // A crop with a Null code counts as no match, so Conferma keeps the previous code.
    if (!s.next() || s.value(0).isNull())
        return std::nullopt;
    return s.value(0).toLongLong();
}

bool Controllo(QString &superficie, const QString &sconto, const QString &totPagato,
               QString &MsgErr)
{
    if (superficie.isEmpty())
        superficie = QStringLiteral("0");
    if (!FUNZIONI::CampoValido(superficie, -1)) {
        MsgErr = QStringLiteral("Superficie non valida.");
        return false;
    }
    const auto s = Formato::leggiNumero(sconto);
    if (!s || *s > 100 || *s < 0) {
        MsgErr = QStringLiteral("Sconto specificato non valido.");
        return false;
    }
    // Blanks alone pass as empty, and Conferma then writes them as an amount of 0.
    if (!totPagato.trimmed().isEmpty() && !Formato::leggiNumero(totPagato)) {
        MsgErr = QStringLiteral("Totale pagato non valido.");
        return false;
    }
    return true;
}

Dati Conferma(db::Database &db, const Dati &modificati, const QString &descrizioneColtura,
              const QString &codColturaPrecedente)
{
    Dati d = modificati;
    d.sconto = Formato::testoNumero(
        Formato::arrotonda(Formato::leggiNumero(modificati.sconto).value_or(0), 2));
    d.totPagato = Importo(Formato::leggiNumero(modificati.totPagato).value_or(0));
    const auto coltura = CodiceColtura(db, descrizioneColtura);
    d.codColtura = coltura ? QString::number(*coltura) : codColturaPrecedente;
    return d;
}

} // namespace UlterioriDati
