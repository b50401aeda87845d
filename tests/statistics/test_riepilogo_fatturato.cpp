// The invoiced totals of a period: every kind from its documents' lines, byte for byte.
#include "registers/ArchivioRegistri.h"

#include "foundation/db/Database.h"
#include "statistics/RiepilogoFatturato.h"
#include "support/Golden.h"
#include "support/PianoQuery.h"

#include <gtest/gtest.h>

namespace {

class Fatturato : public ::testing::Test
{
protected:
    // A row of `tabella` with the fields given by name; its rowid.
    qint64 riga(const QString &tabella, const QVariantMap &campi)
    {
        QStringList nomi, segni;
        QVariantList valori;
        for (auto it = campi.begin(); it != campi.end(); ++it) {
            nomi << db::Database::quoteIdentifier(it.key());
            segni << QStringLiteral("?");
            valori << it.value();
        }
        a.db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(db::Database::quoteIdentifier(tabella),
                                nomi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
                       valori);
        return a.db().lastInsertRowId();
    }
    // One document of each kind in the period, with the edge cases of each.
    void documenti()
    {
        riga("DocAcquisto", {{"DATADOC", "2024-11-01"},
                             {"QUANTITA", 100},
                             {"PREZZOU", 4},
                             {"IVA", 4},
                             {"QUANTITA3", 10},
                             {"PREZZOU3", 5},
                             {"IVA3", 22}});
        riga("DocAcquisto", {{"DATADOC", "2024-10-31"}, {"QUANTITA", 999}, {"PREZZOU", 9}});
        riga("DocCessioneSansa", {{"DATADOC", "2024-11-30 12:00:00"},
                                  {"Quantita", 1000},
                                  {"PrezzoU", 0.05},
                                  {"IVA", 10}});
        // Two rows at their own rates; a document whose prices include VAT; one outside.
        riga("DocAcquistoOlioTerzi", {{"ID", 1}, {"Data", "2024-11-10"}, {"IvaInclusa", 0}});
        riga("DocAcquistoOlioTerzi_Tab", {{"IDDoc", 1}, {"Qta", 10}, {"PrezzoU", 5}, {"Aliq", 4}});
        riga("DocAcquistoOlioTerzi_Tab", {{"IDDoc", 1}, {"Qta", 2}, {"PrezzoU", 50}, {"Aliq", 22}});
        riga("DocAcquistoOlioTerzi", {{"ID", 2}, {"Data", "2024-11-11"}, {"IvaInclusa", 1}});
        riga("DocAcquistoOlioTerzi_Tab",
             {{"IDDoc", 2}, {"Qta", 1}, {"PrezzoU", 122}, {"Aliq", 22}});
        riga("DocAcquistoOlioTerzi", {{"ID", 3}, {"Data", "2024-12-01"}, {"IvaInclusa", 0}});
        riga("DocAcquistoOlioTerzi_Tab", {{"IDDoc", 3}, {"Qta", 1}, {"PrezzoU", 999}, {"Aliq", 4}});
        riga("DocAcquistoOlive",
             {{"DATADOC", "2024-11-15"}, {"QUANTITA2", 200}, {"PREZZOU2", 0.5}, {"IVA2", 10}});
        // Miscellaneous documents: to the mill (lines beyond the third count), from the mill,
        // and between two others.
        riga("DocVarie", {{"DataDoc", "2024-11-05"},
                          {"CodDestinatario", "P0"},
                          {"CodMittente", "C3"},
                          {"QUANTITA0", 1},
                          {"PREZZOU0", 10},
                          {"IVA0", 22},
                          {"QUANTITA3", 1},
                          {"PREZZOU3", 20},
                          {"IVA3", 22},
                          {"QUANTITA19", 2},
                          {"PREZZOU19", 5},
                          {"IVA19", 0}});
        riga("DocVarie", {{"DataDoc", "2024-11-06"},
                          {"CodMittente", "P0"},
                          {"CodDestinatario", "C3"},
                          {"QUANTITA1", 3},
                          {"PREZZOU1", 10},
                          {"IVA1", 10}});
        riga("DocVarie", {{"DataDoc", "2024-11-06"},
                          {"CodMittente", "C4"},
                          {"CodDestinatario", "C3"},
                          {"QUANTITA0", 1},
                          {"PREZZOU0", 777}});
        // A milling line rounded half to even before its VAT; a pomace sale line unrounded,
        // with its twentieth line counted.
        riga("FattureMolitura", {{"Data", "2024-11-20"},
                                 {"Quantita1", 1},
                                 {"PrezzoU1", 0.125},
                                 {"Aliquota1", 22},
                                 {"Quantita4", 100},
                                 {"PrezzoU4", 0.1},
                                 {"Aliquota4", 4}});
        riga("FatturaScaricoSansa", {{"Data", "2024-11-20"},
                                     {"Quantita", 1},
                                     {"PrezzoU", 0.125},
                                     {"IVA", 22},
                                     {"Quantita20", 3},
                                     {"PREZZOU20", 1},
                                     {"IVA20", 10}});
        // Oil sale rows by their own date, following their document's VAT-included mark.
        riga("FattureVenditaOlio", {{"ID", 7}, {"Data", "2024-11-20"}, {"IvaInclusa", 1}});
        riga(
            "FattureVenditaOlio_Tab",
            {{"IDFattura", 7}, {"Data", "2024-11-20"}, {"Qta", 10}, {"PrezzoU", 11}, {"Aliq", 10}});
        riga(
            "FattureVenditaOlio_Tab",
            {{"IDFattura", 7}, {"Data", "2024-12-02"}, {"Qta", 99}, {"PrezzoU", 11}, {"Aliq", 10}});
        riga("FattureVenditaOlio", {{"ID", 8}, {"Data", "2024-10-20"}, {"IvaInclusa", 0}});
        riga("FattureVenditaOlio_Tab",
             {{"IDFattura", 8}, {"Data", "2024-11-21"}, {"Qta", 2}, {"PrezzoU", 8}, {"Aliq", 4}});
    }
    qint64 riga(const char *tabella, const QVariantMap &campi)
    {
        return riga(QString::fromLatin1(tabella), campi);
    }
    ArchivioRegistri a;
};

// Each kind's figures: every line counted, milling lines rounded, VAT-included prices split.
TEST_F(Fatturato, TotaliPerTipo)
{
    documenti();
    const auto t = RiepilogoFatturato::calcola(a.db(), QDate(2024, 11, 1), QDate(2024, 11, 30));
    ASSERT_EQ(t.size(), 9u);
    struct Atteso
    {
        double imponibile, iva;
    };
    const Atteso attesi[] = {
        {450, 16 + 11},                 // 100 x 4 at 4 %, 10 x 5 at 22 %
        {50, 5},                        // pomace ceded
        {250, 2 + 22 + 22},             // 50 at 4 %, 100 at 22 %, 122 VAT included at 22 %
        {100, 10},                      // olives
        {40, 6.6},                      // lines 0, 3 and 19 of the document to the mill
        {10.12, 0.12 * 22 / 100 + 0.4}, // 0,125 rounded to 0,12, and 10 at 4 %
        {3.125, 0.125 * 22 / 100 + 0.3},
        {100 + 16, 10 + 0.64}, // 110 VAT included at 10 %, 16 at 4 %
        {30, 3},
    };
    for (size_t i = 0; i < t.size(); ++i) {
        SCOPED_TRACE(RiepilogoFatturato::tipi()[i].etichetta.toStdString());
        EXPECT_NEAR(t[i].imponibile, attesi[i].imponibile, 1e-9);
        EXPECT_NEAR(t[i].iva, attesi[i].iva, 1e-9);
    }
}

// The lines that add nothing and the documents just outside the period: a credit note's
// negative lines count against the others, a line without a price or without a quantity adds
// nothing whatever its other fields hold, a rate stored as text (decimal comma too) is read as
// a number, the last moment of the last day counts and the first day from midnight, a document
// of the day after or of the other season and a deleted one do not.
TEST_F(Fatturato, RigheSenzaImportoNoteDiCreditoEConfini)
{
    // From the mill: a credit note, a document at the last moment of the period, one the day
    // after it.
    riga("DocVarie", {{"DataDoc", "2024-11-10"},
                      {"TipoDoc", "NOTA DI CREDITO"},
                      {"CodMittente", "P0"},
                      {"CodDestinatario", "C3"},
                      {"QUANTITA0", -2},
                      {"PREZZOU0", 10},
                      {"IVA0", "22"},
                      {"QUANTITA5", 7},
                      {"IVA5", 22},
                      {"PREZZOU6", 3},
                      {"IVA6", 10},
                      {"QUANTITA7", 2},
                      {"PREZZOU7", 2.5},
                      {"IVA7", "4,5"}});
    riga("DocVarie", {{"DataDoc", "2024-11-30 23:59:59"},
                      {"CodMittente", "P0"},
                      {"QUANTITA0", 1},
                      {"PREZZOU0", 100},
                      {"IVA0", 10}});
    riga("DocVarie",
         {{"DataDoc", "2024-12-01"}, {"CodMittente", "P0"}, {"QUANTITA0", 1}, {"PREZZOU0", 1000}});
    // To the mill: from the first midnight, and the moment before it.
    riga("DocVarie", {{"DataDoc", "2024-11-01 00:00:00"},
                      {"CodDestinatario", "P0"},
                      {"QUANTITA19", 4},
                      {"PREZZOU19", 2.5},
                      {"IVA19", 22}});
    riga("DocVarie", {{"DataDoc", "2024-10-31 23:59:59"},
                      {"CodDestinatario", "P0"},
                      {"QUANTITA0", 1},
                      {"PREZZOU0", 1000}});
    // Milling: a credit rounded half to even, a line without a price, one without a quantity;
    // an invoice of the next season and a deleted one.
    riga("FattureMolitura", {{"Data", "2024-11-15"},
                             {"Quantita1", 1},
                             {"PrezzoU1", -0.125},
                             {"Aliquota1", 22},
                             {"Quantita2", 3},
                             {"Aliquota2", 22},
                             {"PrezzoU3", 9},
                             {"Aliquota3", 22},
                             {"Quantita4", 10},
                             {"PrezzoU4", 0.5},
                             {"Aliquota4", 4}});
    riga("FattureMolitura",
         {{"Data", "2025-11-15"}, {"Quantita1", 1}, {"PrezzoU1", 500}, {"Aliquota1", 22}});
    const qint64 eliminata =
        riga("FattureMolitura",
             {{"Data", "2024-11-16"}, {"Quantita1", 1}, {"PrezzoU1", 700}, {"Aliquota1", 22}});
    a.db().execute(QStringLiteral("DELETE FROM FattureMolitura WHERE rowid = ?"), {eliminata});

    const auto t = RiepilogoFatturato::calcola(a.db(), QDate(2024, 11, 1), QDate(2024, 11, 30));
    ASSERT_EQ(t.size(), 9u);
    struct Atteso
    {
        size_t tipo;
        double imponibile, iva;
    };
    const Atteso attesi[] = {
        {4, 10, 2.2},                       // 4 x 2,5 at 22 %
        {5, -0.12 + 5, -0.12 * 0.22 + 0.2}, // -0,125 to -0,12 at 22 %, 10 x 0,5 at 4 %
        {8, -20 + 5 + 100, -4.4 + 0.225 + 10},
    };
    for (const Atteso &e : attesi) {
        SCOPED_TRACE(RiepilogoFatturato::tipi()[e.tipo].etichetta.toStdString());
        EXPECT_NEAR(t[e.tipo].imponibile, e.imponibile, 1e-9);
        EXPECT_NEAR(t[e.tipo].iva, e.iva, 1e-9);
    }
}

// The purchases from producers, of olives and from third parties, the pomace ceded and the
// pomace sold, each over the same documents: a credit note's negative line counts against the
// others; a line without a price adds nothing, one without a quantity or a rate adds no amount or
// no VAT; a price or a rate stored as text (a decimal comma too) reads as its number; the first
// midnight and the last moment of the last day count; the moment before, the day after, the other
// season and a deleted document do not (of the documents from third parties, the rows the deleted
// one leaves behind neither).
TEST_F(Fatturato, AcquistiESansaSuNoteDiCreditoVuotiEConfini)
{
    struct Genere
    {
        int tipo;
        const char *tabella;
        const char *data;
        // The fields of the first, second and last line.
        const char *prezzo[3];
        const char *quantita[3];
        const char *aliquota[3];
    };
    const Genere generi[] = {
        {0,
         "DocAcquisto",
         "DATADOC",
         {"PREZZOU", "PREZZOU2", "PREZZOU3"},
         {"QUANTITA", "QUANTITA2", "QUANTITA3"},
         {"IVA", "IVA2", "IVA3"}},
        {1,
         "DocCessioneSansa",
         "DATADOC",
         {"PrezzoU", "PrezzoU2", "PrezzoU3"},
         {"Quantita", "Quantita2", "Quantita3"},
         {"IVA", "IVA2", "IVA3"}},
        {2, "DocAcquistoOlioTerzi", "Data", {}, {}, {}},
        {3,
         "DocAcquistoOlive",
         "DATADOC",
         {"PREZZOU", "PREZZOU2", "PREZZOU3"},
         {"QUANTITA", "QUANTITA2", "QUANTITA3"},
         {"IVA", "IVA2", "IVA3"}},
        {6,
         "FatturaScaricoSansa",
         "Data",
         {"PrezzoU", "PrezzoU2", "PREZZOU20"},
         {"Quantita", "Quantita2", "Quantita20"},
         {"IVA", "IVA2", "IVA20"}},
    };
    struct Linea
    {
        int posto; // 0 first, 1 second, 2 last
        QVariant prezzo, quantita, aliquota;
    };
    struct Documento
    {
        const char *data;
        std::vector<Linea> linee;
        bool eliminato = false;
    };
    const QVariant nulla;
    const Documento documenti[] = {
        {"2024-11-01", {{0, 10, 2, 4}, {1, nulla, 3, 22}, {2, 7, nulla, 10}}},
        {"2024-11-10",
         {{0, 5, -1, QStringLiteral("22")}, {1, 10, 1, nulla}, {2, QStringLiteral("2,5"), 4, 10}}},
        {"2024-11-30 23:59:59", {{2, 100, 1, 10}}},
        {"2024-10-31 23:59:59", {{0, 1000, 1, 10}}},
        {"2024-12-01", {{0, 2000, 1, 10}}},
        {"2025-11-15", {{1, 4000, 1, 10}}},
        {"2024-11-15", {{0, 8000, 1, 10}, {2, 8000, 1, 10}}, true},
    };
    for (const Genere &g : generi) {
        SCOPED_TRACE(g.tabella);
        const QString tabella = QString::fromLatin1(g.tabella);
        // Only this kind's documents in the archive.
        for (const char *t :
             {"DocAcquisto", "DocCessioneSansa", "DocAcquistoOlioTerzi", "DocAcquistoOlioTerzi_Tab",
              "DocAcquistoOlive", "FatturaScaricoSansa"})
            a.db().execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        qint64 id = 0;
        for (const Documento &d : documenti) {
            ++id;
            qint64 rowid = 0;
            if (g.tipo == 2) {
                // Each line a row of its own.
                rowid = riga(tabella, {{"ID", id}, {"Data", d.data}, {"IvaInclusa", 0}});
                for (const Linea &l : d.linee)
                    riga("DocAcquistoOlioTerzi_Tab", {{"IDDoc", id},
                                                      {"PrezzoU", l.prezzo},
                                                      {"Qta", l.quantita},
                                                      {"Aliq", l.aliquota}});
            } else {
                QVariantMap campi{{QString::fromLatin1(g.data), QString::fromLatin1(d.data)}};
                for (const Linea &l : d.linee) {
                    campi[QString::fromLatin1(g.prezzo[l.posto])] = l.prezzo;
                    campi[QString::fromLatin1(g.quantita[l.posto])] = l.quantita;
                    campi[QString::fromLatin1(g.aliquota[l.posto])] = l.aliquota;
                }
                rowid = riga(tabella, campi);
            }
            if (d.eliminato)
                a.db().execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(tabella),
                               {rowid});
        }
        const auto t = RiepilogoFatturato::calcola(a.db(), QDate(2024, 11, 1), QDate(2024, 11, 30));
        ASSERT_EQ(t.size(), 9u);
        for (size_t i = 0; i < t.size(); ++i) {
            SCOPED_TRACE(RiepilogoFatturato::tipi()[i].etichetta.toStdString());
            // 2 x 10 at 4 %, -1 x 5 at 22 %, 10 without a rate, 4 x 2,5 at 10 %, 100 at 10 %.
            EXPECT_NEAR(t[i].imponibile, int(i) == g.tipo ? 20 - 5 + 10 + 10 + 100 : 0, 1e-9);
            EXPECT_NEAR(t[i].iva, int(i) == g.tipo ? 0.8 - 1.1 + 1 + 10 : 0, 1e-9);
        }
    }
}

