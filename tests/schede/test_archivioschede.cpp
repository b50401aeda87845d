/*
 * Exercises the record store on a real SQLite archive: drawing the next code, saving new and
 * changed records, refusing bad values and deleting subjects that nothing refers to. Tests share a
 * fixture with two connections to one archive, where the second plays another workstation that
 * writes between the moment the first reads or draws a code and the moment it saves. A record is
 * made by nuova or leggi, filled with imposta and handed to salva, which reports through its
 * outcome and leaves a refused record as typed. The parameterised suites run the same steps over
 * tables of cases.
 */
#include "support/ArchivioProva.h"
#include "support/MessaggiScriptati.h"

#include "foundation/db/Database.h"
#include "foundation/schede/ArchivioSchede.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The season archive with two connections to it, as two workstations have.
class DueConnessioni : public ::testing::Test
{
protected:
    // Both connections open the same archive file, so what one commits is seen by the other, and a
    // write lock held by one blocks the other.
    void SetUp() override
    {
        a = db::Database::open(archivio.archivioCampagna());
        b = db::Database::open(archivio.archivioCampagna());
    }

    // Reads through connection a, so rows written by b show up here once they are committed.
    qint64 conta(const QString &sql, const QVariantList &parametri = {})
    {
        return a->scalar(sql, parametri).toLongLong();
    }

    // Declared before the connections on purpose of order: members are destroyed in reverse, so b
    // and a are released before the archive they were opened on.
    ArchivioProva archivio;
    MessaggiScriptati messaggi;
    db::DatabasePtr a;
    db::DatabasePtr b;
};

// --- next code ---

struct CasoCodice
{
    const char *nome;
    // The codes already in the table before the draw, inserted in this order.
    std::vector<qint64> codici;
    qint64 atteso; // 0: no code, a message
};

// The fixture is not itself a parameterised one, so WithParamInterface adds GetParam to it.
class ProssimoCodice : public DueConnessioni, public ::testing::WithParamInterface<CasoCodice>
{
};

TEST_P(ProssimoCodice, PiuAltoPiuUno)
{
    // An empty list inserts nothing, which is the case of the empty table, where the first code is
    // 1.
    for (qint64 c : GetParam().codici)
        a->execute(QStringLiteral("INSERT INTO Vettori (Codice) VALUES (?)"), {c});
    const ArchivioSchede vettori(QStringLiteral("Vettori"));
    QString messaggio;
    const auto codice = vettori.prossimoCodice(*a, &messaggio);
    if (GetParam().atteso == 0) {
        EXPECT_FALSE(codice.has_value());
        // The refusal names the highest 32-bit code, so the user can see why no further one is
        // given.
        EXPECT_TRUE(messaggio.contains(QStringLiteral("2147483647"))) << messaggio.toStdString();
    } else {
        ASSERT_TRUE(codice.has_value());
        EXPECT_EQ(*codice, GetParam().atteso);
    }
}

