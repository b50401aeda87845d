/*
 * Fills DocumentoStampa records for oil collection notes and checks them field by field and, once
 * laid out as text, against golden files. The fixture stores one mill, one producer and one
 * document, and the tests reach that document by rowid. It is filled from the archive row, from
 * the values of an entry window, and for a deferred run. A further test holds the batched run to
 * the one-document fill, record by record. The last suite needs no archive and checks how a stored
 * series becomes the suffix after the number.
 */
#include "ArchivioDDT.h"

#include "foundation/InfoFrantoio.h"
#include "movements/StampaDDTScarico.h"
#include "movements/StampaDifferitaDDT.h"
#include "printing/StampaDDT.h"
#include "support/Golden.h"

#include <QByteArray>
#include <QList>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One stored document of producer 7, printed the three ways.
class StampaDDTTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The mill table is emptied first, so the sender lines can only come from the row inserted
        // here.
        auto &db = archivio.db();
        db.execute(QStringLiteral("DELETE FROM InfoFrantoio"));
        db.execute(QStringLiteral(
            "INSERT INTO InfoFrantoio (RagioneSociale, Indirizzo, Cap, Sede, Prov, CF, PIVA, "
            "EnteCertBio, CertBio) VALUES ('FRANTOIO DEL COLLE', 'VIA DEI MULINI 4', '06034', "
            "'FOLIGNO', 'PG', 'FRNCLL80A01D653X', '01234567890', 'ENTE BIO', 'IT-BIO-7')"));
        // Codice is not unique in this table, as a later test inserts a second 7. A row already
        // holding the code would compete with ROSSI.
        db.execute(QStringLiteral("DELETE FROM Produttori WHERE Codice = 7"));
        // PIVA is left NULL, while the mill row above has both a tax code and a VAT number.
        db.execute(QStringLiteral(
            "INSERT INTO Produttori (Codice, Cognome, Nome, Indirizzo, Cap, Citta, Prov, CF, "
            "PIVA, CertBio) VALUES (7, 'ROSSI', 'MARIO', 'VIA ROMA 1', '06049', 'SPOLETO', 'PG', "
            "'RSSMRA60A01I921Y', NULL, 'CERT-7')"));
        db.execute(QStringLiteral("UPDATE Parametri SET Serie_DDTSCARICOOLIO = 'A'"));
        db.execute(QStringLiteral(
            "INSERT INTO DDTSCARICO (ID, NDDT, Data, IDPRODUTTORE, DESTINAZIONE, \"Tipo Olio\", "
            "OLIO, Descrizione1, Descrizione2, Descrizione3, Descrizione4, Descrizione6, "
            "TRASPORTO, VETTORE, CAUSALE, ANNOTAZIONI, AspettoBeni, Colli) VALUES (3, 15, "
            "'2023-11-05', '7', 'VIA ROMA 1 SPOLETO', 'OLIO DI OLIVA EXTRAVERGINE', 250.5, "
            "'OLIO DI OLIVA EXTRAVERGINE', 'OLIVE MOLITE 1600 K.G.', 'POSTURA 3,7', "
            "'OLIO PRODOTTO DA OLIVE BIOLOGICHE', 'OLIO OTTENUTO CON SPREMITURA A FREDDO', "
            "'DESTINATARIO', 'TRASPORTI SRL', 'RESO C/DEPOSITO', NULL, 'TANICHE', '3')"));
        // The fills are called with the rowid, so it is taken from the insert instead of being
        // assumed equal to ID.
        rowid = db.lastInsertRowId();
    }

    // Turns the laid-out lines into one UTF-8 block, so that a whole page can be compared at once,
    // with a golden file or with another fill.
    static QByteArray testo(const DocumentoStampa &doc)
    {
        return Stampa::LayoutDDT(doc, true).join(QLatin1Char('\n')).toUtf8();
    }

    ArchivioDDT archivio;
    qint64 rowid = 0;
};

TEST_F(StampaDDTTest, DallArchivio)
{
    DocumentoStampa doc;
    // Dirties a field that this fill leaves blank. Were the record not reset first, a reused one
    // would carry text over from the previous document.
    doc.Footer1 = QStringLiteral("resto di una stampa precedente");
    ASSERT_TRUE(StampaDDTScarico::compilaDaArchivio(doc, archivio.db(), rowid));
    EXPECT_TRUE(doc.Footer1.isEmpty());
    EXPECT_EQ(doc.Mittente_Riga4, QStringLiteral("Partita I.V.A.: 01234567890"));
    // Code, surname and name joined by single spaces. The zero-code test below shows what remains
    // of this when the names are blank.
    EXPECT_EQ(doc.Destinatario_Riga1, QStringLiteral("7 ROSSI MARIO"));
    EXPECT_EQ(doc.Header1, QStringLiteral("ENTE BIO"));
    EXPECT_EQ(doc.Header3, QString());
    EXPECT_EQ(doc.Header4, QStringLiteral("CERT-7"));
    // The archive keeps 2023-11-05 and the record carries it in day/month/year form.
    EXPECT_EQ(doc.DataDoc, QStringLiteral("05/11/2023"));
    EXPECT_EQ(doc.SERIEDOC, QStringLiteral("/A"));
    confrontaGolden(QStringLiteral("movements/golden/ddt_scarico_archivio.txt"), testo(doc));
}

