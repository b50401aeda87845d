// The producer totals and supplier movements listings, and the supplier-producer statement:
// their rows from one grouped read each, printed byte for byte as golden files.
#include "registers/ArchivioRegistri.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "statistics/ProspettoForProd.h"
#include "statistics/TotaliMovimenti.h"
#include "support/Golden.h"
#include "support/PianoQuery.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

class TotaliProva : public ::testing::Test
{
protected:
    void fornitore(qint64 codice, const QString &cognome, const QString &nome,
                   const QVariant &collegato = {})
    {
        a.db().execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, Nome,"
                                      " CodProdCollegato) VALUES (?, ?, ?, ?)"),
                       {codice, cognome, nome, collegato});
    }
    ArchivioRegistri a;
};

// A custody lot with oil withdrawn, a lot without a custody note, a producer with only lots
// waiting, a code without a registry row (empty name and address) and the mill's own lots,
// which change no line and no total.
TEST_F(TotaliProva, TotaliProduttoriGolden)
{
    a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    a.produttore(7, QStringLiteral("BIANCHI"), QString(), QString(), QString(), QString());
    a.produttore(8, QStringLiteral("VERDI"), QStringLiteral("ANNA"));
    a.produttore(0, QStringLiteral("FRANTOIO"), QStringLiteral("PROPRIO"));
    a.lotto({{"ClienteID", 5},
             {"Kg Olive", 1000},
             {"Kg Olio", 150.5},
             {"Sansa", 400},
             {"Molenda", 12},
             {"NBollettaCDeposito", 31},
             {"OlioRitirato", 10.5},
             {"CDEPOSITO", 140},
             {"Stato", "MOLITO"}});
    a.lotto({{"ClienteID", 5},
             {"Kg Olive", 500},
             {"Kg Olio", 80},
             {"Sansa", 200},
             {"NBollettaCDeposito", 0},
             {"OlioRitirato", 80},
             {"Stato", "SCARICATO"}});
    a.lotto({{"ClienteID", 7},
             {"Kg Olive", 300},
             {"Kg Olio", 45},
             {"OlioAcquistato", 45},
             {"Stato", "MOLITO"}});
    a.lotto({{"ClienteID", 8}, {"Kg Olive", 250}, {"Stato", "CARICATO"}});
    a.lotto({{"ClienteID", 99},
             {"Kg Olive", 120},
             {"Kg Olio", 18},
             {"NBollettaCDeposito", 32},
             {"Stato", "MOLITO"}});
    a.lotto({{"ClienteID", 0},
             {"Kg Olive", 9999},
             {"Kg Olio", 999},
             {"NBollettaCDeposito", 33},
             {"Stato", "MOLITO"}});

    const TotaliMovimenti::Preparazione p = TotaliMovimenti::prepara(a.db());
    ASSERT_TRUE(p.rifiuto.isEmpty());
    EXPECT_EQ(p.layout.Posizione.join(QLatin1Char(',')),
              QStringLiteral("2,8,45,77,92,104,115,121,132,150,162,176,193"));
    ASSERT_TRUE(TotaliMovimenti::stampa(a.db(), p, TotaliMovimenti::impostazioni(false)));
    confrontaGolden(QStringLiteral("statistics/golden/totali_produttori.txt"), a.fileStampa());
    ASSERT_EQ(a.stampanti.lavori.size(), 1u);
    EXPECT_EQ(a.stampanti.impostazioni.front().orientamento, 2);
    EXPECT_TRUE(a.messaggi.messaggi.empty());
}

