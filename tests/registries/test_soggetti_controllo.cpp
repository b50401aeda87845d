// The checks of outside customers and suppliers: each row breaks one test with every earlier
// test passing, so the message shows the order.
#include "registries/ClientiEsterni.h"
#include "registries/Fornitori.h"
#include "registries/Soggetti.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// A case lists just its differences from a valid row, so the table of cases shows what is broken
// and nothing else. An empty message also stands for the expected return value, which the tests
// derive from it.
struct CasoControllo
{
    const char *nome;
    QMap<QString, QString> modifiche; // fields changed from the valid row
    QString messaggio;                // empty: the row passes
};

void PrintTo(const CasoControllo &c, std::ostream *os)
{
    *os << c.nome;
}

// Builds the sheet for one case from the shared valid fields and the case's changes. A change may
// also name a field the valid row lacks, as the supplier case with CodPassepartout does.
Scheda RigaValida(const QString &tabella, const QMap<QString, QString> &campi,
                  const QMap<QString, QString> &modifiche)
{
    Scheda s = Scheda::nuova(tabella);
    for (auto it = campi.begin(); it != campi.end(); ++it)
        s.imposta(it.key(), it.value());
    // The changes must be applied after the valid values: both loops write to the same sheet and
    // the last value set for a field is the one that counts.
    for (auto it = modifiche.begin(); it != modifiche.end(); ++it)
        s.imposta(it.key(), it.value());
    return s;
}

// The fiscal code is empty on purpose: the VAT number alone satisfies the check, so a case can
// break the pair by changing one field. A field added to the customer check needs a valid value
// here, or the passing cases fail.
const QMap<QString, QString> kCliente = {{"RagioneS", "OLEARIA SPA"},
                                         {"CF", ""},
                                         {"PIVA", "01234567897"},
                                         {"Indirizzo", "VIA ROMA 1"},
                                         {"Citta", "ROMA"},
                                         {"Prov", "RM"},
                                         {"Cap", "00100"},
                                         {"ISTAT", "058091"}};

class ControlloClienti : public ::testing::TestWithParam<CasoControllo>
{
};

TEST_P(ControlloClienti, PrimoControlloFallitoInOrdine)
{
    const CasoControllo &c = GetParam();
    const Scheda s = RigaValida(ClientiEsterni::Tabella, kCliente, c.modifiche);
    // The message starts empty, so for a passing row the comparison below also proves that the
    // check wrote nothing into it.
    QString msg;
    EXPECT_EQ(ClientiEsterni::Controllo(s, msg), c.messaggio.isEmpty());
    EXPECT_EQ(msg, c.messaggio);
}

