/*
 * Keeps one shared, sorted list of town names, emptied when the open archive changes and read
 * again on demand.
 */
#include "registries/ElencoComuni.h"

#include "foundation/ArchivioAperto.h"
#include "registries/Comuni.h"

#include <algorithm>

ElencoComuni &ElencoComuni::corrente()
{
    static ElencoComuni elenco;
    // Another archive holds other towns: its names are read when a box first needs them.
    static const auto iscrizione = ArchivioAperto::corrente().iscrivi(nullptr, [](db::Database *) {
        elenco.m_nomi.clear();
        elenco.m_daLeggere = true;
        ++elenco.m_generazione;
    });
    return elenco;
}

QStringList ElencoComuni::nomi()
{
    auto &archivio = ArchivioAperto::corrente();
    if (m_daLeggere && archivio.aperto()) {
        m_nomi = ordina(Comuni::Nomi(archivio.database()));
        m_daLeggere = false;
        // Both emptying and reading move the number on: a first read gives 1, a change of archive
        // 2, the next read 3. A box must therefore call nomi() before it notes generazione().
        ++m_generazione;
    }
    return m_nomi;
}

QStringList ElencoComuni::ordina(QStringList nomi)
{
    std::sort(nomi.begin(), nomi.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // Drops only neighbours, so the sort must come first and use the same comparison.
    nomi.erase(std::unique(nomi.begin(), nomi.end(),
                           [](const QString &a, const QString &b) {
                               return QString::compare(a, b, Qt::CaseInsensitive) == 0;
                           }),
               nomi.end());
    return nomi;
}
