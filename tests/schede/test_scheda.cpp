#include "foundation/schede/Scheda.h"

#include <QDate>
#include <QTime>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(Scheda, TipiEDimensioniDallaDichiarazione)
{
    const Scheda s = Scheda::nuova(QStringLiteral("vettori"));
    EXPECT_EQ(s.tabella(), QStringLiteral("Vettori"));
    EXPECT_EQ(s.campoChiave(), QStringLiteral("Codice"));
    EXPECT_TRUE(s.isNuova());
    EXPECT_FALSE(s.modificata());
    EXPECT_EQ(s.tipo(QStringLiteral("codice")), db::FieldType::Long);
    EXPECT_EQ(s.dimensione(QStringLiteral("RagioneS")), 50);
    EXPECT_EQ(s.dimensione(QStringLiteral("ISTAT")), 10);
    EXPECT_EQ(s.dimensione(QStringLiteral("Codice")), 0);
    // A text field declared without a size takes 255 characters.
    EXPECT_EQ(Scheda::nuova(QStringLiteral("Produttori")).dimensione(QStringLiteral("Cognome")),
              255);
    // Names with blanks are kept as the declaration spells them.
    EXPECT_TRUE(
        Scheda::nuova(QStringLiteral("Clienti Esterni")).contiene(QStringLiteral("Codice")));

    EXPECT_THROW(Scheda::nuova(QStringLiteral("NonEsiste")), std::invalid_argument);
    EXPECT_THROW(Scheda::nuova(QStringLiteral("Vettori"), QStringLiteral("Manca")),
                 std::invalid_argument);
}

TEST(Scheda, ModificataSoloPerUnValoreDiverso)
{
    Scheda s = Scheda::nuova(QStringLiteral("Produttori"));
    s.carica({QStringLiteral("Codice"), QStringLiteral("Cognome"), QStringLiteral("Sconto"),
              QStringLiteral("DataNascita"), QStringLiteral("Occasionale"),
              QStringLiteral("NonDichiarato")},
             {qlonglong(7), QStringLiteral("ROSSI"), 2.5, QStringLiteral("1960-03-05"),
              qlonglong(1), QStringLiteral("x")});
    s.setNuova(false);
    EXPECT_FALSE(s.modificata());
    EXPECT_EQ(s.chiaveLetta(), QVariant(qlonglong(7)));

    // What the widgets give back for the same values is no change.
    s.imposta(QStringLiteral("codice"), QStringLiteral("7"));
    s.imposta(QStringLiteral("Cognome"), QStringLiteral("ROSSI"));
    s.imposta(QStringLiteral("Sconto"), QStringLiteral("2,5"));
    s.imposta(QStringLiteral("Occasionale"), true);
    s.imposta(QStringLiteral("Alias"), QString());
    if (s.contiene(QStringLiteral("DataNascita"))) {
        s.imposta(QStringLiteral("DataNascita"), QStringLiteral("05/03/1960"));
        EXPECT_EQ(s.valore(QStringLiteral("DataNascita")), QVariant(QDate(1960, 3, 5)));
    }
    EXPECT_FALSE(s.modificata()) << s.campiModificati().join(u',').toStdString();

    s.imposta(QStringLiteral("Cognome"), QStringLiteral("ROSSINI"));
    s.imposta(QStringLiteral("Sconto"), QStringLiteral("abc"));
    EXPECT_TRUE(s.modificata());
    EXPECT_EQ(s.campiModificati(),
              QStringList({QStringLiteral("Cognome"), QStringLiteral("Sconto")}));
    // Text that is no number is kept as typed, for the save to refuse.
    EXPECT_EQ(s.valore(QStringLiteral("Sconto")), QVariant(QStringLiteral("abc")));
    EXPECT_THROW(s.imposta(QStringLiteral("NonEsiste"), 1), std::invalid_argument);

    s.segnaAllineata();
    EXPECT_FALSE(s.modificata());
    EXPECT_TRUE(s.campiModificati().isEmpty());
}

// A time of day typed into a date/time field is a time (stored "hh:mm:ss"), not text; a time out
// of range stays text, for the save to refuse.
TEST(Scheda, OraDelGiornoInUnCampoDataOra)
{
    Scheda s = Scheda::nuova(QStringLiteral("Movimenti"), QStringLiteral("NMovimento"));
    const QString campo = QStringLiteral("OraMolituraFreddo");
    struct Caso
    {
        const char *testo;
        QVariant atteso;
    } casi[] = {{"8:05", QTime(8, 5)},
                {"08:05:30", QTime(8, 5, 30)},
                {"23:59", QTime(23, 59)},
                {"24:00", QStringLiteral("24:00")},
                {"08:61", QStringLiteral("08:61")},
                {"12/11/2024", QDate(2024, 11, 12)}};
    for (const auto &c : casi) {
        s.imposta(campo, QString::fromUtf8(c.testo));
        EXPECT_EQ(s.valore(campo), c.atteso) << c.testo;
    }
    s.imposta(campo, QTime(6, 30));
    EXPECT_EQ(s.valore(campo), QVariant(QTime(6, 30)));
}

} // namespace
