/*
 * Prints a chosen range of stored withdrawal documents in one run. A range that passes Controllo
 * is turned by selezione into rowids, and stampa reads their rows and producers, fills one record
 * after another and hands each to the caller's print function. The rowid it reports as the last
 * can then go to ricordaUltimo, which keeps that document's number and date in Config.ini, where
 * propostaNumero and propostaData find them for the next range.
 */
#include "movements/StampaDifferitaDDT.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/db/Database.h"
#include "movements/ArchivioDDTScarico.h"
#include "movements/StampaDDTScarico.h"
#include "printing/LavoroUnico.h"

#include <QSet>
#include <cmath>

namespace StampaDifferitaDDT {

namespace {
// The proposals read the same section and keys that ricordaUltimo writes, so both sides have to
// change together.
const QString Config = QStringLiteral("Config.ini");
const QString Varie = QStringLiteral("VARIE");
const QString ChiaveNumero = QStringLiteral("ULTIMO_N_DDTSCARICOOLIO");
const QString ChiaveData = QStringLiteral("ULTIMA_DATA_DDTSCARICOOLIO");
} // namespace

std::optional<QString> Controllo(const Scelta &s,
                                 const std::function<bool(const QString &)> &dataInCampagna)
{
    return IntervalloDifferito::Controllo(s, QStringLiteral("DDT"), dataInCampagna);
}

std::optional<std::vector<qint64>> selezione(db::Database &db, const Scelta &s)
{
    QString sql;
    QVariantList valori;
    if (s.perData) {
        const QDate dal = Formato::leggiData(s.dal);
        const QDate al = Formato::leggiData(s.al);
        if (!dal.isValid() || !al.isValid())
            return std::nullopt;
        // Dates are stored as ISO text, with or without a time: [first day, day after the
        // last) holds every time of the range and reads the dates' index.
        sql = QStringLiteral("SELECT rowid FROM DDTSCARICO WHERE Data >= ? AND Data < ? "
                             "ORDER BY Data, NDDT");
        // For 1 to 30 November the bound values are 1 November and 1 December, the second left out
        // by the strict comparison.
        valori = {dal, al.addDays(1)};
    } else {
        const auto dal = Formato::leggiNumero(s.nDal);
        const auto al = Formato::leggiNumero(s.nAl);
        if (!dal || !al)
            return std::nullopt;
        sql = QStringLiteral("SELECT rowid FROM DDTSCARICO WHERE NDDT BETWEEN ? AND ? "
                             "ORDER BY Data, NDDT");
        valori = {*dal, *al};
    }
    // An empty list means a readable range without documents, which the caller can tell from the
    // nullopt of an unreadable bound.
    std::vector<qint64> v;
    auto st = db.query(sql, valori);
    while (st.next())
        v.push_back(st.value(0).toLongLong());
    return v;
}

Esito stampa(db::Database &db, const std::vector<qint64> &documenti,
             const std::function<bool(DocumentoStampa &)> &invia)
{
    Esito e;
    DocumentoStampa doc;
    const auto frantoio = InfoFrantoio::leggi(db);
    const QString serie = StampaDDTScarico::serie(StampaDDTScarico::serieArchivio(db));
    // The documents and their producers are read first, a batch of keys per statement, not
    // one document at a time.
    const auto righe = StampaDDTScarico::leggiDocumenti(db, documenti);
    // A set, so a producer named by several documents is asked for once; code 0 names no producer
    // and is left out.
    QSet<qint64> codici;
    for (const auto &riga : righe)
        if (riga.produttore != 0)
            codici.insert(riga.produttore);
    const auto produttori = StampaDDTScarico::leggiProduttori(db, codici.values());
    const StampaDDTScarico::Produttore nessuno;
    // The documents go out together, as one print job.
    Stampa::LavoroUnico lavoro(QStringLiteral("DDT ritiro olio"));
    std::vector<qint64> passati;
    for (std::size_t i = 0; i < documenti.size(); ++i) {
        // The rows come back one for each rowid and in the same order, so one index serves both
        // lists.
        const StampaDDTScarico::RigaDocumento &riga = righe[i];
        if (!riga.trovata)
            continue;
        // The producer is handed over where it is kept, not copied for each document.
        const auto p =
            riga.produttore != 0 ? produttori.constFind(riga.produttore) : produttori.constEnd();
        StampaDDTScarico::compilaDifferita(doc, frantoio, serie, riga,
                                           p != produttori.constEnd() ? *p : nessuno);
        if (invia(doc))
            passati.push_back(documenti[i]);
    }
    // What the job's own invia returns is taken off the end of the list: with 10 documents
    // accepted and a result of 2, stampati is 8 and ultimo is the eighth.
    passati.resize(passati.size() - std::size_t(lavoro.invia()));
    e.stampati = int(passati.size());
    if (!passati.empty())
        e.ultimo = passati.back();
    return e;
}

std::optional<QString> propostaNumero()
{
    const auto n = Formato::leggiNumero(INI_File::LeggiINI(Varie, ChiaveNumero, Config));
    if (!n)
        return std::nullopt;
    // A kept 41 proposes 42; the floor drops decimals before the 1 is added.
    return QString::number(static_cast<qint64>(std::floor(*n)) + 1);
}

QString propostaData(const QDate &dataLavoro)
{
    const QString d = INI_File::LeggiINI(Varie, ChiaveData, Config);
    return FUNZIONI::DataValida(d) ? d : Formato::data(dataLavoro);
}

void ricordaUltimo(db::Database &db, qint64 rowid)
{
    // A document that cannot be read leaves the number and date kept before untouched.
    const auto d = ArchivioDDTScarico::leggi(db, rowid);
    if (!d)
        return;
    INI_File::ScriviINI(Varie, ChiaveNumero, QString::number(d->numero), Config);
    INI_File::ScriviINI(Varie, ChiaveData, Formato::data(d->data), Config);
}

QString messaggioConteggio(int stampati)
{
    return QString::number(stampati) + QStringLiteral(" ddt sono stati inviati alla stampa");
}

} // namespace StampaDifferitaDDT
