/*
 * Carries the printer set-up values between the settings file and the structures the windows edit.
 * Reading and writing pass through two small helpers, and the writing one tells the user of a
 * failure, so callers only stop and return false. The keys of a section are listed in one table
 * that serves both directions. Writes are not grouped: keys stored before a failure stay stored.
 */
#include "printing/ConfigurazioneStampanti.h"

#include "foundation/Ambiente.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "printing/ConsegnaGrafica.h"

#include <QDir>
#include <utility>

namespace ConfigurazioneStampanti {

namespace {

QString leggi(const QString &sezione, const char *chiave)
{
    return INI_File::LeggiINI(sezione, QString::fromLatin1(chiave), Stampa::FileImpostazioni);
}

// Writes one key; tells the user when the file cannot be written.
bool scrivi(const QString &sezione, const char *chiave, const QString &valore, Messaggi &messaggi)
{
    if (INI_File::ScriviINI(sezione, QString::fromLatin1(chiave), valore, Stampa::FileImpostazioni))
        return true;
    messaggi.errore(
        QStringLiteral("Impossibile scrivere le impostazioni di stampa in %1.")
            .arg(QDir::toNativeSeparators(Ambiente::percorsoProgramma(Stampa::FileImpostazioni))));
    return false;
}

// The keys of a section with their members, in the order they are written.
const std::pair<const char *, QString ValoriSezione::*> ChiaviSezione[] = {
    {"FONTNAME", &ValoriSezione::fontName},
    {"FONTSIZE", &ValoriSezione::fontSize},
    {"INTESTAZIONE", &ValoriSezione::intestazione},
    {"ORIENTAMENTO", &ValoriSezione::orientamento},
    {"NCOPIE", &ValoriSezione::nCopie},
    {"STAMPANTE", &ValoriSezione::stampante},
    {"FILE_STAMPA_GRAFICA", &ValoriSezione::fileStampaGrafica},
};

} // namespace

RigaCategoria LeggiCategoria(const CodiciStampa::Categoria &categoria,
                             const QStringList &installate, const QString &stampanteAttuale)
{
    RigaCategoria riga;
    const QString stampante = leggi(categoria.sezione, "STAMPANTE");
    // An empty or no longer installed printer is replaced by the current one, and saving the row
    // unchanged then stores that replacement.
    riga.stampante = installate.contains(stampante) ? stampante : stampanteAttuale;
    // Exact comparison: a way in small letters, "DIRETTA" or a way the row does not offer
    // shows as none.
    const QString tipo = leggi(categoria.sezione, "TIPOSTAMPA");
    if (categoria.tipi.contains(tipo))
        riga.tipo = tipo;
    return riga;
}

bool SalvaCategorie(const std::vector<RigaCategoria> &righe, Messaggi &messaggi)
{
    const auto &categorie = CodiciStampa::Categorie();
    // The row index is the category index, so the rows must keep the order of the categories. Both
    // bounds are checked: surplus rows are ignored, and categories without a row keep their stored
    // values.
    for (std::size_t i = 0; i < righe.size() && i < categorie.size(); ++i) {
        const QString &sezione = categorie[i].sezione;
        if (!scrivi(sezione, "STAMPANTE", righe[i].stampante, messaggi))
            return false;
        // A row that shows no way cannot show the stored one ("DIRETTA" set by hand): writing
        // an empty way would silently turn it into "TESTO".
        if (!righe[i].tipo.isEmpty() && !scrivi(sezione, "TIPOSTAMPA", righe[i].tipo, messaggi))
            return false;
    }
    return true;
}

ValoriSezione LeggiSezione(const QString &sezione)
{
    ValoriSezione v;
    // Each table entry pairs a key with a pointer to its member, so a key added to the table is
    // both read here and written by ScriviSezione.
    for (const auto &[chiave, membro] : ChiaviSezione)
        v.*membro = leggi(sezione, chiave);
    return v;
}

// Blank values pass because they count as not set. The copies are checked first, so when both
// values are wrong only the message about the copies comes back.
QString ControllaSezione(const ValoriSezione &valori)
{
    if (!valori.nCopie.trimmed().isEmpty() && !Stampa::LeggiCopie(valori.nCopie))
        return Stampa::MessaggioCopie();
    if (!valori.fontSize.trimmed().isEmpty() && !Stampa::LeggiDimensioneFont(valori.fontSize))
        return Stampa::MessaggioDimensioneFont();
    return {};
}

bool ScriviSezione(const QString &sezione, const ValoriSezione &valori, Messaggi &messaggi)
{
    // The check comes before the first write, so refused values leave the section as it was.
    if (const QString errore = ControllaSezione(valori); !errore.isEmpty()) {
        messaggi.avviso(errore);
        return false;
    }
    // Stops at the first failure: if "NCOPIE" cannot be written, the four keys before it already
    // hold their new values.
    for (const auto &[chiave, membro] : ChiaviSezione)
        if (!scrivi(sezione, chiave, valori.*membro, messaggi))
            return false;
    return true;
}

QString ProgrammaPersonalizzazione(const QString &categoria)
{
    // Only the first four characters count, so a full print code such as "CAT2:X" gives the same
    // tool as "CAT2"; Personalizza relies on this when it passes its section.
    return categoria.left(4) == QLatin1String("CAT2") ? Stampa::ProgrammaRegistri
                                                      : Stampa::ProgrammaDocumenti;
}

bool Personalizza(const QString &sezione, const QString &layout,
                  const Stampa::ImpostazioniStampa &impostazioni, Messaggi &messaggi)
{
    if (layout.trimmed().isEmpty()) {
        messaggi.informazione(MessaggioLayoutMancante);
        return false;
    }
    // The layout is stored before the designer starts, so it stays stored even when the start
    // fails.
    if (!scrivi(sezione, "FILE_STAMPA_GRAFICA", layout, messaggi))
        return false;
    // AvviaStampaGrafica takes the mode by non-const reference and so needs a variable; for this
    // mode it leaves the text unchanged and starts the tool once, whatever the number of copies.
    QString modo = QStringLiteral("PERSONALIZZA");
    return Stampa::AvviaStampaGrafica(modo, ProgrammaPersonalizzazione(sezione), layout,
                                      impostazioni);
}

} // namespace ConfigurazioneStampanti
