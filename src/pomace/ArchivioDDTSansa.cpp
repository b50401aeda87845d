#include "pomace/ArchivioDDTSansa.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"

#include <QStringList>
#include <cmath>

namespace ArchivioDDTSansa {

namespace {

QString condizione(Selezione selezione)
{
    return selezione == Selezione::Restituzione
               ? QStringLiteral("CausaleScarico = 'RP'")
               : QStringLiteral("CausaleScarico IN ('CS', 'CE', 'AU')");
}

// A box's number read to 3 decimals; no number counts 0.
double valore3(const QString &testo)
{
    return Formato::arrotonda(Formato::leggiNumero(testo).value_or(0), 3);
}

const QString Maschera = QStringLiteral("###,###,##0.00");

// A number from 0 typed in a box (empty passes); `intero` asks a whole one.
bool numeroDaZero(const QString &testo, bool intero)
{
    if (testo.trimmed().isEmpty())
        return true;
    const auto n = Formato::leggiNumero(testo);
    return n && *n >= 0 && (!intero || *n == std::floor(*n));
}

} // namespace

Apertura leggiArgomento(const QString &argomento)
{
    Apertura a;
    const QStringList parti = argomento.split(QLatin1Char(';'));
    if (parti.front().trimmed().compare(QLatin1String("RESTITUZIONE"), Qt::CaseInsensitive) == 0)
        a.selezione = Selezione::Restituzione;
    for (qsizetype i = 1; i < parti.size(); ++i) {
        const QString p = parti[i].trimmed();
        const qsizetype uguale = p.indexOf(QLatin1Char('='));
        if (uguale < 0)
            continue;
        const QString nome = p.left(uguale).trimmed().toUpper();
        const QString v = p.mid(uguale + 1).trimmed();
        if (nome == QLatin1String("NDDT")) {
            bool ok = false;
            const qint32 n = v.toInt(&ok);
            if (ok)
                a.numero = n;
        } else if (nome == QLatin1String("DATA")) {
            a.data = QDate::fromString(v, Qt::ISODate);
        }
    }
    return a;
}

QString argomento(Selezione selezione, qint32 numero, const QDate &data)
{
    return (selezione == Selezione::Restituzione ? QStringLiteral("RESTITUZIONE")
                                                 : QStringLiteral("SCARICO")) +
           QStringLiteral(";NDDT=%1;DATA=%2").arg(numero).arg(data.toString(Qt::ISODate));
}

bool inSelezione(Selezione selezione, const QString &causale)
{
    const DDTSansa::Causale *c = DDTSansa::causale(causale);
    return c && c->restituzione == (selezione == Selezione::Restituzione);
}

std::vector<qint64> elenco(db::Database &db, Selezione selezione)
{
    std::vector<qint64> righe;
    db::Statement st =
        db.query(QStringLiteral("SELECT rowid FROM DDTScaricoSansa WHERE ") +
                 condizione(selezione) + QStringLiteral(" ORDER BY Data, NDDT, rowid"));
    while (st.next())
        righe.push_back(st.value(0).toLongLong());
    return righe;
}

std::optional<qint64> perNumero(db::Database &db, Selezione selezione, qint64 numero,
                                const QDate &data)
{
    QString sql = QStringLiteral("SELECT rowid FROM DDTScaricoSansa WHERE ") +
                  condizione(selezione) + QStringLiteral(" AND NDDT = ?");
    QVariantList valori{numero};
    if (data.isValid()) {
        // A stored date may carry a time after it.
        sql += QStringLiteral(" AND substr(Data, 1, 10) = ?");
        valori.push_back(data.toString(Qt::ISODate));
    }
    db::Statement st =
        db.query(sql + QStringLiteral(" ORDER BY Data, NDDT, rowid LIMIT 1"), valori);
    if (!st.next())
        return std::nullopt;
    return st.value(0).toLongLong();
}

Importi importi(const QString &pesoRiscontrato, const QString &prezzo, const QVariant &aliquota)
{
    Importi r;
    // Each figure is computed from the one before as it is shown.
    const double imponibile =
        Formato::arrotondaComeFormato(valore3(pesoRiscontrato) * valore3(prezzo), 2);
    r.imponibile = Formato::numero(imponibile, Maschera);
    const QString testoAliquota = aliquota.isNull() ? QString() : aliquota.toString().trimmed();
    double iva = 0;
    if (!testoAliquota.isEmpty()) {
        iva = Formato::arrotondaComeFormato(
            imponibile * Formato::leggiNumero(testoAliquota).value_or(0) / 100, 2);
        r.iva = Formato::numero(iva, Maschera);
    }
    r.totale = Formato::numero(imponibile + iva, Maschera);
    return r;
}

Rifiuto controlla(const Correzione &c, const QString &campagna)
{
    DDTSansa::Documento d = c.documento;
    // The archive shows no time: the stored one stays as it is.
    d.ora = QStringLiteral("00:00");
    const QString messaggio = DDTSansa::Controllo(d, campagna);
    if (!messaggio.isEmpty()) {
        static const std::pair<const char *, const char *> campi[] = {
            {"N° DDT", "NDDT"},
            {"Data", "Data"},
            {"Causale specificata", "CausaleScarico"},
            {"destinatario", "IdSansificio"},
            {"destinazione", "DestinazioneMerci"},
            {"Descrizione", "Descrizione"},
            {"Unità di misura", "UM"},
            {"Quantità", "Quantita"},
            {"Causale del trasporto", "Causale"},
            {"addetto al trasporto", "AMezzo"}};
        for (const auto &[testo, campo] : campi)
            if (messaggio.contains(QString::fromUtf8(testo)))
                return {messaggio, QString::fromLatin1(campo)};
        return {messaggio, {}};
    }
    if (!numeroDaZero(c.bolletta, true))
        return {QStringLiteral("Indicare come N.Bolla Peso Riscontrato un numero intero da 0 in "
                               "su."),
                QStringLiteral("NBolletta")};
    if (!numeroDaZero(c.accertata, false))
        return {QStringLiteral("Indicare come Peso Riscontrato un numero da 0 in su."),
                QStringLiteral("QuantitaAccertata")};
    if (!numeroDaZero(c.prezzo, false))
        return {QStringLiteral("Indicare come Prezzo Un. un numero da 0 in su."),
                QStringLiteral("PrezzoUnitario")};
    return {};
}

Progressivi::Esito registraCorrezione(db::Database &db, const Numerazione &prima,
                                      const Numerazione &dopo,
                                      const std::function<void(qint32)> &scrivi,
                                      const std::optional<Progressivi::VuotiSerie> &vuotoAmmesso)
{
    Progressivi::Correzione c{prima.data, prima.numero, dopo.data, dopo.numero, vuotoAmmesso};
    // A reason of the other series moves the document there: its number is freed in the old one.
    c.seriePrecedente = DDTSansa::serie(db, prima.causale);
    return Progressivi::correggi(db, DDTSansa::serie(db, dopo.causale), c, scrivi);
}

bool elimina(db::Database &db, qint64 rowid)
{
    db::Transaction tx(db);
    QString causale;
    QDate data;
    qint64 numero = 0;
    {
        db::Statement st = db.query(QStringLiteral("SELECT CausaleScarico, Data, NDDT FROM "
                                                   "DDTScaricoSansa WHERE rowid = ?"),
                                    {rowid});
        if (!st.next())
            return false;
        causale = st.value(0).toString();
        data = QDate::fromString(st.value(1).toString().left(10), Qt::ISODate);
        numero = st.value(2).toLongLong();
    }
    db.execute(QStringLiteral("DELETE FROM DDTScaricoSansa WHERE rowid = ?"), {rowid});
    // The lots whose pomace it returned no longer name it and hold their pomace at the mill
    // again ("Sansa Ritirata" back to "NO"), so that another document (a new return, a
    // self-invoice) can take it: its number is free for the next return document, another
    // producer's. A lot keeps the number and its mark while a return document of that number
    // to its own producer is still stored (one of another numbering year).
    if (causale == QLatin1String("RP") && numero > 0)
        db.execute(QStringLiteral("UPDATE Movimenti SET NDDTRITIROSANSA = NULL, "
                                  "\"Sansa Ritirata\" = 'NO' WHERE "
                                  "NDDTRITIROSANSA = ? AND NOT EXISTS (SELECT 1 FROM "
                                  "DDTScaricoSansa d WHERE d.CausaleScarico = 'RP' AND d.NDDT = "
                                  "Movimenti.NDDTRITIROSANSA AND d.IdSansificio = "
                                  "Movimenti.ClienteID)"),
                   {numero});
    if (numero > 0 && data.isValid())
        Progressivi::libera(db, DDTSansa::serie(db, causale), data, static_cast<qint32>(numero));
    tx.commit();
    return true;
}

} // namespace ArchivioDDTSansa
