/*
 * Exercises the storing of a withdrawal document from the choice of lots to the final state of the
 * archive. The fixture prepares lots, builds a document from the candidates DDTRitiro lists and
 * spreads a quantity over them; SalvataggioDDT then stores it or returns a state that says why
 * not. The tests compare documents, unloading rows, lot custody, receipts and tank figures before
 * and after, and expect a refused or failed save to change none of those they check. Later tests
 * do the same for tank stock, rounding and custody carried over from a previous season. A small
 * table also checks which windows follow the save.
 */
#include "ArchivioDDT.h"

#include "foundation/db/DbError.h"
#include "movements/ArchivioDDTScarico.h"
#include "movements/DDTRitiro.h"
#include "movements/SalvataggioDDT.h"
#include "tanks/ElencoPosture.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using Stato = SalvataggioDDT::Esito::Stato;

// Producer 7 with three milled lots of one oil type (100 kg each in custody, tanks 3, 7, 3),
// a milled lot already emptied, a lot not yet milled, and another producer's lot holding
// custody receipt 41.
class SalvataggioTest : public ::testing::Test
{
protected:
    // Lots 1 to 3 are milled on successive days, which gives the order in which they are listed
    // and drawn. Each starts with 10 kg already withdrawn, so a full draw of 100 must end at 110.
    void SetUp() override
    {
        auto lotto = [&](qint64 n, double custodia, int giorno, qint64 postura, double olive) {
            ArchivioDDT::Lotto l;
            l.nMovimento = n;
            l.custodia = custodia;
            l.molitura = QDate(2024, 11, giorno);
            l.pesata = static_cast<int>(n);
            l.postura = postura;
            l.kgOlive = olive;
            l.olioRitirato = 10;
            archivio.lotto(l);
        };
        lotto(1, 100, 1, 3, 500);
        lotto(2, 100, 2, 7, 700);
        lotto(3, 100, 3, 3, 400);
        lotto(4, 0, 1, 0, 300);
        ArchivioDDT::Lotto caricato;
        caricato.nMovimento = 5;
        caricato.stato = QStringLiteral("CARICATO");
        archivio.lotto(caricato);
        // Receipt 41 belongs to producer 8, yet the next receipt expected for producer 7 is 42:
        // the numbering is shared by all producers.
        ArchivioDDT::Lotto altro;
        altro.nMovimento = 9;
        altro.cliente = 8;
        altro.ricevuta = 41;
        archivio.lotto(altro);
    }

    // Builds what the window would hand to the save. The lots are a snapshot taken now, so a test
    // can change the archive afterwards and see how the save treats outdated figures. A quantity
    // of 0 is used when the caller replaces the lots or sets the draws by hand.
    SalvataggioDDT::Documento documento(double quantita, qint64 corrente = 3)
    {
        SalvataggioDDT::Documento d;
        // Only a proposal: nothing is reserved, and another document may take the number before
        // this one is stored.
        d.numero = DDTRitiro::proponiNumero(archivio.db());
        d.data = QDate(2024, 11, 14);
        d.codiceProduttore = QStringLiteral("7");
        d.produttore = 7;
        d.nMovimentoCorrente = corrente;
        d.destinazione = QStringLiteral("VIA ROMA 1");
        d.descrizione = QStringLiteral("OLIO DI OLIVA EXTRAVERGINE");
        d.causale = QStringLiteral("RESO C/DEPOSITO");
        d.trasporto = QStringLiteral("VETTORE");
        d.vettore = QStringLiteral("TRASPORTI SRL");
        d.annotazioni = QStringLiteral("FRAGILE");
        d.colli = QStringLiteral("3");
        d.aspettoBeni = QStringLiteral("TANICHE");
        d.sansa = QStringLiteral("SI");
        d.bio = true;
        d.psf = true;
        d.ora = QTime(10, 30, 5);
        d.lotti = DDTRitiro::candidati(archivio.db(), 7, 0);
        // Fills the lots in list order up to their custody: 250 kg over three lots of 100 gives
        // 100, 100 and 50.
        DDTRitiro::ripartisci(d.lotti, quantita);
        return d;
    }

    qint64 documenti() { return archivio.conta(QStringLiteral("SELECT COUNT(*) FROM DDTSCARICO")); }
    qint64 righe()
    {
        return archivio.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Scarico"));
    }

    ArchivioDDT archivio;
};

