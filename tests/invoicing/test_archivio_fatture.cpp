// The stored milling invoices: reading for the reprint, corrections refused or written with
// their number re-registered, delete, and the range of a reprint.
#include "ArchivioFatture.h"

#include "foundation/numbering/Progressivi.h"
#include "invoicing/ArchivioFattureMolitura.h"
#include "invoicing/FatturazioneMoliture.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Exercises stored milling invoices: listing and reading, corrections, deletion and the range of a
// reprint. The fixture stores two invoices through the numbering, so each number is registered as
// well as written on its row, and links lot 5 to invoice 1. Corrections act on invoice 2 by
// default and report a refusal as text, with an empty string meaning success. The range tests need
// no archive, only a list of numbers.
class ArchivioMolitura : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.produttore(10, QStringLiteral("ROSSI"), QStringLiteral("111"));
        a.produttore(20, QStringLiteral("VERDI"));
        fattura(1, 1, QDate(2016, 11, 20), 10);
        fattura(2, 2, QDate(2016, 11, 21), 20);
        a.lotto(5, 10, QDate(2016, 11, 10), QStringLiteral("DENARO"), 10);
        // Lot 5 is the only lot so far, so the UPDATE needs no WHERE clause.
        a.db().execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'SI', "
                                      "\"IDFatturaMolitura\" = 1"));
    }
    // An invoice of 10 kg at 0,125 and 22 %, stored through the numbering.
    void fattura(qint64 id, qint32 numero, const QDate &data, qint64 produttore)
    {
        // The row is written inside the callback, with the number the numbering hands over. A
        // plain INSERT would leave the number unregistered, and the checks on NumeriDocumento
        // after a correction or deletion would prove nothing.
        Progressivi::memorizza(
            a.db(), FatturazioneMoliture::serie(a.db()), {data, numero, false, false},
            [&](qint32 n) {
                // The stored totals differ from the line on purpose of the checks below: 10 x
                // 0.125 is 1.25, while 1.3 is written.
                a.db().execute(
                    QStringLiteral("INSERT INTO \"FattureMolitura\" (\"ID\", \"NFattura\", "
                                   "\"Data\", \"ProduttoreID\", \"Quantita1\", "
                                   "\"Descrizione1\", \"PrezzoU1\", \"Aliquota1\", "
                                   "\"TotImponibile\", \"TotIVA\", \"TotDoc\") VALUES (?, "
                                   "?, ?, ?, 10, 'MOLITURA', 0.125, 22, 1.3, 0.29, 1.59)"),
                    {id, n, data, produttore});
            });
    }
    // Number, date and producer go in as text, so a test can pass values that do not parse.
    // Without `vuotoAmmesso` no gap in the numbering has been agreed to.
    QString correggi(const char *numero, const char *data, const char *produttore, qint64 id = 2,
                     std::optional<Progressivi::NumeriVuoti> vuotoAmmesso = std::nullopt)
    {
        return ArchivioFattureMolitura::correggi(
            a.db(), {id, QString::fromLatin1(numero), QString::fromLatin1(data),
                     QString::fromLatin1(produttore), std::move(vuotoAmmesso)});
    }
    ArchivioFatture a;
};

