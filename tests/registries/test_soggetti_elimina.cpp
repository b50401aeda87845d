// Deleting customers and suppliers: a row of another table that names the subject refuses the
// delete with its label; rows that name another kind of subject do not; the mill's own customer
// row is never deleted.
#include "ArchivioAnagrafiche.h"

#include "registries/ClientiEsterni.h"
#include "registries/Fornitori.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

// One case is a single row in another table plus the label the refusal must show. The subject
// always has code 5, so the fields name it in the form that table uses: a number, a text, or a
// letter followed by the code.
struct CasoRiferimento
{
    const char *nome;
    QString tabella;
    QVariantMap campi; // the referencing row
    QString etichetta; // empty: the row does not name the subject, which is deleted
};

void PrintTo(const CasoRiferimento &c, std::ostream *os)
{
    *os << c.nome;
}

// Writes a row from a map of column names and values. For the map with Codice 5 the statement has
// one quoted column and one placeholder. Values are bound, not written into the text, so the text
// "5" and the number 5 reach the database as different types.
void Inserisci(db::Database &db, const QString &tabella, const QVariantMap &campi)
{
    QStringList nomi, segnaposto;
    QVariantList valori;
    // Names, placeholders and values are collected in the same pass, which keeps each value at the
    // position of its column whatever order the map uses.
    for (auto it = campi.begin(); it != campi.end(); ++it) {
        nomi << db::Database::quoteIdentifier(it.key());
        segnaposto << QStringLiteral("?");
        valori << it.value();
    }
    // The three parts are passed to a single call of arg, which replaces them in one pass. With
    // chained calls, a percent sign and digit inside a table or column name could be taken for a
    // placeholder.
    db.execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(db::Database::quoteIdentifier(tabella), nomi.join(u','), segnaposto.join(u',')),
        valori);
}

// Shared by the customer and supplier tests: it leaves the subject as the one row of its table,
// adds the case's row, tries the delete and compares both the reported outcome and what is really
// left in the table.
void VerificaEliminazione(ArchivioAnagrafiche &archivio, const DescrizioneSoggetti &d,
                          const CasoRiferimento &c)
{
    auto &db = archivio.db();
    // Rows already in the archive are removed so that code 5 can be inserted without clashing with
    // an existing one.
    db.execute(QStringLiteral("DELETE FROM %1").arg(db::Database::quoteIdentifier(d.tabella)));
    Inserisci(db, d.tabella, {{"Codice", 5}});
    Inserisci(db, c.tabella, c.campi);

    const EsitoEliminazione esito = d.archivio().elimina(db, 5, d.riferimenti);

    // The count is taken from the table itself, so a delete that reports a refusal but has already
    // removed the row would be caught, and so would a success that removed nothing.
    const qint64 rimasti = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Codice = 5")
                                         .arg(db::Database::quoteIdentifier(d.tabella)))
                               .toLongLong();
    if (c.etichetta.isEmpty()) {
        EXPECT_TRUE(esito.ok) << esito.messaggio.toStdString();
        EXPECT_EQ(rimasti, 0);
    } else {
        EXPECT_FALSE(esito.ok);
        // The list must hold exactly this one label, so a row that also matched a second reference
        // rule by mistake would fail the case.
        EXPECT_EQ(esito.etichette, QStringList{c.etichetta});
        EXPECT_EQ(esito.messaggio, MessaggioRiferimenti({c.etichetta}));
        EXPECT_EQ(rimasti, 1);
    }
}

class EliminaCliente : public ::testing::TestWithParam<CasoRiferimento>
{
};

TEST_P(EliminaCliente, RifiutataSeNominato)
{
    // Each case opens its own archive, so the row inserted by one case cannot refuse the delete in
    // another.
    ArchivioAnagrafiche archivio;
    VerificaEliminazione(archivio, ClientiEsterni::Descrizione(), GetParam());
}

