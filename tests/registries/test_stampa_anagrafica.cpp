// The registry listings: their print files, the order list, and the season totals refreshed in
// one statement, all or nothing.
#include "ArchivioAnagrafiche.h"

#include "foundation/Avvio.h"
#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "printing/Uscita.h"
#include "registries/StampaAnagrafica.h"
#include "support/Golden.h"
#include "support/PianoQuery.h"
#include "support/StampaFinta.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// A season archive with a few subjects of every registry, their lots and documents, and the
// print services faked.
class ArchivioListati : public ArchivioAnagrafiche
{
public:
    // The real print services are copied in the initializer list, before the body puts the fakes
    // in their place; the destructor needs that copy.
    ArchivioListati()
        : m_originali(Stampa::servizi())
    {
        Avvio::ValoriInizialiFinestraPrincipale(GLOBALI::stato(), QString());
        // Set after the initial values, so that those cannot replace it: the listings here go to a
        // text file that can be compared.
        GLOBALI::stato().TipoStampa = QStringLiteral("TESTO");
        // The services hold plain pointers to members of this object, so they must not be used
        // once it is gone.
        Stampa::servizi().anteprima = &anteprima;
        Stampa::servizi().stampanti = &stampanti;
        Stampa::ImpostaStampanteAttuale(QString());
        auto &d = db();
        // The stored totals (7, 99, NULL, 5 and so on) are wrong on purpose, so a refresh is seen
        // to change them. Lots 2 and 5 are only taken in. Sellers and customers are named by text
        // codes, and one invoice names '10', who is not in the registry, so it must not be counted
        // for customer 1. Two producers share the surname BIANCHI, so the order falls to the first
        // name.
        d.executeScript(QStringLiteral(
            "DELETE FROM InfoFrantoio; DELETE FROM Produttori; DELETE FROM Fornitori;"
            "DELETE FROM \"Clienti Esterni\"; DELETE FROM Sansifici; DELETE FROM Vettori;"
            "DELETE FROM Movimenti;"
            "INSERT INTO InfoFrantoio (RagioneSociale, Indirizzo, Sede, PIVA) VALUES "
            "('FRANTOIO DEL COLLE', 'VIA ROMA 1', 'TREVI', '01234567890');"
            "INSERT INTO Produttori (Codice, Cognome, Nome, Indirizzo, Citta, Prov, Cap, CF, PIVA,"
            " Autofattura, ProvProduzione, TotOliveMolite, TotOlioProdotto) VALUES"
            " (0, 'FRANTOIO', '', 'VIA ROMA 1', 'TREVI', 'PG', '06039', '', '01234567890', 'NO',"
            "  'PG', 7, 7),"
            " (1, 'ROSSI', 'MARIO', 'VIA DEI MILLE 4', 'FOLIGNO', 'PG', '06034',"
            "  'RSSMRA60A01D653X', '', 'SI', 'PG', 99, 99),"
            " (2, 'BIANCHI', 'ANNA', 'VIA ASSISI 12', 'SPELLO', 'PG', '06038', 'BNCNNA70B41I921K',"
            "  '02345678901', 'NO', 'TR', NULL, NULL),"
            " (3, 'BIANCHI', 'ALDO', 'VIA FLAMINIA 200', 'SPOLETO', 'PG', '06049', '', '', 'SI',"
            "  'PG', 5, 5);"
            "INSERT INTO Movimenti (NMovimento, ClienteID, \"Kg Olive\", \"Kg Olio\", Sansa, Stato,"
            " CodVenditoreOlive) VALUES"
            " (1, 1, 1000.9, 150.7, 400.5, 'MOLITO', NULL),"
            " (2, 1, 500, 70, 200, 'CARICATO', NULL),"
            " (3, 2, 800.4, 120.2, 300, 'MOLITO', '1'),"
            " (4, 0, 10, 1, 0, 'MOLITO', '1'),"
            " (5, 3, 300, 40, 100, 'CARICATO', '2');"
            "INSERT INTO Fornitori (Codice, Cognome, Nome, Indirizzo, Citta, Prov, Cap, CF, PIVA,"
            " ProvProduzione, TotOliveVendute) VALUES"
            " (0, 'FRANTOIO', '', '', '', '', '', '', '', '', 3),"
            " (1, 'OLIVETI', 'SRL', 'LOC. PIANO', 'TREVI', 'PG', '06039', '', '03456789012',"
            "  'PG', 1),"
            " (2, 'CAMPI', 'LUCA', 'VIA NUOVA 2', 'NARNI', 'TR', '05035', 'CMPLCU80A01F844Z', '',"
            "  'TR', 1);"
            "INSERT INTO \"Clienti Esterni\" (Codice, RagioneS, Indirizzo, Citta, Prov, Cap, CF,"
            " PIVA, TotOlioAcquistato) VALUES"
            " (0, 'FRANTOIO', '', '', '', '', '', '', 1),"
            " (1, 'OLEARIA UMBRA SPA', 'VIA TIBERINA 8', 'PERUGIA', 'PG', '06100', '',"
            "  '04567890123', 9),"
            " (2, 'BOTTEGA DEL GUSTO', 'CORSO VANNUCCI 3', 'PERUGIA', 'PG', '06121', '',"
            "  '05678901234', 9);"
            "INSERT INTO \"DDT Vendita Olio\" (ID, IdClienteEsterno, Quantita) VALUES"
            " (1, '1', 180.7), (2, '1', 120.6), (3, '2', 50), (4, '0', 5);"
            "INSERT INTO FattureVenditaOlio (ID, IdClienteEsterno, TotOlio) VALUES"
            " (1, '1', 200.6), (2, '10', 1000);"
            "INSERT INTO Sansifici (Codice, RagioneS, Indirizzo, Citta, Prov, Cap, CF, PIVA)"
            " VALUES (0, 'FRANTOIO', '', '', '', '', '', ''),"
            " (1, 'SANSIFICIO CENTRALE', 'ZONA IND. 5', 'TODI', 'PG', '06059', '',"
            "  '06789012345');"
            "INSERT INTO Vettori (Codice, RagioneS, Indirizzo, Citta, Prov, Cap, CF, PIVA) VALUES"
            " (1, 'TRASPORTI VELOCI', 'VIA DEL PORTO 1', 'ANCONA', 'AN', '60121', '',"
            "  '07890123456');"));
    }
    ~ArchivioListati()
    {
        // Runs while the fakes still exist, since members are destroyed after this body; later
        // tests find the real services again.
        Stampa::servizi() = m_originali;
        Stampa::ImpostaStampanteAttuale(QString());
    }

