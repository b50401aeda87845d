#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <QString>

namespace db {
class Database;
}

// The mill's own company data (`InfoFrantoio`, one row of the season archive): the sender of
// every document and the mill's identity in the SIAN files. Confirming it also writes the mill
// as the producer of code 0 (every time) and as the outside customer of code 0 (the first time
// only).
namespace DatiFrantoio {

// The values of the company data window, as typed.
struct Dati
{
    QString Codice;
    QString RagioneSociale;
    QString Indirizzo;
    QString Sede; // the town
    QString Prov;
    QString Cap;
    QString PIVA;
    QString CF;
    QString CCIAA;
    QString Registroimprese;
    QString id_deposito;
    bool CFCuaa = false;
    QString telefono;
    QString fax;
    QString CertBio;
    QString EnteCertBio;

    bool operator==(const Dati &) const = default;
};

// The row of the archive (empty values when the table has no row).
Dati Leggi(db::Database &db);

// The six required fields, in order (company name, address, town, postcode, province, VAT
// number): false with the message of the first one blank after trimming.
bool Controllo(const Dati &dati, QString &MsgErr);

// The notice shown on leaving the VAT number box when the number is not valid (empty text when
// it is, or when the box is empty). Only a notice: the save does not check it.
QString AvvisoPartitaIva(const QString &partitaIva);

// Runs Controllo, then in one transaction: the producer of code 0 added or its mill fields
// updated (its ISTAT code from the company's town in the towns' table; other fields left as
// they are), the customer of code 0 added when there is none
// (an existing one is left unchanged), and the `InfoFrantoio` row written (added when the
// archive has none). Any refusal or database error rolls everything back: the answer holds the
// message, nothing is written.
EsitoScheda Salva(db::Database &db, const Dati &dati);

} // namespace DatiFrantoio
