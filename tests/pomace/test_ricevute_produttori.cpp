// The producers' receipts: the range and date checks, the quantities and prices as printed, one
// computation for print and store, the unpaid rule, the lots linked, numbers, another workstation.
#include "ArchivioSansa.h"
#include "support/MessaggiScriptati.h"

#include "foundation/numbering/Progressivi.h"
#include "pomace/RicevuteProduttori.h"

#include <gtest/gtest.h>

namespace prova_ricevute_produttori {

using RicevuteProduttori::Campo;
using RicevuteProduttori::Fine;

RicevuteProduttori::Ingressi ingressiRicevute()
{
    RicevuteProduttori::Ingressi in;
    in.dal = QStringLiteral("01/11/2024");
    in.al = QStringLiteral("30/11/2024");
    in.data = QStringLiteral("30/11/2024");
    in.ultimo = QStringLiteral("10");
    in.prezzoSansa = QStringLiteral("0,05");
    in.prezzoMolenda = QStringLiteral("4");
    return in;
}

TEST(RicevuteProduttoriRegole, ChiliEPrezzi)
{
    // Rounded to two decimals first, then to whole kilograms half to even: 11,496 is 12.
    EXPECT_EQ(RicevuteProduttori::chili(11.496), 12);
    EXPECT_EQ(RicevuteProduttori::chili(12.5), 12);
    EXPECT_EQ(RicevuteProduttori::chili(13.5), 14);
    EXPECT_EQ(RicevuteProduttori::chili(0.004), 0);
    EXPECT_DOUBLE_EQ(RicevuteProduttori::prezzoUnitario(0.05, 4), 0.052);
}

// Occasional producers 5, 7 and 40000, producer 6 not occasional; lots on 20/11/2024.
class RicevuteProduttoriProva : public ::testing::Test
{
protected:
    RicevuteProduttoriProva()
    {
        a.db().execute(QStringLiteral("DELETE FROM RicevuteProduttori"));
        a.imposta(QStringLiteral("Iva sansa normale"), QStringLiteral("4"));
        a.imposta(QStringLiteral("IVA Olio"), QStringLiteral("10"));
        for (qint64 p : {5, 6, 7, 40000}) {
            a.produttore(p, QStringLiteral("ROSSI"), QStringLiteral("P%1").arg(p));
            a.db().execute(QStringLiteral("UPDATE Produttori SET Occasionale = ? WHERE Codice "
                                          "= ?"),
                           {p == 6 ? 0 : 1, p});
        }
        // Producer 5: pomace left (11,496 kg) and oil paid in kind; a self-invoiced lot whose
        // oil must not count; a lot that fed nothing.
        lotto(51, 5, 11.496, "NO", "NATURA", 2.5);
        lotto(52, 5, 500, "NO", "NATURA", 7, "SI");
        lotto(53, 5, 300, "SI", "DENARO", 0);
        // Producer 6 is not occasional; producer 7 has only a lot already on a receipt.
        lotto(61, 6, 100, "NO", "NATURA", 1);
        lotto(71, 7, 100, "NO", "NATURA", 1);
        a.db().execute(QStringLiteral("UPDATE Movimenti SET IDRICEVUTAPRODUTTORE = 99 WHERE "
                                      "NMovimento = 71"));
        lotto(81, 40000, 0, "NO", "NATURA", 3);
        // Receipts 1-9 of the numbering year were issued before a season close: the series goes
        // on from 10, the first number the runs here type.
        Progressivi::libera(
            a.db(),
            Progressivi::serieTabella(Progressivi::tabellaFamiglia(
                Progressivi::Famiglia::RicevutaAcquisto, QStringLiteral("RicevuteProduttori"))),
            QDate(2024, 11, 30), 0);
        for (int n = 1; n <= 9; ++n)
            a.db().execute(QStringLiteral("INSERT INTO NumeriDocumentoChiusi (Tabella, Tipo, "
                                          "Numero, Data) VALUES ('RicevuteProduttori', '', ?, ?)"),
                           {n, QDate(2024, 1, 15)});
    }
    void lotto(qint64 n, qint64 p, double sansa, const char *ritirata, const char *pagamento,
               double molenda, const char *segno = "NO")
    {
        a.lotto(n, sansa, QDate(2024, 11, 20), p);
        a.db().execute(QStringLiteral("UPDATE Movimenti SET \"Sansa Ritirata\" = ?, Pagamento = "
                                      "?, Molenda = ?, FATTURACESSIONESANSA = ? WHERE "
                                      "NMovimento = ?"),
                       {QString::fromLatin1(ritirata), QString::fromLatin1(pagamento), molenda,
                        QString::fromLatin1(segno), n});
    }
    RicevuteProduttori::Risultato
    esegui(const RicevuteProduttori::Ingressi &in = ingressiRicevute())
    {
        RicevuteProduttori::Osservatore o;
        o.stampa = [this](DocumentoStampa &d, bool) {
            stampati.push_back(d);
            if (primaDellaConferma)
                primaDellaConferma();
            return true;
        };
        return RicevuteProduttori::esegui(a.db(), in, a.parametri(), m, o);
    }
    QStringList collegati()
    {
        QStringList s;
        db::Statement st = a.db().query(QStringLiteral(
            "SELECT NMovimento || '=' || IFNULL(IDRICEVUTAPRODUTTORE, 0) FROM Movimenti ORDER BY "
            "NMovimento"));
        while (st.next())
            s << st.value(0).toString();
        return s;
    }

