#include "foundation/upgrade/GiacenzeLotti.h"

#include "foundation/db/Database.h"

#include <QSet>
#include <iterator>

namespace GiacenzeLotti {

namespace {

// The figures by oil type and olive kind: column name and what one lot `r` adds to it.
struct Colonna
{
    const char *nome;
    const char *valore;
};

const Colonna Colonne[] = {
    {"Custodia", "CASE WHEN r.NMovimento > 0 THEN r.QuantitaBollettaCDeposito END"},
    {"CustodiaTutti", "CASE WHEN r.NMovimento <> 0 THEN r.QuantitaBollettaCDeposito END"},
    {"CustodiaBollette",
     "CASE WHEN r.NBollettaCDeposito <> 0 THEN r.QuantitaBollettaCDeposito END"},
    {"CustodiaAcquistata", "CASE WHEN r.NBollettaCDeposito <> 0 THEN r.OlioAcquistato END"},
    {"CustodiaRitirata", "CASE WHEN r.NBollettaCDeposito <> 0 THEN r.OlioRitirato END"},
    {"Proprio", "CASE WHEN r.ClienteID = 0 THEN r.\"Kg Olio\" END"},
    {"ProprioOlive",
     "CASE WHEN r.ClienteID = 0 AND COALESCE(r.OliveAcquistate, 0) = 0 THEN r.\"Kg Olio\" END"},
    {"ProprioOliveAcquistate",
     "CASE WHEN r.ClienteID = 0 AND COALESCE(r.OliveAcquistate, 0) <> 0 THEN r.\"Kg Olio\" END"},
    {"OlioAcquistato", "CASE WHEN r.NMovimento > 0 THEN r.OlioAcquistato END"},
    {"Molenda", "CASE WHEN r.NMovimento > 0 THEN r.Molenda END"},
    {"CustodiaCarico", "r.QuantitaBollettaCDeposito"},
    {"CustodiaScarico",
     "CASE WHEN r.QuantitaBollettaCDeposito > 0 THEN r.QuantitaBollettaCDeposito - r.CDeposito "
     "END"},
    {"AcqueReflue", "r.AcqueReflue"},
    {"Plus", "r.Plus"},
    // The season's column of the lot desk's panel, and the footers of its list of every lot:
    // each lot adds the whole part of its value.
    {"Olive", "r.\"Kg Olive\""},
    {"OliveMolite", "CASE WHEN r.Stato IN ('MOLITO', 'SCARICATO') THEN r.\"Kg Olive\" END"},
    {"Olio", "r.\"Kg Olio\""},
    {"Sansa", "r.Sansa"},
    {"InteriOlive", "CAST(r.\"Kg Olive\" AS INTEGER)"},
    {"InteriOliveMolite",
     "CASE WHEN r.Stato IN ('MOLITO', 'SCARICATO') THEN CAST(r.\"Kg Olive\" AS INTEGER) END"},
    {"InteriOlio", "CAST(r.\"Kg Olio\" AS INTEGER)"},
    {"InteriSansa", "CAST(r.Sansa AS INTEGER)"},
    {"InteriProprio", "CAST(r.CPROPRIO AS INTEGER)"},
    {"InteriCustodia", "CAST(r.CDEPOSITO AS INTEGER)"},
    {"InteriVenduto", "CAST(r.OlioVenduto AS INTEGER)"},
    {"InteriRitirato", "CAST(r.OlioRitirato AS INTEGER)"},
};

// The lots' fields the figures read: a change of any other field leaves them as they are.
const char *const Campi[] = {"NMovimento",
                             "TipoOlio",
                             "TipoOlive",
                             "QuantitaBollettaCDeposito",
                             "NBollettaCDeposito",
                             "OlioAcquistato",
                             "OlioRitirato",
                             "ClienteID",
                             "Kg Olio",
                             "OliveAcquistate",
                             "Molenda",
                             "CDeposito",
                             "Data Molitura",
                             "Data Scarico",
                             "AcqueReflue",
                             "Plus",
                             "Kg Olive",
                             "Stato",
                             "Sansa",
                             "CPROPRIO",
                             "OlioVenduto",
                             "IDPostura",
                             "IDPosturaScarico",
                             "IDPosturaMolenda",
                             "Pagamento"};

// The tanks' sums that the lots give, one source per tank field: the tank that received the oil
// (own olives, bought olives, custody oil), the tank custody oil is drawn from (what the receipt
// put in custody and what is still held), and the tank of the fee paid in oil. Each source adds
// up to three sums by tank.
struct FontePostura
{
    const char *campo;
    const char *valori[3];
};

const FontePostura FontiPosture[] = {
    {"IDPostura",
     {"CASE WHEN r.OliveAcquistate = 0 AND r.ClienteID = 0 THEN r.\"Kg Olio\" END",
      "CASE WHEN r.OliveAcquistate <> 0 AND r.ClienteID = 0 THEN r.\"Kg Olio\" END",
      "CASE WHEN r.ClienteID > 0 THEN r.QuantitaBollettaCDeposito END"}},
    {"IDPosturaScarico",
     {"CASE WHEN r.QuantitaBollettaCDeposito >= 0 AND r.CDeposito >= 0 AND r.ClienteID > 0 THEN "
      "r.QuantitaBollettaCDeposito END",
      "CASE WHEN r.QuantitaBollettaCDeposito >= 0 AND r.CDeposito >= 0 AND r.ClienteID > 0 THEN "
      "r.CDeposito END",
      "NULL"}},
    {"IDPosturaMolenda", {"CASE WHEN r.Pagamento = 'NATURA' THEN r.Molenda END", "NULL", "NULL"}},
};

const char *const Trigger[] = {"TR_Movimenti_GiacenzeInserimento",
                               "TR_Movimenti_GiacenzeEliminazione",
                               "TR_Movimenti_GiacenzeModifica"};

QString quota(const char *nome)
{
    return db::Database::quoteIdentifier(QString::fromLatin1(nome));
}

// `testo` with the lot's alias "r." turned into the trigger's row ("NEW." or "OLD.").
QString riga(const char *testo, const QString &r)
{
    return QString::fromLatin1(testo).replace(QStringLiteral("r."), r + QLatin1Char('.'));
}

// The statements that add (`segno` "+") or take away ("-") the lot `r` ("NEW" or "OLD").
QString passi(const QString &r, const char *segno)
{
    const QString s = QString::fromLatin1(segno);
    const QString chiave =
        QStringLiteral("TipoOlio IS %1.TipoOlio AND TipoOlive IS %1.TipoOlive").arg(r);
    QStringList somme{QStringLiteral("Lotti = Lotti %1 1").arg(s)};
    for (const Colonna &c : Colonne)
        somme << QStringLiteral("%1 = %1 %2 COALESCE(%3, 0)")
                     .arg(QString::fromLatin1(c.nome), s, riga(c.valore, r));
    QString sql =
        QStringLiteral("INSERT INTO GiacenzeLotti (TipoOlio, TipoOlive) SELECT %1.TipoOlio, "
                       "%1.TipoOlive WHERE NOT EXISTS (SELECT 1 FROM GiacenzeLotti WHERE %2); "
                       "UPDATE GiacenzeLotti SET %3 WHERE %2; ")
            .arg(r, chiave, somme.join(QStringLiteral(", ")));
    // The months: the milling's for what comes in and the waste water, the withdrawal's for the
    // custody oil going out.
    const auto mese = [&](const QString &data, const QString &condizione, const QString &valori) {
        const QString m = QStringLiteral("substr(%1.\"%2\", 1, 7)").arg(r, data);
        return QStringLiteral("INSERT INTO GiacenzeLottiMesi (Mese) SELECT %1 WHERE %2 AND NOT "
                              "EXISTS (SELECT 1 FROM GiacenzeLottiMesi WHERE Mese = %1); "
                              "UPDATE GiacenzeLottiMesi SET %3 WHERE %2 AND Mese = %1; ")
            .arg(m, condizione, valori);
    };
    sql += mese(QStringLiteral("Data Molitura"),
                QStringLiteral("%1.\"Data Molitura\" IS NOT NULL").arg(r),
                QStringLiteral("CustodiaCarico = CustodiaCarico %2 "
                               "COALESCE(%1.QuantitaBollettaCDeposito, 0), AcqueReflue = "
                               "AcqueReflue %2 COALESCE(%1.AcqueReflue, 0), Plus = Plus %2 "
                               "COALESCE(%1.Plus, 0)")
                    .arg(r, s));
    sql += mese(QStringLiteral("Data Scarico"),
                QStringLiteral("%1.\"Data Scarico\" IS NOT NULL AND "
                               "%1.QuantitaBollettaCDeposito > 0")
                    .arg(r),
                QStringLiteral("CustodiaScarico = CustodiaScarico %2 "
                               "COALESCE(%1.QuantitaBollettaCDeposito - %1.CDeposito, 0)")
                    .arg(r, s));
    // The tanks, one row per source and tank.
    for (int f = 0; f < int(std::size(FontiPosture)); ++f) {
        const FontePostura &fp = FontiPosture[f];
        const QString postura = QStringLiteral("%1.%2").arg(r, quota(fp.campo));
        const QString dove = QStringLiteral("Fonte = %1 AND Postura IS %2").arg(f).arg(postura);
        QStringList valori;
        for (int c = 0; c < 3; ++c)
            valori << QStringLiteral("S%1 = S%1 %2 COALESCE(%3, 0)")
                          .arg(c + 1)
                          .arg(s, riga(fp.valori[c], r));
        sql += QStringLiteral("INSERT INTO GiacenzeLottiPosture (Fonte, Postura) SELECT %1, %2 "
                              "WHERE NOT EXISTS (SELECT 1 FROM GiacenzeLottiPosture WHERE %3); "
                              "UPDATE GiacenzeLottiPosture SET %4 WHERE %3; ")
                   .arg(QString::number(f), postura, dove, valori.join(QStringLiteral(", ")));
    }
    return sql;
}

QSet<QString> nomi(db::Database &db, const char *tipo)
{
    QSet<QString> n;
    auto st = db.query(QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE type = ?"),
                       {QString::fromLatin1(tipo)});
    while (st.next())
        n.insert(st.value(0).toString());
    return n;
}

// Whether the lots' table holds every field the figures read.
bool lottiCompleti(db::Database &db)
{
    QSet<QString> campi;
    auto st = db.query(QStringLiteral("SELECT lower(name) FROM pragma_table_info('Movimenti')"));
    while (st.next())
        campi.insert(st.value(0).toString());
    for (const char *c : Campi)
        if (!campi.contains(QString::fromLatin1(c).toLower()))
            return false;
    return true;
}

// The statements that make the triggers, as the schema stores them.
QStringList trigger()
{
    QStringList campi;
    for (const char *c : Campi)
        if (QString::fromLatin1(c) != QLatin1String("NMovimento"))
            campi << quota(c);
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON Movimenti BEGIN %2 END")
                .arg(quota(Trigger[0]), passi(QStringLiteral("NEW"), "+")),
            QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON Movimenti BEGIN %2 END")
                .arg(quota(Trigger[1]), passi(QStringLiteral("OLD"), "-")),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF NMovimento, %2 ON Movimenti "
                           "BEGIN %3%4 END")
                .arg(quota(Trigger[2]), campi.join(QStringLiteral(", ")),
                     passi(QStringLiteral("OLD"), "-"), passi(QStringLiteral("NEW"), "+"))};
}

} // namespace