TEST_F(StampaDDTTest, DallaFinestra)
{
    StampaDDTScarico::DatiFinestra d;
    d.numero = QStringLiteral("15");
    d.data = QStringLiteral("05/11/2023");
    d.destinazione = QStringLiteral("VIA ROMA 1 SPOLETO");
    d.descrizione = QStringLiteral("OLIO DI OLIVA EXTRAVERGINE");
    d.quantita = QStringLiteral("250,5");
    d.causale = QStringLiteral("RESO C/DEPOSITO");
    d.trasporto = QStringLiteral("DESTINATARIO");
    // The carrier is given although the transport is DESTINATARIO, so the fill itself has to drop
    // it.
    d.vettore = QStringLiteral("TRASPORTI SRL"); // chosen before the transport changed
    d.colli = QStringLiteral("3");
    d.aspettoBeni = QStringLiteral("TANICHE");
    d.totaleOlive = 1600;
    d.bio = true;
    d.psf = true;
    d.codiceProduttore = QStringLiteral("7");
    d.ragioneSociale = QStringLiteral("ROSSI MARIO");
    d.provProduzione = QStringLiteral("TR");
    // The producer's certificate reaches the record through this lookup; no other value set in d
    // contains CERT-7.
    d.produttore = StampaDDTScarico::leggiProduttore(archivio.db(), QStringLiteral("7"));
    DocumentoStampa doc;
    StampaDDTScarico::compilaDaFinestra(doc, InfoFrantoio::leggi(archivio.db()),
                                        StampaDDTScarico::serie(QStringLiteral("A")), d);
    // From the same mill row the archive fill prints the VAT number on this line, while the window
    // fill prints the tax code.
    EXPECT_EQ(doc.Mittente_Riga4, QStringLiteral("Codice Fiscale: FRNCLL80A01D653X"));
    EXPECT_EQ(doc.Vettore, QString());
    // No tank list: row 3 stays empty and the statements keep their rows.
    EXPECT_EQ(doc.DESCRIZIONE[3], QString());
    EXPECT_EQ(doc.DESCRIZIONE[4], QStringLiteral("Olio estratto da olive biologiche"));
    EXPECT_EQ(doc.DESCRIZIONE[5], QString());
    EXPECT_EQ(doc.Header4, QStringLiteral("CERT-7"));
    confrontaGolden(QStringLiteral("movements/golden/ddt_scarico_finestra.txt"), testo(doc));

    // Only the transport changes in d. With INCARICATO the same carrier is printed, and reusing
    // doc shows that the blank left by the first fill does not stick.
    d.trasporto = QStringLiteral("INCARICATO");
    StampaDDTScarico::compilaDaFinestra(doc, InfoFrantoio::leggi(archivio.db()), QString(), d);
    EXPECT_EQ(doc.Vettore, QStringLiteral("TRASPORTI SRL"));
}

TEST_F(StampaDDTTest, Differita)
{
    DocumentoStampa doc;
    ASSERT_TRUE(StampaDDTScarico::compilaDifferita(doc, archivio.db(), rowid));
    // Mill and producer both have certification data stored, yet the deferred form leaves these
    // headers blank.
    EXPECT_EQ(doc.Header1, QString());
    EXPECT_EQ(doc.Header4, QString());
    EXPECT_EQ(doc.DESCRIZIONE[1], QStringLiteral("OLIO DI OLIVA EXTRAVERGINE"));
    // The row has text in Descrizione2, the milled olives, but the deferred form does not print it
    // here.
    EXPECT_EQ(doc.DESCRIZIONE[2], QString());
    confrontaGolden(QStringLiteral("movements/golden/ddt_scarico_differita.txt"), testo(doc));
}

TEST_F(StampaDDTTest, ProduttoreZeroOMancante)
{
    archivio.db().execute(QStringLiteral("UPDATE DDTSCARICO SET IDPRODUTTORE = '0'"));
    DocumentoStampa doc;
    ASSERT_TRUE(StampaDDTScarico::compilaDaArchivio(doc, archivio.db(), rowid));
    // Code 0 still builds the line: "0", a space, an empty surname, a space, an empty name, hence
    // two trailing spaces.
    EXPECT_EQ(doc.Destinatario_Riga1, QStringLiteral("0  "));
    EXPECT_EQ(doc.Destinatario_Riga3, QStringLiteral(" -  "));
    EXPECT_EQ(doc.Destinatario_Riga4, QString());
    archivio.db().execute(QStringLiteral("UPDATE DDTSCARICO SET IDPRODUTTORE = '99'"));
    ASSERT_TRUE(StampaDDTScarico::compilaDifferita(doc, archivio.db(), rowid));
    // With a code that has no producer the line is wholly empty, without separators. The record
    // still held "0  " from the fill above, so this also proves it was overwritten.
    EXPECT_EQ(doc.Destinatario_Riga1, QString());
    EXPECT_EQ(doc.Destinatario_Riga3, QString());
    EXPECT_FALSE(StampaDDTScarico::compilaDaArchivio(doc, archivio.db(), rowid + 100));
}

