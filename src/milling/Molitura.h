#pragma once

#include "milling/LineaMolitura.h"

#include <QList>
#include <QString>
#include <QVariant>

class ContestoParametri;
class Messaggi;
namespace db {
class Database;
}

// The milling of one lot: what the milling window holds when it checks and stores, the input
// checks, the line's capacity question and the tank check. The window fills `Dati` from its
// fields; nothing here touches a widget.
namespace Molitura {

// One weighing of the window's list: the producer's unmilled weighings and the lot's own, in
// the order they were stored. The ticks live only in the window.
struct Pesata
{
    qint64 rowid = 0;
    qint64 nMovimento = 0;
    QVariant nPesata;
    QVariant dataEntrata;
    double kgOlive = 0;
    bool spuntata = false;
};

// Where the oil goes.
enum class Destinazione { Proprio = 0, Deposito = 1 };

struct Dati
{
    qint64 nMovimento = 0;
    qint64 clienteID = 0; // 0: the mill's own olives

    QString kgOlive; // quantity in process (the ticked weighings)
    QString dataMolitura;
    QString resa;
    QString olio;
    QString sansa;
    QString nocciolino;
    QString gasolio;
    QString acidita;
    QString kwKg;
    QString totConsumo;
    QString molenda;
    QString acqueReflue;
    QString plus;
    QString pagamento;
    QString sansaRitirata;
    QString molituraFreddo; // "SI" / "NO"
    QString psf;
    QString bio;
    QString ora;         // cold milling time "hh:mm"
    QString temperatura; // cold milling temperature
    QVariant tipoOlio;   // CategorieOlio.Id chosen (Null: none)
    QString tipoOlioDesc;

    LineaMolitura::Linea linea; // the line as the handler left it
    QList<Pesata> pesate;

    Destinazione destinazione = Destinazione::Deposito;
    qint64 posturaOlio = 0;
    qint64 posturaMolenda = 0;
    int numeroBolletta = 0;
    qint64 quantitaBolletta = 0;
    // The custody receipt with `numeroBolletta` was printed: the save keeps that number or stops.
    bool bollettaStampata = false;
    // The oil and the fee oil the printed receipt was made from.
    qint64 olioStampato = 0;
    qint64 molendaStampata = 0;

    bool sansificio = false;
};

// The oil read once, whole kilograms half to even (leading-number reading).
qint64 OlioKg(const Dati &d);
// The fee oil, whole kilograms (leading-number reading).
qint64 MolendaKg(const Dati &d);
// The oil in custody (oil less fee) and the mill's own oil, by destination.
qint64 CDeposito(const Dati &d);
qint64 CProprio(const Dati &d);
// The ticked weighings; whether the lot's own is among them.
int CarichiDaMolire(const Dati &d);

enum class EsitoControllo {
    Superato,
    Fallito,  // `msgErr` holds the message to show
    Annullato // the user declined to exceed the line's capacity: the window closes and then
              // shows `msgErr` ("Operazione di Molitura annullata")
};

// The capacity question: the day's load on the milling date plus this lot against the line's
// capacity; over it, asks whether to go on. True to go on. A line whose capacity is not set
// (0 or less) is never over it.
bool ControlloCapacita(db::Database &db, const Dati &d, Messaggi &messaggi);

// The input checks in order, then the added bounds; the first failure's message in `msgErr`.
EsitoControllo Controllo(db::Database &db, const Dati &d, const ContestoParametri &parametri,
                         Messaggi &messaggi, QString &msgErr);

// Whether tank `idPostura` may take this milling's oil: it exists, holds the chosen category
// and (at a mill) matches cold milling, first cold pressing and organic oil. A refusal is
// shown through `messaggi` and answers false.
bool ControllaTipoOlioPostura(db::Database &db, qint64 idPostura, const Dati &d,
                              Messaggi &messaggi);

} // namespace Molitura
