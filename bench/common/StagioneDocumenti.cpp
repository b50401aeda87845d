// The documents of the synthetic season: those that cover lots (milling invoices and receipts,
// oil withdrawals and purchases, self-invoices for pomace and fee oil, olive purchases) and
// those that move oil in and out of the tanks or leave the mill by other ways.
#include "GeneratoreStagione.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

// Share of the season's documents for each kind, in per cent.
constexpr int QuotaRitiri = 26;
// With the default 100,000 documents, 16 per cent asks for 16,000 invoices. For the kinds that
// cover lots a share is a request: when too few lots fit, fewer documents come out and
// documentiPosture makes up the difference.
constexpr int QuotaFattureMolitura = 16;
constexpr int QuotaRicevuteFiscali = 8;
// These self-invoices and the producers' receipts below draw on the same lots in cessioniSansa, so
// together they ask for 9 per cent of the documents from one pool.
constexpr int QuotaAutofattureSansa = 6;
constexpr int QuotaRicevuteProduttori = 3;
constexpr int QuotaAcquistiOlio = 4;
constexpr int QuotaRicevuteAcquistoOlio = 3;
constexpr int QuotaAcquistiOlive = 1;
constexpr int QuotaRicevuteAcquistoOlive = 1;
constexpr int QuotaFattureVenditaOlio = 8;
constexpr int QuotaDDTVenditaOlio = 6;
constexpr int QuotaAcquistiTerzi = 2;
constexpr int QuotaDDTSansa = 6;
constexpr int QuotaFattureSansa = 2;
constexpr int QuotaAcqueReflue = 3;
constexpr int QuotaDocVarie = 4;
constexpr int QuotaVenditeOlive = 1;
// Raising one share means lowering another, or the build stops here. With a sum over 100 the
// top-up in documentiPosture would find too many documents already made and cut the olive sales
// short.
static_assert(QuotaRitiri + QuotaFattureMolitura + QuotaRicevuteFiscali + QuotaAutofattureSansa +
                      QuotaRicevuteProduttori + QuotaAcquistiOlio + QuotaRicevuteAcquistoOlio +
                      QuotaAcquistiOlive + QuotaRicevuteAcquistoOlive + QuotaFattureVenditaOlio +
                      QuotaDDTVenditaOlio + QuotaAcquistiTerzi + QuotaDDTSansa + QuotaFattureSansa +
                      QuotaAcqueReflue + QuotaDocVarie + QuotaVenditeOlive ==
                  100,
              "the document shares make the whole");

// The rate is a whole percentage, so the product is already in cents: it is rounded there and then
// brought back to euros. For 123.45 at 22 the product 2715.9 becomes 2716, which gives 27.16.
double iva(double imponibile, double aliquota)
{
    return std::round(imponibile * aliquota) / 100.0;
}

} // namespace

// Hands the lots out to the documents that cover them. The steps share the lots' flags, so their
// order decides who gets a lot: acquistiOlio and ritiri both look for lots not yet `prelevato`,
// fattureMolitura and ricevuteFiscali for lots not yet `coperto`. Swapping two of them would leave
// the later one only what the other did not take.
void GeneratoreStagione::documentiLotti()
{
    const int d = m_opzioni.documenti();
    // The division drops the remainder: with 150 documents, 3 per cent gives 4 and not 4.5. Below
    // 100 documents a share of 1 per cent gives none.
    auto quota = [d](int percento) {
        return d * percento / 100;
    };
    // The olive purchases take the mill's own lots; the oil purchases and withdrawals the
    // producers' custody oil, purchases first; invoices and receipts the fees paid in money;
    // self-invoices and producers' receipts the pomace left to the mill.
    acquistiOlive(quota(QuotaAcquistiOlive), quota(QuotaRicevuteAcquistoOlive));
    acquistiOlio(quota(QuotaAcquistiOlio), quota(QuotaRicevuteAcquistoOlio));
    ritiri(quota(QuotaRitiri));
    fattureMolitura(quota(QuotaFattureMolitura));
    ricevuteFiscali(quota(QuotaRicevuteFiscali));
    cessioniSansa(quota(QuotaAutofattureSansa), quota(QuotaRicevuteProduttori));
}

