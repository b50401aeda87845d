// The simple search of the archive windows on a large season: one document by number and by
// date, beside raw SQLite reading the same row.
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
#include <sqlite3.h>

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
        bench::intestazione("simple search (FrmArchiviRicerca)");
        bench::QueryGrezza perNumero(db->handle(),
                                     "SELECT NDDT FROM DDTSCARICO WHERE NDDT = ? LIMIT 1");
        const auto numeroTrovato = bench::confronta(
            "by number", 20,
            [&] {
                RicercaArchivi::Trova(*db, ricerca, RicercaArchivi::Modo::Numerico,
                                      QString::number(numero));
            },
            [&] {
                perNumero.reset();
                perNumero.bind(1, numero);
                perNumero.next();
                perNumero.value(0);
            });
        const QByteArray dal = giorno.toString(Qt::ISODate).toUtf8();
        const QByteArray al = giorno.addDays(1).toString(Qt::ISODate).toUtf8();
        bench::QueryGrezza perData(db->handle(), "SELECT NDDT FROM DDTSCARICO WHERE Data >= ? "
                                                 "AND Data < ? LIMIT 1");
        const auto dataTrovata = bench::confronta(
            "by date", 20,
            [&] { RicercaArchivi::Trova(*db, ricerca, RicercaArchivi::Modo::Data, testoData); },
            [&] {
                perData.reset();
                sqlite3_bind_text(perData.handle(), 1, dal.constData(), int(dal.size()),
                                  SQLITE_TRANSIENT);
                sqlite3_bind_text(perData.handle(), 2, al.constData(), int(al.size()),
                                  SQLITE_TRANSIENT);
                perData.next();
                perData.value(0);
            });
        bench::entroObiettivo("search by number", numeroTrovato);
        bench::entroObiettivo("search by date", dataTrovata);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_ricerca: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
