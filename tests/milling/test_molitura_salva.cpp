// Storing a milling and the actions that store it, on an archive with a scripted tank chooser.
#include "ArchivioMolitura.h"

#include "lots/NumeriCDeposito.h"
#include "milling/AzioniMolitura.h"
#include "milling/SalvaMolitura.h"

namespace {

using Molitura::Dati;

// Adds to the archive fixture what the actions need around a save: a tank chooser that replies
// from a script and a context with a fixed date. Tests go either through AzioniMolitura, which
// asks and checks before storing, or straight to SalvaMolitura::Scrivi when only the writing
// matters.
class SalvaMoliture : public ArchivioMolitura
{
protected:
    // The registered handler outlives a single test, and the one installed below captures local
    // variables by reference. Putting an empty one back keeps a later test from calling into
    // variables that are gone.
    ~SalvaMoliture() override { SalvaMolitura::registraRestituzioneSansa({}); }

    // The working date is fixed at 15 November 2024, so no result depends on the day the tests
    // run.
    AzioniMolitura::Contesto contesto()
    {
        return {*db, parametri, messaggi, selettore, QDate(2024, 11, 15)};
    }
    // Ticks exactly the weighings whose lot is in the list and clears the others, then rewrites
    // the olive kilograms of the form from the ticked ones. Ticks and total have to change
    // together, because a milling carries both. An empty list leaves every weighing unticked and a
    // total of 0.
    void spunta(Dati &d, std::initializer_list<qint64> lotti)
    {
        // The match is on the lot number, not the weighing number, so a lot with several weighings
        // gets them all ticked.
        for (auto &p : d.pesate)
            p.spuntata = std::find(lotti.begin(), lotti.end(), p.nMovimento) != lotti.end();
        double kg = 0;
        for (const auto &p : d.pesate)
            kg += p.spuntata ? p.kgOlive : 0;
        d.kgOlive = QString::number(kg);
    }
    QString stato(qint64 n) { return campo(n, "Stato").toString(); }

