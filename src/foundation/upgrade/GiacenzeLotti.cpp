#include "foundation/upgrade/GiacenzeLotti.h"

#include "foundation/db/Database.h"

#include <QSet>
#include <iterator>
#include <utility>
#include <vector>

namespace GiacenzeLotti {

namespace {

// The figures by oil type and olive kind: column name and what one lot `r` adds to it.
struct Colonna
{
    const char *nome;
    const char *valore;
};

QString riga(const char *testo, const QString &r);

// The columns of a figures' table: their definitions ("Name TYPE NOT NULL DEFAULT 0"), their
// names, and the aggregate `somma` ("TOTAL" or "SUM") of what the lots give each.
struct Definizioni
{
    QStringList definizioni, nomi, somme;
};
template<typename Colonne>
Definizioni definizioni(const Colonne &colonne, const char *tipo, const char *somma)
{
    Definizioni d;
    for (const Colonna &c : colonne) {
        d.definizioni << QStringLiteral("%1 %2 NOT NULL DEFAULT 0")
                             .arg(QString::fromLatin1(c.nome), QString::fromLatin1(tipo));
        d.nomi << QString::fromLatin1(c.nome);
        d.somme << QStringLiteral("%1(%2)").arg(QString::fromLatin1(somma),
                                                QString::fromLatin1(c.valore));
    }
    return d;
}

// What the lot `r` ("NEW" or "OLD") adds (`segno` "+") to each column or takes away ("-").
template<typename Colonne>
QStringList aggiunte(const Colonne &colonne, const QString &r, const QString &segno)
{
    QStringList a;
    for (const Colonna &c : colonne)
        a << QStringLiteral("%1 = %1 %2 COALESCE(%3, 0)")
                 .arg(QString::fromLatin1(c.nome), segno, riga(c.valore, r));
    return a;
}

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
    // The diesel the lines burned, which the fuel stock takes away from the loads.
    {"ConsumoGasolio", "r.ConsumoGasolio"},
};

// clang-format off
// A value the daily quantities can add in whole hundredths: Null, or a number with at most two
// decimals (the error of its binary form left aside) and below 10^11; POSITIVO asks for one of
// at least 0 as well.
#define REGOLARE(x)                                                                                \
    "(" x " IS NULL OR (typeof(" x ") IN ('integer', 'real') AND abs(" x ") < 1e11 AND abs(" x     \
    " * 100 - round(" x " * 100)) < 1e-6))"
#define POSITIVO(x) "(" REGOLARE(x) " AND COALESCE(" x ", 0) >= 0)"
// A value in whole hundredths, Null as 0; and the whole kilograms that a value of at least 0
// adds to a masked sum that is kept whole (its hundredths rounded, a half away from zero).
#define CENTESIMI(x) "CAST(round(COALESCE(" x ", 0) * 100) AS INTEGER)"
#define INTERI(x) "((" CENTESIMI(x) " + 50) / 100)"
#define MOLITO "r.Stato IN ('MOLITO', 'SCARICATO')"

// The days' figures, by day ("yyyy-MM-dd" of the date) and line (`LINEA` as the lot holds it):
// by day of intake, and by day of milling.
const Colonna ColonneEntrata[] = {
    // The lot desk's day and month columns: the olives taken in.
    {"Entrate", "r.\"Kg Olive\""},
    {"LottiEntrati", "1"},
    // The daily quantities: the lots taken in, their olives as whole kilograms added one lot at
    // a time, and the lots whose olives are not a quantity of that form.
    {"EntrateIntere", INTERI("r.\"Kg Olive\"")},
    {"EntrateIrregolari", "NOT " POSITIVO("r.\"Kg Olive\"")},
};
const Colonna ColonneMolitura[] = {
    // The lot desk's: the milled olives, the oil and the pomace.
    {"Molite", "CASE WHEN " MOLITO " THEN r.\"Kg Olive\" END"},
    {"Olio", "r.\"Kg Olio\""},
    {"Sansa", "r.Sansa"},
    // The daily quantities of the milled lots: their number, olives, oil and pomace as whole
    // kilograms added one lot at a time, waste water (with its surplus) and energy in
    // hundredths, the declarations filled in and printed, and the lots with a value not of that
    // form (these months are read lot by lot).
    {"LottiMoliti", "CASE WHEN " MOLITO " THEN 1 END"},
    // The monthly yield: the oil of the milled lots, beside their olives ("Molite").
    {"OlioMolito", "CASE WHEN " MOLITO " THEN r.\"Kg Olio\" END"},
    {"OliveIntere", "CASE WHEN " MOLITO " THEN " INTERI("r.\"Kg Olive\"") " END"},
    {"OlioIntero", "CASE WHEN " MOLITO " THEN " INTERI("r.\"Kg Olio\"") " END"},
    {"SansaIntera", "CASE WHEN " MOLITO " THEN " INTERI("r.Sansa") " END"},
    {"AcquaCentesimi",
     "CASE WHEN " MOLITO " THEN " CENTESIMI("r.AcqueReflue") " + " CENTESIMI("r.Plus") " END"},
    {"ModelliFC", "CASE WHEN " MOLITO " AND r.ModelloF IN ('COMPILATO', 'STAMPATO') THEN 1 END"},
    {"ModelliFS", "CASE WHEN " MOLITO " AND r.ModelloF = 'STAMPATO' THEN 1 END"},
    {"ConsumoCentesimi", "CASE WHEN " MOLITO " THEN " CENTESIMI("r.Consumo") " END"},
    {"Irregolari",
     "CASE WHEN " MOLITO " AND NOT (" POSITIVO("r.\"Kg Olive\"") " AND "
     POSITIVO("r.\"Kg Olio\"") " AND " POSITIVO("r.Sansa") " AND " REGOLARE("r.AcqueReflue")
     " AND " REGOLARE("r.Plus") " AND " REGOLARE("r.Consumo") ") THEN 1 END"},
};

// The milling registers' figures (the panel of a day and of its month, the daily and monthly
// registers), by the same days and lines, every quantity in whole hundredths so that a day's or
// a month's sum is the exact sum of its lots whatever the order they were added in: the olives
// taken in by day of intake; by day of milling the lots (whatever their state: their lines count
// for the hours), the milled lots' olives, oil, fee, pomace and energy, the mill's own olives
// and those it bought, the pomace withdrawn and ceded; and the lots holding a quantity not of
// that form (their days are read lot by lot), the energy apart, since the meter's readings add
// the energy of every earlier day.
const Colonna ColonneEntrataRegistri[] = {
    {"RegistroEntrate", CENTESIMI("r.\"Kg Olive\"")},
    {"RegistroEntrateIrregolari", "NOT " REGOLARE("r.\"Kg Olive\"")},
};
const Colonna ColonneMolituraRegistri[] = {
    {"RegistroLotti", "1"},
    {"RegistroMolite", "CASE WHEN " MOLITO " THEN " CENTESIMI("r.\"Kg Olive\"") " END"},
    {"RegistroOlio", "CASE WHEN " MOLITO " THEN " CENTESIMI("r.\"Kg Olio\"") " END"},
    {"RegistroMolenda", "CASE WHEN " MOLITO " THEN " CENTESIMI("r.Molenda") " END"},
    {"RegistroSansa", "CASE WHEN " MOLITO " THEN " CENTESIMI("r.Sansa") " END"},
    {"RegistroProprie",
     "CASE WHEN " MOLITO " AND r.ClienteID = 0 AND r.OliveAcquistate = 0 THEN "
     CENTESIMI("r.\"Kg Olive\"") " END"},
    {"RegistroAcquistate",
     "CASE WHEN " MOLITO " AND r.ClienteID = 0 AND r.OliveAcquistate <> 0 THEN "
     CENTESIMI("r.\"Kg Olive\"") " END"},
    {"RegistroSansaRitirata", "CASE WHEN r.\"Sansa Ritirata\" = 'SI' THEN " CENTESIMI("r.Sansa") " END"},
    {"RegistroSansaCeduta", "CASE WHEN r.\"Sansa Ritirata\" = 'NO' THEN " CENTESIMI("r.Sansa") " END"},
    {"RegistroConsumo", "CASE WHEN " MOLITO " THEN " CENTESIMI("r.Consumo") " END"},
    {"RegistroIrregolari",
     "NOT (" REGOLARE("r.\"Kg Olive\"") " AND " REGOLARE("r.\"Kg Olio\"") " AND "
     REGOLARE("r.Molenda") " AND " REGOLARE("r.Sansa") ")"},
    {"RegistroConsumoIrregolari", "CASE WHEN " MOLITO " THEN NOT " REGOLARE("r.Consumo") " END"},
};

// --- The season's statistics -----------------------------------------------------------------
// Columns of `GiacenzeLotti` beside the sums above: the figures the season's statistics read
// over every lot, each in whole hundredths so that their sum over the rows is the exact sum of
// the lots whatever the order they were added in (a sum of the lots' decimals in doubles drifts
// in its last digits over a season): the olives taken in, those past the intake and those the
// mill bought, the oil made, bought, held in custody and withdrawn, the pomace made and given
// back to the producers; and the lots holding one of those quantities not of that form, while
// any of which the statistics read the lots.
const Colonna ColonneStatistiche[] = {
    {"StatisticheOlive", CENTESIMI("r.\"Kg Olive\"")},
    {"StatisticheOliveMolite",
     "CASE WHEN r.Stato <> 'CARICATO' THEN " CENTESIMI("r.\"Kg Olive\"") " END"},
    {"StatisticheOliveAcquistate",
     "CASE WHEN r.ClienteID = 0 AND COALESCE(r.OliveAcquistate, 0) <> 0 THEN "
     CENTESIMI("r.\"Kg Olive\"") " END"},
    {"StatisticheOlio", CENTESIMI("r.\"Kg Olio\"")},
    {"StatisticheOlioAcquistato", CENTESIMI("r.OlioAcquistato")},
    {"StatisticheCustodia", CENTESIMI("r.CDEPOSITO")},
    {"StatisticheOlioRitirato", CENTESIMI("r.OlioRitirato")},
    {"StatisticheSansa", CENTESIMI("r.Sansa")},
    {"StatisticheSansaRestituita",
     "CASE WHEN r.\"Sansa Ritirata\" = 'SI' THEN " CENTESIMI("r.Sansa") " END"},
    {"StatisticheIrregolari",
     "NOT (" REGOLARE("r.\"Kg Olive\"") " AND " REGOLARE("r.\"Kg Olio\"") " AND "
     REGOLARE("r.OlioAcquistato") " AND " REGOLARE("r.CDEPOSITO") " AND "
     REGOLARE("r.OlioRitirato") " AND " REGOLARE("r.Sansa") ")"},
};
// --- end of the season's statistics ----------------------------------------------------------

// --- The producers' totals ------------------------------------------------------------------
// `GiacenzeLottiProduttori`, one row per producer as the lots hold it (`ClienteID`, the mill's
// own 0 included), with the lots counted and what the producers' listings sum, each in whole
// hundredths so that a producer's sum is exact whatever the order its lots were written in:
// olives, oil and pomace (with the lots giving each, since a producer with none shows none),
// fee, oil withdrawn and bought, the oil of custody lots and what was withdrawn of it, olives
// and oil by olive kind (0 and 1) and by own or bought olives, the own lots past loading that
// the production-aid applications count, with their olives and oil (`OliveDomande`,
// `OlioDomande`, `LottiDomande`), the olives and oil of every lot past loading that the
// registry's season totals show (`OliveLavorate`, `OlioLavorato`); and the lots holding one of
// those quantities not of that form (`Irregolari`), while any of which the listings read the
// lots.
#define CUSTODIA "COALESCE(r.NBollettaCDeposito, 0) NOT IN (0, '')"
const Colonna ColonneProduttori[] = {
    {"Olive", CENTESIMI("r.\"Kg Olive\"")},
    {"OliveLotti", "r.\"Kg Olive\" IS NOT NULL"},
    {"Olio", CENTESIMI("r.\"Kg Olio\"")},
    {"OlioLotti", "r.\"Kg Olio\" IS NOT NULL"},
    {"Sansa", CENTESIMI("r.Sansa")},
    {"SansaLotti", "r.Sansa IS NOT NULL"},
    {"Molenda", CENTESIMI("r.Molenda")},
    {"OlioRitirato", CENTESIMI("r.OlioRitirato")},
    {"OlioAcquistato", CENTESIMI("r.OlioAcquistato")},
    {"CustodiaOlio", "CASE WHEN " CUSTODIA " THEN " CENTESIMI("r.\"Kg Olio\"") " END"},
    {"CustodiaRitirato", "CASE WHEN " CUSTODIA " THEN " CENTESIMI("r.OlioRitirato") " END"},
    {"OliveTipo0", "CASE WHEN r.TipoOlive = 0 THEN " CENTESIMI("r.\"Kg Olive\"") " END"},
    {"OlioTipo0", "CASE WHEN r.TipoOlive = 0 THEN " CENTESIMI("r.\"Kg Olio\"") " END"},
    {"OliveTipo1", "CASE WHEN r.TipoOlive = 1 THEN " CENTESIMI("r.\"Kg Olive\"") " END"},
    {"OlioTipo1", "CASE WHEN r.TipoOlive = 1 THEN " CENTESIMI("r.\"Kg Olio\"") " END"},
    {"OliveProprie",
     "CASE WHEN r.OliveAcquistate = 0 THEN " CENTESIMI("r.\"Kg Olive\"") " END"},
    {"OlioProprie", "CASE WHEN r.OliveAcquistate = 0 THEN " CENTESIMI("r.\"Kg Olio\"") " END"},
    {"OliveComprate",
     "CASE WHEN r.OliveAcquistate <> 0 THEN " CENTESIMI("r.\"Kg Olive\"") " END"},
    {"OlioComprate",
     "CASE WHEN r.OliveAcquistate <> 0 THEN " CENTESIMI("r.\"Kg Olio\"") " END"},
    {"OliveDomande",
     "CASE WHEN r.OliveAcquistate = 0 AND r.Stato <> 'CARICATO' THEN "
     CENTESIMI("r.\"Kg Olive\"") " END"},
    {"OlioDomande",
     "CASE WHEN r.OliveAcquistate = 0 AND r.Stato <> 'CARICATO' THEN "
     CENTESIMI("r.\"Kg Olio\"") " END"},
    {"LottiDomande", "r.OliveAcquistate = 0 AND r.Stato <> 'CARICATO'"},
    // The registry's season totals of each producer: olives and oil of every lot past loading.
    {"OliveLavorate", "CASE WHEN r.Stato <> 'CARICATO' THEN " CENTESIMI("r.\"Kg Olive\"") " END"},
    {"OlioLavorato", "CASE WHEN r.Stato <> 'CARICATO' THEN " CENTESIMI("r.\"Kg Olio\"") " END"},
    {"Irregolari",
     "NOT (" REGOLARE("r.\"Kg Olive\"") " AND " REGOLARE("r.\"Kg Olio\"") " AND "
     REGOLARE("r.Sansa") " AND " REGOLARE("r.Molenda") " AND " REGOLARE("r.OlioRitirato")
     " AND " REGOLARE("r.OlioAcquistato") ")"},
};
#undef CUSTODIA

// The statements that add (`segno` "+") or take away ("-") the lot `r` ("NEW" or "OLD") in the
// producers' totals.
QString passiProduttori(const QString &r, const char *segno)
{
    const QString s = QString::fromLatin1(segno);
    const QString chiave = QStringLiteral("ClienteID IS %1.ClienteID").arg(r);
    const QStringList somme =
        QStringList{QStringLiteral("Lotti = Lotti %1 1").arg(s)} + aggiunte(ColonneProduttori, r, s);
    return QStringLiteral("INSERT INTO GiacenzeLottiProduttori (ClienteID) SELECT %1.ClienteID "
                          "WHERE NOT EXISTS (SELECT 1 FROM GiacenzeLottiProduttori WHERE %2); "
                          "UPDATE GiacenzeLottiProduttori SET %3 WHERE %2; ")
        .arg(r, chiave, somme.join(QStringLiteral(", ")));
}

// The production-aid run's sums of every producer with own lots past loading, read at the run's
// start from this index alone: a fraction of the table's rows.
const char *const IndiceDomande =
    "CREATE INDEX IX_GiacenzeLottiProduttori_Domande ON GiacenzeLottiProduttori (ClienteID, "
    "OliveDomande, OlioDomande, LottiDomande) WHERE LottiDomande <> 0";

// Makes the producers' totals' table and fills it from the lots.
void completaProduttori(db::Database &db)
{
    const Definizioni d = definizioni(ColonneProduttori, "DOUBLE", "TOTAL");
    // The key with the lots' own type, so that it compares and groups as the lots' field does.
    db.execute(QStringLiteral("CREATE TABLE GiacenzeLottiProduttori (ClienteID INTEGER, Lotti "
                              "INTEGER NOT NULL DEFAULT 0, %1)")
                   .arg(d.definizioni.join(QStringLiteral(", "))));
    // The registry's season totals are compared with the producers' rows from this index alone.
    db.execute(QStringLiteral("CREATE INDEX IX_GiacenzeLottiProduttori_Cliente ON "
                              "GiacenzeLottiProduttori (ClienteID, OliveLavorate, OlioLavorato)"));
    // The producers holding a lot the totals cannot hold: found without reading every row.
    db.execute(QStringLiteral("CREATE INDEX IX_GiacenzeLottiProduttori_Irregolari ON "
                              "GiacenzeLottiProduttori (ClienteID) WHERE Irregolari <> 0"));
    db.execute(QString::fromLatin1(IndiceDomande));
    db.execute(QStringLiteral("INSERT INTO GiacenzeLottiProduttori (ClienteID, Lotti, %1) SELECT "
                              "r.ClienteID, COUNT(*), %2 FROM Movimenti AS r GROUP BY r.ClienteID")
                   .arg(d.nomi.join(QStringLiteral(", ")), d.somme.join(QStringLiteral(", "))));
}
// --- end of the producers' totals -----------------------------------------------------------

#undef REGOLARE
#undef POSITIVO
#undef CENTESIMI
#undef INTERI
#undef MOLITO
// clang-format on

// Every sum of `GiacenzeLotti`: the stocks' and, after them, the statistics'.
std::vector<Colonna> colonneLotti()
{
    std::vector<Colonna> c(std::begin(Colonne), std::end(Colonne));
    c.insert(c.end(), std::begin(ColonneStatistiche), std::end(ColonneStatistiche));
    return c;
}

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
                             "Data Entrata",
                             "LINEA",
                             "ModelloF",
                             "Consumo",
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
                             "Pagamento",
                             "ConsumoGasolio"};

