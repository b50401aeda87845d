// The tank chooser's logic: OK's warnings, the typed quantity, the delete guard, a new tank's
// number, the refresh of the cached columns and the printed list.
#include "ArchivioPosture.h"

#include "foundation/Parametri.h"
#include "support/Golden.h"

#include "tanks/ElencoPosture.h"

#include <gtest/gtest.h>

namespace {

using R = Messaggi::Risposta;

// Compared with == in the test below, so the text here has to match the warning letter for letter,
// accents and spacing included.
const QString DomandaCapacita =
    QStringLiteral("ATTENZIONE! Verra superata la capacità della postura. Continuare?");
// An unload above the stock is refused at once, naming the tank and its stock.
const QString RifiutoGiacenza = QStringLiteral(
    "La postura 1 (SILOS 1) ha una giacenza di 50 kg: non se ne possono scaricare 51 kg.");

// One press of OK: the inputs of ConfermaScelta and what should come of it. With no answer given,
// no question is expected; in mode 1 a false `chiude` then stands for a refusal.
struct CasoScelta
{
    const char *nome;
    qint32 modalita;
    qint32 quantita;
    // A QVariant rather than a number, so that a case can hold a null limit, as a database column
    // can.
    QVariant residua;
    QVariant giacenza;
    std::optional<R> risposta; // the answer to the warning, when one is expected
    bool chiude;
};

// GoogleTest prints the parameter of a failing case through this operator, found because it sits
// in the same namespace as the struct. Without it the report would show the raw bytes of the
// struct.
std::ostream &operator<<(std::ostream &os, const CasoScelta &c)
{
    return os << c.nome;
}

// Mode 0 measures the quantity against the residual capacity: 100 of 100 passes, 101 asks. The
// limit may be negative, so 0 against -5 asks too, and a null one counts as 0, so 1 asks. Mode 1
// measures against the stock: 51 over 50 is refused although 1000 kg of capacity are free. Modes 2
// and 350 look at neither, hence 99999 passes with both at -1.
const CasoScelta CasiScelta[] = {
    {"CaricoUguale", 0, 100, 100, 0, std::nullopt, true},
    {"CaricoUnoDiPiuSi", 0, 101, 100, 0, R::Si, true},
    {"CaricoUnoDiPiuNo", 0, 101, 100, 0, R::No, false},
    {"CaricoLimiteNegativoZero", 0, 0, -5, 0, R::No, false},
    {"CaricoLimiteNull", 0, 1, QVariant(), 0, R::Si, true},
    {"ScaricoUguale", 1, 50, 0, 50, std::nullopt, true},
    {"ScaricoSopraRifiutato", 1, 51, 1000, 50, std::nullopt, false},
    {"ScaricoNegativoPassa", 1, -10, 0, 0, std::nullopt, true},
    {"Consultazione", 2, 99999, -1, -1, std::nullopt, true},
    {"Modalita350", 350, 99999, -1, -1, std::nullopt, true},
};

class Scelta : public ::testing::TestWithParam<CasoScelta>
{
};

TEST_P(Scelta, AvvisoELimite)
{
    const CasoScelta &c = GetParam();
    MessaggiScriptati messaggi;
    // The answer has to be queued before the call, because ConfermaScelta asks its question and
    // uses the reply before it returns.
    if (c.risposta)
        messaggi.rispondi(*c.risposta);
    ElencoPosture::RigaScelta riga;
    riga.ID = 1;
    riga.CapacitaResidua = c.residua;
    riga.Giacenza = c.giacenza;
    riga.Descrizione = QStringLiteral("SILOS 1");
    EXPECT_EQ(ElencoPosture::ConfermaScelta(c.modalita, c.quantita, riga, messaggi), c.chiude);
    if (c.risposta) {
        // ASSERT rather than EXPECT: the next lines read element 0, which would be out of range if
        // nothing had been shown.
        ASSERT_EQ(messaggi.messaggi.size(), 1u);
        EXPECT_EQ(messaggi.messaggi[0].testo, DomandaCapacita);
        EXPECT_EQ(messaggi.messaggi[0].titolo, QStringLiteral("Torchivar"));
        EXPECT_EQ(messaggi.messaggi[0].pulsanti, Messaggi::Pulsanti::SiNo);
        messaggi.pulisci();
    } else if (c.modalita == 1 && !c.chiude) {
        // No question that a refusal would follow: the refusal itself, with OK only.
        ASSERT_EQ(messaggi.messaggi.size(), 1u);
        EXPECT_EQ(messaggi.messaggi[0].pulsanti, Messaggi::Pulsanti::Ok);
        EXPECT_TRUE(messaggi.contiene(RifiutoGiacenza));
    } else {
        // The quiet cases must stay quiet: closing with the right result but after a needless
        // message would also fail here.
        EXPECT_TRUE(messaggi.messaggi.empty());
    }
}

// The case's `nome` becomes the end of the test's name, so it must be unique in the table and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modi, Scelta, ::testing::ValuesIn(CasiScelta),
                         [](const auto &caso) { return std::string(caso.param.nome); });