    SelettoreScriptato selettore;
};

// The full path of a confirm with oil on deposit and a molenda in kind: two tank choices, then one
// write that fills quantities, tanks, receipt and state of the lot.
TEST_F(SalvaMoliture, DepositoConMolendaScriveIlLottoUnaVolta)
{
    Dati d = milling();
    d.olio = QStringLiteral("500");
    d.pagamento = QStringLiteral("NATURA");
    d.molenda = QStringLiteral("40");
    d.sansa = QStringLiteral("400");
    // One answer for each question, used in order: first the tank for the deposit oil, then the
    // one for the molenda.
    selettore.risposte = {QStringLiteral("1"), QStringLiteral("1")};
    auto c = contesto();
    const auto esito = AzioniMolitura::Conferma(c, d);
    ASSERT_TRUE(esito.salvato);
    EXPECT_TRUE(esito.chiudi);
    // The chooser is told the kilograms to place: 500 of oil less 40 of molenda is 460 for the
    // deposit, and the 40 are asked for separately.
    EXPECT_EQ(selettore.chiamate,
              (QStringList{QStringLiteral("Seleziona postura per C/deposito|460|0"),
                           QStringLiteral("Seleziona postura per molenda|40|0")}));
    EXPECT_EQ(stato(lotto1), QStringLiteral("MOLITO"));
    EXPECT_EQ(campo(lotto1, "CDEPOSITO").toDouble(), 460);
    EXPECT_EQ(campo(lotto1, "CPROPRIO").toDouble(), 40);
    EXPECT_EQ(campo(lotto1, "Kg Olio").toDouble(), 500);
    EXPECT_EQ(campo(lotto1, "IDPostura").toLongLong(), 1);
    EXPECT_EQ(campo(lotto1, "IDPosturaScarico").toLongLong(), 1);
    EXPECT_EQ(campo(lotto1, "IDPOSTURAMOLENDA").toLongLong(), 1);
    EXPECT_EQ(campo(lotto1, "NBollettaCDeposito").toInt(), 1);
    // The receipt states only the producer's share, 460, and not the 500 kilograms produced.
    EXPECT_EQ(campo(lotto1, "QuantitaBollettaCDeposito").toDouble(), 460);
    EXPECT_EQ(campo(lotto1, "ModelloF").toString(), QStringLiteral("COMPILATO"));
    EXPECT_EQ(campo(lotto1, "FATTURAMOLITURA").toString(), QStringLiteral("0"));
    EXPECT_EQ(campo(lotto1, "acquisto olio").toString(), QStringLiteral("NESSUNO"));
    EXPECT_EQ(campo(lotto1, "LINEA").toString(), QStringLiteral("A"));
    EXPECT_EQ(campo(lotto1, "Temperatura").toDouble(), 0);
    // The lot's weighing is milled; the ticks are not written; the other lots stay.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Carico WHERE Molito = 1")), 1);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Carico WHERE Molisci = 1")), 0);
    EXPECT_EQ(stato(lotto15), QStringLiteral("CARICATO"));

    // A second confirm finds the lot milled and stores nothing.
    selettore.risposte = {QStringLiteral("1"), QStringLiteral("1")};
    // Both answers were scripted again, so the refusal comes from the state of the lot and not
    // from a chooser left without a reply.
    EXPECT_FALSE(AzioniMolitura::Conferma(c, d).salvato);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Molitura già effettuata")));
}

// Oil of the mill's own olives goes whole into one tank: no deposit share, no receipt number and
// no separate molenda tank.
TEST_F(SalvaMoliture, ProprioUnaPosturaPerTuttoLOlio)
{
    const qint64 proprio = lotto(50, 1000, 0);
    Dati d = milling();
    // Lot, producer and weighings are three separate fields of the form and all have to point to
    // the new lot; leaving one as milling() set it would mix two lots in one milling.
    d.nMovimento = proprio;
    d.clienteID = 0;
    d.pagamento = QStringLiteral("X");
    d.pesate = pesate(0, proprio);
    d.destinazione = Molitura::Destinazione::Proprio;
    selettore.risposte = {QStringLiteral("1")};
    auto c = contesto();
    ASSERT_TRUE(AzioniMolitura::Conferma(c, d).salvato);
    // A single question is asked, for all 150 kilograms.
    EXPECT_EQ(selettore.chiamate,
              QStringList{QStringLiteral("Seleziona postura per c/proprio|150|0")});
    EXPECT_EQ(campo(proprio, "CDEPOSITO").toDouble(), 0);
    EXPECT_EQ(campo(proprio, "CPROPRIO").toDouble(), 150);
    EXPECT_EQ(campo(proprio, "NBollettaCDeposito").toInt(), 0);
    EXPECT_EQ(campo(proprio, "IDPOSTURAMOLENDA").toLongLong(), 0);

    // Neither the withdrawal nor the purchase: the olives are the mill's.
    EXPECT_FALSE(AzioniMolitura::Ritiro(c, d).salvato);
    EXPECT_FALSE(AzioniMolitura::Acquisto(c, d).salvato);
    // The confirm above has already milled this lot, so a refusal alone would not show its cause.
    // These two texts prove that the owner of the olives is what stops the withdrawal and the
    // purchase.
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("impossibile scaricare l'olio")));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("impossibile acquistare l'olio")));
}

// One way for a confirm to stop at the tank choice: the scripted answers that lead there and the
// text the operator then sees. The name becomes the end of the test name, so it has to be unique
// and made of letters, digits or underscores.
struct CasoAnnullo
{
    const char *nome;
    QStringList risposte;
    const char *messaggio; // empty: none
};

// The base is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second fixture base.
class AnnulloCasi : public SalvaMoliture, public ::testing::WithParamInterface<CasoAnnullo>
{
};

