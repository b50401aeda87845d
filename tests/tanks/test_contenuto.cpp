// The content of a tank, kind by kind: each source, its conditions and its rounding; the
// one-tank and all-tanks forms give the same figures.
#include "ArchivioPosture.h"

#include "tanks/ContenutoPostura.h"

#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString M = QStringLiteral("Movimenti");
const QString T = QStringLiteral("TrasferimentoOlio");

// The counter is static and goes on across tests, so each row gets its own NMovimento: two lots in
// one archive do not share a number. A field given by the caller is inserted after it and would
// replace it if it had the same name.
QVariantMap lotto(std::initializer_list<std::pair<const char *, QVariant>> campi)
{
    static int numero = 0;
    QVariantMap m{{QStringLiteral("NMovimento"), ++numero}};
    for (const auto &[k, v] : campi)
        m.insert(QString::fromLatin1(k), v);
    return m;
}

// An empty QVariant as `s` or `c` leaves that side of the operation without a tank.
QVariantMap trasferimento(const QVariant &causale, QVariant s, QVariant c, double kg)
{
    return {{QStringLiteral("Causale"), causale},
            {QStringLiteral("IDPosturaS"), s},
            {QStringLiteral("IDPosturaC"), c},
            {QStringLiteral("Quantita"), kg}};
}

// One row of the table below: `prepara` writes the documents, then the figure `membro` of tank
// `postura` must equal `atteso`. The pointer to member lets one test body check a different figure
// in each case.
struct Caso
{
    const char *nome;
    std::function<void(ArchivioPosture &)> prepara;
    int postura;
    qint32 TotaliPostura::*membro;
    qint32 atteso;
};

// Lets googletest print a failing case by its name. It has to stay in the namespace of Caso to be
// found.
std::ostream &operator<<(std::ostream &os, const Caso &c)
{
    return os << c.nome;
}

using P = TotaliPostura;

