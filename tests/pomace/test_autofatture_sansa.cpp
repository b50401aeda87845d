// The batch of pomace self-invoices: the input check, the presets of the withdrawal document,
// the run's messages, the print pass with its cancel, and the store of exactly what was printed
// with exactly its lots marked, also when another workstation pays a lot or takes a number.
#include "ArchivioSansa.h"
#include "support/MessaggiScriptati.h"

#include "foundation/ArgomentoRitiro.h"
#include "foundation/numbering/Progressivi.h"
#include "pomace/AutofattureSansa.h"

#include <gtest/gtest.h>

namespace prova_autofatture_sansa {

using AutofattureSansa::Campo;
using AutofattureSansa::Fine;
using CessioneSansa::Tipo;

AutofattureSansa::Ingressi ingressi()
{
    AutofattureSansa::Ingressi in;
    in.dal = QStringLiteral("01/11/2024");
    in.al = QStringLiteral("30/11/2024");
    in.dataAutofattura = QStringLiteral("30/11/2024");
    in.ultimo = QStringLiteral("1");
    in.prezzoSansa = QStringLiteral("0,038");
    in.prezzoMolenda = QStringLiteral("4,5");
    return in;
}

TEST(AutofattureSansaControllo, InOrdine)
{
    ArchivioSansa a;
    const struct
    {
        const char *nome;
        std::function<void(AutofattureSansa::Ingressi &)> cambia;
        QString messaggio;
        Campo campo;
    } casi[] = {
        {"dal fuori campagna", [](auto &in) { in.dal = "01/11/2023"; }, "Data Iniziale non valida!",
         Campo::DataDal},
        {"al non data", [](auto &in) { in.al = "31/11/2024"; }, "Data Finale non Valida!",
         Campo::DataAl},
        {"numero vuoto", [](auto &in) { in.ultimo = ""; },
         "Inserire inizio numerazione Autofatture!", Campo::Ultimo},
        {"numero decimale", [](auto &in) { in.ultimo = "2,5"; },
         "Inserire inizio numerazione Autofatture!", Campo::Ultimo},
        {"data autofattura", [](auto &in) { in.dataAutofattura = "x"; },
         "Data Autofattura non Valida!", Campo::DataAutofattura},
        {"prezzo sansa", [](auto &in) { in.prezzoSansa = "abc"; },
         "Inserire il prezzo della Sansa Ciclo Continuo!", Campo::PrezzoSansa},
        {"date invertite", [](auto &in) { in.al = "01/10/2024"; },
         "Data Iniziale Maggiore di quella Finale!", Campo::DataDal},
        // The first failure wins: an early "dal" before a wrong price.
        {"ordine", [](auto &in) { in.prezzoSansa = "abc", in.dal = "x"; },
         "Data Iniziale non valida!", Campo::DataDal},
        {"un produttore senza produttore", [](auto &in) { in.unSoloProduttore = true; },
         "Scegliere il produttore dall'elenco.", Campo::Produttore},
        {"prezzo olio", [](auto &in) { in.prezzoMolenda = "4,5x"; },
         "Il prezzo dell'olio non è un numero: correggerlo o lasciarlo vuoto.",
         Campo::PrezzoMolenda},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        auto in = ingressi();
        c.cambia(in);
        const auto e = AutofattureSansa::controllo(in, a.parametri());
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.messaggio, c.messaggio);
        EXPECT_EQ(e.campo, c.campo);
    }
    auto in = ingressi();
    in.prezzoMolenda.clear(); // no oil price: no oil row, not an error
    EXPECT_TRUE(AutofattureSansa::controllo(in, a.parametri()).ok);
}