// Adds the documents that need no lot and brings the season to its planned number. It must run
// after documentiLotti, because the count below takes in what that method managed to place; run
// first, it would fill the lots' shares with sundry documents as well.
void GeneratoreStagione::documentiPosture()
{
    const int d = m_opzioni.documenti();
    auto quota = [d](int percento) {
        return d * percento / 100;
    };
    venditeOlio(quota(QuotaFattureVenditaOlio), quota(QuotaDDTVenditaOlio));
    acquistiTerzi(quota(QuotaAcquistiTerzi));
    sansa(quota(QuotaDDTSansa), quota(QuotaFattureSansa));
    acqueReflue(quota(QuotaAcqueReflue));
    docVarie(quota(QuotaDocVarie));
    // Whatever the lots could not hold (a small season) is made up by sundry documents, so that
    // the season always has its share of documents.
    int fatti = 0;
    // The count covers every family and is taken after the first docVarie, so that the sundry
    // documents' own share is not counted as missing.
    for (const auto &documenti : m_documenti)
        fatti += int(documenti.size());
    // The olive sales are still to come, so their share is set aside before the shortfall is
    // worked out. With 1,000 documents planned and 900 made, 10 are kept for the sales and 90 are
    // missing. What the rounding down of the shares lost is made up here too.
    const int mancano = d - fatti - quota(QuotaVenditeOlive);
    if (mancano > 0)
        docVarie(mancano);
    // `fatti` still holds the count from before the top-up, hence the subtraction of `mancano`. In
    // the example above 1000 - 900 - 90 leaves 10 sales. Had 995 been made, `mancano` would be -5,
    // no top-up would follow and 5 sales would close the season at 1,000.
    venditeOlive(d - fatti - std::max(0, mancano));
}

// Self-invoices for the olives milled as the mill's own, one for each lot taken, and then purchase
// receipts that are tied to no lot. The receipts therefore come out in the number asked for even
// when the mill has no lots of its own.
void GeneratoreStagione::acquistiOlive(int documenti, int ricevute)
{
    // Producer 0 marks the mill's own lots. The other methods that cover lots ask for a producer
    // other than 0, so these lots cannot be claimed twice.
    const std::vector<int> propri =
        lottiDove([](const Lotto &l) { return l.molito && l.produttore == 0; });
    const int fornitori = m_opzioni.fornitori();
    // One document buys one lot: the last of the group is used and the others are left as they
    // are.
    raggruppa(propri, documenti, [&](const std::vector<int> &gruppo) {
        const int i = gruppo.back();
        Lotto &l = m_lotti[size_t(i)];
        // The supplier is chosen now and kept on the lot, where the callback below reads it again
        // for the document's row.
        l.fornitoreOlive = intero(1, fornitori);
        const double prezzo = arrotonda(caso(0.6, 1.1));
        // The number comes in as an argument because a family is numbered in date order, which is
        // not known while documents are still being added. What the callback needs is captured by
        // value, so that it does not depend on the locals of this loop.
        aggiungi(Famiglia::Autofattura, dopo(l.entrata, 3), [this, i, prezzo](int numero) {
            Lotto &lotto = m_lotti[size_t(i)];
            lotto.nDocAcquistoOlive = numero;
            lotto.dataDocAcquistoOlive = dopo(lotto.entrata, 3);
            // For 1,200 kg at 0.80 the taxable amount is 960.00, the tax at 4 per cent 38.40 and
            // the total 998.40.
            const double imponibile = arrotonda(lotto.olive * prezzo);
            tabella("DocAcquistoOlive")({{"NDoc", numero},
                                         {"DataDoc", lotto.dataDocAcquistoOlive},
                                         {"TipoDoc", QStringLiteral("AUTOFATTURA")},
                                         {"IDPRODUTTORE", lotto.fornitoreOlive},
                                         {"DESCRIZIONE", QStringLiteral("OLIVE DA OLIO")},
                                         {"Quantita", lotto.olive},
                                         {"PrezzoU", prezzo},
                                         {"IVA", QStringLiteral("4")},
                                         {"TotImponibile", imponibile},
                                         {"TotIVA", iva(imponibile, 4)},
                                         {"TotDoc", imponibile + iva(imponibile, 4)},
                                         {"NMovimento", lotto.numero},
                                         {"Flag_Export", false}});
        });
    });
    // This is the distance between the two dates, not the number of days: from 1 October to 31
    // January it is 122. As `intero` includes both its bounds, a receipt can fall on the first day
    // of the season as well as on the last.
    const int giorni = int(m_inizio.daysTo(m_fine));
    for (int r = 0; r < ricevute; ++r) {
        const QDate data = m_inizio.addDays(intero(0, giorni));
        const int fornitore = intero(1, fornitori);
        const double kg = double(intero(200, 3000));
        aggiungi(Famiglia::Ricevuta, data, [this, data, fornitore, kg](int numero) {
            tabella("RicevuteAcquistoOlive")({{"NRicevuta", numero},
                                              {"Data", data},
                                              {"CodFornitore", fornitore},
                                              {"Quantita", kg},
                                              {"TipoOlive", 0},
                                              {"Descrizione", QStringLiteral("OLIVE DA OLIO")},
                                              {"Fatturata", false}});
        });
    }
}