// The cases run on the tanks made in Contenuto::SetUp, so totals include their opening stock: tank
// 1 has 100, tank 2 has 0, tank 3 has 2.5. In the delivery cases the row's tank is 1 and the
// document's destination is 2. Reason "L" moves the 100 from one to the other as packaging and
// sells nothing; "TL" counts them as sold from tank 1 and still loads tank 2.
const Caso Casi[] = {
    {"OliveProprie",
     [](ArchivioPosture &a) {
         a.inserisci(
             M,
             lotto(
                 {{"ClienteID", 0}, {"OliveAcquistate", 0}, {"IDPostura", 1}, {"Kg Olio", 300.4}}));
     },
     1, &P::TotOlioOliveProprie, 300},
    {"OliveAcquistate",
     [](ArchivioPosture &a) {
         a.inserisci(
             M,
             lotto({{"ClienteID", 0}, {"OliveAcquistate", 1}, {"IDPostura", 1}, {"Kg Olio", 250}}));
     },
     1, &P::TotOlioOliveAcquistate, 250},
    {"ClienteNullNonConta",
     [](ArchivioPosture &a) {
         // Without a client the lot is neither own oil nor a deposit, so neither 250 is added and
         // only the opening stock of 100 remains.
         a.inserisci(M, lotto({{"ClienteID", QVariant()},
                               {"OliveAcquistate", 0},
                               {"IDPostura", 1},
                               {"Kg Olio", 250},
                               {"QuantitaBollettaCDeposito", 250}}));
     },
     1, &P::TotCarico, 100},
    {"OlioInCDeposito",
     [](ArchivioPosture &a) {
         // The quantity on the deposit note counts, 200, and not the 230 of oil produced.
         a.inserisci(M, lotto({{"ClienteID", 5},
                               {"IDPostura", 1},
                               {"QuantitaBollettaCDeposito", 200},
                               {"Kg Olio", 230}}));
     },
     1, &P::TotOlioInCDeposito, 200},
    {"OlioDaCDeposito",
     [](ArchivioPosture &a) {
         // 200 less 49.5 is 150.5 and 150 is expected: the half is not rounded up.
         a.inserisci(M, lotto({{"ClienteID", 5},
                               {"IDPosturaScarico", 1},
                               {"QuantitaBollettaCDeposito", 200},
                               {"CDeposito", 49.5}}));
     },
     1, &P::TotOlioDaCDeposito, 150},
    {"CDepositoNullEscluso",
     [](ArchivioPosture &a) {
         // With CDeposito NULL nothing is taken from the unloading tank, though the note says 200.
         // The next case has the same row and shows that the loading side still counts it.
         a.inserisci(M, lotto({{"ClienteID", 5},
                               {"IDPostura", 1},
                               {"IDPosturaScarico", 1},
                               {"QuantitaBollettaCDeposito", 200},
                               {"CDeposito", QVariant()}}));
     },
     1, &P::TotOlioDaCDeposito, 0},
    {"CDepositoNullContaInCarico",
     [](ArchivioPosture &a) {
         a.inserisci(M, lotto({{"ClienteID", 5},
                               {"IDPostura", 1},
                               {"IDPosturaScarico", 1},
                               {"QuantitaBollettaCDeposito", 200},
                               {"CDeposito", QVariant()}}));
     },
     1, &P::TotOlioInCDeposito, 200},
    {"BollettaNegativaEsclusa",
     [](ArchivioPosture &a) {
         // The difference would be -10; a negative note must not reduce what was unloaded, so 0 is
         // expected.
         a.inserisci(M, lotto({{"ClienteID", 5},
                               {"IDPosturaScarico", 1},
                               {"QuantitaBollettaCDeposito", -10},
                               {"CDeposito", 0}}));
     },
     1, &P::TotOlioDaCDeposito, 0},
    {"MolendaInNatura",
     [](ArchivioPosture &a) {
         // Only the milling paid in kind stays in the tank: 30, not the 100 of both lots.
         a.inserisci(M, lotto({{"Pagamento", QStringLiteral("NATURA")},
                               {"IDPosturaMolenda", 1},
                               {"Molenda", 30}}));
         a.inserisci(M, lotto({{"Pagamento", QStringLiteral("DENARO")},
                               {"IDPosturaMolenda", 1},
                               {"Molenda", 70}}));
     },
     1, &P::Molenda, 30},
    {"AcquistatoArrotondatoDueVolte",
     [](ArchivioPosture &a) {
         // Each source is rounded by itself, a half going to the even number: 10.5 gives 10 and
         // 0.5 gives 0, in all 10. Adding first would give 11.
         a.inserisci(QStringLiteral("DocAcquisto"),
                     {{QStringLiteral("IDPostura"), 1}, {QStringLiteral("Quantita"), 10.5}});
         a.inserisci(QStringLiteral("RicevuteAcquistoOlio"),
                     {{QStringLiteral("IDPostura"), 1}, {QStringLiteral("Quantita"), 0.5}});
     },
     1, &P::TotOlioAcquistato, 10},
    {"AcquistatoTerzi",
     [](ArchivioPosture &a) {
         a.inserisci(QStringLiteral("DocAcquistoOlioTerzi_Tab"),
                     {{QStringLiteral("IDPostura"), 1}, {QStringLiteral("Qta"), 40}});
     },
     1, &P::TotOlioAcquistatoTerzi, 40},
    {"PerditaNonCarica",
     [](ArchivioPosture &a) {
         // Oil lost does not arrive anywhere, even when the operation names a loading tank. The
         // next case swaps the tanks and shows that the source does lose the 70.
         a.inserisci(T, trasferimento(QStringLiteral("Perdite o cali di olio"), 2, 1, 70));
     },
     1, &P::OlioTrasferitoC, 0},
    {"PerditaScarica",
     [](ArchivioPosture &a) {
         a.inserisci(T, trasferimento(QStringLiteral("Perdite o cali di olio"), 1, 2, 70));
     },
     1, &P::OlioTrasferitoS, 70},
    {"CambioCategoriaNonScarica",
     [](ArchivioPosture &a) {
         // A change of category leaves the oil where it is, so the 500 are not unloaded from the
         // tank named as source.
         a.inserisci(T, trasferimento(QStringLiteral("Cambio Categoria"), 1, QVariant(), 500));
     },
     1, &P::OlioTrasferitoS, 0},
    {"TrasferimentoCarica",
     [](ArchivioPosture &a) {
         a.inserisci(T, trasferimento(QStringLiteral("Trasferimento"), 2, 1, 80));
     },
     1, &P::OlioTrasferitoC, 80},
    {"CausaleNullNonCarica",
     [](ArchivioPosture &a) { a.inserisci(T, trasferimento(QVariant(), 2, 1, 80)); }, 1,
     &P::OlioTrasferitoC, 0},
    {"ConfezionamentoL_Scarico",
     [](ArchivioPosture &a) { a.rigaDdt(a.ddt(QStringLiteral("L"), 2, 100), 1, 100); }, 1,
     &P::ConfezionamentoS, 100},
    {"ConfezionamentoL_Carico",
     [](ArchivioPosture &a) { a.rigaDdt(a.ddt(QStringLiteral("L"), 2, 100), 1, 100); }, 2,
     &P::ConfezionamentoC, 100},
    {"ConfezionamentoL_NonVenduto",
     [](ArchivioPosture &a) { a.rigaDdt(a.ddt(QStringLiteral("L"), 2, 100), 1, 100); }, 1,
     &P::TotOlioVenduto, 0},
    {"TL_Venduto",
     [](ArchivioPosture &a) { a.rigaDdt(a.ddt(QStringLiteral("TL"), 2, 100), 1, 100); }, 1,
     &P::TotOlioVenduto, 100},
    {"TL_Carico",
     [](ArchivioPosture &a) { a.rigaDdt(a.ddt(QStringLiteral("TL"), 2, 100), 1, 100); }, 2,
     &P::ConfezionamentoC, 100},
    {"RigaSenzaDocumento", [](ArchivioPosture &a) { a.rigaDdt(99, 1, 100); }, 1, &P::TotScarico, 0},
    {"DocumentoSenzaCausale", [](ArchivioPosture &a) { a.rigaDdt(a.ddt(QVariant()), 1, 100); }, 1,
     &P::TotScarico, 0},
    {"RigheDdt10e5",
     [](ArchivioPosture &a) {
         // The rows add up to 10.5 and 10 is expected, while 11.5 gives 12 in the next case:
         // together they fix that a half goes to the even number, since rounding up would give 11
         // here.
         const int d = a.ddt(QStringLiteral("CE"));
         a.rigaDdt(d, 1, 4.25);
         a.rigaDdt(d, 1, 6.25);
     },
     1, &P::TotOlioVenduto, 10},
    {"RigheDdt11e5", [](ArchivioPosture &a) { a.rigaDdt(a.ddt(QStringLiteral("CE")), 1, 11.5); }, 1,
     &P::TotOlioVenduto, 12},
    {"FatturaTroncata10e6",
     [](ArchivioPosture &a) {
         // Invoice quantities are cut, not rounded as the delivery rows are: 10.6 gives 10, where
         // rounding would give 11.
         a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"),
                     {{QStringLiteral("IDPostura"), 1}, {QStringLiteral("Qta"), 10.6}});
     },
     1, &P::TotOlioVenduto, 10},
    {"FatturaTroncata12e7",
     [](ArchivioPosture &a) {
         a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"),
                     {{QStringLiteral("IDPostura"), 1}, {QStringLiteral("Qta"), 12.7}});
     },
     1, &P::TotOlioVenduto, 12},
    {"FatturaTroncataNegativa",
     [](ArchivioPosture &a) {
         // The cut goes towards zero: -3.5 gives -3, while rounding down or to the even number
         // would give -4.
         a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"),
                     {{QStringLiteral("IDPostura"), 1}, {QStringLiteral("Qta"), -3.5}});
     },
     1, &P::TotOlioVenduto, -3},
    {"FatturaPiuDdt",
     [](ArchivioPosture &a) {
         // Each source keeps its own rule before the sum: 10.5 rounds to 10 and 10.6 is cut to 10,
         // in all 20. The plain sum, 21.1, would give 21.
         a.rigaDdt(a.ddt(QStringLiteral("CE")), 1, 10.5);
         a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"),
                     {{QStringLiteral("IDPostura"), 1}, {QStringLiteral("Qta"), 10.6}});
     },
     1, &P::TotOlioVenduto, 20},
    {"OltreCapacita",
     [](ArchivioPosture &a) {
         // Loads are 100 + 1250 = 1350 against a capacity of 1000, so the room left is 1000 - 1350
         // = -350. An overfull tank shows as a negative figure and is not brought back to zero.
         a.inserisci(
             M,
             lotto(
                 {{"ClienteID", 0}, {"OliveAcquistate", 0}, {"IDPostura", 1}, {"Kg Olio", 1250}}));
     },
     1, &P::CapacitaResidua, -350},
    {"NessunDocumento", [](ArchivioPosture &) {}, 1, &P::CapacitaResidua, 900},
    {"EsistenzaMezzaAlPari", [](ArchivioPosture &) {}, 3, &P::EsistenzaI, 2},
};

