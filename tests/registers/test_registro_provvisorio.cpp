// The provisional register: the RC/CZ and CS layouts byte for byte, their selections and
// subjects, page breaks, the print, and the stored order counter with two workstations.
#include "ArchivioRegistri.h"

#include "foundation/InfoFrantoio.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "printing/ComposizioneTesto.h"
#include "printing/Uscita.h"
#include "registers/RegistroProvvisorio.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

namespace prova_provvisorio {
using namespace RegistroProvvisorio;

namespace {

const QDate Dal(2024, 11, 4);
const QDate Al(2024, 11, 6);

class Provvisorio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.db().execute(QStringLiteral("UPDATE InfoFrantoio SET Cap = '06038', CF = 'FRNPRV80A01'"));
        a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"),
                     QStringLiteral("RSSMRA60A01D653X"), QStringLiteral("0"),
                     QStringLiteral("VIA DELLE OLIVE 3"));
        a.produttore(6, QStringLiteral("BIANCHISSIMI DE MONTEFALCONE"),
                     QStringLiteral("ANNA MARIA"), QString(), QStringLiteral("09876543210"),
                     QStringLiteral("VIA LUNGA 1"));
        a.db().execute(QStringLiteral("UPDATE Produttori SET Prov = 'PG' WHERE Codice = 6"));
        a.db().execute(QStringLiteral("INSERT INTO Sansifici (Codice, RagioneS, Indirizzo) VALUES"
                                      " (3, 'SANSIFICIO UMBRO SPA', 'ZONA INDUSTRIALE 4')"));
        a.db().execute(
            QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS, Indirizzo)"
                           " VALUES (3, 'AGRI SUD SRL', 'VIA DEL PORTO 9')"));
    }

    void ingresso(qint64 cliente, const char *entrata, const QVariant &molitura, double kg,
                  const QVariantMap &altro = {})
    {
        QVariantMap c{{"ClienteID", cliente},
                      {"Data Entrata", entrata},
                      {"Data Molitura", molitura},
                      {"Kg Olive", kg},
                      {"Kg Olio", kg / 8},
                      {"Sansa", kg / 2},
                      {"Stato", molitura.isNull() ? "CARICATO" : "MOLITO"}};
        for (auto it = altro.begin(); it != altro.end(); ++it)
            c[it.key()] = it.value();
        a.lotto(c);
    }
    void ddtOlio(qint64 n, const char *data, const QString &produttore, double olio)
    {
        a.db().execute(QStringLiteral("INSERT INTO DDTSCARICO (NDDT, Data, IDPRODUTTORE, OLIO)"
                                      " VALUES (?, ?, ?, ?)"),
                       {n, data, produttore, olio});
    }
    void ddtSansa(qint64 n, const char *data, const char *causale, double codice, double q,
                  const QVariant &accertata = {})
    {
        a.db().execute(QStringLiteral("INSERT INTO DDTScaricoSansa (NDDT, Data, CausaleScarico,"
                                      " IdSansificio, Quantita, QuantitaAccertata) VALUES"
                                      " (?, ?, ?, ?, ?, ?)"),
                       {n, data, causale, codice, q, accertata});
    }
    // Three intakes (an unknown producer, decimal kilograms, a merged lot), two of them milled
    // in the span and one milled before it; three oil documents entered after four pomace
    // documents, one for each kind of recipient and one whose plant is missing.
    void fixtureRC()
    {
        ingresso(5, "2024-11-04", "2024-11-05", 1234.5, {{"Numero Pesata", 31}});
        ingresso(99, "2024-11-04 10:00:00", QVariant(), 800, {{"Numero Pesata", 32}});
        ingresso(6, "2024-11-05", "2024-11-09", 500,
                 {{"Numero Pesata", 33}, {"Cumulativo", 1}, {"CumNPesate", "33-34-35"}});
        ingresso(6, "2024-11-01", "2024-11-06", 700, {{"Numero Pesata", 20}});
        ddtSansa(1, "2024-11-04", "RP", 5, 300, 310.7);
        ddtSansa(2, "2024-11-04", "CS", 3, 400);
        ddtSansa(3, "2024-11-05", "VE", 3, 500, 0);
        ddtSansa(4, "2024-11-06", "CS", 77, 600);
        ddtOlio(11, "2024-11-06", QStringLiteral("6"), 90.5);
        ddtOlio(10, "2024-11-05", QStringLiteral("5"), 120);
        ddtOlio(12, "2024-11-06", QStringLiteral("404"), 60);
    }

    QStringList rc(bool definitiva, qint64 primo, int righe)
    {
        return componiRC(leggiRC(a.db(), Dal, Al), InfoFrantoio::leggi(a.db()),
                         {definitiva, primo, righe, {}})
            ->righe;
    }

    ArchivioRegistri a;
};

