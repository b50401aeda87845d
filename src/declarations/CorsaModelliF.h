#pragma once

#include "declarations/ModelloF.h"
#include "printing/ImpostazioniStampa.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}
class ContestoParametri;
class Messaggi;

// The print run of the processing declarations: the lots milled in a period, walked one at a
// time; each declaration printed on the next pre-printed form, then confirmed (the form's
// number recorded on the lot and the counter moved on) or voided (the number recorded as spoiled
// on the lot and the next one offered). The number follows the stack of forms: the counter
// `Parametri.MODELLOF` the office sets, never a series of the numbering module; a number is
// never recorded twice, checked again inside the transaction that records it.
namespace CorsaModelliF {

// The period check: "Data Errata!" for a date outside the season's two years (or no date),
// "Data Iniziale Maggiore Di Quella Finale!" when the period runs backwards; empty when good.
QString controllaPeriodo(const QString &dal, const QString &al, const ContestoParametri &parametri);

// The lots milled from `dal` to `al` (both included), whatever their declaration state, by
// intake date and then by weighing number compared as text.
std::vector<qint64> selezione(db::Database &db, const QDate &dal, const QDate &al);

// The walk through the selection: the position from 1, the next lot, the count.
class Corsa
{
public:
    explicit Corsa(std::vector<qint64> lotti = {})
        : m_lotti(std::move(lotti))
    {}
    int totale() const { return int(m_lotti.size()); }
    int posizione() const { return m_posizione; }
    qint64 lottoCorrente() const { return m_lotti.at(m_posizione - 1); }
    bool ultimo() const { return m_posizione >= totale(); }
    void ricomincia() { m_posizione = 1; }
    // The next lot; false at the last one (the position stays).
    bool avanti();
    // "MODELLO 'F' : n/N".
    QString testoPosizione() const;

private:
    std::vector<qint64> m_lotti;
    int m_posizione = 1;
};

// The message for a number box that holds no form number.
QString messaggioNumeroNonValido();
// The message for a number already recorded on lot `lotto`.
QString messaggioNumeroUsato(qint64 numero, qint64 lotto);

// The lot on which `numero` is already recorded, as its declaration or among its voided
// numbers (compared as whole numbers); nothing when the number is free.
std::optional<qint64> lottoConNumero(db::Database &db, qint64 numero);

// The outcome of recording a number.
struct Registrazione
{
    bool riuscita = false;
    std::optional<qint64> lottoConNumero; // the refusal: the number is taken by this lot
};
// Confirms the declaration of `nMovimento` with `numero`: "STAMPATO", the number, a former
// declaration number of the lot appended to its voided ones, and the counter at the number
// plus 1; one immediate transaction, which first checks the number is still free.
Registrazione conferma(db::Database &db, qint64 nMovimento, qint64 numero);
// Records `testoNumero` (as shown in the box, worth `numero`) as voided on `nMovimento` and
// moves the counter to the number plus 1, in the same way.
Registrazione annulla(db::Database &db, qint64 nMovimento, qint64 numero,
                      const QString &testoNumero);

// Whether the settings ask to number declarations without printing them: only a readable "SI".
bool stampaSoppressa(const ContestoParametri &parametri);

// Sends declaration lines (a declaration, or the alignment test) through the program's print
// path: written into the job's print file and sent as its TipoStampa says ("DIRETTA" raw to the
// printer's queue or port, otherwise through the printer's driver), or shown in the preview
// with `anteprima`. One copy, whatever the settings: each form is numbered. False when nothing
// went out; the user has been told why.
bool stampa(const QStringList &righe, Stampa::ImpostazioniStampa impostazioni,
            bool anteprima = false);

// The documents that may follow a confirmed declaration of a producer: the lot's milling
// invoice, then the pomace self-invoice (a registered callback, see SeguitiModelloF.h).
struct Seguiti
{
    std::function<void(db::Database &, qint64)> fattura;
    std::function<void(db::Database &, qint64)> autofattura;
};
// The program's follow-ups, with the settings and messages in use.
Seguiti seguitiProgramma();

// What the print step did.
enum class Esito {
    Rifiutato,   // the box or the number was refused: nothing printed, nothing written
    NonStampato, // the print did not go out (the user was told): nothing asked or written
    Nessuno,     // No to both questions: nothing written, the same lot and number stay
    Annullato,   // the number was voided: the same lot, prepared again with the next number
    Confermato,  // recorded; the run moves to the next lot
};

// The print step of the current lot: checks the number box, prints (through `stampa`, which
// returns false when nothing went out, the user told), asks, records, and after a confirmation
// of a lot with a producer found other than 0 runs the follow-ups in their order, each one's
// failure reported without touching the declaration.
struct Passo
{
    qint64 nMovimento = 0;
    QString numeroBox;
    std::optional<qint64> produttore;
    bool soppressa = false;
    bool grafica = false;
};
Esito eseguiPasso(db::Database &db, const Passo &passo, Messaggi &messaggi,
                  const std::function<bool()> &stampa, const Seguiti &seguiti);

} // namespace CorsaModelliF
