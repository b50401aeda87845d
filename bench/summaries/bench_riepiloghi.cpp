// Times the summaries and register prints on a large season, beside raw SQLite doing the reads
// they need: both VAT registers over the whole season (one ordered read of each document
// table, the producers read once), the movement list producer by producer over every producer
// (the raw read of the selected lots), the milling certificates of every producer for the
// season (one read of the invoices and one grouped sum of their lots), the waste-water register
// over two calendar years (one grouped read of the entries by milling day, one read of the
// documents with their recipients and parcels), the daily sheet's aggregate of the busiest
// milling day and the olive-load register of the busiest month (its listing written to the
// print file; the raw side writes the same rows into a file).
// Targets: each within 3x raw; the daily sheet, which the clerk waits on at the window, also
// under 100 ms. The registers are prints run in the background of a month or a season and are
// held to their ratio alone.
//
// The season's `completa` adds what the common generator does not write: each invoiced lot's
// link to its milling invoice (`Movimenti.IDFatturaMolitura`), and a waste-water parcel
// (`Catasto` kind 3) for every outside customer with the discharge documents spread over them:
// one in ten sent to the storage tank, one in twenty-five emptying it, one in three carried by
// "VETTORE".
//
// Usage: bench_riepiloghi [lots] [folder]. Defaults: 50,000 lots, the season kept in the
// system's temporary folder for later runs.
#include "Confronto.h"
#include "MessaggiMuti.h"
#include "Stagione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Tabulato.h"
#include "registers/AttestatoMolitura.h"
#include "registers/ElenchiRegistri.h"
#include "registers/ElencoMovimenti.h"
#include "registers/RegistroAcqueReflue.h"
#include "registers/RegistroIVA.h"
#include "registers/TrasmissioneGiornaliera.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace {

constexpr int Volte = 5;

// Links every invoiced lot to its producer's first milling invoice dated on or after its
// milling, as the invoicing run stores it.
void completa(db::Database &db)
{
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    db.execute(QStringLiteral(
        "UPDATE Movimenti SET IDFatturaMolitura = (SELECT f.ID FROM FattureMolitura f"
        " WHERE f.ProduttoreID = Movimenti.ClienteID AND f.Data >= Movimenti.\"Data Molitura\""
        " ORDER BY f.Data, f.NFattura LIMIT 1) WHERE FATTURAMOLITURA IS NOT NULL"));

    QList<qint64> clienti;
    {
        db::Statement st =
            db.query(QStringLiteral("SELECT Codice FROM \"Clienti Esterni\" ORDER BY Codice"));
        while (st.next())
            clienti << st.value(0).toLongLong();
    }
    const qint64 primoTerreno =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM Catasto")).toLongLong();
    for (qsizetype i = 0; i < clienti.size(); ++i)
        db.execute(QStringLiteral("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario,"
                                  " Localita, Foglio, Particella, SubParticella, Superficie,"
                                  " CapAssorbimento) VALUES (?, 3, ?, ?, ?, ?, ?, ?, ?)"),
                   {primoTerreno + i, clienti[i], QStringLiteral("LOCALITA %1").arg(i + 1),
                    QString::number(i % 40 + 1), QString::number(i % 300 + 1),
                    QString::number(i % 3), 1.5 + double(i % 7), 600.0});
    QList<qint64> documenti;
    {
        db::Statement st =
            db.query(QStringLiteral("SELECT ID FROM DDTScaricoAcqueReflue ORDER BY ID"));
        while (st.next())
            documenti << st.value(0).toLongLong();
    }
    for (qsizetype i = 0; i < documenti.size() && !clienti.isEmpty(); ++i) {
        const bool vasca = i % 10 == 0;
        const bool svuota = !vasca && i % 25 == 0;
        const qsizetype k = i % clienti.size();
        db.execute(QStringLiteral("UPDATE DDTScaricoAcqueReflue SET IdClienteEsterno = ?,"
                                  " IDTERRENO = ?, InvioVascaStoccaggio = ?,"
                                  " ScaricoStoccaggio = ?, TrasportoAMezzo = ? WHERE ID = ?"),
                   {vasca ? qint64(-1) : clienti[k], vasca ? qint64(0) : primoTerreno + k, vasca,
                    svuota, i % 3 == 0 ? QStringLiteral("VETTORE") : QStringLiteral("MITTENTE"),
                    documenti[i]});
    }
    db.execute(QStringLiteral("UPDATE Parametri SET StoccaggioDenominazione = 'VASCA"
                              " COMUNALE', StoccaggioIndirizzo = 'VIA DEL FRANTOIO 1'"));
    tx.commit();
}