// A season's documents of each kind kept on one row are read from the index of their date and
// lines' amounts alone, never from their wide rows.
TEST_F(Fatturato, DocumentiDagliIndici)
{
    const struct
    {
        int tipo;
        const char *indice;
    } casi[] = {
        {0, "USING COVERING INDEX IX_DocAcquisto_DataImporti"},
        {1, "USING COVERING INDEX IX_DocCessioneSansa_DataImporti"},
        {3, "USING COVERING INDEX IX_DocAcquistoOlive_DataImporti"},
        {4, "USING COVERING INDEX IX_DocVarie_DestinatarioImporti"},
        {5, "USING COVERING INDEX IX_FattureMolitura_DataImporti"},
        {6, "USING COVERING INDEX IX_FatturaScaricoSansa_DataImporti"},
        {8, "USING COVERING INDEX IX_DocVarie_MittenteImporti"},
        // The documents using lines beyond the first ones, with all their lines.
        {9, "USING COVERING INDEX IX_DocVarie_DestinatarioAltreRighe"},
        {10, "USING COVERING INDEX IX_FattureMolitura_AltreRighe"},
        {11, "USING COVERING INDEX IX_FatturaScaricoSansa_AltreRighe"},
        {12, "USING COVERING INDEX IX_DocVarie_MittenteAltreRighe"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.indice);
        const QStringList piano =
            pianoQuery(a.db(), RiepilogoFatturato::istruzioni().at(c.tipo),
                       {QStringLiteral("2024-01-01"), QStringLiteral("2025-01-01")});
        EXPECT_EQ(piano.size(), 1) << piano.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(piano.join(QLatin1Char('\n')).contains(QLatin1String(c.indice)))
            << piano.join(QLatin1Char('\n')).toStdString();
    }
}

