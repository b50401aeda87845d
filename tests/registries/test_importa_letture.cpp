// The subject imports' line readers and the reading of the files, as tables of cases.
#include "registries/ImportaSoggetti.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace ImportaSoggetti;

// A SIAN line: code, identifier, (2), name, address, (5), ISTAT tail, (7), ISTAT head, (9, 10).
QString sian(const QString &codice, const QString &id, const QString &nome,
             const QString &indirizzo = QStringLiteral("VIA ROMA 1"),
             const QString &coda = QStringLiteral("001"),
             const QString &testa = QStringLiteral("054"))
{
    // Eleven fields, 0 to 10, joined without quoting, so a comma inside an argument opens a field
    // of its own and shifts all that follow. sian("1,5", kPiva, "A") puts "5" where the identifier
    // belongs, which CodiceDecimale counts on. The town code is split: tail "001" in field 6, head
    // "054" in field 8, read back as "054001".
    return QStringList{codice,
                       id,
                       QStringLiteral("X"),
                       nome,
                       indirizzo,
                       QStringLiteral("X"),
                       coda,
                       QStringLiteral("X"),
                       testa,
                       QStringLiteral("X"),
                       QStringLiteral("X")}
        .join(QLatin1Char(','));
}

// A Pressaverde line of `campi` fields, the given positions filled, "IT" in 44 unless given.
QString pressaverde(std::map<int, QString> valori, int campi = 45)
{
    // A position left unfilled holds its own number, so a value read from the wrong column shows
    // where it came from: a case that gives no address expects "x2", one that gives no town code
    // expects "x43x42", head before tail.
    QStringList f;
    for (int i = 0; i < campi; ++i)
        f << QStringLiteral("x%1").arg(i);
    if (!valori.count(44))
        valori[44] = QStringLiteral("IT");
    // A position past the end is dropped, since f has just `campi` entries: with 44 fields the
    // last is 43, and the country set above has no place to go.
    for (const auto &[i, v] : valori)
        if (i < campi)
            f[i] = v;
    return f.join(QLatin1Char(';'));
}

const QString kPiva = QStringLiteral("01234567890");
const QString kCf = QStringLiteral("RSSMRA60A01I921X");

// One row of either table below. The rows are filled by position, so the members must keep this
// order; those after the outcome have defaults, so that a skipped line can stop there and a
// refused one after its message.
struct CasoSoggetto
{
    const char *nome;
    QString riga;
    Esito esito;
    QString messaggio = {};
    // For a valid line: code as written, its value, key field, identifier, name, address, ISTAT.
    QString codice = {};
    // Kept apart from the text because the two can differ: " 0042" stays as written in codice and
    // is 42 here.
    qint32 numero = 0;
    QString chiave = {};
    QString identificativo = {};
    QString nomeLetto = {};
    QString indirizzo = {};
    QString istat = {};
};

void verifica(const CasoSoggetto &c, const RigaSoggetto &r)
{
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(r.esito, c.esito);
    EXPECT_EQ(r.messaggio, c.messaggio);
    if (c.esito != Esito::Valida)
        return;
    EXPECT_EQ(r.soggetto.codiceSian, c.codice);
    EXPECT_EQ(r.soggetto.numeroSian, c.numero);
    EXPECT_EQ(r.soggetto.campoChiave, c.chiave);
    EXPECT_EQ(r.soggetto.identificativo, c.identificativo);
    EXPECT_EQ(r.soggetto.nome, c.nomeLetto);
    EXPECT_EQ(r.soggetto.indirizzo, c.indirizzo);
    EXPECT_EQ(r.soggetto.istat, c.istat);
}

