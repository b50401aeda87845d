#pragma once

#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"

#include <QString>
#include <QVariantList>
#include <vector>

namespace db {
class Database;
}

// The boxed listings of one day or a span of days that share one window: the oil withdrawn
// on a day, the olives and the oil in stock at the end of a day, the cold millings of a span,
// the oil loaded on a milling day and the olive-load register of the intake weighings of a span.
// Each is a query with its bound values, a column layout and a title; the print sequence is the
// same for all.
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
    QString sql;
    QVariantList parametri;
    LayoutTabulato layout;
    QString titolo;
};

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
