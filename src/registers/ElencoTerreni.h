#pragma once

#include "foundation/schede/ArchivioSchede.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace db {
class Database;
}

// The listing of the land that takes the mill's waste water (parcels of outside customers,
// owner kind 3): each parcel's absorption capacity, the water spread on it directly from the
// mill and what it can still take, for every owner or for one.
namespace ElencoTerreni {

inline const QString CodiceStampa = QStringLiteral("CAT1:ELENCO_TERRENI");
inline const QString Titolo = QStringLiteral("Riepilogo situazione terreni/acque reflue");
// The owner field's value for every owner, and the name shown beside it.
inline const QString Tutti = QStringLiteral("*");
inline const QString TuttiIClienti = QStringLiteral("Tutti i clienti");

// The owner a code field's text chooses: a plain whole number (blanks around it allowed);
// nothing for "*", the empty text or any other text, which list every owner.
std::optional<qint64> proprietario(const QString &codice);

// The name of the outside customer `codice`; empty when there is none.
QString nomeProprietario(db::Database &db, qint64 codice);

// The search list of the owner code field: a code, or a name prefix, in name order; "*" and "?"
// typed are wildcards (any characters, one character), so "*" lists every owner.
StatementiRicerca ricercaProprietari();

struct Preparazione
{
    QString sql;
    QVariantList parametri;
    LayoutTabulato layout;
};

// The listing's query, bound values and layout for the owner field's text.
Preparazione prepara(const QString &codice);

// The job's settings: the listing's print code over `base`, printed (never the preview flag an
// earlier print left) unless `anteprima`.
Stampa::ImpostazioniStampa impostazioni(const Stampa::ImpostazioniStampa &base,
                                        const QString &stampanteProgramma, bool anteprima);

// Prints the listing; "Non ci sono terreni da stampare" (a plain message) when no parcel
// matches. True when it went out.
bool stampa(db::Database &db, const QString &codice,
            const Stampa::ImpostazioniStampa &impostazioni);

} // namespace ElencoTerreni