    ArchivioSansa a;
    MessaggiScriptati m;
    std::vector<DocumentoStampa> stampati;
    std::function<void()> primaDellaConferma;
};

const QString Salvare =
    QStringLiteral("Le ricevute sono state inviate alla stampa, salvare in archivio? ");

TEST_F(RicevuteProduttoriProva, Controllo)
{
    const struct
    {
        const char *nome;
        std::function<void(RicevuteProduttori::Ingressi &)> cambia;
        QString messaggio;
        Campo campo;
    } casi[] = {
        {"dal", [](auto &in) { in.dal = "x"; }, "Data non valida", Campo::DataDal},
        {"al", [](auto &in) { in.al = "31/02/2024"; }, "Data non valida", Campo::DataAl},
        {"rovesciati", [](auto &in) { in.dalProduttore = "7 ROSSI", in.alProduttore = "5"; },
         "Errore produttore iniziale maggiore di quello finale", Campo::DalProduttore},
        {"data ricevuta", [](auto &in) { in.data = "3/13/2024"; }, "Data non valida", Campo::Data},
        {"data fuori campagna", [](auto &in) { in.data = "01/01/2030"; }, "Data non valida",
         Campo::Data},
        {"numero", [](auto &in) { in.ultimo = "0"; },
         "Il numero della prima ricevuta deve essere maggiore di 0", Campo::Ultimo},
        {"prezzo", [](auto &in) { in.prezzoMolenda = "4x"; },
         "I prezzi devono essere numeri: correggerli.", Campo::Prezzi},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        auto in = ingressiRicevute();
        c.cambia(in);
        const auto e = RicevuteProduttori::controllo(in, a.parametri());
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.messaggio, c.messaggio);
        EXPECT_EQ(e.campo, c.campo);
    }
}

// Which producers a range selects: open ends, one code, codes past 16 bits.
TEST_F(RicevuteProduttoriProva, Intervallo)
{
    const struct
    {
        const char *dal, *al;
        std::vector<qint64> produttori;
    } casi[] = {
        {"0 Primo produttore", "0 Ultimo produttore", {5, 40000}},
        {"5", "0", {5, 40000}},
        {"0", "5 ROSSI P5", {5}},
        {"6", "7", {}}, // 6 is not occasional, 7 has nothing left to pay
        {"40000 ROSSI P40000", "40000", {40000}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.dal);
        auto in = ingressiRicevute();
        in.dalProduttore = QString::fromLatin1(c.dal);
        in.alProduttore = QString::fromLatin1(c.al);
        std::vector<qint64> trovati;
        for (const auto &r : RicevuteProduttori::prepara(a.db(), in, a.parametri()))
            trovati.push_back(r.produttore);
        EXPECT_EQ(trovati, c.produttori);
    }
}

