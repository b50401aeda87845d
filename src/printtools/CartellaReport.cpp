/*
 * Turns the layout name a caller passes into a file of the given folder. The name is checked
 * first, then completed with its extension, then looked up as written, and only after that
 * compared with the folder's files without regard to capitals.
 */
#include "printtools/CartellaReport.h"

#include <QDir>
#include <QFileInfo>

namespace printtools {

QString nomeConEstensione(const QString &nome)
{
    // Only the part after the last dot counts: "Bolla.old" becomes "Bolla.old.frf".
    if (QFileInfo(nome).suffix().compare(QLatin1String("frf"), Qt::CaseInsensitive) == 0)
        return nome;
    return nome + QStringLiteral(".frf");
}

bool nomeLayoutAmmesso(const QString &nome)
{
    const QString n = nome.trimmed();
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String(".."))
        return false;
    if (n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) ||
        n.contains(QLatin1Char(':')) || QDir::isAbsolutePath(n))
        return false;
    return true;
}

RicercaLayout cercaLayout(const QString &cartella, const QString &nome)
{
    RicercaLayout r;
    if (!nomeLayoutAmmesso(nome)) {
        r.esito = RicercaLayout::Esito::NomeRifiutato;
        return r;
    }
    const QString file = nomeConEstensione(nome.trimmed());
    const QDir dir(cartella);
    // Set before the search, so that NonTrovato still returns the path for a new file.
    r.percorso = dir.filePath(file);
    if (QFileInfo(r.percorso).isFile()) {
        r.esito = RicercaLayout::Esito::Trovato;
        return r;
    }
    // Needed where the file system distinguishes capitals.
    const QStringList presenti = dir.entryList(QDir::Files);
    for (const QString &p : presenti) {
        if (p.compare(file, Qt::CaseInsensitive) == 0) {
            r.percorso = dir.filePath(p);
            r.esito = RicercaLayout::Esito::Trovato;
            return r;
        }
    }
    return r;
}

} // namespace printtools