// The fields that only the milling registers' figures read.
const char *const CampiRegistri[] = {"Sansa Ritirata"};

// Every field the figures read.
std::vector<const char *> campiLetti()
{
    std::vector<const char *> c(std::begin(Campi), std::end(Campi));
    c.insert(c.end(), std::begin(CampiRegistri), std::end(CampiRegistri));
    return c;
}

// The days' columns of one date: its own and, after them, the milling registers'.
std::vector<Colonna> colonneGiorno(const Colonna *colonne, size_t n, const Colonna *registri,
                                   size_t m)
{
    std::vector<Colonna> c(colonne, colonne + n);
    c.insert(c.end(), registri, registri + m);
    return c;
}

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

// The tanks' sums that the documents give, numbered after the lots' sources: oil bought from
// producers (invoices, receipts) and from third parties, the transport documents' tank rows
// (sold, or packaged when the document's reason is "L"; a row without its document counts in
// neither), the tank a transport document's oil goes into, the sale-invoice rows, and the tank
// operations into and out of a tank (a loss never loads, a category change never unloads). Each
// adds up to two sums by tank.
struct FonteDocumenti
{
    int fonte;
    const char *tabella;
    const char *campo;
    const char *valori[2];
};

// The reason of a tank row's transport document, Null when the document is missing.
#define CAUSALE_DDT "(SELECT d.CausaleScarico FROM \"DDT Vendita Olio\" AS d WHERE d.ID = r.IDDDT)"

