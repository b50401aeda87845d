// Times what the registries' windows do on a large mill's archive, beside raw SQLite doing the
// same reads and writes on the same rows: opening the producers window (the first screen of its
// list, the producer shown, the town list), one search keystroke, New's proposals, saving a
// producer, the delete check of a producer nothing names, and one owner's parcels with their
// totals, then the subject imports and the totals refresh (PassiImportazione.h). Targets:
// opening, saving and the delete check under 100 ms; a keystroke at most 3x its raw indexed
// query and under 100 ms; the proposals and the parcels at most 3x raw.
//
// Usage: bench_anagrafiche [lots]. Without it, a large mill (50,000 lots: 5,000 producers, as
// many customers and suppliers, 100,000 documents) and then one ten times larger. The towns are
// the national list, 7,904 at either size.
#include "Confronto.h"
#include "DatiAnagrafiche.h"
#include "PassiImportazione.h"
#include "Stagione.h"

#include "foundation/db/DataSource.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/schede/ArchivioSchede.h"
#include "registries/Catasto.h"
#include "registries/Comuni.h"
#include "registries/Fornitori.h"
#include "registries/MovimentiSoggetti.h"
#include "registries/Produttori.h"
#include "registries/SituazioneProduttore.h"
#include "registries/UlterioriDati.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <exception>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Times a step beside raw SQLite and checks the target its name states: "3x" a ratio of at
// most 3, "< 100 ms" a median under 100 ms; a name that states neither has the usual target of
// an interactive step.
bench::Confronto confrontaEVerifica(const char *nome, int volte, const std::function<void()> &passo,
                                    const std::function<void()> &grezzo)
{
    const bench::Confronto c = bench::confronta(nome, volte, passo, grezzo);
    const QString testo = QString::fromUtf8(nome);
    const bool rapporto = testo.contains(QStringLiteral("3x"));
    const bool tempo = testo.contains(QStringLiteral("< 100 ms"));
    if (rapporto && !tempo)
        bench::entroRapporto(nome, c);
    else if (tempo && !rapporto)
        bench::entroTempo(nome, c.passo, 100);
    else
        bench::entroObiettivo(nome, c);
    return c;
}

constexpr int Volte = 9;
// The rows a list shows at once.
constexpr int Schermata = 25;

volatile qint64 pozzo = 0;
inline void consuma(const QVariant &v)
{
    pozzo = pozzo + (v.isNull() ? 0 : 1);
}

// --- the raw side ---

