// The documents of the synthetic season that do not cover lots: oil sold from the tanks and
// bought from third parties into them, pomace to the pomace plants, waste water, sundry
// documents and olive sales.
#include "GeneratoreStagione.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

// Works in cents: a percentage of an amount in euros is already a number of cents, rounded before
// the division. For 212.55 at 10 the product 2125.5 becomes 2126, which gives 21.26.
// StagioneDocumenti.cpp has its own copy in an unnamed namespace, and the two must round alike for
// the season's documents to agree.
double iva(double imponibile, double aliquota)
{
    return std::round(imponibile * aliquota) / 100.0;
}

} // namespace

// Writes the sales invoices and receipts, then the transport documents, each as one main row with
// a row for every tank drawn from. The two loops are independent: a deferred invoice is marked as
// such but names no transport document.
void GeneratoreStagione::venditeOlio(int fatture, int ddt)
{
    const int clienti = m_opzioni.clienti();
    const int posture = m_opzioni.posture();
    // Invoices and, one in seven, receipts for oil sold from one to three tanks; half of the
    // receipts are takings. One invoice in five is deferred (it invoices oil that left on
    // transport documents): its rows are not immediate.
    for (int f = 0; f < fatture; ++f) {
        // Dates, customers, tanks and quantities are drawn here, before the document is added, and
        // captured by value. An extra draw at any point shifts the ones after it, so the same seed
        // would then make another season.
        const QDate data = giornoQualsiasi(10);
        // The kinds follow the counter and not a draw, so their proportions hold at every scale.
        // Documents 6, 13, 20 and 27 are receipts, and of these 13 and 27 are takings.
        const bool ricevuta = f % 7 == 6;
        const bool corrispettivo = f % 14 == 13;
        // Receipts are excluded because they are never deferred: document 34 meets both rules and
        // stays a receipt. In 35 documents there are thus 5 receipts and 6 deferred invoices.
        const bool differita = !ricevuta && f % 5 == 4;
        const int cliente = intero(1, clienti);
        const int righe = intero(1, 3);
        std::vector<std::pair<int, double>> prelievi;
        // Quantities are multiples of 25 kg, from 50 to 1,500. Each tank is drawn on its own, so
        // one may come up twice in a document and then has two rows.
        for (int r = 0; r < righe; ++r)
            prelievi.emplace_back(intero(1, posture), double(intero(2, 60) * 25));
        const double prezzo = arrotonda(caso(7.5, 10.5));
        aggiungi(
            ricevuta ? Famiglia::Ricevuta : Famiglia::Fattura, data,
            [this, data, ricevuta, corrispettivo, differita, cliente, prelievi,
             prezzo](int numero) {
                // The id is taken before the rows because they point to it through `IDFattura`.
                // The number would not do as a link: invoices and receipts share this table but
                // are numbered in separate families, so the same number can appear twice.
                const int id = prossimoId("FattureVenditaOlio");
                double olio = 0;
                for (const auto &[postura, kg] : prelievi) {
                    olio += kg;
                    // Each row has an id of its own, while `Lotto` is built from the main row's id
                    // and so is the same on all rows of a document. The letters keep the sources
                    // apart: "LV" for these sales, "LD" for the transport documents, "LA" for the
                    // purchases from third parties.
                    tabella("FattureVenditaOlio_Tab")(
                        {{"ID", prossimoId("FattureVenditaOlio_Tab")},
                         {"IDFattura", id},
                         {"NFattura", numero},
                         {"Data", data},
                         {"IDPostura", postura},
                         {"Qta", kg},
                         {"PrezzoU", prezzo},
                         {"Aliq", 4.0},
                         {"Lotto", QStringLiteral("LV%1").arg(id)},
                         {"TipoOlive", 0},
                         {"TipoOlio", 0},
                         {"Desc_TipoOlio", QStringLiteral("OLIO EXTRAVERGINE DI OLIVA")},
                         {"Immediata", differita ? QStringLiteral("NO") : QStringLiteral("SI")}});
                }
                // The total is known only once the rows have been gone through, so the main row is
                // written last. Tanks giving 50 and 400 kg at 8.00 make 3,600.00, with 144.00 of
                // tax and a total of 3,744.00.
                const double imponibile = arrotonda(olio * prezzo);
                // Takings are tested before receipts when the type is chosen, because every one of
                // them is a receipt too and would otherwise be written as "Ricevuta".
                tabella("FattureVenditaOlio")(
                    {{"ID", id},
                     {"NFattura", numero},
                     {"Data", data},
                     {"Ora", oraFissa(numero)},
                     {"TipoDoc", corrispettivo ? QStringLiteral("Corrispettivo")
                                 : ricevuta    ? QStringLiteral("Ricevuta")
                                               : QStringLiteral("Fattura")},
                     {"IDClienteEsterno", QString::number(cliente)},
                     {"TotOlio", olio},
                     {"CausaleScarico", QStringLiteral("VENDITA")},
                     {"Causale", QStringLiteral("VENDITA")},
                     {"Aliq", 4.0},
                     {"TotImponibile", imponibile},
                     {"TotIVA", iva(imponibile, 4)},
                     {"TotDoc", imponibile + iva(imponibile, 4)},
                     {"IvaInclusa", false},
                     {"Flag_Export", false}});
            });
    }
    // Transport documents for oil leaving one or two tanks, by reason in a cycle of twenty:
    // eight sales, two each of transfers to another plant, to another subject, self-consumption
    // and the mill's packaging, one each of a transfer to the sale points, a return of packaged
    // oil, packaging for a third party and bulk oil sent out to be packaged.
    struct Ragione
    {
        // The code goes into `CausaleScarico` and the text below into `Causale`. Both point to
        // string literals, which last as long as the program, so the callback can keep a plain
        // copy of the struct.
        const char *causale;
        const char *descrizione;
    };
    // The reasons are interleaved, not grouped, so that even a few documents show several of them:
    // the first eight already include sales, both kinds of transfer, self-consumption and
    // packaging.
    static const Ragione Ragioni[] = {
        {"CE", "VENDITA"},
        {"S4", "TRASFERIMENTO AD ALTRO STABILIMENTO"},
        {"CE", "VENDITA"},
        {"S5", "TRASFERIMENTO AD ALTRO SOGGETTO"},
        {"CE", "VENDITA"},
        {"A", "AUTOCONSUMO"},
        {"CE", "VENDITA"},
        {"L", "CONFEZIONAMENTO"},
        {"S9", "TRASFERIMENTO AI PUNTI VENDITA"},
        {"CE", "VENDITA"},
        {"T9", "RESTITUZIONE OLIO CONFEZIONATO"},
        {"S4", "TRASFERIMENTO AD ALTRO STABILIMENTO"},
        {"CE", "VENDITA"},
        {"TL", "CONFEZIONAMENTO PER CONTO TERZI"},
        {"S5", "TRASFERIMENTO AD ALTRO SOGGETTO"},
        {"CE", "VENDITA"},
        {"A", "AUTOCONSUMO"},
        {"T7T8", "OLIO SFUSO DA CONFEZIONARE PRESSO TERZI"},
        {"L", "CONFEZIONAMENTO"},
        {"CE", "VENDITA"},
    };
    // The two loops share no state but the random sequence and the family counters behind
    // `aggiungi`. Changing how many draws an invoice makes therefore also changes the transport
    // documents that follow.
    for (int t = 0; t < ddt; ++t) {
        const QDate data = giornoQualsiasi(10);
        const int cliente = intero(1, clienti);
        std::vector<std::pair<int, double>> prelievi;
        // The number of tanks is drawn once, in the initialiser, and counted down; in the
        // condition it would be drawn anew at each turn. Quantities run from 100 to 5,000 kg.
        for (int r = intero(1, 2); r > 0; --r)
            prelievi.emplace_back(intero(1, posture), double(intero(4, 200) * 25));
        // The divisor has to equal the length of the table: a reason added without raising it
        // would never be used, and a larger divisor would read past the end. Document 37 takes
        // entry 17, "T7T8".
        const Ragione ragione = Ragioni[t % 20];
        aggiungi(Famiglia::DDT, data, [this, data, cliente, prelievi, ragione](int numero) {
            const int id = prossimoId("DDT Vendita Olio");
            double olio = 0;
            for (const auto &[postura, kg] : prelievi) {
                olio += kg;
                tabella("DDTVenditaOlioPosture")({{"ID", prossimoId("DDTVenditaOlioPosture")},
                                                  {"IDDDT", id},
                                                  {"IDPostura", postura},
                                                  {"Quantita", kg},
                                                  {"Lotto", QStringLiteral("LD%1").arg(id)}});
            }
            // The reason changes the code and its text and nothing else in the row. Whether the
            // document has been invoiced is drawn inside the callback, so that draw falls in the
            // order in which the callbacks run, not in the order of this loop.
            tabella("DDT Vendita Olio")({{"ID", id},
                                         {"NDDT", numero},
                                         {"Data", data},
                                         {"Ora", oraFissa(numero)},
                                         {"IDClienteEsterno", QString::number(cliente)},
                                         {"Quantita", olio},
                                         {"Descrizione", QStringLiteral("OLIO EXTRAVERGINE")},
                                         {"TipoOlio", 0},
                                         {"TipoOlive", 0},
                                         {"CausaleScarico", QString::fromLatin1(ragione.causale)},
                                         {"Causale", QString::fromLatin1(ragione.descrizione)},
                                         {"AMezzo", QStringLiteral("MITTENTE")},
                                         {"AspettoBeni", QStringLiteral("CISTERNA")},
                                         {"NFusti", QStringLiteral("1")},
                                         {"IDPosturaDest", 0},
                                         {"Restituzione", false},
                                         {"Fatturato", probabile(0.5)},
                                         {"Lotto", QStringLiteral("LD%1").arg(id)}});
        });
    }
}

