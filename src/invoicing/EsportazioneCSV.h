#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {
class Database;
}

// The one writer of the semicolon-separated files the document list exports: Windows-1252 text,
// lines ended by CR LF, every value (the last of a line too) followed by ";". Values are written
// in their plain form (decimal comma, no thousands separator, dates "dd/mm/yyyy"); a value that
// holds ";", a double quote or a line break is enclosed in double quotes with its inner quotes
// doubled, so that it stays one value.
namespace EsportazioneCSV {

// One value as it goes into the file.
QString Campo(const QString &valore);

// One line: each value followed by ";", then CR LF, in Windows-1252.
QByteArray Riga(const QStringList &valori);

// Writes the header line (the query's field names and aliases, in order) and one line per row
// of `sql` to `percorso`, replacing the file. The file is written whole or not at all: on any
// failure (the query, the disk) a file already there is left as it was. Returns the error's
// text, empty on success.
QString Scrivi(db::Database &db, const QString &sql, const QVariantList &valori,
               const QString &percorso);

// One line of a file without header: the values separated by ";" (none after the last), then
// CR LF, in Windows-1252; each value through Campo.
QByteArray RigaSeparata(const QStringList &valori);
// Writes `righe`, each as RigaSeparata, to `percorso`, replacing the file whole or not at all.
// Returns the error's text, empty on success.
QString ScriviRighe(const QList<QStringList> &righe, const QString &percorso);

} // namespace EsportazioneCSV
