// The subject imports applied to a season archive: what each format adds and updates, lines
// stored whole or not at all, cancel and failures leaving nothing stored, codes drawn inside the
// transaction.
#include "ArchivioAnagrafiche.h"

#include "foundation/db/Database.h"
#include "registries/ImportaSoggetti.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace ImportaSoggetti;

const QString kPiva = QStringLiteral("01234567890");
const QString kPiva2 = QStringLiteral("09876543210");
const QString kCf = QStringLiteral("RSSMRA60A01I921X");
// The SIAN import passes over the first line, so a file of subjects needs this heading;
// Pressaverde takes one too, Brivo has none.
const QByteArray kIntestazioneSian = "CUAA_CODICE,IDENTIFICATIVO,A,NOME,INDIRIZZO,B,C,D,E,F,G\n";

QByteArray sian(const QString &codice, const QString &id, const QString &nome,
                const QString &istat = QStringLiteral("054018"),
                const QString &indirizzo = QStringLiteral("VIA ROMA 1"))
{
    // The six digits are cut in two and stored tail first: "054018" gives "018" in field 6 and
    // "054" in field 8. An empty code leaves both fields empty, which the import reports as a
    // missing ISTAT code.
    return QStringList{codice,
                       id,
                       QStringLiteral("X"),
                       nome,
                       indirizzo,
                       QStringLiteral("X"),
                       istat.mid(3),
                       QStringLiteral("X"),
                       istat.left(3),
                       QStringLiteral("X"),
                       QStringLiteral("X")}
               .join(QLatin1Char(','))
               .toLatin1() +
           "\n";
}

QByteArray pressaverde(std::map<int, QString> valori, int campi = 45)
{
    // Positions not given stay empty here, so a case states all that its line contains, and an
    // omitted address or telephone reaches the import as an empty field.
    QStringList f;
    for (int i = 0; i < campi; ++i)
        f << QString();
    if (!valori.count(44))
        valori[44] = QStringLiteral("IT");
    for (const auto &[i, v] : valori)
        if (i < campi)
            f[i] = v;
    return f.join(QLatin1Char(';')).toLatin1() + "\r\n";
}

QByteArray brivo(const QString &nome, const QString &nascita = QStringLiteral("FOL"),
                 const QString &data = QStringLiteral("150365"),
                 const QString &citta = QStringLiteral("SPO"), const QString &prov = "PG",
                 const QString &cap = "06049", const QString &sesso = "M")
{
    // Every line carries the same two identifiers: this import adds a producer for each good line
    // without looking for one already there. toLatin1 writes "città" with one byte for its last
    // letter, which is no UTF-8, so that file is read as Windows-1252.
    return QStringList{nome,  sesso, nascita, "X", data, "VIA ROMA", "3",
                       citta, "X",   prov,    cap, kCf,  kPiva,      "0743"}
               .join(QLatin1Char(';'))
               .toLatin1() +
           "\r\n";
}

class Importazione : public ::testing::Test
{
protected:
    Importazione()
    {
        auto &d = a.db();
        d.execute(QStringLiteral("DELETE FROM Comuni"));
        // FOLLONICA and FOLIGNO both begin with "FOL", the birth town in the Brivo lines.
        // FOLLONICA is inserted first but FOLIGNO is expected, so a lookup that took the first row
        // stored would fail.
        const QStringList comuni[] = {
            {"FOLLONICA", "GR", "58022", "053010"},
            {"FOLIGNO", "PG", "06034", "054018"},
            {"SPOLETO", "PG", "06049", "054051"},
            {QStringLiteral("CITTÀ DI CASTELLO"), "PG", "06012", "054013"}};
        for (const QStringList &c : comuni)
            d.execute(QStringLiteral("INSERT INTO Comuni (Descrizione, SiglaProv, CAP, ISTAT) "
                                     "VALUES (?, ?, ?, ?)"),
                      {c[0], c[1], c[2], c[3]});
        d.execute(QStringLiteral("DELETE FROM Produttori"));
        d.execute(QStringLiteral("DELETE FROM Fornitori"));
        d.execute(QStringLiteral("DELETE FROM \"Clienti Esterni\""));
    }

    Risultato importa(const QByteArray &contenuto, Tracciato tracciato,
                      Registro registro = Registro::Produttori,
                      const QString &pagamento = QStringLiteral("DENARO"))
    {
        QBuffer b;
        // The data must go in before the open: QBuffer refuses setData on an open buffer.
        b.setData(contenuto);
        b.open(QIODevice::ReadOnly);
        Opzioni o;
        o.tracciato = tracciato;
        o.registro = registro;
        o.pagamento = pagamento;
        o.avanzamento = avanzamento;
        return Importa(a.db(), b, o);
    }

