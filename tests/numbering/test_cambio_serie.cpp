// A stored document whose kind moves it to another series, in the three families whose archives
// allow it (miscellaneous documents, pomace transport documents, oil sale documents), each as its
// archive saves the correction, with two workstations on one archive. The number it frees in the
// series it leaves is asked about, with the numbers the new series would lack, unless it was that
// series' last; "No" stores nothing; a document another workstation stores in the old series
// between the question and the retry refuses the correction.
#include "tanks/ArchivioPosture.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "invoicing/DocumentiVari.h"
#include "pomace/ArchivioDDTSansa.h"
#include "pomace/DDTSansa.h"
#include "trade/ArchivioVenditaOlio.h"
#include "trade/DocumentoVenditaOlio.h"
#include "trade/NumerazioneVenditaOlio.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace {

const QDate kData(2024, 11, 15);
const QString kTesto = QStringLiteral("15/11/2024");

// The test's message service, which lets the other workstation act while a question waits for
// the clerk's answer.
class MessaggiInAttesa : public MessaggiScriptati
{
public:
    Risposta mostra(const Messaggio &m) override
    {
        if (allaDomanda && m.pulsanti != Pulsanti::Ok)
            std::exchange(allaDomanda, {})();
        return MessaggiScriptati::mostra(m);
    }
    std::function<void()> allaDomanda;
};

struct Spostamento
{
    bool salvato = false;
    QString messaggio;
};

// What a window built on the archive base does with a correction: each try in a write
// transaction of its own, the question between them.
Spostamento comeLaFinestra(
    db::Database &db, Messaggi &m,
    const std::function<Progressivi::Esito(const std::optional<Progressivi::VuotiSerie> &)> &prova)
{
    const Progressivi::Esito e =
        *Progressivi::correggiChiedendo(m, [&](const std::optional<Progressivi::VuotiSerie> &a) {
            db::Transaction tx(db, db::Database::TransactionMode::Immediate);
            const Progressivi::Esito esito = prova(a);
            if (esito.memorizzato())
                tx.commit();
            return esito;
        });
    return {e.memorizzato(), e.messaggio()};
}

// One family: `nuovo` stores a document of the kind of the series the move leaves (`lasciata`)
// or enters, numbered `numero`, and gives its key; `sposta` turns stored document `id` into the
// other kind numbered `numero`, as its archive saves the correction.
struct Famiglia
{
    const char *nome;
    void (*prepara)(ArchivioPosture &a);
    Progressivi::Serie (*serie)(db::Database &db, bool lasciata);
    qint64 (*nuovo)(db::Database &db, bool lasciata, qint32 numero);
    Spostamento (*sposta)(db::Database &db, qint64 id, qint32 numero, Messaggi &m);
};

// --- miscellaneous documents: an invoice from customer 3 to producer 12 becomes a transport
// document between them ---

DocumentiVari::Documento documentoVario(bool fattura)
{
    DocumentiVari::Documento d;
    d.tipo = fattura ? QStringLiteral("FATTURA") : QStringLiteral("DDT");
    d.mittente = QStringLiteral("C3");
    d.destinatario = QStringLiteral("P12");
    d.data = kTesto;
    d.righe[0] = {QStringLiteral("3"), QStringLiteral("OLIO"), QStringLiteral("2,5"),
                  QStringLiteral("22")};
    return d;
}

const Famiglia kDocumentiVari{
    "DocumentiVari",
    [](ArchivioPosture &a) {
        a.db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES "
                                      "(12, 'ROSSI', 'LUCA')"));
        a.db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) VALUES "
                                      "(3, 'OLEARIA SRL')"));
    },
    [](db::Database &db, bool lasciata) {
        return *DocumentiVari::serie(db, documentoVario(lasciata));
    },
    [](db::Database &db, bool lasciata, qint32 numero) {
        DocumentiVari::Documento d = documentoVario(lasciata);
        d.numero = QString::number(numero);
        d.numeroProposto = false;
        qint64 id = 0;
        const auto e = DocumentiVari::salvaNuovo(db, d, &id);
        EXPECT_TRUE(e.memorizzato()) << e.messaggio().toStdString();
        return id;
    },
    [](db::Database &db, qint64 id, qint32 numero, Messaggi &m) {
        return comeLaFinestra(db, m, [&](const auto &ammesso) {
            const auto prima = DocumentiVari::leggi(db, id);
            DocumentiVari::Documento dopo = *prima;
            dopo.tipo = QStringLiteral("DDT");
            dopo.numero = QString::number(numero);
            return DocumentiVari::registraCorrezione(
                db, *prima, dopo,
                [&](qint32 n) {
                    db.execute(QStringLiteral("UPDATE DocVarie SET TipoDOC = 'DDT', NDOC = ? "
                                              "WHERE rowid = ?"),
                               {n, id});
                },
                ammesso);
        });
    }};

// --- pomace transport documents: a sale to a plant becomes a return to the producer ---

QString causale(bool vendita)
{
    return vendita ? QStringLiteral("CS") : QStringLiteral("RP");
}

