#include "invoicing/FatturazioneMoliture.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/ValoreColonna.h"
#include "foundation/numbering/RitiroNumeri.h"
#include "invoicing/CompensoMolitura.h"
#include "invoicing/LettureFattura.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <tuple>

namespace FatturazioneMoliture {

using FatturaMolitura::Fattura;
using FatturaMolitura::Lotto;

namespace {

// The producers and suppliers the period's lots name, each read once per run, by code; of two
// registry rows with one code, the first entered (the row LettureFattura::produttore reads for
// the archive and the per-lot invoice), so that a lot is never counted twice.
struct Anagrafiche
{
    std::vector<std::pair<qint64, FatturaMolitura::Produttore>> produttori;
    std::vector<std::pair<qint64, FatturaMolitura::Fornitore>> fornitori;
};

// The lots of one producer, in lot-number order, with each lot's supplier code as the registry
// holds it and its reference document (the lots themselves carry none: the references are
// written from these).
struct LottiProduttore
{
    std::vector<Lotto> lotti;
    std::vector<std::optional<qint64>> fornitori;
    std::vector<FatturaMolitura::RiferimentoLotto> riferimenti;
};

// The words the month's lots hold (payment, pomace, province, supplier code), each kept once
// for the run and named by its place: a lot holds places, not texts. Place 0 is the empty word.
class Parole
{
public:
    quint32 posto(const QString &parola)
    {
        if (parola.isEmpty())
            return 0;
        if (const auto i = m_posti.constFind(parola); i != m_posti.constEnd())
            return *i;
        const auto n = quint32(m_parole.size());
        m_parole.push_back(parola);
        m_posti.insert(parola, n);
        return n;
    }
    const QString &parola(quint32 posto) const { return m_parole[posto]; }

private:
    std::vector<QString> m_parole{QString()};
    QHash<QString, quint32> m_posti;
};

// A lot as the run holds it from its read to its producer's turn: its numbers and flags, its
// words as places among the run's words, its reference document's number as a stretch of the
// run's one text of them. A month's lots then hold no text of their own and take less than half
// the room of the lots they become.
struct LottoMese
{
    qint64 nMovimento = 0, clienteId = 0;
    double kgOlive = 0, kgOlio = 0, molenda = 0, sansa = 0;
    std::optional<qint64> fornitore;
    QDate dataRiferimento;
    qsizetype inizioRiferimento = 0;
    qint32 lunghezzaRiferimento = 0;
    qint32 tipoOlive = 0;
    quint32 pagamento = 0, sansaRitirata = 0, prov = 0, codVenditore = 0;
    bool molituraFreddo = false, psf = false;
};

QString codiceFornitore(const QString &codice)
{
    const QString c = codice.trimmed();
    return c.isEmpty() ? QStringLiteral("0") : c;
}

template<typename Elenco>
auto *cerca(Elenco &v, qint64 codice)
{
    auto i = std::lower_bound(v.begin(), v.end(), codice,
                              [](const auto &e, qint64 c) { return e.first < c; });
    return i != v.end() && i->first == codice ? &i->second : nullptr;
}

// The place of `codice` in `v` (in code order), nothing when missing.
template<typename Elenco>
std::optional<std::size_t> postoDi(const Elenco &v, qint64 codice)
{
    auto i = std::lower_bound(v.begin(), v.end(), codice,
                              [](const auto &e, qint64 c) { return e.first < c; });
    if (i == v.end() || i->first != codice)
        return std::nullopt;
    return std::size_t(i - v.begin());
}

// The registry rows read in code order, then in the order they were entered: the first of each
// code is kept, so that two rows with one code never count a lot twice.
template<typename T, typename Leggi>
std::vector<std::pair<qint64, T>> perCodice(db::Statement st, Leggi leggi)
{
    std::vector<std::pair<qint64, T>> v;
    while (st.next()) {
        const qint64 codice = st.value(0).toLongLong();
        if (!v.empty() && v.back().first == codice)
            continue;
        v.emplace_back(codice, leggi(st));
    }
    return v;
}

// The period (and the producer) alone, which selects the suppliers the lots name too.
Selezione periodo(const Richiesta &r)
{
    Selezione s{QStringLiteral(" m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?"),
                {r.dal, r.al.addDays(1)}};
    if (r.produttore) {
        s.sql += QStringLiteral(" AND m.\"ClienteID\" <> 0 AND m.\"ClienteID\" = ?");
        s.parametri << *r.produttore;
    }
    return s;
}

// Only the fields the run's choices use: the province and the supplier split the groups and
// name them, the intake notes or the withdrawal documents are the references.
LettureFattura::CampiFacoltativi campiLetti(const Richiesta &r)
{
    LettureFattura::CampiFacoltativi campi;
    campi.prov = r.perProvincia;
    campi.fornitore = r.perFornitore;
    campi.dataMolitura = false;
    campi.bolla = r.scelta.riferimenti == 1;
    campi.ddt = r.scelta.riferimenti == 0;
    return campi;
}

} // namespace

Selezione selezioneLotti(const Richiesta &r, bool senzaARicevuta)
{
    // Lots on their own, no join: a join per lot would read a registry row per lot, and one
    // per row of a code the registry holds twice.
    // The kind of milling as a cold milling and a pressed-pomace flag, each compared as a whole
    // expression with its value: IX_Movimenti_MolitureDaFatturare leads with these two, so the
    // kind's days are sought, never walked past.
    bool freddo = false, psf = false;
    switch (r.scelta.tipoMoliture) {
    case 1:
        psf = true;
        break;
    case 2:
        freddo = true;
        break;
    default:
        break;
    }
    const Selezione p = periodo(r);
    // One lot, one fee: a lot a fiscal receipt charged, and every lot of a producer paid by
    // receipt, are the receipts' to charge. The lot's own conditions are those that
    // IX_Movimenti_MolitureDaFatturare holds its lots by, so that the month's lots to charge are
    // read from it alone; the producers paid by receipt from IX_Produttori_ARicevuta.
    Selezione s;
    s.sql = QStringLiteral("SELECT ") + LettureFattura::campiLotto(campiLetti(r)) +
            (r.perFornitore
                 ? QStringLiteral(", CAST(NULLIF(TRIM(m.\"CodVenditoreOlive\"), '') AS INTEGER)")
                 : QStringLiteral(", NULL")) +
            QStringLiteral(" FROM \"Movimenti\" m WHERE (COALESCE(m.\"MolituraFreddo\", 0) <> 0) = "
                           "? AND (COALESCE(m.\"PSF\", 0) <> 0) = ? AND") +
            p.sql +
            // Either word in any case: compared without case, which folds the letters UPPER
            // folds, with no new text per lot.
            QStringLiteral(" AND m.\"Stato\" COLLATE NOCASE IN ('SCARICATO', 'MOLITO')"
                           " AND m.\"Pagamento\" COLLATE NOCASE IN ('DENARO', 'NATURA')"
                           " AND ") +
            CompensoMolitura::senzaFattura(QStringLiteral("m")) + QStringLiteral(" AND ") +
            CompensoMolitura::senzaRicevuta(QStringLiteral("m"));
    if (senzaARicevuta)
        s.sql += QStringLiteral(" AND m.\"ClienteID\" NOT IN (SELECT p.\"Codice\" FROM "
                                "\"Produttori\" p WHERE ") +
                 CompensoMolitura::aRicevuta(QStringLiteral("p")) + QStringLiteral(")");
    s.parametri = QVariantList{int(freddo), int(psf)} + p.parametri;
    return s;
}

std::optional<ProduttoriARicevuta> ProduttoriARicevuta::leggi(db::Database &db)
{
    ProduttoriARicevuta a;
    db::Statement st = db.query(QStringLiteral("SELECT p.\"Codice\" FROM \"Produttori\" p WHERE ") +
                                CompensoMolitura::aRicevuta(QStringLiteral("p")));
    while (st.next()) {
        const std::optional<qint64> codice = st.intero(0);
        if (!codice)
            return std::nullopt;
        a.m_codici.push_back(*codice);
    }
    std::sort(a.m_codici.begin(), a.m_codici.end());
    return a;
}

bool ProduttoriARicevuta::escluso(const db::ValoreColonna &cliente) const
{
    // "x NOT IN (codes)": true for any x when there are none; otherwise Null for a Null x, false
    // for a code among them, true for any other value.
    if (m_codici.empty())
        return false;
    using Tipo = db::ValoreColonna::Tipo;
    switch (cliente.tipo) {
    case Tipo::Nullo:
        return true;
    case Tipo::Intero:
        return std::binary_search(m_codici.begin(), m_codici.end(), cliente.intero);
    case Tipo::Reale:
        // A whole real equals the whole number it holds.
        return cliente.reale == std::trunc(cliente.reale) && std::abs(cliente.reale) < 9.0e18 &&
               std::binary_search(m_codici.begin(), m_codici.end(), qint64(cliente.reale));
    case Tipo::Testo:
    case Tipo::Blob:
        break;
    }
    // A text or a blob never equals a number.
    return false;
}

namespace {

// Reads the period's lots (a large registry read meanwhile on a connection of its own), then the
// producers and suppliers they name, handing `produttore` the lots of each producer in turn
// (producers in code order, each one's lots in lot-number order).
template<typename PerProduttore>
void leggiLotti(db::Database &db, const Richiesta &r, Anagrafiche &anagrafiche,
                PerProduttore produttore)
{
    // The lots come in milling-date order, as the index holds them, and are put in producer and
    // lot-number order here: a sort of the month's lots by the engine, wide as they are, would
    // spill to a temporary file.
    constexpr int colonnaFornitore = 18;
    // Held in blocks rather than one array: the month's lots, counted only as they are read,
    // would be moved to fresh memory, page by page, at each growth of an array. Blocks of many
    // lots each, not a double-ended queue's few to a block: one allocation per thousand lots.
    constexpr std::size_t PerBlocco = 1024;
    std::vector<std::vector<LottoMese>> mese;
    auto lottoLetto = [&mese](std::size_t i) -> const LottoMese & {
        return mese[i / PerBlocco][i % PerBlocco];
    };
    Parole parole;
    // The reference documents' numbers of the month's lots, one after the other.
    QString numeriRiferimento;
    // Each lot's place among those read, behind its producer and lot number: the sort moves
    // these keys, not the lots.
    struct Posto
    {
        qint64 produttore, lotto;
        std::size_t indice;
    };
    std::vector<Posto> ordine;
    // The registry is read beside the lots, on a connection of its own.
    LettureFattura::RegistroInAnticipo registro(db);
    {
        // The producers paid by receipt told here, lot by lot, from a list read once: the
        // statement would look every lot up in a table of them.
        const std::optional<ProduttoriARicevuta> aRicevuta = ProduttoriARicevuta::leggi(db);
        const Selezione s = selezioneLotti(r, !aRicevuta);
        const LettureFattura::CampiFacoltativi campi = campiLetti(r);
        const bool perDdt = r.scelta.riferimenti == 0;
        db::Statement st = db.query(s.sql, s.parametri);
        db::ValoreColonna cliente;
        while (st.next()) {
            if (aRicevuta) {
                db::leggiColonne(st, &cliente, 1, 1);
                if (aRicevuta->escluso(cliente))
                    continue;
            }
            if (mese.empty() || mese.back().size() == PerBlocco)
                mese.emplace_back().reserve(PerBlocco);
            // Read as every reader of a lot reads it, then kept in short.
            const Lotto l = LettureFattura::lotto(st, campi);
            LottoMese &m = mese.back().emplace_back();
            m.nMovimento = l.nMovimento;
            m.clienteId = l.clienteId;
            m.kgOlive = l.kgOlive;
            m.kgOlio = l.kgOlio;
            m.molenda = l.molenda;
            m.sansa = l.sansa;
            if (const QVariant f = st.value(colonnaFornitore); !f.isNull())
                m.fornitore = f.toLongLong();
            const QString &numero = perDdt ? l.nddtScarico : l.nbc;
            m.dataRiferimento = perDdt ? l.dataScarico : l.dataEntrata;
            m.inizioRiferimento = numeriRiferimento.size();
            m.lunghezzaRiferimento = qint32(numero.size());
            numeriRiferimento += numero;
            m.tipoOlive = l.tipoOlive;
            m.pagamento = parole.posto(l.pagamento);
            m.sansaRitirata = parole.posto(l.sansaRitirata);
            m.prov = parole.posto(l.prov);
            m.codVenditore = parole.posto(l.codVenditore);
            m.molituraFreddo = l.molituraFreddo;
            m.psf = l.psf;
            ordine.push_back({m.clienteId, m.nMovimento, ordine.size()});
        }
    }
    // A lot number is the lot's key: no two places tie.
    std::sort(ordine.begin(), ordine.end(), [](const Posto &a, const Posto &b) {
        return a.produttore != b.produttore ? a.produttore < b.produttore : a.lotto < b.lotto;
    });
    if (ordine.empty())
        return;

    // The producers the lots name, in code order.
    std::vector<qint64> codici;
    for (const Posto &o : ordine)
        if (codici.empty() || codici.back() != o.produttore)
            codici.push_back(o.produttore);
    anagrafiche.produttori = registro.produttori(db, codici);
    // The supplier is named only by the lines of a run split by supplier.
    if (const Selezione fornitori = periodo(r); r.perFornitore)
        anagrafiche.fornitori = perCodice<FatturaMolitura::Fornitore>(
            db.query(QStringLiteral("SELECT f.\"Codice\", f.\"Cognome\", f.\"Nome\" FROM "
                                    "\"Fornitori\" f WHERE f.\"Codice\" IN (SELECT "
                                    "CAST(NULLIF(TRIM(m.\"CodVenditoreOlive\"), '') AS INTEGER) "
                                    "FROM \"Movimenti\" m WHERE") +
                         fornitori.sql + QStringLiteral(") ORDER BY f.\"Codice\", f.rowid"),
                     fornitori.parametri),
            [](const db::Statement &st) {
                return FatturaMolitura::Fornitore{FUNZIONI::TestoNonNullo(st.value(1)),
                                                  FUNZIONI::TestoNonNullo(st.value(2))};
            });
    // Each producer's lots made whole again in one list kept from producer to producer: its
    // room, once grown to the largest producer's, is used over.
    LottiProduttore corrente;
    for (std::size_t k = 0; k < ordine.size();) {
        const qint64 codice = ordine[k].produttore;
        corrente.lotti.clear();
        corrente.fornitori.clear();
        corrente.riferimenti.clear();
        for (; k < ordine.size() && ordine[k].produttore == codice; ++k) {
            const LottoMese &m = lottoLetto(ordine[k].indice);
            Lotto &l = corrente.lotti.emplace_back();
            l.nMovimento = m.nMovimento;
            l.clienteId = m.clienteId;
            l.tipoOlive = m.tipoOlive;
            l.pagamento = parole.parola(m.pagamento);
            l.kgOlive = m.kgOlive;
            l.kgOlio = m.kgOlio;
            l.molenda = m.molenda;
            l.sansa = m.sansa;
            l.sansaRitirata = parole.parola(m.sansaRitirata);
            l.molituraFreddo = m.molituraFreddo;
            l.psf = m.psf;
            l.prov = parole.parola(m.prov);
            l.codVenditore = parole.parola(m.codVenditore);
            corrente.fornitori.push_back(m.fornitore);
            corrente.riferimenti.push_back(
                {QStringView(numeriRiferimento).mid(m.inizioRiferimento, m.lunghezzaRiferimento),
                 m.dataRiferimento});
        }
        produttore(codice, corrente);
    }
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
                             std::size_t quante, qint32 *prossimo)
{
    return controllaNumerazione(db, serie(db), dataFattura, primo, quante, prossimo);
}

QString controllaNumerazione(db::Database &db, const Progressivi::Serie &s,
                             const QDate &dataFattura, qint32 primo, std::size_t quante,
                             qint32 *prossimo)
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
        if (auto chi = Progressivi::documentoConNumero(db, s, dataFattura, n)) {
            // The number that continues the series, offered in the box.
            const qint32 libero = Progressivi::prossimoNellAnno(db, s, dataFattura);
            if (prossimo)
                *prossimo = libero;
            return QStringLiteral("Il numero %1 è già usato dal documento del %2 (%3): il "
                                  "prossimo numero libero è %4.")
                .arg(n)
                .arg(Formato::data(chi->data), chi->descrizione)
                .arg(libero);
        }
    }
    return {};
}

