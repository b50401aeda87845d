#include "invoicing/LettureFattura.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/ValoreColonna.h"
#include "invoicing/CompensoMolitura.h"

#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace LettureFattura {

namespace {

bool vero(const QVariant &v)
{
    return !v.isNull() && v.toDouble() != 0;
}

// A number field as the documents quote it: its plain text, "" when empty.
QString numeroTesto(const QVariant &v)
{
    // A number as stored: no text to look at first.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return Formato::testoNumero(v.toDouble());
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? Formato::testoNumero(d) : v.toString();
}

// The columns of `selezioneLotti`, in order, read by position: a lot's fields, then its
// producer's (from `PrimoProduttore`), then its supplier's (from `PrimoFornitore`). A name
// lookup per field and row would cost more than reading the rows.
enum ColonnaLotto {
    NMovimento,
    ClienteID,
    TipoOlive,
    Pagamento,
    KgOlive,
    KgOlio,
    Molenda,
    Sansa,
    SansaRitirata,
    MolituraFreddo,
    PSF,
    Prov,
    CodVenditoreOlive,
    DataMolitura,
    NBC,
    DataEntrata,
    NDDTSCARICO,
    DataScarico,
    PrimoProduttore
};

// The producer's columns, in order, from the first one of a statement.
enum ColonnaProduttore {
    P_Codice,
    P_Cognome,
    P_Nome,
    P_Indirizzo,
    P_Cap,
    P_Citta,
    P_Prov,
    P_CF,
    P_PIVA,
    P_Sconto,
    P_Autofattura,
    P_CertBio,
    P_EnteCertBio,
    QuanteProduttore
};
constexpr int PrimoFornitore = static_cast<int>(PrimoProduttore) + QuanteProduttore;

const QString CampiProduttore = QStringLiteral(
    "p.\"Codice\" AS p_Codice, p.\"Cognome\" AS p_Cognome, p.\"Nome\" AS p_Nome, "
    "p.\"Indirizzo\" AS p_Indirizzo, p.\"Cap\" AS p_Cap, p.\"Citta\" AS p_Citta, "
    "p.\"Prov\" AS p_Prov, p.\"CF\" AS p_CF, p.\"PIVA\" AS p_PIVA, p.\"Sconto\" AS p_Sconto, "
    "p.\"Autofattura\" AS p_Autofattura, p.\"CertBio\" AS p_CertBio, "
    "p.\"EnteCertBio\" AS p_EnteCertBio");

// Every column of `selezioneLotti`, the lot's, the producer's and the supplier's.
constexpr int ColonneMassime = PrimoFornitore + 3;

// The columns of the row a statement stands on that a reader asks for, each looked at once as
// the engine holds it: a number or a text is taken from there, and only another value (Null, a
// blob) is read again through a variant. A month's batch reads tens of thousands of rows of a
// dozen fields, and leaves out the columns its choices do not use.
class Riga
{
public:
    explicit Riga(const db::Statement &st)
        : m_st(st)
    {}
    // Columns `primo` to `primo + n - 1`.
    void leggi(int primo, int n) { db::leggiColonne(m_st, m_valori.data() + primo, n, primo); }
    const db::ValoreColonna &operator[](int colonna) const
    {
        return m_valori[std::size_t(colonna)];
    }
    QVariant variante(int colonna) const { return m_st.value(colonna); }

private:
    const db::Statement &m_st;
    std::array<db::ValoreColonna, ColonneMassime> m_valori;
};

using Tipo = db::ValoreColonna::Tipo;

// A text field as the documents read it, "" for Null. A stored text is taken from its bytes, with
// no variant made for it.
QString testo(const Riga &r, int colonna)
{
    if (const db::ValoreColonna &v = r[colonna]; v.tipo == Tipo::Testo)
        return v.testo.isEmpty() ? QString() : QString::fromUtf8(v.testo);
    return FUNZIONI::TestoNonNullo(r.variante(colonna));
}

// The same, the words nearly every lot holds in its payment and pomace fields handed out as the
// program's own constant texts: no new text per lot.
QString testoRicorrente(const Riga &r, int colonna)
{
    if (const db::ValoreColonna &v = r[colonna]; v.tipo == Tipo::Testo) {
        if (v.testo == "DENARO")
            return QStringLiteral("DENARO");
        if (v.testo == "NATURA")
            return QStringLiteral("NATURA");
        if (v.testo == "NO")
            return QStringLiteral("NO");
        if (v.testo == "SI")
            return QStringLiteral("SI");
    }
    return testo(r, colonna);
}

// A word field trimmed and in capitals; one of the words nearly every lot holds, as stored,
// is already both.
QString parolaMaiuscola(const Riga &r, int colonna)
{
    if (const db::ValoreColonna &v = r[colonna];
        v.tipo == Tipo::Testo && (v.testo == "DENARO" || v.testo == "NATURA"))
        return testoRicorrente(r, colonna);
    return testoRicorrente(r, colonna).trimmed().toUpper();
}

// A date field: a stored text read as an ISO day from its bytes; invalid for Null.
QDate dataDa(const Riga &r, int colonna)
{
    if (const db::ValoreColonna &v = r[colonna]; v.tipo == Tipo::Testo)
        return Formato::giornoIso(v.testo);
    const QVariant v = r.variante(colonna);
    return v.isNull() ? QDate() : Formato::giornoIso(v.toString());
}

// A number stored as such; nothing for any other value.
std::optional<double> numeroMemorizzato(const db::ValoreColonna &v)
{
    if (v.tipo == Tipo::Intero)
        return double(v.intero);
    if (v.tipo == Tipo::Reale)
        return v.reale;
    return std::nullopt;
}

double numero(const Riga &r, int colonna)
{
    if (const auto n = numeroMemorizzato(r[colonna]))
        return *n;
    return FUNZIONI::ValoreNumerico(r.variante(colonna));
}

// A whole-number field (a lot number, a code) as a variant converts it.
qint64 intero(const Riga &r, int colonna)
{
    if (const db::ValoreColonna &v = r[colonna]; v.tipo == Tipo::Intero)
        return v.intero;
    return r.variante(colonna).toLongLong();
}

bool vero(const Riga &r, int colonna)
{
    if (const auto n = numeroMemorizzato(r[colonna]))
        return *n != 0;
    return vero(r.variante(colonna));
}

QString numeroTesto(const Riga &r, int colonna)
{
    if (const auto n = numeroMemorizzato(r[colonna]))
        return Formato::testoNumero(*n);
    return numeroTesto(r.variante(colonna));
}

// The texts a registry holds over and over in a field (first names, post codes, towns,
// provinces, yes or no, certifying bodies), each made once for a read of many producers and
// shared by all that hold it: a month's batch reads tens of thousands of producers. A field that
// turns out to hold too many different texts keeps those it holds and makes the others anew.
class TestiRicorrenti
{
public:
    QString testo(const Riga &r, int colonna, int campo)
    {
        const db::ValoreColonna &v = r[colonna];
        if (v.tipo != Tipo::Testo || v.testo.isEmpty())
            return LettureFattura::testo(r, colonna);
        Tenuti &tenuti = m_campi[std::size_t(campo)];
        const std::string_view chiave(v.testo.data(), std::size_t(v.testo.size()));
        if (const auto i = tenuti.find(chiave); i != tenuti.end())
            return i->second;
        QString t = QString::fromUtf8(v.testo);
        if (tenuti.size() < MassimoPerCampo)
            tenuti.emplace(std::string(chiave), t);
        return t;
    }

private:
    static constexpr std::size_t MassimoPerCampo = 2000;
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const
        {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Tenuti = std::unordered_map<std::string, QString, Hash, std::equal_to<>>;
    std::array<Tenuti, QuanteProduttore> m_campi;
};

// The producer whose columns start at `primo`; with `ricorrenti`, the fields that repeat across
// the registry are shared with the producers read before.
FatturaMolitura::Produttore leggiProduttore(const Riga &r, int primo,
                                            TestiRicorrenti *ricorrenti = nullptr)
{
    auto ripetuto = [&](int campo) {
        return ricorrenti ? ricorrenti->testo(r, primo + campo, campo) : testo(r, primo + campo);
    };
    FatturaMolitura::Produttore p;
    p.codice = intero(r, primo + P_Codice);
    p.cognome = testo(r, primo + P_Cognome);
    p.nome = ripetuto(P_Nome);
    p.indirizzo = testo(r, primo + P_Indirizzo);
    p.cap = ripetuto(P_Cap);
    p.citta = ripetuto(P_Citta);
    p.prov = ripetuto(P_Prov);
    p.cf = testo(r, primo + P_CF);
    p.piva = testo(r, primo + P_PIVA);
    p.sconto = numero(r, primo + P_Sconto);
    p.autofattura = ripetuto(P_Autofattura);
    p.certBio = testo(r, primo + P_CertBio);
    p.enteCertBio = ripetuto(P_EnteCertBio);
    return p;
}

// The producer of a statement that reads only the producer's columns.
FatturaMolitura::Produttore leggiProduttore(const db::Statement &st,
                                            TestiRicorrenti *ricorrenti = nullptr)
{
    Riga r(st);
    r.leggi(0, QuanteProduttore);
    return leggiProduttore(r, 0, ricorrenti);
}

} // namespace

QString selezioneLotti()
{
    return QStringLiteral("SELECT ") + campiLotto() + QStringLiteral(", ") + CampiProduttore +
           QStringLiteral(", f.\"Codice\" AS f_Codice, f.\"Cognome\" AS f_Cognome, "
                          "f.\"Nome\" AS f_Nome FROM \"Movimenti\" m "
                          "LEFT JOIN \"Produttori\" p ON p.\"Codice\" = m.\"ClienteID\" "
                          "LEFT JOIN \"Fornitori\" f ON f.\"Codice\" = "
                          "CAST(NULLIF(TRIM(m.\"CodVenditoreOlive\"), '') AS INTEGER)");
}

QString campiLotto(const CampiFacoltativi &c)
{
    auto campo = [](bool letto, const char *nome) {
        return letto ? QStringLiteral("m.\"%1\"").arg(QLatin1String(nome)) : QStringLiteral("NULL");
    };
    // The pomace a hand-over document already paid reads as not left to the mill: a milling
    // document's pomace row leaves it out.
    const QString sansaRitirata = QStringLiteral("CASE WHEN ") +
                                  CompensoMolitura::sansaCeduta(QStringLiteral("m")) +
                                  QStringLiteral(" THEN 'CEDUTA' ELSE m.\"Sansa Ritirata\" END");
    // The order of the columns is the order of ColonnaLotto.
    return QStringList{QStringLiteral("m.\"NMovimento\""),
                       QStringLiteral("m.\"ClienteID\""),
                       QStringLiteral("m.\"TipoOlive\""),
                       QStringLiteral("m.\"Pagamento\""),
                       QStringLiteral("m.\"Kg Olive\""),
                       QStringLiteral("m.\"Kg Olio\""),
                       QStringLiteral("m.\"Molenda\""),
                       QStringLiteral("m.\"Sansa\""),
                       sansaRitirata,
                       QStringLiteral("m.\"MolituraFreddo\""),
                       QStringLiteral("m.\"PSF\""),
                       campo(c.prov, "Prov"),
                       campo(c.fornitore, "CodVenditoreOlive"),
                       campo(c.dataMolitura, "Data Molitura"),
                       campo(c.bolla, "NBC"),
                       campo(c.bolla, "Data Entrata"),
                       campo(c.ddt, "NDDTSCARICO"),
                       campo(c.ddt, "Data Scarico")}
        .join(QStringLiteral(", "));
}

QString selezioneProduttori()
{
    return QStringLiteral("SELECT ") + CampiProduttore + QStringLiteral(" FROM \"Produttori\" p");
}

FatturaMolitura::Lotto lotto(const db::Statement &st)
{
    return lotto(st, CampiFacoltativi{});
}

double sansaDaAddebitare(db::Database &db, const std::vector<qint64> &lotti)
{
    std::vector<FatturaMolitura::Lotto> letti;
    letti.reserve(lotti.size());
    for (qint64 n : lotti) {
        db::Statement st = db.query(QStringLiteral("SELECT ") + campiLotto() +
                                        QStringLiteral(" FROM \"Movimenti\" m WHERE "
                                                       "m.\"NMovimento\" = ?"),
                                    {n});
        if (st.next())
            letti.push_back(lotto(st));
    }
    return FatturaMolitura::sansaLasciata(letti);
}

FatturaMolitura::Lotto lotto(const db::Statement &st, const CampiFacoltativi &campi)
{
    Riga r(st);
    r.leggi(NMovimento, Prov - NMovimento);
    FatturaMolitura::Lotto l;
    l.nMovimento = intero(r, NMovimento);
    l.clienteId = intero(r, ClienteID);
    l.tipoOlive = static_cast<int>(numero(r, TipoOlive));
    l.pagamento = parolaMaiuscola(r, Pagamento);
    l.kgOlive = numero(r, KgOlive);
    l.kgOlio = numero(r, KgOlio);
    l.molenda = numero(r, Molenda);
    l.sansa = numero(r, Sansa);
    l.sansaRitirata = testoRicorrente(r, SansaRitirata);
    l.molituraFreddo = vero(r, MolituraFreddo);
    l.psf = vero(r, PSF);
    if (campi.prov) {
        r.leggi(Prov, 1);
        l.prov = testo(r, Prov);
    }
    if (campi.fornitore) {
        r.leggi(CodVenditoreOlive, 1);
        l.codVenditore = testo(r, CodVenditoreOlive);
    }
    if (campi.dataMolitura) {
        r.leggi(DataMolitura, 1);
        l.dataMolitura = dataDa(r, DataMolitura);
    }
    if (campi.bolla) {
        r.leggi(NBC, 2);
        l.nbc = numeroTesto(r, NBC);
        l.dataEntrata = dataDa(r, DataEntrata);
    }
    if (campi.ddt) {
        r.leggi(NDDTSCARICO, 2);
        l.nddtScarico = numeroTesto(r, NDDTSCARICO);
        l.dataScarico = dataDa(r, DataScarico);
    }
    return l;
}

std::optional<FatturaMolitura::Produttore> produttore(const db::Statement &st)
{
    constexpr int primo = PrimoProduttore;
    if (st.value(primo + P_Codice).isNull())
        return std::nullopt;
    Riga r(st);
    r.leggi(primo, QuanteProduttore);
    return leggiProduttore(r, primo);
}

std::optional<FatturaMolitura::Fornitore> fornitore(const db::Statement &st)
{
    if (st.value(PrimoFornitore).isNull())
        return std::nullopt;
    Riga r(st);
    r.leggi(PrimoFornitore + 1, 2);
    return FatturaMolitura::Fornitore{testo(r, PrimoFornitore + 1), testo(r, PrimoFornitore + 2)};
}

std::optional<FatturaMolitura::Produttore> produttore(db::Database &db, qint64 codice)
{
    // Built once: a batch reads one producer per document.
    static const QString sql =
        selezioneProduttori() + QStringLiteral(" WHERE p.\"Codice\" = ? ORDER BY p.rowid LIMIT 1");
    db::Statement st = db.query(sql, {codice});
    if (!st.next())
        return std::nullopt;
    return leggiProduttore(st);
}

namespace {

// The registry read once from start to end, in the order its rows were entered, so that the first
// row of a code is the one kept, as the look-up by code keeps it: one row after the other costs
// far less than a look-up in the table for each of thousands of codes. A code is a whole number,
// as a look-up by code matches it. Only the codes of `cercati` (sorted, each once) when given,
// every code otherwise; each code's place in the sorted list marks it taken, no table of the
// producers read is built to be searched. Stops, with what it has, once `fermo` is set.
// `quanti`, when known, is how many rows the registry holds: room for all of them is taken
// once, so that no growth moves the producers read into fresh memory, page by page.
std::vector<std::pair<qint64, FatturaMolitura::Produttore>>
scorriRegistro(db::Database &db, const std::vector<qint64> *cercati, const std::atomic_bool *fermo,
               std::size_t quanti = 0)
{
    std::vector<std::pair<qint64, FatturaMolitura::Produttore>> trovati;
    if (cercati)
        trovati.reserve(cercati->size());
    else if (quanti > 0)
        trovati.reserve(quanti);
    std::vector<char> preso(cercati ? cercati->size() : 0, 0);
    TestiRicorrenti ricorrenti;
    db::Statement st = db.query(selezioneProduttori() + QStringLiteral(" ORDER BY p.rowid"));
    while (st.next()) {
        if (fermo && fermo->load(std::memory_order_relaxed))
            break;
        const std::optional<qint64> codice = st.intero(P_Codice);
        if (!codice)
            continue;
        if (cercati) {
            const auto i = std::lower_bound(cercati->begin(), cercati->end(), *codice);
            if (i == cercati->end() || *i != *codice)
                continue;
            char &giaPreso = preso[std::size_t(i - cercati->begin())];
            if (giaPreso)
                continue;
            giaPreso = 1;
        }
        trovati.emplace_back(*codice, leggiProduttore(st, &ricorrenti));
    }
    // The registry is usually entered in code order: then nothing moves. Of a code held twice,
    // the row entered first stays ahead and the others go.
    auto perCodice = [](const auto &a, const auto &b) {
        return a.first < b.first;
    };
    if (!std::is_sorted(trovati.begin(), trovati.end(), perCodice))
        std::stable_sort(trovati.begin(), trovati.end(), perCodice);
    if (!cercati)
        trovati.erase(std::unique(trovati.begin(), trovati.end(),
                                  [](const auto &a, const auto &b) { return a.first == b.first; }),
                      trovati.end());
    return trovati;
}

} // namespace

std::vector<std::pair<qint64, FatturaMolitura::Produttore>>
produttoriInOrdine(db::Database &db, const std::vector<qint64> &codici)
{
    std::vector<qint64> cercati(codici);
    std::sort(cercati.begin(), cercati.end());
    cercati.erase(std::unique(cercati.begin(), cercati.end()), cercati.end());
    std::vector<std::pair<qint64, FatturaMolitura::Produttore>> trovati;
    if (cercati.empty())
        return trovati;
    trovati.reserve(cercati.size());
    if (cercati.size() > ProduttoriPerCodice)
        return scorriRegistro(db, &cercati, nullptr);
    // A few hundred codes per statement: a long list needs few statements, and a full batch's
    // statement is prepared once.
    constexpr std::size_t PerLettura = 500;
    for (std::size_t inizio = 0; inizio < cercati.size(); inizio += PerLettura) {
        const std::size_t n = std::min(PerLettura, cercati.size() - inizio);
        QString segnaposti;
        QVariantList valori;
        valori.reserve(qsizetype(n));
        for (std::size_t i = 0; i < n; ++i) {
            segnaposti += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
            valori << cercati[inizio + i];
        }
        db::Statement st =
            db.query(selezioneProduttori() + QStringLiteral(" WHERE p.\"Codice\" IN (") +
                         segnaposti + QStringLiteral(") ORDER BY p.\"Codice\", p.rowid"),
                     valori);
        while (st.next()) {
            // Of two rows with one code, the first entered, as a look-up of that code reads it.
            Riga r(st);
            r.leggi(0, QuanteProduttore);
            const qint64 codice = intero(r, P_Codice);
            if (trovati.empty() || trovati.back().first != codice)
                trovati.emplace_back(codice, leggiProduttore(r, 0));
        }
    }
    return trovati;
}

RegistroInAnticipo::RegistroInAnticipo(db::Database &db)
{
    // Only a registry larger than a batch looks up code by code is worth a second reader; a
    // connection of its own cannot see the changes of a transaction this one has open, nor open
    // an archive held in memory.
    if (db.inTransaction() || db.path().isEmpty() || db.path() == QLatin1String(":memory:"))
        return;
    const qint64 righe =
        db.scalar(QStringLiteral("SELECT MAX(rowid) FROM \"Produttori\"")).toLongLong();
    if (righe <= qint64(ProduttoriPerCodice))
        return;
    try {
        m_lettura = std::async(std::launch::async, [percorso = db.path(), fermo = &m_fermo,
                                                    quanti = std::size_t(righe)] {
            auto lettore = db::Database::open(percorso, db::Database::OpenMode::ReadOnly);
            return scorriRegistro(*lettore, nullptr, fermo, quanti);
        });
    } catch (const std::system_error &) {
        // No thread to be had: the registry is read after the lots, on this connection.
    }
}

RegistroInAnticipo::~RegistroInAnticipo()
{
    ferma();
}

void RegistroInAnticipo::ferma()
{
    if (!m_lettura.valid())
        return;
    m_fermo = true;
    try {
        m_lettura.get();
    } catch (...) {
        // Nothing of a read no one asks for any more.
    }
}

std::vector<std::pair<qint64, FatturaMolitura::Produttore>>
RegistroInAnticipo::produttori(db::Database &db, const std::vector<qint64> &codici)
{
    std::vector<qint64> cercati(codici);
    std::sort(cercati.begin(), cercati.end());
    cercati.erase(std::unique(cercati.begin(), cercati.end()), cercati.end());
    if (!m_lettura.valid() || cercati.size() <= ProduttoriPerCodice) {
        ferma();
        return produttoriInOrdine(db, cercati);
    }
    std::vector<std::pair<qint64, FatturaMolitura::Produttore>> registro;
    try {
        registro = m_lettura.get();
    } catch (...) {
        // A second reader that could not read (the archive busy, say): this connection reads,
        // and tells of its own failure.
        return produttoriInOrdine(db, cercati);
    }
    // The producers asked for are kept where the registry holds them, moved up over those not
    // asked for: no second list of tens of thousands of producers is made.
    std::vector<qint64> mancanti;
    auto tenuto = registro.begin();
    auto r = registro.begin();
    for (qint64 codice : cercati) {
        r = std::lower_bound(r, registro.end(), codice,
                             [](const auto &a, qint64 c) { return a.first < c; });
        if (r != registro.end() && r->first == codice) {
            if (tenuto != r)
                *tenuto = std::move(*r);
            ++tenuto;
            ++r;
        } else {
            mancanti.push_back(codice);
        }
    }
    registro.erase(tenuto, registro.end());
    // A producer entered after the registry was read, which a lot read later may name (and
    // every code the registry does not hold): looked up on this connection.
    if (!mancanti.empty()) {
        auto altri = produttoriInOrdine(db, mancanti);
        if (!altri.empty()) {
            const auto meta =
                registro.insert(registro.end(), std::make_move_iterator(altri.begin()),
                                std::make_move_iterator(altri.end()));
            std::inplace_merge(registro.begin(), meta, registro.end(),
                               [](const auto &a, const auto &b) { return a.first < b.first; });
        }
    }
    return registro;
}

QHash<qint64, FatturaMolitura::Produttore> produttori(db::Database &db,
                                                      const std::vector<qint64> &codici)
{
    QHash<qint64, FatturaMolitura::Produttore> trovati;
    auto letti = produttoriInOrdine(db, codici);
    trovati.reserve(qsizetype(letti.size()));
    for (auto &[codice, produttore] : letti)
        trovati.insert(codice, std::move(produttore));
    return trovati;
}

FatturaMolitura::Aliquota aliquota(const ContestoParametri &p, const QString &campo)
{
    return Formato::leggiNumero(FUNZIONI::TestoNonNullo(p.valore(campo)));
}

FatturaMolitura::Impostazioni impostazioni(const ContestoParametri &p)
{
    using FUNZIONI::ValoreNumerico;
    auto num = [&p](const char *campo) {
        return ValoreNumerico(p.valore(QString::fromLatin1(campo)));
    };
    auto si = [&p](const char *campo) {
        return vero(p.valore(QString::fromLatin1(campo)));
    };
    FatturaMolitura::Impostazioni i;
    i.prezzoOliveA = num("PrezzoMolituraOliveA");
    i.prezzoOliveB = num("PrezzoMolituraOliveB");
    i.descrizioneA = FatturaMolitura::descrizioneTipo(
        FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("TipoOliveA"))));
    i.descrizioneB = FatturaMolitura::descrizioneTipo(
        FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("TipoOliveB"))));
    i.prezzoMolenda = num("Prezzo Molenda");
    i.prezzoMolendaB = i.prezzoMolenda;
    i.prezzoSansa = num("PrezzoFatturazioneSansa");
    i.ivaOlive = aliquota(p, QStringLiteral("IVA Olive"));
    i.ivaOlio = aliquota(p, QStringLiteral("IVA Olio"));
    i.ivaSansaNormale = aliquota(p, QStringLiteral("Iva sansa normale"));
    i.ivaSansaRidotta = aliquota(p, QStringLiteral("Iva sansa ridotta"));
    i.ricevutaAutofattura = si("RicevutaAutofattura");
    i.rigaSansaSempre = si("RigaSansaFTMolitura");
    i.campagna = FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("CampagnaOlearia")));
    i.serie = FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("Serie_FATTUREMOLITURA"))).trimmed();
    return i;
}

} // namespace LettureFattura
