#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <stdexcept>
#include <vector>

// The print tools' side of the hand-over database: the tables each tool reads, under the names
// its layouts use, read whole into memory.
namespace DatiStampa {

// The two print tools: documents, and registers (milling and pomace).
enum class Strumento { Documenti, Registri };

class ErroreConsegna : public std::runtime_error
{
public:
    explicit ErroreConsegna(const QString &testo, bool ricreata = false)
        : std::runtime_error(testo.toStdString())
        , m_testo(testo)
        , m_ricreata(ricreata)
    {}
    QString testo() const { return m_testo; }
    // The hand-over database was damaged and has been made anew: `testo` says so, and nothing
    // was there to read.
    bool ricreata() const { return m_ricreata; }

private:
    QString m_testo;
    bool m_ricreata;
};

// One table as read: named as the layouts name it, its columns and rows in the order the main
// program wrote them.
struct TabellaLetta
{
    QString nome;
    QStringList colonne;
    std::vector<QVariantList> righe;
};

struct ConsegnaLetta
{
    std::vector<TabellaLetta> tabelle;
    // The sequence number of the hand-over read; 0 when it was read without claiming it.
    qint64 sequenza = 0;
};

// Claims the waiting hand-over at `percorso` for `strumento`, in one write transaction: marks
// it read only where it is still waiting, reads every table the tool prints from, commits.
// nullopt when nothing was waiting (the main program gave it up, or another tool took it):
// then nothing is read and nothing is marked. Throws ErroreConsegna with the database's words
// when the file or one of the tool's tables is missing; the hand-over then stays as it was.
// A damaged file is moved aside and made anew (DatiStampa::Ricrea) and ErroreConsegna, with
// `ricreata()` true, says so.
std::optional<ConsegnaLetta> Rivendica(const QString &percorso, Strumento strumento);

// Records the tool's word on the print of the hand-over `sequenza` it claimed at `percorso`
// (DatiStampa::RegistraEsito), so that the main program waiting for it learns whether anything
// printed. False when it could not be written (the main program then reads no word).
bool RegistraEsitoStampa(const QString &percorso, qint64 sequenza, bool stampata,
                         const QString &motivo);

// Reads the tool's tables without claiming the hand-over (the designer shows the data of the
// last hand-over and leaves it to the print or preview it was written for). Throws as Rivendica.
ConsegnaLetta LeggiSenzaRivendicare(const QString &percorso, Strumento strumento);

} // namespace DatiStampa