// The withdrawal document's argument, as the self-invoices and every other window it opens
// read it: the day and the one producer, or nothing at all for a malformed text.
TEST(AutofattureSansaControllo, ArgomentoDelDocumentoDiRitiro)
{
    const auto preset = ArgomentoRitiro::leggi(QStringLiteral("DDT|40000|12/11/2024"));
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->data, QStringLiteral("12/11/2024"));
    EXPECT_EQ(preset->produttore, 40000);
    EXPECT_EQ(
        ArgomentoRitiro::leggi(ArgomentoRitiro::componi(QStringLiteral("7"), QDate(2024, 11, 4)))
            ->produttore,
        7);
    for (const char *t : {"", "DDT|x|12/11/2024", "DDT|4|32/11/2024", "ALTRO|4|12/11/2024", "DDT|4",
                          "DDT|4|12/11/2024|5"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(ArgomentoRitiro::leggi(QString::fromLatin1(t)));
    }
}

// Producers 1 and 4 self-invoice with a VAT number, 3 self-invoices without one (receipt form),
// 2 issues his own invoice, 5 neither; each has one unpaid lot on 20/11/2024, lot 60 of
// producer 1 is paid by a producers' receipt and lot 70 of producer 1 was already marked.
class AutofattureSansaProva : public ::testing::Test
{
protected:
    AutofattureSansaProva()
    {
        a.db().execute(QStringLiteral("DELETE FROM DocCessioneSansa"));
        a.imposta(QStringLiteral("Iva sansa ridotta"), QStringLiteral("4"));
        a.imposta(QStringLiteral("Iva sansa normale"), QStringLiteral("22"));
        a.imposta(QStringLiteral("IVA Olio"), QStringLiteral("10"));
        a.imposta(QStringLiteral("RicevutaAutofattura"), 1);
        produttore(1, "SI", "01111111111");
        produttore(2, "NO", "02222222222");
        produttore(3, "SI", "");
        produttore(4, "SI", "04444444444");
        produttore(5, "", "");
        for (qint64 p = 1; p <= 5; ++p)
            lotto(p * 10, p);
        lotto(60, 1);
        a.db().execute(QStringLiteral("UPDATE Movimenti SET IDRICEVUTAPRODUTTORE = 3 WHERE "
                                      "NMovimento = 60"));
        lotto(70, 1);
        a.db().execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = 'SI' WHERE "
                                      "NMovimento = 70"));
    }
    void produttore(qint64 codice, const char *autofattura, const char *piva)
    {
        a.produttore(codice, QStringLiteral("ROSSI"), QStringLiteral("P%1").arg(codice));
        a.db().execute(QStringLiteral("UPDATE Produttori SET Autofattura = ?, PIVA = ? WHERE "
                                      "Codice = ?"),
                       {QString::fromLatin1(autofattura), QString::fromLatin1(piva), codice});
    }
    void lotto(qint64 n, qint64 produttore)
    {
        a.lotto(n, 1000, QDate(2024, 11, 20), produttore);
        a.db().execute(QStringLiteral("UPDATE Movimenti SET \"Sansa Ritirata\" = 'NO', Pagamento "
                                      "= 'NATURA', Molenda = 12.5, \"Kg Olive\" = 1000, \"Kg "
                                      "Olio\" = 160, FATTURACESSIONESANSA = 'NO' WHERE "
                                      "NMovimento = ?"),
                       {n});
    }
    AutofattureSansa::Risultato esegui(const AutofattureSansa::Ingressi &in = ingressi())
    {
        AutofattureSansa::Osservatore o;
        o.annullaRichiesto = [this] {
            return annullaAl == int(stampati.size()) + 1;
        };
        o.stampa = [this](DocumentoStampa &d, Tipo t, bool) {
            stampati.push_back(d);
            tipi.push_back(t);
            return true;
        };
        return AutofattureSansa::esegui(a.db(), in, a.parametri(), m, o);
    }
    QStringList segni()
    {
        QStringList s;
        db::Statement st = a.db().query(QStringLiteral(
            "SELECT NMovimento || '=' || FATTURACESSIONESANSA FROM Movimenti ORDER BY NMovimento"));
        while (st.next())
            s << st.value(0).toString();
        return s;
    }
    QStringList documenti()
    {
        QStringList s;
        db::Statement st = a.db().query(QStringLiteral(
            "SELECT ProduttoreID || ' ' || TIPODOC || ' ' || NDOC FROM DocCessioneSansa ORDER BY "
            "ProduttoreID"));
        while (st.next())
            s << st.value(0).toString();
        return s;
    }

    ArchivioSansa a;
    MessaggiScriptati m;
    std::vector<DocumentoStampa> stampati;
    std::vector<Tipo> tipi;
    int annullaAl = 0;
};