TEST(LetturaRigaSian, Casi)
{
    const QString lungo = QString(60, QLatin1Char('N'));
    // Three ways to be no subject are told apart: blank lines are skipped silently, a wrong
    // identifier refuses the line, and a line that cannot be read is malformed. Field numbers in
    // the messages start from 0, so the name is 3 and the address 4. CodiceOltre32Bit is one above
    // 2147483647, the largest qint32. In CampiInPiu the carriage return falls in field 12, past
    // the eleven needed, and must not refuse the line.
    const CasoSoggetto casi[] = {
        {"PartitaIva",
         sian("123", kPiva, "ROSSI MARIO"),
         Esito::Valida,
         {},
         "123",
         123,
         "PIVA",
         kPiva,
         "ROSSI MARIO",
         "VIA ROMA 1",
         "054001"},
        {"CodiceFiscale",
         sian("7", kCf, "BIANCHI"),
         Esito::Valida,
         {},
         "7",
         7,
         "CF",
         kCf,
         "BIANCHI",
         "VIA ROMA 1",
         "054001"},
        {"CodiceConZeriEBlank",
         sian(" 0042", kPiva, "A"),
         Esito::Valida,
         {},
         " 0042",
         42,
         "PIVA",
         kPiva,
         "A",
         "VIA ROMA 1",
         "054001"},
        {"NomeTagliatoA50",
         sian("1", kPiva, lungo),
         Esito::Valida,
         {},
         "1",
         1,
         "PIVA",
         kPiva,
         lungo.left(50),
         "VIA ROMA 1",
         "054001"},
        {"IndirizzoVuotoUnoSpazio",
         sian("1", kPiva, "A", ""),
         Esito::Valida,
         {},
         "1",
         1,
         "PIVA",
         kPiva,
         "A",
         " ",
         "054001"},
        {"ComuneVuoto",
         sian("1", kPiva, "A", "X", "", ""),
         Esito::Valida,
         {},
         "1",
         1,
         "PIVA",
         kPiva,
         "A",
         "X",
         ""},
        {"CampiInPiu",
         sian("1", kPiva, "A") + ",ALTRO,\r",
         Esito::Valida,
         {},
         "1",
         1,
         "PIVA",
         kPiva,
         "A",
         "VIA ROMA 1",
         "054001"},
        {"RigaVuota", "", Esito::Saltata},
        {"SoloSpazi", "    ", Esito::Saltata},
        {"IdentificativoDi12", sian("1", "012345678901", "A"), Esito::Scartata,
         "Identificativo Fiscale 012345678901 non valido"},
        {"IdentificativoVuoto", sian("1", "", "A"), Esito::Scartata,
         "Identificativo Fiscale  non valido"},
        {"DieciCampi", "1,01234567890,X,A,B,X,001,X,054,X", Esito::Malformata,
         "campi insufficienti (ne servono 11)."},
        {"SoloVirgole", ",,,", Esito::Malformata, "campi insufficienti (ne servono 11)."},
        {"CodiceNonNumerico", sian("12A", kPiva, "A"), Esito::Malformata,
         "il codice SIAN \"12A\" non è un numero intero valido."},
        {"CodiceVuoto", sian("", kPiva, "A"), Esito::Malformata,
         "il codice SIAN \"\" non è un numero intero valido."},
        {"CodiceOltre32Bit", sian("2147483648", kPiva, "A"), Esito::Malformata,
         "il codice SIAN \"2147483648\" non è un numero intero valido."},
        {"CodiceDecimale", sian("1,5", kPiva, "A"), Esito::Scartata,
         "Identificativo Fiscale 5 non valido"},
        {"TabulazioneNelNome", sian("1", kPiva, "ROSSI\tMARIO"), Esito::Malformata,
         "il campo 3 contiene un carattere di controllo (codice 9)."},
        {"NulNellIndirizzo", sian("1", kPiva, "A", QStringLiteral("VIA") + QChar(0)),
         Esito::Malformata, "il campo 4 contiene un carattere di controllo (codice 0)."},
    };
    for (const CasoSoggetto &c : casi)
        verifica(c, LeggiRigaSian(c.riga));
}

