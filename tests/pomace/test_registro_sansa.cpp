// The pomace discharge register: the check, the entries from one read, the running total, the
// 170-column text against golden files, the register tool's hand-over.
#include "ArchivioSansa.h"
#include "support/CartellaProva.h"
#include "support/Golden.h"

#include "consegna/DatiStampa.h"
#include "foundation/db/Database.h"
#include "pomace/RegistroSansa.h"

#include <gtest/gtest.h>

namespace {

// Base of the register tests: the constructor fills the registries, ddt() adds documents and
// testo() renders a period for the golden files. Code 4 is both a plant and an external client, so
// an addressee looked up in the wrong registry shows up as the wrong name.
class RegistroSansaProva : public ::testing::Test
{
protected:
    RegistroSansaProva()
    {
        a.sansificio(4, QStringLiteral("OLEARIA SUD"));
        a.cliente(4, QStringLiteral("AZIENDA CAMPI"));
        // 18 characters filled with X up to exactly 100; a shorter name would lose the overflow
        // case of the golden text.
        a.cliente(
            6, QString(QStringLiteral("CONSORZIO AGRARIO ")).leftJustified(100, QLatin1Char('X')));
        // There is no WHERE, so clients 4 and 6 both get this address; it has to run after both
        // are inserted.
        a.db().execute(QStringLiteral("UPDATE \"Clienti Esterni\" SET Indirizzo = 'VIA ROMA 1', "
                                      "Prov = 'BT', PIVA = '09876543210'"));
        a.db().execute(QStringLiteral("UPDATE InfoFrantoio SET RagioneSociale = 'FRANTOIO "
                                      "SOLE', Indirizzo = 'VIA MARE 2', Sede = 'BITONTO', Prov = "
                                      "'BA', Cap = '70032', PIVA = '01122334455'"));
    }
    // causale is the reason code that decides the kind of document, while motivo is the free text
    // kept in the Causale column. An empty motivo is stored as NULL.
    void ddt(const QString &causale, qint64 numero, const QDate &data, double quantita,
             const QVariant &accertata, qint64 bolletta, qint64 destinatario,
             const QString &motivo = {})
    {
        a.documento(causale, numero, data, quantita, accertata, bolletta, destinatario);
        // The row is found by the last insert on this connection, so no other insert may come
        // between documento() and this update.
        a.db().execute(
            QStringLiteral("UPDATE DDTScaricoSansa SET Causale = ? WHERE rowid = ?"),
            {motivo.isEmpty() ? QVariant() : QVariant(motivo), a.db().lastInsertRowId()});
    }
    // Joins the lines with CRLF, with none after the last, and encodes them as Latin-1: the golden
    // comparison is on these exact bytes.
    QByteArray testo(const QDate &dal, const QDate &al)
    {
        const RegistroSansa::Registro r = RegistroSansa::costruisci(a.db(), dal, al);
        return RegistroSansa::testo(r, RegistroSansa::intestazione(a.db(), a.parametri(), dal))
            .join(QStringLiteral("\r\n"))
            .toLatin1();
    }