    // The text file written by the latest listing, as raw bytes, so the golden comparison sees it
    // exactly as printed.
    QByteArray fileStampa() const { return leggi(QStringLiteral("tabulato.txt")); }

    // Takes the first column only, so queries that check several totals join them into one text
    // such as "10/1". A NULL would come out as an empty string.
    QStringList valori(const QString &sql)
    {
        QStringList r;
        auto q = db().query(sql);
        while (q.next())
            r << q.value(0).toString();
        return r;
    }

    AnteprimaFinta anteprima;
    StampantiFinte stampanti;

private:
    // Held by value: a reference would follow the fakes and there would be nothing to restore.
    Stampa::ServiziStampa m_originali;
};

TEST(StampaAnagrafica, VociDiOrdinamentoEQuery)
{
    using namespace StampaAnagrafica;
    EXPECT_EQ(VociOrdine("PRODUTTORI"),
              (QStringList{"Codice", "Ragione Sociale", "Citta", "Provincia di produzione"}));
    // The lower-case "vettori" shows that the registry's name is matched whatever its case. Only
    // the producers have the fourth entry, the province of production.
    for (const char *r : {"CLIENTI ESTERNI", "FORNITORI", "SANSIFICI", "vettori"}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(VociOrdine(r), (QStringList{"Codice", "Ragione Sociale", "Citta"}));
    }
    EXPECT_EQ(Descrizione("CLIENTI ESTERNI"), "Stampa Anagrafica clienti esterni ordinata per :");
    // Codice closes the sort, so rows with equal names keep one fixed order from run to run.
    // Suppliers sort by surname and name, while the pomace plants have a single name column.
    EXPECT_TRUE(Query("FORNITORI", "Ragione Sociale").endsWith("ORDER BY Cognome, Nome, Codice"));
    EXPECT_TRUE(Query("SANSIFICI", "Ragione Sociale").endsWith("ORDER BY RagioneS, Codice"));
    EXPECT_TRUE(
        Query("PRODUTTORI", "Provincia di produzione").endsWith("ORDER BY ProvProduzione, Codice"));
    // Only the fixed entries: typed text never reaches the statement.
    EXPECT_THROW(Query("PRODUTTORI", "Codice; DROP TABLE Produttori"), std::invalid_argument);
    // An entry that is valid for the producers is refused for a registry that does not offer it,
    // and an unknown registry is refused as well.
    EXPECT_THROW(Query("SANSIFICI", "Provincia di produzione"), std::invalid_argument);
    EXPECT_THROW(Query("Produttori; --", "Codice"), std::invalid_argument);
    // The totals widen the layout by one column each: the producers go from 12 to 14 with olives
    // and oil, the suppliers from 11 to 14 with olives, oil and pomace. The carriers have nothing
    // to total even when totals are asked for.
    EXPECT_EQ(Layout("PRODUTTORI", false).NumeroColonne, 12);
    EXPECT_EQ(Layout("PRODUTTORI", true).NumeroColonne, 14);
    EXPECT_EQ(Layout("FORNITORI", false).NumeroColonne, 11);
    EXPECT_EQ(Layout("FORNITORI", true).NumeroColonne, 14);
    EXPECT_EQ(Layout("CLIENTI ESTERNI", true).NumeroColonne, 10);
    EXPECT_EQ(Layout("SANSIFICI", true).NumeroColonne, 9);
    EXPECT_TRUE(Layout("VETTORI", true).Totalizza.isEmpty());
}

