// The lots' running figures (by oil type and olive kind, by month, by day and by tank) stay equal
// to a full read of the lots through a season of intakes, millings, type changes, withdrawals and
// deletions, and an archive made before them gets them, filled from its lots, when it is opened.
#include "foundation/db/Database.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "foundation/upgrade/GiacenzeLotti.h"
#include "support/ArchivioProva.h"

#include <QDate>
#include <QRandomGenerator>
#include <cmath>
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
    " TOTAL(CAST(OlioVenduto AS INTEGER)), TOTAL(CAST(OlioRitirato AS INTEGER)),"
    " TOTAL(ConsumoGasolio) FROM Movimenti GROUP BY TipoOlio, TipoOlive";
const char *const PerTipoTenute =
    "SELECT quote(TipoOlio) || '/' || quote(TipoOlive), Lotti, Custodia, CustodiaTutti,"
    " CustodiaBollette, CustodiaAcquistata, CustodiaRitirata, Proprio, ProprioOlive,"
    " ProprioOliveAcquistate, OlioAcquistato, Molenda, CustodiaCarico, CustodiaScarico,"
    " AcqueReflue, Plus, Olive, OliveMolite, Olio, Sansa, InteriOlive, InteriOliveMolite,"
    " InteriOlio, InteriSansa, InteriProprio, InteriCustodia, InteriVenduto, InteriRitirato,"
    " ConsumoGasolio FROM GiacenzeLotti WHERE Lotti <> 0";
// The season's statistics, in whole hundredths, as a full read of the lots gives them.
const char *const PerTipoStatistiche =
    "SELECT quote(TipoOlio) || '/' || quote(TipoOlive),"
    " SUM(CAST(round(COALESCE(\"Kg Olive\", 0) * 100) AS INTEGER)),"
    " SUM(CASE WHEN Stato <> 'CARICATO' THEN CAST(round(COALESCE(\"Kg Olive\", 0) * 100) AS"
    " INTEGER) END),"
    " SUM(CASE WHEN ClienteID = 0 AND COALESCE(OliveAcquistate, 0) <> 0 THEN"
    " CAST(round(COALESCE(\"Kg Olive\", 0) * 100) AS INTEGER) END),"
    " SUM(CAST(round(COALESCE(\"Kg Olio\", 0) * 100) AS INTEGER)),"
    " SUM(CAST(round(COALESCE(OlioAcquistato, 0) * 100) AS INTEGER)),"
    " SUM(CAST(round(COALESCE(CDEPOSITO, 0) * 100) AS INTEGER)),"
    " SUM(CAST(round(COALESCE(OlioRitirato, 0) * 100) AS INTEGER)),"
    " SUM(CAST(round(COALESCE(Sansa, 0) * 100) AS INTEGER)),"
    " SUM(CASE WHEN \"Sansa Ritirata\" = 'SI' THEN CAST(round(COALESCE(Sansa, 0) * 100) AS"
    " INTEGER) END), 0"
    " FROM Movimenti GROUP BY TipoOlio, TipoOlive";
const char *const PerTipoStatisticheTenute =
    "SELECT quote(TipoOlio) || '/' || quote(TipoOlive), StatisticheOlive, StatisticheOliveMolite,"
    " StatisticheOliveAcquistate, StatisticheOlio, StatisticheOlioAcquistato, StatisticheCustodia,"
    " StatisticheOlioRitirato, StatisticheSansa, StatisticheSansaRestituita, StatisticheIrregolari"
    " FROM GiacenzeLotti WHERE Lotti <> 0";
