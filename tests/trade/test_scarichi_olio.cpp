// Oil leaving a tank: a sale row and a transport document's draw are refused above the tank's own
// stock less the draft's rows not stored yet, the store checks again what another workstation
// drew meanwhile, and the typed quantities and prices keep within a mill's bounds.
#include "VenditeOlioProva.h"

#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioTerzi.h"
#include "trade/DDTVenditaOlio.h"
#include "trade/DocumentoVenditaOlio.h"
#include "trade/Giacenze.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "tanks/ContenutoPostura.h"
#include "tanks/ElencoPosture.h"
#include "tanks/OperazioniPosture.h"

#include "foundation/Formato.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using DocumentoVenditaOlio::Riga;

const QString Rifiuto88 =
    QStringLiteral("La postura 2 (SILOS 2) ha una giacenza di 88 kg: non se ne possono "
                   "scaricare 150 kg.");

class ScarichiOlio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        preparaVenditeOlio(a);
        // The tanks: one with plenty, one of 8.000 kg holding 88.
        a.postura(1, 5000, 1000);
        a.postura(2, 8000, 88);
    }

    static Riga riga(qint32 postura, double kg, double prezzo = 6.5)
    {
        Riga r;
        r.idPostura = postura;
        r.qta = kg;
        r.prezzoU = prezzo;
        r.tipoOlio = 2;
        r.descTipoOlio = QStringLiteral("EXTRAVERGINE");
        return r;
    }
    DocumentoVenditaOlio::Bozza vendita(std::vector<Riga> righe)
    {
        auto b = DocumentoVenditaOlio::nuova(a.db(), QDate(2024, 11, 15));
        b.righe = std::move(righe);
        return b;
    }
    DDTVenditaOlio::Bozza ddt(const QString &quantita,
                              std::vector<std::pair<qint32, qint32>> prelievi = {})
    {
        auto b = DDTVenditaOlio::nuova(a.db(), QDate(2024, 11, 15));
        b.quantita = quantita;
        b.tipoOlio = 2; // the tanks' Extravergine
        for (const auto &[postura, kg] : prelievi) {
            DDTVenditaOlio::Prelievo p;
            p.idPostura = postura;
            p.quantita = kg;
            p.lotto = QStringLiteral("ST000001");
            b.prelievi.push_back(p);
        }
        return b;
    }
    qint32 contenuto(qint32 postura)
    {
        return ContenutoPostura::CalcolaCapacitaResidua(a.db(), postura).Contenuto();
    }
    qint64 conta(const QString &sql) { return a.db().scalar(sql).toLongLong(); }

    ArchivioPosture a;
};

} // namespace

