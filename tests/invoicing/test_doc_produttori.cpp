// The producers' oil-sale invoices: number proposal and series, checks, store, totals rules,
// print record, deletion and the document list's query.
#include "DocProduttoriProva.h"

#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "invoicing/DocProduttori.h"

#include <gtest/gtest.h>
#include <optional>

using namespace DocProduttori;

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with its own `a` and
// no test sees the invoices another one stored.
class DocProduttoriTest : public ::testing::Test
{
protected:
    DocProduttoriProva a;

    // Builds an invoice that passes the checks, so a test changes only the value it is about.
    // Producer 5 and addressee 2 are fixed; number and date stay text, as a user would type them.
    Fattura nuova(const QString &numero, const QString &data = QStringLiteral("20/11/2024"))
    {
        Fattura f;
        f.codProduttore = 5;
        f.numero = numero;
        f.data = data;
        f.codDestinatario = 2;
        // In order: description, quantity, unit price and VAT rate, with a decimal comma. 100 ×
        // 8,5 gives 850 taxable, 4% of it is 34, and the total is 884; the store test relies on
        // these amounts.
        f.righe[0] = {"OLIO EXTRAVERGINE", "100", "8,5", "4"};
        // Row 1 keeps its default values while this one holds explicit empty strings, so both
        // forms of an empty row go through the store.
        f.righe[2] = {"", "", "", ""};
        f.note = "CONSEGNA FRANCO FRANTOIO";
        return f;
    }
};

// The proposal is the numbering's, over the producer's own series: the highest number he
// holds plus one, whatever the dates say (a latest-dated 7 under an older 12 proposes 13, the
// free number, not the 8 the save would have to move away from).
TEST_F(DocProduttoriTest, PropostaDallaNumerazioneDelSoloMittente)
{
    EXPECT_EQ(PropostaNumero(a.db(), 5), 1);
    a.fattura(5, 12, "2024-10-01");
    a.fattura(5, 7, "2024-11-02");
    a.fattura(6, 40, "2024-11-15");
    EXPECT_EQ(PropostaNumero(a.db(), 5), 13);
    EXPECT_EQ(PropostaNumero(a.db(), 6), 41);
    // A producer with no invoices, even one whose code appears nowhere else in this test, starts
    // at 1 and raises no error.
    EXPECT_EQ(PropostaNumero(a.db(), 99), 1);
    // It reads no season: a producer's series runs over all dates.
    a.db().execute("UPDATE Parametri SET CampagnaOlearia = '0000/0001'");
    EXPECT_EQ(PropostaNumero(a.db(), 5), 13);
    // The highest number a series holds is 2147483647: one below it the proposal still works, but
    // once that number is taken there is no next one and the call throws instead of overflowing.
    a.fattura(6, 2147483646, "2024-11-16");
    EXPECT_EQ(PropostaNumero(a.db(), 6), 2147483647);
    a.fattura(6, 2147483647, "2024-11-17");
    EXPECT_THROW(PropostaNumero(a.db(), 6), AzioneRifiutata);
}

// Two lines whose amounts add up to 10,004 with VAT 1,004: the entry window rounds the sum
// (11,01), the archive adds the rounded totals (11,00).
TEST_F(DocProduttoriTest, RegoleDeiTotali)
{
    RigheFattura r;
    r[0] = {"OLIO", "1", "10", "10"};
    // At a rate of 100% this line adds 0,004 to the taxable amount and 0,004 to the VAT. The exact
    // sum is 10,004 + 1,004 = 11,008, which rounds to 11,01, while adding the already rounded
    // 10,00 and 1,00 gives 11,00.
    r[1] = {"OLIO", "1", "0,004", "100"};
    const Totali e = TotaliFattura(r);
    EXPECT_EQ(Importo(e.imponibile), "10,00");
    EXPECT_EQ(Importo(e.iva), "1,00");
    EXPECT_EQ(Importo(e.totale), "11,01");
    const Totali ar = TotaliArchivio(r);
    EXPECT_EQ(Importo(ar.imponibile), "10,00");
    EXPECT_EQ(Importo(ar.iva), "1,00");
    EXPECT_EQ(Importo(ar.totale), "11,00");

    // Empty or non-numeric values count 0; the rate is rounded to two decimals first;
    // thousands are grouped.
    RigheFattura s;
    // The dot groups thousands, so the quantity is 1000 and the taxable amount 10.000. With the
    // rate taken as 10,00 the VAT is 1.000,00; at the full 10,004 it would be 1.000,40.
    s[0] = {"OLIO", "1.000", "10", "10,004"};
    s[1] = {"", "", "5", "4"};
    // The totals count text as 0 without complaint; refusing it is the job of Controllo, as the
    // QuantitaTesto case shows.
    s[2] = {"", "dieci", "5", "4"};
    const Totali t = TotaliFattura(s);
    EXPECT_EQ(Importo(t.imponibile), "10.000,00");
    EXPECT_EQ(Importo(t.iva), "1.000,00");
    EXPECT_EQ(Importo(t.totale), "11.000,00");
}

