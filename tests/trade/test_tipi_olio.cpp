// One meaning for an oil type, on the program's own fresh archive: every lookup of the trade
// finds a category by the same rule (position p of the settings belongs to category p), an
// archive made before whose names contradict their categories is named at opening and left as
// it is, and a document without an oil category or a price is refused before it is stored.
#include "tanks/ArchivioPosture.h"

#include "milling/AperturaMolitura.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioFatturazione.h"
#include "trade/AcquistoOlioTerzi.h"
#include "trade/ArchivioDDTVenditaOlio.h"
#include "trade/DDTVenditaOlio.h"
#include "trade/DocumentoVenditaOlio.h"
#include "trade/FattureDifferiteOlio.h"
#include "trade/TipiOlio.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "lots/ContestoLotto.h"
#include "printing/DocumentoStampa.h"
#include "support/MessaggiScriptati.h"

#include <gtest/gtest.h>

namespace {

class TipiOlioNuovoArchivio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture's working date is in the 2024/2025 season.
        a.db().execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025'"));
        ContestoParametri::corrente().imposta(QStringLiteral("CampagnaOlearia"),
                                              QStringLiteral("2024/2025"));
        a.db().execute(QStringLiteral("DELETE FROM \"Clienti Esterni\""));
        a.inserisci(QStringLiteral("Clienti Esterni"),
                    {{QStringLiteral("Codice"), 1},
                     {QStringLiteral("RagioneS"), QStringLiteral("CLIENTE 1")}});
    }

    qint64 conta(const QString &sql) { return a.db().scalar(sql).toLongLong(); }
    QString testo(const QString &sql) { return a.db().scalar(sql).toString(); }

    ArchivioPosture a;
};

} // namespace

// A fresh archive: the settings' positions line up with the categories, the default is
// Extravergine, and each window's or procedure's lookup gives the same category.
TEST_F(TipiOlioNuovoArchivio, OgniRicercaTrovaLaStessaCategoria)
{
    db::Database &db = a.db();
    const auto categorie = TipiOlio::offerti(db, false);
    ASSERT_EQ(categorie.size(), 4);
    const auto nomi = TipiOlio::nomi(db);
    const auto colonne = TipiOlio::intestazioni(db);
    for (const auto &c : categorie) {
        SCOPED_TRACE(c.descrizione.toStdString());
        const auto p = CategorieOlio::Posizione(c.id);
        ASSERT_TRUE(p);
        EXPECT_EQ(nomi[std::size_t(*p)], c.descrizione.toUpper()); // the settings' row
        EXPECT_EQ(colonne[std::size_t(*p)], c.descrizione);        // the warehouse column
    }
    EXPECT_EQ(colonne[4], QString()); // a position without a category
    EXPECT_EQ(TipiOlio::righeDaControllare(db, false), QString());

    // The prices the office types for Extravergine are the ones every sale and purchase finds.
    db.execute(QStringLiteral(
        "UPDATE TipoOlio SET APrezzoV2 = 8.5, BPrezzoV2 = 9, APrezzoA2 = 6, BPrezzoA2 = 6.5"));

    struct Caso
    {
        const char *chi;
        QVariant categoria; // what the lookup gives
    };
    ContestoParametri parametri;
    parametri.carica(db);
    ContestoLotto contesto(std::shared_ptr<db::Database>(db::Database::open(a.archivioCampagna())),
                           parametri);
    const auto voci = AcquistoOlio::tipiOlio(db, false);
    const auto ddt = DDTVenditaOlio::nuova(db, QDate(2024, 11, 15));
    const auto autofattura = AcquistoOlioFatturazione::descrizioniOlio(db);
    const std::vector<Caso> casi = {
        {"predefinito del commercio", QVariant::fromValue(*TipiOlio::standard(db, categorie))},
        {"predefinito della molitura", QVariant::fromValue(*AperturaMolitura::CategoriaPredefinita(
                                           contesto, AperturaMolitura::Categorie(db, false)))},
        {"DDT di vendita: tipo", ddt.tipoOlio},
        {"DDT di vendita: nome", ddt.descrizione},
        {"acquisto olio: voce Extravergine", voci.value(AcquistoOlio::voceDi(voci, 2)).nome},
        {"prezzo di vendita olive A", *TipiOlio::prezzoVendita(db, 2, 0)},
        {"prezzo di vendita olive B", *TipiOlio::prezzoVendita(db, 2, 1)},
        {"prezzo carico da terzi olive B",
         AcquistoOlioTerzi::prezzoProposto(db, 2, 1).value_or(-1)},
    };
    const std::vector<QVariant> attese = {
        qint64(2), qint64(2), 2,  QStringLiteral("Extravergine"), QStringLiteral("Extravergine"),
        8.5,       9.0,       6.5};
    for (std::size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(casi[i].chi);
        EXPECT_EQ(casi[i].categoria.toString(), attese[i].toString());
    }
    EXPECT_EQ(autofattura.join(QLatin1Char(',')),
              QStringLiteral("OLIO VERGINE,OLIO EXTRAVERGINE,OLIO NON CLASSIFICATO,OLIO LAMPANTE"));
    // A category without a position has no price; a Null price is no price.
    EXPECT_EQ(TipiOlio::prezzoVendita(db, 8, 0), std::nullopt);
    EXPECT_EQ(TipiOlio::prezzoVendita(db, 0, 0), std::nullopt);
}