int conta(const QStringList &righe, const QString &riga)
{
    return int(righe.count(riga));
}

TEST_F(Provvisorio, RCProvvisorioEDefinitivo)
{
    fixtureRC();
    confrontaGolden(QStringLiteral("registers/golden/provvisorio_rc.txt"),
                    byteRighe(rc(false, 1, 50)));
    // Definitive, a page of six rows, numbers of five digits.
    confrontaGolden(QStringLiteral("registers/golden/provvisorio_rc_definitivo.txt"),
                    byteRighe(rc(true, 99998, 6)));
}

TEST_F(Provvisorio, RCSoggettiEOrdine)
{
    fixtureRC();
    const DatiRC d = leggiRC(a.db(), Dal, Al);
    ASSERT_EQ(d.ingressi.size(), 3u);
    EXPECT_EQ(d.ingressi[0].cfPiva, QStringLiteral("RSSMRA60A01D653X")); // VAT number "0"
    EXPECT_EQ(d.ingressi[1].nome, QString());
    EXPECT_EQ(d.ingressi[2].pesata, QStringLiteral("33-34-35"));
    ASSERT_EQ(d.moliture.size(), 2u);
    EXPECT_EQ(d.moliture[0].kgOlive, 700); // taken in before the span, milled in it
    ASSERT_EQ(d.olio.size(), 3u);
    EXPECT_EQ(d.olio[0].numero, QStringLiteral("10"));
    EXPECT_EQ(d.olio[2].nome, QString());
    ASSERT_EQ(d.sansa.size(), 4u);
    const struct
    {
        const char *nome;
        const char *indirizzo;
        double quantita;
    } attese[] = {{"ROSSI MARIO", "VIA DELLE OLIVE 3", 310.7},
                  {"SANSIFICIO UMBRO SPA", "ZONA INDUSTRIALE 4", 400},
                  {"AGRI SUD SRL", "VIA DEL PORTO 9", 500},
                  {"", "", 600}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.sansa[i].nome, QString::fromUtf8(attese[i].nome));
        EXPECT_EQ(d.sansa[i].indirizzo, QString::fromUtf8(attese[i].indirizzo));
        EXPECT_EQ(d.sansa[i].quantita, attese[i].quantita);
    }
    // Oil documents fill the first rows, the pomace documents the rows after them.
    const QStringList r = rc(false, 1, 50);
    const int primaRiga = 12;
    for (int riga = 0; riga < 7; ++riga) {
        SCOPED_TRACE(riga);
        const QString l2 = r[primaRiga + riga * 4 + 1];
        const bool olio = riga < 3;
        EXPECT_EQ(l2.mid(146, 6).trimmed().isEmpty(), !olio);
        EXPECT_EQ(l2.mid(181, 9).trimmed().isEmpty(), olio);
    }
}

// Pages of `righePagine` rows: exactly that many rows give no break; one more breaks before the
// last row and repeats the progressive totals with it; a negative value never breaks.
TEST_F(Provvisorio, RCInterruzioniDiPagina)
{
    const struct
    {
        int righe;
        int perPagina;
        int interruzioni;
    } casi[] = {{50, 50, 0}, {51, 50, 1}, {3, 1, 2}, {120, -5, 0}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.righe);
        SCOPED_TRACE(c.perPagina);
        DatiRC d;
        for (int i = 0; i < c.righe; ++i)
            d.ingressi.push_back({QDate(2024, 11, 4), QString::number(i), 100.9, {}, {}});
        const QStringList r = componiRC(d, {}, {false, 1, c.perPagina, {}})->righe;
        EXPECT_EQ(conta(r, Stampa::FineModulo), c.interruzioni);
        EXPECT_EQ(r.size(), 12 + c.righe * 4 + (c.interruzioni + 1) * 2 + c.interruzioni);
        // The last totals line: whole kilograms of every row (100 each).
        const QString totali = r[r.size() - 2];
        EXPECT_EQ(totali.mid(25, 7), Stampa::R(7, QString::number(100 * c.righe)));
        EXPECT_EQ(totali.mid(33, 11), Stampa::R(11, QString::number(100 * c.righe)));
    }
}

