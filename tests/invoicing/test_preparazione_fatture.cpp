// The batch of milling invoices as prepared from a small season: groups, rows, references and
// lots left without invoice, for each way of splitting the run, checked byte for byte.
#include "ArchivioFatture.h"
#include "support/Golden.h"
#include "support/PianoQuery.h"

#include "invoicing/FatturazioneMoliture.h"
#include "invoicing/LettureFattura.h"

#include "foundation/db/Database.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

namespace FM = FatturazioneMoliture;

// Producers 10 (with VAT number and a discount), 20 and 40; 30 is not in the registry.
// Suppliers 7 and 8; lots of both olive kinds, paid in money and in oil, cold milled, with
// pomace left at the mill, from two provinces, with and without supplier, a milling date with
// a time of day, and lots the run must leave out (another month, already invoiced, not yet
// milled, a withdrawal paid otherwise).
// The November 2016 run the cases ask for, invoices dated on the month's last day, with the
// archive's prices and the olives' price set.
FM::Richiesta novembre(ArchivioFatture &a, int primoNumero)
{
    FM::Richiesta r;
    r.dal = QDate(2016, 11, 1);
    r.al = QDate(2016, 11, 30);
    r.dataFattura = QDate(2016, 11, 30);
    r.primoNumero = primoNumero;
    r.prezzi = FM::impostazioni(a.parametri());
    r.prezzi.prezzoOliveA = 0.12;
    return r;
}

void stagione(ArchivioFatture &a)
{
    db::Database &db = a.db();
    db.execute("INSERT INTO \"Produttori\" (\"Codice\", \"Cognome\", \"Nome\", \"PIVA\", "
               "\"Sconto\", \"Prov\", \"Autofattura\") VALUES "
               "(10, 'ROSSI', 'MARIO', '01234567890', 10, 'BA', 'NO'), "
               "(20, 'VERDI', 'ANNA', NULL, 0, 'LE', 'SI'), "
               "(40, 'BIANCHI', 'LUCA', '', 0, 'BR', 'NO')");
    db.execute("INSERT INTO \"Fornitori\" (\"Codice\", \"Cognome\", \"Nome\") VALUES "
               "(7, 'NERI', 'PIO'), (8, 'GIALLI', 'EVA')");
    struct Lotto
    {
        qint64 n, cliente;
        const char *data, *pagamento;
        double olive, olio, molenda, sansa;
        int tipo;
        int freddo;
        const char *ritirata, *prov, *venditore, *stato, *fatturata;
        qint64 nbc, nddt;
    };
    const Lotto lotti[] = {
        {1, 10, "2016-11-03", "DENARO", 1000, 180, 0, 400, 0, 0, "NO", "BA", "", "MOLITO", "NO",
         101, 0},
        {2, 10, "2016-11-04 10:30:00", "DENARO", 505.5, 90.25, 0, 200, 0, 0, "SI", "BA", "7",
         "SCARICATO", "", 102, 55},
        {3, 10, "2016-11-05", "NATURA", 800, 140, 35.5, 300, 0, 0, "NO", "LE", "7", "MOLITO", "0",
         103, 0},
        {4, 10, "2016-11-06", "DENARO", 300, 50, 0, 100, 1, 0, "NO", "BA", "8", "MOLITO", "NO", 104,
         0},
        {5, 20, "2016-11-07", "natura", 1200, 210, 50, 500, 0, 1, "NO", "LE", "", "MOLITO", "NO",
         105, 56},
        {6, 20, "2016-11-30", "DENARO", 999.99, 170, 0, 380, 0, 0, "SI", "LE", "99", "MOLITO", "NO",
         106, 0},
        {7, 30, "2016-11-08", "DENARO", 700, 120, 0, 250, 0, 0, "NO", "BA", "", "MOLITO", "NO", 107,
         0},
        {8, 40, "2016-11-09", "DENARO", 0.4, 0, 0, 0, 0, 0, "NO", "BR", "", "MOLITO", "NO", 108, 0},
        {9, 10, "2016-12-01", "DENARO", 400, 70, 0, 150, 0, 0, "NO", "BA", "", "MOLITO", "NO", 109,
         0},
        {10, 10, "2016-11-10", "DENARO", 400, 70, 0, 150, 0, 0, "NO", "BA", "", "MOLITO", "SI", 110,
         0},
        {11, 20, "2016-11-11", "DENARO", 400, 70, 0, 150, 0, 0, "NO", "LE", "", "IN ATTESA", "NO",
         111, 0},
        {12, 40, "2016-11-12", "CORRISPETTIVO", 400, 70, 0, 150, 0, 0, "NO", "BR", "", "MOLITO",
         "NO", 112, 0},
        {13, 40, "2016-11-13", "DENARO", 650, 100, 0, 260, 0, 0, "NO", "BR", "8", "MOLITO", "NO",
         113, 0},
    };
    for (const Lotto &l : lotti)
        db.execute("INSERT INTO \"Movimenti\" (\"NMovimento\", \"ClienteID\", \"Data Molitura\", "
                   "\"Pagamento\", \"Kg Olive\", \"Kg Olio\", \"Molenda\", \"Sansa\", "
                   "\"TipoOlive\", \"MolituraFreddo\", \"PSF\", \"Sansa Ritirata\", \"Prov\", "
                   "\"CodVenditoreOlive\", \"Stato\", \"FATTURAMOLITURA\", \"NBC\", "
                   "\"Data Entrata\", \"NDDTSCARICO\", \"Data Scarico\") VALUES (?, ?, ?, ?, ?, "
                   "?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {l.n, l.cliente, QString::fromLatin1(l.data), QString::fromLatin1(l.pagamento),
                    l.olive, l.olio, l.molenda, l.sansa, l.tipo, l.freddo,
                    QString::fromLatin1(l.ritirata), QString::fromLatin1(l.prov),
                    QString::fromLatin1(l.venditore), QString::fromLatin1(l.stato),
                    QString::fromLatin1(l.fatturata), l.nbc, QString::fromLatin1(l.data).left(10),
                    l.nddt ? QVariant(l.nddt) : QVariant(),
                    l.nddt ? QVariant(QStringLiteral("2016-11-20")) : QVariant()});
}

QString testoRiga(const FatturaMolitura::Riga &r)
{
    if (!r.presente)
        return QStringLiteral("-");
    return QStringLiteral("%1 x %2 @ %3 iva %4")
        .arg(QString::number(r.quantita, 'g', 15), r.descrizione,
             QString::number(r.prezzoU, 'g', 15), QString::number(r.aliquota, 'g', 15));
}