const FonteDocumenti FontiDocumenti[] = {
    {3, "DocAcquisto", "IDPostura", {"r.Quantita", "NULL"}},
    {4, "RicevuteAcquistoOlio", "IDPostura", {"r.Quantita", "NULL"}},
    {5, "DocAcquistoOlioTerzi_Tab", "IDPostura", {"r.Qta", "NULL"}},
    {6,
     "DDTVenditaOlioPosture",
     "IDPostura",
     {"CASE WHEN " CAUSALE_DDT " <> 'L' THEN r.Quantita END",
      "CASE WHEN " CAUSALE_DDT " = 'L' THEN r.Quantita END"}},
    {7, "DDT Vendita Olio", "IDPosturaDest", {"r.Quantita", "NULL"}},
    {8, "FattureVenditaOlio_Tab", "IDPostura", {"r.Qta", "NULL"}},
    {9,
     "TrasferimentoOlio",
     "IDPosturaC",
     {"CASE WHEN r.Causale <> 'Perdite o cali di olio' THEN r.Quantita END", "NULL"}},
    {10,
     "TrasferimentoOlio",
     "IDPosturaS",
     {"CASE WHEN r.Causale <> 'Cambio Categoria' THEN r.Quantita END", "NULL"}},
};

#undef CAUSALE_DDT