// Brings oil from outside into the tanks. It is built like venditeOlio, with tank rows that point
// to a main row holding the totals, but the quantities are loads and each document is numbered
// among the self-invoices.
void GeneratoreStagione::acquistiTerzi(int quanti)
{
    // Oil bought from suppliers into one or two tanks, by self-invoice, by reason in a cycle of
    // ten: five "C0" (one of them oil received for processing on account), two "C3", one "T5"
    // and two "C5", oil from another plant (one on account). The supplier's code names a
    // supplier and an outside customer alike.
    struct Ragione
    {
        const char *causale;
        // True for oil that comes in to be worked on someone else's behalf. It is kept apart from
        // the code because the same code occurs both ways: "C0" and "C5" each have one such entry
        // in the cycle.
        bool contoLavorazione;
    };
    // The entry is chosen by `a % 10`, so the table must keep ten of them. Documents 5 and 8 of
    // each cycle are the two on account.
    static const Ragione Ragioni[] = {{"C0", false}, {"C3", false}, {"C0", false}, {"C5", false},
                                      {"T5", false}, {"C0", true},  {"C3", false}, {"C0", false},
                                      {"C5", true},  {"C0", false}};
    const int clienti = m_opzioni.clienti();
    // The smaller of the two counts is the highest code that exists both among the suppliers and
    // among the customers.
    const int fornitori = std::min(clienti, m_opzioni.fornitori());
    const int posture = m_opzioni.posture();
    for (int a = 0; a < quanti; ++a) {
        const QDate data = giornoQualsiasi(5);
        // Draws over all the customers and folds the result into the codes both tables have. With
        // 300 customers and 50 suppliers, 173 becomes 172 % 50 + 1 = 23, while 50 stays 50 and 51
        // becomes 1. Taking one off before the remainder and adding it back keeps 0 from coming
        // out. There must be at least one supplier and one customer, or the remainder would divide
        // by zero.
        const int cliente = (intero(1, clienti) - 1) % fornitori + 1;
        const Ragione ragione = Ragioni[a % 10];
        std::vector<std::pair<int, double>> carichi;
        // One or two loads of 250 to 10,000 kg, in steps of 25, larger than the sales so that bulk
        // deliveries are represented.
        for (int r = intero(1, 2); r > 0; --r)
            carichi.emplace_back(intero(1, posture), double(intero(10, 400) * 25));
        const double prezzo = arrotonda(caso(6.0, 8.5));
        aggiungi(Famiglia::Autofattura, data,
                 [this, data, cliente, carichi, prezzo, ragione](int numero) {
                     // Taken first for the same reason as in the sales: the tank rows need it as
                     // `IDDoc`, and the batch text "LA" is made from it.
                     const int id = prossimoId("DocAcquistoOlioTerzi");
                     double olio = 0;
                     for (const auto &[postura, kg] : carichi) {
                         olio += kg;
                         tabella("DocAcquistoOlioTerzi_Tab")(
                             {{"ID", prossimoId("DocAcquistoOlioTerzi_Tab")},
                              {"IDDoc", id},
                              {"IDPostura", postura},
                              {"Qta", kg},
                              {"TipoOlio", 0},
                              {"TipoOlive", 0},
                              {"Desc_TipoOlio", QStringLiteral("OLIO EXTRAVERGINE DI OLIVA")},
                              {"Lotto", QStringLiteral("LA%1").arg(id)},
                              {"PrezzoU", prezzo},
                              {"Aliq", 4.0}});
                     }
                     // For 2,500 kg at 7.20 the taxable amount is 18,000.00, the tax at 4 per cent
                     // 720.00 and the total 18,720.00. Oil on account is priced in the same way.
                     const double imponibile = arrotonda(olio * prezzo);
                     tabella("DocAcquistoOlioTerzi")(
                         {{"ID", id},
                          {"NDoc", numero},
                          {"Data", data},
                          {"Ora", oraFissa(numero)},
                          {"TipoDoc", QStringLiteral("AUTOFATTURA")},
                          {"Causale", QString::fromLatin1(ragione.causale)},
                          {"IDClienteEsterno", QString::number(cliente)},
                          {"Aliq", 4.0},
                          {"Acidita", QStringLiteral("0,4")},
                          {"IvaInclusa", false},
                          {"TotImponibile", imponibile},
                          {"TotIVA", iva(imponibile, 4)},
                          {"TotDoc", imponibile + iva(imponibile, 4)},
                          {"ContoLavorazione", ragione.contoLavorazione},
                          {"Flag_Export", false}});
                 });
    }
}

