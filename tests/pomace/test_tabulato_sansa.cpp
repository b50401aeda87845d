// The listing of the pomace sold to plants: the plant chooser, the selection and the listing's
// text against a golden file.
#include "ArchivioSansa.h"
#include "support/Golden.h"

#include "foundation/db/Database.h"
#include "pomace/TabulatoSansa.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own archive, with documents chosen so that a wrong type, day, plant or order
// shows up in the numbers the tests expect.
class TabulatoSansaProva : public ::testing::Test
{
protected:
    TabulatoSansaProva()
    {
        a.sansificio(4, QStringLiteral("OLEARIA SUD"));
        a.sansificio(7, QStringLiteral("BIO SANSE"));
        // The percent sign is part of the name, and the leading digit puts this plant first in
        // name order, ahead of BIO SANSE.
        a.sansificio(9, QStringLiteral("100% SANSA"));
        a.cliente(4, QStringLiteral("AZIENDA CAMPI"));
        // Number 2 goes in before number 1 of the same day, so the expected 1, 2 shows that the
        // order comes from the query and not from insertion.
        a.documento(QStringLiteral("CS"), 2, QDate(2024, 11, 12), 120.5, 118.25, 7, 4);
        a.documento(QStringLiteral("CS"), 1, QDate(2024, 11, 12), 100, 100, 6, 7);
        a.documento(QStringLiteral("CS"), 3, QDate(2024, 11, 30), 80, 79, 8, 4);
        // This document and the RP below fall inside the dates and belong to plant 4, so their
        // type alone keeps them out. CS 5 has the right type but is one day past the range.
        a.documento(QStringLiteral("CE"), 4, QDate(2024, 11, 13), 55, 55, 9, 4);
        a.documento(QStringLiteral("RP"), 1, QDate(2024, 11, 13), 30, 30, 9999, 4);
        a.documento(QStringLiteral("CS"), 5, QDate(2024, 12, 1), 60, 60, 9, 4);
    }
    // Runs the listing's query with its bound values and keeps the first column in row order, so a
    // comparison checks both which documents come and how they are sorted.
    std::vector<qint64> numeri(const QString &codice, const QDate &dal = QDate(2024, 11, 12),
                               const QDate &al = QDate(2024, 11, 30))
    {
        const auto q = TabulatoSansa::interrogazione(codice, dal, al);
        std::vector<qint64> n;
        db::Statement st = a.db().query(q.sql, q.valori);
        while (st.next())
            n.push_back(st.value(0).toLongLong());
        return n;
    }
    ArchivioSansa a;
};

// Empty chooses every plant; a code its plant; the start of a name the first match in name
// order; "*" the first plant; "%" only a name holding it; no match keeps the typed text.
TEST_F(TabulatoSansaProva, SceltaDelSansificio)
{
    struct Caso
    {
        QString testo;
        std::optional<QString> codice, nome;
    };
    // Empty text gives the code "*", which the query takes as every plant, while a typed "*" gives
    // plant 9. The text with a quote must be matched as plain text, and 12 is no plant's code.
    const Caso casi[] = {
        {QString(), QStringLiteral("*"), QStringLiteral("Tutti i sansifici")},
        {QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("BIO SANSE")},
        {QStringLiteral("ole"), QStringLiteral("4"), QStringLiteral("OLEARIA SUD")},
        {QStringLiteral("*"), QStringLiteral("9"), QStringLiteral("100% SANSA")},
        {QStringLiteral("100%"), QStringLiteral("9"), QStringLiteral("100% SANSA")},
        {QStringLiteral("%"), {}, {}},
        {QStringLiteral("' OR 1=1 --"), {}, {}},
        {QStringLiteral("12"), {}, {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        const auto s = TabulatoSansa::scegli(a.db(), c.testo);
        // Stops the test on a mismatch, so inside the if below the expected code and name are
        // there to dereference.
        ASSERT_EQ(s.has_value(), c.codice.has_value());
        if (s) {
            EXPECT_EQ(s->codice, *c.codice);
            EXPECT_EQ(s->nome, *c.nome);
        }
    }
}

// CS documents only, both bounds included, by date then number; "*" every plant, a code its
// plant, any other text none.
TEST_F(TabulatoSansaProva, Selezione)
{
    // Documents 1 and 2 are of 12 November and 3 of the 30th, the two bounds. Plant 4 then drops
    // 1, which is of plant 7.
    EXPECT_EQ(numeri(QStringLiteral("*")), (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(numeri(QStringLiteral("4")), (std::vector<qint64>{2, 3}));
    // The start of a name is good for scegli but not here: the query wants a code.
    EXPECT_TRUE(numeri(QStringLiteral("BIO")).empty());
    EXPECT_TRUE(numeri(QStringLiteral("*"), QDate(2024, 11, 30), QDate(2024, 11, 1)).empty());
    // 31 February has the right form but is no real day. The final date is bad too, so the message
    // also shows that the initial one is checked first.
    EXPECT_EQ(TabulatoSansa::controllaDate(QStringLiteral("31/02/2024"), QStringLiteral("x")),
              QStringLiteral("Data iniziale non valida"));
    EXPECT_EQ(TabulatoSansa::controllaDate(QStringLiteral("01/11/2024"), QStringLiteral("x")),
              QStringLiteral("Data finale non valida"));
}

TEST_F(TabulatoSansaProva, TabulatoComeGolden)
{
    a.db().execute(QStringLiteral("UPDATE InfoFrantoio SET RagioneSociale = 'FRANTOIO SOLE', "
                                  "Indirizzo = 'VIA MARE 2', Sede = 'BITONTO', PIVA = "
                                  "'01122334455'"));
    const auto q = TabulatoSansa::interrogazione(QStringLiteral("*"), QDate(2024, 11, 12),
                                                 QDate(2024, 11, 30));
    LayoutTabulato l = TabulatoSansa::layout();
    EXPECT_EQ(l.Posizione,
              (QStringList{QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("14"),
                           QStringLiteral("26"), QStringLiteral("73"), QStringLiteral("78"),
                           QStringLiteral("89"), QStringLiteral("101"), QStringLiteral("113")}));
    const auto e = Tabulato::Componi(a.db(), q.sql, l,
                                     TabulatoSansa::titolo(TabulatoSansa::tuttiISansifici(),
                                                           QStringLiteral("12/11/2024"),
                                                           QStringLiteral("30/11/2024")),
                                     true, true, 60, Tabulato::RigaFrantoio(a.db()), q.valori);
    ASSERT_EQ(e.stato, Tabulato::EsitoTabulato::Stato::Composto);
    // The lines are joined by CR LF with none after the last, one byte per character.
    confrontaGolden(QStringLiteral("pomace/golden/tabulato_ddt_sansa.txt"),
                    e.righe.join(QStringLiteral("\r\n")).toLatin1());
}

} // namespace