// The documents' tables with the fields their sums read (a change of any other field leaves the
// sums as they are), and the name part of their triggers.
struct TabellaDocumenti
{
    const char *tabella;
    const char *nome;
    QStringList campi;
};

const TabellaDocumenti TabelleDocumenti[] = {
    {"DocAcquisto", "DocAcquisto", {"IDPostura", "Quantita"}},
    {"RicevuteAcquistoOlio", "RicevuteAcquistoOlio", {"IDPostura", "Quantita"}},
    {"DocAcquistoOlioTerzi_Tab", "DocAcquistoOlioTerzi_Tab", {"IDPostura", "Qta"}},
    {"DDTVenditaOlioPosture", "DDTVenditaOlioPosture", {"IDPostura", "IDDDT", "Quantita"}},
    {"DDT Vendita Olio", "DDTVenditaOlio", {"ID", "IDPosturaDest", "Quantita", "CausaleScarico"}},
    {"FattureVenditaOlio_Tab", "FattureVenditaOlio_Tab", {"IDPostura", "Qta"}},
    {"TrasferimentoOlio", "TrasferimentoOlio", {"IDPosturaC", "IDPosturaS", "Causale", "Quantita"}},
};

QString quota(const char *nome)
{
    return db::Database::quoteIdentifier(QString::fromLatin1(nome));
}

// `testo` with the lot's alias "r." turned into the trigger's row ("NEW." or "OLD.").
QString riga(const char *testo, const QString &r)
{
    return QString::fromLatin1(testo).replace(QStringLiteral("r."), r + QLatin1Char('.'));
}

// --- The processing lines' figures by calendar month ------------------------------------------
// `GiacenzeLottiLinee`, one row per line (`LINEA` of a lot on lines A to E, in capitals) and
// calendar month of milling (`Mese` 1 to 12, whatever the year; 0 for a lot without a milling
// date, -1 for a date of another form), 70 rows in all, with the milled lots' consumption in
// millionths of a kWh, their olives as whole kilograms cut one lot at a time, and their diesel
// in hundredths: what the lines' monthly counters and meter readings add up. A lot whose value
// is not of that form (a text, a consumption or olives with more than six decimals or from 10^7
// up, diesel with more than two decimals) or whose milling date is not "yyyy-mm-dd" adds
// nothing but counts in `Irregolari`: the counters then read the lots one by one.

// clang-format off
// A number below 10^7 with no more decimals than the zeros of `scala` (six for millionths, two
// for hundredths): the value is the double nearest to that decimal, which the millionths (or
// hundredths) then hold exactly. Null counts as 0.
#define LINEE_REGOLARE(x, scala)                                                                   \
    "(" x " IS NULL OR (typeof(" x ") IN ('integer', 'real') AND abs(" x ") < 1e7 AND round(" x   \
    " * " scala ") / " scala " = " x "))"
#define LINEE_MILIONESIMI(x)                                                                       \
    "CASE WHEN " LINEE_REGOLARE(x, "1000000") " THEN CAST(round(COALESCE(" x ", 0) * 1000000) AS " \
    "INTEGER) ELSE 0 END"
