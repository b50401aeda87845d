#include "printing/CampiElenco.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"
#include "printing/Numeri.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace Elenchi {

std::vector<Genere> GeneriCampi(const db::Statement &query)
{
    std::vector<Genere> g;
    for (int i = 0; i < query.columnCount(); ++i) {
        const QString d = query.declaredType(i);
        if (d.isEmpty()) {
            g.push_back(Genere::Libero);
            continue;
        }
        switch (db::Schema::parseDeclaredType(QString(), d).type) {
        case db::FieldType::YesNo:
            g.push_back(Genere::SiNo);
            break;
        case db::FieldType::Integer:
        case db::FieldType::Long:
        case db::FieldType::Currency:
        case db::FieldType::Single:
        case db::FieldType::Double:
            g.push_back(Genere::Numerico);
            break;
        case db::FieldType::DateTime:
            g.push_back(Genere::Data);
            break;
        default:
            g.push_back(Genere::Testo);
        }
    }
    return g;
}

Genere GenereValore(const std::vector<Genere> &generi, int campo, const QVariant &valore)
{
    const Genere g = campo < int(generi.size()) ? generi[campo] : Genere::Libero;
    if (g != Genere::Libero)
        return g;
    const auto t = valore.typeId();
    const bool numero = t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double;
    return numero ? Genere::Numerico : Genere::Testo;
}

QString TestoValore(const QVariant &v, Genere g)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return Formato::testoNumero(v.toDouble());
    if (g == Genere::Data) {
        const QString s = v.toString();
        const QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
        if (dt.isValid() && dt.time() != QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (d.isValid())
            return Formato::data(d);
        return s;
    }
    return v.toString();
}

QString TestoNumerico(const QVariant &valore, Genere genere)
{
    const QString t = TestoValore(valore, genere);
    return t.isEmpty() ? QStringLiteral("0") : t;
}

QString TestoSiNo(const QVariant &valore)
{
    return !valore.isNull() && valore.toLongLong() != 0 ? QStringLiteral("S") : QStringLiteral("N");
}

QString ConMaschera(const QString &testo, const QString &maschera)
{
    if (maschera.isEmpty())
        return testo;
    const auto v = Stampa::numeroOpzionale(testo);
    return v ? Formato::numero(*v, maschera) : testo;
}

QString Geometria::regola() const
{
    QString r = QStringLiteral("+");
    for (int k = 0; k < N; ++k)
        r += QString(std::max(0, stanza(k)), QLatin1Char('-')) + QLatin1Char('+');
    return r;
}

Geometria GeometriaDaPosizioni(const QStringList &posizioni, int colonne)
{
    Geometria g;
    g.N = std::max(0, colonne);
    for (int k = 0; k <= g.N; ++k)
        g.P.push_back(posizioni.value(k).trimmed().toInt());
    return g;
}

QString MessaggioLetturaFallita(const QString &titolo, const QString &errore)
{
    return QStringLiteral("Impossibile leggere i dati del tabulato \"%1\": %2\nLa stampa non è "
                          "stata eseguita.")
        .arg(titolo.trimmed(), errore);
}

} // namespace Elenchi
