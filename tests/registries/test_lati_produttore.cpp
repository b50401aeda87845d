// The logic behind the producer's side windows and the movement views: further data, season
// situation, movements and their totals, pomace-plant documents, the supplier filter and the
// personal-data declaration.
#include "ArchivioAnagrafiche.h"

#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "printing/Tabulato.h"
#include "printing/Uscita.h"
#include "registries/DichiarazioneDatiPersonali.h"
#include "registries/MovimentiSoggetti.h"
#include "registries/SituazioneProduttore.h"
#include "registries/UlterioriDati.h"
#include "support/Golden.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The fixture gives each test its own archive, because the framework builds a new fixture object
// for every test body. Tests put rows straight into the tables with SQL, call the registries
// functions on db(), and compare what comes back. Nothing inserted by one test through this member
// is there for the next, so the same lot and producer numbers are reused freely.
class LatiProduttore : public ::testing::Test
{
protected:
    // Shorthand for the connection owned by `archivio`. The reference is valid only while the
    // fixture lives, so it must not outlive the test body.
    db::Database &db() { return archivio.db(); }

    // Adds only the code and the two names. Tests call it when the result shows the producer's
    // name or writes to his row; the tests that only add up movements do without it.
    void produttore(qint64 codice, const QString &cognome, const QString &nome)
    {
        db().execute(
            QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (?, ?, ?)"),
            {codice, cognome, nome});
    }
    // A consignment of producer `cliente`.
    void lotto(qint64 n, qint64 cliente, const QVariant &olive, const QVariant &olio,
               const QString &stato = QStringLiteral("MOLITO"), int tipoOlive = 0, int tipoOlio = 2,
               const QString &data = QStringLiteral("2024-11-10"))
    {
        // One date fills both the milling and the entry column, and `n` serves as movement number
        // and weighing number alike. The two weights are QVariant so that a test can pass an empty
        // one and store NULL, which the totals have to cope with.
        db().execute(QStringLiteral(
                         "INSERT INTO Movimenti (NMovimento, ClienteID, \"Kg Olive\", \"Kg Olio\","
                         " Stato, TipoOlive, TipoOlio, \"Data Molitura\", \"Data Entrata\","
                         " \"Numero Pesata\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {n, cliente, olive, olio, stato, tipoOlive, tipoOlio, data, data, n});
    }

    // Declared as a member rather than a static, so that it is built and destroyed with each test.
    ArchivioAnagrafiche archivio;
};

} // namespace

// --- further data ---

TEST_F(LatiProduttore, ControlloUlterioriDati)
{
    // One row per set of typed texts. The three inputs come first, then the expected verdict, the
    // expected message and the surface text as the call must leave it.
    struct Caso
    {
        const char *superficie, *sconto, *totPagato;
        bool ok;
        // The surface is both input and output of Controllo, so its text after the call is
        // expected separately. A refused text such as "abc" has to come back untouched, for the
        // user to correct.
        const char *messaggio, *superficieDopo;
    } casi[] = {
        {"", "0", "", true, "", "0"},
        {"12,5", "100", "1.234,50", true, "", "12,5"},
        {"abc", "0", "", false, "Superficie non valida.", "abc"},
        {"1", "100,5", "", false, "Sconto specificato non valido.", "1"},
        {"1", "-1", "", false, "Sconto specificato non valido.", "1"},
        {"1", "", "", false, "Sconto specificato non valido.", "1"},
        {"1", "0", "12a", false, "Totale pagato non valido.", "1"},
        {"1", "0", "  ", true, "", "1"},
    };
    // The rows fix the limits: a discount of 100 passes while 100,5 and -1 are refused, and a
    // total paid made only of blanks counts as not given. The grouped form 1.234,50 is read as a
    // number, but 12a is not.
    for (const Caso &c : casi) {
        SCOPED_TRACE(
            QStringLiteral("%1|%2|%3").arg(c.superficie, c.sconto, c.totPagato).toStdString());
        // A named variable is needed here, since Controllo may rewrite the surface and the last
        // check of the loop reads it again.
        QString superficie = QString::fromUtf8(c.superficie);
        QString msg;
        EXPECT_EQ(UlterioriDati::Controllo(superficie, QString::fromUtf8(c.sconto),
                                           QString::fromUtf8(c.totPagato), msg),
                  c.ok);
        EXPECT_EQ(msg, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(superficie, QString::fromUtf8(c.superficieDopo));
    }
    // The discount first shown in the window: 0,001 is too small for the decimals displayed and
    // becomes a plain 0, while 12,5 keeps its single decimal without a padding zero.
    for (auto [sconto, atteso] :
         {std::pair{"", "0"}, {"0", "0"}, {"0,001", "0"}, {"12,5", "12,5"}}) {
        SCOPED_TRACE(sconto);
        EXPECT_EQ(UlterioriDati::ScontoIniziale(QString::fromUtf8(sconto)),
                  QString::fromUtf8(atteso));
    }
}

// 1000 kg of kind 0 and 500 of kind 1 at 0,10 and 0,20 give 200,00, whatever the lots' state;
// kind 2 counts nothing; the takings are summed unrounded.
TEST_F(LatiProduttore, ImportiDelleMoliture)
{
    // With no lots at all both sums must be a plain zero, not an error or an undefined value. This
    // has to run before the inserts below.
    EXPECT_EQ(UlterioriDati::ImportoMolitura(db(), 3), 0.0);
    EXPECT_EQ(UlterioriDati::CorrispettivoIncassato(db(), 3), 0.0);
    // There is no WHERE, so the prices go into whatever rows Parametri holds; the archive must
    // already have one for the amounts below to come out.
    db().execute(QStringLiteral("UPDATE Parametri SET PrezzoMolituraOliveA = 0.1,"
                                " PrezzoMolituraOliveB = 0.2"));
    // Kind 0 is split over two lots in different states: 600 + 400 = 1000 kg at 0,10 make 100,00,
    // and the 500 kg of kind 1 at 0,20 make the other 100,00. Leaving out the CARICATO lot would
    // lower the result to 140,00.
    lotto(1, 3, 600, 90, QStringLiteral("CARICATO"), 0);
    lotto(2, 3, 400, 60, QStringLiteral("MOLITO"), 0);
    lotto(3, 3, 500, 70, QStringLiteral("MOLITO"), 1);
    lotto(4, 3, 999, 70, QStringLiteral("MOLITO"), 2);
    // This lot belongs to producer 4. If the producer were not part of the condition, it would add
    // another 100,00 to the amount.
    lotto(5, 4, 1000, 70, QStringLiteral("MOLITO"), 0);
    // The value 10.005 is chosen to expose early rounding: two of them make 20.01, whereas
    // rounding each to cents first would give 20.00 or 20.02. One of the two lots is still
    // CARICATO, so the takings ignore the state as well.
    db().execute(QStringLiteral("UPDATE Movimenti SET CorrispettivoManualeDenaro = 10.005"
                                " WHERE NMovimento IN (1, 3)"));
    EXPECT_DOUBLE_EQ(UlterioriDati::ImportoMolitura(db(), 3), 200.0);
    EXPECT_EQ(UlterioriDati::Importo(UlterioriDati::ImportoMolitura(db(), 3)),
              QStringLiteral("200,00"));
    EXPECT_DOUBLE_EQ(UlterioriDati::CorrispettivoIncassato(db(), 3), 20.01);
}

// The crop is shown by its description and comes back by it, exact and bound; a description
// that matches none keeps the producer's crop.
TEST_F(LatiProduttore, ColturaEConferma)
{
    // The table is emptied first so that codes 4 and 5 are free and no other description can
    // match.
    db().execute(QStringLiteral("DELETE FROM Colture"));
    // The second description carries double quotes and a percent sign. It is found again only if
    // the text is passed as a bound value and compared exactly, not pasted into the statement or
    // used as a pattern.
    db().execute(QStringLiteral("INSERT INTO Colture (Codice, Descrizione) VALUES (4, 'OLIVETO'),"
                                " (5, 'OLIVETO \"X\" 10%')"));
    EXPECT_EQ(UlterioriDati::DescrizioneColtura(db(), QStringLiteral("4")),
              QStringLiteral("OLIVETO"));
    // A code that is not in the table and a missing code give the same empty description, so the
    // caller has no failure to handle.
    EXPECT_EQ(UlterioriDati::DescrizioneColtura(db(), QStringLiteral("9")), QString());
    EXPECT_EQ(UlterioriDati::DescrizioneColtura(db(), QString()), QString());

    // The crop code is left unset in the data on purpose: Conferma fills it from the description
    // chosen, or from the producer's present code given as last argument.
    UlterioriDati::Dati d;
    d.sconto = QStringLiteral("12,345");
    d.totPagato = QStringLiteral("1234,5");
    d.superficie = QStringLiteral("3");
    UlterioriDati::Dati c =
        UlterioriDati::Conferma(db(), d, QStringLiteral("OLIVETO \"X\" 10%"), QStringLiteral("4"));
    // Code 5 replaces the present code 4 because the description matched. The amounts are
    // normalised in the same call: 12,345 becomes 12,34, where rounding halves upwards would give
    // 12,35, and 1234,5 gains its thousands point and second decimal.
    EXPECT_EQ(c.codColtura, QStringLiteral("5"));
    EXPECT_EQ(c.sconto, QStringLiteral("12,34"));
    EXPECT_EQ(c.totPagato, QStringLiteral("1.234,50"));
    EXPECT_EQ(c.superficie, QStringLiteral("3"));
    // Read as a pattern, OLIVET% would fit both crops. Compared exactly it fits neither, so the
    // fallback code 4 stays.
    c = UlterioriDati::Conferma(db(), d, QStringLiteral("OLIVET%"), QStringLiteral("4"));
    EXPECT_EQ(c.codColtura, QStringLiteral("4"));
}

// --- situation ---

// Produced 1000, fee 80, sold 300 + 200 + 0, initial stock 50: load 920, sales 500, stock 470;
// 150 typed as initial stock gives 570. A producer with nothing shows 0 everywhere.
TEST_F(LatiProduttore, FigureDellaSituazione)
{
    // The second argument is the previous season's archive, and a null pointer means there is
    // none. In that case `precedente` stays unset, which is not the same as totals of zero.
    const auto vuoto = SituazioneProduttore::AggiornaMagazzino(db(), nullptr, 8);
    EXPECT_EQ(vuoto.corrente.olio, 0.0);
    EXPECT_EQ(SituazioneProduttore::Giacenza(50, vuoto.corrente), 50.0);
    EXPECT_FALSE(vuoto.precedente);

    // The two oil weights have fractions that add up to exactly 1000, and the second lot has NULL
    // olives, which must count as nothing without losing the lot's oil.
    lotto(1, 8, 5000, 600.25);
    lotto(2, 8, QVariant(), 399.75);
    // The update touches both lots of the producer, so each figure expected below is twice the
    // value written here: 40 gives 80 for the fee, 7 gives 14 withdrawn.
    db().execute(QStringLiteral("UPDATE Movimenti SET Molenda = 40, Sansa = 100, OlioRitirato = 7,"
                                " CDeposito = 3, OlioAcquistato = 2 WHERE ClienteID = 8"));
    // The sender's code is stored as text. The document of '18' is there because a loose
    // comparison with '8' would also take its 99 kg. The NULL in the third quantity must not turn
    // the whole sum into NULL.
    db().execute(QStringLiteral("INSERT INTO MovScProduttori (CodMittente, NDoc, Quantita0,"
                                " Quantita1, Quantita2, TotImponibile) VALUES"
                                " ('8', 1, 300, 200, NULL, 1000.5), ('18', 1, 99, 0, 0, 5)"));
    const auto m = SituazioneProduttore::AggiornaMagazzino(db(), nullptr, 8);
    EXPECT_DOUBLE_EQ(m.corrente.olive, 5000);
    EXPECT_DOUBLE_EQ(m.corrente.olio, 1000);
    EXPECT_DOUBLE_EQ(m.corrente.molenda, 80);
    EXPECT_DOUBLE_EQ(m.corrente.sansa, 200);
    EXPECT_DOUBLE_EQ(m.corrente.ritirato, 14);
    EXPECT_DOUBLE_EQ(m.corrente.cDeposito, 6);
    EXPECT_DOUBLE_EQ(m.corrente.acquistato, 4);
    EXPECT_DOUBLE_EQ(m.corrente.scarico, 500);
    EXPECT_DOUBLE_EQ(m.corrente.ricavo, 1000.5);
    // The load is oil produced less the fee, 1000 - 80. Oil withdrawn, in deposit or bought is
    // reported in its own figure but enters neither the load nor the stock.
    EXPECT_DOUBLE_EQ(SituazioneProduttore::Carico(m.corrente), 920);
    EXPECT_DOUBLE_EQ(SituazioneProduttore::Giacenza(50, m.corrente), 470);
    EXPECT_DOUBLE_EQ(SituazioneProduttore::Giacenza(150, m.corrente), 570);
    // The stock is initial stock plus load less sales and is not rounded: 0.5 + 920 - 500 = 420.5.
    EXPECT_DOUBLE_EQ(SituazioneProduttore::Giacenza(0.5, m.corrente), 420.5);
}

// The custody the season close carried over, 140 kg in one tank and 60 in another, 90 of it
// withdrawn: what is left is the opening figure less his draws, another producer's aside.
TEST_F(LatiProduttore, CustodiaRiportataRitirataESuoResiduo)
{
    // The third row gives producer 9 custody in tank 4, which producer 8 also uses, so the tank
    // alone cannot tell whose oil it is.
    for (const auto &[id, produttore, postura, kg] :
         {std::tuple{1, 8, 4, 140}, std::tuple{2, 8, 6, 60}, std::tuple{3, 9, 4, 70}})
        db().execute(QStringLiteral("INSERT INTO CustodiaRiportata (ID, Produttore, IDPostura, "
                                    "Quantita) VALUES (?, ?, ?, ?)"),
                     {id, produttore, postura, kg});
    // A withdrawal names only the carried-over row, not the producer, so the owner has to be found
    // through IDRiporto. Rows 1 and 2 give 50 + 40 = 90 for producer 8; the 70 kg of row 3 are
    // producer 9's.
    for (const auto &[riporto, kg] : {std::pair{1, 50}, std::pair{2, 40}, std::pair{3, 70}})
        db().execute(QStringLiteral("INSERT INTO CustodiaRiportataScarichi (IDRiporto, "
                                    "DocumentoID, Olio) VALUES (?, 1, ?)"),
                     {riporto, kg});
    const auto m = SituazioneProduttore::AggiornaMagazzino(db(), nullptr, 8);
    EXPECT_DOUBLE_EQ(m.corrente.riportatoRitirato, 90);
    // The opening figure, 140 + 60 = 200, is handed in by the caller. Only the withdrawals are
    // read from the archive, hence 200 - 90 = 110.
    EXPECT_DOUBLE_EQ(SituazioneProduttore::RiportatoResiduo(200, m.corrente), 110);
    // The sales' stock is not touched by it.
    EXPECT_DOUBLE_EQ(SituazioneProduttore::Giacenza(200, m.corrente), 200);
}

// The path is the archives folder, then a subfolder named after the current archive without its
// extension, then the previous file. A final slash on the folder may be there or not and is never
// doubled. With no previous file name the result is empty, not the path of a folder.
TEST_F(LatiProduttore, PercorsoDellaCampagnaPrecedente)
{
    using SituazioneProduttore::PercorsoAnnoPrecedente;
    EXPECT_EQ(PercorsoAnnoPrecedente(QStringLiteral("/f/"), QStringLiteral("Mulino.tvr"),
                                     QStringLiteral("2005_2006.tvr")),
              QStringLiteral("/f/Mulino/2005_2006.tvr"));
    EXPECT_EQ(PercorsoAnnoPrecedente(QStringLiteral("/f"), QStringLiteral("Mulino.tvr"),
                                     QStringLiteral("2005_2006.tvr")),
              QStringLiteral("/f/Mulino/2005_2006.tvr"));
    EXPECT_EQ(
        PercorsoAnnoPrecedente(QStringLiteral("/f/"), QStringLiteral("Mulino.tvr"), QString()),
        QString());
}

// The previous archive found, missing and unreadable; its totals are written only when they
// differ from the stored ones.
TEST_F(LatiProduttore, CampagnaPrecedente)
{
    // The previous totals are stored on the producer's own row, so it must exist before
    // ScriviPrecedente can change anything.
    produttore(8, QStringLiteral("ROSSI"), QStringLiteral("ANNA"));
    const QString cartella = archivio.cartellaArchivi() + QStringLiteral("torchivar");
    ASSERT_TRUE(QDir().mkpath(cartella));
    const QString percorso = cartella + QStringLiteral("/2023_2024.tvr");
    // Copying the campaign archive gives the previous season a file with the tables the queries
    // expect. QFile::copy does not create folders, which is why the path is made first.
    ASSERT_TRUE(QFile::copy(archivio.archivioCampagna(), percorso));
    {
        // The inner block ends the life of this writable connection before the same file is opened
        // again read-only below. The NULL pomace is deliberate and must be read back as 0.
        auto prec = db::Database::open(percorso);
        prec->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, \"Kg Olive\","
                                     " \"Kg Olio\", Sansa) VALUES (1, 8, 1200.5, 180, NULL)"));
    }
    // The path worked out from the program's global state must be the one built by hand above;
    // otherwise the rest of the test would open a file the program would never look for.
    EXPECT_EQ(SituazioneProduttore::PercorsoAnnoPrecedente(GLOBALI::stato().PercorsoArchivi,
                                                           GLOBALI::stato().ArchivioCampagna,
                                                           QStringLiteral("2023_2024.tvr")),
              percorso);
    auto prec = SituazioneProduttore::ApriAnnoPrecedente(percorso);
    ASSERT_TRUE(prec);
    // Last season's archive is opened for consultation only, so no later statement on this
    // connection can alter it.
    EXPECT_TRUE(prec->isReadOnly());
    const auto m = SituazioneProduttore::AggiornaMagazzino(db(), prec.get(), 8);
    ASSERT_TRUE(m.precedente);
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between the macro's arguments.
    EXPECT_EQ(*m.precedente, (SituazioneProduttore::Precedente{1200.5, 180, 0}));

