// One lot's pomace, one document: the pomace a producer left at the mill is charged on the
// pomace row of his milling invoice or fiscal receipt, paid by a pomace self-invoice or given
// back to him by a return document, never two of them, whichever comes first, on one
// workstation or two.
#include "ArchivioSansa.h"

#include "invoicing/FatturaLotto.h"
#include "invoicing/FatturazioneMoliture.h"
#include "invoicing/RicevuteFiscali.h"
#include "pomace/ArchivioDDTSansa.h"
#include "pomace/AutofatturaLotto.h"
#include "pomace/AutofattureSansa.h"
#include "pomace/AvvioDDTSansa.h"
#include "pomace/DDTSansa.h"
#include "pomace/RicevuteProduttori.h"
#include "support/MessaggiScriptati.h"

#include <gtest/gtest.h>

namespace {

const QDate kGiornoSansa(2024, 11, 20);

// Producer 1 self-invoices (VAT number, `Autofattura` "SI"); his lot 10 of kGiornoSansa: 1000 kg
// of olives paid in money, 1000 kg of pomace left at the mill. Pomace at 0,02 on the milling
// documents (a pomace row even without fee in kind) and on the self-invoices.
class SansaUnDocumento : public ::testing::Test
{
protected:
    SansaUnDocumento()
    {
        a.imposta(QStringLiteral("PrezzoMolituraOliveA"), QStringLiteral("0,12"));
        a.imposta(QStringLiteral("PrezzoFatturazioneSansa"), QStringLiteral("0,02"));
        a.imposta(QStringLiteral("Prezzo Molenda"), QStringLiteral("4,5"));
        a.imposta(QStringLiteral("RigaSansaFTMolitura"), 1);
        a.imposta(QStringLiteral("Iva Normale"), QStringLiteral("22"));
        a.imposta(QStringLiteral("Iva Olive"), QStringLiteral("22"));
        a.imposta(QStringLiteral("IVA Olio"), QStringLiteral("10"));
        a.imposta(QStringLiteral("Iva sansa ridotta"), QStringLiteral("4"));
        a.imposta(QStringLiteral("Iva sansa normale"), QStringLiteral("22"));
        a.imposta(QStringLiteral("ACS_dopo_ModelloF"), QStringLiteral("SI"));
        a.imposta(QStringLiteral("FM_dopo_ModelloF"), QStringLiteral("SI"));
        a.produttore(1, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        a.db().execute(QStringLiteral("UPDATE Produttori SET Autofattura = 'SI', PIVA = "
                                      "'01111111111' WHERE Codice = 1"));
        lotto(10, QStringLiteral("DENARO"), 0);
    }
    // The runs' own messages are not what these tests look at: each test checks the ones it
    // cares for.
    void TearDown() override
    {
        m.pulisci();
        m.risposte.clear();
    }
    void lotto(qint64 n, const QString &pagamento, double molenda)
    {
        a.lotto(n, 1000, kGiornoSansa, 1);
        a.db().execute(QStringLiteral("UPDATE Movimenti SET \"Sansa Ritirata\" = 'NO', Pagamento "
                                      "= ?, Molenda = ?, \"Kg Olive\" = 1000, \"Kg Olio\" = 160, "
                                      "TipoOlive = 0, FATTURAMOLITURA = 'NO', "
                                      "FATTURACESSIONESANSA = 'NO' WHERE NMovimento = ?"),
                       {pagamento, molenda, n});
    }
    void ricevuteFiscali(bool si)
    {
        a.db().execute(QStringLiteral("UPDATE Produttori SET RicevutaFiscale = ? WHERE Codice = 1"),
                       {si});
    }

    FatturazioneMoliture::Preparazione preparaFatture(db::Database &db)
    {
        FatturazioneMoliture::Richiesta r;
        r.dal = r.al = r.dataFattura = kGiornoSansa;
        r.primoNumero = FatturazioneMoliture::proponiNumero(db);
        r.prezzi = FatturazioneMoliture::impostazioni(a.parametri());
        return FatturazioneMoliture::prepara(db, r);
    }
    // The run's invoices stored as the run takes them before printing.
    FatturazioneMoliture::Esito riservaFatture(db::Database &db)
    {
        FatturazioneMoliture::Preparazione p = preparaFatture(db);
        return FatturazioneMoliture::riserva(db, p);
    }
    void ricevuta()
    {
        RicevuteFiscali::ValoriRun v;
        v.dal = v.al = kGiornoSansa;
        v.descrizioni = {QStringLiteral("MOLITURA"), QString(), QString(),
                         QStringLiteral("SANSA VERGINE DI OLIVA")};
        v.prezzi = {QStringLiteral("0,12"), QStringLiteral("0"), QStringLiteral("0"),
                    QStringLiteral("0,02")};
        auto ricevute = RicevuteFiscali::Prepara(a.db(), v, 0, 0);
        qint32 n = RicevuteFiscali::NumeroProposto(a.db());
        for (auto &r : ricevute)
            r.numero = n++;
        RicevuteFiscali::Memorizza(a.db(), ricevute, kGiornoSansa);
    }
    // The producers' receipts of the day for the producer, made occasional: pomace at 0,02, oil
    // at 4,5, the next free number. Stored before printing as the run stores them.
    RicevuteProduttori::Riserva ricevuteProduttori(db::Database &db)
    {
        db.execute(QStringLiteral("UPDATE Produttori SET Occasionale = 1 WHERE Codice = 1"));
        RicevuteProduttori::Ingressi in;
        in.dal = in.al = in.data = QStringLiteral("20/11/2024");
        in.ultimo = RicevuteProduttori::primoNumero(db);
        in.prezzoSansa = QStringLiteral("0,02");
        in.prezzoMolenda = QStringLiteral("4,5");
        auto ricevute = RicevuteProduttori::prepara(db, in, a.parametri());
        return RicevuteProduttori::riserva(db, ricevute);
    }
    AutofattureSansa::Risultato autofatture(std::function<void()> primaDellaConferma = {})
    {
        AutofattureSansa::Ingressi in;
        in.dal = in.al = in.dataAutofattura = QStringLiteral("20/11/2024");
        in.ultimo = AutofattureSansa::primoNumero(a.db());
        in.prezzoSansa = QStringLiteral("0,02");
        in.prezzoMolenda = QStringLiteral("4,5");
        AutofattureSansa::Osservatore o;
        o.stampa = [&](DocumentoStampa &, CessioneSansa::Tipo, bool) {
            if (primaDellaConferma)
                primaDellaConferma();
            return true;
        };
        m.rispondiSi();
        return AutofattureSansa::esegui(a.db(), in, a.parametri(), m, o);
    }
    // A return document from the stock to the producer, with the pomace it proposes (1000 kg
    // when his lot still holds it). Its refusal, when he has none, is the outcome.
    DDTSansa::Esito restituisci(db::Database &db, const QString &quantita = {})
    {
        DDTSansa::Documento d;
        d.numero = QString::number(DDTSansa::proponiNumero(db, QStringLiteral("RP")));
        d.data = QStringLiteral("20/11/2024");
        d.ora = QStringLiteral("10:15");
        d.causale = QStringLiteral("RP");
        d.codice = QStringLiteral("1");
        d.destinazione = QStringLiteral("IDEM");
        d.descrizione = QStringLiteral("SANSA");
        d.um = QStringLiteral("K.G.");
        d.quantita = quantita.isEmpty() ? QStringLiteral("1000") : quantita;
        d.causaleTrasporto = QStringLiteral("RESTITUZIONE");
        d.trasporto = QStringLiteral("DESTINATARIO");
        return DDTSansa::salva(db, d);
    }
    void esegui(char passo)
    {
        switch (passo) {
        case 'F':
            ricevuteFiscali(true);
            break;
        case 'I':
            riservaFatture(a.db());
            break;
        case 'L':
            FatturaLotto::emetti(a.db(), 10, a.parametri(), m,
                                 [](DocumentoStampa &) { return true; });
            break;
        case 'R':
            ricevuta();
            break;
        case 'A':
            autofatture();
            break;
        case 'P':
            ricevuteProduttori(a.db());
            break;
        case 'D':
            restituisci(a.db());
            break;
        case 'S':
            AutofatturaLotto::emetti(
                a.db(), 10, a.parametri(), m,
                [](DocumentoStampa &, CessioneSansa::Tipo, bool) { return true; });
            break;
        }
    }
    // Kilograms of pomace on each kind of document: milling invoices, fiscal receipts,
    // hand-over documents.
    double sansaFatture()
    {
        return a.valore(QStringLiteral("SELECT TOTAL(Quantita4) FROM FattureMolitura")).toDouble();
    }
    double sansaRicevute()
    {
        return a.valore(QStringLiteral("SELECT TOTAL(Quantita4) FROM RicevuteFiscali")).toDouble();
    }
    double sansaCessioni()
    {
        return a.valore(QStringLiteral("SELECT TOTAL(Quantita) FROM DocCessioneSansa")).toDouble();
    }
    double sansaRestituita()
    {
        return a
            .valore(QStringLiteral("SELECT TOTAL(Quantita) FROM DDTScaricoSansa WHERE "
                                   "CausaleScarico = 'RP'"))
            .toDouble();
    }
    double sansaRicevuteProduttori()
    {
        return a.valore(QStringLiteral("SELECT TOTAL(Quantita1) FROM RicevuteProduttori"))
            .toDouble();
    }

    ArchivioSansa a;
    MessaggiScriptati m;
};

// Steps: 'F' flags the producer for fiscal receipts, 'I' the day's milling-invoice batch, 'L'
// the lot's own invoice, 'R' the day's receipts run, 'A' the self-invoice batch, 'S' the lot's
// self-invoice after its declaration, 'P' the producers' receipts run (the producer occasional),
// 'D' a return document from the stock.
// The first document takes the pomace; the milling document is issued all the same for the olives,
// the self-invoice only when it has something else to pay.
TEST_F(SansaUnDocumento, WhicheverRunComesFirstThePomaceIsOnOneDocument)
{
    struct Caso
    {
        const char *nome;
        const char *passi;
        double fatture, ricevute, cessioni;
        qint64 documentiCessione;
        double ricevuteProduttori = 0; // pomace on the producers' receipts
        double restituita = 0;         // pomace on return documents
    };
    const Caso casi[] = {
        {"invoice batch, then self-invoice batch", "IA", 1000, 0, 0, 0},
        {"self-invoice batch, then invoice batch", "AI", 0, 0, 1000, 1},
        {"lot's invoice, then lot's self-invoice", "LS", 1000, 0, 0, 0},
        {"lot's self-invoice, then lot's invoice", "SL", 0, 0, 1000, 1},
        {"lot's invoice, then self-invoice batch", "LA", 1000, 0, 0, 0},
        {"receipt, then self-invoice batch", "FRA", 0, 1000, 0, 0},
        {"self-invoice batch, then receipt", "FAR", 0, 0, 1000, 1},
        {"receipt, then producers' receipts", "FRP", 0, 1000, 0, 0, 0},
        {"producers' receipts, then receipt", "FPR", 0, 0, 0, 0, 1000},
        {"producers' receipts, self-invoice batch, then receipt", "FPAR", 0, 0, 0, 0, 1000},
        {"return, then invoice batch", "DI", 0, 0, 0, 0, 0, 1000},
        {"invoice batch, then return", "ID", 1000, 0, 0, 0, 0, 0},
        {"lot's invoice, then return", "LD", 1000, 0, 0, 0, 0, 0},
        {"return, then receipt", "FDR", 0, 0, 0, 0, 0, 1000},
        {"receipt, then return", "FRD", 0, 1000, 0, 0, 0, 0},
        {"return, then self-invoice batch", "DAI", 0, 0, 0, 0, 0, 1000},
        {"self-invoice batch, then return", "ADI", 0, 0, 1000, 1, 0, 0},
        {"return, then lot's self-invoice", "DSI", 0, 0, 0, 0, 0, 1000},
        {"lot's self-invoice, then return", "SDI", 0, 0, 1000, 1, 0, 0},
        {"return, then producers' receipts", "FDPR", 0, 0, 0, 0, 0, 1000},
        {"producers' receipts, then return", "FPDR", 0, 0, 0, 0, 1000, 0},
        {"return twice", "DDI", 0, 0, 0, 0, 0, 1000},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char *t : {"FattureMolitura", "RicevuteFiscali", "DocCessioneSansa",
                              "RicevuteProduttori", "DDTScaricoSansa"})
            a.db().execute(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
        a.db().execute(QStringLiteral("UPDATE Movimenti SET FATTURAMOLITURA = 'NO', "
                                      "IDFatturaMolitura = NULL, IDRicevutaFiscale = NULL, "
                                      "FATTURACESSIONESANSA = 'NO', IDRICEVUTAPRODUTTORE = NULL, "
                                      "NDDTRITIROSANSA = NULL, \"Sansa Ritirata\" = 'NO'"));
        a.db().execute(QStringLiteral("UPDATE Produttori SET Occasionale = 0"));
        ricevuteFiscali(false);
        for (const char *p = c.passi; *p; ++p)
            esegui(*p);
        EXPECT_DOUBLE_EQ(sansaFatture(), c.fatture);
        EXPECT_DOUBLE_EQ(sansaRicevute(), c.ricevute);
        EXPECT_DOUBLE_EQ(sansaCessioni(), c.cessioni);
        EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DocCessioneSansa")),
                  c.documentiCessione);
        EXPECT_DOUBLE_EQ(sansaRicevuteProduttori(), c.ricevuteProduttori);
        EXPECT_DOUBLE_EQ(sansaRestituita(), c.restituita);
        // Returned pomace is withdrawn pomace for the registers, and only returned pomace is.
        EXPECT_EQ(a.valore(QStringLiteral("SELECT \"Sansa Ritirata\" FROM Movimenti WHERE "
                                          "NMovimento = 10"))
                      .toString(),
                  c.restituita != 0 ? QStringLiteral("SI") : QStringLiteral("NO"));
        // The fee is charged all the same, once.
        EXPECT_EQ(a.conta(QStringLiteral("SELECT (SELECT COUNT(*) FROM FattureMolitura) + "
                                         "(SELECT COUNT(*) FROM RicevuteFiscali)")),
                  1);
        m.pulisci();
        m.risposte.clear();
    }
}

// A lot paid in oil keeps its self-invoice for the oil when its invoice charged the pomace.
TEST_F(SansaUnDocumento, TheOilKeptAsFeeIsStillPaidWithoutThePomace)
{
    a.db().execute(QStringLiteral("DELETE FROM Movimenti"));
    lotto(10, QStringLiteral("NATURA"), 12.5);
    esegui('I');
    esegui('A');
    EXPECT_DOUBLE_EQ(sansaFatture(), 1000);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DocCessioneSansa")), 1);
    EXPECT_DOUBLE_EQ(sansaCessioni(), 0);
    EXPECT_DOUBLE_EQ(a.valore(QStringLiteral("SELECT Quantita2 FROM DocCessioneSansa")).toDouble(),
                     12.5);
}

// While the self-invoices print another workstation invoices the lot: the self-invoice, stored
// before its print, keeps the pomace; the invoice charges the olives without it.
TEST_F(SansaUnDocumento, AnInvoiceRunDuringTheSelfInvoicesPrint)
{
    const auto r = autofatture([this] {
        auto altra = db::Database::open(a.db().path());
        const auto e = riservaFatture(*altra);
        ASSERT_EQ(e.memorizzate.size(), 1u);
    });
    EXPECT_TRUE(r.nonMemorizzati.isEmpty());
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DocCessioneSansa")), 1);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM FattureMolitura")), 1);
    EXPECT_DOUBLE_EQ(sansaFatture(), 0);
    EXPECT_DOUBLE_EQ(sansaCessioni(), 1000);
}