// Browsing reads every invoice and writes nothing; the totals shown are the printed ones.
TEST_F(ArchivioMolitura, ScorrereNonScrive)
{
    // Hashes the whole archive file, so a change to any table would show, not only one to the
    // invoices.
    auto impronta = [this] {
        QFile f(a.archivioCampagna());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray prima = impronta();
    const auto ids = ArchivioFattureMolitura::elenco(a.db());
    // The list comes in ascending order here; the ASSERT stops the test before the loop relies on
    // it.
    ASSERT_EQ(ids, (std::vector<qint64>{1, 2}));
    for (qint64 id : ids) {
        const auto m = ArchivioFattureMolitura::leggi(a.db(), id);
        ASSERT_TRUE(m.has_value());
        const auto t = FatturaMolitura::totali(m->fattura);
        EXPECT_DOUBLE_EQ(t.imponibile, 1.25); // 10 x 0,125 prints 1,25, not the stored 1,30
        const auto d = ArchivioFattureMolitura::documento(a.db(), *m, QStringLiteral("A"));
        EXPECT_EQ(d.SERIEDOC, QStringLiteral("/A"));
    }
    EXPECT_EQ(impronta(), prima);
}

// One refused correction of invoice 2: the three typed fields and a fragment of the expected
// message. `nome` becomes the test's name, which GoogleTest allows to hold only letters, digits
// and underscores.
struct CasoCorrezione
{
    const char *nome;
    const char *numero, *data, *produttore;
    const char *errore;
};

// Takes the archive from the fixture and adds the parameter, which a plain fixture does not
// provide.
class Correzioni : public ArchivioMolitura, public ::testing::WithParamInterface<CasoCorrezione>
{
};

TEST_P(Correzioni, Rifiutate)
{
    const auto &c = GetParam();
    EXPECT_TRUE(correggi(c.numero, c.data, c.produttore).contains(QString::fromUtf8(c.errore)));
    // Reading the invoice again shows that a refusal leaves the old number and producer in place.
    const auto m = ArchivioFattureMolitura::leggi(a.db(), 2);
    EXPECT_EQ(m->fattura.numero, 2);
    EXPECT_EQ(m->fattura.produttoreId, 20);
}

// Each row spoils a single field and keeps the others valid, so the message can be tied to that
// field: November has no 31st, 2,5 is not whole, producer 77 was never added, and number 1 belongs
// to the other invoice.
INSTANTIATE_TEST_SUITE_P(
    ArchivioMolitura, Correzioni,
    ::testing::Values(
        CasoCorrezione{"DataNonValida", "2", "31/11/2016", "20", "data della fattura non è valida"},
        CasoCorrezione{"NumeroZero", "0", "21/11/2016", "20", "numero intero maggiore di 0"},
        CasoCorrezione{"NumeroNonIntero", "2,5", "21/11/2016", "20", "numero intero"},
        CasoCorrezione{"ProduttoreSconosciuto", "2", "21/11/2016", "77",
                       "Il produttore 77 non è in archivio."},
        CasoCorrezione{"NumeroOccupato", "1", "21/11/2016", "20", "Il numero 1 è già usato"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// A free number is taken, the old one released; the totals are written by the print's rule.
// The numbers it leaves without a document (2–6) are refused until agreed to.
TEST_F(ArchivioMolitura, CorrezioneScritta)
{
    EXPECT_EQ(correggi("7", "22/11/2016", "10"),
              QStringLiteral("Correggendo il numero 2 in 7 i numeri 2–6 restano senza documento: "
                             "la correzione non è stata salvata."));
    // The refusal over the gap must leave number 2 on the row.
    EXPECT_EQ(ArchivioFattureMolitura::leggi(a.db(), 2)->fattura.numero, 2);
    // The agreement names the gap itself, first and last number: moving 2 to 7 after invoice 1
    // leaves 2 to 6 empty.
    EXPECT_EQ(correggi("7", "22/11/2016", "10", 2, Progressivi::NumeriVuoti{{2, 6}}), QString());
    const auto m = ArchivioFattureMolitura::leggi(a.db(), 2);
    EXPECT_EQ(m->fattura.numero, 7);
    EXPECT_EQ(m->fattura.produttoreId, 10);
    // The correction recomputes the taxable amount from the line, 10 x 0.125 = 1.25, replacing the
    // 1.3 stored by the fixture.
    EXPECT_DOUBLE_EQ(
        a.db()
            .scalar(QStringLiteral("SELECT \"TotImponibile\" FROM \"FattureMolitura\" WHERE "
                                   "\"ID\" = 2"))
            .toDouble(),
        1.25);
    // The old number must be gone both from the lookup by series and date and from the register's
    // table, checked next.
    EXPECT_FALSE(Progressivi::documentoConNumero(a.db(), FatturazioneMoliture::serie(a.db()),
                                                 QDate(2016, 11, 22), 2));
    EXPECT_EQ(
        a.conta(QStringLiteral("SELECT COUNT(*) FROM \"NumeriDocumento\" WHERE \"Numero\" = 2")),
        0);
}

// The invoice's lots name it no longer: they go back to the lots still to invoice.
TEST_F(ArchivioMolitura, EliminaRilasciaIlNumeroELiberaISuoiLotti)
{
    ArchivioFattureMolitura::elimina(a.db(), 1);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"")), 1);
    EXPECT_EQ(
        a.conta(QStringLiteral("SELECT COUNT(*) FROM \"NumeriDocumento\" WHERE \"Numero\" = 1")),
        0);
    // Lot 5 was linked to invoice 1 by the fixture.
    EXPECT_EQ(a.marca(5), QStringLiteral("NO"));
    // The link must become NULL; a leftover 0 would be counted here.
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"Movimenti\" WHERE "
                                     "\"IDFatturaMolitura\" IS NOT NULL")),
              0);
}

// `numeri` starts with the current invoice and continues in order; `finale` is the last number as
// typed, and `quante` how many invoices the reprint takes.
struct CasoIntervallo
{
    const char *nome;
    std::vector<qint32> numeri;
    const char *finale;
    int quante;
    bool errore;
};

class Intervalli : public ::testing::TestWithParam<CasoIntervallo>
{
};

TEST_P(Intervalli, DallaCorrente)
{
    const auto &c = GetParam();
    // The function works on the numbers alone, which is why this suite uses no fixture.
    const auto r = ArchivioFattureMolitura::intervallo(c.numeri, QString::fromLatin1(c.finale));
    EXPECT_EQ(r.quante, c.quante);
    EXPECT_EQ(r.errore, c.errore ? QStringLiteral("Numero Fattura Finale non valido!") : QString());
}

// The range counts from the front while numbers do not exceed the final one. With 3, 4, 6, 7 and
// final 5 it takes 3 and 4 and stops at 6, giving 2. The final number need not exist: 9 after 3, 4
// takes both. A final below the first number, or one that is not numeric, gives 0 and the error.
INSTANTIATE_TEST_SUITE_P(
    ArchivioMolitura, Intervalli,
    ::testing::Values(CasoIntervallo{"Singola", {3, 4, 5}, "3", 1, false},
                      CasoIntervallo{"FinoAllaFinale", {3, 4, 5, 6}, "5", 3, false},
                      CasoIntervallo{"SiFermaSopraLaFinale", {3, 4, 6, 7}, "5", 2, false},
                      CasoIntervallo{"FinaleOltreLaFine", {3, 4}, "9", 2, false},
                      CasoIntervallo{"FinaleSottoLaCorrente", {3, 4}, "2", 0, true},
                      CasoIntervallo{"NonNumerica", {3, 4}, "x", 0, true}),
    [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