// The figure the sale window shows beside the quantity is the tank's own stock less the draft's
// rows from it, and a row above it is refused naming the tank and that stock.
TEST_F(ScarichiOlio, RigaDiVenditaEntroLaGiacenzaDellaPostura)
{
    std::vector<Riga> bozza;
    EXPECT_EQ(DocumentoVenditaOlio::giacenzaPostura(a.db(), 2, bozza), 88);
    EXPECT_EQ(DocumentoVenditaOlio::giacenzaPostura(a.db(), 9, bozza), std::nullopt);

    auto l = DocumentoVenditaOlio::controllaRiga(a.db(), riga(2, 150), bozza);
    EXPECT_EQ(l.messaggio, Rifiuto88);
    EXPECT_EQ(l.campo, DocumentoVenditaOlio::LetturaRiga::Campo::Quantita);
    // Exactly the stock passes.
    EXPECT_TRUE(
        DocumentoVenditaOlio::controllaRiga(a.db(), riga(2, 88), bozza).messaggio.isEmpty());

    // A first row of 50 kg stays in the draft: 38 kg are left for the next one, and the other
    // tank is not touched by it.
    bozza.push_back(riga(2, 50));
    EXPECT_EQ(DocumentoVenditaOlio::giacenzaPostura(a.db(), 2, bozza), 38);
    EXPECT_EQ(DocumentoVenditaOlio::giacenzaPostura(a.db(), 1, bozza), 1000);
    l = DocumentoVenditaOlio::controllaRiga(a.db(), riga(2, 50), bozza);
    EXPECT_EQ(l.messaggio, QStringLiteral("La postura 2 (SILOS 2) ha una giacenza di 38 kg, tolte "
                                          "le righe non ancora salvate: non se ne possono "
                                          "scaricare 50 kg."));
    EXPECT_TRUE(
        DocumentoVenditaOlio::controllaRiga(a.db(), riga(2, 38), bozza).messaggio.isEmpty());
    EXPECT_TRUE(
        DocumentoVenditaOlio::controllaRiga(a.db(), riga(1, 900), bozza).messaggio.isEmpty());

    // A draft whose rows together exceed the tank is refused at the save's checks, whatever the
    // way its rows came in; nothing is stored and no number is taken.
    auto b = vendita({riga(2, 50), riga(2, 50)});
    const QString troppo = DocumentoVenditaOlio::controllo(a.db(), b);
    EXPECT_TRUE(
        troppo.startsWith(QStringLiteral("La postura 2 (SILOS 2) ha una giacenza di 88 kg")))
        << troppo.toStdString();
    const auto e = DocumentoVenditaOlio::salva(a.db(), b);
    EXPECT_FALSE(e.salvato);
    EXPECT_EQ(e.messaggio, troppo);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 0);
    EXPECT_EQ(NumerazioneVenditaOlio::proponi(a.db(), NumerazioneVenditaOlio::Tipo::Fattura), 1);
    EXPECT_EQ(contenuto(2), 88);

    // Within the stock it is stored and the tank goes down to 0, never below.
    b = vendita({riga(2, 50), riga(2, 38)});
    EXPECT_EQ(DocumentoVenditaOlio::controllo(a.db(), b), QString());
    ASSERT_TRUE(DocumentoVenditaOlio::salva(a.db(), b).salvato);
    EXPECT_EQ(contenuto(2), 0);
    EXPECT_EQ(DocumentoVenditaOlio::controllaRiga(a.db(), riga(2, 1), {}).messaggio,
              QStringLiteral("La postura 2 (SILOS 2) ha una giacenza di 0 kg: non se ne possono "
                             "scaricare 1 kg."));
}