TEST_P(AnnulloCasi, NienteSalvatoLaFinestraResta)
{
    Dati d = milling();
    d.pagamento = QStringLiteral("NATURA");
    // A molenda in kind makes the confirm ask a second question, which the cases that stop at the
    // molenda tank need.
    d.molenda = QStringLiteral("15");
    selettore.risposte = GetParam().risposte;
    auto c = contesto();
    const auto esito = AzioniMolitura::Conferma(c, d);
    EXPECT_FALSE(esito.salvato);
    // The window has to stay open as well, so that the operator can choose another tank without
    // typing the milling again.
    EXPECT_FALSE(esito.chiudi);
    EXPECT_EQ(stato(lotto1), QStringLiteral("CARICATO"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Carico WHERE Molito = 1")), 0);
    const QString m = QString::fromUtf8(GetParam().messaggio);
    if (!m.isEmpty()) {
        EXPECT_TRUE(messaggi.contiene(m));
    }
}

// The answer -1 gives up the choice and shows no message. Tank 3 is refused for the oil; tank 1 is
// accepted for the oil, after which tank 2 is refused for the molenda. Each stop therefore occurs
// once at the first question and once at the second.
INSTANTIATE_TEST_SUITE_P(
    Molitura, AnnulloCasi,
    ::testing::Values(CasoAnnullo{"PosturaOlio", {QStringLiteral("-1")}, ""},
                      CasoAnnullo{
                          "PosturaMolenda", {QStringLiteral("1"), QStringLiteral("-1")}, ""},
                      CasoAnnullo{"PosturaOlioRifiutata",
                                  {QStringLiteral("3")},
                                  "Attenzione la postura non prevede questa tipologia di olio"},
                      CasoAnnullo{"PosturaMolendaRifiutata",
                                  {QStringLiteral("1"), QStringLiteral("2")},
                                  "richiede olio ottenuto con molitura a freddo"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// The actions write into the form they are given, so a confirm that stops halfway leaves its
// choices there. A withdrawal started from the same form must not store them.
TEST_F(SalvaMoliture, RitiroDopoUnaConfermaFermataNonPortaPosturaNeRicevuta)
{
    Dati d = milling();
    selettore.risposte = {QStringLiteral("3")};
    auto c = contesto();
    EXPECT_FALSE(AzioniMolitura::Conferma(c, d).salvato);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("non prevede questa tipologia")));
    // The refused tank and the proposed receipt number are still in the form. Without these two
    // checks the zeros expected below could pass simply because there was nothing to carry over.
    EXPECT_EQ(d.posturaOlio, 3);
    EXPECT_EQ(d.numeroBolletta, 1);

    const auto esito = AzioniMolitura::Ritiro(c, d);
    ASSERT_TRUE(esito.salvato);
    EXPECT_EQ(campo(lotto1, "IDPostura").toLongLong(), 0);
    EXPECT_EQ(campo(lotto1, "NBollettaCDeposito").toInt(), 0);
    EXPECT_EQ(campo(lotto1, "QuantitaBollettaCDeposito").toDouble(), 0);
    // The withdrawn oil is still recorded as the producer's share, 150, although it has no tank
    // and no receipt.
    EXPECT_EQ(campo(lotto1, "CDEPOSITO").toDouble(), 150);
}

TEST_F(SalvaMoliture, ConsumoZeroFermaLeTreAzioni)
{
    Dati d = milling();
    d.totConsumo = QStringLiteral("0");
    auto c = contesto();
    EXPECT_FALSE(AzioniMolitura::Conferma(c, d).salvato);
    EXPECT_FALSE(AzioniMolitura::Ritiro(c, d).salvato);
    EXPECT_FALSE(AzioniMolitura::Acquisto(c, d).salvato);
    // The message names the box to fill.
    const QString consumo =
        QStringLiteral("Inserire Consumo: scrivere il \"Totale Consumo Kw/Lt\", oppure il "
                       "\"Consumo Kw/Lt per 1 Kg\" da cui il totale è calcolato.");
    // Exactly three messages, the same one for each action: nothing else is shown before or after
    // it.
    EXPECT_EQ(messaggi.testi_mostrati(), QStringList(3, consumo));
    messaggi.pulisci();
    // The withdrawal asks it before the checks, the purchase after them.
    d.dataMolitura = QStringLiteral("01/01/2000");
    // The form now has two things wrong, the consumption and the date, so the message that appears
    // tells which check runs first in each action.
    EXPECT_FALSE(AzioniMolitura::Ritiro(c, d).salvato);
    EXPECT_FALSE(AzioniMolitura::Acquisto(c, d).salvato);
    EXPECT_EQ(messaggi.testi_mostrati(),
              (QStringList{consumo, QStringLiteral("Data di Molitura non valida!")}));
    messaggi.pulisci();
}

// Merging ticked lots: the lot of the form survives, takes over the weighings of the others and is
// stored as milled, while the rows of the absorbed lots disappear.
TEST_F(SalvaMoliture, MolituraCumulativaUnisceDallArchivio)
{
    Dati d = milling();
    spunta(d, {lotto1, lotto15, lotto18});
    ASSERT_TRUE(AzioniMolitura::Cumulativa(parametri, d));
    const auto esito = SalvaMolitura::Scrivi(*db, d, true);
    ASSERT_TRUE(esito.salvato()) << esito.messaggio.toStdString();
    // Lots 15 and 18 no longer exist as lots; their weighings now belong to lotto1, which
    // therefore has three milled ones.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE NMovimento IN (?, ?)"),
                    {lotto15, lotto18}),
              0);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti_Carico WHERE Nmovimento = ? "
                                   "AND Molito = 1"),
                    {lotto1}),
              3);
    // The surviving lot, weighed as 12, takes the highest number of the three, while CumNPesate
    // keeps the whole list, so the origin of the merged olives can still be read.
    EXPECT_EQ(campo(lotto1, "Numero Pesata").toDouble(), 18);
    EXPECT_EQ(campo(lotto1, "CumNPesate").toString(), QStringLiteral("12-15-18"));
    EXPECT_EQ(campo(lotto1, "Cumulativo").toInt(), 1);
    // The lot's kilograms are those of its weighings.
    EXPECT_EQ(campo(lotto1, "Kg Olive").toDouble(), 1500);
    // The rule is checked on every lot of the archive, not only the merged one. TOTAL gives 0
    // where SUM would give null, so a lot that has kilograms but no weighings is counted as a
    // mismatch too instead of dropping out of the comparison.
    EXPECT_EQ(conta(QStringLiteral(
                  "SELECT COUNT(*) FROM Movimenti m WHERE \"Kg Olive\" <> (SELECT TOTAL(\"Kg "
                  "Olive\") FROM Movimenti_Carico c WHERE c.Nmovimento = m.NMovimento)")),
              0);
    // The producer's other lot, not ticked, and the other producer's stay.
    EXPECT_EQ(stato(lotto40), QStringLiteral("CARICATO"));
}

