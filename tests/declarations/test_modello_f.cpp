// The declaration's boxes from a lot, the record the text print takes, the printed lines at
// their columns and the columns' row.
#include "declarations/ModelloF.h"
#include "foundation/db/Database.h"
#include "support/ArchivioProva.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using namespace ModelloF;

namespace {

// The piva default matters to the boxes: cases whose cf is "0" or empty expect PIVA1 in its place.
// The province BA differs from the lot's LE, which shows which of the two a box took.
Soggetto soggetto(const char *cognome, const char *cf, const char *piva = "PIVA1")
{
    Soggetto s;
    s.codice = 7;
    s.cognome = QString::fromLatin1(cognome);
    s.nome = QStringLiteral("MARIO");
    s.cf = QString::fromLatin1(cf);
    s.piva = QString::fromLatin1(piva);
    s.indirizzo = QStringLiteral("VIA ROMA 1");
    s.citta = QStringLiteral("BARI");
    s.prov = QStringLiteral("BA");
    s.cap = QStringLiteral("70100");
    return s;
}

// These figures give the expected boxes: 1250 kg of oil less a molenda of 62.5 leaves 1187.5,
// shown as 1188, and the 4000 of sansa goes whole to one of the two pomace boxes, depending on
// sansaRitirata.
Lotto lotto(bool acquistate)
{
    Lotto l;
    l.nMovimento = 1;
    l.clienteId = 7;
    l.oliveAcquistate = acquistate;
    l.codVenditoreOlive = QStringLiteral("3");
    l.prov = QStringLiteral("LE");
    l.dataEntrata = QStringLiteral("2016-11-05");
    l.kgOlive = 10000.0;
    l.dataMolitura = QStringLiteral("2016-11-06");
    l.kgOlio = 1250.0;
    l.molenda = 62.5;
    l.sansa = 4000.0;
    l.sansaRitirata = QStringLiteral("SI");
    return l;
}

} // namespace

// Either subject may be absent. A bought lot fills the producer's boxes from fornitore and the
// buyer's from produttore; an own lot fills the producer's from produttore and leaves the buyer's
// blank, even when a fornitore is given.
struct CasoCaselle
{
    const char *nome;
    Lotto lotto;
    std::optional<Soggetto> fornitore, produttore;
    // Compared whole with the list built in the loop, so the two must keep the same order.
    QStringList atteso; // prod surname, prod cf, prod prov, buyer surname, buyer town,
                        // oil returned, pomace taken back, pomace left
};