// Googletest builds a new fixture for each case, so each one starts from an archive holding just
// the tanks of SetUp.
class Contenuto : public ::testing::TestWithParam<Caso>
{
protected:
    void SetUp() override
    {
        a.postura(1, 1000, 100);
        a.postura(2, 500, 0);
        // The half in the opening stock is there for EsistenzaMezzaAlPari, which expects 2.
        a.postura(3, 800, 2.5);
    }
    ArchivioPosture a;
};

TEST_P(Contenuto, UnaPosturaETutte)
{
    const Caso &c = GetParam();
    // Runs after SetUp, so the tanks are already there when the documents are written.
    c.prepara(a);
    const TotaliPostura una = ContenutoPostura::CalcolaCapacitaResidua(a.db(), c.postura);
    EXPECT_EQ(una.*(c.membro), c.atteso);
    const auto tutte = ContenutoPostura::CalcolaTutte(a.db());
    // All three tanks must be present, including those that no document of the case names.
    ASSERT_EQ(tutte.size(), 3u);
    // Compares the whole set of figures, so a kind that only one of the two forms gets wrong fails
    // here even when the case checks another member.
    EXPECT_EQ(tutte.at(c.postura), una);
    // The totals follow from the kinds.
    EXPECT_EQ(una.CapacitaResidua, una.Capacita + una.TotScarico - una.TotCarico);
}

