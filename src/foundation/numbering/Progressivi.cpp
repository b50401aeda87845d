#include "foundation/numbering/Progressivi.h"

#include "foundation/numbering/ProgressiviInterno.h"

#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"

#include <QVariant>
#include <cmath>
#include <stdexcept>

namespace Progressivi {

namespace {

qint64 numeroOZero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

const QString TipoDoc = QStringLiteral("TipoDoc");

// A typed value as the user wrote it: whole numbers without decimals or exponent.
QString testoValore(double v)
{
    return QString::number(v, 'f', 0);
}

} // namespace

QString controllaIntervallo(double primo, qint64 quanti)
{
    const double ultimo = primo + double(std::max<qint64>(quanti, 1) - 1);
    if (std::isnan(primo) || primo < 1)
        return QStringLiteral("I numeri dei documenti vanno da 1 a %1: indicare un numero in "
                              "questo intervallo.")
            .arg(NumeroMassimo);
    if (ultimo <= double(NumeroMassimo))
        return {};
    if (quanti <= 1)
        return QStringLiteral("Il numero %1 supera il limite di %2 dei numeri dei documenti: "
                              "indicare un numero da 1 a %2.")
            .arg(testoValore(primo))
            .arg(NumeroMassimo);
    return QStringLiteral("I %1 documenti numerati da %2 arriverebbero al numero %3, oltre il "
                          "limite di %4: indicare un inizio numerazione più basso.")
        .arg(quanti)
        .arg(testoValore(primo), testoValore(ultimo))
        .arg(NumeroMassimo);
}

const std::vector<TabellaSerie> &tabelleFamiglia(Famiglia famiglia)
{
    // Besides the tables every family has always scanned, each family takes the documents that
    // are numbered from it but kept elsewhere (miscellaneous transport documents, olive-sale
    // invoices, producers' and oil-sale receipts): no two documents of one series can then
    // carry the same number. A table holding several kinds of document lists the kinds of this
    // family only, so that a row counts in one family: an oil-sale receipt does not take an
    // invoice number, and an oil-sale row without a kind is an invoice, as every row was before
    // the kinds existed.
    const QStringList autofattura{QStringLiteral("AUTOFATTURA")};
    static const std::vector<TabellaSerie> autofatture{
        {"DocAcquisto", "NDoc", "DataDoc", "Autofatture acquisto olio", TipoDoc, autofattura},
        {"DocAcquistoOlioTerzi", "NDoc", "Data", "Autofatture acquisto olio da terzi", TipoDoc,
         autofattura},
        {"DocAcquistoOlive", "NDoc", "DataDoc", "Autofatture acquisto olive", TipoDoc, autofattura},
        {"DocCessioneSansa", "NDoc", "DataDoc", "Autofatture cessione sansa", TipoDoc, autofattura},
        {"DocVarie", "NDoc", "DataDoc", "Autofatture varie", TipoDoc, autofattura},
    };
    static const std::vector<TabellaSerie> ddt{
        {"DdtScarico", "NDDT", "Data", "DDT scarico olio", {}, {}},
        // Both tanks: the family counts every waste-water document, of either series.
        {"DdtScaricoAcqueReflue",
         "NDDT",
         "Data",
         "DDT scarico acque reflue",
         QStringLiteral("ScaricoStoccaggio"),
         {QStringLiteral("0"), QStringLiteral("1")},
         {},
         true},
        // Pomace documents of the four reasons: the sale series holds "CS", "CE" and "AU",
        // the return series "RP"; a closed number keeps its reason.
        {"DdtScaricoSansa",
         "NDDT",
         "Data",
         "DDT scarico sansa",
         QStringLiteral("CausaleScarico"),
         {QStringLiteral("CS"), QStringLiteral("CE"), QStringLiteral("AU"), QStringLiteral("RP")}},
        {"Ddt Vendita Olio", "NDDT", "Data", "DDT vendita olio", {}, {}},
        {"DocVarie", "NDoc", "DataDoc", "DDT vari", TipoDoc, {QStringLiteral("DDT")}},
    };
    static const std::vector<TabellaSerie> fatture{
        {"FattureMolitura", "NFattura", "Data", "Fatture di molitura", {}, {}},
        {"FatturaScaricoSansa", "NFattura", "Data", "Fatture scarico sansa", {}, {}},
        {"FattureVenditaOlio",
         "NFattura",
         "Data",
         "Fatture vendita olio",
         TipoDoc,
         {QStringLiteral("Fattura"), QStringLiteral("")}},
        {"DocVarie", "NDoc", "DataDoc", "Fatture varie", TipoDoc, {QStringLiteral("FATTURA")}},
        {"DocVenditaOlive", "Numero", "Data", "Fatture vendita olive", {}, {}},
    };
    static const std::vector<TabellaSerie> ricevute{
        {"RicevuteFiscali", "NRicevuta", "Data", "Ricevute fiscali", {}, {}},
        {"FattureVenditaOlio",
         "NFattura",
         "Data",
         "Ricevute vendita olio",
         TipoDoc,
         {QStringLiteral("Ricevuta")}},
    };
    // The purchase receipts: a sequence of their own, never in the sale receipts' one.
    static const std::vector<TabellaSerie> ricevuteAcquisto{
        {"RicevuteAcquistoOlio", "NRicevuta", "Data", "Ricevute acquisto olio", {}, {}},
        {"RicevuteAcquistoOlive", "NRicevuta", "Data", "Ricevute acquisto olive", {}, {}},
        {"RicevuteProduttori", "NRicevuta", "Data", "Ricevute produttori", {}, {}},
    };
    switch (famiglia) {
    case Famiglia::RicevutaAcquisto:
        return ricevuteAcquisto;
    case Famiglia::Autofattura:
        return autofatture;
    case Famiglia::DDT:
        return ddt;
    case Famiglia::Fattura:
        return fatture;
    case Famiglia::Ricevuta:
        break;
    }
    return ricevute;
}

const TabellaSerie &tabellaFamiglia(Famiglia famiglia, const QString &tabella)
{
    for (const TabellaSerie &t : tabelleFamiglia(famiglia))
        if (t.tabella.compare(tabella, Qt::CaseInsensitive) == 0)
            return t;
    throw std::invalid_argument("table not in the numbering family: " + tabella.toStdString());
}

const TabellaSerie &tabellaCorrispettivi()
{
    static const TabellaSerie corrispettivi{
        "FattureVenditaOlio",         "NFattura", "Data",
        "Corrispettivi vendita olio", TipoDoc,    {QStringLiteral("Corrispettivo")}};
    return corrispettivi;
}

Serie serieFamiglia(Famiglia famiglia)
{
    static const char *const nomi[] = {"AUTOFATTURA", "DDT", "FATTURA", "RICEVUTA",
                                       "RICEVUTAACQUISTO"};
    return {QStringLiteral("FAMIGLIA:") + QLatin1String(nomi[static_cast<int>(famiglia)]),
            tabelleFamiglia(famiglia)};
}

Serie serieTabella(const TabellaSerie &tabella)
{
    // The key names the table and its first kind, as registrations made before the kinds were
    // described this way do.
    QString chiave = QStringLiteral("TABELLA:") + tabella.tabella;
    if (tabella.tipoSiNo)
        // Each value of a yes/no kind is a series of its own.
        chiave += QLatin1Char(':') + tabella.tipi.join(QLatin1Char(','));
    else if (!tabella.campoTipo.isEmpty() && !tabella.tipi.isEmpty())
        chiave += QLatin1Char(':') + tabella.tipi.first().toUpper();
    return {chiave, {tabella}};
}

Serie serieValoriFissi(const TabellaSerie &tabella,
                       const std::vector<std::pair<QString, QVariant>> &valori)
{
    Serie s = serieTabella(tabella);
    s.tabelle.front().valoriFissi = valori;
    s.tutteLeDate = true;
    for (const auto &[campo, valore] : valori)
        s.chiave += QLatin1Char(':') + campo + QLatin1Char('=') + valore.toString().toUpper();
    return s;
}

namespace {

// The own table of the documents that the miscellaneous documents of `famiglia` share a series
// with (see serieDocVarie); none for a family whose miscellaneous documents take its counter.
const TabellaSerie *tabellaConDocVarie(Famiglia famiglia)
{
    if (famiglia != Famiglia::DDT)
        return nullptr;
    return &tabellaFamiglia(Famiglia::DDT, QStringLiteral("DdtScarico"));
}

} // namespace

Serie serieDocumento(db::Database &db, Famiglia famiglia, const TabellaSerie &tabella)
{
    const interno::RigaParametri p = interno::leggiParametri(db);
    if (p.numeratoreUnico)
        return serieFamiglia(famiglia);
    Serie s = serieTabella(tabella);
    const TabellaSerie *condivisa = tabellaConDocVarie(famiglia);
    if (!p.docVarieSeparate && condivisa &&
        condivisa->tabella.compare(tabella.tabella, Qt::CaseInsensitive) == 0)
        s.tabelle.push_back(tabellaFamiglia(famiglia, QStringLiteral("DocVarie")));
    return s;
}

Serie serieDocVarie(db::Database &db, Famiglia famiglia)
{
    if (const TabellaSerie *condivisa = tabellaConDocVarie(famiglia))
        return serieDocumento(db, famiglia, *condivisa);
    return serieFamiglia(famiglia);
}

bool IsNumeratoreSeparatoDocVarie(db::Database &db)
{
    return interno::leggiParametri(db).docVarieSeparate;
}

Serie serieDocumento(db::Database &db, Famiglia famiglia, const QString &tabella)
{
    return serieDocumento(db, famiglia, tabellaFamiglia(famiglia, tabella));
}

bool IsNumeratoreUnico(db::Database &db)
{
    return interno::leggiParametri(db).numeratoreUnico;
}

QDate inizioNumerazione(db::Database &db)
{
    const interno::RigaParametri p = interno::leggiParametri(db);
    const auto anni = p.trovata ? Campagna::anni(p.campagna) : std::nullopt;
    if (!anni)
        throw AzioneRifiutata(Campagna::messaggioNonValida());
    return QDate(p.tipoNumeratore ? anni->secondo : anni->primo, 1, 1);
}

QString DataInizioNumerazione(db::Database &db)
{
    return inizioNumerazione(db).toString(QStringLiteral("dd/MM/yyyy"));
}

qint32 prossimoNumero(db::Database &db, const Serie &serie, const QDate &dal)
{
    const qint64 n = interno::massimo(db, serie, {dal, {}});
    if (n > NumeroMassimo)
        throw AzioneRifiutata(interno::messaggioSerieEsaurita());
    return static_cast<qint32>(n);
}

qint32 ProgressivoAutofattura(db::Database &db)
{
    return prossimoNumero(db, serieFamiglia(Famiglia::Autofattura), inizioNumerazione(db));
}

qint32 ProgressivoDDT(db::Database &db)
{
    return prossimoNumero(db, serieFamiglia(Famiglia::DDT), inizioNumerazione(db));
}

qint32 ProgressivoFattura(db::Database &db)
{
    return prossimoNumero(db, serieFamiglia(Famiglia::Fattura), inizioNumerazione(db));
}

qint32 ProgressivoRicevuta(db::Database &db)
{
    return prossimoNumero(db, serieFamiglia(Famiglia::Ricevuta), inizioNumerazione(db));
}

qint32 ProgressivoRicevutaAcquisto(db::Database &db)
{
    return prossimoNumero(db, serieFamiglia(Famiglia::RicevutaAcquisto), inizioNumerazione(db));
}

qint32 proponi(db::Database &db, Famiglia famiglia, const TabellaSerie &tabella)
{
    return proponi(db, serieDocumento(db, famiglia, tabella));
}

qint32 proponi(db::Database &db, const Serie &serie)
{
    return prossimoNumero(db, serie, interno::inizioSerie(db, serie));
}

qint32 ProgressivoCodiceSian(db::Database &db)
{
    qint64 c = 0;
    for (const char *tabella : {"Produttori", "Clienti Esterni", "Fornitori", "Sansifici"}) {
        const QString sql = QStringLiteral("SELECT MAX(CodiceSoggettoSIAN) FROM ") +
                            db::Database::quoteIdentifier(QString::fromLatin1(tabella));
        c = std::max(c, numeroOZero(db.scalar(sql)));
    }
    return static_cast<qint32>(c + 1);
}

int annoNumerazione(const QDate &inizio, const QDate &data)
{
    if (!data.isValid() || data >= inizio)
        return inizio.year();
    return data.year();
}

} // namespace Progressivi
