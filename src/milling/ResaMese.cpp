#include "milling/ResaMese.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "milling/ContatoriLinee.h"

#include <QDate>

namespace ResaMese {

int annoDelMese(int mese, int primoAnno, int secondoAnno)
{
    return mese <= 4 ? secondoAnno : primoAnno;
}

double resaMedia(double totOlio, double totOlive)
{
    // Only whole kilograms count: each total is written out and read by its leading number.
    const double olio = Formato::leggiNumeroIniziale(Formato::testoNumero(totOlio));
    const double olive = Formato::leggiNumeroIniziale(Formato::testoNumero(totOlive));
    if (olio <= 0 || olive == 0)
        return 0;
    return Formato::arrotonda(olio * 100.0 / olive, 2);
}

std::array<double, 12> RicalcolaResaMedia(db::Database &db, const QString &campagnaOlearia)
{
    std::array<double, 12> esito{};
    bool ok1 = false;
    bool ok2 = false;
    const int primo = campagnaOlearia.left(4).toInt(&ok1);
    const int secondo = campagnaOlearia.right(4).toInt(&ok2);
    if (ok1 && ok2) {
        // May of the first year to April of the second: every month once, so one grouped
        // query over the whole span covers the twelve. The milled lots' oil and olives come
        // from the lots' running figures by day of milling (a day's key is the first ten
        // characters of the date, so the bounds select the same lots as the dates would).
        const QDate dal(annoDelMese(5, primo, secondo), 5, 1);
        const QDate al(annoDelMese(4, primo, secondo), 5, 1);
        std::array<double, 12> olio{};
        std::array<double, 12> olive{};
        if (dal.isValid() && al.isValid()) {
            auto st = db.query(
                QStringLiteral("SELECT substr(Giorno, 6, 2) AS m, TOTAL(OlioMolito), "
                               "TOTAL(Molite) FROM GiacenzeLottiGiorni WHERE Giorno >= ? AND "
                               "Giorno < ? GROUP BY m"),
                {dal, al});
            while (st.next()) {
                const int m = st.value(0).toString().toInt();
                if (m < 1 || m > 12)
                    continue;
                olio[size_t(m - 1)] = FUNZIONI::ValoreNumerico(st.value(1));
                olive[size_t(m - 1)] = FUNZIONI::ValoreNumerico(st.value(2));
            }
        }
        for (int m = 0; m < 12; ++m)
            esito[size_t(m)] = resaMedia(olio[size_t(m)], olive[size_t(m)]);
    }

    db::Transaction tx(db);
    for (int m = 0; m < 12; ++m)
        db.execute(QStringLiteral("UPDATE ResaMese SET ResaMedia = ? WHERE Mese = ?"),
                   {esito[size_t(m)], ContatoriLinee::nomiMesi()[size_t(m)]});
    tx.commit();
    return esito;
}

std::vector<Banda> LeggiBande(db::Database &db)
{
    std::vector<Banda> bande;
    auto st = db.query(QStringLiteral(
        "SELECT rowid, Mese, ResaMIN, ResaMAX, ResaMedia FROM ResaMese ORDER BY ID, rowid"));
    while (st.next())
        bande.push_back({st.value(0).toLongLong(), FUNZIONI::TestoNonNullo(st.value(1)),
                         FUNZIONI::TestoNonNullo(st.value(2)), FUNZIONI::TestoNonNullo(st.value(3)),
                         st.value(4)});
    return bande;
}

EsitoScheda ScriviBanda(db::Database &db, qint64 rowid, const QString &resaMin,
                        const QString &resaMax)
{
    constexpr int Lunghezza = 255;
    EsitoScheda esito;
    for (const auto &[campo, valore] : {std::pair{QStringLiteral("ResaMIN"), resaMin},
                                        std::pair{QStringLiteral("ResaMAX"), resaMax}})
        if (valore.size() > Lunghezza) {
            esito.messaggio = QStringLiteral("Il campo %1 può contenere al massimo %2 caratteri.")
                                  .arg(campo)
                                  .arg(Lunghezza);
            esito.campo = campo;
            return esito;
        }
    db::Transaction tx(db);
    const int scritte =
        db.execute(QStringLiteral("UPDATE ResaMese SET ResaMIN = ?, ResaMAX = ? WHERE rowid = ?"),
                   {resaMin.isEmpty() ? QVariant() : QVariant(resaMin),
                    resaMax.isEmpty() ? QVariant() : QVariant(resaMax), rowid});
    if (scritte == 0) {
        esito.messaggio = QStringLiteral("La riga del mese non è più presente in archivio.");
        return esito;
    }
    tx.commit();
    esito.ok = true;
    esito.chiave = rowid;
    return esito;
}

} // namespace ResaMese