// An archive made before: the rows whose names contradict their category are named at opening,
// the default among them; nothing is changed, so the stored documents keep their meaning.
TEST_F(TipiOlioNuovoArchivio, ArchivioPrecedenteAvvisaSenzaCambiare)
{
    db::Database &db = a.db();
    db.execute(QStringLiteral(
        "UPDATE TipoOlio SET TipoOlio0 = 'EXTRAVERGINE', TipoOlio1 = NULL, TipoOlio2 = NULL,"
        " TipoOlio3 = NULL, TipoOlio4 = 'DOP', Standard0 = 1, Standard2 = 0, APrezzoV0 = 8"));
    const QString prima = testo(QStringLiteral("SELECT quote(TipoOlio0) || quote(Standard0) || "
                                               "quote(APrezzoV0) FROM TipoOlio"));
    const QString messaggio = TipiOlio::righeDaControllare(db, false);
    EXPECT_EQ(messaggio,
              QStringLiteral("Tipi di olio da controllare nei Parametri (scheda Olio).\n"
                             "Ogni riga vale per una categoria di olio: nome, prezzi, tipo "
                             "predefinito ed esistenze iniziali della riga sono quelli della sua "
                             "categoria, e i documenti la citano per categoria.\n"
                             "- TIPO 1 \"EXTRAVERGINE\": la riga vale per la categoria Lampante "
                             "(tipo predefinito)\n"
                             "- TIPO 5 \"DOP\": la riga non ha una categoria di olio"));
    EXPECT_EQ(testo(QStringLiteral("SELECT quote(TipoOlio0) || quote(Standard0) || "
                                   "quote(APrezzoV0) FROM TipoOlio")),
              prima);

    // A default on a position the mill is not offered: nothing would be proposed.
    db.execute(QStringLiteral("UPDATE TipoOlio SET TipoOlio0 = 'Lampante', TipoOlio4 = NULL,"
                              " Standard0 = 0, Standard5 = 1"));
    EXPECT_EQ(TipiOlio::righeDaControllare(db, false).section(QLatin1Char('\n'), 2),
              QStringLiteral("- il tipo predefinito (TIPO 6) non è una categoria di olio "
                             "offerta: nessun tipo verrà proposto"));
    // A pomace plant proposes its own category: the default is not its concern.
    EXPECT_EQ(TipiOlio::righeDaControllare(db, true), QString());
}

// Documents without an oil category or a price are refused before anything is stored.
TEST_F(TipiOlioNuovoArchivio, SenzaTipoOPrezzoNienteSiMemorizza)
{
    db::Database &db = a.db();
    a.postura(1, 5000, 1000);

    // Sale transport document: none chosen, or a position without a category.
    auto ddt = DDTVenditaOlio::nuova(db, QDate(2024, 11, 15));
    ddt.quantita = QStringLiteral("100");
    EXPECT_EQ(DDTVenditaOlio::controllo(db, ddt), QString());
    for (qint32 tipo : {-1, 4, 8}) {
        ddt.tipoOlio = tipo;
        EXPECT_EQ(DDTVenditaOlio::controllo(db, ddt), DDTVenditaOlio::MessaggioTipoOlio) << tipo;
    }
    ArchivioDDTVenditaOlio::Correzione c;
    c.numero = QStringLiteral("1");
    c.data = QStringLiteral("15/11/2024");
    c.causaleScarico = QStringLiteral("CE");
    c.quantita = QStringLiteral("100");
    EXPECT_EQ(ArchivioDDTVenditaOlio::controlla(db, 1, c), DDTVenditaOlio::MessaggioTipoOlio);

    // Sale row: a type that is no category, or no price.
    DocumentoVenditaOlio::RigaTesto riga;
    riga.postura = QStringLiteral("1");
    riga.quantita = QStringLiteral("10");
    riga.prezzo = QStringLiteral("8,5");
    riga.tipoOlio = 2;
    EXPECT_TRUE(DocumentoVenditaOlio::leggiRiga(db, riga, 0, {}).riga);
    for (int tipo : {-1, 4}) {
        riga.tipoOlio = tipo;
        EXPECT_EQ(DocumentoVenditaOlio::leggiRiga(db, riga, 0, {}).messaggio,
                  DocumentoVenditaOlio::MessaggioTipoOlio);
    }
    riga.tipoOlio = 2;
    riga.prezzo.clear();
    EXPECT_EQ(DocumentoVenditaOlio::leggiRiga(db, riga, 0, {}).messaggio,
              DocumentoVenditaOlio::MessaggioPrezzo);

    // Third-party load row: a position without a category.
    AcquistoOlioTerzi::Documento terzi;
    AcquistoOlioTerzi::NuovaRiga nuova;
    nuova.postura = QStringLiteral("1");
    nuova.tipoOlio = 4;
    nuova.tipoOlive = 0;
    nuova.prezzo = QStringLiteral("5");
    nuova.quantita = QStringLiteral("10");
    EXPECT_EQ(AcquistoOlioTerzi::preparaRiga(db, terzi, nuova).messaggio,
              AcquistoOlioTerzi::MessaggioTipoOlio);
    nuova.tipoOlio = 2;
    EXPECT_TRUE(AcquistoOlioTerzi::preparaRiga(db, terzi, nuova).riga);

    // Self-invoice batch with no oil description.
    AcquistoOlioFatturazione::Conferma conferma;
    conferma.tipo = AcquistoOlio::Autofattura;
    conferma.numero = QStringLiteral("1");
    conferma.data = QStringLiteral("15/11/2024");
    conferma.iva = QStringLiteral("4");
    MessaggiScriptati nessuno;
    EXPECT_EQ(
        AcquistoOlioFatturazione::conferma(db, conferma, ContestoParametri::corrente(), nessuno)
            .messaggio,
        AcquistoOlioFatturazione::MessaggioTipoOlio);
}

