/*
 * Puts the default graphical layouts in place: files are copied into the report folder, then their
 * names are entered in the print settings. The resource listing feeds the second step, which
 * matches file names against the print codes.
 */
#include "printing/layouts/LayoutPredefiniti.h"

#include "consegna/Installazione.h"
#include "foundation/Ambiente.h"
#include "foundation/INI_File.h"
#include "printing/CodiciStampa.h"
#include "printing/ImpostazioniStampa.h"

#include <QDir>
#include <QFileInfo>

namespace LayoutPredefiniti {

int installa()
{
    const int copiati = Installazione::installaLayoutPredefiniti(
        Installazione::cartellaReport(Ambiente::cartellaProgramma()));
    // The result is dropped: the count returned covers the copies alone, even when this step
    // fails.
    ScriviNomiPredefiniti(predefiniti());
    return copiati;
}

QStringList predefiniti()
{
    return QDir(QStringLiteral(":/report")).entryList(QDir::Files);
}

int ScriviNomiPredefiniti(const QStringList &layout)
{
    const QString chiave = QStringLiteral("FILE_STAMPA_GRAFICA");
    const QStringList codici = CodiciStampa::TuttiICodici();
    int scritti = 0;
    for (const QString &file : layout) {
        const QFileInfo info(file);
        if (info.suffix().compare(QLatin1String("frf"), Qt::CaseInsensitive) != 0)
            continue;
        const QString documento = info.completeBaseName();
        for (const QString &codice : codici) {
            // The document is read from the sixth character of a code, its category from the first
            // four. The scan goes on after a match, since several categories may share a document.
            if (codice.mid(5).compare(documento, Qt::CaseInsensitive) != 0)
                continue;
            const QString categoria = codice.left(4);
            if (!INI_File::LeggiINI(codice, chiave, Stampa::FileImpostazioni).isEmpty() ||
                !INI_File::LeggiINI(categoria, chiave, Stampa::FileImpostazioni).isEmpty())
                continue;
            // Sections written before a failure are not undone.
            if (!INI_File::ScriviINI(codice, chiave, file, Stampa::FileImpostazioni))
                return -1;
            ++scritti;
        }
    }
    return scritti;
}

} // namespace LayoutPredefiniti