    int conta(const QString &tabella = QStringLiteral("Produttori"))
    {
        // A table name cannot be bound as a parameter, so it is joined to the text; one with a
        // blank in it has to come already quoted, as "Clienti Esterni" does.
        return a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabella).toInt();
    }

    // The fields of the row with `codice`, as text, Null as "<null>".
    QStringList riga(const QString &campi, qint64 codice,
                     const QString &tabella = QStringLiteral("Produttori"))
    {
        auto q = a.db().query(QStringLiteral("SELECT ") + campi + QStringLiteral(" FROM ") +
                                  tabella + QStringLiteral(" WHERE Codice = ?"),
                              {codice});
        QStringList r;
        if (!q.next())
            return r;
        for (int i = 0; i < q.columnCount(); ++i)
            r << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        return r;
    }

    ArchivioAnagrafiche a;
    std::function<bool(qint64, qint64)> avanzamento;
};

TEST_F(Importazione, SianNuoviPresentiEMessaggi)
{
    auto &d = a.db();
    // Code 4 already has the SIAN code the file brings, 9 has another, and 12 can be found by its
    // fiscal code alone.
    d.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, PIVA, CodiceSoggettoSIAN) "
                             "VALUES (4, 'PRESENTE UGUALE', ?, 500), (9, 'PRESENTE DIVERSO', ?, "
                             "600), (12, 'PER CF', NULL, 42)"),
              {kPiva, kPiva2});
    // The same fiscal code in lower case, and a second row with it: the lowest code is taken.
    d.execute(QStringLiteral("UPDATE Produttori SET CF = ? WHERE Codice = 12"), {kCf.toLower()});
    d.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, CF) VALUES (15, 'DOPPIO', "
                             "?)"),
              {kCf});
    // Line by line: 500 is already stored and passes in silence, 601 replaces 600, "0042" is
    // written over 42, three subjects are new, and the last identifier has ten characters. Of the
    // new ones the first has a known town, the second a town code found nowhere, the third neither
    // code nor address.
    const QByteArray file = kIntestazioneSian + sian("500", kPiva, "UGUALE") +
                            sian("601", kPiva2, "DIVERSO") + sian("0042", kCf, "ZERI") +
                            sian("700", "11111111111", "NUOVO IVA") +
                            sian("701", "BNCLGU70B02D653Y", "NUOVO CF", "999999") +
                            sian("702", "22222222222", "NUOVO SENZA COMUNE", "", "") +
                            sian("1", "1234567890", "SBAGLIATO");
    const Risultato r = importa(file, Tracciato::Sian);
    ASSERT_EQ(r.stato, Risultato::Stato::Completata);
    // Compared as a whole list because the order matters too: messages follow the file, and a new
    // subject's town warning comes right after the message that adds him.
    EXPECT_EQ(
        r.messaggi,
        (QStringList{"Aggiornato il codice soggetto del produttore DIVERSO IdFiscale=09876543210",
                     "Aggiornato il codice soggetto del produttore ZERI IdFiscale=" + kCf,
                     "Nuova anagrafica per il produttore NUOVO IVA IdFiscale=11111111111",
                     "Nuova anagrafica per il produttore NUOVO CF IdFiscale=BNCLGU70B02D653Y",
                     "Codice ISTAT 999999, associato al produttore NUOVO CF  BNCLGU70B02D653Y, non "
                     "trovato nella tabella comuni.",
                     "Nuova anagrafica per il produttore NUOVO SENZA COMUNE IdFiscale=22222222222",
                     "Codice ISTAT e' vuoto per il produttore NUOVO SENZA COMUNE 22222222222",
                     "Identificativo Fiscale 1234567890 non valido"}));
    EXPECT_EQ(r.aggiunti, 3);
    EXPECT_EQ(r.aggiornati, 2);
    // The three new, the two updated and the one left as it was.
    EXPECT_EQ(r.importate, 6);
    EXPECT_EQ(r.rifiutate, 1);
    EXPECT_EQ(MessaggioCompletata(Tracciato::Sian, r),
              "Importazione completata.\nRighe importate: 6 (nuovi soggetti: 3, codici SIAN "
              "aggiornati: 2). Righe rifiutate: 1.");

    EXPECT_EQ(riga("CodiceSoggettoSIAN", 4), QStringList{"500"});
    EXPECT_EQ(riga("CodiceSoggettoSIAN", 9), QStringList{"601"});
    EXPECT_EQ(riga("CodiceSoggettoSIAN", 12), QStringList{"42"});
    EXPECT_EQ(riga("CodiceSoggettoSIAN", 15), QStringList{"<null>"});
    const QString campi = QStringLiteral(
        "Cognome, PIVA, CF, Indirizzo, ISTAT, Citta, Cap, Prov, DestinazioneMerci, Pagamento, "
        "Autofattura, Linea, TRASMESSOSIAN, ProvProduzione, CodiceSoggettoSIAN");
    // Codes go on from the highest present, 15, so the new rows are 16, 17 and 18.
    EXPECT_EQ(riga(campi, 16),
              (QStringList{"NUOVO IVA", "11111111111", "<null>", "VIA ROMA 1", "054018", "FOLIGNO",
                           "06034", "PG", "IDEM", "DENARO", "SI", "A", "1", "PG", "700"}));
    // A town code that is not in Comuni is not stored either: ISTAT stays Null with the rest of
    // the town, and the line is still imported.
    EXPECT_EQ(riga(campi, 17), (QStringList{"NUOVO CF", "<null>", "BNCLGU70B02D653Y", "VIA ROMA 1",
                                            "<null>", "<null>", "<null>", "<null>", "IDEM",
                                            "DENARO", "SI", "A", "1", "<null>", "701"}));
    EXPECT_EQ(riga("Indirizzo", 18), QStringList{" "});

    // The same file again adds nothing; only the code written with leading zeros differs as
    // text from the stored number, and is written again.
    const Risultato ancora = importa(file, Tracciato::Sian);
    EXPECT_EQ(ancora.messaggi,
              (QStringList{"Aggiornato il codice soggetto del produttore ZERI IdFiscale=" + kCf,
                           "Identificativo Fiscale 1234567890 non valido"}));
    EXPECT_EQ(ancora.aggiunti, 0);
    EXPECT_EQ(ancora.aggiornati, 1);
    EXPECT_EQ(conta(), 7);
}

