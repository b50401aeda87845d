// The date rule of a series, and the numbers of a closed season that stay taken.
#include "ArchivioNumerazione.h"

#include "foundation/numbering/Progressivi.h"

#include <gtest/gtest.h>

using Progressivi::Esito;
using Progressivi::Famiglia;

namespace {

// Two groups of tests check how earlier documents limit a new one. The parameterised cases fill an
// empty archive, try to store one invoice through Progressivi::memorizza and compare the outcome
// with the date the case expects. The fixture then closes a season: it stores documents, has
// chiudiNumeriCampagna record their numbers, deletes the documents and moves the parameters to the
// next season. That order matters, because the close takes the numbers from the stored documents,
// and afterwards the recorded numbers are all that can still hold a number or a date.
struct Riga
{
    const char *tabella;
    qint64 numero;
    QDate data;
    // Decides which series a row of a mixed table counts in: DocVarie with FATTURA is an invoice
    // of the series, with AUTOFATTURA it is not.
    const char *tipo;
};

void aggiungi(ArchivioNumerazione &a, const std::vector<Riga> &righe)
{
    for (const Riga &r : righe)
        a.documento(QString::fromLatin1(r.tabella), r.numero, r.data, QString::fromLatin1(r.tipo));
}

// A new invoice of the unified series, numbered 100 (free), dated `data`, after `righe`.
struct CasoData
{
    const char *nome;
    // False numbers the season from its first year, so 30/12/2016 and 10/01/2017 share one
    // sequence; true starts a new one in the second year, and the two dates no longer affect each
    // other.
    bool tipoNumeratore;
    std::vector<Riga> righe;
    QDate data;
    QDate ultima; // invalid: accepted
};

// GoogleTest finds this overload by the argument's namespace and prints the case name on failure;
// without it the struct would be dumped as raw bytes.
void PrintTo(const CasoData &caso, std::ostream *os)
{
    *os << caso.nome;
}

class RegolaData : public ::testing::TestWithParam<CasoData>
{
};

TEST_P(RegolaData, DataNonAnterioreAllUltimoDocumento)
{
    const CasoData &c = GetParam();
    ArchivioNumerazione a;
    a.parametri(QStringLiteral("2016/2017"), c.tipoNumeratore, true);
    aggiungi(a, c.righe);
    const auto fatture = Progressivi::serieFamiglia(Famiglia::Fattura);
    // The two false flags mean a typed number, not yet printed. No case stores a 100, so a refusal
    // can come from the date alone.
    const auto esito =
        Progressivi::memorizza(a.db(), fatture, {c.data, 100, false, false}, [&a, &c](qint32 n) {
            a.documento(QStringLiteral("FattureMolitura"), n, c.data);
        });
    EXPECT_EQ(esito.memorizzato(), !c.ultima.isValid());
    if (c.ultima.isValid()) {
        EXPECT_EQ(esito.stato, Esito::Stato::DataAnteriore);
        EXPECT_EQ(esito.dataUltimoDocumento, c.ultima);
        EXPECT_EQ(esito.messaggio(), Progressivi::messaggioDataAnteriore(c.ultima));
        // A refusal must leave no row behind, whatever the outcome object says.
        EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\" WHERE "
                                         "\"NFattura\" = 100")),
                  0);
    }
    // The lookup gives the later of the asked date and the last date of the series. With an
    // invoice of the 20th, asking for the 21st returns the 21st; with a DocVarie invoice of the
    // 25th, it returns the 25th.
    EXPECT_EQ(Progressivi::dataUltimoDocumento(a.db(), fatture, c.data),
              c.ultima.isValid() ? c.ultima : c.data);
}

const QDate d20(2016, 11, 20);
const QDate d25(2016, 11, 25);

