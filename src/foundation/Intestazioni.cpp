#include "foundation/Intestazioni.h"

#include <QHash>
#include <QStringList>

namespace Intestazioni {

namespace {

// Names whose words cannot be told from their letters alone, and the abbreviations the
// office writes in its own way. Keys in lower case.
const QHash<QString, QString> &proprie()
{
    static const QHash<QString, QString> nomi = {
        {QStringLiteral("ragiones"), QStringLiteral("Ragione Sociale")},
        {QStringLiteral("cdeposito"), QStringLiteral("C/Deposito")},
        {QStringLiteral("cproprio"), QStringLiteral("C/Proprio")},
        {QStringLiteral("totdoc"), QStringLiteral("Tot. Documento")},
        {QStringLiteral("datadoc"), QStringLiteral("Data Doc.")},
        {QStringLiteral("ndoc"), QStringLiteral("N. Doc.")},
        {QStringLiteral("nddt"), QStringLiteral("N. DDT")},
        {QStringLiteral("n°ddt"), QStringLiteral("N. DDT")},
        {QStringLiteral("piva"), QStringLiteral("Partita IVA")},
        {QStringLiteral("cf"), QStringLiteral("Codice Fiscale")},
        {QStringLiteral("um"), QStringLiteral("UM")},
        {QStringLiteral("id"), QStringLiteral("ID")},
    };
    return nomi;
}

// Abbreviated first words, written with their stop.
const QHash<QString, QString> &abbreviate()
{
    static const QHash<QString, QString> parole = {
        {QStringLiteral("N"), QStringLiteral("N.")},
        {QStringLiteral("Tot"), QStringLiteral("Tot.")},
        {QStringLiteral("Num"), QStringLiteral("Num.")},
    };
    return parole;
}

// The words of a joined name: a word starts at a capital that follows a small letter or a
// digit, or at the capital before a small letter that ends a run of capitals ("TotIVA" gives
// "Tot", "IVA"; "NPesata" gives "N", "Pesata"). Blanks and underscores part words too.
QStringList parole(const QString &nome)
{
    QStringList risultato;
    QString corrente;
    const auto chiudi = [&] {
        if (!corrente.isEmpty())
            risultato << corrente;
        corrente.clear();
    };
    for (qsizetype i = 0; i < nome.size(); ++i) {
        const QChar c = nome.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('_')) {
            chiudi();
            continue;
        }
        if (c.isUpper() && !corrente.isEmpty()) {
            const QChar prima = corrente.back();
            const bool dopoMinuscola = prima.isLower() || prima.isDigit();
            const bool fineSigla =
                prima.isUpper() && i + 1 < nome.size() && nome.at(i + 1).isLower();
            if (dopoMinuscola || fineSigla)
                chiudi();
        }
        corrente += c;
    }
    chiudi();
    return risultato;
}

} // namespace

QString leggibile(const QString &campo)
{
    const QString nome = campo.trimmed();
    if (const auto it = proprie().constFind(nome.toLower()); it != proprie().cend())
        return it.value();
    // Already words: kept as written, blanks included.
    if (campo.contains(QLatin1Char(' ')) || nome.isEmpty())
        return campo;
    QStringList p = parole(nome);
    if (p.size() < 2)
        return campo;
    if (const auto it = abbreviate().constFind(p.first()); it != abbreviate().cend())
        p.first() = it.value();
    for (QString &w : p)
        if (const auto it = proprie().constFind(w.toLower());
            it != proprie().cend() && w.size() > 2)
            w = it.value();
    return p.join(QLatin1Char(' '));
}

bool tecnica(const QString &campo)
{
    return campo.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ||
           campo.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0;
}

} // namespace Intestazioni
