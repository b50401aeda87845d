#include "foundation/ErroriDatabase.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/DbError.h"

#include <QtGlobal>
#include <array>

namespace ErroriDatabase {

namespace {

struct Frase
{
    const char *motore; // the engine's text, as SQLite writes it
    const char *italiano;
};

// SQLite's own texts for the failures a user meets at the archive's file; the longer of two
// texts sharing a beginning comes first.
constexpr std::array<Frase, 8> kFrasi{{
    {"attempt to write a readonly database",
     "L'archivio è di sola lettura (file o cartella protetti da scrittura): le modifiche non "
     "possono essere salvate."},
    {"file is not a database", "Il file non è un archivio valido oppure è danneggiato."},
    {"database disk image is malformed", "L'archivio è danneggiato."},
    {"database table is locked",
     "L'archivio è in uso da un'altra postazione: riprovare tra qualche istante."},
    {"database is locked",
     "L'archivio è in uso da un'altra postazione: riprovare tra qualche istante."},
    {"disk I/O error", "Errore di lettura o scrittura sul disco che contiene l'archivio."},
    {"database or disk is full",
     "Il disco che contiene l'archivio è pieno: liberare spazio e riprovare."},
    {"unable to open database file",
     "Impossibile aprire il file dell'archivio: la cartella non esiste o non è accessibile."},
}};

} // namespace

QString Testo(const QString &messaggio)
{
    for (const Frase &f : kFrasi) {
        const QString motore = QString::fromLatin1(f.motore);
        const qsizetype dove = messaggio.indexOf(motore, 0, Qt::CaseInsensitive);
        if (dove < 0)
            continue;
        const QString italiano = QString::fromUtf8(f.italiano);
        // The engine's text alone (perhaps with its detail after it, "database table is locked:
        // Movimenti"): the sentence alone. Quoted by a message of the program's own: the
        // sentence in its place, the program's words kept.
        if (dove == 0)
            return italiano;
        return messaggio.left(dove) + italiano;
    }
    return messaggio;
}

QString Testo(const db::DbError &errore)
{
    return Testo(errore.message());
}

bool HaFrase(const QString &messaggio)
{
    for (const Frase &f : kFrasi)
        if (messaggio.contains(QString::fromLatin1(f.motore), Qt::CaseInsensitive))
            return true;
    return false;
}

QString Registra(const db::DbError &errore, const QString &modulo, const QString &procedura)
{
    const QString originale = errore.context().isEmpty() ? errore.message()
                                                         : errore.message() + QStringLiteral(" [") +
                                                               errore.context() + QLatin1Char(']');
    try {
        FUNZIONI::ScriviLogErrori(modulo, procedura, QString::number(errore.code()), originale);
    } catch (const std::exception &e) {
        qWarning("Error.log not written: %s", e.what());
    }
    return Testo(errore);
}

} // namespace ErroriDatabase
