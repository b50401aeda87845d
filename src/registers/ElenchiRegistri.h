#pragma once

#include "foundation/db/ValoreColonna.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>
#include <string>
#include <vector>

namespace db {
class Database;
}

// The boxed listings of one day or a span of days that share one window: the oil withdrawn
// on a day, the olives and the oil in stock at the end of a day, the cold millings of a span,
// the oil loaded on a milling day and the olive-load register of the intake weighings of a span.
// Each is its rows (a query with its bound values, or for the stock listings the open lots and
// their producers read apart and joined here), a column layout and a title; the print sequence is
// the same for all.
namespace ElenchiRegistri {

enum class Elenco {
    OlioRitirato,
    GiacenzaOlive,
    GiacenzaOlio,
    MolitureFreddo,
    CaricoOlio,
    CaricoOlive
};

// What the window of a listing shows and does.
struct Descrizione
{
    Elenco elenco;
    QString nome;                       // the window's registered name
    QString titoloFinestra;             // its caption
    bool intervallo = false;            // two date boxes (from, to) instead of one
    QString etichetta;                  // label of the (first) date box
    QString etichettaAl;                // label of the second date box
    bool dataLavoroAllApertura = false; // the date boxes hold the working date at load
    bool dataLavoroAlFuoco = false;     // a box holding no valid date takes it when it gains focus
    QString codiceStampa;
    QString testoStampa = QStringLiteral("Stampa ");       // caption of the print button
    QString testoAnteprima = QStringLiteral(" Anteprima"); // caption of the preview button
    bool tastiFunzione = true;                             // F12 prints, F11 previews
};

// The descriptions, in the order of the enum.
const std::vector<Descrizione> &descrizioni();
const Descrizione &descrizione(Elenco elenco);

// A listing ready to print, or the reason it is not.
struct Preparazione
{
    QString rifiuto; // "Data non valida", "Nessun movimento da stampare"; empty when ready
    // The statement of a listing read by one statement, with its bound values.
    QString sql;
    QVariantList parametri;
    // The rows of a listing put together from several reads (the stock listings); sql is empty.
    Tabulato::ApriRighe righe;
    LayoutTabulato layout;
    QString titolo;

    // The listing's rows, however they are read.
    Tabulato::ApriRighe lettura() const
    {
        return righe ? righe : Tabulato::RigheDi(sql, parametri);
    }
};

// How a stock listing (olives or oil at the end of a day) reads its rows. `aperti` with
// `parametriAperti` and `chiusi` with `parametriChiusi` give the lots still open at the end of the
// day: `aperti` those still in their state, in the listing's order, `chiusi` those closed since, in
// no order; the listing's order is that of the lot's day as stored, then the lot (precede), so the
// reader sorts the second and merges the two. Each row is the lot's producer code first, then the
// lot's day as stored, which prints as the engine's strftime('%d/%m/%Y') of it (giornoStampato, or
// the engine itself for any other value), then the lot's other printed fields, the field
// `arrotondato` (when not -1) printed rounded to two decimals as the engine's ROUND(x, 2)
// (dueDecimali, or the engine itself), and last the lot. The producers those codes name are read
// with the printed fields (code, printed name, fiscal code, VAT number, town) either from the whole
// registry in one read in the order of code (`registro`) or code by code (`produttore`, the code
// bound), as registroIntero chooses; the order within a code is the same both ways. Each lot is
// listed once for every producer its code names, in that order, its producer's fields first; a lot
// whose code names none is left out.
struct LetturaGiacenza
{
    QString aperti;
    QString chiusi;
    QVariantList parametriAperti;
    QVariantList parametriChiusi;
    QString registro;
    QString produttore;
    int arrotondato = -1;
};

// A lot's place in a stock listing: its day as stored (a text's or a blob's bytes in `testo`),
// then the lot.
struct PostoLotto
{
    db::ValoreColonna::Tipo tipo = db::ValoreColonna::Tipo::Nullo;
    qint64 intero = 0;
    double reale = 0;
    std::string testo;
    qint64 lotto = 0;
};

// Whether `a` comes before `b` as the engine orders the days and then the lots: NULL first, then
// the numbers by value, the texts byte by byte, the blobs byte by byte.
bool precede(const PostoLotto &a, const PostoLotto &b);

// `x` rounded to two decimals as the engine's ROUND(x, 2) gives it, worked out here for the
// figures whose rounding is plain (under a billion, not within a tenth of a cent of a half cent);
// nothing for any other, which the engine rounds itself.
std::optional<double> dueDecimali(double x);

// The reading of the olive (GiacenzaOlive) or oil (GiacenzaOlio) stock at the end of `giorno`.
// With `primiScarichi` the oil stock takes from the lots' first withdrawals whether any of a lot's
// oil had left it by then (the archive keeps them: GiacenzeLotti::ScarichiTenuti); otherwise it
// looks among the lot's withdrawals for one.
LetturaGiacenza letturaGiacenza(Elenco elenco, const QDate &giorno, bool primiScarichi = false);

// A stored date written "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss" (a valid day and time) as
// "dd/mm/yyyy"; nothing for any other text.
std::optional<QString> giornoStampato(QByteArrayView testo);

// Whether the producers of `codici` distinct whole-number codes are read from the whole registry
// rather than code by code, the registry's highest rowid being `ultimo` (its size, or more): the
// one read costs little per producer, each sought code several times that. Codes that are not
// whole numbers are always read from the whole registry.
bool registroIntero(qsizetype codici, qint64 ultimo);

// The listing of the day `dal` ("dd/mm/yyyy" as typed), or of the span `dal` to `al` (both
// days included, their order not checked) for the cold millings and the olive load. The withdrawn
// oil first rebuilds the connection's work table (OlioRitirato) with the day's rows, so its refusal
// for an empty day comes here; the other listings find an empty selection when they print.
Preparazione prepara(db::Database &db, Elenco elenco, const QString &dal,
                     const QString &al = QString());

// The job's settings: the listing's print code over the program's print state, preview or
// printer.
Stampa::ImpostazioniStampa impostazioni(Elenco elenco, bool anteprima);

// Prepares and sends the listing: a refusal is shown as a warning; an empty selection gives
// "Nessun movimento da stampare". True when the print went out.
bool stampa(db::Database &db, Elenco elenco, const QString &dal, const QString &al,
            const Stampa::ImpostazioniStampa &impostazioni);

} // namespace ElenchiRegistri
