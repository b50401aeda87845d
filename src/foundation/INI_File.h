#pragma once

#include <QString>

// The installation settings files (Config.ini, Stampanti.ini) in the program folder, read and
// written with the semantics of the Windows profile functions the program always relied on:
// section and key names compared without regard to case, values read without leading or
// trailing blanks and cut to 119 characters, a missing file, section or key reading as empty
// text, and a write creating whatever is missing while keeping every other line as it was.
// Files are Windows-1252 text because outside tools read and edit them.
namespace INI_File {

// The value of `chiave` in `sezione` of `file` (a name inside the program folder), or empty.
QString LeggiINI(const QString &sezione, const QString &chiave, const QString &file);

// Writes `valore` under `chiave` in `sezione` of `file`, creating the file, the section or the
// key when missing. The file is replaced atomically, so a failed write leaves the old one whole.
// False when the file could not be written (the next read gives the old value); callers that
// must not lose the value tell the user.
bool ScriviINI(const QString &sezione, const QString &chiave, const QString &valore,
               const QString &file);

} // namespace INI_File
