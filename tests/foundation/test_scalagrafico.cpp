#include "foundation/ScalaGrafico.h"

#include <gtest/gtest.h>

// The values the office's charts meet: a tank's few cubic metres, the diesel store's litres,
// the season's kilograms, a negative figure, and a capacity that ends the axis or is exceeded.
TEST(ScalaGrafico, TaccheTonde)
{
    struct Caso
    {
        const char *nome;
        double minimo, massimo, fine;
        double daAtteso, aAtteso, passoAtteso;
        int decimaliAttesi;
    };
    const Caso casi[] = {
        {"metri cubi in vasca", 0, 2.29, 0, 0, 2.5, 0.5, 1},
        {"litri di gasolio", 0, 500.5, 0, 0, 600, 200, 0},
        {"chili della campagna", 0, 33075, 0, 0, 40000, 10000, 0},
        {"un valore su una tacca", 0, 1, 0, 0, 1, 0.2, 1},
        {"passo di due e mezzo", 0, 12.5, 0, 0, 12.5, 2.5, 1},
        {"decimi", 0, 0.3, 0, 0, 0.3, 0.1, 1},
        {"nessun valore", 0, 0, 0, 0, 1, 0.2, 1},
        {"un valore negativo", -120, 800, 0, -200, 800, 200, 0},
        {"soli valori negativi", -7, -3, 0, -8, 0, 2, 0},
        {"fino alla capacita", 0, 10, 15, 0, 15, 5, 0},
        {"capacita non tonda", 0, 2.29, 17.5, 0, 17.5, 5, 0},
        {"capacita superata", 0, 20, 15, 0, 20, 5, 0},
        {"capacita senza valori", 0, 0, 30, 0, 30, 10, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const ScalaGrafico::Asse a = ScalaGrafico::asse(c.minimo, c.massimo, c.fine);
        EXPECT_NEAR(a.minimo, c.daAtteso, 1e-9);
        EXPECT_NEAR(a.massimo, c.aAtteso, 1e-9);
        EXPECT_NEAR(a.passo, c.passoAtteso, 1e-9);
        EXPECT_EQ(a.decimali, c.decimaliAttesi);
        // Every value lies on the axis.
        EXPECT_LE(a.minimo, c.minimo + 1e-9);
        EXPECT_GE(a.massimo, c.massimo - 1e-9);
    }
}
