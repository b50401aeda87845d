/*
 * Refills an oil row's two lists from the settings and the database; the list returned follows the
 * order of the entries added, so an index in the combo also finds its category.
 */
#include "trade/ui/ElenchiOlio.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"

#include <QComboBox>

namespace ElenchiOlio {

void riempiTipiOlive(QComboBox *tipoOlive)
{
    const ContestoParametri &parametri = ContestoParametri::corrente();
    tipoOlive->clear();
    tipoOlive->addItems({FUNZIONI::TestoNonNullo(parametri.valore(QStringLiteral("TipoOliveA"))),
                         FUNZIONI::TestoNonNullo(parametri.valore(QStringLiteral("TipoOliveB")))});
    // Adding to an empty combo makes the first entry current, so the reset comes last.
    tipoOlive->setCurrentIndex(-1);
}

QList<TipiOlio::Categoria> riempiTipiOlio(db::Database &db, QComboBox *tipoOlio)
{
    const auto categorie = TipiOlio::offerti(db, GLOBALI::ModoSansificio());
    tipoOlio->clear();
    for (const auto &c : categorie)
        tipoOlio->addItem(c.descrizione, c.id);
    tipoOlio->setCurrentIndex(-1);
    return categorie;
}

} // namespace ElenchiOlio
