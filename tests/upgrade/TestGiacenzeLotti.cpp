// The lots' running figures (by oil type and olive kind, by month, and by tank) stay equal to a
// full read of the lots through a season of intakes, millings, type changes, withdrawals and
// deletions, and an archive made before them gets them, filled from its lots, when it is opened.
#include "foundation/db/Database.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "support/ArchivioProva.h"

#include <QDate>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <map>

namespace {

// The figures as a full read of the lots gives them, column by column in the tables' order.
const char *const PerTipo =
    "SELECT quote(TipoOlio) || '/' || quote(TipoOlive), COUNT(*),"
    " TOTAL(CASE WHEN NMovimento > 0 THEN QuantitaBollettaCDeposito END),"
    " TOTAL(CASE WHEN NMovimento <> 0 THEN QuantitaBollettaCDeposito END),"
    " TOTAL(CASE WHEN NBollettaCDeposito <> 0 THEN QuantitaBollettaCDeposito END),"
    " TOTAL(CASE WHEN NBollettaCDeposito <> 0 THEN OlioAcquistato END),"
    " TOTAL(CASE WHEN NBollettaCDeposito <> 0 THEN OlioRitirato END),"
    " TOTAL(CASE WHEN ClienteID = 0 THEN \"Kg Olio\" END),"
    " TOTAL(CASE WHEN ClienteID = 0 AND COALESCE(OliveAcquistate, 0) = 0 THEN \"Kg Olio\" END),"
    " TOTAL(CASE WHEN ClienteID = 0 AND COALESCE(OliveAcquistate, 0) <> 0 THEN \"Kg Olio\" END),"
    " TOTAL(CASE WHEN NMovimento > 0 THEN OlioAcquistato END),"
    " TOTAL(CASE WHEN NMovimento > 0 THEN Molenda END),"
    " TOTAL(QuantitaBollettaCDeposito),"
    " TOTAL(CASE WHEN QuantitaBollettaCDeposito > 0 THEN QuantitaBollettaCDeposito - CDeposito "
    "END),"
    " TOTAL(AcqueReflue), TOTAL(Plus), TOTAL(\"Kg Olive\"),"
    " TOTAL(CASE WHEN Stato IN ('MOLITO', 'SCARICATO') THEN \"Kg Olive\" END),"
    " TOTAL(\"Kg Olio\"), TOTAL(Sansa), TOTAL(CAST(\"Kg Olive\" AS INTEGER)),"
    " TOTAL(CASE WHEN Stato IN ('MOLITO', 'SCARICATO') THEN CAST(\"Kg Olive\" AS INTEGER) END),"
    " TOTAL(CAST(\"Kg Olio\" AS INTEGER)), TOTAL(CAST(Sansa AS INTEGER)),"
    " TOTAL(CAST(CPROPRIO AS INTEGER)), TOTAL(CAST(CDEPOSITO AS INTEGER)),"
    " TOTAL(CAST(OlioVenduto AS INTEGER)), TOTAL(CAST(OlioRitirato AS INTEGER))"
    " FROM Movimenti GROUP BY TipoOlio, TipoOlive";
const char *const PerTipoTenute =
    "SELECT quote(TipoOlio) || '/' || quote(TipoOlive), Lotti, Custodia, CustodiaTutti,"
    " CustodiaBollette, CustodiaAcquistata, CustodiaRitirata, Proprio, ProprioOlive,"
    " ProprioOliveAcquistate, OlioAcquistato, Molenda, CustodiaCarico, CustodiaScarico,"
    " AcqueReflue, Plus, Olive, OliveMolite, Olio, Sansa, InteriOlive, InteriOliveMolite,"
    " InteriOlio, InteriSansa, InteriProprio, InteriCustodia, InteriVenduto, InteriRitirato"
    " FROM GiacenzeLotti WHERE Lotti <> 0";
const char *const PerMese =
    "SELECT mese, TOTAL(carico), TOTAL(scarico), TOTAL(acque), TOTAL(plus) FROM ("
    " SELECT substr(\"Data Molitura\", 1, 7) AS mese, QuantitaBollettaCDeposito AS carico,"
    " NULL AS scarico, AcqueReflue AS acque, Plus AS plus FROM Movimenti"
    " WHERE \"Data Molitura\" >= '2024-08-01' AND \"Data Molitura\" < '2025-09-01'"
    " UNION ALL SELECT substr(\"Data Scarico\", 1, 7), NULL,"
    " QuantitaBollettaCDeposito - CDeposito, NULL, NULL FROM Movimenti"
    " WHERE \"Data Scarico\" >= '2024-08-01' AND \"Data Scarico\" < '2025-09-01'"
    " AND QuantitaBollettaCDeposito > 0) GROUP BY mese";
const char *const PerMeseTenute =
    "SELECT Mese, CustodiaCarico, CustodiaScarico, AcqueReflue, Plus FROM GiacenzeLottiMesi";

// The tanks' sums of the lots, by source and tank.
const char *const PerPostura =
    "SELECT '0/' || quote(IDPostura),"
    " TOTAL(CASE WHEN OliveAcquistate = 0 AND ClienteID = 0 THEN \"Kg Olio\" END),"
    " TOTAL(CASE WHEN OliveAcquistate <> 0 AND ClienteID = 0 THEN \"Kg Olio\" END),"
    " TOTAL(CASE WHEN ClienteID > 0 THEN QuantitaBollettaCDeposito END)"
    " FROM Movimenti GROUP BY IDPostura"
    " UNION ALL SELECT '1/' || quote(IDPosturaScarico),"
    " TOTAL(CASE WHEN QuantitaBollettaCDeposito >= 0 AND CDeposito >= 0 AND ClienteID > 0"
    " THEN QuantitaBollettaCDeposito END),"
    " TOTAL(CASE WHEN QuantitaBollettaCDeposito >= 0 AND CDeposito >= 0 AND ClienteID > 0"
    " THEN CDeposito END), 0 FROM Movimenti GROUP BY IDPosturaScarico"
    " UNION ALL SELECT '2/' || quote(IDPosturaMolenda),"
    " TOTAL(CASE WHEN Pagamento = 'NATURA' THEN Molenda END), 0, 0"
    " FROM Movimenti GROUP BY IDPosturaMolenda";
const char *const PerPosturaTenute =
    "SELECT Fonte || '/' || quote(Postura), S1, S2, S3 FROM GiacenzeLottiPosture";

using Figure = std::map<QString, std::vector<double>>;

// The rows of `sql` by their first column; rows whose figures are all zero are left out, since
// a running row whose lots are all gone (or a month with nothing) reads as no row.
Figure leggi(db::Database &d, const char *sql)
{
    Figure f;
    auto st = d.query(QString::fromLatin1(sql));
    while (st.next()) {
        std::vector<double> v;
        bool qualcosa = false;
        for (int c = 1; c < st.columnCount(); ++c) {
            v.push_back(st.value(c).toDouble());
            qualcosa = qualcosa || v.back() != 0;
        }
        if (qualcosa)
            f[st.value(0).toString()] = v;
    }
    return f;
}

void confronta(db::Database &d, const char *piena, const char *tenute, const char *dove)
{
    const Figure attese = leggi(d, piena);
    const Figure tenuteLette = leggi(d, tenute);
    ASSERT_FALSE(attese.empty()) << dove;
    ASSERT_EQ(attese.size(), tenuteLette.size()) << dove;
    for (const auto &[chiave, valori] : attese) {
        const auto it = tenuteLette.find(chiave);
        ASSERT_NE(it, tenuteLette.end()) << dove << ": " << qPrintable(chiave);
        for (size_t c = 0; c < valori.size(); ++c)
            EXPECT_NEAR(it->second[c], valori[c], 1e-6)
                << dove << ": " << qPrintable(chiave) << ", colonna " << c + 1;
    }
}

void confrontaTutto(db::Database &d, const char *dove)
{
    confronta(d, PerTipo, PerTipoTenute, dove);
    // Only the months of the season: the running figures keep every month, the full read above
    // covers the season's span.
    confronta(d, PerMese, PerMeseTenute, dove);
    confronta(d, PerPostura, PerPosturaTenute, dove);
}

QVariant forse(QRandomGenerator &r, const QVariant &v)
{
    return r.bounded(8) == 0 ? QVariant() : v;
}

QString giorno(QRandomGenerator &r)
{
    return QDate(2024, 10, 1).addDays(r.bounded(150)).toString(Qt::ISODate);
}

double kg(QRandomGenerator &r, int massimo)
{
    return r.bounded(massimo * 100) / 100.0;
}

// A season's worth of writes on the lots, as the desk, the milling and the withdrawals make
// them: intakes, millings (oil, type, custody note, fee, waste water), withdrawals, changes of
// type, kind and producer, and deletions, in a fixed random order.
void stagione(db::Database &d, int lotti)
{
    QRandomGenerator r(20242025);
    std::vector<qint64> presenti;
    int pesata =
        d.scalar(QStringLiteral("SELECT COALESCE(MAX(\"Numero Pesata\"), 0) FROM Movimenti"))
            .toInt();
    for (int i = 0; i < lotti * 4; ++i) {
        const int mossa = presenti.empty() ? 0 : int(r.bounded(10));
        const qint64 lotto =
            presenti.empty() ? 0 : presenti[size_t(r.bounded(int(presenti.size())))];
        switch (mossa) {
        case 0:
        case 1: {
            db::Transaction tx(d);
            d.execute(QStringLiteral("INSERT INTO Movimenti (\"Numero Pesata\", ClienteID, "
                                     "\"Data Entrata\", \"Kg Olive\", TipoOlive, Stato) "
                                     "VALUES (?, ?, ?, ?, ?, 'CARICATO')"),
                      {++pesata, r.bounded(4) == 0 ? 0 : 1 + r.bounded(50), giorno(r), kg(r, 3000),
                       forse(r, r.bounded(2))});
            presenti.push_back(d.lastInsertRowId());
            tx.commit();
            break;
        }
        case 2:
        case 3:
        case 4:
            d.execute(
                QStringLiteral(
                    "UPDATE Movimenti SET Stato = 'MOLITO', \"Data Molitura\" = ?, "
                    "\"Kg Olio\" = ?, TipoOlio = ?, QuantitaBollettaCDeposito = ?, "
                    "NBollettaCDeposito = ?, Molenda = ?, OliveAcquistate = ?, AcqueReflue = ?, "
                    "Plus = ?, CDeposito = ?, Sansa = ?, CPROPRIO = ? WHERE NMovimento = ?"),
                {giorno(r), forse(r, kg(r, 500)), forse(r, r.bounded(6)), forse(r, kg(r, 400)),
                 r.bounded(3) == 0 ? 0 : r.bounded(1000), forse(r, kg(r, 40)), r.bounded(2),
                 forse(r, kg(r, 900)), forse(r, kg(r, 90)), forse(r, kg(r, 400)),
                 forse(r, kg(r, 1500)), forse(r, kg(r, 300)), lotto});
            d.execute(QStringLiteral("UPDATE Movimenti SET IDPostura = ?, IDPosturaMolenda = ?, "
                                     "Pagamento = ? WHERE NMovimento = ?"),
                      {forse(r, 1 + r.bounded(5)), forse(r, 1 + r.bounded(5)),
                       r.bounded(2) ? QStringLiteral("NATURA") : QStringLiteral("CONTANTI"),
                       lotto});
            break;
        case 5:
        case 6:
            d.execute(QStringLiteral("UPDATE Movimenti SET Stato = 'SCARICATO', \"Data Scarico\" "
                                     "= ?, CDeposito = ?, OlioRitirato = ?, OlioAcquistato = ?, "
                                     "OlioVenduto = ?, IDPosturaScarico = ? WHERE NMovimento = ?"),
                      {giorno(r), forse(r, kg(r, 100)), forse(r, kg(r, 200)), forse(r, kg(r, 100)),
                       forse(r, kg(r, 150)), forse(r, 1 + r.bounded(5)), lotto});
            break;
        case 7:
            d.execute(QStringLiteral("UPDATE Movimenti SET TipoOlio = ?, TipoOlive = ?, "
                                     "ClienteID = ? WHERE NMovimento = ?"),
                      {forse(r, r.bounded(6)), r.bounded(2), r.bounded(3), lotto});
            break;
        case 8:
            // A change of fields the figures do not read.
            d.execute(QStringLiteral("UPDATE Movimenti SET \"Kg Olive\" = ?, LINEA = ? "
                                     "WHERE NMovimento = ?"),
                      {kg(r, 3000), QStringLiteral("B"), lotto});
            break;
        default:
            d.execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = ?"), {lotto});
            presenti.erase(std::find(presenti.begin(), presenti.end(), lotto));
            break;
        }
    }
}

} // namespace