// Some tables hold several kinds of subject and need a second condition: CausaleScarico CE or AU
// means a customer and CS a pomace plant, TipoProprietario 3 a customer and 1 a producer, and
// DocVarie puts the letter C or P before the code. The row with "50" guards against matching 5 as
// a prefix.
INSTANTIATE_TEST_SUITE_P(
    Casi, EliminaCliente,
    ::testing::Values(
        CasoRiferimento{
            "DdtVenditaOlio", "DDT Vendita Olio", {{"IdClienteEsterno", "5"}}, "DDT vendita olio"},
        CasoRiferimento{"FatturaVenditaOlio",
                        "FattureVenditaOlio",
                        {{"IDClienteEsterno", "5"}},
                        "Fatture vendita olio"},
        CasoRiferimento{
            "DocVenditaOlive", "DocVenditaOlive", {{"ClienteId", 5}}, "Documenti vendita olive"},
        CasoRiferimento{"DdtAcqueReflue",
                        "DDTScaricoAcqueReflue",
                        {{"IdClienteEsterno", 5}},
                        "DDT acque reflue"},
        CasoRiferimento{"DdtSansaCE",
                        "DDTScaricoSansa",
                        {{"IdSansificio", 5}, {"CausaleScarico", "CE"}},
                        "DDT scarico sansa"},
        CasoRiferimento{"DdtSansaAU",
                        "DDTScaricoSansa",
                        {{"IdSansificio", 5}, {"CausaleScarico", "AU"}},
                        "DDT scarico sansa"},
        CasoRiferimento{"FatturaSansaCE",
                        "FatturaScaricoSansa",
                        {{"IdSansificio", 5}, {"CausaleScarico", "CE"}},
                        "Fatture scarico sansa"},
        CasoRiferimento{"FatturaVenditaProduttore",
                        "MovScProduttori",
                        {{"CodDestinatario", "5"}},
                        "Fatture vendita olio dei produttori"},
        CasoRiferimento{
            "AcquirenteProspettoP1", "P1_ScaricoOlio", {{"CodAcquirente", 5}}, "Prospetti P1"},
        CasoRiferimento{
            "DocVarieDestinatario", "DocVarie", {{"CodDestinatario", "C5"}}, "Documenti vari"},
        CasoRiferimento{"DocVarieMittente", "DocVarie", {{"CodMittente", "C5"}}, "Documenti vari"},
        CasoRiferimento{
            "Terreno", "Catasto", {{"TipoProprietario", 3}, {"IDProprietario", 5}}, "Terreni"},
        // Rows that name a pomace plant, a producer or another customer.
        CasoRiferimento{"DdtSansaAlSansificio",
                        "DDTScaricoSansa",
                        {{"IdSansificio", 5}, {"CausaleScarico", "CS"}},
                        ""},
        CasoRiferimento{"DocVarieProduttore", "DocVarie", {{"CodDestinatario", "P5"}}, ""},
        CasoRiferimento{
            "TerrenoDiProduttore", "Catasto", {{"TipoProprietario", 1}, {"IDProprietario", 5}}, ""},
        CasoRiferimento{"AltroCliente", "DDT Vendita Olio", {{"IdClienteEsterno", "50"}}, ""}),
    [](const auto &caso) { return std::string(caso.param.nome); });

class EliminaFornitore : public ::testing::TestWithParam<CasoRiferimento>
{
};

TEST_P(EliminaFornitore, RifiutataSeNominato)
{
    ArchivioAnagrafiche archivio;
    VerificaEliminazione(archivio, Fornitori::Descrizione(), GetParam());
}

// Movimenti and Posture can each name a supplier in two columns, and every column has its own
// label so the user knows where to look. In the mixed tables a supplier is "F5" or
// TipoProprietario 2; the last two cases hold the same number 5 for a customer and must not stop
// the delete.
INSTANTIATE_TEST_SUITE_P(
    Casi, EliminaFornitore,
    ::testing::Values(
        CasoRiferimento{"VenditoreOlive",
                        "Movimenti",
                        {{"CodVenditoreOlive", "5"}},
                        "Movimenti (venditore olive)"},
        CasoRiferimento{"OliveAcquistateLotto",
                        "Movimenti",
                        {{"OliveAcquistate_CodiceFornitore", 5}},
                        "Movimenti (olive acquistate)"},
        CasoRiferimento{"OliveAcquistateCarico",
                        "Movimenti_Carico",
                        {{"OliveAcquistate_CodiceFornitore", 5}},
                        "Movimenti di carico"},
        CasoRiferimento{"RicevutaAcquistoOlive",
                        "RicevuteAcquistoOlive",
                        {{"CodFornitore", 5}},
                        "Ricevute acquisto olive"},
        CasoRiferimento{"DocAcquistoOlive",
                        "DocAcquistoOlive",
                        {{"IDPRODUTTORE", 5}},
                        "Documenti acquisto olive"},
        CasoRiferimento{"AcquistoOlioTerzi",
                        "DocAcquistoOlioTerzi",
                        {{"IDClienteEsterno", "5"}},
                        "Documenti acquisto olio da terzi"},
        CasoRiferimento{"PosturaAffittuario",
                        "Posture",
                        {{"CodiceFornitoreAffittuario", "5"}},
                        "Posture (affittuario)"},
        CasoRiferimento{
            "PosturaDeposito", "Posture", {{"CodiceFornitoreDeposito", "5"}}, "Posture (deposito)"},
        CasoRiferimento{"DocVarie", "DocVarie", {{"CodMittente", "F5"}}, "Documenti vari"},
        CasoRiferimento{
            "Terreno", "Catasto", {{"TipoProprietario", 2}, {"IDProprietario", 5}}, "Terreni"},
        CasoRiferimento{"DocVarieCliente", "DocVarie", {{"CodMittente", "C5"}}, ""},
        CasoRiferimento{
            "TerrenoDiCliente", "Catasto", {{"TipoProprietario", 3}, {"IDProprietario", 5}}, ""}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(EliminaCliente, IlFrantoioNonSiElimina)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    // Code 0 is cleared first because the archive may already hold that row, and the insert below
    // would then clash with it.
    db.execute(QStringLiteral("DELETE FROM \"Clienti Esterni\" WHERE Codice = 0"));
    Inserisci(db, ClientiEsterni::Tabella, {{"Codice", 0}, {"RagioneS", "FRANTOIO"}});
    const auto &d = ClientiEsterni::Descrizione();

    // The test adds no row that names code 0, and the message expected below speaks of the code
    // itself and not of references, so the refusal must come from the rule on code 0.
    const EsitoEliminazione esito = d.archivio().elimina(db, 0, d.riferimenti);

    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(esito.messaggio, QStringLiteral("Il codice 0 è il frantoio stesso: non può essere "
                                              "eliminato."));
    // The count confirms that the refusal came before anything was removed.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"Clienti Esterni\" WHERE Codice = 0").toInt(), 1);
}

} // namespace