// One input for Controllo with the outcome expected of it. The quantity and rate go into the
// invoice's second row; the other values belong to the invoice itself.
struct CasoControllo
{
    // Becomes the suffix of the GoogleTest test name, so it must be unique and hold no spaces or
    // punctuation.
    const char *nome;
    std::optional<qint64> destinatario;
    QString numero;
    QString data;
    QString quantita;
    QString aliquota;
    QString messaggio; // empty: passes
    // The field the check names along with its message. Row fields carry a zero-based index, so
    // QUANTITA1 is the quantity of the second row.
    QString campo;
};

class ControlloFattura : public DocProduttoriTest,
                         public ::testing::WithParamInterface<CasoControllo>
{
};

// The first row stays valid in every case, so a refusal comes from the values the case supplies.
TEST_P(ControlloFattura, PrimoControlloCheFallisce)
{
    const CasoControllo &c = GetParam();
    Fattura f = nuova(c.numero, c.data);
    f.codDestinatario = c.destinatario;
    f.righe[1] = {"OLIO", c.quantita, "3", c.aliquota};
    const auto r = Controllo(a.db(), f);
    if (c.messaggio.isEmpty()) {
        // The streamed text is evaluated only if the expectation fails, which is when `r` holds a
        // value, so the dereference is sound here.
        EXPECT_FALSE(r.has_value()) << r->messaggio.toStdString();
        return;
    }
    // ASSERT leaves the test when there is no result, before the lines below dereference it.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->messaggio, c.messaggio);
    EXPECT_EQ(r->campo, c.campo);
}

const QString Destinatario = QStringLiteral("Selezionare destinatario fattura");
const QString NumeroErrato =
    QStringLiteral("Il numero della fattura deve essere un numero intero maggiore di 0.");