// Reads every column of every row, converting as the database layer does.
qint64 leggiTutto(bench::QueryGrezza &q)
{
    qint64 n = 0;
    while (q.next()) {
        for (int i = 0; i < q.columnCount(); ++i)
            q.value(i);
        ++n;
    }
    return n;
}

// Binds what the program binds, as the database layer passes it.
void lega(sqlite3_stmt *s, int i, const QVariant &v)
{
    if (v.isNull()) {
        sqlite3_bind_null(s, i);
    } else if (v.typeId() == QMetaType::Double) {
        sqlite3_bind_double(s, i, v.toDouble());
    } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        sqlite3_bind_int64(s, i, v.toLongLong());
    } else {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(s, i, t.constData(), -1, SQLITE_TRANSIENT);
    }
}

void legaDate(bench::QueryGrezza &q, int da, const QDate &dal, const QDate &al)
{
    const QByteArray primo = dal.toString(Qt::ISODate).toUtf8();
    const QByteArray dopo = al.addDays(1).toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(q.handle(), da, primo.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(q.handle(), da + 1, dopo.constData(), -1, SQLITE_TRANSIENT);
}

// The VAT registers' raw side: the same reads, and for each rate row of a document the line the
// register prints (numbers, date, producer, rate, taxable amount and tax with two decimals, at
// the register's columns), written into a file as it is made.
void ivaGrezzo(sqlite3 *h, const QDate &dal, const QDate &al, const QString &percorso)
{
    QHash<qint64, QByteArray> nomi;
    {
        bench::QueryGrezza p(h, "SELECT Codice, Cognome, Nome FROM Produttori WHERE Codice IS"
                                " NOT NULL ORDER BY rowid");
        while (p.next())
            nomi.insert(p.intero(0),
                        (QString::number(p.intero(0)) + QLatin1Char(' ') + p.value(1).toString() +
                         QLatin1Char(' ') + p.value(2).toString())
                            .toLatin1());
    }
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the raw VAT register");
    const auto registro = [&](const char *sql, int righeAliquota) {
        bench::QueryGrezza q(h, sql);
        legaDate(q, 1, dal, al);
        char riga[256];
        while (q.next()) {
            const QByteArray numero = q.value(0).toString().toLatin1();
            const QByteArray data = q.value(1).toString().left(10).toLatin1();
            const QByteArray nome = nomi.value(q.intero(2));
            for (int r = 0; r < righeAliquota; ++r) {
                const QVariant aliquota = q.value(3 + 3 * r);
                if (aliquota.isNull() || aliquota.toString().isEmpty())
                    continue;
                const double imponibile = std::round(q.value(5 + 3 * r).toDouble() * 100) / 100 *
                                          (std::round(q.value(4 + 3 * r).toDouble() * 100) / 100);
                const int n = std::snprintf(
                    riga, sizeof riga, "%8s %8s %-16s%-34s%5.2f  %13.2f  %13.2f\r\n",
                    numero.constData(), numero.constData(), data.constData(), nome.constData(),
                    aliquota.toDouble(), imponibile, aliquota.toDouble() * imponibile / 100);
                file.write(riga, std::min<int>(n, sizeof riga - 1));
            }
        }
    };
    registro("SELECT NDOC, DATADOC, IDPRODUTTORE, IVA, PREZZOU, QUANTITA, IVA2, PREZZOU2,"
             " QUANTITA2, IVA3, PREZZOU3, QUANTITA3 FROM DocAcquisto"
             " WHERE DATADOC >= ? AND DATADOC < ? ORDER BY substr(DATADOC, 1, 10), NDOC",
             3);
    registro("SELECT NFattura, Data, ProduttoreID, Aliquota1, PrezzoU1, Quantita1, Aliquota2,"
             " PrezzoU2, Quantita2, Aliquota3, PrezzoU3, Quantita3, Aliquota4, PrezzoU4,"
             " Quantita4 FROM FattureMolitura"
             " WHERE Data >= ? AND Data < ? ORDER BY substr(Data, 1, 10), NFattura",
             4);
}

void attestatiGrezzo(sqlite3 *h, const QDate &dal, const QDate &al)
{
    bench::QueryGrezza f(h, "SELECT ID, ProduttoreID, Data, NFattura FROM FattureMolitura"
                            " WHERE Data >= ? AND Data < ?"
                            " ORDER BY ProduttoreID, substr(Data, 1, 10), NFattura");
    legaDate(f, 1, dal, al);
    leggiTutto(f);
    bench::QueryGrezza s(h, "SELECT IDFatturaMolitura, SUM(\"Kg Olive\"), SUM(\"Kg Olio\"),"
                            " SUM(Sansa) FROM Movimenti WHERE IDFatturaMolitura IN (SELECT ID"
                            " FROM FattureMolitura WHERE Data >= ? AND Data < ?)"
                            " GROUP BY IDFatturaMolitura");
    legaDate(s, 1, dal, al);
    leggiTutto(s);
    bench::QueryGrezza p(h, "SELECT Codice, Cognome, Nome FROM Produttori ORDER BY Codice");
    leggiTutto(p);
}

// The waste-water register's reads: the settings and the mill, the period's entries grouped by
// milling day, the documents not emptying the storage tank with recipient and parcel.
void acqueGrezzo(sqlite3 *h, const QDate &dal, const QDate &al)
{
    bench::QueryGrezza p(h, "SELECT CampagnaOlearia, AcqueReflueNatura, AcqueReflueStatoFisico,"
                            " StoccaggioDenominazione, StoccaggioIndirizzo FROM Parametri LIMIT 1");
    leggiTutto(p);
    bench::QueryGrezza f(h, "SELECT RagioneSociale, Indirizzo, Sede, PIVA FROM InfoFrantoio"
                            " LIMIT 1");
    leggiTutto(f);
    bench::QueryGrezza e(h, "SELECT substr(\"Data Molitura\", 1, 10),"
                            " SUM(COALESCE(AcqueReflue, 0) + COALESCE(Plus, 0)) FROM Movimenti"
                            " WHERE \"Data Molitura\" >= ? AND \"Data Molitura\" < ?"
                            " GROUP BY substr(\"Data Molitura\", 1, 10)");
    legaDate(e, 1, dal, al);
    leggiTutto(e);
    bench::QueryGrezza d(
        h, "SELECT d.Data, d.NDDT, d.Quantita, d.IdClienteEsterno, d.Causale,"
           " d.InvioVascaStoccaggio, d.TrasportoAMezzo, c.Codice, c.RagioneS, c.Indirizzo,"
           " t.ID, t.Foglio, t.Particella, t.SubParticella, t.Superficie"
           " FROM DDTScaricoAcqueReflue d"
           " LEFT JOIN \"Clienti Esterni\" c ON c.Codice = COALESCE(d.IdClienteEsterno, 0)"
           " LEFT JOIN Catasto t ON t.ID = COALESCE(d.IDTERRENO, 0)"
           " WHERE COALESCE(d.ScaricoStoccaggio, 0) = 0 AND d.Data >= ? AND d.Data < ?"
           " ORDER BY d.Data, d.NDDT");
    legaDate(d, 1, dal, al);
    leggiTutto(d);
}

// The daily sheet's reads: the day's aggregate of the milled lots and the mill's data.
void giornataGrezzo(sqlite3 *h, const QDate &giorno)
{
    bench::QueryGrezza s(h, "SELECT SUM(\"Kg Olive\"), SUM(\"Kg Olio\"), SUM(Sansa), SUM(Consumo)"
                            " FROM Movimenti WHERE \"Data Molitura\" >= ? AND"
                            " \"Data Molitura\" < ? AND COALESCE(Stato, '') <> 'CARICATO'");
    legaDate(s, 1, giorno, giorno);
    leggiTutto(s);
    bench::QueryGrezza f(h, "SELECT Codice, RagioneSociale, Indirizzo, Sede, Prov FROM"
                            " InfoFrantoio LIMIT 1");
    leggiTutto(f);
}

// A listing's rows read raw and written into a file as the boxed listing lays them: a padded
// line per row and a rule under it, `larghezza` characters wide.
void elencoGrezzo(sqlite3 *h, const QString &sql, const QVariantList &parametri,
                  const QString &percorso, int larghezza = 140)
{
    bench::QueryGrezza f(h, "SELECT * FROM InfoFrantoio LIMIT 1");
    leggiTutto(f);
    const QByteArray testo = sql.toUtf8();
    bench::QueryGrezza q(h, testo.constData());
    for (int i = 0; i < parametri.size(); ++i)
        lega(q.handle(), i + 1, parametri.at(i));
    const int Larghezza = larghezza;
    const QByteArray regola = QByteArray(Larghezza, '-') + "\r\n";
    QByteArray dati;
    while (q.next()) {
        QString r;
        r.reserve(Larghezza);
        for (int i = 0; i < q.columnCount(); ++i) {
            r += QLatin1Char('|');
            r += q.value(i).toString().leftJustified(16, QLatin1Char(' '), true);
        }
        dati += r.leftJustified(Larghezza, QLatin1Char(' ')).toLatin1();
        dati += "\r\n";
        dati += regola;
    }
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(dati) != dati.size() || !file.commit())
        throw std::runtime_error("cannot write the raw print file");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                      : QDir::temp().filePath(QStringLiteral("torchivar_bench"));
    bench::MessaggiMuti muti;
    Messaggi::installa(&muti);
    try {
        const QString modello =
            bench::stagioneInCartella(cartella, "riepiloghi_acque", lotti, completa);
        auto db = db::Database::open(bench::copiaDiLavoro(modello));
        // The listings are written from the open archive, as in the program.
        GLOBALI::stato().DatabaseCampagna = db;
        sqlite3 *h = db->handle();
        const QDate dal(2024, 9, 1);
        const QDate al(2025, 8, 31);
        const QString testoDal = dal.toString(QStringLiteral("dd/MM/yyyy"));
        const QString testoAl = al.toString(QStringLiteral("dd/MM/yyyy"));

        Stampa::ImpostazioniStampa imp;
        imp.FileTabulato = QDir(cartella).filePath(QStringLiteral("tabulato_riepiloghi.txt"));
        // Written into the print file, never sent: a benchmark has no printer.
        imp.TipoStampa = QStringLiteral("NESSUNA");
        const QString fileGrezzo = QDir(cartella).filePath(QStringLiteral("grezzo_riepiloghi.txt"));

        // The peak memory of the season's VAT registers, as printed, above the open archive:
        // first of all, so that no earlier step has left the process memory it could reuse.
        const long memoriaIva = bench::piccoMemoriaKb([&] {
            // Written into the print file; with no printer here the sending is refused, so the
            // step checks the file the register wrote.
            for (const auto registro :
                 {RegistroIVA::Registro::Acquisti, RegistroIVA::Registro::Vendite}) {
                QFile::remove(imp.FileTabulato);
                RegistroIVA::stampa(*db, registro, testoDal, testoAl, imp);
                if (QFileInfo(imp.FileTabulato).size() == 0)
                    throw std::runtime_error("a VAT register was not written");
            }
        });

        bench::intestazione("Riepiloghi e registri");
        std::printf("registri IVA della stagione stampati: picco di memoria %ld kB\n", memoriaIva);
        std::printf("%lld lotti collegati a una fattura di molitura\n",
                    db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE"
                                              " IDFatturaMolitura IS NOT NULL"))
                        .toLongLong());

        // As the window prints both registers, up to the print file (a benchmark sends nothing).
        const auto iva = bench::confronta(
            "registri IVA acquisti e vendite della stagione", Volte,
            [&] {
                for (const auto registro :
                     {RegistroIVA::Registro::Acquisti, RegistroIVA::Registro::Vendite})
                    RegistroIVA::stampa(*db, registro, testoDal, testoAl, imp);
            },
            [&] { ivaGrezzo(h, dal, al, fileGrezzo); });
        std::printf("  file %lld byte, grezzo %lld byte\n", QFileInfo(imp.FileTabulato).size(),
                    QFileInfo(fileGrezzo).size());

        ElencoMovimenti::Scelta s;
        s.dal = testoDal;
        s.al = testoAl;
        s.totaliProduttore = true;
        // The raw side reads what the print reads (the highest code, the producers of the
        // range in list order, the selected lots in producer order with the same fields) and
        // writes their rows into a file as wide as the listing.
        const ElencoMovimenti::Interrogazione letturaLotti =
            ElencoMovimenti::interrogazionePerProduttore(s, ElencoMovimenti::codiceMassimo(*db));
        const int larghezzaMovimenti = ElencoMovimenti::layout(s).Posizione.last().toInt();
        const auto movimenti = bench::confronta(
            "movimenti produttore per produttore", Volte,
            // Written into the print file; "NESSUNA" sends nothing.
            [&] { ElencoMovimenti::stampa(*db, s, imp); },
            [&] {
                bench::QueryGrezza m(h, "SELECT MAX(Codice) FROM Produttori");
                leggiTutto(m);
                bench::QueryGrezza p(h, "SELECT Codice FROM Produttori"
                                        " ORDER BY Cognome, Nome, Codice");
                leggiTutto(p);
                elencoGrezzo(h, letturaLotti.sql, letturaLotti.parametri, fileGrezzo,
                             larghezzaMovimenti);
            });
        std::printf("  file %lld byte, grezzo %lld byte\n", QFileInfo(imp.FileTabulato).size(),
                    QFileInfo(fileGrezzo).size());

        qint64 righeAttestati = 0;
        const AttestatoMolitura::Scelta tutti{testoDal, testoAl, 0, 0};
        const QStringList testo{QStringLiteral("Si attesta la molitura delle olive.")};
        const auto attestati = bench::confronta(
            "attestati di molitura di ogni produttore", Volte,
            [&] { righeAttestati = AttestatoMolitura::righe(*db, tutti, testo).size(); },
            [&] { attestatiGrezzo(h, dal, al); });
        std::printf("  %lld righe\n", righeAttestati);

        RegistroAcqueReflue::Richiesta acque;
        const QDate inizioAcque(2024, 1, 1);
        const QDate fineAcque(2025, 12, 31);
        acque.dal = inizioAcque.toString(QStringLiteral("dd/MM/yyyy"));
        acque.al = fineAcque.toString(QStringLiteral("dd/MM/yyyy"));
        acque.ridotta = false;
        qint64 righeAcque = 0;
        const auto registroAcque = bench::confronta(
            "registro acque reflue di due anni solari", Volte,
            [&] { righeAcque = RegistroAcqueReflue::componi(*db, acque).righe.size(); },
            [&] { acqueGrezzo(h, inizioAcque, fineAcque); });
        std::printf("  %lld righe\n", righeAcque);

        const QDate giorno = QDate::fromString(
            db->scalar(QStringLiteral("SELECT substr(\"Data Molitura\", 1, 10) FROM Movimenti"
                                      " WHERE \"Data Molitura\" IS NOT NULL GROUP BY 1"
                                      " ORDER BY COUNT(*) DESC LIMIT 1"))
                .toString(),
            Qt::ISODate);
        const QString testoGiorno = giorno.toString(QStringLiteral("dd/MM/yyyy"));
        QString oliveGiorno;
        const auto giornata = bench::confronta(
            "foglio giornaliero del giorno di molitura piu' pieno", Volte,
            [&] { oliveGiorno = TrasmissioneGiornaliera::leggi(*db, testoGiorno).olive; },
            [&] { giornataGrezzo(h, giorno); });
        std::printf("  %s: %s kg di olive\n", qPrintable(testoGiorno), qPrintable(oliveGiorno));

        const QDate primoMese = QDate::fromString(
            db->scalar(QStringLiteral("SELECT substr(\"Data Entrata\", 1, 7) FROM"
                                      " Movimenti_Carico GROUP BY 1 ORDER BY COUNT(*) DESC"
                                      " LIMIT 1"))
                    .toString() +
                QStringLiteral("-01"),
            Qt::ISODate);
        const QString testoPrimoMese = primoMese.toString(QStringLiteral("dd/MM/yyyy"));
        const QString testoFineMese =
            primoMese.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
        const ElenchiRegistri::Preparazione caricoOlive = ElenchiRegistri::prepara(
            *db, ElenchiRegistri::Elenco::CaricoOlive, testoPrimoMese, testoFineMese);
        const auto carico = bench::confronta(
            "registro carico olive del mese piu' pieno", Volte,
            [&] {
                // As the window prints it, up to the file: a benchmark sends nothing.
                ElenchiRegistri::Preparazione p = ElenchiRegistri::prepara(
                    *db, ElenchiRegistri::Elenco::CaricoOlive, testoPrimoMese, testoFineMese);
                if (!p.rifiuto.isEmpty() ||
                    !Tabulato::CreaTabulato(db->path(), p.sql, p.layout, p.titolo, true, 0, false,
                                            true, true, imp, p.parametri))
                    throw std::runtime_error("the olive-load register was not written");
            },
            [&] { elencoGrezzo(h, caricoOlive.sql, caricoOlive.parametri, fileGrezzo); });
        std::printf("  %s-%s: %lld pesate, file %lld byte, grezzo %lld byte\n",
                    qPrintable(testoPrimoMese), qPrintable(testoFineMese),
                    db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Carico WHERE"
                                              " \"Data Entrata\" >= ? AND \"Data Entrata\" < ?"),
                               caricoOlive.parametri)
                        .toLongLong(),
                    QFileInfo(imp.FileTabulato).size(), QFileInfo(fileGrezzo).size());

        bench::entroRapporto("registri IVA", iva);
        bench::entroMemoria("memoria dei registri IVA", memoriaIva, 300 * 1024);
        bench::entroRapporto("movimenti per produttore", movimenti);
        bench::entroRapporto("attestati di molitura", attestati);
        bench::entroRapporto("registro acque reflue", registroAcque);
        bench::entroObiettivo("foglio giornaliero", giornata);
        bench::entroRapporto("registro carico olive", carico);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_riepiloghi: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