// Two workstations: the draft passed its checks when the tank held 88 kg, another workstation
// sold 50 kg from it meanwhile; the store reads the tank again under its lock and refuses.
TEST_F(ScarichiOlio, VenditaRicontrollataDentroLaTransazione)
{
    const auto b = vendita({riga(2, 80)});
    ASSERT_EQ(DocumentoVenditaOlio::controllo(a.db(), b), QString());

    auto altra = db::Database::open(a.archivioCampagna());
    auto b2 = DocumentoVenditaOlio::nuova(*altra, QDate(2024, 11, 15));
    b2.righe = {riga(2, 50)};
    ASSERT_TRUE(DocumentoVenditaOlio::salva(*altra, b2).salvato);

    const auto e = DocumentoVenditaOlio::salva(a.db(), b);
    EXPECT_FALSE(e.salvato);
    EXPECT_EQ(e.messaggio, QStringLiteral("La postura 2 (SILOS 2) ha una giacenza di 38 kg: non "
                                          "se ne possono scaricare 80 kg."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 1);
    EXPECT_EQ(contenuto(2), 38);
}

// A transport document's draw: checked against the tank less the draft's earlier draws from it,
// at the draw, at the save's checks and again inside the store.
TEST_F(ScarichiOlio, PrelieviDelDDTEntroLaGiacenza)
{
    auto b = ddt(QStringLiteral("200"));
    EXPECT_EQ(DDTVenditaOlio::controllaPrelievo(a.db(), b, 2, 150), Rifiuto88);
    EXPECT_EQ(DDTVenditaOlio::controllaPrelievo(a.db(), b, 2, 88), QString());
    // Both tanks hold Extravergine: 1088 kg for the document.
    EXPECT_EQ(DDTVenditaOlio::giacenzaPosture(a.db(), b), 1088);

    b = ddt(QStringLiteral("200"), {{2, 60}});
    EXPECT_EQ(DDTVenditaOlio::giacenzaPosture(a.db(), b), 1028);
    EXPECT_EQ(DDTVenditaOlio::controllaPrelievo(a.db(), b, 2, 30),
              QStringLiteral("La postura 2 (SILOS 2) ha una giacenza di 28 kg, tolte le righe non "
                             "ancora salvate: non se ne possono scaricare 30 kg."));
    EXPECT_EQ(DDTVenditaOlio::controllaPrelievo(a.db(), b, 1, 140), QString());

    // Draws added beyond the tank some other way are refused by the save's checks.
    const auto troppo = ddt(QStringLiteral("200"), {{2, 60}, {2, 60}});
    EXPECT_TRUE(DDTVenditaOlio::controllo(a.db(), troppo)
                    .startsWith(QStringLiteral("La postura 2 (SILOS 2) ha una giacenza di 88 kg")));
    EXPECT_FALSE(DDTVenditaOlio::salva(a.db(), troppo).salvato);

    // Another workstation draws 50 kg from tank 2 after this draft was checked.
    b = ddt(QStringLiteral("200"), {{2, 60}, {1, 140}});
    ASSERT_EQ(DDTVenditaOlio::controllo(a.db(), b), QString());
    auto altra = db::Database::open(a.archivioCampagna());
    auto b2 = DDTVenditaOlio::nuova(*altra, QDate(2024, 11, 15));
    b2.quantita = QStringLiteral("50");
    DDTVenditaOlio::Prelievo p;
    p.idPostura = 2;
    p.quantita = 50;
    p.lotto = QStringLiteral("ST000009");
    b2.prelievi = {p};
    ASSERT_TRUE(DDTVenditaOlio::salva(*altra, b2).salvato);

    const auto e = DDTVenditaOlio::salva(a.db(), b);
    EXPECT_FALSE(e.salvato);
    EXPECT_EQ(e.messaggio, QStringLiteral("La postura 2 (SILOS 2) ha una giacenza di 38 kg: non "
                                          "se ne possono scaricare 60 kg."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\"")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTVenditaOlioPosture")), 1);
    EXPECT_EQ(contenuto(1), 1000);
    EXPECT_EQ(contenuto(2), 38);
}

// The bounds of the oil documents' typed figures, kind by kind: the largest a mill holds or
// charges passes, a slip beyond it is refused with a sentence naming the box.
TEST_F(ScarichiOlio, LimitiDiQuantitaEPrezzoPerDocumento)
{
    a.postura(3, 2000000, 1500000); // a tank holding more than any one row may take
    const QString kgRiga = QStringLiteral("Una riga non può superare 1.000.000 kg di olio: "
                                          "correggere il campo \"Q.tà (Kg)\".");
    const QString prezzoVendita = QStringLiteral("Un prezzo non può superare 10.000 € al kg: "
                                                 "correggere il campo \"Prezzo (Kg)\".");
    struct Caso
    {
        const char *nome;
        std::function<QString()> prova;
        QString atteso;
    };
    const Caso casi[] = {
        {"vendita: una riga al limite",
         [&] {
             return DocumentoVenditaOlio::controllaRiga(a.db(), riga(3, 1e6, 1e4), {}).messaggio;
         },
         {}},
        {"vendita: 10^11 kg",
         [&] { return DocumentoVenditaOlio::controllaRiga(a.db(), riga(3, 1e11), {}).messaggio; },
         kgRiga},
        {"vendita: 10^11 euro al kg",
         [&] {
             return DocumentoVenditaOlio::controllaRiga(a.db(), riga(1, 10, 1e11), {}).messaggio;
         },
         prezzoVendita},
        {"vendita: una riga fuori limite al salvataggio",
         [&] { return DocumentoVenditaOlio::controllo(a.db(), vendita({riga(1, 10, 1e11)})); },
         prezzoVendita},
        {"vendita: la lettura delle caselle e i limiti",
         [&] {
             DocumentoVenditaOlio::RigaTesto t;
             t.postura = QStringLiteral("3");
             t.quantita = QStringLiteral("1.000.001");
             t.prezzo = QStringLiteral("6,50");
             t.tipoOlio = 2;
             const auto l = DocumentoVenditaOlio::leggiRiga(a.db(), t, 0, {});
             return l.riga ? DocumentoVenditaOlio::controllaRiga(a.db(), *l.riga, {}).messaggio
                           : l.messaggio;
         },
         kgRiga},
        {"DDT: 10^15 kg",
         [&] { return DDTVenditaOlio::controllo(a.db(), ddt(QStringLiteral("1000000000000000"))); },
         QStringLiteral("Un documento non può superare 1.000.000 kg di olio: correggere il "
                        "campo \"Q.tà (Kg)\".")},
        {"DDT: un milione di kg",
         [&] { return DDTVenditaOlio::controllo(a.db(), ddt(QStringLiteral("1000000"))); },
         {}},
        {"DDT: zero", [&] { return DDTVenditaOlio::controllo(a.db(), ddt(QStringLiteral("0"))); },
         QStringLiteral("Quantità da scaricare non valida")},
        {"olio da terzi: 10^15 kg", [] { return AcquistoOlioTerzi::controllaLimiti(1e15, 6.5); },
         QStringLiteral("Una riga non può superare 1.000.000 kg di olio: correggere il campo "
                        "\"Quantità\".")},
        {"olio da terzi: prezzo negativo",
         [] { return AcquistoOlioTerzi::controllaLimiti(10, -1); },
         AcquistoOlioTerzi::MessaggioPrezzo},
        {"olio da terzi: 10^11 euro", [] { return AcquistoOlioTerzi::controllaLimiti(10, 1e11); },
         QStringLiteral("Un prezzo non può superare 10.000 € al kg: correggere il campo "
                        "\"Prezzo U.\".")},
        {"olio da terzi: al limite",
         [] { return AcquistoOlioTerzi::controllaLimiti(1e6, 1e4); },
         {}},
        {"acquisto olio: 10^11 euro",
         [] {
             AcquistoOlio::Acquisto x;
             x.prezzo = QStringLiteral("100000000000");
             x.iva = QStringLiteral("4");
             return AcquistoOlio::controllaLimiti(x);
         },
         QStringLiteral("Un prezzo non può superare 10.000 € al kg: correggere il campo "
                        "\"Prezzo x Kg\".")},
        {"acquisto olio: aliquota negativa",
         [] {
             AcquistoOlio::Acquisto x;
             x.prezzo = QStringLiteral("6,5");
             x.iva = QStringLiteral("-4");
             return AcquistoOlio::controllaLimiti(x);
         },
         QStringLiteral("L'aliquota IVA va da 0 a 100: correggere il campo \"Aliquota IVA\".")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.prova(), c.atteso);
    }
}

namespace {

// The tanks with producers' oil: tank 4 holds only a producer's 150 kg of custody oil,
// tank 5 200 kg of the mill's own and 150 kg of custody oil.
class ScarichiConCustodia : public ScarichiOlio
{
protected:
    void SetUp() override
    {
        ScarichiOlio::SetUp();
        a.postura(4, 1000, 0);
        a.postura(5, 1000, 200);
        custodia(1, 4, 150);
        custodia(2, 5, 150);
    }
    // A producer's milled lot whose custody receipt put `kg` in tank `postura`.
    void custodia(int lotto, int postura, double kg)
    {
        a.inserisci(QStringLiteral("Movimenti"),
                    {{QStringLiteral("NMovimento"), lotto},
                     {QStringLiteral("ClienteID"), 7},
                     {QStringLiteral("Stato"), QStringLiteral("MOLITO")},
                     {QStringLiteral("IDPostura"), postura},
                     {QStringLiteral("IDPosturaScarico"), postura},
                     {QStringLiteral("NBollettaCDeposito"), lotto},
                     {QStringLiteral("QuantitaBollettaCDeposito"), kg},
                     {QStringLiteral("CDeposito"), kg}});
    }
};

const QString RifiutoSoloCustodia =
    QStringLiteral("La postura 4 (SILOS 4) contiene 150 kg, di cui 150 kg di olio dei produttori "
                   "in c/deposito: l'olio del frantoio è di 0 kg, non se ne possono scaricare "
                   "100 kg.");

} // namespace

// A tank's content is the producers' custody oil and the mill's own oil: a sale, a transport
// document or a tank operation takes only the own oil, and the refusal names both accounts.
TEST_F(ScarichiConCustodia, SoloLOlioProprioSiVende)
{
    const auto conti4 = ElencoPosture::ContiPostura(a.db(), 4);
    EXPECT_EQ(conti4.contenuto, 150);
    EXPECT_EQ(conti4.custodia, 150);
    EXPECT_EQ(conti4.proprio(), 0);
    EXPECT_EQ(ElencoPosture::ContiPostura(a.db(), 5).proprio(), 200);

    // The immediate sale: the row, the save's checks and the store.
    EXPECT_EQ(DocumentoVenditaOlio::giacenzaPostura(a.db(), 4, {}), 0);
    EXPECT_EQ(DocumentoVenditaOlio::controllaRiga(a.db(), riga(4, 100), {}).messaggio,
              RifiutoSoloCustodia);
    const auto e = DocumentoVenditaOlio::salva(a.db(), vendita({riga(4, 100)}));
    EXPECT_FALSE(e.salvato);
    EXPECT_EQ(e.messaggio, RifiutoSoloCustodia);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 0);

    // The transport document: the draw, the stock shown beside the quantity, the store.
    auto b = ddt(QStringLiteral("100"));
    EXPECT_EQ(DDTVenditaOlio::controllaPrelievo(a.db(), b, 4, 100), RifiutoSoloCustodia);
    EXPECT_EQ(DDTVenditaOlio::giacenzaPosture(a.db(), b), 1088 + 200);
    EXPECT_EQ(DDTVenditaOlio::salva(a.db(), ddt(QStringLiteral("100"), {{4, 100}})).messaggio,
              RifiutoSoloCustodia);

    // Beside custody oil the own oil sells to its last kilogram, and not one more.
    EXPECT_EQ(DDTVenditaOlio::controllaPrelievo(a.db(), b, 5, 200), QString());
    b = ddt(QStringLiteral("201"), {{5, 150}});
    EXPECT_EQ(DDTVenditaOlio::controllaPrelievo(a.db(), b, 5, 51),
              QStringLiteral("La postura 5 (SILOS 5) contiene 350 kg, di cui 150 kg di olio dei "
                             "produttori in c/deposito: l'olio del frantoio è di 50 kg tolte le "
                             "righe non ancora salvate, non se ne possono scaricare 51 kg."));
    ASSERT_TRUE(DDTVenditaOlio::salva(a.db(), ddt(QStringLiteral("200"), {{5, 200}})).salvato);
    EXPECT_EQ(contenuto(4), 150);
    EXPECT_EQ(contenuto(5), 150);
    EXPECT_EQ(ElencoPosture::ContiPostura(a.db(), 5).proprio(), 0);
}

// Once written, a draw that would leave a tank below zero, or below the custody oil its lots
// hold there, is refused by the check after the writes; a figure the store leaves as it was
// passes even where it was already wrong.
TEST_F(ScarichiConCustodia, ControlloDopoLeScritture)
{
    const auto prima = ElencoPosture::LeggiConti(a.db(), {4, 5, 99});
    EXPECT_EQ(prima.size(), 2u); // no tank 99
    EXPECT_EQ(ElencoPosture::ControllaDopo(a.db(), prima), QString());
    // A row written past every check, as an older program could: 100 kg of tank 4 sold.
    a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"), {{QStringLiteral("ID"), 1},
                                                           {QStringLiteral("IDFattura"), 1},
                                                           {QStringLiteral("IDPostura"), 4},
                                                           {QStringLiteral("Qta"), 100}});
    EXPECT_EQ(ElencoPosture::ControllaDopo(a.db(), prima), RifiutoSoloCustodia);
    // Taken as the state before, the same tank passes: nothing further was drawn.
    EXPECT_EQ(ElencoPosture::ControllaDopo(a.db(), ElencoPosture::LeggiConti(a.db(), {4})),
              QString());
    const auto prima5 = ElencoPosture::LeggiConti(a.db(), {5});
    a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"), {{QStringLiteral("ID"), 2},
                                                           {QStringLiteral("IDFattura"), 1},
                                                           {QStringLiteral("IDPostura"), 5},
                                                           {QStringLiteral("Qta"), 400}});
    EXPECT_EQ(ElencoPosture::ControllaDopo(a.db(), prima5),
              QStringLiteral("La postura 5 (SILOS 5) ha una giacenza di 350 kg: non se ne possono "
                             "scaricare 400 kg."));
}

