#pragma once

#include "foundation/InfoFrantoio.h"
#include "printing/DocumentoStampa.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <array>
#include <vector>

namespace db {
class Database;
}

// The print record of an oil withdrawal document, filled three ways that share the sender,
// the addressee and the series: from the window that has just stored it, from the archive, and
// by the deferred print. They differ on purpose: the window puts the mill's fiscal code before
// its VAT number, names the producer as the desk shows him with the province of production,
// words the three statements its own way and shows the carrier only when a carrier or an agent
// carries the goods; the deferred print has one description row and no certification headings.
// Each fill empties the record first.
namespace StampaDDTScarico {

// The print code of withdrawal documents.
inline constexpr char CodiceStampa[] = "CAT0:DDT_RITIRO_OLIO";

// The mill (`InfoFrantoio::leggi`).
using Frantoio = InfoFrantoio::Dati;

// The addressee's fields as `Produttori` holds them.
struct Produttore
{
    bool trovato = false;
    QString codice, cognome, nome, indirizzo, cap, citta, prov, cf, piva, enteCertBio, certBio;
};
// The producer code a document names (`IDPRODUTTORE`): its leading number, whole part.
qint64 codiceProduttore(const QString &idProduttore);
// The producer whose `Codice` is `codice` read as a number; code 0 reads nothing unless
// `ancheZero` (then the `Produttori` row of code 0, the mill itself).
Produttore leggiProduttore(db::Database &db, const QString &codice, bool ancheZero = false);
// The producers of `codici` that exist, by code, read a batch of codes at a time.
QHash<qint64, Produttore> leggiProduttori(db::Database &db, const QList<qint64> &codici);

// The fields of a stored document that the deferred print record reads, for a fill that reads
// many documents at once.
struct RigaDocumento
{
    // The number of fields the record reads.
    static constexpr int Campi = 12;
    std::array<QVariant, Campi> valori; // in the order of the fields the record reads
    qint64 produttore = 0;              // codiceProduttore of its IDPRODUTTORE
    bool trovata = false;               // false when the document is not in the archive
    // A field by name, without regard to case; Null for a field the record does not read.
    QVariant value(QAnyStringView nome) const;
};
// The rows of the documents `rowids`, one for each in its order (not `trovata` for a rowid that
// is not in the archive), read a batch of keys at a time.
std::vector<RigaDocumento> leggiDocumenti(db::Database &db, const std::vector<qint64> &rowids);

// "/" followed by the series, or empty when the series is empty or reads as the number zero.
QString serie(const QVariant &serie);
// `Parametri.Serie_DDTSCARICOOLIO` of the archive's settings row.
QVariant serieArchivio(db::Database &db);

// What the withdrawal window prints: its fields, the desk's producer and current-lot flags.
struct DatiFinestra
{
    QString numero;
    QString data; // as typed, "dd/mm/yyyy"
    QString destinazione;
    QString descrizione;
    QString quantita;
    QString causale;
    QString trasporto;
    QString vettore;
    QString annotazioni;
    QString colli;
    QString aspettoBeni;
    qint64 totaleOlive = 0;
    // The second line when it is not the olives milled (SalvataggioDDT::descrizioneOrigine).
    QString origine;
    QString elencoPosture;
    bool bio = false, molituraFreddo = false, psf = false;
    // The desk's producer: code and name as its header shows them, the province of production.
    QString codiceProduttore, ragioneSociale, provProduzione;
    Produttore produttore;
};
void compilaDaFinestra(DocumentoStampa &doc, const Frantoio &frantoio, const QString &serieTesto,
                       const DatiFinestra &dati);

// A stored document, by its `rowid`, as the archive prints it. False when the row is missing.
bool compilaDaArchivio(DocumentoStampa &doc, db::Database &db, qint64 rowid);
// The same for the deferred print; a run reads the mill and the series once and passes them.
bool compilaDifferita(DocumentoStampa &doc, db::Database &db, qint64 rowid);
bool compilaDifferita(DocumentoStampa &doc, db::Database &db, qint64 rowid,
                      const Frantoio &frantoio, const QString &serieTesto);
// The same from a row read before and its producer (not `trovato`: no addressee).
void compilaDifferita(DocumentoStampa &doc, const Frantoio &frantoio, const QString &serieTesto,
                      const RigaDocumento &riga, const Produttore &produttore);

} // namespace StampaDDTScarico