// The supplier's lots taken in within the period, by buyer (the mill's own producer row
// among them); a lot of another seller whose code begins with the same digits, and lots
// outside the period, are left out; a stored time on the last day still counts.
TEST_F(TotaliProva, MovimentiFornitoreGolden)
{
    fornitore(3, QStringLiteral("Olivi"), QStringLiteral("Gino"));
    a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    a.produttore(0, QStringLiteral("FRANTOIO"), QStringLiteral("PROPRIO"));
    a.lotto({{"ClienteID", 5},
             {"CodVenditoreOlive", "3"},
             {"Data Entrata", "2024-11-10"},
             {"Kg Olive", 700.5}});
    a.lotto({{"ClienteID", 5},
             {"CodVenditoreOlive", "3"},
             {"Data Entrata", "2024-11-20 18:30:00"},
             {"Kg Olive", 300}});
    a.lotto({{"ClienteID", 0},
             {"CodVenditoreOlive", "3"},
             {"Data Entrata", "2024-11-15"},
             {"Kg Olive", 1200},
             {"OliveAcquistate", 1}});
    a.lotto({{"ClienteID", 44},
             {"CodVenditoreOlive", "3"},
             {"Data Entrata", "2024-11-15"},
             {"Kg Olive", 10}});
    a.lotto({{"ClienteID", 5},
             {"CodVenditoreOlive", "33"},
             {"Data Entrata", "2024-11-15"},
             {"Kg Olive", 5000}});
    a.lotto({{"ClienteID", 5},
             {"CodVenditoreOlive", "3"},
             {"Data Entrata", "2024-11-21"},
             {"Kg Olive", 5000}});
    a.lotto({{"ClienteID", 5},
             {"CodVenditoreOlive", "3"},
             {"Data Entrata", "2024-11-09"},
             {"Kg Olive", 5000}});

    const TotaliMovimenti::Preparazione p = TotaliMovimenti::preparaFornitore(
        a.db(), TotaliMovimenti::Fornitore{3, QStringLiteral("Olivi"), QStringLiteral("Gino")},
        QStringLiteral("10/11/2024"), QStringLiteral("20/11/2024"));
    ASSERT_TRUE(p.rifiuto.isEmpty());
    EXPECT_EQ(p.titolo,
              QStringLiteral("MOVIMENTI FORNITORE OLIVI GINO DALLA DATA 10/11/2024 ALLA DATA "
                             "20/11/2024"));
    ASSERT_TRUE(TotaliMovimenti::stampa(a.db(), p, TotaliMovimenti::impostazioniFornitore(false)));
    confrontaGolden(QStringLiteral("statistics/golden/movimenti_fornitore.txt"), a.fileStampa());
    ASSERT_EQ(a.stampanti.lavori.size(), 1u);
    EXPECT_EQ(a.stampanti.impostazioni.front().orientamento, 1);
}