// The rule looks at the whole series and not at one table: an invoice of the 21st is refused
// because of a DocVarie invoice of the 25th, while a DDT, a self-invoice and an oil receipt of the
// 25th do not count. The case names become test names, so they must be unique and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Progressivi, RegolaData,
    ::testing::Values(CasoData{"SerieVuota", false, {}, d20, {}},
                      CasoData{"StessaData", false, {{"FattureMolitura", 1, d20, ""}}, d20, {}},
                      CasoData{"DataAnterioreRifiutata",
                               false,
                               {{"FattureMolitura", 1, d20, ""}},
                               QDate(2016, 11, 19),
                               d20},
                      CasoData{"UltimoInUnAltraTabellaDellaSerie",
                               false,
                               {{"FattureMolitura", 1, d20, ""}, {"DocVarie", 2, d25, "FATTURA"}},
                               QDate(2016, 11, 21),
                               d25},
                      CasoData{"AltreFamiglieNonContano",
                               false,
                               {{"FattureMolitura", 1, d20, ""},
                                {"DDTSCARICO", 2, d25, ""},
                                {"DocVarie", 3, d25, "AUTOFATTURA"},
                                {"FattureVenditaOlio", 4, d25, "Ricevuta"}},
                               QDate(2016, 11, 21),
                               {}},
                      CasoData{"DocumentoDelSecondoAnnoNelloStessoAnnoDiNumerazione",
                               false,
                               {{"FattureMolitura", 1, QDate(2017, 1, 10), ""}},
                               QDate(2016, 12, 30),
                               QDate(2017, 1, 10)},
                      CasoData{"AnnoDiNumerazionePrecedenteSeparato",
                               true,
                               {{"FattureMolitura", 1, QDate(2017, 1, 10), ""}},
                               QDate(2016, 12, 20),
                               {}},
                      CasoData{"AnnoPrecedenteNonConta",
                               false,
                               {{"FattureMolitura", 1, QDate(2015, 12, 30), ""}},
                               QDate(2016, 1, 5),
                               {}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// The parameterised suite is registered as Progressivi/RegolaData, so this plain test can reuse
// the name without mixing two fixtures in one suite. It spells out the text that the cases above
// compare through the function.
TEST(RegolaData, Messaggio)
{
    EXPECT_EQ(Progressivi::messaggioDataAnteriore(QDate(2016, 11, 20)),
              QStringLiteral("La data del documento non può essere anteriore al 20/11/2016, data "
                             "dell'ultimo documento della serie."));
}

// Season 2015/2016 numbered from its first year, closed: its documents leave the archive, and
// the season 2016/2017 numbers 2016 again.
class NumeriChiusi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.parametri(QStringLiteral("2015/2016"), false, true);
        aggiungi(a, {{"FattureMolitura", 1, QDate(2015, 11, 20), ""},
                     {"FattureMolitura", 2, QDate(2016, 1, 15), ""},
                     {"FattureMolitura", 3, QDate(2016, 3, 1), ""},
                     {"DocVarie", 5, QDate(2016, 2, 2), "FATTURA"},
                     {"FattureVenditaOlio", 4, QDate(2016, 2, 1), "Ricevuta"}});
        kept = Progressivi::chiudiNumeriCampagna(a.db());
        // Table names cannot be bound as SQL parameters, so they are quoted and joined to the
        // statement.
        for (const char *t : {"FattureMolitura", "DocVarie", "FattureVenditaOlio"})
            a.db().execute(QStringLiteral("DELETE FROM ") +
                           db::Database::quoteIdentifier(QString::fromLatin1(t)));
        a.parametri(QStringLiteral("2016/2017"), false, true);
    }
    // Stores a typed milling invoice. The series is looked up at each call, so it follows the
    // parameters a test has set just before.
    Esito memorizzaMolitura(qint32 numero, const QDate &data)
    {
        return Progressivi::memorizza(
            a.db(),
            Progressivi::serieDocumento(a.db(), Famiglia::Fattura,
                                        QStringLiteral("FattureMolitura")),
            {data, numero, false, false},
            [this, data](qint32 n) { a.documento(QStringLiteral("FattureMolitura"), n, data); });
    }
    ArchivioNumerazione a;
    int kept = 0;
};

TEST_F(NumeriChiusi, NumeriDellAnnoConservati)
{
    // The invoice of 2015 cannot clash with a later season: only the four of 2016 are kept.
    EXPECT_EQ(kept, 4);
    // The highest kept invoice number is the 5 of DocVarie, not the 3 of the milling invoices; the
    // receipt 4 counts for the receipts alone.
    EXPECT_EQ(Progressivi::ProgressivoFattura(a.db()), 6);
    EXPECT_EQ(Progressivi::ProgressivoRicevuta(a.db()), 5);
    a.parametri(QStringLiteral("2016/2017"), false, false);
    // With separate numbering the kept numbers still know their table: the milling invoices stop
    // at 3, so the 5 of DocVarie no longer matters.
    EXPECT_EQ(Progressivi::proponi(a.db(), Famiglia::Fattura,
                                   Progressivi::tabellaFamiglia(Famiglia::Fattura,
                                                                QStringLiteral("FattureMolitura"))),
              4);
}

