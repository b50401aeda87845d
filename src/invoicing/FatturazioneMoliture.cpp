#include "invoicing/FatturazioneMoliture.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "invoicing/LettureFattura.h"

#include <QStringList>
#include <algorithm>
#include <map>
#include <tuple>

namespace FatturazioneMoliture {

using FatturaMolitura::Fattura;
using FatturaMolitura::Lotto;

namespace {

// The key of a group: producer, olive kind, cold milling, province, supplier (the last two
// empty unless the run splits by them).
using Chiave = std::tuple<qint64, int, bool, QString, QString>;

struct Letto
{
    Lotto lotto;
    std::optional<FatturaMolitura::Produttore> produttore;
    std::optional<FatturaMolitura::Fornitore> fornitore;
};

QString codiceFornitore(const QString &codice)
{
    const QString c = codice.trimmed();
    return c.isEmpty() ? QStringLiteral("0") : c;
}

std::vector<Letto> leggiLotti(db::Database &db, const Richiesta &r)
{
    QString sql =
        LettureFattura::selezioneLotti() +
        QStringLiteral(" WHERE UPPER(m.\"Stato\") IN ('SCARICATO', 'MOLITO')"
                       " AND UPPER(m.\"Pagamento\") IN ('DENARO', 'NATURA')"
                       " AND m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?"
                       " AND COALESCE(TRIM(m.\"FATTURAMOLITURA\"), '') IN ('', '0', 'NO')");
    QVariantList params{r.dal, r.al.addDays(1)};
    switch (r.scelta.tipoMoliture) {
    case 1:
        sql += QStringLiteral(" AND COALESCE(m.\"MolituraFreddo\", 0) = 0 AND "
                              "COALESCE(m.\"PSF\", 0) <> 0");
        break;
    case 2:
        sql += QStringLiteral(" AND COALESCE(m.\"MolituraFreddo\", 0) <> 0 AND "
                              "COALESCE(m.\"PSF\", 0) = 0");
        break;
    default:
        sql += QStringLiteral(" AND COALESCE(m.\"MolituraFreddo\", 0) = 0 AND "
                              "COALESCE(m.\"PSF\", 0) = 0");
        break;
    }
    if (r.produttore) {
        sql += QStringLiteral(" AND m.\"ClienteID\" <> 0 AND m.\"ClienteID\" = ?");
        params << *r.produttore;
    }
    sql += QStringLiteral(" ORDER BY m.\"ClienteID\", m.\"NMovimento\"");
    std::vector<Letto> lotti;
    db::Statement st = db.query(sql, params);
    while (st.next())
        lotti.push_back({LettureFattura::lotto(st), LettureFattura::produttore(st),
                         LettureFattura::fornitore(st)});
    return lotti;
}

} // namespace

FatturaMolitura::Impostazioni impostazioni(const ContestoParametri &p)
{
    using FUNZIONI::ValoreNumerico;
    FatturaMolitura::Impostazioni i = LettureFattura::impostazioni(p);
    // The batch takes the rates as whole numbers.
    for (double *a : {&i.ivaOlive, &i.ivaOlio, &i.ivaSansaNormale, &i.ivaSansaRidotta})
        *a = Formato::arrotonda(*a, 0);
    i.ivaOlive = Formato::arrotonda(ValoreNumerico(p.valore(QStringLiteral("Iva Normale"))), 0);
    return i;
}

Progressivi::Serie serie(db::Database &db)
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::Fattura,
                                       QStringLiteral("FattureMolitura"));
}

qint32 proponiNumero(db::Database &db)
{
    return Progressivi::proponi(db, Progressivi::Famiglia::Fattura,
                                Progressivi::tabellaFamiglia(Progressivi::Famiglia::Fattura,
                                                             QStringLiteral("FattureMolitura")));
}

QString controllaNumerazione(db::Database &db, const QDate &dataFattura, qint32 primo,
                             std::size_t quante)
{
    // The whole run must hold numbers a document can have before anything else is looked at.
    if (const QString fuori = Progressivi::controllaIntervallo(primo, qint64(quante));
        !fuori.isEmpty())
        return fuori;
    const Progressivi::Serie s = serie(db);
    if (auto u = Progressivi::ultimoDocumento(db, s, dataFattura); u && dataFattura < u->data)
        return QStringLiteral("La data fattura non può essere anteriore al %1: la fattura "
                              "n. %2 (%3) è del %1.")
            .arg(Formato::data(u->data))
            .arg(u->numero)
            .arg(u->descrizione);
    // No document of the numbering year holds a number above the series' highest since the
    // year's start: only the run's numbers up to it need looking up, one by one.
    const QDate inizio = Progressivi::inizioNumerazione(db);
    const QDate dal =
        std::min(inizio, QDate(Progressivi::annoNumerazione(inizio, dataFattura), 1, 1));
    const qint64 ultimoUsato = qint64(Progressivi::prossimoNumero(db, s, dal)) - 1;
    const qint64 fine = std::min<qint64>(qint64(primo) + qint64(quante) - 1, ultimoUsato);
    for (qint64 k = primo; k <= fine; ++k) {
        const qint32 n = static_cast<qint32>(k);
        if (auto chi = Progressivi::documentoConNumero(db, s, dataFattura, n))
            return QStringLiteral("Il numero %1 è già usato dal documento del %2 (%3): indicare "
                                  "un altro inizio numerazione.")
                .arg(n)
                .arg(Formato::data(chi->data), chi->descrizione);
    }
    return {};
}

