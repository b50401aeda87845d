#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252 text, for the files that outside programs read and write (settings files, SIAN
// and accounting files, imports). Qt's own codecs may lack this code page, so the table is ours.
namespace Win1252 {

// A character the code page cannot hold becomes "?", as the Windows conversion does.
QByteArray codifica(const QString &testo);
// The same, added at the end of `destinazione` (no array of its own per line).
void aggiungi(QByteArray &destinazione, const QString &testo);
// Every byte maps to one character; the five bytes the code page leaves undefined map to the
// control characters of the same value, so a decode followed by an encode gives the same bytes.
QString decodifica(const QByteArray &byte);

// The code (0-255) of one character, "?" (63) when the code page cannot hold it.
unsigned char codice(QChar c);

} // namespace Win1252