const QString Definitiva =
    QStringLiteral("La stampa delle autofatture cessione sansa è definitiva ?");

// A producer code the registry does not hold, between others, gives no document; each
// document after it is still addressed to its own producer, with his own lots.
TEST_F(AutofattureSansaProva, CodiceSenzaProduttoreNonSpostaIDestinatari)
{
    a.db().execute(QStringLiteral("DELETE FROM Produttori WHERE Codice IN (2, 3)"));
    const AutofattureSansa::Preparazione p =
        AutofattureSansa::prepara(a.db(), ingressi(), a.parametri());
    EXPECT_EQ(p.gruppi, 5);
    std::vector<qint64> codici;
    for (std::size_t i = 0; i < p.documenti.size(); ++i) {
        const AutofattureSansa::Pronto &d = p.documenti[i];
        const FatturaMolitura::Produttore &produttore = p.produttore(i);
        EXPECT_EQ(produttore.codice, d.documento.produttore);
        EXPECT_EQ(produttore.piva,
                  QStringLiteral("0") + QString(10, QChar(char16_t(u'0' + produttore.codice))));
        EXPECT_EQ(d.lotti.front(), produttore.codice * 10);
        codici.push_back(d.documento.produttore);
    }
    EXPECT_EQ(codici, (std::vector<qint64>{1, 4}));
}

// Yes stores what was printed and marks exactly those lots; the receipt between two
// self-invoices takes no number; lots paid by a receipt or already marked are left alone.
TEST_F(AutofattureSansaProva, SiMemorizzaQuantoStampato)
{
    m.rispondiSi();
    const auto r = esegui();
    EXPECT_EQ(r.fine, Fine::Memorizzata);
    EXPECT_TRUE(m.contiene(Definitiva));
    ASSERT_EQ(stampati.size(), 4u);
    EXPECT_EQ(tipi, (std::vector<Tipo>{Tipo::Autofattura, Tipo::Fattura, Tipo::Ricevuta,
                                       Tipo::Autofattura}));
    EXPECT_EQ(stampati[0].NDOC, QStringLiteral("1"));
    EXPECT_TRUE(stampati[1].NDOC.isEmpty());
    EXPECT_TRUE(stampati[2].NDOC.isEmpty());
    EXPECT_EQ(stampati[3].NDOC, QStringLiteral("2"));
    EXPECT_EQ(stampati[2].Aliquota[1], QStringLiteral("22")); // the receipt: normal rate
    EXPECT_EQ(stampati[0].Aliquota[1], QStringLiteral("4"));
    EXPECT_EQ(stampati[0].DESCRIZIONE[6], QStringLiteral("OLIVE MOLITE: 1000 KG "));
    EXPECT_EQ(stampati[0].DESCRIZIONE[7], QStringLiteral("OLIO OTTENUTO: 160 KG (16%)"));
    EXPECT_EQ(documenti(),
              (QStringList{"1 AUTOFATTURA 1", "2 FATTURA 0", "3 RICEVUTA 0", "4 AUTOFATTURA 2"}));
    EXPECT_EQ(segni(),
              (QStringList{"10=SI", "20=SI", "30=SI", "40=SI", "50=NO", "60=NO", "70=SI"}));
    // Totals as printed: 1000 kg at 0,038 and 12,5 kg at 4,5 make 94,25 before VAT.
    EXPECT_DOUBLE_EQ(a.valore(QStringLiteral("SELECT TotImponibile FROM DocCessioneSansa WHERE "
                                             "ProduttoreID = 1"))
                         .toDouble(),
                     94.25);
}