Preparazione prepara(db::Database &db, const Richiesta &r)
{
    Preparazione p;
    p.frantoio = InfoFrantoio::leggi(db);
    p.serie = r.prezzi.serie;
    p.vuotoAmmesso = r.vuotoAmmesso;
    // Counted wide: a run past the last number is refused by controllaNumerazione before it
    // prints, never wrapped round to negative numbers here.
    qint64 n = r.primoNumero;

    // A lot's group within its producer's: olive kind, cold milling, province and supplier (the
    // last two empty unless the run splits by them). Groups follow in this order.
    auto chiave = [&r](const Lotto &x) {
        return std::make_tuple(x.tipoOlive, x.molituraFreddo, r.perProvincia ? x.prov : QString(),
                               r.perFornitore ? codiceFornitore(x.codVenditore) : QString());
    };
    std::vector<std::size_t> ordine;
    LottiProduttore riordinati;
    std::vector<qint64> numeri;
    Anagrafiche anagrafiche;
    // Each producer's lots come together, from which the references of all its invoices are
    // written once; then its groups are made contiguous, each keeping lot-number order.
    auto perProduttore = [&](qint64 codice, LottiProduttore &suoi) {
        // Each producer comes once: its invoices name its place among the producers read, which
        // the run keeps as they are.
        const std::optional<std::size_t> posto = postoDi(anagrafiche.produttori, codice);
        const FatturaMolitura::Produttore *produttore =
            posto ? &anagrafiche.produttori[*posto].second : nullptr;
        const QString riferimenti =
            produttore && (r.scelta.riferimenti == 0 || r.scelta.riferimenti == 1)
                ? FatturaMolitura::riferimenti(
                      std::span<const FatturaMolitura::RiferimentoLotto>(suoi.riferimenti))
                : QString();
        // Most producers' lots make one group, or groups already in order: nothing to move.
        LottiProduttore *gruppi = &suoi;
        const bool inOrdine =
            std::is_sorted(suoi.lotti.begin(), suoi.lotti.end(),
                           [&](const Lotto &a, const Lotto &b) { return chiave(a) < chiave(b); });
        if (!inOrdine) {
            ordine.resize(suoi.lotti.size());
            for (std::size_t i = 0; i < ordine.size(); ++i)
                ordine[i] = i;
            std::stable_sort(ordine.begin(), ordine.end(), [&](std::size_t a, std::size_t b) {
                return chiave(suoi.lotti[a]) < chiave(suoi.lotti[b]);
            });
            riordinati.lotti.clear();
            riordinati.fornitori.clear();
            for (std::size_t i : ordine) {
                riordinati.lotti.push_back(std::move(suoi.lotti[i]));
                riordinati.fornitori.push_back(suoi.fornitori[i]);
            }
            gruppi = &riordinati;
        }
        const std::vector<Lotto> &tutti = gruppi->lotti;
        for (std::size_t g = 0; g < tutti.size();) {
            const auto k = chiave(tutti[g]);
            std::size_t h = g + 1;
            while (h < tutti.size() && chiave(tutti[h]) == k)
                ++h;
            ++p.gruppi;
            const std::span<const Lotto> lotti(tutti.data() + g, h - g);
            numeri.clear();
            for (const Lotto &l : lotti)
                numeri.push_back(l.nMovimento);
            auto senza = [&] {
                if (p.senzaFattura.empty() || p.senzaFattura.back().first != codice)
                    p.senzaFattura.emplace_back(codice, std::vector<qint64>());
                auto &v = p.senzaFattura.back().second;
                v.insert(v.end(), numeri.begin(), numeri.end());
            };
            const Lotto &primo = tutti[g];
            const std::optional<qint64> codiceFornitorePrimo = gruppi->fornitori[g];
            g = h;
            if (!produttore) {
                senza();
                continue;
            }
            std::optional<FatturaMolitura::Fornitore> fornitore;
            if (codiceFornitorePrimo)
                if (const FatturaMolitura::Fornitore *f =
                        cerca(anagrafiche.fornitori, *codiceFornitorePrimo))
                    fornitore = *f;
            const QString descrittiva =
                FatturaMolitura::rigaDescrittiva(r.perProvincia, r.perFornitore, primo.prov,
                                                 codiceFornitore(primo.codVenditore), fornitore);
            Fattura f = FatturaMolitura::componiLotti(
                *produttore, lotti, riferimenti, r.prezzi, r.scelta, descrittiva,
                static_cast<qint32>(std::min(n, Progressivi::NumeroMassimo)), r.dataFattura);
            if (!f.prezzata()) {
                senza();
                continue;
            }
            p.fatture.push_back({std::move(f), *posto, numeri});
            ++n;
        }
    };
    leggiLotti(db, r, anagrafiche, perProduttore);
    // The list moves whole: the places the invoices hold stay those of their producers.
    p.produttori = std::move(anagrafiche.produttori);
    return p;
}

