// The single-document save paths of the withdrawal, pomace, waste-water and miscellaneous
// documents, each as its window drives it (the question on a typed number, then the store), with
// two workstations on one archive: a typed number past the series' next one is asked about and
// stored only on Yes, a number found used offers the next free one, and a proposal made before
// another workstation's take-back comes down so that the series keeps no hole.
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/numbering/RitiroNumeri.h"
#include "invoicing/DocumentiVari.h"
#include "movements/DDTRitiro.h"
#include "movements/SalvataggioDDT.h"
#include "pomace/ArchivioDDTSansa.h"
#include "pomace/DDTSansa.h"
#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"
#include "wastewater/DDTAcqueReflue.h"

#include <QTime>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QDate kData(2024, 11, 14);
const QString kTesto = QStringLiteral("14/11/2024");

// What a window's save path came to: stored (with its number and message), or not, with the
// number the window's box then offers.
struct Salvataggio
{
    bool salvato = false;
    qint32 numero = 0;
    QString messaggio;
    qint32 offerto = 0;
};

// One family of documents as its window saves one: `prepara` gives the archive what its saves
// need; `salva` asks the window's question on `numero` (typed unless it is `proposto`) and
// stores the document, `k` telling the saves of one test apart.
struct Famiglia
{
    const char *nome;
    void (*prepara)(db::Database &db);
    Progressivi::Serie (*serie)(db::Database &db);
    qint32 (*proponi)(db::Database &db);
    Salvataggio (*salva)(db::Database &db, qint32 numero, qint32 proposto, Messaggi &m, int k);
};

void svuota(db::Database &db)
{
    db.execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025', "
                              "TipoNumeratore = 0, NumeratoreUnico = 0, "
                              "NumeratoreSeparatoDocVarie = 1"));
    for (const char *t :
         {"Movimenti", "Movimenti_Scarico", "DDTSCARICO", "DDTScaricoSansa",
          "DDTScaricoAcqueReflue", "DocVarie", "Sansifici", "Produttori", "\"Clienti Esterni\""})
        db.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
}

// --- the oil withdrawal document: producer 7's lot 1 holds 1000 kg, each document draws 10 ---

void preparaRitiro(db::Database &db)
{
    db.execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, CDEPOSITO, "
                              "\"Data Molitura\", \"Numero Pesata\", TipoOlio, Stato, "
                              "\"Kg Olive\", IDPostura, NBollettaCDeposito, QualitaOliveID) "
                              "VALUES (1, 7, 1000, ?, 1, 0, 'MOLITO', 5000, 0, 41, 2)"),
               {QDate(2024, 11, 1)});
}

Salvataggio salvaRitiro(db::Database &db, qint32 numero, qint32 proposto, Messaggi &m, int)
{
    SalvataggioDDT::Documento d;
    d.numero = numero;
    d.numeroProposto = numero == proposto;
    d.data = kData;
    d.codiceProduttore = QStringLiteral("7");
    d.produttore = 7;
    d.nMovimentoCorrente = 1;
    d.descrizione = QStringLiteral("OLIO EXTRAVERGINE");
    d.causale = QStringLiteral("RESO C/DEPOSITO");
    d.trasporto = QStringLiteral("MITTENTE");
    d.ora = QTime(10, 30);
    d.lotti = DDTRitiro::candidati(db, 7, 0);
    DDTRitiro::ripartisci(d.lotti, 10);
    if (!SalvataggioDDT::chiediNumero(db, d, m))
        return {false, 0, {}, d.numero};
    const auto e = SalvataggioDDT::salva(db, d);
    return {e.salvato(), e.numero, e.messaggio, e.prossimo};
}

// --- the pomace transport documents: a sale to plant 1, a return of lot 100+k to producer 3 ---

void preparaSansa(db::Database &db)
{
    db.execute(QStringLiteral("INSERT INTO Sansifici (Codice, RagioneS) VALUES (1, 'SANSIFICIO')"));
    db.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (3, 'ROSSI', "
                              "'MARIO')"));
    for (int k = 0; k < 12; ++k)
        db.execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, Sansa, "
                                  "\"Data Molitura\", Stato, \"Sansa Ritirata\") VALUES "
                                  "(?, 3, 400, ?, 'MOLITO', 'SI')"),
                   {100 + k, QDate(2024, 11, 1)});
}

DDTSansa::Documento documentoSansa(const QString &causale, qint32 numero, qint32 proposto)
{
    DDTSansa::Documento d;
    d.numero = QString::number(numero);
    d.numeroProposto = numero == proposto;
    d.data = kTesto;
    d.ora = QStringLiteral("10:15");
    d.causale = causale;
    d.descrizione = DDTSansa::DescrizioneSansa;
    d.um = DDTSansa::UnitaKg;
    d.causaleTrasporto = QStringLiteral("VENDITA");
    d.trasporto = QStringLiteral("MITTENTE");
    return d;
}

Salvataggio salvaSansa(db::Database &db, DDTSansa::Documento d, Messaggi &m)
{
    if (!DDTSansa::chiediNumero(db, d, m))
        return {false, 0, {}, d.numero.toInt()};
    const auto e = DDTSansa::salva(db, d);
    return {e.salvato, e.numero, e.messaggio, e.prossimo};
}