// Every field a prepared invoice carries, one per line.
QByteArray descrivi(const FM::Preparazione &p)
{
    QStringList righe;
    righe << QStringLiteral("gruppi %1").arg(p.gruppi);
    for (std::size_t i = 0; i < p.fatture.size(); ++i) {
        const FM::FatturaPronta &f = p.fatture[i];
        const FatturaMolitura::Fattura &x = f.fattura;
        const FatturaMolitura::Produttore &d = p.produttore(i);
        QStringList lotti;
        for (qint64 l : f.lotti)
            lotti << QString::number(l);
        righe << QStringLiteral("fattura %1 del %2 a %3 (%4 %5 %6 %7 %8) lotti %9")
                     .arg(x.numero)
                     .arg(x.data.toString(Qt::ISODate))
                     .arg(x.produttoreId)
                     .arg(d.cognome, d.nome, d.piva, d.prov, QString::number(d.sconto))
                     .arg(lotti.join(QLatin1Char(',')));
        for (const FatturaMolitura::Riga &r : x.righe)
            righe << QStringLiteral("  ") + testoRiga(r);
        for (const QString &t : {x.rigaDescrittiva, x.descrizione5, x.descrizione6, x.descrizione9,
                                 x.descrizione10, x.descrizione11, x.note, x.annotazioni})
            righe << QStringLiteral("  [") + t + QLatin1Char(']');
    }
    for (const auto &[codice, lotti] : p.senzaFattura) {
        QStringList n;
        for (qint64 l : lotti)
            n << QString::number(l);
        righe << QStringLiteral("senza fattura %1: %2").arg(codice).arg(n.join(QLatin1Char(',')));
    }
    return righe.join(QLatin1Char('\n')).toUtf8() + '\n';
}

// Every lot a run took, on an invoice or left without one, in lot-number order.
std::vector<qint64> lottiScelti(const FM::Preparazione &p)
{
    std::vector<qint64> scelti;
    for (const FM::FatturaPronta &f : p.fatture)
        scelti.insert(scelti.end(), f.lotti.begin(), f.lotti.end());
    for (const auto &[codice, suoi] : p.senzaFattura)
        scelti.insert(scelti.end(), suoi.begin(), suoi.end());
    std::sort(scelti.begin(), scelti.end());
    return scelti;
}

TEST(PreparazioneFatture, StessiGruppiERigheInOgniSuddivisione)
{
    struct Caso
    {
        const char *nome;
        bool perProvincia, perFornitore;
        int tipoMoliture;
        bool dettaglio;
        int riferimenti;
        std::optional<qint64> produttore;
    };
    const Caso casi[] = {
        {"semplice", false, false, 0, false, 0, {}},
        {"per_provincia", true, false, 0, true, 1, {}},
        {"per_fornitore", false, true, 0, true, 2, {}},
        {"provincia_e_fornitore", true, true, 0, false, 1, {}},
        {"freddo", false, false, 2, true, 0, {}},
        {"un_produttore", false, false, 0, true, 1, 10},
    };
    ArchivioFatture a;
    stagione(a);
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        FM::Richiesta r = novembre(a, 7);
        r.produttore = c.produttore;
        r.perProvincia = c.perProvincia;
        r.perFornitore = c.perFornitore;
        r.scelta.tipoMoliture = c.tipoMoliture;
        r.scelta.dettaglio = c.dettaglio;
        r.scelta.riferimenti = c.riferimenti;
        r.prezzi.prezzoOliveB = 0.15;
        r.prezzi.prezzoMolenda = 4;
        r.prezzi.prezzoMolendaB = 5;
        r.prezzi.prezzoSansa = 0.02;
        r.prezzi.rigaSansaSempre = true;
        confrontaGolden(
            QStringLiteral("invoicing/golden/preparazione_%1.txt").arg(QString::fromLatin1(c.nome)),
            descrivi(FM::prepara(a.db(), r)));
    }
}

// A producer's several invoices (two olive kinds, two provinces) all address it, in the data
// and on the print, the later ones as the first: the run holds each addressee once, in code
// order, and every invoice of a producer reads that one record.
TEST(PreparazioneFatture, FattureDelloStessoProduttoreCondividonoIlDestinatario)
{
    ArchivioFatture a;
    stagione(a);
    // Producer 10 under self-invoicing, with a VAT number: the pomace row of each of its
    // invoices is charged at the reduced rate, as its record says.
    a.db().execute("UPDATE \"Produttori\" SET \"Autofattura\" = 'SI' WHERE \"Codice\" = 10");
    const struct
    {
        qint64 codice;
        const char *riga1, *piva;
    } attesi[] = {{10, "10 ROSSI MARIO", "01234567890"},
                  {20, "20 VERDI ANNA", ""},
                  {40, "40 BIANCHI LUCA", ""}};
    for (bool perProvincia : {false, true}) {
        SCOPED_TRACE(perProvincia);
        FM::Richiesta r = novembre(a, 1);
        r.prezzi.prezzoOliveB = 0.15;
        r.prezzi.prezzoSansa = 0.02;
        r.prezzi.rigaSansaSempre = true;
        r.prezzi.ricevutaAutofattura = true;
        r.perProvincia = perProvincia;
        const FM::Preparazione p = FM::prepara(a.db(), r);
        std::vector<qint64> codici;
        for (const auto &[codice, d] : p.produttori) {
            EXPECT_EQ(d.codice, codice);
            codici.push_back(codice);
        }
        // Producer 30, not in the registry, addresses nothing.
        EXPECT_EQ(codici, (std::vector<qint64>{10, 20, 40}));
        std::map<qint64, int> perProduttore;
        for (std::size_t i = 0; i < p.fatture.size(); ++i) {
            SCOPED_TRACE(i);
            const qint64 codice = p.fatture[i].fattura.produttoreId;
            ++perProduttore[codice];
            EXPECT_EQ(p.produttore(i).codice, codice);
            const auto atteso = std::find_if(std::begin(attesi), std::end(attesi),
                                             [&](const auto &x) { return x.codice == codice; });
            ASSERT_NE(atteso, std::end(attesi));
            const DocumentoStampa d = p.documento(i);
            EXPECT_EQ(d.Destinatario_Riga1, QString::fromLatin1(atteso->riga1));
            EXPECT_EQ(d.Destinatario_Riga5, QString::fromLatin1(atteso->piva));
            if (codice == 10) {
                const FatturaMolitura::Riga &sansa = p.fatture[i].fattura.righe[3];
                EXPECT_TRUE(sansa.presente);
                EXPECT_EQ(sansa.voceIva, FatturaMolitura::VoceIva::SansaRidotta);
            }
        }
        // Producer 10's kinds A and B (and, split by province, BA and LE) give several invoices.
        EXPECT_EQ(perProduttore[10], perProvincia ? 3 : 2);
    }
}

