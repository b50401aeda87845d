// Oil leaving a tank: a sale row and a transport document's draw are refused above the tank's own
// stock less the draft's rows not stored yet, the store checks again what another workstation
// drew meanwhile, and the typed quantities and prices keep within a mill's bounds.
#include "tanks/ArchivioPosture.h"

#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioTerzi.h"
#include "trade/DDTVenditaOlio.h"
#include "trade/DocumentoVenditaOlio.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "tanks/ContenutoPostura.h"
#include "tanks/ElencoPosture.h"

#include <gtest/gtest.h>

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
        a.db().execute(QStringLiteral("DELETE FROM \"Clienti Esterni\""));
        a.inserisci(QStringLiteral("Clienti Esterni"),
                    {{QStringLiteral("Codice"), 1},
                     {QStringLiteral("RagioneS"), QStringLiteral("OLEIFICIO ROSSI SRL")},
                     {QStringLiteral("Destinazione Merci"), QStringLiteral("IDEM")}});
        a.db().execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025', "
                                      "\"Iva Olio\" = 4"));
        ContestoParametri::corrente().ricarica();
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