// A typed quantity is taken once to the whole kilograms the document keeps and its tank gives,
// before it is checked and stored: the document and its draw hold the same oil, and a quantity
// that rounds to nothing is refused.
TEST_F(ScarichiOlio, QuantitaArrotondataUnaVolta)
{
    struct Caso
    {
        const char *nome;
        QString digitata;
        qint64 kg; // 0: refused
    };
    const Caso casi[] = {
        {"un decimilionesimo", QStringLiteral("0,0000001"), 0},
        {"mezzo chilo", QStringLiteral("0,5"), 0},
        {"otto decimali", QStringLiteral("1,23456789"), 1},
        {"mezzo verso il pari in giù", QStringLiteral("2,5"), 2},
        {"mezzo verso il pari in su", QStringLiteral("3,5"), 4},
        {"centinaia", QStringLiteral("100,4"), 100},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The transport document: its quantity, and the draw that gives it.
        const auto b = ddt(c.digitata, {{1, qint32(c.kg)}});
        const auto documenti = conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\""));
        const QString controllo = DDTVenditaOlio::controllo(a.db(), b);
        if (c.kg == 0) {
            EXPECT_EQ(controllo, QStringLiteral("Quantità da scaricare non valida"));
        } else {
            EXPECT_EQ(controllo, QString());
            const auto e = DDTVenditaOlio::salva(a.db(), b);
            ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
            EXPECT_EQ(a.db()
                          .scalar(QStringLiteral("SELECT Quantita FROM \"DDT Vendita Olio\" "
                                                 "WHERE ID = ?"),
                                  {e.id})
                          .toDouble(),
                      double(c.kg));
            EXPECT_EQ(a.db()
                          .scalar(QStringLiteral("SELECT SUM(Quantita) FROM "
                                                 "DDTVenditaOlioPosture WHERE IDDDT = ?"),
                                  {e.id})
                          .toLongLong(),
                      c.kg);
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\"")),
                      documenti + 1);
        }
        // The sale row: read to the kilograms its tank gives.
        DocumentoVenditaOlio::RigaTesto t;
        t.postura = QStringLiteral("1");
        t.quantita = c.digitata;
        t.prezzo = QStringLiteral("6,50");
        t.tipoOlio = 2;
        const auto l = DocumentoVenditaOlio::leggiRiga(a.db(), t, 0, {});
        if (c.kg == 0) {
            EXPECT_FALSE(l.riga);
            EXPECT_EQ(l.messaggio, DocumentoVenditaOlio::MessaggioQuantita);
        } else {
            ASSERT_TRUE(l.riga);
            EXPECT_EQ(l.riga->qta, double(c.kg));
        }
    }
}

