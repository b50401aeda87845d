// Storing numbered documents: the number checked again at save, what a clash says, the
// caller's transaction, and two processes storing one family at once.
#include "ArchivioNumerazione.h"

#include "foundation/Messaggi.h"
#include "foundation/db/Schema.h"
#include "foundation/numbering/Progressivi.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <limits>
#include <gtest/gtest.h>

using Progressivi::Esito;
using Progressivi::Famiglia;

namespace {

// The tests drive Progressivi::memorizza, which checks a number against its series, registers it
// and calls a writer to store the document, all in one transaction. The fixture supplies an
// archive with unified numbering for 2016 and the invoice series; small helpers build the request
// and the writer. Later tests change the parameters, the series or the writer to reach separate
// numbering, failures, the caller's own transaction and the 32-bit limit. The concurrency test
// starts this same executable twice as writers on one archive file and then counts the rows.
const QDate kData(2016, 11, 20);

// Writes a milling invoice with the number the store hands over.
auto scriviFattura(db::Database &db, const QDate &data)
{
    // The database is captured by reference and must outlive the writer; the date is copied. Since
    // the date is given apart from the request, a test can write a row that does not match what it
    // asked to store.
    return [&db, data](qint32 n) {
        db.execute(QStringLiteral(
                       "INSERT INTO \"FattureMolitura\" (\"NFattura\", \"Data\") VALUES (?, ?)"),
                   {n, data});
    };
}

// The defaults describe a proposed number not yet printed, the one combination in which a clash
// moves the document to another number.
Progressivi::Documento documento(qint32 numero, bool proposto = true, bool stampato = false,
                                 const QDate &data = kData)
{
    return {data, numero, proposto, stampato};
}

const QString ContaFatture = QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"");

// The numbers registered as issued (none before the first save made the registry).
qint64 registrati(db::Database &db)
{
    // Selecting from a table that does not exist is an SQL error, so its presence is checked
    // first.
    if (!db::Schema::tableExists(db, QStringLiteral("NumeriDocumento")))
        return 0;
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"NumeriDocumento\"")).toLongLong();
}

class Memorizza : public ::testing::Test
{
protected:
    void SetUp() override { a.parametri(QStringLiteral("2016/2017"), false, true); }
    Esito memorizza(const Progressivi::Documento &d)
    {
        // The writer gets the date of the request, so the row falls in the year in which the
        // number was registered.
        return Progressivi::memorizza(a.db(), fatture, d, scriviFattura(a.db(), d.data));
    }
    ArchivioNumerazione a;
    // The whole invoice family, whatever the parameters say. Tests of separate numbering ask
    // serieDocumento for their own series instead.
    Progressivi::Serie fatture = Progressivi::serieFamiglia(Famiglia::Fattura);
};

TEST_F(Memorizza, NumeroLiberoMemorizzatoComeProposto)
{
    const auto esito = memorizza(documento(Progressivi::ProgressivoFattura(a.db())));
    EXPECT_TRUE(esito.memorizzato());
    EXPECT_EQ(esito.numero, 1);
    // An empty message means there is nothing to tell the user: the document has the number that
    // was proposed.
    EXPECT_TRUE(esito.messaggio().isEmpty());
    EXPECT_EQ(Progressivi::ProgressivoFattura(a.db()), 2);
    EXPECT_EQ(registrati(a.db()), 1);
}

// A number found taken at save: what happens to the document and what the user is told, by
// where the number came from and whether the document was printed. Number 5 is held by the
// miscellaneous invoice of 18/11/2016, 6 is free.
struct CasoConflitto
{
    const char *nome;
    bool proposto;
    bool stampato;
    bool memorizzato;
    // The number in the outcome, 0 when the document was not stored.
    qint32 numero;
    const char *messaggio;
};

void PrintTo(const CasoConflitto &caso, std::ostream *os)
{
    *os << caso.nome;
}

// Memorizza already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in that base a second time.
class Conflitto : public Memorizza, public ::testing::WithParamInterface<CasoConflitto>
{
};