TEST_F(Importazione, SianPerRegistro)
{
    struct Caso
    {
        const char *nome;
        Registro registro;
        QString tabella;
        QString campoNome;
    };
    // The name goes to a different column in the clients' table, whose own name needs quotes
    // because of the blank.
    const Caso casi[] = {{"Produttori", Registro::Produttori, "Produttori", "Cognome"},
                         {"Fornitori", Registro::Fornitori, "Fornitori", "Cognome"},
                         {"Clienti", Registro::Clienti, "\"Clienti Esterni\"", "RagioneS"}};
    const QString lungo = QString(60, QLatin1Char('L'));
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // NATURA differs from the DENARO that the helper gives by default, so finding it in the
        // row shows that the option was followed.
        const Risultato r = importa(kIntestazioneSian + sian("31", kPiva, lungo), Tracciato::Sian,
                                    c.registro, QStringLiteral("NATURA"));
        ASSERT_EQ(r.stato, Risultato::Stato::Completata);
        EXPECT_EQ(r.aggiunti, 1);
        EXPECT_EQ(riga(c.campoNome + ", Telefono, CodiceSoggettoSIAN", 1, c.tabella),
                  (QStringList{lungo.left(50), "<null>", "31"}));
        // The accounting code the registry window gives a new subject: his own code.
        EXPECT_EQ(riga("CodPassepartout", 1, c.tabella), QStringList{"1"});
        if (c.registro == Registro::Produttori) {
            EXPECT_EQ(riga("Pagamento", 1), QStringList{"NATURA"});
            EXPECT_EQ(riga("CodPassepartout_Fornitore", 1), QStringList{"1"});
        }
    }
}

TEST_F(Importazione, SianFileSenzaSoggetti)
{
    struct Caso
    {
        const char *nome;
        QByteArray byte;
    };
    // No subject is no failure: an empty file, a heading with or without its line end, and blank
    // lines after it have to complete with no message.
    const Caso casi[] = {{"Vuoto", ""},
                         {"SoloIntestazione", "CODICE,ID"},
                         {"IntestazioneConLf", kIntestazioneSian},
                         {"RigheVuote", kIntestazioneSian + "\n   \n\r\n"}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const Risultato r = importa(c.byte, Tracciato::Sian);
        EXPECT_EQ(r.stato, Risultato::Stato::Completata);
        EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join('\n').toStdString();
        EXPECT_EQ(r.aggiunti, 0);
    }
    // Nothing is deleted between the cases, so one count here covers them all.
    EXPECT_EQ(conta(), 0);
}

TEST_F(Importazione, SianCrLfComeLf)
{
    QByteArray lf = kIntestazioneSian + sian("5", kPiva, "A") + sian("6", kPiva2, "B");
    QByteArray crlf = lf;
    crlf.replace("\n", "\r\n");
    const Risultato primo = importa(lf, Tracciato::Sian);
    // The second import must meet the same empty table, or both subjects would be found already
    // present and the messages could not match.
    a.db().execute(QStringLiteral("DELETE FROM Produttori"));
    const Risultato secondo = importa(crlf, Tracciato::Sian);
    EXPECT_EQ(primo.messaggi, secondo.messaggi);
    EXPECT_EQ(secondo.aggiunti, 2);
    EXPECT_EQ(riga("Cognome, Indirizzo", 2), (QStringList{"B", "VIA ROMA 1"}));
}