    // The return value says whether something was written: true the first time, false when the
    // same totals are offered again, and false for code 99, which has no producer row. The stored
    // value is read back in between to show the first write took effect.
    EXPECT_TRUE(SituazioneProduttore::ScriviPrecedente(db(), 8, *m.precedente));
    EXPECT_EQ(SituazioneProduttore::PrecedenteMemorizzato(db(), 8), m.precedente);
    EXPECT_FALSE(SituazioneProduttore::ScriviPrecedente(db(), 8, *m.precedente));
    EXPECT_FALSE(SituazioneProduttore::ScriviPrecedente(db(), 99, *m.precedente));

    // Missing and unreadable files give no previous totals.
    EXPECT_FALSE(SituazioneProduttore::ApriAnnoPrecedente(cartella + QStringLiteral("/x.tvr")));
    // The file exists but its content is plain text, not a database.
    archivio.scrivi(QStringLiteral("frantoi/torchivar/rotto.tvr"), "non un archivio");
    // Opening such a file may fail at once or only when it is first read, and both are accepted.
    // What matters is that, if a connection does come back, the calculation gives no previous
    // totals and does not break.
    auto rotto = SituazioneProduttore::ApriAnnoPrecedente(cartella + QStringLiteral("/rotto.tvr"));
    if (rotto) {
        EXPECT_FALSE(SituazioneProduttore::AggiornaMagazzino(db(), rotto.get(), 8).precedente);
    }
    // A newly created archive opens without trouble, yet it must give no previous totals either,
    // rather than a set of zeros that could be stored over real ones.
    auto vuoto =
        db::Database::open(cartella + QStringLiteral("/vuoto.tvr"), db::Database::OpenMode::Create);
    EXPECT_FALSE(SituazioneProduttore::AggiornaMagazzino(db(), vuoto.get(), 8).precedente);
}