// Both splits on one season: by olive kind (a name cut to 13, an empty one read as "0", a lot
// of another kind and one of no kind only in the totals, the mill's lots left out) and into
// own and bought olives (the mill's row included).
TEST_F(TotaliProva, OlioPerSuddivisioneGolden)
{
    a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    a.produttore(6, QStringLiteral("BIANCHI"), QStringLiteral("ANNA"));
    a.produttore(0, QStringLiteral("FRANTOIO"), QStringLiteral("PROPRIO"));
    a.lotto({{"ClienteID", 5},
             {"TipoOlive", 0},
             {"OliveAcquistate", 0},
             {"Kg Olive", 1000},
             {"Kg Olio", 150.5}});
    a.lotto({{"ClienteID", 5},
             {"TipoOlive", 1},
             {"OliveAcquistate", 0},
             {"Kg Olive", 400},
             {"Kg Olio", 60}});
    a.lotto({{"ClienteID", 5}, {"TipoOlive", 2}, {"Kg Olive", 100}, {"Kg Olio", 14}});
    a.lotto({{"ClienteID", 6}, {"TipoOlive", 1}, {"OliveAcquistate", 0}, {"Kg Olive", 300}});
    a.lotto({{"ClienteID", 0},
             {"TipoOlive", 0},
             {"OliveAcquistate", 1},
             {"Kg Olive", 2000},
             {"Kg Olio", 300}});
    a.lotto({{"ClienteID", 0},
             {"TipoOlive", 0},
             {"OliveAcquistate", 0},
             {"Kg Olive", 50},
             {"Kg Olio", 7}});
    struct Caso
    {
        TotaliMovimenti::Suddivisione suddivisione;
        const char *golden;
        const char *posizioni;
    };
    const Caso casi[] = {
        {TotaliMovimenti::Suddivisione::TipoOlive, "olio_tipo_olive.txt",
         "2,8,45,77,98,118,127,135,147,158"},
        {TotaliMovimenti::Suddivisione::OliveAcquistate, "olio_olive_proprie_acquistate.txt",
         "2,8,45,77,93,116,134,160,172,183"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.golden);
        const TotaliMovimenti::Preparazione p = TotaliMovimenti::preparaOlio(
            a.db(), c.suddivisione, QStringLiteral("FRANTOIO LECCINO"), QString());
        ASSERT_TRUE(p.rifiuto.isEmpty());
        EXPECT_EQ(p.layout.Posizione.join(QLatin1Char(',')), QString::fromLatin1(c.posizioni));
        ASSERT_TRUE(TotaliMovimenti::stampa(
            a.db(), p, TotaliMovimenti::impostazioniOlio(c.suddivisione, false)));
        confrontaGolden(QStringLiteral("statistics/golden/") + QString::fromLatin1(c.golden),
                        a.fileStampa());
    }
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM StampaOlioTipoOlive")).toInt(), 0);
}

// Each refusal comes before anything is read for the listing, with its sentence, and nothing
// is printed.
// The three producers' groupings, prepared on the archive as it stands.
std::vector<std::pair<const char *, TotaliMovimenti::Preparazione>> raggruppamenti(db::Database &db)
{
    return {
        {"totali produttori", TotaliMovimenti::prepara(db)},
        {"tipo di olive", TotaliMovimenti::preparaOlio(db, TotaliMovimenti::Suddivisione::TipoOlive,
                                                       QStringLiteral("A"), QStringLiteral("B"))},
        {"olive proprie e acquistate",
         TotaliMovimenti::preparaOlio(db, TotaliMovimenti::Suddivisione::OliveAcquistate)}};
}

// The producers' groupings read one row per producer from their running totals, never the
// lots. While a lot holds a quantity with a third decimal they read the season once, from the
// producers' totals index alone, in producer order: no sort of the season's lots and no read of
// their rows, so that a listing's cost follows the lots it sums; each producer's name and
// address come from an index too, not from his wide registry row.
TEST_F(TotaliProva, RaggruppamentiLettiDaiTotaliODallIndiceSenzaOrdinare)
{
    a.lotto({{"ClienteID", 5}, {"Kg Olive", 100}, {"Kg Olio", 15}});
    for (const bool terzoDecimale : {false, true}) {
        SCOPED_TRACE(terzoDecimale ? "un lotto con tre decimali" : "totali tenuti");
        if (terzoDecimale)
            a.lotto({{"ClienteID", 6}, {"Kg Olive", 100}, {"Kg Olio", 15.125}});
        for (const auto &[nome, p] : raggruppamenti(a.db())) {
            SCOPED_TRACE(nome);
            ASSERT_TRUE(p.rifiuto.isEmpty());
            const QString testo = pianoQuery(a.db(), p.sql, p.parametri).join(QLatin1Char('\n'));
            EXPECT_EQ(testo.contains(QStringLiteral("GiacenzeLottiProduttori")), !terzoDecimale)
                << testo.toStdString();
            EXPECT_EQ(testo.contains(QStringLiteral(
                          "SCAN Movimenti USING COVERING INDEX IX_Movimenti_TotaliProduttori")),
                      terzoDecimale)
                << testo.toStdString();
            EXPECT_FALSE(testo.contains(QStringLiteral("GROUP BY"))) << testo.toStdString();
            // Each producer's name and address from the registry's index alone, not his row.
            EXPECT_TRUE(testo.contains(
                QStringLiteral("SEARCH p USING COVERING INDEX IX_Produttori_CodiceNomeIndirizzo")))
                << testo.toStdString();
        }
    }
}