// The deferred invoice of a transport document: priced from its category, refused when the
// category has no price or the document no category, and nothing stored then.
TEST_F(TipiOlioNuovoArchivio, FatturaDifferitaSenzaPrezzoRifiutata)
{
    db::Database &db = a.db();
    a.inserisci(
        QStringLiteral("Clienti Esterni"),
        {{QStringLiteral("Codice"), 7}, {QStringLiteral("RagioneS"), QStringLiteral("CLIENTE 7")}});
    const auto documento = [&](int id, const QVariant &tipo) {
        a.inserisci(QStringLiteral("DDT Vendita Olio"),
                    {{QStringLiteral("ID"), id},
                     {QStringLiteral("NDDT"), id},
                     {QStringLiteral("Data"), QDate(2024, 11, 10)},
                     {QStringLiteral("IdClienteEsterno"), QStringLiteral("7")},
                     {QStringLiteral("CausaleScarico"), QStringLiteral("CE")},
                     {QStringLiteral("TipoOlive"), 0},
                     {QStringLiteral("TipoOlio"), tipo},
                     {QStringLiteral("Quantita"), 100}});
    };
    const FattureDifferiteOlio::Richiesta r{QStringLiteral("01/11/2024"),
                                            QStringLiteral("30/11/2024"), QStringLiteral("1"),
                                            QStringLiteral("30/11/2024")};
    documento(1, 2);
    // A fresh archive holds no price: the run says which one is missing.
    EXPECT_EQ(FattureDifferiteOlio::prepara(db, r).errore,
              FattureDifferiteOlio::MessaggioSenzaPrezzo.arg(
                  QStringLiteral("Extravergine"),
                  testo(QStringLiteral("SELECT COALESCE(TipoOliveA, '') FROM Parametri"))));
    EXPECT_FALSE(FattureDifferiteOlio::memorizza(db, r, 1).salvato);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")), 0);

    db.execute(QStringLiteral("UPDATE TipoOlio SET APrezzoV2 = 8.5"));
    const auto piano = FattureDifferiteOlio::prepara(db, r);
    EXPECT_EQ(piano.errore, QString());
    ASSERT_EQ(piano.fatture.size(), 1u);
    EXPECT_EQ(piano.fatture[0].righe[0].prezzo, 8.5);
    EXPECT_EQ(piano.fatture[0].righe[0].descOlio, QStringLiteral("Extravergine"));

    documento(2, QVariant()); // stored without a type
    EXPECT_EQ(FattureDifferiteOlio::prepara(db, r).errore,
              FattureDifferiteOlio::MessaggioSenzaTipo.arg(QStringLiteral("7")));
}

// A sale row prints what was sold: with no row text in the settings, the category and the lot.
TEST_F(TipiOlioNuovoArchivio, RigaDiVenditaNominaLOlio)
{
    DocumentoVenditaOlio::Documento d;
    DocumentoVenditaOlio::Riga r;
    r.idPostura = 1;
    r.lotto = QStringLiteral("ST000001");
    r.qta = 10;
    r.prezzoU = 8.5;
    r.tipoOlio = 2;
    r.descTipoOlio = QStringLiteral("Extravergine");
    d.righe.push_back(r);
    DocumentoVenditaOlio::DatiStampa dati;
    dati.postureMF[1] = false;
    DocumentoStampa doc;
    DocumentoVenditaOlio::compila(doc, d, dati, DocumentoVenditaOlio::Descrizioni::Entrata);
    EXPECT_EQ(doc.DESCRIZIONE[1], QStringLiteral("OLIO Extravergine LOTTO ST000001"));
    dati.modello = QStringLiteral("OLIO % DA OLIVE $");
    d.righe[0].descTipoOlive = QStringLiteral("LECCINO");
    DocumentoVenditaOlio::compila(doc, d, dati, DocumentoVenditaOlio::Descrizioni::Entrata);
    EXPECT_EQ(doc.DESCRIZIONE[1],
              QStringLiteral("OLIO Extravergine DA OLIVE LECCINO LOTTO ST000001"));
}
