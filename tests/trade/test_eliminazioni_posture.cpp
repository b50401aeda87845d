// Deletions that take oil out of a tank: an oil purchase self-invoice (its oil leaves the mill's
// account and the lot's oil goes back to custody), a third-party oil purchase (the oil it
// loaded), a packaging transport document (the oil it put in the packaged-oil tank) and a lot
// (its oil and its fee in oil). Another workstation may have sold that oil meanwhile: the
// deletion is then refused inside its transaction, naming the tank, what it holds and the later
// documents to correct first, and nothing is deleted.
#include "VenditeOlioProva.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "movements/EliminazioneLotto.h"
#include "tanks/ContenutoPostura.h"
#include "tanks/ElencoPosture.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioArchivi.h"
#include "trade/AcquistoOlioTerzi.h"
#include "trade/ArchivioDDTVenditaOlio.h"
#include "trade/DocumentoVenditaOlio.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A season archive with tanks 1 (1000 kg of the mill's own oil), 4 and 6 (empty).
class Prova
{
public:
    Prova()
    {
        preparaVenditeOlio(a);
        a.postura(1, 5000, 1000);
        a.postura(4, 1000, 0);
        a.postura(6, 1000, 0);
    }

    // Producer 7's lot 1: 500 kg put in custody in tank 4, 200 of them bought by the mill on
    // self-invoice 1, which loaded them into tank 4 as the mill's.
    void acquistoConAutofattura()
    {
        a.inserisci(QStringLiteral("Movimenti"),
                    {{QStringLiteral("NMovimento"), 1},
                     {QStringLiteral("ClienteID"), 7},
                     {QStringLiteral("Stato"), QStringLiteral("MOLITO")},
                     {QStringLiteral("Kg Olio"), 500},
                     {QStringLiteral("IDPostura"), 4},
                     {QStringLiteral("IDPosturaScarico"), 4},
                     {QStringLiteral("NBollettaCDeposito"), 1},
                     {QStringLiteral("QuantitaBollettaCDeposito"), 500},
                     {QStringLiteral("CDeposito"), 300},
                     {QStringLiteral("OlioAcquistato"), 200},
                     {QStringLiteral("NDocAcquisto"), 1}});
        a.inserisci(QStringLiteral("DocAcquisto"),
                    {{QStringLiteral("ID"), 1},
                     {QStringLiteral("TIPODOC"), QStringLiteral("AUTOFATTURA")},
                     {QStringLiteral("NDOC"), 1},
                     {QStringLiteral("DATADOC"), QStringLiteral("2024-11-15")},
                     {QStringLiteral("IDMovimento"), 1},
                     {QStringLiteral("IDPRODUTTORE"), 7},
                     {QStringLiteral("QUANTITA"), 200},
                     {QStringLiteral("IDPostura"), 4}});
    }

    // Third-party purchase 1: 100 kg of oil bought from supplier 5 into tank `postura`.
    void acquistoTerzi(qint32 postura)
    {
        a.inserisci(QStringLiteral("DocAcquistoOlioTerzi"),
                    {{QStringLiteral("ID"), 1},
                     {QStringLiteral("TipoDoc"), QStringLiteral("FATTURA")},
                     {QStringLiteral("NDOC"), 31},
                     {QStringLiteral("Data"), QStringLiteral("2024-11-14")},
                     {QStringLiteral("IDClienteEsterno"), QStringLiteral("5")}});
        a.inserisci(QStringLiteral("DocAcquistoOlioTerzi_Tab"),
                    {{QStringLiteral("ID"), 1},
                     {QStringLiteral("IDDoc"), 1},
                     {QStringLiteral("IDPostura"), postura},
                     {QStringLiteral("Qta"), 100}});
    }

    // Producer 7's lot 2: 500 kg in custody in tank 4, then the purchase of 100 kg in tank 4.
    void acquistoTerziConCustodia()
    {
        a.inserisci(QStringLiteral("Movimenti"),
                    {{QStringLiteral("NMovimento"), 2},
                     {QStringLiteral("ClienteID"), 7},
                     {QStringLiteral("Stato"), QStringLiteral("MOLITO")},
                     {QStringLiteral("Kg Olio"), 500},
                     {QStringLiteral("IDPostura"), 4},
                     {QStringLiteral("IDPosturaScarico"), 4},
                     {QStringLiteral("NBollettaCDeposito"), 2},
                     {QStringLiteral("QuantitaBollettaCDeposito"), 500},
                     {QStringLiteral("CDeposito"), 500}});
        acquistoTerzi(4);
    }

    // Packaging document 1: 300 kg drawn from tank 1 into the packaged-oil tank 6.
    void confezionamento()
    {
        const int id = a.ddt(QStringLiteral("L"), 6, 300);
        a.rigaDdt(id, 1, 300);
    }

