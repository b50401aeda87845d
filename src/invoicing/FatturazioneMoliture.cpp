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

// A lot of the run with its producer and supplier, each read once per run and shared by the
// lots that name them (nullptr: not in the registry).
struct Letto
{
    Lotto lotto;
    const FatturaMolitura::Produttore *produttore = nullptr;
    const FatturaMolitura::Fornitore *fornitore = nullptr;
};

struct LettiPeriodo
{
    std::vector<Letto> lotti; // by producer, then lot number
    std::map<qint64, std::optional<FatturaMolitura::Produttore>> produttori;
    std::map<QString, std::optional<FatturaMolitura::Fornitore>> fornitori;
};

QString codiceFornitore(const QString &codice)
{
    const QString c = codice.trimmed();
    return c.isEmpty() ? QStringLiteral("0") : c;
}

LettiPeriodo leggiLotti(db::Database &db, const Richiesta &r)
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
    // "+" keeps the producer index from serving the order: the period's lots are found through
    // the milling-date index and sorted, instead of walking every lot of the season by producer.
    sql += QStringLiteral(" ORDER BY +m.\"ClienteID\", m.\"NMovimento\"");
    LettiPeriodo letti;
    db::Statement st = db.query(sql, params);
    while (st.next()) {
        Letto l{LettureFattura::lotto(st)};
        auto p = letti.produttori.find(l.lotto.clienteId);
        if (p == letti.produttori.end())
            p = letti.produttori.emplace(l.lotto.clienteId, LettureFattura::produttore(st)).first;
        if (p->second)
            l.produttore = &*p->second;
        auto f = letti.fornitori.find(l.lotto.codVenditore);
        if (f == letti.fornitori.end())
            f = letti.fornitori.emplace(l.lotto.codVenditore, LettureFattura::fornitore(st)).first;
        if (f->second)
            l.fornitore = &*f->second;
        letti.lotti.push_back(std::move(l));
    }
    return letti;
}

} // namespace

FatturaMolitura::Impostazioni impostazioni(const ContestoParametri &p)
{
    FatturaMolitura::Impostazioni i = LettureFattura::impostazioni(p);
    // The batch charges the olives at the milling rate, and takes the rates as whole numbers.
    i.ivaOlive = LettureFattura::aliquota(p, QStringLiteral("Iva Normale"));
    for (FatturaMolitura::Aliquota *a :
         {&i.ivaOlive, &i.ivaOlio, &i.ivaSansaNormale, &i.ivaSansaRidotta})
        if (*a)
            *a = Formato::arrotonda(**a, 0);
    return i;
}

QString controllaAliquote(const Preparazione &p)
{
    using FatturaMolitura::VoceIva;
    std::vector<VoceIva> mancanti;
    for (const FatturaPronta &f : p.fatture)
        for (VoceIva v : f.fattura.aliquoteMancanti())
            if (std::find(mancanti.begin(), mancanti.end(), v) == mancanti.end())
                mancanti.push_back(v);
    if (mancanti.empty())
        return {};
    std::sort(mancanti.begin(), mancanti.end());
    // The labels of the boxes on the settings' "Aliquote IVA" tab.
    auto etichetta = [](VoceIva v) {
        switch (v) {
        case VoceIva::Olive:
            return QStringLiteral("\"IVA MOLITURA\"");
        case VoceIva::Olio:
            return QStringLiteral("\"IVA OLIO\"");
        case VoceIva::SansaNormale:
            return QStringLiteral("\"IVA SANSA FATTURA\"");
        case VoceIva::SansaRidotta:
            return QStringLiteral("\"IVA SANSA AUTOFATTURA\"");
        }
        return QString();
    };
    QStringList nomi;
    for (VoceIva v : mancanti)
        nomi << etichetta(v);
    const QString ultimo = nomi.takeLast();
    const QString elenco =
        nomi.isEmpty() ? ultimo : nomi.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
    return (mancanti.size() == 1
                ? QStringLiteral("Manca l'aliquota IVA %1 delle fatture di molitura: indicarla "
                                 "nella scheda \"Aliquote IVA\" dei Parametri di base prima di "
                                 "stampare le fatture.")
                : QStringLiteral("Mancano le aliquote IVA %1 delle fatture di molitura: "
                                 "indicarle nella scheda \"Aliquote IVA\" dei Parametri di base "
                                 "prima di stampare le fatture."))
        .arg(elenco);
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
    return controllaNumerazione(db, serie(db), dataFattura, primo, quante);
}

