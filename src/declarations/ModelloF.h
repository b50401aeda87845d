#pragma once

#include "foundation/InfoFrantoio.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

namespace db {
class Database;
}

// The processing declaration (Modello F) of one milled lot: the texts of its boxes, the record
// the text print takes, the print columns kept in `FormatoModelloF` and the 33 printed lines.
// Everything here is pure except the reading and writing of the columns' row.
namespace ModelloF {

// The lot as the declaration reads it. A number or date without a value is a null QVariant.
struct Lotto
{
    qint64 nMovimento = 0;
    qint64 clienteId = 0;
    bool oliveAcquistate = false;
    QString codVenditoreOlive;
    QString prov;
    QVariant dataEntrata;
    QVariant kgOlive;
    QVariant dataMolitura;
    QVariant kgOlio;
    QVariant molenda;
    QVariant sansa;
    QString sansaRitirata;
};

// A producer or a supplier as the declaration shows it.
struct Soggetto
{
    qint64 codice = 0;
    QString cognome, nome, cf, piva, indirizzo, citta, prov, cap;
};

// The mill's data printed under the signature.
using Frantoio = InfoFrantoio::Dati;

// The texts of the declaration window's boxes.
struct Caselle
{
    QString campagna, numero;
    QString cognomeProd, nomeProd, cfProd, provProd;
    QString cognomeAcq, nomeAcq, cfAcq, indirizzoAcq, comuneAcq, provAcq, capAcq;
    QString dataEntrata, quantitaEntrata, dataMolitura, oliveMolite, olioProdotto;
    QString olioRestituito, olioCeduto, sansaProdotta, sansaRitirata, sansaCeduta;
    bool operator==(const Caselle &) const = default;
};

// The texts one declaration prints.
struct Dati
{
    QString CognomeProd, NomeProd, CFProd, ProvProd;
    QString CognomeAcq, NomeAcq, CFAcq, IndirizzoAcq, ComuneAcq, ProvAcq, CapAcq;
    QString RagioneSociale, IndirizzoFrantoio, PartitaIvaFrantoio;
    QString DataEntrata, QuantitaEntrata, DataMolitura, OliveMolite, OlioProdotto;
    QString OlioRestituito, OlioCeduto, SansaProdotta, SansaRitirata, SansaCeduta;
    bool operator==(const Dati &) const = default;
};

// The 21 print columns, in the order of the table's fields.
inline constexpr int NumeroColonne = 21;
using Colonne = std::array<int, NumeroColonne>;
inline constexpr Colonne ColonneStandard = {6, 39, 60, 79, 6,  43, 66, 6,  51, 72, 78,
                                            6, 17, 26, 38, 50, 62, 73, 14, 40, 65};
// The table's field names and the captions the columns window shows beside each box.
extern const std::array<const char *, NumeroColonne> CampiColonne;
extern const std::array<const char *, NumeroColonne> DidascalieColonne;

// A party's fiscal code, or its VAT number when the code is empty or "0".
QString codiceFiscaleOPartitaIva(const Soggetto &s);

// The boxes of the lot's declaration: the number (9 digits), the season, the parties (supplier
// as producer and customer as buyer for bought olives, the customer as producer otherwise; a
// party not found leaves its box empty) and the lot's values.
Caselle caselle(const Lotto &lotto, const std::optional<Soggetto> &fornitore,
                const std::optional<Soggetto> &produttore, qint64 numero, const QString &campagna);

// What the text print takes from the boxes and the mill's data.
Dati dati(const Caselle &caselle, const Frantoio &frantoio);

// The 33 lines (more when a value pushes the next one to a new line), control characters
// included, without line ends.
QStringList righe(const Colonne &colonne, const Dati &dati);
// The alignment test: line 1, seven empty lines, a "." at `colonna`.
QStringList righeTest(int colonna);
// The lines as the printer gets them: Windows-1252, each line closed by CR LF, no form feed.
QByteArray byte(const QStringList &righe);

// Places `testo` at `colonna` of the line being built in `righe` (its last line): blanks up to
// the column, or a new line first when the line already reaches it; a column below 1 is 1.
void posiziona(QStringList &righe, int colonna, const QString &testo);

// The number of the next form, 9 digits with leading zeros.
QString formatoNumero(qint64 numero);
// The number typed in the number box: 1 to 9 digits, worth at least 1; nothing otherwise.
std::optional<qint64> leggiNumero(const QString &testo);

// A column as stored: a whole number (Integer, or the text of an older archive) within 16
// bits; the standard value for Null or any other text.
int leggiColonna(const QVariant &valore, int standard);
// The columns of the archive's row, created with the standard set (in its own write
// transaction) when the table has none.
Colonne leggiColonne(db::Database &db);

// The lot, its parties and the mill, as the declaration reads them from the archive.
std::optional<Lotto> leggiLotto(db::Database &db, qint64 nMovimento);
// The first record of the table ("Produttori" or "Fornitori") with `codice`.
std::optional<Soggetto> leggiSoggetto(db::Database &db, const QString &tabella, qint64 codice);

// The declaration of lot `nMovimento` as the run prepares it: its boxes with the number of the
// counter as it stands in the archive, and the lot's producer when one was found.
struct Preparazione
{
    Caselle caselle;
    std::optional<qint64> produttore;
};
std::optional<Preparazione> prepara(db::Database &db, qint64 nMovimento);

// The counter `Parametri.MODELLOF` read as a whole number.
qint64 contatore(db::Database &db);

} // namespace ModelloF
