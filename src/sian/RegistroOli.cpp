#include "sian/RegistroOli.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/db/ValoreColonna.h"
#include "foundation/upgrade/SchemaArchivi.h"
#include "foundation/upgrade/TabelleTemporanee.h"
#include "sian/LettureRegistro.h"
#include "sian/ScrittoriComuni.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

// The generation run: the operations and their writers, the staging table and the run over the
// period's days. What it reads is in LettureRegistro.cpp, the numbering of a day's records in
// RecordGiorno.cpp, its messages in SegnalazioniRegistro.cpp and the file sent in
// InvioRegistro.cpp.
namespace RegistroOli {

using RecordSian::Colonna;
using TracciatiSian::Tracciato;

namespace {

// Every operation and its writer. The writers live by family: ScrittoriOlive.cpp (AP, A1, B0,
// B1/B2, T1, T2, T4, T3/T6), ScrittoriCarichi.cpp (C0/C3/T5, C4, C5), ScrittoriVendite.cpp (S0,
// S1), ScrittoriTrasferimenti.cpp (S4, S5, S8, S9, T9), ScrittoriConfezionamento.cpp (L, TL,
// T7/T8), ScrittoriPosture.cpp (S7, M1, O0/O1, SP, Q) and ScrittoriSansa.cpp (G1, G3, G8, G9).
// clang-format off
const std::vector<Causale> TabellaCausali = {
    {"ChkAP", "AP", &CausaleAP, Modo::Frantoio, 1, 0},
    {"ChkA1", "A1", &CausaleA1, Modo::Frantoio, 2, 0},
    {"ChkB0", "B0", &CausaleB0, Modo::Frantoio, 3, 0},
    {"ChkB1B2", "B1/B2", &CausaleB1_B2, Modo::Frantoio, 4, 0},
    {"ChkT1", "T1", &CausaleT1, Modo::Frantoio, 5, 0},
    {"ChkT2", "T2", &CausaleT2, Modo::Frantoio, 6, 0},
    {"ChkT4", "T4", &CausaleT4, Modo::Frantoio, 7, 0},
    {"ChkT3T6", "T3/T6", &CausaleT3_T6, Modo::Frantoio, 8, 0},
    {"ChkT7T8", "T7/T8", &CausaleT7T8, Modo::Frantoio, 9, 0},
    {"ChkT9", "T9", &CausaleT9, Modo::Frantoio, 10, 0},
    {"ChkG3", "G3", &CausaleG3, Modo::Entrambi, 11, 2},
    {"ChkG1", "G1", &CausaleG1, Modo::Sansificio, 0, 1},
    {"ChkG8", "G8", &CausaleG8, Modo::Sansificio, 0, 3},
    {"ChkG9", "G9", &CausaleG9, Modo::Entrambi, 12, 4},
    {"ChkC0C3T5", "C0/C3/T5", &CausaleC0_C3_T5, Modo::Entrambi, 13, 5},
    {"ChkC4", "C4", &CausaleC4, Modo::Entrambi, 14, 6},
    {"ChkC5", "C5", &CausaleC5, Modo::Entrambi, 15, 7},
    {"ChkS0", "S0", &CausaleS0, Modo::Entrambi, 16, 8},
    {"ChkS1", "S1", &CausaleS1, Modo::Entrambi, 17, 9},
    {"ChkS4", "S4", &CausaleS4, Modo::Entrambi, 18, 10},
    {"ChkS5", "S5", &CausaleS5, Modo::Entrambi, 19, 11},
    {"ChkS7", "S7", &CausaleS7, Modo::Entrambi, 20, 12},
    {"ChkS8", "S8", &CausaleS8, Modo::Entrambi, 21, 13},
    {"ChkS9", "S9", &CausaleS9, Modo::Entrambi, 22, 14},
    {"ChkL", "L", &CausaleL, Modo::Entrambi, 23, 15},
    {"ChkTL", "TL", &CausaleTL, Modo::Entrambi, 24, 16},
    {"ChkM1", "M1", &CausaleM1, Modo::Entrambi, 25, 17},
    {"ChkO0O1", "O0/O1", &CausaleO0_O1, Modo::Entrambi, 26, 18},
    {"ChkSP", "SP", &CausaleSP, Modo::Entrambi, 27, 19},
    {"ChkQ", "Q", &CausaleQ, Modo::Entrambi, 28, 20},
};
// clang-format on

} // namespace

const std::vector<Causale> &Causali()
{
    return TabellaCausali;
}

bool Movimento::proprio() const
{
    return !clienteId.isNull() && FUNZIONI::ValoreNumerico(clienteId) == 0;
}

bool Movimento::diProduttore() const
{
    return !clienteId.isNull() && FUNZIONI::ValoreNumerico(clienteId) > 0;
}

void PreparaTabella(db::Database &db)
{
    static const QString crea = TabelleTemporanee::istruzione(
        QStringLiteral("RegistroOliTel"),
        {SchemaArchivi::campo("id", db::FieldType::Long),
         SchemaArchivi::campo("numero_operazione", db::FieldType::Long),
         SchemaArchivi::campo("carico_sansa", db::FieldType::Double),
         SchemaArchivi::campo("scarico_sansa", db::FieldType::Double)});
    db.execute(crea);
    // The preview lists the rows in `id` order, and counts them, over the index alone.
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS temp.RegistroOliTel_id ON "
                              "RegistroOliTel (id)"));
    db.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS RegistroOliTelInvio (riga "
                              "INTEGER PRIMARY KEY)"));
}