TEST_F(LatiProduttore, EsistenzaIniziale)
{
    // A negative stock and a grouped number with decimals are accepted, but a number followed by
    // its unit is refused as a whole instead of being read up to the letters. The message stays
    // empty whenever the text is accepted.
    for (auto [testo, ok] : {std::pair{"", true},
                             {"150", true},
                             {"1.234,5", true},
                             {"-3", true},
                             {"12kg", false},
                             {"abc", false}}) {
        SCOPED_TRACE(testo);
        QString msg;
        EXPECT_EQ(SituazioneProduttore::ControlloEsistenza(QString::fromUtf8(testo), msg), ok);
        EXPECT_EQ(msg, ok ? QString() : QStringLiteral("Esistenza iniziale non valida"));
    }
}

// --- movements ---

TEST_F(LatiProduttore, FiltriDelleEtichette)
{
    using MovimentiProduttore::Commuta;
    // The filter is a kind number, with -1 for no filter because 0 is itself a valid kind.
    // Choosing the label already active switches the filter off, so 2 on 2 gives -1; choosing
    // another replaces it, so 1 on 2 gives 1.
    struct Caso
    {
        int attuale, etichetta, atteso;
    } casi[] = {{-1, 2, 2}, {2, 2, -1}, {2, 1, 1}, {0, 0, -1}, {-1, 0, 0}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << c.attuale << " " << c.etichetta);
        EXPECT_EQ(Commuta(c.attuale, c.etichetta), c.atteso);
    }

    // Lots only taken in never appear; the filters bind their values and never pile up.
    lotto(1, 5, 100, 10, QStringLiteral("CARICATO"), 1, 2);
    // Each milled lot of producer 5 has a date of its own, so a date is enough to tell which lot
    // was listed. The last lot has matching kinds but belongs to producer 6, and must never show
    // up.
    lotto(2, 5, 100, 10, QStringLiteral("MOLITO"), 1, 2, QStringLiteral("2024-11-12"));
    lotto(3, 5, 100, 10, QStringLiteral("MOLITO"), 1, 1, QStringLiteral("2024-11-09"));
    lotto(4, 5, 100, 10, QStringLiteral("MOLITO"), 0, 2, QStringLiteral("2024-11-08"));
    lotto(5, 6, 100, 10, QStringLiteral("MOLITO"), 1, 2);
    // Runs the statement built for the filter and returns the milling dates in the order of the
    // rows, cut to ten characters to drop any time. One string per query lets a single comparison
    // cover both which lots are listed and their order.
    auto numeri = [&](const MovimentiProduttore::Filtro &f) {
        const StatementoRicerca s = MovimentiProduttore::Molite(5, f);
        QStringList r;
        db::Statement q = db().query(s.sql, s.parametri);
        while (q.next())
            r << q.value(QStringLiteral("Data Molitura")).toString().left(10);
        return r.join(QLatin1Char(' '));
    };
    // The default order is latest first; the third field of the filter, when true, turns it to
    // oldest first. The first two fields are the olive kind and the oil kind, and -1 leaves that
    // one out.
    EXPECT_EQ(numeri({}), QStringLiteral("2024-11-12 2024-11-09 2024-11-08"));
    EXPECT_EQ(numeri({-1, 2, true}), QStringLiteral("2024-11-08 2024-11-12"));
    EXPECT_EQ(numeri({1, 2, true}), QStringLiteral("2024-11-12"));
    EXPECT_EQ(numeri({1, -1, true}), QStringLiteral("2024-11-09 2024-11-12"));
}