TEST_P(Conflitto, EsitoEMessaggio)
{
    const CasoConflitto &c = GetParam();
    // The holder sits in another table of the family, so the clash is found only if the check
    // covers the whole series.
    a.documento(QStringLiteral("DocVarie"), 5, QDate(2016, 11, 18), QStringLiteral("FATTURA"));
    const auto esito = memorizza(documento(5, c.proposto, c.stampato));
    EXPECT_EQ(esito.memorizzato(), c.memorizzato);
    EXPECT_EQ(esito.numero, c.numero);
    // The contested number is reported even when the document was stored under another one.
    EXPECT_EQ(esito.numeroInConflitto, 5);
    // A proposed number was free when it was offered, so someone else must have taken it since; a
    // typed number may have been in use for a long time.
    EXPECT_EQ(esito.altraPostazione, c.proposto);
    ASSERT_TRUE(esito.occupante.has_value());
    EXPECT_EQ(esito.occupante->tabella, QStringLiteral("DocVarie"));
    EXPECT_EQ(esito.occupante->data, QDate(2016, 11, 18));
    EXPECT_EQ(esito.messaggio(), QString::fromUtf8(c.messaggio));
    EXPECT_EQ(a.conta(ContaFatture), c.memorizzato ? 1 : 0);
}

// A document moves only if its number was proposed and is not yet on paper. A printed one already
// carries 5, so storing it as 6 would make the archive disagree with the sheet; a typed number was
// the user's choice, so the user is told the next free one instead.
INSTANTIATE_TEST_SUITE_P(
    Memorizza, Conflitto,
    ::testing::Values(
        CasoConflitto{"PropostoNonStampatoPrendeIlProssimoLibero", true, false, true, 6,
                      "Il numero 5 è stato assegnato nel frattempo da un'altra postazione: il "
                      "documento è stato salvato con il numero 6."},
        CasoConflitto{"PropostoStampatoNonMemorizzato", true, true, false, 0,
                      "Il numero 5 è stato assegnato nel frattempo da un'altra postazione: il "
                      "documento già stampato non è stato salvato. Ristampare il documento con "
                      "un nuovo numero."},
        CasoConflitto{"DigitatoNonMemorizzato", false, false, false, 0,
                      "Il numero 5 è già usato dal documento del 18/11/2016 (Fatture varie): il "
                      "documento non è stato salvato. Il prossimo numero libero è 6."},
        CasoConflitto{"DigitatoStampatoNonMemorizzato", false, true, false, 0,
                      "Il numero 5 è già usato dal documento del 18/11/2016 (Fatture varie): il "
                      "documento già stampato non è stato salvato. Ristampare il documento con "
                      "un nuovo numero."}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(Memorizza, ErroreInScritturaAnnullaTutto)
{
    // The writer's exception must reach the caller with its own type, after the registration is
    // undone and the transaction opened by the save is closed.
    EXPECT_THROW(Progressivi::memorizza(a.db(), fatture, documento(1),
                                        [](qint32) { throw std::runtime_error("rifiutato"); }),
                 std::runtime_error);
    EXPECT_EQ(registrati(a.db()), 0);
    EXPECT_FALSE(a.db().inTransaction());
}

// A writer that stores nothing would leave a registration without its document, and the
// number free for the next save: the save fails instead.
TEST_F(Memorizza, DocumentoNonScrittoAnnullaLaRegistrazione)
{
    const QDate altroAnno(2015, 3, 1);
    // The writer does insert invoice 1, but dated 2015, so the save finds no document 1 in the
    // series of 2016. It throws, and the misplaced row is undone together with the registration.
    EXPECT_THROW(
        Progressivi::memorizza(a.db(), fatture, documento(1), scriviFattura(a.db(), altroAnno)),
        std::logic_error);
    EXPECT_EQ(registrati(a.db()), 0);
    EXPECT_EQ(a.conta(ContaFatture), 0);
}

TEST_F(Memorizza, NumeroDiUnDocumentoEliminatoSiRiusa)
{
    ASSERT_TRUE(memorizza(documento(7)).memorizzato());
    // Deletes the document behind the numbering's back: the registration of 7 remains, but without
    // its document it must not hold the number.
    a.db().execute(QStringLiteral("DELETE FROM \"FattureMolitura\" WHERE \"NFattura\" = 7"));
    // Typed and printed, so the document cannot be moved: being stored at all proves that 7 was
    // free.
    const auto esito = memorizza(documento(7, false, true));
    EXPECT_TRUE(esito.memorizzato());
    EXPECT_EQ(esito.numero, 7);
}

TEST_F(Memorizza, StessoNumeroInAnniDiversi)
{
    // A document dated before the numbering year belongs to the earlier year's series.
    a.parametri(QStringLiteral("2016/2017"), true, true);
    a.documento(QStringLiteral("FattureMolitura"), 1, QDate(2016, 12, 15));
    const auto esito = memorizza(documento(1, false, true, QDate(2017, 1, 10)));
    EXPECT_TRUE(esito.memorizzato());
    EXPECT_EQ(esito.numero, 1);
    // The date is not earlier than 15/12/2016, so the refusal comes from invoice 1 of that day,
    // which belongs to the sequence of 2016.
    EXPECT_FALSE(memorizza(documento(1, false, true, QDate(2016, 12, 20))).memorizzato());
}

TEST_F(Memorizza, SerieSeparateNonSiOstacolano)
{
    a.parametri(QStringLiteral("2016/2017"), false, false);
    a.documento(QStringLiteral("FatturaScaricoSansa"), 1, kData);
    const auto serie =
        Progressivi::serieDocumento(a.db(), Famiglia::Fattura, QStringLiteral("FattureMolitura"));
    // With separate numbering the series shrinks to the one table, so the 1 in FatturaScaricoSansa
    // is not seen from here.
    EXPECT_EQ(serie.tabelle.size(), 1u);
    EXPECT_TRUE(
        Progressivi::memorizza(a.db(), serie, documento(1, false), scriviFattura(a.db(), kData))
            .memorizzato());
    const auto serieSansa = Progressivi::serieDocumento(a.db(), Famiglia::Fattura,
                                                        QStringLiteral("FatturaScaricoSansa"));
    // The refusal comes before the writer is called, so an empty one is enough.
    EXPECT_FALSE(Progressivi::memorizza(a.db(), serieSansa, documento(1, false), [](qint32) {
                 }).memorizzato());
}

// Miscellaneous documents of different kinds are different series when numbered on their own:
// a self-invoice 1 does not hold the invoice number 1, an invoice 1 does.
TEST_F(Memorizza, SerieDistintePerTipo)
{
    a.parametri(QStringLiteral("2016/2017"), false, false);
    const auto serie =
        Progressivi::serieDocumento(a.db(), Famiglia::Fattura, QStringLiteral("DocVarie"));
    auto scriviDocVarie = [this](qint32 n) {
        a.documento(QStringLiteral("DocVarie"), n, kData, QStringLiteral("FATTURA"));
    };
    a.documento(QStringLiteral("DocVarie"), 1, kData, QStringLiteral("AUTOFATTURA"));
    a.documento(QStringLiteral("DocVarie"), 2, kData, QStringLiteral("DDT"));
    // The self-invoice 1 and the DDT 2 lie in the same table but in other series, so the invoices
    // start from 1.
    EXPECT_EQ(Progressivi::prossimoNumero(a.db(), serie, QDate(2016, 1, 1)), 1);
    const auto primo = Progressivi::memorizza(a.db(), serie, documento(1, false), scriviDocVarie);
    EXPECT_TRUE(primo.memorizzato());
    const auto secondo = Progressivi::memorizza(a.db(), serie, documento(1, false), scriviDocVarie);
    EXPECT_FALSE(secondo.memorizzato());
    ASSERT_TRUE(secondo.occupante.has_value());
    EXPECT_EQ(secondo.occupante->descrizione, QStringLiteral("Fatture varie"));
    // The DDT 2 does not hold the invoice number 2 either.
    EXPECT_TRUE(
        Progressivi::memorizza(a.db(), serie, documento(2, false), scriviDocVarie).memorizzato());
}

// An oil-sale receipt numbered 8 leaves the invoice number 8 free, in the unified numbering
// and in the table's own; it holds the receipt number 8.
TEST_F(Memorizza, RicevutaDiVenditaOlioNonOccupaIlNumeroDiFattura)
{
    a.documento(QStringLiteral("FattureVenditaOlio"), 8, kData, QStringLiteral("Ricevuta"));
    auto scriviVendita = [this](const char *tipo) {
        return [this, tipo](qint32 n) {
            a.documento(QStringLiteral("FattureVenditaOlio"), n, kData, QString::fromLatin1(tipo));
        };
    };
    const QString tabella = QStringLiteral("FattureVenditaOlio");
    for (bool unico : {true, false}) {
        a.parametri(QStringLiteral("2016/2017"), false, unico);
        // The series depends on the parameters, so it is asked for again after they change in each
        // pass.
        const auto fattureVendita = Progressivi::serieDocumento(a.db(), Famiglia::Fattura, tabella);
        const auto esito = Progressivi::memorizza(a.db(), fattureVendita, documento(8, false),
                                                  scriviVendita("Fattura"));
        EXPECT_TRUE(esito.memorizzato()) << esito.messaggio().toStdString();
        const auto ricevute = Progressivi::serieDocumento(a.db(), Famiglia::Ricevuta, tabella);
        EXPECT_FALSE(
            Progressivi::memorizza(a.db(), ricevute, documento(8, false), scriviVendita("Ricevuta"))
                .memorizzato());
        // Removes the invoice 8 stored in this pass, so that the next one starts again with the
        // receipt 8 alone.
        a.db().execute(QStringLiteral("DELETE FROM \"FattureVenditaOlio\" WHERE \"TipoDoc\" = ?"),
                       {QStringLiteral("Fattura")});
    }
}

// Inside the caller's BEGIN IMMEDIATE transaction the document, its other rows and the number
// stand or fall together with the caller's work.
TEST_F(Memorizza, NellaTransazioneDelChiamante)
{
    const QString contaLotti = QStringLiteral("SELECT COUNT(*) FROM \"Movimenti\"");
    // The archive may already hold movements, so the checks compare with this starting count.
    const qint64 lottiPrima = a.conta(contaLotti);
    // The rollback pass must come first: it leaves number 1 free for the second pass. After a
    // commit, the proposed 1 would be taken and the invoice would move to 2.
    for (bool conferma : {false, true}) {
        a.db().begin(db::Database::TransactionMode::Immediate);
        const auto esito = memorizza(documento(1));
        ASSERT_TRUE(esito.memorizzato());
        EXPECT_TRUE(a.db().inTransaction()) << "the save must not end the caller's transaction";
        // Stands for the caller's other work, which must be kept or lost together with the
        // invoice.
        a.db().execute(QStringLiteral("INSERT INTO \"Movimenti\" (\"NMovimento\") VALUES (?)"),
                       {900});
        if (conferma)
            a.db().commit();
        else
            a.db().rollback();
        EXPECT_EQ(a.conta(ContaFatture), conferma ? 1 : 0);
        EXPECT_EQ(registrati(a.db()), conferma ? 1 : 0);
        EXPECT_EQ(a.conta(contaLotti), lottiPrima + (conferma ? 1 : 0));
    }
    EXPECT_EQ(Progressivi::ProgressivoFattura(a.db()), 2);
}

TEST_F(Memorizza, ErroreNellaTransazioneDelChiamanteArrivaAlChiamante)
{
    a.db().begin(db::Database::TransactionMode::Immediate);
    EXPECT_THROW(Progressivi::memorizza(a.db(), fatture, documento(1),
                                        [this](qint32 n) {
                                            // The row is written before the failure, so there is
                                            // something in the transaction for the caller to undo.
                                            scriviFattura(a.db(), kData)(n);
                                            throw std::runtime_error("lotto non trovato");
                                        }),
                 std::runtime_error);
    // The save does not end a transaction it did not open; the caller still holds it and decides
    // on the rollback.
    ASSERT_TRUE(a.db().inTransaction());
    a.db().rollback();
    EXPECT_EQ(a.conta(ContaFatture), 0);
    EXPECT_EQ(Progressivi::ProgressivoFattura(a.db()), 1);
}

TEST_F(Memorizza, NumeroDigitatoVerificabilePrimaDelSalvataggio)
{
    a.documento(QStringLiteral("RicevuteFiscali"), 3, kData);
    const auto ricevute = Progressivi::serieFamiglia(Famiglia::Ricevuta);
    // Looks up the holder of a number without storing anything; an empty result means the number
    // is free, as for 4 below.
    const auto chi = Progressivi::documentoConNumero(a.db(), ricevute, kData, 3);
    ASSERT_TRUE(chi.has_value());
    EXPECT_EQ(chi->descrizione, QStringLiteral("Ricevute fiscali"));
    EXPECT_FALSE(chi->chiuso);
    EXPECT_FALSE(Progressivi::documentoConNumero(a.db(), ricevute, kData, 4).has_value());
}

// One writer process: stores `quante` milling invoices, each proposed then stored, and prints
// the clashes it met. Runs only when started by the test below.
// Numbers are 32-bit from 1 on: the proposal stops at the last one with a message naming the
// limit, a store never wraps round to a negative number, nothing is stored below 1.
TEST_F(Memorizza, NumeriAlLimite)
{
    // One below the largest 32-bit signed value, so the next proposal is exactly the last valid
    // number.
    a.documento(QStringLiteral("FattureMolitura"), 2147483646, kData);
    EXPECT_EQ(Progressivi::ProgressivoFattura(a.db()), 2147483647);
    // The proposed last number, taken meanwhile: no number is left to move on to.
    a.documento(QStringLiteral("FattureMolitura"), 2147483647, kData);
    // Proposed and not printed, so it would normally move on, but 2147483647 + 1 does not fit in
    // 32 bits. The outcome is Escluso, not a wrapped negative number.
    const Esito e = memorizza(documento(2147483647));
    EXPECT_EQ(e.stato, Esito::Stato::Escluso);
    EXPECT_TRUE(e.messaggio().contains(QStringLiteral("limite di 2147483647"))) <<
        e.messaggio().toStdString();
    // The proposal returns a bare number and has no outcome to carry a refusal, so it reports the
    // limit by throwing.
    try {
        Progressivi::ProgressivoFattura(a.db());
        ADD_FAILURE() << "a proposal past the limit";
    } catch (const AzioneRifiutata &rifiuto) {
        EXPECT_TRUE(rifiuto.messaggio().contains(QStringLiteral("2147483647")));
    }
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit in an
    // int before the minus sign is applied.
    for (qint32 fuori : {0, -1, -2147483647 - 1}) {
        SCOPED_TRACE(fuori);
        const Esito r = memorizza(documento(fuori, false));
        EXPECT_EQ(r.stato, Esito::Stato::Escluso);
        EXPECT_FALSE(r.messaggio().isEmpty());
    }
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\" WHERE "
                                     "\"NFattura\" < 1")),
              0);
    // The two invoices written at the start are still the only ones: none of the four attempts
    // added a row.
    EXPECT_EQ(a.conta(ContaFatture), 2);
}