// Empty quantities and rates pass; text in either does not. An empty date arrives as the entry
// mask, and 31/02 has the right form but is no real date. In TotaleNonFinito, 308 nines are about
// 1e308, which a double still holds, but multiplied by the price of 3 they exceed its maximum of
// about 1.8e308. That refusal names QUANTITA0, although the huge value sits in the second row.
INSTANTIATE_TEST_SUITE_P(
    DocProduttori, ControlloFattura,
    ::testing::Values(
        CasoControllo{"Valida", 2, "3", "20/11/2024", "10", "", {}, {}},
        CasoControllo{"RigheVuote", 2, "3", "20/11/2024", "", "", {}, {}},
        CasoControllo{"NessunDestinatario", std::nullopt, "3", "20/11/2024", "10", "4",
                      Destinatario, "Destinatario"},
        CasoControllo{"DestinatarioInesistente", 99, "3", "20/11/2024", "10", "4", Destinatario,
                      "Destinatario"},
        CasoControllo{"NumeroZero", 2, "0", "20/11/2024", "10", "4", NumeroErrato, "NDOC"},
        CasoControllo{"NumeroDecimale", 2, "3,5", "20/11/2024", "10", "4", NumeroErrato, "NDOC"},
        CasoControllo{"NumeroTesto", 2, "tre", "20/11/2024", "10", "4", NumeroErrato, "NDOC"},
        CasoControllo{"DataInesistente", 2, "3", "31/02/2024", "10", "4", "Data non valida",
                      "DataDoc"},
        CasoControllo{"DataVuota", 2, "3", "__/__/____", "10", "4", "Data non valida", "DataDoc"},
        CasoControllo{"QuantitaTesto", 2, "3", "20/11/2024", "dieci", "4",
                      "Valore non numerico: dieci", "QUANTITA1"},
        CasoControllo{"AliquotaTesto", 2, "3", "20/11/2024", "10", "x", "Valore non numerico: x",
                      "IVA1"},
        CasoControllo{"NumeroOltreIlLimite", 2, "99999999999", "20/11/2024", "10", "4",
                      "Il numero 99999999999 supera il limite di 2147483647 dei numeri dei "
                      "documenti: indicare un numero da 1 a 2147483647.",
                      "NDOC"},
        CasoControllo{"TotaleNonFinito", 2, "3", "20/11/2024", QString(308, QLatin1Char('9')),
                      "4", MessaggioImportiFuoriMisura, "QUANTITA0"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// A name made only of spaces counts as missing, so the invoice is refused with the same message as
// when no addressee is chosen.
TEST(DocProduttoriSenzaNome, DestinatarioSenzaRagioneSociale)
{
    DocProduttoriProva a;
    a.db().execute("UPDATE \"Clienti Esterni\" SET RagioneS = '   ' WHERE Codice = 3");
    Fattura f;
    f.codProduttore = 5;
    f.numero = "1";
    f.data = "20/11/2024";
    f.codDestinatario = 3;
    const auto r = Controllo(a.db(), f);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->messaggio, Destinatario);
}

TEST_F(DocProduttoriTest, MemorizzaScriveLaFatturaComeDigitata)
{
    // The last argument is the number that was proposed, which may differ from the one in the
    // invoice when the user typed another.
    const EsitoMemorizza e = Memorizza(a.db(), nuova("1"), 1);
    ASSERT_TRUE(e.ok) << e.messaggio.toStdString();
    EXPECT_EQ(e.numero, 1);
    EXPECT_TRUE(e.messaggio.isEmpty());
    EXPECT_EQ(a.campo(e.riga, "NDOC").toInt(), 1);
    EXPECT_EQ(a.campo(e.riga, "DataDoc").toString().left(10), "2024-11-20");
    EXPECT_EQ(a.campo(e.riga, "TipoDOC").toString(), "FATTURA");
    EXPECT_EQ(a.campo(e.riga, "CodMittente").toString(), "5");
    EXPECT_EQ(a.campo(e.riga, "CodDestinatario").toString(), "2");
    EXPECT_DOUBLE_EQ(a.campo(e.riga, "PREZZOU0").toDouble(), 8.5);
    // Empty cells are stored as NULL, not as 0 or an empty string, whether the row was left at its
    // defaults (row 1) or filled with empty strings (row 2).
    EXPECT_TRUE(a.campo(e.riga, "QUANTITA1").isNull());
    EXPECT_TRUE(a.campo(e.riga, "DESCRIZIONE2").isNull());
    EXPECT_DOUBLE_EQ(a.campo(e.riga, "TotImponibile").toDouble(), 850);
    EXPECT_DOUBLE_EQ(a.campo(e.riga, "TotIva").toDouble(), 34);
    EXPECT_DOUBLE_EQ(a.campo(e.riga, "TotFattura").toDouble(), 884);
    EXPECT_EQ(a.campo(e.riga, "Note").toString(), "CONSEGNA FRANCO FRANTOIO");
}

// One series per producer over all dates: a number of another year clashes, another
// producer's does not. The invoice is not printed yet, so a number found taken, the proposal
// or one the user typed, moves to the next free number and says so.
TEST_F(DocProduttoriTest, NumerazionePerMittenteSuTutteLeDate)
{
    a.fattura(5, 8, "2023-12-20");
    a.fattura(6, 9, "2024-11-01");

    // The 8 dated 2023 blocks this one, and the move lands on 9 because the 9 already stored
    // belongs to producer 6.
    const EsitoMemorizza spostata = Memorizza(a.db(), nuova("8"), 8);
    ASSERT_TRUE(spostata.ok);
    EXPECT_EQ(spostata.numero, 9);
    EXPECT_TRUE(spostata.messaggio.contains("Il numero 8 è già usato"))
        << spostata.messaggio.toStdString();
    EXPECT_TRUE(spostata.messaggio.contains("numero 9"));
    EXPECT_EQ(a.campo(spostata.riga, "NDOC").toInt(), 9);

    const int prima = a.conteggio();
    // Here the user typed 8 over a proposal of 10. Producer 5 now holds 8 and 9, so the invoice
    // gets 10.
    const EsitoMemorizza digitata = Memorizza(a.db(), nuova("8"), 10);
    ASSERT_TRUE(digitata.ok) << digitata.messaggio.toStdString();
    EXPECT_EQ(digitata.numero, 10);
    EXPECT_TRUE(digitata.messaggio.contains("Il numero 8")) << digitata.messaggio.toStdString();
    EXPECT_EQ(a.campo(digitata.riga, "NDOC").toInt(), 10);
    // Exactly one row more: the move inserts a new invoice and does not overwrite the one holding
    // 8.
    EXPECT_EQ(a.conteggio(), prima + 1);

    // Producer 6 holds 9 but not 10, which producer 5 holds.
    Fattura altro = nuova("9");
    altro.codProduttore = 6;
    const EsitoMemorizza diAltri = Memorizza(a.db(), altro, 10);
    ASSERT_TRUE(diAltri.ok) << diAltri.messaggio.toStdString();
    EXPECT_EQ(diAltri.numero, 10);
}

// The producer's invoices follow the order of their dates: one dated before his latest is
// refused, naming that date.
TEST_F(DocProduttoriTest, DataAnterioreAllUltimaFatturaRifiutata)
{
    a.fattura(5, 1, "2024-11-25");
    const EsitoMemorizza e = Memorizza(a.db(), nuova("2", "20/11/2024"), 2);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.messaggio.contains("25/11/2024")) << e.messaggio.toStdString();
    EXPECT_EQ(a.conteggio(), 1);
    // The limit is inclusive: the same date as the latest invoice is accepted.
    EXPECT_TRUE(Memorizza(a.db(), nuova("2", "25/11/2024"), 2).ok);
}

// Memorizza applies the rules of Controllo itself, so a caller that skips the check gets the same
// message and no row is written.
TEST_F(DocProduttoriTest, MemorizzaRifiutaCioCheIlControlloRifiuta)
{
    Fattura f = nuova("1");
    f.codDestinatario.reset();
    const EsitoMemorizza e = Memorizza(a.db(), f, 1);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, Destinatario);
    EXPECT_EQ(a.conteggio(), 0);
}