// A registry holding one producer code (and one supplier code) on two rows: each lot counts once
// on its invoice, addressed to the row entered first, however the run is split; storing the
// invoice charges and links each lot once.
TEST(PreparazioneFatture, CodiceDoppioInAnagraficaContaIlLottoUnaVolta)
{
    struct Caso
    {
        const char *nome;
        bool perProvincia, perFornitore;
        std::optional<qint64> produttore;
        const char *descrittiva;
    };
    const Caso casi[] = {
        {"semplice", false, false, {}, ""},
        {"per_fornitore", false, true, {}, "PER MOLITURA OLIVE RELATIVA AL FORNITORE NERI PIO"},
        {"provincia_e_fornitore",
         true,
         true,
         {},
         "PER MOLITURA OLIVE RELATIVA AL FORNITORE NERI PIO - BA"},
        {"un_produttore", false, false, 10, ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        ArchivioFatture a;
        a.produttore(10, QStringLiteral("ROSSI"));
        a.produttore(10, QStringLiteral("ROSSO"));
        a.db().execute("INSERT INTO \"Fornitori\" (\"Codice\", \"Cognome\", \"Nome\") VALUES "
                       "(7, 'NERI', 'PIO'), (7, 'NERO', 'LEO')");
        a.lotto(1, 10, QDate(2016, 11, 3), QStringLiteral("DENARO"), 1000);
        a.lotto(2, 10, QDate(2016, 11, 4), QStringLiteral("DENARO"), 500);
        a.db().execute("UPDATE \"Movimenti\" SET \"CodVenditoreOlive\" = '7', \"Prov\" = 'BA'");

        FM::Richiesta r = novembre(a, 1);
        r.produttore = c.produttore;
        r.perProvincia = c.perProvincia;
        r.perFornitore = c.perFornitore;
        r.scelta.riferimenti = 1;
        FM::Preparazione p = FM::prepara(a.db(), r);
        EXPECT_EQ(p.gruppi, 1);
        ASSERT_EQ(p.fatture.size(), 1u);
        const FM::FatturaPronta &f = p.fatture.front();
        EXPECT_EQ(f.lotti, (std::vector<qint64>{1, 2}));
        EXPECT_EQ(p.produttore(0).cognome, QStringLiteral("ROSSI"));
        EXPECT_DOUBLE_EQ(f.fattura.righe[0].quantita, 1500);
        EXPECT_EQ(f.fattura.rigaDescrittiva, QString::fromLatin1(c.descrittiva));
        EXPECT_EQ(f.fattura.note, QStringLiteral("Rif. DDT N.1 del 03/11/2016,2 del 04/11/2016"));
        EXPECT_TRUE(p.senzaFattura.empty());

        const FM::Esito e = FM::riserva(a.db(), p);
        ASSERT_EQ(e.memorizzate, (std::vector<qint32>{1}));
        EXPECT_DOUBLE_EQ(a.db().scalar("SELECT \"Quantita1\" FROM \"FattureMolitura\"").toDouble(),
                         1500);
        EXPECT_EQ(a.conta("SELECT COUNT(*) FROM \"Movimenti\" WHERE \"FATTURAMOLITURA\" = 'SI'"),
                  2);
    }
}

// Lots milled in an order of their own: each producer's invoice still holds its lots in
// lot-number order, and the invoices follow the producers' codes, whatever day each lot was
// milled on.
TEST(PreparazioneFatture, LottiInOrdineDiProduttoreENumeroQualunqueLaData)
{
    ArchivioFatture a;
    a.produttore(5, QStringLiteral("PRIMO"));
    a.produttore(9, QStringLiteral("SECONDO"));
    const struct
    {
        qint64 n, cliente;
        int giorno;
    } lotti[] = {{31, 9, 2}, {32, 5, 28}, {33, 9, 1}, {34, 5, 3}, {35, 9, 15}, {36, 5, 1}};
    for (const auto &l : lotti)
        a.lotto(l.n, l.cliente, QDate(2016, 11, l.giorno), QStringLiteral("DENARO"), 100);
    FM::Richiesta r = novembre(a, 1);
    const FM::Preparazione p = FM::prepara(a.db(), r);
    ASSERT_EQ(p.fatture.size(), 2u);
    EXPECT_EQ(p.produttore(0).codice, 5);
    EXPECT_EQ(p.fatture[0].lotti, (std::vector<qint64>{32, 34, 36}));
    EXPECT_EQ(p.fatture[0].fattura.numero, 1);
    EXPECT_EQ(p.produttore(1).codice, 9);
    EXPECT_EQ(p.fatture[1].lotti, (std::vector<qint64>{31, 33, 35}));
    EXPECT_EQ(p.fatture[1].fattura.numero, 2);
}

// The lots a month's run charges, lot by lot: each one's fiscal receipt is read from the lot
// itself, and the run's producers come from the lots it chose, in code order.
TEST(PreparazioneFatture, LottiSceltiSecondoRicevutaMeseEStato)
{
    ArchivioFatture a;
    a.produttore(10, QStringLiteral("ROSSI"));
    a.produttore(12, QStringLiteral("NERI"));
    a.produttore(20, QStringLiteral("VERDI"));
    a.produttore(40, QStringLiteral("BIANCHI"));
    a.produttore(50, QStringLiteral("GIALLI"));
    // Paid by fiscal receipt: every lot of theirs is the receipts' to charge.
    a.db().execute("UPDATE \"Produttori\" SET \"RicevutaFiscale\" = 1 WHERE \"Codice\" = 20");
    a.db().execute("UPDATE \"Produttori\" SET \"Occasionale\" = 1 WHERE \"Codice\" = 40");
    const struct
    {
        qint64 n, cliente;
        QDate molitura;
        QVariant ricevuta;
        const char *fatturata;
        bool scelto;
    } lotti[] = {
        {1, 10, QDate(2016, 11, 3), QVariant(), "NO", true},
        // On a receipt since voided: the receipt's lots were freed.
        {2, 10, QDate(2016, 11, 4), 0, "NO", true},
        {3, 10, QDate(2016, 11, 5), 5, "NO", false},
        // The next month, charged by no document.
        {4, 10, QDate(2016, 12, 1), QVariant(), "NO", false},
        {5, 20, QDate(2016, 11, 6), QVariant(), "NO", false},
        {6, 10, QDate(2016, 11, 7), QVariant(), "si", false},
        {7, 30, QDate(2016, 11, 8), QVariant(), "", true},
        {8, 10, QDate(2016, 11, 30), QVariant(), "0", true},
        {9, 40, QDate(2016, 11, 9), QVariant(), "NO", false},
        {10, 50, QDate(2016, 11, 2), 7, "NO", false},
        {11, 50, QDate(2016, 11, 1), QVariant(), "NO", true},
        // The previous month, on a receipt.
        {12, 12, QDate(2016, 10, 31), 8, "NO", false},
    };
    for (const auto &l : lotti) {
        a.lotto(l.n, l.cliente, l.molitura, QStringLiteral("DENARO"), 100);
        a.db().execute("UPDATE \"Movimenti\" SET \"IDRicevutaFiscale\" = ?, "
                       "\"FATTURAMOLITURA\" = ? WHERE \"NMovimento\" = ?",
                       {l.ricevuta, QString::fromLatin1(l.fatturata), l.n});
    }
    FM::Richiesta r = novembre(a, 1);
    const FM::Preparazione p = FM::prepara(a.db(), r);
    std::vector<qint64> attesi;
    for (const auto &l : lotti)
        if (l.scelto)
            attesi.push_back(l.n);
    EXPECT_EQ(lottiScelti(p), attesi);
    ASSERT_EQ(p.fatture.size(), 2u);
    EXPECT_EQ(p.produttore(0).codice, 10);
    EXPECT_EQ(p.produttore(0).cognome, QStringLiteral("ROSSI"));
    EXPECT_EQ(p.fatture[0].lotti, (std::vector<qint64>{1, 2, 8}));
    EXPECT_EQ(p.produttore(1).codice, 50);
    EXPECT_EQ(p.produttore(1).cognome, QStringLiteral("GIALLI"));
    EXPECT_EQ(p.fatture[1].lotti, (std::vector<qint64>{11}));
    // Producer 30 is not in the registry: its lot is told as left without invoice.
    ASSERT_EQ(p.senzaFattura.size(), 1u);
    EXPECT_EQ(p.senzaFattura[0].first, 30);
    EXPECT_EQ(p.senzaFattura[0].second, (std::vector<qint64>{7}));

    // One producer's run reads that producer alone.
    r.produttore = 50;
    const FM::Preparazione uno = FM::prepara(a.db(), r);
    ASSERT_EQ(uno.fatture.size(), 1u);
    EXPECT_EQ(uno.produttore(0).cognome, QStringLiteral("GIALLI"));
    EXPECT_EQ(uno.fatture[0].lotti, (std::vector<qint64>{11}));
    EXPECT_TRUE(uno.senzaFattura.empty());
}

// The lots of the producers paid by receipt are left out exactly as the statement's "NOT IN"
// leaves them out, whatever the registry's codes and the lots' producers hold: a lot of no
// producer goes only when someone is paid by receipt, a code that is Null leaves no lot at all,
// a text code matches only the same text, a whole real the whole number.
TEST(PreparazioneFatture, ProduttoriARicevutaComeLoStatement)
{
    const QVariant nullo;
    const struct
    {
        const char *nome;
        std::vector<QVariant> codici; // the codes of producers paid by receipt
        std::size_t restano;          // lots the run keeps
    } casi[] = {
        {"nessuno", {}, 8},
        {"interi", {20, 40}, 4},
        {"codice_nullo", {20, nullo}, 0},
        {"codice_testo", {QStringLiteral("ABC")}, 6},
        {"codice_reale", {20, 30.5}, 4},
    };
    // The lots' producers: codes of the registry, none, a text, a whole and a broken real.
    const std::vector<QVariant> clienti{10, 20, 40, nullo, QStringLiteral("ABC"), 50, 20.0, 30.5};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        ArchivioFatture a;
        a.produttore(10, QStringLiteral("ROSSI"));
        a.produttore(50, QStringLiteral("GIALLI"));
        for (const QVariant &codice : c.codici)
            a.db().execute("INSERT INTO \"Produttori\" (\"Codice\", \"Cognome\", "
                           "\"RicevutaFiscale\") VALUES (?, 'RICEVUTA', 1)",
                           {codice});
        for (std::size_t i = 0; i < clienti.size(); ++i) {
            const qint64 n = qint64(i) + 1;
            a.lotto(n, 10, QDate(2016, 11, 3), QStringLiteral("DENARO"), 100);
            a.db().execute("UPDATE \"Movimenti\" SET \"ClienteID\" = ? WHERE \"NMovimento\" = ?",
                           {clienti[i], n});
        }
        const FM::Richiesta r = novembre(a, 1);
        std::vector<qint64> attesi;
        const FM::Selezione s = FM::selezioneLotti(r);
        for (db::Statement st = a.db().query(s.sql, s.parametri); st.next();)
            attesi.push_back(st.value(0).toLongLong());
        std::sort(attesi.begin(), attesi.end());
        EXPECT_EQ(attesi.size(), c.restano);
        EXPECT_EQ(lottiScelti(FM::prepara(a.db(), r)), attesi);
    }
}