// One statement on the raw API with its values bound as the database layer binds them.
class Grezza
{
public:
    Grezza(sqlite3 *db, const QString &sql, const QVariantList &parametri = {})
        : m_db(db)
    {
        const QByteArray testo = sql.toUtf8();
        if (sqlite3_prepare_v2(db, testo.constData(), int(testo.size()), &m_st, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        for (int i = 0; i < parametri.size(); ++i)
            db::detail::bindValue(db, m_st, i + 1, parametri[i], sql);
    }
    ~Grezza() { sqlite3_finalize(m_st); }
    Grezza(const Grezza &) = delete;
    Grezza &operator=(const Grezza &) = delete;

    bool next()
    {
        const int rc = sqlite3_step(m_st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        return rc == SQLITE_ROW;
    }
    // Reads every column of up to `righe` rows.
    void leggi(int righe)
    {
        const int n = sqlite3_column_count(m_st);
        for (int r = 0; r < righe && next(); ++r)
            for (int c = 0; c < n; ++c)
                consuma(db::detail::columnValue(m_st, c));
    }
    QVariant valore(int c) const { return db::detail::columnValue(m_st, c); }
    int colonne() const { return sqlite3_column_count(m_st); }
    int colonna(const char *nome) const
    {
        for (int c = 0; c < colonne(); ++c)
            if (qstricmp(sqlite3_column_name(m_st, c), nome) == 0)
                return c;
        throw std::runtime_error(std::string("missing column ") + nome);
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
};

// --- the program's side ---

// What a grid on `ds` reads to show its first screen.
void primaSchermata(db::DataSource &ds)
{
    db::DataSourceModel m(&ds);
    const int righe = std::min(Schermata, m.rowCount());
    for (int r = 0; r < righe; ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            consuma(m.data(m.index(r, c)));
}

void apriLista(const db::DatabasePtr &d, db::DataSource &ds, const QString &sql,
               const QVariantList &parametri = {})
{
    ds.setDatabase(d);
    ds.setRecordSource(sql, parametri);
    ds.refresh();
    primaSchermata(ds);
}

// The detail follows the list: the producer of the list's current row, read by its code.
void leggiDettaglio(db::Database &d, const ArchivioSchede &archivio, const db::DataSource &ds)
{
    if (ds.rowCount() == 0)
        return;
    const auto scheda = archivio.leggi(d, ds.value(QStringLiteral("Codice")));
    if (scheda)
        consuma(scheda->chiave());
}

// What a list on the raw API reads for the same screen, done the cheapest way: every key of the
// rows the query gives (a grid needs their number to size itself), the first screen's rows, and
// the producer of the first one, read by its code. `coda` is what follows the FROM clause.
void listaGrezza(sqlite3 *raw, const QString &selezione, const QString &coda,
                 const QVariantList &parametri)
{
    {
        Grezza chiavi(raw, QStringLiteral("SELECT _rowid_ FROM Produttori") + coda, parametri);
        qint64 n = 0;
        while (chiavi.next())
            ++n;
        pozzo = pozzo + n;
    }
    qint64 primo = -1;
    {
        Grezza q(raw, selezione + coda, parametri);
        const int codice = q.colonna("Codice");
        for (int r = 0; r < Schermata && q.next(); ++r) {
            if (r == 0)
                primo = q.valore(codice).toLongLong();
            for (int c = 0; c < q.colonne(); ++c)
                consuma(q.valore(c));
        }
    }
    if (primo >= 0) {
        Grezza riga(raw, QStringLiteral("SELECT * FROM Produttori WHERE Codice = ?"), {primo});
        riga.leggi(1);
    }
}

void apertura(const db::DatabasePtr &d, const ArchivioSchede &archivio)
{
    sqlite3 *raw = d->handle();
    const QString lista = Produttori::StatementoApertura();
    const QString selezione = Produttori::Ricerca().select;
    const QString coda = lista.mid(selezione.size());
    const QString comuni = QStringLiteral(
        "SELECT Descrizione FROM Comuni WHERE Descrizione IS NOT NULL ORDER BY Descrizione");
    auto comuniGrezzi = [&] {
        QStringList nomi;
        Grezza q(raw, comuni);
        while (q.next())
            nomi << q.valore(0).toString();
        pozzo = pozzo + nomi.size();
    };
    confrontaEVerifica(
        "list: first screen + producer shown", Volte,
        [&] {
            db::DataSource ds;
            apriLista(d, ds, lista);
            leggiDettaglio(*d, archivio, ds);
        },
        [&] { listaGrezza(raw, selezione, coda, {}); });
    confrontaEVerifica(
        "town list (7,904 names)", Volte, [&] { pozzo = pozzo + Comuni::Nomi(*d).size(); },
        comuniGrezzi);
    confrontaEVerifica(
        "producers window: opening (< 100 ms)", Volte,
        [&] {
            db::DataSource ds;
            apriLista(d, ds, lista);
            leggiDettaglio(*d, archivio, ds);
            pozzo = pozzo + Comuni::Nomi(*d).size();
        },
        [&] {
            listaGrezza(raw, selezione, coda, {});
            comuniGrezzi();
        });
}

void ricerca(const db::DatabasePtr &d, const ArchivioSchede &archivio)
{
    sqlite3 *raw = d->handle();
    // The window keeps its list's data source; each keystroke gives it a new statement.
    db::DataSource ds;
    auto tasto = [&](const char *nome, const StatementiRicerca &statementi, const QString &testo) {
        const StatementoRicerca st = ComponiRicerca(statementi, testo);
        confrontaEVerifica(
            nome, Volte,
            [&] {
                const StatementoRicerca s = ComponiRicerca(statementi, testo);
                apriLista(d, ds, s.sql, s.parametri);
                leggiDettaglio(*d, archivio, ds);
            },
            [&] {
                listaGrezza(raw, statementi.select, st.sql.mid(statementi.select.size()),
                            st.parametri);
            });
    };
    const StatementiRicerca &tutti = Produttori::Ricerca();
    tasto("keystroke: \"R\" (3x, < 100 ms)", tutti, QStringLiteral("R"));
    tasto("keystroke: \"ROS\" (3x, < 100 ms)", tutti, QStringLiteral("ROS"));
    tasto("keystroke: \"1234\" code/SIAN (3x)", tutti, QStringLiteral("1234"));
}

void proposte(const db::DatabasePtr &d, const ArchivioSchede &archivio)
{
    sqlite3 *raw = d->handle();
    confrontaEVerifica(
        "New: code and SIAN proposals (3x)", Volte,
        [&] {
            consuma(QVariant::fromValue(archivio.prossimoCodice(*d).value_or(0)));
            consuma(Progressivi::ProgressivoCodiceSian(*d));
        },
        [&] {
            qint64 massimo = 0;
            for (const char *sql : {"SELECT MAX(Codice) FROM Produttori",
                                    "SELECT MAX(CodiceSoggettoSIAN) FROM "
                                    "Produttori",
                                    "SELECT MAX(CodiceSoggettoSIAN) FROM \"Clienti Esterni\"",
                                    "SELECT MAX(CodiceSoggettoSIAN) FROM Fornitori",
                                    "SELECT MAX(CodiceSoggettoSIAN) FROM Sansifici"}) {
                Grezza q(raw, QString::fromLatin1(sql));
                if (q.next())
                    massimo = std::max(massimo, q.valore(0).toLongLong());
            }
            pozzo = pozzo + massimo;
        });
}

// A producer as the window saves him: every field the detail page shows.
void compila(Scheda &s, qint64 codice, qint64 sian)
{
    s.imposta(QStringLiteral("Codice"), codice);
    s.imposta(QStringLiteral("Cognome"), QStringLiteral("ROSSINI"));
    s.imposta(QStringLiteral("Nome"), QStringLiteral("MARIO"));
    s.imposta(QStringLiteral("Indirizzo"), QStringLiteral("VIA DEI FRANTOI 12"));
    s.imposta(QStringLiteral("Citta"), QStringLiteral("ANDRIA"));
    s.imposta(QStringLiteral("Prov"), QStringLiteral("BT"));
    s.imposta(QStringLiteral("Cap"), QStringLiteral("76123"));
    s.imposta(QStringLiteral("ISTAT"), QStringLiteral("110001"));
    s.imposta(QStringLiteral("CF"), QStringLiteral("RSSMRA70A01A285K"));
    s.imposta(QStringLiteral("DataNascita"), QStringLiteral("1970-01-01"));
    s.imposta(QStringLiteral("Sesso"), QStringLiteral("M"));
    s.imposta(QStringLiteral("ProvProduzione"), QStringLiteral("BT"));
    s.imposta(QStringLiteral("DestinazioneMerci"), QStringLiteral("IDEM"));
    s.imposta(QStringLiteral("Linea"), QStringLiteral("NESSUNA"));
    s.imposta(QStringLiteral("Pagamento"), QStringLiteral("DENARO"));
    s.imposta(QStringLiteral("Autofattura"), QStringLiteral("SI"));
    s.imposta(QStringLiteral("CodiceSoggettoSIAN"), sian);
    for (const char *campo :
         {"Privacy", "TrasmessoSian", "RicevutaFiscale", "Occasionale", "PSF", "MF"})
        s.imposta(QString::fromLatin1(campo), false);
}

void salvataggio(const db::DatabasePtr &d, const ArchivioSchede &archivio)
{
    sqlite3 *raw = d->handle();
    ArchivioSchede::Opzioni opzioni;
    opzioni.controllo = [](const Scheda &s, QString &MsgErr) {
        if (s.testo(QStringLiteral("Cognome")).trimmed().isEmpty()) {
            MsgErr = QStringLiteral("Inserire il Cognome o la Ragione Sociale!");
            return false;
        }
        return true;
    };
    opzioni.messaggioDuplicato =
        QStringLiteral("Codice produttore esiste già in archivio. Modificare e riprovare");
    opzioni.codiceSian = true;

    // Each round saves one more producer on each side.
    qint64 codice = archivio.prossimoCodice(*d).value_or(1) + 1000;
    confrontaEVerifica(
        "save a new producer (< 100 ms)", Volte,
        [&] {
            Scheda s = archivio.nuova();
            ++codice;
            opzioni.sianProposto = 500000 + codice;
            compila(s, codice, 500000 + codice);
            const EsitoScheda e = archivio.salva(*d, s, opzioni);
            if (!e.ok)
                throw std::runtime_error(e.messaggio.toStdString());
        },
        [&] {
            ++codice;
            Scheda s = archivio.nuova();
            compila(s, codice, 500000 + codice);
            bench::esegui(raw, "BEGIN IMMEDIATE");
            {
                Grezza libero(raw, QStringLiteral("SELECT 1 FROM Produttori WHERE Codice = ?"),
                              {codice});
                pozzo = pozzo + libero.next();
                for (const char *tabella :
                     {"Produttori", "\"Clienti Esterni\"", "Fornitori", "Sansifici"}) {
                    Grezza sian(raw,
                                QStringLiteral("SELECT 1 FROM %1 WHERE CodiceSoggettoSIAN = ?")
                                    .arg(QString::fromLatin1(tabella)),
                                {500000 + codice});
                    pozzo = pozzo + sian.next();
                }
                QStringList campi;
                QStringList segni;
                QVariantList valori;
                for (const QString &campo : s.campi()) {
                    if (s.valore(campo).isNull())
                        continue;
                    campi << db::Database::quoteIdentifier(campo);
                    segni << QStringLiteral("?");
                    valori << s.valore(campo);
                }
                Grezza scrivi(raw,
                              QStringLiteral("INSERT INTO Produttori (%1) VALUES (%2)")
                                  .arg(campi.join(QLatin1Char(',')), segni.join(QLatin1Char(','))),
                              valori);
                scrivi.next();
            }
            bench::esegui(raw, "COMMIT");
        });
}

void controlloEliminazione(const db::DatabasePtr &d, const ArchivioSchede &archivio, qint64 libero)
{
    sqlite3 *raw = d->handle();
    const auto &riferimenti = Produttori::Riferimenti();
    confrontaEVerifica(
        "delete check, producer unnamed (< 100 ms)", Volte,
        [&] {
            const EsitoEliminazione e = archivio.controllaRiferimenti(*d, libero, riferimenti);
            if (!e.etichette.isEmpty())
                throw std::runtime_error("the free producer is named somewhere");
        },
        [&] {
            for (const Riferimento &r : riferimenti) {
                const bool testo = r.tipo == Riferimento::Tipo::Testo || !r.prefisso.isEmpty();
                const QVariant valore =
                    testo ? QVariant(r.prefisso + QString::number(libero)) : QVariant(libero);
                QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                  .arg(db::Database::quoteIdentifier(r.tabella),
                                       db::Database::quoteIdentifier(r.campo));
                if (!r.filtro.isEmpty())
                    sql += QStringLiteral(" AND (%1)").arg(r.filtro);
                Grezza q(raw, sql + QStringLiteral(" LIMIT 1"), {valore});
                pozzo = pozzo + q.next();
            }
        });
}

void terreni(const db::DatabasePtr &d, qint64 cliente)
{
    sqlite3 *raw = d->handle();
    const StatementoRicerca elenco = Catasto::StatementoElenco(3, cliente);
    const QString totali =
        QStringLiteral("SELECT SUM(Superficie), SUM(CapacitaTotale) FROM Catasto WHERE "
                       "TipoProprietario = ? AND IDProprietario = ?");
    confrontaEVerifica(
        "one owner's parcels + totals (3x)", Volte,
        [&] {
            db::DataSource ds;
            apriLista(d, ds, elenco.sql, elenco.parametri);
            const Catasto::Totali t = Catasto::TotaliProprietario(*d, 3, cliente);
            consuma(t.superficie);
            consuma(t.capacita);
        },
        [&] {
            {
                Grezza chiavi(raw,
                              QStringLiteral("SELECT _rowid_ FROM Catasto WHERE TipoProprietario "
                                             "= ? AND IDProprietario = ?"),
                              elenco.parametri);
                chiavi.leggi(INT_MAX);
            }
            Grezza q(raw, elenco.sql, elenco.parametri);
            q.leggi(Schermata);
            Grezza t(raw, totali, {3, cliente});
            t.leggi(1);
        });
}

// Reads every row of a statement on the raw API, adding up column `colonna` as the footers do.
double sommaGrezza(sqlite3 *raw, const StatementoRicerca &st, const char *colonna, int *righe)
{
    Grezza q(raw, st.sql, st.parametri);
    const int c = q.colonna(colonna);
    double totale = 0;
    int n = 0;
    while (q.next()) {
        ++n;
        totale = std::nearbyint(totale + q.valore(c).toDouble());
    }
    if (righe)
        *righe = n;
    return totale;
}

// The first screen of a one-table list on the raw API: the rowids of its rows, then its first
// rows.
void elencoGrezzo(sqlite3 *raw, const StatementoRicerca &st, const QString &tabella)
{
    const QString da = QStringLiteral(" FROM ") + tabella;
    {
        Grezza chiavi(raw, QStringLiteral("SELECT _rowid_") + st.sql.mid(st.sql.indexOf(da)),
                      st.parametri);
        chiavi.leggi(INT_MAX);
    }
    Grezza q(raw, st.sql, st.parametri);
    q.leggi(Schermata);
}

const QString SommeMovimentiGrezze = QStringLiteral(
    "SELECT SUM(\"Kg Olive\"), SUM(\"Kg Olio\"), SUM(Sansa), SUM(CDeposito), SUM(OlioAcquistato),"
    " SUM(Molenda), SUM(OlioRitirato) FROM Movimenti WHERE ClienteID = ?");
const QString PrecedenteGrezzo =
    QStringLiteral("SELECT CP_Olive, CP_Olio, Cp_Sansa FROM Produttori WHERE Codice = ?");

// The situation window of a producer with many lots: the previous season's archive opened, the
// stored previous totals, this season's sums and the previous season's, and the check that the
// stored totals are still those of the previous archive.
void situazione(const db::DatabasePtr &d, const QString &precedente, qint64 codice)
{
    sqlite3 *raw = d->handle();
    const QByteArray percorso = precedente.toUtf8();
    bench::entroObiettivo(
        "situation, with previous season (3x, < 100 ms)",
        bench::confronta(
            "situation, with previous season", Volte,
            [&] {
                const auto anno = SituazioneProduttore::ApriAnnoPrecedente(precedente);
                if (!anno)
                    throw std::runtime_error("previous season not opened");
                const auto memorizzato = SituazioneProduttore::PrecedenteMemorizzato(*d, codice);
                consuma(memorizzato ? memorizzato->olive : 0.0);
                const auto m = SituazioneProduttore::AggiornaMagazzino(*d, anno.get(), codice);
                if (!m.precedente)
                    throw std::runtime_error("previous season not read");
                SituazioneProduttore::ScriviPrecedente(*d, codice, *m.precedente);
                consuma(m.corrente.olio);
            },
            [&] {
                sqlite3 *anno = nullptr;
                if (sqlite3_open_v2(percorso.constData(), &anno, SQLITE_OPEN_READONLY, nullptr) !=
                    SQLITE_OK)
                    throw std::runtime_error("previous season not opened");
                {
                    Grezza q(anno, SommeMovimentiGrezze, {codice});
                    q.leggi(1);
                }
                sqlite3_close(anno);
                Grezza(raw, PrecedenteGrezzo, {codice}).leggi(1);
                Grezza(raw, SommeMovimentiGrezze, {codice}).leggi(1);
                Grezza(raw,
                       QStringLiteral("SELECT SUM(Quantita0), SUM(Quantita1), SUM(Quantita2),"
                                      " SUM(TotImponibile) FROM MovScProduttori WHERE "
                                      "CodMittente = ?"),
                       {QString::number(codice)})
                    .leggi(1);
                bench::esegui(raw, "BEGIN IMMEDIATE");
                Grezza(raw, PrecedenteGrezzo, {codice}).leggi(1);
                bench::esegui(raw, "COMMIT");
            }));
}

// The further-data dialog's amounts: the milling amount, the fees collected and the crop shown.
void ulterioriDati(const db::DatabasePtr &d, qint64 codice)
{
    sqlite3 *raw = d->handle();
    bench::entroObiettivo(
        "further data: amounts (3x, < 100 ms)",
        bench::confronta(
            "further data: amounts", Volte,
            [&] {
                consuma(UlterioriDati::ImportoMolitura(*d, codice));
                consuma(UlterioriDati::CorrispettivoIncassato(*d, codice));
                consuma(UlterioriDati::DescrizioneColtura(*d, QStringLiteral("1")));
            },
            [&] {
                Grezza(raw, QStringLiteral("SELECT PrezzoMolituraOliveA, PrezzoMolituraOliveB "
                                           "FROM Parametri ORDER BY rowid LIMIT 1"))
                    .leggi(1);
                Grezza(raw,
                       QStringLiteral("SELECT SUM(CASE WHEN TipoOlive = 0 THEN \"Kg Olive\" END), "
                                      "SUM(CASE WHEN TipoOlive = 1 THEN \"Kg Olive\" END), "
                                      "SUM(CorrispettivoManualeDenaro) FROM Movimenti WHERE "
                                      "ClienteID = ?"),
                       {codice})
                    .leggi(1);
                Grezza(
                    raw,
                    QStringLiteral(
                        "SELECT Descrizione FROM Colture WHERE Codice = ? ORDER BY rowid LIMIT 1"),
                    {1.0})
                    .leggi(1);
            }));
}

// The movements window of a producer with many lots: his milled lots and the olives his linked
// supplier sold, each list's first screen and footer.
void movimentiProduttore(const db::DatabasePtr &d, qint64 codice)
{
    sqlite3 *raw = d->handle();
    const auto fornitore = MovimentiProduttore::FornitoreCollegato(*d, codice);
    if (!fornitore)
        throw std::runtime_error("the producer has no linked supplier");
    const StatementoRicerca molite = MovimentiProduttore::Molite(codice);
    const StatementoRicerca vendite = MovimentiProduttore::Vendite(fornitore);
    bench::entroObiettivo(
        "producer movements: lists + footers (3x, < 100 ms)",
        bench::confronta(
            "producer movements: lists + footers", Volte,
            [&] {
                const StatementoRicerca v = MovimentiProduttore::Vendite(
                    MovimentiProduttore::FornitoreCollegato(*d, codice));
                db::DataSource dsVendite;
                apriLista(d, dsVendite, v.sql, v.parametri);
                const StatementoRicerca m = MovimentiProduttore::Molite(codice);
                db::DataSource dsMolite;
                apriLista(d, dsMolite, m.sql, m.parametri);
                consuma(MovimentiProduttore::CalcolaTotaliVendite(*d, v).olio);
                consuma(MovimentiProduttore::CalcolaTotaliMolite(*d, m).olio);
            },
            [&] {
                Grezza(raw,
                       QStringLiteral("SELECT Codice FROM Fornitori WHERE CodProdCollegato = ? "
                                      "ORDER BY rowid LIMIT 1"),
                       {QString::number(codice)})
                    .leggi(1);
                // The sold olives join two tables: the list reads them whole.
                Grezza(raw, vendite.sql, vendite.parametri).leggi(INT_MAX);
                elencoGrezzo(raw, molite, QStringLiteral("Movimenti"));
                int righe = 0;
                consuma(sommaGrezza(raw, vendite, "Kg Olio", &righe));
                consuma(sommaGrezza(raw, molite, "Olio Prodotto", nullptr));
            }));
}

// A pomace plant's documents: the list's first screen and its footer.
void documentiSansificio(const db::DatabasePtr &d, qint64 sansificio)
{
    sqlite3 *raw = d->handle();
    const StatementoRicerca documenti = MovimentiSansificio::Documenti(sansificio);
    bench::entroObiettivo("plant documents: list + footer (3x, < 100 ms)",
                          bench::confronta(
                              "plant documents: list + footer", Volte,
                              [&] {
                                  const StatementoRicerca s =
                                      MovimentiSansificio::Documenti(sansificio);
                                  db::DataSource ds;
                                  apriLista(d, ds, s.sql, s.parametri);
                                  consuma(MovimentiSansificio::CalcolaTotali(*d, s).quantita);
                              },
                              [&] {
                                  elencoGrezzo(raw, documenti, QStringLiteral("DDTScaricoSansa"));
                                  consuma(sommaGrezza(raw, documenti, "Quantita", nullptr));
                              }));
}

// One keystroke in the supplier movements filter's producer box: the list of the producers
// found, its first screen.
void ricercaFiltro(const db::DatabasePtr &d)
{
    sqlite3 *raw = d->handle();
    db::DataSource ds;
    for (const char *testo : {"ROS", "ROSSI MA"}) {
        const QString t = QString::fromLatin1(testo);
        const StatementoRicerca st = Fornitori::RicercaProduttore(t);
        const QByteArray nome = QStringLiteral("filter keystroke: \"%1\"").arg(t).toUtf8();
        bench::entroObiettivo((nome + " (3x, < 100 ms)").constData(),
                              bench::confronta(
                                  nome.constData(), Volte,
                                  [&] {
                                      const StatementoRicerca s = Fornitori::RicercaProduttore(t);
                                      apriLista(d, ds, s.sql, s.parametri);
                                  },
                                  [&] { elencoGrezzo(raw, st, QStringLiteral("Produttori")); }));
    }
}

void misuraStagione(int lotti, const QString &cartellaStagioni)
{
    bench::OpzioniStagione opzioni;
    opzioni.lotti = lotti;
    // The previous season, kept between runs: its sums are what the situation window reads.
    const QString precedente = bench::stagioneInCartella(cartellaStagioni, "precedente", lotti);
    // The season worked on is the same generated season, copied afresh each run because the
    // benchmark adds registries to it and saves into it.
    QTemporaryDir cartella;
    const QString stagione = QDir(cartella.path()).filePath(QStringLiteral("stagione.tvr"));
    if (!QFile::copy(precedente, stagione))
        throw std::runtime_error("copia della stagione non riuscita: " + stagione.toStdString());
    QFile::setPermissions(stagione, QFile::permissions(stagione) | QFileDevice::WriteOwner);
    auto d = db::Database::open(stagione);
    const bench::AnagraficheAggiunte dati = bench::completaAnagrafiche(*d, opzioni);
    std::printf("%d producers, %d customers, %d suppliers, %d parcels, %lld towns\n",
                dati.produttori, dati.clienti, dati.fornitori, dati.terreni,
                d->scalar(QStringLiteral("SELECT COUNT(*) FROM Comuni")).toLongLong());

    const ArchivioSchede archivio(QStringLiteral("Produttori"));
    bench::intestazione(qPrintable(QStringLiteral("registries, %1 lots").arg(lotti)));
    apertura(d, archivio);
    ricerca(d, archivio);
    proposte(d, archivio);
    controlloEliminazione(d, archivio, dati.produttoreLibero);
    terreni(d, dati.clienteConTerreni);
    salvataggio(d, archivio);
    situazione(d, precedente, dati.produttoreMovimenti);
    ulterioriDati(d, dati.produttoreMovimenti);
    movimentiProduttore(d, dati.produttoreMovimenti);
    documentiSansificio(d, dati.sansificio);
    ricercaFiltro(d);
    bench::importazioniEListati(d);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::vector<int> scale = {50000, 500000};
    if (argc > 1)
        scale = {QString::fromLocal8Bit(argv[1]).toInt()};
    if (scale.front() < 1) {
        std::fprintf(stderr, "uso: bench_anagrafiche [lotti] [cartella delle stagioni]\n");
        return 2;
    }
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_anagrafiche"));
    try {
        for (int lotti : scale)
            misuraStagione(lotti, cartella);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_anagrafiche: %s\n", e.what());
        return 2;
    }
    return bench::esito();
}