// One lot's pomace, one document: a lot whose pomace the pomace row of its milling invoice or
// fiscal receipt charged counts only its oil, beside producer 5's other lot (20 kg, on no
// document) that still counts; a document without that row, or a link to none stored, leaves
// the lot's pomace to pay here.
TEST_F(RicevuteProduttoriProva, SansaAddebitataDallaFatturaODallaRicevuta)
{
    lotto(54, 5, 20, "NO", "DENARO", 0);
    a.db().execute(QStringLiteral("INSERT INTO FattureMolitura (ID, Quantita4) VALUES (301, "
                                  "50), (302, 0)"));
    a.db().execute(QStringLiteral("INSERT INTO RicevuteFiscali (ID, Quantita4) VALUES (401, 20), "
                                  "(402, NULL)"));
    const struct
    {
        const char *nome;
        QVariant fattura, ricevuta;
        bool sansaDaPagare;
    } casi[] = {
        {"fattura con la riga della sansa", 301, {}, false},
        {"fattura senza", 302, {}, true},
        {"ricevuta con la riga della sansa", {}, 401, false},
        {"ricevuta senza", {}, 402, true},
        {"collegamenti a zero", 0, 0, true},
        {"fattura non in archivio", 399, {}, true},
        {"fattura senza e ricevuta con", 302, 401, false},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        a.db().execute(QStringLiteral("UPDATE Movimenti SET IDFatturaMolitura = ?, "
                                      "IDRicevutaFiscale = ? WHERE NMovimento = 51"),
                       {c.fattura, c.ricevuta});
        const auto ricevute =
            RicevuteProduttori::prepara(a.db(), ingressiRicevute(), a.parametri());
        ASSERT_FALSE(ricevute.empty());
        const auto &r = ricevute.front();
        ASSERT_EQ(r.produttore, 5);
        ASSERT_TRUE(r.sansa);
        // 11,496 + 20 is 31,50, to even 32.
        EXPECT_EQ(r.sansa->quantita, c.sansaDaPagare ? 32 : 20);
        EXPECT_EQ(r.lottiSansa,
                  c.sansaDaPagare ? (std::vector<qint64>{51, 54}) : (std::vector<qint64>{54}));
        ASSERT_TRUE(r.olio);
        EXPECT_EQ(r.olio->quantita, 2);
        EXPECT_EQ(r.lotti, (std::vector<qint64>{51, 54}));
    }
}