// The last two cases sit on either side of the limit: after 2147483646 there is room for
// 2147483647, but after 2147483647 the next code would not fit in 32 bits, so none is drawn.
INSTANTIATE_TEST_SUITE_P(
    Casi, ProssimoCodice,
    ::testing::Values(CasoCodice{"TabellaVuota", {}, 1}, CasoCodice{"SoloCodiceZero", {0}, 1},
                      // numeric order, not text order ("2" > "10")
                      CasoCodice{"OrdineNumerico", {1, 2, 10}, 11},
                      CasoCodice{"OltreSedicBit", {40000}, 40001},
                      CasoCodice{"UltimoTrentaDueBit", {2147483646}, 2147483647},
                      CasoCodice{"LimiteTrentaDueBit", {5, 2147483647}, 0}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// --- codes taken by another workstation ---

TEST_F(DueConnessioni, CodiceDigitatoPresoNelFrattempoRifiutato)
{
    const ArchivioSchede produttori(QStringLiteral("Produttori"));
    Scheda mia = produttori.nuova();
    // Drawing a code does not reserve it. The table has no producers yet, so this gives 1, and so
    // does the draw on b further down.
    mia.imposta(QStringLiteral("Codice"), *produttori.prossimoCodice(*a));
    mia.imposta(QStringLiteral("Cognome"), QStringLiteral("ROSSI"));

    // The other workstation stores the same code first.
    Scheda altra = produttori.nuova();
    altra.imposta(QStringLiteral("Codice"), *produttori.prossimoCodice(*b));
    altra.imposta(QStringLiteral("Cognome"), QStringLiteral("BIANCHI"));
    // From here code 1 is taken, while the record on a still carries it as its own.
    ASSERT_TRUE(produttori.salva(*b, altra, {}).ok);

    ArchivioSchede::Opzioni opzioni;
    opzioni.messaggioDuplicato = QStringLiteral("Codice produttore esiste già in archivio");
    // With codiceOccupato left at its default the clash is refused, not solved with another code,
    // and the text shown is the one given in the options.
    const EsitoScheda esito = produttori.salva(*a, mia, opzioni);
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(esito.messaggio, opzioni.messaggioDuplicato);
    EXPECT_EQ(esito.icona, Messaggi::Icona::Critico);
    EXPECT_EQ(esito.campo, QStringLiteral("Codice"));
    // The row stays as typed, new, for the user to change the code.
    EXPECT_TRUE(mia.isNuova());
    // A failed save must not clear the modified flag, or the screen could take the record as
    // stored and drop what was typed.
    EXPECT_TRUE(mia.modificata());
    EXPECT_EQ(mia.testo(QStringLiteral("Cognome")), QStringLiteral("ROSSI"));
    // The one row with this code is the one b stored; the refused save neither added a second nor
    // replaced it.
    EXPECT_EQ(
        conta(QStringLiteral("SELECT COUNT(*) FROM Produttori WHERE Codice = ?"), {mia.chiave()}),
        1);
}

TEST_F(DueConnessioni, CodiceNonDigitabilePresoPassaAlSuccessivo)
{
    const ArchivioSchede vettori(QStringLiteral("Vettori"));
    Scheda mia = vettori.nuova();
    // Both records draw code 1 from the empty table, as in the test above; the difference is in
    // the option set below.
    mia.imposta(QStringLiteral("Codice"), *vettori.prossimoCodice(*a));
    mia.imposta(QStringLiteral("RagioneS"), QStringLiteral("TRASPORTI ROSSI"));
    Scheda altra = vettori.nuova();
    altra.imposta(QStringLiteral("Codice"), *vettori.prossimoCodice(*b));
    ASSERT_TRUE(vettori.salva(*b, altra, {}).ok);

    ArchivioSchede::Opzioni opzioni;
    // For codes the user cannot type, a refusal would leave no way out, so the save takes the next
    // free code by itself.
    opzioni.codiceOccupato = ArchivioSchede::CodiceOccupato::ProssimoLibero;
    const EsitoScheda esito = vettori.salva(*a, mia, opzioni);
    ASSERT_TRUE(esito.ok) << esito.messaggio.toStdString();
    // Code 1 went to the other workstation, so the save draws again: highest 1, plus 1, gives 2.
    EXPECT_EQ(esito.chiave, QVariant(qlonglong(2)));
    ASSERT_EQ(esito.avvisi.size(), 1);
    // The space after the 1 keeps the check from matching a longer code such as 10. The notice
    // must name both the code lost and the code given.
    EXPECT_TRUE(esito.avvisi[0].contains(QStringLiteral("codice 1 ")));
    EXPECT_TRUE(esito.avvisi[0].contains(QStringLiteral("codice 2")));
    EXPECT_FALSE(mia.isNuova());
    EXPECT_FALSE(mia.modificata());
    EXPECT_EQ(mia.chiave(), QVariant(qlonglong(2)));
    // The comparison is made in SQL and yields 1 when true, so conta checks the name and the
    // presence of row 2 together.
    EXPECT_EQ(conta(QStringLiteral("SELECT RagioneS = 'TRASPORTI ROSSI' FROM Vettori "
                                   "WHERE Codice = 2")),
              1);
}

TEST_F(DueConnessioni, PropostaSianPresaNelFrattempoPassaOltre)
{
    // The highest SIAN code in use is 40, which makes 41 the proposal a new record would be
    // offered.
    a->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, CodiceSoggettoSIAN) "
                              "VALUES (1, 'A', 40)"));
    const ArchivioSchede produttori(QStringLiteral("Produttori"));
    ArchivioSchede::Opzioni opzioni;
    opzioni.codiceSian = true;
    // Tells salva which value came from the program. A record still holding it may be moved to
    // another code; a value typed by the user may not.
    opzioni.sianProposto = qlonglong(41);
    Scheda mia = produttori.nuova();
    mia.imposta(QStringLiteral("Codice"), 2);
    mia.imposta(QStringLiteral("CodiceSoggettoSIAN"), 41);

    // Another workstation gives 41 to a supplier meanwhile.
    b->execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, CodiceSoggettoSIAN) "
                              "VALUES (1, 'F', 41)"));
    // The record still has the proposed 41, now held by a supplier, so salva goes on to 42 and
    // writes it back into the record.
    const EsitoScheda esito = produttori.salva(*a, mia, opzioni);
    ASSERT_TRUE(esito.ok) << esito.messaggio.toStdString();
    EXPECT_EQ(mia.valore(QStringLiteral("CodiceSoggettoSIAN")), QVariant(qlonglong(42)));
    ASSERT_EQ(esito.avvisi.size(), 1);
    EXPECT_TRUE(esito.avvisi[0].contains(QStringLiteral("SIAN 41")));
    EXPECT_TRUE(esito.avvisi[0].contains(QStringLiteral("SIAN 42")));
}

