#pragma once

#include "foundation/db/Backup.h"
#include "foundation/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Messaggi;

// The season close: the open archive is copied aside as <y1>_<y2>.tvr in the mill's folder,
// each tank's stock becomes the new season's opening stock, the statements of Chiusura.txt run
// and the season moves on by one year. Either all of it happens or none: the copy is verified
// before anything changes, everything after it is one transaction held from before the copy
// (so no workstation writes in between), and the copy keeps a provisional name
// (Campagne::NomeProvvisorio) until that transaction is committed, then takes its season's
// name. The statements of the file run under db::LimitiIstruzioni, so that none of them can
// end, leave or commit the close's transaction, and the transaction is checked to be open after
// every step. A failure rolls everything back and removes the copy; only when the rollback
// cannot be sure to have undone everything does the copy stay, under its season's name, and
// the user is told to restore the archive from it.
namespace ChiusuraCampagna {

// The close password: Config.ini [SICUREZZA] "PasswordChiusuraCampagna", "tiv@4" when the key
// is missing or empty.
QString Password();
// Whether the typed text is the close password, exactly (letter case and blanks count).
bool PasswordValida(const QString &digitata);

// The two years of a season text "yyyy/yyyy": four digits, "/", four digits, the second year
// the one after the first. None otherwise.
struct Anni
{
    int primo = 0;
    int secondo = 0;
    QString nomeCopia() const; // "2015_2016.tvr"
    QString prossima() const;  // "2016/2017"
};
std::optional<Anni> AnniCampagna(const QString &campagna);

// A producer's lot that still holds custody oil: the close carries it over only on paper.
struct LottoInDeposito
{
    qint64 lotto = 0;
    qint64 produttore = 0;
    QString nome;
    QDate data;
    double quantita = 0;
};
std::vector<LottoInDeposito> LottiInDeposito(db::Database &archivio);
QString DescrizioneLotto(const LottoInDeposito &l);
// The final question, with how many lots hold custody oil when there are any.
QString DomandaConferma(int lotti);

// What the close works on.
struct Richiesta
{
    db::Database *archivio = nullptr; // the open season archive
    db::Database *base = nullptr;     // the base archive with `Terminali`; none: not checked
    QString cartellaFrantoio;         // where the closed seasons of the mill are kept
    QString fileChiusura;             // the statements to run
    QString nomeFrantoio;             // the mill, for the terminals of several-mills operation
    QString numeroTerminale;          // this workstation
    bool multiFrantoio = false;
    db::AvanzamentoCopia avanzamento; // progress of the copy
};

// The statements of a Chiusura.txt: one a line, lines holding nothing but blanks, comments and
// semicolons skipped, every other line kept as it is (a line of two statements is refused
// when it runs). None when the file is missing or cannot be read.
std::optional<QStringList> LeggiIstruzioni(const QString &file);

// Runs the close after the user confirmed it. Every refusal, failure and the success go to
// `messaggi`; a failure is also written to Error.log. True when the season was closed.
// Copies left under a provisional name by earlier closes are seen to first: one of the current
// season (its close never committed) is removed, one of an earlier season (its close committed)
// takes its season's name.
bool Esegui(const Richiesta &r, Messaggi &messaggi);

// The message shown once the close is committed.
QString MessaggioSuccesso();

// Chiusura.txt in the program folder (its name in any letter case), or where it goes.
QString FileChiusura(const QString &cartellaProgramma);
// Puts the statements shipped with the program into the program folder when it holds no
// Chiusura.txt; a file already there (an installation's own, an empty one too) stays. True
// when the file was written.
bool InstallaFileChiusura(const QString &cartellaProgramma);

} // namespace ChiusuraCampagna