TEST_F(Provvisorio, RCSoloDocumenti)
{
    ddtOlio(10, "2024-11-05", QStringLiteral("5"), 120);
    const QStringList r = rc(false, 1, 50);
    ASSERT_EQ(r.size(), 12 + 4 + 2);
    for (const QString &l : {r[12], r[13], r[14]}) {
        SCOPED_TRACE(l.toStdString());
        // Intake and milling columns hold nothing but their bars.
        QString celle = l.mid(9, 120);
        celle.remove(QLatin1Char('|'));
        celle.remove(QLatin1Char('-'));
        EXPECT_TRUE(celle.trimmed().isEmpty());
    }
    EXPECT_TRUE(r[13].mid(146, 6).contains(QStringLiteral("120")));
}

// Bought olives with the seller found (names cut at 30, the buyer's surname at 25) and not
// found, a producer missing (no line, no number), a lot not yet milled, the quintals rule.
void lottiCS(ArchivioRegistri &a)
{
    a.db().execute(
        QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, Nome, PIVA, CF) VALUES"
                       " (8, 'VENDITORI ASSOCIATI DELLA VALLE', 'UMBRA', '', 'VNDSSC')"));
    const QVariantMap lotti[] = {
        {{"ClienteID", 5},
         {"Prov", "PG"},
         {"Kg Olive", 1234},
         {"Kg Olio", 250},
         {"OlioAcquistato", 100},
         {"Sansa", 400},
         {"Sansa Ritirata", "NO"}},
        {{"ClienteID", 99}, {"Kg Olive", 5000}, {"Kg Olio", 600}, {"Sansa", 2000}},
        {{"ClienteID", 6},
         {"Prov", "TR"},
         {"OliveAcquistate", 1},
         {"CodVenditoreOlive", " 8 "},
         {"Kg Olive", 123456.7},
         {"Kg Olio", 20000.9},
         {"Sansa", 50000},
         {"Sansa Ritirata", "SI"}},
        {{"ClienteID", 5},
         {"OliveAcquistate", 1},
         {"CodVenditoreOlive", "9"},
         {"Kg Olive", 99},
         {"Kg Olio", 12},
         {"Sansa", 40},
         {"Sansa Ritirata", "SI"}},
        {{"ClienteID", 5}, {"Stato", "CARICATO"}, {"Kg Olive", 777}},
        {{"ClienteID", 98}, {"Kg Olive", 300}, {"Kg Olio", 40}, {"Sansa", 100}},
    };
    int pesata = 40;
    for (QVariantMap l : lotti) {
        l.insert(QStringLiteral("Numero Pesata"), pesata++);
        l.insert(QStringLiteral("Data Entrata"), QStringLiteral("2024-11-04"));
        l.insert(QStringLiteral("Data Molitura"), QStringLiteral("2024-11-05 09:30:00"));
        if (!l.contains(QStringLiteral("Stato")))
            l.insert(QStringLiteral("Stato"), QStringLiteral("SCARICATO"));
        a.lotto(l);
    }
}

TEST_F(Provvisorio, CSProvvisorioEPaginaPrimaDiUnSaltato)
{
    lottiCS(a);
    const std::vector<Lotto> lotti = leggiCS(a.db(), Dal, Al);
    ASSERT_EQ(lotti.size(), 5u); // the lot not yet milled never appears
    const DatiRegistri::Frantoio f = InfoFrantoio::leggi(a.db());
    const Composizione c = *componiCS(lotti, f, {false, 1, 50, {}});
    confrontaGolden(QStringLiteral("registers/golden/provvisorio_cs.txt"), byteRighe(c.righe));
    EXPECT_EQ(c.prossimo, 4); // three lines printed
    // Pages of one row: the break before the missing producer's lot, whose page then has no
    // totals; definitive, so ten blank lines in place of the heading.
    confrontaGolden(QStringLiteral("registers/golden/provvisorio_cs_definitivo.txt"),
                    byteRighe(componiCS(lotti, f, {true, 7, 1, {}})->righe));
}

TEST_F(Provvisorio, Quintali)
{
    const struct
    {
        double kg;
        const char *testo;
    } casi[] = {{1234, "12,34"}, {123456, "1.234,56"}, {99.9, "0,99"}, {0, "0,00"}, {5, "0,05"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.kg);
        EXPECT_EQ(quintali(c.kg), QString::fromUtf8(c.testo));
    }
}