// `nome` becomes part of the test's name, so it must be unique in the table and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tipi, Contenuto, ::testing::ValuesIn(Casi),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST(ContenutoPostura, SenzaDocumentiContaSoloLEsistenza)
{
    ArchivioPosture a;
    a.postura(1, 1000, 100);
    const TotaliPostura t = ContenutoPostura::CalcolaCapacitaResidua(a.db(), 1);
    EXPECT_EQ(t.TotCarico, 100);
    EXPECT_EQ(t.TotScarico, 0);
    EXPECT_EQ(t.CapacitaResidua, 900);
    EXPECT_EQ(t.Contenuto(), 100);
}

TEST(ContenutoPostura, PosturaSenzaRigaEUnErrore)
{
    // Tank 1 exists, so the error comes from the missing row of tank 7 and not from an empty
    // table.
    ArchivioPosture a;
    a.postura(1);
    EXPECT_THROW(ContenutoPostura::CalcolaCapacitaResidua(a.db(), 7), ErroreContenutoPostura);
}

TEST(ContenutoPostura, CapacitaMancanteEUnErrore)
{
    ArchivioPosture a;
    // Inserted field by field because postura() always writes a capacity.
    a.inserisci(QStringLiteral("Posture"),
                {{QStringLiteral("ID"), 4}, {QStringLiteral("Descrizione"), QStringLiteral("X")}});
    EXPECT_THROW(ContenutoPostura::CalcolaCapacitaResidua(a.db(), 4), ErroreContenutoPostura);
}

TEST(ContenutoPostura, TotaliOltreI32BitSonoUnErrore)
{
    ArchivioPosture a;
    a.postura(1);
    // Each quantity fits in 32 bits by itself, 2147483000 against a maximum of 2147483647, but the
    // two together make 4294966000. The calculation must throw instead of giving a wrapped total.
    a.inserisci(QStringLiteral("DocAcquistoOlioTerzi_Tab"),
                {{QStringLiteral("IDPostura"), 1}, {QStringLiteral("Qta"), 2147483000.0}});
    a.inserisci(QStringLiteral("DocAcquisto"),
                {{QStringLiteral("IDPostura"), 1}, {QStringLiteral("Quantita"), 2147483000.0}});
    EXPECT_THROW(ContenutoPostura::CalcolaCapacitaResidua(a.db(), 1), ErroreContenutoPostura);
}