// Between the invoices' preparation and their store another workstation issues the lot's
// self-invoice: the invoice that charged the pomace is not stored, the lot stays to invoice.
TEST_F(SansaUnDocumento, ASelfInvoiceStoredElsewhereBeforeTheInvoiceIsStored)
{
    auto prep = preparaFatture(a.db());
    ASSERT_EQ(prep.fatture.size(), 1u);
    {
        auto altra = db::Database::open(a.db().path());
        const auto e = AutofatturaLotto::emetti(
            *altra, 10, a.parametri(), m,
            [](DocumentoStampa &, CessioneSansa::Tipo, bool) { return true; });
        ASSERT_EQ(e.risultato, AutofatturaLotto::Risultato::Emessa);
    }
    const auto e = FatturazioneMoliture::riserva(a.db(), prep);
    EXPECT_TRUE(e.memorizzate.empty());
    EXPECT_TRUE(e.nonEmesse.contains(QStringLiteral("la sansa di un suo lotto")));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM FattureMolitura")), 0);
    // Invoiced again, the lot's olives are charged without the pomace.
    riservaFatture(a.db());
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM FattureMolitura")), 1);
    EXPECT_DOUBLE_EQ(sansaFatture(), 0);
    EXPECT_DOUBLE_EQ(sansaCessioni(), 1000);
}