TEST_F(Provvisorio, RighePagineETipo)
{
    const struct
    {
        const char *testo;
        int righe;
    } casi[] = {{"", 50}, {"0", 50}, {"abc", 50}, {"40", 40}, {"-3", -3}, {"12,5", 50}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(righePagine(QString::fromUtf8(c.testo)), c.righe);
    }
    EXPECT_EQ(tipoDi(QStringLiteral("cz")), Tipo::CZ);
    EXPECT_EQ(tipoDi(QStringLiteral("CS")), Tipo::CS);
    EXPECT_FALSE(tipoDi(QStringLiteral("RX")));
}

// The print: the checks in their order, "CZ" exactly as "RC", an empty span, the settings.
TEST_F(Provvisorio, Stampa)
{
    fixtureRC();
    const ContestoParametri &p = ContestoParametri::corrente();
    Scelte s{Tipo::RC,
             QStringLiteral("04/11/2024"),
             QStringLiteral("06/11/2024"),
             QStringLiteral("1"),
             false,
             50};
    ASSERT_EQ(stampa(a.db(), s, p, impostazioni(false)).stato, Esito::Stato::Inviata);
    const QByteArray rcFile = a.fileStampa();
    EXPECT_EQ(rcFile, byteRighe(rc(false, 1, 50)));
    s.tipo = Tipo::CZ;
    const Esito cz = stampa(a.db(), s, p, impostazioni(false));
    EXPECT_EQ(cz.stato, Esito::Stato::Inviata);
    EXPECT_EQ(cz.prossimo, 8);
    EXPECT_EQ(a.fileStampa(), rcFile);
    EXPECT_EQ(a.stampanti.lavori.size(), 2);

    const struct
    {
        const char *dal;
        const char *al;
        const char *numero;
        Tipo tipo;
        const char *messaggio;
    } rifiuti[] = {
        {"04/11/2023", "06/11/2024", "1", Tipo::RC, "Data non valida"},
        {"04/11/2024", "31/02/2025", "1", Tipo::RC, "Data non valida"},
        {"04/11/2024", "06/11/2024", "AB", Tipo::RC, "Numero d'ordine non valido"},
        {"04/11/2024", "06/11/2024", "0", Tipo::RC, "Numero d'ordine non valido"},
        {"04/11/2024", "06/11/2024", "2,5", Tipo::RC, "Numero d'ordine non valido"},
        {"01/12/2024", "02/12/2024", "1", Tipo::RC,
         "Nessun movimento da stampare alla data indicata"},
        {"01/12/2024", "02/12/2024", "1", Tipo::CS, "Nessun movimento da stampare"},
    };
    for (const auto &r : rifiuti) {
        SCOPED_TRACE(r.messaggio);
        const Scelte x{r.tipo,
                       QString::fromUtf8(r.dal),
                       QString::fromUtf8(r.al),
                       QString::fromUtf8(r.numero),
                       true,
                       50};
        EXPECT_NE(stampa(a.db(), x, p, impostazioni(false)).stato, Esito::Stato::Inviata);
        EXPECT_EQ(a.messaggi.testi_mostrati().value(0), QString::fromUtf8(r.messaggio));
        a.messaggi.pulisci();
    }
    EXPECT_EQ(a.stampanti.lavori.size(), 2);

    // A stopped run sends nothing.
    const Esito fermata =
        stampa(a.db(), s, p, impostazioni(false), [](qint64, qint64) { return false; });
    EXPECT_EQ(fermata.stato, Esito::Stato::Annullata);
    // A printer that refuses the job: not sent.
    a.stampanti.rifiuto = QStringLiteral("Stampante non in linea");
    EXPECT_EQ(stampa(a.db(), s, p, impostazioni(false)).stato, Esito::Stato::NonInviata);
    a.messaggi.pulisci();
    EXPECT_EQ(a.stampanti.lavori.size(), 2);
}

