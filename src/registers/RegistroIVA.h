#pragma once

#include "printing/ImpostazioniStampa.h"

#include <QString>
#include <QStringList>

namespace db {
class Database;
}

// The VAT registers of a period: purchases (DocAcquisto, every kind) or sales (FattureMolitura),
// a plain text file 152 characters wide. Each document gives one line per VAT rate, highest
// first; a summary by rate over the period follows and the rest of the last page is struck
// through with a diagonal. A page holds 139 lines. For raw output a line "$" marks a page and
// only the first is headed; on a printer each page ends with a form feed, prints on one sheet
// (PaginaPerFoglio) and is headed by the title block with its page number, the heading lines
// counted in the page.
//
// Amounts are grouped in memory, per document and over the period, so the register writes
// nothing to the archive and two workstations printing at once never see each other's figures.
namespace RegistroIVA {

enum class Registro { Acquisti, Vendite };

// The print code of the register.
inline const QString CodiceStampa = QStringLiteral("CAT2:REGISTRO_IVA");

// How pages are told apart: lines "$" (raw output), or form feeds and a heading on each page
// (a printer).
enum class Pagine { Segnate, Fogli };
// Raw output ("DIRETTA") takes the marked pages, every other way the sheets.
Pagine pagineDi(const Stampa::ImpostazioniStampa &impostazioni);

// The lines of the register from `dal` to `al` ("dd/mm/yyyy", both valid and included; a
// from-date after the to-date gives a register without documents). `ragioneSociale` heads it.
QStringList righe(db::Database &db, Registro registro, const QString &dal, const QString &al,
                  const QString &ragioneSociale, Pagine pagine = Pagine::Segnate);

// The mill's name of the heading (InfoFrantoio.RagioneSociale), empty when missing.
QString ragioneSociale(db::Database &db);

// The job's settings: the register's print code over `base`, always portrait, a page a sheet.
Stampa::ImpostazioniStampa impostazioni(const Stampa::ImpostazioniStampa &base,
                                        const QString &stampanteProgramma, bool anteprima);

// Checks both dates ("Data non valida" as a warning, nothing printed), writes the register
// into the job's print file with the pages its way of printing takes, and sends it that way
// (raw, through the printer, or to the preview). True when it went out.
bool stampa(db::Database &db, Registro registro, const QString &dal, const QString &al,
            const Stampa::ImpostazioniStampa &impostazioni);

} // namespace RegistroIVA
