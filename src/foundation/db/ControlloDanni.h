#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace db {

// A file's size and time of last change (in the file system's own unit, as fine as it keeps
// it): what tells whether a file was changed since it was last looked at. -1 and -1 when the
// file cannot be read.
struct Impronta
{
    qint64 dimensione = -1;
    qint64 modifica = -1;
    bool operator==(const Impronta &) const = default;
};
Impronta improntaDi(const QString &percorso);

// The damage check of an archive file (the engine's quick check, every page read once) run on a
// connection of its own in a thread of its own, so that opening a large archive does not wait
// for a read of the whole file. It reads one table (with its indexes) at a time, each in a read
// of its own, and lets the file go for another's save: while any connection not waiting for the
// check holds the write reservation (another workstation's save, or one of this process opened
// before the check), it reads nothing, and a table it was reading is interrupted; once the save
// has ended the table goes on in ranges (its rows by rowid, then each of its indexes walked page
// by page), each in a read of its own, so that each later save interrupts one range and the
// check resumes where it left. So that save commits without waiting for the check.
//
// A check that found the file whole marks it (a small file beside it, "<file>-verificato": the
// file's size and time of last change, and the time of the check), and every commit of this
// program made under that check marks the file anew. A check started on a file that matches its
// mark and was checked whole within the day ends at once: the file was last changed by this
// program, on pages the engine read whole as it changed them. Any other change (a copy put back,
// a workstation stopped before it marked its commit) is found by the mark, and the file is read
// whole again, as it is once a day in any case.
//
// From its start every connection this process opens on the file for writing waits for its
// outcome before it runs a statement that writes; once it has found a damaged page (or could
// not read the file) every commit of such a connection is turned into a rollback and reported
// as DbError SQLITE_CORRUPT naming the file. So nothing is written into a damaged archive, as when
// the check ran before the opening. Reading goes on meanwhile: the engine refuses by itself a page
// it finds damaged, and a statement of the program that meets one (between two whole checks too)
// takes the archive as damaged in the same way: its mark goes and every later commit is refused.
class ControlloDanni
{
public:
    // Where a check is: the tables read whole out of the file's tables (0 of 0 before it has
    // listed them), and whether it has ended.
    struct Avanzamento
    {
        int tabelleLette = 0;
        int tabelle = 0;
        bool finito = false;
    };
    // What the program shows while a write on the application's main thread waits for a check
    // still reading: called with the archive's path and a reading of where the check is, it
    // returns once the check has ended. Installed once by the program; without it (and on any
    // other thread) the write waits without a word.
    using Attesa =
        std::function<void(const QString &path, const std::function<Avanzamento()> &avanzamento)>;
    static void impostaAttesa(Attesa attesa);

    // Starts the check of the file `path` (in place of one that was started before on it).
    static void avvia(const QString &path);
    // Waits for the check of `path` and returns what it found: empty when every page is whole
    // or no check was started on the file.
    static QStringList esito(const QString &path);
    // Whether the check of `path` is still reading the file (commits of this process wait).
    static bool inCorso(const QString &path);
};

} // namespace db
