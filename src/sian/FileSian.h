#pragma once

#include "sian/TracciatiSian.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class QTemporaryFile;

class QIODevice;

namespace db {
class Database;
}

// Writing and naming the three files, and the mill's CUAA that heads them.
namespace FileSian {

// The mill's CUAA: `InfoFrantoio.CF` when `CFCuaa` is true, else `PIVA`, as text, untrimmed.
// `CFCuaa` is read as Yes/No or as the text older archives hold ("Vero", "True", "-1").
QString CuaaImpresa(db::Database &db);

// The message of an empty CUAA; the exports refuse with it.
inline const QString MessaggioCuaa =
    QStringLiteral("Attenzione Cuua Impresa non valido. Controllare anagrafica del frantoio");

// What the three files differ in.
struct TipoFile
{
    QString suffisso; // "_OPERREGI.txt"
    QString chiave;   // the [SIAN] key of Config.ini keeping the folder
};
extern const TipoFile Operazioni, Posture, Anagrafiche;

// The save dialog: gets the initial folder and the proposed name, gives the chosen path or
// empty text when cancelled.
using Selettore =
    std::function<QString(const QString &cartellaIniziale, const QString &nomeProposto)>;

// The path of the file to write, or empty text when the user cancels (nothing else then
// changes but the counter below). An empty counter becomes "1" first. The name is the CUAA,
// "_", the send date as yyyymmdd, "_", the counter as at least five digits and the suffix;
// only the folder of the chosen path is used, and it is written back to Config.ini.
QString NomeFileInvio(const QString &cuaa, const QDate &dataInvio, QString &progressivo,
                      const TipoFile &tipo, const Selettore &scegli);

// The lines, each with CR LF, in Windows-1252, replacing a file of the same name only once the
// whole text is written. Empty text when written, else the message naming file and cause.
QString Scrivi(const QString &percorso, const QStringList &righe);

// The same for lines made one at a time: `righe` calls its argument once per line, in order,
// and each line goes to the file as it comes, so that no more than one is held. Nothing is left
// under the file's name when a write fails or `righe` throws.
using Riga = std::function<void(const QString &riga)>;
QString Scrivi(const QString &percorso, const std::function<void(const Riga &)> &righe);

// The lines as above written to the open device `file` as they come, in blocks of about half a
// megabyte: false when a write fails.
bool ScriviRighe(QIODevice &file, const std::function<void(const Riga &)> &righe);

// The blocks ScriviRighe writes, for lines laid out already in Windows-1252: each line appended
// to testo() and closed by fineRiga(), which adds CR LF and writes the block once it holds about
// half a megabyte; chiudi() writes the rest and tells whether every write succeeded.
class Blocchi
{
public:
    explicit Blocchi(QIODevice &file);
    QByteArray &testo() { return m_testo; }
    void fineRiga();
    bool chiudi();

private:
    void svuota();
    QIODevice &m_file;
    QByteArray m_testo;
    bool m_scritto = true;
};

// The bytes of `contenuto`, read from its start (lines already laid out by ScriviRighe), put
// at `percorso` as Scrivi puts lines: the same message on a failure, nothing under the name.
QString Scrivi(const QString &percorso, QIODevice &contenuto);

// The same for lines already laid out in the temporary file `contenuto`: the file itself moved
// to `percorso` (replacing a file of that name at once, whose permissions it keeps) when both
// lie on one volume, so that no byte is copied; else copied as above. After a move `contenuto`
// names no file any more.
QString Sposta(QTemporaryFile &contenuto, const QString &percorso);

// The problems of the rows against their layout, one message each naming the row by
// `nomeRiga(row)`; empty when every line may be written.
QStringList Problemi(TracciatiSian::Tracciato t, const std::vector<TracciatiSian::Riga> &righe,
                     const std::function<QString(const TracciatiSian::Riga &)> &nomeRiga);
// The problems of one row, as above.
QStringList Problemi(TracciatiSian::Tracciato t, const TracciatiSian::Riga &riga,
                     const std::function<QString(const TracciatiSian::Riga &)> &nomeRiga);

// Shown after the problems when the validator refuses a file.
inline const QString MessaggioFileRifiutato =
    QStringLiteral("Il file non è stato scritto: correggere le righe segnalate.");

// Said after "No" to recording an operations file as sent: the file is removed (%1 its path).
inline const QString MessaggioFileNonInviato =
    QStringLiteral("Il file %1 è stato eliminato: non è registrato come inviato, quindi non va "
                   "caricato. La data e il progressivo dell'ultimo invio non sono cambiati.");

// The send panel's checks before the dialog: empty when both are good, else the message.
QString ControllaInvio(const QString &dataInvio, const QString &progressivo);

// The counter after a confirmed export: its number plus 1 (empty as 0), as plain text.
QString ProgressivoSuccessivo(const QString &progressivo);

} // namespace FileSian