// A document using a later line is added in its place among the others, not before nor after
// them: four amounts whose sum with the third taken first or last differs in its last bit (and so
// may move a printed cent).
TEST_F(Fatturato, RigheOltreLePrimeNellOrdineDeiDocumenti)
{
    const struct
    {
        size_t tipo;
        const char *tabella, *data, *prezzo, *quantita, *prezzoOltre, *quantitaOltre;
        QVariantMap altro;
    } casi[] = {
        {5, "FattureMolitura", "Data", "PrezzoU1", "Quantita1", "PrezzoU4", "Quantita4", {}},
        {6, "FatturaScaricoSansa", "Data", "PrezzoU", "Quantita", "PrezzoU20", "Quantita20", {}},
        {4,
         "DocVarie",
         "DataDoc",
         "PREZZOU0",
         "QUANTITA0",
         "PREZZOU5",
         "QUANTITA5",
         {{"CodDestinatario", "P0"}}},
        {8,
         "DocVarie",
         "DataDoc",
         "PREZZOU0",
         "QUANTITA0",
         "PREZZOU19",
         "QUANTITA19",
         {{"CodMittente", "P0"}}},
    };
    const double importi[] = {50.42, 51.77, 65.14, 58.79};
    volatile double atteso = 0;
    for (const double i : importi)
        atteso = atteso + i;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tabella);
        a.db().execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(c.tabella)));
        for (int d = 0; d < 4; ++d) {
            QVariantMap campi = c.altro;
            campi[QString::fromLatin1(c.data)] = QStringLiteral("2024-11-0%1").arg(d + 1);
            // The third document's amount on a later line only.
            campi[QString::fromLatin1(d == 2 ? c.prezzoOltre : c.prezzo)] = importi[d];
            campi[QString::fromLatin1(d == 2 ? c.quantitaOltre : c.quantita)] = 1;
            riga(QString::fromLatin1(c.tabella), campi);
        }
        const auto t = RiepilogoFatturato::calcola(a.db(), QDate(2024, 11, 1), QDate(2024, 11, 30));
        EXPECT_EQ(t.at(c.tipo).imponibile, double(atteso));
    }
}