// The producers' totals, in whole hundredths and lots, as a full read of the lots gives them.
// clang-format off
#define CENT(x) "CAST(round(COALESCE(" x ", 0) * 100) AS INTEGER)"
#define CUSTODIA "COALESCE(NBollettaCDeposito, 0) NOT IN (0, '')"
const char *const PerProduttore =
    "SELECT quote(ClienteID), COUNT(*),"
    " SUM(" CENT("\"Kg Olive\"") "), COUNT(\"Kg Olive\"),"
    " SUM(" CENT("\"Kg Olio\"") "), COUNT(\"Kg Olio\"),"
    " SUM(" CENT("Sansa") "), COUNT(Sansa),"
    " SUM(" CENT("Molenda") "), SUM(" CENT("OlioRitirato") "), SUM(" CENT("OlioAcquistato") "),"
    " SUM(CASE WHEN " CUSTODIA " THEN " CENT("\"Kg Olio\"") " END),"
    " SUM(CASE WHEN " CUSTODIA " THEN " CENT("OlioRitirato") " END),"
    " SUM(CASE WHEN TipoOlive = 0 THEN " CENT("\"Kg Olive\"") " END),"
    " SUM(CASE WHEN TipoOlive = 0 THEN " CENT("\"Kg Olio\"") " END),"
    " SUM(CASE WHEN TipoOlive = 1 THEN " CENT("\"Kg Olive\"") " END),"
    " SUM(CASE WHEN TipoOlive = 1 THEN " CENT("\"Kg Olio\"") " END),"
    " SUM(CASE WHEN OliveAcquistate = 0 THEN " CENT("\"Kg Olive\"") " END),"
    " SUM(CASE WHEN OliveAcquistate = 0 THEN " CENT("\"Kg Olio\"") " END),"
    " SUM(CASE WHEN OliveAcquistate <> 0 THEN " CENT("\"Kg Olive\"") " END),"
    " SUM(CASE WHEN OliveAcquistate <> 0 THEN " CENT("\"Kg Olio\"") " END),"
    " SUM(CASE WHEN OliveAcquistate = 0 AND Stato <> 'CARICATO' THEN " CENT("\"Kg Olive\"") " END),"
    " SUM(CASE WHEN OliveAcquistate = 0 AND Stato <> 'CARICATO' THEN " CENT("\"Kg Olio\"") " END),"
    " COUNT(CASE WHEN OliveAcquistate = 0 AND Stato <> 'CARICATO' THEN 1 END),"
    " SUM(CASE WHEN Stato <> 'CARICATO' THEN " CENT("\"Kg Olive\"") " END),"
    " SUM(CASE WHEN Stato <> 'CARICATO' THEN " CENT("\"Kg Olio\"") " END),"
    " 0 FROM Movimenti GROUP BY ClienteID";
#undef CUSTODIA
#undef CENT
// clang-format on
const char *const PerProduttoreTenute =
    "SELECT quote(ClienteID), Lotti, Olive, OliveLotti, Olio, OlioLotti, Sansa, SansaLotti,"
    " Molenda, OlioRitirato, OlioAcquistato, CustodiaOlio, CustodiaRitirato, OliveTipo0,"
    " OlioTipo0, OliveTipo1, OlioTipo1, OliveProprie, OlioProprie, OliveComprate, OlioComprate,"
    " OliveDomande, OlioDomande, LottiDomande, OliveLavorate, OlioLavorato, Irregolari FROM"
    " GiacenzeLottiProduttori WHERE"
    " Lotti <> 0";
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

const char *const PerGiorno =
    "SELECT giorno || '/' || quote(linea), TOTAL(entrate), TOTAL(molite), TOTAL(olio),"
    " TOTAL(sansa) FROM ("
    " SELECT substr(\"Data Entrata\", 1, 10) AS giorno, LINEA AS linea, \"Kg Olive\" AS entrate,"
    " NULL AS molite, NULL AS olio, NULL AS sansa FROM Movimenti"
    " WHERE \"Data Entrata\" >= '2024-08-01' AND \"Data Entrata\" < '2025-09-01'"
    " UNION ALL SELECT substr(\"Data Molitura\", 1, 10), LINEA, NULL,"
    " CASE WHEN Stato IN ('MOLITO', 'SCARICATO') THEN \"Kg Olive\" END, \"Kg Olio\", Sansa"
    " FROM Movimenti"
    " WHERE \"Data Molitura\" >= '2024-08-01' AND \"Data Molitura\" < '2025-09-01')"
    " GROUP BY giorno, linea";
const char *const PerGiornoTenute = "SELECT Giorno || '/' || quote(Linea), Entrate, Molite, Olio,"
                                    " Sansa FROM GiacenzeLottiGiorni";
// Every column of the days' figures, to compare with the figures made again from the lots.
const char *const GiorniTenuti = "SELECT Giorno || '/' || quote(Linea), * FROM GiacenzeLottiGiorni";
// Every column of the lines' figures by calendar month, likewise.
const char *const LineeTenute = "SELECT Linea || '/' || Mese, * FROM GiacenzeLottiLinee";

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