// The ticks were made on data read earlier, so the save has to check each ticked lot against the
// archive again before merging. One lot that fails stops the whole milling.
TEST_F(SalvaMoliture, UnaPesataNonPiuDaMolireFermaTutto)
{
    Dati d = milling();
    spunta(d, {lotto1, lotto15, lotto18});
    // Another workstation milled the lot of weighing 18 meanwhile.
    db->execute(QStringLiteral("UPDATE Movimenti SET Stato = 'MOLITO', \"Data Molitura\" = "
                               "'2024-11-15' WHERE NMovimento = ?"),
                {lotto18});
    // The message gives the weighing number, which the operator sees in the list, and not the
    // internal lot number.
    const auto esito = SalvaMolitura::Scrivi(*db, d, true);
    EXPECT_FALSE(esito.salvato());
    EXPECT_EQ(esito.messaggio, QStringLiteral("La pesata N. 18 non può essere unita a questa "
                                              "molitura: il suo lotto non è più da molire."));
    EXPECT_EQ(stato(lotto1), QStringLiteral("CARICATO"));
    // All four lots are still there: lot 15, which could have been merged, was not absorbed
    // either.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 4);

    // A weighing of another producer is refused the same way.
    Dati altro = milling();
    // The form belongs to producer 12; adding a weighing of producer 30 builds a selection that
    // crosses producers.
    altro.pesate.append(pesate(30, lotto40));
    spunta(altro, {lotto1, lotto40});
    EXPECT_FALSE(SalvaMolitura::Scrivi(*db, altro, true).salvato());
}

// A write that fails in the middle of a save must leave no trace of the writes before it.
TEST_F(SalvaMoliture, UnaScritturaFallitaAnnullaTuttaLaMolitura)
{
    // The trigger makes any update that sets Molito fail. In SQLite, ABORT undoes only the failing
    // statement and leaves the transaction open, so taking back the other writes is up to the save
    // itself.
    db->execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE OF Molito ON "
                               "Movimenti_Carico BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    Dati d = milling();
    spunta(d, {lotto1, lotto15});
    selettore.risposte = {QStringLiteral("1")};
    auto c = contesto();
    const auto esito = AzioniMolitura::Conferma(c, d);
    EXPECT_FALSE(esito.salvato);
    EXPECT_FALSE(esito.chiudi);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("disco pieno")));
    EXPECT_EQ(stato(lotto1), QStringLiteral("CARICATO"));
    // Null and not merely zero: toInt would give 0 for both, and the column must look as if it had
    // never been written.
    EXPECT_TRUE(campo(lotto1, "NBollettaCDeposito").isNull());
    EXPECT_EQ(stato(lotto15), QStringLiteral("CARICATO"));
}