// The lots each kind of milling takes at the edges of the run's conditions: state, payment and
// invoice mark in any case and with blanks round them, empty and null marks, a voided receipt,
// and the cold-milling and pressed-pomace flags set to any non-zero value.
TEST(PreparazioneFatture, LottiScelti_AiMarginiDelleCondizioni)
{
    ArchivioFatture a;
    a.produttore(10, QStringLiteral("ROSSI"));
    a.produttore(20, QStringLiteral("VERDI"));
    // Paid by receipt on the second of two registry rows of his code.
    a.produttore(20, QStringLiteral("VERDE"));
    a.db().execute("UPDATE \"Produttori\" SET \"Occasionale\" = 1 WHERE \"Cognome\" = 'VERDE'");
    const QVariant nullo;
    const struct
    {
        qint64 n, cliente;
        const char *stato, *pagamento;
        QVariant fatturata, ricevuta, freddo, psf;
        // The kinds of milling (0 plain, 1 pressed pomace, 2 cold) whose run takes the lot.
        const char *tipi;
    } lotti[] = {
        {1, 10, "MOLITO", "DENARO", "NO", nullo, 0, 0, "0"},
        {2, 10, "molito", "natura", "no", 0, 0, 0, "0"},
        {3, 10, "Scaricato", "Denaro", " No ", nullo, 0, 0, "0"},
        {4, 10, "SCARICATO", "NATURA", nullo, nullo, 0, 0, "0"},
        {5, 10, "MOLITO", "DENARO", "", nullo, 0, 0, "0"},
        {6, 10, "MOLITO", "DENARO", "   ", nullo, 0, 0, "0"},
        {7, 10, "MOLITO", "DENARO", " 0", nullo, 0, 0, "0"},
        // Charged by an invoice or a receipt, or by neither and not done with.
        {8, 10, "MOLITO", "DENARO", "SI", nullo, 0, 0, ""},
        {9, 10, "MOLITO", "DENARO", "1", nullo, 0, 0, ""},
        {10, 10, "MOLITO", "DENARO", "NO", 3, 0, 0, ""},
        {11, 10, "CARICATO", "DENARO", "NO", nullo, 0, 0, ""},
        {12, 10, " MOLITO", "DENARO", "NO", nullo, 0, 0, ""},
        {13, 10, "MOLITO", "DENARO ", "NO", nullo, 0, 0, ""},
        {14, 10, "MOLITO", "CORRISPETTIVO", "NO", nullo, 0, 0, ""},
        {15, 10, nullptr, "DENARO", "NO", nullo, 0, 0, ""},
        {16, 10, "MOLITO", nullptr, "NO", nullo, 0, 0, ""},
        // The kinds: pressed pomace, cold, both (no kind of run takes it).
        {17, 10, "MOLITO", "DENARO", "NO", nullo, 0, 1, "1"},
        {18, 10, "MOLITO", "DENARO", "NO", nullo, 0, -1, "1"},
        {19, 10, "MOLITO", "DENARO", "NO", nullo, 1, 0, "2"},
        {20, 10, "MOLITO", "DENARO", "NO", nullo, 2, 0, "2"},
        {21, 10, "MOLITO", "DENARO", "NO", nullo, 1, 1, ""},
        // A producer paid by receipt on any of his rows.
        {22, 20, "MOLITO", "DENARO", "NO", nullo, 0, 0, ""},
    };
    for (const auto &l : lotti) {
        a.lotto(l.n, l.cliente, QDate(2016, 11, 3), QStringLiteral("DENARO"), 100);
        a.db().execute("UPDATE \"Movimenti\" SET \"Stato\" = ?, \"Pagamento\" = ?, "
                       "\"FATTURAMOLITURA\" = ?, \"IDRicevutaFiscale\" = ?, "
                       "\"MolituraFreddo\" = ?, \"PSF\" = ? WHERE \"NMovimento\" = ?",
                       {l.stato ? QVariant(QString::fromLatin1(l.stato)) : nullo,
                        l.pagamento ? QVariant(QString::fromLatin1(l.pagamento)) : nullo,
                        l.fatturata, l.ricevuta, l.freddo, l.psf, l.n});
    }
    for (int tipo : {0, 1, 2}) {
        SCOPED_TRACE(tipo);
        FM::Richiesta r = novembre(a, 1);
        r.scelta.tipoMoliture = tipo;
        std::vector<qint64> attesi;
        for (const auto &l : lotti)
            if (std::strchr(l.tipi, '0' + tipo))
                attesi.push_back(l.n);
        EXPECT_EQ(lottiScelti(FM::prepara(a.db(), r)), attesi);
    }
}