TEST_F(DueConnessioni, SianDigitatoDiUnAltroSoggettoRifiutato)
{
    // SIAN codes are unique across the tables of subjects, not just within one, so the clash is
    // set up in a different table from the one being saved. The table name has a space and needs
    // its quotes.
    a->execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS, "
                              "CodiceSoggettoSIAN) VALUES (3, 'C', 50)"));
    a->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, CodiceSoggettoSIAN) "
                              "VALUES (1, 'A', 60)"));
    const ArchivioSchede produttori(QStringLiteral("Produttori"));
    ArchivioSchede::Opzioni opzioni;
    opzioni.codiceSian = true;
    opzioni.sianProposto = qlonglong(61);

    Scheda nuova = produttori.nuova();
    nuova.imposta(QStringLiteral("Codice"), 2);
    // 50 differs from the proposal 61, so it counts as typed by the user and is refused instead of
    // being replaced.
    nuova.imposta(QStringLiteral("CodiceSoggettoSIAN"), 50);
    EsitoScheda esito = produttori.salva(*a, nuova, opzioni);
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(esito.campo, QStringLiteral("CodiceSoggettoSIAN"));
    EXPECT_TRUE(esito.messaggio.contains(QStringLiteral("Clienti Esterni")))
        << esito.messaggio.toStdString();
    // The clashing code stays in the record for the user to correct.
    EXPECT_EQ(nuova.valore(QStringLiteral("CodiceSoggettoSIAN")), QVariant(qlonglong(50)));

    // A stored row keeps its own code: saving it again is no clash with itself...
    Scheda salvata = *produttori.leggi(*a, 1);
    salvata.imposta(QStringLiteral("Cognome"), QStringLiteral("ALFA"));
    // The check has to leave out the row being saved: producer 1 holds 60 itself, and counting
    // that as a clash would block later changes to it.
    EXPECT_TRUE(produttori.salva(*a, salvata, opzioni).ok);
    // ...but taking another subject's code is refused.
    salvata.imposta(QStringLiteral("CodiceSoggettoSIAN"), 50);
    EXPECT_FALSE(produttori.salva(*a, salvata, opzioni).ok);
}

