#include "trade/AcquistoOlioArchivi.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "movements/RigheScarico.h"
#include "trade/AcquistoOlio.h"

#include <QDate>
#include <QVariant>
#include <optional>

namespace AcquistoOlioArchivi {

namespace {

struct RicevutaArchivio
{
    qint64 id = 0;
    qint32 numero = 0;
    QDate data;
    qint64 produttore = 0;
    qint64 lotto = 0;
    double quantita = 0;
};

std::optional<RicevutaArchivio> leggiRicevutaArchivio(db::Database &db, qint64 id)
{
    auto st = db.query(QStringLiteral("SELECT ID, NRicevuta, Data, IDPRODUTTORE, IDMovimento, "
                                      "QUANTITA FROM RicevuteAcquistoOlio WHERE ID = ? "
                                      "ORDER BY rowid LIMIT 1"),
                       {id});
    if (!st.next())
        return std::nullopt;
    RicevutaArchivio r;
    r.id = st.value(0).toLongLong();
    r.numero = static_cast<qint32>(st.value(1).toLongLong());
    r.data = QDate::fromString(st.value(2).toString().left(10), Qt::ISODate);
    r.produttore = st.value(3).toLongLong();
    r.lotto = st.value(4).toLongLong();
    r.quantita = FUNZIONI::ValoreNumerico(st.value(5));
    return r;
}

QString documentoDi(db::Database &db, const RicevutaArchivio &r)
{
    auto st = db.query(QStringLiteral("SELECT d.NDOC, d.DATADOC FROM DocAcquisto_Allegato a "
                                      "JOIN DocAcquisto d ON d.ID = a.ID_DOC WHERE "
                                      "a.IDProduttore = ? AND a.NRicevuta = ? AND "
                                      "substr(a.DataRicevuta, 1, 10) = ? LIMIT 1"),
                       {r.produttore, r.numero, r.data.toString(Qt::ISODate)});
    if (!st.next())
        return {};
    return QStringLiteral("Ricevuta compresa nel documento N. %1 del %2: eliminare prima il "
                          "documento.")
        .arg(st.value(0).toLongLong())
        .arg(Formato::data(QDate::fromString(st.value(1).toString().left(10), Qt::ISODate)));
}

} // namespace

QString documentoCheLaComprende(db::Database &db, qint64 idRicevuta)
{
    const auto r = leggiRicevutaArchivio(db, idRicevuta);
    return r ? documentoDi(db, *r) : QString();
}

Esito eliminaRicevuta(db::Database &db, qint64 idRicevuta)
{
    Esito e;
    db::Transaction tx(db);
    const auto r = leggiRicevutaArchivio(db, idRicevuta);
    if (!r) {
        e.messaggio = QStringLiteral("La ricevuta non è più in archivio.");
        return e;
    }
    e.messaggio = documentoDi(db, *r);
    if (!e.messaggio.isEmpty())
        return e;
    const auto lotto = AcquistoOlio::leggiLotto(db, r->lotto);
    if (lotto && r->lotto != 0) {
        const double q = r->quantita;
        const double acquistato = Formato::arrotonda(lotto->olioAcquistato - q, 2);
        const double deposito = Formato::arrotonda(lotto->cDeposito + q, 2);
        db.execute(
            QStringLiteral("UPDATE Movimenti SET OlioAcquistato = ?, CDEPOSITO = ?, "
                           "CPROPRIO = ? + COALESCE(Molenda, 0), Stato = 'MOLITO', "
                           "\"Data Scarico\" = CASE WHEN ? = COALESCE(\"Kg Olio\", 0) THEN NULL "
                           "ELSE \"Data Scarico\" END, "
                           "NRicevutaAcquistoOlio = CASE WHEN NRicevutaAcquistoOlio = ? THEN NULL "
                           "ELSE NRicevutaAcquistoOlio END WHERE NMovimento = ?"),
            {acquistato, deposito, acquistato, deposito, QString::number(r->numero), r->lotto});
        if (const auto riga =
                RigheScarico::rigaAcquisto(db, r->lotto, AcquistoOlio::Ricevuta, r->id, r->numero))
            db.execute(QStringLiteral("DELETE FROM Movimenti_Scarico WHERE rowid = ?"),
                       {riga->rowid});
    }
    db.execute(QStringLiteral("DELETE FROM RicevuteAcquistoOlio WHERE ID = ?"), {r->id});
    Progressivi::libera(db, AcquistoOlio::serieRicevute(db), r->data, r->numero);
    tx.commit();
    e.ok = true;
    e.messaggio.clear();
    return e;
}

Esito modificaQuantita(db::Database &db, qint64 idRicevuta, const QString &risposta)
{
    Esito e;
    const double b = Formato::arrotonda(Formato::leggiNumeroIniziale(risposta), 0);
    db::Transaction tx(db);
    const auto r = leggiRicevutaArchivio(db, idRicevuta);
    if (!r) {
        e.messaggio = QStringLiteral("La ricevuta non è più in archivio.");
        return e;
    }
    const double a = Formato::arrotonda(r->quantita, 0);
    if (b <= 0 || b == a)
        return e;
    e.messaggio = documentoDi(db, *r);
    if (!e.messaggio.isEmpty())
        return e;
    const auto lotto = r->lotto != 0 ? AcquistoOlio::leggiLotto(db, r->lotto) : std::nullopt;
    if (!lotto) {
        e.messaggio = MessaggioLottoAssente;
        return e;
    }
    const double d = b - a;
    if (lotto->cDeposito < d) {
        e.messaggio = MessaggioDepositoInsufficiente;
        return e;
    }
    const double acquistato = Formato::arrotonda(lotto->olioAcquistato + d, 2);
    const double deposito = Formato::arrotonda(lotto->cDeposito - d, 2);
    db.execute(QStringLiteral("UPDATE Movimenti SET OlioAcquistato = ?, "
                              "CPROPRIO = ? + COALESCE(Molenda, 0), CDEPOSITO = ?, Stato = ? "
                              "WHERE NMovimento = ?"),
               {acquistato, acquistato, deposito,
                deposito == 0 ? QStringLiteral("SCARICATO") : QStringLiteral("MOLITO"), r->lotto});
    if (const auto riga =
            RigheScarico::rigaAcquisto(db, r->lotto, AcquistoOlio::Ricevuta, r->id, r->numero))
        db.execute(QStringLiteral("UPDATE Movimenti_Scarico SET Olio = ? WHERE rowid = ?"),
                   {b, riga->rowid});
    db.execute(QStringLiteral("UPDATE RicevuteAcquistoOlio SET QUANTITA = ? WHERE ID = ?"),
               {b, r->id});
    tx.commit();
    e.ok = true;
    e.messaggio.clear();
    return e;
}

} // namespace AcquistoOlioArchivi
