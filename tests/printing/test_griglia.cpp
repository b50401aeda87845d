// The grid listing of the document list.
#include "SupportoStampa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/db/Database.h"
#include "printing/CampiElenco.h"
#include "printing/StampaGriglia.h"

#include <QFile>

namespace {

// Each test lists rows of its own table in an archive opened as the season archive.
class Griglia : public ProvaStampa
{
protected:
    // Builds the archive in the test's own folder. The InfoFrantoio row supplies the line printed
    // above the title; Documenti starts empty and is filled by each test through documento.
    Griglia()
    {
        auto archivio = db::Database::open(cartella.file(QStringLiteral("frantoi/prova.tvr")),
                                           db::Database::OpenMode::Create);
        archivio->executeScript(QStringLiteral(
            "CREATE TABLE InfoFrantoio (RagioneSociale VARCHAR(50), Indirizzo VARCHAR(50), "
            "Sede VARCHAR(50), PIVA VARCHAR(11));"
            "INSERT INTO InfoFrantoio VALUES ('FRANTOIO DEL COLLE', 'VIA ROMA 1', 'TREVI', "
            "'01234567890');"
            "CREATE TABLE Documenti (NDoc INTEGER, DataDoc DATETIME, Tipo VARCHAR(20), "
            "Cliente VARCHAR(50), Pagato BOOLEAN, Imponibile CURRENCY, Totale DOUBLE);"));
        // The connection is handed over here, so from now on the tests reach it through db().
        ArchivioAperto::corrente().apri(std::move(archivio),
                                        {QStringLiteral("TORCHIVAR"), QStringLiteral("prova.tvr")});
        // Columns pair by position with the fields of the query, so this order must follow the one
        // in Sei. The final true on IMPONIBILE and TOTALE asks for a total.
        colonne.aggiungi(QStringLiteral("N.DOC"), 10);
        colonne.aggiungi(QStringLiteral("DATA"), 10);
        colonne.aggiungi(QStringLiteral("CLIENTE"), 50);
        colonne.aggiungi(QStringLiteral("IMPONIBILE"), 15, Maschera, true);
        colonne.aggiungi(QStringLiteral("PAGATO"), 10);
        colonne.aggiungi(QStringLiteral("TOTALE"), 15, Maschera, true);
    }
    // Closes the shared archive, which would otherwise stay open for the next test.
    ~Griglia() override { ArchivioAperto::corrente().chiudi(); }

    db::Database &db() { return ArchivioAperto::corrente().database(); }
    // The seven values go in the order of the table's columns, which is not the order of Sei: Tipo
    // comes third here and is not listed there.
    void documento(const QVariantList &valori)
    {
        db().execute(QStringLiteral("INSERT INTO Documenti VALUES (?, ?, ?, ?, ?, ?, ?)"), valori);
    }
    // Prints the fixture's colonne, so a test with other columns assigns them there first. The
    // false after modo leaves the listing unsent; InviataAlTermine passes true in that place.
    bool stampa(const QString &sql, bool totali = true, int modo = 0, bool avvisa = true)
    {
        return StampaGriglia::StampaElenco(cartella.file(QStringLiteral("frantoi/prova.tvr")), sql,
                                           colonne, QStringLiteral("Elenco Documenti"), totali,
                                           modo, false, avvisa, true, imp);
    }