// The tanks' sums of the documents, by source and tank, as the tanks' content reads them.
const char *const PerPosturaDocumenti =
    "SELECT '3/' || quote(IDPostura), TOTAL(Quantita), 0 FROM DocAcquisto GROUP BY IDPostura"
    " UNION ALL SELECT '4/' || quote(IDPostura), TOTAL(Quantita), 0 FROM RicevuteAcquistoOlio"
    " GROUP BY IDPostura"
    " UNION ALL SELECT '5/' || quote(IDPostura), TOTAL(Qta), 0 FROM DocAcquistoOlioTerzi_Tab"
    " GROUP BY IDPostura"
    " UNION ALL SELECT '6/' || quote(p.IDPostura),"
    " TOTAL(CASE WHEN d.CausaleScarico <> 'L' THEN p.Quantita END),"
    " TOTAL(CASE WHEN d.CausaleScarico = 'L' THEN p.Quantita END)"
    " FROM DDTVenditaOlioPosture AS p LEFT JOIN \"DDT Vendita Olio\" AS d ON p.IDDDT = d.ID"
    " GROUP BY p.IDPostura"
    " UNION ALL SELECT '7/' || quote(IDPosturaDest), TOTAL(Quantita), 0"
    " FROM \"DDT Vendita Olio\" GROUP BY IDPosturaDest"
    " UNION ALL SELECT '8/' || quote(IDPostura), TOTAL(Qta), 0 FROM FattureVenditaOlio_Tab"
    " GROUP BY IDPostura"
    " UNION ALL SELECT '9/' || quote(IDPosturaC),"
    " TOTAL(CASE WHEN Causale <> 'Perdite o cali di olio' THEN Quantita END), 0"
    " FROM TrasferimentoOlio GROUP BY IDPosturaC"
    " UNION ALL SELECT '10/' || quote(IDPosturaS),"
    " TOTAL(CASE WHEN Causale <> 'Cambio Categoria' THEN Quantita END), 0"
    " FROM TrasferimentoOlio GROUP BY IDPosturaS";
const char *const PerPosturaDocumentiTenute =
    "SELECT Fonte || '/' || quote(Postura), S1, S2 FROM GiacenzeLottiPosture WHERE Fonte >= 3";

using Figure = std::map<QString, std::vector<double>>;