// The receipt number in the form is only a proposal until the save, because another workstation
// may store it first. What happens then depends on whether the number is already on paper.
TEST_F(SalvaMoliture, NumeroRicevutaPresoNelFrattempo)
{
    // A second connection to the same archive plays the other workstation.
    auto altra = db::Database::open(archivio.archivioCampagna());
    Dati d = milling();
    d.numeroBolletta = 1;
    d.quantitaBolletta = 150;
    // Another workstation stores receipt 1 on its lot before this save.
    altra->execute(
        QStringLiteral("UPDATE Movimenti SET NBollettaCDeposito = 1 WHERE NMovimento = ?"),
        {lotto40});

    // Not printed: the next free number.
    Dati nonStampata = d;
    auto esito = SalvaMolitura::Scrivi(*db, nonStampata, false);
    ASSERT_TRUE(esito.salvato());
    // The result carries the number really stored, which differs from the 1 in the form, so the
    // caller can show the right one.
    EXPECT_EQ(esito.numeroBolletta, 2);
    EXPECT_EQ(campo(lotto1, "NBollettaCDeposito").toInt(), 2);

    // Printed: the save stops and says so.
    Dati stampata = milling();
    // A different lot is needed here, since the save above has already milled lotto1.
    stampata.nMovimento = lotto15;
    stampata.pesate = pesate(12, lotto15);
    stampata.numeroBolletta = 1;
    stampata.bollettaStampata = true;
    esito = SalvaMolitura::Scrivi(*db, stampata, false);
    EXPECT_FALSE(esito.salvato());
    EXPECT_EQ(esito.messaggio, QStringLiteral("Il numero di ricevuta C/Deposito 1 è già stato "
                                              "assegnato: ristampare la ricevuta."));
    EXPECT_EQ(stato(lotto15), QStringLiteral("CARICATO"));
}

// A printed receipt binds the milling: its number is kept even though lower ones are free, and the
// oil may no longer differ from the quantity on paper.
TEST_F(SalvaMoliture, RicevutaStampataTieneNumeroEQuantita)
{
    Dati d = milling();
    d.numeroBolletta = 7;
    d.quantitaBolletta = 150;
    d.bollettaStampata = true;
    d.olioStampato = 150;
    d.molendaStampata = 0;
    selettore.risposte = {QStringLiteral("1")};
    auto c = contesto();

    // The oil changed after the print: the confirm stops.
    d.olio = QStringLiteral("151");
    EXPECT_FALSE(AzioniMolitura::Conferma(c, d).salvato);
    EXPECT_TRUE(messaggi.contiene(AzioniMolitura::QuantitaCambiata));
    // The comparison of 151 with the printed 150 comes before the tank question, so the scripted
    // answer is still unused for the second attempt.
    EXPECT_TRUE(selettore.chiamate.isEmpty());

    d.olio = QStringLiteral("150");
    ASSERT_TRUE(AzioniMolitura::Conferma(c, d).salvato);
    EXPECT_EQ(campo(lotto1, "NBollettaCDeposito").toInt(), 7);
    EXPECT_EQ(campo(lotto1, "QuantitaBollettaCDeposito").toDouble(), 150);
}

