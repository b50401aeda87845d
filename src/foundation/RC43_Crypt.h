#pragma once

#include <QString>

// The digest of the access password: the password itself is never stored.
namespace RC43_Crypt {

// 8 upper-case hexadecimal digits: the CRC-16/XMODEM of the Windows-1252 codes of the text
// (trimmed of blanks, first 40 characters) plus 99, then the sum of each code times its
// position from 0. Empty text (or only blanks) gives empty text. When that sum needs more than
// 4 digits it is written whole, so such a digest has 9 or more digits and still never equals
// the 9-character no-password marker (which holds lower-case letters).
QString CriptaTesto(const QString &testo);

} // namespace RC43_Crypt
