// A series told apart by a yes/no field: the waste-water documents of the first-collection tank
// and of the storage tank (`ScaricoStoccaggio`).
#include "ArchivioNumerazione.h"

#include "foundation/numbering/Progressivi.h"

#include <gtest/gtest.h>

using Progressivi::Famiglia;

namespace {

// Works on its own copy of the family's table description and narrows `tipi` to one value, so the
// series built from it holds one tank's documents: "1" for storage, "0" otherwise.
Progressivi::TabellaSerie vasca(bool stoccaggio)
{
    Progressivi::TabellaSerie t =
        Progressivi::tabellaFamiglia(Famiglia::DDT, QStringLiteral("DdtScaricoAcqueReflue"));
    t.tipi = {stoccaggio ? QStringLiteral("1") : QStringLiteral("0")};
    return t;
}

// Inserts the row directly, with no numbering check. `stoccaggio` is a QVariant so that a test can
// also store a Yes written as -1.
void documento(ArchivioNumerazione &a, qint64 numero, const QDate &data, const QVariant &stoccaggio)
{
    a.db().execute(QStringLiteral("INSERT INTO DDTScaricoAcqueReflue (NDDT, Data, "
                                  "ScaricoStoccaggio) VALUES (?, ?, ?)"),
                   {numero, data.toString(Qt::ISODate), stoccaggio});
}

const QDate Nov(2016, 11, 20);

TEST(SerieSiNo, OgniValoreUnaSerie)
{
    ArchivioNumerazione a;
    a.parametri(QStringLiteral("2016/2017"), false, false);
    // The No rows end at 6 and the Yes rows at 11, so the proposals are 7 and 12: one past the
    // highest, with the gap at 5 left alone.
    documento(a, 4, Nov, 0);
    documento(a, 6, Nov, 0);
    documento(a, 9, Nov, 1);
    documento(a, 11, Nov, -1); // any value other than 0 is Yes
    EXPECT_EQ(Progressivi::proponi(a.db(), Famiglia::DDT, vasca(false)), 7);
    EXPECT_EQ(Progressivi::proponi(a.db(), Famiglia::DDT, vasca(true)), 12);
    EXPECT_NE(Progressivi::serieTabella(vasca(false)).chiave,
              Progressivi::serieTabella(vasca(true)).chiave);
    // The family counts both tanks.
    EXPECT_EQ(Progressivi::ProgressivoDDT(a.db()), 12);
    // With the last flag on, the tanks share one sequence, so the first-collection tank also goes
    // past the other's 11.
    a.parametri(QStringLiteral("2016/2017"), false, true);
    EXPECT_EQ(Progressivi::proponi(a.db(), Famiglia::DDT, vasca(false)), 12);
}

TEST(SerieSiNo, StessoNumeroNelleDueVasche)
{
    ArchivioNumerazione a;
    a.parametri(QStringLiteral("2016/2017"), false, false);
    for (bool stoccaggio : {false, true}) {
        SCOPED_TRACE(stoccaggio);
        // `memorizza` hands the number to the callback, which writes the row; the third field,
        // false, marks the 1 as typed rather than proposed.
        const auto esito = Progressivi::memorizza(
            a.db(), Progressivi::serieDocumento(a.db(), Famiglia::DDT, vasca(stoccaggio)),
            {Nov, 1, false, false}, [&](qint32 n) { documento(a, n, Nov, stoccaggio ? 1 : 0); });
        EXPECT_TRUE(esito.memorizzato());
    }
    // One sequence with unified numbering: the storage tank's 1 is taken.
    a.parametri(QStringLiteral("2016/2017"), false, true);
    const auto esito = Progressivi::memorizza(
        a.db(), Progressivi::serieDocumento(a.db(), Famiglia::DDT, vasca(true)),
        {Nov, 1, false, false}, [&](qint32 n) { documento(a, n, Nov, 1); });
    EXPECT_EQ(esito.stato, Progressivi::Esito::Stato::NumeroOccupato);
}

TEST(SerieSiNo, NumeriChiusiRestanoAllaLoroVasca)
{
    ArchivioNumerazione a;
    a.parametri(QStringLiteral("2015/2016"), false, false);
    documento(a, 4, QDate(2016, 2, 1), 0);
    documento(a, 7, QDate(2016, 2, 1), 1);
    // One closed number for each tank: 4 and 7.
    EXPECT_EQ(Progressivi::chiudiNumeriCampagna(a.db()), 2);
    // With the rows gone, the 5 and 8 below can come only from the closed numbers.
    a.db().execute(QStringLiteral("DELETE FROM DDTScaricoAcqueReflue"));
    a.parametri(QStringLiteral("2016/2017"), false, false);
    EXPECT_EQ(Progressivi::proponi(a.db(), Famiglia::DDT, vasca(false)), 5);
    EXPECT_EQ(Progressivi::proponi(a.db(), Famiglia::DDT, vasca(true)), 8);
    // The family continues from the higher of the two, 7.
    EXPECT_EQ(Progressivi::ProgressivoDDT(a.db()), 8);
}

} // namespace