namespace {

// After a season close: tank 4 opened with 150 kg that are all producer 7's custody carried
// over, tank 5 with 350 kg of which 150 carried over; a lot of this season then put 60 kg of
// custody in tank 5. The mill's own oil: 0 kg in tank 4, 200 kg in tank 5.
class ScarichiDopoLaChiusura : public ScarichiOlio
{
protected:
    void SetUp() override
    {
        ScarichiOlio::SetUp();
        a.postura(4, 1000, 150);
        a.postura(5, 1000, 350);
        for (const auto &[id, postura] : {std::pair{1, 4}, std::pair{2, 5}})
            a.inserisci(QStringLiteral("CustodiaRiportata"),
                        {{QStringLiteral("ID"), id},
                         {QStringLiteral("Produttore"), 7},
                         {QStringLiteral("IDPostura"), postura},
                         {QStringLiteral("TipoOlio"), 2},
                         {QStringLiteral("Quantita"), 150},
                         {QStringLiteral("DataRiporto"), QStringLiteral("2024-09-30")}});
        a.inserisci(QStringLiteral("Movimenti"),
                    {{QStringLiteral("NMovimento"), 1},
                     {QStringLiteral("ClienteID"), 7},
                     {QStringLiteral("Stato"), QStringLiteral("MOLITO")},
                     {QStringLiteral("IDPostura"), 5},
                     {QStringLiteral("IDPosturaScarico"), 5},
                     {QStringLiteral("NBollettaCDeposito"), 1},
                     {QStringLiteral("QuantitaBollettaCDeposito"), 60},
                     {QStringLiteral("CDeposito"), 60}});
    }
    OperazioniPosture::Operazione trasferimento(qint32 da, qint32 a_, double kg)
    {
        auto op = OperazioniPosture::Nuova(QDate(2024, 11, 15));
        op.Quantita = Formato::testoNumero(kg);
        op.IDPosturaS = QString::number(da);
        op.IDPosturaC = QString::number(a_);
        return op;
    }
    qint64 documenti()
    {
        return conta(QStringLiteral("SELECT (SELECT COUNT(*) FROM FattureVenditaOlio_Tab) + "
                                    "(SELECT COUNT(*) FROM DDTVenditaOlioPosture) + "
                                    "(SELECT COUNT(*) FROM TrasferimentoOlio)"));
    }
};

} // namespace