    static inline const QString Maschera = QStringLiteral("###,###,##0.00");
    // ORDER BY makes the row order certain, which the golden file and the checks by line number
    // depend on.
    static inline const QString Sei = QStringLiteral(
        "SELECT NDoc, DataDoc, Cliente, Imponibile, Pagato, Totale FROM Documenti ORDER BY NDoc");
    ColonneGriglia colonne;
};

TEST_F(Griglia, PosizioniBarreEChiusuraDalleLarghezze)
{
    StampaGriglia::CalcolaPosizioni(colonne);
    // Each position is the one before plus the column's width plus 2: 2 + 10 + 2 = 14, and so on
    // to 107 + 15 + 2 = 124. The seventh entry closes the last of the six columns.
    EXPECT_EQ(colonne.Posizione, (QStringList{"2", "14", "26", "78", "95", "107", "124"}));

    documento({1, QStringLiteral("2024-11-05"), QStringLiteral("FATTURA"),
               QStringLiteral("ROSSI MARIO"), 1, 1234.5, 1506.09});
    ASSERT_TRUE(stampa(Sei));
    const QStringList righe = Stampa::RigheFile(fileStampa());
    // The heading takes entries 0 to 6, so the first row is entry 7.
    const QString riga = righe[7];
    // In the printed row the bars lie width plus 1 apart, not plus 2: 2 + 10 + 1 = 13, then 24,
    // 75, 91, 102 and 118, where the line ends.
    for (const int barra : {2, 13, 24, 75, 91, 102, 118})
        EXPECT_EQ(riga.at(barra - 1), QLatin1Char('|')) << barra;
    EXPECT_EQ(riga.size(), 118);
    EXPECT_EQ(righe[4], QStringLiteral(" +") + QString(10, QLatin1Char('-')) + QStringLiteral("+") +
                            QString(10, QLatin1Char('-')) + QStringLiteral("+") +
                            QString(50, QLatin1Char('-')) + QStringLiteral("+") +
                            QString(15, QLatin1Char('-')) + QStringLiteral("+") +
                            QString(10, QLatin1Char('-')) + QStringLiteral("+") +
                            QString(15, QLatin1Char('-')) + QStringLiteral("+"));
}

// Masks, kinds, Null values, headings cut to their room plus 2, and the totals after their
// own bars: the golden file of the document list.
TEST_F(Griglia, MaschereGeneriETotali)
{
    // Columns count from 1, so this is CLIENTE. The heading has 54 characters against a room of 50
    // plus 2, so its last two are lost.
    colonne.Titolo[3] = QStringLiteral("CLIENTE O FORNITORE DEL DOCUMENTO, RAGIONE SOCIALE 123");
    documento({1, QStringLiteral("2024-11-05"), QStringLiteral("FATTURA"),
               QStringLiteral("ROSSI MARIO"), 1, 1234.5, 1506.09});
    // Sixty letters for a column of 50, with amounts that need the mask to reach two decimals.
    documento({2, QStringLiteral("2024-11-06"), QStringLiteral("RICEVUTA"),
               QString(60, QLatin1Char('C')), 0, 10, 12.2});
    // A row of Nulls adds nothing to the totals: 1234.5 + 10 = 1244.5 and 1506.09 + 12.2 =
    // 1518.29.
    documento({3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    ASSERT_TRUE(stampa(Sei));
    EXPECT_DOUBLE_EQ(colonne.Totale.value(4), 1244.5);
    EXPECT_DOUBLE_EQ(colonne.Totale.value(6), 1518.29);
    confrontaGolden(QStringLiteral("printing/golden/griglia_documenti/tabulato.txt"), fileStampa());
}

TEST_F(Griglia, PrimaColonnaTotalizzataVaARigaNuova)
{
    ColonneGriglia c;
    // The totals label normally fills the columns before the first total. Here the first column is
    // itself totalled and leaves no room for it.
    c.aggiungi(QStringLiteral("KG"), 8, QString(), true);
    c.aggiungi(QStringLiteral("CLIENTE"), 12);
    documento({1, QVariant(), QVariant(), QStringLiteral("ROSSI"), 0, 1500, 0});
    documento({2, QVariant(), QVariant(), QStringLiteral("BIANCHI"), 0, 250.5, 0});
    colonne = c;
    ASSERT_TRUE(stampa(QStringLiteral("SELECT Imponibile, Cliente FROM Documenti")));
    confrontaGolden(QStringLiteral("printing/golden/griglia_prima_colonna_totale/tabulato.txt"),
                    fileStampa());
}

// A column that goes on over lines prints its whole text, broken between words, on the lines
// of its own row; the other columns of the row are blank on those lines, bars in place, and the
// totals count the row once.
TEST_F(Griglia, ColonnaACapoSuPiuRigheDellaSuaRiga)
{
    ColonneGriglia c;
    c.aggiungi(QStringLiteral("N."), 4);
    // The last argument lets the column go on over several lines.
    c.aggiungi(QStringLiteral("CLIENTE"), 12, QString(), false, true);
    c.aggiungi(QStringLiteral("KG"), 8, QString(), true);
    colonne = c;
    documento(
        {1, QVariant(), QVariant(), QStringLiteral("OLIO EXTRAVERGINE DI OLIVA"), 0, 1500, 0});
    documento({2, QVariant(), QVariant(), QStringLiteral("ROSSI"), 0, 250, 0});
    ASSERT_TRUE(stampa(QStringLiteral("SELECT NDoc, Cliente, Imponibile FROM Documenti")));
    const QStringList righe = Stampa::RigheFile(fileStampa());
    const QStringList attese = {
        QStringLiteral(" +----+------------+--------+"),
        QStringLiteral(" |  1 |OLIO        |   1500 |"),
        QStringLiteral(" |    |EXTRAVERGINE|        |"),
        QStringLiteral(" |    |DI OLIVA    |        |"),
        QStringLiteral(" +----+------------+--------+"),
        QStringLiteral(" |  2 |ROSSI       |    250 |"),
        QStringLiteral(" +----+------------+--------+"),
        QStringLiteral(" | TOTALI          |   1750 |"),
    };
    // Entry 4 is an identical rule above the headings. Searching from 5 finds the one below them,
    // right before the first row.
    const qsizetype inizio = righe.indexOf(attese[0], 5);
    ASSERT_GE(inizio, 0) << righe.join(QLatin1Char('\n')).toStdString();
    // value() gives an empty string past the end, so a listing that is too short fails the
    // comparison instead of stopping the program.
    for (qsizetype i = 0; i < attese.size(); ++i)
        EXPECT_EQ(righe.value(inizio + i), attese[i]) << i;
}

TEST(RigheACapo, TraLeParole)
{
    struct Caso
    {
        const char *testo;
        int larghezza;
        QStringList righe;
    };
    // An empty text still gives one empty line, so its row is printed. "OLIO DI OLIVA" has 13
    // characters, one too many for 12, so OLIVA moves down; EXTRAVERGINE fills its line exactly.
    const Caso casi[] = {
        {"", 12, {QString()}},
        {"LAMPANTE", 12, {"LAMPANTE"}},
        {"OLIO DI OLIVA", 12, {"OLIO DI", "OLIVA"}},
        {"OLIO EXTRAVERGINE DI OLIVA", 12, {"OLIO", "EXTRAVERGINE", "DI OLIVA"}},
        // A word longer than the room is cut; blanks in a row count as one.
        {"AZIENDA  AGRICOLA-COLLE VERDE", 8, {"AZIENDA", "AGRICOLA", "-COLLE", "VERDE"}},
        {"ABCDEFGHIJ", 4, {"ABCD", "EFGH", "IJ"}},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(StampaGriglia::RigheACapo(QString::fromLatin1(c.testo), c.larghezza), c.righe)
            << c.testo;
}

TEST_F(Griglia, TrecentoRigheSenzaSaltoPagina)
{
    // A single transaction spares a commit for each of the 300 inserts.
    db().begin();
    for (int i = 1; i <= 300; ++i)
        documento({i, QStringLiteral("2024-11-05"), QStringLiteral("FATTURA"),
                   QStringLiteral("CLIENTE %1").arg(i), 0, i, i});
    db().commit();
    ASSERT_TRUE(stampa(Sei));
    const QByteArray testo = fileStampa();
    // The one form feed is the closing one, and the headings appear once: the listing runs on
    // without breaking into pages.
    EXPECT_EQ(testo.count("\x0c"), 1);
    EXPECT_TRUE(testo.endsWith("\x0c\r\n"));
    EXPECT_EQ(testo.count("|N.DOC     |"), 1);
    // Heading (7 lines), each row and its rule, totals, closing rule, form feed.
    EXPECT_EQ(Stampa::RigheFile(testo).size(), 7 + 600 + 1 + 1 + 1);
    // The sum of 1 to 300 is 300 * 301 / 2 = 45150.
    EXPECT_DOUBLE_EQ(colonne.Totale.value(4), 45150.0);
}

TEST_F(Griglia, ModoUnoAccodaEAltrimentiRiscrive)
{
    documento({1, QVariant(), QVariant(), QStringLiteral("ROSSI"), 0, 1, 1});
    cartella.scrivi(QStringLiteral("tabulato.txt"), "prima parte\r\n");
    // Mode 1 keeps the existing text and puts a complete heading after it, control characters
    // included.
    ASSERT_TRUE(stampa(Sei, false, 1));
    EXPECT_TRUE(fileStampa().startsWith("prima parte\r\n\x12\r\n FRANTOIO DEL COLLE VIA ROMA 1 "
                                        "TREVI P.IVA 01234567890\r\n Elenco Documenti\r\n"
                                        "\x0f\r\n"));
    // Mode 0 starts the file over, so neither the first text nor the appended listing remains.
    ASSERT_TRUE(stampa(Sei, false, 0));
    EXPECT_TRUE(fileStampa().startsWith("\x12\r\n"));
}

TEST_F(Griglia, NessunaRigaConESenzaAvviso)
{
    cartella.scrivi(QStringLiteral("tabulato.txt"), "precedente\r\n");
    EXPECT_FALSE(stampa(Sei));
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_EQ(messaggi.messaggi[0].icona, Messaggi::Icona::Esclamazione);
    EXPECT_EQ(messaggi.messaggi[0].titolo, QStringLiteral("Torchivar"));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Nessun movimento da stampare")));
    // Without this the message from the first call would still be there and hide whether the
    // second one was silent.
    messaggi.pulisci();
    // With avvisa off the result is still false, so the caller can tell that nothing was printed;
    // the file keeps its old content both times.
    EXPECT_FALSE(stampa(Sei, true, 0, false));
    EXPECT_TRUE(messaggi.messaggi.empty());
    EXPECT_EQ(fileStampa(), QByteArray("precedente\r\n"));
}

// The listing reads the open archive and leaves the program's connection as it was.
TEST_F(Griglia, LaConnessioneDellArchivioNonCambia)
{
    documento({1, QVariant(), QVariant(), QStringLiteral("ROSSI"), 0, 1, 1});
    const auto prima = GLOBALI::stato().DatabaseCampagna;
    // The count is read after prima has taken its own reference. An equal count afterwards shows
    // that the listing kept no hold on the connection.
    const long usi = prima.use_count();
    ASSERT_TRUE(stampa(Sei));
    EXPECT_EQ(GLOBALI::stato().DatabaseCampagna, prima);
    EXPECT_EQ(&ArchivioAperto::corrente().database(), prima.get());
    EXPECT_EQ(prima.use_count(), usi);
}

// One failing query: nome labels the case, modo is the write mode, and parole is text the error
// message must contain beside the listing's title.
struct CasoFallito
{
    const char *nome;
    const char *sql;
    int modo;
    const char *parole;
};

// GoogleTest finds this overload by the argument's type and shows the case name instead of the raw
// bytes of the struct.
void PrintTo(const CasoFallito &c, std::ostream *os)
{
    *os << c.nome;
}

class GrigliaFallita : public Griglia, public ::testing::WithParamInterface<CasoFallito>
{
};

// A query that fails, at once or after rows were written: reported, the file as it was
// (rewritten or appended to), nothing sent, and the program goes on.
TEST_P(GrigliaFallita, DettoEFileComEra)
{
    // Enough rows that the listing has written part of itself into the file before it fails.
    db().begin();
    for (int i = 1; i <= 2000; ++i)
        documento({i, QVariant(), QVariant(), QStringLiteral("R%1").arg(i), 0, i, i});
    db().commit();
    cartella.scrivi(QStringLiteral("tabulato.txt"), "precedente\r\n");
    // avvisa is false and a message is still expected: the flag silences the notice about an empty
    // listing, not an error.
    EXPECT_FALSE(stampa(QLatin1String(GetParam().sql), true, GetParam().modo, false));
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_EQ(messaggi.messaggi[0].icona, Messaggi::Icona::Critico);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Elenco Documenti")));
    EXPECT_TRUE(messaggi.contiene(QLatin1String(GetParam().parole)));
    EXPECT_EQ(fileStampa(), QByteArray("precedente\r\n"));
    EXPECT_TRUE(anteprima.mostrati.isEmpty());
    EXPECT_TRUE(ArchivioAperto::corrente().aperto());
}

// The missing table fails at once. In the other two, row 1900 makes the expression the smallest
// 64-bit integer, which has no positive counterpart, so SQLite's abs raises an integer overflow in
// the middle of reading. That case runs in mode 0 and in mode 1, as undoing a rewrite and undoing
// an append are different work.
INSTANTIATE_TEST_SUITE_P(
    Griglia, GrigliaFallita,
    ::testing::Values(
        CasoFallito{"QueryNonValida", "SELECT NDoc FROM TabellaCheNonCe", 0, "TabellaCheNonCe"},
        CasoFallito{"LetturaInterrottaRiscrivendo",
                    "SELECT NDoc, NULL, Cliente, CASE WHEN NDoc = 1900 THEN abs(NDoc - 1900 - "
                    "9223372036854775807 - 1) ELSE Imponibile END, 0, Totale FROM Documenti",
                    0, "integer overflow"},
        CasoFallito{"LetturaInterrottaAccodando",
                    "SELECT NDoc, NULL, Cliente, CASE WHEN NDoc = 1900 THEN abs(NDoc - 1900 - "
                    "9223372036854775807 - 1) ELSE Imponibile END, 0, Totale FROM Documenti",
                    1, "integer overflow"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(Griglia, FileNonScrivibileDetto)
{
    documento({1, QVariant(), QVariant(), QStringLiteral("ROSSI"), 0, 1, 1});
    // The folder manca is never created here, so the print file cannot be opened.
    imp.FileTabulato = cartella.file(QStringLiteral("manca/tabulato.txt"));
    // Called directly because stampa does not ask for sending: here sending is requested, and the
    // failed write must still keep the preview empty.
    EXPECT_FALSE(StampaGriglia::StampaElenco(QString(), Sei, colonne, QStringLiteral("T"), true, 0,
                                             true, true, true, imp));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Impossibile scrivere il file di stampa")));
    EXPECT_TRUE(anteprima.mostrati.isEmpty());
    EXPECT_FALSE(QFile::exists(imp.FileTabulato));
}

TEST_F(Griglia, InviataAlTermine)
{
    documento({1, QVariant(), QVariant(), QStringLiteral("ROSSI"), 0, 1, 1});
    // In preview mode the finished file is shown through anteprima, which records its path.
    imp.ModoAnteprima = true;
    ASSERT_TRUE(StampaGriglia::StampaElenco(QString(), Sei, colonne, QStringLiteral("T"), true, 0,
                                            true, true, true, imp));
    EXPECT_EQ(anteprima.mostrati, QStringList{cartella.file(QStringLiteral("tabulato.txt"))});
}

TEST(CampiElenco, DateDellArchivioGiornoMeseAnno)
{
    // 2024 is a leap year, so its 29 February converts, while that of 2023 stays as it is. A time
    // of midnight is left out, any other is kept, and a date already written with slashes passes
    // unchanged.
    const std::pair<const char *, const char *> casi[] = {
        {"2024-11-05", "05/11/2024"},
        {"2024-02-29", "29/02/2024"},
        {"2023-02-29", "2023-02-29"}, // no calendar date: as stored
        {"2024-11-05T10:30:00", "05/11/2024 10:30:00"},
        {"2024-11-05T00:00:00", "05/11/2024"},
        {"05/11/2024", "05/11/2024"},
    };
    for (const auto &[valore, atteso] : casi)
        EXPECT_EQ(Elenchi::TestoValore(QString::fromLatin1(valore), Elenchi::Genere::Data),
                  QLatin1String(atteso))
            << valore;
}

// Each value rounded half to even to two decimals, as the program reads an amount, then added.
TEST(CampiElenco, TotaleArrotondaOgniValoreADueDecimali)
{
    // 0.125 and 0.375 are exact in binary, so they are true ties: one goes down to 0.12, the other
    // up to 0.38. Text with a decimal comma counts as a number and Null adds nothing, for a total
    // of 1254.8.
    Elenchi::Totale t;
    for (const QVariant &v :
         {QVariant(0.125), QVariant(0.375), QVariant(1234.5), QVariant(7),
          QVariant(QStringLiteral("12,5")), QVariant(), QVariant(0.1), QVariant(0.2)})
        t.aggiungi(v);
    EXPECT_DOUBLE_EQ(t.valore(), 0.12 + 0.38 + 1234.5 + 7 + 12.5 + 0.3);
}

} // namespace