struct CasoQuantita
{
    const char *nome;
    const char *testo;
    // Empty when the text cannot be read as a quantity, which is not the same result as 0.
    std::optional<qint32> atteso;
};

std::ostream &operator<<(std::ostream &os, const CasoQuantita &c)
{
    return os << c.nome;
}

// The comma is the decimal sign and the dot groups thousands. Results are whole kilograms, with an
// exact half going to the even neighbour: 1500,7 gives 1501, but 1500,5 gives 1500 and 2,5 gives
// 2. Empty or blank text reads as 0. Letters, even after digits, give no value, and neither does
// 99999999999, which is beyond the 2147483647 a qint32 can hold.
const CasoQuantita CasiQuantita[] = {
    {"VirgolaDecimale", "1500,7", 1501},
    {"PuntoDelleMigliaia", "1.500", 1500},
    {"MigliaiaEDecimali", "1.500,5", 1500},
    {"MezzoAlPari", "2,5", 2},
    {"Vuoto", "", 0},
    {"Spazi", "  ", 0},
    {"Negativo", "-20", -20},
    {"Lettere", "abc", std::nullopt},
    {"NumeroELettere", "15kg", std::nullopt},
    {"OltreI32Bit", "99999999999", std::nullopt},
};

class Quantita : public ::testing::TestWithParam<CasoQuantita>
{
};

TEST_P(Quantita, Lettura)
{
    EXPECT_EQ(ElencoPosture::LeggiQuantita(QString::fromUtf8(GetParam().testo)), GetParam().atteso);
}

INSTANTIATE_TEST_SUITE_P(Testi, Quantita, ::testing::ValuesIn(CasiQuantita),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// The delete guard: one case per field that names a tank.
class RiferimentoPostura : public ::testing::TestWithParam<size_t>
{
};

// The parameter is an index into Riferimenti(), so a table and field added to that list get their
// own test with no change here. Each run starts from a new archive where one row, in that one
// table, names tank 3.
TEST_P(RiferimentoPostura, PosturaNominataNonSiElimina)
{
    const Riferimento &r = ElencoPosture::Riferimenti().at(GetParam());
    ArchivioPosture a;
    a.postura(3);
    a.inserisci(r.tabella, {{r.campo, 3}});
    const EsitoEliminazione controllo = ElencoPosture::ControllaRiferimenti(a.db(), 3);
    EXPECT_FALSE(controllo.ok);
    EXPECT_EQ(controllo.messaggio, ElencoPosture::MessaggioMovimentiCollegati());
    // Elimina is called although the check has just said no: it has to refuse by itself, not rely
    // on its caller having asked first.
    EXPECT_FALSE(ElencoPosture::Elimina(a.db(), 3).ok);
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Posture WHERE ID = 3")).toInt(),
              1);
    // The tank's number is not proposed again while a document names it.
    EXPECT_EQ(ElencoPosture::ProponiNuovoID(a.db()), 4);
}

INSTANTIATE_TEST_SUITE_P(Campi, RiferimentoPostura,
                         ::testing::Range(size_t(0), ElencoPosture::Riferimenti().size()),
                         [](const auto &caso) {
                             // Table and field together tell the cases apart. Spaces are taken out
                             // of the table's name because a test name cannot contain them.
                             const Riferimento &r = ElencoPosture::Riferimenti().at(caso.param);
                             return (QString(r.tabella).remove(QLatin1Char(' ')) +
                                     QLatin1Char('_') + r.campo)
                                 .toStdString();
                         });

