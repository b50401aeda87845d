#pragma once

#include "printing/ImpostazioniStampa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Database;
}

// The invoiced totals of a period: taxable amount, VAT and total of five kinds of purchase
// documents and four kinds of sale documents, recomputed from the documents' lines, with the
// VAT balance between purchases and sales, as a fixed-width text print.
namespace RiepilogoFatturato {

struct Totali
{
    double imponibile = 0;
    double iva = 0;
    double documento() const { return imponibile + iva; }
};

// The nine kinds, in the order they print: five purchases, then four sales.
struct Tipo
{
    QString etichetta;
    bool vendita = false;
};
const std::vector<Tipo> &tipi();

// Each kind's totals over the documents dated from `dal` to `al`, both days included (the
// order of the two is not checked). Every line of a document counts; milling lines are rounded
// to the cent (half to even) before their VAT, the others are taken unrounded; a document
// whose prices include VAT is split by the rule its own totals use.
std::vector<Totali> calcola(db::Database &db, const QDate &dal, const QDate &al);

// The statements calcola runs, one per kind in the order of tipi(), then, for each kind of many
// lines, the one of its documents using lines beyond the first ones; each bound to the first day
// of the period and the day after its last.
QStringList istruzioni();

// The 32 lines of the print.
QStringList righe(const std::vector<Totali> &totali);

// The settings of this print and of the appointments: font "7,20" portrait unless
// "CAT1:TABULATO_FATTURATO" says otherwise.
Stampa::ImpostazioniStampa impostazioni(bool anteprima);

// Checks the two typed dates ("Data iniziale non valida!", "Data finale non valida!"), computes,
// writes the print file and sends it; false when refused (the user is told) or not sent.
bool stampa(db::Database &db, const QString &dal, const QString &al,
            const Stampa::ImpostazioniStampa &imp);

} // namespace RiepilogoFatturato
