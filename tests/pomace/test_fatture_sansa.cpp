// The cumulative pomace sale invoices: check, groups and breaks, row limit, prices, totals as
// printed, the print pass, the final question and the storing of exactly what was printed.
#include "ArchivioSansa.h"
#include "support/MessaggiScriptati.h"

#include "foundation/numbering/Progressivi.h"
#include "pomace/FattureSansa.h"

#include <optional>
#include <gtest/gtest.h>

using FattureSansa::Campo;
using FattureSansa::Fine;

namespace {

FattureSansa::Ingressi ingressi()
{
    FattureSansa::Ingressi in;
    in.dal = QStringLiteral("01/11/2024");
    in.al = QStringLiteral("30/11/2024");
    in.sansificio = FattureSansa::tuttiISansifici();
    in.dataFattura = QStringLiteral("30/11/2024");
    in.ultimo = QStringLiteral("1");
    in.prezzoSansa = QStringLiteral("0,02");
    in.prezzoNocciolino = QStringLiteral("0,05");
    return in;
}

// Plant 4 and customer 4 share their code; customer 5 has no registry row.
class FattureSansaProva : public ::testing::Test
{
protected:
    FattureSansaProva()
    {
        a.imposta(QStringLiteral("Iva sansa normale"), QStringLiteral("10"));
        a.imposta(QStringLiteral("Serie_FATTURESCARICOSANSA"), QStringLiteral("FS"));
        a.db().execute(QStringLiteral("DELETE FROM FatturaScaricoSansa"));
        a.sansificio(4, QStringLiteral("OLEARIA SUD"));
        a.sansificio(6, QStringLiteral("SANSIFICIO NORD"));
        a.cliente(4, QStringLiteral("AZIENDA CAMPI"));
        osservatore.stampa = [this](DocumentoStampa &d) {
            stampate << d.NDOC + QLatin1Char(':') + d.Destinatario_Riga1;
            if (dopoStampa)
                dopoStampa();
            return true;
        };
    }
    // A document with its description and unit price.
    qint64 ddt(const QString &causale, qint64 numero, qint64 destinatario, double quantita,
               const QVariant &accertata = {}, const QString &descrizione = QStringLiteral("SANSA"),
               double prezzo = 0, const QDate &data = QDate(2024, 11, 10))
    {
        a.documento(causale, numero, data, quantita, accertata, 7, destinatario);
        const qint64 rowid = a.db().lastInsertRowId();
        a.db().execute(QStringLiteral("UPDATE DDTScaricoSansa SET Descrizione = ?, "
                                      "PrezzoUnitario = ? WHERE rowid = ?"),
                       {descrizione, prezzo, rowid});
        return rowid;
    }
    FattureSansa::Preparazione prepara(const FattureSansa::Ingressi &in = ingressi())
    {
        return FattureSansa::prepara(a.db(), FattureSansa::richiesta(in, a.parametri()));
    }
    FattureSansa::Risultato esegui(const FattureSansa::Ingressi &in = ingressi())
    {
        return FattureSansa::esegui(a.db(), in, a.parametri(), m, osservatore);
    }
    qint64 fatturati()
    {
        return a.conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE Fatturato <> 0"));
    }
    qint64 fatture() { return a.conta(QStringLiteral("SELECT COUNT(*) FROM FatturaScaricoSansa")); }

