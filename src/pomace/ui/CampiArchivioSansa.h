#pragma once

#include <QString>

#include <span>
#include <utility>

class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace db {
class Database;
}

// Pieces the pomace archive windows build alike: their labelled field blocks, their totals
// row and the producer read from the registry beside his code.
namespace CampiArchivioSansa {

using Campo = std::pair<const char *, QLineEdit *>;

// Places the labelled fields two to a row of `griglia`. Every field but `modificabile` (the
// code) is read-only: the registry's row, shown, never edited here.
void disponiCoppie(QGridLayout *griglia, QWidget *padre, std::span<const Campo> campi,
                   QLineEdit *modificabile);

// The totals row: after a stretch, each label and its figure, right-aligned and read-only
// (computed from the rows, stored with a correction).
void disponiTotali(QHBoxLayout *riga, QWidget *padre, std::span<const Campo> campi);

// The producer's fields shown beside his code.
struct Produttore
{
    QLineEdit *cognome = nullptr, *nome = nullptr, *indirizzo = nullptr, *cap = nullptr,
              *citta = nullptr, *prov = nullptr, *cf = nullptr, *piva = nullptr;

    void pulisci() const;
    // Clears the fields, then fills them from the registry row of the code that `codice`
    // starts with; code 0 (the mill itself) and an unknown code show none.
    void mostra(db::Database &db, const QString &codice) const;
};

} // namespace CampiArchivioSansa
