// Times the processing declarations and the production-aid application on a large season,
// beside raw SQLite doing the same reads and writes in the same run: a month's selection up to
// the first declaration shown, the preparation of a lot, the used-number check with a
// confirmation, the start of the run for everybody, one application fill of it, and a whole
// walk of that run. Targets: each step within 3x raw and under 100 ms; the start (its grouped
// queries over the whole season, which the clerk waits on) within 3x raw and under 300 ms; the
// whole walk within 3x raw.
//
// Usage: bench_declarations [lots] [folder]. Defaults: 50,000 lots, the season kept in the
// system's temporary folder for later runs.
#include "Confronto.h"
#include "Stagione.h"

#include "declarations/CorsaDomandeAiuto.h"
#include "declarations/CorsaModelliF.h"
#include "declarations/ModelloF.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace {

constexpr int Volte = 15;

// What the raw side reads goes here, so that no read is left out as unused.
volatile qsizetype pozzo = 0;

// Every supplier linked to a producer (a few to the same one); half the lots declared, some
// with voided numbers.
void completa(db::Database &db)
{
    db::Transaction t(db);
    db.execute(QStringLiteral("UPDATE Fornitori SET CodProdCollegato = CAST((Codice % 90) + 1 AS "
                              "TEXT)"));
    db.execute(QStringLiteral("UPDATE Movimenti SET ModelloF = 'STAMPATO', NmodelloF = "
                              "NMovimento WHERE NMovimento % 2 = 0"));
    db.execute(QStringLiteral("UPDATE Movimenti SET ModelliF_Annullati = printf('%09d', "
                              "NMovimento + 1000000) WHERE NMovimento % 50 = 1"));
    t.commit();
}

// The raw side of preparing lot `n`: the lot, its producer and supplier, the settings.
void preparaGrezzo(sqlite3 *h, qint64 n)
{
    bench::QueryGrezza l(h,
                         "SELECT NMovimento, ClienteID, OliveAcquistate, CodVenditoreOlive, "
                         "Prov, \"Data Entrata\", \"Kg Olive\", \"Data Molitura\", \"Kg Olio\", "
                         "Molenda, Sansa, \"Sansa Ritirata\" FROM Movimenti WHERE NMovimento = ?");
    l.bind(1, n);
    l.next();
    const qint64 cliente = l.intero(1);
    const qint64 venditore = l.value(3).toString().toLongLong();
    bench::QueryGrezza p(h, "SELECT Codice, Cognome, Nome, CF, PIVA, Indirizzo, Citta, Prov, Cap "
                            "FROM Produttori WHERE Codice = ? ORDER BY rowid LIMIT 1");
    p.bind(1, cliente);
    p.next();
    if (l.intero(2) != 0) {
        bench::QueryGrezza f(h, "SELECT Codice, Cognome, Nome, CF, PIVA, Indirizzo, Citta, Prov, "
                                "Cap FROM Fornitori WHERE Codice = ? ORDER BY rowid LIMIT 1");
        f.bind(1, venditore);
        f.next();
    }
    bench::QueryGrezza c(h, "SELECT CampagnaOlearia FROM Parametri ORDER BY rowid LIMIT 1");
    c.next();
    bench::QueryGrezza m(h, "SELECT MODELLOF FROM Parametri ORDER BY rowid LIMIT 1");
    m.next();
}