const FatturaMolitura::Produttore &Preparazione::produttore(std::size_t i) const
{
    return produttori.at(fatture.at(i).produttore).second;
}

DocumentoStampa Preparazione::documento(std::size_t i) const
{
    return FatturaMolitura::documento(fatture.at(i).fattura, frantoio, produttore(i), serie);
}

namespace {

const QString SansaPagataNelFrattempo =
    QStringLiteral("la sansa di un suo lotto è stata pagata nel frattempo con un documento di "
                   "cessione");

} // namespace

Esito riserva(db::Database &db, Preparazione &p)
{
    Esito e;
    e.esiti.resize(p.fatture.size());
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    // Whether a lot is still in the archive and charged by neither an invoice nor a receipt,
    // as stored now: read inside this write transaction, so no other workstation can charge it
    // between the check and the mark.
    auto daFatturare = [&db](qint64 lotto) {
        return CompensoMolitura::stato(db, lotto) == CompensoMolitura::Stato::DaAddebitare;
    };
    QStringList nonEmesse;
    auto nonEmessa = [&](std::size_t i, const QString &motivo) {
        nonEmesse << Messaggi::conMotivo(
            QStringLiteral("Produttore %1").arg(p.fatture[i].fattura.produttoreId), motivo);
    };
    // An invoice one of whose lots was charged meanwhile is left out; the others are numbered
    // one by one from the run's first number, so that leaving one out leaves no hole.
    std::vector<std::size_t> ammesse;
    for (std::size_t i = 0; i < p.fatture.size(); ++i) {
        QString motivo;
        for (qint64 lotto : p.fatture[i].lotti) {
            const CompensoMolitura::Stato s = CompensoMolitura::stato(db, lotto);
            if (s != CompensoMolitura::Stato::DaAddebitare) {
                motivo = CompensoMolitura::motivo(db, lotto, s);
                break;
            }
        }
        // One lot's pomace, one document: the pomace row holds only pomace that no hand-over
        // document has paid since the run read the lots.
        const FatturaMolitura::Riga &sansa = p.fatture[i].fattura.righe[3];
        if (motivo.isEmpty() && sansa.presente &&
            std::abs(LettureFattura::sansaDaAddebitare(db, p.fatture[i].lotti) - sansa.quantita) >
                0.005)
            motivo = SansaPagataNelFrattempo;
        if (motivo.isEmpty()) {
            ammesse.push_back(i);
            continue;
        }
        e.esiti[i].stato = Progressivi::Esito::Stato::Escluso;
        e.esiti[i].motivo = motivo;
        e.esiti[i].numeroRichiesto = p.fatture[i].fattura.numero;
        nonEmessa(i, motivo);
    }
    std::vector<Progressivi::Documento> documenti;
    if (!p.fatture.empty()) {
        qint64 n = p.fatture.front().fattura.numero;
        for (std::size_t i : ammesse)
            documenti.push_back({p.fatture[i].fattura.data,
                                 static_cast<qint32>(std::min(n++, Progressivi::NumeroMassimo)),
                                 true, false});
        // The numbers the user chose to leave without a document lie before the first one.
        if (!documenti.empty())
            documenti.front().vuotoAmmesso = p.vuotoAmmesso;
    }
    // The first id is drawn inside this write transaction, which no other workstation can
    // write in; the run's further invoices take the ones after it.
    qint64 prossimoId = 0;
    std::vector<qint64> idAmmesse(ammesse.size(), 0);
    auto scrivi = [&](std::size_t k, qint32 numero) {
        Fattura &f = p.fatture[ammesse[k]].fattura;
        f.numero = numero;
        if (prossimoId == 0)
            prossimoId = FatturaMolitura::nuovoId(db);
        const qint64 id = prossimoId++;
        FatturaMolitura::scrivi(tx, f, id);
        for (qint64 lotto : p.fatture[ammesse[k]].lotti)
            db.execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'SI', "
                                      "\"IDFatturaMolitura\" = ? WHERE \"NMovimento\" = ?"),
                       {id, lotto});
        idAmmesse[k] = id;
    };
    const std::vector<Progressivi::Esito> esiti =
        Progressivi::memorizzaLotto(db, serie(db), documenti, scrivi);
    for (std::size_t k = 0; k < esiti.size(); ++k) {
        const std::size_t i = ammesse[k];
        e.esiti[i] = esiti[k];
        if (!esiti[k].memorizzato()) {
            nonEmessa(i, esiti[k].messaggio());
            continue;
        }
        e.riservate.push_back(i);
        e.id.push_back(idAmmesse[k]);
        e.memorizzate.push_back(esiti[k].numero);
    }
    e.numeriSpostati = Progressivi::avvisoNumeriSpostati(esiti, QStringLiteral("fatture"));

    // The lots left are those of the groups without invoice and of the invoices left out,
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

    e.nonEmesse = nonEmesse.join(QLatin1Char('\n'));
    for (auto &[codice, lotti] : restano) {
        std::sort(lotti.begin(), lotti.end());
        lotti.erase(std::unique(lotti.begin(), lotti.end()), lotti.end());
        e.lottiDaFatturare.emplace_back(codice, lotti);
    }
    return e;
}

