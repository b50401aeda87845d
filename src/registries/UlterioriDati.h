#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace db {
class Database;
}

// The producer's further data: the fields the producers window keeps off its main page, and what
// the producer owes for milling this season. The dialog edits a copy of the producers window's
// fields; on confirmation the copy goes back into that window, which stores it with its Save.
namespace UlterioriDati {

// The fields as the producers window shows them (texts as typed) and as they come back.
struct Dati
{
    QString sconto;
    QString associazione;
    QString annotazioni;
    QString superficie;
    QString codColtura;
    QString totPagato;
    QString enteCertBio;
    QString certBio;
    bool psf = false;
    bool mf = false;
};

// "###,###,##0.00".
QString Importo(double valore);

// The discount the dialog opens with: the producer's text when it reads as a number above 0
// (rounded to 2 decimals), else "0".
QString ScontoIniziale(const QString &sconto);
// The total paid the dialog opens with, formatted as an amount (an empty or non-numeric text
// counts 0).
QString TotPagatoIniziale(const QString &totPagato);

// The milling amount of producer `codice`: his olives of kind 0 at PrezzoMolituraOliveA plus
// those of kind 1 at PrezzoMolituraOliveB, every consignment whatever its state, rounded to 2
// decimals half to even. Null quantities and prices count 0.
double ImportoMolitura(db::Database &db, qint64 codice);
// The milling fees collected in money on his consignments, unrounded.
double CorrispettivoIncassato(db::Database &db, qint64 codice);

// The crop shown for a producer's crop code: the description of the first crop with that code
// (Null read as empty); empty when none matches.
QString DescrizioneColtura(db::Database &db, const QString &codColtura);
// The code of the first crop whose description is exactly `descrizione`; nothing when none.
std::optional<qint64> CodiceColtura(db::Database &db, const QString &descrizione);

// The dialog's check, first failure wins: an empty area becomes "0"; the area must be a number
// ("Superficie non valida."); the discount a number from 0 to 100 ("Sconto specificato non
// valido."); the total paid a number, or empty for 0 ("Totale pagato non valido.").
bool Controllo(QString &superficie, const QString &sconto, const QString &totPagato,
               QString &MsgErr);

// What confirmation writes back: the discount rounded to 2 decimals as plain number text, the
// total paid as an amount, the crop code of the chosen description (the old one kept when the
// description matches no crop); the other fields as typed.
Dati Conferma(db::Database &db, const Dati &modificati, const QString &descrizioneColtura,
              const QString &codColturaPrecedente);

} // namespace UlterioriDati