// Between the invoices' preparation and their store another workstation returns the lot's
// pomace to the producer: the invoice that charged it is not stored; invoiced again, the olives
// are charged without the pomace.
TEST_F(SansaUnDocumento, AReturnStoredElsewhereBeforeTheInvoiceIsStored)
{
    auto prep = preparaFatture(a.db());
    ASSERT_EQ(prep.fatture.size(), 1u);
    {
        auto altra = db::Database::open(a.db().path());
        ASSERT_TRUE(restituisci(*altra).salvato);
    }
    const auto e = FatturazioneMoliture::riserva(a.db(), prep);
    EXPECT_TRUE(e.memorizzate.empty());
    EXPECT_TRUE(e.nonEmesse.contains(QStringLiteral("la sansa di un suo lotto")));
    riservaFatture(a.db());
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM FattureMolitura")), 1);
    EXPECT_DOUBLE_EQ(sansaFatture(), 0);
    EXPECT_DOUBLE_EQ(sansaRestituita(), 1000);
}

// Between the producers' receipts' preparation and their store another workstation issues the
// day's fiscal receipt with its pomace row: the producer's receipt counted that pomace and is
// not stored; the lot stays to pay.
TEST_F(SansaUnDocumento, AFiscalReceiptStoredElsewhereBeforeTheProducersReceipt)
{
    a.db().execute(QStringLiteral("UPDATE Produttori SET Occasionale = 1 WHERE Codice = 1"));
    RicevuteProduttori::Ingressi in;
    in.dal = in.al = in.data = QStringLiteral("20/11/2024");
    in.ultimo = RicevuteProduttori::primoNumero(a.db());
    in.prezzoSansa = QStringLiteral("0,02");
    in.prezzoMolenda = QStringLiteral("4,5");
    auto ricevute = RicevuteProduttori::prepara(a.db(), in, a.parametri());
    ASSERT_EQ(ricevute.size(), 1u);
    ASSERT_TRUE(ricevute[0].sansa.has_value());
    {
        auto altra = db::Database::open(a.db().path());
        RicevuteFiscali::ValoriRun v;
        v.dal = v.al = kGiornoSansa;
        v.descrizioni = {QStringLiteral("MOLITURA"), QString(), QString(),
                         QStringLiteral("SANSA VERGINE DI OLIVA")};
        v.prezzi = {QStringLiteral("0,12"), QStringLiteral("0"), QStringLiteral("0"),
                    QStringLiteral("0,02")};
        auto fiscali = RicevuteFiscali::Prepara(*altra, v, 0, 0);
        qint32 n = RicevuteFiscali::NumeroProposto(*altra);
        for (auto &r : fiscali)
            r.numero = n++;
        ASSERT_EQ(RicevuteFiscali::Memorizza(*altra, fiscali, kGiornoSansa).memorizzate.size(), 1u);
    }
    const auto r = RicevuteProduttori::riserva(a.db(), ricevute);
    EXPECT_TRUE(r.riservate.empty());
    ASSERT_EQ(r.nonEmesse.size(), 1);
    EXPECT_TRUE(r.nonEmesse[0].contains(QStringLiteral("la sansa di un suo lotto")));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM RicevuteProduttori")), 0);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE "
                                     "COALESCE(IDRICEVUTAPRODUTTORE, 0) <> 0")),
              0);
    EXPECT_DOUBLE_EQ(sansaRicevute(), 1000);
}