TEST_F(Importazione, PressaverdeRigheDelFormato)
{
    // One supplier with code 3, so the new ones get 4, 5 and 6.
    a.db().execute(
        QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, PIVA, CodiceSoggettoSIAN) VALUES "
                       "(3, 'GIA', ?, 10)"),
        {kPiva2});
    const QByteArray file =
        "INTESTAZIONE\r\n" +
        pressaverde({{1, "NUOVO"},
                     {2, "VIA UNO"},
                     {9, kCf},
                     {10, "0742"},
                     {11, "123"},
                     {38, kPiva},
                     {41, "77"},
                     {42, "051"},
                     {43, "054"}}) +
        pressaverde({{1, "PRESENTE"}, {38, kPiva2}, {41, "11"}}) +
        pressaverde({{1, "ESTERO"}, {38, "33333333333"}, {41, "1"}, {44, "DE"}}) +
        pressaverde({{1, "MINUSCOLO"}, {9, "BNCLGU70B02D653Y"}, {41, "78"}, {44, "it"}}) +
        pressaverde({{1, "CORTO"}, {38, "44444444444"}, {41, "1"}}, 44) +
        pressaverde({{1, "SENZA ID"}, {38, "123"}, {41, "1"}}) +
        pressaverde(
            {{1, "COMUNE IGNOTO"}, {38, "55555555555"}, {41, "79"}, {42, "999"}, {43, "999"}});
    const Risultato r = importa(file, Tracciato::Pressaverde, Registro::Fornitori);
    ASSERT_EQ(r.stato, Risultato::Stato::Completata);
    EXPECT_EQ(
        r.messaggi,
        (QStringList{"Nuova anagrafica per il produttore NUOVO",
                     "Aggiornato il codice soggetto del produttore PRESENTE IdFiscale=09876543210",
                     "Nuova anagrafica per il produttore MINUSCOLO",
                     "Codice ISTAT e' vuoto per il produttore MINUSCOLO",
                     "Riga 6: campi insufficienti (ne servono 45).",
                     "Identificativo fiscale non valido per il soggetto SENZA ID",
                     "Nuova anagrafica per il produttore COMUNE IGNOTO",
                     "Codice ISTAT 999999, associato al produttore COMUNE IGNOTO non trovato nella "
                     "tabella comuni."}));
    EXPECT_EQ(
        riga("Cognome, Indirizzo, PIVA, CF, Telefono, Citta, CodiceSoggettoSIAN", 4, "Fornitori"),
        (QStringList{"NUOVO", "VIA UNO", kPiva, kCf, "0742 123", "SPOLETO", "77"}));
    // With no telephone and no address in the line, both columns hold a single blank, while the
    // missing VAT number is Null.
    EXPECT_EQ(riga("PIVA, CF, Telefono, Indirizzo", 5, "Fornitori"),
              (QStringList{"<null>", "BNCLGU70B02D653Y", " ", " "}));
    EXPECT_EQ(riga("CodiceSoggettoSIAN", 3, "Fornitori"), QStringList{"11"});
    EXPECT_EQ(conta("Fornitori"), 4);
}