// Several rows break a second, later field as well: "Indirizzo" also empties Citta and still
// expects the address message. If two tests changed places, the later field's message would appear
// and the case would fail. Blanks count as empty for the name, the VAT number and ISTAT.
INSTANTIATE_TEST_SUITE_P(
    Casi, ControlloClienti,
    ::testing::Values(
        CasoControllo{"Valida", {}, ""},
        CasoControllo{"RagioneSocialeBlank",
                      {{"RagioneS", "  "}, {"PIVA", ""}},
                      "Ragione Sociale Non Valida!"},
        CasoControllo{"NeCfNePiva",
                      {{"PIVA", " "}, {"Indirizzo", ""}},
                      "Inserire il codice fiscale e/o la partita iva"},
        CasoControllo{"SoloCodiceFiscale", {{"PIVA", ""}, {"CF", "RSSMRA80A01H501U"}}, ""},
        CasoControllo{"Indirizzo", {{"Indirizzo", ""}, {"Citta", ""}}, "Indirizzo Non Valido!"},
        CasoControllo{"Citta", {{"Citta", ""}, {"Prov", ""}}, QStringLiteral("Città Non Valida!")},
        CasoControllo{"Provincia", {{"Prov", ""}, {"Cap", "ABC"}}, "Provincia Non Valida!"},
        CasoControllo{"CapLettere", {{"Cap", "ABC"}, {"ISTAT", ""}}, "Cap Non Valido!"},
        CasoControllo{"CapVuoto", {{"Cap", ""}}, "Cap Non Valido!"},
        CasoControllo{"IstatVuoto", {{"ISTAT", " "}}, "Inserire il codice ISTAT"},
        CasoControllo{"IstatCinqueCifre",
                      {{"ISTAT", "58091"}},
                      "Richiesto codice numerico di 6 cifre per il codice ISTAT"},
        CasoControllo{"IstatLettere",
                      {{"ISTAT", "05809A"}},
                      "Richiesto codice numerico di 6 cifre per il codice ISTAT"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// The first name is left empty in the valid row, so every passing case also shows that it is not
// required. CodPassepartout is absent, so the accounting code is tested by the one case that adds
// it.
const QMap<QString, QString> kFornitore = {{"Cognome", "ROSSI"},
                                           {"Nome", ""},
                                           {"Indirizzo", "VIA ROMA 1"},
                                           {"Citta", "ROMA"},
                                           {"Prov", "RM"},
                                           {"Cap", "00100"},
                                           {"Destinazione Merci", "IDEM"},
                                           {"PIVA", "01234567897"},
                                           {"CF", ""},
                                           {"ISTAT", "058091"}};

class ControlloFornitori : public ::testing::TestWithParam<CasoControllo>
{
};

TEST_P(ControlloFornitori, PrimoControlloFallitoInOrdine)
{
    const CasoControllo &c = GetParam();
    const Scheda s = RigaValida(Fornitori::Tabella, kFornitore, c.modifiche);
    QString msg;
    EXPECT_EQ(Fornitori::Controllo(s, msg), c.messaggio.isEmpty());
    EXPECT_EQ(msg, c.messaggio);
}

// A VAT number made of letters counts as missing: "ABC" is refused without a fiscal code and
// accepted with one. The ISTAT code is tried here with seven digits, while the customer cases try
// five, so both sides of the six-digit length are covered.
INSTANTIATE_TEST_SUITE_P(
    Casi, ControlloFornitori,
    ::testing::Values(
        CasoControllo{"Valida", {}, ""},
        // Only the surname is required: an empty first name is saved as one blank.
        CasoControllo{"CognomeVuoto",
                      {{"Cognome", ""}, {"Nome", "MARIO"}, {"Indirizzo", ""}},
                      "Ragione Sociale Non Valida!"},
        CasoControllo{"Indirizzo", {{"Indirizzo", " "}, {"Citta", ""}}, "Indirizzo Non Valido!"},
        CasoControllo{"Citta", {{"Citta", ""}, {"Prov", ""}}, QStringLiteral("Città Non Valida!")},
        CasoControllo{"Provincia", {{"Prov", ""}, {"Cap", "X"}}, "Provincia Non Valida!"},
        CasoControllo{"Cap", {{"Cap", "X"}, {"Destinazione Merci", ""}}, "Cap Non Valido!"},
        CasoControllo{"Destinazione",
                      {{"Destinazione Merci", " "}, {"PIVA", ""}},
                      "Destinazione Merci Non Valida! Scrivere IDEM quando la merce va "
                      "all'indirizzo del fornitore, altrimenti l'indirizzo di destinazione."},
        CasoControllo{
            "PivaLettereSenzaCf", {{"PIVA", "ABC"}, {"ISTAT", ""}}, "Inserire P.Iva O CF!"},
        CasoControllo{"PivaLettereConCf", {{"PIVA", "ABC"}, {"CF", "RSSMRA80A01H501U"}}, ""},
        CasoControllo{"IstatVuoto", {{"ISTAT", ""}}, "Inserire il codice ISTAT"},
        CasoControllo{"IstatSetteCifre",
                      {{"ISTAT", "0580910"}},
                      "Richiesto codice numerico di 6 cifre per il codice ISTAT"},
        CasoControllo{"CodiceContabilePuntoEVirgola",
                      {{"CodPassepartout", "4;5"}},
                      QStringLiteral("Il codice contabile non può contenere il punto e virgola "
                                     "né andare a capo: correggerlo.")}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// The accounting codes of every registry: ";" and line breaks would break the lines of the
// accounting files, anything else is the registry's own business.
TEST(CodiciContabili, PuntoEVirgolaEACapoRifiutatiInOgniRegistro)
{
    struct Caso
    {
        const char *campo;
        const char *valore;
        bool accettato;
    };
    // Line feed and carriage return are tried separately, because either one alone would split a
    // line. An empty code, leading zeros and letters with a hyphen are accepted, so the check must
    // not be narrowed to digits.
    const Caso casi[] = {
        {"CodPassepartout", "00012", true},
        {"CodPassepartout", "AB-1", true},
        {"CodPassepartout", "", true},
        {"CodPassepartout", "12;", false},
        {"CodPassepartout", "12\n", false},
        {"CodPassepartout", "1\r2", false},
        {"CodPassepartout_Fornitore", "7;7", false},
    };
    for (const char *tabella : {"Produttori", "Clienti Esterni", "Fornitori", "Sansifici"}) {
        for (const Caso &c : casi) {
            Scheda s = Scheda::nuova(QString::fromLatin1(tabella));
            // Not every table has both accounting fields. A pair whose field is not in the sheet
            // has nothing to check and is passed over.
            if (!s.contiene(QString::fromLatin1(c.campo)))
                continue;
            // Tables and values share one test body, so this trace is what tells in a failure
            // message which pair was being checked.
            SCOPED_TRACE(std::string(tabella) + " " + c.campo + " " + c.valore);
            s.imposta(QString::fromLatin1(c.campo), QString::fromUtf8(c.valore));
            // The message is declared inside the loop so that the text of an earlier refusal
            // cannot make a later accepted value look refused.
            QString msg;
            EXPECT_EQ(Soggetti::ControlloCodiciContabili(s, msg), c.accettato);
            EXPECT_EQ(msg.isEmpty(), c.accettato);
            if (!c.accettato) {
                // The two fields need different wording so the user knows which one to correct.
                // The word "non" after "codice contabile" excludes the supplier wording, which has
                // "come fornitore" in that place.
                EXPECT_TRUE(msg.contains(QString::fromLatin1(c.campo).endsWith("Fornitore")
                                             ? "codice contabile come fornitore"
                                             : "codice contabile non"));
            }
        }
    }
}

// The one fiscal-code check of the registry windows: a person's code or a company's number.
TEST(CodiceFiscale, PersonaOSocieta)
{
    // In 01234567897 the digits in odd places give 0+2+4+6+8 = 20, those in even places, doubled
    // and less 9 when above 9, give 2+6+1+5+9 = 23. The total 43 needs 7 to reach a multiple of
    // ten, so the same number ending in 0 is refused.
    const struct
    {
        const char *codice;
        bool valido;
        const char *memorizzato;
    } casi[] = {
        {"RSSMRA80A01H501U", true, "RSSMRA80A01H501U"},
        {"rssmra80a01h501u", true, "RSSMRA80A01H501U"},
        {"RSSMRA80A01H501V", false, "RSSMRA80A01H501V"},
        // A company's fiscal code: its 11-digit number with the check digit.
        {"01234567897", true, "01234567897"},
        {"01234567890", false, "01234567890"},
        {"0123456789A", false, "0123456789A"},
        {"0123456789", false, "0123456789"},
        {"RSSMRA80A01H501", false, "RSSMRA80A01H501"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.codice);
        // The check may rewrite its argument, so it gets a fresh variable for each row and not the
        // constant from the table.
        QString codice = QString::fromLatin1(c.codice);
        EXPECT_EQ(Soggetti::CodiceFiscaleValido(codice), c.valido);
        // This has to follow the call, since it looks at what the check left in the variable: the
        // lower-case code comes back in capitals, and the refused codes in the table come back as
        // they were typed.
        EXPECT_EQ(codice, QString::fromLatin1(c.memorizzato));
    }
}

} // namespace