// Sold olives 1000 and 200 kg, oil 180 and 40: footers 1200, 220, yield 18,33; the running
// totals round after each row (two rows of 100,5 give 200); no linked supplier lists nothing.
TEST_F(LatiProduttore, VenditeETotali)
{
    produttore(5, QStringLiteral("VERDI"), QStringLiteral("LUCA"));
    // The linked producer is stored as text, and '55' is there to show that looking for 5 compares
    // the whole code.
    db().execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, CodProdCollegato)"
                                " VALUES (31, 'VERDI', '5'), (32, 'ALTRO', '55')"));
    EXPECT_EQ(MovimentiProduttore::FornitoreCollegato(db(), 5), 31);
    EXPECT_EQ(MovimentiProduttore::FornitoreCollegato(db(), 6), std::nullopt);

    // Lots 1 and 2 were milled for different producers, but both count as sales because the
    // seller's code decides. Lot 3 gets no seller here; it serves the totals of producer 7 further
    // down.
    lotto(1, 5, 1000, 180);
    lotto(2, 7, 200, 40, QStringLiteral("MOLITO"), 0, 2, QStringLiteral("2024-11-20"));
    lotto(3, 7, 100.5, 100.5, QStringLiteral("MOLITO"), 0, 2, QStringLiteral("2024-11-21"));
    db().execute(QStringLiteral("UPDATE Movimenti SET CodVenditoreOlive = '31'"
                                " WHERE NMovimento IN (1, 2)"));
    auto t = MovimentiProduttore::CalcolaTotaliVendite(db(), MovimentiProduttore::Vendite(31));
    EXPECT_EQ(t.righe, 2);
    EXPECT_EQ(t.olive, 1200);
    EXPECT_EQ(t.olio, 220);
    // The yield is oil per hundred of olives, rounded to two decimals: 220 / 1200 * 100 = 18.333,
    // hence 18.33.
    EXPECT_DOUBLE_EQ(t.resa, 18.33);
    // No linked supplier must mean an empty list. Dropping the condition instead would list the
    // sales of everybody. With no olives the yield is set to 0 without dividing.
    t = MovimentiProduttore::CalcolaTotaliVendite(db(), MovimentiProduttore::Vendite(std::nullopt));
    EXPECT_EQ(t.righe, 0);
    EXPECT_EQ(t.resa, 0);

    // The lot keeps its 40 kg of oil while its olives count as zero, so the yield becomes 220 /
    // 1000, that is 22.
    db().execute(QStringLiteral("UPDATE Movimenti SET \"Kg Olive\" = NULL WHERE NMovimento = 2"));
    EXPECT_EQ(
        MovimentiProduttore::CalcolaTotaliVendite(db(), MovimentiProduttore::Vendite(31)).resa,
        22.0);

    // Olives Null, 100,5, 100,5: 100 after the second row (half to even), 200 after the third;
    // oil 40, 100,5, 100,5: 140, then 240.
    lotto(4, 7, 100.5, 100.5, QStringLiteral("MOLITO"), 0, 2, QStringLiteral("2024-11-22"));
    // Rounding only once at the end would give 201 and 241, so these figures hold only while the
    // running total is rounded at every row.
    const auto m = MovimentiProduttore::CalcolaTotaliMolite(db(), MovimentiProduttore::Molite(7));
    EXPECT_EQ(m.olive, 200);
    EXPECT_EQ(m.olio, 240);
}