// Writes the two kinds separately: the invoices draw their own plants and weights and do not add
// up the transport documents, all of which are written as not yet invoiced.
void GeneratoreStagione::sansa(int ddt, int fatture)
{
    // Pomace carried away, and the pomace plants' invoices. The transport documents by reason
    // in a cycle of ten: seven to a pomace plant, one each sold to an outside customer, given
    // back to a producer and put to other use (the addressee's code, from 1 to 4, names a pomace
    // plant, a customer and a producer alike). One cycle in eight waits for its weight to be
    // confirmed; one in twelve is a third party's pomace.
    struct Ragione
    {
        // The code is written to `CausaleScarico` and the text to `Causale`. The code also tells
        // how to read the addressee, whose number goes into `IdSansificio` whatever the reason.
        const char *causale;
        const char *descrizione;
    };
    // The sale, the return and the other use stand at the even places 2, 4 and 6, which matters
    // for the two flags below.
    static const Ragione Ragioni[] = {{"CS", "CESSIONE SANSA"},     {"CS", "CESSIONE SANSA"},
                                      {"CE", "VENDITA SANSA"},      {"CS", "CESSIONE SANSA"},
                                      {"RP", "RESTITUZIONE SANSA"}, {"CS", "CESSIONE SANSA"},
                                      {"AU", "ALTRO UTILIZZO"},     {"CS", "CESSIONE SANSA"},
                                      {"CS", "CESSIONE SANSA"},     {"CS", "CESSIONE SANSA"}};
    for (int t = 0; t < ddt; ++t) {
        const QDate data = giornoQualsiasi(3);
        const int sansificio = intero(1, 4);
        // Between 4,000 and 30,000 kg, in whole hundreds.
        const double kg = double(intero(40, 300) * 100);
        const Ragione ragione = Ragioni[t % 10];
        // By whole cycles, so that every reason has each kind.
        const bool accertata = t / 10 % 8 != 7;
        // Documents 50 to 59 are a third party's, then 170 to 179. The two flags never meet: a
        // waiting cycle leaves 3 when divided by 4, a third party's leaves 1. A season with fewer
        // than 80 of these documents has none waiting.
        const bool terzi = t / 10 % 12 == 5;
        aggiungi(Famiglia::DDT, data,
                 [this, data, sansificio, kg, ragione, accertata, terzi](int numero) {
                     // A weight still to be confirmed is written as null and not as 0, which would
                     // read as a confirmed weight of nothing. When confirmed, it equals the weight
                     // at departure.
                     tabella("DDTScaricoSansa")(
                         {{"NDDT", numero},
                          {"Data", data},
                          {"Ora", oraFissa(numero)},
                          {"IdSansificio", sansificio},
                          {"CausaleScarico", QString::fromLatin1(ragione.causale)},
                          {"Causale", QString::fromLatin1(ragione.descrizione)},
                          {"Descrizione", QStringLiteral("SANSA VERGINE")},
                          {"UM", QStringLiteral("KG")},
                          {"Quantita", kg},
                          {"QuantitaAccertata", accertata ? QVariant(kg) : QVariant()},
                          {"PrezzoUnitario", 0.01},
                          {"Fatturato", false},
                          {"AMezzo", QStringLiteral("DESTINATARIO")},
                          {"CTerzi", terzi},
                          {"Flag1", false}});
                 });
    }
    for (int f = 0; f < fatture; ++f) {
        const QDate data = giornoQualsiasi(20);
        const int sansificio = intero(1, 4);
        // From 20,000 to 150,000 kg, several lorry loads in one invoice. At 0.01 a kilo 85,000 kg
        // make 850.00, with 85.00 of tax at 10 per cent and a total of 935.00.
        const double kg = double(intero(200, 1500) * 100);
        aggiungi(Famiglia::Fattura, data, [this, data, sansificio, kg](int numero) {
            const double imponibile = arrotonda(kg * 0.01);
            tabella("FatturaScaricoSansa")({{"NFattura", numero},
                                            {"Data", data},
                                            {"IdSansificio", sansificio},
                                            {"CausaleScarico", QStringLiteral("CS")},
                                            {"Descrizione", QStringLiteral("SANSA VERGINE")},
                                            {"Quantita", kg},
                                            {"PrezzoU", 0.01},
                                            {"IVA", QStringLiteral("10")},
                                            {"TotImponibile", imponibile},
                                            {"TotIVA", iva(imponibile, 10)},
                                            {"TotDoc", imponibile + iva(imponibile, 10)},
                                            {"Flag_Export", false}});
        });
    }
}