TEST_F(NumeriChiusi, NumeroChiusoNonRiutilizzabile)
{
    // The date is later than the last closed invoice, 01/03/2016, so the number is what gets
    // refused.
    const auto esito = memorizzaMolitura(3, QDate(2016, 11, 20));
    EXPECT_EQ(esito.stato, Esito::Stato::NumeroOccupato);
    ASSERT_TRUE(esito.occupante.has_value());
    EXPECT_TRUE(esito.occupante->chiuso);
    EXPECT_FALSE(esito.altraPostazione);
    EXPECT_EQ(esito.messaggio(),
              QStringLiteral("Il numero 3 è già usato dal documento del 01/03/2016 (Fatture di "
                             "molitura, campagna chiusa): il documento non è stato salvato. "
                             "Il prossimo numero libero è 6."));
    // A proposed number that only a closed document holds moves on like any other.
    Progressivi::Documento proposto{QDate(2016, 11, 20), 5, true, false};
    const auto spostato = Progressivi::memorizza(
        a.db(), Progressivi::serieFamiglia(Famiglia::Fattura), proposto, [this](qint32 n) {
            a.documento(QStringLiteral("FattureMolitura"), n, QDate(2016, 11, 20));
        });
    EXPECT_EQ(spostato.numero, 6);
    // The number was proposed, yet its holder is a closed document, so the move to 6 is not blamed
    // on another workstation.
    EXPECT_FALSE(spostato.altraPostazione);
    // The number of 2015 was never kept and is free in 2016.
    EXPECT_TRUE(memorizzaMolitura(1, QDate(2016, 11, 20)).memorizzato());
}

TEST_F(NumeriChiusi, DataDelleChiuseRispettata)
{
    // Number 10 is free; the refusal comes from the closed invoice of 01/03/2016, whose date was
    // kept with its number.
    const auto esito = memorizzaMolitura(10, QDate(2016, 2, 15));
    EXPECT_EQ(esito.stato, Esito::Stato::DataAnteriore);
    EXPECT_EQ(esito.dataUltimoDocumento, QDate(2016, 3, 1));
}

// Numbered from the second year, the new season still stores documents of the closed
// season's numbering year (dated before its own): the kept numbers hold there.
TEST_F(NumeriChiusi, AnnoPrecedenteDellaNuovaCampagna)
{
    a.parametri(QStringLiteral("2016/2017"), true, true);
    EXPECT_EQ(Progressivi::ProgressivoFattura(a.db()), 1);
    // Refused for its number, as 01/12/2016 is later than the closed dates: the closed invoice 2
    // of 15/01/2016 holds it.
    EXPECT_FALSE(memorizzaMolitura(2, QDate(2016, 12, 1)).memorizzato());
    EXPECT_TRUE(memorizzaMolitura(2, QDate(2017, 1, 5)).memorizzato());
}

TEST_F(NumeriChiusi, ChiusuraRipetutaNonDuplica)
{
    a.parametri(QStringLiteral("2015/2016"), false, true);
    a.documento(QStringLiteral("FattureMolitura"), 2, QDate(2016, 1, 15));
    // The result counts newly kept numbers, and invoice 2 of this date was already kept by the
    // first close.
    EXPECT_EQ(Progressivi::chiudiNumeriCampagna(a.db()), 0);
    a.db().execute(QStringLiteral("DELETE FROM \"FattureMolitura\""));
    // The next close forgets the numbers of the year that no later season numbers in.
    a.documento(QStringLiteral("FattureMolitura"), 1, QDate(2017, 2, 1));
    a.parametri(QStringLiteral("2016/2017"), false, true);
    EXPECT_EQ(Progressivi::chiudiNumeriCampagna(a.db()), 1);
    // The four numbers of 2016 are gone and the invoice of 01/02/2017 is the one left.
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"NumeriDocumentoChiusi\"")), 1);
}

TEST(ChiusuraCampagna, NellaTransazioneDellaChiusura)
{
    ArchivioNumerazione b;
    b.parametri(QStringLiteral("2015/2016"), false, true);
    b.documento(QStringLiteral("FattureMolitura"), 7, QDate(2016, 1, 15));
    b.db().begin(db::Database::TransactionMode::Immediate);
    EXPECT_EQ(Progressivi::chiudiNumeriCampagna(b.db()), 1);
    // The close must join the caller's transaction without ending it, or the rollback below would
    // have nothing to undo.
    ASSERT_TRUE(b.db().inTransaction());
    b.db().rollback();
    // The invoice itself is still stored, so 7 stays taken.
    EXPECT_EQ(Progressivi::ProgressivoFattura(b.db()), 8);
    b.db().execute(QStringLiteral("DELETE FROM \"FattureMolitura\""));
    // With the invoice deleted as well, a return to 1 shows that the kept number was rolled back.
    EXPECT_EQ(Progressivi::ProgressivoFattura(b.db()), 1);
}

} // namespace