// The calendar month of the milling date: 0 without a date (or an empty one), -1 for a date of
// another form.
#define LINEE_MESE                                                                                 \
    "CASE WHEN r.\"Data Molitura\" IS NULL OR r.\"Data Molitura\" = '' THEN 0 WHEN "              \
    "typeof(r.\"Data Molitura\") = 'text' AND r.\"Data Molitura\" GLOB "                         \
    "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' AND substr(r.\"Data Molitura\", 6, 2) "        \
    "BETWEEN '01' AND '12' THEN CAST(substr(r.\"Data Molitura\", 6, 2) AS INTEGER) ELSE -1 END"

// The lots the counters add up, as they select them (with the fields' own collation). The lines
// are compared one by one: a list of more than two values makes the trigger build a lookup
// table at every lot it runs for, which made a lot's update several times slower.
const char *const LineeLotti = "r.Stato IN ('MOLITO', 'SCARICATO') AND (r.LINEA = 'A' OR "
                               "r.LINEA = 'B' OR r.LINEA = 'C' OR r.LINEA = 'D' OR r.LINEA = 'E')";
const char *const LineeChiave = "upper(r.LINEA)";
const char *const LineeMese = LINEE_MESE;
const Colonna ColonneLinee[] = {
    {"ConsumoMilionesimi", LINEE_MILIONESIMI("r.Consumo")},
    {"OliveIntere", "(" LINEE_MILIONESIMI("r.\"Kg Olive\"") ") / 1000000"},
    {"GasolioCentesimi",
     "CASE WHEN " LINEE_REGOLARE("r.ConsumoGasolio", "100") " THEN CAST(round(COALESCE("
     "r.ConsumoGasolio, 0) * 100) AS INTEGER) ELSE 0 END"},
    {"Irregolari",
     "NOT (" LINEE_REGOLARE("r.Consumo", "1000000") " AND " LINEE_REGOLARE("r.\"Kg Olive\"",
     "1000000") " AND " LINEE_REGOLARE("r.ConsumoGasolio", "100") " AND " LINEE_MESE " >= 0)"},
};

#undef LINEE_REGOLARE
#undef LINEE_MILIONESIMI
#undef LINEE_MESE
// clang-format on

// The statements that add (`segno` "+") or take away ("-") the lot `r` ("NEW" or "OLD") in the
// lines' figures. The table holds a row for every line and month from the start, so the lot
// only updates its own: an insertion beside the update, in a trigger run for every row of a
// statement over many lots, made such statements many times slower.
QString passiLinee(const QString &r, const char *segno)
{
    QStringList valori;
    for (const Colonna &c : ColonneLinee)
        valori << QStringLiteral("%1 = %1 %2 (%3)")
                      .arg(QString::fromLatin1(c.nome), QString::fromLatin1(segno),
                           riga(c.valore, r));
    return QStringLiteral("UPDATE GiacenzeLottiLinee SET %1 WHERE %2 AND Linea = %3 AND Mese = "
                          "%4; ")
        .arg(valori.join(QStringLiteral(", ")), riga(LineeLotti, r), riga(LineeChiave, r),
             riga(LineeMese, r));
}

// Makes the lines' figures' table, a row for every line and month (and for the lots of another
// form), and fills it from the lots.
void completaLinee(db::Database &db)
{
    const Definizioni d = definizioni(ColonneLinee, "INTEGER", "SUM");
    db.execute(QStringLiteral("CREATE TABLE GiacenzeLottiLinee (Linea TEXT NOT NULL, Mese "
                              "INTEGER NOT NULL, %1, PRIMARY KEY (Linea, Mese))")
                   .arg(d.definizioni.join(QStringLiteral(", "))));
    db.execute(QStringLiteral("INSERT INTO GiacenzeLottiLinee (Linea, Mese, %1) SELECT %2, %3, "
                              "%4 FROM Movimenti AS r WHERE %5 GROUP BY 1, 2")
                   .arg(d.nomi.join(QStringLiteral(", ")), QString::fromLatin1(LineeChiave),
                        QString::fromLatin1(LineeMese), d.somme.join(QStringLiteral(", ")),
                        QString::fromLatin1(LineeLotti)));
    for (const char *linea : {"A", "B", "C", "D", "E"})
        for (int mese = -1; mese <= 12; ++mese)
            db.execute(QStringLiteral("INSERT INTO GiacenzeLottiLinee (Linea, Mese) SELECT ?, ? "
                                      "WHERE NOT EXISTS (SELECT 1 FROM GiacenzeLottiLinee WHERE "
                                      "Linea = ? AND Mese = ?)"),
                       {QString::fromLatin1(linea), mese, QString::fromLatin1(linea), mese});
}
// --- end of the processing lines' figures -----------------------------------------------------

// The statements that add (`segno` "+") or take away ("-") the lot `r` ("NEW" or "OLD").
QString passi(const QString &r, const char *segno)
{
    const QString s = QString::fromLatin1(segno);
    const QString chiave =
        QStringLiteral("TipoOlio IS %1.TipoOlio AND TipoOlive IS %1.TipoOlive").arg(r);
    const QStringList somme =
        QStringList{QStringLiteral("Lotti = Lotti %1 1").arg(s)} + aggiunte(colonneLotti(), r, s);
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
    // The days, by day of intake and by day of milling, and line.
    const auto giorno = [&](const QString &data, const std::vector<Colonna> &colonne) {
        const QString g = QStringLiteral("substr(%1.\"%2\", 1, 10)").arg(r, data);
        const QString condizione = QStringLiteral("%1.\"%2\" IS NOT NULL").arg(r, data);
        const QString chiaveGiorno = QStringLiteral("Giorno = %1 AND Linea IS %2.LINEA").arg(g, r);
        QStringList valori;
        for (const Colonna &c : colonne)
            valori << QStringLiteral("%1 = %1 %2 COALESCE(%3, 0)")
                          .arg(QString::fromLatin1(c.nome), s, riga(c.valore, r));
        return QStringLiteral("INSERT INTO GiacenzeLottiGiorni (Giorno, Linea) SELECT %1, "
                              "%2.LINEA WHERE %3 AND NOT EXISTS (SELECT 1 FROM "
                              "GiacenzeLottiGiorni WHERE %4); UPDATE GiacenzeLottiGiorni SET %5 "
                              "WHERE %3 AND %4; ")
            .arg(g, r, condizione, chiaveGiorno, valori.join(QStringLiteral(", ")));
    };
    sql += giorno(QStringLiteral("Data Entrata"),
                  colonneGiorno(ColonneEntrata, std::size(ColonneEntrata), ColonneEntrataRegistri,
                                std::size(ColonneEntrataRegistri)));
    sql += giorno(QStringLiteral("Data Molitura"),
                  colonneGiorno(ColonneMolitura, std::size(ColonneMolitura),
                                ColonneMolituraRegistri, std::size(ColonneMolituraRegistri)));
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
    // The processing lines' figures by calendar month.
    sql += passiLinee(r, segno);
    // The producers' totals.
    sql += passiProduttori(r, segno);
    return sql;
}