// A season's oil bought from third parties: the documents of the period and each one's rows
// are read from their indexes alone, never from the wide records.
TEST_F(Fatturato, AcquistoOlioTerziDagliIndici)
{
    const QStringList piano =
        pianoQuery(a.db(), RiepilogoFatturato::istruzioni().at(2),
                   {QStringLiteral("2024-01-01"), QStringLiteral("2025-01-01")});
    const QString testo = piano.join(QLatin1Char('\n'));
    EXPECT_EQ(piano.size(), 2) << testo.toStdString();
    EXPECT_TRUE(testo.contains(
        QStringLiteral("SEARCH d USING COVERING INDEX IX_DocAcquistoOlioTerzi_DataIvaInclusa")))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(
        QStringLiteral("SEARCH r USING COVERING INDEX IX_DocAcquistoOlioTerzi_Tab_DocImporti")))
        << testo.toStdString();
}

// An oil sale row follows its document's mark whatever the mark holds: a document with an empty
// or a zero mark and a row whose document is missing count as prices without VAT; a mark read
// as a number other than 0 splits the document's rows.
TEST_F(Fatturato, VenditaOlioSecondoIlSegnoDelDocumento)
{
    riga("FattureVenditaOlio", {{"ID", 2}, {"Data", "2024-11-02"}, {"IvaInclusa", 0}});
    riga("FattureVenditaOlio", {{"ID", 3}, {"Data", "2024-11-02"}, {"IvaInclusa", -1}});
    riga("FattureVenditaOlio", {{"ID", 4}, {"Data", "2024-11-02"}, {"IvaInclusa", 2.5}});
    riga("FattureVenditaOlio", {{"ID", 5}, {"Data", "2024-11-02"}, {"IvaInclusa", ""}});
    const struct
    {
        qint64 documento;
        double prezzo;
    } righe[] = {{2, 20}, {3, 110}, {4, 220}, {5, 30}, {9, 40}};
    for (const auto &r : righe)
        riga("FattureVenditaOlio_Tab", {{"IDFattura", r.documento},
                                        {"Data", "2024-11-02"},
                                        {"Qta", 1},
                                        {"PrezzoU", r.prezzo},
                                        {"Aliq", 10}});
    const auto t = RiepilogoFatturato::calcola(a.db(), QDate(2024, 11, 1), QDate(2024, 11, 30));
    // 20, 30 and 40 at 10 %; 110 and 220 with VAT included at 10 %.
    EXPECT_NEAR(t.at(7).imponibile, 90 + 100 + 200, 1e-9);
    EXPECT_NEAR(t.at(7).iva, 9 + 10 + 20, 1e-9);
}

