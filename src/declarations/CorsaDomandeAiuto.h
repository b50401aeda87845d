#pragma once

#include "declarations/DomandaAiuto.h"
#include "foundation/schede/ArchivioSchede.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Database;
}

// The run of production-aid applications: one producer, one supplier, or every producer (the
// mill's own code 0 included, in stored order) followed by the suppliers without a linked
// producer. Each subject is filled from the sums of its milled lots, read once when the run
// starts (the producers' from their running totals while those hold every lot exactly, the
// suppliers' grouped by seller), and from its registry row as it stands when the run comes to it
// (a subject deleted from the registry meanwhile is passed over); subjects without olives in
// either account are passed over. Nothing is written.
namespace CorsaDomandeAiuto {

enum class Modo { Produttore, Fornitore, Tutti };

// A registry row as the application reads it.
struct Soggetto
{
    qint64 codice = 0;
    QString cognome, nome, piva, cf, citta, prov, indirizzo, telefono, cap;
    QVariant dataNascita;      // producers only
    QString sesso;             // producers only: "M", "F" or empty
    QString comuneNascita;     // producers only: the town of birth, empty when not recorded
    QString provNascita;       // producers only: its province
    QVariant codProdCollegato; // suppliers only
};

// The sums of one account.
struct Somme
{
    QString olive, olio, lotti;
};
// The producer account of producer `codice`: his milled lots not bought by the mill.
Somme contoProduttore(db::Database &db, qint64 codice);
// The buyer account of supplier `codice`: the milled lots whose olives he sold to the mill.
Somme contoAcquirente(db::Database &db, qint64 codice);

// The producer a supplier is linked to: `CodProdCollegato` when it is a whole number.
std::optional<qint64> produttoreCollegato(const QVariant &codProdCollegato);

// The search list of the selection's code box for a producer or a supplier: a number is the
// code, one word a surname prefix, two words a surname and a name prefix; ordered by surname
// and name, the code in "Codice" and the whole name in "RagioneSociale".
StatementiRicerca Ricerca(Modo modo);

// The message for a code box that holds no whole number, and for an empty run.
QString messaggioCodice();
QString messaggioNessuna();

class Corsa
{
public:
    // Registry rows by their row number, in stored order.
    using Blocco = std::vector<std::pair<qint64, Soggetto>>;

    // Reads the main list (and, for everybody, the suppliers without a linked producer) as
    // their places and codes only and, once, which subjects have olives in either account and
    // each producer's linked supplier (the lowest code). The registry rows of the subjects with
    // olives are read as their applications come, a block at a time.
    Corsa(db::Database &db, Modo modo, qint64 codice = 0);

    Modo modo() const { return m_modo; }
    // No subject of the run has olives in either account: there is no application to show.
    bool vuota() const { return m_totale == 0; }
    // The applications of the run: its subjects with olives.
    int totale() const { return m_totale; }
    // The application shown, from 1: the subjects passed over for want of olives are not
    // counted.
    int conteggio() const { return m_conteggio; }
    // "DOMANDA : n/N", n the application shown and N the applications of the run.
    QString testoProgresso() const;

    // Back to the first subject of the main list; the suppliers keep their place.
    void ricomincia();
    // The application of the current subject, passing over (and counting) the subjects without
    // olives; nothing at the end of the list.
    std::optional<DomandaAiuto::Domanda> domanda(db::Database &db);
    // The next subject (after a print or a skip), counted.
    void avanti();

private:
    // A subject of a list as the start reads it: its row, its code and, for a supplier, the
    // producer it is linked to (produttoreCollegato).
    struct Posto
    {
        qint64 riga = 0;
        qint64 codice = 0;
        std::optional<qint64> collegato;
    };
    bool nelSecondario() const { return m_posizione >= m_principale.size(); }
    bool finita() const;
    const Posto *corrente() const;
    // Moves to the next subject without counting.
    void passa();
    bool conOlive(const Posto &p, bool fornitore) const;
    // The registry row of the current subject: read with those of the next subjects with olives
    // of its list when it is not among the rows last read. Nothing when the row has gone since
    // the run started.
    const Soggetto *soggetto(db::Database &db);
    // The application of the subject at `p` from its registry row `s`: the sums by the codes
    // the run started with, those it counted the subject's olives by.
    DomandaAiuto::Domanda riempi(db::Database &db, const Posto &p, const Soggetto &s) const;
    // The sums of an account as the run read them: a subject without lots has "0" in each.
    Somme contoDelProduttore(db::Database &db, qint64 codice) const;
    Somme contoDelFornitore(qint64 codice) const;

    Modo m_modo;
    // The day the run started, for the century of a birth date read from a fiscal code: read
    // once, the system's clock and time zone being no cheaper than filling a whole form.
    QDate m_oggi = QDate::currentDate();
    std::vector<Posto> m_principale;
    std::vector<Posto> m_secondario;
    // The registry rows last read, by row in stored order, of the list read from (true for the
    // suppliers).
    Blocco m_blocco;
    bool m_bloccoFornitori = false;
    size_t m_posizione = 0;
    size_t m_posizioneSecondario = 0;
    int m_conteggio = 1;
    int m_totale = 0;
    QSet<qint64> m_produttoriConOlive;
    QSet<QString> m_fornitoriConOlive;
    QHash<qint64, qint64> m_fornitoreCollegato; // producer -> lowest linked supplier
    // The producers' sums from their running totals (when m_contiTenuti), and the suppliers'
    // by their code as text: only subjects with lots are there.
    bool m_contiTenuti = false;
    struct ContoTenuto
    {
        double olive, olio; // hundredths of a kilogram
        qint64 lotti;
    };
    QHash<qint64, ContoTenuto> m_contiProduttori;
    QHash<QString, Somme> m_contiFornitori;
};

} // namespace CorsaDomandeAiuto