QString controllaNumerazione(db::Database &db, const Progressivi::Serie &s,
                             const QDate &dataFattura, qint32 primo, std::size_t quante)
{
    // The whole run must hold numbers a document can have before anything else is looked at.
    if (const QString fuori = Progressivi::controllaIntervallo(primo, qint64(quante));
        !fuori.isEmpty())
        return fuori;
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
    const LettiPeriodo letti = leggiLotti(db, r);
    std::map<Chiave, std::vector<const Letto *>> gruppi;
    std::map<qint64, std::vector<Lotto>> perProduttore;
    for (const Letto &l : letti.lotti) {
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
        numeri.reserve(lotti.size());
        covered.reserve(lotti.size());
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
        const std::optional<FatturaMolitura::Fornitore> fornitore =
            primo.fornitore ? std::optional(*primo.fornitore) : std::nullopt;
        const QString descrittiva =
            FatturaMolitura::rigaDescrittiva(r.perProvincia, r.perFornitore, primo.lotto.prov,
                                             codiceFornitore(primo.lotto.codVenditore), fornitore);
        Fattura f = FatturaMolitura::componiLotti(
            *primo.produttore, covered, perProduttore[std::get<0>(chiave)], r.prezzi, r.scelta,
            descrittiva, static_cast<qint32>(std::min(n, Progressivi::NumeroMassimo)),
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
    // Whether a lot is still in the archive and not invoiced, as stored now.
    auto daFatturare = [&db](qint64 lotto) {
        const QVariant stato =
            db.scalar(QStringLiteral("SELECT COALESCE(TRIM(\"FATTURAMOLITURA\"), '') FROM "
                                     "\"Movimenti\" WHERE \"NMovimento\" = ?"),
                      {lotto});
        const QString s = stato.toString().toUpper();
        return !stato.isNull() &&
               (s.isEmpty() || s == QLatin1String("0") || s == QLatin1String("NO"));
    };
    auto ammesso = [&](std::size_t i) -> QString {
        for (qint64 lotto : p.fatture[i].lotti)
            if (!daFatturare(lotto))
                return QStringLiteral("il lotto %1 è stato fatturato o eliminato nel frattempo: "
                                      "la fattura non è stata salvata.")
                    .arg(lotto);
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

    // The lots left are those of the groups without invoice and of the invoices not stored,
    // read again here: another workstation may have invoiced or deleted some of them since the
    // run read them, and the report names only those still to invoice.
    std::map<qint64, std::vector<qint64>> restano;
    auto resta = [&](qint64 produttore, const std::vector<qint64> &lotti) {
        for (qint64 lotto : lotti)
            if (daFatturare(lotto))
                restano[produttore].push_back(lotto);
    };
    for (const auto &[codice, lotti] : p.senzaFattura)
        resta(codice, lotti);
    for (std::size_t i = 0; i < e.esiti.size(); ++i)
        if (!e.esiti[i].memorizzato())
            resta(p.fatture[i].fattura.produttoreId, p.fatture[i].lotti);
    tx.commit();

    e.nonMemorizzate = Progressivi::rapportoNonMemorizzati(e.esiti);
    for (auto &[codice, lotti] : restano) {
        std::sort(lotti.begin(), lotti.end());
        lotti.erase(std::unique(lotti.begin(), lotti.end()), lotti.end());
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
