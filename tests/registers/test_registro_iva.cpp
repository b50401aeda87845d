// The VAT registers: their layout byte for byte (rates of a document, a wrapped name, page
// marks, the page close in each of its cases, an empty period), dates refused, and the shared
// work tables neither read nor written.
#include "ArchivioRegistri.h"

#include "foundation/db/Database.h"
#include "registers/RegistroIVA.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using RegistroIVA::Registro;

namespace {

class RegistroIVATest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        a.produttore(6, QStringLiteral("AZIENDA AGRICOLA COLLI DEL TRASIMENO"),
                     QStringLiteral("SOCIETA' SEMPLICE"));
        a.db().execute(
            QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (7, 'VERDI')"));
    }

    // A milling invoice; each rate row is (rate, quantity, price), a Null rate left out.
    void fattura(QVariant numero, const char *data, QVariant produttore,
                 QList<std::array<QVariant, 3>> righe)
    {
        QVariantList v{numero, QString::fromLatin1(data), produttore};
        righe.resize(4, {QVariant(), QVariant(), QVariant()});
        for (const auto &r : righe)
            v << r[0] << r[1] << r[2];
        a.db().execute(QStringLiteral("INSERT INTO FattureMolitura (NFattura, Data, ProduttoreID,"
                                      " Aliquota1, Quantita1, PrezzoU1, Aliquota2, Quantita2,"
                                      " PrezzoU2, Aliquota3, Quantita3, PrezzoU3, Aliquota4,"
                                      " Quantita4, PrezzoU4) VALUES"
                                      " (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       v);
    }

    void acquisto(int numero, const char *data, int produttore, double aliquota, double quantita,
                  double prezzo)
    {
        a.db().execute(QStringLiteral("INSERT INTO DocAcquisto (TIPODOC, NDOC, DATADOC,"
                                      " IDPRODUTTORE, IVA, QUANTITA, PREZZOU)"
                                      " VALUES ('AUTOFATTURA', ?, ?, ?, ?, ?, ?)"),
                       {numero, QString::fromLatin1(data), produttore, aliquota, quantita, prezzo});
    }

    QByteArray registro(Registro r, const char *dal, const char *al,
                        RegistroIVA::Pagine pagine = RegistroIVA::Pagine::Segnate)
    {
        return byteRighe(RegistroIVA::righe(a.db(), r, QString::fromLatin1(dal),
                                            QString::fromLatin1(al),
                                            RegistroIVA::ragioneSociale(a.db()), pagine));
    }

    // Invoices over the first days of November: rates summed and ordered, a name that wraps, a
    // producer without a name, one missing, a document without rates or number, a time of day.
    void fattureDiNovembre()
    {
        fattura(101, "2024-11-02", 5,
                {{4, 100.004, 0.5}, {22, 10.005, 2.345}, {10, 3, 1.5}, {22, 1, 100}});
        fattura(100, "2024-11-02", 6, {{22, 250, 0.4}, {10.5, QVariant(), 3}});
        fattura(102, "2024-11-01", 7, {{22, 1, 1}});
        fattura(103, "2024-11-03 17:45:00", 99, {{4, 2, 2}});
        fattura(104, "2024-11-03", 5, {{QVariant(), 5, 5}, {QString(), 4, 4}});
        fattura(QVariant(), "2024-11-04", QVariant(), {{22, 1000, 0.25}});
        fattura(105, "2024-11-05", 5, {{22, 9, 9}}); // the day after the period
        fattura(90, "2024-10-31 23:59:00", 5, {{22, 9, 9}});
    }

    ArchivioRegistri a;
};

TEST_F(RegistroIVATest, RegistriComeGolden)
{
    fattureDiNovembre();
    // Purchases: 117 one-line documents put the first closing rule on a page's 139th line, 115
    // on its 137th (no diagonal); the summary holds one rate.
    auto acquisti = [this](int quanti) {
        a.db().execute(QStringLiteral("DELETE FROM DocAcquisto"));
        for (int i = 1; i <= quanti; ++i)
            acquisto(i, i % 2 ? "2024-12-01" : "2024-12-02", 5, 22, i, 1.1);
    };
    struct Caso
    {
        const char *golden;
        Registro registro;
        const char *dal;
        const char *al;
        int acquisti;
        RegistroIVA::Pagine pagine = RegistroIVA::Pagine::Segnate;
    };
    const Caso casi[] = {
        {"iva_vendite.txt", Registro::Vendite, "01/11/2024", "04/11/2024", 0},
        {"iva_acquisti_vuoto.txt", Registro::Acquisti, "01/11/2024", "30/11/2024", 3},
        {"iva_vendite_date_invertite.txt", Registro::Vendite, "04/11/2024", "01/11/2024", 0},
        {"iva_acquisti_diagonale_pagina_intera.txt", Registro::Acquisti, "01/12/2024", "02/12/2024",
         117},
        {"iva_acquisti_senza_diagonale.txt", Registro::Acquisti, "01/12/2024", "02/12/2024", 115},
        // On the printer: a form feed ends the first page, the second is headed with its number
        // and struck through.
        {"iva_acquisti_fogli.txt", Registro::Acquisti, "01/12/2024", "02/12/2024", 140,
         RegistroIVA::Pagine::Fogli},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.golden);
        acquisti(c.acquisti);
        confrontaGolden(QStringLiteral("registers/golden/") + QString::fromLatin1(c.golden),
                        registro(c.registro, c.dal, c.al, c.pagine));
    }
}

// The page marks and the diagonal: "$" after every 139 lines, never after the last page's
// 138th, the diagonal one column further on each line.
TEST_F(RegistroIVATest, PagineEDiagonale)
{
    struct Caso
    {
        int documenti;
        int righeDiagonale;
        int segni;
        int righeUltimaPagina;
    };
    // 21 + documents + 1 is the line of the first closing rule on the first page.
    const Caso casi[] = {
        {0, 116, 0, 138}, {115, 0, 0, 138}, {116, 0, 1, 0}, {117, 137, 1, 138}, {400, 0, 0, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.documenti);
        a.db().execute(QStringLiteral("DELETE FROM DocAcquisto"));
        for (int i = 1; i <= c.documenti; ++i)
            acquisto(i, "2024-12-01", 5, 22, 1, 1);
        const QStringList r =
            RegistroIVA::righe(a.db(), Registro::Acquisti, QStringLiteral("01/12/2024"),
                               QStringLiteral("01/12/2024"), QString());
        QList<int> segni;
        for (int i = 0; i < r.size(); ++i)
            if (r[i] == QLatin1String("$"))
                segni << i;
        for (int k = 0; k < segni.size(); ++k)
            EXPECT_EQ(segni[k], 139 * (k + 1) + k) << "mark " << k;
        const int fine = r.size() - (r.last() == QLatin1String("$") ? 1 : 0);
        const int ultimaPagina = fine - (segni.isEmpty() ? 0 : segni.last() + 1);
        int diagonale = 0;
        for (const QString &riga : r) {
            if (riga.trimmed() != QLatin1String("****"))
                continue;
            EXPECT_EQ(riga.indexOf(QLatin1String("****")), std::min(3 + diagonale, 146));
            ++diagonale;
        }
        if (c.documenti == 400) {
            // 1 + 400 + 21 lines: the diagonal fills the third page up to its 138th line.
            EXPECT_EQ(segni.size(), 3);
            EXPECT_EQ(ultimaPagina, 138);
            continue;
        }
        EXPECT_EQ(diagonale, c.righeDiagonale);
        EXPECT_EQ(segni.size(), c.segni);
        if (c.righeUltimaPagina) {
            EXPECT_EQ(ultimaPagina, c.righeUltimaPagina);
        }
    }
}

// Both dates must be real dates: otherwise a warning and no print at all.
TEST_F(RegistroIVATest, DateNonValideRifiutate)
{
    fattureDiNovembre();
    const std::pair<const char *, const char *> casi[] = {
        {"", "30/11/2024"},         {"01/11/2024", "  /  /    "}, {"31/11/2024", "30/11/2024"},
        {"01/11/20", "30/11/2024"}, {"01/11/2024", "3O/11/2024"},
    };
    for (const auto &[dal, al] : casi) {
        SCOPED_TRACE(std::string(dal) + " - " + al);
        Stampa::ImpostazioniStampa imp =
            RegistroIVA::impostazioni(Stampa::ImpostazioniStampa(), QString(), false);
        EXPECT_FALSE(RegistroIVA::stampa(a.db(), Registro::Vendite, QString::fromLatin1(dal),
                                         QString::fromLatin1(al), imp));
        ASSERT_EQ(a.messaggi.messaggi.size(), 1u);
        EXPECT_EQ(a.messaggi.messaggi[0].testo, QStringLiteral("Data non valida"));
        EXPECT_EQ(a.messaggi.messaggi[0].titolo, QStringLiteral("Torchivar"));
        a.messaggi.pulisci();
        EXPECT_TRUE(a.stampanti.lavori.isEmpty());
        EXPECT_TRUE(a.fileStampa().isEmpty());
    }
}

// Rows another workstation holds in the old shared work tables, written from its own
// connection, neither enter this register nor are touched by it; the printed register goes to
// the text printer in portrait, a page on a sheet.
TEST_F(RegistroIVATest, TabelleDiLavoroCondiviseIgnorate)
{
    fattureDiNovembre();
    const QByteArray atteso =
        registro(Registro::Vendite, "01/11/2024", "04/11/2024", RegistroIVA::Pagine::Fogli);
    auto altra = db::Database::open(a.db().path());
    altra->execute(QStringLiteral("INSERT INTO RipAliquote (IVA, Imponibile, Imposta)"
                                  " VALUES (22, 1000, 220), (4, 50, 2)"));
    altra->execute(QStringLiteral("INSERT INTO RipAliquoteTot (IVA, Imponibile, Imposta)"
                                  " VALUES (22, 1000, 220)"));

    Stampa::ImpostazioniStampa base;
    base.OrientamentoStampa = QStringLiteral("O");
    const Stampa::ImpostazioniStampa imp =
        RegistroIVA::impostazioni(base, QStringLiteral("UFFICIO"), false);
    EXPECT_EQ(imp.OrientamentoStampa, QStringLiteral("V"));
    ASSERT_TRUE(RegistroIVA::stampa(a.db(), Registro::Vendite, QStringLiteral("01/11/2024"),
                                    QStringLiteral("04/11/2024"), imp));
    EXPECT_EQ(a.fileStampa(), atteso);
    ASSERT_EQ(a.stampanti.lavori.size(), 1);
    EXPECT_EQ(a.stampanti.impostazioni.back().orientamento, 1);
    EXPECT_TRUE(a.stampanti.impostazioni.back().paginaPerFoglio);
    EXPECT_EQ(altra->scalar(QStringLiteral("SELECT COUNT(*) FROM RipAliquote")).toInt(), 2);
    EXPECT_EQ(altra->scalar(QStringLiteral("SELECT COUNT(*) FROM RipAliquoteTot")).toInt(), 1);
}

} // namespace
