#pragma once

#include "printtools/DatiReport.h"

#include <QString>
#include <optional>
#include <stdexcept>

// The print tools' side of the hand-over database `DatiStampa.db`: the tables each tool reads,
// under the names its layouts use, read whole into memory at start; then the hand-over is
// marked read, the only write a tool makes.
namespace printtools {

enum class Strumento { Documenti, Registri };

inline const QString NomeDatiStampa = QStringLiteral("DatiStampa.db");

class ErroreConsegna : public std::runtime_error
{
public:
    explicit ErroreConsegna(const QString &testo)
        : std::runtime_error(testo.toStdString())
        , m_testo(testo)
    {}
    QString testo() const { return m_testo; }

private:
    QString m_testo;
};

struct Consegna
{
    DatiReport dati;
    // The hand-over's sequence number when the database records one (table `Consegna`).
    std::optional<qint64> sequenza;
};

// Reads every table the tool opens from the database at `percorso`, in one read transaction so
// that a document is never mixed with the next one. Throws ErroreConsegna with the database's
// words when the file or one of the tool's tables is missing.
Consegna leggiConsegna(const QString &percorso, Strumento strumento);

// Marks the hand-over of `sequenza` read, so that the main program may write the next one.
// Throws ErroreConsegna when the database refuses the write.
void segnaLetta(const QString &percorso, qint64 sequenza);

} // namespace printtools
