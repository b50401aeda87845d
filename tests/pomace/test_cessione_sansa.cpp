// The pomace hand-over documents: the kind per producer, the text lines, totals as printed, and
// the document of one lot after its processing declaration (gate, unpaid rule, rows, numbering,
// date rule, store and mark in one transaction, failed store and failed print).
#include "ArchivioSansa.h"
#include "support/MessaggiScriptati.h"

#include "foundation/Formato.h"
#include "pomace/AutofatturaLotto.h"
#include "pomace/CessioneSansa.h"
#include "printing/RiepilogoIVA.h"

#include <gtest/gtest.h>

namespace prova_cessione_sansa {

using CessioneSansa::Tipo;

TEST(CessioneSansaRegole, TipoPerProduttore)
{
    using CessioneSansa::Corsa;
    const struct
    {
        const char *nome;
        QString autofattura, piva;
        bool ricevuta;
        Corsa corsa;
        Tipo atteso;
    } casi[] = {
        {"SI con partita IVA", "SI", "01234567890", true, Corsa::Periodo, Tipo::Autofattura},
        {"SI senza partita IVA, ricevuta", "SI", "", true, Corsa::Periodo, Tipo::Ricevuta},
        {"SI partita IVA di spazi, ricevuta", "SI", "  ", true, Corsa::Periodo, Tipo::Ricevuta},
        {"SI senza partita IVA, niente ricevuta", "SI", "", false, Corsa::Periodo,
         Tipo::Autofattura},
        {"SI senza partita IVA, per lotto", "SI", "", true, Corsa::Lotto, Tipo::Autofattura},
        {"NO", "NO", "", true, Corsa::Periodo, Tipo::Fattura},
        {"NO per lotto", "NO", "01234567890", false, Corsa::Lotto, Tipo::Fattura},
        {"vuoto", "", "", true, Corsa::Periodo, Tipo::Nessuno},
        {"minuscolo", "si", "0123", false, Corsa::Periodo, Tipo::Nessuno},
        {"altro", "FORSE", "", false, Corsa::Lotto, Tipo::Nessuno},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(CessioneSansa::tipo(c.autofattura, c.piva, c.ricevuta, c.corsa), c.atteso);
    }
}

TEST(CessioneSansaRegole, IvaInclusaPerTipo)
{
    for (bool imp : {false, true}) {
        SCOPED_TRACE(imp);
        EXPECT_EQ(CessioneSansa::prezziIvaInclusa(Tipo::Autofattura, imp), imp);
        EXPECT_TRUE(CessioneSansa::prezziIvaInclusa(Tipo::Ricevuta, imp));
        EXPECT_FALSE(CessioneSansa::prezziIvaInclusa(Tipo::Fattura, imp));
    }
}

TEST(CessioneSansaRegole, RigheDescrittive)
{
    using CessioneSansa::Molitura;
    EXPECT_EQ(CessioneSansa::rigaOlive(1250), QStringLiteral("OLIVE MOLITE: 1250 KG "));
    EXPECT_EQ(CessioneSansa::rigaOlio(200, 1250), QStringLiteral("OLIO OTTENUTO: 200 KG (16%)"));
    EXPECT_EQ(CessioneSansa::rigaOlio(185.5, 1000),
              QStringLiteral("OLIO OTTENUTO: 185,5 KG (18,55%)"));
    // No olives: yield 0, never a division by zero.
    EXPECT_EQ(CessioneSansa::rigaOlio(12, 0), QStringLiteral("OLIO OTTENUTO: 12 KG (0%)"));
    EXPECT_EQ(CessioneSansa::resa(1, 3), 33.33);
    EXPECT_EQ(CessioneSansa::rigaFreddo(Molitura::Standard), QString());
    EXPECT_EQ(CessioneSansa::rigaFreddo(Molitura::PrimaSpremituraFreddo),
              QStringLiteral("OLIO OTTENUTO CON PRIMA SPREMITURA A FREDDO"));
    EXPECT_EQ(CessioneSansa::rigaFreddo(Molitura::EstrattoFreddo),
              QStringLiteral("OLIO OTTENUTO CON MOLITURA A FREDDO"));
    EXPECT_EQ(CessioneSansa::rigaCampagna(QStringLiteral("2024/2025")),
              QStringLiteral("Rif. Campagna olearia 2024/2025"));
}

// The stored totals are those the print computes from the print record, for a price with three
// decimals (never rounded to two before multiplying), prices including VAT, the receipt form.
TEST(CessioneSansaRegole, TotaliMemorizzatiComeInStampa)
{
    const struct
    {
        const char *nome;
        Tipo tipo;
        bool ivaInclusa;
        double molenda;
        double imponibile, totale; // 0: not checked here, only against the print
    } casi[] = {
        // 1000 kg at 0,038 is 38,00 (not 40,00 from a price rounded first); 12,5 kg at 4,5.
        {"tre decimali", Tipo::Autofattura, false, 12.5, 94.25, 0},
        // The same charged with VAT: the total is what was charged.
        {"IVA inclusa", Tipo::Autofattura, true, 12.5, 0, 94.25},
        {"ricevuta", Tipo::Ricevuta, true, 0, 0, 38},
        {"fattura", Tipo::Fattura, false, 0, 38, 39.52},
    };
    FatturaMolitura::Frantoio mulino;
    FatturaMolitura::Produttore produttore;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        CessioneSansa::Documento d;
        d.tipo = c.tipo;
        d.data = QDate(2024, 11, 20);
        d.numero = 3;
        d.righe[0] = {true, 1000, CessioneSansa::DescrizioneSansa, 0.038, 4.0};
        if (c.molenda != 0)
            d.righe[1] = {true, c.molenda, CessioneSansa::DescrizioneMolenda, 4.5, 10.0};
        CessioneSansa::aggiornaTotali(d, c.ivaInclusa);
        if (c.imponibile != 0) {
            EXPECT_DOUBLE_EQ(d.totImponibile, c.imponibile);
        }
        if (c.totale != 0) {
            EXPECT_DOUBLE_EQ(d.totDoc, c.totale);
        }

        DocumentoStampa s = CessioneSansa::documentoStampa(d, mulino, produttore);
        Stampa::CalcolaRiepilogoIVA(s, c.ivaInclusa, true);
        EXPECT_EQ(Formato::leggiNumero(s.TOT_Fattura), d.totDoc);
        EXPECT_EQ(Formato::leggiNumero(s.Tot_Imponibile), d.totImponibile);
        EXPECT_EQ(Formato::leggiNumero(s.Tot_IVA), d.totIva);
    }
}

