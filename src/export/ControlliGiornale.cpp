#include "export/GiornaleInterno.h"

// The checks of what a run would write: the parameters and the values that would break a line,
// and the subjects without an account of their own.
namespace GiornaleContabile {

std::optional<QString> parametroNonScrivibile(const Parametri &p)
{
    for (const QString &c : campiParametri()) {
        const QString v = p.valori.value(c);
        if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('\r')) ||
            v.contains(QLatin1Char('\n')))
            return c;
    }
    return std::nullopt;
}

namespace Interno {

namespace {

// A value for a message, its line breaks shown.
QString visibile(QString v)
{
    v.replace(QLatin1Char('\r'), QStringLiteral("<a capo>"));
    v.replace(QLatin1Char('\n'), QStringLiteral("<a capo>"));
    return v.replace(QStringLiteral("<a capo><a capo>"), QStringLiteral("<a capo>"));
}

} // namespace

bool rompeRiga(QStringView v)
{
    return v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('\r')) ||
           v.contains(QLatin1Char('\n'));
}

void Controlli::soggetto(const DefSezione &s, const QString &chiaveRegistro, qint64 codice,
                         const QString &codiceSoggetto, const QString &prefisso, Contenuto &c)
{
    if (rompeRiga(codiceSoggetto))
        c.nonScrivibili << QStringLiteral("il codice contabile \"%1\" del %2")
                               .arg(visibile(codiceSoggetto), nomeSoggetto(m_db, s, codice));
    // A subject without a code of his own would be booked on the prefix's "00000"
    // account, or on another subject's: the accountant could tell them apart nowhere.
    QSet<qint64> &controllati = m_controllati[chiaveRegistro];
    if (controllati.contains(codice))
        return;
    controllati.insert(codice);
    if (codiceSoggetto.trimmed().isEmpty()) {
        c.senzaConto << nomeSoggetto(m_db, s, codice) + QStringLiteral(": nessun codice contabile");
        return;
    }
    if (!m_conti)
        m_conti = leggiConti(m_db, m_p);
    const QString conto = contoSoggetto(prefisso, codiceSoggetto);
    const QStringList titolari = m_conti->value(conto);
    if (titolari.size() > 1)
        c.senzaConto << nomeSoggetto(m_db, s, codice) +
                            QStringLiteral(": il conto %1 è dato a più soggetti (%2)")
                                .arg(conto, titolari.join(QStringLiteral(", ")));
}

void Controlli::numero(const DefSezione &s, const QString &ndo, const QVariant &dataDoc,
                       Contenuto &c)
{
    if (rompeRiga(ndo))
        c.nonScrivibili << QStringLiteral("il numero \"%1\" del documento del %2 (%3)")
                               .arg(visibile(ndo),
                                    Formato::data(QDate::fromString(
                                        FUNZIONI::TestoNonNullo(dataDoc).left(10), Qt::ISODate)),
                                    QString::fromUtf8(CaselleSezioni[s.sezione]));
}

} // namespace Interno

} // namespace GiornaleContabile
