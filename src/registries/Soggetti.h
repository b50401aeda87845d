#pragma once

#include "foundation/schede/ArchivioSchede.h"

#include <QMap>
#include <QString>
#include <functional>
#include <vector>

namespace db {
class Database;
}

// What one subject registry (outside customers, suppliers, carriers) is, apart from its window:
// the table, the statements of its search list, the check of a row, what a save does with a
// code taken meanwhile, and the fields of other tables that stop a delete. The registry window
// is configured by it, and the tests call the same pieces.
struct DescrizioneSoggetti
{
    QString tabella;
    StatementiRicerca ricerca;
    // The whole statement a click on a results heading gives, by column; a click on any other
    // heading only reads the list again.
    QMap<int, QString> ordinamenti;
    // The registry's check: false with the message of the first failed test.
    std::function<bool(const Scheda &, QString &MsgErr)> controllo;
    ArchivioSchede::CodiceOccupato codiceOccupato = ArchivioSchede::CodiceOccupato::Rifiuta;
    QString messaggioDuplicato;
    // The rows carry a SIAN subject number, unique over the subject tables.
    bool codiceSian = false;
    std::vector<Riferimento> riferimenti;

    ArchivioSchede archivio() const { return ArchivioSchede(tabella); }
};

namespace Soggetti {

// The check of a required field: the text, trimmed of blanks, is not empty.
bool Compilato(const Scheda &scheda, const QString &campo);
// The check of a numeric field: the text is a number by the program's numeric test.
bool Numerico(const Scheda &scheda, const QString &campo);
// The accounting codes a row holds (`CodPassepartout`, `CodPassepartout_Fornitore`) carry no
// ";" and no line break, which would split or shift the lines of the accounting files. False
// with the message naming the box.
bool ControlloCodiciContabili(const Scheda &scheda, QString &MsgErr);
// The accounting codes a new row is given: each of them the row holds and left blank takes the
// row's own code, so that every subject has an account of his own in the accounting files.
void CodiciContabiliProposti(Scheda &scheda);
// The subjects of the four registries (producers, outside customers, suppliers, pomace plants;
// the mill's own code 0 left out) holding an accounting code field left blank, as an archive of
// an older version holds them all.
qint64 SenzaCodiceContabile(db::Database &db);
// Gives each of those fields the subject's own code, as CodiciContabiliProposti gives a new
// row's, in one write transaction; a code already typed is left as it is. Returns how many
// subjects were given one.
qint64 DaiCodiciContabili(db::Database &db);
// The question that offers it, for `soggetti` subjects without a code, and the message after it.
QString DomandaCodiciContabili(qint64 soggetti);
QString MessaggioCodiciContabiliDati(qint64 soggetti);
// The ISTAT municipality code as the registries require it: filled, then 6 characters long and
// numeric. False with the message of the failed test.
bool ControlloIstat(const Scheda &scheda, QString &MsgErr);

// The fiscal code of a subject, as every registry window checks it on leaving its box: a
// person's 16 characters with their check letter, or a company's 11 digits with their check
// digit (a company's fiscal code is its VAT number). A code of 16 characters is put in
// capitals, the form it is stored in.
bool CodiceFiscaleValido(QString &codice);

// The references of the miscellaneous documents (`DocVarie`), whose sender and addressee are
// written as the registry's letter followed by the code ("C12").
std::vector<Riferimento> RiferimentiDocVarie(const QString &lettera);
// The parcels (`Catasto`) of an owner kind (1 producer, 2 supplier, 3 outside customer).
Riferimento RiferimentoTerreni(int tipoProprietario);

} // namespace Soggetti
