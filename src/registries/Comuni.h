#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Database;
}

// The towns table `Comuni`: names are stored in capitals, so a name is looked up in capitals.
namespace Comuni {

struct Comune
{
    QString Descrizione;
    QString SiglaProv;
    QString CAP;
    QString ISTAT;
    QString CodiceFiscale; // the town's code inside fiscal codes
};

// The first town named exactly `nome` (case aside: the name is turned into capitals here, so
// "agliè" finds AGLIÈ); nothing when none is.
std::optional<Comune> PerNome(db::Database &db, const QString &nome);

// The first town whose ISTAT code is exactly `istat`; nothing when none is.
std::optional<Comune> PerIstat(db::Database &db, const QString &istat);
// The first town by name whose name begins with `inizio` (turned into capitals here, accents
// included; "%", "_" and "*" are plain characters); nothing when none does.
std::optional<Comune> PerInizioNome(db::Database &db, const QString &inizio);

// Every town name, in alphabetical order, for the town boxes' lists.
QStringList Nomi(db::Database &db);

} // namespace Comuni
