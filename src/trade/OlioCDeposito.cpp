#include "trade/OlioCDeposito.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"
#include "tanks/CustodiaRiportata.h"

#include <QHash>

namespace OlioCDeposito {

Situazione Calcola(db::Database &db, const QString &campagnaOlearia, const QDate &dataLavoro)
{
    Situazione s;
    bool ok1 = false;
    bool ok2 = false;
    const int primo = campagnaOlearia.left(4).toInt(&ok1);
    const int secondo = campagnaOlearia.right(4).toInt(&ok2);
    const bool anniLetti = ok1 && ok2 && primo > 0 && secondo > 0;

    // Row r (0-11) is month September + r: the first four in the first year, the rest in the
    // second.
    QHash<QString, int> rigaDelMese;
    for (int r = 0; r < 12; ++r) {
        const int mese = (r + 8) % 12 + 1;
        Mese &m = s.mesi[size_t(r)];
        m.nome = FUNZIONI::NomeMese(mese);
        if (anniLetti) {
            m.anno = r < 4 ? primo : secondo;
            rigaDelMese.insert(QStringLiteral("%1-%2")
                                   .arg(m.anno, 4, 10, QLatin1Char('0'))
                                   .arg(mese, 2, 10, QLatin1Char('0')),
                               r);
        }
    }

    const CustodiaRiportata::Mesi riportata = CustodiaRiportata::perMese(db);
    if (anniLetti) {
        // The months' running figures (kept by the archive's triggers on every change of a
        // lot), from the first month to the one after the last: each lot counted in the month of
        // its milling (load) and of its unloading.
        const QString dal = QStringLiteral("%1-09").arg(primo, 4, 10, QLatin1Char('0'));
        const QString al = QStringLiteral("%1-09").arg(secondo, 4, 10, QLatin1Char('0'));
        auto st = db.query(QStringLiteral("SELECT Mese, CustodiaCarico, CustodiaScarico FROM "
                                          "GiacenzeLottiMesi WHERE Mese >= ? AND Mese < ?"),
                           {dal, al});
        while (st.next()) {
            const auto it = rigaDelMese.constFind(st.value(0).toString());
            if (it == rigaDelMese.cend())
                continue;
            Mese &m = s.mesi[size_t(*it)];
            m.carico = FUNZIONI::ValoreNumerico(st.value(1));
            m.scarico = FUNZIONI::ValoreNumerico(st.value(2));
        }
        // The custody a season close carried over: its opening amount in the season's first
        // month, its draws in the month of their withdrawal document.
        s.mesi[0].carico += riportata.riportato;
        for (const auto &[mese, kg] : riportata.ritirato) {
            const auto it = rigaDelMese.constFind(mese);
            if (it != rigaDelMese.cend())
                s.mesi[size_t(*it)].scarico += kg;
        }
        double progressiva = 0;
        for (int r = 0; r < 12; ++r) {
            Mese &m = s.mesi[size_t(r)];
            const QDate primoGiorno(m.anno, (r + 8) % 12 + 1, 1);
            if (dataLavoro.isValid() && dataLavoro > primoGiorno) {
                progressiva += m.carico - m.scarico;
                m.giacenza = progressiva;
            }
        }
    }

    auto st = db.query(
        QStringLiteral("SELECT TOTAL(CustodiaCarico), TOTAL(CustodiaScarico) FROM GiacenzeLotti"));
    if (st.next()) {
        s.carico = FUNZIONI::ValoreNumerico(st.value(0));
        s.scarico = FUNZIONI::ValoreNumerico(st.value(1));
    }
    s.carico += riportata.riportato;
    for (const auto &[mese, kg] : riportata.ritirato)
        s.scarico += kg;
    return s;
}

} // namespace OlioCDeposito
