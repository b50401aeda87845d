#pragma once

#include <QString>
#include <optional>

class QWidget;

// The openers by which other windows use the registries: each shows its window modally over
// `principale` and returns the code the user chose (the row current when the window was closed
// with its Close button, the supplier picked with OK, the parcel saved), or nothing when the
// user left it another way. GLOBALI::CodiceScelto is still set as it always was, but callers
// use the returned value.
namespace Anagrafiche {

// The producers window, standing on `codice` when given.
std::optional<qint64> Produttori(QWidget *principale, std::optional<qint64> codice = {});
// The producers window on a new producer (the movement desk's new-producer button).
std::optional<qint64> NuovoProduttore(QWidget *principale);

std::optional<qint64> ClientiEsterni(QWidget *principale);
// The pomace plants.
std::optional<qint64> Sansifici(QWidget *principale);
std::optional<qint64> Fornitori(QWidget *principale);
std::optional<qint64> Vettori(QWidget *principale);

// The supplier chooser: the supplier picked with OK, nothing after "&Chiudi", the close box or
// OK on an empty list.
std::optional<qint64> ScegliFornitore(QWidget *principale);

// The parcel editor on a new parcel of an owner (`tipoProprietario` 1 producer, 2 supplier,
// 3 outside customer): the new parcel's ID, or nothing when it was not saved.
std::optional<int> NuovoTerreno(QWidget *principale, int tipoProprietario, qint64 proprietario);
// The parcel editor on parcel `id`: its ID when saved, nothing otherwise.
std::optional<int> ModificaTerreno(QWidget *principale, int id);

} // namespace Anagrafiche
