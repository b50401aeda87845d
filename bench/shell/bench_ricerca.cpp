// The simple search of the archive windows on a large season: one document by number and by
// date, beside raw SQLite running the same statement on the same values read from the same
// typed text. Each round runs a batch of searches so that it is timed well above the clock's
// resolution; the targets apply to one search.
//
// Usage: bench_ricerca [lots] [folder of the kept seasons] (50,000 lots, 100,000 documents, by
// default).
#include "Confronto.h"
#include "Stagione.h"

#include "foundation/RicercaArchivi.h"
#include "foundation/db/Database.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>
#include <exception>
#include <optional>
#include <sqlite3.h>

namespace {

constexpr int Volte = 15;
// One search takes a few microseconds: each timed round runs this many, on both sides, so that
// a round lasts milliseconds and the clock's resolution and its reading do not weigh on the
// ratio. The times are then given per search.
constexpr int Ricerche = 2000;

// Searches run and documents found, step and raw alike: every search must find its document.
// Counted as they run, since a quick round runs its batch more than once.
qint64 cercati = 0;
qint64 trovati = 0;
void consuma(const std::optional<QVariant> &v)
{
    ++cercati;
    trovati += v.has_value() && !v->isNull();
}

// The times of a round of searches as the times of one search; the ratios stay as they are.
bench::Confronto perRicerca(bench::Confronto c)
{
    for (bench::Tempi *t : {&c.passo, &c.grezzo}) {
        t->minimo /= Ricerche;
        t->mediano /= Ricerche;
    }
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::OpzioniStagione opzioni;
    if (argc > 1)
        opzioni.lotti = QString::fromLocal8Bit(argv[1]).toInt();
    const QString cartella = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QDir::temp().filePath(QStringLiteral("torchivar_bench"));
    try {
        const QString stagione = bench::stagioneInCartella(cartella, "base", opzioni.lotti);
        std::printf("season of %d lots\n", opzioni.lotti);
        auto db = db::Database::open(stagione);
        const RicercaArchivi::Origine origine{QStringLiteral("DDTSCARICO"), QStringLiteral("NDDT"),
                                              QStringLiteral("Data")};
        const qint64 righe =
            db->scalar(QStringLiteral("SELECT count(*) FROM DDTSCARICO")).toLongLong();
        // The last document of the table: a number and a date that exist.
        auto ultimo = db->query(
            QStringLiteral("SELECT NDDT, substr(Data, 1, 10) FROM DDTSCARICO ORDER BY rowid DESC "
                           "LIMIT 1"));
        if (!ultimo.next()) {
            std::fprintf(stderr, "bench_ricerca: no transport document in the season\n");
            return 1;
        }
        const qint64 numero = ultimo.value(0).toLongLong();
        const QDate giorno = QDate::fromString(ultimo.value(1).toString(), Qt::ISODate);
        const QString testoData = giorno.toString(QStringLiteral("dd/MM/yyyy"));
        std::printf("DDTSCARICO: %lld rows, looking for number %lld and date %s\n", righe, numero,
                    qPrintable(testoData));

        // The names are checked once, when the dialog opens; each search runs this.
        const auto ricerca = RicercaArchivi::VerificaOrigine(*db, origine);
        bench::intestazione(
            qPrintable(QStringLiteral("simple search, %1 searches a round").arg(Ricerche)));
        // The raw side runs the same statement on the same values, read from the same typed
        // text: the number as a whole number, the date as the day and the next.
        const QString testoNumero = QString::number(numero);
        const QByteArray sqlNumero = ricerca.perNumero.toUtf8();
        bench::QueryGrezza perNumero(db->handle(), sqlNumero.constData());
        const auto numeroTrovato = perRicerca(bench::confronta(
            "by number", Volte,
            [&] {
                for (int i = 0; i < Ricerche; ++i)
                    consuma(RicercaArchivi::Trova(*db, ricerca, RicercaArchivi::Modo::Numerico,
                                                  testoNumero)
                                .numero);
            },
            [&] {
                for (int i = 0; i < Ricerche; ++i) {
                    bool ok = false;
                    const qint64 n = testoNumero.toLongLong(&ok);
                    perNumero.reset();
                    perNumero.bind(1, ok ? n : 0);
                    consuma(perNumero.next() ? std::optional(perNumero.value(0)) : std::nullopt);
                }
            }));
        const QByteArray sqlData = ricerca.perData.toUtf8();
        bench::QueryGrezza perData(db->handle(), sqlData.constData());
        const auto dataTrovata = perRicerca(bench::confronta(
            "by date", Volte,
            [&] {
                for (int i = 0; i < Ricerche; ++i)
                    consuma(
                        RicercaArchivi::Trova(*db, ricerca, RicercaArchivi::Modo::Data, testoData)
                            .numero);
            },
            [&] {
                for (int i = 0; i < Ricerche; ++i) {
                    const QDate g(QStringView(testoData).mid(6, 4).toInt(),
                                  QStringView(testoData).mid(3, 2).toInt(),
                                  QStringView(testoData).left(2).toInt());
                    const QByteArray dal = g.toString(Qt::ISODate).toUtf8();
                    const QByteArray al = g.addDays(1).toString(Qt::ISODate).toUtf8();
                    perData.reset();
                    sqlite3_bind_text(perData.handle(), 1, dal.constData(), int(dal.size()),
                                      SQLITE_TRANSIENT);
                    sqlite3_bind_text(perData.handle(), 2, al.constData(), int(al.size()),
                                      SQLITE_TRANSIENT);
                    consuma(perData.next() ? std::optional(perData.value(0)) : std::nullopt);
                }
            }));
        std::printf("one search (ms): by number %.4f / %.4f, by date %.4f / %.4f (min / median)\n",
                    numeroTrovato.passo.minimo, numeroTrovato.passo.mediano,
                    dataTrovata.passo.minimo, dataTrovata.passo.mediano);
        if (cercati == 0 || trovati != cercati) {
            std::fprintf(stderr, "bench_ricerca: a search did not find the document\n");
            return 1;
        }
        bench::entroObiettivo("search by number", numeroTrovato);
        bench::entroObiettivo("search by date", dataTrovata);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_ricerca: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