TEST(EliminaPostura, NonNominataSiElimina)
{
    ArchivioPosture a;
    a.postura(3, 1000, 250);
    a.postura(4);
    // The movement names tank 4, not 3: the guard has to compare the number, not merely find that
    // the table has rows.
    a.inserisci(QStringLiteral("Movimenti"),
                {{QStringLiteral("NMovimento"), 1}, {QStringLiteral("IDPostura"), 4}});
    EXPECT_TRUE(ElencoPosture::ControllaRiferimenti(a.db(), 3).ok);
    EXPECT_TRUE(ElencoPosture::Elimina(a.db(), 3).ok);
    // A scalar query that finds no row yields a null value, so null here means that the tank is
    // gone.
    EXPECT_TRUE(a.db().scalar(QStringLiteral("SELECT 1 FROM Posture WHERE ID = 3")).isNull());
    EXPECT_EQ(ElencoPosture::CalcolaTotali(a.db()).righe, 1);
}

TEST(ProponiNuovoID, SaltaUnNumeroCheUnDocumentoNomina)
{
    // An empty archive proposes 1. With tanks 1 and 3 the answer is 4, so the gap at 2 is not
    // filled. An invoice naming 9 raises it to 10 although no tank 9 exists, since a new tank with
    // that number would inherit the invoice's oil.
    ArchivioPosture a;
    EXPECT_EQ(ElencoPosture::ProponiNuovoID(a.db()), 1);
    a.postura(1);
    a.postura(3);
    EXPECT_EQ(ElencoPosture::ProponiNuovoID(a.db()), 4);
    a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"), {{QStringLiteral("IDPostura"), 9}});
    EXPECT_EQ(ElencoPosture::ProponiNuovoID(a.db()), 10);
}

// A new tank's opening stock is dated from the season's start, as the settings give it (a date
// or its text), and from the working date only when the settings hold none.
TEST(DataEsistenzaProposta, DallInizioDellaCampagna)
{
    // Later than the season starts listed below, so a wrong fall back to the working date cannot
    // pass for a right answer.
    const QDate lavoro(2026, 12, 18);
    // The text with a time of day must lose the time, and an empty text must count as no setting,
    // just like a null value.
    const struct
    {
        QVariant inizio;
        QDate attesa;
    } casi[] = {
        {QDate(2026, 10, 1), QDate(2026, 10, 1)},
        {QStringLiteral("2026-10-05T00:00:00"), QDate(2026, 10, 5)},
        {QStringLiteral("2026-10-06"), QDate(2026, 10, 6)},
        {QVariant(), lavoro},
        {QStringLiteral(""), lavoro},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.inizio.toString().toStdString());
        // A new set of parameters for each case, so that a date from the case before cannot answer
        // for a missing one.
        ContestoParametri p;
        p.imposta(QStringLiteral("DataInizioMoliture"), c.inizio);
        EXPECT_EQ(ElencoPosture::DataEsistenzaProposta(p, lavoro), c.attesa);
    }
}

