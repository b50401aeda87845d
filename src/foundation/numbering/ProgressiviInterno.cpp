#include "foundation/numbering/ProgressiviInterno.h"

#include "foundation/db/Schema.h"

#include <QVariant>

namespace Progressivi::interno {

namespace {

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

} // namespace

RigaParametri leggiParametri(db::Database &db)
{
    RigaParametri r;
    db::Statement st = db.query(QStringLiteral("SELECT * FROM \"Parametri\" LIMIT 1"));
    if (!st.next())
        return r;
    auto campo = [&st](const char *nome) {
        const int i = st.columnIndex(QString::fromLatin1(nome));
        return i < 0 ? QVariant() : st.value(i);
    };
    r.trovata = true;
    r.numeratoreUnico = siNo(campo("NumeratoreUnico"));
    r.tipoNumeratore = siNo(campo("TipoNumeratore"));
    r.campagna = campo("CampagnaOlearia").toString();
    const QVariant separate = campo("NumeratoreSeparatoDocVarie");
    r.docVarieSeparate = separate.toString().trimmed().isEmpty() || siNo(separate);
    return r;
}

QDate inizioSerie(db::Database &db, const Serie &serie)
{
    return serie.tutteLeDate ? QDate() : inizioNumerazione(db);
}

void creaRegistri(db::Database &db)
{
    // One row per stored document number of a series and numbering year: its primary key is
    // what makes a duplicate number impossible across workstations.
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"NumeriDocumento\" ("
                              "\"Serie\" VARCHAR(60) NOT NULL COLLATE NOCASE, "
                              "\"Anno\" INTEGER NOT NULL, "
                              "\"Numero\" INTEGER NOT NULL, "
                              "PRIMARY KEY (\"Serie\", \"Anno\", \"Numero\"))"));
    // The documents a season close removed, reduced to what numbering reads of them: their
    // table, kind (empty when the table has none), number and date as the table held them.
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"NumeriDocumentoChiusi\" ("
                              "\"Tabella\" VARCHAR(60) NOT NULL COLLATE NOCASE, "
                              "\"Tipo\" VARCHAR(50) NOT NULL COLLATE NOCASE, "
                              "\"Numero\" INTEGER NOT NULL, "
                              "\"Data\" DATETIME NOT NULL, "
                              "PRIMARY KEY (\"Tabella\", \"Tipo\", \"Numero\", \"Data\"))"));
    // The closed numbers of every season closed in the archive: a number, and the latest date,
    // of one table are found by an index rather than by reading all of that table's.
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_NumeriDocumentoChiusi_Numero\" "
                              "ON \"NumeriDocumentoChiusi\" (\"Tabella\", \"Numero\")"));
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS \"IX_NumeriDocumentoChiusi_Data\" "
                              "ON \"NumeriDocumentoChiusi\" (\"Tabella\", \"Data\")"));
}

AmbitoScrittura::AmbitoScrittura(db::Database &db)
{
    // Outside a transaction the registries are made before the document's own one, so that
    // they stay even when this first save is refused or fails.
    creaRegistri(db);
    if (!db.inTransaction())
        m_proprio.emplace(db, db::Database::TransactionMode::Immediate);
}

void AmbitoScrittura::commit()
{
    if (m_proprio)
        m_proprio->commit();
}

Finestra finestra(const QDate &inizio, int anno)
{
    if (anno == inizio.year())
        return {inizio, {}};
    return {QDate(anno, 1, 1), QDate(anno + 1, 1, 1)};
}

std::vector<Fonte> fonti(db::Database &db, const Serie &serie)
{
    const bool chiusi = db::Schema::tableExists(db, QStringLiteral("NumeriDocumentoChiusi"));
    std::vector<Fonte> f;
    for (const TabellaSerie &t : serie.tabelle) {
        f.push_back({&t, false});
        // Closed seasons keep table, kind, number and date only: they cannot tell which rows
        // held the fixed values.
        if (chiusi && t.valoriFissi.empty())
            f.push_back({&t, true});
    }
    return f;
}

QString espressioneSiNo(const QString &campo)
{
    return QStringLiteral("(CASE WHEN COALESCE(%1, 0) <> 0 THEN '1' ELSE '0' END)")
        .arg(db::Database::quoteIdentifier(campo));
}