TEST(StampaAnagrafica, TotaliAggiornatiSuOgniRiga)
{
    ArchivioListati a;
    struct Caso
    {
        const char *registro;
        QString sql;
        // One text for each row, in code order, starting with the mill's row 0.
        QStringList attesi;
    };
    // Producer 1 has 1000.9 and 150.7 from lot 1, giving 1000/150, and lot 2 is left out. Supplier
    // 1 sold lots 3 and 4: 800.4 + 10 = 810.4 olives, 121.2 oil and 300 pomace, giving
    // 810/121/300. Lot 5 is only taken in, so its producer 3 gets 0/0, yet its seller, supplier 2,
    // gets 300/40/100: for sellers the state does not matter.
    const Caso casi[] = {
        // Lots still only taken in do not count; the mill's row is refreshed too; fractions
        // dropped; no lots give 0.
        {"PRODUTTORI",
         "SELECT printf('%g/%g', TotOliveMolite, TotOlioProdotto) FROM Produttori ORDER BY "
         "Codice",
         {"10/1", "1000/150", "800/120", "0/0"}},
        {"FORNITORI",
         "SELECT printf('%g/%g/%g', TotOliveVendute, TotOlioOttenuto, TotSansaProdotta) FROM "
         "Fornitori ORDER BY Codice",
         {"0/0/0", "810/121/300", "300/40/100"}},
        // Transport documents 301.3 stored as 301, then invoices 200.6 added: 501.
        {"CLIENTI ESTERNI",
         "SELECT printf('%g', TotOlioAcquistato) FROM \"Clienti Esterni\" ORDER BY Codice",
         {"5", "501", "50"}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.registro);
        StampaAnagrafica::AggiornaTotali(a.db(), QString::fromLatin1(c.registro));
        EXPECT_EQ(a.valori(c.sql), c.attesi);
    }
    // Carriers have no totals; asking for them must pass quietly and not be refused as an unknown
    // registry.
    EXPECT_NO_THROW(StampaAnagrafica::AggiornaTotali(a.db(), "VETTORI"));
}

