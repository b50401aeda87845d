// The document totals realignment: the totals the documents are printed with, exported
// documents left alone and listed, nothing to do the second time.
#include "ProgrammaProva.h"

#include "foundation/db/Database.h"
#include "pomace/CessioneSansa.h"
#include "shell/AllineaTotali.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

class Allineamento : public ::testing::Test
{
protected:
    void SetUp() override
    {
        p.installaArchivi();
        db = db::Database::open(p.cartella.cartellaArchivi() + "TORCHIVAR.tvr");
    }

    QVariantList totali(const QString &tabella, const QString &chiave, int valore)
    {
        db::Statement st =
            db->query(QStringLiteral("SELECT TotImponibile, TotIVA, TotDoc FROM %1 WHERE %2 = ?")
                          .arg(tabella, chiave),
                      {valore});
        return st.next() ? st.row() : QVariantList{};
    }

    ProgrammaProva p;
    db::DatabasePtr db;
};

TEST_F(Allineamento, TotaliComeInStampaAPienaPrecisione)
{
    // Unit prices with four decimals: cut to two before multiplying they would give 155 + 31.
    db->execute("INSERT INTO FattureMolitura (ID, NFattura, Data, Quantita1, PrezzoU1, Aliquota1, "
                "Quantita2, PrezzoU2, Aliquota2, TotImponibile, TotIVA, TotDoc) "
                "VALUES (1, 1, ?, 1250, 0.1234, 20, 1, 5, 20, 155, 31, 186)",
                {QDate(2016, 1, 10)});
    // Rates as text, two rates and an empty row.
    db->execute("INSERT INTO DocAcquistoOlive (NDoc, DATADOC, TipoDoc, QUANTITA, PREZZOU, IVA, "
                "QUANTITA2, PREZZOU2, IVA2) VALUES (4, ?, 'AUTOFATTURA', 333.333, 0.45, '4', "
                "3, 2.5, '10')",
                {QDate(2016, 2, 1)});
    // Nothing in any row and no totals at all.
    db->execute("INSERT INTO DocCessioneSansa (NDOC, DATADOC, TIPODOC) VALUES (9, ?, 'FATTURA')",
                {QDate(2016, 3, 1)});

    const auto esito = AllineaTotali::Allinea(*db);
    EXPECT_EQ(esito.aggiornati, 3);
    ASSERT_EQ(esito.documenti.size(), 3u);

    // 1250 x 0,1234 = 154,25; + 5 = 159,25; VAT 20% 31,85.
    EXPECT_EQ(totali("FattureMolitura", "NFattura", 1), (QVariantList{159.25, 31.85, 191.1}));
    // 333,333 x 0,45 = 149,99985, 150,00 at 4%; 3 x 2,5 = 7,50 at 10%.
    EXPECT_EQ(totali("DocAcquistoOlive", "NDoc", 4), (QVariantList{157.5, 6.75, 164.25}));
    EXPECT_EQ(totali("DocCessioneSansa", "NDOC", 9), (QVariantList{0.0, 0.0, 0.0}));

    EXPECT_EQ(AllineaTotali::Descrizione(esito.documenti[0]),
              "FattureMolitura n. 1 del 10/01/2016: imponibile 155,00 -> 159,25, IVA 31,00 -> "
              "31,85, totale 186,00 -> 191,10");

    // The second run finds every document in line.
    const auto seconda = AllineaTotali::Allinea(*db);
    EXPECT_EQ(seconda.aggiornati, 0);
    EXPECT_TRUE(seconda.documenti.empty());
}

TEST_F(Allineamento, DocumentoEsportatoLasciatoEdElencato)
{
    db->execute("INSERT INTO DocCessioneSansa (NDOC, DATADOC, TIPODOC, Quantita, PrezzoU, IVA, "
                "TotImponibile, TotIVA, TotDoc, Flag_Export) VALUES (3, ?, 'AUTOFATTURA', 100, "
                "0.555, 10, 55, 5.5, 60.5, 1)",
                {QDate(2016, 1, 20)});
    db->execute("INSERT INTO DocCessioneSansa (NDOC, DATADOC, TIPODOC, Quantita, PrezzoU, IVA, "
                "TotImponibile, TotIVA, TotDoc, Flag_Export) VALUES (4, ?, 'AUTOFATTURA', 100, "
                "0.5, 10, 50, 5, 55, 1)",
                {QDate(2016, 1, 21)});

    for (int giro = 0; giro < 2; ++giro) {
        const auto esito = AllineaTotali::Allinea(*db);
        EXPECT_EQ(esito.aggiornati, 0);
        // The one in line is not listed; the other is, each time, and keeps its totals.
        ASSERT_EQ(esito.documenti.size(), 1u);
        const auto &d = esito.documenti[0];
        EXPECT_TRUE(d.esportato);
        EXPECT_EQ(d.numero, 3);
        EXPECT_EQ(d.nuovi, (AllineaTotali::Totali{55.5, 5.55, 61.05}));
        EXPECT_TRUE(
            AllineaTotali::Descrizione(d).endsWith("(esportato in contabilità: non modificato)"));
        EXPECT_EQ(totali("DocCessioneSansa", "NDOC", 3), (QVariantList{55.0, 5.5, 60.5}));
    }
}