// The print file written line by line as the rows are read: the same bytes as the layout of
// the rows read whole, over page breaks, both kinds and both headings; a run stopped midway
// leaves the earlier print file as it was.
TEST_F(Provvisorio, FileScrittoMentreSiImpagina)
{
    fixtureRC();
    lottiCS(a);
    const DatiRegistri::Frantoio f = InfoFrantoio::leggi(a.db());
    const Stampa::ImpostazioniStampa imp = impostazioni(false);
    const struct
    {
        Tipo tipo;
        bool definitiva;
        int perPagina;
    } casi[] = {{Tipo::RC, false, 50}, {Tipo::RC, true, 2}, {Tipo::RC, false, 1},
                {Tipo::CS, false, 50}, {Tipo::CS, true, 1}, {Tipo::CS, false, 3}};
    for (const auto &c : casi) {
        SCOPED_TRACE(testing::Message() << (c.tipo == Tipo::CS ? "CS" : "RC") << " definitiva "
                                        << c.definitiva << " per pagina " << c.perPagina);
        const Opzioni o{c.definitiva, 41, c.perPagina, {}};
        const Composizione attesa = c.tipo == Tipo::CS ? *componiCS(leggiCS(a.db(), Dal, Al), f, o)
                                                       : *componiRC(leggiRC(a.db(), Dal, Al), f, o);
        const Scrittura w = scrivi(a.db(), c.tipo, Dal, Al, o, imp);
        ASSERT_EQ(w.stato, Scrittura::Stato::Scritta);
        EXPECT_EQ(w.prossimo, attesa.prossimo);
        EXPECT_EQ(a.fileStampa(), byteRighe(attesa.righe));
    }

    const QByteArray prima = a.fileStampa();
    qint64 chiamate = 0;
    const auto fermaDopoLaPrima = [&](qint64, qint64) {
        return chiamate++ == 0;
    };
    for (Tipo t : {Tipo::RC, Tipo::CS}) {
        chiamate = 0;
        // Rows enough for the progress to be asked a second time.
        if (t == Tipo::RC) {
            db::Transaction tx(a.db());
            for (int i = 0; i < 300; ++i)
                ingresso(5, "2024-11-05", "2024-11-06", 100, {{"Numero Pesata", 1000 + i}});
            tx.commit();
        }
        EXPECT_EQ(scrivi(a.db(), t, Dal, Al, {false, 1, 50, {}}, imp, fermaDopoLaPrima).stato,
                  Scrittura::Stato::Annullata);
        EXPECT_EQ(a.fileStampa(), prima);
    }
    EXPECT_EQ(scrivi(a.db(), Tipo::CS, QDate(2024, 12, 1), QDate(2024, 12, 2), {}, imp).stato,
              Scrittura::Stato::Vuoto);
    EXPECT_EQ(a.fileStampa(), prima);
}

TEST_F(Provvisorio, NumeroProposto)
{
    const struct
    {
        QVariant valore;
        bool riga;
        const char *proposto;
    } casi[] = {{57, true, "57"},
                {0, true, "1"},
                {QStringLiteral("ABC"), true, "1"},
                {QVariant(), true, "1"},
                {QVariant(), false, "1"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.proposto);
        a.db().execute(QStringLiteral("DELETE FROM Progressivi"));
        if (c.riga)
            a.db().execute(
                QStringLiteral("INSERT INTO Progressivi (RegistroProvvisorio) VALUES (?)"),
                {c.valore});
        EXPECT_EQ(numeroProposto(a.db()), QString::fromUtf8(c.proposto));
    }
}

qint64 memorizzato(db::Database &db)
{
    return db.scalar(QStringLiteral("SELECT RegistroProvvisorio FROM Progressivi")).toLongLong();
}

TEST_F(Provvisorio, ContatoreDuePostazioni)
{
    // A new archive holds the row with 1.
    EXPECT_EQ(contatore(a.db()), 1);
    db::DatabasePtr altra = db::Database::open(a.archivioCampagna());
    // Both printed from 1; the other stores first: this one is refused and told its number.
    const std::optional<qint64> letto = contatore(a.db());
    ASSERT_TRUE(memorizza(*altra, contatore(*altra), 30).memorizzato);
    const Memorizzazione m = memorizza(a.db(), letto, 41);
    EXPECT_FALSE(m.memorizzato);
    EXPECT_TRUE(m.messaggio.contains(QStringLiteral("numero d'ordine 30:")))
        << m.messaggio.toStdString();
    EXPECT_EQ(memorizzato(a.db()), 30);
    // A reprint of earlier numbers never moves it back.
    EXPECT_FALSE(memorizza(a.db(), 30, 12).memorizzato);
    EXPECT_EQ(memorizzato(a.db()), 30);
    EXPECT_TRUE(memorizza(a.db(), 30, 41).memorizzato);
    EXPECT_EQ(memorizzato(*altra), 41);
    // A missing row is inserted.
    a.db().execute(QStringLiteral("DELETE FROM Progressivi"));
    EXPECT_TRUE(memorizza(a.db(), std::nullopt, 5).memorizzato);
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Progressivi")).toInt(), 1);
    EXPECT_EQ(memorizzato(a.db()), 5);
}

} // namespace

} // namespace prova_provvisorio