TEST(ControllaIntervallo, TuttaLaSerieDentroIlLimite)
{
    struct Caso
    {
        // A double can carry numbers beyond 32 bits, and NaN, to the check without being narrowed
        // first.
        double primo;
        qint64 quanti;
        bool ammesso;
    };
    // The last number of a run is primo + quanti - 1. From 2147483646, two documents end on
    // 2147483647 and fit; three would end on 2147483648 and do not. NaN has its own row because
    // comparisons such as less than or greater than are false for it, so a plain range test could
    // let it through.
    const Caso casi[] = {
        {1, 1, true},
        {2147483646, 2, true},
        {2147483647, 1, true},
        {2147483647, 2, false},
        {2147483646, 3, false},
        {99999999999.0, 1, false},
        {0, 1, false},
        {-5, 1, false},
        {std::numeric_limits<double>::quiet_NaN(), 1, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::to_string(c.primo) + " x" + std::to_string(c.quanti));
        const QString m = Progressivi::controllaIntervallo(c.primo, c.quanti);
        // An empty message means the run is allowed.
        EXPECT_EQ(m.isEmpty(), c.ammesso) << m.toStdString();
        if (!c.ammesso) {
            EXPECT_TRUE(m.contains(QStringLiteral("2147483647"))) << m.toStdString();
        }
    }
    // Called without a count it checks a single number, and the message shows all its digits, not
    // an exponent form.
    EXPECT_EQ(Progressivi::controllaIntervallo(99999999999.0),
              QStringLiteral("Il numero 99999999999 supera il limite di 2147483647 dei numeri dei "
                             "documenti: indicare un numero da 1 a 2147483647."));
}