// The rows of `sql` by their first column; rows whose figures are all zero are left out, since
// a running row whose lots are all gone (or a month with nothing) reads as no row: zero within
// what additions and subtractions of the same values leave in a double.
Figure leggi(db::Database &d, const char *sql)
{
    Figure f;
    auto st = d.query(QString::fromLatin1(sql));
    while (st.next()) {
        std::vector<double> v;
        bool qualcosa = false;
        for (int c = 1; c < st.columnCount(); ++c) {
            v.push_back(st.value(c).toDouble());
            qualcosa = qualcosa || std::abs(v.back()) > 1e-6;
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
    // Whole hundredths, every lot's quantities of that form: kept exactly.
    EXPECT_EQ(leggi(d, PerTipoStatisticheTenute), leggi(d, PerTipoStatistiche)) << dove;
    EXPECT_EQ(leggi(d, PerProduttoreTenute), leggi(d, PerProduttore)) << dove;
    // Only the months of the season: the running figures keep every month, the full read above
    // covers the season's span.
    confronta(d, PerMese, PerMeseTenute, dove);
    confronta(d, PerGiorno, PerGiornoTenute, dove);
    // The days' other columns (the daily quantities' whole kilograms, hundredths and counts) as
    // the figures made again from the lots give them.
    const Figure tenute = leggi(d, GiorniTenuti);
    // The lines' figures are whole numbers (millionths, kilograms, hundredths, counts): kept
    // and made again they are equal.
    const Figure lineeTenute = leggi(d, LineeTenute);
    GiacenzeLotti::Completa(d);
    const Figure rifatte = leggi(d, GiorniTenuti);
    ASSERT_EQ(tenute.size(), rifatte.size()) << dove;
    for (const auto &[chiave, valori] : rifatte) {
        const auto it = tenute.find(chiave);
        ASSERT_NE(it, tenute.end()) << dove << ": " << qPrintable(chiave);
        for (size_t c = 2; c < valori.size(); ++c)
            EXPECT_NEAR(it->second[c], valori[c], 1e-6)
                << dove << ": " << qPrintable(chiave) << ", colonna " << c + 1;
    }
    const Figure lineeRifatte = leggi(d, LineeTenute);
    EXPECT_FALSE(lineeRifatte.empty()) << dove;
    EXPECT_EQ(lineeTenute, lineeRifatte) << dove;
    confronta(d, PerPostura, PerPosturaTenute, dove);
}

QVariant forse(QRandomGenerator &r, const QVariant &v)
{
    return r.bounded(8) == 0 ? QVariant() : v;
}

// A day of the season, now and then with a time of day.
QString giorno(QRandomGenerator &r)
{
    return QDate(2024, 10, 1).addDays(r.bounded(150)).toString(Qt::ISODate) +
           (r.bounded(5) == 0 ? QStringLiteral(" 10:30:00") : QString());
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
            d.execute(
                QStringLiteral("UPDATE Movimenti SET IDPostura = ?, IDPosturaMolenda = ?, "
                               "Pagamento = ?, ModelloF = ?, Consumo = ?, ConsumoGasolio = ?, "
                               "\"Sansa Ritirata\" = ? WHERE NMovimento = ?"),
                {forse(r, 1 + r.bounded(5)), forse(r, 1 + r.bounded(5)),
                 r.bounded(2) ? QStringLiteral("NATURA") : QStringLiteral("CONTANTI"),
                 forse(r, r.bounded(2) ? QStringLiteral("STAMPATO") : QStringLiteral("COMPILATO")),
                 // Now and then a third decimal.
                 forse(r, r.bounded(4) ? kg(r, 60) : r.bounded(60000) / 1000.0),
                 forse(r, kg(r, 30)),
                 forse(r, r.bounded(2) ? QStringLiteral("SI") : QStringLiteral("NO")), lotto});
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
            d.execute(
                QStringLiteral("UPDATE Movimenti SET TipoOlio = ?, TipoOlive = ?, "
                               "ClienteID = ?, \"Data Entrata\" = ? WHERE NMovimento = ?"),
                {forse(r, r.bounded(6)), r.bounded(2), r.bounded(3), forse(r, giorno(r)), lotto});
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

// A season's worth of writes on the documents that load and unload the tanks: purchases, sales,
// transport documents with their tank rows (reasons changed, documents renumbered or deleted
// under their rows), and tank operations of every reason, in a fixed random order.
void documenti(db::Database &d, int scritture)
{
    QRandomGenerator r(20252026);
    const auto postura = [&] {
        return forse(r, 1 + r.bounded(5));
    };
    const QString causali[] = {QStringLiteral("L"), QStringLiteral("V"), QString()};
    const QString operazioni[] = {QStringLiteral("Perdite o cali di olio"),
                                  QStringLiteral("Cambio Categoria"), QStringLiteral("Travaso")};
    // The single-quantity tables: table, quantity field.
    const std::pair<const char *, const char *> semplici[] = {{"DocAcquisto", "Quantita"},
                                                              {"RicevuteAcquistoOlio", "Quantita"},
                                                              {"DocAcquistoOlioTerzi_Tab", "Qta"},
                                                              {"FattureVenditaOlio_Tab", "Qta"}};
    int ddt = 0;
    for (int i = 0; i < scritture; ++i) {
        const int mossa = int(r.bounded(12));
        const auto [tabella, campo] = semplici[r.bounded(4)];
        const QString t = QLatin1String(tabella), q = QLatin1String(campo);
        switch (mossa) {
        case 0:
        case 1:
            d.execute(QStringLiteral("INSERT INTO %1 (IDPostura, %2) VALUES (?, ?)").arg(t, q),
                      {postura(), forse(r, kg(r, 900))});
            break;
        case 2:
            d.execute(QStringLiteral("UPDATE %1 SET IDPostura = ?, %2 = ? WHERE rowid IN "
                                     "(SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET ? % "
                                     "MAX(1, (SELECT COUNT(*) FROM %1)))")
                          .arg(t, q),
                      {postura(), forse(r, kg(r, 900)), r.bounded(1000)});
            break;
        case 3:
            d.execute(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 "
                                     "ORDER BY rowid LIMIT 1 OFFSET ? % MAX(1, (SELECT "
                                     "COUNT(*) FROM %1)))")
                          .arg(t),
                      {r.bounded(1000)});
            break;
        case 4:
            d.execute(QStringLiteral("INSERT INTO \"DDT Vendita Olio\" (ID, IDPosturaDest, "
                                     "Quantita, CausaleScarico) VALUES (?, ?, ?, ?)"),
                      {++ddt, postura(), forse(r, kg(r, 500)), forse(r, causali[r.bounded(3)])});
            break;
        case 5:
        case 6:
            // A tank row, now and then of a document that does not exist (yet).
            d.execute(QStringLiteral("INSERT INTO DDTVenditaOlioPosture (IDDDT, IDPostura, "
                                     "Quantita) VALUES (?, ?, ?)"),
                      {forse(r, 1 + r.bounded(ddt + 2)), postura(), forse(r, kg(r, 300))});
            break;
        case 7:
            d.execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET CausaleScarico = ?, "
                                     "IDPosturaDest = ? WHERE ID = ?"),
                      {forse(r, causali[r.bounded(3)]), postura(), 1 + r.bounded(ddt + 1)});
            break;
        case 8:
            // A document renumbered onto a free number, or deleted under its rows.
            if (r.bounded(2))
                d.execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET ID = ? WHERE ID = ?"),
                          {++ddt, 1 + r.bounded(ddt)});
            else
                d.execute(QStringLiteral("DELETE FROM \"DDT Vendita Olio\" WHERE ID = ?"),
                          {1 + r.bounded(ddt + 1)});
            break;
        case 9:
            d.execute(QStringLiteral("UPDATE DDTVenditaOlioPosture SET IDDDT = ?, Quantita = ? "
                                     "WHERE rowid IN (SELECT rowid FROM DDTVenditaOlioPosture "
                                     "ORDER BY rowid LIMIT 1 OFFSET ? % MAX(1, (SELECT COUNT(*) "
                                     "FROM DDTVenditaOlioPosture)))"),
                      {1 + r.bounded(ddt + 1), forse(r, kg(r, 300)), r.bounded(1000)});
            break;
        case 10:
            d.execute(
                QStringLiteral("INSERT INTO TrasferimentoOlio (IDPosturaS, IDPosturaC, "
                               "Causale, Quantita) VALUES (?, ?, ?, ?)"),
                {postura(), postura(), forse(r, operazioni[r.bounded(3)]), forse(r, kg(r, 400))});
            break;
        default:
            d.execute(QStringLiteral("UPDATE TrasferimentoOlio SET Causale = ?, IDPosturaC = ? "
                                     "WHERE rowid IN (SELECT rowid FROM TrasferimentoOlio ORDER "
                                     "BY rowid LIMIT 1 OFFSET ? % MAX(1, (SELECT COUNT(*) FROM "
                                     "TrasferimentoOlio)))"),
                      {forse(r, operazioni[r.bounded(3)]), postura(), r.bounded(1000)});
            break;
        }
    }
}

} // namespace