// Takes lots out of the producers' custody by purchase, first with the documents in `DocAcquisto`,
// then with the receipts. Both go through `acquista`, which differs between them in the table, the
// family of numbers and the document type.
void GeneratoreStagione::acquistiOlio(int documenti, int ricevute)
{
    // The mill buys all the custody oil of a lot, by self-invoice or by receipt.
    auto idonei = [this] {
        // The oil beyond the fee `molenda` is what the producer still has at the mill; a lot whose
        // fee takes all its oil has nothing to sell. The filter is a function because it is run
        // again for the receipts, after the first purchases have marked their lots.
        return lottiDove([](const Lotto &l) {
            return l.molito && l.produttore != 0 && !l.prelevato && l.olio > l.molenda;
        });
    };
    auto acquista = [this](int i, bool ricevuta) {
        Lotto &l = m_lotti[size_t(i)];
        // The mark is set at once, not in the callback, because the next search for lots, here or
        // in ritiri, may come before the document gets its number. Set later, it would let the
        // same oil be both bought and withdrawn.
        l.prelevato = true;
        // A lot of 180.4 kg with a fee of 20.0 gives 160.4 kg bought. The callback writes this
        // figure to the document and to the discharge row, so that the two agree.
        l.acquistato = arrotonda(l.olio - l.molenda, 1);
        const QDate data = dopo(l.molitura, 6);
        const double prezzo = arrotonda(caso(6.5, 9.5));
        aggiungi(ricevuta ? Famiglia::Ricevuta : Famiglia::Autofattura, data,
                 [this, i, ricevuta, data, prezzo](int numero) {
                     Lotto &lotto = m_lotti[size_t(i)];
                     const char *nomeTabella = ricevuta ? "RicevuteAcquistoOlio" : "DocAcquisto";
                     // The id is taken once and used twice, in the document's own row and as
                     // `DocumentoID` in `Movimenti_Scarico`. The discharge row also carries the
                     // type, which tells in which table that id is to be looked up.
                     const int id = prossimoId(nomeTabella);
                     // The lot keeps the number in this field for both kinds of purchase; a
                     // receipt fills `nRicevutaAcquisto` as well, which is what tells the two
                     // apart.
                     lotto.nDocAcquisto = numero;
                     lotto.dataAcquisto = data;
                     if (ricevuta)
                         lotto.nRicevutaAcquisto = numero;
                     // At a price of 8.00, 160.4 kg make 1,283.20; the tax at 4 per cent is 51.33
                     // and the total 1,334.53. The receipt's row has no amounts, so the figure
                     // serves the other branch.
                     const double imponibile = arrotonda(lotto.acquistato * prezzo);
                     // The receipt is tested first, so the producer's code counts only for the
                     // other documents: code 35 gives "FATTURA", code 36 "AUTOFATTURA". Both still
                     // take their number from the self-invoice family, chosen above without regard
                     // to this text.
                     const QString tipoOlio = QStringLiteral("CATEGORIA %1").arg(lotto.categoria);
                     // A producer with a VAT number invoices the oil; the mill self-invoices
                     // the others'.
                     const QString tipoDoc = ricevuta ? QStringLiteral("RICEVUTA")
                                             : lotto.produttore % 5 == 0
                                                 ? QStringLiteral("FATTURA")
                                                 : QStringLiteral("AUTOFATTURA");
                     if (ricevuta)
                         tabella(nomeTabella)({{"NRicevuta", numero},
                                               {"Data", data},
                                               {"IDPRODUTTORE", lotto.produttore},
                                               {"ID", id},
                                               {"Ora", oraFissa(numero)},
                                               {"IDMovimento", lotto.numero},
                                               {"IDPostura", lotto.postura},
                                               {"Quantita", lotto.acquistato},
                                               {"TIPOOLIO", tipoOlio},
                                               {"ACIDITA", QStringLiteral("0,3")},
                                               {"Fatturata", false}});
                     else
                         tabella(nomeTabella)({{"NDoc", numero},
                                               {"DataDoc", data},
                                               {"IDPRODUTTORE", lotto.produttore},
                                               {"TIPODOC", tipoDoc},
                                               {"ID", id},
                                               {"IDMovimento", lotto.numero},
                                               {"IDPostura", lotto.postura},
                                               {"Ora", oraFissa(numero)},
                                               {"Quantita", lotto.acquistato},
                                               {"TIPOOLIO", tipoOlio},
                                               {"PREZZOU", prezzo},
                                               {"IVA", QStringLiteral("4")},
                                               {"TotImponibile", imponibile},
                                               {"TotIVA", iva(imponibile, 4)},
                                               {"TotDoc", imponibile + iva(imponibile, 4)},
                                               {"Flag_Export", false},
                                               {"IMMEDIATA", false}});
                     // Every purchase discharges its lot with one row here, whichever table holds
                     // the document. ritiri writes the same table with type "DDT", and the shared
                     // `prelevato` mark keeps a lot from being discharged by both.
                     tabella("Movimenti_Scarico")({{"NMovimento", lotto.numero},
                                                   {"DataScarico", data},
                                                   {"Ora", oraFissa(numero)},
                                                   {"Olio", lotto.acquistato},
                                                   {"Olive", lotto.olive},
                                                   {"NDDT", numero},
                                                   {"DocumentoID", id},
                                                   {"QualitaOliveID", lotto.qualita},
                                                   {"RITIROIMMEDIATO", false},
                                                   {"TipoDocumento", tipoDoc}});
                 });
    };
    // Only the last lot of each group is bought. The others stay unmarked, so the receipts on the
    // next line and the withdrawals after them can still take them.
    raggruppa(idonei(), documenti, [&](const std::vector<int> &g) { acquista(g.back(), false); });
    raggruppa(idonei(), ricevute, [&](const std::vector<int> &g) { acquista(g.back(), true); });
}

