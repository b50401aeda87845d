// The opening of the movement ledger of the fullest tank of a synthetic season (what the clerk
// sees: the header, the totals and the first block of rows the grid shows), beside raw SQLite
// running the same statements (the tank, the rows left out, each pass's sums by stored date,
// then the passes of the first day) and doing the same work with what they return (days and
// their stored dates gathered, the rows of the day put in order with their notes, lot codes
// and balances). Then a block in the middle of the ledger, as the grid scrolls.
//
// Usage: bench_registro_postura [lots] [folder] (50,000 lots by default; the season is made
// once per folder and scale, as for bench_tanks). Each step has its ceiling at any size: 100 ms
// up to 50,000 lots, 300 ms above; and at most three times raw SQLite.
#include "Confronto.h"
#include "StagionePosture.h"

#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "tanks/RegistroPostura.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <sqlite3.h>

namespace {

// The messages of rows that cannot be tied to their documents, counted and not shown.
class MessaggiMuti : public Messaggi
{
public:
    Risposta mostra(const Messaggio &) override
    {
        ++mostrati;
        return Risposta::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    int mostrati = 0;
};

// The raw side of an opening: the program's own statements, each read to its end with its
// values converted; the sums gathered by day with each day's stored dates as a JSON array; the
// first day's passes read, each put in rowid order, and a note, a lot code and a balance made
// for each of its rows, `quante` of them kept.
void aperturaGrezza(bench::StatementiGrezzi &st, qint64 postura,
                    const std::vector<QByteArray> &apertura,
                    const std::vector<std::pair<QByteArray, QVariantList>> &pagina, int quante)
{
    QVariantList letti;
    if (!apertura.empty()) {
        auto &q = st.prepara("SELECT Descrizione, EsistenzaI FROM Posture WHERE ID = ?", {postura});
        while (q.next())
            letti << q.value(0) << q.value(1);
    }
    struct Somma
    {
        qint64 righe = 0;
        qint64 kg = 0;
        QStringList valori;
    };
    std::map<QString, Somma> giorni;
    for (const QByteArray &sql : apertura) {
        auto &q = st.prepara(sql.constData(), {postura});
        const int colonne = q.columnCount();
        while (q.next()) {
            if (colonne != 4) { // a message of a row left out, the producers' check
                for (int i = 0; i < colonne; ++i)
                    letti << q.value(i);
                continue;
            }
            const QVariant data = q.value(0);
            const QString giorno = data.toString().left(10);
            Somma &s = giorni[giorno];
            s.righe += q.value(1).toLongLong();
            s.kg += q.value(2).toLongLong();
            // The rows rounded here: what the engine made of each and the value itself.
            const QString elenco = q.value(3).toString();
            for (QStringView voce : QStringView(elenco).split(QChar(30))) {
                const qsizetype separa = voce.indexOf(QChar(31));
                if (separa > 0)
                    s.kg += qRound64(voce.mid(separa + 1).toDouble()) -
                            qint64(voce.mid(1, separa - 1).toDouble());
            }
            s.valori << data.toString();
        }
    }
    for (auto &[giorno, s] : giorni) {
        s.valori.removeDuplicates();
        letti << QJsonDocument(QJsonArray::fromStringList(s.valori)).toJson(QJsonDocument::Compact);
    }
    std::vector<std::pair<qint64, QVariantList>> righe;
    for (const auto &[sql, parametri] : pagina) {
        auto &q = st.prepara(sql.constData(), parametri);
        const int ultima = q.columnCount() - 1;
        std::vector<std::pair<qint64, QVariantList>> lette;
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < ultima; ++i)
                r << q.value(i);
            lette.emplace_back(q.intero(ultima), std::move(r));
        }
        std::sort(lette.begin(), lette.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto &r : lette)
            righe.push_back(std::move(r));
    }
    qint64 saldo = 0;
    QStringList mostrate;
    for (const auto &[rowid, r] : righe) {
        const QString nota = QStringLiteral("DDT N.") + r.value(0).toString() +
                             QStringLiteral(" DEL ") + r.value(1).toString();
        const QString lotto =
            QStringLiteral("MOL%1").arg(r.value(0).toLongLong(), 6, 10, QLatin1Char('0'));
        saldo += qRound64(r.value(2).toDouble());
        if (mostrate.size() < quante)
            mostrate << nota + lotto + QString::number(saldo);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2
                                 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_posture"));
    try {
        auto db = db::Database::open(bench::StagionePosture(cartella, lotti));
        // The fullest tank among those of `Posture` (rows naming no tank, 0 among them, have no
        // ledger).
        const qint32 postura = qint32(
            db->scalar(QStringLiteral(
                           "SELECT p FROM (SELECT IDPostura AS p FROM Movimenti UNION ALL SELECT "
                           "IDPosturaScarico FROM Movimenti UNION ALL SELECT IDPosturaMolenda "
                           "FROM Movimenti UNION ALL SELECT IDPostura FROM DDTVenditaOlioPosture "
                           "UNION ALL SELECT IDPostura FROM FattureVenditaOlio_Tab UNION ALL "
                           "SELECT IDPosturaS FROM TrasferimentoOlio UNION ALL SELECT IDPosturaC "
                           "FROM TrasferimentoOlio UNION ALL SELECT IDPostura FROM DocAcquisto "
                           "UNION ALL SELECT IDPostura FROM RicevuteAcquistoOlio UNION ALL SELECT "
                           "IDPostura FROM DocAcquistoOlioTerzi_Tab) WHERE p IN (SELECT ID FROM "
                           "Posture) GROUP BY p ORDER BY COUNT(*) DESC LIMIT 1"))
                .toLongLong());
        MessaggiMuti messaggi;
        constexpr int Blocco = 64; // the rows the grid reads at a time
        const double limite = lotti <= 50000 ? 100 : 300;
        const auto genere = RegistroPostura::Genere::Tutti;
        // The statements of the raw side: the program's own, with the parameters of this tank.
        const RegistroPostura::Pagine aperto =
            RegistroPostura::Pagine::Apri(*db, postura, genere, messaggi);
        std::vector<QByteArray> apertura;
        for (const QString &sql : RegistroPostura::IstruzioniApertura(*db, genere))
            apertura.push_back(sql.toUtf8());
        const auto pagina = [&](int da) {
            std::vector<std::pair<QByteArray, QVariantList>> istruzioni;
            for (const auto &[sql, parametri] : aperto.IstruzioniPagina(da))
                istruzioni.emplace_back(sql.toUtf8(), parametri);
            return istruzioni;
        };
        const auto primaPagina = pagina(0);
        const int mezzo = aperto.righe() / 2;
        const auto paginaDiMezzo = pagina(mezzo);
        bench::StatementiGrezzi grezzi(db->handle());

        bench::intestazione("Registro movimenti della postura");
        size_t lette = 0;
        const auto c = bench::confronta(
            "Apertura del registro della postura più piena", 15,
            [&] {
                const auto p = RegistroPostura::Pagine::Apri(*db, postura, genere, messaggi);
                lette = p.Leggi(*db, 0, Blocco).size();
            },
            [&] { aperturaGrezza(grezzi, postura, apertura, primaPagina, Blocco); });
        const auto s = bench::confronta(
            "Righe a metà del registro", 15, [&] { aperto.Leggi(*db, mezzo, Blocco); },
            [&] { aperturaGrezza(grezzi, postura, {}, paginaDiMezzo, Blocco); });
        std::printf("\nPostura %d, %d righe (%zu lette all'apertura)\n", postura, aperto.righe(),
                    lette);
        bench::entroLimiti("Apertura del registro della postura più piena", c, 3, limite);
        bench::entroLimiti("Righe a metà del registro", s, 3, limite);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Errore: %s\n", e.what());
        return 2;
    }
}