QString daDove(const Fonte &f, const Finestra &w, QVariantList &params, QString &numero,
               QString &data, const QStringList &altre, bool dateFiltrate)
{
    const TabellaSerie &t = *f.tabella;
    QString tabella;
    QString tipo;
    QStringList condizioni;
    if (f.chiusi) {
        tabella = QStringLiteral("\"NumeriDocumentoChiusi\"");
        numero = QStringLiteral("\"Numero\"");
        data = QStringLiteral("\"Data\"");
        tipo = QStringLiteral("\"Tipo\"");
        condizioni << QStringLiteral("\"Tabella\" = ?");
        params << t.tabella;
    } else {
        tabella = db::Database::quoteIdentifier(t.tabella);
        numero = db::Database::quoteIdentifier(t.campoNumero);
        data = db::Database::quoteIdentifier(t.campoData);
        if (t.tipoSiNo)
            tipo = espressioneSiNo(t.campoTipo);
        else if (!t.campoTipo.isEmpty())
            tipo = db::Database::quoteIdentifier(t.campoTipo);
    }
    if (!t.campoTipo.isEmpty()) {
        QStringList segnaposto;
        for (const QString &valore : t.tipi) {
            segnaposto << QStringLiteral("?");
            params << valore;
        }
        // The kind as the archive's kind indexes lead with it (a missing kind as empty, no
        // case): written this same way, the condition is served by them instead of reading the
        // table through.
        condizioni << QStringLiteral("COALESCE(%1, '') COLLATE NOCASE IN (%2)")
                          .arg(tipo, segnaposto.join(QStringLiteral(", ")));
    }
    if (!f.chiusi) {
        for (const auto &[campo, valore] : t.valoriFissi) {
            const QString c = db::Database::quoteIdentifier(campo);
            if (valore.typeId() == QMetaType::QString)
                condizioni << QStringLiteral("COALESCE(%1, '') COLLATE NOCASE = ?").arg(c);
            else
                condizioni << c + QStringLiteral(" = ?");
            params << valore;
        }
    }
    // A unary plus keeps the comparison as it is and takes the column off every index. Not for
    // the closed seasons' numbers: nearly all of them lie before the window, which their date
    // index finds empty at once where a read in number order would go through them all.
    const QString dataConfrontata = dateFiltrate && !f.chiusi ? QLatin1Char('+') + data : data;
    if (w.dal.isValid()) {
        condizioni << dataConfrontata + QStringLiteral(" >= ?");
        params << w.dal;
    }
    if (w.al.isValid()) {
        condizioni << dataConfrontata + QStringLiteral(" < ?");
        params << w.al;
    }
    for (QString c : altre)
        condizioni << c.replace(segnaNumero, numero).replace(segnaData, data);
    if (condizioni.isEmpty())
        return QStringLiteral(" FROM ") + tabella;
    return QStringLiteral(" FROM %1 WHERE %2")
        .arg(tabella, condizioni.join(QStringLiteral(" AND ")));
}