// Each subject's totals are read from an index that holds the quantities summed, never from
// the lots' or documents' wide rows: the producers' from their running figures beside the
// totals their rows hold, so that no lot is read; a seller's from his lots alone; a customer's
// from his documents alone.
TEST(StampaAnagrafica, TotaliSommatiDagliIndici)
{
    ArchivioListati a;
    const struct
    {
        const char *registro;
        // Each of these must appear somewhere in the plan; their order does not matter.
        QStringList indici;
    } casi[] = {
        {"PRODUTTORI", {"IX_Produttori_Totali", "IX_GiacenzeLottiProduttori_Cliente"}},
        {"FORNITORI", {"IX_Movimenti_VenditoreOliveSomme"}},
        {"CLIENTI ESTERNI",
         {"IX_DDTVenditaOlio_ClienteQuantita", "IX_FattureVenditaOlio_ClienteTotOlio"}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.registro);
        // The statement is taken as text and its plan examined, so no totals are written here.
        const QStringList piano = pianoQuery(
            a.db(), StampaAnagrafica::IstruzioneTotali(a.db(), QString::fromLatin1(c.registro)));
        for (const QString &indice : c.indici)
            EXPECT_TRUE(std::any_of(piano.begin(), piano.end(),
                                    [&](const QString &riga) {
                                        // COVERING is SQLite's word for a read answered from the
                                        // index alone, without touching the table's rows.
                                        const QString uso = "USING COVERING INDEX " + indice;
                                        // The name must end the line, as in a full scan, or be
                                        // followed by " (" and the search terms. A plain search
                                        // for the name would also accept a longer index name that
                                        // begins the same way.
                                        return riga.endsWith(uso) || riga.contains(uso + " (");
                                    }))
                << indice.toStdString() << "\n"
                << piano.join('\n').toStdString();
    }
}

// A refresh writes only the rows whose totals change: run again it writes nothing, and after a
// new lot or document only the subject it names is written, with his new figure.
TEST(StampaAnagrafica, AggiornamentoScriveSoloLeRigheCambiate)
{
    ArchivioListati a;
    struct Caso
    {
        const char *registro;
        const char *modifica;
        QString sql;
        QString atteso;
    };
    // New lot 6 is past loading, so producer 2 goes from 800.4 to 900.4 olives and from 120.2 to
    // 130.2 oil: 900/130. Lot 1 had no seller, so giving it to supplier 2 changes him alone: 300 +
    // 1000.9 = 1300.9, 40 + 150.7 = 190.7, 100 + 400.5 = 500.5. Customer 2 goes from 50 to 75.
    const Caso casi[] = {
        {"PRODUTTORI",
         "INSERT INTO Movimenti (NMovimento, ClienteID, \"Kg Olive\", \"Kg Olio\", Stato) VALUES"
         " (6, 2, 100, 10, 'SCARICATO')",
         "SELECT printf('%g/%g', TotOliveMolite, TotOlioProdotto) FROM Produttori WHERE Codice = 2",
         "900/130"},
        {"FORNITORI", "UPDATE Movimenti SET CodVenditoreOlive = '2' WHERE NMovimento = 1",
         "SELECT printf('%g/%g/%g', TotOliveVendute, TotOlioOttenuto, TotSansaProdotta) FROM "
         "Fornitori WHERE Codice = 2",
         "1300/190/500"},
        {"CLIENTI ESTERNI",
         "INSERT INTO \"DDT Vendita Olio\" (ID, IdClienteEsterno, Quantita) VALUES (5, '2', 25)",
         "SELECT printf('%g', TotOlioAcquistato) FROM \"Clienti Esterni\" WHERE Codice = 2", "75"},
    };
    // The counter belongs to one connection, so it must be read from the one the refresh writes
    // through.
    sqlite3 *h = a.db().handle();
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.registro);
        const QString registro = QString::fromLatin1(c.registro);
        // The first refresh replaces the wrong starting totals; only after it does a second one
        // have nothing to write.
        StampaAnagrafica::AggiornaTotali(a.db(), registro);
        // sqlite3_total_changes keeps growing while the connection is open and includes rows
        // written by triggers, so only the difference between two readings has a meaning.
        int prima = sqlite3_total_changes(h);
        StampaAnagrafica::AggiornaTotali(a.db(), registro);
        EXPECT_EQ(sqlite3_total_changes(h) - prima, 0);

        a.db().execute(QString::fromLatin1(c.modifica));
        // Read again after the change, so that the new lot or document and whatever triggers wrote
        // with it are not charged to the refresh.
        prima = sqlite3_total_changes(h);
        StampaAnagrafica::AggiornaTotali(a.db(), registro);
        EXPECT_EQ(sqlite3_total_changes(h) - prima, 1);
        EXPECT_EQ(a.valori(c.sql), QStringList{c.atteso});
    }
}