Salvataggio salvaVenditaSansa(db::Database &db, qint32 numero, qint32 proposto, Messaggi &m, int)
{
    DDTSansa::Documento d = documentoSansa(QStringLiteral("CS"), numero, proposto);
    d.codice = QStringLiteral("1");
    d.quantita = QStringLiteral("100");
    return salvaSansa(db, d, m);
}

Salvataggio salvaRestituzioneSansa(db::Database &db, qint32 numero, qint32 proposto, Messaggi &m,
                                   int k)
{
    DDTSansa::Documento d = documentoSansa(QStringLiteral("RP"), numero, proposto);
    d.codice = QStringLiteral("3");
    d.quantita = QStringLiteral("400");
    d.nMovimento = 100 + k;
    return salvaSansa(db, d, m);
}

// --- the waste-water discharge document from the first-collection tank ---

Salvataggio salvaAcque(db::Database &db, qint32 numero, qint32 proposto, Messaggi &m, int)
{
    DDTAcqueReflue::DDT d;
    d.nddt = QString::number(numero);
    d.data = kTesto;
    d.codice = QStringLiteral("1");
    d.descrizioneMerci = QStringLiteral("ACQUE DI VEGETAZIONE");
    d.um = QStringLiteral("HL");
    d.quantita = QStringLiteral("10");
    if (!DDTAcqueReflue::chiediNumero(db, d, proposto, m))
        return {false, 0, {}, d.nddt.toInt()};
    const auto e = DDTAcqueReflue::salva(db, d, proposto);
    return {e.salvato, e.numero, e.messaggio, e.prossimo};
}

// --- the miscellaneous documents: invoices from customer 3 to producer 12 ---

void preparaDocVarie(db::Database &db)
{
    db.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (12, 'ROSSI', "
                              "'LUCA')"));
    db.execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) VALUES (3, "
                              "'OLEARIA SRL')"));
}

DocumentiVari::Documento documentoVario()
{
    DocumentiVari::Documento d;
    d.tipo = QStringLiteral("FATTURA");
    d.mittente = QStringLiteral("C3");
    d.destinatario = QStringLiteral("P12");
    d.data = kTesto;
    d.righe[0] = {QStringLiteral("3"), QStringLiteral("OLIO"), QStringLiteral("2,5"),
                  QStringLiteral("22")};
    return d;
}

Salvataggio salvaDocVarie(db::Database &db, qint32 numero, qint32 proposto, Messaggi &m, int)
{
    DocumentiVari::Documento d = documentoVario();
    d.numero = QString::number(numero);
    d.numeroProposto = numero == proposto;
    if (!DocumentiVari::chiediNumero(db, d, m))
        return {false, 0, {}, d.numero.toInt()};
    const auto e = DocumentiVari::salvaNuovo(db, d);
    return {e.memorizzato(), e.numero, e.messaggio(), e.prossimo};
}

const Famiglia kFamiglie[] = {
    {"RitiroOlio", preparaRitiro, SalvataggioDDT::serie, DDTRitiro::proponiNumero, salvaRitiro},
    {"VenditaSansa", preparaSansa,
     [](db::Database &db) { return DDTSansa::serie(db, QStringLiteral("CS")); },
     [](db::Database &db) { return DDTSansa::proponiNumero(db, QStringLiteral("CS")); },
     salvaVenditaSansa},
    {"RestituzioneSansa", preparaSansa,
     [](db::Database &db) { return DDTSansa::serie(db, QStringLiteral("RP")); },
     [](db::Database &db) { return DDTSansa::proponiNumero(db, QStringLiteral("RP")); },
     salvaRestituzioneSansa},
    {"AcqueReflue", [](db::Database &) {},
     [](db::Database &db) { return DDTAcqueReflue::serie(db, false); },
     [](db::Database &db) { return Progressivi::proponi(db, DDTAcqueReflue::serie(db, false)); },
     salvaAcque},
    {"DocumentiVari", preparaDocVarie,
     [](db::Database &db) { return *DocumentiVari::serie(db, documentoVario()); },
     [](db::Database &db) {
         return Progressivi::proponi(db, *DocumentiVari::serie(db, documentoVario()));
     },
     salvaDocVarie},
};

class VuotiDocumenti : public ::testing::TestWithParam<Famiglia>
{
protected:
    void SetUp() override
    {
        a = db::Database::open(archivio.archivioCampagna());
        svuota(*a);
        GetParam().prepara(*a);
        b = db::Database::open(archivio.archivioCampagna());
    }

    // Workstation `db` saves the document numbered `numero` (typed unless it is `proposto`).
    Salvataggio salva(db::Database &db, qint32 numero, qint32 proposto)
    {
        return GetParam().salva(db, numero, proposto, m, k++);
    }
    // Workstation A stores its proposals 1..n.
    void salvaFinoA(qint32 n)
    {
        for (qint32 i = 1; i <= n; ++i) {
            const qint32 p = GetParam().proponi(*a);
            ASSERT_EQ(p, i);
            const Salvataggio s = salva(*a, p, p);
            ASSERT_TRUE(s.salvato) << s.messaggio.toStdString();
            ASSERT_EQ(s.numero, i);
        }
    }

