// The producers' registry logic: the input check, New's proposals, what is done before a write,
// the references that stop a delete, Close's clean-up of a blank row, and the search list.
#include "ArchivioAnagrafiche.h"

#include "foundation/Parametri.h"
#include "registries/Produttori.h"

#include <gtest/gtest.h>

namespace {

// Only four columns are written, so a case that depends on another one has to set it itself. An
// omitted SIAN code goes in as an empty QVariant; a call that needs the SIAN code but no given
// name passes {} in between.
void inserisci(db::Database &db, qint64 codice, const QString &cognome, const QString &nome = {},
               const QVariant &sian = {})
{
    db.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) "
                              "VALUES (?, ?, ?, ?)"),
               {codice, cognome, nome, sian});
}

// --- Controllo ---

// A producer that passes every test; each case changes one field.
Scheda producerValido()
{
    // Code 12 is deliberately not 0, since 0 relaxes some of the tests. CF is filled and PIVA is
    // not set, which is enough because either of them satisfies the fiscal test; a case that
    // clears CF must therefore supply PIVA or expect the refusal.
    Scheda s = Produttori::Archivio().nuova();
    s.imposta(QStringLiteral("Codice"), 12);
    s.imposta(QStringLiteral("Cognome"), QStringLiteral("ROSSI"));
    s.imposta(QStringLiteral("CF"), QStringLiteral("RSSMRA80A01H501U"));
    s.imposta(QStringLiteral("Indirizzo"), QStringLiteral("VIA ROMA 1"));
    s.imposta(QStringLiteral("Citta"), QStringLiteral("ROMA"));
    s.imposta(QStringLiteral("Cap"), QStringLiteral("00100"));
    s.imposta(QStringLiteral("Prov"), QStringLiteral("RM"));
    s.imposta(QStringLiteral("ISTAT"), QStringLiteral("058091"));
    s.imposta(QStringLiteral("Pagamento"), QStringLiteral("DENARO"));
    s.imposta(QStringLiteral("Autofattura"), QStringLiteral("SI"));
    return s;
}

