#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

class QDate;
class Messaggi;
namespace db {
class Database;
}

// The settings row (`Parametri`, one row) of the open season archive, held in memory. Loaded
// when an archive opens; code that writes `Parametri` and then reads it here first calls
// ricarica(), after its commit. The pomace-plant mode, the season test of dates and the
// acidity-corrected price read it here.
class ContestoParametri
{
public:
    // Reads the first row of `Parametri` of `db`. Throws db::DbError when the table cannot be
    // read. A table without rows leaves every field Null. The context remembers `db` for
    // ricarica(); it must be loaded again (or emptied) when that connection goes away.
    void carica(db::Database &db);
    // Reads the row again from the database it was loaded from; nothing when never loaded.
    void ricarica();
    // Forgets the row and the database (no archive open).
    void svuota();
    bool caricato() const { return m_db != nullptr || !m_valori.isEmpty(); }

    // The value of field `campo` (name matched without regard to case); a null QVariant for a
    // Null field, an unknown field or when nothing is loaded.
    QVariant valore(const QString &campo) const;
    // Sets one value in memory only: for the code that has just written that field, and tests.
    void imposta(const QString &campo, const QVariant &valore);

    // The context of the archive open in this process: it follows ArchivioAperto::corrente(),
    // loaded whenever an archive opens and emptied when it closes.
    static ContestoParametri &corrente();

private:
    db::Database *m_db = nullptr;
    QHash<QString, QVariant> m_valori; // lower-case field name -> value
};

namespace GLOBALI {
// True when `Parametri.Sansificio` of the open archive is true (the mill runs as a pomace
// plant); Null, 0 or no archive open count as false.
bool ModoSansificio(const ContestoParametri &parametri = ContestoParametri::corrente());
} // namespace GLOBALI

// The season text `Parametri.CampagnaOlearia` ("2016/2017"): the one rule of what a valid season
// is, for the settings window that takes it, the numbering that reads its years and the season
// close that moves it on.
namespace Campagna {

struct Anni
{
    int primo = 0;
    int secondo = 0;
};
// The two years of "yyyy/yyyy": four digits, "/", four digits, the second year the one after
// the first, the first at least 1 (year 0 gives no date) and the next season still four digits
// a year. Nothing otherwise.
std::optional<Anni> anni(const QString &campagna);

// What a user reads when the season of the open archive is not a valid one.
QString messaggioNonValida();

// True when `data` falls in either year of the season `campagna`. A date that is no date, or a
// season that is no valid one, gives true: there is nothing to compare, and the numbering
// refuses an invalid season on its own.
bool contiene(const QString &campagna, const QDate &data);

// Every document save asks this before its transaction: when the document's date falls outside
// the open season `campagna`, the user is asked whether to store it all the same, with "No" as
// the answer Enter gives. True to go on (a date within the season asks nothing); false leaves
// the document unsaved and the window as it was.
bool confermaDataDocumento(const QDate &data, const QString &campagna, Messaggi &messaggi);
// The same for the season of `parametri` (`Parametri.CampagnaOlearia`).
bool confermaDataDocumento(const QDate &data, const ContestoParametri &parametri,
                           Messaggi &messaggi);

} // namespace Campagna