TEST_F(SalvataggioTest, DocumentoRigheLottiERicevutaInUnColpo)
{
    // The draws are 100, 100 and 50. Lot 3, the current one, keeps 50 kg and has no receipt yet,
    // so one is needed and the tank for it must be supplied before saving.
    auto d = documento(250);
    d.lotti[1].idPosturaScarico = 12; // "Cambia Postura" on the second lot
    d.posturaRicevuta = 5;
    ASSERT_TRUE(SalvataggioDDT::rimanenzaCorrente(archivio.db(), d).serveRicevuta);

    const auto e = SalvataggioDDT::salva(archivio.db(), d);
    ASSERT_EQ(e.stato, Stato::Salvato) << e.messaggio.toStdString();
    EXPECT_TRUE(e.messaggio.isEmpty());
    EXPECT_EQ(e.id, 1);
    EXPECT_EQ(e.numero, 1);
    EXPECT_EQ(e.ricevuta, 42);

    auto st = archivio.db().query(QStringLiteral("SELECT * FROM DDTSCARICO"));
    ASSERT_TRUE(st.next());
    // The 1600 kg of olives are 500 + 700 + 400, the whole lots even though lot 3 is drawn in
    // part. Tanks 3, 7 and 3 appear once each, and the tank 12 chosen for unloading lot 2 does not
    // replace its 7.
    const QVariantMap atteso{
        {"ID", 1},
        {"NDDT", 1},
        {"Data", "2024-11-14"},
        {"IDPRODUTTORE", "7"},
        {"DESTINAZIONE", "VIA ROMA 1"},
        {"Tipo Olio", "OLIO DI OLIVA EXTRAVERGINE"},
        {"OLIO", 250.0},
        {"Descrizione1", "OLIO DI OLIVA EXTRAVERGINE"},
        {"Descrizione2", "OLIVE MOLITE 1600 K.G."},
        {"Descrizione3", "POSTURA 3,7"},
        {"Descrizione4", "OLIO PRODOTTO DA OLIVE BIOLOGICHE"},
        {"Descrizione5", QVariant()},
        {"Descrizione6", "OLIO OTTENUTO CON SPREMITURA A FREDDO"},
        {"BIO", 1},
        {"MF", 0},
        {"PSF", 1},
        {"TRASPORTO", "VETTORE"},
        {"VETTORE", "TRASPORTI SRL"},
        {"CAUSALE", "RESO C/DEPOSITO"},
        {"ANNOTAZIONI", "FRAGILE"},
        {"COLLI", "3"},
        {"ASPETTOBENI", "TANICHE"},
    };
    // Null is checked apart because toString gives an empty string for both a Null and an empty
    // text, which would hide the difference for Descrizione5.
    for (auto it = atteso.begin(); it != atteso.end(); ++it) {
        const QVariant v = st.value(it.key());
        if (it.value().isNull())
            EXPECT_TRUE(v.isNull()) << it.key().toStdString();
        else
            EXPECT_EQ(v.toString(), it.value().toString()) << it.key().toStdString();
    }
    // The query was stepped only once and may still have its cursor open. Assigning a trivial
    // statement replaces it before the tables are read again.
    st = db::Statement(archivio.db(), QStringLiteral("SELECT 1"));

    // One row per lot drawn, in list order.
    auto r = archivio.db().query(QStringLiteral(
        "SELECT NMovimento, Olio, Olive, NDDT, DocumentoID, DataScarico, Ora, QualitaOliveID, "
        "RITIROIMMEDIATO, TipoDocumento FROM Movimenti_Scarico ORDER BY rowid"));
    // The olive figure is that of the whole lot, 400 for lot 3, while the oil is only the 50 kg
    // drawn. All three rows carry the document's identifier, number, date and time.
    const QVariantList attese[] = {
        {1, 100.0, 500, 1, 1, "2024-11-14", "10:30:05", 2, 0, "DDT"},
        {2, 100.0, 700, 1, 1, "2024-11-14", "10:30:05", 2, 0, "DDT"},
        {3, 50.0, 400, 1, 1, "2024-11-14", "10:30:05", 2, 0, "DDT"},
    };
    for (const auto &riga : attese) {
        ASSERT_TRUE(r.next());
        for (int i = 0; i < riga.size(); ++i)
            EXPECT_EQ(r.value(i).toString(), riga[i].toString()) << i;
    }
    EXPECT_FALSE(r.next());
    r = db::Statement(archivio.db(), QStringLiteral("SELECT 1"));

    struct LottoAtteso
    {
        qint64 n;
        double custodia;
        double ritirato;
        const char *stato;
        QVariant nddt;
        QVariant posturaScarico;
    };
    // Lot 3 goes from 100 to 50 in custody and from 10 to 60 withdrawn, and stays MOLITO because
    // oil is left. Lots 1 and 2 reach 0 and become SCARICATO.
    const LottoAtteso lotti[] = {
        {1, 0, 110, "SCARICATO", 1, QVariant()},
        {2, 0, 110, "SCARICATO", 1, 12},
        {3, 50, 60, "MOLITO", 1, QVariant()},
        {4, 0, 10, "SCARICATO", QVariant(), QVariant()}, // emptied before, off the document
        {5, 0, 0, "CARICATO", QVariant(), QVariant()},   // not milled: untouched
    };
    for (const auto &l : lotti) {
        SCOPED_TRACE(l.n);
        EXPECT_DOUBLE_EQ(archivio.lotto(l.n, QStringLiteral("CDEPOSITO")).toDouble(), l.custodia);
        EXPECT_DOUBLE_EQ(archivio.lotto(l.n, QStringLiteral("OlioRitirato")).toDouble(),
                         l.ritirato);
        EXPECT_EQ(archivio.lotto(l.n, QStringLiteral("Stato")).toString(), l.stato);
        // toLongLong turns Null into 0 on both sides, so an empty expected value accepts either a
        // Null or a 0 in the archive.
        EXPECT_EQ(archivio.lotto(l.n, QStringLiteral("NDDTSCARICO")).toLongLong(),
                  l.nddt.toLongLong());
        EXPECT_EQ(archivio.lotto(l.n, QStringLiteral("IDPosturaScarico")).toLongLong(),
                  l.posturaScarico.toLongLong());
    }
    // Only the first ten characters are compared, so a time stored after the date does not matter.
    EXPECT_EQ(archivio.lotto(1, QStringLiteral("Data Scarico")).toString().left(10),
              QStringLiteral("2024-11-14"));
    EXPECT_EQ(archivio.lotto(1, QStringLiteral("Sansa Ritirata")).toString(), QStringLiteral("SI"));
    EXPECT_TRUE(archivio.lotto(4, QStringLiteral("Data Scarico")).isNull());
    // The receipt of the oil left on the current lot.
    EXPECT_EQ(archivio.lotto(3, QStringLiteral("NBollettaCDeposito")).toInt(), 42);
    EXPECT_EQ(archivio.lotto(3, QStringLiteral("IDPostura")).toInt(), 5);
    // The receipt states what remains in custody after the withdrawal, 100 - 50 = 50, not the
    // amount before it.
    EXPECT_DOUBLE_EQ(archivio.lotto(3, QStringLiteral("QuantitaBollettaCDeposito")).toDouble(), 50);
    EXPECT_EQ(DDTRitiro::proponiNumero(archivio.db()), 2);
}