    // Lot 3 of the mill's own olives: 400 kg of oil into tank 6.
    void lottoProprio()
    {
        a.inserisci(QStringLiteral("Movimenti"),
                    {{QStringLiteral("NMovimento"), 3},
                     {QStringLiteral("ClienteID"), 0},
                     {QStringLiteral("OliveAcquistate"), 0},
                     {QStringLiteral("Stato"), QStringLiteral("MOLITO")},
                     {QStringLiteral("Kg Olio"), 400},
                     {QStringLiteral("IDPostura"), 6}});
    }

    QString eliminaLotto(qint64 n)
    {
        db::Transaction tx(a.db());
        const auto e = EliminazioneLotto::Elimina(tx, n);
        if (!e.eliminato) {
            tx.rollback();
            return e.giacenza.isEmpty() ? QStringLiteral("?") : e.giacenza;
        }
        tx.commit();
        return {};
    }

    qint64 conta(const QString &sql) { return a.db().scalar(sql).toLongLong(); }
    qint32 contenuto(qint32 postura)
    {
        return ContenutoPostura::CalcolaCapacitaResidua(a.db(), postura).Contenuto();
    }

    ArchivioPosture a;
};

} // namespace

// Each deletion, with nothing sold from its oil and after another workstation sold part of it:
// refused with the tank named, nothing deleted and the tank as it was; allowed while the oil is
// still there.
TEST(EliminazioniPosture, RifiutataQuandoLOlioNonCeGiu)
{
    struct Caso
    {
        const char *nome;
        std::function<void(Prova &)> prepara;
        qint32 postura; // the tank the other workstation sells from
        double vendita; // 0: nothing sold
        std::function<QString(Prova &)> elimina;
        const char *restante; // the rows the deletion removes, counted
        QString rifiuto;      // empty: the deletion passes
    };
    const auto autofattura = [](Prova &t) {
        // The check before the question answers as the delete will, and writes nothing.
        const auto prova = AcquistoOlioArchivi::provaEliminaDocumento(t.a.db(), 1);
        EXPECT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM DocAcquisto WHERE ID = 1")), 1);
        const auto e = AcquistoOlioArchivi::eliminaDocumento(t.a.db(), 1);
        EXPECT_EQ(prova.ok, e.ok);
        EXPECT_EQ(prova.messaggio, e.messaggio);
        return e.ok ? QString() : e.messaggio;
    };
    const auto ddt = [](Prova &t) {
        // The check before the question answers as the delete will, and writes nothing.
        QString prova;
        const auto p = ArchivioDDTVenditaOlio::provaEliminazione(t.a.db(), 1, &prova);
        EXPECT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\" WHERE ID = 1")),
                  1);
        QString rifiuto;
        const auto e = ArchivioDDTVenditaOlio::elimina(t.a.db(), 1, &rifiuto);
        EXPECT_EQ(p, e);
        EXPECT_EQ(prova, rifiuto);
        EXPECT_EQ(e == ArchivioDDTVenditaOlio::EsitoEliminazione::Giacenza, !rifiuto.isEmpty());
        return rifiuto;
    };
    const auto lotto = [](Prova &t) {
        return t.eliminaLotto(3);
    };
    const auto terzi = [](Prova &t) {
        // The check before the question answers as the delete will, and writes nothing.
        const QString prima = AcquistoOlioTerzi::controlloElimina(t.a.db(), 1);
        EXPECT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM DocAcquistoOlioTerzi_Tab")), 1);
        const auto e = AcquistoOlioTerzi::elimina(t.a.db(), 1);
        EXPECT_EQ(prima, e.messaggio);
        EXPECT_EQ(e.eliminato, e.messaggio.isEmpty());
        return e.messaggio;
    };
    const QString correggiPrima4 =
        QStringLiteral("L'olio che manca è già stato scaricato da documenti successivi: "
                       "correggere o eliminare prima quei documenti (vendite, ritiri, "
                       "trasferimenti, operazioni della postura; li elenca la finestra della "
                       "postura 4, con un clic sulle voci di scarico), poi ripetere.");
    const Caso casi[] = {
        {"autofattura, olio ancora in postura", &Prova::acquistoConAutofattura, 4, 0, autofattura,
         "SELECT COUNT(*) FROM DocAcquisto", QString()},
        // Tank 4 holds 350 kg after the sale, 300 of them custody: giving the 200 kg back to
        // custody would need 150 kg of the mill's own oil the tank no longer has.
        {"autofattura, olio acquistato venduto", &Prova::acquistoConAutofattura, 4, 150,
         autofattura, "SELECT COUNT(*) FROM DocAcquisto",
         QStringLiteral("La postura 4 (SILOS 4) contiene 350 kg, di cui 300 kg di olio dei "
                        "produttori in c/deposito: l'olio del frantoio è di 50 kg e questa "
                        "operazione ne toglierebbe 200 kg. ") +
             correggiPrima4},
        {"acquisto da terzi, olio ancora in postura", [](Prova &t) { t.acquistoTerzi(6); }, 6, 0,
         terzi, "SELECT COUNT(*) FROM DocAcquistoOlioTerzi", QString()},
        {"acquisto da terzi, olio venduto", [](Prova &t) { t.acquistoTerzi(6); }, 6, 80, terzi,
         "SELECT COUNT(*) FROM DocAcquistoOlioTerzi",
         QStringLiteral("La postura 6 (SILOS 6) contiene 20 kg: questa operazione ne toglierebbe "
                        "100 kg. L'olio che manca è già stato scaricato da documenti successivi: "
                        "correggere o eliminare prima quei documenti (vendite, ritiri, "
                        "trasferimenti, operazioni della postura; li elenca la finestra della "
                        "postura 6, con un clic sulle voci di scarico), poi ripetere.")},
        // Tank 4 holds 550 kg, 500 of them custody, after 50 kg of the purchase were sold: the
        // purchase's 100 kg would take the mill's own oil below nothing.
        {"acquisto da terzi accanto alla custodia, olio venduto", &Prova::acquistoTerziConCustodia,
         4, 50, terzi, "SELECT COUNT(*) FROM DocAcquistoOlioTerzi",
         QStringLiteral("La postura 4 (SILOS 4) contiene 550 kg, di cui 500 kg di olio dei "
                        "produttori in c/deposito: l'olio del frantoio è di 50 kg e questa "
                        "operazione ne toglierebbe 100 kg. ") +
             correggiPrima4},
        {"confezionamento, olio ancora in postura", &Prova::confezionamento, 6, 0, ddt,
         "SELECT COUNT(*) FROM \"DDT Vendita Olio\"", QString()},
        {"confezionamento, olio confezionato venduto", &Prova::confezionamento, 6, 250, ddt,
         "SELECT COUNT(*) FROM \"DDT Vendita Olio\"",
         ElencoPosture::MessaggioMancanza(6, QStringLiteral("SILOS 6"), 50, 300)},
        {"lotto, olio ancora in postura", &Prova::lottoProprio, 6, 0, lotto,
         "SELECT COUNT(*) FROM Movimenti", QString()},
        {"lotto, olio del lotto venduto", &Prova::lottoProprio, 6, 300, lotto,
         "SELECT COUNT(*) FROM Movimenti",
         ElencoPosture::MessaggioMancanza(6, QStringLiteral("SILOS 6"), 100, 400)},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Prova t;
        c.prepara(t);
        if (c.vendita > 0)
            vendeAltraPostazione(t.a, c.postura, c.vendita);
        const qint64 righe = t.conta(QString::fromLatin1(c.restante));
        const auto conti = ElencoPosture::ContiPostura(t.a.db(), c.postura);
        EXPECT_EQ(c.elimina(t), c.rifiuto);
        if (c.rifiuto.isEmpty()) {
            EXPECT_EQ(t.conta(QString::fromLatin1(c.restante)), righe - 1);
            EXPECT_GE(ElencoPosture::ContiPostura(t.a.db(), c.postura).proprio(), 0);
            continue;
        }
        EXPECT_EQ(t.conta(QString::fromLatin1(c.restante)), righe);
        const auto dopo = ElencoPosture::ContiPostura(t.a.db(), c.postura);
        EXPECT_EQ(dopo.contenuto, conti.contenuto);
        EXPECT_EQ(dopo.custodia, conti.custodia);
    }
}

