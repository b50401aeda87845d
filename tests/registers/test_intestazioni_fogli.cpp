// The registers' heading sheets: the provisional register's sheets and the oil register's
// frontispiece and sheet headings byte for byte, the sheet-range check, the print written
// block by block.
#include "ArchivioRegistri.h"

#include "foundation/InfoFrantoio.h"
#include "foundation/db/Database.h"
#include "printing/ComposizioneTesto.h"
#include "printing/Uscita.h"
#include "registers/IntestazioniFogli.h"
#include "registers/RegistroProvvisorio.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

namespace prova_fogli {
using namespace IntestazioniFogli;

namespace {

// Checks the sheets that carry a heading and a running number, from the text of one sheet to the
// job sent to the printer. SetUp completes the mill's data and reads it into f, from which the
// headings are built. A test wraps a sheet function in a lambda taking the number, and stampa
// calls it across the range, putting the opening lines before and the closing lines after. The
// results are compared with golden files or by position in a line, since the number has to fall in
// a fixed column. Range check, sheet total and number format are tested apart from printing.
class Fogli : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The update has to come before the read below: f is filled once, and the golden files
        // depend on these values.
        a.db().execute(QStringLiteral("UPDATE InfoFrantoio SET Cap = '06038', CF = 'FRNPRV80A01'"));
        f = InfoFrantoio::leggi(a.db());
    }

    // The sheets of a range sent as the windows send them.
    QByteArray stampati(const QStringList &inizio, qint64 dal, qint64 al,
                        const std::function<QStringList(qint64)> &foglio, const QStringList &fine,
                        const QString &codice)
    {
        // A failed send is reported but does not stop the helper, which still returns the print
        // file for the caller to compare.
        EXPECT_EQ(stampa(inizio, dal, al, foglio, fine, impostazioni(codice, false)),
                  Esito::Inviata);
        return a.fileStampa();
    }

    ArchivioRegistri a;
    // Filled by SetUp before each test, and open to change by one: the simple heading test
    // overwrites the name to force a cut.
    DatiRegistri::Frantoio f;
};

TEST_F(Fogli, RegistroProvvisorio)
{
    // The flag picks the layout: false gives the one compared with intestazioneRC below, true the
    // one with its number on the third line.
    const auto rc = [&](qint64 n) {
        return foglioRegistro(f, false, n);
    };
    const auto cs = [&](qint64 n) {
        return foglioRegistro(f, true, n);
    };
    const QStringList fine{Stampa::PassoNormale};
    const QString codice = RegistroProvvisorio::CodiceStampa;
    // The range 9 to 10 passes from one digit to two, so the golden file also shows whether the
    // padded number keeps its place.
    confrontaGolden(QStringLiteral("registers/golden/fogli_provvisorio_rc.txt"),
                    stampati({}, 9, 10, rc, fine, codice));
    confrontaGolden(QStringLiteral("registers/golden/fogli_provvisorio_cs.txt"),
                    stampati({}, 5, 5, cs, fine, codice));
    // The sheet and the register's own first page differ only in the number.
    const QStringList foglio = foglioRegistro(f, false, 7);
    QStringList pagina = RegistroProvvisorio::intestazioneRC(f);
    // One line more than the register's page, because the sheet ends with the form feed checked
    // below. The assert also protects the index 4 used next.
    ASSERT_EQ(foglio.size(), pagina.size() + 1);
    pagina[4].replace(90, 6, QStringLiteral("000007")); // columns 91 to 96
    EXPECT_EQ(foglio.mid(0, pagina.size()), pagina);
    EXPECT_EQ(foglio.last(), Stampa::FineModulo);
    // In this layout the number starts at index 214 of the third line, which is column 215.
    EXPECT_EQ(foglioRegistro(f, true, 7)[2].indexOf(QStringLiteral("000007")), 214);
    // Landscape at 6,50 points unless the code's sections say otherwise.
    ASSERT_EQ(a.stampanti.impostazioni.size(), 2u);
    EXPECT_EQ(a.stampanti.impostazioni[0].orientamento, 2);
    EXPECT_EQ(a.stampanti.impostazioni[0].dimensione, 6.5);
}

TEST_F(Fogli, IntestazioneSemplice)
{
    const auto foglio = [&](qint64 n) {
        return foglioSemplice(f, n);
    };
    const QString codice = CodiceSemplice;
    // The frontispiece goes in as the opening lines, ahead of sheets 1 to 3, and states the total
    // that totaleFogli works out for the same range: 3 - 1 + 1 = 3.
    confrontaGolden(
        QStringLiteral("registers/golden/fogli_semplici_frontespizio.txt"),
        stampati(frontespizio(f, QStringLiteral("GIOVANNI"), QStringLiteral("ROSSI"),
                              QStringLiteral("RSSGNN70A01D653K"), totaleFogli("1", "3")),
                 1, 3, foglio, {}, codice));
    confrontaGolden(QStringLiteral("registers/golden/fogli_semplici.txt"),
                    stampati({}, 99, 100, foglio, {}, codice));
    // An identity reaching column 123 is cut at 121: the number stays at 123.
    f.ragioneSociale = QString(150, QLatin1Char('X'));
    const QString riga = foglioSemplice(f, 999999)[1];
    // 121 characters of identity, one blank and six digits make 128. Index 121 is the blank, so
    // the number takes columns 123 to 128.
    EXPECT_EQ(riga.size(), 128);
    EXPECT_EQ(riga.mid(121), QStringLiteral(" 999999"));
}