// Yes stores the receipts as printed: numbers in code order, the quantities printed, unit
// prices raised by the rate, and exactly the lots counted linked.
TEST_F(RicevuteProduttoriProva, SiMemorizzaQuantoStampato)
{
    m.rispondiSi();
    EXPECT_EQ(esegui().fine, Fine::Memorizzata);
    EXPECT_TRUE(m.contiene(Salvare));
    ASSERT_EQ(stampati.size(), 2u);
    EXPECT_EQ(stampati[0].NDOC, QStringLiteral("10"));
    EXPECT_EQ(stampati[0].Mittente_Riga1, QStringLiteral("5 ROSSI P5"));
    EXPECT_EQ(stampati[0].Quantita[1], QStringLiteral("12"));
    EXPECT_EQ(stampati[0].PrezzoU[1], QStringLiteral("0,052"));
    EXPECT_EQ(stampati[0].Quantita[2], QStringLiteral("2")); // 2,5 to even; lot 52 not counted
    EXPECT_EQ(stampati[0].PrezzoU[2], QStringLiteral("4,4"));
    EXPECT_EQ(stampati[0].Aliquota[2], QStringLiteral("0"));
    EXPECT_EQ(stampati[1].NDOC, QStringLiteral("11"));
    EXPECT_TRUE(stampati[1].Quantita[1].isEmpty());

    db::Statement st = a.db().query(QStringLiteral(
        "SELECT ID, NRicevuta, CodProduttore, Quantita1, Prezzo1, Quantita2, Aliquota2 FROM "
        "RicevuteProduttori ORDER BY NRicevuta"));
    ASSERT_TRUE(st.next());
    // The new ID passes every link already on the lots (99).
    EXPECT_EQ(st.value(0).toInt(), 100);
    EXPECT_EQ(st.value(1).toInt(), 10);
    EXPECT_EQ(st.value(2).toInt(), 5);
    EXPECT_EQ(st.value(3).toInt(), 12);
    EXPECT_DOUBLE_EQ(st.value(4).toDouble(), 0.052);
    EXPECT_EQ(st.value(5).toInt(), 2);
    EXPECT_EQ(st.value(6).toString(), QStringLiteral("0"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 101);
    EXPECT_EQ(st.value(2).toInt(), 40000);
    EXPECT_TRUE(st.value(3).isNull());
    EXPECT_FALSE(st.next());
    EXPECT_EQ(collegati(), (QStringList{"51=100", "52=0", "53=0", "61=0", "71=99", "81=101"}));

    // A second run over the same period finds nothing left.
    stampati.clear();
    EXPECT_EQ(esegui().fine, Fine::NessunaStampata);
    EXPECT_TRUE(m.contiene(QStringLiteral("Nessuna ricevuta da stampare")));
}

// A run that finds nothing says why: no occasional producer in the range, none of their lots
// milled in the period, or every lot's pomace and oil already on a document.
TEST_F(RicevuteProduttoriProva, NessunaRicevutaDiceIlPerche)
{
    const struct
    {
        const char *nome;
        std::function<void(RicevuteProduttori::Ingressi &)> imposta;
        QString motivo;
    } casi[] = {
        {"solo produttori non occasionali",
         [](RicevuteProduttori::Ingressi &in) { in.dalProduttore = in.alProduttore = "6"; },
         QStringLiteral("nessun produttore occasionale tra i codici indicati (il segno "
                        "\"Produttore Occasionale\" è nell'anagrafica del produttore).")},
        {"nessun lotto nel periodo",
         [](RicevuteProduttori::Ingressi &in) {
             in.dal = QStringLiteral("01/12/2024");
             in.al = QStringLiteral("15/12/2024");
         },
         QStringLiteral("nessun lotto dei produttori occasionali molito dal 01/12/2024 al "
                        "15/12/2024.")},
        {"lotto gia' su una ricevuta",
         [](RicevuteProduttori::Ingressi &in) { in.dalProduttore = in.alProduttore = "7"; },
         QStringLiteral("l'unico lotto dei produttori occasionali molito dal 01/11/2024 al "
                        "30/11/2024 ha già la sansa e l'olio su un altro documento (fattura di "
                        "molitura, ricevuta fiscale o ricevuta già emessa), o non ha nulla da "
                        "pagare ai prezzi indicati.")},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        RicevuteProduttori::Ingressi in = ingressiRicevute();
        c.imposta(in);
        EXPECT_EQ(esegui(in).fine, Fine::NessunaStampata);
        EXPECT_TRUE(m.contiene(QStringLiteral("Nessuna ricevuta da stampare: ") + c.motivo));
        EXPECT_TRUE(stampati.empty());
    }
}

// A pomace price of exactly "0" prints and stores no pomace row; "0,00" prints it at 0.
TEST_F(RicevuteProduttoriProva, PrezzoZero)
{
    auto in = ingressiRicevute();
    in.dalProduttore = in.alProduttore = QStringLiteral("5");
    for (const char *prezzo : {"0", "0,00"}) {
        SCOPED_TRACE(prezzo);
        in.prezzoSansa = QString::fromLatin1(prezzo);
        const auto r = RicevuteProduttori::prepara(a.db(), in, a.parametri());
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].sansa.has_value(), in.prezzoSansa != QLatin1String("0"));
        EXPECT_EQ(r[0].lotti, std::vector<qint64>{51});
    }
}

// No stores nothing and the same first number stays free; a number taken refuses the run.
TEST_F(RicevuteProduttoriProva, NoENumeroOccupato)
{
    m.rispondiNo();
    EXPECT_EQ(esegui().fine, Fine::NonConfermata);
    EXPECT_TRUE(m.contiene(Salvare));
    EXPECT_TRUE(m.contiene(QStringLiteral("Ricevute stampate e non salvate in archivio, n. 10-11: "
                                          "distruggere le copie stampate")));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM RicevuteProduttori")), 0);
    EXPECT_EQ(collegati().filter(QStringLiteral("=0")).size(), 5);

    a.db().execute(QStringLiteral("INSERT INTO RicevuteProduttori (ID, NRicevuta, Data, "
                                  "CodProduttore) VALUES (1, 11, ?, 9)"),
                   {QDate(2024, 11, 25)});
    stampati.clear();
    const auto r = esegui();
    EXPECT_EQ(r.fine, Fine::Rifiutata);
    EXPECT_EQ(r.campo, Campo::Ultimo);
    EXPECT_TRUE(m.contiene(QStringLiteral("Il numero 11 è già usato")));
    EXPECT_TRUE(stampati.empty());
}