// Acts as a child process of the next test, which passes the archive path in the environment. In
// an ordinary run the variable is unset and the test is skipped.
TEST(NumerazioneConcorrente, Scrittore)
{
    const QString percorso = qEnvironmentVariable("TORCHIVAR_SCRITTORE_DB");
    if (percorso.isEmpty())
        GTEST_SKIP() << "avviato solo dal test a due processi";
    auto db = db::Database::open(percorso);
    const auto serie = Progressivi::serieFamiglia(Famiglia::Fattura);
    int conflitti = 0;
    for (int i = 0; i < 40; ++i) {
        // The proposal is read before the save begins its transaction, so the other process can
        // take the same number in between. That gap is what the test exercises.
        const qint32 proposto = Progressivi::ProgressivoFattura(*db);
        const auto esito =
            Progressivi::memorizza(*db, serie, documento(proposto), scriviFattura(*db, kData));
        // A clash is no failure here: the numbers are proposed and unprinted, so the invoice moves
        // on and is stored anyway.
        ASSERT_TRUE(esito.memorizzato());
        if (esito.numeroInConflitto != 0)
            ++conflitti;
    }
    // How many clashes occur depends on timing, so the count is printed and not checked; the
    // parent shows this output if the exit code is not 0.
    std::printf("CONFLITTI=%d\n", conflitti);
}