Preparazione prepara(db::Database &db, const Richiesta &r)
{
    Preparazione p;
    const std::vector<Letto> letti = leggiLotti(db, r);
    std::map<Chiave, std::vector<const Letto *>> gruppi;
    std::map<qint64, std::vector<Lotto>> perProduttore;
    for (const Letto &l : letti) {
        const Lotto &x = l.lotto;
        gruppi[{x.clienteId, x.tipoOlive, x.molituraFreddo, r.perProvincia ? x.prov : QString(),
                r.perFornitore ? codiceFornitore(x.codVenditore) : QString()}]
            .push_back(&l);
        perProduttore[x.clienteId].push_back(x);
    }
    p.gruppi = static_cast<int>(gruppi.size());
    p.frantoio = LettureFattura::frantoio(db);
    p.serie = r.prezzi.serie;
    // Counted wide: a run past the last number is refused by controllaNumerazione before it
    // prints, never wrapped round to negative numbers here.
    qint64 n = r.primoNumero;
    std::map<qint64, std::vector<qint64>> senza;
    for (const auto &[chiave, lotti] : gruppi) {
        std::vector<qint64> numeri;
        std::vector<Lotto> covered;
        for (const Letto *l : lotti) {
            numeri.push_back(l->lotto.nMovimento);
            covered.push_back(l->lotto);
        }
        const Letto &primo = *lotti.front();
        if (!primo.produttore) {
            auto &v = senza[std::get<0>(chiave)];
            v.insert(v.end(), numeri.begin(), numeri.end());
            continue;
        }
        const QString descrittiva = FatturaMolitura::rigaDescrittiva(
            r.perProvincia, r.perFornitore, primo.lotto.prov,
            codiceFornitore(primo.lotto.codVenditore), primo.fornitore);
        Fattura f = FatturaMolitura::componiLotti(*primo.produttore, covered,
                                                  perProduttore[std::get<0>(chiave)], r.prezzi,
                                                  r.scelta, descrittiva,
                                                  static_cast<qint32>(std::min(
                                                      n, Progressivi::NumeroMassimo)),
                                                  r.dataFattura);
        if (!f.prezzata()) {
            auto &v = senza[std::get<0>(chiave)];
            v.insert(v.end(), numeri.begin(), numeri.end());
            continue;
        }
        p.fatture.push_back({std::move(f), *primo.produttore, std::move(numeri)});
        ++n;
    }
    for (auto &[codice, lotti] : senza)
        p.senzaFattura.emplace_back(codice, std::move(lotti));
    return p;
}

DocumentoStampa Preparazione::documento(std::size_t i) const
{
    const FatturaPronta &f = fatture.at(i);
    return FatturaMolitura::documento(f.fattura, frantoio, f.produttore, serie);
}

Esito memorizza(db::Database &db, const Preparazione &p)
{
    Esito e;
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    std::vector<Progressivi::Documento> documenti;
    for (const FatturaPronta &f : p.fatture)
        documenti.push_back({f.fattura.data, f.fattura.numero, true, true});
    auto ammesso = [&](std::size_t i) -> QString {
        const FatturaPronta &f = p.fatture[i];
        for (qint64 lotto : f.lotti) {
            const QVariant stato =
                db.scalar(QStringLiteral("SELECT COALESCE(TRIM(\"FATTURAMOLITURA\"), '') FROM "
                                         "\"Movimenti\" WHERE \"NMovimento\" = ?"),
                          {lotto});
            const QString s = stato.toString().toUpper();
            if (stato.isNull() ||
                !(s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("NO")))
                return QStringLiteral("il lotto %1 è stato fatturato o eliminato nel frattempo: "
                                      "la fattura non è stata salvata.")
                    .arg(lotto);
        }
        return {};
    };
    auto scrivi = [&](std::size_t i, qint32 numero) {
        Fattura f = p.fatture[i].fattura;
        f.numero = numero;
        const qint64 id = FatturaMolitura::nuovoId(db);
        FatturaMolitura::scrivi(tx, f, id);
        for (qint64 lotto : p.fatture[i].lotti)
            db.execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'SI', "
                                      "\"IDFatturaMolitura\" = ? WHERE \"NMovimento\" = ?"),
                       {id, lotto});
        e.memorizzate.push_back(numero);
    };
    e.esiti = Progressivi::memorizzaLotto(db, serie(db), documenti, ammesso, scrivi);
    tx.commit();

    e.nonMemorizzate = Progressivi::rapportoNonMemorizzati(e.esiti);
    std::map<qint64, std::vector<qint64>> restano;
    for (const auto &[codice, lotti] : p.senzaFattura)
        restano[codice] = lotti;
    for (std::size_t i = 0; i < e.esiti.size(); ++i) {
        if (e.esiti[i].memorizzato())
            continue;
        auto &v = restano[p.fatture[i].fattura.produttoreId];
        v.insert(v.end(), p.fatture[i].lotti.begin(), p.fatture[i].lotti.end());
    }
    for (auto &[codice, lotti] : restano) {
        std::sort(lotti.begin(), lotti.end());
        e.lottiDaFatturare.emplace_back(codice, lotti);
    }
    return e;
}

QString Esito::rapporto() const
{
    QStringList righe;
    if (!nonMemorizzate.isEmpty())
        righe << QStringLiteral("Fatture stampate e non salvate:") << nonMemorizzate;
    if (!lottiDaFatturare.empty()) {
        righe << QStringLiteral("Lotti rimasti da fatturare:");
        for (const auto &[codice, lotti] : lottiDaFatturare) {
            QStringList n;
            for (qint64 l : lotti)
                n << QString::number(l);
            righe << QStringLiteral("Produttore %1: lotti %2")
                         .arg(codice)
                         .arg(n.join(QStringLiteral(", ")));
        }
    }
    return righe.join(QLatin1Char('\n'));
}

} // namespace FatturazioneMoliture