// Each kind is realigned by the rule of its print: with the season's "Iva Inclusa" of the pomace
// and oil prices set, the self-invoices of DocCessioneSansa divide each row by 1 + its rate / 100
// and total what was charged; the receipts are printed so whatever the setting; the producers'
// own invoices and the olive purchase documents stay net of VAT.
TEST_F(Allineamento, DocumentiAPrezziIvaInclusaComeInStampa)
{
    // 100 kg at 1,22 with rate 22 and 100 kg at 1,10 with rate 10, in every document.
    const QString righe = QStringLiteral("100, 1.22, 22, 100, 1.10, 10");
    for (const auto &[n, tipo] : {std::pair{1, "AUTOFATTURA"}, std::pair{2, "FATTURA"}})
        db->execute(QStringLiteral("INSERT INTO DocCessioneSansa (NDOC, DATADOC, TIPODOC, "
                                   "Quantita, PrezzoU, IVA, Quantita2, PrezzoU2, IVA2) VALUES "
                                   "(?, ?, ?, %1)")
                        .arg(righe),
                    {n, QDate(2016, 1, 10), QString::fromLatin1(tipo)});
    // A receipt at a compensation rate with decimals: 105,50 charged.
    db->execute("INSERT INTO DocCessioneSansa (NDOC, DATADOC, TIPODOC, Quantita, PrezzoU, IVA) "
                "VALUES (3, ?, 'RICEVUTA', 1, 105.5, '5,5')",
                {QDate(2016, 1, 11)});
    db->execute(QStringLiteral("INSERT INTO DocAcquistoOlive (NDoc, DATADOC, TipoDoc, QUANTITA, "
                               "PREZZOU, IVA, QUANTITA2, PREZZOU2, IVA2) VALUES (4, ?, "
                               "'AUTOFATTURA', %1)")
                    .arg(righe),
                {QDate(2016, 1, 12)});

    const QVariantList netti{232.0, 37.84, 269.84};
    const struct
    {
        const char *nome;
        QVariant ivaInclusa;
        QVariantList autofattura, fattura, ricevuta, acquisto;
    } casi[] = {
        {"IvaInclusa", 1, {200.0, 32.0, 232.0}, netti, {100.0, 5.5, 105.5}, netti},
        // The setting cleared: every document but the receipt is net of VAT again.
        {"SenzaIvaInclusa", 0, netti, netti, {100.0, 5.5, 105.5}, netti},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        db->execute("UPDATE Parametri SET PrezzoSansaIVAInclusa = ?", {c.ivaInclusa});
        AllineaTotali::Allinea(*db);
        EXPECT_EQ(totali("DocCessioneSansa", "NDOC", 1), c.autofattura);
        EXPECT_EQ(totali("DocCessioneSansa", "NDOC", 2), c.fattura);
        EXPECT_EQ(totali("DocCessioneSansa", "NDOC", 3), c.ricevuta);
        EXPECT_EQ(totali("DocAcquistoOlive", "NDoc", 4), c.acquisto);
        // What the print shows is what was stored: a second run changes nothing.
        EXPECT_EQ(AllineaTotali::Allinea(*db).aggiornati, 0);
    }
}

// The pomace documents as their runs store them (totals by the kind's own VAT rule, a price
// with three decimals) are left as they are, whatever the season's "Iva Inclusa".
TEST_F(Allineamento, DocumentiCessioneSansaComeMemorizzati)
{
    using CessioneSansa::Tipo;
    for (int inclusa : {0, 1}) {
        SCOPED_TRACE(inclusa);
        db->execute("DELETE FROM DocCessioneSansa");
        db->execute("UPDATE Parametri SET PrezzoSansaIVAInclusa = ?", {inclusa});
        int n = 1;
        for (Tipo tipo : {Tipo::Autofattura, Tipo::Ricevuta, Tipo::Fattura}) {
            CessioneSansa::Documento d;
            d.tipo = tipo;
            d.numero = n++;
            d.data = QDate(2016, 1, 10);
            d.righe[0] = {true, 1234, CessioneSansa::DescrizioneSansa, 0.038, 4.0};
            d.righe[1] = {true, 12.5, CessioneSansa::DescrizioneMolenda, 4.5, 10.0};
            CessioneSansa::aggiornaTotali(d, CessioneSansa::prezziIvaInclusa(tipo, inclusa != 0));
            CessioneSansa::scrivi(*db, d);
        }
        EXPECT_EQ(AllineaTotali::Allinea(*db).aggiornati, 0);
    }
}

} // namespace
