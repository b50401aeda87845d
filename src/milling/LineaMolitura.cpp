#include "milling/LineaMolitura.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "lots/LineeLavorazione.h"

#include <QRandomGenerator>
#include <exception>

namespace LineaMolitura {

Casuale CasualeDiSistema()
{
    return [] {
        return QRandomGenerator::global()->generateDouble();
    };
}

double CaricoGiorno(db::Database &db, const QDate &giorno, const QString &lettera)
{
    // A range over the day, so that a date stored with a time of day is counted too.
    return db
        .scalar(QStringLiteral("SELECT TOTAL(\"Kg Olive\") FROM Movimenti WHERE \"Data Molitura\""
                               " >= ? AND \"Data Molitura\" < ? AND LINEA = ?"),
                {giorno, giorno.addDays(1), lettera})
        .toDouble();
}

Linea Gestisci(db::Database &db, const QString &lettera, int lineeInUso, const QString &kgOlive,
               const QDate &giorno)
{
    Linea l;
    int indice = 0;
    const QStringList inUso = LineeLavorazione::lettereInUso(lineeInUso);
    if (inUso.contains(lettera))
        indice = static_cast<int>(LineeLavorazione::indiceDaLettera(lettera).value_or(0));
    l.lettera = LineeLavorazione::letteraDaIndice(indice);
    l.numeroLinea = QString::number(LineeLavorazione::cifraDaIndice(indice));

    // A line whose settings cannot be read keeps the defaults: no kind, a diesel line of no
    // capacity and no consumption range. An empty energy source reads as electric.
    try {
        const auto impostazioni = LineeLavorazione::leggiLinea(db, indice);
        l.tipoMolitura = impostazioni.tipo;
        l.lineaGasolio = impostazioni.gasolio() ? 1 : 0;
        l.capacita = Formato::arrotonda(impostazioni.potenzialita, 0);
        l.plus = impostazioni.plus;
        l.consumoMin = impostazioni.consumoMin;
        l.consumoMax = impostazioni.consumoMax;
    } catch (const std::exception &) {
    }

    l.caricoGiorno = CaricoGiorno(db, giorno, l.lettera);
    const double conQuestoLotto =
        Formato::arrotonda(l.caricoGiorno + Formato::leggiNumeroIniziale(kgOlive), 0);
    // A capacity not set (0) is no limit: the day's total is not shown as over it.
    l.sopraCapacita = l.capacita > 0 && l.capacita < conQuestoLotto;
    return l;
}

QString ConsumoLinea(const Linea &linea, bool attivaConsumo, const Casuale &casuale)
{
    if (!attivaConsumo)
        return QString();
    const double r = casuale ? casuale() : 0.0;
    return Formato::numero(linea.consumoMin + r * (linea.consumoMax - linea.consumoMin),
                           QStringLiteral("0.000"));
}

} // namespace LineaMolitura