const Famiglia kSansa{
    "DDTSansa", [](ArchivioPosture &) {},
    [](db::Database &db, bool lasciata) { return DDTSansa::serie(db, causale(lasciata)); },
    [](db::Database &db, bool lasciata, qint32 numero) {
        qint64 id = 0;
        const auto e = Progressivi::memorizza(
            db, DDTSansa::serie(db, causale(lasciata)), {kData, numero, false}, [&](qint32 n) {
                db.execute(QStringLiteral("INSERT INTO DDTScaricoSansa (NDDT, Data, "
                                          "CausaleScarico, IdSansificio, Quantita) VALUES "
                                          "(?, ?, ?, 1, 100)"),
                           {n, kData, causale(lasciata)});
                id = db.lastInsertRowId();
            });
        EXPECT_TRUE(e.memorizzato()) << e.messaggio().toStdString();
        return id;
    },
    [](db::Database &db, qint64 id, qint32 numero, Messaggi &m) {
        return comeLaFinestra(db, m, [&](const auto &ammesso) {
            auto st = db.query(QStringLiteral("SELECT CausaleScarico, Data, NDDT FROM "
                                              "DDTScaricoSansa WHERE rowid = ?"),
                               {id});
            EXPECT_TRUE(st.next());
            const ArchivioDDTSansa::Numerazione prima{
                st.value(0).toString(),
                QDate::fromString(st.value(1).toString().left(10), Qt::ISODate),
                qint32(st.value(2).toLongLong())};
            return ArchivioDDTSansa::registraCorrezione(
                db, prima, {QStringLiteral("RP"), kData, numero},
                [&](qint32 n) {
                    db.execute(QStringLiteral("UPDATE DDTScaricoSansa SET NDDT = ?, "
                                              "CausaleScarico = 'RP' WHERE rowid = ?"),
                               {n, id});
                },
                ammesso);
        });
    }};

// --- oil sale documents: an invoice becomes a receipt ---

NumerazioneVenditaOlio::Tipo tipoOlio(bool fattura)
{
    return fattura ? NumerazioneVenditaOlio::Tipo::Fattura : NumerazioneVenditaOlio::Tipo::Ricevuta;
}

const Famiglia kVenditaOlio{
    "VenditaOlio",
    [](ArchivioPosture &a) {
        a.db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) VALUES "
                                      "(1, 'OLEIFICIO ROSSI SRL')"));
        a.db().execute(QStringLiteral("UPDATE Parametri SET \"Iva Olio\" = 4"));
        ContestoParametri::corrente().ricarica();
        a.postura(1, 5000, 1000);
    },
    [](db::Database &db, bool lasciata) {
        return NumerazioneVenditaOlio::serie(db, tipoOlio(lasciata));
    },
    [](db::Database &db, bool lasciata, qint32 numero) {
        auto b = DocumentoVenditaOlio::nuova(db, kData);
        b.tipoDoc = NumerazioneVenditaOlio::testo(tipoOlio(lasciata));
        b.numero = QString::number(numero);
        b.numeroProposto = 0;
        DocumentoVenditaOlio::Riga r;
        r.idPostura = 1;
        r.qta = 10;
        r.prezzoU = 5;
        r.tipoOlio = 2;
        r.descTipoOlio = QStringLiteral("EXTRAVERGINE");
        b.righe = {r};
        const auto e = DocumentoVenditaOlio::salva(db, b);
        EXPECT_TRUE(e.salvato) << e.messaggio.toStdString();
        return qint64(e.id);
    },
    [](db::Database &db, qint64 id, qint32 numero, Messaggi &m) {
        auto b = ArchivioVenditaOlio::bozzaDa(*DocumentoVenditaOlio::leggi(db, id));
        b.tipoDoc = QStringLiteral("Ricevuta");
        b.numero = QString::number(numero);
        const auto e = ArchivioVenditaOlio::correggi(db, id, b, m);
        return Spostamento{e.salvato, e.messaggio};
    }};

// The series left holds 1, 2 and 3, the series entered 1: document `da` of the first becomes
// number `a` of the second.
struct Caso
{
    const char *nome;
    qint32 da, a;
    const char *domanda; // nullptr: nothing asked
    bool si;
    // The other workstation stores number 4 of the series left while the question waits.
    bool altraPostazione;
    const char *rifiuto; // the message when the correction is refused
    std::vector<qint32> lasciata, entrata;
};