TEST(ContenutoModelloF, CaselleSecondoILotto)
{
    Lotto senzaRitiro = lotto(false);
    senzaRitiro.sansaRitirata = QString();
    // With a null molenda the returned oil cannot be worked out: its box stays empty instead of
    // showing the 1250.9 rounded.
    Lotto frazioni = lotto(false);
    frazioni.kgOlio = 1250.9;
    frazioni.molenda = QVariant();
    const std::vector<CasoCaselle> casi = {
        {"acquistate con fornitore",
         lotto(true),
         soggetto("VERDI", "CFV"),
         soggetto("ROSSI", "CFR"),
         {"VERDI", "CFV", "LE", "ROSSI", "BARI", "1188", "4000", "0"}},
        {"acquistate senza fornitore",
         lotto(true),
         std::nullopt,
         soggetto("ROSSI", "CFR"),
         {"", "", "", "ROSSI", "BARI", "1188", "4000", "0"}},
        {"proprie con produttore",
         lotto(false),
         soggetto("VERDI", "CFV"),
         soggetto("ROSSI", "CFR"),
         {"ROSSI", "CFR", "LE", "", "", "1188", "4000", "0"}},
        {"proprie senza produttore",
         lotto(false),
         std::nullopt,
         std::nullopt,
         {"", "", "", "", "", "1188", "4000", "0"}},
        {"codice fiscale 0",
         lotto(false),
         std::nullopt,
         soggetto("ROSSI", "0"),
         {"ROSSI", "PIVA1", "LE", "", "", "1188", "4000", "0"}},
        {"codice fiscale vuoto",
         lotto(false),
         std::nullopt,
         soggetto("ROSSI", ""),
         {"ROSSI", "PIVA1", "LE", "", "", "1188", "4000", "0"}},
        {"sansa lasciata",
         senzaRitiro,
         std::nullopt,
         soggetto("ROSSI", "CFR"),
         {"ROSSI", "CFR", "LE", "", "", "1188", "0", "4000"}},
        {"molenda mancante",
         frazioni,
         std::nullopt,
         soggetto("ROSSI", "CFR"),
         {"ROSSI", "CFR", "LE", "", "", "", "4000", "0"}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const Caselle k =
            caselle(c.lotto, c.fornitore, c.produttore, 41, QStringLiteral("2016/2017"));
        const QStringList ottenuto = {k.cognomeProd,   k.cfProd,     k.provProd,
                                      k.cognomeAcq,    k.comuneAcq,  k.olioRestituito,
                                      k.sansaRitirata, k.sansaCeduta};
        EXPECT_EQ(ottenuto, c.atteso);
        EXPECT_EQ(k.numero, QStringLiteral("000000041"));
        EXPECT_EQ(k.dataEntrata, QStringLiteral("05/11/2016"));
        // The molenda keeps its decimal, with a comma, while the returned oil is rounded to a
        // whole number.
        EXPECT_EQ(k.olioCeduto, c.lotto.molenda.isNull() ? QString() : QStringLiteral("62,5"));
    }
}

TEST(ContenutoModelloF, DatiTaglianoEAccorcianoLeDate)
{
    // The surname is exactly 40 characters, longer than both print limits. The same subject is
    // fornitore and produttore of a bought lot, so both surname boxes are filled.
    Soggetto lungo = soggetto("COGNOMELUNGHISSIMODIQUARANTACARATTERIXXX", "CF");
    Caselle k = caselle(lotto(true), lungo, lungo, 1, {});
    Frantoio f;
    f.ragioneSociale = QStringLiteral("FRANTOIO SRL");
    f.indirizzo = QStringLiteral("VIA OLIO 2");
    f.sede = QStringLiteral("ANDRIA");
    f.prov = QStringLiteral("BT");
    f.piva = QStringLiteral("0123");
    const Dati d = dati(k, f);
    // The boxes keep the full surname; the print record cuts it, to 32 characters for the producer
    // and 35 for the buyer.
    EXPECT_EQ(k.cognomeProd.size(), 40);
    EXPECT_EQ(d.CognomeProd, k.cognomeProd.left(32));
    EXPECT_EQ(d.CognomeAcq, k.cognomeAcq.left(35));
    EXPECT_EQ(d.DataEntrata, QStringLiteral("05/11/16"));
    EXPECT_EQ(d.DataMolitura, QStringLiteral("06/11/16"));
    EXPECT_EQ(d.IndirizzoFrantoio, QStringLiteral("VIA OLIO 2  ANDRIA BT"));
    EXPECT_EQ(d.PartitaIvaFrantoio, QStringLiteral("P.IVA 0123"));
}

namespace {
Dati datiProva()
{
    Frantoio f;
    f.ragioneSociale = QStringLiteral("FRANTOIO SRL");
    f.indirizzo = QStringLiteral("VIA OLIO 2");
    f.cap = QStringLiteral("76123");
    f.sede = QStringLiteral("ANDRIA");
    f.prov = QStringLiteral("BT");
    f.piva = QStringLiteral("0123");
    return dati(caselle(lotto(true), soggetto("VERDI", "CFV"), soggetto("ROSSI", "CFR"), 1, {}), f);
}
} // namespace

TEST(TestoModelloF, RigheAlleColonne)
{
    Colonne spostate = ColonneStandard;
    for (int &c : spostate)
        c += 1;
    // The surname starts at column 6, so VERDI fills columns 6 to 10 and a name at 8 cannot share
    // that line. It drops to a new one, which is why this case has 34 lines and not 33.
    Colonne vicine = ColonneStandard;
    vicine[1] = 8; // the name where the surname still runs
    Colonne fuori = ColonneStandard;
    // Columns below 1 exist on no line; the print must still come to 33 lines, and the golden file
    // fixes where the values land.
    fuori[0] = 0;
    fuori[4] = -5;
    struct Caso
    {
        const char *golden;
        Colonne colonne;
        Dati dati;
    };
    const std::vector<Caso> casi = {
        {"modello_f_standard.txt", ColonneStandard, datiProva()},
        {"modello_f_spostate.txt", spostate, datiProva()},
        {"modello_f_vicine.txt", vicine, datiProva()},
        {"modello_f_colonne_fuori.txt", fuori, datiProva()},
        {"modello_f_vuoto.txt", ColonneStandard, Dati{}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.golden);
        const QStringList r = righe(c.colonne, c.dati);
        EXPECT_EQ(r.size(),
                  QString::fromLatin1(c.golden) == QLatin1String("modello_f_vicine.txt") ? 34 : 33);
        const QByteArray b = byte(r);
        EXPECT_FALSE(b.contains('\x0c'));
        confrontaGolden(QStringLiteral("declarations/golden/") + QString::fromLatin1(c.golden), b);
    }
}

TEST(TestoModelloF, PosizionamentoEProva)
{
    QStringList r{QString(QChar(18))};
    posiziona(r, 2, QStringLiteral("A")); // the control character takes column 1
    EXPECT_EQ(r, QStringList{QString(QChar(18)) + QStringLiteral("A")});
    // Column 2 needs a line of at most one character. This one now holds two, so the text opens a
    // new line, padded with one space.
    posiziona(r, 2, QStringLiteral("B")); // the line already reaches it: a new line
    EXPECT_EQ(r.size(), 2);
    EXPECT_EQ(r[1], QStringLiteral(" B"));
    // The test print puts a dot at the column asked for: five spaces, then the dot at column 6.
    // Lines end with CR LF, the last included.
    EXPECT_EQ(byte(righeTest(6)),
              QByteArray("\x12             \r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n     .\r\n"));
}

TEST(ColonneModelloF, Lettura)
{
    struct Caso
    {
        QVariant valore;
        int atteso;
    };
    // The second argument of leggiColonna is the fallback, here 6, taken for null, a decimal,
    // letters and 70000. A negative integer is not replaced: "-3" comes back as -3.
    const std::vector<Caso> casi = {{QVariant(), 6},
                                    {QVariant(12), 12},
                                    {QStringLiteral("15"), 15},
                                    {QStringLiteral("1,5"), 6},
                                    {QStringLiteral("abc"), 6},
                                    {QVariant(70000), 6},
                                    {QStringLiteral("-3"), -3}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.valore.toString().toStdString());
        EXPECT_EQ(leggiColonna(c.valore, 6), c.atteso);
    }
}

