// The diesel store: figures, loads, the list.
#include "ArchivioAcque.h"

#include "wastewater/Gasolio.h"

#include <gtest/gtest.h>

using namespace Gasolio;

namespace {

// Checks the diesel store's functions directly on an archive, with no windows involved. Loads and
// consumption are summed by calcola into figures already formatted as text; controllaCarico
// examines what was typed and returns the first objection, or an empty text when there is none.
// registraCarico then stores a load, and carichi lists the loads with the key that eliminaCarico
// needs.
TEST(GasolioFigure, CasiDelMagazzino)
{
    struct Caso
    {
        const char *nome;
        std::vector<double> carichi;
        std::vector<double> consumi;
        const char *caricato, *consumato, *giacenza;
    };
    // The stock is rounded to two decimals with a half going to the even digit: 100 - 99,875 =
    // 0,125 gives 0,12. The consumption itself keeps its three decimals.
    const Caso casi[] = {
        {"vuoto", {}, {}, "0", "0", "0"},
        {"carichi e consumo", {1000, 250.5}, {1100.25}, "1250,5", "1100,25", "150,25"},
        {"giacenza negativa", {1150}, {1200}, "1150", "1200", "-50"},
        {"metà al pari", {100}, {99.875}, "100", "99,875", "0,12"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A new archive for each case, or the sums would include the rows of the cases before it.
        ArchivioAcque a;
        for (double q : c.carichi)
            a.db().execute("INSERT INTO CaricoGasolio (Quantita) VALUES (?)", {q});
        int n = 0;
        for (double q : c.consumi)
            a.db().execute("INSERT INTO Movimenti (NMovimento, ConsumoGasolio) VALUES (?, ?)",
                           {++n, q});
        const Figure f = calcola(a.db());
        EXPECT_EQ(f.caricato, c.caricato);
        EXPECT_EQ(f.consumato, c.consumato);
        EXPECT_EQ(f.giacenza, c.giacenza);
    }
}

TEST(GasolioCarico, ControlliNelLoroOrdine)
{
    struct Caso
    {
        const char *data, *quantita, *nDoc, *campagna, *messaggio;
    };
    // Date comes first, then quantity, then number: "dieci" with no number reports the quantity.
    // With campaign 2016/2017 a date in 2015 is refused and one in 2017 accepted; without a
    // campaign 2015 passes too, while 31/11 does not exist and fails.
    const Caso casi[] = {
        {"20/11/2016", "12,5", "7", "2016/2017", ""},
        {"20/11/2017", "12,5", "7", "2016/2017", ""},
        {"20/11/2015", "12,5", "7", "2016/2017", "Data non valida"},
        {"20/11/2015", "12,5", "7", "", ""},
        {"31/11/2016", "12,5", "7", "2016/2017", "Data non valida"},
        {"20/11/2016", "", "7", "2016/2017", "Quantità non valida"},
        {"20/11/2016", "dieci", "", "2016/2017", "Quantità non valida"},
        {"20/11/2016", "-3", "", "2016/2017",
         "N° Documento non valido: scrivere il numero del documento, in cifre."},
        {"20/11/2016", "3", "FT-88", "2016/2017",
         "N° Documento non valido: il campo \"N° Documento\" accetta solo un numero, scritto "
         "in cifre: correggere \"FT-88\"."},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.data) + " " + c.quantita + " " + c.nDoc);
        EXPECT_EQ(controllaCarico(c.data, c.quantita, c.nDoc, c.campagna),
                  QString::fromUtf8(c.messaggio));
    }
}

TEST(GasolioCarico, ComeVieneRegistrato)
{
    // Values are normalised when stored: 3,14159 becomes 3,14, the number 12,5 becomes 12, and a
    // quantity typed with a point reads back with a comma.
    ArchivioAcque a;
    registraCarico(a.db(), "20/11/2016", "3,14159", "12,5", "NOTA");
    registraCarico(a.db(), "21/11/2016", "12.5", "8", "");
    const auto c = carichi(a.db());
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].nDoc, "12");
    EXPECT_EQ(c[0].quantita, "3,14");
    EXPECT_EQ(c[0].data, "20/11/2016");
    EXPECT_EQ(c[0].note, "NOTA");
    EXPECT_EQ(c[1].quantita, "12,5");
    // Deletion goes by the row key from the list, not by the document number.
    eliminaCarico(a.db(), c[0].riga);
    const auto dopo = carichi(a.db());
    ASSERT_EQ(dopo.size(), 1u);
    EXPECT_EQ(dopo[0].nDoc, "8");
}

} // namespace