TEST(LetturaRigaPressaverde, Casi)
{
    const QString base = QStringLiteral("ROSSI MARIO");
    // With both identifiers present the VAT number of field 38 wins; the fiscal code of field 9 is
    // used when 38 is empty. The country is accepted in small letters too, and a foreign subject
    // is skipped with no message. In QuarantaquattroCampi field 41 holds "x41", no number either,
    // yet the expected message is about the count, so that check has to come first.
    // IdentificativiCorti gives 15 and 10 characters, each one short.
    const CasoSoggetto casi[] = {
        {"PartitaIvaPrimaDelCodiceFiscale",
         pressaverde({{1, base}, {9, kCf}, {38, kPiva}, {41, "55"}, {42, "001"}, {43, "054"}}),
         Esito::Valida,
         {},
         "55",
         55,
         "PIVA",
         kPiva,
         base,
         "x2",
         "054001"},
        {"SoloCodiceFiscale",
         pressaverde({{1, base}, {9, kCf}, {38, ""}, {41, "55"}}),
         Esito::Valida,
         {},
         "55",
         55,
         "CF",
         kCf,
         base,
         "x2",
         "x43x42"},
        {"PaeseMinuscolo",
         pressaverde({{1, base}, {38, kPiva}, {41, "5"}, {44, "it"}}),
         Esito::Valida,
         {},
         "5",
         5,
         "PIVA",
         kPiva,
         base,
         "x2",
         "x43x42"},
        {"QuarantaseiCampi",
         pressaverde({{1, base}, {38, kPiva}, {41, "5"}}, 46),
         Esito::Valida,
         {},
         "5",
         5,
         "PIVA",
         kPiva,
         base,
         "x2",
         "x43x42"},
        {"IndirizzoVuoto",
         pressaverde({{1, base}, {2, ""}, {38, kPiva}, {41, "5"}}),
         Esito::Valida,
         {},
         "5",
         5,
         "PIVA",
         kPiva,
         base,
         " ",
         "x43x42"},
        {"Estero", pressaverde({{1, base}, {38, kPiva}, {41, "5"}, {44, "FR"}}), Esito::Saltata},
        {"SoloSpazi", "  ", Esito::Saltata},
        {"QuarantaquattroCampi", pressaverde({{1, base}, {38, kPiva}}, 44), Esito::Malformata,
         "campi insufficienti (ne servono 45)."},
        {"IdentificativiCorti",
         pressaverde({{1, base}, {9, kCf.left(15)}, {38, kPiva.left(10)}, {41, "5"}}),
         Esito::Scartata, "Identificativo fiscale non valido per il soggetto ROSSI MARIO"},
        {"CodiceNonNumerico", pressaverde({{1, base}, {38, kPiva}, {41, "x"}}), Esito::Malformata,
         "il codice SIAN \"x\" non è un numero intero valido."},
        {"ControlloNelTelefono", pressaverde({{1, base}, {10, "06\x01"}, {38, kPiva}, {41, "5"}}),
         Esito::Malformata, "il campo 10 contiene un carattere di controllo (codice 1)."},
    };
    for (const CasoSoggetto &c : casi)
        verifica(c, LeggiRigaPressaverde(c.riga));

    // A new row gets both identifiers and the telephone's two parts around one blank.
    const RigaSoggetto r =
        LeggiRigaPressaverde(pressaverde({{9, kCf}, {10, ""}, {11, ""}, {38, kPiva}, {41, "1"}}));
    // campoChiave names one identifier alone, so piva and cf are carried beside it, and both have
    // to be filled when the line gives both.
    EXPECT_EQ(r.soggetto.piva, kPiva);
    EXPECT_EQ(r.soggetto.cf, kCf);
    // Two empty parts still leave the blank between them, so the result is one space and not an
    // empty string.
    EXPECT_EQ(r.soggetto.telefono, " ");
    EXPECT_EQ(LeggiRigaPressaverde(pressaverde({{10, "06"}, {11, "123"}, {38, kPiva}, {41, "1"}}))
                  .soggetto.telefono,
              "06 123");
}