// Gives back what the purchases left in custody. It uses the same filter as acquistiOlio and so
// has to come after it for the purchases to have first choice.
void GeneratoreStagione::ritiri(int quanti)
{
    // A transport document takes back all the custody oil of one or two lots of a producer.
    const std::vector<int> idonei = lottiDove([](const Lotto &l) {
        return l.molito && l.produttore != 0 && !l.prelevato && l.olio > l.molenda;
    });
    raggruppa(idonei, quanti, [&](const std::vector<int> &gruppo) {
        // A null date sorts before every valid one, so the first lot replaces it and the loop ends
        // with the latest milling day. The oil of a group cannot leave before its last lot is
        // milled.
        QDate data;
        for (int i : gruppo) {
            Lotto &l = m_lotti[size_t(i)];
            l.prelevato = true;
            data = std::max(data, l.molitura);
        }
        // About half of the withdrawals bear the last milling day itself, the others a date worked
        // out from it. The same flag goes into each discharge row as `RITIROIMMEDIATO`.
        const bool immediato = probabile(0.5);
        if (!immediato)
            data = dopo(data, 10);
        aggiungi(Famiglia::DDT, data, [this, gruppo, data, immediato](int numero) {
            const int id = prossimoId("DDTSCARICO");
            // The sums build the single document row while each lot gets its own discharge row:
            // lots of 150.2 and 98.5 kg make two rows and one document of 248.7 kg.
            double olio = 0;
            double olive = 0;
            QStringList posture;
            for (int i : gruppo) {
                Lotto &l = m_lotti[size_t(i)];
                l.ritirato = arrotonda(l.olio - l.molenda, 1);
                l.nddt = numero;
                l.dataScarico = data;
                olio += l.ritirato;
                olive += l.olive;
                posture << QString::number(l.postura);
                tabella("Movimenti_Scarico")({{"NMovimento", l.numero},
                                              {"DataScarico", data},
                                              {"Ora", oraFissa(numero)},
                                              {"Olio", l.ritirato},
                                              {"Olive", l.olive},
                                              {"NDDT", numero},
                                              {"DocumentoID", id},
                                              {"QualitaOliveID", l.qualita},
                                              {"RITIROIMMEDIATO", immediato},
                                              {"TipoDocumento", QStringLiteral("DDT")}});
            }
            // The lots of a group belong to one producer, so any of them could give the code. The
            // last lot also supplies the organic, `MF` and `PSF` flags for the whole document.
            const Lotto &l = m_lotti[size_t(gruppo.back())];
            const QString merce = QStringLiteral("OLIO EXTRAVERGINE DI OLIVA");
            // The sum is rounded again to one decimal, because adding rounded doubles can leave a
            // tiny residue. The olives in the description go through an integer, which keeps
            // decimals and exponents out of the text.
            tabella("DDTSCARICO")(
                {{"ID", id},
                 {"NDDT", numero},
                 {"Data", data},
                 {"IDPRODUTTORE", QString::number(l.produttore)},
                 {"DESTINAZIONE", QStringLiteral("SEDE DEL DESTINATARIO")},
                 {"Tipo Olio", merce},
                 {"OLIO", arrotonda(olio, 1)},
                 {"Descrizione1", merce},
                 {"Descrizione2", QStringLiteral("OLIVE MOLITE %1 K.G.").arg(qint64(olive))},
                 {"Descrizione3", QStringLiteral("POSTURA ") + posture.join(QLatin1Char(','))},
                 {"BIO", l.tipoOlive == 1},
                 {"MF", l.freddo},
                 {"PSF", l.psf},
                 {"TRASPORTO", QStringLiteral("DESTINATARIO")},
                 {"CAUSALE", QStringLiteral("RESTITUZIONE OLIO DA MOLITURA")},
                 {"ASPETTOBENI", QStringLiteral("LATTE")},
                 {"COLLI", QString::number(gruppo.size())},
                 {"Collegato", false}});
        });
    });
}