TEST_F(SalvataggioTest, NessunaRicevutaQuandoIlLottoSiSvuotaOLaHaGia)
{
    // The 100 kg fall entirely on lot 1, which is also the current lot. Nothing remains on it to
    // be covered by a receipt, so no tank is requested.
    auto d = documento(100, 1); // lot 1 drawn whole
    EXPECT_FALSE(SalvataggioDDT::rimanenzaCorrente(archivio.db(), d).serveRicevuta);
    auto e = SalvataggioDDT::salva(archivio.db(), d);
    ASSERT_EQ(e.stato, Stato::Salvato);
    EXPECT_EQ(e.ricevuta, std::nullopt);
    EXPECT_TRUE(archivio.lotto(1, QStringLiteral("NBollettaCDeposito")).isNull());

    // Lot 2 now has a receipt of its own. The next 30 kg come from it, since lot 1 is empty, and
    // leave 70 kg that need no second receipt.
    archivio.db().execute(QStringLiteral("UPDATE Movimenti SET NBollettaCDeposito = 3, "
                                         "IDPostura = 4, QuantitaBollettaCDeposito = 100 "
                                         "WHERE NMovimento = 2"));
    d = documento(30, 2);
    d.ritiroImmediato = true;
    EXPECT_FALSE(SalvataggioDDT::rimanenzaCorrente(archivio.db(), d).serveRicevuta);
    e = SalvataggioDDT::salva(archivio.db(), d);
    ASSERT_EQ(e.stato, Stato::Salvato);
    EXPECT_EQ(archivio.lotto(2, QStringLiteral("NBollettaCDeposito")).toInt(), 3);
    // The existing receipt keeps its number and its 100 kg: the withdrawal does not rewrite it to
    // the remaining quantity.
    EXPECT_DOUBLE_EQ(archivio.lotto(2, QStringLiteral("QuantitaBollettaCDeposito")).toDouble(),
                     100);
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT RITIROIMMEDIATO FROM Movimenti_Scarico "
                                            "WHERE DocumentoID = 2")),
              1);
}

TEST_F(SalvataggioTest, SenzaLaPosturaDellaRicevutaNonSalvaNulla)
{
    // Same 250 kg as in the first test but without posturaRicevuta. Lot 3 keeps 50 kg that need a
    // receipt, so the save stops with a request for the tank and writes neither document nor rows.
    const auto e = SalvataggioDDT::salva(archivio.db(), documento(250));
    EXPECT_EQ(e.stato, Stato::PosturaRichiesta);
    EXPECT_EQ(documenti(), 0);
    EXPECT_EQ(righe(), 0);
    EXPECT_DOUBLE_EQ(archivio.lotto(1, QStringLiteral("CDEPOSITO")).toDouble(), 100);
}

TEST_F(SalvataggioTest, LottoCorrenteSparitoNonSalvaNulla)
{
    // The document is built before the lot is deleted, so it still points to lot 1. The save must
    // look the lot up again instead of relying on the list it receives.
    auto d = documento(100, 1);
    archivio.db().execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = 1"));
    const auto e = SalvataggioDDT::salva(archivio.db(), d);
    EXPECT_EQ(e.stato, Stato::LottoCorrenteMancante);
    EXPECT_EQ(e.messaggio, QStringLiteral("Errore imprevisto in generazione bolletta "
                                          "c/deposito. Contattare il fornitore"));
    EXPECT_EQ(documenti(), 0);
}