TEST_F(DocProduttoriTest, EliminaLiberaIlNumero)
{
    const qint64 tenuta = a.fattura(5, 1, "2024-11-02");
    const EsitoMemorizza e = Memorizza(a.db(), nuova("2"), 2);
    ASSERT_TRUE(e.ok);
    EXPECT_TRUE(Elimina(a.db(), e.riga));
    // A second deletion of the same row finds nothing and returns false, leaving the other invoice
    // alone.
    EXPECT_FALSE(Elimina(a.db(), e.riga));
    EXPECT_EQ(a.conteggio(), 1);
    EXPECT_EQ(a.campo(tenuta, "NDOC").toInt(), 1);
    // The typed 2 is kept although the proposal passed in is 3, because the deletion made it free
    // again.
    const EsitoMemorizza ancora = Memorizza(a.db(), nuova("2"), 3);
    EXPECT_TRUE(ancora.ok) << ancora.messaggio.toStdString();
    EXPECT_EQ(ancora.numero, 2);
}

// Invoice rows count from 0 but the print record's arrays count from 1, so r[0] prints as
// DESCRIZIONE[1] and r[2] as Quantita[3]. Values pass through as typed: "8,50" keeps its final
// zero.
TEST_F(DocProduttoriTest, DocumentoDiStampaMittenteEDestinatario)
{
    RigheFattura r;
    r[0] = {"OLIO EVO", "100", "8,50", "4"};
    r[2] = {"LATTINE", "2", "3", "22"};
    const DocumentoStampa d = Documento(a.db(), 5, 2, "7", "20/11/2024", r, "NOTA");
    EXPECT_EQ(d.Mittente_Riga1, "ROSSI MARIO");
    EXPECT_EQ(d.Mittente_Riga2, "VIA ROMA 1");
    EXPECT_EQ(d.Mittente_Riga3, "06034 FOLIGNO PG");
    EXPECT_EQ(d.Mittente_Riga4, "01234567890");
    EXPECT_EQ(d.Mittente_Riga5, "CF123");
    EXPECT_EQ(d.Header1, "BIO-77");
    EXPECT_EQ(d.Header2, "ICEA");
    EXPECT_EQ(d.Destinatario_Riga1, "BETA SRL");
    EXPECT_EQ(d.Destinatario_Riga3, "00100 ROMA RM");
    // The addressee's fiscal code comes before the VAT number.
    EXPECT_EQ(d.Destinatario_Riga4, "CFBETA");
    EXPECT_EQ(d.Destinatario_Riga5, "22222222222");
    EXPECT_EQ(d.NDOC, "7");
    EXPECT_EQ(d.DataDoc, "20/11/2024");
    EXPECT_EQ(d.Annotazioni, "NOTA");
    EXPECT_EQ(d.DESCRIZIONE[1], "OLIO EVO");
    EXPECT_EQ(d.PrezzoU[1], "8,50");
    EXPECT_EQ(d.Quantita[3], "2");
    EXPECT_EQ(d.Aliquota[3], "22");
    EXPECT_TRUE(d.DESCRIZIONE[2].isEmpty());

    // Codes that match no producer or addressee leave the heading lines empty instead of failing.
    const DocumentoStampa senza = Documento(a.db(), 99, 99, "1", "20/11/2024", r, "");
    EXPECT_TRUE(senza.Mittente_Riga1.isEmpty());
    EXPECT_TRUE(senza.Destinatario_Riga1.isEmpty());
}