TEST(AggiornaPosture, ScriveSoloLeRigheCambiate)
{
    ArchivioPosture a;
    a.postura(1, 1000, 100);
    a.postura(2, 500, 0);
    a.postura(3, 800, 0);
    // The return value is the number of rows written. The second call finds the columns already
    // right and writes none; after the invoice below only tank 2 differs, so it gives 1.
    EXPECT_EQ(ElencoPosture::AggiornaPosture(a.db()), 3);
    EXPECT_EQ(ElencoPosture::AggiornaPosture(a.db()), 0);
    a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"),
                {{QStringLiteral("IDPostura"), 2}, {QStringLiteral("Qta"), 40.7}});
    EXPECT_EQ(ElencoPosture::AggiornaPosture(a.db()), 1);
    db::Statement st = a.db().query(QStringLiteral(
        "SELECT CapacitaResidua, Giacenza, Carico, Scarico FROM Posture ORDER BY ID"));
    // Residual capacity is capacity less stock: 1000 - 100 = 900 for tank 1, whose opening 100 kg
    // also count as loaded. The 40,7 kg sold from tank 2 count as 40, the fraction dropped, so its
    // stock is -40 and its residual 500 + 40 = 540, more than its capacity.
    const QList<QVariantList> attese = {
        {900, 100.0, 100, 0}, {540, -40.0, 0, 40}, {800, 0.0, 0, 0}};
    for (const QVariantList &attesa : attese) {
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.value(0).toInt(), attesa[0].toInt());
        EXPECT_DOUBLE_EQ(st.value(1).toDouble(), attesa[1].toDouble());
        EXPECT_EQ(st.value(2).toInt(), attesa[2].toInt());
        EXPECT_EQ(st.value(3).toInt(), attesa[3].toInt());
    }
    const ElencoPosture::TotaliElenco t = ElencoPosture::CalcolaTotali(a.db());
    // Sums over the three tanks: 1000 + 500 + 800 = 2300 of capacity, and 100 - 40 = 60 of stock,
    // with the negative tank taken into account.
    EXPECT_EQ(t.righe, 3);
    EXPECT_DOUBLE_EQ(t.Capacita, 2300);
    EXPECT_DOUBLE_EQ(t.Carico, 100);
    EXPECT_DOUBLE_EQ(t.Scarico, 40);
    EXPECT_DOUBLE_EQ(t.Giacenza, 60);
}

TEST(StampaElencoPosture, Golden)
{
    ArchivioPosture a;
    // Whatever row the archive starts with goes first, so that the heading can come only from the
    // one inserted next.
    a.db().execute(QStringLiteral("DELETE FROM InfoFrantoio"));
    a.inserisci(QStringLiteral("InfoFrantoio"),
                {{QStringLiteral("RagioneSociale"), QStringLiteral("FRANTOIO DEL COLLE")},
                 {QStringLiteral("Indirizzo"), QStringLiteral("VIA ROMA 1")},
                 {QStringLiteral("Sede"), QStringLiteral("TREVI")},
                 {QStringLiteral("PIVA"), QStringLiteral("01234567890")}});
    // Tank 2 goes in before tank 1, so a list in order of insertion would differ from one in order
    // of number.
    a.postura(2, 5000, 1200, QStringLiteral("SILOS GRANDE"));
    a.postura(1, 800, 0, QStringLiteral("SILOS PICCOLO"));
    a.db().execute(QStringLiteral("UPDATE Posture SET Confezionato = 1, bio = 1 WHERE ID = 1"));
    a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"),
                {{QStringLiteral("IDPostura"), 2}, {QStringLiteral("Qta"), 200}});
    // Has to follow the last insert, so that the cached columns count the 200 kg sold before the
    // list is composed.
    ElencoPosture::AggiornaPosture(a.db());
    LayoutTabulato l = ElencoPosture::LayoutStampa();
    EXPECT_EQ(l.Posizione.join(QLatin1Char(' ')),
              QStringLiteral("2 8 40 59 66 73 80 87 99 111 123 135"));
    // The layout is passed as a variable because composing fills its totals, which are read back
    // below.
    const Tabulato::EsitoTabulato esito =
        Tabulato::Componi(a.db(), ElencoPosture::SqlStampa(), l, ElencoPosture::TitoloStampa, true,
                          true, 50, Tabulato::RigaFrantoio(a.db()));
    ASSERT_EQ(esito.stato, Tabulato::EsitoTabulato::Stato::Composto) << esito.errore.toStdString();
    // Column 6 adds the capacities, 5000 + 800, and column 9 the stocks, 1200 - 200 + 0 = 1000.
    EXPECT_DOUBLE_EQ(l.Totale.value(6), 5800);
    EXPECT_DOUBLE_EQ(l.Totale.value(9), 1000);
    // Lines are joined with CR LF and none follows the last one, so the golden file must keep
    // exactly those line ends.
    confrontaGolden(QStringLiteral("tanks/golden/elenco_posture.txt"),
                    esito.righe.join(QStringLiteral("\r\n")).toUtf8());
}

} // namespace