struct CasoControllo
{
    const char *nome;
    // Applied in order on top of the valid producer. An empty QVariant() clears the field, while a
    // value replaces it.
    std::vector<std::pair<QString, QVariant>> modifiche;
    QString messaggio;      // empty: the check passes
    QString codiceDigitato; // the code field's text, when it differs from the row's code
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside the
// struct. Without it a failing case would be printed as raw bytes instead of by its name.
void PrintTo(const CasoControllo &c, std::ostream *os)
{
    *os << c.nome;
}

// Holds no state; it ties the parameter type to the suite name, which TEST_P and
// INSTANTIATE_TEST_SUITE_P must both repeat exactly.
class ControlloProduttore : public ::testing::TestWithParam<CasoControllo>
{
};

// Each case starts from a fresh valid row, so the message that comes back can only stem from that
// case's own changes.
TEST_P(ControlloProduttore, PrimoTestFallitoConIlSuoMessaggio)
{
    const CasoControllo &c = GetParam();
    Scheda s = producerValido();
    for (const auto &[campo, valore] : c.modifiche)
        s.imposta(campo, valore);
    // A marker text rather than an empty one: it shows that a passing check leaves the caller's
    // message untouched, which an empty start could not tell from a message that was cleared.
    QString msg = QStringLiteral("invariato");
    // Two overloads are exercised here. With a typed text the check receives it beside the row,
    // which is how "00" can be told from a plain 0; without one the row alone is judged.
    const bool ok = c.codiceDigitato.isEmpty() ? Produttori::Controllo(s, msg)
                                               : Produttori::Controllo(s, c.codiceDigitato, msg);
    EXPECT_EQ(ok, c.messaggio.isEmpty());
    // Compares the full text, so a refusal by the wrong test fails here even though the result is
    // false as expected.
    EXPECT_EQ(msg, c.messaggio.isEmpty() ? QStringLiteral("invariato") : c.messaggio);
}

// Spaces only. Cases using it show that a field of blanks is refused like a missing one; others
// use QVariant() for the missing value.
const QString vuoto = QStringLiteral("   ");
// Shared by the negative, decimal and too large codes. The upper bound is the largest signed
// 32-bit integer: 2147483647 itself passes and 3000000000 does not.
const QString CodiceErrato =
    QStringLiteral("Il codice del produttore deve essere un numero intero da 0 a 2147483647.");

// Many cases break a later field as well, which pins the order of the tests: with Indirizzo blank
// and Citta missing, the address message must win. The ISTAT cases show that length alone is not
// enough, since "05809A" and "58,091" have six characters but not six digits. Code 0 lifts the
// ISTAT, payment and self-invoice demands, yet an ISTAT code that is filled in must still be well
// formed. The names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casi, ControlloProduttore,
    ::testing::Values(
        CasoControllo{"Valido", {}, {}},
        // Blank surname fails first, whatever else is missing.
        CasoControllo{"CognomeVuoto",
                      {{"Cognome", vuoto}, {"Indirizzo", QVariant()}, {"CF", QVariant()}},
                      "Inserire il Cognome o la Ragione Sociale!"},
        CasoControllo{"NeCodiceFiscaleNePartitaIva",
                      {{"CF", vuoto}, {"Indirizzo", QVariant()}},
                      "Inserire il codice fiscale e/o la partita iva"},
        CasoControllo{"SoloPartitaIva", {{"CF", QVariant()}, {"PIVA", "01234567890"}}, {}},
        // The form of the fiscal code is not tested here.
        CasoControllo{"CodiceFiscaleMalformato", {{"CF", "XYZ"}}, {}},
        CasoControllo{"IndirizzoVuoto",
                      {{"Indirizzo", vuoto}, {"Citta", QVariant()}},
                      "Inserire l'indirizzo del Produttore!"},
        CasoControllo{"ComuneVuoto",
                      {{"Citta", QVariant()}, {"Cap", QVariant()}},
                      "Inserire il comune del produttore!"},
        CasoControllo{
            "CapVuoto", {{"Cap", vuoto}, {"Prov", QVariant()}}, "Inserire il CAP del Produttore!"},
        CasoControllo{"ProvinciaVuota",
                      {{"Prov", QVariant()}, {"ISTAT", QVariant()}},
                      "Inserire la Provincia del Produttore!"},
        CasoControllo{"IstatVuoto", {{"ISTAT", vuoto}}, "Inserire il codice ISTAT"},
        CasoControllo{"IstatCinqueCifre",
                      {{"ISTAT", "58091"}},
                      "Richiesto codice numerico di 6 cifre per il codice ISTAT"},
        CasoControllo{"IstatCinqueCifreEUnaLettera",
                      {{"ISTAT", "05809A"}},
                      "Richiesto codice numerico di 6 cifre per il codice ISTAT"},
        CasoControllo{"IstatConVirgola",
                      {{"ISTAT", "58,091"}},
                      "Richiesto codice numerico di 6 cifre per il codice ISTAT"},
        CasoControllo{"PagamentoNonValido",
                      {{"Pagamento", "X"}, {"Autofattura", "X"}},
                      "Inserire il Pagamento (DENARO,NATURA,CORRISPETTIVO)!"},
        CasoControllo{"PagamentoMinuscolo",
                      {{"Pagamento", "denaro"}},
                      "Inserire il Pagamento (DENARO,NATURA,CORRISPETTIVO)!"},
        CasoControllo{"CorrispettivoDigitato", {{"Pagamento", "CORRISPETTIVO"}}, {}},
        CasoControllo{"AutofatturaNonValida",
                      {{"Autofattura", "FORSE"}},
                      "Inserire nel campo Autofattura (SI,NO)!"},
        // The mill's own row saves with any payment and self-invoice.
        CasoControllo{"CodiceZero", {{"Codice", 0}, {"Pagamento", "X"}, {"Autofattura", "X"}}, {}},
        CasoControllo{"CodiceZeroNonSaltaGliAltriTest",
                      {{"Codice", 0}, {"ISTAT", "1"}},
                      "Richiesto codice numerico di 6 cifre per il codice ISTAT"},
        // The mill's town may be missing from the towns' table: its ISTAT code may stay empty.
        CasoControllo{"CodiceZeroSenzaIstat", {{"Codice", 0}, {"ISTAT", QVariant()}}, {}},
        CasoControllo{"CodiceDueZeriSenzaIstat",
                      {{"Codice", "00"}, {"ISTAT", QVariant()}},
                      "Inserire il codice ISTAT",
                      "00"},
        // Two zeros skip the payment test but not the self-invoice test.
        CasoControllo{"CodiceDueZeri",
                      {{"Codice", "00"}, {"Pagamento", "X"}, {"Autofattura", "X"}},
                      "Inserire nel campo Autofattura (SI,NO)!",
                      "00"},
        CasoControllo{"CodiceDueZeriAutofatturaSi",
                      {{"Codice", "00"}, {"Pagamento", "X"}, {"Autofattura", "SI"}},
                      {},
                      "00"},
        // The code is a whole number from 0, whatever the window let through.
        CasoControllo{"CodiceNegativo", {{"Codice", -5}}, CodiceErrato},
        CasoControllo{"CodiceDecimale", {{"Codice", 1.5}}, CodiceErrato},
        CasoControllo{"CodiceOltreIlLimite", {{"Codice", 3000000000LL}}, CodiceErrato},
        CasoControllo{"CodiceAlLimite", {{"Codice", 2147483647LL}}, {}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// --- New's proposals and what is done before a write ---

struct CasoProposte
{
    const char *nome;
    // The three parameters are QVariants so that a case can hold a missing value, a whole number
    // or a decimal such as 8.5.
    QVariant percentualeMolenda;
    QVariant molituraFreddo;
    QVariant psf;
    // From here on the expected proposals: the payment, then the MF and PSF flags of the new row.
    QString pagamento;
    bool mf;
    bool primaSpremitura;
};

void PrintTo(const CasoProposte &c, std::ostream *os)
{
    *os << c.nome;
}

class ProposteNuovoProduttore : public ::testing::TestWithParam<CasoProposte>
{
};

// Proposte draws on two sources: the archive for the next SIAN code and the parameters for
// payment, MF and PSF. The remaining proposals are the same in each case.
TEST_P(ProposteNuovoProduttore, DaiParametriEDalCodiceSian)
{
    const CasoProposte &c = GetParam();
    ArchivioAnagrafiche archivio;
    // The SIAN code is one more than the highest over the four subject tables.
    archivio.db().execute(QStringLiteral(
        "INSERT INTO Fornitori (Codice, Cognome, CodiceSoggettoSIAN) VALUES (1, 'F', 41)"));
    // The producer's 17 is lower than the supplier's 41 on purpose: a search of the producers
    // alone would propose 18 and fail the check for 42.
    inserisci(archivio.db(), 3, QStringLiteral("ROSSI"), {}, 17);
    ContestoParametri parametri;
    parametri.imposta(QStringLiteral("Percentualemolenda"), c.percentualeMolenda);
    parametri.imposta(QStringLiteral("MolituraFreddo"), c.molituraFreddo);
    parametri.imposta(QStringLiteral("PSF"), c.psf);

    Scheda s = Produttori::Archivio().nuova();
    // Fills the row in memory; the checks below read it back from s, not from the archive.
    Produttori::Proposte(archivio.db(), parametri, s);
    EXPECT_EQ(s.valore(QStringLiteral("CodiceSoggettoSIAN")).toLongLong(), 42);
    // Payment in kind is proposed when the milling percentage is above zero, as with 8.5 and 10; a
    // missing or zero percentage gives DENARO.
    EXPECT_EQ(s.testo(QStringLiteral("Pagamento")), c.pagamento);
    EXPECT_EQ(s.testo(QStringLiteral("Autofattura")), QStringLiteral("SI"));
    EXPECT_EQ(s.testo(QStringLiteral("DestinazioneMerci")), QStringLiteral("IDEM"));
    EXPECT_EQ(s.testo(QStringLiteral("Linea")), QStringLiteral("NESSUNA"));
    EXPECT_FALSE(s.valore(QStringLiteral("TrasmessoSian")).toBool());
    // MolituraFreddo may hold -1 for true, so the flag must not be compared with 1.
    EXPECT_EQ(s.valore(QStringLiteral("MF")).toBool(), c.mf);
    EXPECT_EQ(s.valore(QStringLiteral("PSF")).toBool(), c.primaSpremitura);
    // The surname stays null: New proposes no name, and Controllo refuses the row until one is
    // entered.
    EXPECT_TRUE(s.valore(QStringLiteral("Cognome")).isNull());
}

// MolendaInOlio and PrimaSpremitura switch on one flag each, so exchanging MF and PSF would be
// noticed. Null and 0 must lead to the same proposals.
INSTANTIATE_TEST_SUITE_P(
    Casi, ProposteNuovoProduttore,
    ::testing::Values(CasoProposte{"MolendaNulla", QVariant(), QVariant(), QVariant(), "DENARO",
                                   false, false},
                      CasoProposte{"MolendaZero", 0, 0, 0, "DENARO", false, false},
                      CasoProposte{"MolendaInOlio", 8.5, -1, 0, "NATURA", true, false},
                      CasoProposte{"PrimaSpremitura", 10, 0, 1, "NATURA", false, true}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// PrimaDiScrivere changes the row in place and touches only blank fields, so values already
// entered survive.
TEST(ProduttoriPrimaDiScrivere, NomeVuotoECodiciContabili)
{
    Scheda s = Produttori::Archivio().nuova();
    s.imposta(QStringLiteral("Codice"), 45);
    // Blanks count as empty here: the field takes the producer's own code, 45, as text.
    s.imposta(QStringLiteral("CodPassepartout"), QStringLiteral("  "));
    // Not blank, so it must come through with its leading zeros and not be replaced by 45.
    s.imposta(QStringLiteral("CodPassepartout_Fornitore"), QStringLiteral("00007"));
    Produttori::PrimaDiScrivere(s);
    // A missing given name is stored as a single space, not as an empty or null text.
    EXPECT_EQ(s.testo(QStringLiteral("Nome")), QStringLiteral(" "));
    EXPECT_EQ(s.testo(QStringLiteral("CodPassepartout")), QStringLiteral("45"));
    EXPECT_EQ(s.testo(QStringLiteral("CodPassepartout_Fornitore")), QStringLiteral("00007"));

    // Second call on the same row, now with a given name: it must not be overwritten by the space.
    s.imposta(QStringLiteral("Nome"), QStringLiteral("MARIO"));
    Produttori::PrimaDiScrivere(s);
    EXPECT_EQ(s.testo(QStringLiteral("Nome")), QStringLiteral("MARIO"));
}

// --- the fiscal-code button's checks ---

struct CasoCalcolo
{
    const char *nome;
    // All four are texts as they stand in the form; the date is day/month/year and is still to be
    // checked.
    QString nomeProprio, cognome, data, sesso;
    // Whether the birth town was found. The check only receives the answer and does no lookup
    // through this argument.
    bool comune;
    QString messaggio;
};

void PrintTo(const CasoCalcolo &c, std::ostream *os)
{
    *os << c.nome;
}

class ControlloPulsanteCodiceFiscale : public ::testing::TestWithParam<CasoCalcolo>
{
};

// The message starts empty, so one comparison covers both outcomes: still empty when the check
// passes, the exact text when it fails.
TEST_P(ControlloPulsanteCodiceFiscale, InOrdine)
{
    const CasoCalcolo &c = GetParam();
    QString msg;
    EXPECT_EQ(Produttori::ControlloCodiceFiscale(c.nomeProprio, c.cognome, c.data, c.sesso,
                                                 c.comune, msg),
              c.messaggio.isEmpty());
    EXPECT_EQ(msg, c.messaggio);
}

// In the two name cases date, sex and town are wrong too, so the names must be tested first. " AL
// " has four characters but only two once trimmed, and is refused. 31/02/2001 has the right form
// but is no calendar day, and a lower-case f is not accepted. The trailing space in the sex
// message is part of the compared text.
INSTANTIATE_TEST_SUITE_P(
    Casi, ControlloPulsanteCodiceFiscale,
    ::testing::Values(
        CasoCalcolo{"Valido", "MARIO", "ROSSI", "01/01/1980", "M", true, {}},
        CasoCalcolo{"NomeDiDueLettere", " AL ", "ROSSI", "", "", false, "Nome non valido"},
        CasoCalcolo{"CognomeDiDueLettere", "MARIO", "LI", "", "", false, "Nome non valido"},
        CasoCalcolo{"DataVuota", "MARIO", "ROSSI", "", "M", true, "Data di nascita non valida"},
        CasoCalcolo{"DataImpossibile", "MARIO", "ROSSI", "31/02/2001", "M", true,
                    "Data di nascita non valida"},
        CasoCalcolo{"SessoMinuscolo", "MARIA", "ROSSI", "01/01/1980", "f", true,
                    "Specificare campo sesso M o F "},
        CasoCalcolo{"ComuneNonTrovato", "MARIA", "ROSSI", "01/01/1980", "F", false,
                    "Comune di Nascita non trovato"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