// Invoices the milling of lots whose fee is paid in money, so those settled in kind (`natura`) are
// left out. The `coperto` mark is set while grouping, and ricevuteFiscali, which uses the same
// filter, then finds only the lots no invoice has taken.
void GeneratoreStagione::fattureMolitura(int quanti)
{
    const std::vector<int> idonei = lottiDove(
        [](const Lotto &l) { return l.molito && l.produttore != 0 && !l.natura && !l.coperto; });
    raggruppa(idonei, quanti, [&](const std::vector<int> &gruppo) {
        QDate data;
        for (int i : gruppo) {
            m_lotti[size_t(i)].coperto = true;
            data = std::max(data, m_lotti[size_t(i)].molitura);
        }
        data = dopo(data, 12);
        aggiungi(Famiglia::Fattura, data, [this, gruppo, data](int numero) {
            double olive = 0;
            for (int i : gruppo) {
                Lotto &l = m_lotti[size_t(i)];
                l.fattura = QStringLiteral("SI");
                olive += l.olive;
            }
            const Lotto &l = m_lotti[size_t(gruppo.back())];
            // The last lot decides the olive type, and with it the price, for the whole group. For
            // 1,000 kg, type 1 gives 150.00 plus 33.00 of tax, the others 130.00 plus 28.60.
            const bool tipoB = l.tipoOlive == 1;
            const double prezzo = tipoB ? 0.15 : 0.13;
            const double imponibile = arrotonda(olive * prezzo);
            // An invoice fills one of two lines: the second for type 1, the first otherwise. The
            // four fields of the other line get this null value, so that they stay empty and do
            // not read as a quantity or price of zero.
            const QVariant nulla;
            tabella("FattureMolitura")(
                {{"ID", prossimoId("FattureMolitura")},
                 {"NFattura", numero},
                 {"Data", data},
                 {"ProduttoreID", l.produttore},
                 {"Riga_Descrittiva", QStringLiteral("PROVENIENZA OLIVE: %1").arg(l.prov)},
                 {"Quantita1", tipoB ? nulla : QVariant(olive)},
                 {"Descrizione1", tipoB ? nulla : QVariant(QStringLiteral("MOLITURA OLIVE"))},
                 {"PrezzoU1", tipoB ? nulla : QVariant(prezzo)},
                 {"Aliquota1", tipoB ? nulla : QVariant(22.0)},
                 {"Quantita2", tipoB ? QVariant(olive) : nulla},
                 {"Descrizione2",
                  tipoB ? QVariant(QStringLiteral("MOLITURA OLIVE BIOLOGICHE")) : nulla},
                 {"PrezzoU2", tipoB ? QVariant(prezzo) : nulla},
                 {"Aliquota2", tipoB ? QVariant(22.0) : nulla},
                 {"Descrizione6", QStringLiteral("CAMPAGNA OLEARIA %1/%2")
                                      .arg(m_opzioni.anno)
                                      .arg(m_opzioni.anno + 1)},
                 {"Note", QStringLiteral("RIF. PESATE %1").arg(l.pesata)},
                 {"TotImponibile", imponibile},
                 {"TotIVA", iva(imponibile, 22)},
                 {"TotDoc", imponibile + iva(imponibile, 22)},
                 {"Flag_Export", false}});
        });
    });
}