// A return from the stock takes every lot of the producer whose pomace is still free, with
// their pomace: the window proposes it, and the store refuses another quantity; the running
// figures of the milling register count the returned pomace as withdrawn.
TEST_F(SansaUnDocumento, TheReturnTakesTheProducersFreeLotsWithTheirPomace)
{
    lotto(11, QStringLiteral("DENARO"), 0);
    lotto(12, QStringLiteral("DENARO"), 0);
    a.db().execute(QStringLiteral("UPDATE Movimenti SET Sansa = 250.5 WHERE NMovimento = 11"));
    a.db().execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = '7' WHERE "
                                  "NMovimento = 12")); // bought by self-invoice 7
    const auto daRestituire = DDTSansa::sansaDaRestituire(a.db(), 1);
    EXPECT_EQ(daRestituire.lotti, (std::vector<qint64>{10, 11}));
    EXPECT_DOUBLE_EQ(daRestituire.kg, 1250.5);
    EXPECT_EQ(AvvioDDTSansa::quantitaDaRestituire(a.db(), 1), QStringLiteral("1250,5"));
    const auto ritirata = [&] {
        return a
            .valore(QStringLiteral("SELECT TOTAL(RegistroSansaRitirata) FROM "
                                   "GiacenzeLottiGiorni"))
            .toDouble();
    };
    const double prima = ritirata();

    auto e = restituisci(a.db(), QStringLiteral("1000"));
    EXPECT_FALSE(e.salvato);
    EXPECT_EQ(e.messaggio, QStringLiteral("La sansa da restituire è di 1250,5 kg (lotti 10, 11): "
                                          "indicare questa quantità."));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa")), 0);

    e = restituisci(a.db(), QStringLiteral("1250,5"));
    ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE NDDTRITIROSANSA = ? "
                                     "AND \"Sansa Ritirata\" = 'SI'"),
                      {e.numero}),
              2);
    EXPECT_EQ(a.valore(QStringLiteral("SELECT \"Sansa Ritirata\" FROM Movimenti WHERE "
                                      "NMovimento = 12"))
                  .toString(),
              QStringLiteral("NO"));
    EXPECT_DOUBLE_EQ(ritirata() - prima, 125050); // hundredths of a kilogram

    // Nothing is left to return.
    e = restituisci(a.db(), QStringLiteral("1250,5"));
    EXPECT_FALSE(e.salvato);
    EXPECT_TRUE(
        e.messaggio.startsWith(QStringLiteral("Il produttore 1 non ha sansa da restituire")));
}

