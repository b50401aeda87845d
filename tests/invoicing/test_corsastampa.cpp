#include "invoicing/CorsaStampa.h"

#include "foundation/db/DbError.h"
#include "support/CartellaProva.h"
#include "support/MessaggiScriptati.h"

#include <gtest/gtest.h>

namespace {

// The print pass: each document's progress comes before it prints; a cancel request asks the
// question once and withdraws the request; "Yes" or a failed print ends the pass there.
TEST(CorsaStampa, PassataDiStampaAvanzamentoAnnullaEStampaFallita)
{
    struct Caso
    {
        const char *nome;
        int annullaAl;        // the document before which the user asks to stop (0: never)
        bool confermaAnnulla; // the answer to the cancel question
        int fallisceAl;       // the document whose print fails (0: none)
        bool esito;
        std::vector<int> stampati;
    } casi[] = {
        {"every document", 0, false, 0, true, {0, 1, 2}},
        {"cancel confirmed before the second", 2, true, 0, false, {0}},
        {"cancel withdrawn: the pass goes on", 2, false, 0, true, {0, 1, 2}},
        {"the second print fails", 0, false, 2, false, {0}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        MessaggiScriptati m;
        if (c.annullaAl)
            c.confermaAnnulla ? m.rispondiSi() : m.rispondiNo();
        std::vector<std::pair<int, int>> avanzamenti;
        bool annulla = false;
        int ritiri = 0;
        CorsaStampa::Avanzamento o;
        o.avanzamento = [&](int posizione, int totale) {
            avanzamenti.emplace_back(posizione, totale);
            annulla = annulla || posizione == c.annullaAl;
        };
        o.annullaRichiesto = [&] {
            return annulla;
        };
        o.ritiraAnnulla = [&] {
            annulla = false;
            ++ritiri;
        };
        std::vector<int> stampati;
        const bool esito =
            CorsaStampa::stampaTutti(3, o, m, QStringLiteral("Annullare?"), [&](int i) {
                if (i + 1 == c.fallisceAl)
                    return false;
                stampati.push_back(i);
                return true;
            });
        EXPECT_EQ(esito, c.esito);
        EXPECT_EQ(stampati, c.stampati);
        // Progress for every document reached, counted from 1.
        ASSERT_FALSE(avanzamenti.empty());
        EXPECT_EQ(avanzamenti.front(), std::make_pair(1, 3));
        EXPECT_EQ(ritiri, c.annullaAl ? 1 : 0);
        if (c.annullaAl) {
            ASSERT_EQ(m.messaggi.size(), 1u);
            EXPECT_EQ(m.messaggi[0].testo, QStringLiteral("Annullare?"));
            EXPECT_EQ(m.messaggi[0].icona, Messaggi::Icona::Esclamazione);
            m.pulisci();
        }
        EXPECT_TRUE(m.messaggi.empty());
    }
}

// The end of a run: "No" stores nothing; a store lists what it could not keep; a database
// failure stores nothing and says why, in one sentence.
TEST(CorsaStampa, ConfermaFinaleEMemorizzazione)
{
    CartellaProva cartella; // Error.log
    const QString domanda = QStringLiteral("Salvare?");
    const QString perdita = QStringLiteral("I documenti non sono stati salvati");
    const QString intestazione = QStringLiteral("Non salvati:\n");
    struct Caso
    {
        const char *nome;
        bool risposta;
        QStringList nonSalvati;
        bool guasto;
        bool esito;
        bool memorizzato;
        const char *avviso; // the message after the question, if any
    } casi[] = {
        {"No at the question", false, {}, false, false, false, nullptr},
        {"all stored", true, {}, false, true, true, nullptr},
        {"two not stored", true, {"N. 3", "N. 5"}, false, true, true, "Non salvati:\nN. 3\nN. 5"},
        {"database failure", true, {}, true, false, true, "I documenti non sono stati salvati"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        MessaggiScriptati m;
        c.risposta ? m.rispondiSi() : m.rispondiNo();
        bool memorizzato = false;
        QStringList nonMemorizzati;
        const bool esito = CorsaStampa::confermaEMemorizza(
            m, domanda,
            [&] {
                memorizzato = true;
                if (c.guasto)
                    throw db::DbError(5, QStringLiteral("database is locked"));
                return c.nonSalvati;
            },
            perdita, QStringLiteral("Prova"), intestazione, nonMemorizzati);
        EXPECT_EQ(esito, c.esito);
        EXPECT_EQ(memorizzato, c.memorizzato);
        EXPECT_EQ(nonMemorizzati, c.guasto ? QStringList() : c.nonSalvati);
        ASSERT_EQ(m.messaggi.size(), c.avviso ? 2u : 1u);
        EXPECT_EQ(m.messaggi[0].testo, domanda);
        EXPECT_EQ(m.messaggi[0].icona, Messaggi::Icona::Informazione);
        if (c.avviso) {
            EXPECT_TRUE(m.messaggi[1].testo.startsWith(QString::fromUtf8(c.avviso)))
                << m.messaggi[1].testo.toStdString();
        }
        m.pulisci();
    }
}

// The first number a run is given: a whole number from 1 to the highest a series holds.
TEST(CorsaStampa, PrimoNumeroDellaCorsa)
{
    const QString errato = QStringLiteral("Inizio Numerazione Errato!");
    struct Caso
    {
        const char *testo;
        const char *messaggio; // nullptr: accepted; "" the caller's own; else the start
    } casi[] = {
        {"1", nullptr}, {" 12 ", nullptr}, {"2147483647", nullptr},
        {"0", ""},      {"-3", ""},        {"2,5", ""},
        {"", ""},       {"uno", ""},       {"2147483648", "Il numero 2147483648"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        const QString m = CorsaStampa::controllaPrimoNumero(QString::fromUtf8(c.testo), errato);
        if (!c.messaggio) {
            EXPECT_TRUE(m.isEmpty()) << m.toStdString();
        } else if (!*c.messaggio) {
            EXPECT_EQ(m, errato);
        } else {
            EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.messaggio))) << m.toStdString();
        }
    }
}

// One document printed by the window that stored it: nothing is asked; a print that did not go
// out takes it back and says so; a document the take-back had to keep is named with where to
// reprint it, for a later number of its series or for the take-back's own reason.
TEST(CorsaStampa, StampaDiUnDocumentoGiaMemorizzato)
{
    struct Caso
    {
        const char *nome;
        bool stampato;
        CorsaStampa::Ritiro ritiro;
        QStringList messaggio; // the lines of the one message; none when printed
    } casi[] = {
        {"printed", true, {}, {}},
        {"taken back",
         false,
         {{7}, {}, {}},
         {QStringLiteral("La stampa non è riuscita: non è stato stampato nessun documento."),
          QStringLiteral("Ricevute non stampate, n. 7: tolte dall'archivio.")}},
        {"kept below a later number",
         false,
         {{}, {7}, {}},
         {QStringLiteral("La stampa non è riuscita: non è stato stampato nessun documento."),
          QStringLiteral("Ricevute rimaste in archivio, n. 7: un'altra postazione ha già emesso "
                         "numeri successivi, e toglierle lascerebbe un vuoto nella numerazione. "
                         "Se non sono state stampate correttamente, ristamparle dall'archivio "
                         "delle ricevute.")}},
        {"kept by the take-back's own check",
         false,
         {{}, {}, QStringLiteral("La postura 4 ...")},
         {QStringLiteral("La stampa non è riuscita: non è stato stampato nessun documento."),
          QStringLiteral("La postura 4 ..."),
          QStringLiteral("Il documento resta in archivio senza essere stato stampato: "
                         "ristamparlo dall'archivio delle ricevute.")}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        MessaggiScriptati m;
        int ritiri = 0;
        const CorsaStampa::FineRiservata fine = CorsaStampa::stampaDocumento(
            QStringLiteral("Ricevuta"), m, [&] { return c.stampato; },
            [&] {
                ++ritiri;
                return c.ritiro;
            },
            QStringLiteral("Ricevute"), QStringLiteral("archivio delle ricevute"));
        EXPECT_EQ(fine.stampate, c.stampato ? 1 : 0);
        EXPECT_EQ(ritiri, c.stampato ? 0 : 1);
        EXPECT_EQ(fine.nonStampate, c.ritiro.ritirate);
        if (c.messaggio.isEmpty()) {
            EXPECT_TRUE(m.messaggi.empty());
        } else {
            ASSERT_EQ(m.messaggi.size(), 1u);
            EXPECT_EQ(m.messaggi.front().testo, c.messaggio.join(QLatin1Char('\n')));
            m.pulisci();
        }
    }
}

} // namespace