// The SIAN list as files come: UTF-8 or Windows-1252, any line end, empty, with a bad line;
// the names stored as written and the closing message counting imported and refused lines.
TEST_F(Importazione, CodificheEFiniRiga)
{
    // Two cases put the bytes c3 92 or d2 in place of the X, the same letter in UTF-8 and in
    // Windows-1252, so both files must store the same name.
    const QByteArray due = sian("700", kPiva, "NICCOLX") + sian("701", kPiva2, "BIANCHI");
    struct Caso
    {
        const char *nome;
        QByteArray file;
        QString cognome; // of the subject with kPiva; empty when none is stored
        qint32 importate;
        qint32 rifiutate;
    };
    const Caso casi[] = {
        {"Utf8Accenti", QByteArray(kIntestazioneSian + due).replace("NICCOLX", "NICCOL\xc3\x92"),
         QStringLiteral("NICCOLÒ"), 2, 0},
        {"Win1252", QByteArray(kIntestazioneSian + due).replace("NICCOLX", "NICCOL\xd2"),
         QStringLiteral("NICCOLÒ"), 2, 0},
        {"Lf", kIntestazioneSian + due, QStringLiteral("NICCOLX"), 2, 0},
        {"CrLf", QByteArray(kIntestazioneSian + due).replace("\n", "\r\n"),
         QStringLiteral("NICCOLX"), 2, 0},
        {"SoloCr", QByteArray(kIntestazioneSian + due).replace("\n", "\r"),
         QStringLiteral("NICCOLX"), 2, 0},
        {"Vuoto", QByteArray(), QString(), 0, 0},
        {"RigaSbagliata", kIntestazioneSian + sian("700", kPiva, "NICCOLX") + "700,CORTA\n",
         QStringLiteral("NICCOLX"), 1, 1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        a.db().execute(QStringLiteral("DELETE FROM Produttori"));
        const Risultato r = importa(c.file, Tracciato::Sian);
        ASSERT_EQ(r.stato, Risultato::Stato::Completata);
        EXPECT_EQ(r.importate, c.importate);
        EXPECT_EQ(r.rifiutate, c.rifiutate);
        EXPECT_EQ(conta(), c.importate);
        EXPECT_EQ(
            a.db()
                .scalar(QStringLiteral("SELECT Cognome FROM Produttori WHERE PIVA = ?"), {kPiva})
                .toString(),
            c.cognome);
        // %1 appears twice and a single arg fills both: with the table empty at the start, each
        // imported line is a new subject.
        EXPECT_EQ(MessaggioCompletata(Tracciato::Sian, r),
                  QStringLiteral("Importazione completata.\nRighe importate: %1 (nuovi soggetti: "
                                 "%1, codici SIAN aggiornati: 0). Righe rifiutate: %2.")
                      .arg(c.importate)
                      .arg(c.rifiutate));
    }
}

TEST_F(Importazione, BrivoProduttoriEdEmendamenti)
{
    // Codes 0 and 7 are taken; the next is one above the highest, 8, and the gap between them is
    // not filled.
    a.db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (0, 'FRANTOIO'),"
                                  " (7, 'ESISTENTE')"));
    // CR LF, a lone CR, and no line end at the close.
    QByteArray file = brivo("ROSSI MARIO") +
                      brivo("DE LUCA  ANNA", "", "150305", "", "", "", "F").replace("\r\n", "\r") +
                      brivo("VERDI", QStringLiteral("città"), "", "NESSUNA");
    file.chop(2);
    const Risultato r = importa(file, Tracciato::Brivo);
    ASSERT_EQ(r.stato, Risultato::Stato::Completata);
    EXPECT_TRUE(r.messaggi.isEmpty()) << r.messaggi.join('\n').toStdString();
    EXPECT_EQ(MessaggioCompletata(Tracciato::Brivo, r),
              "Importazione completata. Importati: 3\nRighe rifiutate: 0.");
    const QString campi = QStringLiteral(
        "Cognome, Nome, Sesso, DataNascita, ComuneNascita, CapNascita, ProvNascita, Indirizzo, "
        "Citta, Cap, Prov, ProvProduzione, Pagamento, Autofattura, Linea, TRASMESSOSIAN, "
        "DestinazioneMerci, Telefono, PIVA, CF, ISTAT");
    // The towns are looked up by the letters given, "FOL" and "SPO"; the birth postcode and
    // province come from Comuni. TRASMESSOSIAN is 0 here, where the SIAN import writes 1, and
    // ISTAT stays Null.
    EXPECT_EQ(riga(campi, 8),
              (QStringList{"ROSSI",  "MARIO",       "M",       "1965-03-15", "FOLIGNO", "06034",
                           "PG",     "VIA ROMA, 3", "SPOLETO", "06049",      "PG",      "PG",
                           "DENARO", "SI",          "A",       "0",          "IDEM",    "0743",
                           kPiva,    kCf,           "<null>"}));
    // Empty towns look nothing up; empty province and postcode are filled; a two-digit year
    // of this century.
    EXPECT_EQ(
        riga(campi, 9),
        (QStringList{"DE LUCA",     "ANNA", "F",     "2005-03-15", "<null>", "<null>", "<null>",
                     "VIA ROMA, 3", "0",    "00000", "00",         "<null>", "DENARO", "SI",
                     "A",           "0",    "IDEM",  "0743",       kPiva,    kCf,      "<null>"}));
    // The birth town by an accented prefix typed in small letters; the residence as written.
    EXPECT_EQ(riga("ComuneNascita, DataNascita, Citta", 10),
              (QStringList{QStringLiteral("CITTÀ DI CASTELLO"), "<null>", "NESSUNA"}));

    // The same file again doubles them, with new codes.
    EXPECT_EQ(importa(file, Tracciato::Brivo).aggiunti, 3);
    EXPECT_EQ(conta(), 8);
}

// `riga` is raw bytes with its own line end, so a case can also be a bare line end or a line past
// the limit.
struct CasoMalformato
{
    const char *nome;
    Tracciato tracciato;
    QByteArray riga;
    QString messaggio;
};

