/*
 * Feeds figures and document numbers straight to the purchase checks and compares the text or
 * value they give back. The limit checks answer with an empty string when the figures pass and
 * with the message for the first wrong figure otherwise, so one table of calls covers the three
 * kinds of purchase. The number parser answers with an optional. The last test needs stored
 * documents, so it fills an archive and scripts the user's yes or no.
 */
#include "ArchivioAcquisti.h"
#include "support/MessaggiScriptati.h"

#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioTerzi.h"
#include "trade/AcquistoOlive.h"
#include "trade/ControlliAcquisto.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The figures every purchase checks, typed into each of the three: each refuses in its own
// words, in the same order (quantity, price, rate), and lets the same bounds through.
TEST(ControlliAcquistoTest, EachPurchaseChecksQuantityPriceAndRateInItsOwnWords)
{
    // The oil purchase holds its figures as typed text, so the numbers are written out with a
    // decimal comma. QString::number keeps six significant digits: 10000.5 just fits and becomes
    // "10000,5", while a longer figure would be rounded before the check sees it.
    const auto olio = [](double prezzo, double iva) {
        AcquistoOlio::Acquisto x;
        x.prezzo = QString::number(prezzo).replace(QLatin1Char('.'), QLatin1Char(','));
        x.iva = QString::number(iva).replace(QLatin1Char('.'), QLatin1Char(','));
        return AcquistoOlio::controllaLimiti(x);
    };
    const auto olive = [](double kg, double prezzo, double iva) {
        return AcquistoOlive::controllaValori(AcquistoOlive::Autofattura, kg, prezzo, iva);
    };
    // The %1 takes the label of the price field, which differs between the three purchases.
    const QString prezzoOltre =
        QStringLiteral("Un prezzo non può superare 10.000 € al kg: correggere il campo \"%1\".");
    const QString aliquota =
        QStringLiteral("L'aliquota IVA va da 0 a 100: correggere il campo \"Aliquota IVA\".");
    struct Caso
    {
        const char *nome;
        // Held as a call and run in the loop, so that a failure is reported under the case's name.
        std::function<QString()> prova;
        QString atteso;
    };
    // Both ends of the ranges pass: 1.000.000 kg, a price of 10.000 and rates of 0 and 100. Rows
    // with two wrong figures fix the order: 1.000.001 kg at a price of -1 gives the quantity
    // message, and a price of 10.001 with a rate of 101 gives the price message.
    const Caso casi[] = {
        // Olives bought: every figure.
        {"olive: all within the bounds", [&] { return olive(1e6, 1e4, 100); }, {}},
        {"olive: no kilograms", [&] { return olive(0, 0.65, 4); },
         QStringLiteral("Quantita Olive acquistate non valida: deve essere maggiore di 0.")},
        {"olive: above the kilograms' cap, price wrong too", [&] { return olive(1e6 + 1, -1, 4); },
         QStringLiteral("Un acquisto non può superare 1.000.000 kg di olive: correggere il "
                        "campo \"Quantità\".")},
        {"olive: negative price", [&] { return olive(10, -0.01, 4); },
         QStringLiteral("Prezzo Unitario Olive non valido: non può essere negativo.")},
        {"olive: price of 0", [&] { return olive(10, 0, 4); }, {}},
        {"olive: price above the cap, rate wrong too", [&] { return olive(10, 1e4 + 1, 101); },
         prezzoOltre.arg(QStringLiteral("Prezzo al Kg"))},
        {"olive: rate above 100", [&] { return olive(10, 1, 100.5); }, aliquota},
        {"olive: a receipt carries no price",
         [&] { return AcquistoOlive::controllaValori(AcquistoOlive::Ricevuta, 10, -1, -1); },
         {}},
        // Oil from a producer: the lot bounds the quantity; price and rate.
        {"olio: within the bounds", [&] { return olio(1e4, 0); }, {}},
        {"olio: price above the cap", [&] { return olio(10000.5, 4); },
         prezzoOltre.arg(QStringLiteral("Prezzo x Kg"))},
        {"olio: negative rate", [&] { return olio(6.5, -4); }, aliquota},
        // Oil from a third party: a row's quantity and price (the rate is the document's).
        {"terzi: within the bounds",
         [] { return AcquistoOlioTerzi::controllaLimiti(1e6, 1e4); },
         {}},
        {"terzi: quantity checked before price",
         [] { return AcquistoOlioTerzi::controllaLimiti(2e6, -1); },
         QStringLiteral("Una riga non può superare 1.000.000 kg di olio: correggere il campo "
                        "\"Quantità\".")},
        {"terzi: negative price", [] { return AcquistoOlioTerzi::controllaLimiti(10, -1); },
         AcquistoOlioTerzi::MessaggioPrezzo},
        {"terzi: no quantity", [] { return AcquistoOlioTerzi::controllaLimiti(0, 5); },
         AcquistoOlioTerzi::MessaggioQuantita},
        {"terzi: price above the cap", [] { return AcquistoOlioTerzi::controllaLimiti(10, 2e4); },
         prezzoOltre.arg(QStringLiteral("Prezzo U."))},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.prova(), c.atteso);
    }
}