    ArchivioSansa a;
    MessaggiScriptati m;
    FattureSansa::Osservatore osservatore;
    QStringList stampate;
    std::function<void()> dopoStampa;
};

// The first wrong input wins, in the window's order.
TEST_F(FattureSansaProva, ControlloNellOrdine)
{
    struct Caso
    {
        const char *nome;
        std::function<void(FattureSansa::Ingressi &)> cambia;
        QString messaggio;
        Campo campo;
    };
    const Caso casi[] = {
        {"valido", [](auto &) {}, QString(), Campo::Nessuno},
        {"dal fuori campagna", [](auto &in) { in.dal = QStringLiteral("01/11/2023"); },
         QStringLiteral("Data Iniziale non valida!"), Campo::DataDal},
        {"al non data", [](auto &in) { in.al = QStringLiteral("31/11/2024"); },
         QStringLiteral("Data Finale non Valida!"), Campo::DataAl},
        {"date invertite", [](auto &in) { in.al = QStringLiteral("01/10/2024"); },
         QStringLiteral("Data Iniziale Maggiore di quella Finale!"), Campo::DataDal},
        {"data fattura", [](auto &in) { in.dataFattura.clear(); },
         QStringLiteral("Data Fattura non Valida!"), Campo::DataFattura},
        {"numero testo", [](auto &in) { in.ultimo = QStringLiteral("a"); },
         QStringLiteral("Inserire inizio Numerazione fatturazione!"), Campo::Ultimo},
        {"numero zero", [](auto &in) { in.ultimo = QStringLiteral("0"); },
         QStringLiteral("Inserire inizio Numerazione fatturazione!"), Campo::Ultimo},
        {"numero decimale", [](auto &in) { in.ultimo = QStringLiteral("1,5"); },
         QStringLiteral("Inserire inizio Numerazione fatturazione!"), Campo::Ultimo},
        {"prezzo sansa vuoto anche con i prezzi dei DDT",
         [](auto &in) {
             in.prezzoSansa.clear();
             in.usaPrezzoDDT = true;
         },
         QStringLiteral("Inserire Prezzo Unitario Sansa Continuo!"), Campo::PrezzoSansa},
        {"nocciolino non controllato", [](auto &in) { in.prezzoNocciolino = QStringLiteral("x"); },
         QString(), Campo::Nessuno},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        FattureSansa::Ingressi in = ingressi();
        c.cambia(in);
        const auto e = FattureSansa::Controllo(in, a.parametri());
        EXPECT_EQ(e.ok, c.messaggio.isEmpty());
        EXPECT_EQ(e.messaggio, c.messaggio);
        EXPECT_EQ(e.campo, c.campo);
    }
}

// One invoice per addressee, reason and description (trimmed, capitals), one row per unit
// price; the plant filter takes the plant's CS documents only; a customer with the plant's code
// is addressed from the customers.
TEST_F(FattureSansaProva, GruppiEInterruzioni)
{
    ddt(QStringLiteral("CS"), 1, 4, 100, 98);
    ddt(QStringLiteral("CE"), 2, 4, 50);
    ddt(QStringLiteral("CS"), 3, 4, 30, {}, QStringLiteral("NOCCIOLINO DI SANSA"));
    ddt(QStringLiteral("CS"), 4, 4, 20, {}, QStringLiteral(" sansa "));
    ddt(QStringLiteral("CS"), 5, 4, 10, {}, QStringLiteral("SANSA"), 0.03);
    ddt(QStringLiteral("CS"), 6, 6, 40);
    ddt(QStringLiteral("AU"), 7, 4, 5);
    // Out of the period, and already invoiced.
    ddt(QStringLiteral("CS"), 8, 4, 60, {}, QStringLiteral("SANSA"), 0, QDate(2024, 12, 1));
    a.db().execute(QStringLiteral("UPDATE DDTScaricoSansa SET Fatturato = 1 WHERE NDDT = 6"));
    ddt(QStringLiteral("CS"), 9, 6, 40);

    struct Caso
    {
        const char *nome;
        QString causale, sansificio;
        QStringList fatture; // "<number> <reason> <addressee line> <description> <rows>"
    };
    const Caso casi[] = {
        {"tutte",
         QStringLiteral("TUTTE"),
         FattureSansa::tuttiISansifici(),
         {QStringLiteral("1 AU 4 AZIENDA CAMPI SANSA 1"),
          QStringLiteral("2 CE 4 AZIENDA CAMPI SANSA 1"),
          QStringLiteral("3 CS 4 OLEARIA SUD NOCCIOLINO DI SANSA 1"),
          QStringLiteral("4 CS 4 OLEARIA SUD SANSA 2"),
          QStringLiteral("5 CS 6 SANSIFICIO NORD SANSA 1")}},
        {"un sansificio con tutte",
         QStringLiteral("TUTTE"),
         QStringLiteral("4 OLEARIA SUD"),
         {QStringLiteral("1 CS 4 OLEARIA SUD NOCCIOLINO DI SANSA 1"),
          QStringLiteral("2 CS 4 OLEARIA SUD SANSA 2")}},
        {"un sansificio con CE", QStringLiteral("CE"), QStringLiteral("4 OLEARIA SUD"), {}},
        {"solo CE",
         QStringLiteral("CE"),
         FattureSansa::tuttiISansifici(),
         {QStringLiteral("1 CE 4 AZIENDA CAMPI SANSA 1")}},
        {"testo nel filtro", QStringLiteral("CS' OR '1'='1"), FattureSansa::tuttiISansifici(), {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        FattureSansa::Ingressi in = ingressi();
        in.causale = c.causale;
        in.sansificio = c.sansificio;
        const FattureSansa::Preparazione p = prepara(in);
        QStringList fatture;
        for (std::size_t i = 0; i < p.fatture.size(); ++i) {
            const auto &f = p.fatture[i];
            fatture << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(f.numero)
                           .arg(f.causale, p.documento(i).Destinatario_Riga1, f.descrizione)
                           .arg(f.righe.size());
        }
        EXPECT_EQ(fatture, c.fatture);
    }
}

// Quantities (the verified weight, else the documents' quantity), prices (the boxes by
// description, the documents' own, rounded to 3 decimals), the warning of another description,
// the rows as printed with series and rate.
TEST_F(FattureSansaProva, RighePrezziEQuantita)
{
    ddt(QStringLiteral("CS"), 1, 4, 100, 0);
    ddt(QStringLiteral("CS"), 2, 4, 50, 0);
    ddt(QStringLiteral("CS"), 3, 6, 30, 29.5, QStringLiteral("NOCCIOLINO DI SANSA"), 0.0456);
    ddt(QStringLiteral("CE"), 4, 4, 10, {}, QStringLiteral("SANSA VERGINE"), 0.03);

    FattureSansa::Preparazione p = prepara();
    ASSERT_EQ(p.fatture.size(), 3u);
    EXPECT_EQ(p.avvisi, QStringList{QStringLiteral("Attenzione il campo descrizione nei ddt deve "
                                                   "essere SANSA o NOCCIOLINO DI SANSA. Uso "
                                                   "prezzo SANSA")});
    const DocumentoStampa ce = p.documento(0);
    EXPECT_EQ(ce.DESCRIZIONE[1], QStringLiteral("SANSA VERGINE"));
    EXPECT_EQ(ce.PrezzoU[1], QStringLiteral("0,02"));
    const DocumentoStampa sansa = p.documento(1);
    EXPECT_EQ(sansa.NDOC, QStringLiteral("2"));
    EXPECT_EQ(sansa.SERIEDOC, QStringLiteral("/FS"));
    EXPECT_EQ(sansa.DataDoc, QStringLiteral("30/11/2024"));
    EXPECT_EQ(sansa.Quantita[1], QStringLiteral("150"));
    EXPECT_EQ(sansa.PrezzoU[1], QStringLiteral("0,02"));
    EXPECT_EQ(sansa.Aliquota[1], QStringLiteral("10"));
    EXPECT_EQ(p.documento(2).Quantita[1], QStringLiteral("29,5"));
    EXPECT_EQ(p.documento(2).PrezzoU[1], QStringLiteral("0,05"));

    FattureSansa::Ingressi in = ingressi();
    in.usaPrezzoDDT = true;
    p = prepara(in);
    EXPECT_TRUE(p.avvisi.isEmpty());
    EXPECT_EQ(p.documento(0).PrezzoU[1], QStringLiteral("0,03"));
    EXPECT_EQ(p.documento(1).PrezzoU[1], QStringLiteral("0"));
    EXPECT_EQ(p.documento(2).PrezzoU[1], QStringLiteral("0,046"));
}

// An invoice holds the 12 rows it prints: a 13th price is left off with the message and its
// document is not part of the invoice; with the document list, the references fill the rows
// left and each one past them is announced.
TEST_F(FattureSansaProva, LimiteDiDodiciRighe)
{
    for (int k = 1; k <= 13; ++k)
        ddt(QStringLiteral("CS"), k, 4, 10, {}, QStringLiteral("SANSA"), 0.01 * k);
    const QString limite = QStringLiteral("Limite di 12 righe per documento raggiunto. Le righe "
                                          "aggiuntive non verranno riportate");
    FattureSansa::Preparazione p = prepara();
    ASSERT_EQ(p.fatture.size(), 1u);
    EXPECT_EQ(p.fatture[0].righe.size(), 12u);
    EXPECT_EQ(p.fatture[0].ddt.size(), 12u);
    EXPECT_EQ(p.avvisi, QStringList{limite});

    a.db().execute(QStringLiteral("DELETE FROM DDTScaricoSansa WHERE NDDT > 10"));
    FattureSansa::Ingressi in = ingressi();
    in.elencoDDT = true;
    p = prepara(in);
    ASSERT_EQ(p.fatture.size(), 1u);
    const DocumentoStampa d = p.documento(0);
    EXPECT_EQ(d.DESCRIZIONE[11], QStringLiteral("Rif. DDT N. 1 DEL 10/11/2024"));
    EXPECT_EQ(d.DESCRIZIONE[12], QStringLiteral("Rif. DDT N. 2 DEL 10/11/2024"));
    EXPECT_TRUE(d.Quantita[12].isEmpty());
    EXPECT_EQ(p.avvisi, QStringList(8, limite));
}

// Yes stores exactly the printed invoices with the printed totals and marks exactly their
// documents: not the one left off by the row limit, nor one added while printing.
TEST_F(FattureSansaProva, SiMemorizzaQuantoStampato)
{
    for (int k = 1; k <= 13; ++k)
        ddt(QStringLiteral("CS"), k, 4, 1, {}, QStringLiteral("SANSA"), 0.125 + k);
    ddt(QStringLiteral("CE"), 20, 4, 1);
    dopoStampa = [&] {
        if (stampate.size() == 1)
            ddt(QStringLiteral("CE"), 21, 4, 500);
    };
    FattureSansa::Ingressi in = ingressi();
    in.prezzoSansa = QStringLiteral("0,125");
    m.rispondiSi();
    const auto r = esegui(in);
    ASSERT_EQ(r.fine, Fine::Memorizzata);
    EXPECT_TRUE(m.contiene(QStringLiteral("Limite di 12 righe")));
    EXPECT_TRUE(m.contiene(QStringLiteral("salvare i documenti in archivio?")));
    EXPECT_EQ(stampate, (QStringList{QStringLiteral("1:4 AZIENDA CAMPI"),
                                     QStringLiteral("2:4 OLEARIA SUD")}));
    EXPECT_EQ(r.esito.memorizzate, (std::vector<qint32>{1, 2}));
    EXPECT_EQ(fatturati(), 13);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE Fatturato = 0 "
                                     "AND NDDT IN (13, 21)")),
              2);
    // 1 kg at 0,125 prints 0,12 (half to even), 10% VAT 0,01, total 0,13: so it is stored.
    db::Statement st = a.db().query(
        QStringLiteral("SELECT CausaleScarico, IdSansificio, Quantita, Descrizione, PrezzoU, IVA, "
                       "TotImponibile, TotIVA, TotDoc, Flag_Export FROM FatturaScaricoSansa "
                       "WHERE NFattura = 1"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("CE"));
    EXPECT_EQ(st.value(1).toLongLong(), 4);
    EXPECT_EQ(st.value(2).toDouble(), 1);
    EXPECT_EQ(st.value(3).toString(), QStringLiteral("SANSA"));
    EXPECT_DOUBLE_EQ(st.value(4).toDouble(), 0.125);
    EXPECT_EQ(st.value(5).toString(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(st.value(6).toDouble(), 0.12);
    EXPECT_DOUBLE_EQ(st.value(7).toDouble(), 0.01);
    EXPECT_DOUBLE_EQ(st.value(8).toDouble(), 0.13);
    EXPECT_EQ(st.value(9).toLongLong(), 0);
    // Twelve rows, each at the window's price, the 13th empty.
    EXPECT_EQ(a.valore(QStringLiteral("SELECT Quantita12 * 1000 + PREZZOU12 FROM "
                                      "FatturaScaricoSansa WHERE NFattura = 2"))
                  .toDouble(),
              1000.125);
    EXPECT_TRUE(a.valore(QStringLiteral("SELECT Quantita13 FROM FatturaScaricoSansa WHERE "
                                        "NFattura = 2"))
                    .isNull());
    EXPECT_EQ(FattureSansa::proponiNumero(a.db()), 3);
}

// No at the final question, or a cancel answered Yes, stores and marks nothing, and the next
// run proposes and prints the same numbers; a cancel answered No goes on.
TEST_F(FattureSansaProva, NoEAnnulla)
{
    ddt(QStringLiteral("CS"), 1, 4, 10);
    ddt(QStringLiteral("CE"), 2, 4, 10);
    m.rispondiNo();
    EXPECT_EQ(esegui().fine, Fine::NonConfermata);
    EXPECT_EQ(fatture(), 0);
    EXPECT_EQ(fatturati(), 0);
    EXPECT_EQ(FattureSansa::proponiNumero(a.db()), 1);

    bool richiesto = true;
    osservatore.annullaRichiesto = [&] {
        return richiesto;
    };
    osservatore.ritiraAnnulla = [&] {
        richiesto = false;
    };
    m.rispondiNo(); // go on
    m.rispondiNo(); // the final question
    EXPECT_EQ(esegui().fine, Fine::NonConfermata);
    EXPECT_TRUE(m.contiene(QStringLiteral("Annullare l'operazione di stampa?")));

    // A cancel after the first invoice printed: the second is taken back unprinted, the first
    // is asked about; No takes it back too and names the paper to destroy.
    richiesto = true;
    osservatore.annullaRichiesto = [&] {
        return stampate.size() == 5 && richiesto;
    };
    m.rispondiSi();
    m.rispondiNo();
    EXPECT_EQ(esegui().fine, Fine::NonConfermata);
    EXPECT_EQ(stampate,
              (QStringList{QStringLiteral("1:4 AZIENDA CAMPI"), QStringLiteral("2:4 OLEARIA SUD"),
                           QStringLiteral("1:4 AZIENDA CAMPI"), QStringLiteral("2:4 OLEARIA SUD"),
                           QStringLiteral("1:4 AZIENDA CAMPI")}));
    EXPECT_TRUE(m.contiene(QStringLiteral("Fatture stampate e non salvate in archivio, n. 1: "
                                          "distruggere le copie stampate")));
    m.pulisci();
    EXPECT_EQ(fatture(), 0);
    EXPECT_EQ(fatturati(), 0);
    EXPECT_EQ(FattureSansa::proponiNumero(a.db()), 1);
}

// Two workstations prepared a run; before A stores its own, B invoices document 1, changes
// document 3 and stores invoice 1. A leaves out the invoices of those documents before printing
// them, names them, and numbers the one left 2; a run B starts while A prints finds nothing.
TEST_F(FattureSansaProva, SecondaPostazionePrimaEDuranteLaStampa)
{
    ddt(QStringLiteral("CS"), 1, 4, 10);
    ddt(QStringLiteral("CE"), 2, 4, 10);
    ddt(QStringLiteral("CS"), 3, 6, 10);
    auto altra = db::Database::open(a.archivioCampagna());
    FattureSansa::Preparazione corsaA = prepara();
    ASSERT_EQ(corsaA.fatture.size(), 3u);
    altra->execute(QStringLiteral("UPDATE DDTScaricoSansa SET Fatturato = 1 WHERE NDDT = 1"));
    altra->execute(QStringLiteral("UPDATE DDTScaricoSansa SET Quantita = 11 WHERE NDDT = 3"));
    Progressivi::memorizza(*altra, FattureSansa::serie(*altra),
                           {QDate(2024, 11, 30), 1, true, false}, [&](qint32 n) {
                               altra->execute(QStringLiteral("INSERT INTO FatturaScaricoSansa "
                                                             "(NFattura, Data) VALUES (?, ?)"),
                                              {n, QDate(2024, 11, 30)});
                           });
    const FattureSansa::Esito e = FattureSansa::riserva(a.db(), corsaA);
    EXPECT_EQ(e.memorizzate, std::vector<qint32>{2});
    ASSERT_EQ(e.riservate.size(), 1u);
    EXPECT_EQ(corsaA.documento(e.riservate[0]).NDOC, QStringLiteral("2"));
    EXPECT_TRUE(e.rapporto.startsWith(QStringLiteral("Fatture non emesse")));
    EXPECT_TRUE(e.rapporto.contains(QStringLiteral("il DDT n. 1 del 10/11/2024 è stato "
                                                   "fatturato nel frattempo")));
    EXPECT_TRUE(e.rapporto.contains(QStringLiteral("il DDT n. 3 del 10/11/2024 è stato "
                                                   "modificato nel frattempo")));
    EXPECT_TRUE(e.rapporto.contains(QStringLiteral("le fatture sono numerate 2.")));
    EXPECT_EQ(fatture(), 2);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE Fatturato <> 0 "
                                     "AND NDDT IN (1, 2)")),
              2);

