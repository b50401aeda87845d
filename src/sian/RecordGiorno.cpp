#include "sian/RegistroOli.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"
#include "foundation/db/ValoreColonna.h"
#include "sian/FileSian.h"

#include <algorithm>
#include <stdexcept>

// The numbering of the run's records: each day's records ordered by day, time and provisional
// number, then given their ids and day numbers.
namespace RegistroOli {

using RecordSian::Colonna;
using RecordSian::Record;

namespace {

QString testoOra(const QVariant &ora)
{
    return FUNZIONI::TestoNonNullo(ora);
}

constexpr auto iData = static_cast<std::size_t>(Colonna::data_operazione);
constexpr auto iOra = static_cast<std::size_t>(Colonna::ora_operazione);
constexpr auto iNumero = static_cast<std::size_t>(Colonna::numero_operazione);
constexpr auto iId = static_cast<std::size_t>(Colonna::id);
constexpr auto iCodice = static_cast<std::size_t>(Colonna::codice_operazione);

// The order of numbering: by day, then time (none, "", first), then provisional number.
bool primaDi(qint64 giornoA, const QString &oraA, qint64 numeroA, qint64 giornoB,
             const QString &oraB, qint64 numeroB)
{
    if (giornoA != giornoB)
        return giornoA < giornoB;
    if (oraA != oraB)
        return oraA < oraB;
    return numeroA < numeroB;
}

// Numera from the id `id` on, which is left past the last record's.
void numera(std::vector<Record> &records, qint32 primo, qint32 &id)
{
    // Each record's key read once: the sort compares keys, never the records' values.
    struct Chiave
    {
        qint64 giorno; // the Julian day, or QDate's null value for none
        QString ora;
        qint64 numero;
        std::size_t posto;
    };
    std::vector<Chiave> chiavi;
    chiavi.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TracciatiSian::Riga &r = records[i].riga();
        chiavi.push_back(
            {r[iData].toDate().toJulianDay(), testoOra(r[iOra]), r[iNumero].toLongLong(), i});
    }
    std::stable_sort(chiavi.begin(), chiavi.end(), [](const Chiave &a, const Chiave &b) {
        return primaDi(a.giorno, a.ora, a.numero, b.giorno, b.ora, b.numero);
    });
    std::vector<Record> ordinati;
    ordinati.reserve(records.size());
    const qint32 primoId = id;
    qint32 numero = primo;
    qint64 giorno = 0;
    for (const Chiave &k : chiavi) {
        Record &r = ordinati.emplace_back(std::move(records[k.posto]));
        if (id == primoId || k.giorno != giorno)
            numero = primo;
        giorno = k.giorno;
        r.riga()[iId] = id++;
        r.riga()[iNumero] = numero++;
    }
    records = std::move(ordinati);
}

} // namespace

void Numera(std::vector<Record> &records, qint32 primo)
{
    qint32 id = 1;
    numera(records, primo, id);
}

namespace {

// The bytes of a day's values kept in memory before they go to the temporary file.
constexpr qsizetype ValoriInMemoria = 1024 * 1024;

// A time of up to eight characters below 128 (none of them 0) as a number that sorts as the
// text does: its characters from the highest byte down, the rest 0. 0 and false for any other.
std::pair<quint64, bool> oraCorta(const QString &ora)
{
    if (ora.size() > 8)
        return {0, false};
    quint64 n = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        const char16_t c = i < ora.size() ? ora.at(i).unicode() : 0;
        if (i < ora.size() && (c == 0 || c > 0x7f))
            return {0, false};
        n = (n << 8) | c;
    }
    return {n, true};
}

// The text of a time kept by oraCorta.
QString oraDi(quint64 n)
{
    QString t;
    for (int i = 7; i >= 0; --i)
        if (const char c = static_cast<char>((n >> (8 * i)) & 0xff))
            t += QLatin1Char(c);
    return t;
}

} // namespace

bool RecordGiorno::prima(const Voce &a, const Voce &b, const std::vector<QString> &oreLunghe)
{
    if (a.giorno != b.giorno)
        return a.giorno < b.giorno;
    if (a.oraLunga < 0 && b.oraLunga < 0) {
        if (a.ora != b.ora)
            return a.ora < b.ora;
    } else {
        const auto testo = [&oreLunghe](const Voce &v) {
            return v.oraLunga < 0 ? oraDi(v.ora) : oreLunghe[static_cast<std::size_t>(v.oraLunga)];
        };
        const QString oraA = testo(a), oraB = testo(b);
        if (oraA != oraB)
            return oraA < oraB;
    }
    if (a.numero != b.numero)
        return a.numero < b.numero;
    // The order they were written in.
    return a.inizio < b.inizio;
}