// Every draw of the mill's own oil is limited to the tank's content less all the producers'
// custody in it, the custody carried over by the close included: each path refuses one
// kilogram above the own oil and stores nothing, and the checks pass the own oil exactly.
TEST_F(ScarichiDopoLaChiusura, OgniPrelievoLasciaLaCustodiaRiportata)
{
    const auto c5 = ElencoPosture::ContiPostura(a.db(), 5);
    EXPECT_EQ(c5.contenuto, 410);
    EXPECT_EQ(c5.custodia, 210);
    EXPECT_EQ(ElencoPosture::ContiPostura(a.db(), 4).proprio(), 0);

    struct Percorso
    {
        const char *nome;
        std::function<QString(qint32 postura, qint64 kg)> prova; // the refusal, empty: passes
        bool memorizza; // a store: only the refusal is tried
    };
    const Percorso percorsi[] = {
        {"riga della fattura immediata",
         [&](qint32 p, qint64 kg) {
             return DocumentoVenditaOlio::controllaRiga(a.db(), riga(p, double(kg)), {}).messaggio;
         },
         false},
        {"fattura immediata salvata",
         [&](qint32 p, qint64 kg) {
             return DocumentoVenditaOlio::salva(a.db(), vendita({riga(p, double(kg))})).messaggio;
         },
         true},
        {"prelievo del DDT di vendita",
         [&](qint32 p, qint64 kg) {
             return DDTVenditaOlio::controllaPrelievo(a.db(), ddt(QString::number(kg)), p, kg);
         },
         false},
        {"DDT di vendita salvato",
         [&](qint32 p, qint64 kg) {
             return DDTVenditaOlio::salva(a.db(), ddt(QString::number(kg), {{p, qint32(kg)}}))
                 .messaggio;
         },
         true},
        {"operazione sulle posture",
         [&](qint32 p, qint64 kg) {
             const auto e = OperazioniPosture::Salva(a.db(), trasferimento(p, 1, double(kg)),
                                                     QTime(10, 0), a.messaggi);
             const QString mostrati = a.messaggi.testi_mostrati().join(QLatin1Char('/'));
             a.messaggi.pulisci();
             return e.stato == OperazioniPosture::Esito::Stato::Salvata ? QString() : mostrati;
         },
         true},
    };
    for (const Percorso &p : percorsi) {
        SCOPED_TRACE(p.nome);
        const qint64 prima = documenti();
        EXPECT_EQ(p.prova(4, 1),
                  QStringLiteral("La postura 4 (SILOS 4) contiene 150 kg, di cui 150 kg di olio "
                                 "dei produttori in c/deposito: l'olio del frantoio è di 0 kg, "
                                 "non se ne possono scaricare 1 kg."));
        EXPECT_EQ(p.prova(5, 201),
                  QStringLiteral("La postura 5 (SILOS 5) contiene 410 kg, di cui 210 kg di olio "
                                 "dei produttori in c/deposito: l'olio del frantoio è di 200 kg, "
                                 "non se ne possono scaricare 201 kg."));
        if (!p.memorizza) {
            EXPECT_EQ(p.prova(5, 200), QString());
        }
        EXPECT_EQ(documenti(), prima);
    }
    EXPECT_EQ(contenuto(4), 150);
    EXPECT_EQ(contenuto(5), 410);
}