// A self-invoice taken back because its print failed, when the lot no longer reads as its store
// left it, gives the oil back as its deletion would; when another workstation sold that oil
// meanwhile it stays in the archive, the tank's words given as the reason, and nothing moves.
TEST(EliminazioniPosture, RitiroDiUnAcquistoNonStampato)
{
    for (const double vendita : {0.0, 150.0}) {
        SCOPED_TRACE(vendita);
        Prova t;
        t.acquistoConAutofattura();
        if (vendita > 0)
            vendeAltraPostazione(t.a, 4, vendita);
        const qint32 contenuto = t.contenuto(4);
        AcquistoOlio::Esito memorizzato;
        memorizzato.ok = true;
        memorizzato.tipo = AcquistoOlio::Autofattura;
        memorizzato.numero = 1;
        memorizzato.id = 1;
        memorizzato.data = QDate(2024, 11, 15);
        const CorsaStampa::Ritiro r = AcquistoOlioArchivi::ritiraAcquisto(t.a.db(), memorizzato);
        if (vendita == 0) {
            EXPECT_EQ(r.ritirate, std::vector<qint32>{1});
            EXPECT_TRUE(r.motivo.isEmpty());
            EXPECT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM DocAcquisto")), 0);
            EXPECT_EQ(t.conta(QStringLiteral("SELECT CDeposito FROM Movimenti WHERE "
                                             "NMovimento = 1")),
                      500);
        } else {
            EXPECT_TRUE(r.ritirate.empty());
            EXPECT_TRUE(r.tenute.empty());
            EXPECT_TRUE(
                r.motivo.startsWith(QStringLiteral("La postura 4 (SILOS 4) contiene 350 kg")))
                << r.motivo.toStdString();
            EXPECT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM DocAcquisto")), 1);
            EXPECT_EQ(t.conta(QStringLiteral("SELECT CDeposito FROM Movimenti WHERE "
                                             "NMovimento = 1")),
                      300);
            EXPECT_EQ(t.contenuto(4), contenuto);
        }
    }
}
