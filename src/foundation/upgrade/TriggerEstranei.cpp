/*
 * Tells the program's own triggers from others by name in sqlite_master, and removes those that
 * could disturb the running figures. Togli works from the list Elenco returns, so both apply the
 * same test.
 */
#include "foundation/upgrade/TriggerEstranei.h"

#include "foundation/db/Database.h"
#include "foundation/upgrade/GiacenzeLotti.h"
#include "foundation/upgrade/TotaliRegistroCTerzi.h"

#include <QSet>

namespace TriggerEstranei {

namespace {

// SQLite matches names whatever their case while QSet compares exactly, so both sides are lowered.
QSet<QString> minuscole(const QStringList &nomi)
{
    QSet<QString> s;
    for (const QString &n : nomi)
        s.insert(n.toLower());
    return s;
}

} // namespace

std::vector<Trigger> Elenco(db::Database &db)
{
    const QSet<QString> propri =
        minuscole(GiacenzeLotti::NomiTrigger() + TotaliRegistroCTerzi::NomiTrigger());
    // The figures' own tables count twice: as tables a trigger may sit on, and as names looked for
    // in its SQL. The source tables count only as the former.
    QStringList figure = GiacenzeLotti::Tabelle();
    figure << QStringLiteral("TotaliRegistroCTerzi");
    QStringList sorgenti = GiacenzeLotti::TabelleSorgente();
    sorgenti << QStringLiteral("ArchivioRegistroCTerzi");
    const QSet<QString> tabelle = minuscole(sorgenti + figure);
    std::vector<Trigger> estranei;
    auto st = db.query(QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master "
                                      "WHERE type = 'trigger' ORDER BY name"));
    while (st.next()) {
        const QString nome = st.value(0).toString();
        if (propri.contains(nome.toLower()))
            continue;
        const QString tabella = st.value(1).toString();
        const QString sql = st.value(2).toString();
        bool scrive = false;
        // A plain substring search: a longer name that contains a figure's name matches too.
        for (const QString &f : figure)
            scrive = scrive || sql.contains(f, Qt::CaseInsensitive);
        if (tabelle.contains(tabella.toLower()) || scrive)
            estranei.push_back({nome, tabella});
    }
    return estranei;
}

QStringList Togli(db::Database &db)
{
    const std::vector<Trigger> estranei = Elenco(db);
    if (estranei.empty())
        return {};
    QStringList righe;
    for (const Trigger &t : estranei) {
        db.execute(
            QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(db::Database::quoteIdentifier(t.nome)));
        righe << QStringLiteral("Il trigger \"%1\" sulla tabella %2, che non è del programma, è "
                                "stato tolto: i totali progressivi sono stati ricalcolati.")
                     .arg(t.nome, t.tabella);
    }
    // Made after the last DROP, so that no foreign trigger fires while the figures are filled
    // again.
    GiacenzeLotti::Completa(db);
    TotaliRegistroCTerzi::Completa(db);
    return righe;
}

} // namespace TriggerEstranei