// The producers' totals taken from the running figures are the ones the lots give, whatever
// another workstation wrote: lots taken in, milled, moved to another producer, deleted, and a
// quantity the figures cannot hold (then the lots are read).
TEST(StampaAnagrafica, TotaliProduttoriDopoScrittureDiUnAltraPostazione)
{
    ArchivioListati a;
    // A second connection to the same archive file plays the other workstation: it makes the
    // writes, while the refresh runs on the first connection and has to notice them.
    auto altra = db::Database::open(a.archivioCampagna());
    // The producers whose stored totals differ from a read of their lots.
    const QString diversi = QStringLiteral(
        "SELECT p.Codice FROM Produttori p WHERE (p.TotOliveMolite, p.TotOlioProdotto) IS NOT"
        " (SELECT CAST(IFNULL(SUM(m.\"Kg Olive\"), 0) AS INTEGER),"
        " CAST(IFNULL(SUM(m.\"Kg Olio\"), 0) AS INTEGER) FROM Movimenti m"
        " WHERE m.Stato <> 'CARICATO' AND m.ClienteID = p.Codice) ORDER BY p.Codice");
    // The steps run in order on one archive and build on each other: lot 6 is taken in, then
    // milled, then its weight is corrected. figure says whether the statement should use the
    // running figures. It is false for the last step alone, whose 0.333 kg is the one quantity
    // with three decimals.
    const struct
    {
        const char *scrittura;
        bool figure;
    } passi[] = {
        {"INSERT INTO Movimenti (NMovimento, ClienteID, \"Kg Olive\", \"Kg Olio\", Stato) VALUES"
         " (6, 3, 250.55, 40.45, 'CARICATO')",
         true},
        {"UPDATE Movimenti SET Stato = 'MOLITO' WHERE NMovimento IN (5, 6)", true},
        {"UPDATE Movimenti SET \"Kg Olive\" = 250.45 WHERE NMovimento = 6", true},
        {"UPDATE Movimenti SET ClienteID = 2 WHERE NMovimento = 1", true},
        {"DELETE FROM Movimenti WHERE NMovimento = 3", true},
        {"INSERT INTO Movimenti (NMovimento, ClienteID, \"Kg Olive\", \"Kg Olio\", Stato) VALUES"
         " (7, 1, 0.333, 0.1, 'MOLITO')",
         false},
    };
    for (const auto &p : passi) {
        SCOPED_TRACE(p.scrittura);
        altra->execute(QString::fromLatin1(p.scrittura));
        // Asked after the write and before the refresh, because the choice between the running
        // figures and the lots follows the data present at that moment.
        EXPECT_EQ(StampaAnagrafica::IstruzioneTotali(a.db(), "PRODUTTORI")
                      .contains("GiacenzeLottiProduttori"),
                  p.figure);
        StampaAnagrafica::AggiornaTotali(a.db(), "PRODUTTORI");
        // No producer may differ, whichever way the totals were read. After the last step producer
        // 1 has only lot 7 past loading, and its 0.333 kg counts as 0.
        EXPECT_EQ(a.valori(diversi), QStringList());
    }
    // Producer 3's lots past loading, 300 + 250.45 kg of olives and 40 + 40.45 of oil: whole
    // kilograms, fractions dropped.
    EXPECT_EQ(a.valori("SELECT printf('%g/%g', TotOliveMolite, TotOlioProdotto) FROM Produttori"
                       " WHERE Codice = 3"),
              QStringList{"550/80"});
}