// The supplier filter: a buyer, the dates inclusive (a time on the last day included), invalid
// dates dropped; the default dates.
TEST_F(LatiProduttore, FiltroDelFornitore)
{
    // The first date falls in the campaign's second year, so the range starts on the same day of
    // its first year, 15/01/2005. The second is already in the first year, so start and end
    // coincide.
    struct Caso
    {
        QDate lavoro;
        const char *campagna, *dal, *al;
    } casi[] = {{QDate(2006, 1, 15), "2005/2006", "15/01/2005", "15/01/2006"},
                {QDate(2005, 11, 20), "2005/2006", "20/11/2005", "20/11/2005"}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.dal);
        const auto d = FiltroFornitori::DateIniziali(c.lavoro, QString::fromUtf8(c.campagna));
        EXPECT_EQ(d.dal, QString::fromUtf8(c.dal));
        EXPECT_EQ(d.al, QString::fromUtf8(c.al));
    }

    produttore(5, QStringLiteral("VERDI"), QStringLiteral("LUCA"));
    produttore(6, QStringLiteral("NERI"), QStringLiteral("PIA"));
    lotto(1, 5, 10, 1, QStringLiteral("MOLITO"), 0, 2, QStringLiteral("2024-11-01"));
    // The time of day matters: compared with a bare 2024-11-05 as the upper limit, this value
    // comes later and the lot would be lost.
    lotto(2, 6, 10, 1, QStringLiteral("MOLITO"), 0, 2, QStringLiteral("2024-11-05 17:30:00"));
    lotto(3, 5, 10, 1, QStringLiteral("MOLITO"), 0, 2, QStringLiteral("2024-11-09"));
    lotto(4, 5, 10, 1, QStringLiteral("MOLITO"), 0, 2, QStringLiteral("2024-11-03"));
    // Lot 4 stays without a seller. Its date, 3 November, lies inside the range tried below, so it
    // would appear there if the date filter replaced the supplier condition instead of adding to
    // it.
    db().execute(QStringLiteral("UPDATE Movimenti SET CodVenditoreOlive = '31'"
                                " WHERE NMovimento <> 4"));
    // Takes the three texts as typed, lets Componi turn them into a search, and returns the buyers
    // of the rows found, each as code, surname and name.
    auto elenco = [&](const QString &codice, const QString &dal, const QString &al) {
        const StatementoRicerca s =
            MovimentiProduttore::Vendite(31, FiltroFornitori::Componi(codice, dal, al));
        QStringList r;
        db::Statement q = db().query(s.sql, s.parametri);
        while (q.next())
            r << q.value(QStringLiteral("Produttore")).toString();
        return r.join(QLatin1Char('|'));
    };
    // An asterisk in place of the buyer's code means all buyers.
    const QString tutti = QStringLiteral("*");
    EXPECT_EQ(elenco(tutti, QString(), QString()),
              QStringLiteral("5 VERDI LUCA|6 NERI PIA|5 VERDI LUCA"));
    EXPECT_EQ(elenco(QStringLiteral("5"), QString(), QString()),
              QStringLiteral("5 VERDI LUCA|5 VERDI LUCA"));
    EXPECT_EQ(elenco(tutti, QStringLiteral("02/11/2024"), QStringLiteral("05/11/2024")),
              QStringLiteral("6 NERI PIA"));
    // 31 February does not exist. The lot of 9 November is listed too, although the end date
    // 05/11/2024 is valid: one bad date drops the whole range, not just its own limit.
    EXPECT_EQ(elenco(tutti, QStringLiteral("31/02/2024"), QStringLiteral("05/11/2024")),
              QStringLiteral("5 VERDI LUCA|6 NERI PIA|5 VERDI LUCA"));
}

