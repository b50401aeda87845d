/*
 * Turns the words of a failed database operation into Italian for the user, by two routes.
 * Failures of the archive's file are looked up in kFrasi, whose texts are searched for anywhere in
 * the message. A refused statement tries that table first, then the anchored patterns of kModelli,
 * then SQLite's result code, and ends at a general sentence that carries the code. Registra joins
 * the first route to the log: it hands over the original words, then returns the translated ones.
 * The tables are constant and nothing is kept between calls, so the functions can be called in any
 * order.
 */
#include "foundation/ErroriDatabase.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/DbError.h"

#include <QRegularExpression>
#include <QtGlobal>
#include <array>
#include <sqlite3.h>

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

// Walks kFrasi in table order and stops at the first text found, wherever it stands in the
// message: the order of the table decides, not the position in the message. A message with none of
// the texts comes back unchanged, so a caller that must know whether a translation took place asks
// HaFrase.
QString Testo(const QString &messaggio)
{
    for (const Frase &f : kFrasi) {
        const QString motore = QString::fromLatin1(f.motore);
        // The search ignores case, so the engine's words are still found when a message quotes
        // them with a capital letter.
        const qsizetype dove = messaggio.indexOf(motore, 0, Qt::CaseInsensitive);
        if (dove < 0)
            continue;
        // The Italian sentences hold accented letters and are read as UTF-8; the engine's texts
        // above are plain ASCII, for which Latin-1 is enough.
        const QString italiano = QString::fromUtf8(f.italiano);
        // The engine's text alone (perhaps with its detail after it, "database table is locked:
        // Movimenti"): the sentence alone. Quoted by a message of the program's own: the
        // sentence in its place, the program's words kept.
        if (dove == 0)
            return italiano;
        // What follows the engine's text is dropped. For example "Copia: disk I/O error (10)"
        // keeps "Copia: ", gets the Italian sentence after it and loses " (10)".
        return messaggio.left(dove) + italiano;
    }
    return messaggio;
}

QString Testo(const db::DbError &errore)
{
    return Testo(errore.message());
}

