#pragma once

#include "foundation/Messaggi.h"

#include <QString>
#include <QVariant>
#include <optional>

class ContestoLotto;

// The lot desk's actions on the current lot: what each one checks before it opens its window,
// the message it refuses with, the window it opens (by name) and what it hands that window.
namespace AzioniBanco {

enum class Azione {
    Carico,           // F5: intake
    Molitura,         // F6: milling
    DDT,              // F7: oil withdrawal document
    AcquistoOlio,     // F8: purchase of the custody oil
    AcquistoOlive,    // F9: purchase of the lot's olives
    Fatturazione,     // batch milling invoices
    MagazzinoProd,    // Shift+F5: the producer's stock
    Posture,          // the tanks, browse only
    DeterminazioneKg, // Ctrl+F9: olives still to mill on a line today
    Pianifica,        // F11: milling appointments of the producer of the last totals
};

// The window an action opens.
QString finestra(Azione azione);

// What the checks and presets read: the current lot and producer, the desk's code box, the
// settings and the last milling's line.
struct Dati
{
    bool haLotto = false; // the list holds a current lot
    QString stato;
    double cdeposito = 0;
    qint64 clienteId = 0;
    bool oliveAcquistate = false;
    QVariant tipoOlive;

    QString codiceProduttore; // the current producer's `Codice`
    QVariant lineaProduttore;
    // What the producer (the current lot's, or the chosen one without a lot) still holds of the
    // custody a season close carried over (CustodiaRiportata), kg.
    double custodiaRiportata = 0;

    QString codiceRicerca;    // the text of the desk's code box
    QString filtroProduttore; // the producer of the last totals run ("'*'" for all)
    QVariant lineaTipoOliveA;
    QVariant lineaTipoOliveB;
    QString lineaMolitura;
};

// The argument that opens the withdrawal document on the producer's carried-over custody,
// without a current lot of his to start from.
inline constexpr char ArgomentoRiporto[] = "RIPORTO";

// The data from the context (current lot, current producer, settings, header).
Dati daContesto(const ContestoLotto &contesto, const QString &lineaMolitura,
                const QString &filtroProduttore);

struct Rifiuto
{
    QString testo;
    Messaggi::Icona icona = Messaggi::Icona::Nessuna;
    QString titolo;
};

struct Apertura
{
    QString finestra;
    QString argomento;
    bool richiediTotali = false;        // when the window closes, the desk recomputes its totals
    bool intestazioneFornitore = false; // and refreshes the supplier header (the intake)
};

// What an action does: refuses with a message, opens a window, or nothing at all (no lot
// listed, no producer for the appointments).
struct Esito
{
    std::optional<Rifiuto> rifiuto;
    std::optional<Apertura> apertura;
};

// The checks in order, the first that fails refusing; otherwise the window and its argument.
Esito valuta(Azione azione, const Dati &dati);

// The whole part of the custody oil, as the checks read it.
bool haOlioInDeposito(double cdeposito);

} // namespace AzioniBanco
