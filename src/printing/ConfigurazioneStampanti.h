#pragma once

#include "printing/CodiciStampa.h"
#include "printing/ImpostazioniStampa.h"

#include <QString>
#include <QStringList>
#include <vector>

class Messaggi;

// Reading and writing the sections of Stampanti.ini as the printer set-up windows edit them:
// the printer and print way of each category, and the print keys of a category or of one print
// code. Every write goes to the file at once, key by key.
namespace ConfigurazioneStampanti {

// A category's row of the printer set-up.
struct RigaCategoria
{
    // The printer shown: the stored one when it is installed (exact name), otherwise the
    // program's current printer.
    QString stampante;
    // The print way shown: the stored one when the row offers it, otherwise none (empty).
    QString tipo;
};

RigaCategoria LeggiCategoria(const CodiciStampa::Categoria &categoria,
                             const QStringList &installate, const QString &stampanteAttuale);

// Writes each category's "STAMPANTE", and its "TIPOSTAMPA" when the row has a way chosen: a row
// showing no way (a stored "DIRETTA", or a way the row does not offer) keeps the stored value.
// `righe` holds the five rows in the order of CodiciStampa::Categorie(). False when a key could
// not be written: the user has been told, and the keys after it were not written.
bool SalvaCategorie(const std::vector<RigaCategoria> &righe, Messaggi &messaggi);

// The print keys of one section, as the per-document settings show and write them.
struct ValoriSezione
{
    QString stampante;         // "STAMPANTE"
    QString fontName;          // "FONTNAME"
    QString fontSize;          // "FONTSIZE"
    QString orientamento;      // "ORIENTAMENTO"
    QString nCopie;            // "NCOPIE"
    QString intestazione;      // "INTESTAZIONE"
    QString fileStampaGrafica; // "FILE_STAMPA_GRAFICA"

    bool operator==(const ValoriSezione &) const = default;
};

// The values stored in `sezione`; a missing file, section or key reads as empty.
ValoriSezione LeggiSezione(const QString &sezione);

// The check of the typed values: empty when they may be written, otherwise the message. Copies
// are 1 to 99 and the font size 4 to 72 points (Stampa::LeggiCopie, LeggiDimensioneFont); an
// empty value is allowed (absent).
QString ControllaSezione(const ValoriSezione &valori);

// Writes "FONTNAME", "FONTSIZE", "INTESTAZIONE", "ORIENTAMENTO", "NCOPIE", "STAMPANTE" and
// "FILE_STAMPA_GRAFICA" into `sezione`, in this order, empty values included (an empty key
// counts as absent when a print reads its settings). The print way is not written. False when
// ControllaSezione refuses the values (nothing written) or a key could not be written: the user
// has been told.
bool ScriviSezione(const QString &sezione, const ValoriSezione &valori, Messaggi &messaggi);

// The print tool whose designer edits the layouts of a category: the register tool for "CAT2",
// the document tool otherwise.
QString ProgrammaPersonalizzazione(const QString &categoria);

// Stores `layout` as "FILE_STAMPA_GRAFICA" of `sezione` and opens the designer of the category's
// print tool on it (mode "PERSONALIZZA"). An empty layout name changes nothing, starts nothing
// and says so. False when nothing was started; the user has been told why.
bool Personalizza(const QString &sezione, const QString &layout,
                  const Stampa::ImpostazioniStampa &impostazioni, Messaggi &messaggi);

inline const QString MessaggioLayoutMancante =
    QStringLiteral("Indicare il file della stampa grafica.");

} // namespace ConfigurazioneStampanti