// --- pomace plants ---

// Only sales to pomace plants ("CS") are the plant's: a document to a customer with the same
// code is not listed; two documents of 100,5 give 200.
TEST_F(LatiProduttore, DocumentiDelSansificio)
{
    // Documents 1 and 2 differ in Fatturato, 0 and 1, and both are listed, so invoicing plays no
    // part. Document 3 has the right code but another reason, document 4 the right reason but
    // another plant.
    db().execute(QStringLiteral(
        "INSERT INTO DDTScaricoSansa (NDDT, Data, Descrizione, Quantita, CausaleScarico,"
        " IdSansificio, Fatturato) VALUES (1, '2024-11-02', 'SANSA', 100.5, 'CS', 3, 0),"
        " (2, '2024-11-03', 'SANSA', 100.5, 'CS', 3, 1), (3, '2024-11-04', 'SANSA', 50, 'AU', 3, "
        "0),"
        " (4, '2024-11-04', 'SANSA', 70, 'CS', 4, 0)"));
    const auto t = MovimentiSansificio::CalcolaTotali(db(), MovimentiSansificio::Documenti(3));
    EXPECT_EQ(t.righe, 2);
    // The total is rounded after each row, halves to even: 100.5 becomes 100, then 200.5 becomes
    // 200. A plain sum would be 201.
    EXPECT_EQ(t.quantita, 200);
    EXPECT_EQ(MovimentiSansificio::CalcolaTotali(db(), MovimentiSansificio::Documenti(9)).righe, 0);

    // The argument is a code and a name parted by a tab. Only a code above zero opens the window;
    // the name may be missing, as in "7", and is then empty.
    struct Caso
    {
        const char *argomento;
        bool apre;
        qint64 codice;
        const char *nome;
    } casi[] = {{"3\tSANSIFICIO SUD", true, 3, "SANSIFICIO SUD"},
                {"0\tX", false, 0, ""},
                {"\tX", false, 0, ""},
                {"-2\tX", false, 0, ""},
                {"7", true, 7, ""}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.argomento);
        const auto a = MovimentiSansificio::LeggiArgomento(QString::fromUtf8(c.argomento));
        // A fatal check, so that a wrong verdict ends the test here. The values are read only when
        // there is an argument, since an empty optional must not be dereferenced.
        ASSERT_EQ(a.has_value(), c.apre);
        if (a) {
            EXPECT_EQ(a->codice, c.codice);
            EXPECT_EQ(a->nome, QString::fromUtf8(c.nome));
        }
    }
}

// --- listings and the declaration, byte for byte ---

namespace {
// Turns the listing's lines into the bytes compared with the golden file: one Latin-1 byte per
// character and CR LF after each line, the last included. A change here would alter all the
// listing comparisons at once.
QByteArray byteRighe(const QStringList &righe)
{
    QByteArray b;
    for (const QString &r : righe)
        b += r.toLatin1() + "\r\n";
    return b;
}
} // namespace

