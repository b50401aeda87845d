#include "trade/TipiOlio.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"

namespace TipiOlio {

namespace {

// The fields `campi` of the first row, or nothing without a row.
std::optional<QVariantList> riga(db::Database &db, const QStringList &campi)
{
    db::Statement st(db, QStringLiteral("SELECT %1 FROM TipoOlio ORDER BY rowid LIMIT 1")
                             .arg(campi.join(QLatin1Char(','))));
    if (!st.next())
        return std::nullopt;
    return st.row();
}

} // namespace

std::array<QString, 6> nomi(db::Database &db)
{
    QStringList campi;
    for (int t = 0; t < 6; ++t)
        campi << QStringLiteral("TipoOlio%1").arg(t);
    std::array<QString, 6> n;
    if (const auto r = riga(db, campi))
        for (int t = 0; t < 6; ++t)
            n[t] = r->at(t).isNull() ? QString() : r->at(t).toString();
    return n;
}

int standard(db::Database &db)
{
    QStringList campi;
    for (int t = 0; t < 6; ++t)
        campi << QStringLiteral("Standard%1").arg(t);
    int scelto = 0;
    if (const auto r = riga(db, campi))
        for (int t = 0; t < 6; ++t)
            if (!r->at(t).isNull() && r->at(t).toInt() != 0)
                scelto = t;
    return scelto;
}

std::optional<double> prezzoVendita(db::Database &db, int tipo, int tipoOlive)
{
    if (tipo < 0 || tipo > 5)
        return std::nullopt;
    // The field name comes from the fixed list of twelve, never from the caller's text.
    static const char *const a[] = {"APrezzoV0", "APrezzoV1", "APrezzoV2",
                                    "APrezzoV3", "APrezzoV4", "APrezzoV5"};
    static const char *const b[] = {"BPrezzoV0", "BPrezzoV1", "BPrezzoV2",
                                    "BPrezzoV3", "BPrezzoV4", "BPrezzoV5"};
    const auto r = riga(db, {QLatin1String(tipoOlive == 0 ? a[tipo] : b[tipo])});
    if (!r || r->at(0).isNull())
        return std::nullopt;
    return r->at(0).toDouble();
}

QString campoEsistenza(int tipoOlive, int tipo)
{
    return QStringLiteral("EsistenzaI_Olive%1_CProprio%2").arg(tipoOlive == 0 ? 0 : 1).arg(tipo);
}

std::array<double, 6> esistenze(db::Database &db, int tipoOlive)
{
    QStringList campi;
    for (int t = 0; t < 6; ++t)
        campi << campoEsistenza(tipoOlive, t);
    std::array<double, 6> v{};
    if (const auto r = riga(db, campi))
        for (int t = 0; t < 6; ++t)
            v[t] = r->at(t).isNull() ? 0.0 : r->at(t).toDouble();
    return v;
}

void salvaEsistenze(db::Database &db, int tipoOlive, const std::array<double, 6> &valori)
{
    QStringList assegna;
    QVariantList p;
    for (int t = 0; t < 6; ++t) {
        assegna << campoEsistenza(tipoOlive, t) + QStringLiteral(" = ?");
        p << valori[t];
    }
    db.execute(QStringLiteral("UPDATE TipoOlio SET %1 WHERE rowid ="
                              " (SELECT rowid FROM TipoOlio ORDER BY rowid LIMIT 1)")
                   .arg(assegna.join(QStringLiteral(", "))),
               p);
}

LetturaEsistenze leggiEsistenze(const std::array<QString, 6> &testi)
{
    std::array<double, 6> v{};
    for (int t = 0; t < 6; ++t) {
        if (testi[t].trimmed().isEmpty())
            continue;
        const auto n = Formato::leggiNumero(testi[t]);
        if (!n)
            return {std::nullopt, t};
        v[t] = *n;
    }
    return {v, -1};
}

} // namespace TipiOlio