// No at the final question stores nothing; the next run proposes the same first number.
TEST_F(AutofattureSansaProva, NoNonMemorizzaNulla)
{
    m.rispondiNo();
    EXPECT_EQ(esegui().fine, Fine::NonConfermata);
    EXPECT_TRUE(m.contiene(Definitiva));
    EXPECT_TRUE(m.contiene(QStringLiteral("Autofatture stampate e non salvate in archivio, n. "
                                          "1-2: distruggere le copie stampate")));
    EXPECT_TRUE(documenti().isEmpty());
    EXPECT_EQ(segni().filter(QStringLiteral("=SI")), QStringList{"70=SI"});
    EXPECT_EQ(AutofattureSansa::primoNumero(a.db()), QStringLiteral("1"));
}

// "Annulla" during the print: Yes takes back the documents not printed and asks about the one
// printed (No takes it back too, naming the paper to destroy); No goes on.
TEST_F(AutofattureSansaProva, Annulla)
{
    const QString domanda = QStringLiteral("Annullare l'operazione di stampa delle autofatture?");
    annullaAl = 2;
    m.rispondiSi();
    m.rispondiNo();
    EXPECT_EQ(esegui().fine, Fine::NonConfermata);
    EXPECT_TRUE(m.contiene(domanda));
    EXPECT_TRUE(m.contiene(Definitiva));
    EXPECT_TRUE(m.contiene(QStringLiteral("Autofatture stampate e non salvate in archivio, n. 1: "
                                          "distruggere le copie stampate")));
    EXPECT_EQ(stampati.size(), 1u);
    EXPECT_TRUE(documenti().isEmpty());
    EXPECT_EQ(segni().filter(QStringLiteral("=SI")), QStringList{"70=SI"});

    stampati.clear();
    m.rispondiNo();
    m.rispondiSi();
    EXPECT_EQ(esegui().fine, Fine::Memorizzata);
    EXPECT_TRUE(m.contiene(domanda));
    EXPECT_TRUE(m.contiene(Definitiva));
    EXPECT_EQ(documenti().size(), 4);
}

TEST_F(AutofattureSansaProva, NienteDaEmettere)
{
    auto in = ingressi();
    in.dal = in.al = QStringLiteral("01/12/2024");
    EXPECT_EQ(esegui(in).fine, Fine::NienteDaEmettere);
    EXPECT_TRUE(m.contiene(QStringLiteral("Nessuna Autofattura da emettere alla data indicata!")));

    in = ingressi();
    in.stampaAutofatture = QStringLiteral("no");
    in.stampaFattureTerzi = QStringLiteral("NO");
    EXPECT_EQ(esegui(in).fine, Fine::NessunaStampata);
    EXPECT_TRUE(m.contiene(QStringLiteral("Nessuna Autofattura/fattura da stampare")));
    EXPECT_TRUE(stampati.empty());
}