QString Invia(const QString &rowid)
{
    // "x IN table" probes the table's rowids; the default, the same for every row, is read once
    // per statement by its subquery.
    return QStringLiteral(
               "((%1 IN temp.RegistroOliTelInvio) <> (SELECT 0 IN temp.RegistroOliTelInvio))")
        .arg(rowid);
}

void SegniIniziali(db::Database &db)
{
    // The run stages every record to be sent (RecordSian::NuovoRecord): the default alone, with
    // no staged row read again.
    db.execute(QStringLiteral("DELETE FROM temp.RegistroOliTelInvio"));
    db.execute(QStringLiteral("INSERT INTO temp.RegistroOliTelInvio VALUES (0)"));
}

void ImpostaInvio(db::Database &db, qint64 rowid, bool invia)
{
    if (rowid == 0)
        return; // no staged row: the 0 stands for the default
    PreparaTabella(db);
    // Listed exactly when the mark differs from the default. TEMP tables only: no lock on the
    // archive.
    db::Transaction tx(db, db::Database::TransactionMode::Deferred);
    db.execute(QStringLiteral("DELETE FROM temp.RegistroOliTelInvio WHERE riga = ?"), {rowid});
    db.execute(QStringLiteral("INSERT INTO temp.RegistroOliTelInvio SELECT ?1 WHERE ?2 <> (0 IN "
                              "temp.RegistroOliTelInvio)"),
               {rowid, invia ? 1 : 0});
    tx.commit();
}

RecordSian::Anagrafiche LeggiAnagrafiche(db::Database &db)
{
    RecordSian::Anagrafiche a;
    db::Statement st(db, QStringLiteral("SELECT ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, "
                                        "CONFEZIONATO FROM Posture ORDER BY rowid"));
    while (st.next()) {
        RecordSian::Postura p;
        p.id = static_cast<qint32>(st.value(0).toLongLong());
        p.idTipoOlio = st.value(1);
        p.idOrigine = st.value(2);
        p.psf = FUNZIONI::ValoreNumerico(st.value(3)) != 0;
        p.mf = FUNZIONI::ValoreNumerico(st.value(4)) != 0;
        p.bio = FUNZIONI::ValoreNumerico(st.value(5)) != 0;
        p.confezionato = FUNZIONI::ValoreNumerico(st.value(6)) != 0;
        if (!a.posture.contains(p.id))
            a.posture.insert(p.id, p);
    }
    return a;
}