// Each document describes water spread on the land on the day it leaves: the applied quantity
// repeats the one carried, from 20 to 300 hectolitres, and the spreading date repeats the
// document's. The two storage flags stay false to match.
void GeneratoreStagione::acqueReflue(int quanti)
{
    for (int t = 0; t < quanti; ++t) {
        const QDate data = giornoQualsiasi(3);
        const double hl = double(intero(20, 300));
        aggiungi(Famiglia::DDT, data, [this, data, hl](int numero) {
            tabella("DDTScaricoAcqueReflue")({{"ID", prossimoId("DDTScaricoAcqueReflue")},
                                              {"NDDT", numero},
                                              {"Data", data},
                                              {"Quantita", hl},
                                              {"UM", QStringLiteral("HL")},
                                              {"DescrizioneMerci", QStringLiteral("ACQUE DI "
                                                                                  "VEGETAZIONE")},
                                              {"ScaricoStoccaggio", false},
                                              {"InvioVascaStoccaggio", false},
                                              {"IDTerreno", 0},
                                              {"QuantitaApplicata", hl},
                                              {"DataSpandimento", data},
                                              {"Causale", QStringLiteral("SPANDIMENTO")}});
        });
    }
}

// documentiPosture calls this twice in a small season, first for the regular share and then for
// the documents still missing. The cycle of kinds starts again from "FATTURA" at each call, and a
// count of zero adds nothing.
void GeneratoreStagione::docVarie(int quanti)
{
    // Sundry documents of the three kinds, each numbered in its kind's family.
    static const char *const Tipi[] = {"FATTURA", "AUTOFATTURA", "DDT"};
    // Runs parallel to `Tipi`: the same index gives the text and the family, so a kind must be
    // added to both at the same place and the divisor below raised. Both arrays are static, so the
    // callback can use them after this method has returned.
    static const Famiglia Famiglie[] = {Famiglia::Fattura, Famiglia::Autofattura, Famiglia::DDT};
    const int produttori = m_opzioni.produttori();
    for (int v = 0; v < quanti; ++v) {
        const int tipo = v % 3;
        const QDate data = giornoQualsiasi();
        const int produttore = intero(1, produttori);
        // The first line is filled in every document, the second from two lines up, the third with
        // three. With two, the fields ending in 2 get nulls, so an unused line is empty and not a
        // line of zeros.
        const int righe = intero(1, 3);
        aggiungi(Famiglie[tipo], data, [this, tipo, data, produttore, righe](int numero) {
            tabella("DocVarie")(
                {{"NDOC", numero},
                 {"DataDoc", data},
                 {"TipoDOC", QString::fromUtf8(Tipi[tipo])},
                 {"CodMittente", QStringLiteral("P0")},
                 {"CodDestinatario", QStringLiteral("P%1").arg(produttore)},
                 {"QUANTITA0", 10.0},
                 {"DESCRIZIONE0", QStringLiteral("LATTE DA 5 LITRI")},
                 {"PREZZOU0", 3.5},
                 {"IVA0", QStringLiteral("22")},
                 {"QUANTITA1", righe > 1 ? QVariant(2.0) : QVariant()},
                 {"DESCRIZIONE1", righe > 1 ? QVariant(QStringLiteral("BOTTIGLIE")) : QVariant()},
                 {"PREZZOU1", righe > 1 ? QVariant(1.2) : QVariant()},
                 {"IVA1", righe > 1 ? QVariant(QStringLiteral("22")) : QVariant()},
                 {"QUANTITA2", righe > 2 ? QVariant(1.0) : QVariant()},
                 {"DESCRIZIONE2", righe > 2 ? QVariant(QStringLiteral("TRASPORTO")) : QVariant()},
                 {"PREZZOU2", righe > 2 ? QVariant(15.0) : QVariant()},
                 {"IVA2", righe > 2 ? QVariant(QStringLiteral("22")) : QVariant()},
                 {"Note", QString()}});
        });
    }
}