// The save refuses a quantity that is no finite number whatever the window did: it would leave
// the lot's custody Null.
TEST_F(SalvataggioTest, QuantitaNonFinitaRifiutata)
{
    for (const double q :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(q);
        auto d = documento(100, 1);
        ASSERT_FALSE(d.lotti.empty());
        // Set directly on the lot, after the distribution, so that the value reaches the save
        // unchanged.
        d.lotti[0].daScaricare = q;
        const auto e = SalvataggioDDT::salva(archivio.db(), d);
        EXPECT_EQ(e.stato, Stato::CustodiaInsufficiente);
        EXPECT_EQ(documenti(), 0);
        // SQLite stores a NaN as Null, so a count of 0 shows that no such value was written to the
        // lots.
        EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE "
                                                "CDEPOSITO IS NULL")),
                  0);
    }
}

TEST_F(SalvataggioTest, CustodiaCalataDaUnAltraPostazioneRifiutaTutto)
{
    // Draws 100 kg from lot 1 and 50 from lot 2, as they stand in the archive at this moment.
    auto d = documento(150, 1);
    // A second connection to the same archive plays the other workstation. With lot 2 down to 40
    // its 50 kg no longer fit, and lot 1 must stay at 100 although its own draw would have been
    // possible.
    auto altra = db::Database::open(archivio.archivioCampagna());
    altra->execute(QStringLiteral("UPDATE Movimenti SET CDEPOSITO = 40 WHERE NMovimento = 2"));

    const auto e = SalvataggioDDT::salva(archivio.db(), d);
    EXPECT_EQ(e.stato, Stato::CustodiaInsufficiente);
    EXPECT_EQ(e.messaggio, QStringLiteral("Quantità inserita maggiore del C/Deposito"));
    EXPECT_EQ(documenti(), 0);
    EXPECT_DOUBLE_EQ(archivio.lotto(1, QStringLiteral("CDEPOSITO")).toDouble(), 100);
}

TEST_F(SalvataggioTest, NumeroPresoDaUnAltraPostazionePrendeIlSuccessivoEAvvisa)
{
    auto d = documento(100, 1);
    ASSERT_EQ(d.numero, 1);
    // The other workstation stores its document with number 1 first.
    {
        auto altra = db::Database::open(archivio.archivioCampagna());
        // Built while nothing is stored yet, so it proposes number 1 as well. The draw is set by
        // hand on the third candidate, lot 3, which keeps 80 kg and therefore needs
        // posturaRicevuta for its receipt.
        auto prima = documento(0, 3);
        prima.lotti[2].daScaricare = 20;
        prima.posturaRicevuta = 1;
        ASSERT_EQ(SalvataggioDDT::salva(*altra, prima).stato, Stato::Salvato);
    }
    const auto e = SalvataggioDDT::salva(archivio.db(), d);
    ASSERT_EQ(e.stato, Stato::Salvato);
    // A number already taken does not refuse the save: the document moves on to 2, and the message
    // is filled even though the state is Salvato.
    EXPECT_EQ(e.numero, 2);
    EXPECT_EQ(e.id, 2);
    EXPECT_FALSE(e.messaggio.isEmpty());
    // The unloading row and the lot must carry the number actually assigned, not the 1 still held
    // in d.
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Scarico "
                                            "WHERE NDDT = 2 AND DocumentoID = 2")),
              1);
    EXPECT_EQ(archivio.lotto(1, QStringLiteral("NDDTSCARICO")).toInt(), 2);
}

TEST_F(SalvataggioTest, UnErroreDopoIlDocumentoNonLasciaNulla)
{
    // Makes each insert of an unloading row fail. Being temporary, the trigger belongs to this
    // connection and leaves the archive's own schema alone.
    archivio.db().execute(QStringLiteral("CREATE TEMP TRIGGER guasto BEFORE INSERT ON "
                                         "main.Movimenti_Scarico BEGIN "
                                         "SELECT RAISE(ABORT, 'guasto'); END"));
    EXPECT_THROW(SalvataggioDDT::salva(archivio.db(), documento(100, 1)), db::DbError);
    // An exception must leave no transaction open, otherwise this connection could not start the
    // next save. The document, the custody and the number are all as before, so number 1 is still
    // free.
    EXPECT_FALSE(archivio.db().inTransaction());
    EXPECT_EQ(documenti(), 0);
    EXPECT_DOUBLE_EQ(archivio.lotto(1, QStringLiteral("CDEPOSITO")).toDouble(), 100);
    EXPECT_EQ(DDTRitiro::proponiNumero(archivio.db()), 1);
    archivio.db().execute(QStringLiteral("DROP TRIGGER temp.guasto"));
    // The same connection stores the document once the trigger is gone, which shows that the
    // failed attempt left nothing behind that blocks it.
    EXPECT_EQ(SalvataggioDDT::salva(archivio.db(), documento(100, 1)).numero, 1);
}

// One combination of the four flags and the windows expected for it. The order of the window names
// counts, because the lists are compared as they are.
struct CasoSeguiti
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char *nome;
    bool fattura, autofattura, ricevutaFiscale, occasionale;
    QStringList attese;
};

class SeguitiTest : public ::testing::TestWithParam<CasoSeguiti>
{
};

TEST_P(SeguitiTest, FinestreChiamateAllaChiusura)
{
    const auto &c = GetParam();
    EXPECT_EQ(SalvataggioDDT::finestreSeguenti(c.fattura, c.autofattura, c.ricevutaFiscale,
                                               c.occasionale),
              c.attese);
}

