#pragma once

#include <QFileDialog>
#include <QString>
#include <memory>

class QWidget;

// The one way the program's windows choose a file or a folder: Qt's own dialog (the desktop's
// would speak the desktop's language), in the program's language whatever the machine's locale:
// the size and date columns written as the program writes them ("609 byte",
// "18/12/2026 05:52"), every column as wide as what it shows, the dialog sized to show them on
// the screen. A cancelled dialog gives the empty text.
namespace DialoghiFile {

// An existing file to read, from `proposto` (a folder or a file in it), of the types `filtro`.
QString apri(QWidget *padre, const QString &titolo, const QString &proposto, const QString &filtro);
// A file to write: a file that exists is confirmed before it is chosen, unless `opzioni` say
// otherwise.
QString salva(QWidget *padre, const QString &titolo, const QString &proposto, const QString &filtro,
              QFileDialog::Options opzioni = {});
// An existing folder.
QString cartella(QWidget *padre, const QString &titolo, const QString &proposta);

// The dialog as the three open it (its mode and types set by the caller), for a test to look at.
std::unique_ptr<QFileDialog> crea(QWidget *padre, const QString &titolo, const QString &proposto,
                                  const QString &filtro);

} // namespace DialoghiFile