// Closes the season with whatever number documentiPosture has left over. That number can be zero
// or negative when the other methods have already reached the total, and then the loop adds
// nothing.
void GeneratoreStagione::venditeOlive(int quanti)
{
    // Olives sold by a mill; pomace sold by a pomace plant.
    const QString merce =
        m_opzioni.sansificio ? QStringLiteral("SANSA VERGINE") : QStringLiteral("OLIVE DA OLIO");
    const int clienti = m_opzioni.clienti();
    for (int v = 0; v < quanti; ++v) {
        const QDate data = giornoQualsiasi();
        const int cliente = intero(1, clienti);
        const int kg = intero(10, 200) * 100;
        aggiungi(Famiglia::Fattura, data, [this, data, cliente, kg, merce](int numero) {
            // For 1,500 kg at 0.90 the taxable amount is 1,350.00, the tax at 4 per cent 54.00 and
            // the total 1,404.00.
            const double imponibile = arrotonda(kg * 0.9);
            tabella("DocVenditaOlive")({{"Id", prossimoId("DocVenditaOlive")},
                                        {"TipoDoc", QStringLiteral("FATTURA")},
                                        {"Numero", numero},
                                        {"Data", data},
                                        {"Ora", oraFissa(numero)},
                                        {"ClienteId", cliente},
                                        {"Quantita", kg},
                                        {"Descrizione", merce},
                                        {"PrezzoUnitario", 0.9},
                                        {"Aliquota", QStringLiteral("4")},
                                        {"TotaleImponibile", imponibile},
                                        {"TotaleIVA", iva(imponibile, 4)},
                                        {"TotaleDocumento", imponibile + iva(imponibile, 4)}});
        });
    }
}

} // namespace bench
