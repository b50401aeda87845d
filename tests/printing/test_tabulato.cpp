// The boxed text listing.
#include "SupportoStampa.h"

#include "foundation/db/Database.h"
#include "printing/Tabulato.h"

namespace {

// Posizione from room widths, as the callers build it.
LayoutTabulato layout(const QStringList &intestazioni, const QList<int> &stanze)
{
    // Posizione gets one entry more than there are columns, so each column lies between its own
    // entry and the next. Rooms {4, 6, 5} give 2, 8, 16, 23: every step is the room plus two.
    LayoutTabulato l;
    l.NumeroColonne = int(stanze.size());
    l.Intestazione = intestazioni;
    int p = 2;
    l.Posizione << QString::number(p);
    for (int w : stanze) {
        p += w + 2;
        l.Posizione << QString::number(p);
    }
    return l;
}

// Inside this namespace the fixture's name hides the global Tabulato, so the calls under test must
// be written ::Tabulato. Each test gets a fresh fixture, with Prova empty until riga fills it.
class Tabulato : public ProvaStampa
{
protected:
    Tabulato()
    {
        archivio = db::Database::open(cartella.file(QStringLiteral("frantoi/prova.tvr")),
                                      db::Database::OpenMode::Create);
        // The single InfoFrantoio row supplies the company line at the top of a listing, which
        // ModoUnoAccodaIlTabulatoAlFile compares literally.
        archivio->executeScript(QStringLiteral(
            "CREATE TABLE InfoFrantoio (RagioneSociale VARCHAR(50), Indirizzo VARCHAR(50), "
            "Sede VARCHAR(50), PIVA VARCHAR(11));"
            "INSERT INTO InfoFrantoio VALUES ('FRANTOIO DEL COLLE', 'VIA ROMA 1', 'TREVI', "
            "'01234567890');"
            "CREATE TABLE Prova (NOME VARCHAR(50), KG DOUBLE, ATTIVO BOOLEAN, DATA DATETIME, "
            "EXTRA INTEGER);"));
        GLOBALI::stato().DatabaseCampagna = archivio;
    }
    void riga(const QVariantList &valori)
    {
        // The values bind by position: NOME, KG, ATTIVO, DATA, EXTRA. All five must be given, with
        // an empty QVariant for a null field.
        archivio->execute(QStringLiteral("INSERT INTO Prova VALUES (?, ?, ?, ?, ?)"), valori);
    }
    // The layout is passed by non-const reference because the totals come back in its Totale. The
    // argument between modo and avvisa is fixed at false; a test that needs it true calls
    // CreaTabulato itself.
    bool crea(LayoutTabulato &l, const QString &sql, bool totali, int modo = 0, bool avvisa = true,
              bool salto = true)
    {
        return ::Tabulato::CreaTabulato(archivio->path(), sql, l, QStringLiteral("TITOLO"), totali,
                                        modo, false, avvisa, salto);
    }
    db::DatabasePtr archivio;
};

TEST_F(Tabulato, EsempioConTotali)
{
    riga({QStringLiteral("MONTE"), 120, 1, QStringLiteral("2024-11-05"), 1});
    riga({QStringLiteral("COLLINA"), 7, 0, QStringLiteral("2024-11-06"), 2});
    LayoutTabulato l =
        layout({QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("KG")}, {4, 6, 5});
    // Totalizza and Totale are indexed by query field, not by printed column: the ID column holds
    // the row number and has no field. Index 1 is therefore KG, and 120 + 7 gives 127.
    l.Totalizza = {false, true};
    ASSERT_TRUE(crea(l, QStringLiteral("SELECT NOME, KG FROM Prova ORDER BY rowid"), true));
    EXPECT_DOUBLE_EQ(l.Totale.value(1), 127.0);
    confrontaGolden(QStringLiteral("tabulato_esempio.txt"), fileStampa());
}

TEST_F(Tabulato, GeneriDiCampoMaschereENull)
{
    // The name has 19 characters for a room of 8, so this row covers text wider than its column;
    // the next row covers nulls in every field.
    riga({QStringLiteral("UN NOME MOLTO LUNGO"), 1234.5, 1, QStringLiteral("2024-11-05"), 9});
    riga({QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    LayoutTabulato l = layout({QStringLiteral(" ID"), QStringLiteral("NOME"), QStringLiteral("KG"),
                               QStringLiteral("ATT."), QStringLiteral("DATA")},
                              {4, 8, 12, 4, 10});
    // Formato is also indexed by query field: NOME has no mask, KG has one, and the fields after
    // them have no entry.
    l.Formato = QStringList{QString(), QStringLiteral("###,###,##0.00")};
    l.Totalizza = {false, true, false, false};
    // EXTRA is read but not printed: the layout shows the first four fields only.
    ASSERT_TRUE(crea(l,
                     QStringLiteral("SELECT NOME, KG, ATTIVO, DATA, EXTRA FROM Prova ORDER BY "
                                    "rowid"),
                     true));
    confrontaGolden(QStringLiteral("tabulato_generi.txt"), fileStampa());
}

TEST_F(Tabulato, PagineDiCinquantaRigheConIntestazioneRipetuta)
{
    // One transaction holds all 120 inserts, so they are committed once instead of row by row.
    archivio->begin();
    for (int i = 1; i <= 120; ++i)
        riga({QStringLiteral("R%1").arg(i), i, i % 2, QVariant(), QVariant()});
    archivio->commit();
    LayoutTabulato l =
        layout({QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("KG")}, {4, 6, 5});
    l.Totalizza = {false, true};
    ASSERT_TRUE(crea(l, QStringLiteral("SELECT NOME, KG FROM Prova ORDER BY rowid"), true));
    const QByteArray testo = fileStampa();
    EXPECT_EQ(testo.count("\x0c\r\n"), 3); // two page breaks and the end
    // KG runs from 1 to 120, so the total is 120 * 121 / 2 = 7260, carried across all the pages.
    EXPECT_EQ(l.Totale.value(1), 7260.0);
    confrontaGolden(QStringLiteral("tabulato_pagine.txt"), testo);

    // Without page feeds the breaks keep their rules and empty line.
    ASSERT_TRUE(crea(l, QStringLiteral("SELECT NOME, KG FROM Prova ORDER BY rowid"), false, 0, true,
                     false));
    // Modo 0 replaces the file, so none of the first listing's form feeds may remain.
    EXPECT_EQ(fileStampa().count("\x0c"), 0);
    // 120 rows at 50 to a page fill pages of 50, 50 and 20, each with its own heading.
    EXPECT_EQ(fileStampa().count(" |ID  |NOME  |KG   |\r\n"), 3);
}

TEST_F(Tabulato, NessunaRigaLasciaIlFileComEra)
{
    cartella.scrivi(QStringLiteral("tabulato.txt"), "precedente\r\n");
    LayoutTabulato l = layout({QStringLiteral("ID"), QStringLiteral("NOME")}, {4, 6});
    EXPECT_FALSE(crea(l, QStringLiteral("SELECT NOME FROM Prova"), false));
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Nessun movimento da stampare")));
    EXPECT_EQ(messaggi.messaggi[0].icona, Messaggi::Icona::Esclamazione);
    // With avvisa false an empty result still returns false but adds no message; the missing table
    // below behaves the same way. The count therefore stays at the one message of the first call.
    EXPECT_FALSE(crea(l, QStringLiteral("SELECT NOME FROM Prova"), false, 0, false));
    EXPECT_FALSE(crea(l, QStringLiteral("SELECT NOME FROM TabellaCheNonCe"), false, 0, false));
    EXPECT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_EQ(fileStampa(), QByteArray("precedente\r\n"));
}

TEST_F(Tabulato, ModoUnoAccodaIlTabulatoAlFile)
{
    riga({QStringLiteral("MONTE"), 120, 1, QVariant(), QVariant()});
    cartella.scrivi(QStringLiteral("tabulato.txt"), "prima parte\r\n");
    LayoutTabulato l = layout({QStringLiteral("ID"), QStringLiteral("NOME")}, {4, 6});
    ASSERT_TRUE(crea(l, QStringLiteral("SELECT NOME FROM Prova"), false, 1));
    // The new listing starts right after the old bytes: normal pitch (\x12), company line, title,
    // then condensed pitch (\x0f) for the table.
    EXPECT_TRUE(fileStampa().startsWith("prima parte\r\n\x12\r\n FRANTOIO DEL COLLE VIA ROMA 1 "
                                        "TREVI P.IVA 01234567890\r\n TITOLO\r\n\x0f\r\n"));
}

TEST_F(Tabulato, NumeriDiRigaOltre9999ScrittiInteri)
{
    LayoutTabulato l = layout({QStringLiteral("ID"), QStringLiteral("N")}, {4, 6});
    // The recursive query yields 10000 rows without filling a table, just enough to reach the
    // first row number wider than its room of 4.
    const auto righe = ::Tabulato::Componi(
        *archivio,
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < "
                       "10000) SELECT x FROM n"),
        l, QStringLiteral("T"), false, false, 100000, QString());
    ASSERT_TRUE(righe.has_value());
    // indexOf compares whole lines, so this finds the number standing alone on its line, without a
    // closing bar.
    const qsizetype i = righe->indexOf(QStringLiteral(" |10000"));
    ASSERT_GT(i, 0);
    // The fields follow on the next line, still aligned: the six blanks replace the leading blank,
    // the first bar and the room of 4.
    EXPECT_EQ(righe->at(i + 1), QStringLiteral("      |10000 |"));
}

TEST_F(Tabulato, FileDiStampaNonScrivibileLoDice)
{
    // Without a row the call would stop at the empty result and never try to write the file.
    riga({QStringLiteral("MONTE"), 120, 1, QVariant(), QVariant()});
    // The folder "manca" is never created, so the print file cannot be opened.
    GLOBALI::stato().FileTabulato = cartella.file(QStringLiteral("manca/tabulato.txt"));
    LayoutTabulato l = layout({QStringLiteral("ID"), QStringLiteral("NOME")}, {4, 6});
    EXPECT_FALSE(::Tabulato::CreaTabulato(archivio->path(),
                                          QStringLiteral("SELECT NOME FROM Prova"), l,
                                          QStringLiteral("T"), false, 0, true, true, true));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Impossibile scrivere il file di stampa")));
    EXPECT_TRUE(anteprima.mostrati.isEmpty());
}

} // namespace
