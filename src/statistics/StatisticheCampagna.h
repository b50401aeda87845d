#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

// The season's figures of olives, oil and pomace, the columns of their chart, the two ranked
// views of the lots and the milling fee totals. Everything here only reads the archive.
namespace StatisticheCampagna {

// The season's totals in kilograms, an empty sum read as 0.
struct Figure
{
    double oliveEntrate = 0;    // every lot, whatever its state
    double oliveMolite = 0;     // lots not in state "CARICATO"
    double oliveAcquistate = 0; // the mill's own lots flagged as bought olives
    double olioRicavato = 0;    // Kg Olio
    double olioAcquistato = 0;  // OlioAcquistato
    double olioGiacenza = 0;    // CDEPOSITO
    double olioRitirato = 0;    // OlioRitirato
    double sansaRicavata = 0;   // Sansa
    double sansaRestituita = 0; // Sansa of the lots whose pomace was taken back ("SI")
    double sansaScaricata = 0;  // transport documents of reason "CS", document quantity
    double sansaCeduta = 0;     // reason "CE"
    double sansaAltriUsi = 0;   // reason "AU"

    // Pomace produced less all that left, on the full values; it may be negative.
    double sansaResidua() const;
};

// One read of the lots with conditional sums and one of the pomace documents by reason.
Figure calcola(db::Database &db);

// The choices of the chart, in the list's order.
QStringList scelteGrafico();

// One column of the chart: its label and the figure as the window's label shows it.
struct Colonna
{
    QString etichetta;
    QString testo; // Formato::testoNumero of the figure
    double valore = 0;
};

// The columns of `scelta` ("OLIVE", "OLIO", "SANSA", compared exactly); none for any other text.
QList<Colonna> colonne(const Figure &f, const QString &scelta);

// The milling days ranked by olives milled, the day with the most olives first.
QString queryGiorniLavorazione();
// The milled lots ranked by the numeric value of their yield, highest first.
QString queryResa();

// The milling fee totals over the lots of a period of intake dates (or of the whole season).
struct Corrispettivi
{
    double corrispettivo = 0; // olives times the type-A milling price
    double incassato = 0;     // CorrispettivoManualeDenaro
    double molenda = 0;       // Molenda
    double trattenuto = 0;    // CorrispettivoManualeNatura
};

// Every lot of the season when `dal` is invalid (no period); else the lots whose intake date
// lies from `dal` to `al`, both included (a start after the end gives nothing).
Corrispettivi calcolaCorrispettivi(db::Database &db, const QDate &dal = {}, const QDate &al = {});

} // namespace StatisticheCampagna