QStringList Tabelle()
{
    return {QStringLiteral("GiacenzeLotti"), QStringLiteral("GiacenzeLottiMesi"),
            QStringLiteral("GiacenzeLottiPosture")};
}

bool DaCompletare(db::Database &db)
{
    const QSet<QString> tabelle = nomi(db, "table");
    if (!tabelle.contains(QStringLiteral("movimenti")))
        return false;
    for (const QString &t : Tabelle())
        if (!tabelle.contains(t.toLower()))
            return lottiCompleti(db);
    // Triggers missing or made by another version of the figures: made anew, and the figures
    // filled again, since older triggers may not have kept every column.
    const QStringList attesi = trigger();
    for (int i = 0; i < attesi.size(); ++i)
        if (db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND "
                                     "name = ?"),
                      {QString::fromLatin1(Trigger[i])})
                .toString() != attesi[i])
            return lottiCompleti(db);
    return false;
}

void Completa(db::Database &db)
{
    if (!nomi(db, "table").contains(QStringLiteral("movimenti")) || !lottiCompleti(db))
        return;
    for (const char *t : Trigger)
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quota(t)));
    for (const QString &t : Tabelle())
        db.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(t));

    // The keys with the lots' own types, so that they compare and group as the lots' fields do.
    QStringList colonne, somme, nomiColonne;
    for (const Colonna &c : Colonne) {
        colonne << QStringLiteral("%1 DOUBLE NOT NULL DEFAULT 0").arg(QString::fromLatin1(c.nome));
        nomiColonne << QString::fromLatin1(c.nome);
        somme << QStringLiteral("TOTAL(%1)").arg(QString::fromLatin1(c.valore));
    }
    db.execute(QStringLiteral("CREATE TABLE GiacenzeLotti (TipoOlio DOUBLE, TipoOlive SMALLINT, "
                              "Lotti INTEGER NOT NULL DEFAULT 0, %1)")
                   .arg(colonne.join(QStringLiteral(", "))));
    db.execute(QStringLiteral(
        "CREATE INDEX IX_GiacenzeLotti_Tipo ON GiacenzeLotti (TipoOlio, TipoOlive)"));
    db.execute(QStringLiteral(
        "CREATE TABLE GiacenzeLottiMesi (Mese TEXT PRIMARY KEY, CustodiaCarico DOUBLE NOT NULL "
        "DEFAULT 0, CustodiaScarico DOUBLE NOT NULL DEFAULT 0, AcqueReflue DOUBLE NOT NULL "
        "DEFAULT 0, Plus DOUBLE NOT NULL DEFAULT 0)"));

    db.execute(QStringLiteral("INSERT INTO GiacenzeLotti (TipoOlio, TipoOlive, Lotti, %1) "
                              "SELECT r.TipoOlio, r.TipoOlive, COUNT(*), %2 FROM Movimenti AS r "
                              "GROUP BY r.TipoOlio, r.TipoOlive")
                   .arg(nomiColonne.join(QStringLiteral(", ")), somme.join(QStringLiteral(", "))));
    db.execute(QStringLiteral(
        "INSERT INTO GiacenzeLottiMesi (Mese, CustodiaCarico, CustodiaScarico, AcqueReflue, Plus) "
        "SELECT mese, TOTAL(carico), TOTAL(scarico), TOTAL(acque), TOTAL(plus) FROM ("
        " SELECT substr(\"Data Molitura\", 1, 7) AS mese, QuantitaBollettaCDeposito AS carico,"
        " NULL AS scarico, AcqueReflue AS acque, Plus AS plus FROM Movimenti"
        " WHERE \"Data Molitura\" IS NOT NULL"
        " UNION ALL"
        " SELECT substr(\"Data Scarico\", 1, 7), NULL, QuantitaBollettaCDeposito - CDeposito,"
        " NULL, NULL FROM Movimenti"
        " WHERE \"Data Scarico\" IS NOT NULL AND QuantitaBollettaCDeposito > 0"
        ") GROUP BY mese"));

    db.execute(QStringLiteral("CREATE TABLE GiacenzeLottiPosture (Fonte INTEGER NOT NULL, Postura "
                              "INTEGER, S1 DOUBLE NOT NULL DEFAULT 0, S2 DOUBLE NOT NULL DEFAULT "
                              "0, S3 DOUBLE NOT NULL DEFAULT 0)"));
    db.execute(QStringLiteral("CREATE INDEX IX_GiacenzeLottiPosture_Postura ON "
                              "GiacenzeLottiPosture (Fonte, Postura)"));
    for (int f = 0; f < int(std::size(FontiPosture)); ++f) {
        const FontePostura &fp = FontiPosture[f];
        db.execute(QStringLiteral("INSERT INTO GiacenzeLottiPosture (Fonte, Postura, S1, S2, S3) "
                                  "SELECT %1, r.%2, TOTAL(%3), TOTAL(%4), TOTAL(%5) FROM "
                                  "Movimenti AS r GROUP BY r.%2")
                       .arg(QString::number(f), quota(fp.campo), QString::fromLatin1(fp.valori[0]),
                            QString::fromLatin1(fp.valori[1]), QString::fromLatin1(fp.valori[2])));
    }

    for (const QString &t : trigger())
        db.execute(t);
}

} // namespace GiacenzeLotti
