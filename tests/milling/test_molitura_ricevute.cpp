// The milling window's delivery voucher (golden file) and what the custody receipt of a
// milling states.
#include "foundation/Win1252.h"
#include "milling/Molitura.h"
#include "printing/layouts/ProspettoLavorazione.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

namespace {

// Each row becomes its Windows-1252 bytes followed by CR LF, the last row included, so the bytes
// handed to the golden comparison end with a line break.
QByteArray byte(const QStringList &righe)
{
    QByteArray b;
    for (const QString &r : righe)
        b += Win1252::codifica(r) + "\r\n";
    return b;
}

// Both voucher tests lay out this same voucher, so a value changed here also changes the golden
// file and the figures asserted by column.
Stampa::ProspettoLavorazione prospetto()
{
    Stampa::ProspettoLavorazione p;
    p.numero = QStringLiteral("0");
    p.data = QStringLiteral("15/11/2024");
    p.produttore = {QStringLiteral("ROSSI MARIO"), QStringLiteral("01/01/1960"),
                    QStringLiteral("SPOLETO"),     QStringLiteral("06049"),
                    QStringLiteral("PG"),          QStringLiteral("RSSMRA60A01I921X"),
                    QStringLiteral("01234567890")};
    p.provProduzione = QStringLiteral("PG");
    p.olio = QStringLiteral("500");
    p.molenda = QStringLiteral("40");
    p.olive = QStringLiteral("3250");
    return p;
}

TEST(ProspettoLavorazione, ComeIlFileAtteso)
{
    confrontaGolden(QStringLiteral("milling/golden/prospetto_lavorazione.txt"),
                    byte(Stampa::LayoutProspettoLavorazione(prospetto())));
}

TEST(ProspettoLavorazione, RigheDiMolendaEOliveAColonna52)
{
    const QStringList r = Stampa::LayoutProspettoLavorazione(prospetto());
    // Rows are read by index up to 23 below; a wrong count has to end the test here, before an
    // index runs past the list.
    ASSERT_EQ(r.size(), 39);
    EXPECT_EQ(r[5].indexOf(QStringLiteral("CONSEGNA N. 0")), 14);
    EXPECT_EQ(r[13].indexOf(QStringLiteral("PROV.PRODUZ: PG")), 9);
    EXPECT_EQ(r[13].indexOf(QStringLiteral(" RACCOLTA : MEC _ / MAN _ ")), 39);
    // Compared whole from offset 7: 12 characters of label and 32 blanks put the second bar at
    // offset 51, which is column 52 counted from one.
    EXPECT_EQ(r[22].mid(7), QStringLiteral("| MOLENDA   ") + QString(32, QLatin1Char(' ')) +
                                QStringLiteral("|      40") + QString(7, QLatin1Char(' ')) +
                                QStringLiteral("|"));
    EXPECT_TRUE(r[23].contains(QStringLiteral("| OLIVE MOL.")));
    EXPECT_TRUE(r[23].contains(QStringLiteral("|      3250")));
}

TEST(RicevutaMolitura, QuantitaDepositoDestinazioneESuoNumero)
{
    Molitura::Dati d;
    d.olio = QStringLiteral("1500,4");
    d.molenda = QStringLiteral("120");
    // The oil 1500,4 counts as 1500 whole kilograms; less the molenda of 120, 1380 go on deposit.
    EXPECT_EQ(Molitura::OlioKg(d), 1500);
    EXPECT_EQ(Molitura::CDeposito(d), 1380);
    EXPECT_EQ(Molitura::CProprio(d), 120);
    d.destinazione = Molitura::Destinazione::Proprio;
    // With the destination Proprio nothing is split: the molenda is no longer set apart and all
    // 1500 kilograms are the mill's.
    EXPECT_EQ(Molitura::CDeposito(d), 0);
    EXPECT_EQ(Molitura::CProprio(d), 1500);
}

} // namespace
