#pragma once

#include "printing/ImpostazioniStampa.h"
#include "registers/DatiRegistri.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The sheets printed before a register: the provisional register's heading sheets (the RC/CZ
// or CS heading with its sheet number) and the oil register's frontispiece and numbered sheet
// headings.
namespace IntestazioniFogli {

inline const QString CodiceSemplice = QStringLiteral("CAT4:INTESTAZIONE_FOGLI");
// The highest sheet number: the six digits it is printed with.
inline constexpr qint64 FoglioMassimo = 999999;

// The check of a sheet range, in this order: "Numero Foglio Iniziale Errato!", "Numero Foglio
// Finale Errato!", "Pagina Iniziale Maggiore Di Quella Finale!"; a sheet number is a whole
// number from 1 to FoglioMassimo. Empty when the range is good.
QString controllo(const QString &dal, const QString &al);

// The number of sheets of a range as the window shows it while typing (last - first + 1, an
// empty or non-numeric box counting 0).
QString totaleFogli(const QString &dal, const QString &al);

// The sheet number as six digits with leading zeros.
QString numeroFoglio(qint64 foglio);

// The provisional register's heading sheet of `foglio` for register type "RC"/"CZ" (`cs`
// false) or "CS", followed by the page-end line.
QStringList foglioRegistro(const DatiRegistri::Frantoio &frantoio, bool cs, qint64 foglio);

// The oil register's frontispiece page, 22 lines.
QStringList frontespizio(const DatiRegistri::Frantoio &frantoio, const QString &nome,
                         const QString &cognome, const QString &cf, const QString &totaleFogli);
// The three lines of a sheet heading: the mill's identity and the sheet number at column 123.
QStringList foglioSemplice(const DatiRegistri::Frantoio &frantoio, qint64 foglio);

// Called as the sheets are written; false stops the work.
using Avanzamento = std::function<bool(qint64 fatti, qint64 totale)>;

enum class Esito { Annullata, NonInviata, Inviata };

// Writes `inizio`, the sheets from `dal` to `al` and `fine` into the job's print file a block
// at a time (memory stays flat however long the range) and sends it. A stopped run sends
// nothing.
Esito stampa(const QStringList &inizio, qint64 dal, qint64 al,
             const std::function<QStringList(qint64)> &foglio, const QStringList &fine,
             const Stampa::ImpostazioniStampa &impostazioni, const Avanzamento &avanzamento = {});

// The job's settings: "6,50" points, landscape, unless the print code's sections say otherwise.
Stampa::ImpostazioniStampa impostazioni(const QString &codice, bool anteprima);

} // namespace IntestazioniFogli