// The statements that add (`segno` "+") or take away ("-") the row `r` ("NEW" or "OLD") of the
// documents' table `tabella`.
QString passiDocumenti(const char *tabella, const QString &r, const char *segno)
{
    const QString s = QString::fromLatin1(segno);
    QString sql;
    for (const FonteDocumenti &fd : FontiDocumenti) {
        if (qstrcmp(fd.tabella, tabella) != 0)
            continue;
        const QString postura = QStringLiteral("%1.%2").arg(r, quota(fd.campo));
        const QString dove =
            QStringLiteral("Fonte = %1 AND Postura IS %2").arg(fd.fonte).arg(postura);
        sql += QStringLiteral("INSERT INTO GiacenzeLottiPosture (Fonte, Postura) SELECT %1, %2 "
                              "WHERE NOT EXISTS (SELECT 1 FROM GiacenzeLottiPosture WHERE %3); "
                              "UPDATE GiacenzeLottiPosture SET S1 = S1 %4 COALESCE(%5, 0), S2 = "
                              "S2 %4 COALESCE(%6, 0) WHERE %3; ")
                   .arg(QString::number(fd.fonte), postura, dove, s, riga(fd.valori[0], r),
                        riga(fd.valori[1], r));
    }
    // A transport document's reason decides where each of its tank rows counts: the rows of the
    // document (by its identifier) are taken away with the old reason and added with the new.
    if (qstrcmp(tabella, "DDT Vendita Olio") == 0) {
        const QString righe = QStringLiteral("FROM DDTVenditaOlioPosture AS p WHERE p.IDDDT = "
                                             "%1.ID")
                                  .arg(r);
        sql += QStringLiteral(
                   "INSERT INTO GiacenzeLottiPosture (Fonte, Postura) SELECT DISTINCT 6, "
                   "p.IDPostura %1 AND NOT EXISTS (SELECT 1 FROM GiacenzeLottiPosture AS g WHERE "
                   "g.Fonte = 6 AND g.Postura IS p.IDPostura); "
                   "UPDATE GiacenzeLottiPosture SET S1 = S1 %3 (SELECT TOTAL(CASE WHEN "
                   "%2.CausaleScarico <> 'L' THEN p.Quantita END) %1 AND p.IDPostura IS "
                   "GiacenzeLottiPosture.Postura), S2 = S2 %3 (SELECT TOTAL(CASE WHEN "
                   "%2.CausaleScarico = 'L' THEN p.Quantita END) %1 AND p.IDPostura IS "
                   "GiacenzeLottiPosture.Postura) WHERE Fonte = 6 AND EXISTS (SELECT 1 %1 AND "
                   "p.IDPostura IS GiacenzeLottiPosture.Postura); ")
                   .arg(righe, r, s);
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

// The text the archive keeps of schema object `nome` of kind `tipo` (empty when missing).
QString testoSchema(db::Database &db, const char *tipo, const QString &nome)
{
    return db
        .scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? AND name = ?"),
                {QString::fromLatin1(tipo), nome})
        .toString();
}

// Whether the lots' table holds every field the figures read.
bool lottiCompleti(db::Database &db)
{
    QSet<QString> campi;
    auto st = db.query(QStringLiteral("SELECT lower(name) FROM pragma_table_info('Movimenti')"));
    while (st.next())
        campi.insert(st.value(0).toString());
    for (const char *c : campiLetti())
        if (!campi.contains(QString::fromLatin1(c).toLower()))
            return false;
    return true;
}

// Whether every documents' table is there with the fields its sums read: the documents' sums
// are kept only then, all of them.
bool documentiCompleti(db::Database &db)
{
    for (const TabellaDocumenti &t : TabelleDocumenti) {
        QSet<QString> campi;
        auto st = db.query(QStringLiteral("SELECT lower(name) FROM pragma_table_info(?)"),
                           {QString::fromLatin1(t.tabella)});
        while (st.next())
            campi.insert(st.value(0).toString());
        if (campi.isEmpty())
            return false;
        for (const QString &c : t.campi)
            if (!campi.contains(c.toLower()))
                return false;
    }
    return true;
}

// The names and statements of the documents' triggers, as the schema stores them.
std::vector<std::pair<QString, QString>> triggerDocumenti()
{
    std::vector<std::pair<QString, QString>> t;
    for (const TabellaDocumenti &d : TabelleDocumenti) {
        const QString tabella = quota(d.tabella);
        const QString nome = QStringLiteral("TR_%1_Giacenze").arg(QString::fromLatin1(d.nome));
        QStringList campi;
        for (const QString &c : d.campi)
            campi << db::Database::quoteIdentifier(c);
        t.emplace_back(nome + QStringLiteral("Inserimento"),
                       QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END")
                           .arg(db::Database::quoteIdentifier(nome + QStringLiteral("Inserimento")),
                                tabella, passiDocumenti(d.tabella, QStringLiteral("NEW"), "+")));
        t.emplace_back(
            nome + QStringLiteral("Eliminazione"),
            QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END")
                .arg(db::Database::quoteIdentifier(nome + QStringLiteral("Eliminazione")), tabella,
                     passiDocumenti(d.tabella, QStringLiteral("OLD"), "-")));
        t.emplace_back(nome + QStringLiteral("Modifica"),
                       QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4%5 END")
                           .arg(db::Database::quoteIdentifier(nome + QStringLiteral("Modifica")),
                                campi.join(QStringLiteral(", ")), tabella,
                                passiDocumenti(d.tabella, QStringLiteral("OLD"), "-"),
                                passiDocumenti(d.tabella, QStringLiteral("NEW"), "+")));
    }
    return t;
}

// --- The lots' first withdrawals -------------------------------------------------------------
// `GiacenzeLottiScarichi`, one row per lot (`NMovimento`, a whole number) among the oil-out rows
// of `Movimenti_Scarico` that carry a date, with the earliest of those dates as stored (`Primo`,
// of no type, so that it keeps the stored value and compares as the rows' dates do): whether
// any of a lot's oil left it before a day is then one look at its row by number, never a look
// among every oil-out row. The triggers work out the row of the lot an oil-out row leaves and
// of the one it joins again from that lot's rows, read from the index of lot and date.
const char *const TriggerScarichi[] = {"TR_Movimenti_Scarico_GiacenzeInserimento",
                                       "TR_Movimenti_Scarico_GiacenzeEliminazione",
                                       "TR_Movimenti_Scarico_GiacenzeModifica"};

// The row of the lot `lotto` (an oil-out row's "NEW.NMovimento" or "OLD.NMovimento") made again.
QString passiScarichi(const QString &lotto)
{
    return QStringLiteral("DELETE FROM GiacenzeLottiScarichi WHERE NMovimento = %1; "
                          "INSERT INTO GiacenzeLottiScarichi (NMovimento, Primo) SELECT %1, p "
                          "FROM (SELECT MIN(s.DataScarico) AS p FROM Movimenti_Scarico AS s "
                          "WHERE s.NMovimento = %1) WHERE typeof(%1) = 'integer' AND p IS NOT "
                          "NULL; ")
        .arg(lotto);
}

// Whether the oil-out rows are there with the lot and the date.
bool scarichiCompleti(db::Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Movimenti_Scarico') "
                                    "WHERE lower(name) IN ('nmovimento', 'datascarico')"))
               .toInt() == 2;
}