// The three messages in their order; whole sheet numbers from 1 to 999999.
TEST_F(Fogli, ControlloIntervallo)
{
    // An empty message means the range is accepted. The start is judged before the end, so "A"
    // with "B" reports the start alone, and the order of the two is compared once both are valid:
    // 10 to 9 fails there. The upper limit is the largest number that fits six digits.
    const struct
    {
        const char *dal;
        const char *al;
        const char *messaggio;
    } casi[] = {
        {"9", "10", ""},
        {"5", "5", ""},
        {"1", "999999", ""},
        {"", "3", "Numero Foglio Iniziale Errato!"},
        {"A", "B", "Numero Foglio Iniziale Errato!"},
        {"0", "3", "Numero Foglio Iniziale Errato!"},
        {"1,5", "3", "Numero Foglio Iniziale Errato!"},
        {"-2", "3", "Numero Foglio Iniziale Errato!"},
        {"1", "", "Numero Foglio Finale Errato!"},
        {"1", "1000000", "Numero Foglio Finale Errato!"},
        {"1", "2,5", "Numero Foglio Finale Errato!"},
        {"10", "9", "Pagina Iniziale Maggiore Di Quella Finale!"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.dal);
        SCOPED_TRACE(c.al);
        EXPECT_EQ(controllo(QString::fromUtf8(c.dal), QString::fromUtf8(c.al)),
                  QString::fromUtf8(c.messaggio));
    }
}

TEST_F(Fogli, TotaleEFoglio)
{
    // The total is end - start + 1, and a box that is empty or not a number counts as 0. So "1"
    // with "" gives 0 - 1 + 1 = 0, two empty boxes give 1, and "X" with "4" gives 5. A fraction is
    // kept with its comma: 2,5 - 1 + 1 = 2,5. Unlike the range check, nothing is refused here.
    const struct
    {
        const char *dal;
        const char *al;
        const char *totale;
    } casi[] = {{"1", "100", "100"}, {"5", "5", "1"},     {"1", "", "0"},
                {"", "", "1"},       {"1", "2,5", "2,5"}, {"X", "4", "5"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.dal);
        SCOPED_TRACE(c.al);
        EXPECT_EQ(totaleFogli(QString::fromUtf8(c.dal), QString::fromUtf8(c.al)),
                  QString::fromUtf8(c.totale));
    }
    EXPECT_EQ(numeroFoglio(7), QStringLiteral("000007"));
    EXPECT_EQ(numeroFoglio(999999), QStringLiteral("999999"));
}

// Past 32767 and in blocks: every sheet written once and in order; a stop sends nothing.
TEST_F(Fogli, IntervalloLungoEArresto)
{
    // One line per sheet, so that a line's index in the file tells which sheet it must be.
    const auto foglio = [&](qint64 n) {
        return QStringList{numeroFoglio(n)};
    };
    qint64 chiamate = 0;
    const Esito e =
        stampa({QStringLiteral("INIZIO")}, 32000, 33200, foglio, {QStringLiteral("FINE")},
               impostazioni(CodiceSemplice, false), [&](qint64 fatti, qint64 totale) {
                   ++chiamate;
                   // 33200 - 32000 + 1 = 1201 sheets. The total stays the same in both calls, and
                   // returning true lets the print go on.
                   EXPECT_EQ(totale, 1201);
                   EXPECT_LE(fatti, totale);
                   return true;
               });
    EXPECT_EQ(e, Esito::Inviata);
    EXPECT_EQ(chiamate, 2);
    const QStringList righe = Stampa::RigheFile(a.fileStampa());
    // The 1201 sheets plus the opening and the closing line.
    ASSERT_EQ(righe.size(), 1203);
    EXPECT_EQ(righe.first(), QStringLiteral("INIZIO"));
    EXPECT_EQ(righe[1], QStringLiteral("032000"));
    EXPECT_EQ(righe[768], QStringLiteral("032767"));
    EXPECT_EQ(righe[769], QStringLiteral("032768"));
    EXPECT_EQ(righe[1201], QStringLiteral("033200"));
    EXPECT_EQ(righe.last(), QStringLiteral("FINE"));

    // Taken before the stopped print, so that the comparison shows no job was added, not even for
    // sheets already composed.
    const qsizetype lavori = a.stampanti.lavori.size();
    EXPECT_EQ(stampa({}, 1, 2000, foglio, {}, impostazioni(CodiceSemplice, false),
                     [](qint64, qint64) { return false; }),
              Esito::Annullata);
    EXPECT_EQ(a.stampanti.lavori.size(), lavori);
    // A printer that refuses: not sent.
    a.stampanti.rifiuto = QStringLiteral("Stampante non in linea");
    // A refusal by the printer has a result of its own, distinct from the one for a stop asked by
    // the caller.
    EXPECT_EQ(stampa({}, 1, 2, foglio, {}, impostazioni(CodiceSemplice, false)), Esito::NonInviata);
    a.messaggi.pulisci();
}

} // namespace

} // namespace prova_fogli