TEST(GiacenzeLotti, RestanoUgualiAllaLetturaDiTuttiILottiDopoOgniGenereDiScrittura)
{
    ArchivioProva a;
    auto d = db::Database::open(a.archivioCampagna());
    stagione(*d, 200);
    confrontaTutto(*d, "dopo la stagione");
    // Several lots changed by one statement, and every lot deleted.
    d->execute(QStringLiteral("UPDATE Movimenti SET TipoOlio = 2, \"Kg Olio\" = \"Kg Olio\" + 1 "
                              "WHERE NMovimento % 3 = 0"));
    confrontaTutto(*d, "dopo un cambio di molti lotti");
    d->execute(QStringLiteral("DELETE FROM Movimenti"));
    EXPECT_EQ(
        d->scalar(QStringLiteral("SELECT COUNT(*) FROM GiacenzeLotti WHERE Lotti <> 0")).toInt(),
        0);
    for (const char *colonna : {"CustodiaCarico", "CustodiaScarico", "AcqueReflue", "Plus"})
        EXPECT_NEAR(d->scalar(QStringLiteral("SELECT TOTAL(ABS(%1)) FROM GiacenzeLottiMesi")
                                  .arg(QLatin1String(colonna)))
                        .toDouble(),
                    0, 1e-6)
            << colonna;
}