// The columns a statement reads from the lots' table itself, as the engine's program for it
// shows them (a field the index lacks is read from the lot's row, one look-up per lot): the
// cursor opened on the table's root page, and every column read through it.
QStringList campiDallaTabella(db::Database &db, const FM::Selezione &s)
{
    const qint64 radice =
        db.scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND "
                                 "name = 'Movimenti'"))
            .toLongLong();
    db::Statement st = db.query(QStringLiteral("EXPLAIN ") + s.sql, s.parametri);
    std::optional<qint64> cursore;
    QStringList letti;
    // Columns: addr, opcode, p1, p2, p3, p4, p5, comment.
    while (st.next()) {
        const QString op = st.value(1).toString();
        if (op == QLatin1String("OpenRead") && st.value(3).toLongLong() == radice)
            cursore = st.value(2).toLongLong();
        else if (cursore && op == QLatin1String("Column") && st.value(2).toLongLong() == *cursore)
            letti << QStringLiteral("colonna %1").arg(st.value(3).toLongLong());
    }
    return letti;
}

// The run's statement, for every kind of milling, with and without one producer, split or not,
// leaving out the producers paid by receipt itself or not: it seeks the lots still to charge of
// its kind and days in the index that holds only those (one producer's run, his days by his
// code), and the producers paid by receipt in theirs, scanning neither table; a month's run
// reads no field from the lots' wide rows, every one of them (the pomace's hand-over payment
// too) comes from the index.
TEST(PreparazioneFatture, LettiDallIndiceDeiLottiDaFatturare)
{
    ArchivioFatture a;
    for (int tipo : {0, 1, 2})
        for (bool unProduttore : {false, true})
            for (bool suddivisa : {false, true})
                for (bool senzaARicevuta : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << tipo << unProduttore << suddivisa << senzaARicevuta);
                    FM::Richiesta r = novembre(a, 1);
                    r.scelta.tipoMoliture = tipo;
                    if (unProduttore)
                        r.produttore = 10;
                    r.perProvincia = r.perFornitore = suddivisa;
                    const FM::Selezione s = FM::selezioneLotti(r, senzaARicevuta);
                    const QStringList piano = pianoQuery(a.db(), s.sql, s.parametri);
                    const QString testo = piano.join(QLatin1Char('\n'));
                    // One producer's run may seek his days by his code instead.
                    if (unProduttore)
                        EXPECT_TRUE(
                            testo.contains(QStringLiteral("ClienteID=? AND Data Molitura>? "
                                                          "AND Data Molitura<?")) ||
                            testo.contains(QStringLiteral("IX_Movimenti_MolitureDaFatturare")))
                            << testo.toStdString();
                    else
                        EXPECT_TRUE(piano.contains(QStringLiteral(
                            "SEARCH m USING INDEX IX_Movimenti_MolitureDaFatturare (<expr>=? AND "
                            "<expr>=? "
                            "AND Data Molitura>? AND Data Molitura<?)")))
                            << testo.toStdString();
                    EXPECT_EQ(testo.contains(QStringLiteral("USING INDEX IX_Produttori_ARicevuta")),
                              senzaARicevuta)
                        << testo.toStdString();
                    for (const QString &riga : piano)
                        EXPECT_FALSE(riga.startsWith(QStringLiteral("SCAN ")) &&
                                     !riga.contains(QStringLiteral("INDEX")))
                            << testo.toStdString();
                    if (!unProduttore) {
                        EXPECT_EQ(campiDallaTabella(a.db(), s), QStringList())
                            << testo.toStdString();
                    }
                }
}