CorsaStampa::Ritiro ritira(db::Database &db, const Preparazione &p, const Esito &riservate,
                           std::size_t da, std::size_t a)
{
    std::vector<std::size_t> quali;
    for (std::size_t k = da; k < a; ++k)
        quali.push_back(k);
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    std::vector<Progressivi::Documento> documenti;
    for (std::size_t k : quali) {
        const Fattura &f = p.fatture.at(riservate.riservate.at(k)).fattura;
        documenti.push_back({f.data, f.numero, true, true});
    }
    const CorsaStampa::Ritiro r =
        CorsaStampa::ritiraDocumenti(db, serie(db), documenti, [&](std::size_t j) {
            const std::size_t k = quali[j];
            const qint64 id = riservate.id.at(k);
            // Only the lots this invoice marked go back to invoice.
            for (qint64 lotto : p.fatture[riservate.riservate[k]].lotti)
                db.execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'NO', "
                                          "\"IDFatturaMolitura\" = NULL WHERE \"NMovimento\" = ? "
                                          "AND \"IDFatturaMolitura\" = ?"),
                           {lotto, id});
            db.execute(QStringLiteral("DELETE FROM \"FattureMolitura\" WHERE \"ID\" = ?"), {id});
        });
    tx.commit();
    return r;
}

QString Esito::avvisoPrimaDellaStampa() const
{
    QStringList righe;
    if (!nonEmesse.isEmpty())
        righe << QStringLiteral("Fatture non emesse (non vengono stampate):") << nonEmesse;
    if (!numeriSpostati.isEmpty())
        righe << numeriSpostati;
    return righe.join(QLatin1Char('\n'));
}

QString Esito::rapporto() const
{
    QStringList righe;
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