// Between a self-invoice batch's preparation and its store another workstation returns the
// lot's pomace: the self-invoice is not stored; and a return of the milling's own lot whose pomace
// a self-invoice bought meanwhile is refused.
TEST_F(SansaUnDocumento, AReturnStoredElsewhereBeforeTheSelfInvoice)
{
    AutofattureSansa::Ingressi in;
    in.dal = in.al = in.dataAutofattura = QStringLiteral("20/11/2024");
    in.ultimo = AutofattureSansa::primoNumero(a.db());
    in.prezzoSansa = QStringLiteral("0,02");
    in.prezzoMolenda = QStringLiteral("4,5");
    auto prep = AutofattureSansa::prepara(a.db(), in, a.parametri());
    ASSERT_EQ(prep.documenti.size(), 1u);
    {
        auto altra = db::Database::open(a.db().path());
        ASSERT_TRUE(restituisci(*altra).salvato);
    }
    const auto r = AutofattureSansa::riserva(a.db(), prep);
    EXPECT_TRUE(r.riservati.empty());
    EXPECT_EQ(r.nonEmessi.size(), 1);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DocCessioneSansa")), 0);
    EXPECT_DOUBLE_EQ(sansaRestituita(), 1000);

    lotto(11, QStringLiteral("DENARO"), 0);
    a.db().execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = '3' WHERE "
                                  "NMovimento = 11"));
    const auto daRestituire = DDTSansa::sansaDaRestituire(a.db(), 1, 11);
    EXPECT_TRUE(daRestituire.lotti.empty());
    EXPECT_EQ(daRestituire.rifiuto, QStringLiteral("La sansa del lotto 11 è già stata ceduta al "
                                                   "frantoio con un'autofattura o una ricevuta: "
                                                   "non si può restituire."));
}

