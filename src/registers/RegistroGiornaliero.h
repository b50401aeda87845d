#pragma once

#include "printing/ImpostazioniStampa.h"
#include "registers/DatiRegistri.h"
#include "registers/FigureMolitura.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace db {
class Database;
}

// The daily milling-activity register of a span of days: a wide boxed text with one line per
// day on which something happened, a running total after every 25 printed days and a final
// total; on "GRAFICA" the same days handed over to the register print tool.
namespace RegistroGiornaliero {

enum class Tipo { Completa, Ridotta };

// What the register's heading prints.
struct Intestazione
{
    QString campagna;
    DatiRegistri::Frantoio frantoio;
};

// A run over the days reports its position and may be stopped; a stopped run sends nothing.
struct Osservatore
{
    std::function<void(int posizione, int totale)> avanzamento;
    std::function<bool()> annullaRichiesto;
};

// A printed day as handed over to the register print tool.
struct GiornoStampato
{
    QDate giorno;
    FigureMolitura::Figure figure; // hours already 0 for "RIDOTTA"
};

struct Composizione
{
    QStringList righe;
    std::vector<GiornoStampato> giorni;
    double oreTotali = 0; // as the final total line prints them
    std::array<qint64, 9> totali{};
    qint64 letturaFinale = 0; // as the final total line prints it
    bool annullata = false;
};

// The register's lines for the figures of a span: the heading, a line and a rule per printed
// day (a day with any figure not 0), a page total every 25 printed days with the running
// totals from the first day, and the final total. Requires the meter readings (a meter
// constant): the caller refuses without one.
Composizione componi(const FigureMolitura::Periodo &periodo, Tipo tipo,
                     const Intestazione &intestazione, const Osservatore &osservatore = {});

// The hand-over rows of a composed register: one RegistroMolitura row per printed day and empty
// rows up to 18, the IntestazioneRegistri row and the TotaliRegAttMol row. Written by
// DatiStampa::Inserisci after emptying the three tables.
void scriviConsegna(db::Database &dati, const Composizione &c, const Intestazione &intestazione,
                    const QDate &dal);

// The print settings of the register: "7,20", the sheet turned where it prints larger, unless
// "CAT2:REGISTRO_MOLITURA" says otherwise.
Stampa::ImpostazioniStampa impostazioni(bool anteprima);

// Prints the register from `dal` to `al` (checked by the caller). Refuses with the meter
// constant's message when it is not set, says "Non ci sono Movimenti da stampare" when no day
// is printed. Text ways write and send the print file; "GRAFICA" writes it and hands the
// register over to the register print tool. False when nothing went out (refused, stopped,
// failed: the user has been told, but for a stop).
bool RegistroMolitura(db::Database &db, const QDate &dal, const QDate &al, Tipo tipo,
                      const Stampa::ImpostazioniStampa &impostazioni,
                      const Osservatore &osservatore = {});

} // namespace RegistroGiornaliero