// A lot's fields as the run reads them, whatever the engine holds: a number stored as such or as
// text, a text where a number is expected, Null, a word in any case or with blanks round it, a
// date with a time of day; the fields each choice leaves out are left empty.
TEST(PreparazioneFatture, CampiDelLottoComunqueMemorizzati)
{
    const QVariant nullo;
    const struct
    {
        const char *campo;
        QVariant valore;
        const char *letto;
    } casi[] = {
        {"ClienteID", 20, "cliente 20"},
        {"ClienteID", QStringLiteral("20"), "cliente 20"},
        {"ClienteID", QStringLiteral("venti"), "cliente 0"},
        {"Kg Olive", 505.5, "olive 505.5"},
        {"Kg Olive", 1000, "olive 1000"},
        {"Kg Olive", QStringLiteral("molte"), "olive 0"},
        {"Kg Olive", nullo, "olive 0"},
        {"TipoOlive", 1, "tipo 1"},
        {"TipoOlive", nullo, "tipo 0"},
        {"Pagamento", QStringLiteral("NATURA"), "pagamento [NATURA]"},
        {"Pagamento", QStringLiteral(" natura "), "pagamento [NATURA]"},
        {"Pagamento", QStringLiteral("Denaro"), "pagamento [DENARO]"},
        {"Pagamento", nullo, "pagamento []"},
        {"Sansa Ritirata", QStringLiteral("NO"), "ritirata [NO]"},
        {"Sansa Ritirata", QStringLiteral("no"), "ritirata [no]"},
        {"Sansa Ritirata", nullo, "ritirata []"},
        {"MolituraFreddo", 1, "freddo 1"},
        {"MolituraFreddo", 0.5, "freddo 1"},
        {"MolituraFreddo", 0, "freddo 0"},
        {"MolituraFreddo", QStringLiteral("sì"), "freddo 0"},
        {"Prov", QStringLiteral("BA"), "prov [BA]"},
        {"Prov", nullo, "prov []"},
        {"CodVenditoreOlive", QStringLiteral(" 7"), "fornitore [ 7]"},
        {"NBC", 101, "bolla [101] del 2016-11-03"},
        {"NBC", 12.5, "bolla [12,5] del 2016-11-03"},
        {"NBC", QStringLiteral("A7"), "bolla [A7] del 2016-11-03"},
        {"NBC", nullo, "bolla [] del 2016-11-03"},
        {"Data Entrata", QStringLiteral("2016-11-02 10:30:00"), "bolla [1] del 2016-11-02"},
        {"Data Entrata", nullo, "bolla [1] del "},
        {"NDDTSCARICO", 56, "ddt [56] del 2016-11-20"},
        {"Data Scarico", nullo, "ddt [55] del "},
    };
    ArchivioFatture a;
    qint64 n = 0;
    for (const auto &c : casi) {
        SCOPED_TRACE(QStringLiteral("%1 = %2")
                         .arg(QLatin1String(c.campo), c.valore.toString())
                         .toStdString());
        a.lotto(++n, 10, QDate(2016, 11, 3), QStringLiteral("DENARO"), 100);
        a.db().execute("UPDATE \"Movimenti\" SET \"NBC\" = 1, \"Data Entrata\" = '2016-11-03', "
                       "\"NDDTSCARICO\" = 55, \"Data Scarico\" = '2016-11-20' WHERE "
                       "\"NMovimento\" = ?",
                       {n});
        a.db().execute(
            QStringLiteral("UPDATE \"Movimenti\" SET \"%1\" = ? WHERE \"NMovimento\" = ?")
                .arg(QLatin1String(c.campo)),
            {c.valore, n});
        // Each field read alone, and with all of them: the others read leave it as it is.
        for (bool tutti : {false, true}) {
            const QByteArray campo(c.campo);
            LettureFattura::CampiFacoltativi campi{false, false, false, false, false};
            campi.prov = tutti || campo == "Prov";
            campi.fornitore = tutti || campo == "CodVenditoreOlive";
            campi.bolla = tutti || campo == "NBC" || campo == "Data Entrata";
            campi.ddt = tutti || campo == "NDDTSCARICO" || campo == "Data Scarico";
            db::Statement st =
                a.db().query(QStringLiteral("SELECT ") + LettureFattura::campiLotto(campi) +
                                 QStringLiteral(" FROM \"Movimenti\" m WHERE "
                                                "m.\"NMovimento\" = ?"),
                             {n});
            ASSERT_TRUE(st.next());
            const FatturaMolitura::Lotto l = LettureFattura::lotto(st, campi);
            EXPECT_EQ(l.nMovimento, n);
            const QString letto = [&] {
                if (campo == "ClienteID")
                    return QStringLiteral("cliente %1").arg(l.clienteId);
                if (campo == "Kg Olive")
                    return QStringLiteral("olive %1").arg(l.kgOlive);
                if (campo == "TipoOlive")
                    return QStringLiteral("tipo %1").arg(l.tipoOlive);
                if (campo == "Pagamento")
                    return QStringLiteral("pagamento [%1]").arg(l.pagamento);
                if (campo == "Sansa Ritirata")
                    return QStringLiteral("ritirata [%1]").arg(l.sansaRitirata);
                if (campo == "MolituraFreddo")
                    return QStringLiteral("freddo %1").arg(int(l.molituraFreddo));
                if (campo == "Prov")
                    return QStringLiteral("prov [%1]").arg(l.prov);
                if (campo == "CodVenditoreOlive")
                    return QStringLiteral("fornitore [%1]").arg(l.codVenditore);
                if (campo == "NBC" || campo == "Data Entrata")
                    return QStringLiteral("bolla [%1] del %2")
                        .arg(l.nbc, l.dataEntrata.toString(Qt::ISODate));
                return QStringLiteral("ddt [%1] del %2")
                    .arg(l.nddtScarico, l.dataScarico.toString(Qt::ISODate));
            }();
            EXPECT_EQ(letto, QString::fromUtf8(c.letto)) << "tutti i campi: " << tutti;
            if (!tutti) {
                // What the run's choices leave out stays empty.
                EXPECT_TRUE(campi.prov || l.prov.isEmpty());
                EXPECT_TRUE(campi.bolla || (l.nbc.isEmpty() && !l.dataEntrata.isValid()));
                EXPECT_TRUE(campi.ddt || (l.nddtScarico.isEmpty() && !l.dataScarico.isValid()));
                EXPECT_FALSE(l.dataMolitura.isValid());
            }
        }
    }
}