// Fattura and autofattura decide whether a window opens; the other two flags only choose which
// one, so the first case opens none. With fattura set, ricevutaFiscale or occasionale leads to
// FrmRicevuteFiscali instead of FrmFatturaMoliture. With autofattura set, occasionale leads to
// FrmRicevuteProduttori instead of FrmAutofattureSansa.
const CasoSeguiti CasiSeguiti[] = {
    {"Nessuna", false, false, true, true, {}},
    {"Fattura", true, false, false, false, {"FrmFatturaMoliture"}},
    {"RicevutaFiscale", true, false, true, false, {"FrmRicevuteFiscali"}},
    {"OccasionaleEntrambe",
     true,
     true,
     false,
     true,
     {"FrmRicevuteFiscali", "FrmRicevuteProduttori"}},
    {"RicevutaFiscaleNonOccasionale",
     true,
     true,
     true,
     false,
     {"FrmRicevuteFiscali", "FrmAutofattureSansa"}},
    {"SoloAutofattura", false, true, false, false, {"FrmAutofattureSansa"}},
};

INSTANTIATE_TEST_SUITE_P(Casi, SeguitiTest, ::testing::ValuesIn(CasiSeguiti),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// The three parts are separated by a bar, and the date is written day first with leading zeros: 4
// November becomes 04/11/2024.
TEST(Seguiti, Argomento)
{
    EXPECT_EQ(SalvataggioDDT::argomentoSeguenti(QStringLiteral("7"), QDate(2024, 11, 4)),
              QStringLiteral("DDT|7|04/11/2024"));
}

} // namespace

// The withdrawal draws a lot's custody oil from its tank, checked inside the storing transaction
// against what the tank holds: a tank an older program sold from (150 kg of custody, 100 kg sold
// as if the mill's) gives 50, and the withdrawal of the lot's 150 kg is refused with nothing
// stored, instead of leaving the tank at -100.
TEST_F(SalvataggioTest, RitiroOltreLaGiacenzaDellaPosturaRifiutato)
{
    auto &db = archivio.db();
    // The insert below gives the ID explicitly, so a tank 4 already in the archive has to go
    // first.
    db.execute(QStringLiteral("DELETE FROM Posture WHERE ID = 4"));
    db.execute(QStringLiteral("INSERT INTO Posture (ID, Descrizione, Capacita, EsistenzaI) "
                              "VALUES (4, 'SILOS 4', 1000, 0)"));
    // The lot already has receipt 60, so the save does not ask for a receipt tank and the test
    // reaches the check on the stock.
    db.execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, CDEPOSITO, "
                              "\"Data Molitura\", \"Numero Pesata\", TipoOlio, Stato, "
                              "\"Kg Olive\", IDPostura, IDPosturaScarico, NBollettaCDeposito, "
                              "QuantitaBollettaCDeposito, QualitaOliveID) "
                              "VALUES (20, 20, 150, '2024-11-05', 20, 0, 'MOLITO', 900, 4, 4, 60, "
                              "150, 2)"));
    // Recomputes the tank's figures at each call, so the same expression can be compared before
    // and after a save.
    const auto giacenza = [&] {
        return ElencoPosture::ContiPostura(db, 4);
    };
    // The tank opens the season with 0 kg, so its whole content is the 150 kg in the lot's
    // custody.
    EXPECT_EQ(giacenza().contenuto, 150);
    EXPECT_EQ(giacenza().custodia, 150);

    // The helper prepares everything for producer 7. Producer, code and lots must all be replaced,
    // or the document would draw another producer's oil.
    auto d = documento(0, 20);
    d.produttore = 20;
    d.codiceProduttore = QStringLiteral("20");
    d.lotti = DDTRitiro::candidati(db, 20, 0);
    ASSERT_EQ(d.lotti.size(), 1u);
    DDTRitiro::ripartisci(d.lotti, 150);

    // The sale is inserted after the draw was prepared: the lot's custody still covers 150 kg
    // while the tank drops to 150 - 100 = 50. Only the check on the tank can refuse this document.
    db.execute(QStringLiteral("INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, IDPostura, Qta) "
                              "VALUES (900, 900, 4, 100)"));
    ASSERT_EQ(giacenza().contenuto, 50);
    const auto e = SalvataggioDDT::salva(db, d);
    EXPECT_EQ(e.stato, Stato::GiacenzaInsufficiente);
    EXPECT_EQ(e.messaggio, QStringLiteral("La postura 4 (SILOS 4) ha una giacenza di 50 kg: non se "
                                          "ne possono scaricare 150 kg."));
    EXPECT_EQ(documenti(), 0);
    EXPECT_EQ(righe(), 0);
    EXPECT_EQ(archivio.lotto(20, QStringLiteral("CDEPOSITO")).toDouble(), 150);
    EXPECT_EQ(giacenza().contenuto, 50);

    // With the tank whole again the same document is stored and the tank is left empty.
    db.execute(QStringLiteral("DELETE FROM FattureVenditaOlio_Tab WHERE ID = 900"));
    // The same object is saved again without being rebuilt: the refusal left it usable, and its
    // 150 kg now match both the custody and the tank.
    const auto salvato = SalvataggioDDT::salva(db, d);
    ASSERT_EQ(salvato.stato, Stato::Salvato) << salvato.messaggio.toStdString();
    EXPECT_EQ(giacenza().contenuto, 0);
    EXPECT_EQ(giacenza().custodia, 0);
}

