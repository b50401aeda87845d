#pragma once

#include "sian/RegistroOli.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the writers of the register share, kept apart from the program's callers: the fields set
// alike by writers of several families, and reading a stored day.
namespace RegistroOli {

using RecordSian::Colonna;
using RecordSian::Record;

// The day of a stored date ("yyyy-MM-dd", with or without a time); an invalid date otherwise.
QDate giornoDi(const QVariant &v);

// A number as whole digits, 0 for an empty or non-numeric value.
QString testoIntero(const QVariant &v);

// The producer of a movement for the processing writers: its service code (0 when missing
// or not found) with the check of it; a producer not found is reported with `messaggio` and
// the movement number.
void impostaProduttore(const ContestoGiorno &c, Uscita &u, Record &r, const QVariant &cliente,
                       const QString &messaggio, qint32 nMovimento);

// The tank's fields on a record: identifier, category, origin and flags; none for a tank not
// found.
void impostaPostura(const RecordSian::Postura *p, Record &r);

// A subject's service code on the record, 0 when missing or not found, and its check.
void impostaCodiceSoggetto(const RecordSian::Soggetto *s, Record &r, QStringList &messaggi);

// A loaded quantity: litres and batch code into a packaged tank, else kilograms and the tank.
void impostaCarico(const RecordSian::Postura *p, const QVariant &kg, const QVariant &lotto,
                   Record &r);

// The tank-derived fields of a load other than the quantity: category, origin and flags.
void impostaOlioPostura(const RecordSian::Postura *p, Record &r);

// A drawn quantity: litres and batch code when packaged, else kilograms and the tank.
void impostaScarico(const RecordSian::Postura *p, bool confezionato, const QVariant &kg,
                    const QVariant &lotto, Record &r);

// How every writer reads the rows of a day and stages their records.

// A subject looked up with `cerca` (RecordSian::CercaCliente, CercaFornitore...) by its code;
// one not found is reported after the lookup's own line with `mancante`.
using RicercaSoggetto = const RecordSian::Soggetto *(*)(const RecordSian::Anagrafiche &,
                                                        const QString &, QStringList &);
const RecordSian::Soggetto *cercaSoggetto(const ContestoGiorno &c, Uscita &u, RicercaSoggetto cerca,
                                          const QString &codice, const QString &mancante);

// The tank of a row by its code; one not found is reported after the lookup's own line with
// `mancante`, when there is one.
const RecordSian::Postura *cercaPostura(const ContestoGiorno &c, Uscita &u, const QString &id,
                                        const QString &mancante = {});

// True when the oil of tank `p` stays out of the register: lampante oil while it is left out.
bool fuoriRegistro(const RecordSian::Postura *p);

// The document a record reports: its number and date.
void impostaDocumento(Record &r, const QString &numero, const QVariant &data);

// Stages the record; the next one takes the next operation number. The messages of the row go
// to the run's report, named by the record, as in the file.
void accoda(Uscita &u, Record &&r);

// The row of record `r` left out of the file: its messages go to the run's report, named by
// the record, as left out. Nothing when it has none.
void scarta(Uscita &u, const Record &r);
// A row left out before its record was started: its messages named by the day, the writer's
// `codice` and `riferimento` ("movimento N. 12").
void scarta(const ContestoGiorno &c, Uscita &u, const QString &codice, const QString &riferimento);

// A customer code as stored; an empty one matches nothing.
QString codiceCliente(const QVariant &v);

// A set flag.
inline const QString X = QStringLiteral("X");

} // namespace RegistroOli
