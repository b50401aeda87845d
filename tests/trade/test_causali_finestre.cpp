// The reason choosers: default, last click wins, the load dialog's close box keeps the click.
#include "support/AttesaModale.h"

#include "trade/ui/FrmCausaliOlio.h"

#include "foundation/Globali.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(CausaliOlio, Sceltori)
{
    struct Caso
    {
        const char *nome;
        bool scarico;
        // Indices into the dialog's opzioni: {5, 1} clicks T9 and then A, and A is the code
        // expected.
        std::vector<int> clic; // options clicked in order
        bool chiudeConOk;
        const char *atteso;
    };
    const Caso casi[] = {
        {"scarico, OK subito", true, {}, true, "CE"},
        {"carico, OK subito", false, {}, true, "C0"},
        {"scarico, T9 poi A", true, {5, 1}, true, "A"},
        {"carico chiuso dalla finestra dopo T5", false, {3}, false, "T5"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Emptied for each case, so a code left by the case before cannot satisfy the last check.
        GLOBALI::stato().CausaleScarico.clear();
        // Set up before Scegli is called, because these steps answer the dialog that Scegli waits
        // on.
        auto attesa = AttesaModale::su<FrmCausaleOlio>([&](FrmCausaleOlio *d) {
            EXPECT_EQ(d->windowTitle(), c.scarico ? QStringLiteral(" Causale di scarico")
                                                  : QStringLiteral("Causale Carico Olio"));
            // The unload dialog shows no close box, so its cases end with OK.
            EXPECT_EQ(d->windowFlags().testFlag(Qt::WindowCloseButtonHint), !c.scarico);
            for (int i : c.clic)
                d->opzioni[i]->click();
            if (c.chiudeConOk)
                QTest::mouseClick(d->CmdOk, Qt::LeftButton);
            else
                d->close();
        });
        const QString codice =
            c.scarico ? FrmCausaleScaricoOlio::Scegli() : FrmCausaleCaricoOlio::Scegli();
        EXPECT_EQ(codice, QString::fromLatin1(c.atteso));
        // The code must also be left in the global state, whichever dialog chose it.
        EXPECT_EQ(GLOBALI::stato().CausaleScarico, codice);
    }
}
