// The list of the pomace transport documents: selection, subjects, totals, position, mark and
// export.
#include "ArchivioSansa.h"
#include "support/CartellaProva.h"
#include "support/Golden.h"

#include "pomace/ElencoDDTSansa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QByteArray letto(const QString &percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Numbers of the listed documents, in the list's order.
std::vector<qint64> numeri(const ElencoDDTSansa::Elenco &e)
{
    std::vector<qint64> n;
    for (const auto &r : e.righe)
        n.push_back(r.nddt.toLongLong());
    return n;
}

// One plant, one customer, two producers (one without first name), and documents of every
// reason; code 9 is in no registry.
class ElencoSansa : public ::testing::Test
{
protected:
    ElencoSansa()
    {
        a.sansificio(4, QStringLiteral("OLEARIA SUD"));
        a.cliente(4, QStringLiteral("AZIENDA CAMPI"));
        a.produttore(4, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        a.produttore(5, QStringLiteral("BIANCHI"), QString());
        a.documento(QStringLiteral("CS"), 3, QDate(2024, 11, 10), 120.5, 118, 7, 4);
        a.documento(QStringLiteral("CS"), 1, QDate(2024, 11, 10), 100, 0, 0, 9);
        a.documento(QStringLiteral("CS"), 2, QDate(2024, 10, 31), 80, 79.25, 5, 4);
        a.documento(QStringLiteral("CS"), 4, QDate(2024, 12, 1), 60, QVariant(), 9999, 4);
        a.documento(QStringLiteral("CE"), 5, QDate(2024, 11, 12), 40, 40, 1, 4);
        a.documento(QStringLiteral("AU"), 6, QDate(2024, 11, 13), 30, 30, 1, 9);
        a.documento(QStringLiteral("RP"), 1, QDate(2024, 11, 14), 50, 50, 9999, 4);
        a.documento(QStringLiteral("RP"), 2, QDate(2024, 11, 15), 25, 25, 9999, 5);
    }
    ElencoDDTSansa::Elenco leggi(const QString &causale, const QDate &dal = {},
                                 const QDate &al = {})
    {
        return ElencoDDTSansa::leggi(a.db(), {causale, dal, al});
    }

    ArchivioSansa a;
    CartellaProva cartella;
};

// Each reason lists its own documents by date, then number, with its registry's subject (empty
// when the code names no row, or the producer lacks a first name) and its totals.
TEST_F(ElencoSansa, OgniCausaleConIlSuoSoggettoEISuoiTotali)
{
    struct Caso
    {
        QString causale;
        std::vector<qint64> numeri;
        QStringList soggetti;
        QString totQuantita, totPeso;
    };
    const Caso casi[] = {
        {QStringLiteral("CS"),
         {2, 1, 3, 4},
         {QStringLiteral("OLEARIA SUD"), QString(), QStringLiteral("OLEARIA SUD"),
          QStringLiteral("OLEARIA SUD")},
         QStringLiteral("360,5"),
         QStringLiteral("257,25")},
        {QStringLiteral("CE"),
         {5},
         {QStringLiteral("AZIENDA CAMPI")},
         QStringLiteral("40"),
         QStringLiteral("40")},
        {QStringLiteral("AU"), {6}, {QString()}, QStringLiteral("30"), QStringLiteral("30")},
        {QStringLiteral("RP"),
         {1, 2},
         {QStringLiteral("MARIO ROSSI"), QString()},
         QStringLiteral("75"),
         QStringLiteral("75")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.causale.toStdString());
        const ElencoDDTSansa::Elenco e = leggi(c.causale);
        EXPECT_EQ(numeri(e), c.numeri);
        QStringList soggetti;
        for (const auto &r : e.righe)
            soggetti << ElencoDDTSansa::valori(r).at(2);
        EXPECT_EQ(soggetti, c.soggetti);
        EXPECT_EQ(ElencoDDTSansa::testoTotale(e.totQuantita), c.totQuantita);
        EXPECT_EQ(ElencoDDTSansa::testoTotale(e.totPesoRiscontrato), c.totPeso);
    }
}

// The list shows a ticket number still at the placeholder a new document is stored with as
// empty (no return ticket recorded); the stored value and the export keep it.
TEST_F(ElencoSansa, BollettaDaRegistrareMostrataVuota)
{
    const ElencoDDTSansa::Elenco e = leggi(QStringLiteral("CS"));
    QStringList mostrate, esportate;
    for (const auto &r : e.righe) {
        mostrate << ElencoDDTSansa::valoriInElenco(r).at(5);
        esportate << ElencoDDTSansa::valori(r).at(5);
    }
    EXPECT_EQ(mostrate, (QStringList{QStringLiteral("5"), QStringLiteral("0"), QStringLiteral("7"),
                                     QString()}));
    EXPECT_EQ(esportate.last(), QStringLiteral("9999"));
    EXPECT_EQ(ElencoDDTSansa::valoriInElenco(e.righe.back()).mid(0, 5),
              ElencoDDTSansa::valori(e.righe.back()).mid(0, 5));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE CausaleScarico = "
                                     "'CS' AND NBolletta = 9999")),
              1);
}