// A bad line between two good ones: named with its number, nothing of it stored, the others
// stored.
TEST_F(Importazione, RigheMalformateNominateESenzaTracce)
{
    const QString lungo = QString(300, QLatin1Char('V'));
    const CasoMalformato casi[] = {
        {"SianCampiInsufficienti", Tracciato::Sian, "1,01234567890,X,A\n",
         "Riga 3: campi insufficienti (ne servono 11)."},
        {"SianCodiceNonNumerico", Tracciato::Sian, sian("1x", kPiva, "A"),
         "Riga 3: il codice SIAN \"1x\" non è un numero intero valido."},
        {"SianCaratteriDiControllo", Tracciato::Sian, sian("1", kPiva, QStringLiteral("A\x1b")),
         "Riga 3: il campo 3 contiene un carattere di controllo (codice 27)."},
        {"SianRigaTroppoLunga", Tracciato::Sian,
         sian("1", kPiva, "A").chopped(1) + QByteArray(LunghezzaMassimaRiga, ',') + "\n",
         "Riga 3: riga troppo lunga (oltre 65535 caratteri)."},
        {"PressaverdeCodice32Bit", Tracciato::Pressaverde,
         pressaverde({{1, "A"}, {38, kPiva}, {41, "99999999999"}}),
         "Riga 3: il codice SIAN \"99999999999\" non è un numero intero valido."},
        {"BrivoRigaVuota", Tracciato::Brivo, "\r\n",
         "Riga 2: campi insufficienti (ne servono 14)."},
        {"BrivoDataInesistente", Tracciato::Brivo, brivo("A B", "FOL", "300299"),
         "Riga 2: la data di nascita \"300299\" non è una data valida."},
        {"BrivoSessoDiDueLettere", Tracciato::Brivo,
         brivo("A B", "FOL", "", "SPO", "PG", "1", "MA"),
         "Riga 2: il valore per \"Sesso\" ha 2 caratteri, il campo ne accetta al massimo 1."},
        {"BrivoCognomeOltreIlCampo", Tracciato::Brivo, brivo(lungo + " B"),
         "Riga 2: il valore per \"Cognome\" ha 300 caratteri, il campo ne accetta al massimo "
         "255."},
    };
    for (const CasoMalformato &c : casi) {
        SCOPED_TRACE(c.nome);
        a.db().execute(QStringLiteral("DELETE FROM Produttori"));
        QByteArray file;
        if (c.tracciato == Tracciato::Sian)
            file = kIntestazioneSian + sian("1", kPiva, "PRIMO") + c.riga +
                   sian("2", kPiva2, "ULTIMO");
        else if (c.tracciato == Tracciato::Pressaverde)
            file = "INTESTAZIONE\n" + pressaverde({{1, "PRIMO"}, {38, kPiva}, {41, "1"}}) + c.riga +
                   pressaverde({{1, "ULTIMO"}, {38, kPiva2}, {41, "2"}});
        else
            file = brivo("PRIMO X") + c.riga + brivo("ULTIMO X");
        const Risultato r = importa(file, c.tracciato);
        ASSERT_EQ(r.stato, Risultato::Stato::Completata);
        // Searched for among the others, as the good SIAN and Pressaverde lines leave their own
        // messages.
        EXPECT_TRUE(r.messaggi.contains(c.messaggio)) << r.messaggi.join('\n').toStdString();
        EXPECT_EQ(r.rifiutate, 1);
        EXPECT_EQ(r.aggiunti, 2);
        // The inner query orders by code, so the joined names show both which rows exist and that
        // the bad line left none between them.
        EXPECT_EQ(a.db()
                      .scalar(QStringLiteral("SELECT group_concat(Cognome, '|') FROM (SELECT "
                                             "Cognome FROM Produttori ORDER BY Codice)"))
                      .toString(),
                  "PRIMO|ULTIMO");
    }
}

// Refused before its row is written, or after (its trigger having written another row too): the
// line leaves nothing behind either way.
TEST_F(Importazione, RigaRifiutataDalDatabaseAnnullataDaSola)
{
    for (const char *quando : {"BEFORE", "AFTER"}) {
        SCOPED_TRACE(quando);
        a.db().execute(QStringLiteral("DELETE FROM Produttori"));
        // The trigger first writes a TRACCIA row with code 99, then refuses the insert with ABORT.
        // It is dropped first because the second round creates it again under the same name, with
        // AFTER for BEFORE.
        a.db().executeScript(
            QStringLiteral("DROP TRIGGER IF EXISTS rifiuta; CREATE TRIGGER rifiuta %1 INSERT ON "
                           "Produttori WHEN NEW.Cognome = 'RIFIUTATO' BEGIN INSERT INTO Produttori "
                           "(Codice, Cognome) VALUES (99, 'TRACCIA'); SELECT RAISE(ABORT, "
                           "'soggetto rifiutato'); END;")
                .arg(QLatin1String(quando)));
        const Risultato r =
            importa(brivo("PRIMO X") + brivo("RIFIUTATO X") + brivo("ULTIMO X"), Tracciato::Brivo);
        ASSERT_EQ(r.stato, Risultato::Stato::Completata);
        ASSERT_EQ(r.messaggi.size(), 1);
        EXPECT_TRUE(r.messaggi[0].startsWith("Riga 2: ")) << r.messaggi[0].toStdString();
        EXPECT_TRUE(r.messaggi[0].contains("soggetto rifiutato")) << r.messaggi[0].toStdString();
        EXPECT_EQ(r.aggiunti, 2);
        EXPECT_EQ(conta(), 2);
        // The refused line's code was never taken: the next line has the next one.
        EXPECT_EQ(riga("Cognome", 1), QStringList{"PRIMO"});
        // Had the row with code 99 stayed, ULTIMO would have got 100.
        EXPECT_EQ(riga("Cognome", 2), QStringList{"ULTIMO"});
    }
}

TEST_F(Importazione, CodiciEsauritiRifiutanoLeNuoveRigheSoltanto)
{
    a.db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, PIVA, "
                                  "CodiceSoggettoSIAN) VALUES (2147483647, 'ULTIMO', ?, 1)"),
                   {kPiva});
    // The first subject is found and needs no new code, so its line still succeeds; the second
    // would need a code above 2147483647, the largest 32-bit signed integer, and is refused.
    const Risultato r =
        importa(kIntestazioneSian + sian("2", kPiva, "ULTIMO") + sian("3", kPiva2, "NUOVO"),
                Tracciato::Sian);
    EXPECT_EQ(r.aggiornati, 1);
    EXPECT_EQ(r.aggiunti, 0);
    EXPECT_EQ(r.messaggi.last(),
              "Riga 3: È stato raggiunto il codice più alto possibile (2147483647): non è "
              "possibile aggiungere altre schede.");
    EXPECT_EQ(conta(), 1);
    EXPECT_EQ(riga("CodiceSoggettoSIAN", 2147483647), QStringList{"2"});
}