TEST(NumerazioneConcorrente, DueProcessiNonMemorizzanoLoStessoNumero)
{
    ArchivioNumerazione a;
    a.parametri(QStringLiteral("2016/2017"), false, true);
    const QString percorso = a.percorso();
    std::vector<std::unique_ptr<QProcess>> processi;
    // Both writers are started before either is waited for, so that their saves overlap.
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TORCHIVAR_SCRITTORE_DB"), percorso);
        p->setProcessEnvironment(env);
        // Runs this same test program again, filtered to the writer alone, so that the children do
        // not start this test in turn.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=NumerazioneConcorrente.Scrittore")});
        processi.push_back(std::move(p));
    }
    for (auto &p : processi) {
        ASSERT_TRUE(p->waitForFinished(100000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    }
    // Two writers of 40 invoices give 80 rows. With 80 distinct numbers nothing is duplicated, and
    // with 80 as the highest the sequence has no hole.
    EXPECT_EQ(a.conta(ContaFatture), 80);
    EXPECT_EQ(
        a.conta(QStringLiteral("SELECT COUNT(DISTINCT \"NFattura\") FROM \"FattureMolitura\"")),
        80);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT MAX(\"NFattura\") FROM \"FattureMolitura\"")), 80);
}

} // namespace

namespace {

// An archive that numbered purchase receipts and fiscal receipts in one sequence before the
// purchases had their own: purchase receipts 1, 3 and 4 stored and registered under the
// receipts' family, the fiscal receipt 2 between them. The sale receipts go on from their own
// highest number, the old registrations of the purchase numbers do not hold them, and the
// purchases go on from theirs.
TEST(RicevuteDiAcquisto, ArchivioConUnaSolaSequenzaContinuaSenzaBuchi)
{
    ArchivioNumerazione a;
    a.parametri(QStringLiteral("2016/2017"), false, true);
    // Makes a writer for the given table. The name is kept as a pointer, which is fine for the
    // string literals passed here.
    const auto scrivi = [&a](const char *tabella) {
        return [&a, tabella](qint32 n) {
            a.documento(QString::fromLatin1(tabella), n, kData);
        };
    };
    // Stored and registered as the single sequence did.
    const Progressivi::Serie unica{
        QStringLiteral("FAMIGLIA:RICEVUTA"),
        {Progressivi::tabellaFamiglia(Famiglia::RicevutaAcquisto,
                                      QStringLiteral("RicevuteAcquistoOlio")),
         Progressivi::tabellaFamiglia(Famiglia::Ricevuta, QStringLiteral("RicevuteFiscali"))}};
    for (const auto &[n, tabella] :
         {std::pair{1, "RicevuteAcquistoOlio"}, std::pair{2, "RicevuteFiscali"},
          std::pair{3, "RicevuteAcquistoOlio"}, std::pair{4, "RicevuteAcquistoOlio"}})
        ASSERT_TRUE(
            Progressivi::memorizza(a.db(), unica, documento(n), scrivi(tabella)).memorizzato());

    const auto ricevute = Progressivi::serieFamiglia(Famiglia::Ricevuta);
    // The highest fiscal receipt is 2, so 3 is offered even though a purchase receipt 3 was
    // registered under the receipts' key.
    EXPECT_EQ(Progressivi::ProgressivoRicevuta(a.db()), 3);
    const Esito fiscale =
        Progressivi::memorizza(a.db(), ricevute, documento(3), scrivi("RicevuteFiscali"));
    EXPECT_TRUE(fiscale.memorizzato()) << fiscale.messaggio().toStdString();
    // A proposed number could move on silently and still count as stored, so the number itself is
    // checked too.
    EXPECT_EQ(fiscale.numero, 3);

    const auto acquisti = Progressivi::serieFamiglia(Famiglia::RicevutaAcquisto);
    // The highest purchase receipt is 4, and the fiscal receipt 3 just stored does not affect it.
    EXPECT_EQ(Progressivi::ProgressivoRicevutaAcquisto(a.db()), 5);
    const Esito acquisto =
        Progressivi::memorizza(a.db(), acquisti, documento(5), scrivi("RicevuteAcquistoOlio"));
    EXPECT_TRUE(acquisto.memorizzato()) << acquisto.messaggio().toStdString();
    // The purchase receipt 5 leaves the fiscal receipts alone: they go on from their own 3.
    EXPECT_EQ(Progressivi::ProgressivoRicevuta(a.db()), 4);
}

} // namespace