TEST_F(SalvaMoliture, AcqueRefluePieneChiedonoLoScarico)
{
    parametri.imposta(QStringLiteral("ControlloAcqueReflue"), QStringLiteral("SI"));
    parametri.imposta(QStringLiteral("CapacitaAcqueReflue"), 5);
    db->execute(QStringLiteral("INSERT INTO DDTScaricoAcqueReflue (Quantita) VALUES (1.3)"));
    // Produced 2,5 + 1,2 of this lot plus 2,6 of an earlier one; discharged 1,3: exactly full.
    db->execute(QStringLiteral("UPDATE Movimenti SET AcqueReflue = 2.6 WHERE NMovimento = ?"),
                {lotto40});
    Dati d = milling();
    ASSERT_TRUE(SalvaMolitura::Scrivi(*db, d, false).salvato());
    // In numbers, 2,5 + 1,2 + 2,6 - 1,3 = 5, the capacity. EXPECT_EQ allows no tolerance, so a
    // remainder left by binary fractions would fail here.
    EXPECT_EQ(SalvaMolitura::BilancioAcqueReflue(*db, parametri), 0);
    // A spreading from the storage tank takes nothing out of the first-collection tank.
    db->execute(QStringLiteral(
        "INSERT INTO DDTScaricoAcqueReflue (Quantita, ScaricoStoccaggio) VALUES (3, 1)"));
    EXPECT_EQ(SalvaMolitura::BilancioAcqueReflue(*db, parametri), 0);
    // Exactly full is not yet over: no discharge is asked for until the water exceeds the
    // capacity.
    EXPECT_FALSE(SalvaMolitura::Seguiti(*db, d, parametri, QDate(2024, 11, 15), messaggi));

    // Lowering the capacity to 4,9 puts the same 5 over the limit by 0,1. The question is then
    // asked, and the yes comes back as true.
    parametri.imposta(QStringLiteral("CapacitaAcqueReflue"), 4.9);
    messaggi.rispondiSi();
    EXPECT_TRUE(SalvaMolitura::Seguiti(*db, d, parametri, QDate(2024, 11, 15), messaggi));
    EXPECT_TRUE(messaggi.contiene(
        QStringLiteral("Capacita vasca acque reflue superata. Effettuare lo scarico?")));

    // Check off: no question at all.
    parametri.imposta(QStringLiteral("ControlloAcqueReflue"), QStringLiteral("NO"));
    // The tank is still over capacity at this point, so only the parameter explains the missing
    // question.
    EXPECT_FALSE(SalvaMolitura::Seguiti(*db, d, parametri, QDate(2024, 11, 15), messaggi));
}

// The preparation of the pomace return document is a handler registered from outside. The
// follow-ups call it only when the pomace is marked as returned, and work without it when none is
// registered.
TEST_F(SalvaMoliture, RestituzioneSansaChiamataOSaltata)
{
    Dati d = milling();
    d.sansaRitirata = QStringLiteral("SI");
    // Not installed: skipped, nothing shown.
    EXPECT_FALSE(SalvaMolitura::Seguiti(*db, d, parametri, QDate(2024, 11, 16), messaggi));

    QList<SalvaMolitura::RestituzioneSansa> chiamate;
    bool riesce = true;
    // Both variables are captured by reference, so changing riesce later changes the reply without
    // registering the handler again.
    SalvaMolitura::registraRestituzioneSansa([&](const SalvaMolitura::RestituzioneSansa &r) {
        chiamate << r;
        return riesce;
    });
    SalvaMolitura::Seguiti(*db, d, parametri, QDate(2024, 11, 16), messaggi);
    ASSERT_EQ(chiamate.size(), 1);
    EXPECT_EQ(chiamate[0].nMovimento, lotto1);
    EXPECT_EQ(chiamate[0].produttore, 12);
    EXPECT_EQ(chiamate[0].kgSansa, QStringLiteral("500"));
    EXPECT_EQ(chiamate[0].tipoMolitura, QStringLiteral("CONTINUO"));
    // The work date is the one passed to the follow-ups, 16 November, and not a date taken from
    // the clock.
    EXPECT_EQ(chiamate[0].dataLavoro, QDate(2024, 11, 16));

    // A document that cannot be prepared is reported; the follow-ups go on.
    riesce = false;
    SalvaMolitura::Seguiti(*db, d, parametri, QDate(2024, 11, 16), messaggi);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Errore 10001. Generazione del ddt ritiro sansa "
                                                 "non riuscito. Contattare il fornitore")));
    d.sansaRitirata = QStringLiteral("NO");
    SalvaMolitura::Seguiti(*db, d, parametri, QDate(2024, 11, 16), messaggi);
    // Still two calls, the successful and the failed one: with the pomace not returned, the
    // handler is not reached.
    EXPECT_EQ(chiamate.size(), 2);
}

} // namespace
