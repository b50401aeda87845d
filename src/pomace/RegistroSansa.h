#pragma once

#include "invoicing/FatturaMolitura.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace db {
class Database;
}
class ContestoParametri;
class Messaggi;

// The pomace discharge register: every sale or other-use transport document (CS, CE, AU) of a
// range of dates, with its addressee from its reason's registry and the kilograms that left the
// mill, and the running total. The entries live in memory for one run (no shared work table),
// read in one join; the 170-column text is a pure function of them.
namespace RegistroSansa {

// The check of the two dates: "Data Iniziale non valida!", "Data Finale non Valida!" (each
// outside the season's two years), "Data Iniziale Maggiore di quella Finale!". Empty when the
// range passes.
QString Controllo(const QString &dal, const QString &al, const ContestoParametri &parametri);

struct Voce
{
    int giorno = 0;
    qint64 rifDoc = 0;
    QString causale;
    QString riga1; // name and address (other use: " - " and the document's reason)
    QString comune, prov, piva;
    double quantita = 0; // the verified weight, else the document's quantity
};

struct Registro
{
    std::vector<Voce> voci; // by date, then number
    // Some document of the range has no return ticket (its quantity on the document counts).
    bool senzaBolletta = false;
    double totale = 0; // the running total, rounded to whole kilograms at each addition
};

// The entries of the range in one read of the documents joined with their plant or customer
// (empty addressee columns when the registry has no row).
Registro costruisci(db::Database &db, const QDate &dal, const QDate &al);

// The heading of the register.
struct Intestazione
{
    QString campagna;
    FatturaMolitura::Frantoio frantoio;
    QDate dal; // its year and month head the table
};
Intestazione intestazione(db::Database &db, const ContestoParametri &parametri, const QDate &dal);

// The register as text: landscape, 170 columns, control lines included, no page breaks.
QStringList testo(const Registro &r, const Intestazione &i);

// Fills the register tool's hand-over (`InfoFrantOio`: one row; `RegistroScaricoSansa`: one row
// per entry), emptying both first.
void scriviConsegna(db::Database &dati, const Registro &r, const Intestazione &i);

// The run of the window: the check, the entries, "Nessun movimento da stampare!" when there are
// none, the question when some document has no return ticket, then the text ("7,50" landscape
// unless the print code "CAT2:REGISTRO_SCARICO_SANSA" says otherwise) printed or previewed, or
// handed to the register tool ("RegSansa.frf") for a graphic print. True when it went out; a
// refused check, a No or a failed print or hand-over (the user has been told) give false.
bool stampa(db::Database &db, const ContestoParametri &parametri, Messaggi &messaggi,
            const QString &dal, const QString &al, bool anteprima);

} // namespace RegistroSansa