// Each grouping's rows from the running totals equal, value by value as printed and in order,
// the rows the lots give when read one by one, through a season of intakes, millings, changes of
// producer, kind and purchase, and deletions: producers with no oil or pomace yet, with
// namesakes, and a code without a registry row among them.
TEST_F(TotaliProva, TotaliTenutiUgualiAllaLetturaDeiLotti)
{
    for (int c = 1; c <= 12; ++c)
        a.produttore(c, c % 4 ? QStringLiteral("ROSSI") : QStringLiteral("BIANCHI"),
                     QStringLiteral("MARIO"));
    QRandomGenerator r(20242025);
    const auto forse = [&r](const QVariant &v) {
        return r.bounded(5) == 0 ? QVariant() : v;
    };
    const auto kg = [&r](int massimo) {
        return r.bounded(massimo * 100) / 100.0;
    };
    std::vector<qint64> lotti;
    for (int i = 0; i < 300; ++i) {
        const int mossa = lotti.empty() ? 0 : int(r.bounded(6));
        const qint64 lotto = lotti.empty() ? 0 : lotti[size_t(r.bounded(int(lotti.size())))];
        if (mossa <= 2)
            lotti.push_back(a.lotto({{"ClienteID", int(r.bounded(15))},
                                     {"Kg Olive", forse(kg(3000))},
                                     {"TipoOlive", forse(int(r.bounded(3)))},
                                     {"OliveAcquistate", int(r.bounded(2))},
                                     {"Stato", "CARICATO"}}));
        else if (mossa == 3)
            a.db().execute(
                QStringLiteral("UPDATE Movimenti SET Stato = 'MOLITO', \"Kg Olio\" = ?, Sansa = "
                               "?, Molenda = ?, NBollettaCDeposito = ?, OlioRitirato = ?, "
                               "OlioAcquistato = ? WHERE NMovimento = ?"),
                {forse(kg(500)), forse(kg(1500)), forse(kg(40)),
                 r.bounded(3) ? QVariant(int(r.bounded(100))) : QVariant(), forse(kg(300)),
                 forse(kg(100)), lotto});
        else if (mossa == 4)
            a.db().execute(
                QStringLiteral("UPDATE Movimenti SET ClienteID = ?, TipoOlive = ?, "
                               "OliveAcquistate = ? WHERE NMovimento = ?"),
                {int(r.bounded(15)), forse(int(r.bounded(2))), int(r.bounded(2)), lotto});
        else {
            a.db().execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento = ?"), {lotto});
            lotti.erase(std::find(lotti.begin(), lotti.end(), lotto));
        }
    }
    // The rows as printed: every value as its text, Null as empty.
    const auto righe = [this](const TotaliMovimenti::Preparazione &p) {
        QStringList testi;
        auto st = a.db().query(p.sql, p.parametri);
        while (st.next()) {
            QStringList valori;
            for (int c = 0; c < st.columnCount(); ++c) {
                const QVariant v = st.value(c);
                valori << (v.isNull() ? QString()
                           : v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                               ? Formato::testoNumero(v.toDouble())
                               : v.toString());
            }
            testi << valori.join(QLatin1Char('|'));
        }
        return testi;
    };
    std::vector<QStringList> tenute;
    for (const auto &[nome, p] : raggruppamenti(a.db()))
        tenute.push_back(righe(p));
    // An archive without the running totals reads the lots.
    a.db().execute(QStringLiteral("DROP TABLE GiacenzeLottiProduttori"));
    size_t i = 0;
    for (const auto &[nome, p] : raggruppamenti(a.db())) {
        SCOPED_TRACE(nome);
        EXPECT_FALSE(p.sql.contains(QStringLiteral("GiacenzeLottiProduttori")));
        const QStringList lette = righe(p);
        EXPECT_GT(lette.size(), 10);
        EXPECT_EQ(tenute[i++], lette);
    }
}