// A delete that lowers a tank is refused when it would take the custody carried over: 100 kg
// of the mill's moved into tank 4 and sold from it; the move cannot be deleted, since tank 4
// would be left with 50 kg while the producer's 150 kg are in it.
TEST_F(ScarichiDopoLaChiusura, EliminazioneCheToglieLaCustodiaRiportataRifiutata)
{
    const auto op =
        OperazioniPosture::Salva(a.db(), trasferimento(1, 4, 100), QTime(10, 0), a.messaggi);
    ASSERT_EQ(op.stato, OperazioniPosture::Esito::Stato::Salvata);
    ASSERT_TRUE(DocumentoVenditaOlio::salva(a.db(), vendita({riga(4, 100)})).salvato);
    EXPECT_EQ(ElencoPosture::ContiPostura(a.db(), 4).proprio(), 0);
    // The refusal says what the tank holds on each account and what to correct first.
    EXPECT_EQ(OperazioniPosture::Elimina(a.db(), op.id),
              QStringLiteral("La postura 4 (SILOS 4) contiene 150 kg, di cui 150 kg di olio dei "
                             "produttori in c/deposito: l'olio del frantoio è di 0 kg e questa "
                             "operazione ne toglierebbe 100 kg. L'olio che manca è già stato "
                             "scaricato da documenti successivi: correggere o eliminare prima "
                             "quei documenti (vendite, ritiri, trasferimenti, operazioni della "
                             "postura; li elenca la finestra della postura 4, con un clic sulle "
                             "voci di scarico), poi ripetere."));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TrasferimentoOlio")), 1);
    EXPECT_EQ(contenuto(4), 150);

    // What the producer withdrew of it leaves the tank as custody drawn: the rest stays his.
    a.inserisci(QStringLiteral("CustodiaRiportataScarichi"),
                {{QStringLiteral("IDRiporto"), 1},
                 {QStringLiteral("DocumentoID"), 1},
                 {QStringLiteral("NDDT"), 1},
                 {QStringLiteral("DataScarico"), QStringLiteral("2024-11-16")},
                 {QStringLiteral("Olio"), 100}});
    const auto c4 = ElencoPosture::ContiPostura(a.db(), 4);
    EXPECT_EQ(c4.contenuto, 50);
    EXPECT_EQ(c4.custodia, 50);
    EXPECT_EQ(Giacenze::GiacenzaCDeposito(a.db(), -1, -1).scarico, 100);
    EXPECT_EQ(Giacenze::GiacenzaCDeposito(a.db(), 2, -1).scarico, 100);
}