namespace {

QDate dataDa(const QVariant &v)
{
    // Dates are stored as ISO text, with or without the time.
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

Finestra finestraSerie(const Serie &serie, const Finestra &w)
{
    return serie.tutteLeDate ? Finestra{} : w;
}

int annoSerie(const Serie &serie, const QDate &inizio, const QDate &data)
{
    return serie.tutteLeDate ? 0 : annoNumerazione(inizio, data);
}

QString messaggioSerieEsaurita()
{
    return QStringLiteral("La numerazione dei documenti ha raggiunto il limite di %1: correggere "
                          "il numero dell'ultimo documento della serie.")
        .arg(NumeroMassimo);
}

namespace {

// The highest number the reads `parti` find (each a SELECT MAX of one table of the series), in
// one read joined by UNION ALL, one row each; 0 when none finds one.
qint64 massimoDelleParti(db::Database &db, const QStringList &parti, const QVariantList &params)
{
    qint64 n = 0;
    if (parti.isEmpty())
        return n;
    db::Statement st = db.query(parti.join(QStringLiteral(" UNION ALL ")), params);
    while (st.next()) {
        const QVariant v = st.value(0);
        if (!v.isNull())
            n = std::max(n, v.toLongLong());
    }
    return n;
}

} // namespace

qint64 massimo(db::Database &db, const Serie &serie, const Finestra &finestraAnno)
{
    return massimo(db, serie, fonti(db, serie), finestraAnno);
}

qint64 massimo(db::Database &db, const Serie &serie, const std::vector<Fonte> &sorgenti,
               const Finestra &finestraAnno)
{
    const Finestra w = finestraSerie(serie, finestraAnno);
    QVariantList params;
    QStringList parti;
    for (const Fonte &f : sorgenti) {
        QString numero, data;
        // Read backwards along each table's number index, stopping at the first row inside
        // the window: the window holds the table's highest numbers but for the few documents of
        // other years still in the archive. Led by the dates instead, the read would go through
        // every document of the window (a whole season's invoices of a kind in a table of
        // several kinds) for each number taken.
        const QString da = daDove(f, w, params, numero, data, {}, true);
        parti << QStringLiteral("SELECT MAX(%1)").arg(numero) + da;
    }
    return massimoDelleParti(db, parti, params) + 1;
}

qint64 massimoSotto(db::Database &db, const Serie &serie, const std::vector<Fonte> &sorgenti,
                    const Finestra &finestraAnno, qint32 limite)
{
    const Finestra w = finestraSerie(serie, finestraAnno);
    QVariantList params;
    QStringList parti;
    for (const Fonte &f : sorgenti) {
        QString numero, data;
        const QString da =
            daDove(f, w, params, numero, data, {QStringLiteral("%1 < ?").arg(segnaNumero)}, true);
        params << limite;
        parti << QStringLiteral("SELECT MAX(%1)").arg(numero) + da;
    }
    return massimoDelleParti(db, parti, params);
}

QDate ultimaData(db::Database &db, const Serie &serie, const Finestra &finestraAnno)
{
    return ultimaData(db, serie, fonti(db, serie), finestraAnno);
}

QDate ultimaData(db::Database &db, const Serie &serie, const std::vector<Fonte> &sorgenti,
                 const Finestra &finestraAnno)
{
    return LettureFinestra(serie, sorgenti, finestraAnno).ultimaData(db);
}

std::optional<DocumentoNumerato> ultimo(db::Database &db, const Serie &serie,
                                        const Finestra &finestraAnno)
{
    const QDate data = ultimaData(db, serie, finestraAnno);
    if (!data.isValid())
        return std::nullopt;
    const Finestra w = finestraSerie(serie, finestraAnno);
    std::optional<DocumentoNumerato> u;
    for (const Fonte &f : fonti(db, serie)) {
        QVariantList params;
        QString numero, campoData;
        // The day as a range of the date field besides its first ten characters: a date stored
        // with its time still starts with the day, so the range holds every row the day does,
        // and it lets the date index find the day's few rows where a read along the number index
        // would go back through every later number of the window's other days. The window's
        // own dates are kept off the index, so that the day, not the window, bounds the read.
        const QString da = daDove(f, w, params, numero, campoData,
                                  {QStringLiteral("%1 >= ?").arg(segnaData),
                                   QStringLiteral("%1 < ?").arg(segnaData),
                                   QStringLiteral("substr(%1, 1, 10) = ?").arg(segnaData)},
                                  true);
        params << data.toString(Qt::ISODate) << data.addDays(1).toString(Qt::ISODate)
               << data.toString(Qt::ISODate);
        const QVariant v = db.scalar(QStringLiteral("SELECT MAX(%1)").arg(numero) + da, params);
        if (!v.isNull() && (!u || v.toLongLong() > u->numero))
            u = DocumentoNumerato{f.tabella->tabella, f.tabella->descrizione,
                                  static_cast<qint32>(v.toLongLong()), data, f.chiusi};
    }
    return u;
}

std::optional<DocumentoNumerato> occupante(db::Database &db, const Serie &serie,
                                           const Finestra &finestraAnno, qint32 numero)
{
    return occupante(db, serie, fonti(db, serie), finestraAnno, numero);
}

std::optional<DocumentoNumerato> occupante(db::Database &db, const Serie &serie,
                                           const std::vector<Fonte> &sorgenti,
                                           const Finestra &finestraAnno, qint32 numero)
{
    return LettureFinestra(serie, sorgenti, finestraAnno).occupante(db, numero);
}

LettureFinestra::LettureFinestra(const Serie &serie, const std::vector<Fonte> &fonti,
                                 const Finestra &finestraAnno)
    : m_fonti(fonti)
{
    const Finestra w = finestraSerie(serie, finestraAnno);
    QStringList date;
    QStringList numeri;
    for (std::size_t i = 0; i < fonti.size(); ++i) {
        QString numero, data;
        const QString da = daDove(fonti[i], w, m_parametriUltima, numero, data);
        date << QStringLiteral("SELECT MAX(%1)").arg(data) + da;
        QString campoNumero, campoData;
        const QString daNumero = daDove(fonti[i], w, m_parametriOccupante, campoNumero, campoData,
                                        {QStringLiteral("%1 = ?").arg(segnaNumero)});
        m_postiNumero.push_back(m_parametriOccupante.size());
        m_parametriOccupante << QVariant();
        numeri << QStringLiteral("SELECT * FROM (SELECT %1, %2").arg(i).arg(campoData) + daNumero +
                      QStringLiteral(" LIMIT 1)");
    }
    // Every table of the series in one read: one row each, compared as dates.
    m_ultima = date.join(QStringLiteral(" UNION ALL "));
    // Every table of the series in one read, each by its number's index, in the series' order:
    // the engine runs the parts of a UNION ALL one after the other, so the first row comes from
    // the first table that holds the number, and the read stops there (no sort of the parts).
    m_occupante = numeri.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" LIMIT 1");
}

QDate LettureFinestra::ultimaData(db::Database &db) const
{
    QDate ultima;
    if (m_fonti.empty())
        return ultima;
    db::Statement st = db.query(m_ultima, m_parametriUltima);
    while (st.next()) {
        const QDate d = dataDa(st.value(0));
        if (d.isValid() && (!ultima.isValid() || d > ultima))
            ultima = d;
    }
    return ultima;
}

std::optional<DocumentoNumerato> LettureFinestra::occupante(db::Database &db, qint32 numero) const
{
    if (m_fonti.empty())
        return std::nullopt;
    QVariantList params = m_parametriOccupante;
    for (const qsizetype posto : m_postiNumero)
        params[posto] = numero;
    db::Statement st = db.query(m_occupante, params);
    if (!st.next())
        return std::nullopt;
    const Fonte &f = m_fonti[std::size_t(st.value(0).toLongLong())];
    return DocumentoNumerato{f.tabella->tabella, f.tabella->descrizione, numero,
                             dataDa(st.value(1)), f.chiusi};
}

} // namespace Progressivi::interno