TEST(GiacenzeLotti, UnArchivioCheNonLeHaLeRiceveRiempiteAllApertura)
{
    ArchivioProva a;
    {
        auto d = db::Database::open(a.archivioCampagna());
        stagione(*d, 100);
        // An archive from before the running figures: lots, but neither triggers nor tables.
        for (const char *t : {"TR_Movimenti_GiacenzeInserimento",
                              "TR_Movimenti_GiacenzeEliminazione", "TR_Movimenti_GiacenzeModifica"})
            d->execute(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(t)));
        d->execute(QStringLiteral("DROP TABLE GiacenzeLotti"));
        d->execute(QStringLiteral("DROP TABLE GiacenzeLottiMesi"));
        d->execute(QStringLiteral("DROP TABLE GiacenzeLottiPosture"));
        d->execute(QStringLiteral(
            "UPDATE Movimenti SET TipoOlio = 1, IDPostura = 3 WHERE NMovimento % 4 = 1"));
    }
    const auto r = AggiornamentoDB::AggiornaFrantoio(a.archivioCampagna());
    ASSERT_EQ(r.esito, AggiornamentoDB::Esito::GiaAggiornato) << qPrintable(r.messaggio);
    EXPECT_TRUE(r.completato);
    auto d = db::Database::open(a.archivioCampagna());
    confrontaTutto(*d, "all'apertura");
    // And kept from then on.
    stagione(*d, 50);
    confrontaTutto(*d, "dopo altre scritture");
    EXPECT_EQ(AggiornamentoDB::AggiornaFrantoio(a.archivioCampagna()).completato, false);
}