TEST_F(LatiProduttore, ElenchiGolden)
{
    // The lots cover two kinds of olives and of oil and weights with and without decimals, so that
    // the columns show different contents. The third is CARICATO and must be absent from the
    // listing.
    lotto(1, 5, 1000.5, 180, QStringLiteral("MOLITO"), 0, 2, QStringLiteral("2024-11-02"));
    lotto(2, 5, 500, 90.5, QStringLiteral("MOLITO"), 1, 3, QStringLiteral("2024-11-03"));
    lotto(3, 5, 500, 90.5, QStringLiteral("CARICATO"), 1, 3, QStringLiteral("2024-11-04"));
    // Without a WHERE this also fills the lot that is not listed; if that lot slipped in, its
    // figures would show in the printed totals.
    db().execute(
        QStringLiteral("UPDATE Movimenti SET Molenda = 18, OlioRitirato = 100, Sansa = 400,"
                       " \"Sansa Ritirata\" = 'S'"));
    LayoutTabulato l = MovimentiProduttore::Layout();
    const StatementoRicerca s = MovimentiProduttore::Molite(5);
    // The statement holds placeholders, so its values travel separately as the last argument.
    // Passing the SQL without them would leave the producer unbound.
    auto esito =
        Tabulato::Componi(db(), s.sql, l, MovimentiProduttore::Titolo(QStringLiteral("ROSSI ANNA")),
                          true, true, 50, QStringLiteral(" FRANTOIO"), s.parametri);
    // A listing that was not composed has no lines worth comparing, so the test stops here instead
    // of reporting a confusing difference in bytes.
    ASSERT_EQ(esito.stato, Tabulato::EsitoTabulato::Stato::Composto);
    confrontaGolden(QStringLiteral("registries/golden/movimenti_produttore.txt"),
                    byteRighe(esito.righe));

    // The two descriptions differ in length, which shows whether the columns after them stay
    // aligned.
    db().execute(QStringLiteral(
        "INSERT INTO DDTScaricoSansa (NDDT, Data, Descrizione, Quantita, CausaleScarico,"
        " IdSansificio) VALUES (1, '2024-11-02', 'SANSA VERGINE', 100.5, 'CS', 3),"
        " (2, '2024-11-03', 'SANSA', 100.5, 'CS', 3)"));
    LayoutTabulato ls = MovimentiSansificio::Layout();
    const StatementoRicerca d = MovimentiSansificio::Documenti(3);
    esito = Tabulato::Componi(db(), d.sql, ls, MovimentiSansificio::Titolo(QStringLiteral("SUD")),
                              true, false, 50, QStringLiteral(" FRANTOIO"), d.parametri);
    ASSERT_EQ(esito.stato, Tabulato::EsitoTabulato::Stato::Composto);
    confrontaGolden(QStringLiteral("registries/golden/movimenti_sansificio.txt"),
                    byteRighe(esito.righe));
}

// The declaration as the print file holds it: verbatim text, the empty lines of the layout, a
// given name of one blank leaving two blanks, and the form feed with no line end.
TEST_F(LatiProduttore, DichiarazioneGolden)
{
    const QStringList righe = DichiarazioneDatiPersonali::Righe(
        {QStringLiteral("ROSSI"), QStringLiteral(" "), QStringLiteral("CITTÀ"),
         QStringLiteral("RM"), QStringLiteral("VIA ROMA 1")},
        QDate(2024, 11, 5));
    // Only the output file is set; the other print settings keep their defaults. The file goes
    // into the test's own archive folder, from where it is read back below.
    Stampa::ImpostazioniStampa imp;
    imp.FileTabulato = archivio.file(QStringLiteral("dichiarazione.txt"));
    // The last line is the form feed, and SenzaFineRiga keeps CR LF from being added after it. The
    // bytes are read back from disk because this detail is decided while writing, not in the list
    // of lines.
    ASSERT_TRUE(Stampa::ScriviFileStampa(righe, imp, false, Stampa::UltimaRiga::SenzaFineRiga));
    const QByteArray scritto = archivio.leggi(QStringLiteral("dichiarazione.txt"));
    EXPECT_TRUE(scritto.endsWith("\r\n\x0c"));
    EXPECT_TRUE(scritto.contains("Il sottoscritto ROSSI  \r\n"));
    confrontaGolden(QStringLiteral("registries/golden/dichiarazione_dati_personali.txt"), scritto);
}

// --- a supplier's movements ---