    ArchivioSansa a;
};

TEST_F(RegistroSansaProva, Controllo)
{
    struct Caso
    {
        const char *dal, *al, *messaggio;
    };
    // An empty message means accepted, so a period of one day is valid. In the last row each date
    // passes alone and only their order is refused.
    const Caso casi[] = {
        {"01/11/2024", "01/11/2024", ""},
        {"01/11/2023", "01/11/2024", "Data Iniziale non valida!"},
        {"01/11/2024", "31/02/2025", "Data Finale non Valida!"},
        {"02/11/2024", "01/11/2024", "Data Iniziale Maggiore di quella Finale!"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.dal);
        EXPECT_EQ(RegistroSansa::Controllo(QString::fromLatin1(c.dal), QString::fromLatin1(c.al),
                                           a.parametri()),
                  QString::fromLatin1(c.messaggio));
    }
}

// Each reason's addressee, the other use with its reason, a code without registry row, the
// verified weight in place of the quantity, return documents and documents out of range left
// out, the total rounded at each addition, a name that pushes the bar to the next line.
TEST_F(RegistroSansaProva, TestoComeGolden)
{
    // A verified weight of 0 counts as not weighed, so the entry keeps 10.5. With document 2 it
    // tests the total: 10.5 gives 10, 20.5 gives 20, then 118, 168 and 188, where rounding once at
    // the end would give 189.
    ddt(QStringLiteral("CS"), 1, QDate(2024, 11, 10), 10.5, 0, 0, 4);
    ddt(QStringLiteral("CE"), 2, QDate(2024, 11, 12), 10.5, 0, 7, 4);
    ddt(QStringLiteral("AU"), 3, QDate(2024, 12, 3), 100, 98, 8, 4, QStringLiteral("COMPOST"));
    // Client 9 is not in the registry and no reason is given; the NULL verified weight leaves the
    // quantity of 50.
    ddt(QStringLiteral("AU"), 4, QDate(2025, 1, 5), 50, QVariant(), 9, 9);
    ddt(QStringLiteral("CE"), 5, QDate(2025, 1, 6), 20, QVariant(), 10, 6);
    // This return and the sale of 1 February must stay out; either one let in would change both
    // the entry count and the total.
    ddt(QStringLiteral("RP"), 1, QDate(2024, 11, 11), 300, QVariant(), 9999, 4);
    ddt(QStringLiteral("CS"), 6, QDate(2025, 2, 1), 70, QVariant(), 9999, 4);

    const RegistroSansa::Registro r =
        RegistroSansa::costruisci(a.db(), QDate(2024, 11, 1), QDate(2025, 1, 31));
    ASSERT_EQ(r.voci.size(), 5u);
    // Raised by document 1 alone, the only listed one whose ticket number is 0.
    EXPECT_TRUE(r.senzaBolletta);
    EXPECT_EQ(r.voci[0].riga1, QStringLiteral("OLEARIA SUD VIA OLMO 3"));
    EXPECT_EQ(r.voci[1].riga1, QStringLiteral("AZIENDA CAMPI VIA ROMA 1"));
    EXPECT_EQ(r.voci[2].riga1, QStringLiteral("AZIENDA CAMPI VIA ROMA 1 - COMPOST"));
    EXPECT_EQ(r.voci[2].quantita, 98);
    // Name, address and reason are all empty, yet the separator of an AU entry is still written.
    EXPECT_EQ(r.voci[3].riga1, QStringLiteral(" - "));
    EXPECT_TRUE(r.voci[3].comune.isEmpty());
    // 10,5 gives 10, then 20: each addition rounded, halves to even.
    EXPECT_EQ(r.totale, 20 + 98 + 50 + 20);
    confrontaGolden(QStringLiteral("pomace/golden/registro_scarico_sansa.txt"),
                    testo(QDate(2024, 11, 1), QDate(2025, 1, 31)));
    confrontaGolden(QStringLiteral("pomace/golden/registro_scarico_sansa_vuoto.txt"),
                    testo(QDate(2025, 3, 1), QDate(2025, 3, 31)));
    // The only document of that day is the return, so the register is empty although the archive
    // has a row in range.
    EXPECT_TRUE(
        RegistroSansa::costruisci(a.db(), QDate(2024, 11, 11), QDate(2024, 11, 11)).voci.empty());
}

// The hand-over: the mill's one row and one row per entry, emptied first.
TEST_F(RegistroSansaProva, Consegna)
{
    ddt(QStringLiteral("CS"), 1, QDate(2024, 11, 10), 10.5, 0, 0, 4);
    ddt(QStringLiteral("AU"), 2, QDate(2024, 11, 11), 5, 4.5, 3, 4, QStringLiteral("COMPOST"));
    CartellaProva cartella;
    auto dati = db::Database::open(cartella.file(QStringLiteral("DatiStampa.db")),
                                   db::Database::OpenMode::Create);
    DatiStampa::CreaSchema(*dati);
    const auto r = RegistroSansa::costruisci(a.db(), QDate(2024, 11, 1), QDate(2024, 11, 30));
    const auto i = RegistroSansa::intestazione(a.db(), a.parametri(), QDate(2024, 11, 1));
    // The second pass writes over the first: if the tables were not emptied, the count would be 2
    // and the entries would appear twice.
    for (int volta = 0; volta < 2; ++volta) {
        RegistroSansa::scriviConsegna(*dati, r, i);
        EXPECT_EQ(dati->scalar(QStringLiteral("SELECT COUNT(*) FROM InfoFrantOio")).toLongLong(),
                  1);
        // Quantities are handed over unrounded, unlike the running total: 10.5 stays 10.5, and the
        // second entry carries its verified 4.5 instead of 5.
        EXPECT_EQ(
            dati->scalar(QStringLiteral("SELECT group_concat(Giorno || ';' || "
                                        "RiferimentoDoc || ';' || Causale || ';' || "
                                        "Denominazione_Indirizzo || ';' || Quantita, '|') "
                                        "FROM RegistroScaricoSansa"))
                .toString(),
            QStringLiteral("10;1;CS;OLEARIA SUD VIA OLMO 3;10.5|11;2;AU;AZIENDA CAMPI VIA ROMA 1 - "
                           "COMPOST;4.5"));
    }
    EXPECT_EQ(dati->scalar(QStringLiteral("SELECT RagioneS || ';' || Citta FROM InfoFrantOio"))
                  .toString(),
              QStringLiteral("FRANTOIO SOLE;BITONTO"));
}

} // namespace