// The producers of a list read together are those each look-up by code reads, field by field:
// the row entered first of a code held twice, none for a code not in the registry, across more
// codes than one statement takes, the fields many producers share (names, towns, yes or no)
// never taken from another field or another producer.
TEST(PreparazioneFatture, ProduttoriLettiInsiemeComeUnoAUno)
{
    ArchivioFatture a;
    std::vector<qint64> codici;
    db::Transaction tx(a.db());
    for (qint64 c = 1; c <= 1100; ++c) {
        if (c % 7 != 0)
            a.produttore(c, QStringLiteral("COGNOME%1").arg(c), QString::number(c * 3));
        codici.push_back(c);
    }
    a.produttore(501, QStringLiteral("DOPPIO"));
    a.produttore(3, QStringLiteral("DOPPIO"));
    // Fields repeated with different periods, some empty or Null, one town per producer.
    a.db().execute(
        "UPDATE \"Produttori\" SET \"Nome\" = CASE \"Codice\" % 4 WHEN 0 THEN NULL WHEN 1 THEN "
        "'' ELSE 'NOME' || (\"Codice\" % 3) END, \"Cap\" = '7000' || (\"Codice\" % 5), "
        "\"Citta\" = 'CITTA' || \"Codice\", \"Prov\" = CASE \"Codice\" % 2 WHEN 0 THEN 'BA' "
        "ELSE 'LE' END, \"Autofattura\" = CASE \"Codice\" % 3 WHEN 0 THEN 'SI' ELSE 'NO' END, "
        "\"EnteCertBio\" = CASE \"Codice\" % 6 WHEN 0 THEN 'NO' ELSE 'ENTE' || (\"Codice\" % 2) "
        "END, \"Indirizzo\" = 'VIA ' || (\"Codice\" % 9), \"CF\" = 'SI', \"Sconto\" = "
        "\"Codice\" % 4");
    tx.commit();
    auto descrivi = [](const FatturaMolitura::Produttore &p) {
        return QStringList{QString::number(p.codice),
                           p.cognome,
                           p.nome,
                           p.indirizzo,
                           p.cap,
                           p.citta,
                           p.prov,
                           p.cf,
                           p.piva,
                           QString::number(p.sconto),
                           p.autofattura,
                           p.certBio,
                           p.enteCertBio}
            .join(QLatin1Char('|'));
    };
    const auto insieme = LettureFattura::produttori(a.db(), codici);
    EXPECT_EQ(insieme.size(), 1100 - 1100 / 7);
    for (qint64 c : codici) {
        const auto uno = LettureFattura::produttore(a.db(), c);
        ASSERT_EQ(insieme.contains(c), uno.has_value()) << c;
        if (uno) {
            EXPECT_EQ(descrivi(insieme.value(c)), descrivi(*uno)) << c;
        }
    }
    EXPECT_EQ(insieme.value(501).cognome, QStringLiteral("COGNOME501"));
    EXPECT_EQ(insieme.value(22).nome, QStringLiteral("NOME1"));
    EXPECT_EQ(insieme.value(12).enteCertBio, QStringLiteral("NO"));
}

// A batch over a registry larger than a look-up by code serves reads the registry beside the
// lots, on a connection of its own: the invoices, their producers (the row entered first of a
// code held twice) and the lots left without invoice (a code not in the registry) are those of
// the same batch read on the one connection (inside a transaction, where no second reader could
// see what it sees), whether the batch names many producers or a few.
TEST(PreparazioneFatture, RegistroLettoAccantoAiLottiComeSuUnaConnessione)
{
    ArchivioFatture a;
    {
        db::Transaction tx(a.db());
        for (qint64 c = 1; c <= 700; ++c)
            if (c % 11 != 0)
                a.produttore(c, QStringLiteral("COGNOME%1").arg(c),
                             c % 3 ? QString() : QStringLiteral("0%1").arg(c * 7, 10));
        a.produttore(5, QStringLiteral("DOPPIO"));
        a.produttore(301, QStringLiteral("DOPPIO"));
        a.db().execute(
            "UPDATE \"Produttori\" SET \"Nome\" = 'NOME' || (\"Codice\" % 3), \"Citta\" = "
            "'CITTA' || \"Codice\", \"Prov\" = CASE \"Codice\" % 2 WHEN 0 THEN 'BA' ELSE 'LE' "
            "END, \"Sconto\" = \"Codice\" % 4");
        qint64 n = 0;
        for (qint64 c = 1; c <= 450; ++c)
            for (int k = 0; k < 1 + int(c % 3); ++k)
                a.lotto(++n, c, QDate(2016, 11, 1 + int((c + k) % 28)), QStringLiteral("DENARO"),
                        100 + double(c), int(k % 2));
        tx.commit();
    }
    struct Caso
    {
        const char *nome;
        QDate dal, al;
    };
    const Caso casi[] = {
        {"un mese, centinaia di produttori", QDate(2016, 11, 1), QDate(2016, 11, 30)},
        {"un giorno, pochi produttori", QDate(2016, 11, 3), QDate(2016, 11, 3)},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        FM::Richiesta r = novembre(a, 1);
        r.dal = c.dal;
        r.al = c.al;
        const FM::Preparazione accanto = FM::prepara(a.db(), r);
        a.db().begin(db::Database::TransactionMode::Deferred);
        const FM::Preparazione una = FM::prepara(a.db(), r);
        a.db().rollback();
        EXPECT_EQ(descrivi(accanto), descrivi(una));
        EXPECT_FALSE(accanto.fatture.empty());
    }
    const FM::Preparazione mese = FM::prepara(a.db(), novembre(a, 1));
    EXPECT_GT(mese.produttori.size(), LettureFattura::ProduttoriPerCodice);
    // Codes 11, 22, ... are not in the registry; 5 and 301 keep their first row.
    EXPECT_TRUE(std::any_of(mese.senzaFattura.begin(), mese.senzaFattura.end(),
                            [](const auto &s) { return s.first == 11; }));
    for (std::size_t i = 0; i < mese.fatture.size(); ++i)
        if (mese.fatture[i].fattura.produttoreId == 5 ||
            mese.fatture[i].fattura.produttoreId == 301) {
            EXPECT_NE(mese.produttore(i).cognome, QStringLiteral("DOPPIO"));
        }
}

} // namespace