// Fee receipts for the lots fattureMolitura left uncovered. They bear the day the last lot of the
// group was milled, with no delay added.
void GeneratoreStagione::ricevuteFiscali(int quanti)
{
    const std::vector<int> idonei = lottiDove(
        [](const Lotto &l) { return l.molito && l.produttore != 0 && !l.natura && !l.coperto; });
    raggruppa(idonei, quanti, [&](const std::vector<int> &gruppo) {
        QDate data;
        for (int i : gruppo) {
            m_lotti[size_t(i)].coperto = true;
            data = std::max(data, m_lotti[size_t(i)].molitura);
        }
        aggiungi(Famiglia::Ricevuta, data, [this, gruppo, data](int numero) {
            const int id = prossimoId("RicevuteFiscali");
            double olive = 0;
            for (int i : gruppo) {
                // The lot keeps the receipt's id, not its number, so the id is taken before the
                // loop and shared by all the lots of the group.
                m_lotti[size_t(i)].idRicevutaFiscale = id;
                olive += m_lotti[size_t(i)].olive;
            }
            // One price holds for every olive type here: 1,250 kg make 162.50, the tax at 22 per
            // cent is 35.75 and the total 198.25.
            const double imponibile = arrotonda(olive * 0.13);
            tabella("RicevuteFiscali")({{"ID", id},
                                        {"NRicevuta", numero},
                                        {"Data", data},
                                        {"CodProduttore", m_lotti[size_t(gruppo[0])].produttore},
                                        {"Quantita1", qint64(olive)},
                                        {"Descrizione1", QStringLiteral("MOLITURA OLIVE")},
                                        {"Prezzo1", 0.13},
                                        {"Aliquota1", QStringLiteral("22")},
                                        {"TotImponibile", imponibile},
                                        {"TotIVA", iva(imponibile, 22)},
                                        {"TotRicevuta", imponibile + iva(imponibile, 22)}});
        });
    });
}