TEST(ControlliAcquistoTest, DocumentNumberIsDigitsOnlyWithinTheSeries)
{
    struct Caso
    {
        const char *testo;
        std::optional<qint32> numero;
    };
    // Outer spaces and a few leading zeros are dropped, so " 0012 " gives 12. The top value is the
    // largest qint32. The last row would be worth 1 but has eleven digits, so length counts as
    // well as value.
    const Caso casi[] = {{"12", 12},
                         {" 0012 ", 12},
                         {"0", std::nullopt},
                         {"+12", std::nullopt},
                         {"-3", std::nullopt},
                         {"12A", std::nullopt},
                         {"12.5", std::nullopt},
                         {"1 2", std::nullopt},
                         {"", std::nullopt},
                         {"2147483647", 2147483647},
                         {"2147483648", std::nullopt},
                         {"00000000001", std::nullopt}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(ControlliAcquisto::numeroDocumento(QString::fromUtf8(c.testo)), c.numero);
    }
}

// A supplier's number already stored for him asks only within the numbering year of the new
// document; another supplier's, or one of the year before, lets the store go on unasked.
TEST(ControlliAcquistoTest, SupplierNumberAlreadyUsedAsksOnlyInItsNumberingYear)
{
    ArchivioAcquisti a;
    MessaggiScriptati m;
    const QDate inizio = Progressivi::inizioNumerazione(a.db());
    const int anno = Progressivi::annoNumerazione(inizio, inizio);
    // Both numbers belong to supplier 5: 15 falls ten days into the numbering year, 16 ten days
    // before it starts.
    a.db().execute(QStringLiteral("INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC, "
                                  "IDPRODUTTORE) VALUES ('FATTURA', 15, ?, 5), "
                                  "('FATTURA', 16, ?, 5)"),
                   {inizio.addDays(10), inizio.addDays(-10)});
    const QString sql = QStringLiteral("SELECT DATADOC FROM DocAcquistoOlive WHERE TipoDoc = "
                                       "'FATTURA' AND NDoc = ? AND IDPRODUTTORE = ?");
    // The new document is dated twenty days into the numbering year, the same year as number 15.
    // The number goes in twice, once as a query parameter and once for the question's text.
    const auto conferma = [&](qint32 numero, qint64 fornitore) {
        return ControlliAcquisto::confermaNumeroLibero(a.db(), sql, {numero, fornitore}, numero,
                                                       inizio.addDays(20),
                                                       QStringLiteral("fornitore"), m);
    };
    EXPECT_TRUE(conferma(16, 5)); // the year before
    EXPECT_TRUE(conferma(15, 6)); // another supplier
    EXPECT_TRUE(conferma(17, 5)); // a free number
    // Checked before any reply is scripted: the three calls above must have returned true without
    // a question.
    EXPECT_TRUE(m.testi_mostrati().isEmpty());

    // The reply is set before the call that asks. A No makes the check return false, which stops
    // the store.
    m.rispondiNo();
    EXPECT_FALSE(conferma(15, 5));
    EXPECT_TRUE(m.contiene(QStringLiteral("Esiste già il documento N. 15 di questo fornitore "
                                          "nell'anno %1: continuare?")
                               .arg(anno)));
    // The same number with a Yes goes through, so a duplicate is a question and not a refusal.
    m.rispondiSi();
    EXPECT_TRUE(conferma(15, 5));
    EXPECT_TRUE(m.contiene(QStringLiteral("Esiste già il documento N. 15")));
}

} // namespace