// The statements that make the withdrawals' triggers, as the schema stores them.
QStringList triggerScarichi()
{
    const QString nuovo = QStringLiteral("NEW.NMovimento"),
                  vecchio = QStringLiteral("OLD.NMovimento");
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON Movimenti_Scarico BEGIN %2END")
                .arg(quota(TriggerScarichi[0]), passiScarichi(nuovo)),
            QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON Movimenti_Scarico BEGIN %2END")
                .arg(quota(TriggerScarichi[1]), passiScarichi(vecchio)),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF NMovimento, DataScarico ON "
                           "Movimenti_Scarico BEGIN %2%3END")
                .arg(quota(TriggerScarichi[2]), passiScarichi(vecchio), passiScarichi(nuovo))};
}

// Makes the withdrawals' figure's table and fills it from the oil-out rows.
void completaScarichi(db::Database &db)
{
    db.execute(QStringLiteral(
        "CREATE TABLE GiacenzeLottiScarichi (NMovimento INTEGER PRIMARY KEY, Primo)"));
    db.execute(QStringLiteral(
        "INSERT INTO GiacenzeLottiScarichi (NMovimento, Primo) SELECT NMovimento, "
        "MIN(DataScarico) FROM Movimenti_Scarico WHERE typeof(NMovimento) = 'integer' GROUP BY "
        "NMovimento HAVING MIN(DataScarico) IS NOT NULL"));
    for (const QString &t : triggerScarichi())
        db.execute(t);
}
// --- end of the lots' first withdrawals ---------------------------------------------------------

// The statements that make the triggers, as the schema stores them.
QStringList trigger()
{
    QStringList campi;
    for (const char *c : campiLetti())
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
    return {QStringLiteral("GiacenzeLotti"),        QStringLiteral("GiacenzeLottiMesi"),
            QStringLiteral("GiacenzeLottiGiorni"),  QStringLiteral("GiacenzeLottiPosture"),
            QStringLiteral("GiacenzeLottiLinee"),   QStringLiteral("GiacenzeLottiProduttori"),
            QStringLiteral("GiacenzeLottiScarichi")};
}

bool DaCompletare(db::Database &db)
{
    const QSet<QString> tabelle = nomi(db, "table");
    if (!tabelle.contains(QStringLiteral("movimenti")))
        return false;
    const bool scarichi = scarichiCompleti(db);
    for (const QString &t : Tabelle())
        if (!tabelle.contains(t.toLower()) &&
            (scarichi || t != QLatin1String("GiacenzeLottiScarichi")))
            return lottiCompleti(db);
    // An index the readers of the figures rely on missing (figures made before it): made with
    // the figures anew.
    if (testoSchema(db, "index", QStringLiteral("IX_GiacenzeLottiProduttori_Domande")) !=
        QLatin1String(IndiceDomande))
        return lottiCompleti(db);
    // Triggers missing or made by another version of the figures: made anew, and the figures
    // filled again, since older triggers may not have kept every column.
    const QStringList attesi = trigger();
    for (int i = 0; i < attesi.size(); ++i)
        if (testoSchema(db, "trigger", QString::fromLatin1(Trigger[i])) != attesi[i])
            return lottiCompleti(db);
    if (scarichi) {
        const QStringList attesiScarichi = triggerScarichi();
        for (int i = 0; i < attesiScarichi.size(); ++i)
            if (testoSchema(db, "trigger", QString::fromLatin1(TriggerScarichi[i])) !=
                attesiScarichi[i])
                return lottiCompleti(db);
    }
    if (documentiCompleti(db))
        for (const auto &[nome, sql] : triggerDocumenti())
            if (testoSchema(db, "trigger", nome) != sql)
                return lottiCompleti(db);
    return false;
}

QStringList NomiTrigger()
{
    QStringList n;
    for (const char *t : Trigger)
        n << QString::fromLatin1(t);
    for (const char *t : TriggerScarichi)
        n << QString::fromLatin1(t);
    for (const auto &[nome, sql] : triggerDocumenti())
        n << nome;
    return n;
}

QStringList TabelleSorgente()
{
    QStringList t{QStringLiteral("Movimenti"), QStringLiteral("Movimenti_Scarico")};
    for (const TabellaDocumenti &d : TabelleDocumenti)
        t << QString::fromLatin1(d.tabella);
    return t;
}

void TogliTrigger(db::Database &db)
{
    if (!nomi(db, "table").contains(QStringLiteral("movimenti")) || !lottiCompleti(db))
        return;
    for (const char *t : Trigger)
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quota(t)));
    for (const char *t : TriggerScarichi)
        db.execute(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quota(t)));
    for (const auto &[nome, sql] : triggerDocumenti())
        db.execute(
            QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(db::Database::quoteIdentifier(nome)));
}

