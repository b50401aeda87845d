#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace db {
class Database;
}

// A synthetic olive season for the benchmarks: a season archive made by the program's own
// functions (base archive, then the upgrade chain) and filled with a season of realistic shape
// at a chosen scale, the same every run for the same options.
namespace bench {

struct OpzioniStagione
{
    // Lots (`Movimenti`); every other quantity follows from it: at the default 50,000 lots,
    // 5,000 producers, 200 tanks and 100,000 documents.
    int lotti = 50000;
    // The season starts on 1 October of this year and runs to 31 January of the next.
    int anno = 2024;
    // Seed of the random choices: a given seed and scale always make the same season.
    unsigned seme = 20242025;
    // A pomace plant's season instead of a mill's: the plant's mode set, a fifth of the batches
    // worked on the plant's own account, the weighings of bought pomace marked bought with their
    // supplier and document, pits separated from the own batches and the plant's sales of
    // pomace (`DocVenditaOlive`). Every other kind of row as the mill's season has it.
    bool sansificio = false;

    int produttori() const;
    int posture() const;
    int documenti() const;
    int fornitori() const;
    int clienti() const;
};

struct RiepilogoStagione
{
    // Rows written, table by table, in the order first written.
    std::vector<std::pair<QString, long long>> righe;
    // Numbered documents written (every family).
    long long documenti = 0;
    // "Table.Field" the generator would fill but the archive does not declare.
    QStringList campiMancanti;
};

// Fills the season archive `db` (made by the program, at the current version, holding no lots)
// with a season: producers, suppliers, outside customers, pomace plants and carriers; the lots
// with their weighings, milling data and states ("CARICATO", "MOLITO", "SCARICATO"); the tanks
// with their transfers; and the documents of every family, numbered per family from 1 January
// of each calendar year in date order, each pointing at the lots and tanks it concerns and the
// lots pointing back. One transaction. Only fields the archive declares are written.
RiepilogoStagione riempiStagione(db::Database &db, const OpzioniStagione &opzioni = {});

// Makes a new season archive at `percorso` the way the program does (from the base archive at
// `base`, which is created first when missing) and fills it with riempiStagione. `percorso`
// must not exist.
RiepilogoStagione creaStagione(const QString &percorso, const QString &base,
                               const OpzioniStagione &opzioni = {});

// The season of `lotti` lots a benchmark works on, kept in `cartella` as
// "stagione_<nome>_<lotti>_g<generator version>.tvr" between runs: the first time a copy of the
// folder's generated season of those options ("stagione_generata_...", made once with
// creaStagione and shared by every benchmark), then given to `completa` (when set) for what that
// benchmark adds, and renamed into place only when whole. A kept season is first brought to the schema the program declares now
// (the tables, fields and indexes added since it was made), or made again when it cannot be. A
// season the generator made before it last changed is never reused: its file is removed and the
// season made again.
QString stagioneInCartella(const QString &cartella, const char *nome, int lotti,
                           const std::function<void(db::Database &)> &completa = {});
// The same for a season of any options, each kept apart: the pomace plant's variant as
// "..._sansificio_g<version>.tvr", a season of another year or seed with both in its name.
QString stagioneInCartella(const QString &cartella, const char *nome,
                           const OpzioniStagione &opzioni,
                           const std::function<void(db::Database &)> &completa = {});

// Where stagioneInCartella keeps the season `nome` of those options or lots in `cartella`,
// whether made yet or not.
QString stagioneTenuta(const QString &cartella, const char *nome, const OpzioniStagione &opzioni);
QString stagioneTenuta(const QString &cartella, const char *nome, int lotti);

// A working copy of the season `modello`, "lavoro.tvr" in its folder, made anew: each run
// writes into its own copy, so the kept season stays as generated.
QString copiaDiLavoro(const QString &modello);

} // namespace bench