// The cold-process line of each kind of milling is printed whole: over rows 4 and 5 where row 5
// is free, cut nowhere; the olives' line stays in row 6.
TEST(CessioneSansaRegole, LineaFreddoStampataIntera)
{
    const struct
    {
        const char *nome;
        CessioneSansa::Molitura molitura;
        const char *riga4, *riga5;
    } casi[] = {
        {"standard", CessioneSansa::Molitura::Standard, "", ""},
        {"prima_spremitura", CessioneSansa::Molitura::PrimaSpremituraFreddo,
         "OLIO OTTENUTO CON PRIMA", "SPREMITURA A FREDDO"},
        {"estratto_a_freddo", CessioneSansa::Molitura::EstrattoFreddo, "OLIO OTTENUTO CON",
         "MOLITURA A FREDDO"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        CessioneSansa::Documento d;
        d.tipo = Tipo::Autofattura;
        d.righe[0] = {true, 1000, CessioneSansa::DescrizioneSansa, 0.038, 4.0};
        d.descrizioni[4] = CessioneSansa::rigaFreddo(c.molitura);
        d.descrizioni[6] = CessioneSansa::rigaOlive(1250);
        DocumentoStampa s = CessioneSansa::documentoStampa(d, {}, {});
        Stampa::CalcolaRiepilogoIVA(s, false, true);
        EXPECT_EQ(s.DESCRIZIONE[4], QString::fromLatin1(c.riga4));
        EXPECT_EQ(s.DESCRIZIONE[5], QString::fromLatin1(c.riga5));
        EXPECT_EQ(s.DESCRIZIONE[6], QStringLiteral("OLIVE MOLITE: 1250 KG "));
    }
}

// Who sends what, the number and series by kind, description-only rows and headings printed.
TEST(CessioneSansaRegole, DocumentoStampaPerTipo)
{
    FatturaMolitura::Frantoio m;
    m.ragioneSociale = QStringLiteral("FRANTOIO");
    m.cap = QStringLiteral("70031");
    m.sede = QStringLiteral("ANDRIA");
    m.prov = QStringLiteral("BT");
    m.piva = QStringLiteral("MPIVA");
    m.cf = QStringLiteral("MCF");
    FatturaMolitura::Produttore p;
    p.codice = 15;
    p.cognome = QStringLiteral("ROSSI");
    p.nome = QStringLiteral("MARIO");
    p.piva = QStringLiteral("PPIVA");
    p.cf = QStringLiteral("PCF");
    CessioneSansa::Documento d;
    d.numero = 12;
    d.data = QDate(2024, 11, 20);
    d.righe[2].descrizione = CessioneSansa::DescrizioneBiologica;
    d.descrizioni[6] = CessioneSansa::rigaOlive(100);
    d.intestazioni[1] = QStringLiteral("CERT");

    d.tipo = Tipo::Autofattura;
    DocumentoStampa s = CessioneSansa::documentoStampa(d, m, p, QStringLiteral("AS"));
    EXPECT_EQ(s.Mittente_Riga1, QStringLiteral("FRANTOIO"));
    EXPECT_EQ(s.Mittente_Riga3, QStringLiteral("70031 ANDRIA BT"));
    EXPECT_EQ(s.Destinatario_Riga1, QStringLiteral("15 ROSSI MARIO"));
    EXPECT_EQ(s.Destinatario_Riga4, QStringLiteral("PCF"));
    EXPECT_EQ(s.Destinatario_Riga5, QStringLiteral("PPIVA"));
    EXPECT_EQ(s.NDOC, QStringLiteral("12"));
    EXPECT_EQ(s.SERIEDOC, QStringLiteral("/AS"));
    EXPECT_EQ(s.DataDoc, QStringLiteral("20/11/2024"));
    EXPECT_EQ(s.DESCRIZIONE[3], CessioneSansa::DescrizioneBiologica);
    EXPECT_TRUE(s.Quantita[3].isEmpty());
    EXPECT_EQ(s.DESCRIZIONE[6], QStringLiteral("OLIVE MOLITE: 100 KG "));
    EXPECT_EQ(s.Header1, QStringLiteral("CERT"));

    d.tipo = Tipo::Fattura;
    s = CessioneSansa::documentoStampa(d, m, p, QStringLiteral("AS"));
    EXPECT_EQ(s.Mittente_Riga1, QStringLiteral("15 ROSSI MARIO"));
    EXPECT_EQ(s.Mittente_Riga4, QStringLiteral("PPIVA"));
    EXPECT_EQ(s.Destinatario_Riga1, QStringLiteral("FRANTOIO"));
    EXPECT_EQ(s.Destinatario_Riga4, QStringLiteral("MCF"));
    EXPECT_EQ(s.NDOC, QStringLiteral("12")); // the producer's own number
    EXPECT_TRUE(s.SERIEDOC.isEmpty());
    d.numero = 0;
    EXPECT_TRUE(CessioneSansa::documentoStampa(d, m, p).NDOC.isEmpty());

    d.tipo = Tipo::Ricevuta;
    s = CessioneSansa::documentoStampa(d, m, p, QStringLiteral("AS"));
    EXPECT_TRUE(s.NDOC.isEmpty());
    EXPECT_TRUE(s.SERIEDOC.isEmpty());
}

// A season archive with producer 1 ("SI", self-invoice) and 2 ("NO", own invoice), prices and
// rates set; lot 10 of producer 1 and lot 20 of producer 2, milled on 20/11/2024, pomace left
// to the mill, fee paid in oil.
class AutofatturaLottoProva : public ::testing::Test
{
protected:
    AutofatturaLottoProva()
    {
        a.db().execute(QStringLiteral("DELETE FROM DocCessioneSansa"));
        a.imposta(QStringLiteral("ACS_dopo_ModelloF"), QStringLiteral("SI"));
        a.imposta(QStringLiteral("FCS_dopo_ModelloF"), QStringLiteral("SI"));
        a.imposta(QStringLiteral("PrezzoFatturazioneSansa"), 0.038);
        a.imposta(QStringLiteral("Prezzo Molenda"), 4.5);
        a.imposta(QStringLiteral("Iva sansa ridotta"), QStringLiteral("4"));
        a.imposta(QStringLiteral("Iva sansa normale"), QStringLiteral("22"));
        a.imposta(QStringLiteral("IVA Olio"), QStringLiteral("10"));
        a.imposta(QStringLiteral("PrezzoSansaIVAInclusa"), 0);
        produttore(1, QStringLiteral("SI"));
        produttore(2, QStringLiteral("NO"));
        lotto(10, 1);
        lotto(20, 2);
    }
    void produttore(qint64 codice, const QString &autofattura)
    {
        a.produttore(codice, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        a.db().execute(QStringLiteral("UPDATE Produttori SET Autofattura = ?, PIVA = '' WHERE "
                                      "Codice = ?"),
                       {autofattura, codice});
    }
    void lotto(qint64 n, qint64 produttore, const QDate &data = QDate(2024, 11, 20))
    {
        a.lotto(n, 1000, data, produttore);
        a.db().execute(QStringLiteral("UPDATE Movimenti SET \"Sansa Ritirata\" = 'NO', Pagamento "
                                      "= 'NATURA', Molenda = 12.5, FATTURACESSIONESANSA = 'NO' "
                                      "WHERE NMovimento = ?"),
                       {n});
    }
    AutofatturaLotto::Esito emetti(qint64 n)
    {
        return AutofatturaLotto::emetti(a.db(), n, a.parametri(), m,
                                        [this](DocumentoStampa &d, Tipo t, bool inclusa) {
                                            stampati.push_back(d);
                                            tipiStampati.push_back(t);
                                            ivaInclusa = inclusa;
                                            return stampaRiesce;
                                        });
    }
    QString marca(qint64 n)
    {
        return a
            .valore(QStringLiteral("SELECT FATTURACESSIONESANSA FROM Movimenti WHERE "
                                   "NMovimento = ?"),
                    {n})
            .toString();
    }
    qint64 documenti() { return a.conta(QStringLiteral("SELECT COUNT(*) FROM DocCessioneSansa")); }

    ArchivioSansa a;
    MessaggiScriptati m;
    std::vector<DocumentoStampa> stampati;
    std::vector<Tipo> tipiStampati;
    bool ivaInclusa = false;
    bool stampaRiesce = true;
};

using R = AutofatturaLotto::Risultato;

// The settings, the producer's flag, the answer to the question and the lot's marks decide.
TEST_F(AutofatturaLottoProva, Cancello)
{
    const struct
    {
        const char *nome;
        QString acs, fcs;
        qint64 lotto;
        std::optional<bool> risposta; // the question asked and its answer
        QString segno;                // the lot's mark before
        QVariant ricevuta;            // IDRICEVUTAPRODUTTORE before
        R atteso;
    } casi[] = {
        {"entrambi NO", "NO", "NO", 10, {}, "NO", {}, R::NonRichiesta},
        {"autofattura SI", "SI", "NO", 10, {}, "NO", {}, R::Emessa},
        {"autofattura a richiesta, si", "RICHIESTA", "NO", 10, true, "NO", 0, R::Emessa},
        {"autofattura a richiesta, no", "RICHIESTA", "NO", 10, false, "NO", {}, R::NonRichiesta},
        {"solo fatture, produttore SI", "NO", "SI", 10, {}, "NO", {}, R::NonRichiesta},
        {"fattura SI", "NO", "SI", 20, {}, "NO", {}, R::Emessa},
        {"fattura a richiesta, no", "SI", "RICHIESTA", 20, false, "NO", {}, R::NonRichiesta},
        {"minuscolo non vale", "si", "no", 10, {}, "NO", {}, R::NonRichiesta},
        {"già pagato SI", "SI", "SI", 10, {}, "SI", {}, R::GiaPagato},
        {"già pagato col numero", "RICHIESTA", "SI", 10, {}, "4", {}, R::GiaPagato},
        {"segno vuoto", "SI", "SI", 10, {}, "", {}, R::GiaPagato},
        {"ricevuta produttore", "SI", "SI", 10, {}, "NO", 7, R::GiaPagato},
        {"fattura, ricevuta produttore", "SI", "SI", 20, {}, "NO", 7, R::GiaPagato},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        a.db().execute(QStringLiteral("DELETE FROM DocCessioneSansa"));
        a.db().execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = ?, "
                                      "IDRICEVUTAPRODUTTORE = ? WHERE NMovimento = ?"),
                       {c.segno, c.ricevuta, c.lotto});
        a.imposta(QStringLiteral("ACS_dopo_ModelloF"), c.acs);
        a.imposta(QStringLiteral("FCS_dopo_ModelloF"), c.fcs);
        if (c.risposta)
            m.rispondi(*c.risposta ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
        stampati.clear();
        const auto e = emetti(c.lotto);
        EXPECT_EQ(e.risultato, c.atteso);
        EXPECT_EQ(documenti(), c.atteso == R::Emessa ? 1 : 0);
        EXPECT_EQ(stampati.size(), c.atteso == R::Emessa ? 1u : 0u);
        if (c.atteso != R::Emessa) {
            EXPECT_EQ(marca(c.lotto), c.segno);
        }
        if (c.risposta) {
            EXPECT_TRUE(m.contiene(c.lotto == 10
                                       ? QStringLiteral("Stampare l'autofattura cessione sansa?")
                                       : QStringLiteral("Stampare la fattura x terzi cessione "
                                                        "sansa?")));
        }
        EXPECT_TRUE(m.messaggi.size() == (c.risposta ? 1u : 0u));
        m.pulisci();
    }
}

// The self-invoice: rows at their places, the reduced pomace rate, the reference line, totals as
// printed, dated on the milling day, numbered and the lot marked with the number.
TEST_F(AutofatturaLottoProva, AutofatturaRigheTotaliESegno)
{
    const auto e = emetti(10);
    ASSERT_EQ(e.risultato, R::Emessa);
    EXPECT_EQ(e.tipo, Tipo::Autofattura);
    EXPECT_EQ(e.numero, 1);
    EXPECT_TRUE(e.stampata);
    EXPECT_EQ(marca(10), QStringLiteral("1"));
    db::Statement st = a.db().query(QStringLiteral(
        "SELECT NDOC, TIPODOC, DATADOC, ProduttoreID, Quantita, PrezzoU, IVA, Quantita2, "
        "PrezzoU2, IVA2, Descrizione3, Quantita3, TotImponibile, TotIVA, TotDoc FROM "
        "DocCessioneSansa"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 1);
    EXPECT_EQ(st.value(1).toString(), QStringLiteral("AUTOFATTURA"));
    EXPECT_EQ(st.value(2).toDate(), QDate(2024, 11, 20));
    EXPECT_EQ(st.value(3).toInt(), 1);
    EXPECT_EQ(st.value(4).toDouble(), 1000);
    EXPECT_EQ(st.value(5).toDouble(), 0.038);
    EXPECT_EQ(st.value(6).toDouble(), 4);
    EXPECT_EQ(st.value(7).toDouble(), 12.5);
    EXPECT_EQ(st.value(9).toDouble(), 10);
    EXPECT_EQ(st.value(10).toString(), QStringLiteral("Rif. Campagna olearia 2024/2025"));
    EXPECT_TRUE(st.value(11).isNull());
    EXPECT_DOUBLE_EQ(st.value(12).toDouble(), 94.25);
    EXPECT_NEAR(st.value(14).toDouble(), 94.25 + st.value(13).toDouble(), 1e-9);

    ASSERT_EQ(stampati.size(), 1u);
    const DocumentoStampa &s = stampati[0];
    EXPECT_EQ(tipiStampati[0], Tipo::Autofattura);
    EXPECT_EQ(s.NDOC, QStringLiteral("1"));
    EXPECT_TRUE(s.SERIEDOC.isEmpty());
    EXPECT_EQ(s.DataDoc, QStringLiteral("20/11/2024"));
    EXPECT_EQ(s.Quantita[1], QStringLiteral("1000"));
    EXPECT_EQ(s.PrezzoU[1], QStringLiteral("0,038"));
    EXPECT_EQ(s.Aliquota[1], QStringLiteral("4"));
    EXPECT_EQ(s.Quantita[2], QStringLiteral("12,5"));
    EXPECT_EQ(s.DESCRIZIONE[3], QStringLiteral("Rif. Campagna olearia 2024/2025"));

    // The lot is paid now: a second declaration of it issues nothing.
    EXPECT_EQ(emetti(10).risultato, R::GiaPagato);
    EXPECT_EQ(documenti(), 1);
}

// Row conditions: the pomace taken back or a zero price drops row 1, a fee in money or a zero
// price row 2; with neither row nothing is issued; a row of 0 kg is still a row.
TEST_F(AutofatturaLottoProva, CondizioniDelleRighe)
{
    const struct
    {
        const char *nome;
        QString ritirata, pagamento;
        double sansa, prezzoSansa, prezzoMolenda;
        bool riga1, riga2;
    } casi[] = {
        {"entrambe", "NO", "NATURA", 1000, 0.038, 4.5, true, true},
        {"sansa ritirata", "SI", "NATURA", 1000, 0.038, 4.5, false, true},
        {"in denaro", "NO", "DENARO", 1000, 0.038, 4.5, true, false},
        {"prezzo sansa 0", "NO", "NATURA", 1000, 0, 4.5, false, true},
        {"zero kg", "NO", "DENARO", 0, 0.038, 4.5, true, false},
        {"nessuna", "SI", "DENARO", 1000, 0.038, 4.5, false, false},
        {"prezzi 0", "NO", "NATURA", 1000, 0, 0, false, false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        a.db().execute(QStringLiteral("DELETE FROM DocCessioneSansa"));
        a.db().execute(QStringLiteral("UPDATE Movimenti SET \"Sansa Ritirata\" = ?, Pagamento = "
                                      "?, Sansa = ?, FATTURACESSIONESANSA = 'NO' WHERE "
                                      "NMovimento = 10"),
                       {c.ritirata, c.pagamento, c.sansa});
        a.imposta(QStringLiteral("PrezzoFatturazioneSansa"), c.prezzoSansa);
        a.imposta(QStringLiteral("Prezzo Molenda"), c.prezzoMolenda);
        const auto e = emetti(10);
        if (!c.riga1 && !c.riga2) {
            EXPECT_EQ(e.risultato, R::SenzaRighe);
            EXPECT_EQ(documenti(), 0);
            EXPECT_EQ(marca(10), QStringLiteral("NO"));
            continue;
        }
        ASSERT_EQ(e.risultato, R::Emessa);
        EXPECT_EQ(!a.valore(QStringLiteral("SELECT Quantita FROM DocCessioneSansa")).isNull(),
                  c.riga1);
        EXPECT_EQ(!a.valore(QStringLiteral("SELECT Quantita2 FROM DocCessioneSansa")).isNull(),
                  c.riga2);
    }
}

// The producer's own invoice: number 0, the normal pomace rate, the producer sends it, and the
// lot is marked "SI" so that the batch does not pay it again.
TEST_F(AutofatturaLottoProva, FatturaDelProduttoreSegnaSI)
{
    const auto e = emetti(20);
    ASSERT_EQ(e.risultato, R::Emessa);
    EXPECT_EQ(e.tipo, Tipo::Fattura);
    EXPECT_EQ(marca(20), QStringLiteral("SI"));
    EXPECT_EQ(a.valore(QStringLiteral("SELECT NDOC FROM DocCessioneSansa")).toInt(), 0);
    EXPECT_EQ(a.valore(QStringLiteral("SELECT TIPODOC FROM DocCessioneSansa")).toString(),
              QStringLiteral("FATTURA"));
    EXPECT_EQ(a.valore(QStringLiteral("SELECT IVA FROM DocCessioneSansa")).toDouble(), 22);
    EXPECT_EQ(tipiStampati.at(0), Tipo::Fattura);
    EXPECT_TRUE(stampati.at(0).NDOC.isEmpty());
    EXPECT_EQ(stampati.at(0).Mittente_Riga1, QStringLiteral("2 ROSSI MARIO"));
    // It takes no self-invoice number: the next self-invoice is still number 1.
    EXPECT_EQ(emetti(10).numero, 1);
}

// Prices including VAT reach the print and the stored totals of a self-invoice alike.
TEST_F(AutofatturaLottoProva, IvaInclusaInStampaENeiTotali)
{
    a.imposta(QStringLiteral("PrezzoSansaIVAInclusa"), 1);
    ASSERT_EQ(emetti(10).risultato, R::Emessa);
    EXPECT_TRUE(ivaInclusa);
    EXPECT_DOUBLE_EQ(a.valore(QStringLiteral("SELECT TotDoc FROM DocCessioneSansa")).toDouble(),
                     94.25);
    ASSERT_EQ(emetti(20).risultato, R::Emessa);
    EXPECT_FALSE(ivaInclusa);
}

// The number follows the unified numbering when it is on, and the last number of the series in
// its year otherwise, whatever the date order.
TEST_F(AutofatturaLottoProva, Numerazione)
{
    a.db().execute(QStringLiteral("DELETE FROM DocAcquisto"));
    a.db().execute(QStringLiteral("INSERT INTO DocAcquisto (NDoc, TipoDoc, DataDoc) VALUES (30, "
                                  "'AUTOFATTURA', ?)"),
                   {QDate(2024, 11, 2)});
    a.db().execute(QStringLiteral("INSERT INTO DocCessioneSansa (NDOC, TIPODOC, DATADOC) VALUES "
                                  "(5, 'AUTOFATTURA', ?), (6, 'AUTOFATTURA', ?)"),
                   {QDate(2024, 11, 10), QDate(2024, 11, 9)});
    // Per table: 6 is the highest, dated before 5; the next is 7, not 6 again.
    EXPECT_EQ(emetti(10).numero, 7);
    a.imposta(QStringLiteral("NumeratoreUnico"), 1);
    lotto(11, 1);
    // Unified: the self-invoice 30 of the oil purchases counts too.
    EXPECT_EQ(emetti(11).numero, 31);
    EXPECT_EQ(marca(11), QStringLiteral("31"));
}

// A milling day before the series' last self-invoice: not issued, the lot stays to pay, told.
TEST_F(AutofatturaLottoProva, DataAnterioreAllUltima)
{
    a.db().execute(QStringLiteral("INSERT INTO DocCessioneSansa (NDOC, TIPODOC, DATADOC) VALUES "
                                  "(5, 'AUTOFATTURA', ?)"),
                   {QDate(2024, 11, 25)});
    const auto e = emetti(10);
    EXPECT_EQ(e.risultato, R::DataAnteriore);
    EXPECT_TRUE(m.contiene(QStringLiteral("non è stata emessa: la data di molitura 20/11/2024 è "
                                          "anteriore al 25/11/2024")));
    EXPECT_EQ(documenti(), 1);
    EXPECT_EQ(marca(10), QStringLiteral("NO"));
    EXPECT_TRUE(stampati.empty());
}

// A store that fails leaves neither document nor mark nor number and says so; nothing prints.
TEST_F(AutofatturaLottoProva, ScritturaFallitaNonLasciaNulla)
{
    a.db().execute(QStringLiteral("CREATE TEMP TRIGGER rifiuta BEFORE UPDATE ON Movimenti BEGIN "
                                  "SELECT RAISE(ABORT, 'rifiutato'); END"));
    const auto e = emetti(10);
    EXPECT_EQ(e.risultato, R::ErroreScrittura);
    EXPECT_TRUE(m.contiene(QStringLiteral("non è stato salvato e il lotto resta da pagare")));
    EXPECT_EQ(documenti(), 0);
    EXPECT_EQ(marca(10), QStringLiteral("NO"));
    EXPECT_TRUE(stampati.empty());
    // The number was not kept either: once the archive accepts writes, the lot gets number 1.
    a.db().execute(QStringLiteral("DROP TRIGGER rifiuta"));
    EXPECT_EQ(emetti(10).numero, 1);
}

// A print that fails is told; the document stays stored and the lot paid.
TEST_F(AutofatturaLottoProva, StampaFallitaLasciaDocumentoESegno)
{
    stampaRiesce = false;
    const auto e = emetti(10);
    EXPECT_EQ(e.risultato, R::Emessa);
    EXPECT_FALSE(e.stampata);
    EXPECT_TRUE(m.contiene(QStringLiteral("(autofattura n. 1) è salvato in archivio, ma la "
                                          "stampa non è riuscita")));
    EXPECT_EQ(documenti(), 1);
    EXPECT_EQ(marca(10), QStringLiteral("1"));
}

} // namespace prova_cessione_sansa