// A Brivo line: name, sex, birth town, (3), birth date, address (2), town, (8), province,
// postcode, fiscal code, VAT number, telephone.
QString brivo(const QString &nome, const QString &data = QStringLiteral("150365"),
              const QString &sesso = QStringLiteral("M"))
{
    // Fourteen fields, 0 to 13, the number the reader asks for. The street and its number travel
    // in fields 5 and 6 and come back as one address, "VIA ROMA, 3".
    return QStringList{nome,
                       sesso,
                       QStringLiteral("FOL"),
                       QStringLiteral("X"),
                       data,
                       "VIA ROMA",
                       "3",
                       QStringLiteral("SPO"),
                       "X",
                       "PG",
                       "06049",
                       kCf,
                       kPiva,
                       "0743 1234"}
        .join(QLatin1Char(';'));
}

TEST(LetturaRigaBrivo, Casi)
{
    struct Caso
    {
        const char *nome;
        QString riga;
        Esito esito;
        QString messaggio = {};
        // Null, as opposed to an empty string, means that the fields are not compared:
        // SoloSeparatori is valid but has no names to check.
        QString cognome = {};
        QString nomeProprio = {};
        QDate nascita = {};
    };
    // The last word is the first name and what comes before it the surname, with runs of blanks
    // reduced to one; a single word is a surname. Dates are day, month and two-digit year:
    // "150305" gives 2005 but "010130" gives 1930, so the century changes somewhere between 05 and
    // 30. Six characters that make no date, such as 31 February, refuse the line, while eight
    // digits or none leave it valid without a date. Twelve separators make 13 fields, one too few.
    // An empty line is malformed here, not skipped as in the other formats.
    const Caso casi[] = {
        {"CognomeENome",
         brivo("ROSSI MARIO"),
         Esito::Valida,
         {},
         "ROSSI",
         "MARIO",
         QDate(1965, 3, 15)},
        {"CognomeDiDueParole",
         brivo("DE LUCA MARIO"),
         Esito::Valida,
         {},
         "DE LUCA",
         "MARIO",
         QDate(1965, 3, 15)},
        {"PiuSpaziTraLeParole",
         brivo("  DE   LUCA  MARIO "),
         Esito::Valida,
         {},
         "DE LUCA",
         "MARIO",
         QDate(1965, 3, 15)},
        {"UnaParola", brivo("ROSSI"), Esito::Valida, {}, "ROSSI", "", QDate(1965, 3, 15)},
        {"AnnoDelSecolo", brivo("A B", "150305"), Esito::Valida, {}, "A", "B", QDate(2005, 3, 15)},
        {"AnnoDelSecoloScorso",
         brivo("A B", "010130"),
         Esito::Valida,
         {},
         "A",
         "B",
         QDate(1930, 1, 1)},
        {"DataDiOttoCifre", brivo("A B", "15031965"), Esito::Valida, {}, "A", "B", QDate()},
        {"DataVuota", brivo("A B", ""), Esito::Valida, {}, "A", "B", QDate()},
        {"DataInesistente", brivo("A B", "310299"), Esito::Malformata,
         "la data di nascita \"310299\" non è una data valida."},
        {"DataConLettere", brivo("A B", "15a365"), Esito::Malformata,
         "la data di nascita \"15a365\" non è una data valida."},
        {"RigaVuota", "", Esito::Malformata, "campi insufficienti (ne servono 14)."},
        {"TrediciCampi", QString(12, QLatin1Char(';')), Esito::Malformata,
         "campi insufficienti (ne servono 14)."},
        {"SoloSeparatori", QString(13, QLatin1Char(';')), Esito::Valida},
        {"ControlloNelNome", brivo(QStringLiteral("ROSSI\nMARIO")), Esito::Malformata,
         "il campo 0 contiene un carattere di controllo (codice 10)."},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const RigaBrivo r = LeggiRigaBrivo(c.riga);
        EXPECT_EQ(r.esito, c.esito);
        EXPECT_EQ(r.messaggio, c.messaggio);
        if (c.esito != Esito::Valida || c.cognome.isNull())
            continue;
        EXPECT_EQ(r.produttore.cognome, c.cognome);
        EXPECT_EQ(r.produttore.nome, c.nomeProprio);
        EXPECT_EQ(r.produttore.dataNascita, c.nascita);
    }
    const ProduttoreBrivo p = LeggiRigaBrivo(brivo("ROSSI MARIO")).produttore;
    EXPECT_EQ(p.sesso, "M");
    EXPECT_EQ(p.comuneNascita, "FOL");
    EXPECT_EQ(p.indirizzo, "VIA ROMA, 3");
    EXPECT_EQ(p.citta, "SPO");
    EXPECT_EQ(p.prov, "PG");
    EXPECT_EQ(p.cap, "06049");
    EXPECT_EQ(p.cf, kCf);
    EXPECT_EQ(p.piva, kPiva);
    EXPECT_EQ(p.telefono, "0743 1234");
}