    // Every number of the series in the numbering year, in order.
    std::vector<qint32> numeri()
    {
        const Progressivi::Serie s = GetParam().serie(*a);
        std::vector<qint32> n;
        for (qint32 i = 1; i < 30; ++i)
            if (Progressivi::documentoConNumero(*a, s, kData, i))
                n.push_back(i);
        return n;
    }

    ArchivioProva archivio;
    db::DatabasePtr a, b;
    MessaggiScriptati m;
    int k = 0;
};

// Workstation B's clerk types 5 where 3 is proposed: asked, naming the hole, default No. No
// stores nothing and the box offers 3; Yes stores 5 as typed, and the next proposal follows it.
TEST_P(VuotiDocumenti, NumeroDigitatoOltreIlProssimo)
{
    salvaFinoA(2);
    const qint32 proposto = GetParam().proponi(*b);
    ASSERT_EQ(proposto, 3);

    m.rispondiNo();
    const Salvataggio no = salva(*b, 5, proposto);
    EXPECT_FALSE(no.salvato);
    EXPECT_EQ(no.offerto, 3);
    ASSERT_EQ(m.messaggi.size(), 1u);
    EXPECT_EQ(m.messaggi[0].testo, QStringLiteral("Il prossimo numero è 3: iniziando da 5 i numeri "
                                                  "3–4 restano senza documento. Continuare?"));
    EXPECT_EQ(m.messaggi[0].predefinita, Messaggi::Risposta::No);
    m.pulisci();
    EXPECT_EQ(numeri(), (std::vector<qint32>{1, 2}));

    m.rispondiSi();
    const Salvataggio si = salva(*b, 5, proposto);
    EXPECT_TRUE(m.contiene(QStringLiteral("Continuare?")));
    ASSERT_TRUE(si.salvato) << si.messaggio.toStdString();
    EXPECT_EQ(si.numero, 5);
    EXPECT_TRUE(si.messaggio.isEmpty()) << si.messaggio.toStdString();
    EXPECT_EQ(numeri(), (std::vector<qint32>{1, 2, 5}));
    EXPECT_EQ(GetParam().proponi(*a), 6);

    // The number the program proposed, left alone, is never asked about.
    const Salvataggio proposta = salva(*a, 6, 6);
    EXPECT_TRUE(proposta.salvato);
    EXPECT_EQ(proposta.numero, 6);
}

// A typed number another workstation's document holds is refused, naming the series' next
// free number, which the box then offers.
TEST_P(VuotiDocumenti, NumeroGiaUsatoOffreIlProssimoLibero)
{
    salvaFinoA(3);
    const Salvataggio s = salva(*b, 2, 4);
    EXPECT_FALSE(s.salvato);
    EXPECT_TRUE(s.messaggio.contains(QStringLiteral("Il numero 2 è già usato")))
        << s.messaggio.toStdString();
    EXPECT_TRUE(s.messaggio.endsWith(QStringLiteral("Il prossimo numero libero è 4.")))
        << s.messaggio.toStdString();
    EXPECT_EQ(s.offerto, 4);
    EXPECT_EQ(numeri(), (std::vector<qint32>{1, 2, 3}));
}

// Workstation A stores 1-5; B's window opens and is proposed 6; A takes 3-5 back (a run
// answered No). B's proposal, stored after that, comes down to 3 without a question, and the
// clerk is told: the series reads 1-3.
TEST_P(VuotiDocumenti, PropostoPrimaDelRitiroDiUnAltraPostazione)
{
    salvaFinoA(5);
    const qint32 proposto = GetParam().proponi(*b);
    ASSERT_EQ(proposto, 6);

    const Progressivi::Serie s = GetParam().serie(*a);
    const Progressivi::TabellaSerie &t = s.tabelle.front();
    std::vector<Progressivi::Documento> ritirati{
        {kData, 3, true, true}, {kData, 4, true, true}, {kData, 5, true, true}};
    const auto tenuti = Progressivi::ritira(*a, s, ritirati, [&](std::size_t i) {
        a->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                       .arg(db::Database::quoteIdentifier(t.tabella),
                            db::Database::quoteIdentifier(t.campoNumero)),
                   {ritirati[i].numero});
    });
    ASSERT_TRUE(tenuti.empty());

    const Salvataggio e = salva(*b, proposto, proposto);
    ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
    EXPECT_EQ(e.numero, 3);
    EXPECT_EQ(e.messaggio, QStringLiteral("I numeri dal 3 sono stati liberati nel frattempo da "
                                          "un'altra postazione: il documento è stato salvato con "
                                          "il numero 3 invece del 6, perché la numerazione resti "
                                          "senza vuoti."));
    EXPECT_EQ(numeri(), (std::vector<qint32>{1, 2, 3}));
    EXPECT_EQ(GetParam().proponi(*a), 4);
}

INSTANTIATE_TEST_SUITE_P(Finestre, VuotiDocumenti, ::testing::ValuesIn(kFamiglie),
                         [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