    // The whole run on A: document 3 is its own; B, starting while A prints, finds nothing.
    MessaggiScriptati mB;
    FattureSansa::Osservatore oB;
    oB.stampa = [](DocumentoStampa &) {
        return true;
    };
    std::optional<Fine> fineB;
    dopoStampa = [&] {
        FattureSansa::Ingressi in = ingressi();
        in.ultimo = QString::number(FattureSansa::proponiNumero(*altra));
        fineB = FattureSansa::esegui(*altra, in, a.parametri(), mB, oB).fine;
    };
    FattureSansa::Ingressi in = ingressi();
    in.ultimo = QStringLiteral("3");
    m.rispondiSi();
    const auto r = esegui(in);
    ASSERT_EQ(r.fine, Fine::Memorizzata);
    EXPECT_EQ(r.esito.memorizzate, std::vector<qint32>{3});
    EXPECT_EQ(fineB, Fine::NienteDaFatturare);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM FatturaScaricoSansa WHERE NFattura "
                                     "IN (1, 2, 3)")),
              3);
    EXPECT_EQ(fatturati(), 3);
    mB.pulisci();
    m.pulisci();
}

// Refused before anything prints: nothing to invoice, an invoice date before the series' last,
// a number of the run already used.
TEST_F(FattureSansaProva, RifiutiPrimaDiStampare)
{
    EXPECT_EQ(esegui().fine, Fine::NienteDaFatturare);
    EXPECT_TRUE(m.contiene(QStringLiteral("Nessun DDT di vendita Sansa in archivio da fatturare")));

    ddt(QStringLiteral("CS"), 1, 4, 10);
    ddt(QStringLiteral("CE"), 2, 4, 10);
    Progressivi::memorizza(a.db(), FattureSansa::serie(a.db()),
                           {QDate(2024, 11, 20), 2, false, false}, [&](qint32 n) {
                               a.db().execute(QStringLiteral("INSERT INTO FatturaScaricoSansa "
                                                             "(NFattura, Data) VALUES (?, ?)"),
                                              {n, QDate(2024, 11, 20)});
                           });
    FattureSansa::Ingressi in = ingressi();
    in.dataFattura = QStringLiteral("19/11/2024");
    auto r = esegui(in);
    EXPECT_EQ(r.fine, Fine::Rifiutata);
    EXPECT_EQ(r.campo, Campo::DataFattura);
    EXPECT_TRUE(
        m.contiene(QStringLiteral("La data fattura non può essere anteriore al 20/11/2024")));
    r = esegui();
    EXPECT_EQ(r.fine, Fine::Rifiutata);
    EXPECT_EQ(r.campo, Campo::Ultimo);
    EXPECT_TRUE(m.contiene(QStringLiteral("Il numero 2 è già usato")));
    EXPECT_TRUE(stampate.isEmpty());
    EXPECT_EQ(FattureSansa::proponiNumero(a.db()), 3);
}

// A missing addressee is said and the invoice still prints with empty addressee lines.
TEST_F(FattureSansaProva, DestinatarioMancante)
{
    ddt(QStringLiteral("CE"), 1, 5, 10);
    const FattureSansa::Preparazione p = prepara();
    ASSERT_EQ(p.fatture.size(), 1u);
    EXPECT_EQ(p.avvisi, QStringList{QStringLiteral("Soggetto con codice 5 non trovato nella "
                                                   "tabella Clienti Esterni")});
    EXPECT_TRUE(p.documento(0).Destinatario_Riga1.isEmpty());
}

} // namespace