const Caso kCasi[] = {
    {"MedioNo",
     2,
     2,
     "Correggendo la serie del numero 2 il numero 2 della serie di prima resta senza documento. "
     "Continuare?",
     false,
     false,
     nullptr,
     {1, 2, 3},
     {1}},
    {"MedioSi",
     2,
     2,
     "Correggendo la serie del numero 2 il numero 2 della serie di prima resta senza documento. "
     "Continuare?",
     true,
     false,
     nullptr,
     {1, 3},
     {1, 2}},
    // The series left simply ends one number earlier.
    {"UltimoSenzaDomanda", 3, 2, nullptr, true, false, nullptr, {1, 2}, {1, 2}},
    {"VuotiInDueSerie",
     1,
     3,
     "Correggendo il numero 1 in 3 i numeri 1 della serie di prima, 2 della nuova serie restano "
     "senza documento. Continuare?",
     true,
     false,
     nullptr,
     {2, 3},
     {1, 3}},
    // Asked about the new series' 2 alone; the other workstation's number 4 makes 3 a hole of
    // the series left as well, which the clerk never agreed to.
    {"AltraPostazioneNelFrattempo",
     3,
     3,
     "Correggendo la serie del numero 3 il numero 2 della nuova serie resta senza documento. "
     "Continuare?",
     true,
     true,
     "Un'altra postazione ha cambiato nel frattempo la numerazione. Correggendo la serie del "
     "numero 3 i numeri 3 della serie di prima, 2 della nuova serie restano senza documento: la "
     "correzione non è stata salvata. Riprovare.",
     {1, 2, 3, 4},
     {1}},
};

void PrintTo(const Famiglia &f, std::ostream *os)
{
    *os << f.nome;
}
void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

class CambioSerie : public ::testing::TestWithParam<std::tuple<Famiglia, Caso>>
{
protected:
    void SetUp() override
    {
        for (const char *t : {"DocVarie", "DDTScaricoSansa", "FattureVenditaOlio",
                              "FattureVenditaOlio_Tab", "\"Clienti Esterni\"", "Produttori"})
            a.db().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        a.db().execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025', "
                                      "TipoNumeratore = 0, NumeratoreUnico = 0, "
                                      "NumeratoreSeparatoDocVarie = 1"));
        ContestoParametri::corrente().ricarica();
        famiglia().prepara(a);
        for (qint32 n = 1; n <= 3; ++n)
            id[n] = famiglia().nuovo(a.db(), true, n);
        famiglia().nuovo(a.db(), false, 1);
        altra = db::Database::open(a.archivioCampagna());
    }

    static const Famiglia &famiglia() { return std::get<0>(GetParam()); }

    // The numbers the series holds, in order.
    std::vector<qint32> numeri(bool lasciata)
    {
        const Progressivi::Serie s = famiglia().serie(a.db(), lasciata);
        std::vector<qint32> n;
        for (qint32 i = 1; i <= 10; ++i)
            if (Progressivi::documentoConNumero(a.db(), s, kData, i))
                n.push_back(i);
        return n;
    }

    ArchivioPosture a;
    MessaggiInAttesa m;
    db::DatabasePtr altra;
    qint64 id[4] = {};
};

TEST_P(CambioSerie, IlNumeroLasciatoSenzaDocumentoEChiesto)
{
    const Caso &c = std::get<1>(GetParam());
    if (c.domanda)
        m.rispondi(c.si ? Messaggi::Risposta::Si : Messaggi::Risposta::No);
    if (c.altraPostazione)
        m.allaDomanda = [&] {
            famiglia().nuovo(*altra, true, 4);
        };

    const Spostamento s = famiglia().sposta(a.db(), id[c.da], c.a, m);

    if (c.domanda) {
        ASSERT_EQ(m.messaggi.size(), 1u) << m.testi_mostrati().join('\n').toStdString();
        EXPECT_EQ(m.messaggi[0].testo, QString::fromUtf8(c.domanda));
        EXPECT_EQ(m.messaggi[0].predefinita, Messaggi::Risposta::No);
        m.pulisci();
    } else {
        EXPECT_TRUE(m.messaggi.empty()) << m.testi_mostrati().join('\n').toStdString();
    }
    EXPECT_EQ(s.salvato, c.si && !c.rifiuto) << s.messaggio.toStdString();
    // A "No" is the clerk's own answer: nothing to tell him.
    EXPECT_EQ(s.messaggio, c.rifiuto ? QString::fromUtf8(c.rifiuto) : QString());
    EXPECT_EQ(numeri(true), c.lasciata);
    EXPECT_EQ(numeri(false), c.entrata);
    // The registrations follow the document: released in the series left, made in the other.
    const auto registrato = [&](bool lasciata, qint32 n) {
        return a.db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM NumeriDocumento WHERE Serie = ? AND "
                                   "Numero = ?"),
                    {famiglia().serie(a.db(), lasciata).chiave, n})
            .toLongLong();
    };
    EXPECT_EQ(registrato(true, c.da), s.salvato ? 0 : 1);
    EXPECT_EQ(registrato(false, c.a), s.salvato ? 1 : 0);
    // The number freed in the series left is issued again only where it ends the series.
    const qint32 ultimo = c.lasciata.back();
    EXPECT_EQ(Progressivi::proponi(a.db(), famiglia().serie(a.db(), true)), ultimo + 1);
}

INSTANTIATE_TEST_SUITE_P(Famiglie, CambioSerie,
                         ::testing::Combine(::testing::Values(kDocumentiVari, kSansa, kVenditaOlio),
                                            ::testing::ValuesIn(kCasi)),
                         [](const auto &caso) {
                             return std::string(std::get<0>(caso.param).nome) + "_" +
                                    std::get<1>(caso.param).nome;
                         });

} // namespace