// The codes run out during the import: the new line that takes the last code is stored, the
// ones after it are refused with the same message, and a known subject after them is still
// updated.
TEST_F(Importazione, CodiciCheFinisconoDuranteLImportazione)
{
    a.db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, PIVA, "
                                  "CodiceSoggettoSIAN) VALUES (2147483646, 'PENULTIMO', ?, 1)"),
                   {kPiva});
    const Risultato r =
        importa(kIntestazioneSian + sian("3", kPiva2, "ULTIMO") + sian("4", kCf, "NESSUNO") +
                    sian("5", kCf, "NESSUNO") + sian("2", kPiva, "PENULTIMO"),
                Tracciato::Sian);
    EXPECT_EQ(r.aggiunti, 1);
    EXPECT_EQ(r.aggiornati, 1);
    EXPECT_EQ(r.rifiutate, 2);
    const QString esauriti = QStringLiteral("È stato raggiunto il codice più alto possibile "
                                            "(2147483647): non è possibile aggiungere altre "
                                            "schede.");
    EXPECT_TRUE(r.messaggi.contains(QStringLiteral("Riga 3: ") + esauriti));
    EXPECT_TRUE(r.messaggi.contains(QStringLiteral("Riga 4: ") + esauriti));
    EXPECT_EQ(conta(), 2);
    EXPECT_EQ(riga("Cognome", 2147483647), QStringList{"ULTIMO"});
    EXPECT_EQ(riga("CodiceSoggettoSIAN", 2147483646), QStringList{"2"});
}

QByteArray moltiBrivo(int quanti)
{
    // Each line is a producer with surname PRODUTTORE and first name N0, N1 and so on; there is no
    // heading, so a good import adds exactly `quanti` rows and leaves no message.
    QByteArray b;
    for (int i = 0; i < quanti; ++i)
        b += brivo(QStringLiteral("PRODUTTORE N%1").arg(i));
    return b;
}

TEST_F(Importazione, AnnullataNonRegistraNulla)
{
    int chiamate = 0;
    qint64 ultimiLetti = 0;
    // Returning true lets the import go on, false cancels it: the first two calls return true, the
    // third false. The bytes read must grow at each call, the first already above 0, and may not
    // pass the total.
    avanzamento = [&](qint64 letti, qint64 totale) {
        EXPECT_GT(letti, ultimiLetti);
        EXPECT_LE(letti, totale);
        ultimiLetti = letti;
        return ++chiamate < 3;
    };
    // A thousand lines, enough for the third call to come before the file is finished.
    const Risultato r = importa(moltiBrivo(1000), Tracciato::Brivo);
    EXPECT_EQ(r.stato, Risultato::Stato::Annullata);
    EXPECT_EQ(chiamate, 3);
    EXPECT_EQ(r.aggiunti, 0);
    EXPECT_EQ(conta(), 0);
    // An open transaction would keep the archive locked and block the next one.
    EXPECT_FALSE(a.db().inTransaction());
}

int rifiutaCommit(void *)
{
    // For an SQLite commit hook any value other than 0 turns the COMMIT into a rollback.
    return 1;
}

TEST_F(Importazione, CommitFallitoNonRegistraNullaEDiceIlPerche)
{
    // Set on the very connection the import uses, so that its closing commit is the one refused.
    sqlite3_commit_hook(a.db().handle(), &rifiutaCommit, nullptr);
    const Risultato r = importa(moltiBrivo(3), Tracciato::Brivo);
    // Taken off again, as the hook would refuse each later commit on this connection too.
    sqlite3_commit_hook(a.db().handle(), nullptr, nullptr);
    EXPECT_EQ(r.stato, Risultato::Stato::Fallita);
    EXPECT_TRUE(r.errore.startsWith("L'importazione non è riuscita e nessun soggetto è stato "
                                    "registrato: "))
        << r.errore.toStdString();
    EXPECT_EQ(r.aggiunti, 0);
    EXPECT_EQ(conta(), 0);
    EXPECT_FALSE(a.db().inTransaction());
}

