#include "foundation/numbering/Progressivi.h"

#include "foundation/db/Schema.h"

#include <QVariant>

namespace Progressivi {

namespace {

// The registry of issued numbers: one row per stored document number of a series and numbering
// year. Its primary key is what makes a duplicate number impossible across workstations.
const char *const kRegistro = "CREATE TABLE IF NOT EXISTS NumeriDocumento ("
                              "Serie VARCHAR(60) NOT NULL COLLATE NOCASE, "
                              "Anno INTEGER NOT NULL, "
                              "Numero INTEGER NOT NULL, "
                              "PRIMARY KEY (Serie, Anno, Numero))";

QString iso(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A Yes/No value as the archives may hold it: a number (any non-zero is true) or a text.
bool siNo(const QVariant &v)
{
    if (v.isNull())
        return false;
    bool ok = false;
    const double n =
        v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok)
        return n != 0.0;
    const QString t = v.toString().trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("vero") || t == QLatin1String("si") ||
           t == QLatin1String("yes");
}

qint64 numeroOZero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

struct RigaParametri
{
    bool numeratoreUnico = false;
    bool tipoNumeratore = false;
    QString campagna;
};

RigaParametri leggiParametri(db::Database &db)
{
    RigaParametri r;
    db::Statement st = db.query(QStringLiteral("SELECT * FROM Parametri LIMIT 1"));
    if (!st.next())
        return r;
    auto campo = [&st](const char *nome) {
        const int i = st.columnIndex(QString::fromLatin1(nome));
        return i < 0 ? QVariant() : st.value(i);
    };
    r.numeratoreUnico = siNo(campo("NumeratoreUnico"));
    r.tipoNumeratore = siNo(campo("TipoNumeratore"));
    r.campagna = campo("CampagnaOlearia").toString();
    return r;
}

// The condition on a table's kind, number and date, with its parameters appended to `params`.
QString condizione(const TabellaSerie &t, const QDate &dal, const QDate &al, QVariantList &params)
{
    QStringList parti;
    if (!t.tipoDoc.isEmpty()) {
        parti << QStringLiteral("UPPER(TipoDoc) = UPPER(?)");
        params << t.tipoDoc;
    }
    parti << db::Database::quoteIdentifier(t.campoData) + QStringLiteral(" >= ?");
    params << iso(dal);
    if (al.isValid()) {
        parti << db::Database::quoteIdentifier(t.campoData) + QStringLiteral(" < ?");
        params << iso(al);
    }
    return parti.join(QStringLiteral(" AND "));
}

// The dates of a numbering year: from its start (the season's start for the season's own year)
// up to, not including, `al` (invalid: open-ended, documents of later years count too).
struct Finestra
{
    QDate dal;
    QDate al;
};

Finestra finestra(const QDate &inizio, int anno)
{
    if (anno == inizio.year())
        return {inizio, {}};
    return {QDate(anno, 1, 1), QDate(anno + 1, 1, 1)};
}

qint32 massimo(db::Database &db, const Serie &serie, const Finestra &f)
{
    qint64 n = 1;
    for (const TabellaSerie &t : serie.tabelle) {
        QVariantList params;
        const QString sql =
            QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3")
                .arg(db::Database::quoteIdentifier(t.campoNumero),
                     db::Database::quoteIdentifier(t.tabella), condizione(t, f.dal, f.al, params));
        n = std::max(n, numeroOZero(db.scalar(sql, params)) + 1);
    }
    return static_cast<qint32>(n);
}

bool presenteNelleTabelle(db::Database &db, const Serie &serie, const Finestra &f, qint32 numero)
{
    for (const TabellaSerie &t : serie.tabelle) {
        QVariantList params{numero};
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 LIMIT 1")
                                .arg(db::Database::quoteIdentifier(t.tabella),
                                     db::Database::quoteIdentifier(t.campoNumero),
                                     condizione(t, f.dal, f.al, params));
        if (!db.scalar(sql, params).isNull())
            return true;
    }
    return false;
}

// Whether `numero` is free in the series' numbering year. A registered number whose document
// is no longer in any table was deleted: its registration is dropped so the number can be reused.
bool libero(db::Database &db, const Serie &serie, const Finestra &f, int anno, qint32 numero)
{
    if (presenteNelleTabelle(db, serie, f, numero))
        return false;
    db.execute(QStringLiteral("DELETE FROM NumeriDocumento WHERE Serie = ? AND Anno = ? AND "
                              "Numero = ?"),
               {serie.chiave, anno, numero});
    return true;
}

} // namespace

const std::vector<TabellaSerie> &tabelleFamiglia(Famiglia famiglia)
{
    // Besides the tables every family has always scanned, each family takes the documents that
    // are numbered from it but kept elsewhere (miscellaneous transport documents, olive-sale
    // invoices, producers' and oil-sale receipts): no two documents of one series can then
    // carry the same number.
    static const std::vector<TabellaSerie> autofatture{
        {"DocAcquisto", "NDoc", "DataDoc", "AUTOFATTURA"},
        {"DocAcquistoOlioTerzi", "NDoc", "Data", "AUTOFATTURA"},
        {"DocAcquistoOlive", "NDoc", "DataDoc", "AUTOFATTURA"},
        {"DocCessioneSansa", "NDoc", "DataDoc", "AUTOFATTURA"},
        {"DocVarie", "NDoc", "DataDoc", "AUTOFATTURA"},
    };
    static const std::vector<TabellaSerie> ddt{
        {"DdtScarico", "NDDT", "Data", {}},      {"DdtScaricoAcqueReflue", "NDDT", "Data", {}},
        {"DdtScaricoSansa", "NDDT", "Data", {}}, {"Ddt Vendita Olio", "NDDT", "Data", {}},
        {"DocVarie", "NDoc", "DataDoc", "DDT"},
    };
    static const std::vector<TabellaSerie> fatture{
        {"FattureMolitura", "NFattura", "Data", {}},
        {"FatturaScaricoSansa", "NFattura", "Data", {}},
        {"FattureVenditaOlio", "NFattura", "Data", {}},
        {"DocVarie", "NDoc", "DataDoc", "FATTURA"},
        {"DocVenditaOlive", "Numero", "Data", {}},
    };
    static const std::vector<TabellaSerie> ricevute{
        {"RicevuteAcquistoOlio", "NRicevuta", "Data", {}},
        {"RicevuteAcquistoOlive", "NRicevuta", "Data", {}},
        {"RicevuteFiscali", "NRicevuta", "Data", {}},
        {"RicevuteProduttori", "NRicevuta", "Data", {}},
        {"FattureVenditaOlio", "NFattura", "Data", "Ricevuta"},
    };
    switch (famiglia) {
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

Serie serieFamiglia(Famiglia famiglia)
{
    static const char *const nomi[] = {"AUTOFATTURA", "DDT", "FATTURA", "RICEVUTA"};
    return {QStringLiteral("FAMIGLIA:") + QLatin1String(nomi[static_cast<int>(famiglia)]),
            tabelleFamiglia(famiglia)};
}

Serie serieTabella(const TabellaSerie &tabella)
{
    QString chiave = QStringLiteral("TABELLA:") + tabella.tabella;
    if (!tabella.tipoDoc.isEmpty())
        chiave += QLatin1Char(':') + tabella.tipoDoc.toUpper();
    return {chiave, {tabella}};
}

Serie serieDocumento(db::Database &db, Famiglia famiglia, const TabellaSerie &tabella)
{
    return IsNumeratoreUnico(db) ? serieFamiglia(famiglia) : serieTabella(tabella);
}

bool IsNumeratoreUnico(db::Database &db)
{
    return leggiParametri(db).numeratoreUnico;
}

QDate inizioNumerazione(db::Database &db)
{
    const RigaParametri p = leggiParametri(db);
    const QString anno = p.tipoNumeratore ? p.campagna.right(4) : p.campagna.left(4);
    return QDate(anno.toInt(), 1, 1);
}

QString DataInizioNumerazione(db::Database &db)
{
    const RigaParametri p = leggiParametri(db);
    return QStringLiteral("01/01/") + (p.tipoNumeratore ? p.campagna.right(4) : p.campagna.left(4));
}

qint32 prossimoNumero(db::Database &db, const Serie &serie, const QDate &dal)
{
    return massimo(db, serie, {dal, {}});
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

qint32 proponi(db::Database &db, Famiglia famiglia, const TabellaSerie &tabella)
{
    return prossimoNumero(db, serieDocumento(db, famiglia, tabella), inizioNumerazione(db));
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

QString Esito::messaggio() const
{
    if (numeroInConflitto == 0)
        return {};
    if (!memorizzato)
        return QStringLiteral("Il numero %1 è stato assegnato nel frattempo da un'altra "
                              "postazione: il documento già stampato non è stato salvato. "
                              "Ristampare il documento con un nuovo numero.")
            .arg(numeroInConflitto);
    return QStringLiteral("Il numero %1 è stato assegnato nel frattempo da un'altra postazione: "
                          "il documento è stato salvato con il numero %2.")
        .arg(numeroInConflitto)
        .arg(numero);
}

Esito memorizza(db::Database &db, const Serie &serie, const QDate &data, qint32 numero,
                bool stampato, const std::function<void(qint32)> &scrivi)
{
    // The registry is made outside the document's transaction, so that it stays even when
    // this first save is refused.
    db.execute(QString::fromLatin1(kRegistro));
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    const QDate inizio = inizioNumerazione(db);
    const int anno = annoNumerazione(inizio, data);
    const Finestra f = finestra(inizio, anno);

    Esito esito;
    qint32 n = numero;
    if (!libero(db, serie, f, anno, n)) {
        esito.numeroInConflitto = numero;
        if (stampato)
            return esito; // rolled back by the transaction's scope
        n = std::max(massimo(db, serie, f), numero + 1);
        while (!libero(db, serie, f, anno, n))
            ++n;
    }
    db.execute(QStringLiteral("INSERT INTO NumeriDocumento (Serie, Anno, Numero) VALUES (?, ?, ?)"),
               {serie.chiave, anno, n});
    scrivi(n);
    tx.commit();
    esito.memorizzato = true;
    esito.numero = n;
    return esito;
}

void libera(db::Database &db, const Serie &serie, const QDate &data, qint32 numero)
{
    db.execute(QString::fromLatin1(kRegistro));
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    const int anno = annoNumerazione(inizioNumerazione(db), data);
    db.execute(QStringLiteral("DELETE FROM NumeriDocumento WHERE Serie = ? AND Anno = ? AND "
                              "Numero = ?"),
               {serie.chiave, anno, numero});
    tx.commit();
}

} // namespace Progressivi