TEST(GiacenzeLotti, LePostureDeiDocumentiRestanoUgualiAllaLetturaDiTuttiIDocumenti)
{
    ArchivioProva a;
    auto d = db::Database::open(a.archivioCampagna());
    ASSERT_TRUE(GiacenzeLotti::FigureDocumenti(*d));
    {
        // One transaction: the triggers run as for single writes, without a commit for each.
        db::Transaction tx(*d);
        documenti(*d, 1500);
        tx.commit();
    }
    confronta(*d, PerPosturaDocumenti, PerPosturaDocumentiTenute, "dopo i documenti");
    // Several rows changed by one statement, and the documents deleted before their rows.
    d->execute(
        QStringLiteral("UPDATE DDTVenditaOlioPosture SET IDPostura = 2 WHERE rowid % 3 = 0"));
    d->execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET CausaleScarico = 'L'"));
    confronta(*d, PerPosturaDocumenti, PerPosturaDocumentiTenute, "dopo un cambio di molti");
    d->execute(QStringLiteral("DELETE FROM \"DDT Vendita Olio\""));
    confronta(*d, PerPosturaDocumenti, PerPosturaDocumentiTenute, "senza i documenti di trasporto");
    // An archive whose figures are made again from its documents reads the same.
    d->execute(QStringLiteral("DELETE FROM GiacenzeLottiPosture WHERE Fonte >= 3"));
    GiacenzeLotti::Completa(*d);
    confronta(*d, PerPosturaDocumenti, PerPosturaDocumentiTenute, "rifatte dai documenti");
}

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
    for (const auto &[tabella, colonna] :
         {std::pair{"GiacenzeLottiMesi", "CustodiaCarico"},
          std::pair{"GiacenzeLottiMesi", "CustodiaScarico"},
          std::pair{"GiacenzeLottiMesi", "AcqueReflue"}, std::pair{"GiacenzeLottiMesi", "Plus"},
          std::pair{"GiacenzeLottiGiorni", "Entrate"}, std::pair{"GiacenzeLottiGiorni", "Molite"},
          std::pair{"GiacenzeLottiGiorni", "Olio"}, std::pair{"GiacenzeLottiGiorni", "Sansa"}})
        EXPECT_NEAR(d->scalar(QStringLiteral("SELECT TOTAL(ABS(%1)) FROM %2")
                                  .arg(QLatin1String(colonna), QLatin1String(tabella)))
                        .toDouble(),
                    0, 1e-6)
            << tabella << "." << colonna;
}

