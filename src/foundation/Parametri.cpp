/*
 * Keeps the settings row of the open archive in a map keyed by lower-case field name, and derives
 * the pomace-plant mode and the season tests from it. The shared context subscribes to
 * ArchivioAperto, so opening an archive fills the map and closing it empties the map. Season texts
 * all pass through Campagna::anni, and the document-date question is asked only when a valid
 * season excludes a valid date.
 */
#include "foundation/Parametri.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"

#include <QRegularExpression>
#include <QStringLiteral>

void ContestoParametri::carica(db::Database &db)
{
    QHash<QString, QVariant> valori;
    db::Statement riga = db.query(QStringLiteral("SELECT * FROM Parametri LIMIT 1"));
    const bool trovata = riga.next();
    // With no row the columns are still entered, each with a null value, and riga.value is not
    // called because there is no current row to read.
    for (int i = 0; i < riga.columnCount(); ++i)
        valori.insert(riga.columnName(i).toLower(), trovata ? riga.value(i) : QVariant());
    // Only a successful read replaces what was held.
    m_valori = std::move(valori);
    // Set last, so a read that throws leaves both the old values and the old database in place.
    // The pointer is not owned.
    m_db = &db;
}

void ContestoParametri::ricarica()
{
    if (m_db)
        carica(*m_db);
}

void ContestoParametri::svuota()
{
    m_db = nullptr;
    m_valori.clear();
}

QVariant ContestoParametri::valore(const QString &campo) const
{
    return m_valori.value(campo.toLower());
}

void ContestoParametri::imposta(const QString &campo, const QVariant &valore)
{
    // Stays in memory only; the next carica or ricarica replaces the whole map, this value
    // included.
    m_valori.insert(campo.toLower(), valore);
}

ContestoParametri &ContestoParametri::corrente()
{
    static ContestoParametri contesto;
    // The settings of the process follow the open archive: loaded when one opens, emptied when
    // it closes.
    static const bool iscritto = [] {
        // Runs once, on the first call of corrente, so repeated calls do not add subscriptions.
        // The callback needs no capture because `contesto` is static.
        ArchivioAperto::corrente().iscrivi(nullptr, [](db::Database *db) {
            if (db)
                contesto.carica(*db);
            else
                contesto.svuota();
        });
        return true;
    }();
    Q_UNUSED(iscritto);
    return contesto;
}

namespace GLOBALI {

bool ModoSansificio(const ContestoParametri &parametri)
{
    const QVariant v = parametri.valore(QStringLiteral("Sansificio"));
    // A Yes/No field: any non-zero value is true; Null is false.
    if (v.typeId() == QMetaType::QString) {
        // Words are tested here first; any other text goes on to the numeric test below.
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            t.compare(QLatin1String("vero"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return FUNZIONI::ValoreNumerico(v) != 0.0;
}

} // namespace GLOBALI

namespace Campagna {

std::optional<Anni> anni(const QString &campagna)
{
    static const QRegularExpression forma(QStringLiteral("^([0-9]{4})/([0-9]{4})$"));
    const auto m = forma.match(campagna);
    if (!m.hasMatch())
        return std::nullopt;
    const Anni a{m.captured(1).toInt(), m.captured(2).toInt()};
    // "2016/2017" passes and "2016/2018" does not. "9997/9998" is the last season accepted, since
    // the one after "9998/9999" would need the year 10000.
    if (a.primo < 1 || a.secondo != a.primo + 1 || a.secondo >= 9999)
        return std::nullopt;
    return a;
}

QString messaggioNonValida()
{
    return QStringLiteral("Campagna olearia non valida: correggerla nei parametri di base.");
}

bool contiene(const QString &campagna, const QDate &data)
{
    const auto a = anni(campagna.trimmed());
    if (!a || !data.isValid())
        return true;
    // Whole calendar years count: for "2016/2017" every day from 1 January 2016 to 31 December
    // 2017 is inside.
    return data.year() == a->primo || data.year() == a->secondo;
}

bool confermaDataDocumento(const QDate &data, const QString &campagna, Messaggi &messaggi)
{
    if (contiene(campagna, data))
        return true;
    // The final true makes No the answer to Enter, so a stray key does not save the document.
    return messaggi.domanda(QStringLiteral("La data del documento, %1, è fuori dalla campagna "
                                           "olearia aperta %2: salvare comunque il documento?")
                                .arg(Formato::data(data), campagna.trimmed()),
                            QStringLiteral("Torchivar"), Messaggi::Icona::Domanda, true);
}

bool confermaDataDocumento(const QDate &data, const ContestoParametri &parametri,
                           Messaggi &messaggi)
{
    // A Null or unloaded season becomes empty text, which is no valid season, so contiene gives
    // true and no question appears.
    return confermaDataDocumento(
        data, FUNZIONI::TestoNonNullo(parametri.valore(QStringLiteral("CampagnaOlearia"))),
        messaggi);
}

} // namespace Campagna