// The supplier's sold olives and the millings of his linked producer: the legend filters both
// lists, the search only the sold olives; totals in whole kilograms with decimals dropped; the
// yield with no olives is 0; a supplier without a linked producer has no millings.
TEST_F(LatiProduttore, MovimentiDelFornitore)
{
    produttore(5, QStringLiteral("VERDI"), QStringLiteral("LUCA"));
    produttore(7, QStringLiteral("NERI"), QStringLiteral("ADA"));
    db().execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, Nome, PIVA, CF, "
                                "CodProdCollegato) VALUES (31, 'VERDI', 'LUCA', '01234567890', "
                                "'VRDLCU70A01H501X', '5'), (32, 'SOLO', 'VENDITE', '', '', '')"));
    // Leggi gives an empty result for an unknown code, as for 99 below, so it is checked with a
    // fatal assertion before being used.
    const auto f = MovimentiFornitore::Leggi(db(), 31);
    ASSERT_TRUE(f);
    // The link is text in the table but a number here. A supplier without one gives no value at
    // all rather than producer 0.
    EXPECT_EQ(f->produttoreCollegato, 5);
    EXPECT_EQ(MovimentiFornitore::Titolo(*f),
              QStringLiteral("Movimenti del fornitore : VERDI LUCA"));
    EXPECT_EQ(MovimentiFornitore::Descrizione(*f),
              QStringLiteral("VERDI LUCA - PIVA 01234567890 - CF VRDLCU70A01H501X"));
    EXPECT_EQ(MovimentiFornitore::Leggi(db(), 32)->produttoreCollegato, std::nullopt);
    EXPECT_FALSE(MovimentiFornitore::Leggi(db(), 99));

    // Sold by 31 to producer 7: olives 10000,9 (kind 1, oil 2) and 0,9 (kind 0, oil 3).
    lotto(1, 7, 10000.9, 1550.9, QStringLiteral("MOLITO"), 1, 2, QStringLiteral("2024-11-10"));
    // The small lot tells two ways of totalling apart: adding first and cutting afterwards would
    // give 10001 kg of olives and 1551 of oil, while the expected totals stay at 10000 and 1550.
    lotto(2, 7, 0.9, 0.9, QStringLiteral("MOLITO"), 0, 3, QStringLiteral("2024-11-20"));
    // Milled for producer 5, the supplier's own: one lot with oil and no olives typed yet.
    lotto(3, 5, 500, 80, QStringLiteral("MOLITO"), 0, 2);
    // Same olive kind as the large sold lot, so filtering on kind 1 leaves this as the only
    // milling, with oil but no olives to divide by.
    lotto(4, 5, QVariant(), 20, QStringLiteral("MOLITO"), 1, 2);
    db().execute(QStringLiteral("UPDATE Movimenti SET CodVenditoreOlive = '31' WHERE NMovimento "
                                "IN (1, 2)"));
    // Both values are just below the next whole number, so rounding to the nearest would give 11
    // and 70 where 10 and 69 are expected.
    db().execute(QStringLiteral("UPDATE Movimenti SET CPROPRIO = 10.7, CDEPOSITO = 69.9 WHERE "
                                "NMovimento = 3"));

    // One filter is applied to both lists. The first group of figures is expected from the sold
    // olives, the second from the millings of the linked producer.
    struct Caso
    {
        const char *nome;
        MovimentiFornitore::Filtro filtro;
        int vendite;
        double olive, olio, resa;
        int molite;
        double oliveMolite, resaMolite;
    };
    MovimentiFornitore::Filtro soloBio;
    soloBio.tipoOlive = 1;
    // Starts from the olive filter and adds the oil kind. Its expected figures equal those of the
    // olive filter alone, because the kind 1 lots on both sides already have oil kind 2.
    MovimentiFornitore::Filtro bioExtra = soloBio;
    bioExtra.tipoOlio = 2;
    // Both sold lots have buyer 7, so it is the dates that leave out the one of 10 November. The
    // other is on the last day of the range and is kept, but its 0.9 kg count as 0. The millings
    // keep their unfiltered figures.
    MovimentiFornitore::Filtro acquirente;
    acquirente.ricerca.acquirente = 7;
    acquirente.ricerca.dal = QDate(2024, 11, 15);
    acquirente.ricerca.al = QDate(2024, 11, 20);
    const Caso casi[] = {
        {"senza filtri", {}, 2, 10000, 1550, 15.5, 2, 500, 20},
        {"olive biologiche", soloBio, 1, 10000, 1550, 15.5, 1, 0, 0},
        {"biologiche ed extravergine", bioExtra, 1, 10000, 1550, 15.5, 1, 0, 0},
        {"ricerca per acquirente e date", acquirente, 1, 0, 0, 0, 2, 500, 20},
    };
    // For the unfiltered case the yields are 1550 / 10000 = 15.5 for the sales and (80 + 20) / 500
    // = 20 for the millings; the oil of the lot without olives is included in the latter.
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto v =
            MovimentiFornitore::CalcolaTotali(db(), MovimentiFornitore::Vendite(31, c.filtro));
        EXPECT_EQ(v.righe, c.vendite);
        EXPECT_EQ(v.olive, c.olive);
        EXPECT_EQ(v.olio, c.olio);
        EXPECT_DOUBLE_EQ(v.resa, c.resa);
        const auto m = MovimentiFornitore::CalcolaTotali(
            db(), MovimentiFornitore::Molite(f->produttoreCollegato, c.filtro));
        EXPECT_EQ(m.righe, c.molite);
        EXPECT_EQ(m.olive, c.oliveMolite);
        EXPECT_DOUBLE_EQ(m.resa, c.resaMolite);
    }
    const auto m = MovimentiFornitore::CalcolaTotali(
        db(), MovimentiFornitore::Molite(f->produttoreCollegato, {}));
    EXPECT_EQ(m.olio, 100);
    EXPECT_EQ(m.proprio, 10);
    EXPECT_EQ(m.deposito, 69);
    // Oil with no olives at all: no yield rather than a division by zero.
    MovimentiFornitore::Filtro soloSenzaOlive;
    soloSenzaOlive.tipoOlive = 1;
    const auto senzaOlive = MovimentiFornitore::CalcolaTotali(
        db(), MovimentiFornitore::Molite(f->produttoreCollegato, soloSenzaOlive));
    EXPECT_EQ(senzaOlive.olio, 20);
    EXPECT_EQ(senzaOlive.resa, 0);
    // As with the sales, no linked producer must give no rows, not the millings of all producers.
    EXPECT_EQ(
        MovimentiFornitore::CalcolaTotali(db(), MovimentiFornitore::Molite(std::nullopt, {})).righe,
        0);

    // The two listings as the print file holds them.
    const QString descrizione = MovimentiFornitore::Descrizione(*f);
    // The listings are composed without filters from the same statements whose totals were checked
    // above, so a difference here points to the layout or the title rather than to the choice of
    // lots.
    LayoutTabulato lv = MovimentiFornitore::LayoutVendite();
    const StatementoRicerca v = MovimentiFornitore::Vendite(31, {});
    auto esito = Tabulato::Componi(db(), v.sql, lv, MovimentiFornitore::TitoloVendite(descrizione),
                                   true, false, 50, QStringLiteral(" FRANTOIO"), v.parametri);
    ASSERT_EQ(esito.stato, Tabulato::EsitoTabulato::Stato::Composto);
    confrontaGolden(QStringLiteral("registries/golden/movimenti_vendita_fornitore.txt"),
                    byteRighe(esito.righe));
    LayoutTabulato lm = MovimentiFornitore::LayoutMolite();
    // The 5 is the linked producer read from supplier 31 earlier in this test; the two must agree
    // if the data is changed.
    const StatementoRicerca mo = MovimentiFornitore::Molite(5, {});
    esito = Tabulato::Componi(db(), mo.sql, lm, MovimentiFornitore::TitoloMolite(descrizione), true,
                              true, 50, QStringLiteral(" FRANTOIO"), mo.parametri);
    ASSERT_EQ(esito.stato, Tabulato::EsitoTabulato::Stato::Composto);
    confrontaGolden(QStringLiteral("registries/golden/movimenti_molitura_fornitore.txt"),
                    byteRighe(esito.righe));
}