// Two workstations importing in turn: the second draws its codes after the first's, and a
// workstation that tries while the other holds the archive is refused whole, never half.
TEST_F(Importazione, DuePostazioniNonDuplicanoICodici)
{
    // A second connection to the same archive file plays the other workstation.
    auto altra = db::Database::open(a.archivioCampagna(), db::Database::OpenMode::ReadWrite, 50);
    {
        QBuffer b;
        b.setData(moltiBrivo(5));
        b.open(QIODevice::ReadOnly);
        Opzioni o;
        o.tracciato = Tracciato::Brivo;
        // An Immediate transaction takes the write lock at once, before any row is written, and
        // keeps it until the commit; the other connection cannot write meanwhile.
        db::Transaction tiene(a.db(), db::Database::TransactionMode::Immediate);
        a.db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (1, 'X')"));
        const Risultato bloccata = Importa(*altra, b, o);
        // The blocked import fails as a whole rather than refusing its five lines one by one.
        EXPECT_EQ(bloccata.stato, Risultato::Stato::Fallita);
        tiene.commit();
    }
    EXPECT_EQ(conta(), 1);
    // Codes 2 to 6; the other connection then takes 7 to 11.
    EXPECT_EQ(importa(moltiBrivo(5), Tracciato::Brivo).aggiunti, 5);
    QBuffer b;
    b.setData(moltiBrivo(5));
    b.open(QIODevice::ReadOnly);
    Opzioni o;
    o.tracciato = Tracciato::Brivo;
    EXPECT_EQ(Importa(*altra, b, o).aggiunti, 5);
    // One row and twice five make 11; eleven different codes with 11 the highest leave room for
    // neither a duplicate nor a gap.
    EXPECT_EQ(
        a.db().scalar(QStringLiteral("SELECT COUNT(DISTINCT Codice) FROM Produttori")).toInt(), 11);
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT MAX(Codice) FROM Produttori")).toInt(), 11);
}

// Mutated and random lines of each format: no crash, and every line either stored whole or
// named in the messages.
TEST_F(Importazione, FuzzOgniRigaRegistrataONominata)
{
    // The seed is fixed, so each run makes the same files and a failure can be repeated.
    QRandomGenerator caso(20261215);
    // The length is given because the bytes include a zero, at which the literal would otherwise
    // end. The alphabet holds separators, line ends, blanks, control characters and two bytes
    // above 127 that can break UTF-8.
    const QByteArray alfabeto = QByteArray(",;\r\n \t\x00\x01\x1f\xe0\x80", 11) + "0123456789AZ";
    for (const Tracciato tracciato : {Tracciato::Sian, Tracciato::Pressaverde, Tracciato::Brivo}) {
        SCOPED_TRACE(int(tracciato));
        a.db().execute(QStringLiteral("DELETE FROM Produttori"));
        QByteArray file =
            tracciato == Tracciato::Brivo ? QByteArray() : QByteArray("INTESTAZIONE\n");
        for (int i = 0; i < 300; ++i) {
            // SIAN lines share one VAT number, so after the first is stored the good ones that
            // follow update its code; Pressaverde lines get eleven-digit numbers of their own,
            // 10000000000 plus i, and good Brivo lines add a producer each time.
            QByteArray riga = tracciato == Tracciato::Sian ? sian(QString::number(i), kPiva, "NOME")
                              : tracciato == Tracciato::Pressaverde
                                  ? pressaverde({{1, "NOME"},
                                                 {38, QString::number(10000000000LL + i)},
                                                 {41, QString::number(i)}})
                                  : brivo(QStringLiteral("NOME N%1").arg(i));
            const int mutazioni = int(caso.bounded(6));
            // A line emptied by a change has no position left to pick.
            for (int m = 0; m < mutazioni && !riga.isEmpty(); ++m) {
                const int pos = int(caso.bounded(riga.size()));
                // One byte replaced, up to 7 removed, up to 399 inserted, or the tail cut off. A
                // lost line end joins the line to the next, so the number of lines is not known
                // beforehand; the checks below therefore rest on r.aggiunti and not on 300.
                switch (caso.bounded(4)) {
                case 0:
                    riga[pos] = alfabeto.at(int(caso.bounded(alfabeto.size())));
                    break;
                case 1:
                    riga.remove(pos, int(caso.bounded(8)));
                    break;
                case 2:
                    riga.insert(pos, QByteArray(int(caso.bounded(400)), 'W'));
                    break;
                default:
                    riga.truncate(pos);
                }
            }
            // About one line in 50 becomes a run of up to 69999 commas, semicolons, CRs or LFs,
            // the first four bytes of the alphabet: past the longest line, or thousands of empty
            // ones.
            if (caso.bounded(50) == 0)
                riga = QByteArray(int(caso.bounded(70000)), alfabeto.at(int(caso.bounded(4))));
            file += riga;
        }
        // Keeps at least half of the file. For 1000 bytes the length drawn is between 500 and
        // 1499, and beyond the end truncate changes nothing, so about half of the time the file
        // stays whole.
        file.truncate(int(caso.bounded(file.size())) + file.size() / 2);
        const Risultato r = importa(file, tracciato);
        // Bad content refuses lines, not the import, so even these files have to complete.
        ASSERT_EQ(r.stato, Risultato::Stato::Completata);
        // Every stored row is whole: a name and the fixed fields of a new producer.
        EXPECT_EQ(conta(), r.aggiunti);
        EXPECT_EQ(a.db()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM Produttori WHERE "
                                             "Autofattura = 'SI' AND Linea = 'A'"))
                      .toInt(),
                  r.aggiunti);
        for (const QString &m : r.messaggi)
            EXPECT_FALSE(m.isEmpty());
    }
}

} // namespace