TEST_F(DueConnessioni, SianControllatoSenzaLeTabelleMancanti)
{
    // The SIAN check looks in several tables, and an archive may lack one of them. A missing table
    // must count as holding no codes and not make the save fail.
    a->execute(QStringLiteral("DROP TABLE Sansifici"));
    const ArchivioSchede produttori(QStringLiteral("Produttori"));
    ArchivioSchede::Opzioni opzioni;
    opzioni.codiceSian = true;
    Scheda s = produttori.nuova();
    s.imposta(QStringLiteral("Codice"), 1);
    // No proposal is set and no subject has 7, so the save can only fail here because of the
    // dropped table.
    s.imposta(QStringLiteral("CodiceSoggettoSIAN"), 7);
    const EsitoScheda esito = produttori.salva(*a, s, opzioni);
    EXPECT_TRUE(esito.ok) << esito.messaggio.toStdString();
}

// --- what a save refuses ---

struct CasoValore
{
    const char *nome;
    const char *tabella;
    const char *campo;
    // Kept as typed, often as text, because the conversion to the field's type is part of what is
    // being tested.
    QVariant valore;
    const char *messaggio; // a part of the refusal
    // Most cases use tables keyed on Codice; those on Impegni pass ID instead.
    const char *chiave = "Codice";
};

class ValoreRifiutato : public DueConnessioni, public ::testing::WithParamInterface<CasoValore>
{
};

TEST_P(ValoreRifiutato, NominaIlCampoENonScriveNulla)
{
    const auto &c = GetParam();
    const ArchivioSchede archivioSchede(QString::fromUtf8(c.tabella), QString::fromUtf8(c.chiave));
    Scheda s = archivioSchede.nuova();
    // The key is set first because one case tests the key field itself: there the next line
    // replaces this 1 with the text 2,5.
    s.imposta(QString::fromUtf8(c.chiave), 1);
    s.imposta(QString::fromUtf8(c.campo), c.valore);
    const EsitoScheda esito = archivioSchede.salva(*a, s, {});
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(esito.campo, QString::fromUtf8(c.campo));
    EXPECT_TRUE(esito.messaggio.contains(QString::fromUtf8(c.campo)));
    EXPECT_TRUE(esito.messaggio.contains(QString::fromUtf8(c.messaggio)))
        << esito.messaggio.toStdString();
    // Never cut, never half-written.
    const QString campo = QString::fromUtf8(c.campo);
    // The record must still hold the full value, in the form normalizza gives it for the field's
    // type. A text cut to 50 characters, for example, would fail here.
    EXPECT_EQ(s.valore(campo), Scheda::normalizza(s.tipo(campo), c.valore));
    EXPECT_TRUE(s.isNuova());
    // The name is quoted because one of the tables, Clienti Esterni, has a space in it.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM ") +
                    db::Database::quoteIdentifier(QString::fromUtf8(c.tabella))),
              0);
}