namespace {

// A withdrawal keeps one figure on the document, the lot's unloading row, its custody and the
// tank it draws from: each lot's draw rounded once to whole kilograms in the save, whatever the
// window handed over, or the lot's whole custody when the draw takes all of it.
TEST_F(SalvataggioTest, UnaSolaQuantitaSulDocumentoSulLottoESullaPostura)
{
    auto &db = archivio.db();
    db.execute(QStringLiteral("DELETE FROM Posture WHERE ID = 4"));
    db.execute(QStringLiteral("INSERT INTO Posture (ID, Descrizione, Capacita, EsistenzaI) "
                              "VALUES (4, 'SILOS 4', 1000, 0)"));
    db.execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, CDEPOSITO, "
                              "\"Data Molitura\", \"Numero Pesata\", TipoOlio, Stato, "
                              "\"Kg Olive\", IDPostura, IDPosturaScarico, NBollettaCDeposito, "
                              "QuantitaBollettaCDeposito, QualitaOliveID) "
                              "VALUES (20, 20, 150, '2024-11-05', 20, 0, 'MOLITO', 900, 4, 4, 60, "
                              "150, 2)"));
    struct Caso
    {
        const char *nome;
        double prelievo; // what the window hands over for the lot
        // Zero doubles as the mark for a refused case, so a case that is to be stored needs a
        // quantity above zero.
        double atteso;   // 0: refused, nothing stored
        // A value other than 0 sets the lot's custody before the case; 0 leaves what the previous
        // cases left.
        double custodiaPrima = 0;
    };
    // Halves go to the even number: 2.5 gives 2 and 3.5 gives 4. The cases share one lot and run
    // in order, so custody goes 150, 149, 147, 143 and stays there through the two refused ones.
    // The last sets it to 139.25 and draws it all, which keeps the decimals; rounding to 139 would
    // leave 0.25 kg on the lot.
    const Caso casi[] = {
        {"decimali oltre il centesimo", 1.23456789, 1},
        {"mezzo chilo al pari", 2.5, 2},
        {"mezzo chilo al pari in su", 3.5, 4},
        {"un decimo di milionesimo", 0.0000001, 0},
        {"meno di mezzo chilo", 0.4, 0},
        {"tutta la custodia rimasta con decimali", 139.25, 139.25, 139.25},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        if (c.custodiaPrima != 0)
            db.execute(QStringLiteral("UPDATE Movimenti SET CDEPOSITO = ? WHERE NMovimento = 20"),
                       {c.custodiaPrima});
        auto d = documento(0, 20);
        d.produttore = 20;
        d.codiceProduttore = QStringLiteral("20");
        d.lotti = DDTRitiro::candidati(db, 20, 0);
        ASSERT_EQ(d.lotti.size(), 1u);
        // Written straight into the candidate, without ripartisci, so that the raw figure is what
        // the save has to round.
        d.lotti[0].daScaricare = c.prelievo;
        // Custody, tank and counts are read before each save because earlier cases have already
        // changed them; the checks below compare differences.
        const double custodia = archivio.lotto(20, QStringLiteral("CDEPOSITO")).toDouble();
        const qint64 giacenza = ElencoPosture::ContiPostura(db, 4).contenuto;
        const qint64 documentiPrima = documenti(), righePrima = righe();

        const auto e = SalvataggioDDT::salva(db, d);
        if (c.atteso == 0) {
            // Both 0.0000001 and 0.4 round to 0, and a withdrawal of nothing is refused as a
            // whole: counts and custody must stay as they were read above.
            EXPECT_EQ(e.stato, Stato::QuantitaNulla);
            EXPECT_EQ(e.messaggio, QStringLiteral("Quantità olio scaricato non valido"));
            EXPECT_EQ(documenti(), documentiPrima);
            EXPECT_EQ(righe(), righePrima);
            EXPECT_DOUBLE_EQ(archivio.lotto(20, QStringLiteral("CDEPOSITO")).toDouble(), custodia);
            continue;
        }
        ASSERT_EQ(e.stato, Stato::Salvato) << e.messaggio.toStdString();
        EXPECT_DOUBLE_EQ(e.quantita, c.atteso);
        // The join puts the document's total and the lot's row side by side. With a single lot
        // drawn the two must be the same figure.
        auto st = db.query(QStringLiteral("SELECT d.OLIO, s.Olio FROM DDTSCARICO AS d JOIN "
                                          "Movimenti_Scarico AS s ON s.DocumentoID = d.ID "
                                          "WHERE d.ID = ?"),
                           {e.id});
        ASSERT_TRUE(st.next());
        EXPECT_DOUBLE_EQ(st.value(0).toDouble(), c.atteso);
        EXPECT_DOUBLE_EQ(st.value(1).toDouble(), c.atteso);
        EXPECT_DOUBLE_EQ(custodia - archivio.lotto(20, QStringLiteral("CDEPOSITO")).toDouble(),
                         c.atteso);
        // The tank's content is a whole number, so the case with 139.25 kg, the only one that sets
        // its custody, is left out of this comparison.
        if (c.custodiaPrima == 0) {
            EXPECT_EQ(giacenza - ElencoPosture::ContiPostura(db, 4).contenuto, qint64(c.atteso));
        }
    }
    // The last case took the whole custody, decimals included, so the lot has nothing left and
    // changes state.
    EXPECT_EQ(archivio.lotto(20, QStringLiteral("Stato")).toString(), QStringLiteral("SCARICATO"));
}

} // namespace