// A range holds both its days; a stored date with a time still falls in its day; the first date
// after the last, or no document, gives an empty list with totals "0"; a month is its first to
// its last day.
TEST_F(ElencoSansa, IntervalliDiDate)
{
    a.db().execute(QStringLiteral("UPDATE DDTScaricoSansa SET Data = '2024-11-30 18:45:00' "
                                  "WHERE CausaleScarico = 'CS' AND NDDT = 3"));
    struct Caso
    {
        const char *nome;
        ElencoDDTSansa::Selezione selezione;
        std::vector<qint64> numeri;
    };
    const QString cs = QStringLiteral("CS");
    const Caso casi[] = {
        {"estremi inclusi", {cs, QDate(2024, 10, 31), QDate(2024, 11, 30)}, {2, 1, 3}},
        {"un giorno", {cs, QDate(2024, 11, 10), QDate(2024, 11, 10)}, {1}},
        {"dal dopo l'al", {cs, QDate(2024, 12, 1), QDate(2024, 10, 1)}, {}},
        {"una sola data", {cs, QDate(2024, 12, 1), QDate()}, {2, 1, 3, 4}},
        {"mese", ElencoDDTSansa::mese(cs, 2024, 11), {1, 3}},
        {"mese di dicembre", ElencoDDTSansa::mese(cs, 2024, 12), {4}},
        {"nessun documento", ElencoDDTSansa::mese(QStringLiteral("CE"), 2025, 2), {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const ElencoDDTSansa::Elenco e = ElencoDDTSansa::leggi(a.db(), c.selezione);
        EXPECT_EQ(numeri(e), c.numeri);
        if (c.numeri.empty()) {
            EXPECT_EQ(ElencoDDTSansa::testoTotale(e.totQuantita), QStringLiteral("0"));
            EXPECT_EQ(ElencoDDTSansa::testoTotale(e.totPesoRiscontrato), QStringLiteral("0"));
        }
    }
    const ElencoDDTSansa::Selezione febbraio = ElencoDDTSansa::mese(cs, 2024, 2);
    EXPECT_EQ(febbraio.dal, QDate(2024, 2, 1));
    EXPECT_EQ(febbraio.al, QDate(2024, 2, 29));
}

// Typed text never reaches the statement: a reason made of SQL finds nothing and breaks nothing.
TEST_F(ElencoSansa, CausaleComeValoreLegato)
{
    EXPECT_TRUE(leggi(QStringLiteral("CS' OR '1'='1")).righe.empty());
    EXPECT_EQ(leggi(QStringLiteral("CS")).righe.size(), 4u);
}

// The list opens on the first document without a return ticket (0, empty or Null), else on the
// last; an empty list on none.
TEST_F(ElencoSansa, PosizioneIniziale)
{
    struct Caso
    {
        const char *nome;
        QVariantList bollette;
        int attesa;
    };
    const Caso casi[] = {
        {"zero", {7, 0, 0}, 1},           {"vuota", {7, QString(), 0}, 1},
        {"nulla", {QVariant(), 5, 0}, 0}, {"tutte registrate", {7, 8, 9999}, 2},
        {"elenco vuoto", {}, -1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        ElencoDDTSansa::Elenco e;
        for (const QVariant &b : c.bollette) {
            ElencoDDTSansa::Riga r;
            r.nbolletta = b;
            e.righe.push_back(r);
        }
        EXPECT_EQ(ElencoDDTSansa::posizioneIniziale(e), c.attesa);
    }
}

TEST_F(ElencoSansa, ArgomentoDellArchivio)
{
    const ElencoDDTSansa::Elenco cs = leggi(QStringLiteral("CS"));
    EXPECT_EQ(ElencoDDTSansa::argomentoArchivio(QStringLiteral("CS"), cs.righe.at(0)),
              QStringLiteral("SCARICO;NDDT=2;DATA=2024-10-31"));
    const ElencoDDTSansa::Elenco rp = leggi(QStringLiteral("RP"));
    EXPECT_EQ(ElencoDDTSansa::argomentoArchivio(QStringLiteral("RP"), rp.righe.at(1)),
              QStringLiteral("RESTITUZIONE;NDDT=2;DATA=2024-11-15"));
    EXPECT_EQ(ElencoDDTSansa::posizioneDi(rp, rp.righe.at(1).rowid), 1);
    EXPECT_EQ(ElencoDDTSansa::posizioneDi(rp, -1), -1);
    EXPECT_EQ(ElencoDDTSansa::causaleDi(a.db(), rp.righe.at(0).rowid), QStringLiteral("RP"));
}

// The mark turns over in one write each time, and touches no other document.
TEST_F(ElencoSansa, SegnoInvertito)
{
    const qint64 rowid = leggi(QStringLiteral("CE")).righe.at(0).rowid;
    EXPECT_EQ(ElencoDDTSansa::invertiSegno(a.db(), rowid), std::optional<bool>(true));
    EXPECT_TRUE(leggi(QStringLiteral("CE")).righe.at(0).flag1);
    EXPECT_EQ(ElencoDDTSansa::invertiSegno(a.db(), rowid), std::optional<bool>(false));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE Flag1 <> 0")), 0);
    EXPECT_EQ(ElencoDDTSansa::invertiSegno(a.db(), 99999), std::nullopt);
}

// Seven values separated by ";", none after the last, CR LF, Windows-1252, no header; a ";" or a
// double quote in a subject kept inside one quoted value; an empty subject and a Null weight as
// empty values; decimal comma.
TEST_F(ElencoSansa, EsportazioneComeGolden)
{
    a.sansificio(6, QStringLiteral("OLEIFICIO \"IL COLLE\"; SOCI"));
    a.sansificio(7, QStringLiteral("SOCIETÀ AGRICOLA NÉ"));
    a.documento(QStringLiteral("CS"), 7, QDate(2024, 11, 20), 12.75, 12.5, 0, 6);
    a.documento(QStringLiteral("CS"), 8, QDate(2024, 11, 21), 1000, 998, 11, 7);
    const QString percorso = cartella.file(QStringLiteral("esportazione.csv"));
    ASSERT_EQ(ElencoDDTSansa::esporta(leggi(QStringLiteral("CS")), percorso), QString());
    confrontaGolden(QStringLiteral("pomace/golden/elenco_ddt_sansa.csv"), letto(percorso));
}

// A file that cannot be written gives the reason and leaves what was there as it was.
TEST_F(ElencoSansa, EsportazioneFallita)
{
    const ElencoDDTSansa::Elenco e = leggi(QStringLiteral("CS"));
    EXPECT_NE(ElencoDDTSansa::esporta(e, cartella.file(QStringLiteral("manca/x.csv"))), QString());
    EXPECT_FALSE(QFile::exists(cartella.file(QStringLiteral("manca/x.csv"))));
    // A folder where the file should go.
    const QString cartellaCsv = cartella.file(QStringLiteral("cartella.csv"));
    ASSERT_TRUE(QDir().mkpath(cartellaCsv));
    EXPECT_NE(ElencoDDTSansa::esporta(e, cartellaCsv), QString());
    EXPECT_TRUE(QFileInfo(cartellaCsv).isDir());
}

} // namespace
