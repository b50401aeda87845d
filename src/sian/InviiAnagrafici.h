#pragma once

#include "sian/TracciatiSian.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {
class Database;
}

// The master data the service needs before the register: the tanks (file "_ANAGSILO.txt") and
// the subjects (file "_ANAGFCTO.txt"). Each preparation stages the unsent rows in the
// connection's TEMP table (`SianPosture`, `SianAnagrafiche`) with its warnings; the export marks
// sent exactly the staged rows, once their file is written.
namespace InviiAnagrafici {

struct Preparazione
{
    QStringList messaggi; // the warnings in order, then the layout problems
    int righe = 0;
};

// The tank file's category: "0" gives "4", anything else unchanged.
QString CategoriaOlioSianPostura(const QString &tipoOlio);

// Stages every tank not yet sent, in `ID` order, with the checks' warnings.
Preparazione PreparaPosture(db::Database &db, const QString &cuaa);
// Stages every subject not yet sent with code above 0: producers, customers, suppliers, pomace
// plants, each in `Codice` order, with the checks' warnings.
Preparazione PreparaAnagrafiche(db::Database &db, const QString &cuaa);

// Whether a fiscal identifier is acceptable: 16 characters and a valid fiscal code, or 11 and a
// valid VAT number; nothing trimmed.
bool ValidaIdFiscale(const QString &id);

// The staged rows, in staged order.
std::vector<TracciatiSian::Riga> RighePosture(db::Database &db);
std::vector<TracciatiSian::Riga> RigheAnagrafiche(db::Database &db);
// "Postura 3", "Produttore 12" for the layout problems.
QString NomePostura(const TracciatiSian::Riga &r);
QString NomeSoggetto(const TracciatiSian::Riga &r);

// Marks sent the staged tanks / subjects, in one transaction.
void SegnaPostureInviate(db::Database &db);
void SegnaAnagraficheInviate(db::Database &db);

// The send of the tank file (t Posture) or the subject file (t Anagrafiche): `linee` written to
// `percorso` first; then, in one write transaction, the staged rows marked sent and the file's
// counter stored as `progressivoSuccessivo`, so that a stop before the commit leaves rows and
// counter as they were (the next file takes the same name and replaces this one) and a stop
// after it leaves both moved on. When the transaction fails the file is removed again.
// `dopoFile` runs between the two steps (tests stop the program there). Empty text when done,
// else the message for the user; a database error other than a busy archive is thrown.
QString Invia(db::Database &db, TracciatiSian::Tracciato t, const QString &percorso,
              const QStringList &linee, const QString &progressivoSuccessivo,
              const std::function<void()> &dopoFile = {});

// Stores the counter of the file, as the window's box holds it.
void ScriviProgressivo(db::Database &db, const QString &campo, const QString &progressivo);

// The connection's staging tables, made when missing.
void PreparaTabelle(db::Database &db);

} // namespace InviiAnagrafici
