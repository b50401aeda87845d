// Storing numbered documents: the date rule, the number check, the registry of issued numbers
// and batches of one series.
#include "foundation/Messaggi.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/numbering/ProgressiviInterno.h"
#include "foundation/numbering/RitiroNumeri.h"

#include <QSet>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

namespace Progressivi {

using namespace interno;

namespace {

QString testoData(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The registry row of a number is dropped when no document holds the number any more (its
// document was deleted), so that the number can be issued again.
void dimenticaRegistrazione(db::Database &db, const Serie &serie, int anno, qint32 numero)
{
    db.execute(QStringLiteral("DELETE FROM \"NumeriDocumento\" WHERE \"Serie\" = ? AND "
                              "\"Anno\" = ? AND \"Numero\" = ?"),
               {serie.chiave, anno, numero});
}

// Everything needed to store the documents of one series in one transaction.
class Memorizzatore
{
public:
    Memorizzatore(db::Database &db, const Serie &serie)
        : m_db(db)
        , m_serie(serie)
        , m_inizio(inizioSerie(db, serie))
        , m_fonti(fonti(db, serie))
    {}

    Esito memorizza(const Documento &doc, const std::function<void(qint32)> &scrivi)
    {
        const Finestra w = finestra(m_inizio, annoNumerazione(m_inizio, doc.data));
        const int anno = annoSerie(m_serie, m_inizio, doc.data);
        Esito esito;
        esito.stampato = doc.stampato;
        esito.numeroRichiesto = doc.numero;
        if (const QString fuori = controllaIntervallo(doc.numero); !fuori.isEmpty())
            return escluso(esito, fuori);

        const QDate ultima = letture(w).ultimaData(m_db);
        if (doc.data.isValid() && ultima.isValid() && doc.data < ultima) {
            esito.stato = Esito::Stato::DataAnteriore;
            esito.dataUltimoDocumento = ultima;
            return esito;
        }

        qint32 n = doc.numero;
        // A proposal above the series' next number would leave the numbers between without a
        // document (another workstation took documents back after it was made): it comes down
        // to the next number. A number the user typed, or agreed to (`vuotoAmmesso`), stays.
        if (doc.proposto && !doc.stampato && !doc.vuotoAmmesso) {
            const qint64 prossimo = oltreIlMassimo(w);
            if (qint64(n) > prossimo) {
                if (prossimo > NumeroMassimo)
                    return escluso(esito, messaggioSerieEsaurita());
                n = static_cast<qint32>(prossimo);
                esito.prossimo = n;
                esito.abbassato = true;
            }
        }
        if (auto chi = occupato(w, anno, n)) {
            esito.numeroInConflitto = doc.numero;
            esito.occupante = chi;
            // Only a proposed number, free when it was proposed, can have been taken meanwhile;
            // not when a closed season holds it, nor when an earlier document of this batch
            // took it after moving off its own number.
            esito.altraPostazione = doc.proposto && !chi->chiuso && !m_memorizzati.contains(n);
            if (doc.stampato || !doc.proposto) {
                esito.stato = Esito::Stato::NumeroOccupato;
                esito.prossimo = static_cast<qint32>(std::min(oltreIlMassimo(w), NumeroMassimo));
                return esito;
            }
            esito.abbassato = false;
            qint64 libero = std::max(oltreIlMassimo(w), qint64(n) + 1);
            while (libero <= NumeroMassimo && occupato(w, anno, static_cast<qint32>(libero)))
                ++libero;
            if (libero > NumeroMassimo)
                return escluso(esito, messaggioSerieEsaurita());
            n = static_cast<qint32>(libero);
        }
        m_db.execute(QStringLiteral("INSERT INTO \"NumeriDocumento\" (\"Serie\", \"Anno\", "
                                    "\"Numero\") VALUES (?, ?, ?)"),
                     {m_serie.chiave, anno, n});
        scrivi(n);
        // The registration is only as good as the document it stands for: a writer that did
        // not store the row (or stored it under another date or series) would leave the number
        // free for the next save.
        if (!letture(w).occupante(m_db, n))
            throw std::logic_error(
                QStringLiteral("Il documento numero %1 del %2 non è stato scritto in una tabella "
                               "della serie %3.")
                    .arg(n)
                    .arg(testoData(doc.data), m_serie.chiave)
                    .toStdString());
        m_memorizzati.insert(n);
        registraMassimo(doc.data, n);
        esito.stato = Esito::Stato::Memorizzato;
        esito.numero = n;
        return esito;
    }

private:
    static Esito escluso(Esito esito, const QString &motivo)
    {
        esito.stato = Esito::Stato::Escluso;
        esito.motivo = motivo;
        return esito;
    }

    // The reads of the series in `w`, composed at the first document of the window.
    const LettureFinestra &letture(const Finestra &w)
    {
        return m_letture.try_emplace(std::make_pair(w.dal, w.al), m_serie, m_fonti, w)
            .first->second;
    }

    // The number after the series' highest in `w`. Read once per window of the batch, inside
    // its write transaction, where only this batch writes: each number the batch stores then
    // moves it on, so a run of moved documents does not read the series again for each. Every
    // number taken from it is still checked free in the tables before it is used.
    qint64 oltreIlMassimo(const Finestra &w)
    {
        const Finestra letta = finestraSerie(m_serie, w);
        const auto chiave = std::make_pair(letta.dal, letta.al);
        const auto trovato = m_massimi.find(chiave);
        if (trovato != m_massimi.end())
            return trovato->second;
        const qint64 n = massimo(m_db, m_serie, m_fonti, letta);
        m_massimi.emplace(chiave, n);
        return n;
    }

    // A number stored under `data` raises the highest of every window read that holds the date
    // (a document with no date is in none but the series' all-dates window: read again then).
    void registraMassimo(const QDate &data, qint32 numero)
    {
        if (!data.isValid()) {
            m_massimi.clear();
            return;
        }
        for (auto &[finestraLetta, oltre] : m_massimi) {
            const auto &[dal, al] = finestraLetta;
            if ((!dal.isValid() || data >= dal) && (!al.isValid() || data < al))
                oltre = std::max(oltre, qint64(numero) + 1);
        }
    }

    // The document holding `numero`, or nothing when the number is free (a stale registration
    // is dropped then).
    std::optional<DocumentoNumerato> occupato(const Finestra &w, int anno, qint32 numero)
    {
        auto chi = letture(w).occupante(m_db, numero);
        if (!chi)
            dimenticaRegistrazione(m_db, m_serie, anno, numero);
        return chi;
    }

    db::Database &m_db;
    const Serie &m_serie;
    QDate m_inizio;
    // Looked up once: the batch runs in one write transaction, so the schema stays as it is.
    std::vector<Fonte> m_fonti;
    QSet<qint32> m_memorizzati;
    // The number after the series' highest, by the window read (its first and end dates).
    std::map<std::pair<QDate, QDate>, qint64> m_massimi;
    std::map<std::pair<QDate, QDate>, LettureFinestra> m_letture;
};

} // namespace

std::optional<DocumentoNumerato> documentoConNumero(db::Database &db, const Serie &serie,
                                                    const QDate &data, qint32 numero)
{
    const QDate inizio = inizioSerie(db, serie);
    return occupante(db, serie, finestra(inizio, annoNumerazione(inizio, data)), numero);
}

QDate dataUltimoDocumento(db::Database &db, const Serie &serie, const QDate &data)
{
    const QDate inizio = inizioSerie(db, serie);
    return ultimaData(db, serie, finestra(inizio, annoNumerazione(inizio, data)));
}

std::optional<DocumentoNumerato> ultimoDocumento(db::Database &db, const Serie &serie,
                                                 const QDate &data)
{
    const QDate inizio = inizioSerie(db, serie);
    return ultimo(db, serie, finestra(inizio, annoNumerazione(inizio, data)));
}

QString messaggioDataAnteriore(const QDate &ultima)
{
    return QStringLiteral("La data del documento non può essere anteriore al %1, data "
                          "dell'ultimo documento della serie.")
        .arg(testoData(ultima));
}

qint32 prossimoNellAnno(db::Database &db, const Serie &serie, const QDate &data)
{
    const QDate inizio = inizioSerie(db, serie);
    const qint64 n =
        massimo(db, serie, finestraSerie(serie, finestra(inizio, annoNumerazione(inizio, data))));
    if (n > NumeroMassimo)
        throw AzioneRifiutata(messaggioSerieEsaurita());
    return static_cast<qint32>(n);
}

namespace {

// "i numeri 13–19 restano senza documento" / "il numero 13 resta ...": the numbers from
// `prossimo` up to the one before `numero`.
QString numeriSenzaDocumento(qint32 prossimo, qint32 numero)
{
    if (qint64(numero) - 1 == prossimo)
        return QStringLiteral("il numero %1 resta senza documento").arg(prossimo);
    return QStringLiteral("i numeri %1–%2 restano senza documento")
        .arg(prossimo)
        .arg(qint64(numero) - 1);
}

} // namespace

QString domandaVuoto(qint32 prossimo, qint32 numero)
{
    return QStringLiteral("Il prossimo numero è %1: iniziando da %2 %3. Continuare?")
        .arg(prossimo)
        .arg(numero)
        .arg(numeriSenzaDocumento(prossimo, numero));
}

namespace {

// The question about numbers left without a document, No the default.
Vuoto chiedi(const QString &domanda, Messaggi &messaggi)
{
    return messaggi.domanda(domanda, QStringLiteral("Torchivar"), Messaggi::Icona::Domanda, true)
               ? Vuoto::Ammesso
               : Vuoto::Rifiutato;
}

} // namespace

Vuoto chiediVuoto(db::Database &db, const Serie &serie, const QDate &data, qint32 numero,
                  Messaggi &messaggi)
{
    const qint32 prossimo = prossimoNellAnno(db, serie, data);
    if (numero <= prossimo)
        return Vuoto::Nessuno;
    return chiedi(domandaVuoto(prossimo, numero), messaggi);
}

namespace {

// The groups of numbers of `vuoti`, "5, 11–19".
QStringList gruppiVuoti(const NumeriVuoti &vuoti)
{
    QStringList parti;
    for (const auto &[primo, ultimo] : vuoti)
        parti << (primo == ultimo ? QString::number(primo)
                                  : QStringLiteral("%1–%2").arg(primo).arg(ultimo));
    return parti;
}

// The numbers a move to another series leaves without a document, each series' groups named
// after it: "il numero 5 della serie di prima resta senza documento", "i numeri 5 della serie
// di prima, 8–10 della nuova serie restano senza documento".
QString testoNumeriVuotiDueSerie(const NumeriVuoti &prima, const NumeriVuoti &nuova)
{
    QStringList parti;
    if (!prima.empty())
        parti << gruppiVuoti(prima).join(QStringLiteral(", ")) +
                     QStringLiteral(" della serie di prima");
    if (!nuova.empty())
        parti << gruppiVuoti(nuova).join(QStringLiteral(", ")) +
                     QStringLiteral(" della nuova serie");
    const NumeriVuoti &solo = prima.empty() ? nuova : prima;
    if (prima.empty() != nuova.empty() && solo.size() == 1 &&
        solo.front().first == solo.front().second)
        return QStringLiteral("il numero %1 resta senza documento").arg(parti.front());
    return QStringLiteral("i numeri %1 restano senza documento")
        .arg(parti.join(QStringLiteral(", ")));
}

} // namespace

QString testoNumeriVuoti(const NumeriVuoti &vuoti)
{
    const QStringList parti = gruppiVuoti(vuoti);
    if (vuoti.size() == 1 && vuoti.front().first == vuoti.front().second)
        return QStringLiteral("il numero %1 resta senza documento").arg(parti.front());
    return QStringLiteral("i numeri %1 restano senza documento")
        .arg(parti.join(QStringLiteral(", ")));
}

QString domandaVuoto(const Esito &c)
{
    if (c.cambioSerie) {
        const QString vuoti = testoNumeriVuotiDueSerie(c.vuotiSeriePrecedente, c.vuoti);
        if (c.numeroPrecedente == c.numeroRichiesto)
            return QStringLiteral("Correggendo la serie del numero %1 %2. Continuare?")
                .arg(c.numeroRichiesto)
                .arg(vuoti);
        return QStringLiteral("Correggendo il numero %1 in %2 %3. Continuare?")
            .arg(c.numeroPrecedente)
            .arg(c.numeroRichiesto)
            .arg(vuoti);
    }
    if (c.numeroPrecedente == 0) {
        // A document that enters the series from another one.
        return QStringLiteral("Con il numero %1 %2. Continuare?")
            .arg(c.numeroRichiesto)
            .arg(testoNumeriVuoti(c.vuoti));
    }
    if (c.numeroPrecedente == c.numeroRichiesto)
        return QStringLiteral("Correggendo la data del numero %1 in %2 %3. Continuare?")
            .arg(c.numeroRichiesto)
            .arg(testoData(c.data), testoNumeriVuoti(c.vuoti));
    return QStringLiteral("Correggendo il numero %1 in %2 %3. Continuare?")
        .arg(c.numeroPrecedente)
        .arg(c.numeroRichiesto)
        .arg(testoNumeriVuoti(c.vuoti));
}

Vuoto chiediVuoto(const Esito &correzione, Messaggi &messaggi)
{
    if (correzione.stato != Esito::Stato::Vuoto || correzione.vuotiDaAmmettere().empty())
        return Vuoto::Nessuno;
    return chiedi(domandaVuoto(correzione), messaggi);
}

QString Esito::messaggio() const
{
    if (stato == Stato::Escluso)
        return motivo;
    if (stato == Stato::Vuoto) {
        if (rinuncia)
            return {};
        QString testo = domandaVuoto(*this);
        testo.chop(QStringLiteral(" Continuare?").size());
        if (vuotoCambiato)
            return QStringLiteral("Un'altra postazione ha cambiato nel frattempo la numerazione. "
                                  "%1: la correzione non è stata salvata. Riprovare.")
                .arg(testo.left(testo.size() - 1));
        return testo.left(testo.size() - 1) +
               QStringLiteral(": la correzione non è stata salvata.");
    }
    if (stato == Stato::DataAnteriore)
        return messaggioDataAnteriore(dataUltimoDocumento);
    if (abbassato)
        return QStringLiteral("I numeri dal %1 sono stati liberati nel frattempo da un'altra "
                              "postazione: il documento è stato salvato con il numero %1 invece "
                              "del %2, perché la numerazione resti senza vuoti.")
            .arg(numero)
            .arg(numeroRichiesto);
    if (numeroInConflitto == 0)
        return {};
    QString causa;
    if (altraPostazione || !occupante) {
        causa = QStringLiteral("Il numero %1 è stato assegnato nel frattempo da un'altra "
                               "postazione")
                    .arg(numeroInConflitto);
    } else {
        causa = QStringLiteral("Il numero %1 è già usato dal documento del %2 (%3%4)")
                    .arg(numeroInConflitto)
                    .arg(testoData(occupante->data), occupante->descrizione,
                         occupante->chiuso ? QStringLiteral(", campagna chiusa") : QString());
    }
    if (stato == Stato::Memorizzato)
        return causa +
               QStringLiteral(": il documento è stato salvato con il numero %1.").arg(numero);
    if (stampato)
        return causa + QStringLiteral(": il documento già stampato non è stato salvato. "
                                      "Ristampare il documento con un nuovo numero.");
    if (prossimo > 0)
        return causa + QStringLiteral(": il documento non è stato salvato. Il prossimo numero "
                                      "libero è %1.")
                           .arg(prossimo);
    return causa + QStringLiteral(": il documento non è stato salvato. Indicare un altro numero.");
}

Esito memorizza(db::Database &db, const Serie &serie, const Documento &documento,
                const std::function<void(qint32)> &scrivi)
{
    AmbitoScrittura ambito(db);
    Memorizzatore m(db, serie);
    Esito esito = m.memorizza(documento, scrivi);
    ambito.commit();
    return esito;
}

std::vector<Esito> memorizzaLotto(db::Database &db, const Serie &serie,
                                  const std::vector<Documento> &documenti,
                                  const std::function<void(std::size_t, qint32)> &scrivi)
{
    return memorizzaLotto(db, serie, documenti, {}, scrivi);
}

std::vector<Esito> memorizzaLotto(db::Database &db, const Serie &serie,
                                  const std::vector<Documento> &documenti,
                                  const std::function<QString(std::size_t)> &ammesso,
                                  const std::function<void(std::size_t, qint32)> &scrivi)
{
    AmbitoScrittura ambito(db);
    Memorizzatore m(db, serie);
    std::vector<Esito> esiti;
    esiti.reserve(documenti.size());
    for (std::size_t i = 0; i < documenti.size(); ++i) {
        const QString motivo = ammesso ? ammesso(i) : QString();
        if (!motivo.isEmpty()) {
            Esito escluso;
            escluso.stato = Esito::Stato::Escluso;
            escluso.motivo = motivo;
            escluso.numeroRichiesto = documenti[i].numero;
            escluso.stampato = documenti[i].stampato;
            esiti.push_back(escluso);
            continue;
        }
        esiti.push_back(m.memorizza(documenti[i], [&](qint32 n) { scrivi(i, n); }));
    }
    ambito.commit();
    return esiti;
}

std::vector<std::size_t> ritira(db::Database &db, const Serie &serie,
                                const std::vector<Documento> &documenti,
                                const std::function<void(std::size_t)> &elimina)
{
    AmbitoScrittura ambito(db);
    const QDate inizio = inizioSerie(db, serie);
    const std::vector<Fonte> sorgenti = fonti(db, serie);
    // By numbering year, highest number first: each is taken back only while nothing of the
    // series stands above it.
    std::vector<std::size_t> ordine(documenti.size());
    for (std::size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = i;
    auto anno = [&](std::size_t i) {
        return annoSerie(serie, inizio, documenti[i].data);
    };
    std::sort(ordine.begin(), ordine.end(), [&](std::size_t a, std::size_t b) {
        return anno(a) != anno(b) ? anno(a) < anno(b) : documenti[a].numero > documenti[b].numero;
    });
    std::vector<bool> tenuto(documenti.size(), false);
    std::optional<int> annoBloccato;
    for (std::size_t i : ordine) {
        const Documento &d = documenti[i];
        const int a = anno(i);
        const Finestra w = finestra(inizio, annoNumerazione(inizio, d.data));
        if (annoBloccato == a) {
            tenuto[i] = occupante(db, serie, sorgenti, w, d.numero).has_value();
            continue;
        }
        const qint64 piuAlto = massimo(db, serie, sorgenti, w) - 1;
        if (piuAlto < d.numero)
            continue; // no longer in the archive
        if (piuAlto > d.numero) {
            annoBloccato = a;
            tenuto[i] = true;
            continue;
        }
        elimina(i);
        dimenticaRegistrazione(db, serie, a, d.numero);
    }
    ambito.commit();
    std::vector<std::size_t> tenuti;
    for (std::size_t i = 0; i < tenuto.size(); ++i)
        if (tenuto[i])
            tenuti.push_back(i);
    return tenuti;
}

QString elencoNumeri(std::vector<qint32> numeri)
{
    std::sort(numeri.begin(), numeri.end());
    numeri.erase(std::unique(numeri.begin(), numeri.end()), numeri.end());
    QStringList parti;
    for (std::size_t i = 0; i < numeri.size();) {
        std::size_t j = i;
        while (j + 1 < numeri.size() && qint64(numeri[j + 1]) == qint64(numeri[j]) + 1)
            ++j;
        parti << (j == i ? QString::number(numeri[i])
                         : QStringLiteral("%1-%2").arg(numeri[i]).arg(numeri[j]));
        i = j + 1;
    }
    return parti.join(QStringLiteral(", "));
}

QString rapportoNonMemorizzati(const std::vector<Esito> &esiti)
{
    QStringList righe;
    for (const Esito &e : esiti)
        if (!e.memorizzato())
            righe << Messaggi::conMotivo(QStringLiteral("Documento n. %1").arg(e.numeroRichiesto),
                                         e.messaggio());
    return righe.join(QLatin1Char('\n'));
}

QString avvisoNumeriSpostati(const std::vector<Esito> &esiti, const QString &documenti)
{
    std::vector<qint32> numeri;
    const Esito *primoSpostato = nullptr;
    for (const Esito &e : esiti) {
        if (!e.memorizzato())
            continue;
        numeri.push_back(e.numero);
        if (!primoSpostato && e.numero != e.numeroRichiesto)
            primoSpostato = &e;
    }
    if (!primoSpostato)
        return {};
    if (primoSpostato->abbassato)
        return QStringLiteral("I numeri dal %1 sono stati liberati nel frattempo da un'altra "
                              "postazione: le %2 sono numerate %3 invece che dal %4, perché la "
                              "numerazione resti senza vuoti.")
            .arg(primoSpostato->numero)
            .arg(documenti, elencoNumeri(numeri))
            .arg(primoSpostato->numeroRichiesto);
    return QStringLiteral("Il numero %1 è stato assegnato nel frattempo da un'altra postazione: "
                          "le %2 sono numerate %3.")
        .arg(primoSpostato->numeroRichiesto)
        .arg(documenti, elencoNumeri(numeri));
}

namespace {

// The series a correction takes the document out of: another one than `serie` when it moves
// the document there.
const Serie *serieLasciata(const Serie &serie, const Correzione &c)
{
    if (!c.seriePrecedente ||
        c.seriePrecedente->chiave.compare(serie.chiave, Qt::CaseInsensitive) == 0)
        return nullptr;
    return &*c.seriePrecedente;
}

// Whether freeing `numero` in window `w` of the series leaves it without a document: it is not
// the series' highest there once it is freed (`altro`, a number the document takes in the same
// window, counting as held). `cima` is the series' highest in the window, the document included.
bool restaVuoto(db::Database &db, const Serie &serie, const std::vector<Fonte> &sorgenti,
                const Finestra &w, qint64 cima, qint32 numero, qint64 altro = 0)
{
    const qint64 resto = numero >= cima ? massimoSotto(db, serie, sorgenti, w, numero) : cima;
    return numero < std::max(resto, altro);
}

} // namespace

Esito correggi(db::Database &db, const Serie &serie, const Correzione &c,
               const std::function<void(qint32)> &scrivi)
{
    if (!db.inTransaction())
        throw std::logic_error("a correction runs inside the caller's transaction");
    creaRegistri(db);
    const Serie *lasciata = serieLasciata(serie, c);
    const Serie &seriePrima = lasciata ? *lasciata : serie;
    const QDate inizio = inizioSerie(db, serie);
    const Finestra w = finestra(inizio, annoNumerazione(inizio, c.data));
    const int annoPrima = annoSerie(seriePrima, inizioSerie(db, seriePrima), c.dataPrecedente);
    const int anno = annoSerie(serie, inizio, c.data);
    Esito esito;
    esito.numeroRichiesto = c.numero;
    if (const QString fuori = controllaIntervallo(c.numero); !fuori.isEmpty()) {
        esito.stato = Esito::Stato::Escluso;
        esito.motivo = fuori;
        return esito;
    }
    const bool stessoPosto = !lasciata && c.numero == c.numeroPrecedente && anno == annoPrima;
    if (!stessoPosto) {
        // A document entering the series is not in it yet: any holder of the number is another.
        if (auto chi = occupante(db, serie, w, c.numero)) {
            esito.stato = Esito::Stato::NumeroOccupato;
            esito.numeroInConflitto = c.numero;
            esito.occupante = chi;
            return esito;
        }
        // Read again here, where no other workstation can store: the hole the user agreed to
        // must still be the one the correction leaves, in both series for a move.
        VuotiSerie vuoti = vuotiCorrezione(db, serie, c);
        if (!vuoti.empty() && (!c.vuotoAmmesso || *c.vuotoAmmesso != vuoti)) {
            esito.stato = Esito::Stato::Vuoto;
            esito.numeroPrecedente = c.numeroPrecedente;
            esito.data = c.data;
            esito.vuotoCambiato = c.vuotoAmmesso.has_value();
            esito.vuoti = std::move(vuoti.vuoti);
            esito.vuotiSeriePrecedente = std::move(vuoti.seriePrecedente);
            esito.cambioSerie = lasciata != nullptr;
            return esito;
        }
        dimenticaRegistrazione(db, seriePrima, annoPrima, c.numeroPrecedente);
        dimenticaRegistrazione(db, serie, anno, c.numero);
    }
    db.execute(QStringLiteral("INSERT OR IGNORE INTO \"NumeriDocumento\" (\"Serie\", \"Anno\", "
                              "\"Numero\") VALUES (?, ?, ?)"),
               {serie.chiave, anno, c.numero});
    scrivi(c.numero);
    if (!occupante(db, serie, w, c.numero))
        throw std::logic_error(
            QStringLiteral("Il documento numero %1 del %2 non è stato scritto in una tabella "
                           "della serie %3.")
                .arg(c.numero)
                .arg(testoData(c.data), serie.chiave)
                .toStdString());
    esito.stato = Esito::Stato::Memorizzato;
    esito.numero = c.numero;
    return esito;
}

VuotiSerie vuotiCorrezione(db::Database &db, const Serie &serie, const Correzione &c)
{
    const Serie *lasciata = serieLasciata(serie, c);
    const QDate inizio = inizioSerie(db, serie);
    const std::vector<Fonte> sorgenti = fonti(db, serie);
    const Finestra dopo = finestraSerie(serie, finestra(inizio, annoNumerazione(inizio, c.data)));
    // The series' highest number where the document goes, the document itself included when it
    // stays in the series.
    const qint64 cima = massimo(db, serie, sorgenti, dopo) - 1;
    std::vector<std::pair<qint64, qint64>> tratti;
    VuotiSerie vuoti;
    if (c.numeroPrecedente > 0 && lasciata) {
        // Its old number is freed in the series it leaves.
        const QDate inizioPrima = inizioSerie(db, *lasciata);
        const std::vector<Fonte> sorgentiPrima = fonti(db, *lasciata);
        const Finestra prima = finestraSerie(
            *lasciata, finestra(inizioPrima, annoNumerazione(inizioPrima, c.dataPrecedente)));
        const qint64 cimaPrima = massimo(db, *lasciata, sorgentiPrima, prima) - 1;
        if (restaVuoto(db, *lasciata, sorgentiPrima, prima, cimaPrima, c.numeroPrecedente))
            vuoti.seriePrecedente.emplace_back(c.numeroPrecedente, c.numeroPrecedente);
    } else if (c.numeroPrecedente > 0) {
        const Finestra prima =
            finestraSerie(serie, finestra(inizio, annoNumerazione(inizio, c.dataPrecedente)));
        const bool stessa = prima.dal == dopo.dal && prima.al == dopo.al;
        if (!stessa || c.numero != c.numeroPrecedente) {
            const qint64 cimaPrima = stessa ? cima : massimo(db, serie, sorgenti, prima) - 1;
            // The number the document takes holds the window when it stays in it.
            if (restaVuoto(db, serie, sorgenti, prima, cimaPrima, c.numeroPrecedente,
                           stessa ? c.numero : 0))
                tratti.emplace_back(c.numeroPrecedente, c.numeroPrecedente);
        }
    }
    if (c.numero > cima + 1)
        tratti.emplace_back(cima + 1, qint64(c.numero) - 1);
    std::sort(tratti.begin(), tratti.end());
    for (const auto &[primo, ultimo] : tratti) {
        if (!vuoti.vuoti.empty() && primo <= qint64(vuoti.vuoti.back().second) + 1)
            vuoti.vuoti.back().second =
                std::max(vuoti.vuoti.back().second, static_cast<qint32>(ultimo));
        else
            vuoti.vuoti.emplace_back(static_cast<qint32>(primo), static_cast<qint32>(ultimo));
    }
    return vuoti;
}

std::optional<Esito> correggiChiedendo(
    Messaggi &messaggi,
    const std::function<std::optional<Esito>(const std::optional<VuotiSerie> &)> &tenta)
{
    std::optional<Esito> esito = tenta(std::nullopt);
    if (!esito || esito->stato != Esito::Stato::Vuoto || esito->vuotoCambiato)
        return esito;
    if (chiediVuoto(*esito, messaggi) != Vuoto::Ammesso) {
        esito->rinuncia = true;
        return esito;
    }
    return tenta(esito->vuotiDaAmmettere());
}

void libera(db::Database &db, const Serie &serie, const QDate &data, qint32 numero)
{
    AmbitoScrittura ambito(db);
    dimenticaRegistrazione(db, serie, annoSerie(serie, inizioSerie(db, serie), data), numero);
    ambito.commit();
}

} // namespace Progressivi