// A REPLACE removes the row it conflicts with before writing its own: the removed row must
// leave the figures as a deleted one does, on every connection the program opens, whether the
// statement changes the row or writes it back as it was.
TEST(GiacenzeLotti, UnReplaceLasciaLeFigureUgualiAllaLetturaDiTutto)
{
    ArchivioProva a;
    auto d = db::Database::open(a.archivioCampagna());
    stagione(*d, 120);
    {
        db::Transaction tx(*d);
        documenti(*d, 600);
        tx.commit();
    }
    ASSERT_GT(d->scalar(QStringLiteral("SELECT COUNT(*) FROM DDTVenditaOlioPosture")).toInt(), 0);
    // Each tank row its own identifier, as the program stores them.
    d->execute(QStringLiteral("UPDATE DDTVenditaOlioPosture SET ID = rowid"));
    const QString colonneLotti = [&] {
        QStringList c;
        auto st = d->query(QStringLiteral("SELECT name FROM pragma_table_info('Movimenti')"));
        while (st.next())
            c << db::Database::quoteIdentifier(st.value(0).toString());
        return c.join(QStringLiteral(", "));
    }();
    struct Caso
    {
        const char *cosa;
        QString sql;
    };
    const Caso casi[] = {
        {"lotti riscritti come sono",
         QStringLiteral("REPLACE INTO Movimenti (%1) SELECT %1 FROM Movimenti WHERE "
                        "NMovimento % 4 = 0")
             .arg(colonneLotti)},
        {"righe dei documenti di trasporto riscritte come sono",
         QStringLiteral("INSERT OR REPLACE INTO DDTVenditaOlioPosture SELECT * FROM "
                        "DDTVenditaOlioPosture")},
        {"lotto che prende il numero di pesata di un altro",
         QStringLiteral("UPDATE OR REPLACE Movimenti SET \"Numero Pesata\" = (SELECT "
                        "MIN(\"Numero Pesata\") FROM Movimenti) WHERE NMovimento = (SELECT "
                        "MAX(NMovimento) FROM Movimenti)")},
        {"riga di trasporto spostata sull'identificativo di un'altra",
         QStringLiteral("UPDATE OR REPLACE DDTVenditaOlioPosture SET ID = (SELECT MIN(ID) FROM "
                        "DDTVenditaOlioPosture), IDPostura = 2 WHERE ID = (SELECT MAX(ID) FROM "
                        "DDTVenditaOlioPosture)")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cosa);
        const int lotti = d->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toInt();
        ASSERT_GT(d->execute(c.sql), 0);
        EXPECT_EQ(d->scalar(QStringLiteral("SELECT TOTAL(Lotti) FROM GiacenzeLotti")).toInt(),
                  d->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toInt());
        EXPECT_LE(d->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toInt(), lotti);
        // The lots' figures and the documents' sums by tank (those of the lots by tank are
        // compared where no document shares their table).
        confronta(*d, PerTipo, PerTipoTenute, c.cosa);
        EXPECT_EQ(leggi(*d, PerProduttoreTenute), leggi(*d, PerProduttore)) << c.cosa;
        confronta(*d, PerMese, PerMeseTenute, c.cosa);
        confronta(*d, PerGiorno, PerGiornoTenute, c.cosa);
        confronta(*d, PerPosturaDocumenti, PerPosturaDocumentiTenute, c.cosa);
    }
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
        d->execute(QStringLiteral("DROP TABLE GiacenzeLottiGiorni"));
        d->execute(QStringLiteral("DROP TABLE GiacenzeLottiPosture"));
        d->execute(QStringLiteral("DROP TABLE GiacenzeLottiLinee"));
        d->execute(QStringLiteral("DROP TABLE GiacenzeLottiProduttori"));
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

// Figures made before the index the production-aid run reads its sums from: at the next
// opening the figures are made anew with it, and equal the full read.
TEST(GiacenzeLotti, FigureSenzaLIndiceDelleDomandeRifatteAllApertura)
{
    ArchivioProva a;
    {
        auto d = db::Database::open(a.archivioCampagna());
        stagione(*d, 60);
        d->execute(QStringLiteral("DROP INDEX IX_GiacenzeLottiProduttori_Domande"));
        d->execute(QStringLiteral("UPDATE GiacenzeLottiProduttori SET OliveDomande = 0"));
        EXPECT_TRUE(GiacenzeLotti::DaCompletare(*d));
    }
    const auto r = AggiornamentoDB::AggiornaFrantoio(a.archivioCampagna());
    ASSERT_EQ(r.esito, AggiornamentoDB::Esito::GiaAggiornato) << qPrintable(r.messaggio);
    EXPECT_TRUE(r.completato);
    auto d = db::Database::open(a.archivioCampagna());
    EXPECT_FALSE(GiacenzeLotti::DaCompletare(*d));
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                       "'IX_GiacenzeLottiProduttori_Domande'"))
                  .toInt(),
              1);
    confrontaTutto(*d, "all'apertura");
}

