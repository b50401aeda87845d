// Miscellaneous documents: the party lists and the pick rule of their boxes, the check before
// a save, the totals, the numbering at save and at correction, the print fill.
#include "ArchivioFatture.h"

#include "invoicing/DocumentiVari.h"
#include "invoicing/NumerazioneDocVarie.h"
#include "invoicing/PartiDocumento.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using DocumentiVari::Documento;
using PartiDocumento::StatoCasella;

// Seeds three registers whose codes overlap: producer 12 and customer 12 both exist, so a party is
// known by its letter and code together, as in P12 and C12. Codes start with P for producers, C
// for customers and F for suppliers.
class DocumentiVariTest : public ::testing::Test
{
protected:
    // The producers' names are test cases in themselves: lower case, an apostrophe, a double
    // quote, and the percent sign and underscore that act as wildcards in an SQL LIKE. The search
    // cases below name these codes, so a producer added here with a matching name changes their
    // expected lists.
    void SetUp() override
    {
        a.produttore(12, QStringLiteral("ROSSI"), QStringLiteral("01234567890"));
        a.produttore(13, QStringLiteral("rossetti"));
        a.produttore(14, QStringLiteral("D'AMICO"));
        a.produttore(15, QStringLiteral("50%_SOCI"));
        a.produttore(16, QStringLiteral("ROS\"A"));
        a.db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (\"Codice\", \"RagioneS\", "
                                      "\"Indirizzo\", \"Cap\", \"Citta\", \"Prov\", \"PIVA\", "
                                      "\"CF\") VALUES (3, 'OLEARIA SRL', 'VIA ROMA 1', '70100', "
                                      "'BARI', 'BA', '999', 'CF3')"));
        a.db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (\"Codice\", \"RagioneS\") "
                                      "VALUES (12, 'ALTRA SPA')"));
        a.db().execute(QStringLiteral("INSERT INTO \"Fornitori\" (\"Codice\", \"Cognome\", "
                                      "\"Nome\") VALUES (7, 'BIANCHI', 'LUCA')"));
        // With 1 a series belongs to a type and an ordered pair of parties, with 0 to the
        // document's family.
        a.imposta(QStringLiteral("NumeratoreSeparatoDocVarie"), 1);
    }

    // Gives a document the check accepts, from customer 3 to producer 12, with one line of 3 x 2,5
    // at 22%. The refusal cases spoil one thing in it, so the cause of a refusal is known.
    static Documento documento(const char *tipo = "FATTURA", const char *da = "C3",
                               const char *a_ = "P12", const char *numero = "1")
    {
        Documento d;
        d.tipo = QString::fromLatin1(tipo);
        d.mittente = QString::fromLatin1(da);
        d.destinatario = QString::fromLatin1(a_);
        d.numero = QString::fromLatin1(numero);
        d.data = QStringLiteral("20/11/2016");
        d.righe[0] = {QStringLiteral("3"), QStringLiteral("OLIO"), QStringLiteral("2,5"),
                      QStringLiteral("22")};
        return d;
    }
    qint64 quanti() { return a.conta(QStringLiteral("SELECT COUNT(*) FROM \"DocVarie\"")); }
    // The column name is placed in the SQL text because an identifier cannot be bound; the number
    // is bound. The row is picked by number alone, so use it while one document has that number:
    // two series can both hold a 1.
    QVariant campo(const char *nome, qint64 ndoc)
    {
        return a.db().scalar(QStringLiteral("SELECT \"%1\" FROM \"DocVarie\" WHERE \"NDOC\" = ?")
                                 .arg(QString::fromLatin1(nome)),
                             {ndoc});
    }

    ArchivioFatture a;
};

// --- the lists of the party boxes ---

struct CasoRicerca
{
    const char *nome;
    char lettera;
    const char *testo;
    std::vector<qint64> codici;
};
void PrintTo(const CasoRicerca &c, std::ostream *os)
{
    *os << c.nome;
}

class RicercaParti : public DocumentiVariTest, public ::testing::WithParamInterface<CasoRicerca>
{
};

TEST_P(RicercaParti, TrovaLeRigheAttese)
{
    const CasoRicerca &c = GetParam();
    std::vector<qint64> trovati;
    for (const auto &r :
         PartiDocumento::elenco(a.db(), QLatin1Char(c.lettera), QString::fromUtf8(c.testo)))
        trovati.push_back(r.codice);
    EXPECT_EQ(trovati, c.codici);
}