// Detects the encoding, reads all the lines, and checks on the way what must hold for any content:
// where detection leaves the device, the line count and the byte count. The two pointers are
// optional outputs; `lunghe` gets one flag for each line returned.
QStringList righe(const QByteArray &byte, Codifica *codifica = nullptr,
                  QList<bool> *lunghe = nullptr)
{
    QBuffer b;
    b.setData(byte);
    b.open(QIODevice::ReadOnly);
    const Codifica rilevata = rilevaCodifica(b);
    if (codifica)
        *codifica = rilevata;
    // Detection has to read ahead to judge the bytes, and must put the device back at the start,
    // or the reader would begin past the first lines.
    EXPECT_EQ(b.pos(), 0);
    LettoreRighe l(b, rilevata);
    QStringList r;
    QString riga;
    bool lunga = false;
    while (l.prossima(riga, lunga)) {
        r << riga;
        if (lunghe)
            *lunghe << lunga;
        // Numbers count from 1 and include empty lines, so after the first line numero() is 1.
        EXPECT_EQ(l.numero(), r.size());
    }
    // Raw bytes, not characters: line ends, a byte order mark and the cut tail of an overlong line
    // count too, so that the sum at the end is the size of the file.
    EXPECT_EQ(l.byteLetti(), byte.size());
    return r;
}

