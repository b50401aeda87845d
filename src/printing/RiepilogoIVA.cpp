#include "printing/RiepilogoIVA.h"

#include "foundation/Formato.h"
#include "printing/Numeri.h"

#include <QLocale>
#include <map>

namespace Stampa {

namespace {

const QString MascheraImporti = QStringLiteral("###,###,##0.00");

// The divisor of a VAT-inclusive amount: "1," followed by the rate with the mask "00", read as
// a number; so a rate with decimals is rounded to a whole number before it divides (8,8 divides
// by 1,09), while the tax uses the rate with its decimals.
double divisore(const QString &aliquota)
{
    const auto rate = numeroOpzionale(aliquota);
    if (!rate)
        return 1.0;
    const QString due = Formato::numero(*rate, QStringLiteral("00"));
    return numero(QStringLiteral("1,") + due);
}

struct Gruppo
{
    double imponibile = 0;
    double imposta = 0;
};

} // namespace

int CalcolaRiepilogoIVA(DocumentoStampa &doc, bool prezziIvaInclusa, bool descrizioniMaiuscole)
{
    constexpr int righeRiepilogo = 12;
    for (int i = 1; i <= righeRiepilogo; ++i) {
        const double importo = numero(doc.Quantita[i]) * numero(doc.PrezzoU[i]);
        doc.IMPONIBILE[i] = Formato::numero(Formato::arrotonda(importo, 2), MascheraImporti);
    }
    for (int g = 1; g <= 3; ++g) {
        doc.ripImponibile(g).clear();
        doc.ripAliquota(g).clear();
        doc.ripImposta(g).clear();
    }

    // One entry per rate, highest first; every row counts, empty rows in the group of rate 0.
    std::map<double, Gruppo, std::greater<>> gruppi;
    for (int i = 1; i <= righeRiepilogo; ++i) {
        const double aliquota = numero(doc.Aliquota[i]);
        double imponibile = numero(doc.IMPONIBILE[i]);
        if (prezziIvaInclusa)
            imponibile /= divisore(doc.Aliquota[i]);
        Gruppo &g = gruppi[aliquota];
        g.imponibile += imponibile;
        g.imposta += aliquota * imponibile / 100.0;
    }

    int esito = RiepilogoCompleto;
    double totImponibile = 0;
    double totIva = 0;
    int k = 0;
    for (const auto &[aliquota, g] : gruppi) {
        ++k;
        const QString imponibile = Formato::numero(g.imponibile, MascheraImporti);
        const QString imposta = Formato::numero(g.imposta, MascheraImporti);
        // The totals add the groups as printed, so that the summary and the totals agree.
        totImponibile += Formato::arrotonda(numero(imponibile), 2);
        totIva += Formato::arrotonda(numero(imposta), 2);
        if (k <= 3) {
            doc.ripImponibile(k) = imponibile;
            doc.ripAliquota(k) = Formato::testoNumero(aliquota);
            doc.ripImposta(k) = imposta;
        } else if (Formato::arrotonda(g.imponibile, 2) != 0 ||
                   Formato::arrotonda(g.imposta, 2) != 0) {
            esito = RiepilogoTroppeAliquote;
        }
    }
    doc.Tot_Imponibile = Formato::numero(totImponibile, MascheraImporti);
    doc.Tot_IVA = Formato::numero(totIva, MascheraImporti);
    doc.TOT_Fattura = Formato::numero(Formato::arrotonda(numero(doc.Tot_Imponibile), 2) +
                                          Formato::arrotonda(numero(doc.Tot_IVA), 2),
                                      MascheraImporti);

    doc.Mittente_Riga4 = VuotoSeZero(doc.Mittente_Riga4);
    doc.Mittente_Riga5 = VuotoSeZero(doc.Mittente_Riga5);
    doc.Destinatario_Riga4 = VuotoSeZero(doc.Destinatario_Riga4);
    doc.Destinatario_Riga5 = VuotoSeZero(doc.Destinatario_Riga5);
    for (int i = 1; i <= RigheDocumentoStampa; ++i) {
        doc.Quantita[i] = VuotoSeZero(doc.Quantita[i]);
        doc.PrezzoU[i] = VuotoSeZero(doc.PrezzoU[i]);
        doc.IMPONIBILE[i] = VuotoSeZero(doc.IMPONIBILE[i]);
        doc.Aliquota[i] = VuotoSeZero(doc.Aliquota[i]);
        if (descrizioniMaiuscole)
            doc.DESCRIZIONE[i] = doc.DESCRIZIONE[i].toUpper().left(34);
    }
    for (int g = 1; g <= 3; ++g) {
        doc.ripImponibile(g) = VuotoSeZero(doc.ripImponibile(g));
        doc.ripAliquota(g) = VuotoSeZero(doc.ripAliquota(g));
        doc.ripImposta(g) = VuotoSeZero(doc.ripImposta(g));
    }
    return esito;
}

QString MessaggioTroppeAliquote()
{
    return QStringLiteral("Il documento contiene importi con più di tre aliquote IVA: il "
                          "riepilogo IVA non può riportarle tutte e il documento non viene "
                          "stampato.");
}

} // namespace Stampa
