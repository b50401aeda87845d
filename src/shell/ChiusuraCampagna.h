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
// The final question, with how many lots hold custody oil when there are any and where their
// oil goes.
QString DomandaConferma(int lotti);

// The operations of the SIAN register not yet sent: those the register's run stages from the day
// after the last send (`Parametri.DataUltimoInvioSian`; the season's first day when nothing was
// sent) to `finoAl` (at most the end of the season's second year, the last its documents may
// carry), every operation of the mode ticked. The close deletes their documents: after
// it they can be sent only from the closed season's archive.
struct NonInviate
{
    QDate ultimoInvio; // invalid when nothing was sent
    qint64 operazioni = 0;
    QDate primo, ultimo; // the first and last day holding one
    bool operator==(const NonInviate &) const = default;
};
// Runs the register's selection on a connection of its own (the open archive's staged rows are
// not touched). Throws db::DbError when a read fails.
NonInviate OperazioniNonInviate(db::Database &archivio, const QDate &finoAl, bool sansificio);
// The question asked about them (default No): their days and count, and how to send them from
// the closed season `copia` ("2026_2027") if the close goes on.
QString DomandaNonInviate(const NonInviate &n, const QString &copia);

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
    bool sansificio = false; // the SIAN register's operations of a pomace plant
    QDate data;              // the close's day; none: today
    NonInviate nonInviate;   // SIAN operations the office chose to send afterwards
    // The season the office confirmed closing ("2015/2016"), read by Conferma; none: whatever
    // the archive holds when the close takes it.
    QString campagna;
    db::AvanzamentoCopia avanzamento; // progress of the copy
};

// The questions before the close, each defaulting to No: the SIAN operations not yet sent when
// there are any (kept in `r.nonInviate` for the last message), then the final confirmation with
// `lotti` lots holding custody oil. True when the office answered Yes to all. The season asked
// about is kept in `r.campagna`.
bool Conferma(Richiesta &r, int lotti, Messaggi &messaggi);

// The statements of a Chiusura.txt: one a line, lines holding nothing but blanks, comments and
// semicolons skipped, every other line kept as it is (a line of two statements is refused
// when it runs). None when the file is missing or cannot be read.
std::optional<QStringList> LeggiIstruzioni(const QString &file);

// Runs the close after the user confirmed it. Every refusal, failure and the success go to
// `messaggi`; a failure is also written to Error.log. True when the season was closed.
// One close at a time: the close takes the archive's write lock first and holds it from its
// checks (the season, the copy's name) through the copy to the commit. A second close that
// starts meanwhile waits for the lock and is refused (MessaggioChiusuraInCorso) while the first
// still holds it; once the first has committed, the season it confirmed (`r.campagna`) is no
// longer the archive's and it is refused (MessaggioGiaChiusa): nothing is written twice.
// What the new season opens with, in the close's transaction before the statements of the file
// run: each tank's stock as its opening stock dated the close's day (the tanks stay marked as
// sent to SIAN, whose register goes on from the stock it was sent); each producer's custody oil
// (his lots' `CDEPOSITO`) added to his `Olio_EsistenzaI`, less what he withdrew of the custody
// carried into the closing season, and written tank by tank into `CustodiaRiportata` (his lots'
// custody in the tank it is drawn from, and what is left of the custody carried before), so that
// the new season keeps it as his oil and gives it back; the mill's own oil of each category
// (its tanks' content less the producers' custody in them) as the own opening stock of the
// category's position under the first olive kind, the tanks keeping no olive kind; the old
// season's "Data Inizio lavorazioni" cleared. The last message says what was carried over and
// what the office must check.
// Copies left under a provisional name by earlier closes are seen to first: one of the current
// season (its close never committed) is removed, one of an earlier season (its close committed)
// takes its season's name.
bool Esegui(const Richiesta &r, Messaggi &messaggi);

// The refusals of a second close: the archive held by another workstation's close or write, or
// the season `campagna` already closed (the archive now holds `attuale`).
QString MessaggioChiusuraInCorso();
QString MessaggioGiaChiusa(const QString &campagna, const QString &attuale);

// The first lines of the message shown once the close is committed.
QString MessaggioSuccesso();

// What the close carried into the new season, for its last message.
struct Riporto
{
    QDate dataEsistenze;         // the tanks' opening date
    int produttori = 0;          // producers whose custody oil was carried
    double custodia = 0;         // kg
    QString tipoOlive;           // the olive kind the own oil was written under
    QStringList propriaPerTipo;  // "Extravergine 450 kg"
    double propria = 0;          // kg
    QStringList senzaPosizione;  // tanks whose own oil no initial stock can hold
    QStringList senzaProduttore; // custody oil of codes no producer's row holds
    NonInviate nonInviate;
    QString copia; // "2026_2027"
};
QString MessaggioFinale(const Riporto &r);

// Chiusura.txt in the program folder (its name in any letter case), or where it goes.
QString FileChiusura(const QString &cartellaProgramma);
// Puts the statements shipped with the program into the program folder when it holds no
// Chiusura.txt; a file already there (an installation's own, an empty one too) stays. True
// when the file was written.
bool InstallaFileChiusura(const QString &cartellaProgramma);

} // namespace ChiusuraCampagna