// A trigger of the user's own that writes the figures (added through the console before it
// refused them) leaves them wrong after every write; at the next opening it is dropped, named
// to the user, and the figures are made anew. A trigger of the user's own that touches neither
// the figures nor their tables stays, and so do the program's own.
TEST(GiacenzeLotti, UnTriggerEstraneoCheScriveLeFigureVieneToltoAllApertura)
{
    ArchivioProva a;
    const auto triggerPresenti = [&](db::Database &d) {
        QStringList nomi;
        auto st = d.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                         "AND name LIKE 'Mio%' ORDER BY name"));
        while (st.next())
            nomi << st.value(0).toString();
        return nomi;
    };
    const qint64 propri = [&] {
        auto d = db::Database::open(a.archivioCampagna());
        return d
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                    "'trigger'"))
            .toLongLong();
    }();
    {
        auto d = db::Database::open(a.archivioCampagna());
        // On a lots' table, writing the figures; on another table, writing the register's
        // totals; on another table, writing nothing the figures keep.
        d->execute(QStringLiteral("CREATE TRIGGER MioLotti AFTER INSERT ON Movimenti BEGIN "
                                  "UPDATE GiacenzeLotti SET Olive = Olive + 1000; END"));
        d->execute(QStringLiteral("CREATE TRIGGER MioTotali AFTER UPDATE ON Parametri BEGIN "
                                  "UPDATE TotaliRegistroCTerzi SET Righe = Righe + 1; END"));
        d->execute(QStringLiteral("CREATE TRIGGER MioInnocuo AFTER UPDATE ON Parametri BEGIN "
                                  "SELECT 1; END"));
        stagione(*d, 30);
        EXPECT_NE(leggi(*d, PerTipoTenute), leggi(*d, PerTipo)); // wrong while it stays
    }
    const auto r = AggiornamentoDB::AggiornaFrantoio(a.archivioCampagna());
    ASSERT_EQ(r.esito, AggiornamentoDB::Esito::GiaAggiornato) << qPrintable(r.messaggio);
    EXPECT_EQ(r.note.size(), 2);
    EXPECT_TRUE(r.note.join(QLatin1Char('\n')).contains(QStringLiteral("\"MioLotti\"")));
    auto d = db::Database::open(a.archivioCampagna());
    EXPECT_EQ(triggerPresenti(*d), QStringList{QStringLiteral("MioInnocuo")});
    EXPECT_EQ(d->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                       "'trigger'"))
                  .toLongLong(),
              propri + 1);
    confrontaTutto(*d, "all'apertura");
    stagione(*d, 30);
    d->execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = CampagnaOlearia"));
    confrontaTutto(*d, "dopo altre scritture");
    EXPECT_EQ(
        d->scalar(QStringLiteral("SELECT Righe FROM TotaliRegistroCTerzi")).toLongLong(),
        d->scalar(QStringLiteral("SELECT COUNT(*) FROM ArchivioRegistroCTerzi")).toLongLong());
    // Nothing more to drop: the next opening writes nothing.
    EXPECT_TRUE(AggiornamentoDB::AggiornaFrantoio(a.archivioCampagna()).note.isEmpty());
}

namespace {

// The lots' first withdrawals as a full read of the oil-out rows gives them, each date with its
// storage class, and as the archive keeps them.
const char *const PrimiScarichi =
    "SELECT NMovimento, quote(MIN(DataScarico)) FROM Movimenti_Scarico WHERE typeof(NMovimento) ="
    " 'integer' GROUP BY NMovimento HAVING MIN(DataScarico) IS NOT NULL ORDER BY NMovimento";
const char *const PrimiScarichiTenuti =
    "SELECT NMovimento, quote(Primo) FROM GiacenzeLottiScarichi ORDER BY NMovimento";

QStringList righeDi(db::Database &d, const char *sql)
{
    QStringList righe;
    auto st = d.query(QString::fromLatin1(sql));
    while (st.next())
        righe << st.value(0).toString() + QLatin1Char('|') + st.value(1).toString();
    return righe;
}

void confrontaScarichi(db::Database &d, const char *dove)
{
    const QStringList attese = righeDi(d, PrimiScarichi);
    EXPECT_FALSE(attese.isEmpty()) << dove;
    EXPECT_EQ(righeDi(d, PrimiScarichiTenuti), attese) << dove;
}

} // namespace

