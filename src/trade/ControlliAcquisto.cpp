#include "trade/ControlliAcquisto.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Limiti.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"

namespace ControlliAcquisto {

std::optional<qint32> numeroDocumento(const QString &testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty() || t.size() > 10)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const qint64 n = t.toLongLong();
    if (n < 1 || n > Progressivi::NumeroMassimo)
        return std::nullopt;
    return static_cast<qint32>(n);
}

QString testoStampa(const QVariant &v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return {};
    return Formato::testoNumero(FUNZIONI::ValoreNumerico(v));
}

QDate giorno(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString controllaQuantita(double quantita, const Regole &r)
{
    if (!(quantita > 0))
        return r.quantitaNonValida;
    if (r.soggetto.isEmpty())
        return {};
    return Limiti::controllaKg(quantita, r.soggetto, r.merce, r.casellaQuantita);
}

QString controllaPrezzo(double prezzo, const Regole &r)
{
    if (!r.prezzoNegativo.isEmpty() && !(prezzo >= 0))
        return r.prezzoNegativo;
    return Limiti::controllaPrezzo(prezzo, r.casellaPrezzo);
}

QString controllaAliquota(double aliquota, const Regole &r)
{
    return Limiti::controllaAliquota(aliquota, r.casellaAliquota);
}

QString controllaValori(double quantita, double prezzo, double aliquota, const Regole &r)
{
    if (QString m = controllaQuantita(quantita, r); !m.isEmpty())
        return m;
    if (QString m = controllaPrezzo(prezzo, r); !m.isEmpty())
        return m;
    return controllaAliquota(aliquota, r);
}

bool confermaNumeroLibero(db::Database &db, const QString &sqlDate, const QVariantList &valori,
                          qint32 numero, const QDate &data, const QString &chi, Messaggi &messaggi)
{
    const QDate inizio = Progressivi::inizioNumerazione(db);
    const int anno = Progressivi::annoNumerazione(inizio, data);
    bool doppio = false;
    {
        auto st = db.query(sqlDate, valori);
        while (!doppio && st.next())
            doppio = Progressivi::annoNumerazione(inizio, giorno(st.value(0))) == anno;
    }
    if (!doppio)
        return true;
    return messaggi.domanda(
        QStringLiteral("Esiste già il documento N. %1 di questo %2 nell'anno %3: continuare?")
            .arg(numero)
            .arg(chi)
            .arg(anno),
        QStringLiteral("Torchivar"), Messaggi::Icona::Domanda, true);
}

const Progressivi::TabellaSerie &Numerazione::ricevute() const
{
    return Progressivi::tabellaFamiglia(Progressivi::Famiglia::RicevutaAcquisto, tabellaRicevute);
}

const Progressivi::TabellaSerie &Numerazione::autofatture() const
{
    return Progressivi::tabellaFamiglia(Progressivi::Famiglia::Autofattura, tabellaDocumenti);
}

Progressivi::Serie Numerazione::serieRicevute(db::Database &db) const
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::RicevutaAcquisto, ricevute());
}

Progressivi::Serie Numerazione::serieAutofatture(db::Database &db) const
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::Autofattura, autofatture());
}

std::optional<qint32> Numerazione::proponi(db::Database &db, const QString &tipo) const
{
    if (tipo == QLatin1String("RICEVUTA"))
        return Progressivi::proponi(db, Progressivi::Famiglia::RicevutaAcquisto, ricevute());
    if (tipo == QLatin1String("AUTOFATTURA"))
        return Progressivi::proponi(db, Progressivi::Famiglia::Autofattura, autofatture());
    return std::nullopt;
}

CorsaStampa::Inizio Numerazione::confermaNumero(db::Database &db, const QString &tipo,
                                                const QDate &data, qint32 numero,
                                                std::optional<qint32> proposto,
                                                Messaggi &messaggi) const
{
    const bool ricevuta = tipo == QLatin1String("RICEVUTA");
    if ((!ricevuta && tipo != QLatin1String("AUTOFATTURA")) || !data.isValid())
        return {};
    return CorsaStampa::confermaInizio(db, ricevuta ? serieRicevute(db) : serieAutofatture(db),
                                       data, numero, proposto && *proposto == numero, messaggi);
}

Progressivi::Esito Numerazione::memorizza(db::Database &db, const QString &tipo, const QDate &data,
                                          qint32 numero, std::optional<qint32> proposto,
                                          const std::function<void(qint32)> &scrivi) const
{
    const bool ricevuta = tipo == QLatin1String("RICEVUTA");
    if (!ricevuta && tipo != QLatin1String("AUTOFATTURA")) {
        scrivi(numero);
        Progressivi::Esito e;
        e.stato = Progressivi::Esito::Stato::Memorizzato;
        e.numero = numero;
        e.numeroRichiesto = numero;
        return e;
    }
    const Progressivi::Documento d{data, numero, proposto && *proposto == numero, false};
    return Progressivi::memorizza(db, ricevuta ? serieRicevute(db) : serieAutofatture(db), d,
                                  scrivi);
}

} // namespace ControlliAcquisto