Esito Genera(db::Database &db, const Opzioni &o, const Avanzamento &avanzamento)
{
    Esito e;
    if (!FUNZIONI::DataValida(o.dal.trimmed()) || !FUNZIONI::DataValida(o.al.trimmed())) {
        e.rifiuto = QStringLiteral("Data non valida");
        return e;
    }
    const QDate dal = QDate::fromString(o.dal.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate al = QDate::fromString(o.al.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (dal > al) {
        e.rifiuto = QStringLiteral("La data iniziale è successiva alla data finale");
        return e;
    }
    const double primoLetto = Formato::arrotonda(Formato::leggiNumeroIniziale(o.numeroIniziale), 0);
    if (primoLetto < 0 || primoLetto > 2147483647.0) {
        e.rifiuto = QStringLiteral("Numero operazione iniziale non valido");
        return e;
    }
    const qint32 primo = static_cast<qint32>(primoLetto);

    // The writers of the mode, in its fixed order.
    std::vector<const Causale *> ordine;
    for (const Causale &c : Causali()) {
        const int posto = o.sansificio ? c.ordineSansificio : c.ordineFrantoio;
        if (posto > 0 && c.scrittore && o.spuntate.contains(QString::fromLatin1(c.casella)))
            ordine.push_back(&c);
    }
    std::sort(ordine.begin(), ordine.end(), [&](const Causale *a, const Causale *b) {
        return o.sansificio ? a->ordineSansificio < b->ordineSansificio
                            : a->ordineFrantoio < b->ordineFrantoio;
    });

    // A source no ticked writer reads is left alone.
    const auto serve = [&ordine](std::initializer_list<Scrittore> scrittori) {
        for (const Causale *c : ordine)
            if (std::find(scrittori.begin(), scrittori.end(), c->scrittore) != scrittori.end())
                return true;
        return false;
    };
    MovimentiLetti letti;
    letti.entrate =
        serve({&CausaleAP, &CausaleA1, &CausaleT1}) || (o.sansificio && serve({&CausaleG9}));
    letti.moliture =
        serve({&CausaleB0, &CausaleB1_B2, &CausaleT2, &CausaleT4, &CausaleC4, &CausaleG8});
    letti.acquistiOlio = serve({&CausaleC0_C3_T5});
    letti.produttori = serve({&CausaleT1, &CausaleT2, &CausaleT4, &CausaleC4, &CausaleC0_C3_T5});
    letti.documentiOlive = serve({&CausaleA1});
    letti.documentiOlio = serve({&CausaleC0_C3_T5});
    const bool scarichi = serve({&CausaleT3_T6});
    const bool acquistiTerzi = serve({&CausaleC0_C3_T5, &CausaleC5});
    const bool ddt = serve({&CausaleS1, &CausaleS4, &CausaleS5, &CausaleS8, &CausaleS9, &CausaleT9,
                            &CausaleL, &CausaleTL, &CausaleT7T8});
    const bool fatture = serve({&CausaleS0, &CausaleS1});
    const bool operazioni = serve({&CausaleS7, &CausaleM1, &CausaleO0_O1, &CausaleSP, &CausaleQ});
    SansaLetta sansa;
    sansa.pesate = o.sansificio && serve({&CausaleG1});
    sansa.vendite = o.sansificio && serve({&CausaleG3});
    sansa.ddt = !o.sansificio && serve({&CausaleG3, &CausaleG9});

    PreparaTabella(db);
    const QStringList &colonne = TracciatiSian::colonne(Tracciato::Operazioni);
    QStringList segnaposti;
    for (int i = 0; i < colonne.size(); ++i)
        segnaposti << QStringLiteral("?");
    const QString inserimento =
        QStringLiteral("INSERT INTO temp.RegistroOliTel (%1) VALUES (%2)")
            .arg(colonne.join(QStringLiteral(", ")), segnaposti.join(QStringLiteral(", ")));

    // One day at a time: its rows read, written, numbered, checked and staged in a transaction of
    // its own, so that the run holds one day's rows whatever the period and holds no lock on the
    // archive between days. The rows of the previous run stay until this one ends: a cancelled
    // or failed run removes the rows it added and leaves them as they were.
    const qint64 ultimaPrecedente =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM temp.RegistroOliTel"))
            .toLongLong();
    const auto togliNuove = [&db, ultimaPrecedente] {
        db.execute(QStringLiteral("DELETE FROM temp.RegistroOliTel WHERE rowid > ?"),
                   {ultimaPrecedente});
    };
    // The page cache held to the engine's own size for the run, so that neither it nor the
    // engine's sorts grow with the days read: the reads are served by the system's file cache.
    const db::CacheContenuta cache(db);
    RecordSian::Anagrafiche anagrafiche;
    std::optional<SoggettiDelGiorno> soggetti;
    {
        db::Transaction lettura(db, db::Database::TransactionMode::Deferred);
        anagrafiche = LeggiAnagrafiche(db);
        soggetti.emplace(db);
        lettura.commit();
    }
    anagrafiche.fonte = &*soggetti;
    // One statement prepared once and run again for each record.
    std::optional<db::Statement> inserisci;
    Segnalazioni problemi; // the layout problems, given after every writer's messages
    std::deque<Movimento> movimenti;
    std::map<QDate, Giornata> giorni;
    RecordGiorno records;
    const Giornata vuota;
    // The writers' messages go straight to the run's, kept in their temporary file.
    Rapporto rapporto;
    const auto messaggi = [&] {
        e.messaggi = rapporto.messaggi;
        e.escluse = rapporto.escluse;
    };
    const int totale = static_cast<int>(dal.daysTo(al)) + 1;
    qint32 id = 1;
    int n = 0;
    try {
        for (QDate giorno = dal; giorno <= al; giorno = giorno.addDays(1), ++n) {
            if (avanzamento && !avanzamento(n, totale)) {
                inserisci.reset();
                togliNuove();
                e.annullato = true;
                messaggi();
                return e;
            }
            db::Transaction giornata(db, db::Database::TransactionMode::Deferred);
            soggetti->dimentica();
            movimenti.clear();
            giorni.clear();
            leggiMovimenti(db, giorno, giorno, letti, movimenti, giorni);
            if (scarichi)
                leggiScarichi(db, giorno, giorno, giorni);
            if (acquistiTerzi)
                leggiAcquistiTerzi(db, giorno, giorno, giorni);
            if (ddt)
                leggiDdt(db, giorno, giorno, giorni);
            if (fatture)
                leggiFatture(db, giorno, giorno, giorni);
            if (operazioni)
                leggiOperazioniPosture(db, giorno, giorno, giorni);
            leggiSansa(db, giorno, giorno, sansa, giorni);

            const auto it = giorni.find(giorno);
            const ContestoGiorno contesto{giorno, it == giorni.end() ? vuota : it->second,
                                          anagrafiche, o.testata, o.sansificio};
            records.svuota();
            qint32 numero = 1;
            QStringList dellaRiga;
            Uscita uscita{records, dellaRiga, numero, &rapporto};
            for (const Causale *c : ordine) {
                c->scrittore(contesto, uscita);
                // What a writer said of a row it neither staged nor named as left out.
                scarta(contesto, uscita, QString::fromLatin1(c->didascalia), QString());
            }
            records.numera(primo, id);
            records.perOgni([&](const db::ValoreColonna *valori, const QStringList &daRiga) {
                problemi << daRiga;
                if (!inserisci)
                    inserisci.emplace(db, inserimento, QVariantList(RecordSian::ColonneRecord));
                db::esegui(*inserisci, valori, RecordSian::ColonneRecord);
            });
            giornata.commit();
        }
        inserisci.reset();
        db::Transaction fine(db, db::Database::TransactionMode::Deferred);
        db.execute(QStringLiteral("DELETE FROM temp.RegistroOliTel WHERE rowid <= ?"),
                   {ultimaPrecedente});
        SegniIniziali(db);
        fine.commit();
    } catch (...) {
        inserisci.reset();
        try {
            togliNuove();
        } catch (...) {
            // The error that stopped the run is the one to report.
        }
        throw;
    }
    messaggi();
    e.messaggi << problemi;
    e.righe = id - 1;
    return e;
}

} // namespace RegistroOli
