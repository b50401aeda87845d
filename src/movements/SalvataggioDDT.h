#pragma once

#include "foundation/numbering/Progressivi.h"
#include "movements/DDTRitiro.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

class Messaggi;
namespace db {
class Database;
}

// Storing an oil withdrawal document: the document, one unloading row per lot drawn, the lots'
// custody and state, and the custody receipt of the current lot when oil stays behind, all in
// one BEGIN IMMEDIATE transaction with the document's number checked free inside it. Each tank
// the document draws from is checked inside that transaction, once the rows are written: a draw
// that would leave it below zero is refused and nothing is stored.
namespace SalvataggioDDT {

struct Documento
{
    qint32 numero = 0;
    bool numeroProposto = true; // the window's proposal, not typed by the user
    // The user agreed that the typed number leaves numbers without a document (chiediNumero).
    bool vuotoAmmesso = false;
    QDate data;
    QString codiceProduttore; // `IDPRODUTTORE`
    qint64 produttore = 0;    // the lots' `ClienteID`
    qint64 nMovimentoCorrente = 0;
    QString destinazione;
    QString descrizione;
    QString causale;
    QString trasporto;
    QString vettore;
    QString annotazioni;
    QString colli;
    QString aspettoBeni;
    QString sansa;
    bool ritiroImmediato = false;
    // The current lot's flags: they describe the whole document.
    bool bio = false;
    bool molituraFreddo = false;
    bool psf = false;
    // The window's list with what it draws from each lot (and the unloading tank chosen).
    std::vector<DDTRitiro::Lotto> lotti;
    // The tank of the custody receipt, chosen before the save when the current lot keeps oil
    // and has no receipt.
    std::optional<qint64> posturaRicevuta;
    // When the unloading rows were written ("now").
    QTime ora;
};

// What the current lot will hold after the document, read before the save: the custody left
// and whether a receipt must then be made (oil left and no receipt yet).
struct Rimanenza
{
    bool trovato = false;
    double custodia = 0;
    bool serveRicevuta = false;
};
Rimanenza rimanenzaCorrente(db::Database &db, const Documento &documento);

struct Esito
{
    enum class Stato {
        Salvato,
        LottoCorrenteMancante, // the current lot is gone: nothing stored
        CustodiaInsufficiente, // a lot's custody is now below its draw: nothing stored
        PosturaRichiesta,      // a receipt is needed and no tank was chosen: nothing stored
        GiacenzaInsufficiente, // a tank drawn from holds less than the draw: nothing stored
        QuantitaNulla,         // the draws round to nothing: nothing stored
        NumeroNonMemorizzato   // the numbering refused the document: nothing stored
    };
    Stato stato = Stato::NumeroNonMemorizzato;
    qint64 id = 0;
    qint32 numero = 0;
    // The kilograms the document stored: its lots' draws as rounded by the save.
    double quantita = 0;
    // A receipt made for the current lot: its number.
    std::optional<int> ricevuta;
    // Refused for its number: the series' next number, which the window offers in its box.
    qint32 prossimo = 0;
    // For the user: why nothing was stored, or that the number changed; empty otherwise.
    QString messaggio;

    bool salvato() const { return stato == Stato::Salvato; }
};

// Stores the document. Each lot's draw is rounded once, inside the transaction, to what the
// document, the lot's unloading row and the tank keep: whole kilograms, half to even, or the lot's
// whole custody when the draw takes all of it (Limiti::prelievo); the document holds their sum,
// and draws that round to nothing are refused. A database error throws db::DbError after rolling
// everything back.
Esito salva(db::Database &db, const Documento &documento);

// The series of the withdrawal documents (`DDTSCARICO`): the transport documents' family with
// unified numbering, otherwise their own.
Progressivi::Serie serie(db::Database &db);

// Before the store: a number typed (not the one proposed) above the series' next number is
// asked about (Progressivi::chiediVuoto, default No); the user's Yes is kept in the document.
// False on No: nothing to store, and the document then holds the series' next number as its
// proposal, for the window's box.
bool chiediNumero(db::Database &db, Documento &d, Messaggi &messaggi);

// The descriptive lines stored with the document (2 to 6; empty for a line left unset).
QString descrizioneOlive(qint64 kgOlive);
// The second line of a document drawing `lotti`: their olives (descrizioneOlive), or, when it
// draws only custody carried over by the season close (no olives milled this season),
// "OLIO IN C/DEPOSITO DALLA CAMPAGNA PRECEDENTE".
QString descrizioneOrigine(const std::vector<DDTRitiro::Lotto> &lotti);
QString descrizionePosture(const QString &elenco);

// The windows that follow the document when its window closes, in order, by name: the milling
// fee ("FrmRicevuteFiscali" for a producer with fiscal receipts or occasional, else
// "FrmFatturaMoliture"), then the pomace ("FrmRicevuteProduttori" for an occasional producer,
// else "FrmAutofattureSansa"), each when its box is ticked.
QStringList finestreSeguenti(bool fatturaRicevuta, bool autofattura, bool ricevutaFiscale,
                             bool occasionale);
// The argument those windows take: "DDT|<producer code>|<dd/mm/yyyy>".
QString argomentoSeguenti(const QString &codiceProduttore, const QDate &data);

} // namespace SalvataggioDDT