// Makes the same case-blind search as Testo over the same table, so it is true exactly when Testo
// would replace something. The two must keep the same way of matching, because TestoComando relies
// on this answer before it calls Testo.
bool HaFrase(const QString &messaggio)
{
    for (const Frase &f : kFrasi)
        if (messaggio.contains(QString::fromLatin1(f.motore), Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {

// An engine's text with the names it quotes (`%1`, `%2` in the sentence are its captures).
struct Modello
{
    // A regular expression anchored at both ends: it must fit the engine's whole trimmed text, not
    // a part of it.
    const char *espressione;
    // The sentence, where %1 to %9 stand for the capture groups of the expression, counted from 1.
    const char *italiano;
};

// SQLite's texts for a statement it cannot prepare or run, as it writes them.
const Modello kModelli[] = {
    {R"x(^near "(.*)": syntax error$)x",
     "Errore di sintassi nel comando, vicino a \"%1\": controllare come è scritto."},
    {R"x(^incomplete input$)x",
     "Il comando è incompleto: manca la sua parte finale (una parentesi, un apice o una "
     "parola chiave)."},
    {R"x(^unrecognized token: "(.*)"$)x",
     "Il comando contiene un simbolo non riconosciuto: %1 (un apice o una parentesi non "
     "chiusi?)."},
    {R"x(^no such table: (.*)$)x", "La tabella \"%1\" non esiste nell'archivio."},
    {R"x(^no such column: "(.*)" - should this be a string literal in single-quotes\?$)x",
     "La colonna \"%1\" non esiste: un testo va scritto tra apici singoli ('%1')."},
    {R"x(^no such column: (.*)$)x", "La colonna \"%1\" non esiste nelle tabelle del comando."},
    {R"x(^table (\S+) has no column named (.*)$)x", "La tabella \"%1\" non ha la colonna \"%2\"."},
    {R"x(^ambiguous column name: (.*)$)x",
     "La colonna \"%1\" è in più tabelle del comando: indicarla con il nome della sua tabella "
     "(Tabella.%1)."},
    {R"x(^no such function: (.*)$)x", "La funzione \"%1\" non esiste."},
    {R"x(^no such index: (.*)$)x", "L'indice \"%1\" non esiste."},
    {R"x(^no such view: (.*)$)x", "La vista \"%1\" non esiste."},
    {R"x(^no such trigger: (.*)$)x", "Il trigger \"%1\" non esiste."},
    {R"x(^table (.*) already exists$)x", "La tabella \"%1\" esiste già."},
    {R"x(^index (.*) already exists$)x", "L'indice \"%1\" esiste già."},
    {R"x(^view (.*) already exists$)x", "La vista \"%1\" esiste già."},
    {R"x(^trigger (.*) already exists$)x", "Il trigger \"%1\" esiste già."},
    {R"x(^table (\S+) has (\d+) columns but (\d+) values were supplied$)x",
     "La tabella \"%1\" ha %2 colonne, ma il comando dà %3 valori."},
    {R"x(^(\d+) values for (\d+) columns$)x", "Il comando dà %1 valori per %2 colonne."},
    {R"x(^cannot modify (.*) because it is a view$)x",
     "\"%1\" è una vista: le sue righe non si possono modificare."},
    {R"x(^UNIQUE constraint failed: index '(.*)'$)x",
     "Esiste già una riga con gli stessi valori dell'indice \"%1\": non possono ripetersi."},
    {R"x(^UNIQUE constraint failed: (.*)$)x",
     "Esiste già una riga con lo stesso valore di %1: il valore non può ripetersi."},
    {R"x(^NOT NULL constraint failed: (.*)$)x", "Il campo %1 non può restare vuoto."},
    {R"x(^CHECK constraint failed: (.*)$)x",
     "Il valore non rispetta la regola \"%1\" della tabella."},
};

// The sentence with each %n replaced, in one pass, by the n-th name the engine quoted.
QString conNomi(const QString &frase, const QRegularExpressionMatch &trovato)
{
    // The result is built apart and never scanned again, so a quoted name that itself holds "%2"
    // stays as it is. Chained calls of QString::arg would take that "%2" for a placeholder and
    // fill it.
    QString testo;
    for (qsizetype i = 0; i < frase.size(); ++i) {
        // A "%" counts as a placeholder when one digit follows it; a "%" at the end or before
        // another character is copied as plain text. Only one digit is read, so "%12" means
        // capture 1 followed by "2".
        if (frase.at(i) == QLatin1Char('%') && i + 1 < frase.size() && frase.at(i + 1).isDigit()) {
            testo += trovato.captured(frase.at(i + 1).digitValue());
            ++i;
        } else {
            testo += frase.at(i);
        }
    }
    return testo;
}

// Sentences by SQLite's result code, for the texts no model above reads.
QString fraseCodice(int codice)
{
    // The whole code is compared first, because the extended codes tell which kind of constraint
    // failed. SQLITE_CONSTRAINT_UNIQUE is 2067, that is 19 + 8 * 256; a bare 19 matches no case
    // here and goes on to the second switch.
    switch (codice) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("Esiste già una riga con la stessa chiave: il valore non può "
                              "ripetersi.");
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral("Un campo obbligatorio è rimasto vuoto.");
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return QStringLiteral("La riga è legata ad altre righe dell'archivio (chiave esterna): "
                              "correggere o eliminare prima quelle.");
    case SQLITE_CONSTRAINT_CHECK:
        return QStringLiteral("Il valore non rispetta una regola della tabella.");
    case SQLITE_CONSTRAINT_TRIGGER:
        return QStringLiteral("Il comando è stato rifiutato da una regola dell'archivio.");
    }
    // The low byte of an extended code is its primary code: 2067 & 0xff gives 19,
    // SQLITE_CONSTRAINT. An extended code without a case above, or a primary code passed as it is,
    // therefore still finds its general sentence.
    switch (codice & 0xff) {
    case SQLITE_ERROR:
        return QStringLiteral("Il comando contiene un errore.");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("Il comando viola un vincolo dell'archivio.");
    case SQLITE_MISMATCH:
        return QStringLiteral("Tipo di dato errato: il valore non è del tipo che la colonna "
                              "richiede (ad esempio un testo in una chiave numerica).");
    case SQLITE_READONLY:
        // Passing the engine's own text through Testo reuses the sentence of kFrasi, so both
        // routes give the user the same words. The literal must stay equal to its entry in the
        // table, or the English would come back untranslated.
        return Testo(QStringLiteral("attempt to write a readonly database"));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Testo(QStringLiteral("database is locked"));
    case SQLITE_INTERRUPT:
        return QStringLiteral("Il comando è stato interrotto.");
    case SQLITE_TOOBIG:
        return QStringLiteral("Un testo o un valore è troppo grande per l'archivio.");
    case SQLITE_AUTH:
        return QStringLiteral("Comando non ammesso.");
    case SQLITE_RANGE:
        return QStringLiteral("Il comando indica un parametro che non esiste.");
    }
    // Empty text tells TestoComando that the code has no sentence, and it then writes the general
    // one.
    return {};
}

} // namespace

// Tries the sources from the most precise to the most general: file failures, patterns that can
// quote names, the result code, then the bare number. Each later step runs only while `frase` is
// still empty, so the user gets a sentence whatever the code and message are.
QString TestoComando(int codice, const QString &messaggio)
{
    // Without the trim, blanks around the message would keep the anchored expressions from
    // matching.
    const QString motore = messaggio.trimmed();
    QString frase;
    if (HaFrase(motore)) {
        frase = Testo(motore);
    } else {
        // The first match wins, so in kModelli a narrow pattern must stand before the wider one
        // that would also take its text: the quoted "no such column" with its hint before the
        // plain one, and "UNIQUE constraint failed: index" before the general UNIQUE.
        for (const Modello &m : kModelli) {
            const QRegularExpression re(QString::fromUtf8(m.espressione));
            const QRegularExpressionMatch trovato = re.match(motore);
            if (!trovato.hasMatch())
                continue;
            // For "no such table: Lotti" capture 1 is "Lotti", and the sentence reads: La tabella
            // "Lotti" non esiste nell'archivio.
            frase = conNomi(QString::fromUtf8(m.italiano), trovato);
            break;
        }
    }
    if (frase.isEmpty())
        frase = fraseCodice(codice);
    if (frase.isEmpty())
        frase = QStringLiteral("Il motore dell'archivio ha rifiutato il comando (codice %1).")
                    .arg(codice);
    // With no words from the engine, the heading that introduces them would stand over nothing, so
    // the sentence goes alone.
    if (motore.isEmpty())
        return frase;
    return frase + QStringLiteral("\n\nMessaggio del motore: ") + motore;
}

QString TestoComando(const db::DbError &errore)
{
    return TestoComando(errore.code(), errore.message());
}

// The log entry is written before the translation, from the untouched message, because Testo may
// drop the English words and whatever follows them.
QString Registra(const db::DbError &errore, const QString &modulo, const QString &procedura)
{
    // The context, when there is one, follows in square brackets, as in "disk I/O error
    // [context]"; an empty context adds no empty brackets.
    const QString originale = errore.context().isEmpty() ? errore.message()
                                                         : errore.message() + QStringLiteral(" [") +
                                                               errore.context() + QLatin1Char(']');
    // ScriviLogErrori throws ErroreFile, a std::runtime_error, when the log cannot be written.
    // Were it to leave this function, it would take the place of the database error that the
    // caller is about to show.
    try {
        FUNZIONI::ScriviLogErrori(modulo, procedura, QString::number(errore.code()), originale);
    } catch (const std::exception &e) {
        qWarning("Error.log not written: %s", e.what());
    }
    return Testo(errore);
}

} // namespace ErroriDatabase