void controlloGrezzo(sqlite3 *h, qint64 numero)
{
    bench::QueryGrezza d(h, "SELECT NMovimento FROM Movimenti WHERE NmodelloF = ? ORDER BY "
                            "NMovimento LIMIT 1");
    d.bind(1, numero);
    if (d.next())
        return;
    bench::QueryGrezza a(h, "SELECT NMovimento, ModelliF_Annullati FROM Movimenti WHERE "
                            "ModelliF_Annullati > '' AND instr(ModelliF_Annullati, ?) > 0");
    const QByteArray cifre = QByteArray::number(numero).replace('-', "");
    sqlite3_bind_text(a.handle(), 1, cifre.constData(), int(cifre.size()), SQLITE_TRANSIENT);
    while (a.next())
        for (const QString &t : a.value(1).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (t.toLongLong() == numero)
                return;
}

void confermaGrezza(sqlite3 *h, qint64 lotto, qint64 numero)
{
    controlloGrezzo(h, numero);
    bench::esegui(h, "BEGIN IMMEDIATE");
    controlloGrezzo(h, numero);
    {
        bench::QueryGrezza s(h, "SELECT ModelloF, NmodelloF, ModelliF_Annullati FROM Movimenti "
                                "WHERE NMovimento = ?");
        s.bind(1, lotto);
        s.next();
    }
    {
        bench::QueryGrezza u(h, "UPDATE Movimenti SET ModelloF = 'STAMPATO', NmodelloF = ?, "
                                "ModelliF_Annullati = NULL WHERE NMovimento = ?");
        u.bind(1, numero);
        u.bind(2, lotto);
        u.next();
    }
    {
        bench::QueryGrezza u(h, "UPDATE Parametri SET MODELLOF = ? WHERE rowid = (SELECT rowid "
                                "FROM Parametri ORDER BY rowid LIMIT 1)");
        u.bind(1, numero + 1);
        u.next();
    }
    bench::esegui(h, "COMMIT");
}

// Who has olives, the sums of each account and who is linked to whom, as the start of a run
// reads them, with each list's places (row and code) in stored order.
struct AvvioGrezzo
{
    std::vector<std::pair<qint64, qint64>> produttoriElenco; // row, code
    std::vector<std::pair<qint64, qint64>> fornitoriElenco;
    QSet<qint64> produttori;
    QSet<QString> fornitori;
    QHash<qint64, qint64> collegati;
    // The producers' sums in hundredths as read, written out for each application filled.
    struct Centesimi
    {
        double olive = 0, olio = 0;
        qint64 lotti = 0;
    };
    QHash<qint64, Centesimi> contiProduttori;
    QHash<QString, CorsaDomandeAiuto::Somme> contiFornitori;
};

QString testoCentesimi(double centesimi)
{
    return Formato::testoNumero(centesimi / 100);
}

// A producer's sums as an application shows them.
CorsaDomandeAiuto::Somme sommeProduttore(const AvvioGrezzo &a, qint64 codice)
{
    const AvvioGrezzo::Centesimi c = a.contiProduttori.value(codice);
    return {testoCentesimi(c.olive), testoCentesimi(c.olio), QString::number(c.lotti)};
}

// The raw side of the start of a run for everybody.
AvvioGrezzo avvioTuttiGrezzo(sqlite3 *h)
{
    AvvioGrezzo a;
    {
        // Each list's rows and codes, put in stored order.
        bench::QueryGrezza q(h, "SELECT rowid, Codice, NULL FROM Produttori");
        while (q.next())
            a.produttoriElenco.emplace_back(q.intero(0), q.intero(1));
        std::sort(a.produttoriElenco.begin(), a.produttoriElenco.end());
        bench::QueryGrezza s(h, "SELECT rowid, Codice, CodProdCollegato FROM Fornitori WHERE "
                                "CodProdCollegato IS NULL OR CodProdCollegato = ''");
        while (s.next()) {
            a.fornitoriElenco.emplace_back(s.intero(0), s.intero(1));
            s.value(2);
        }
        std::sort(a.fornitoriElenco.begin(), a.fornitoriElenco.end());
    }
    {
        // The producers' running totals, checked whole as the program checks them (the
        // generated season's lots are all in whole hundredths), and the sums of each account
        // kept as the run keeps them: the producers' as read, the suppliers' as texts.
        bench::QueryGrezza t(h, "SELECT 1 FROM pragma_table_info('GiacenzeLottiProduttori') "
                                "WHERE name = 'LottiDomande'");
        const bool tenute = t.next();
        bench::QueryGrezza i(h, "SELECT EXISTS (SELECT 1 FROM GiacenzeLottiProduttori WHERE "
                                "Irregolari <> 0)");
        if (!tenute || !i.next() || i.intero(0) != 0)
            throw std::runtime_error("the producers' running totals are not kept");
        bench::QueryGrezza q(h, "SELECT \"ClienteID\", \"OliveDomande\", \"OlioDomande\", "
                                "\"LottiDomande\" FROM \"GiacenzeLottiProduttori\" WHERE "
                                "\"ClienteID\" IS NOT NULL AND \"LottiDomande\" <> 0");
        while (q.next()) {
            const double olive = sqlite3_column_double(q.handle(), 1);
            a.contiProduttori.insert(q.intero(0),
                                     {olive, sqlite3_column_double(q.handle(), 2), q.intero(3)});
            if (olive != 0)
                a.produttori.insert(q.intero(0));
        }
        bench::QueryGrezza f(h, "SELECT CodVenditoreOlive, SUM(\"Kg Olive\"), SUM(\"Kg Olio\"), "
                                "COUNT(*) FROM Movimenti WHERE Stato <> 'CARICATO' AND "
                                "CodVenditoreOlive IN (SELECT CAST(Codice AS TEXT) FROM Fornitori) "
                                "GROUP BY CodVenditoreOlive");
        while (f.next()) {
            const QString codice = f.value(0).toString();
            auto somma = [&f](int c) {
                return f.value(c).isNull() ? QStringLiteral("0")
                                           : Formato::testoNumero(f.value(c).toDouble());
            };
            a.contiFornitori.insert(codice, {somma(1), somma(2), QString::number(f.intero(3))});
            if (f.value(1).toDouble() != 0)
                a.fornitori.insert(codice);
        }
        bench::QueryGrezza c(h, "SELECT CodProdCollegato, MIN(Codice) FROM Fornitori WHERE "
                                "CodProdCollegato IS NOT NULL AND CodProdCollegato <> '' GROUP BY "
                                "CodProdCollegato");
        while (c.next())
            a.collegati.insert(c.value(0).toString().toLongLong(), c.intero(1));
    }
    return a;
}

// Whether producer `codice` has an application: olives of his own or his linked supplier's.
bool conOlive(const AvvioGrezzo &a, qint64 codice)
{
    if (a.produttori.contains(codice))
        return true;
    const auto f = a.collegati.constFind(codice);
    return f != a.collegati.constEnd() && a.fornitori.contains(QString::number(*f));
}

// The registry rows of a block of producers with olives (in stored order), each field read, as
// the run reads the rows of the applications it comes to: one pass from the first row to the
// last, the rows between passed over.
constexpr size_t RighePerBlocco = 512;
void leggiBlocco(sqlite3 *h, const std::vector<qint64> &righe)
{
    if (righe.empty())
        return;
    bench::QueryGrezza q(h, "SELECT Codice, Cognome, Nome, PIVA, CF, Citta, Prov, Indirizzo, "
                            "Telefono, Cap, DataNascita, Sesso, ComuneNascita, ProvNascita, rowid "
                            "FROM Produttori WHERE rowid BETWEEN ? AND ? ORDER BY rowid");
    q.bind(1, righe.front());
    q.bind(2, righe.back());
    auto cercata = righe.cbegin();
    while (q.next()) {
        const qint64 riga = q.intero(14);
        while (cercata != righe.cend() && *cercata < riga)
            ++cercata;
        if (cercata == righe.cend() || *cercata != riga)
            continue;
        for (int c = 0; c < q.columnCount(); ++c)
            q.value(c);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_declarations"));
    try {
        const QString modello =
            bench::stagioneInCartella(cartella, "declarations", lotti, completa);
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        sqlite3 *h = db->handle();
        std::printf("Lotti: %lld\n\n",
                    db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toLongLong());
        const QDate primo = QDate::fromString(
            db->scalar(QStringLiteral("SELECT MIN(\"Data Molitura\") FROM Movimenti"))
                .toString()
                .left(10),
            Qt::ISODate);
        const QDate dal(primo.year(), primo.month(), 1);
        const QDate al = dal.addMonths(1).addDays(-1);
        const qint64 lotto =
            db->scalar(QStringLiteral("SELECT MIN(NMovimento) FROM Movimenti WHERE "
                                      "OliveAcquistate <> 0"))
                .toLongLong();

        bench::intestazione("Modelli F");
        const bench::Confronto selezione = bench::confronta(
            "Selezione di un mese e primo modello", Volte,
            [&] {
                const auto l = CorsaModelliF::selezione(*db, dal, al);
                if (!l.empty())
                    ModelloF::prepara(*db, l.front());
            },
            [&] {
                bench::QueryGrezza q(h, "SELECT NMovimento FROM Movimenti WHERE \"Data Molitura\" "
                                        ">= ? AND \"Data Molitura\" < ? ORDER BY \"Data Entrata\", "
                                        "CAST(\"Numero Pesata\" AS TEXT)");
                const QByteArray a = dal.toString(Qt::ISODate).toUtf8();
                const QByteArray b = al.addDays(1).toString(Qt::ISODate).toUtf8();
                sqlite3_bind_text(q.handle(), 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(q.handle(), 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                qint64 primoLotto = -1;
                while (q.next())
                    if (primoLotto < 0)
                        primoLotto = q.intero(0);
                if (primoLotto >= 0)
                    preparaGrezzo(h, primoLotto);
            });
        const bench::Confronto prepara = bench::confronta(
            "Preparazione di un lotto", Volte, [&] { ModelloF::prepara(*db, lotto); },
            [&] { preparaGrezzo(h, lotto); });
        qint64 numero = 900000000;
        const bench::Confronto conferma = bench::confronta(
            "Controllo del numero e conferma", Volte,
            [&] {
                if (CorsaModelliF::lottoConNumero(*db, ++numero))
                    throw std::runtime_error("numero già usato");
                if (!CorsaModelliF::conferma(*db, lotto, numero).riuscita)
                    throw std::runtime_error("conferma non riuscita");
            },
            [&] { confermaGrezza(h, lotto, ++numero); });

        bench::intestazione("Domanda di aiuto");
        const bench::Confronto avvio = bench::confronta(
            "Avvio di \"Tutti\" e prima domanda", Volte,
            [&] {
                CorsaDomandeAiuto::Corsa c(*db, CorsaDomandeAiuto::Modo::Tutti);
                c.domanda(*db);
            },
            [&] {
                // The start, and the block of the first application.
                const AvvioGrezzo a = avvioTuttiGrezzo(h);
                std::vector<qint64> righe;
                for (const auto &[riga, codice] : a.produttoriElenco)
                    if (righe.size() < RighePerBlocco && conOlive(a, codice))
                        righe.push_back(riga);
                leggiBlocco(h, righe);
            });
        // One fill of the run under way: the next subject with olives, past those without.
        CorsaDomandeAiuto::Corsa inCorso(*db, CorsaDomandeAiuto::Modo::Tutti);
        const AvvioGrezzo avviato = avvioTuttiGrezzo(h);
        QList<qint64> produttori;
        {
            bench::QueryGrezza p(h, "SELECT Codice FROM Produttori ORDER BY rowid");
            while (p.next())
                if (avviato.produttori.contains(p.intero(0)))
                    produttori << p.intero(0);
        }
        qsizetype prossimo = 0;
        const bench::Confronto riempi = bench::confronta(
            "Domanda successiva di \"Tutti\"", Volte,
            [&] {
                inCorso.avanti();
                if (!inCorso.domanda(*db))
                    inCorso.ricomincia();
            },
            [&] {
                const qint64 codice =
                    produttori.value(prossimo++ % std::max<qsizetype>(1, produttori.size()));
                pozzo = pozzo + sommeProduttore(avviato, codice).olive.size();
                if (const auto f = avviato.collegati.constFind(codice);
                    f != avviato.collegati.constEnd())
                    pozzo = pozzo + avviato.contiFornitori.value(QString::number(*f)).olive.size();
            });
        const bench::Confronto giro = bench::confronta(
            "Giro completo di \"Tutti\"", 3,
            [&] {
                CorsaDomandeAiuto::Corsa c(*db, CorsaDomandeAiuto::Modo::Tutti);
                while (c.domanda(*db))
                    c.avanti();
            },
            [&] {
                // The start, then each application's row read a block at a time and its sums
                // looked up in what the start read, for each producer with olives and, for one
                // linked to a supplier, the supplier's.
                const AvvioGrezzo a = avvioTuttiGrezzo(h);
                std::vector<qint64> righe;
                const auto leggi = [&] {
                    leggiBlocco(h, righe);
                    righe.clear();
                };
                for (const auto &[riga, codice] : a.produttoriElenco) {
                    if (!conOlive(a, codice))
                        continue;
                    righe.push_back(riga);
                    if (righe.size() == RighePerBlocco)
                        leggi();
                    pozzo = pozzo + sommeProduttore(a, codice).olio.size();
                    if (const auto f = a.collegati.constFind(codice); f != a.collegati.constEnd())
                        pozzo = pozzo + a.contiFornitori.value(QString::number(*f)).olio.size();
                }
                if (!righe.empty())
                    leggi();
            });
        std::printf("\n");
        bench::entroObiettivo("Selezione", selezione);
        bench::entroObiettivo("Preparazione", prepara);
        bench::entroObiettivo("Conferma", conferma);
        // The next application fills its whole form (the subject's texts as printed), where the
        // raw side only looks up the sums it shows: under a microsecond each, the ratio is only
        // reported and the step held to the interactive ceiling; the whole round, which fills
        // every form, is held to the ratio.
        bench::entroTempo("Domanda", riempi.passo, 100);
        bench::entroLimiti("Avvio", avvio, 3, 300);
        bench::entroObiettivo("Giro", giro);
        db.reset();
        QFile::remove(percorso);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "Errore: %s\n", e.what());
        return 2;
    }
}