// The custody a season close carried over, tank by tank, goes home on a withdrawal document as
// a lot's custody does: producer 30 has no lot this season and 140 kg of Extravergine carried in
// tank 4, 60 kg in tank 6, 50 kg of another category in tank 8. The document draws the oldest
// first, each tank gives up its oil, a draw above what a row still holds stores nothing, and the
// archive's delete gives the oil back.
TEST_F(SalvataggioTest, CustodiaRiportataRitirataSenzaLotti)
{
    auto &db = archivio.db();
    // Each tank's opening stock equals the custody carried in it. The oil is already part of that
    // stock, so tank 4 must show 140 kg and not 280.
    for (const auto &[id, kg] : {std::pair{4, 140}, std::pair{6, 60}, std::pair{8, 50}}) {
        db.execute(QStringLiteral("DELETE FROM Posture WHERE ID = ?"), {id});
        db.execute(QStringLiteral("INSERT INTO Posture (ID, Descrizione, Capacita, EsistenzaI) "
                                  "VALUES (?, ?, 1000, ?)"),
                   {id, QStringLiteral("SILOS %1").arg(id), kg});
    }
    // The closing date also serves as the milling date of the carried rows in the candidates,
    // which places them before this season's lots.
    const QDate chiusura(2024, 10, 31);
    for (const auto &[postura, categoria, kg] :
         {std::tuple{4, 0, 140}, std::tuple{6, 0, 60}, std::tuple{8, 1, 50}})
        db.execute(QStringLiteral("INSERT INTO CustodiaRiportata (Produttore, IDPostura, TipoOlio, "
                                  "Quantita, DataRiporto) VALUES (30, ?, ?, ?, ?)"),
                   {postura, categoria, kg, chiusura});
    const auto conti = [&](qint32 id) {
        const auto c = ElencoPosture::ContiPostura(db, id);
        return std::pair{c.contenuto, c.custodia};
    };
    EXPECT_EQ(conti(4), (std::pair<qint64, qint64>{140, 140}));
    EXPECT_EQ(conti(6), (std::pair<qint64, qint64>{60, 60}));
    // Producer 30 has oil in categories 0 and 1 and gets 0. Producer 7 has lots but nothing
    // carried, so the result is empty, which differs from a category of 0.
    ASSERT_TRUE(DDTRitiro::categoriaRiportata(db, 30).has_value());
    EXPECT_EQ(DDTRitiro::categoriaRiportata(db, 30)->toInt(), 0);
    EXPECT_FALSE(DDTRitiro::categoriaRiportata(db, 7).has_value());

    // Only the category asked, the carried rows as the list shows them.
    auto d = documento(0, 0);
    d.produttore = 30;
    d.codiceProduttore = QStringLiteral("30");
    d.lotti = DDTRitiro::candidati(db, 30, 0);
    ASSERT_EQ(d.lotti.size(), 2u);
    // A carried row is recognized by riporto, since its nMovimento is 0. Tank 8 is missing from
    // the list because its oil is of category 1.
    for (const auto &l : d.lotti) {
        EXPECT_TRUE(l.riporto.has_value());
        EXPECT_EQ(l.nMovimento, 0);
        EXPECT_EQ(l.numeroPesata, QStringLiteral("RIPORTO"));
        EXPECT_EQ(l.dataMolitura, chiusura);
        EXPECT_EQ(l.idPosturaScarico, l.idPostura);
    }
    EXPECT_EQ(d.lotti[0].idPostura, 4);
    EXPECT_EQ(d.lotti[1].cdeposito, 60);
    // Takes the 140 kg of tank 4 whole and 30 of the 60 in tank 6.
    DDTRitiro::ripartisci(d.lotti, 170);

    const auto e = SalvataggioDDT::salva(db, d);
    ASSERT_EQ(e.stato, Stato::Salvato) << e.messaggio.toStdString();
    // Tank 6 keeps 30 kg, but with no current lot there is no receipt to issue and no tank to ask
    // for.
    EXPECT_FALSE(e.ricevuta.has_value());
    EXPECT_EQ(righe(), 0); // no lot's row
    // Draws on carried custody have their own table, tied to the carried row by IDRiporto and to
    // the document by DocumentoID. That link lets the deletion further down find what to give
    // back.
    auto st = db.query(QStringLiteral("SELECT r.IDPostura, s.Olio, s.NDDT, s.DocumentoID, "
                                      "s.DataScarico FROM CustodiaRiportataScarichi s JOIN "
                                      "CustodiaRiportata r ON r.ID = s.IDRiporto ORDER BY s.ID"));
    const QVariantList attese[] = {{4, 140.0, e.numero, e.id, "2024-11-14"},
                                   {6, 30.0, e.numero, e.id, "2024-11-14"}};
    for (const auto &a : attese) {
        ASSERT_TRUE(st.next());
        for (int i = 0; i < a.size(); ++i)
            EXPECT_EQ(st.value(i).toString(), a[i].toString()) << i;
    }
    EXPECT_FALSE(st.next());
    st = db::Statement(db, QStringLiteral("SELECT 1"));
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT OLIO FROM DDTSCARICO")), 170);
    // No olives were milled for it this season: the paper says where the oil comes from.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Descrizione2 FROM DDTSCARICO")).toString(),
              QStringLiteral("OLIO IN C/DEPOSITO DALLA CAMPAGNA PRECEDENTE"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Descrizione3 FROM DDTSCARICO")).toString(),
              QStringLiteral("POSTURA 4,6"));
    // Content and custody fall together, because the oil leaving the tank is the producer's. Tank
    // 8, not on the document, does not move.
    EXPECT_EQ(conti(4), (std::pair<qint64, qint64>{0, 0}));
    EXPECT_EQ(conti(6), (std::pair<qint64, qint64>{30, 30}));
    EXPECT_EQ(conti(8), (std::pair<qint64, qint64>{50, 50}));

    // Above what the carried row still holds (another workstation drew it meanwhile).
    auto oltre = documento(0, 0);
    oltre.produttore = 30;
    oltre.lotti = DDTRitiro::candidati(db, 30, 0);
    // Tank 4's carried row is exhausted and no longer offered; only tank 6 with its 30 kg is left.
    ASSERT_EQ(oltre.lotti.size(), 1u);
    // One kilogram above the 30 available, set by hand to stand for a figure that was valid when
    // the list was read.
    oltre.lotti[0].daScaricare = 31;
    const auto rifiutato = SalvataggioDDT::salva(db, oltre);
    EXPECT_EQ(rifiutato.stato, Stato::CustodiaInsufficiente);
    EXPECT_EQ(documenti(), 1);
    EXPECT_EQ(conti(6), (std::pair<qint64, qint64>{30, 30}));

    // Deleted from the archive: the oil is the producer's again, in its tanks.
    const auto rowid = ArchivioDDTScarico::perID(db, e.id);
    ASSERT_TRUE(rowid.has_value());
    ArchivioDDTScarico::elimina(db, *rowid);
    EXPECT_EQ(documenti(), 0);
    EXPECT_EQ(archivio.conta(QStringLiteral("SELECT COUNT(*) FROM CustodiaRiportataScarichi")), 0);
    // Both tanks return to their figures from before the withdrawal: removing the draw rows is
    // enough to restore 140 and 60 kg.
    EXPECT_EQ(conti(4), (std::pair<qint64, qint64>{140, 140}));
    EXPECT_EQ(conti(6), (std::pair<qint64, qint64>{60, 60}));

    // With a lot of this season too: started from the carried custody, the document draws both,
    // oldest first, and the lot keeps the pomace answer it had (no box showed it).
    ArchivioDDT::Lotto nuovo;
    nuovo.nMovimento = 31;
    nuovo.cliente = 30;
    nuovo.custodia = 20;
    nuovo.postura = 4;
    nuovo.molitura = QDate(2024, 11, 10);
    archivio.lotto(nuovo);
    // The document built below asks for SI, so NO on this lot lets the test tell whether the save
    // overwrote the answer.
    db.execute(QStringLiteral("UPDATE Movimenti SET \"Sansa Ritirata\" = 'NO' WHERE "
                              "NMovimento = 31"));
    auto entrambi = documento(0, 0);
    entrambi.produttore = 30;
    entrambi.lotti = DDTRitiro::candidati(db, 30, 0);
    // The deletion made both carried rows available again, and the new lot follows them because it
    // was milled after the closing date.
    ASSERT_EQ(entrambi.lotti.size(), 3u);
    EXPECT_EQ(entrambi.lotti[2].nMovimento, 31);
    // 210 kg are 140 from tank 4, 60 from tank 6 and the last 10 from lot 31, which keeps 10 of
    // its 20. Lot 31 is not the current lot, so the remainder asks for no receipt tank.
    DDTRitiro::ripartisci(entrambi.lotti, 210);
    ASSERT_EQ(SalvataggioDDT::salva(db, entrambi).stato, Stato::Salvato);
    EXPECT_EQ(archivio.lotto(31, QStringLiteral("CDEPOSITO")).toDouble(), 10);
    EXPECT_EQ(archivio.lotto(31, QStringLiteral("Sansa Ritirata")).toString(),
              QStringLiteral("NO"));
    // The expected text is taken from descrizioneOlive instead of being written out, so this check
    // follows its wording if that changes.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Descrizione2 FROM DDTSCARICO")).toString(),
              SalvataggioDDT::descrizioneOlive(0));
}