// The text cases go just past a limit: 51 characters where 50 fit, 256 where 255 fit. The date and
// time cases include a day that does not exist, an hour past 23 and a time typed into a date
// field, which is a valid time but still refused.
INSTANTIATE_TEST_SUITE_P(
    Casi, ValoreRifiutato,
    ::testing::Values(
        CasoValore{"TestoTroppoLungo", "Vettori", "RagioneS", QString(51, u'X'), "al massimo 50"},
        CasoValore{"TestoSenzaDimensioneOltre255", "Produttori", "Annotazioni", QString(256, u'A'),
                   "al massimo 255"},
        CasoValore{"CampoConSpazi", "Clienti Esterni", "Destinazione Merci", QString(300, u'D'),
                   "al massimo"},
        CasoValore{"NumeroNonNumerico", "Produttori", "Sconto", QStringLiteral("dieci"), "numero"},
        CasoValore{"InteroConDecimali", "Vettori", "Codice", QStringLiteral("2,5"), "interi"},
        CasoValore{"DataNonValida", "Impegni", "Data", QStringLiteral("31/02/2016"), "data", "ID"},
        CasoValore{"OraFuoriScala", "Impegni", "Ora", QStringLiteral("25:10"), "data", "ID"},
        CasoValore{"OraInUnCampoData", "Impegni", "Data", QStringLiteral("12:30"), "data", "ID"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(DueConnessioni, ControlloPrimaDiTutto)
{
    const ArchivioSchede vettori(QStringLiteral("Vettori"));
    ArchivioSchede::Opzioni opzioni;
    // The caller's own check: it returns false to stop the save and puts the reason in MsgErr,
    // which comes back as the outcome's message.
    opzioni.controllo = [](const Scheda &s, QString &MsgErr) {
        if (s.testo(QStringLiteral("RagioneS")).isEmpty()) {
            MsgErr = QStringLiteral("Ragione sociale mancante");
            return false;
        }
        return true;
    };
    Scheda s = vettori.nuova();
    s.imposta(QStringLiteral("Codice"), 1);
    EsitoScheda esito = vettori.salva(*a, s, opzioni);
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(esito.messaggio, QStringLiteral("Ragione sociale mancante"));
    // A refusal by the caller's check is shown as information, while a code already taken is shown
    // as critical.
    EXPECT_EQ(esito.icona, Messaggi::Icona::Informazione);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Vettori")), 0);

    // The same record is used again after the refusal, which shows that a refused save leaves it
    // ready for another try.
    s.imposta(QStringLiteral("RagioneS"), QStringLiteral("ROSSI"));
    esito = vettori.salva(*a, s, opzioni);
    EXPECT_TRUE(esito.ok);
    EXPECT_EQ(esito.chiave, QVariant(qlonglong(1)));
}

TEST_F(DueConnessioni, SchedaSalvataScriveSoloICampiCambiati)
{
    a->execute(QStringLiteral("INSERT INTO Vettori (Codice, RagioneS, Citta) VALUES "
                              "(4, 'ROSSI', 'ROMA')"));
    const ArchivioSchede vettori(QStringLiteral("Vettori"));
    // leggi gives an optional; it is dereferenced without a check because row 4 was inserted just
    // above.
    Scheda s = *vettori.leggi(*a, 4);
    EXPECT_FALSE(s.isNuova());
    // Another workstation changes the town meanwhile: this save does not undo it.
    b->execute(QStringLiteral("UPDATE Vettori SET Citta = 'BARI' WHERE Codice = 4"));
    // The record in memory still says ROMA, but this field is the one marked as changed, so it
    // alone goes into the update.
    s.imposta(QStringLiteral("RagioneS"), QStringLiteral("ROSSI SRL"));
    ASSERT_TRUE(vettori.salva(*a, s, {}).ok);
    // ROSSI SRL comes from this save and BARI from the other workstation. Writing the whole record
    // would have put ROMA back.
    EXPECT_EQ(a->scalar(QStringLiteral("SELECT RagioneS || '/' || Citta FROM Vettori")),
              QVariant(QStringLiteral("ROSSI SRL/BARI")));
    EXPECT_FALSE(s.modificata());

    // A row deleted meanwhile is reported, and nothing comes back.
    b->execute(QStringLiteral("DELETE FROM Vettori"));
    // A new change is needed, since the save above cleared the modified flag.
    s.imposta(QStringLiteral("RagioneS"), QStringLiteral("ROSSI SPA"));
    const EsitoScheda esito = vettori.salva(*a, s, {});
    EXPECT_FALSE(esito.ok);
    EXPECT_TRUE(esito.messaggio.contains(QStringLiteral("eliminata")));
    // The typed change is kept in the record even though its row no longer exists, and the count
    // below shows that the save did not insert it again.
    EXPECT_TRUE(s.modificata());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Vettori")), 0);
}

TEST_F(DueConnessioni, ErroreDelDatabaseRiportatoConIlSuoTesto)
{
    // Shortens the wait for a lock to 50 milliseconds, so the save gives up quickly instead of
    // slowing down the test run.
    sqlite3_busy_timeout(a->handle(), 50);
    const ArchivioSchede vettori(QStringLiteral("Vettori"));
    Scheda s = vettori.nuova();
    s.imposta(QStringLiteral("Codice"), 1);
    s.imposta(QStringLiteral("RagioneS"), QStringLiteral("ROSSI"));
    // Holds the write lock from b for as long as the transaction is open, so the save on a cannot
    // start writing.
    db::Transaction blocco(*b);
    const EsitoScheda esito = vettori.salva(*a, s, {});
    EXPECT_FALSE(esito.ok);
    EXPECT_TRUE(esito.messaggio.contains(QStringLiteral("in uso da un'altra postazione")))
        << esito.messaggio.toStdString();
    // The record is still new and complete, so the user can repeat the save once the other
    // workstation has finished.
    EXPECT_TRUE(s.isNuova());
    EXPECT_EQ(s.testo(QStringLiteral("RagioneS")), QStringLiteral("ROSSI"));
    // Frees the lock before the count; nothing was written on either side.
    blocco.rollback();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Vettori")), 0);
}

// A batch that stores many rows in its own write transaction (an import): a save the database
// refuses midway, after its trigger has written, undoes itself alone; the rows before it stay, the
// transaction stays open, and the next save draws the code the refused one did not take.
TEST_F(DueConnessioni, RifiutoDentroUnaTransazioneAnnullaSoloIlSalvataggio)
{
    // The trigger first inserts row 99 and then aborts, so the refused save has left a trace that
    // must be undone. If row 99 stayed, the next code drawn would be 100 and not 2.
    a->executeScript(QStringLiteral(
        "CREATE TRIGGER rifiuta AFTER INSERT ON Vettori WHEN NEW.RagioneS = 'NO' BEGIN "
        "INSERT INTO Vettori (Codice, RagioneS) VALUES (99, 'TRACCIA'); "
        "SELECT RAISE(ABORT, 'vettore rifiutato'); END;"));
    const ArchivioSchede vettori(QStringLiteral("Vettori"));
    // The saves below run inside this transaction, so salva cannot open and roll back one of its
    // own: undoing a refused save must stop short of the caller's work.
    db::Transaction tx(*a);
    QStringList esiti;
    for (const char *nome : {"PRIMO", "NO", "ULTIMO"}) {
        Scheda s = vettori.nuova();
        // No code is set here, so salva draws it at the write: 1 for PRIMO and 2 for ULTIMO.
        s.imposta(QStringLiteral("RagioneS"), QString::fromLatin1(nome));
        const EsitoScheda esito = vettori.salva(*a, s, {});
        // One list collects both kinds of result, the code of a stored record or the message of a
        // refused one, to be checked after the commit.
        esiti << (esito.ok ? esito.chiave.toString() : esito.messaggio);
        EXPECT_EQ(s.isNuova(), !esito.ok);
    }
    // Checked before the commit: if the refusal had rolled back the whole transaction, PRIMO would
    // be lost and the commit would have nothing to close.
    ASSERT_TRUE(a->inWriteTransaction());
    tx.commit();
    ASSERT_EQ(esiti.size(), 3);
    EXPECT_EQ(esiti[0], QStringLiteral("1"));
    EXPECT_TRUE(esiti[1].contains(QStringLiteral("vettore rifiutato"))) << esiti[1].toStdString();
    EXPECT_EQ(esiti[2], QStringLiteral("2"));
    // The inner query sorts by code before the names are joined, and TRACCIA would appear in the
    // string if the trigger's row had survived.
    EXPECT_EQ(a->scalar(QStringLiteral("SELECT group_concat(RagioneS, '|') FROM (SELECT RagioneS "
                                       "FROM Vettori ORDER BY Codice)")),
              QVariant(QStringLiteral("PRIMO|ULTIMO")));
}

// --- delete ---

struct CasoRiferimento
{
    const char *nome;
    const char *inserimento; // the row that names subject 12
    // Where to look for the subject, and the label or message to show when it is found there.
    Riferimento riferimento;
};

class Riferimenti : public DueConnessioni, public ::testing::WithParamInterface<CasoRiferimento>
{
};

TEST_P(Riferimenti, EliminazioneRifiutataConLEtichetta)
{
    const auto &c = GetParam();
    a->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (12, 'ROSSI')"));
    // Producer 13 is the counterpart: no row refers to it, so the same reference must let it go.
    a->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (13, 'BIANCHI')"));
    a->execute(QString::fromUtf8(c.inserimento));
    const ArchivioSchede produttori(QStringLiteral("Produttori"));
    const std::vector<Riferimento> riferimenti{c.riferimento};

    EsitoEliminazione esito = produttori.elimina(*a, 12, riferimenti);
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(esito.etichette, QStringList{c.riferimento.etichetta});
    // A reference with a message of its own replaces the standard text; the label is still
    // reported in etichette.
    if (c.riferimento.messaggioProprio.isEmpty())
        EXPECT_EQ(esito.messaggio,
                  QStringLiteral("Impossibile eliminare. Riferimenti presenti in: ") +
                      c.riferimento.etichetta);
    else
        EXPECT_EQ(esito.messaggio, c.riferimento.messaggioProprio);
    // The check comes before the delete, so a refusal leaves the subject's row where it was.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Produttori WHERE Codice = 12")), 1);

    // The subject nothing names goes.
    esito = produttori.elimina(*a, 13, riferimenti);
    EXPECT_TRUE(esito.ok) << esito.messaggio.toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Produttori WHERE Codice = 13")), 0);
}

// Shortens the case tables: the last three arguments default to empty, meaning no prefix, no
// filter and the standard message.
Riferimento rif(const char *tabella, const char *campo, Riferimento::Tipo tipo,
                const char *etichetta, const char *prefisso = "", const char *filtro = "",
                const char *proprio = "")
{
    // The values are matched to the fields of Riferimento by position, so a change in the order of
    // its fields must be followed here. Five of them are strings or built from them, and a swap
    // would compile.
    return Riferimento{
        QString::fromUtf8(tabella),   QString::fromUtf8(campo),    tipo,
        QString::fromUtf8(etichetta), QString::fromUtf8(prefisso), QString::fromUtf8(filtro),
        QString::fromUtf8(proprio)};
}

using T = Riferimento::Tipo;

// Each case stores subject 12 in another form: a number, the decimal 12.0, the text '12', the text
// 'P12' made of prefix and code, and a row that counts only if its Causale passes the filter.
INSTANTIATE_TEST_SUITE_P(
    Casi, Riferimenti,
    ::testing::Values(
        CasoRiferimento{"Numero", "INSERT INTO Movimenti (NMovimento, ClienteID) VALUES (1, 12)",
                        rif("Movimenti", "ClienteID", T::Numero, "Movimenti")},
        CasoRiferimento{"CampoDecimale",
                        "INSERT INTO Catasto (ID, TipoProprietario, "
                        "IDProprietario) VALUES (1, 1, 12.0)",
                        rif("Catasto", "IDProprietario", T::Numero, "Catasto")},
        CasoRiferimento{"Testo",
                        "INSERT INTO \"DDT Vendita Olio\" (ID, IdClienteEsterno) VALUES (1, '12')",
                        rif("DDT Vendita Olio", "IdClienteEsterno", T::Testo, "DDT vendita olio")},
        CasoRiferimento{"Prefisso",
                        "INSERT INTO DocVarie (NDOC, CodDestinatario) VALUES (1, 'P12')",
                        rif("DocVarie", "CodDestinatario", T::Testo, "Documenti vari", "P")},
        CasoRiferimento{"Filtro",
                        "INSERT INTO DDTScaricoSansa (NDDT, IdSansificio, Causale) VALUES "
                        "(1, 12, 'RP')",
                        rif("DDTScaricoSansa", "IdSansificio", T::Numero, "DDT scarico sansa", "",
                            "Causale IN ('RP')")},
        CasoRiferimento{
            "MessaggioProprio",
            "INSERT INTO Movimenti (NMovimento, ClienteID) VALUES (1, 12)",
            rif("Movimenti", "ClienteID", T::Numero, "Movimenti", "", "",
                "Produttore con movimenti: impossibile eliminare"),
        }),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(DueConnessioni, RiferimentiCheNonNominanoIlSoggetto)
{
    a->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (12, 'ROSSI')"));
    // Another party kind, another reason, a code that only begins alike, a missing table.
    a->execute(QStringLiteral("INSERT INTO DocVarie (NDOC, CodDestinatario) VALUES (1, 'C12')"));
    // The text must match in full: P12 is looked for, and P120 begins with it but is another
    // subject.
    a->execute(QStringLiteral("INSERT INTO DocVarie (NDOC, CodDestinatario) VALUES (2, 'P120')"));
    // The number is 12, but the Causale is CE where the filter asks for RP, so this row does not
    // count.
    a->execute(QStringLiteral("INSERT INTO DDTScaricoSansa (NDDT, IdSansificio, Causale) VALUES "
                              "(1, 12, 'CE')"));
    const std::vector<Riferimento> riferimenti{
        rif("DocVarie", "CodDestinatario", T::Testo, "Documenti vari", "P"),
        rif("DDTScaricoSansa", "IdSansificio", T::Numero, "DDT scarico sansa", "",
            "Causale IN ('RP')"),
        rif("TabellaCheNonCe", "Codice", T::Numero, "Nessuna"),
    };
    const ArchivioSchede produttori(QStringLiteral("Produttori"));
    // controllaRiferimenti makes the check without deleting; elimina then gives the same answer
    // and removes the row. The table that does not exist is passed over and does not turn into an
    // error.
    EXPECT_TRUE(produttori.controllaRiferimenti(*a, 12, riferimenti).ok);
    EXPECT_TRUE(produttori.elimina(*a, 12, riferimenti).ok);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM Produttori")), 0);
}

TEST_F(DueConnessioni, PiuRiferimentiElencatiUnaVolta)
{
    // Producer 12 itself is not inserted: the check looks for its code in the referring tables and
    // does not need the producer's own row.
    a->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID) VALUES (1, 12)"));
    a->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID) VALUES (2, 12)"));
    a->execute(QStringLiteral("INSERT INTO DocVarie (NDOC, CodMittente) VALUES (1, 'P12')"));
    // Two references share the label Movimenti, and two of its rows name subject 12; the label
    // must still come out once.
    const std::vector<Riferimento> riferimenti{
        rif("Movimenti", "ClienteID", T::Numero, "Movimenti"),
        rif("Movimenti", "IDTerreno", T::Numero, "Movimenti"),
        rif("DocVarie", "CodMittente", T::Testo, "Documenti vari", "P"),
    };
    const EsitoEliminazione esito =
        ArchivioSchede(QStringLiteral("Produttori")).controllaRiferimenti(*a, 12, riferimenti);
    // The labels follow the order of the list of references, with a comma between them.
    EXPECT_EQ(esito.messaggio,
              QStringLiteral("Impossibile eliminare. Riferimenti presenti in: Movimenti, "
                             "Documenti vari"));
}

} // namespace