// Both kinds of document take lots whose pomace the producer did not take back, and `ceduto` keeps
// a lot from being paid for twice. This mark is separate from `prelevato` and `coperto`, so a lot
// can also have its oil withdrawn and its milling invoiced.
void GeneratoreStagione::cessioniSansa(int autofatture, int ricevute)
{
    // Pomace and fee oil left to the mill, paid by a self-invoice or by a producer's receipt.
    auto idonei = [this] {
        return lottiDove([](const Lotto &l) {
            return l.molito && l.produttore != 0 && !l.sansaRitirata && !l.ceduto;
        });
    };
    raggruppa(idonei(), autofatture, [&](const std::vector<int> &gruppo) {
        QDate data;
        for (int i : gruppo) {
            m_lotti[size_t(i)].ceduto = true;
            data = std::max(data, m_lotti[size_t(i)].molitura);
        }
        data = dopo(data, 15);
        aggiungi(Famiglia::Autofattura, data, [this, gruppo, data](int numero) {
            double sansa = 0;
            double molenda = 0;
            for (int i : gruppo) {
                Lotto &l = m_lotti[size_t(i)];
                l.cessione = QStringLiteral("SI");
                sansa += l.sansa;
                molenda += l.molenda;
            }
            // The two goods are taxed at different rates, so the tax is worked out on each and
            // then added. For 2,000 kg of pomace and 30 kg of oil: 20.00 at 10 per cent gives
            // 2.00, 210.00 at 4 per cent gives 8.40, and the total is 240.40.
            const double imponibile = arrotonda(sansa * 0.01 + molenda * 7.0);
            tabella("DocCessioneSansa")(
                {{"NDoc", numero},
                 {"DataDoc", data},
                 {"TipoDoc", QStringLiteral("AUTOFATTURA")},
                 {"ProduttoreID", m_lotti[size_t(gruppo[0])].produttore},
                 {"Descrizione", QStringLiteral("SANSA VERGINE")},
                 {"Quantita", sansa},
                 {"PrezzoU", 0.01},
                 {"IVA", QStringLiteral("10")},
                 {"Descrizione2", QStringLiteral("OLIO DI MOLENDA")},
                 {"Quantita2", molenda},
                 {"PrezzoU2", 7.0},
                 {"IVA2", QStringLiteral("4")},
                 {"TotImponibile", imponibile},
                 {"TotIVA", iva(sansa * 0.01, 10) + iva(molenda * 7.0, 4)},
                 {"TotDoc", imponibile + iva(sansa * 0.01, 10) + iva(molenda * 7.0, 4)},
                 {"Flag_Export", false}});
        });
    });
    // The filter runs again here and passes over the lots the self-invoices have just marked.
    raggruppa(idonei(), ricevute, [&](const std::vector<int> &gruppo) {
        QDate data;
        for (int i : gruppo) {
            m_lotti[size_t(i)].ceduto = true;
            data = std::max(data, m_lotti[size_t(i)].molitura);
        }
        data = dopo(data, 15);
        aggiungi(Famiglia::Ricevuta, data, [this, gruppo, data](int numero) {
            const int id = prossimoId("RicevuteProduttori");
            double sansa = 0;
            for (int i : gruppo) {
                m_lotti[size_t(i)].idRicevutaProduttore = id;
                sansa += m_lotti[size_t(i)].sansa;
            }
            // The receipt pays for the pomace alone and bears no tax, so its total equals the
            // taxable amount: 2,000 kg make 20.00. The fee oil is not on it.
            const double imponibile = arrotonda(sansa * 0.01);
            tabella("RicevuteProduttori")({{"NRicevuta", numero},
                                           {"Data", data},
                                           {"ID", id},
                                           {"CodProduttore", m_lotti[size_t(gruppo[0])].produttore},
                                           {"Quantita1", qint64(sansa)},
                                           {"Descrizione1", QStringLiteral("SANSA VERGINE")},
                                           {"Prezzo1", 0.01},
                                           {"Aliquota1", QStringLiteral("0")},
                                           {"TotImponibile", imponibile},
                                           {"TotIVA", 0.0},
                                           {"TotRicevuta", imponibile}});
        });
    });
}

} // namespace bench
