// The archive of the fiscal receipts: totals, declarations, the pre-printed form, deletion and
// corrections.
#include "ArchivioRicevute.h"

#include "invoicing/ArchivioRicevuteFiscali.h"

#include <gtest/gtest.h>

using namespace ArchivioRicevuteFiscali;

namespace {

// Tests the receipt archive from the totals of typed lines up to deletion and correction of stored
// receipts. Totals and the printed document are computed from a receipt in memory, the latter also
// reading the producer from the archive. Deletion and correction work on rows the fixture inserts,
// and the tests read receipts and lot stamps back to see what was written or left alone.
TEST(TotaliRicevuta, EsempiDellArchivio)
{
    Righe r;
    // Fields are description, quantity, price and VAT rate, as text with a decimal comma: 1000 x
    // 0.0825 = 82.50, and 20 % of it is 16.50.
    r[0] = {"OLIVE", "1000", "0,0825", "20"};
    Totali t = CalcolaTotali(r);
    EXPECT_EQ(t.imponibile, QStringLiteral("82,50"));
    EXPECT_EQ(t.iva, QStringLiteral("16,50"));
    EXPECT_EQ(t.totale, QStringLiteral("99,00"));

    // The total is rounded from the unrounded sum: 10,024 + 0,004 gives 10,03.
    r = {};
    r[0] = {"A", "1", "10,004", "0"};
    r[1] = {"B", "1", "0,02", "20"};
    t = CalcolaTotali(r);
    // Adding the two rounded figures would give 10,02 instead: the sum before rounding is 10.028.
    EXPECT_EQ(t.imponibile, QStringLiteral("10,02"));
    EXPECT_EQ(t.iva, QStringLiteral("0,00"));
    EXPECT_EQ(t.totale, QStringLiteral("10,03"));

    r = {};
    // The tie 0.125 comes out as 0,12, not 0,13, and an empty rate does not prevent the
    // calculation.
    r[0] = {"A", "1", "0,125", ""};
    EXPECT_EQ(CalcolaTotali(r).imponibile, QStringLiteral("0,12"));
    EXPECT_EQ(CalcolaTotali(Righe{}).totale, QStringLiteral("0,00"));
}

// Receipt 10, number 1, belongs to producer 1 and covers two lots; receipt 11, number 2, belongs
// to producer 2 and covers one. The three producers differ in their flags: plain, self-invoicing,
// and both occasional and self-invoicing.
class ArchivioRicevuteProva : public ::testing::Test
{
protected:
    ArchivioRicevuteProva()
    {
        a.produttore(1, "ROSSI", true);
        a.produttore(2, "BIANCHI", true, false, "SI");
        a.produttore(3, "VERDI", true, true, "SI");
        a.db().execute("INSERT INTO RicevuteFiscali (ID, NRicevuta, Data, CodProduttore) VALUES "
                       "(10, 1, '2024-11-05', 1), (11, 2, '2024-11-06', 2)");
        l1 = a.lotto(1, "2024-11-01", "MOLITO", "DENARO", 0, 100, 0, 0, "SI", 10);
        l2 = a.lotto(1, "2024-11-02", "MOLITO", "DENARO", 0, 100, 0, 0, "SI", 10);
        l3 = a.lotto(2, "2024-11-02", "MOLITO", "DENARO", 0, 100, 0, 0, "SI", 11);
    }
    ArchivioRicevute a;
    qint64 l1 = 0, l2 = 0, l3 = 0;
};

TEST_F(ArchivioRicevuteProva, DichiarazionePerTipo)
{
    EXPECT_EQ(TipoProduttore(a.db(), 1), 1);
    EXPECT_EQ(TipoProduttore(a.db(), 2), 2);
    // Producer 3 has both flags, so being occasional prevails over self-invoicing.
    EXPECT_EQ(TipoProduttore(a.db(), 3), 3);
    // An unknown producer is treated as the ordinary kind.
    EXPECT_EQ(TipoProduttore(a.db(), 99), 1);

    // The receipt is never stored; only its producer changes between the three documents below, so
    // the differences come from the kind.
    Ricevuta r;
    r.numero = "7";
    r.data = QDate(2024, 11, 5);
    r.codProduttore = 3;
    r.righe[0] = {"OLIVE", "100", "0,12", "0"};
    const DocumentoStampa occ = CompilaDocumento(a.db(), r);
    EXPECT_EQ(occ.DESCRIZIONE[1], QStringLiteral("OLIVE"));
    EXPECT_EQ(occ.DESCRIZIONE[6], QStringLiteral("Il sottoscritto in qualita' di "));
    EXPECT_EQ(occ.DESCRIZIONE[10], QStringLiteral("olio e/o sansa sopra riportare,"));
    EXPECT_EQ(occ.DESCRIZIONE[16], QStringLiteral("            FIRMA"));
    EXPECT_EQ(occ.DESCRIZIONE[18], QString(30, '-'));
    EXPECT_EQ(occ.DESCRIZIONE[20], QStringLiteral("campo IVA ai sensi dell'Art.2"));
    EXPECT_EQ(occ.NDOC, QStringLiteral("7"));
    EXPECT_EQ(occ.DataDoc, QStringLiteral("05/11/2024"));

    r.codProduttore = 2;
    const DocumentoStampa auto_ = CompilaDocumento(a.db(), r);
    // The self-invoicing text starts lower than the occasional one, so index 6 has to stay empty.
    EXPECT_TRUE(auto_.DESCRIZIONE[6].isEmpty());
    EXPECT_EQ(auto_.DESCRIZIONE[10], QStringLiteral("Acquisto   effettuato   presso "));
    EXPECT_EQ(auto_.DESCRIZIONE[19], QString(31, '-'));

    r.codProduttore = 1;
    const DocumentoStampa ord = CompilaDocumento(a.db(), r);
    // An ordinary producer gets no declaration: the whole stretch is checked, and the index is
    // printed on failure.
    for (int i = 5; i <= 20; ++i)
        EXPECT_TRUE(ord.DESCRIZIONE[size_t(i)].isEmpty()) << i;
    // Code, surname and first name; ANNA is what the archive helper gives every producer.
    EXPECT_EQ(ord.Destinatario_Riga1, QStringLiteral("1 ROSSI ANNA"));
}

struct CasoPrestampato
{
    const char *nome;
    QString contenuto;
    bool prestampato;
};

class SceltaModulo : public ::testing::TestWithParam<CasoPrestampato>
{
};

TEST_P(SceltaModulo, SoloLaSezioneDelDocumentoEsatta)
{
    // The archive object comes first because it writes the printer file that the function then
    // reads.
    ArchivioRicevute a;
    a.scrivi("Stampanti.ini", GetParam().contenuto.toUtf8());
    EXPECT_EQ(Prestampato(), GetParam().prestampato);
}

// Both section and value must match exactly: the bare category section is not enough, and the
// value in lower case is refused. With empty content the answer is false.
INSTANTIATE_TEST_SUITE_P(
    Prestampato, SceltaModulo,
    ::testing::Values(
        CasoPrestampato{"SezioneDocumento", "[CAT0:RICEVUTE_FISCALI]\r\nTIPOSTAMPA=PRESTAMPATO\r\n",
                        true},
        CasoPrestampato{"SoloCategoria", "[CAT0]\r\nTIPOSTAMPA=PRESTAMPATO\r\n", false},
        CasoPrestampato{"Minuscolo", "[CAT0:RICEVUTE_FISCALI]\r\nTIPOSTAMPA=prestampato\r\n",
                        false},
        CasoPrestampato{"Testo", "[CAT0:RICEVUTE_FISCALI]\r\nTIPOSTAMPA=TESTO\r\n", false},
        CasoPrestampato{"NessunFile", "", false}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(ArchivioRicevuteProva, EliminaLiberaEsattamenteISuoiLotti)
{
    EXPECT_TRUE(Elimina(a.db(), 10));
    EXPECT_EQ(a.idRicevuta(l1).toInt(), 0);
    EXPECT_EQ(a.idRicevuta(l2).toInt(), 0);
    // The lot of the other receipt keeps its stamp, so the release goes by receipt.
    EXPECT_EQ(a.idRicevuta(l3).toInt(), 11);
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM RicevuteFiscali").toInt(), 1);
    // The receipt is already gone, and a second deletion reports that with false rather than an
    // exception.
    EXPECT_FALSE(Elimina(a.db(), 10));
}

// A failure while freeing the lots leaves the receipt and every stamp as they were: the three
// writes of a deletion are one transaction.
TEST_F(ArchivioRicevuteProva, EliminaFallitaNonToccaNulla)
{
    // The trigger fires only when a stamp is set to 0, the value deletion writes to free a lot. If
    // deletion wrote NULL instead, nothing would fail and this test would lose its point.
    a.db().execute("CREATE TRIGGER blocca BEFORE UPDATE OF IDRicevutaFiscale ON Movimenti"
                   " WHEN NEW.IDRicevutaFiscale = 0 BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    EXPECT_ANY_THROW(Elimina(a.db(), 10));
    EXPECT_FALSE(a.db().inTransaction());
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM RicevuteFiscali WHERE ID = 10").toInt(), 1);
    EXPECT_EQ(a.idRicevuta(l1).toInt(), 10);
    EXPECT_EQ(a.idRicevuta(l2).toInt(), 10);
}

// One correction object is reused and changed step by step, so the order matters: each fault is
// put right before the next is tried, leaving a single reason for each refusal.
TEST_F(ArchivioRicevuteProva, CorrezioniRifiutateNonScrivonoNulla)
{
    Correzione c;
    c.id = 10;
    c.numero = "2";
    c.data = "05/11/2024";
    // Number 2 is held by receipt 11, and the message names it.
    EXPECT_TRUE(Correggi(a.db(), c).contains("2"));
    c.numero = "0";
    EXPECT_FALSE(Correggi(a.db(), c).isEmpty());
    c.numero = "3,5";
    EXPECT_FALSE(Correggi(a.db(), c).isEmpty());
    c.numero = "3";
    c.data = "31/02/2024";
    EXPECT_EQ(Correggi(a.db(), c), QStringLiteral("Data non valida"));
    c.data = "05/11/2024";
    c.righe[0] = {"OLIVE", "dieci", "", ""};
    EXPECT_FALSE(Correggi(a.db(), c).isEmpty());
    // After five refusals the receipt still has its original number.
    EXPECT_EQ(a.db().scalar("SELECT NRicevuta FROM RicevuteFiscali WHERE ID = 10").toInt(), 1);

    c.righe[0] = {"OLIVE", "100", "0,12", "4"};
    // Receipt 1 moved past 2 leaves 1 without a document: written only once agreed to.
    EXPECT_EQ(Correggi(a.db(), c),
              QStringLiteral("Correggendo il numero 1 in 3 il numero 1 resta senza documento: la "
                             "correzione non è stata salvata."));
    EXPECT_EQ(a.db().scalar("SELECT NRicevuta FROM RicevuteFiscali WHERE ID = 10").toInt(), 1);
    // The agreed gap runs from 1 to 1, the single number left empty by the move to 3.
    c.vuotoAmmesso = Progressivi::NumeriVuoti{{1, 1}};
    EXPECT_EQ(Correggi(a.db(), c), QString());
    EXPECT_EQ(a.db().scalar("SELECT NRicevuta FROM RicevuteFiscali WHERE ID = 10").toInt(), 3);
    // The new number is also registered, exactly once.
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM NumeriDocumento WHERE Numero = 3").toInt(), 1);
    EXPECT_DOUBLE_EQ(a.db().scalar("SELECT Prezzo1 FROM RicevuteFiscali WHERE ID = 10").toDouble(),
                     0.12);
    // A correction changes the receipt, not the link of its lots.
    EXPECT_EQ(a.idRicevuta(l1).toInt(), 10);
}

} // namespace
