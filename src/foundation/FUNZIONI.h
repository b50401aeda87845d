#pragma once

#include "foundation/Globali.h"
#include "foundation/Parametri.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

namespace db {
class Database;
class Statement;
} // namespace db
class Messaggi;

// The shared helpers every window and module calls. Field values are QVariant: a null QVariant
// is Null, an invalid (empty) one counts as empty. Where a helper stores what it read back into
// its argument (Null becomes 0 or empty text), the overload taking a non-const reference does
// so; the const overload only reads.
namespace FUNZIONI {

// A file that could not be read or written; its message names the file and the cause.
class ErroreFile : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// --- Field values and numbers ---

// The value itself; for Null, empty or empty text: empty text when `comeTesto`, else 0.
QVariant ValoreNonNullo(const QVariant &valore, bool comeTesto = false);
// The value as text, Null and empty reading as empty text (ValoreNonNullo(v, true) as text).
QString TestoNonNullo(const QVariant &valore);
// The same of a result column, a text read without a variant.
QString TestoNonNullo(const db::Statement &st, int colonna);

// The value as an unrounded number: Null, empty and text that is not a number give 0. Text is
// read by the Italian rules ("1.234,5" is 1234,5).
double ValoreNumerico(const QVariant &valore);
double ValoreNumerico(QVariant &valore); // also stores 0 back for Null or empty
// The same of column `colonna` of the row `st` stands on: a stored number read as it is, with no
// variant made for it.
double ValoreNumerico(const db::Statement &st, int colonna);
// The same, rounded half to even to 2 and to 3 decimals.
double ValoreNumerico2(const QVariant &valore);
double ValoreNumerico2(QVariant &valore);
double ValoreNumerico3(const QVariant &valore);
double ValoreNumerico3(QVariant &valore);

// Null for an empty value or empty text, else the value: stores an empty input as Null.
QVariant VuotoANull(const QVariant &valore);
// x / 100 rounded half to even to 4 decimals.
double PercentualeDecimale(double x);
// A fresh uniform random value from `minimo` (included) to `massimo` (excluded).
double NumeroCasuale(double minimo, double massimo);
// The four acidity bands of `Parametri` (Commercio_Intervallo1-4, per cent of the price per
// degree), read once for a run of prices.
struct FasceAcidita
{
    double b1 = 0, b2 = 0, b3 = 0, b4 = 0;
    static FasceAcidita da(const ContestoParametri &parametri = ContestoParametri::corrente());
};
// The price corrected by the four acidity bands, rounded to 4 decimals with halves away from
// zero.
double PrezzoAcidita(double prezzo, double acidita,
                     const ContestoParametri &parametri = ContestoParametri::corrente());
double PrezzoAcidita(double prezzo, double acidita, const FasceAcidita &fasce);
// modo -1: the text is a number by the Italian rules; any other mode: it holds non-blanks.
bool CampoValido(const QString &testo, int modo);
// The key code with the small letters a-z (97-122) turned into capitals.
int TastoMaiuscolo(int codice);
// The login name of the session (USER / USERNAME), empty when unknown.
QString NomeUtente();
// Hook called before a printer becomes the current one; no effect, returns 0.
int VerificaStampante(const QString &stampante);
// The season's total diesel consumption: the sum of Movimenti.ConsumoGasolio on `db` (0 when
// no lot has one), read from the lots' running figures by oil type where the archive keeps them
// (a handful of rows instead of every lot of the season). Works on the connection it is given
// and repoints nothing.
double TotaleGasolio(db::Database &db);

// --- Dates and text ---

// The ISO value ("yyyy-mm-dd") to bind for a "dd/mm/yyyy" text or a date; Null when the text
// is not a date.
QVariant DataSQL(const QString &data);
QVariant DataSQL(const QDate &data);
// Normalises a typed date ("ddmmyy", "ddmmyyyy", "dd/mm/yy", "dd/mm/yyyy") to "dd/mm/yyyy".
// `testo` is trimmed in place. Empty text gives empty text. A text that is no date shows
// "Data non valida!", sets `errore` to -1 and gives today's date.
QString FormattaData(QString &testo, int &errore, Messaggi &messaggi);
QString FormattaData(QString &testo, int &errore);
// A year as typed in a date: two digits as the Windows date conversion widens them (00-29 in
// this century, 30-99 in the last one), any other text read as the number it is.
int annoPieno(const QString &anno);
// First and last day ("dd/mm/yyyy") of the month named in capitals ("FEBBRAIO") of year `anno`.
void PeriodoMese(const QString &mese, const QString &anno, QString &dal, QString &al);
// "GENNAIO" to "DICEMBRE"; "ERRORE DEL FUNZIONE MESE" outside 1-12.
QString NomeMese(int mese);
// True when `data` is a date whose last four characters are one of the two years of
// `Parametri.CampagnaOlearia` ("2016/2017"); any date passes when that field is empty.
bool DataInCampagna(const QString &data,
                    const ContestoParametri &parametri = ContestoParametri::corrente());
// True when the second date is the same day as the first or later. Throws
// std::invalid_argument when either text is not a date.
bool DataMaggioreUguale(const QString &prima, const QString &seconda);
// True when the text is a real calendar date "dd/mm/yyyy".
bool DataValida(const QString &testo);
// Field `campo` (from 1; 1 or less gives the first) of `testo` split at `separatore`.
QString EstraiCampo(const QString &testo, int campo, QChar separatore);
// parte 16: the folder of `percorso` up to its last separator ("\" or "/"), without it when
// `senzaSeparatore`; parte 0: the file name after it; any other: the path unchanged.
QString DividiPercorso(const QString &percorso, int parte, bool senzaSeparatore = false);
// The text between double quotes.
QString TraVirgolette(const QString &testo);

// --- Search boxes ---

// How a search box's text is matched.
enum class Corrispondenza {
    Esatta,  // the whole field (case aside)
    Inizio,  // fields that begin with the text: the search boxes' usual match
    Ovunque, // fields that hold the text anywhere
};

// The text of the clause to write after the field's name, with the pattern bound to its "?":
// "Cognome" + FUNZIONI::ClausolaLike.
inline constexpr char ClausolaLike[] = " LIKE ? ESCAPE '\\'";

// The pattern to bind to ClausolaLike for what the user typed in a search box. "%", "_" and "\"
// match only themselves ("10%" finds "10% SCONTO", not all that begins with "10"). With
// `asteriscoJolly` the search boxes' own wildcards keep the meaning they always had: "*" any
// text ("ROS*I" finds "ROSSI" and "ROSSINI"), "?" any one character ("ROSS?" finds "ROSSI");
// without it both are plain characters. SQLite's LIKE ignores the case of ASCII letters only:
// accented letters match their own case.
QString ModelloLike(const QString &testo, Corrispondenza corrispondenza = Corrispondenza::Inizio,
                    bool asteriscoJolly = true);

// --- Fiscal code and VAT number ---

// The fiscal code of a natural person: three surname letters, three name letters, year, month
// letter, day (plus 40 for sex "F"), the town's code (`Comuni.CodiceFiscale`, appended as it is)
// and the check letter. Characters other than A-Z are skipped in the names; a character of the
// town code that is neither a capital nor a digit counts 16383 in the check sum. Empty text when
// the birth date is not a date.
QString CalcolaCodiceFiscale(const QString &cognome, const QString &nome, const QDate &dataNascita,
                             const QString &sesso, const QString &codiceComune);
// True when `codice` has 16 letters, digits or underscores and its last is the check letter of
// the first fifteen. Only length, alphabet and check letter are tested. A text of 16 characters
// is turned into capitals in place (the form it is stored in).
bool ControllaCodiceFiscale(QString &codice);
// The sex and the birth date a fiscal code of a natural person carries.
struct DatiNascita
{
    QString sesso; // "M" or "F"
    QDate data;
};
// Read from `codice` when ControllaCodiceFiscale accepts it and its date part is a date: the day
// over 40 is a woman's (45 is the 5th); the letters that stand for digits in a code given to a
// second person with the same data (L M N P Q R S T U V for 0 to 9) are read as their digits;
// the year of two digits is taken in the century that puts the birth no later than `oggi`.
// Nothing otherwise (a company's code of 11 digits, a wrong check letter, a 31st of February).
std::optional<DatiNascita> DatiNascitaDaCodiceFiscale(const QString &codice, const QDate &oggi);
// True when the value's text is 11 digits whose last is the check digit of the first ten;
// Null and empty text are not.
bool ControllaPartitaIva(const QVariant &valore);
// ControllaPartitaIva of the text, unchanged.
bool PartitaIvaValida(const QString &partitaIva);

// --- Fixed-width fields (SIAN records) ---

// "ddmmyyyy" of a date, a "dd/mm/yyyy" or ISO text; 8 blanks when empty.
QString DataFissa(const QVariant &data);
QString DataFissa(QVariant &data); // also stores the text it read (Null becomes empty text)
// "HH:MM:SS" of a time or a time text; 8 blanks when empty.
QString OraFissa(const QVariant &ora);
QString OraFissa(QVariant &ora);
// DataFissa "-" OraFissa; 17 blanks when the date or the time is empty.
QString DataOraFissa(const QVariant &data, const QVariant &ora);
// The value's text with "0" in front up to `larghezza`; a longer text is returned whole.
QString RiempiZeri(const QVariant &valore, int larghezza);
QString RiempiZeri(QVariant &valore, int larghezza);
// The value's text with blanks behind up to `larghezza`; a longer text is returned whole.
QString RiempiSpazi(const QVariant &valore, int larghezza);
QString RiempiSpazi(QVariant &valore, int larghezza);
// The number with three implied decimals (halves away from zero), zero-padded to `larghezza`.
QString NumeroFisso(const QVariant &numero, int larghezza);
QString NumeroFisso(QVariant &numero, int larghezza);

// --- Files and the error log ---

// True when `percorso` is a file that can be opened for reading (a folder is not).
bool EsisteFile(const QString &percorso);
// Copies `origine` to `destinazione` (replaced atomically); returns 0. Throws ErroreFile when
// the source cannot be read or the destination cannot be written.
int CopiaFile(const QString &origine, const QString &destinazione);
// Appends one line to Error.log in the program folder:
// "[date - time]  * PROG_Ver. 24/10/2016 DB_Ver( archive) * Errore in -> module - procedure
// Errore N. number : description". Throws ErroreFile when the log cannot be written.
void ScriviLogErrori(const QString &modulo, const QString &procedura, const QString &numero,
                     const QString &descrizione,
                     const QString &archivioCampagna = GLOBALI::stato().ArchivioCampagna);

} // namespace FUNZIONI