// A season's oil sale rows are read from the index of their date and amounts alone, and only
// the documents whose prices include VAT are looked up, from their own index: never the rows'
// nor the documents' wide records.
TEST_F(Fatturato, VenditaOlioDagliIndici)
{
    const QString sql = RiepilogoFatturato::istruzioni().at(7);
    const QStringList piano =
        pianoQuery(a.db(), sql, {QStringLiteral("2024-01-01"), QStringLiteral("2025-01-01")});
    const QString testo = piano.join(QLatin1Char('\n'));
    EXPECT_TRUE(testo.contains(
        QStringLiteral("SEARCH r USING COVERING INDEX IX_FattureVenditaOlio_Tab_DataImporti")))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral(
        "SCAN FattureVenditaOlio USING COVERING INDEX IX_FattureVenditaOlio_IvaInclusa")))
        << testo.toStdString();
}

// The print of the season's documents and of an empty period.
TEST_F(Fatturato, Golden)
{
    documenti();
    struct Caso
    {
        const char *dal;
        const char *al;
        const char *golden;
    };
    const Caso casi[] = {
        {"01/11/2024", "30/11/2024", "riepilogo_fatturato.txt"},
        {"01/01/2025", "31/01/2025", "riepilogo_fatturato_vuoto.txt"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.golden);
        ASSERT_TRUE(RiepilogoFatturato::stampa(a.db(), QString::fromLatin1(c.dal),
                                               QString::fromLatin1(c.al),
                                               RiepilogoFatturato::impostazioni(false)));
        confrontaGolden(QStringLiteral("statistics/golden/") + QString::fromLatin1(c.golden),
                        a.fileStampa());
    }
}

// The balance compares the two VAT totals at the cent: credit, debit, and even also when the
// unrounded sums differ below the cent.
TEST_F(Fatturato, SaldoIVA)
{
    struct Caso
    {
        double acquisti, vendite;
        const char *atteso;
    };
    const Caso casi[] = {
        {100, 80, "IVA : 20,00 (a Credito)"},
        {80, 100, "IVA : 20,00 (a Debito)"},
        {10.004, 10.001, "IVA : 0,00  (Pareggio)"},
        {0.1 + 0.2, 0.3, "IVA : 0,00  (Pareggio)"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.atteso);
        std::vector<RiepilogoFatturato::Totali> t(9);
        t[0].iva = c.acquisti;
        t[5].iva = c.vendite;
        const QStringList r = RiepilogoFatturato::righe(t);
        ASSERT_EQ(r.size(), 32);
        // "| " on column 2, the balance on column 43, the bar on column 102.
        QString atteso =
            QStringLiteral(" | ") + QString(39, QLatin1Char(' ')) + QString::fromLatin1(c.atteso);
        atteso += QString(101 - atteso.size(), QLatin1Char(' ')) + QLatin1Char('|');
        EXPECT_EQ(r.at(30), atteso);
    }
}

} // namespace
