#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {
class Database;
}

// The list of the pomace transport documents of one reason, over all dates or a range of
// document dates, with each document's addressee from its reason's registry and the totals of
// the quantity and of the verified weight. The list, its totals and its export come from one
// read; the only write is the user's mark (`Flag1`).
namespace ElencoDDTSansa {

struct Selezione
{
    QString causale = QStringLiteral("CS"); // "CS", "CE", "AU", "RP"
    // Both valid: documents dated from `dal` to `al`, both included (none when `dal` follows
    // `al`); otherwise every date.
    QDate dal, al;
};

// The documents of `causale` dated within month `mese` (1-12) of `anno`.
Selezione mese(const QString &causale, int anno, int mese);

struct Riga
{
    qint64 rowid = 0;
    // As stored (Null stays Null): the list shows and exports them in their plain form.
    QVariant nddt, data, soggetto, um, quantita, nbolletta, quantitaAccertata;
    bool flag1 = false;
};

struct Elenco
{
    std::vector<Riga> righe; // by date, then number
    double totQuantita = 0;
    double totPesoRiscontrato = 0;
};

// Reads the selection with bound values. The subject is the plant's or the customer's name, for
// a return document the producer's first name, a blank and the surname (empty when either is
// missing); empty when the code names no registry row.
Elenco leggi(db::Database &db, const Selezione &s);

// The seven values of a document as the list shows and exports them: number, date dd/mm/yyyy,
// subject, unit, quantity, ticket number, verified weight; numbers in their plain form (decimal
// comma, no grouping), Null as the empty text.
QStringList valori(const Riga &r);
// The same values as the list window shows them: a ticket number still at the 9999 a new
// document is stored with (no return ticket recorded yet) is shown empty; the stored value and
// the export keep it.
QStringList valoriInElenco(const Riga &r);
// A footer's text: the plain number.
QString testoTotale(double totale);

// The row the list stands on when it opens: the first document without a return ticket
// (`NBolletta` 0, empty or Null), otherwise the last; -1 when the list is empty.
int posizioneIniziale(const Elenco &e);
// The row of document `rowid`, -1 when it is not listed.
int posizioneDi(const Elenco &e, qint64 rowid);

// The argument that opens the archive window on document `r` of a list of `causale`:
// "SCARICO" (the sale reasons) or "RESTITUZIONE" (returns), then
// ";NDDT=<number>;DATA=<yyyy-mm-dd>".
QString argomentoArchivio(const QString &causale, const Riga &r);

// The reason of document `rowid`, empty when it is gone.
QString causaleDi(db::Database &db, qint64 rowid);

// Turns the mark of document `rowid` over in one write; its new value, or nothing when the row
// is gone.
std::optional<bool> invertiSegno(db::Database &db, qint64 rowid);

// Writes one line per listed document (values separated by ";", no header) to `percorso`,
// replacing the file whole or not at all. Returns the error's text, empty on success.
QString esporta(const Elenco &e, const QString &percorso);

} // namespace ElencoDDTSansa
