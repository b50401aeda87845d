#pragma once

#include "milling/Molitura.h"

#include <QDate>
#include <QString>
#include <functional>

class ContestoParametri;
class Messaggi;

// Storing a milling: the lot's milling fields, its weighing milled, the merge of a cumulative
// milling and the custody receipt number, all in one BEGIN IMMEDIATE transaction; then the
// follow-ups, after the commit: the pomace return and the waste-water check.
namespace SalvaMolitura {

// What the pomace return document needs from the milling. The pomace subsystem installs the
// function that prepares and shows that document (reason "RP", numbered like every transport
// document); until it does, the step is skipped.
struct RestituzioneSansa
{
    qint64 nMovimento = 0;
    qint64 produttore = 0;
    QString kgSansa;      // the pomace field's text
    QString tipoMolitura; // for "SANSA DERIVANTE DA CICLO " + kind
    QDate dataLavoro;     // the document's date
};
// False when the document could not be prepared.
using PreparaRestituzione = std::function<bool(const RestituzioneSansa &)>;
void registraRestituzioneSansa(PreparaRestituzione prepara);
bool restituzioneDisponibile();

struct Esito
{
    enum class Stato {
        Salvato,  // stored and committed
        Rifiutato // nothing stored; `messaggio` says why (the window stays open)
    };
    Stato stato = Stato::Rifiutato;
    QString messaggio;
    int numeroBolletta = 0; // the custody receipt number stored (0 none)
    // The lot has no weighing of its own to mark milled: the window shows
    // "Impossibile trovare il movimento di carico. Contattare il supporto tecnico".
    bool pesataMancante = false;
    bool salvato() const { return stato == Stato::Salvato; }
};

// The message of a ticked weighing whose lot can no longer be merged.
QString MessaggioPesataNonUnibile(const QVariant &nPesata);
// The message of a printed custody receipt number taken meanwhile.
QString MessaggioNumeroOccupato(int numero);

// Writes the milling in one transaction. Before writing it checks, from the archive, that the
// lot is still to mill and that every ticked weighing of another lot belongs to a lot of the
// same producer still "CARICATO" without a milling date. A custody milling takes its receipt
// number: the printed one (`bollettaStampata`), which must still be free, or else the next
// free one. Any failure rolls everything back.
Esito Scrivi(db::Database &db, const Molitura::Dati &d, bool cumulativa);

// The follow-ups after a stored milling, in order: the pomace return when it goes back to the
// producer (a failure is shown, the milling stays stored) and the waste-water check when
// `Parametri.ControlloAcqueReflue` is "SI". True when the user asked to discharge the waste water
// (the window then opens the waste-water window).
bool Seguiti(db::Database &db, const Molitura::Dati &d, const ContestoParametri &parametri,
             const QDate &dataLavoro, Messaggi &messaggi);

// The waste-water tank balance: capacity - produced + discharged.
double BilancioAcqueReflue(db::Database &db, const ContestoParametri &parametri);

} // namespace SalvaMolitura