// A lot paid by another workstation between the run's read and its store: that receipt is left
// out before anything prints and named; the other takes the run's first number, so the series
// has no hole. A run started on another workstation while this one prints finds the lots taken.
TEST_F(RicevuteProduttoriProva, AltraPostazione)
{
    auto ricevute = RicevuteProduttori::prepara(a.db(), ingressiRicevute(), a.parametri());
    ASSERT_EQ(ricevute.size(), 2u);
    {
        auto altra = db::Database::open(a.db().path());
        altra->execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = 'SI' WHERE "
                                      "NMovimento = 51"));
    }
    const auto r = RicevuteProduttori::riserva(a.db(), ricevute);
    EXPECT_EQ(r.nonEmesse, QStringList{QStringLiteral("Ricevuta di 5 ROSSI P5: un suo lotto è "
                                                      "stato pagato nel frattempo da un'altra "
                                                      "postazione.")});
    EXPECT_EQ(r.riservate, std::vector<std::size_t>{1});
    EXPECT_EQ(ricevute[1].numero, 10);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT NRicevuta FROM RicevuteProduttori")), 10);
    EXPECT_EQ(collegati(), (QStringList{"51=0", "52=0", "53=0", "61=0", "71=99", "81=100"}));

    a.db().execute(QStringLiteral("DELETE FROM RicevuteProduttori"));
    a.db().execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = 'NO', "
                                  "IDRICEVUTAPRODUTTORE = 0 WHERE NMovimento IN (51, 81)"));
    std::size_t trovateAltrove = 99;
    primaDellaConferma = [&] {
        auto altra = db::Database::open(a.db().path());
        trovateAltrove =
            RicevuteProduttori::prepara(*altra, ingressiRicevute(), a.parametri()).size();
    };
    m.rispondiSi();
    EXPECT_EQ(esegui().fine, Fine::Memorizzata);
    EXPECT_TRUE(m.contiene(Salvare));
    EXPECT_EQ(trovateAltrove, 0u);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM RicevuteProduttori")), 2);
}

// The run undone takes back what it stored: a cancel the receipts not printed, a No those
// printed, each number released only while nothing of the series stands above it. A number
// another workstation issued meanwhile keeps the receipts below it in the archive, named.
TEST_F(RicevuteProduttoriProva, RitiroSenzaBuchi)
{
    struct Caso
    {
        const char *nome;
        bool altraPostazione; // another workstation stores receipt 12 while the run prints
        bool stampaFallita;   // the second print fails: the first is asked about
        Fine fine;
        qint64 rimaste; // the run's receipts left in the archive
        const char *messaggio;
    };
    const Caso casi[] = {
        {"No", false, false, Fine::NonConfermata, 0,
         "Ricevute stampate e non salvate in archivio, n. 10-11: distruggere"},
        {"No after a later number", true, false, Fine::NonConfermata, 2,
         "Ricevute rimaste in archivio, n. 10-11"},
        {"print failed, then No", false, true, Fine::NonConfermata, 0,
         "Ricevute stampate e non salvate in archivio, n. 10: distruggere"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        a.db().execute(QStringLiteral("DELETE FROM RicevuteProduttori"));
        a.db().execute(QStringLiteral("UPDATE Movimenti SET IDRICEVUTAPRODUTTORE = 0 WHERE "
                                      "NMovimento <> 71"));
        m.pulisci();
        m.risposte.clear();
        stampati.clear();
        primaDellaConferma = [&] {
            if (c.altraPostazione && stampati.size() == 1) {
                auto altra = db::Database::open(a.db().path());
                altra->execute(QStringLiteral("INSERT INTO RicevuteProduttori (ID, NRicevuta, "
                                              "Data, CodProduttore) VALUES (500, 12, ?, 9)"),
                               {QDate(2024, 11, 30)});
            }
        };
        RicevuteProduttori::Osservatore o;
        o.stampa = [&](DocumentoStampa &d, bool) {
            stampati.push_back(d);
            primaDellaConferma();
            return !(c.stampaFallita && stampati.size() == 2);
        };
        m.rispondiNo();
        const auto r = RicevuteProduttori::esegui(a.db(), ingressiRicevute(), a.parametri(), m, o);
        EXPECT_EQ(r.fine, c.fine);
        EXPECT_TRUE(m.contiene(Salvare));
        EXPECT_TRUE(m.contiene(QString::fromUtf8(c.messaggio)))
            << m.testi_mostrati().join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM RicevuteProduttori WHERE ID <> "
                                         "500")),
                  c.rimaste);
        // The lots of a receipt taken back are unpaid again; those of a receipt kept stay linked.
        EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE NMovimento IN (51, "
                                         "81) AND IDRICEVUTAPRODUTTORE <> 0")),
                  c.rimaste);
    }
}

} // namespace prova_ricevute_produttori