// A deferred run reads its documents and producers in batches: each record must be the one the
// one-document fill gives, whatever the document names as its producer (one of two rows with
// the same code, the mill's code 0, a code that is not there, text after the number), in the
// order of the run whatever the order of the rows in the table; a document named twice prints
// twice and one no longer in the archive is passed over.
TEST_F(StampaDDTTest, DifferitaAGruppiComeUnDocumentoAllaVolta)
{
    auto &db = archivio.db();
    // Gives code 7 a second row and code 0 a row of its own, so the batch lookup has to settle on
    // the same producer as the single one.
    db.execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES "
                              "(7, 'VERDI', 'LUCA'), (0, 'FRANTOIO', 'SOCIALE')"));
    std::vector<qint64> documenti{rowid};
    // After the fixture's document at index 0, these become indexes 1 to 4, numbered 21 to 24
    // because the vector's size grows by one each time.
    for (const char *produttore : {"0", "99", "7 B", "7"}) {
        db.execute(QStringLiteral("INSERT INTO DDTSCARICO (NDDT, Data, IDPRODUTTORE, OLIO) "
                                  "VALUES (?, '2023-11-06', ?, 10)"),
                   {int(documenti.size()) + 20, QString::fromLatin1(produttore)});
        documenti.push_back(db.lastInsertRowId());
    }
    const qint64 mancante = documenti.back() + 100;
    // The second run asks for "7 B", the fixture's document, a missing one, "7", the fixture's
    // document again and "0". Five records are expected, and the last printed is the one with code
    // 0.
    const std::vector<std::vector<qint64>> corse{
        documenti,
        {documenti[3], documenti[0], mancante, documenti[4], documenti[0], documenti[1]}};
    for (const auto &corsa : corse) {
        QList<QByteArray> insieme;
        // Returning true reports the record as printed, so every document found counts towards
        // stampati.
        const auto esito = StampaDifferitaDDT::stampa(db, corsa, [&](DocumentoStampa &doc) {
            insieme << testo(doc);
            return true;
        });
        std::vector<qint64> attesi;
        for (qint64 r : corsa)
            if (r != mancante)
                attesi.push_back(r);
        ASSERT_EQ(insieme.size(), qsizetype(attesi.size()));
        EXPECT_EQ(esito.stampati, int(attesi.size()));
        EXPECT_EQ(esito.ultimo, attesi.back());
        for (size_t i = 0; i < attesi.size(); ++i) {
            DocumentoStampa doc;
            ASSERT_TRUE(StampaDDTScarico::compilaDifferita(doc, db, attesi[i]));
            // Both sides are UTF-8 bytes decoded the same way, so equality still means identical
            // bytes, while a failure shows readable text.
            EXPECT_EQ(QString::fromLatin1(insieme[qsizetype(i)]), QString::fromLatin1(testo(doc)))
                << i;
        }
    }
    DocumentoStampa doc;
    ASSERT_TRUE(StampaDDTScarico::compilaDifferita(doc, db, documenti.back()));
    // Of the two producers with code 7, ROSSI, stored before VERDI, is the one printed.
    EXPECT_TRUE(testo(doc).contains("ROSSI")) << testo(doc).constData();
    EXPECT_FALSE(StampaDDTScarico::compilaDifferita(doc, db, mancante));
}

struct CasoSerie
{
    const char *nome;
    QVariant serie;
    const char *atteso;
};

class SerieTest : public ::testing::TestWithParam<CasoSerie>
{
};

TEST_P(SerieTest, SerieDopoIlNumero)
{
    EXPECT_EQ(StampaDDTScarico::serie(GetParam().serie), QString::fromLatin1(GetParam().atteso));
}

// Null, blank and zero all mean no series, including zero written with a decimal comma. Other
// values get a slash in front, so 2 gives "/2".
const CasoSerie CasiSerie[] = {
    {"Null", QVariant(), ""},
    {"Vuota", QStringLiteral(""), ""},
    {"Spazi", QStringLiteral("  "), ""},
    {"Zero", QStringLiteral("0"), ""},
    {"ZeroConDecimali", QStringLiteral("0,0"), ""},
    {"Lettera", QStringLiteral("A"), "/A"},
    {"Numero", QStringLiteral("2"), "/2"},
};

// The nome values become test name suffixes, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Casi, SerieTest, ::testing::ValuesIn(CasiSerie),
                         [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