TEST(ColonneModelloF, RigaCreataSeMancaELettaSeNulla)
{
    ArchivioProva a;
    auto db = db::Database::open(a.archivioCampagna());
    EXPECT_EQ(leggiColonne(*db), ColonneStandard); // a new archive holds the standard set
    // Reading an empty table must return the standard set and also store it: the checks that
    // follow find one row, with 65 in SansaCeduta.
    db->execute(QStringLiteral("DELETE FROM FormatoModelloF"));
    EXPECT_EQ(leggiColonne(*db), ColonneStandard);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM FormatoModelloF")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT SansaCeduta FROM FormatoModelloF")).toInt(), 65);
    // Works on the row the previous read created; on an empty table it would change nothing. A
    // null column falls back to its own standard, 6 for the first, while the text '44' is read as
    // a number.
    db->execute(QStringLiteral("UPDATE FormatoModelloF SET CognomeProd = NULL, NomeProd = '44'"));
    const Colonne c = leggiColonne(*db);
    EXPECT_EQ(c[0], 6);
    EXPECT_EQ(c[1], 44);
}

TEST(NumeroModelloF, Lettura)
{
    // Leading zeros are dropped, so the nine digit form that caselle gives reads back as the
    // number it came from.
    EXPECT_EQ(leggiNumero(QStringLiteral("000000123")), 123);
    EXPECT_EQ(leggiNumero(QStringLiteral("7")), 7);
    for (const char *t : {"", "0", "000000000", "1234567890", "12a", "-5", "1,5"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(leggiNumero(QString::fromLatin1(t)));
    }
}