void Completa(db::Database &db)
{
    if (!nomi(db, "table").contains(QStringLiteral("movimenti")) || !lottiCompleti(db))
        return;
    TogliTrigger(db);
    for (const QString &t : Tabelle())
        db.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(t));

    // The keys with the lots' own types, so that they compare and group as the lots' fields do.
    const Definizioni d = definizioni(colonneLotti(), "DOUBLE", "TOTAL");
    db.execute(QStringLiteral("CREATE TABLE GiacenzeLotti (TipoOlio DOUBLE, TipoOlive SMALLINT, "
                              "Lotti INTEGER NOT NULL DEFAULT 0, %1)")
                   .arg(d.definizioni.join(QStringLiteral(", "))));
    db.execute(QStringLiteral(
        "CREATE INDEX IX_GiacenzeLotti_Tipo ON GiacenzeLotti (TipoOlio, TipoOlive)"));
    db.execute(QStringLiteral(
        "CREATE TABLE GiacenzeLottiMesi (Mese TEXT PRIMARY KEY, CustodiaCarico DOUBLE NOT NULL "
        "DEFAULT 0, CustodiaScarico DOUBLE NOT NULL DEFAULT 0, AcqueReflue DOUBLE NOT NULL "
        "DEFAULT 0, Plus DOUBLE NOT NULL DEFAULT 0)"));

    db.execute(QStringLiteral("INSERT INTO GiacenzeLotti (TipoOlio, TipoOlive, Lotti, %1) "
                              "SELECT r.TipoOlio, r.TipoOlive, COUNT(*), %2 FROM Movimenti AS r "
                              "GROUP BY r.TipoOlio, r.TipoOlive")
                   .arg(d.nomi.join(QStringLiteral(", ")), d.somme.join(QStringLiteral(", "))));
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

    {
        // Every column of both dates, each date's rows giving Null to the other's columns.
        QStringList definizioni, nomiGiorni, entrata, molitura, totali;
        for (const Colonna &c :
             colonneGiorno(ColonneEntrata, std::size(ColonneEntrata), ColonneEntrataRegistri,
                           std::size(ColonneEntrataRegistri))) {
            nomiGiorni << QString::fromLatin1(c.nome);
            entrata << QString::fromLatin1(c.valore);
            molitura << QStringLiteral("NULL");
        }
        for (const Colonna &c :
             colonneGiorno(ColonneMolitura, std::size(ColonneMolitura), ColonneMolituraRegistri,
                           std::size(ColonneMolituraRegistri))) {
            nomiGiorni << QString::fromLatin1(c.nome);
            entrata << QStringLiteral("NULL");
            molitura << QString::fromLatin1(c.valore);
        }
        for (int i = 0; i < nomiGiorni.size(); ++i) {
            definizioni << QStringLiteral("%1 DOUBLE NOT NULL DEFAULT 0").arg(nomiGiorni[i]);
            totali << QStringLiteral("TOTAL(v%1)").arg(i);
            entrata[i] += QStringLiteral(" AS v%1").arg(i);
        }
        db.execute(QStringLiteral("CREATE TABLE GiacenzeLottiGiorni (Giorno TEXT NOT NULL, Linea, "
                                  "%1)")
                       .arg(definizioni.join(QStringLiteral(", "))));
        db.execute(QStringLiteral("CREATE INDEX IX_GiacenzeLottiGiorni_Giorno ON "
                                  "GiacenzeLottiGiorni (Giorno, Linea)"));
        db.execute(
            QStringLiteral(
                "INSERT INTO GiacenzeLottiGiorni (Giorno, Linea, %1) SELECT giorno, linea, %2 "
                "FROM (SELECT substr(r.\"Data Entrata\", 1, 10) AS giorno, r.LINEA AS linea, "
                "%3 FROM Movimenti AS r WHERE r.\"Data Entrata\" IS NOT NULL UNION ALL "
                "SELECT substr(r.\"Data Molitura\", 1, 10), r.LINEA, %4 FROM Movimenti AS r "
                "WHERE r.\"Data Molitura\" IS NOT NULL) GROUP BY giorno, linea")
                .arg(nomiGiorni.join(QStringLiteral(", ")), totali.join(QStringLiteral(", ")),
                     entrata.join(QStringLiteral(", ")), molitura.join(QStringLiteral(", "))));
    }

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

    completaLinee(db);
    completaProduttori(db);
    if (scarichiCompleti(db))
        completaScarichi(db);

    for (const QString &t : trigger())
        db.execute(t);

    if (!documentiCompleti(db))
        return;
    for (const FonteDocumenti &fd : FontiDocumenti)
        db.execute(QStringLiteral("INSERT INTO GiacenzeLottiPosture (Fonte, Postura, S1, S2, S3) "
                                  "SELECT %1, r.%2, TOTAL(%3), TOTAL(%4), 0 FROM %5 AS r GROUP BY "
                                  "r.%2")
                       .arg(QString::number(fd.fonte), quota(fd.campo),
                            QString::fromLatin1(fd.valori[0]), QString::fromLatin1(fd.valori[1]),
                            quota(fd.tabella)));
    for (const auto &[nome, sql] : triggerDocumenti())
        db.execute(sql);
}

bool FigureDocumenti(db::Database &db)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                {triggerDocumenti().back().first})
        .isValid();
}

bool ScarichiTenuti(db::Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE (type = 'table' AND "
                                    "name = 'GiacenzeLottiScarichi') OR (type = 'trigger' AND "
                                    "name IN (?, ?, ?))"),
                     {QString::fromLatin1(TriggerScarichi[0]),
                      QString::fromLatin1(TriggerScarichi[1]),
                      QString::fromLatin1(TriggerScarichi[2])})
               .toInt() == 4;
}

bool ProduttoriTenuti(db::Database &db, const QString &colonna)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM pragma_table_info('GiacenzeLottiProduttori') "
                                    "WHERE name = ?"),
                     {colonna})
               .isValid() &&
           !db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM GiacenzeLottiProduttori WHERE "
                                     "Irregolari <> 0)"))
                .toBool();
}

} // namespace GiacenzeLotti
