// Corrections that lower what a document or a lot put in a tank, or move it to another tank:
// the lot detail (its oil, its fee in oil, its tank), the custody receipt's quantity, the tank's
// opening stock and a transport document's destination load. When the oil already left the
// tank (sold by another workstation, before the window's check or between that check and the
// save) the correction is refused naming the tank, what it holds and the later documents to
// correct first, and nothing is written; while the oil is there it is stored and the tanks
// follow; a correction that raises a load always passes.
#include "VenditeOlioProva.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/schede/ArchivioSchede.h"
#include "invoicing/RicevutaCDeposito.h"
#include "movements/DettaglioLotto.h"
#include "tanks/ContenutoPostura.h"
#include "tanks/ElencoPosture.h"
#include "tanks/Postura.h"
#include "trade/ArchivioDDTVenditaOlio.h"
#include "trade/DocumentoVenditaOlio.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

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

    // Lot 3 of the mill's own olives: 400 kg of oil into tank 6, and 50 kg of another
    // producer's fee in oil into tank 6 on lot 5.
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
    void lottoConMolenda()
    {
        a.inserisci(QStringLiteral("Movimenti"),
                    {{QStringLiteral("NMovimento"), 5},
                     {QStringLiteral("ClienteID"), 7},
                     {QStringLiteral("Stato"), QStringLiteral("SCARICATO")},
                     {QStringLiteral("Kg Olio"), 500},
                     {QStringLiteral("Pagamento"), QStringLiteral("NATURA")},
                     {QStringLiteral("Molenda"), 50},
                     {QStringLiteral("IDPOSTURAMOLENDA"), 6},
                     {QStringLiteral("CDeposito"), 0}});
    }

    // Producer 7's lot 2: 500 kg put in custody in tank 4 and drawn from there, 200 of them
    // already withdrawn.
    void lottoCustodia()
    {
        a.inserisci(QStringLiteral("Movimenti"),
                    {{QStringLiteral("NMovimento"), 2},
                     {QStringLiteral("ClienteID"), 7},
                     {QStringLiteral("Stato"), QStringLiteral("MOLITO")},
                     {QStringLiteral("Kg Olio"), 500},
                     {QStringLiteral("IDPostura"), 4},
                     {QStringLiteral("IDPosturaScarico"), 4},
                     {QStringLiteral("NBollettaCDeposito"), 1},
                     {QStringLiteral("QuantitaBollettaCDeposito"), 500},
                     {QStringLiteral("CDeposito"), 300},
                     {QStringLiteral("OlioRitirato"), 200}});
    }

    // The same lot's custody moved from tank 4 to tank 6 by a transfer, and its withdrawal
    // drawn from tank 6: tank 4 holds nothing, tank 6 the 300 kg still in custody.
    void custodiaTrasferita()
    {
        lottoCustodia();
        a.db().execute(QStringLiteral("UPDATE Movimenti SET IDPosturaScarico = 6 WHERE "
                                      "NMovimento = 2"));
        a.inserisci(QStringLiteral("TrasferimentoOlio"),
                    {{QStringLiteral("ID"), 1},
                     {QStringLiteral("Data"), QStringLiteral("2024-11-13")},
                     {QStringLiteral("Causale"), QStringLiteral("Trasferimento")},
                     {QStringLiteral("IDPosturaS"), 4},
                     {QStringLiteral("IDPosturaC"), 6},
                     {QStringLiteral("Quantita"), 500}});
    }

    // Packaging document 1: 300 kg drawn from tank 1 into the packaged-oil tank 6.
    void confezionamento()
    {
        const int id = a.ddt(QStringLiteral("L"), 6, 300);
        a.rigaDdt(id, 1, 300);
        a.db().execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET Data = '2024-11-14' "
                                      "WHERE ID = ?"),
                       {id});
    }

    // The lot detail's write of lot `n` with `campi` corrected.
    QString correggiLotto(qint64 n, const QVariantMap &campi)
    {
        const ArchivioSchede lotti(QStringLiteral("Movimenti"), QStringLiteral("NMovimento"));
        auto s = lotti.leggi(a.db(), n);
        if (!s)
            return QStringLiteral("lotto assente");
        for (auto it = campi.begin(); it != campi.end(); ++it)
            s->imposta(it.key(), it.value());
        const EsitoScheda e = DettaglioLotto::Scrivi(a.db(), lotti, *s, {});
        return e.ok ? QString() : e.messaggio;
    }

    // The transport document archive's correction of document 1 into `quantita` kilograms
    // loaded into `postura`, written inside the archive's write transaction.
    QString correggiDdt(const QVariant &postura, double quantita)
    {
        db::Transaction tx(a.db());
        const Progressivi::Correzione stessi{QDate(2024, 11, 14), 1, QDate(2024, 11, 14), 1, {}};
        const auto e = ArchivioDDTVenditaOlio::registraCorrezione(
            a.db(), 1, postura, quantita, stessi, [&](qint32) {
                a.db().execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET IDPosturaDest = ?, "
                                              "Quantita = ? WHERE ID = 1"),
                               {postura, quantita});
            });
        if (!e.memorizzato())
            return e.messaggio();
        tx.commit();
        return {};
    }

    QString esistenza(qint32 id, const QString &kg)
    {
        auto d = Postura::Leggi(a.db(), id);
        d->EsistenzaI = kg;
        const auto e = Postura::Salva(a.db(), *d, false);
        return e.ok ? QString() : e.messaggio;
    }

    // Each tank's content and custody.
    std::map<qint32, std::pair<qint64, qint64>> conti()
    {
        std::map<qint32, std::pair<qint64, qint64>> c;
        for (qint32 id : {1, 4, 6}) {
            const auto conto = ElencoPosture::ContiPostura(a.db(), id);
            c[id] = {conto.contenuto, conto.custodia};
        }
        return c;
    }

    ArchivioPosture a;
};