// The list reads empty quantities without writing them: an empty first quantity leaves the
// row's total empty, empty second and third count 0.
TEST_F(DocProduttoriTest, ListaNonScriveNulla)
{
    a.fattura(5, 1, "2024-11-02", 1, 100, 5, 4, 520);
    // The null QVariant stores an empty first quantity, the case that must leave the row's total
    // empty.
    a.fattura(5, 2, "2024-11-03", 2, QVariant(), 5, 4, 0);
    a.fattura(6, 1, "2024-11-03", 2, 1000, 5, 4, 5200);
    a.db().execute(
        "UPDATE MovScProduttori SET QUANTITA1 = 20 WHERE NDOC = 1 AND CodMittente = '5'");
    const Lista l = ListaDocumenti(a.db(), 5);
    // The update filled QUANTITA1 in one of the three invoices. The other two must still be NULL
    // after the list is built, which shows that nothing was written.
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM MovScProduttori WHERE QUANTITA1 IS NULL").toInt(),
              2);

    db::Statement s = a.db().query(l.sql, l.valori);
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(0).toInt(), 1);
    EXPECT_EQ(s.value(2).toString(), "ALFA OLI");
    // 100 from the first quantity plus 20 from the second; the empty third adds 0.
    EXPECT_DOUBLE_EQ(s.value(3).toDouble(), 120);
    ASSERT_TRUE(s.next());
    EXPECT_TRUE(s.value(3).isNull());
    // Producer 6's invoice must not appear in the list of producer 5.
    EXPECT_FALSE(s.next());

    EXPECT_EQ(l.piedi[0], "Tot Doc :");
    EXPECT_EQ(l.piedi[1], "2");
    // The footer adds up both rows, the empty total counting as nothing. The 20 set directly in
    // QUANTITA1 raises the quantity to 120 but not the amounts, which remain 100 × 5 = 500, 4% VAT
    // of 20 and 520 in all.
    EXPECT_EQ(l.piedi[3], "120");
    EXPECT_EQ(l.piedi[4], "500,00");
    EXPECT_EQ(l.piedi[5], "20,00");
    EXPECT_EQ(l.piedi[6], "520,00");
}

} // namespace