// The lots' first withdrawals stay equal to a full read of the oil-out rows through every kind
// of write on them, from two workstations: a withdrawal added (its date now and then with a
// time, a number, missing; its lot missing, given as text or as a fraction), its date, oil or
// lot changed, rows of several lots changed or deleted by one statement, rows deleted; and an
// archive that lacks them gets them, filled, when it is opened.
TEST(GiacenzeLotti, IPrimiScarichiRestanoUgualiAllaLetturaDiTuttiGliScarichi)
{
    ArchivioProva a;
    auto d = db::Database::open(a.archivioCampagna());
    auto altra = db::Database::open(a.archivioCampagna());
    ASSERT_TRUE(GiacenzeLotti::ScarichiTenuti(*d));
    QRandomGenerator r(20252027);
    const auto data = [&]() -> QVariant {
        switch (r.bounded(10)) {
        case 0:
            return QVariant();
        case 1:
            return 45600 + r.bounded(30);
        default:
            return giorno(r);
        }
    };
    const auto lotto = [&]() -> QVariant {
        switch (r.bounded(20)) {
        case 0:
            return QVariant();
        case 1:
            return QStringLiteral("lotto %1").arg(r.bounded(3));
        case 2:
            return 1 + r.bounded(40) + 0.5;
        case 3:
            return QString::number(1 + r.bounded(40));
        default:
            return 1 + r.bounded(40);
        }
    };
    const auto una = QStringLiteral("(SELECT rowid FROM Movimenti_Scarico ORDER BY rowid LIMIT 1 "
                                    "OFFSET ? % MAX(1, (SELECT COUNT(*) FROM Movimenti_Scarico)))");
    for (int i = 0; i < 1500; ++i) {
        db::Database &w = r.bounded(2) ? *d : *altra;
        switch (r.bounded(8)) {
        case 0:
        case 1:
        case 2:
            w.execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, "
                                     "Olio) VALUES (?, ?, ?)"),
                      {lotto(), data(), kg(r, 200)});
            break;
        case 3:
            w.execute(QStringLiteral("UPDATE Movimenti_Scarico SET DataScarico = ? WHERE rowid "
                                     "IN %1")
                          .arg(una),
                      {data(), r.bounded(1000)});
            break;
        case 4:
            w.execute(QStringLiteral("UPDATE Movimenti_Scarico SET NMovimento = ? WHERE rowid "
                                     "IN %1")
                          .arg(una),
                      {lotto(), r.bounded(1000)});
            break;
        case 5:
            // A field the figure does not read.
            w.execute(
                QStringLiteral("UPDATE Movimenti_Scarico SET Olio = ? WHERE rowid IN %1").arg(una),
                {kg(r, 200), r.bounded(1000)});
            break;
        default:
            w.execute(QStringLiteral("DELETE FROM Movimenti_Scarico WHERE rowid IN %1").arg(una),
                      {r.bounded(1000)});
            break;
        }
        if (i % 300 == 299) {
            confrontaScarichi(*d, "durante le scritture");
            confrontaScarichi(*altra, "durante le scritture, sull'altra postazione");
        }
    }
    // Rows of several lots moved, re-dated and deleted by one statement each, in a transaction
    // of the other workstation.
    {
        db::Transaction tx(*altra);
        altra->execute(QStringLiteral("UPDATE Movimenti_Scarico SET NMovimento = NMovimento + 1 "
                                      "WHERE rowid % 3 = 0"));
        altra->execute(QStringLiteral("UPDATE Movimenti_Scarico SET DataScarico = '2024-09-30' "
                                      "WHERE rowid % 5 = 0"));
        altra->execute(QStringLiteral("DELETE FROM Movimenti_Scarico WHERE rowid % 7 = 0"));
        tx.commit();
    }
    confrontaScarichi(*d, "dopo un cambio di molte righe");
    // A rolled-back write leaves the figure as it was.
    const QStringList prima = righeDi(*d, PrimiScarichiTenuti);
    {
        db::Transaction tx(*altra);
        altra->execute(QStringLiteral("DELETE FROM Movimenti_Scarico"));
    }
    EXPECT_EQ(righeDi(*d, PrimiScarichiTenuti), prima);
    altra.reset();

    // An archive from before the figure: made and filled at the opening, and kept from then on.
    d->execute(QStringLiteral("DROP TRIGGER TR_Movimenti_Scarico_GiacenzeInserimento"));
    d->execute(QStringLiteral("DROP TABLE GiacenzeLottiScarichi"));
    EXPECT_FALSE(GiacenzeLotti::ScarichiTenuti(*d));
    d->execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, Olio) "
                              "VALUES (41, '2024-09-01', 5)"));
    d.reset();
    const auto esito = AggiornamentoDB::AggiornaFrantoio(a.archivioCampagna());
    ASSERT_EQ(esito.esito, AggiornamentoDB::Esito::GiaAggiornato) << qPrintable(esito.messaggio);
    EXPECT_TRUE(esito.completato);
    d = db::Database::open(a.archivioCampagna());
    EXPECT_TRUE(GiacenzeLotti::ScarichiTenuti(*d));
    confrontaScarichi(*d, "all'apertura");
    d->execute(QStringLiteral("UPDATE Movimenti_Scarico SET DataScarico = '2024-08-31' WHERE "
                              "NMovimento = 41"));
    confrontaScarichi(*d, "dopo l'apertura");
}