// A small season filled at random: every tank's figures are the same from both forms.
TEST(ContenutoPostura, UnaETutteConcordanoSuUnaStagioneCasuale)
{
    ArchivioPosture a;
    // The fixed seed makes a failure repeatable with the same build. Some draws are arguments of
    // one call, whose order the compiler chooses, so another compiler may build a different
    // season.
    QRandomGenerator caso(4242);
    const int posture = 6;
    // The upper bound of bounded is excluded: capacities go from 1000 to 9000, opening stocks from
    // 0 to 199 with or without a half, so that rounding is tried too.
    for (int id = 1; id <= posture; ++id)
        a.postura(id, 1000.0 * caso.bounded(1, 10), caso.bounded(0, 200) + 0.5 * caso.bounded(2));
    const auto kg = [&] {
        return caso.bounded(0, 40000) / 100.0;
    };
    // About one reference in ten is empty; the others go from 1 to 7, and 7 is a tank without a
    // row, to try documents that name a missing tank.
    const auto tank = [&]() -> QVariant {
        return caso.bounded(10) == 0 ? QVariant() : QVariant(caso.bounded(1, posture + 2));
    };
    const QString causali[] = {
        QStringLiteral("Trasferimento"), QStringLiteral("Perdite o cali di olio"),
        QStringLiteral("Separazione Morchie"), QStringLiteral("Cambio Categoria"),
        QStringLiteral("Conversione Olio in Lampante")};
    const QString ddt[] = {QStringLiteral("L"), QStringLiteral("TL"), QStringLiteral("CE"),
                           QStringLiteral("T7T8")};
    // One transaction around the 2400 inserts, eight in each of 300 rounds, spares a commit for
    // every row.
    db::Transaction tx(a.db());
    for (int i = 0; i < 300; ++i) {
        // Client 0 stands beside 1 and 2, so both own oil and deposits occur. The note quantity
        // runs from -20 to 379.99, which brings in negative notes as well.
        a.inserisci(M, lotto({{"ClienteID", caso.bounded(3)},
                              {"OliveAcquistate", caso.bounded(2)},
                              {"IDPostura", tank()},
                              {"IDPosturaScarico", tank()},
                              {"IDPosturaMolenda", tank()},
                              {"Kg Olio", kg()},
                              {"QuantitaBollettaCDeposito", kg() - 20},
                              {"CDeposito", kg() / 4},
                              {"Molenda", kg() / 10},
                              {"Pagamento", caso.bounded(2) ? QStringLiteral("NATURA")
                                                            : QStringLiteral("DENARO")}}));
        // The bounds 5 here and 4 below are the lengths of the two arrays: a reason added to
        // either is never drawn until its bound grows.
        a.inserisci(T, trasferimento(causali[caso.bounded(5)], tank(), tank(), kg()));
        a.rigaDdt(a.ddt(ddt[caso.bounded(4)], tank(), kg()), caso.bounded(1, posture + 1), kg());
        a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"),
                    {{QStringLiteral("IDPostura"), tank()}, {QStringLiteral("Qta"), kg()}});
        a.inserisci(QStringLiteral("DocAcquisto"),
                    {{QStringLiteral("IDPostura"), tank()}, {QStringLiteral("Quantita"), kg()}});
        a.inserisci(QStringLiteral("RicevuteAcquistoOlio"),
                    {{QStringLiteral("IDPostura"), tank()}, {QStringLiteral("Quantita"), kg()}});
        a.inserisci(QStringLiteral("DocAcquistoOlioTerzi_Tab"),
                    {{QStringLiteral("IDPostura"), tank()}, {QStringLiteral("Qta"), kg()}});
    }
    tx.commit();
    const auto tutte = ContenutoPostura::CalcolaTutte(a.db());
    // Documents naming tank 7 must not add an entry for it.
    ASSERT_EQ(int(tutte.size()), posture);
    for (int id = 1; id <= posture; ++id) {
        const TotaliPostura una = ContenutoPostura::CalcolaCapacitaResidua(a.db(), id);
        EXPECT_EQ(tutte.at(id), una) << "postura " << id;
        // Keeps the comparison meaningful: two forms that both found nothing would agree as well.
        EXPECT_GT(una.TotCarico, 0);
        EXPECT_GT(una.TotScarico, 0);
    }
}

TEST(ContenutoPostura, Litri)
{
    // The figures fit a division by 0.916: 1500 / 0.916 = 1637.5546, shown as 1637,55. The text
    // has a decimal comma, at most two decimals here, and none when the result is whole, as 916
    // gives 1000.
    EXPECT_EQ(ContenutoPostura::Litri(1500), QStringLiteral("1637,55"));
    EXPECT_EQ(ContenutoPostura::Litri(916), QStringLiteral("1000"));
    EXPECT_EQ(ContenutoPostura::Litri(0), QStringLiteral("0"));
    EXPECT_EQ(ContenutoPostura::Litri(-916), QStringLiteral("-1000"));
}

} // namespace