// The figures of a month's invoices as stored and printed, to the last bit of each quantity: a
// group's quantities are summed in lot-number order, whatever order the lots were milled or are
// read in. Producer 50's kind-A lots (numbers 61, 63, 65, 67, between his kind-B lots) were
// milled in the order 63, 67, 61, 65: summed in that order their olives make
// 104.62499999999999 kg, in lot order 104.625, whose fee at 0.12 is 12.555, rounded up to 12.56.
// A lot whose pomace a hand-over document paid leaves it out of the pomace row. The month's
// edges: a lot milled on its last evening is in, one milled at midnight after it and one the
// evening before it are not; a lot a fiscal receipt charged is not; a producer code naming no
// producer gives no invoice.
TEST(PreparazioneFatture, SommeInOrdineDiLottoFinoAlCentesimo)
{
    ArchivioFatture a;
    a.produttore(50, QStringLiteral("ROSSI"));
    struct Lotto
    {
        qint64 n, cliente;
        const char *molitura, *pagamento;
        double olive, molenda, sansa;
        int tipo;
        qint64 ricevuta;
        const char *cessione;
    };
    const Lotto lotti[] = {
        {61, 50, "2016-11-03", "DENARO", 100.1, 0, 10.1, 0, 0, "NO"},
        {63, 50, "2016-11-01", "DENARO", 4.2, 0, 0.2, 0, 0, "NO"},
        {65, 50, "2016-11-30 18:00:00", "DENARO", 0.3, 0, 0.3, 0, 0, "NO"},
        {67, 50, "2016-11-02", "DENARO", 0.025, 0, 0.1, 0, 0, "NO"},
        // The other olive kind, paid in oil: a second invoice of the same producer; lot 64's
        // pomace was paid by a hand-over document.
        {62, 50, "2016-11-04", "NATURA", 10, 0.1, 1, 1, 0, "NO"},
        {64, 50, "2016-11-05", "NATURA", 10, 0.2, 2, 1, 0, "SI"},
        {66, 50, "2016-11-06", "NATURA", 10, 0.3, 3, 1, 0, "NO"},
        // Outside the month, or charged by a receipt.
        {68, 50, "2016-12-01 00:00:00", "DENARO", 1000, 0, 0, 0, 0, "NO"},
        {69, 50, "2016-10-31 23:59:00", "DENARO", 1000, 0, 0, 0, 0, "NO"},
        {70, 50, "2016-11-10", "DENARO", 1000, 0, 0, 0, 9, "NO"},
        // A code the registry does not hold.
        {71, 55, "2016-11-10", "DENARO", 1000, 0, 0, 0, 0, "NO"},
    };
    for (const Lotto &l : lotti)
        a.db().execute("INSERT INTO \"Movimenti\" (\"NMovimento\", \"ClienteID\", "
                       "\"Data Molitura\", \"Pagamento\", \"Kg Olive\", \"Kg Olio\", \"Molenda\", "
                       "\"Sansa\", \"TipoOlive\", \"Sansa Ritirata\", \"Stato\", "
                       "\"FATTURAMOLITURA\", \"IDRicevutaFiscale\", \"FATTURACESSIONESANSA\") "
                       "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, 'NO', 'MOLITO', 'NO', ?, ?)",
                       {l.n, l.cliente, QString::fromLatin1(l.molitura),
                        QString::fromLatin1(l.pagamento), l.olive, l.molenda, l.sansa, l.tipo,
                        l.ricevuta, QString::fromLatin1(l.cessione)});
    // The fixture holds what it says: the milling order sums to another figure.
    EXPECT_EQ(((4.2 + 0.025) + 100.1) + 0.3, 104.62499999999999);
    EXPECT_EQ(((100.1 + 4.2) + 0.3) + 0.025, 104.625);

    FM::Richiesta r = novembre(a, 1);
    r.scelta.dettaglio = true;
    r.prezzi.prezzoOliveB = 0.15;
    r.prezzi.prezzoMolenda = 4;
    r.prezzi.prezzoMolendaB = 5;
    r.prezzi.prezzoSansa = 0.02;
    r.prezzi.rigaSansaSempre = true;
    FM::Preparazione p = FM::prepara(a.db(), r);
    ASSERT_EQ(p.fatture.size(), 2u);
    EXPECT_EQ(p.fatture[0].lotti, (std::vector<qint64>{61, 63, 65, 67}));
    EXPECT_EQ(p.fatture[1].lotti, (std::vector<qint64>{62, 64, 66}));
    ASSERT_EQ(p.senzaFattura.size(), 1u);
    EXPECT_EQ(p.senzaFattura[0], (std::pair<qint64, std::vector<qint64>>{55, {71}}));

    const DocumentoStampa d0 = p.documento(0);
    EXPECT_EQ(d0.Quantita[1], QStringLiteral("104,625"));
    EXPECT_EQ(d0.Quantita[4], QStringLiteral("10,7"));
    EXPECT_EQ(d0.DESCRIZIONE[9], QStringLiteral("OLIVE MOLITE: 104,625 KG "));
    const DocumentoStampa d1 = p.documento(1);
    EXPECT_EQ(d1.Quantita[3], QStringLiteral("0,6"));
    EXPECT_EQ(d1.Quantita[4], QStringLiteral("4"));

    const FM::Esito e = FM::riserva(a.db(), p);
    ASSERT_EQ(e.memorizzate.size(), 2u);
    struct Memorizzata
    {
        double quantita1, quantita3, quantita4, imponibile;
    };
    // 104.625 x 0.12 = 12.555 -> 12.56, 10.7 x 0.02 = 0.214 -> 0.21: 12.77. In oil, summed in
    // lot order (0.1 + 0.2) + 0.3 = 0.6000000000000001 kg at 5 = 3, pomace 4 x 0.02 = 0.08.
    const Memorizzata attese[] = {{104.625, 0, 10.7, 12.77}, {0, (0.1 + 0.2) + 0.3, 4, 3.08}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        db::Statement st = a.db().query(
            QStringLiteral("SELECT COALESCE(\"Quantita1\", 0), COALESCE(\"Quantita3\", 0), "
                           "COALESCE(\"Quantita4\", 0), \"TotImponibile\" FROM "
                           "\"FattureMolitura\" WHERE \"ID\" = ?"),
            {e.id[i]});
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.value(0).toDouble(), attese[i].quantita1);
        EXPECT_EQ(st.value(1).toDouble(), attese[i].quantita3);
        EXPECT_EQ(st.value(2).toDouble(), attese[i].quantita4);
        EXPECT_DOUBLE_EQ(st.value(3).toDouble(), attese[i].imponibile);
    }
}