// Deleting a return document gives its lots their pomace back at the mill, in the delete's
// transaction: the self-invoice run that the return held back buys it, and a lot another return
// of the same number (another producer's, still stored) names keeps its mark.
TEST_F(SansaUnDocumento, DeletingTheReturnFreesItsLotsPomace)
{
    const auto e = restituisci(a.db());
    ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
    // Producer 2's lot names a return of the same number stored for him in another year.
    a.produttore(2, QStringLiteral("VERDI"), QStringLiteral("ANNA"));
    a.lotto(20, 500, kGiornoSansa, 2);
    a.db().execute(QStringLiteral("UPDATE Movimenti SET \"Sansa Ritirata\" = 'SI', "
                                  "NDDTRITIROSANSA = ? WHERE NMovimento = 20"),
                   {e.numero});
    a.documento(QStringLiteral("RP"), e.numero, QDate(2023, 11, 20), 500, {}, 9999, 2);

    AutofattureSansa::Ingressi in;
    in.dal = in.al = in.dataAutofattura = QStringLiteral("20/11/2024");
    in.ultimo = AutofattureSansa::primoNumero(a.db());
    in.prezzoSansa = QStringLiteral("0,02");
    in.prezzoMolenda = QStringLiteral("4,5");
    EXPECT_TRUE(AutofattureSansa::prepara(a.db(), in, a.parametri()).documenti.empty());

    ASSERT_TRUE(ArchivioDDTSansa::elimina(a.db(), e.rowid));
    EXPECT_FALSE(a.db().inTransaction());
    EXPECT_EQ(a.valore(QStringLiteral(
                           "SELECT \"Sansa Ritirata\" || '/' || "
                           "COALESCE(CAST(NDDTRITIROSANSA AS INTEGER), 0) FROM Movimenti WHERE "
                           "NMovimento = 10"))
                  .toString(),
              QStringLiteral("NO/0"));
    EXPECT_EQ(a.valore(QStringLiteral(
                           "SELECT \"Sansa Ritirata\" || '/' || CAST(NDDTRITIROSANSA AS INTEGER) "
                           "FROM Movimenti WHERE NMovimento = 20"))
                  .toString(),
              QStringLiteral("SI/%1").arg(e.numero));
    EXPECT_EQ(DDTSansa::sansaDaRestituire(a.db(), 1).lotti, std::vector<qint64>{10});

    auto prep = AutofattureSansa::prepara(a.db(), in, a.parametri());
    ASSERT_EQ(prep.documenti.size(), 1u);
    const auto r = AutofattureSansa::riserva(a.db(), prep);
    EXPECT_EQ(r.riservati.size(), 1u);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DocCessioneSansa")), 1);
    EXPECT_DOUBLE_EQ(sansaRestituita(), 500);
}

} // namespace