TEST(StampaAnagrafica, AggiornamentoFallitoLasciaTuttoComEra)
{
    ArchivioListati a;
    // Producer 3 stands at 5/5 and should go to 0/0, so his row is really written and the trigger
    // fires; a row already right would be skipped and nothing would fail. RAISE(ABORT) undoes the
    // whole statement, including rows it had already updated.
    a.db().executeScript(QStringLiteral(
        "CREATE TRIGGER blocca BEFORE UPDATE OF TotOliveMolite ON Produttori WHEN OLD.Codice = 3 "
        "BEGIN SELECT RAISE(ABORT, 'riga bloccata'); END;"));
    // NULL is shown as 'N' because producer 2 starts without totals: a NULL turned into 0 would
    // otherwise be hard to tell, and a NULL joined with || would make the whole text NULL.
    const QString sql = QStringLiteral(
        "SELECT IFNULL(TotOliveMolite, 'N') || '/' || IFNULL(TotOlioProdotto, 'N') FROM "
        "Produttori ORDER BY Codice");
    const QStringList prima = a.valori(sql);
    EXPECT_THROW(StampaAnagrafica::AggiornaTotali(a.db(), "PRODUTTORI"), db::DbError);
    EXPECT_EQ(a.valori(sql), prima);

    // Through the listing: said, and nothing printed.
    EXPECT_FALSE(StampaAnagrafica::Invia(a.db(), "PRODUTTORI", "Codice", true,
                                         StampaAnagrafica::Impostazioni(true)));
    EXPECT_TRUE(a.messaggi.contiene("Impossibile aggiornare i totali: "));
    EXPECT_TRUE(a.messaggi.contiene("I totali sono rimasti quelli di prima e la stampa non è "
                                    "stata eseguita."));
    EXPECT_EQ(a.valori(sql), prima);
    EXPECT_TRUE(a.anteprima.mostrati.isEmpty());
    // A transaction left open after the failure would hold the archive and take in whatever is
    // written next.
    EXPECT_FALSE(a.db().inTransaction());
}

TEST(StampaAnagrafica, FileDiStampaPerRegistro)
{
    struct Caso
    {
        const char *golden;
        const char *registro;
        const char *ordine;
        bool totali;
    };
    // Each registry is listed with a chosen order, and those with totals are listed both with and
    // without them. The pomace plants ask for totals they do not have, which must not stop the
    // print.
    const Caso casi[] = {
        {"anagrafica_produttori", "PRODUTTORI", "Ragione Sociale", false},
        {"anagrafica_produttori_totali", "PRODUTTORI", "Provincia di produzione", true},
        {"anagrafica_fornitori", "FORNITORI", "Codice", false},
        {"anagrafica_fornitori_totali", "FORNITORI", "Citta", true},
        {"anagrafica_clienti", "CLIENTI ESTERNI", "Ragione Sociale", false},
        {"anagrafica_clienti_totali", "CLIENTI ESTERNI", "Codice", true},
        {"anagrafica_sansifici", "SANSIFICI", "Ragione Sociale", true},
        {"anagrafica_vettori", "VETTORI", "Citta", false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.golden);
        // A new archive for each case: a refresh changes the stored totals, and the preview keeps
        // the jobs it was shown, so a shared one would let a case depend on those before it.
        ArchivioListati a;
        ASSERT_TRUE(StampaAnagrafica::Invia(a.db(), c.registro, c.ordine, c.totali,
                                            StampaAnagrafica::Impostazioni(true)));
        // One listing makes one preview, so the job examined below is the one just sent.
        EXPECT_EQ(a.anteprima.mostrati.size(), 1);
        EXPECT_EQ(a.anteprima.lavori.at(0).DimensioneFont, "6,50");
        // The sheet turned the way the listing prints larger, each page on a sheet of its own.
        EXPECT_EQ(a.anteprima.lavori.at(0).OrientamentoStampa, "");
        EXPECT_TRUE(a.anteprima.lavori.at(0).PaginaPerFoglio);
        // Compared last and as a whole, so columns, order, page layout and totals are all held to
        // the stored file.
        confrontaGolden(QStringLiteral("registries/golden/%1.txt").arg(c.golden), a.fileStampa());
    }
}

TEST(StampaAnagrafica, RegistroVuotoLoDice)
{
    ArchivioListati a;
    // Only the carriers are emptied; the other registries keep their rows, so the message must
    // come from the one asked for. Nothing is shown in the preview, not even an empty page.
    a.db().execute(QStringLiteral("DELETE FROM Vettori"));
    EXPECT_FALSE(StampaAnagrafica::Invia(a.db(), "VETTORI", "Codice", false,
                                         StampaAnagrafica::Impostazioni(true)));
    EXPECT_TRUE(a.messaggi.contiene("Nessun movimento da stampare"));
    EXPECT_TRUE(a.anteprima.mostrati.isEmpty());
}

} // namespace