QString correggiPrima(int postura)
{
    return QStringLiteral("L'olio che manca è già stato scaricato da documenti successivi: "
                          "correggere o eliminare prima quei documenti (vendite, ritiri, "
                          "trasferimenti, operazioni della postura; li elenca la finestra della "
                          "postura %1, con un clic sulle voci di scarico), poi ripetere.")
        .arg(postura);
}

} // namespace

// Each correction: with the oil still in the tank it is stored and the tanks hold what the
// correction leaves; after another workstation sold the oil, before the window's check or
// between that check and the save, it is refused with the tank named and nothing written; a
// correction that raises a load passes even then.
TEST(CarichiCorretti, RifiutatiQuandoLOlioNonCeGiu)
{
    enum class Vendita { Nessuna, PrimaDelControllo, DopoIlControllo };
    struct Caso
    {
        const char *nome;
        std::function<void(Prova &)> prepara;
        qint32 postura; // the tank the other workstation sells from
        double kg;
        Vendita quando;
        // The window's check before its question (none where the window asks nothing), then
        // the save.
        std::function<QString(Prova &)> controllo;
        std::function<QString(Prova &)> salva;
        QString rifiuto;                    // empty: stored
        std::map<qint32, qint64> contenuti; // when stored: the tanks' content afterwards
    };
    const auto lotto = [](qint64 n, QVariantMap campi) {
        return [n, campi](Prova &t) {
            return t.correggiLotto(n, campi);
        };
    };
    // The receipt window's store of number and quantity as typed ("0" and "0": its delete).
    const auto ricevuta = [](const char *numero, const char *quantita) {
        return [numero, quantita](Prova &t) {
            return RicevutaCDeposito::salva(t.a.db(), 2, QString::fromLatin1(numero),
                                            QString::fromLatin1(quantita))
                .errore;
        };
    };
    const auto provaRicevuta = [](const char *numero, const char *quantita) {
        return [numero, quantita](Prova &t) {
            const QString m = RicevutaCDeposito::provaSalva(
                t.a.db(), 2, QString::fromLatin1(numero), QString::fromLatin1(quantita));
            EXPECT_EQ(t.a.db()
                          .scalar(QStringLiteral("SELECT QuantitaBollettaCDeposito FROM "
                                                 "Movimenti WHERE NMovimento = 2"))
                          .toDouble(),
                      500);
            return m;
        };
    };
    const auto esistenza = [](const char *kg) {
        return [kg](Prova &t) {
            return t.esistenza(1, QString::fromLatin1(kg));
        };
    };
    const auto ddt = [](QVariant postura, double kg) {
        return [postura, kg](Prova &t) {
            return t.correggiDdt(postura, kg);
        };
    };
    const auto controlloDdt = [](QVariant postura, double kg) {
        return [postura, kg](Prova &t) {
            return ArchivioDDTVenditaOlio::controllaCarichi(t.a.db(), 1, postura, kg);
        };
    };
    const QString olioLotto =
        QStringLiteral("La postura 6 (SILOS 6) contiene 50 kg: questa operazione ne toglierebbe "
                       "300 kg. ") +
        correggiPrima(6);
    const Caso casi[] = {
        // The lot detail: the lot's oil lowered, the lot moved to another tank, its fee in oil
        // lowered; the window asks nothing, so the check is the save's own.
        {"lotto, olio ridotto con l'olio in postura",
         &Prova::lottoProprio,
         6,
         0,
         Vendita::Nessuna,
         nullptr,
         lotto(3, {{QStringLiteral("Kg Olio"), 100}}),
         {},
         {{6, 100}}},
        {"lotto, olio ridotto dopo la vendita",
         &Prova::lottoProprio,
         6,
         350,
         Vendita::DopoIlControllo,
         nullptr,
         lotto(3, {{QStringLiteral("Kg Olio"), 100}}),
         olioLotto,
         {}},
        {"lotto, olio aumentato dopo la vendita",
         &Prova::lottoProprio,
         6,
         350,
         Vendita::DopoIlControllo,
         nullptr,
         lotto(3, {{QStringLiteral("Kg Olio"), 450}}),
         {},
         {{6, 100}}},
        {"lotto spostato con l'olio in postura",
         &Prova::lottoProprio,
         6,
         0,
         Vendita::Nessuna,
         nullptr,
         lotto(3, {{QStringLiteral("IDPostura"), 4}}),
         {},
         {{4, 400}, {6, 0}}},
        {"lotto spostato dopo la vendita",
         &Prova::lottoProprio,
         6,
         350,
         Vendita::DopoIlControllo,
         nullptr,
         lotto(3, {{QStringLiteral("IDPostura"), 4}}),
         QStringLiteral("La postura 6 (SILOS 6) contiene 50 kg: questa operazione ne "
                        "toglierebbe 400 kg. ") +
             correggiPrima(6),
         {}},
        {"molenda ridotta dopo la vendita",
         &Prova::lottoConMolenda,
         6,
         40,
         Vendita::DopoIlControllo,
         nullptr,
         lotto(5, {{QStringLiteral("Molenda"), 0}}),
         QStringLiteral("La postura 6 (SILOS 6) contiene 10 kg: questa operazione ne "
                        "toglierebbe 50 kg. ") +
             correggiPrima(6),
         {}},
        // A custody lot moved to tank 6 takes the custody still owed along: tank 4 keeps nothing
        // of it and tank 6 holds it, custody included.
        {"lotto in custodia spostato",
         &Prova::lottoCustodia,
         4,
         0,
         Vendita::Nessuna,
         nullptr,
         lotto(2, {{QStringLiteral("IDPostura"), 6}}),
         {},
         {{4, 0}, {6, 300}}},
        // The custody receipt: its custody drawn from tank 6, where a transfer moved it, so a
        // lower quantity takes oil out of tank 4, which holds nothing.
        {"ricevuta c/deposito, quantità ridotta",
         &Prova::custodiaTrasferita,
         4,
         0,
         Vendita::Nessuna,
         provaRicevuta("1", "400"),
         ricevuta("1", "400"),
         QStringLiteral("La postura 4 (SILOS 4) contiene 0 kg: questa operazione ne toglierebbe "
                        "100 kg. ") +
             correggiPrima(4),
         {}},
        {"ricevuta c/deposito eliminata",
         &Prova::custodiaTrasferita,
         4,
         0,
         Vendita::Nessuna,
         provaRicevuta("0", "0"),
         ricevuta("0", "0"),
         QStringLiteral("La postura 4 (SILOS 4) contiene 0 kg: questa operazione ne toglierebbe "
                        "500 kg. ") +
             correggiPrima(4),
         {}},
        // The receipt of a lot drawn from the tank it loaded moves nothing between tanks.
        {"ricevuta c/deposito nella stessa postura",
         &Prova::lottoCustodia,
         4,
         0,
         Vendita::Nessuna,
         provaRicevuta("1", "400"),
         ricevuta("1", "400"),
         {},
         {{4, 300}}},
        // The tank's opening stock.
        {"esistenza iniziale ridotta con l'olio in postura",
         [](Prova &) {},
         1,
         0,
         Vendita::Nessuna,
         nullptr,
         esistenza("500"),
         {},
         {{1, 500}}},
        {"esistenza iniziale ridotta dopo la vendita",
         [](Prova &) {},
         1,
         800,
         Vendita::DopoIlControllo,
         nullptr,
         esistenza("500"),
         QStringLiteral("La postura 1 (SILOS 1) contiene 200 kg: questa operazione ne "
                        "toglierebbe 500 kg. ") +
             correggiPrima(1),
         {}},
        {"esistenza iniziale aumentata dopo la vendita",
         [](Prova &) {},
         1,
         800,
         Vendita::DopoIlControllo,
         nullptr,
         esistenza("1200"),
         {},
         {{1, 400}}},
        // A packaging document's load: lowered, moved, raised.
        {"confezionamento ridotto con l'olio in postura",
         &Prova::confezionamento,
         6,
         0,
         Vendita::Nessuna,
         controlloDdt(6, 100),
         ddt(6, 100),
         {},
         {{6, 100}}},
        {"confezionamento ridotto, vendita prima del controllo",
         &Prova::confezionamento,
         6,
         250,
         Vendita::PrimaDelControllo,
         controlloDdt(6, 100),
         ddt(6, 100),
         ElencoPosture::MessaggioMancanza(6, QStringLiteral("SILOS 6"), 50, 200),
         {}},
        {"confezionamento spostato, vendita tra controllo e salvataggio",
         &Prova::confezionamento,
         6,
         250,
         Vendita::DopoIlControllo,
         controlloDdt(4, 300),
         ddt(4, 300),
         ElencoPosture::MessaggioMancanza(6, QStringLiteral("SILOS 6"), 50, 300),
         {}},
        {"confezionamento aumentato dopo la vendita",
         &Prova::confezionamento,
         6,
         250,
         Vendita::PrimaDelControllo,
         controlloDdt(6, 350),
         ddt(6, 350),
         {},
         {{6, 100}}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Prova t;
        c.prepara(t);
        if (c.quando == Vendita::PrimaDelControllo)
            vendeAltraPostazione(t.a, c.postura, c.kg);
        if (c.controllo) {
            // The window's check answers as the save would now: a sale that comes after it is
            // caught by the save alone.
            const QString prima = c.controllo(t);
            EXPECT_EQ(prima, c.quando == Vendita::DopoIlControllo ? QString() : c.rifiuto);
        }
        if (c.quando == Vendita::DopoIlControllo)
            vendeAltraPostazione(t.a, c.postura, c.kg);
        const auto contiPrima = t.conti();
        EXPECT_EQ(c.salva(t), c.rifiuto);
        if (!c.rifiuto.isEmpty()) {
            EXPECT_EQ(t.conti(), contiPrima) << "nothing written";
            continue;
        }
        for (const auto &[postura, kg] : c.contenuti)
            EXPECT_EQ(ContenutoPostura::CalcolaCapacitaResidua(t.a.db(), postura).Contenuto(), kg)
                << "postura " << postura;
        for (const auto &[postura, conto] : t.conti())
            EXPECT_GE(conto.first - conto.second, 0) << "postura " << postura;
    }
}

// A refused lot correction leaves every field of the lot as stored, the ones the check does not
// look at included: the write and the check are one transaction.
TEST(CarichiCorretti, LottoRifiutatoNonScriveNulla)
{
    Prova t;
    t.lottoProprio();
    vendeAltraPostazione(t.a, 6, 350);
    EXPECT_FALSE(t.correggiLotto(3, {{QStringLiteral("Kg Olio"), 100},
                                     {QStringLiteral("Acidita"), 0.3},
                                     {QStringLiteral("IDPostura"), 4}})
                     .isEmpty());
    auto st = t.a.db().query(QStringLiteral("SELECT \"Kg Olio\", Acidita, IDPostura FROM "
                                            "Movimenti WHERE NMovimento = 3"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toDouble(), 400);
    EXPECT_TRUE(st.value(1).isNull());
    EXPECT_EQ(st.value(2).toLongLong(), 6);
}