void RecordGiorno::aggiungi(Record &&r)
{
    const TracciatiSian::Riga &v = r.riga();
    const QString ora = testoOra(v[iOra]);
    const auto [corta, inNumero] = oraCorta(ora);
    const qsizetype partenza = m_valori.fine();
    Voce voce{v[iData].toDate().toJulianDay(),
              corta,
              v[iNumero].toLongLong(),
              m_scritti + partenza,
              0,
              -1,
              -1,
              -1};
    if (!inNumero) {
        voce.oraLunga = static_cast<qint32>(m_oreLunghe.size());
        m_oreLunghe.push_back(ora);
    }
    const std::vector<TracciatiSian::Problema> trovati =
        TracciatiSian::valida(Tracciato::Operazioni, v);
    if (!trovati.empty()) {
        Problemi p{v[iData], v[iCodice], {}};
        for (const TracciatiSian::Problema &t : trovati)
            p.descritti << TracciatiSian::descrivi(t);
        voce.problemi = static_cast<qint32>(m_problemi.size());
        m_problemi.push_back(std::move(p));
    }
    for (const QVariant &x : v)
        m_valori.aggiungi(x);
    voce.lunghezza = static_cast<qint32>(m_valori.fine() - partenza);
    m_voci.push_back(voce);
    if (m_valori.fine() < ValoriInMemoria || m_fileGuasto)
        return;
    // A busy day: the values in memory go to the file as a block of their own, in numbering
    // order, so that the numbered records are read back from each block in the order it holds
    // them. Equal keys keep their writing order, and every offset stays above those of the
    // blocks before.
    if (!m_file) {
        m_file = std::make_unique<QTemporaryFile>();
        m_fileGuasto = !m_file->open();
    }
    std::vector<std::size_t> ordine(m_voci.size() - m_primaInMemoria);
    for (std::size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = m_primaInMemoria + i;
    std::sort(ordine.begin(), ordine.end(), [this](std::size_t a, std::size_t b) {
        return prima(m_voci[a], m_voci[b], m_oreLunghe);
    });
    const QByteArrayView dati = m_valori.dati();
    QByteArray blocco;
    blocco.reserve(dati.size());
    std::vector<qint64> posti(ordine.size());
    for (std::size_t k = 0; k < ordine.size(); ++k) {
        const Voce &scritta = m_voci[ordine[k]];
        posti[k] = m_scritti + blocco.size();
        blocco.append(dati.data() + (scritta.inizio - m_scritti), scritta.lunghezza);
    }
    if (!m_fileGuasto && m_file->seek(m_scritti) &&
        m_file->write(blocco.constData(), blocco.size()) == blocco.size()) {
        const auto numero = static_cast<qint32>(m_blocchi.size());
        for (std::size_t k = 0; k < ordine.size(); ++k) {
            m_voci[ordine[k]].inizio = posti[k];
            m_voci[ordine[k]].blocco = numero;
        }
        m_blocchi.push_back({m_scritti, m_scritti + blocco.size()});
        m_scritti += blocco.size();
        m_primaInMemoria = m_voci.size();
        m_valori.svuota();
    } else {
        // Nothing is lost: the values stay in memory, after the bytes already written.
        m_fileGuasto = true;
    }
}

void RecordGiorno::svuota()
{
    m_voci.clear();
    m_problemi.clear();
    m_oreLunghe.clear();
    m_valori.svuota();
    m_scritti = 0;
    m_blocchi.clear();
    m_primaInMemoria = 0;
    m_fileGuasto = false;
    if (m_file)
        m_file->resize(0);
}

void RecordGiorno::numera(qint32 primo, qint32 &id)
{
    // A sort in place: among equal keys the writing order, which `prima` reads from the values'
    // offsets, where a stable sort would take a copy of the keys.
    std::sort(m_voci.begin(), m_voci.end(),
              [this](const Voce &a, const Voce &b) { return prima(a, b, m_oreLunghe); });
    m_primo = primo;
    m_primoId = id;
    id += static_cast<qint32>(m_voci.size());
}

void RecordGiorno::perOgni(
    const std::function<void(const db::ValoreColonna *, const QStringList &)> &fai) const
{
    std::vector<db::ValoreColonna> valori(static_cast<std::size_t>(RecordSian::ColonneRecord));
    TracciatiSian::Riga nome(static_cast<std::size_t>(RecordSian::ColonneRecord));
    QStringList nominati;
    // Each block of the file read forward a piece at a time: its records come in its order.
    struct Lettura
    {
        qint64 inizio = 0, fine = 0;
        QByteArray dati;
    };
    constexpr qint64 Pezzo = 64 * 1024;
    std::vector<Lettura> letture(m_blocchi.size());
    if (m_file && m_scritti > 0)
        m_file->flush();
    qint32 id = m_primoId;
    qint32 numero = m_primo;
    qint64 giorno = 0;
    for (const Voce &v : m_voci) {
        if (id == m_primoId || v.giorno != giorno)
            numero = m_primo;
        giorno = v.giorno;
        if (v.blocco < 0) {
            m_valori.leggi(v.inizio - m_scritti, valori.data(), RecordSian::ColonneRecord);
        } else {
            Lettura &l = letture[static_cast<std::size_t>(v.blocco)];
            if (v.inizio < l.inizio || v.inizio + v.lunghezza > l.fine) {
                const qint64 quanti =
                    std::min(std::max<qint64>(Pezzo, v.lunghezza),
                             m_blocchi[static_cast<std::size_t>(v.blocco)].second - v.inizio);
                l.dati.resize(quanti);
                if (!m_file->seek(v.inizio) || m_file->read(l.dati.data(), quanti) != quanti)
                    throw std::runtime_error(
                        "I valori del giorno non si rileggono dal file temporaneo: " +
                        m_file->errorString().toStdString());
                l.inizio = v.inizio;
                l.fine = v.inizio + quanti;
            }
            db::ValoriImpacchettati::leggi(l.dati.constData() + (v.inizio - l.inizio),
                                           valori.data(), RecordSian::ColonneRecord);
        }
        valori[iId] = {db::ValoreColonna::Tipo::Intero, id, 0, {}};
        valori[iNumero] = {db::ValoreColonna::Tipo::Intero, numero, 0, {}};
        nominati.clear();
        if (v.problemi >= 0) {
            const Problemi &p = m_problemi[static_cast<std::size_t>(v.problemi)];
            nome[iData] = p.data;
            nome[iCodice] = p.codice;
            nome[iNumero] = numero;
            const QString riga = NomeRiga(nome);
            for (const QString &d : p.descritti)
                nominati << riga + QStringLiteral(": ") + d;
        }
        fai(valori.data(), nominati);
        ++id;
        ++numero;
    }
}

} // namespace RegistroOli