// After the run read the lots and before it stores them, another workstation pays a lot of
// producer 1 and takes number 1: producer 1's self-invoice is left out before printing and
// named, producer 4's is numbered 2; while A prints, a run of B finds no lot left to pay.
TEST_F(AutofattureSansaProva, AltraPostazionePrimaDellaRiserva)
{
    auto altra = db::Database::open(a.db().path());
    AutofattureSansa::Preparazione prep =
        AutofattureSansa::prepara(a.db(), ingressi(), a.parametri());
    ASSERT_EQ(prep.documenti.size(), 4u);
    altra->execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = 'SI' WHERE "
                                  "NMovimento = 10"));
    Progressivi::memorizza(
        *altra, CessioneSansa::serie(*altra), {QDate(2024, 11, 30), 1, true, false}, [&](qint32 n) {
            altra->execute(QStringLiteral("INSERT INTO DocCessioneSansa (NDOC, TIPODOC, "
                                          "DATADOC, ProduttoreID) VALUES (?, "
                                          "'AUTOFATTURA', ?, 9)"),
                           {n, QDate(2024, 11, 30)});
        });
    const auto r = AutofattureSansa::riserva(a.db(), prep);
    EXPECT_EQ(r.nonEmessi,
              (QStringList{QStringLiteral("Autofattura di 1 ROSSI P1: un suo lotto è stato pagato "
                                          "nel frattempo da un'altra postazione.")}));
    EXPECT_EQ(r.spostati, QStringLiteral("Il numero 1 è stato assegnato nel frattempo da un'altra "
                                         "postazione: le autofatture sono numerate 2."));
    EXPECT_EQ(r.riservati, (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(prep.documenti[3].documento.numero, 2);
    EXPECT_EQ(documenti(),
              (QStringList{"2 FATTURA 0", "3 RICEVUTA 0", "4 AUTOFATTURA 2", "9 AUTOFATTURA 1"}));
    EXPECT_EQ(segni(),
              (QStringList{"10=SI", "20=SI", "30=SI", "40=SI", "50=NO", "60=NO", "70=SI"}));

    MessaggiScriptati mB;
    AutofattureSansa::Osservatore oB;
    oB.stampa = [](DocumentoStampa &, Tipo, bool) {
        return true;
    };
    // Only the lots of producers who get no document are left: nothing to print.
    EXPECT_EQ(AutofattureSansa::esegui(*altra, ingressi(), a.parametri(), mB, oB).fine,
              Fine::NessunaStampata);
    EXPECT_TRUE(mB.contiene(QStringLiteral("Nessuna Autofattura/fattura da stampare")));
}

// A document date before the series' last self-invoice, or a first number already used, is
// refused before anything prints.
TEST_F(AutofattureSansaProva, NumerazioneControllataPrimaDiStampare)
{
    a.db().execute(QStringLiteral("INSERT INTO DocCessioneSansa (NDOC, TIPODOC, DATADOC) VALUES "
                                  "(1, 'AUTOFATTURA', ?)"),
                   {QDate(2024, 11, 25)});
    auto in = ingressi();
    in.dataAutofattura = QStringLiteral("24/11/2024");
    in.ultimo = QStringLiteral("2");
    auto r = esegui(in);
    EXPECT_EQ(r.fine, Fine::Rifiutata);
    EXPECT_EQ(r.campo, Campo::DataAutofattura);
    EXPECT_TRUE(m.contiene(QStringLiteral("non può essere anteriore al 25/11/2024")));

    in = ingressi();
    r = esegui(in);
    EXPECT_EQ(r.campo, Campo::Ultimo);
    EXPECT_TRUE(m.contiene(QStringLiteral("Il numero 1 è già usato")));
    EXPECT_TRUE(stampati.empty());
}

// A single-producer run asks the producer's invoice number: not a number is asked again, empty
// stores 0, a number is printed and stored.
TEST_F(AutofattureSansaProva, NumeroFatturaDelProduttore)
{
    const struct
    {
        const char *nome;
        std::vector<std::optional<QString>> testi;
        int ndoc;
    } casi[] = {
        {"numero", {QStringLiteral("15")}, 15},
        {"vuoto", {QString()}, 0},
        {"esc", {std::nullopt}, 0},
        {"non numero poi numero",
         {QStringLiteral("15a"), QStringLiteral("-1"), QStringLiteral("7")},
         7},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        a.db().execute(QStringLiteral("DELETE FROM DocCessioneSansa"));
        a.db().execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = 'NO' WHERE "
                                      "NMovimento = 20"));
        stampati.clear();
        for (const auto &t : c.testi)
            m.digita(t);
        m.rispondiSi();
        auto in = ingressi();
        in.unSoloProduttore = true;
        in.produttore = 2;
        EXPECT_EQ(esegui(in).fine, Fine::Memorizzata);
        ASSERT_EQ(stampati.size(), 1u);
        EXPECT_EQ(stampati[0].NDOC, c.ndoc ? QString::number(c.ndoc) : QString());
        EXPECT_EQ(documenti(), QStringList{QStringLiteral("2 FATTURA %1").arg(c.ndoc)});
        m.pulisci();
    }
}

} // namespace prova_autofatture_sansa