TEST_F(TotaliProva, Rifiuti)
{
    a.lotto({{"ClienteID", 0},
             {"CodVenditoreOlive", "3"},
             {"Data Entrata", "2024-11-15"},
             {"Kg Olive", 1200}});
    const TotaliMovimenti::Fornitore f{3, QStringLiteral("OLIVI"), QStringLiteral("GINO")};
    struct Caso
    {
        const char *nome;
        TotaliMovimenti::Preparazione p;
        QString atteso;
    };
    const Caso casi[] = {
        {"solo lotti del frantoio", TotaliMovimenti::prepara(a.db()),
         QStringLiteral("Nessun movimento da stampare!")},
        {"olio per tipo: solo lotti del frantoio",
         TotaliMovimenti::preparaOlio(a.db(), TotaliMovimenti::Suddivisione::TipoOlive),
         QStringLiteral("Nessun movimento da stampare!")},
        {"nessun fornitore",
         TotaliMovimenti::preparaFornitore(a.db(), std::nullopt, QStringLiteral("01/11/2024"),
                                           QStringLiteral("30/11/2024")),
         QStringLiteral("Selezionare un fornitore")},
        {"data non valida",
         TotaliMovimenti::preparaFornitore(a.db(), f, QStringLiteral("31/02/2024"),
                                           QStringLiteral("30/11/2024")),
         QStringLiteral("Data non valida")},
        {"data vuota",
         TotaliMovimenti::preparaFornitore(a.db(), f, QStringLiteral("01/11/2024"),
                                           QStringLiteral("__/__/____")),
         QStringLiteral("Data non valida")},
        {"nulla nel periodo",
         TotaliMovimenti::preparaFornitore(a.db(), f, QStringLiteral("16/11/2024"),
                                           QStringLiteral("30/11/2024")),
         QStringLiteral("Nessun movimento da stampare!")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        a.messaggi.pulisci();
        EXPECT_FALSE(TotaliMovimenti::stampa(a.db(), c.p, TotaliMovimenti::impostazioni(false)));
        EXPECT_EQ(a.messaggi.testi_mostrati(), QStringList{c.atteso});
        a.messaggi.pulisci();
    }
    EXPECT_TRUE(a.stampanti.lavori.empty());
}

// A read that fails stops the run with its message: nothing half written is printed.
TEST_F(TotaliProva, LetturaFallitaNonStampa)
{
    a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    a.lotto({{"ClienteID", 5}, {"Kg Olive", 1000}});
    const TotaliMovimenti::Preparazione p = TotaliMovimenti::prepara(a.db());
    a.db().execute(QStringLiteral("ALTER TABLE Produttori RENAME TO ProduttoriAltrove"));
    EXPECT_FALSE(TotaliMovimenti::stampa(a.db(), p, TotaliMovimenti::impostazioni(false)));
    EXPECT_EQ(a.messaggi.messaggi.size(), 1u);
    a.messaggi.pulisci();
    EXPECT_TRUE(a.stampanti.lavori.empty());
    EXPECT_TRUE(a.anteprima.mostrati.isEmpty());
}

// Two workstations composing the producer totals at once each get the whole listing, and the
// old shared work table is left untouched.
TEST_F(TotaliProva, DueConnessioniInsieme)
{
    a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    a.lotto({{"ClienteID", 5}, {"Kg Olive", 1000}, {"Kg Olio", 150}});
    a.lotto({{"ClienteID", 6}, {"Kg Olive", 800}, {"Kg Olio", 120}});
    auto altra = db::Database::open(a.archivioCampagna());
    altra->begin();
    // The other workstation reads inside its transaction while this one composes.
    TotaliMovimenti::Preparazione pAltra = TotaliMovimenti::prepara(*altra);
    TotaliMovimenti::Preparazione p = TotaliMovimenti::prepara(a.db());
    const auto componi = [](db::Database &db, TotaliMovimenti::Preparazione &x) {
        return Tabulato::Componi(db, x.sql, x.layout, x.titolo, true, true, 50, QString(),
                                 x.parametri);
    };
    const Tabulato::EsitoTabulato mia = componi(a.db(), p);
    const Tabulato::EsitoTabulato sua = componi(*altra, pAltra);
    altra->commit();
    ASSERT_EQ(mia.stato, Tabulato::EsitoTabulato::Stato::Composto);
    EXPECT_EQ(mia.righe, sua.righe);
    EXPECT_EQ(p.layout.Totale.value(2), 1800);
    EXPECT_EQ(pAltra.layout.Totale.value(2), 1800);
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM StampaOlioCDeposito")).toInt(), 0);
}

// The statement: the linked producer's lots (his code stored as text) with the mill's lots
// bought from the supplier, by intake date then lot; a supplier without a linked producer has
// only the mill's lots bought from him; the pomace handed over only for "SI" exactly.
TEST_F(TotaliProva, Prospetto)
{
    a.lotto({{"ClienteID", 12},
             {"Data Entrata", "2024-11-12"},
             {"Kg Olive", 500},
             {"Kg Olio", 80},
             {"Sansa", 200},
             {"Sansa Ritirata", "SI"}}); // 1
    a.lotto({{"ClienteID", 0},
             {"CodVenditoreOlive", "3"},
             {"Data Entrata", "2024-11-10"},
             {"Kg Olive", 900},
             {"OliveAcquistate", 1},
             {"Sansa", 300},
             {"Sansa Ritirata", "si"}}); // 2
    a.lotto({{"ClienteID", 0},
             {"CodVenditoreOlive", "4"},
             {"Data Entrata", "2024-11-11"},
             {"Kg Olive", 100},
             {"Sansa", 50}}); // 3
    a.lotto({{"ClienteID", 12},
             {"Data Entrata", "2024-11-10"},
             {"Kg Olive", 250},
             {"Sansa", 90},
             {"Sansa Ritirata", "NO"}}); // 4
    a.lotto({{"ClienteID", 0},
             {"CodVenditoreOlive", "30"},
             {"Data Entrata", "2024-11-10"},
             {"Kg Olive", 70}}); // 5

    const auto lotti = [&](qint64 fornitore, const QVariant &collegato) {
        const auto q = ProspettoForProd::interrogazione(
            fornitore, ProspettoForProd::produttoreCollegato(collegato));
        db::Statement st = a.db().query(q.sql, q.parametri);
        QStringList r;
        while (st.next())
            r << QStringLiteral("%1:%2").arg(st.value(QStringLiteral("NMovimento")).toString(),
                                             st.value(QStringLiteral("SansaCeduta")).toString());
        return r;
    };
    struct Caso
    {
        const char *nome;
        qint64 fornitore;
        QVariant collegato;
        QStringList attesi;
    };
    const Caso casi[] = {
        {"collegato al produttore 12", 3, QStringLiteral("12"), {"2:0", "4:0", "1:200"}},
        {"senza produttore collegato", 4, QVariant(), {"3:0"}},
        {"collegato vuoto", 4, QStringLiteral(""), {"3:0"}},
        {"nessun lotto", 9, QStringLiteral("0"), {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(lotti(c.fornitore, c.collegato), c.attesi);
    }
    // Two statements one after the other: the second holds only its own rows.
    EXPECT_EQ(lotti(3, QStringLiteral("12")).size(), 3);
    EXPECT_EQ(lotti(4, QVariant()).size(), 1);
}

} // namespace