// Every file is read the same way: CR LF, a lone CR and a lone LF end a line; a file that is
// clean UTF-8 is read as UTF-8, anything else as Windows-1252.
TEST(LettoreRighe, FineRigaECodifica)
{
    using C = Codifica;
    struct Caso
    {
        const char *nome;
        QByteArray byte;
        C codifica;
        QStringList attese;
    };
    // The empty file gives no line, and a line end at the close adds none. In CrCrLf the first CR
    // ends "a" and the CR LF after it ends an empty line. Utf8TroncatoAllaFine stops after the
    // first byte of a two-byte character, and Utf8FormaLunga is a two-byte spelling of "/" that
    // UTF-8 forbids, so both turn to Windows-1252. The literal with the byte order mark is in two
    // pieces because "a" is a hexadecimal digit and would be taken into the escape before it.
    const Caso casi[] = {
        {"Vuoto", "", C::Utf8, {}},
        {"LfConLfFinale", "a\nb\n", C::Utf8, {"a", "b"}},
        {"CrLf", "a\r\nb\r\n", C::Utf8, {"a", "b"}},
        {"CrLfSenzaFineRiga", "a\r\nb", C::Utf8, {"a", "b"}},
        {"CrSolo", "a\rb\rc", C::Utf8, {"a", "b", "c"}},
        {"Misti", "a\rb\nc\r\nd", C::Utf8, {"a", "b", "c", "d"}},
        {"RigaVuotaInMezzo", "a\n\nb\n", C::Utf8, {"a", "", "b"}},
        {"RigaVuotaInCr", "a\r\n\r\nb\r\n", C::Utf8, {"a", "", "b"}},
        {"CrCrLf", "a\r\r\n", C::Utf8, {"a", ""}},
        {"Utf8Accenti",
         "NICCOL\xc3\x92\r\nCITT\xc3\x80 \xe2\x82\xac\r\n",
         C::Utf8,
         {QStringLiteral("NICCOLÒ"), QStringLiteral("CITTÀ €")}},
        {"Utf8ConBom",
         "\xef\xbb\xbf"
         "a\nb\xc3\xa8\n",
         C::Utf8,
         {"a", QStringLiteral("bè")}},
        {"Win1252", "\xe0\x80\n", C::Win1252, {QStringLiteral("à€")}},
        // One byte that is no UTF-8 makes the whole file Windows-1252, the lines before it too.
        {"Win1252DopoUtf8",
         "NICCOL\xc3\x92\nNICCOL\xd2\n",
         C::Win1252,
         {QStringLiteral("NICCOLÃ’"), QStringLiteral("NICCOLÒ")}},
        {"Utf8TroncatoAllaFine", "a\xc3", C::Win1252, {QStringLiteral("aÃ")}},
        {"Utf8FormaLunga", "\xc0\xaf\n", C::Win1252, {QStringLiteral("À¯")}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Codifica rilevata = C::Utf8;
        EXPECT_EQ(righe(c.byte, &rilevata), c.attese);
        EXPECT_EQ(rilevata, c.codifica);
    }
}

TEST(LettoreRighe, RigaTroppoLungaTagliataESegnalata)
{
    const QByteArray lunga(LunghezzaMassimaRiga + 10, 'x');
    const QByteArray giusta(LunghezzaMassimaRiga, 'y');
    // Across the reader's blocks too.
    const QByteArray byte = "a\n" + lunga + "\r\n" + giusta + "\nb";
    QList<bool> segnate;
    const QStringList r = righe(byte, nullptr, &segnate);
    // Four lines and no more: the ten bytes cut from the second must not come back as a line of
    // their own. It is an ASSERT because r is indexed below.
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[1].size(), LunghezzaMassimaRiga);
    EXPECT_EQ(r[2], QString::fromLatin1(giusta));
    EXPECT_EQ(r[3], "b");
    EXPECT_EQ(segnate, (QList<bool>{false, true, false, false}));
}

// The reader takes the file 64 kB at a time: a line end split between two blocks is one end,
// and a line one byte past the longest is told from one exactly as long.
TEST(LettoreRighe, FineRigaAlBordoDelBloccoEUnByteDiTroppo)
{
    // At 65535 characters this line is expected whole and unflagged, so the longest allowed line
    // cannot be shorter than that.
    const QByteArray alBordo(64 * 1024 - 1, 'z'); // its CR the block's last byte, its LF the next's
    const QByteArray unoDiTroppo(LunghezzaMassimaRiga + 1, 'w');
    // The overlong line is closed by a lone CR, so the skipping of its tail has to stop at that
    // kind of end as well.
    const QByteArray byte = alBordo + "\r\nc\n" + unoDiTroppo + "\rd";
    QList<bool> segnate;
    const QStringList r = righe(byte, nullptr, &segnate);
    // Were the divided CR LF taken as two ends, an empty line would follow the first and there
    // would be five.
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0], QString::fromLatin1(alBordo));
    EXPECT_EQ(r[1], "c");
    EXPECT_EQ(r[2], QString::fromLatin1(unoDiTroppo.left(LunghezzaMassimaRiga)));
    EXPECT_EQ(r[3], "d");
    EXPECT_EQ(segnate, (QList<bool>{false, false, true, false}));
}

} // namespace