// Rows come by name without regard to case: ROS"A, rossetti, ROSSI, hence 16, 13, 12, the reverse
// of code order. A text of digits is a code, while "50%" is not a number and is matched as a name
// prefix. "%" and "_" alone find nothing, although 50%_SOCI contains both, because they are taken
// literally and from the start of the name. An empty text lists the whole register.
INSTANTIATE_TEST_SUITE_P(
    DocumentiVari, RicercaParti,
    ::testing::Values(CasoRicerca{"PrefissoSenzaMaiuscole", 'P', "ros", {16, 13, 12}},
                      CasoRicerca{"NumeroCercaIlCodice", 'P', "12", {12}},
                      CasoRicerca{"PercentualeLetterale", 'P', "50%", {15}},
                      CasoRicerca{"PercentualeDaSolaNonEJolly", 'P', "%", {}},
                      CasoRicerca{"TrattinoBassoLetterale", 'P', "_", {}},
                      CasoRicerca{"Apostrofo", 'P', "D'A", {14}},
                      CasoRicerca{"Virgolette", 'P', "ROS\"", {16}},
                      CasoRicerca{"NessunaCorrispondenza", 'P', "ZZZ", {}},
                      CasoRicerca{"ClientiPerRagioneSociale", 'C', "olea", {3}},
                      CasoRicerca{"FornitoriPerCognome", 'F', "BIA", {7}},
                      CasoRicerca{"TuttiIClientiInOrdine", 'C', "", {12, 3}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(DocumentiVariTest, LaParteLettaDalCodice)
{
    const auto c = PartiDocumento::leggi(a.db(), QStringLiteral("C3"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->ragioneS, QStringLiteral("OLEARIA SRL"));
    EXPECT_EQ(c->citta, QStringLiteral("BARI"));
    const auto f = PartiDocumento::leggi(a.db(), QStringLiteral("F7"));
    ASSERT_TRUE(f);
    // Suppliers keep surname and name in two columns; the party's name joins them with a space.
    EXPECT_EQ(f->ragioneS, QStringLiteral("BIANCHI LUCA"));
    // A code with no row, an unknown letter, missing digits, a negative number and plain text all
    // give an empty result, so callers test the result before using it.
    for (const char *nessuno : {"P99", "X1", "P", "", "P-1", "Pabc"})
        EXPECT_FALSE(PartiDocumento::leggi(a.db(), QString::fromLatin1(nessuno))) << nessuno;
}

// --- the pick rule of a box ---

struct Scelta
{
    const char *nome;
    bool toccata; // typed or moved in the list since entering
    StatoCasella::Modo modo;
    bool riga;              // the list stands on a row (code 12, "ROSSI A")
    const char *altraParte; // the sender's code, for the addressee box
    StatoCasella::Esito esito;
    const char *codice; // the code box afterwards
};
void PrintTo(const Scelta &c, std::ostream *os)
{
    *os << c.nome;
}

class SceltaParte : public ::testing::TestWithParam<Scelta>
{
};

// Two visits to one box. The first leaves producer 5 confirmed, so that an unchanged result can be
// told from an empty one; the second applies the case and must give either the new code and text
// together or the old ones together.
TEST_P(SceltaParte, ConfermaSoloUnaSceltaEsplicita)
{
    const Scelta &c = GetParam();
    StatoCasella s;
    // A party confirmed before: producer 5.
    s.entra();
    s.tocca();
    ASSERT_EQ(s.conferma(StatoCasella::Modo::Invio, PartiDocumento::RigaElenco{5, "VERDI"}),
              StatoCasella::Esito::Confermata);
    // A new visit starts as untouched. If the touch of the first visit still counted, leaving the
    // box in the first case would replace P5 with P12.
    s.entra();
    if (c.toccata)
        s.tocca();
    std::optional<PartiDocumento::RigaElenco> riga;
    if (c.riga)
        riga = PartiDocumento::RigaElenco{12, QStringLiteral("ROSSI A")};
    EXPECT_EQ(s.conferma(c.modo, riga, QString::fromLatin1(c.altraParte)), c.esito);
    EXPECT_EQ(s.codice(), QString::fromLatin1(c.codice));
    if (c.esito == StatoCasella::Esito::Confermata)
        EXPECT_EQ(s.testo(), QStringLiteral("12 - ROSSI A"));
    else
        EXPECT_EQ(s.testo(), QStringLiteral("5 - VERDI"));
}

using M = StatoCasella::Modo;
using E = StatoCasella::Esito;
// Leaving confirms a row if the box was touched; Enter and a double click are explicit and need no
// touch. With no row the party stays P5 and does not become P0. The other party is compared by
// whole code: P12 against P12 is refused, P12 against C12 is accepted, because the two are in
// different registers.
INSTANTIATE_TEST_SUITE_P(
    DocumentiVari, SceltaParte,
    ::testing::Values(
        Scelta{"AttraversataSenzaToccare", false, M::Uscita, true, "", E::Invariata, "P5"},
        Scelta{"DigitataEUscita", true, M::Uscita, true, "", E::Confermata, "P12"},
        Scelta{"NessunaCorrispondenzaNonDaCodiceZero", true, M::Uscita, false, "", E::Invariata,
               "P5"},
        Scelta{"InvioSenzaRigaLasciaLaParte", false, M::Invio, false, "", E::Invariata, "P5"},
        Scelta{"InvioSullaRiga", false, M::Invio, true, "", E::Confermata, "P12"},
        Scelta{"DoppioClick", false, M::DoppioClick, true, "", E::Confermata, "P12"},
        Scelta{"DestinatarioUgualeAlMittente", true, M::Invio, true, "P12", E::Rifiutata, "P5"},
        Scelta{"StessoCodiceAltroRegistro", true, M::Invio, true, "C12", E::Confermata, "P12"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// --- the check before a save ---

struct Rifiuto
{
    const char *nome;
    std::function<void(Documento &)> modifica;
    const char *campo; // "" when the document is accepted
};
void PrintTo(const Rifiuto &c, std::ostream *os)
{
    *os << c.nome;
}

class ControlloDocumento : public DocumentiVariTest, public ::testing::WithParamInterface<Rifiuto>
{
};

// Message and field name must agree: both are empty on acceptance and both filled on refusal.
TEST_P(ControlloDocumento, RifiutaONonRifiuta)
{
    Documento d = documento();
    GetParam().modifica(d);
    QString campo;
    const QString messaggio = DocumentiVari::controlla(a.db(), d, &campo);
    EXPECT_EQ(campo, QString::fromLatin1(GetParam().campo)) << messaggio.toStdString();
    EXPECT_EQ(messaggio.isEmpty(), campo.isEmpty());
}

DocumentiVari::Riga riga(const char *q, const char *p = "", const char *iva = "")
{
    return {QString::fromLatin1(q), QStringLiteral("X"), QString::fromLatin1(p),
            QString::fromLatin1(iva)};
}

// Types are matched exactly, so lower-case "fattura" is refused. Numbers are whole, from 1 to
// 2147483647, the largest 32-bit signed value. Line indexes count from 0: an invoice takes indexes
// 0 to 11 and refuses 12, a DDT takes 0 to 8 and refuses 9.
INSTANTIATE_TEST_SUITE_P(
    DocumentiVari, ControlloDocumento,
    ::testing::Values(
        Rifiuto{"Valido", [](Documento &) {}, ""},
        Rifiuto{"TipoVuoto", [](Documento &d) { d.tipo.clear(); }, "tipo"},
        Rifiuto{"TipoSconosciuto", [](Documento &d) { d.tipo = QStringLiteral("fattura"); },
                "tipo"},
        Rifiuto{"SenzaMittente", [](Documento &d) { d.mittente.clear(); }, "mittente"},
        Rifiuto{"SenzaDestinatario", [](Documento &d) { d.destinatario.clear(); }, "destinatario"},
        Rifiuto{"MittenteNonInArchivio", [](Documento &d) { d.mittente = QStringLiteral("C0"); },
                "mittente"},
        Rifiuto{"DestinatarioNonInArchivio",
                [](Documento &d) { d.destinatario = QStringLiteral("F99"); }, "destinatario"},
        Rifiuto{"PartiUguali", [](Documento &d) { d.destinatario = QStringLiteral("C3"); },
                "destinatario"},
        Rifiuto{"NumeroZero", [](Documento &d) { d.numero = QStringLiteral("0"); }, "numero"},
        Rifiuto{"NumeroDecimale", [](Documento &d) { d.numero = QStringLiteral("1,5"); }, "numero"},
        Rifiuto{"NumeroTesto", [](Documento &d) { d.numero = QStringLiteral("7A"); }, "numero"},
        Rifiuto{"NumeroOltreIlLimite",
                [](Documento &d) { d.numero = QStringLiteral("99999999999"); }, "numero"},
        Rifiuto{"NumeroAlLimite", [](Documento &d) { d.numero = QStringLiteral("2147483647"); },
                ""},
        // Each number valid, their product no finite number.
        Rifiuto{"TotaliNonFiniti",
                [](Documento &d) {
                    // 308 nines are just under 1e308 and fit a double, whose largest value is
                    // about 1.8e308; three times that overflows to infinity, so the totals have to
                    // be checked as well as the single values.
                    d.righe[2] = {QString(308, QLatin1Char('9')), QStringLiteral("X"),
                                  QStringLiteral("3"), QString()};
                },
                "riga"},
        Rifiuto{"DataNonValida", [](Documento &d) { d.data = QStringLiteral("31/02/2016"); },
                "data"},
        Rifiuto{"QuantitaNonNumerica", [](Documento &d) { d.righe[2] = riga("tre"); }, "riga"},
        Rifiuto{"PrezzoNonNumerico", [](Documento &d) { d.righe[2] = riga("1", "x"); }, "riga"},
        Rifiuto{"AliquotaNonNumerica", [](Documento &d) { d.righe[2] = riga("1", "2", "esente"); },
                "riga"},
        Rifiuto{"RigheVuoteAmmesse", [](Documento &d) { d.righe[2] = riga("", "", ""); }, ""},
        Rifiuto{"FatturaDodiciRighe", [](Documento &d) { d.righe[11] = riga("1", "1"); }, ""},
        Rifiuto{"FatturaTrediciRighe", [](Documento &d) { d.righe[12] = riga("1", "1"); }, "riga"},
        Rifiuto{"AutofatturaTrediciRighe",
                [](Documento &d) {
                    d.tipo = QStringLiteral("AUTOFATTURA");
                    // A description alone makes a line count as used, here the twentieth, with no
                    // quantity or price.
                    d.righe[19].descrizione = QStringLiteral("nota");
                },
                "riga"},
        Rifiuto{"DDTNoveRighe",
                [](Documento &d) {
                    d.tipo = QStringLiteral("DDT");
                    d.righe[8] = riga("1");
                },
                ""},
        Rifiuto{"DDTDieciRighe",
                [](Documento &d) {
                    d.tipo = QStringLiteral("DDT");
                    d.righe[9] = riga("1");
                },
                "riga"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// --- totals ---

struct CasoTotali
{
    const char *nome;
    DocumentiVari::Riga riga;
    // True rounds the VAT rate to two decimals before it is applied, as for a new document; false
    // uses it as written, as the archive does.
    bool arrotondaAliquota;
    double imponibile, iva, documento;
};
void PrintTo(const CasoTotali &c, std::ostream *os)
{
    *os << c.nome;
}

class TotaliDocumento : public ::testing::TestWithParam<CasoTotali>
{
};

TEST_P(TotaliDocumento, ComeLaFinestraLiMostra)
{
    const CasoTotali &c = GetParam();
    Documento d;
    d.righe[0] = c.riga;
    const auto t = DocumentiVari::totali(d, c.arrotondaAliquota);
    EXPECT_DOUBLE_EQ(t.imponibile, c.imponibile);
    EXPECT_DOUBLE_EQ(t.iva, c.iva);
    EXPECT_DOUBLE_EQ(t.documento, c.documento);
}

// Ordinary case: 3 x 2,5 = 7.5, 22% of it 1.65, together 9.15. Halves go to the even digit, so
// 0.125 becomes 0.12 where rounding up would give 0.13. The same rule makes the rate 4,125 into
// 4.12: VAT on 1000 is 41.20 with the rounded rate and 41.25 with the written one. Text in the
// rate counts as 0 here, though the check before a save refuses it.
INSTANTIATE_TEST_SUITE_P(
    DocumentiVari, TotaliDocumento,
    ::testing::Values(CasoTotali{"Ordinario", riga("3", "2,5", "22"), true, 7.5, 1.65, 9.15},
                      CasoTotali{"MetaAlPari", riga("1", "0,125", "0"), true, 0.12, 0, 0.12},
                      CasoTotali{"AliquotaArrotondataNuovo", riga("1000", "1", "4,125"), true, 1000,
                                 41.2, 1041.2},
                      CasoTotali{"AliquotaComeScrittaArchivio", riga("1000", "1", "4,125"), false,
                                 1000, 41.25, 1041.25},
                      CasoTotali{"AliquotaTestoContaZero", riga("2", "10", "esente"), true, 20, 0,
                                 20}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// --- saving a new document ---

TEST_F(DocumentiVariTest, SalvaTuttiICampi)
{
    Documento d = documento();
    // Index 11 is the last line an invoice may use and lands in the columns ending in 11; the
    // lines between stay empty.
    d.righe[11] = {QStringLiteral("1,5"), QStringLiteral("SACCHI"), QStringLiteral("0,108"),
                   QStringLiteral("4")};
    d.note = QStringLiteral("consegna a mano");
    const auto e = DocumentiVari::salvaNuovo(a.db(), d);
    ASSERT_TRUE(e.memorizzato()) << e.messaggio().toStdString();
    EXPECT_TRUE(e.messaggio().isEmpty());
    EXPECT_EQ(campo("TipoDOC", 1).toString(), QStringLiteral("FATTURA"));
    EXPECT_EQ(campo("CodMittente", 1).toString(), QStringLiteral("C3"));
    EXPECT_EQ(campo("CodDestinatario", 1).toString(), QStringLiteral("P12"));
    EXPECT_DOUBLE_EQ(campo("QUANTITA11", 1).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(campo("PREZZOU11", 1).toDouble(), 0.108);
    EXPECT_EQ(campo("IVA11", 1).toString(), QStringLiteral("4"));
    EXPECT_TRUE(campo("QUANTITA5", 1).isNull());
    EXPECT_EQ(campo("Note", 1).toString(), QStringLiteral("consegna a mano"));
    EXPECT_EQ(campo("DataDoc", 1).toString().left(10), QStringLiteral("2016-11-20"));
    // Read back as the boxes show it.
    const auto ids = DocumentiVari::elenco(a.db());
    ASSERT_EQ(ids.size(), 1u);
    // Reading converts back to the form of the boxes: day first, decimal comma, no padding zeros,
    // and 0,108 keeps its third decimal.
    const auto letto = DocumentiVari::leggi(a.db(), ids[0]);
    ASSERT_TRUE(letto);
    EXPECT_EQ(letto->data, QStringLiteral("20/11/2016"));
    EXPECT_EQ(letto->righe[11].prezzoU, QStringLiteral("0,108"));
    EXPECT_EQ(letto->righe[0].quantita, QStringLiteral("3"));
}

TEST_F(DocumentiVariTest, UnDocumentoRifiutatoNonScriveNulla)
{
    Documento d = documento();
    // Index 12 is a thirteenth line, one too many for an invoice. The outcome is Escluso rather
    // than a numbering conflict, and it carries the message to show.
    d.righe[12] = riga("1");
    const auto e = DocumentiVari::salvaNuovo(a.db(), d);
    EXPECT_EQ(e.stato, Progressivi::Esito::Stato::Escluso);
    EXPECT_FALSE(e.messaggio().isEmpty());
    EXPECT_EQ(quanti(), 0);
}

// A number taken meanwhile (another window stored it) moves to the next free one and says so.
TEST_F(DocumentiVariTest, NumeroPresoNelFrattempoPassaAlSuccessivo)
{
    Documento primo = documento();
    ASSERT_TRUE(DocumentiVari::salvaNuovo(a.db(), primo).memorizzato());
    Documento secondo = documento();
    // salvaNuovo takes the document by reference and writes the number it stored back into it:
    // secondo goes in with 1 and comes out with 2.
    const auto e = DocumentiVari::salvaNuovo(a.db(), secondo);
    ASSERT_TRUE(e.memorizzato());
    EXPECT_EQ(e.numero, 2);
    EXPECT_EQ(secondo.numero, QStringLiteral("2"));
    EXPECT_TRUE(e.messaggio().contains(QStringLiteral("2")));
    // Another pair, another series: number 1 is free there.
    Documento altraCoppia = documento("FATTURA", "P12", "C3");
    EXPECT_EQ(DocumentiVari::salvaNuovo(a.db(), altraCoppia).numero, 1);
    EXPECT_EQ(quanti(), 3);
}

// A document may not be dated before the latest of its series, by family or by pair.
TEST_F(DocumentiVariTest, DataAnterioreAllUltimoDellaSerieRifiutata)
{
    for (int separato : {0, 1}) {
        // The second round starts from an empty table, otherwise the invoice of the first round
        // would already hold number 1.
        a.db().execute(QStringLiteral("DELETE FROM \"DocVarie\""));
        a.imposta(QStringLiteral("NumeratoreSeparatoDocVarie"), separato);
        Documento primo = documento();
        ASSERT_TRUE(DocumentiVari::salvaNuovo(a.db(), primo).memorizzato());
        // Number 2 is free, so the date, ten days before the stored 20/11/2016, is the one reason
        // left to refuse.
        Documento prima = documento("FATTURA", "C3", "P12", "2");
        prima.data = QStringLiteral("10/11/2016");
        const auto e = DocumentiVari::salvaNuovo(a.db(), prima);
        EXPECT_EQ(e.stato, Progressivi::Esito::Stato::DataAnteriore) << separato;
        EXPECT_EQ(quanti(), 1);
    }
}

// --- corrections and deletes ---

TEST_F(DocumentiVariTest, CorrezioneNellaStessaSerieTieneIlNumero)
{
    Documento d = documento();
    ASSERT_TRUE(DocumentiVari::salvaNuovo(a.db(), d).memorizzato());
    Documento dopo = d;
    dopo.note = QStringLiteral("corretto");
    EXPECT_FALSE(DocumentiVari::cambiaSerie(d, dopo));
    // Immediate takes SQLite's write lock at the start, so no other connection can take a number
    // between the check and the write.
    db::Transaction tx(a.db(), db::Database::TransactionMode::Immediate);
    // The last argument does the write with the number granted; here it does nothing, as the
    // outcome alone is examined.
    const auto e = DocumentiVari::registraCorrezione(a.db(), d, dopo, [](qint32) {});
    EXPECT_TRUE(e.memorizzato()) << e.messaggio().toStdString();
    EXPECT_EQ(e.numero, 1);
}

// A type changed: the old number is released in the old series, the new one must be free in
// the new series.
TEST_F(DocumentiVariTest, CorrezioneCheCambiaSerie)
{
    Documento fattura = documento();
    ASSERT_TRUE(DocumentiVari::salvaNuovo(a.db(), fattura).memorizzato());
    Documento ddt = documento("DDT");
    ASSERT_TRUE(DocumentiVari::salvaNuovo(a.db(), ddt).memorizzato());
    const auto ids = DocumentiVari::elenco(a.db());
    // The invoice becomes a transport document with number 1: taken by the other one.
    Documento dopo = fattura;
    dopo.tipo = QStringLiteral("DDT");
    ASSERT_TRUE(DocumentiVari::cambiaSerie(fattura, dopo));
    {
        db::Transaction tx(a.db(), db::Database::TransactionMode::Immediate);
        // When the number is taken the write function must not be called, so a call is itself a
        // failure.
        const auto e = DocumentiVari::registraCorrezione(a.db(), fattura, dopo, [](qint32) {
            ADD_FAILURE() << "written although the number is taken";
        });
        EXPECT_EQ(e.stato, Progressivi::Esito::Stato::NumeroOccupato);
        tx.rollback();
    }
    // With number 2 it is free: stored, and invoice 1 can be issued again.
    dopo.numero = QStringLiteral("2");
    {
        db::Transaction tx(a.db(), db::Database::TransactionMode::Immediate);
        const auto e = DocumentiVari::registraCorrezione(a.db(), fattura, dopo, [&](qint32 n) {
            // Runs inside the transaction that checked the number, and uses the number passed in
            // rather than the text of the document. ids[0] is the invoice, the first saved of two
            // with the same date.
            a.db().execute(QStringLiteral("UPDATE \"DocVarie\" SET \"TipoDOC\" = 'DDT', "
                                          "\"NDOC\" = ? WHERE rowid = ?"),
                           {n, ids[0]});
        });
        ASSERT_TRUE(e.memorizzato()) << e.messaggio().toStdString();
        tx.commit();
    }
    // The invoice series is empty again once its one row became a DDT, so both the proposal and a
    // real save give 1.
    EXPECT_EQ(NumerazioneDocVarie::proponi(a.db(), QStringLiteral("FATTURA"), QStringLiteral("C3"),
                                           QStringLiteral("P12")),
              1);
    Documento nuova = documento();
    EXPECT_EQ(DocumentiVari::salvaNuovo(a.db(), nuova).numero, 1);
}

TEST_F(DocumentiVariTest, EliminaLiberaIlNumero)
{
    a.imposta(QStringLiteral("NumeratoreSeparatoDocVarie"), 0);
    Documento d = documento();
    qint64 rowid = 0;
    ASSERT_TRUE(DocumentiVari::salvaNuovo(a.db(), d, &rowid).memorizzato());
    DocumentiVari::elimina(a.db(), rowid);
    EXPECT_EQ(quanti(), 0);
    Documento di_nuovo = documento();
    const auto e = DocumentiVari::salvaNuovo(a.db(), di_nuovo);
    EXPECT_EQ(e.numero, 1);
    // An empty message means the requested number was given as asked, without a move.
    EXPECT_TRUE(e.messaggio().isEmpty());
}

TEST_F(DocumentiVariTest, RicercaPrendeIlPrimoConIlNumeroDiQualunqueTipo)
{
    Documento ddt = documento("DDT");
    // The DDT is saved second but dated first. Both have number 1, so the search that returns it
    // goes by date and not by order of saving.
    ddt.data = QStringLiteral("01/11/2016");
    Documento fattura = documento();
    ASSERT_TRUE(DocumentiVari::salvaNuovo(a.db(), fattura).memorizzato());
    qint64 primo = 0;
    ASSERT_TRUE(DocumentiVari::salvaNuovo(a.db(), ddt, &primo).memorizzato());
    EXPECT_EQ(DocumentiVari::primoConNumero(a.db(), 1), primo);
    EXPECT_FALSE(DocumentiVari::primoConNumero(a.db(), 9));
    // All three values must match: number 1 of type FATTURA exists, but is dated 20 November.
    EXPECT_EQ(DocumentiVari::trova(a.db(), 1, QDate(2016, 11, 1), QStringLiteral("DDT")), primo);
    EXPECT_FALSE(DocumentiVari::trova(a.db(), 1, QDate(2016, 11, 1), QStringLiteral("FATTURA")));
}

// --- the print fill ---

TEST_F(DocumentiVariTest, CompilaIlDocumentoDiStampa)
{
    a.imposta(QStringLiteral("Serie_FATTUREVARIE"), QStringLiteral("A"));
    Documento d = documento();
    d.numero = QStringLiteral("7");
    // A free line without quantity: the word in the VAT box is printed as written, although the
    // check before a save refuses it.
    d.righe[1] = {QString(), QStringLiteral("riga libera"), QString(), QStringLiteral("esente")};
    d.note = QStringLiteral("nota");
    QString motivo;
    const auto s = DocumentiVari::compila(a.db(), d, &motivo);
    ASSERT_TRUE(s) << motivo.toStdString();
    EXPECT_EQ(s->Mittente_Riga1, QStringLiteral("OLEARIA SRL"));
    EXPECT_EQ(s->Mittente_Riga3, QStringLiteral("70100 BARI BA"));
    EXPECT_EQ(s->Mittente_Riga4, QStringLiteral("999"));
    EXPECT_EQ(s->Mittente_Riga5, QStringLiteral("CF3"));
    EXPECT_EQ(s->Destinatario_Riga1, QStringLiteral("ROSSI A"));
    EXPECT_EQ(s->Destinatario_Riga5, QStringLiteral("01234567890"));
    EXPECT_EQ(s->NDOC + s->SERIEDOC, QStringLiteral("7/A"));
    EXPECT_EQ(s->DataDoc, QStringLiteral("20/11/2016"));
    EXPECT_EQ(s->Quantita[1], QStringLiteral("3"));
    EXPECT_EQ(s->PrezzoU[1], QStringLiteral("2,5"));
    EXPECT_EQ(s->DESCRIZIONE[2], QStringLiteral("riga libera"));
    EXPECT_EQ(s->Aliquota[2], QStringLiteral("esente"));
    EXPECT_EQ(s->Annotazioni, QStringLiteral("nota"));
    // Another family's series is empty: no "/".
    d.tipo = QStringLiteral("DDT");
    EXPECT_TRUE(DocumentiVari::compila(a.db(), d)->SERIEDOC.isEmpty());
    // A party that names no row cannot be laid out.
    d.destinatario = QStringLiteral("P99");
    // The failure returns an empty result, and the reason names which of the two parties could not
    // be found.
    EXPECT_FALSE(DocumentiVari::compila(a.db(), d, &motivo));
    EXPECT_TRUE(motivo.contains(QStringLiteral("destinatario")));
}

} // namespace
