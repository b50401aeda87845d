#include "printing/RiepilogoIVA.h"

#include "foundation/Formato.h"
#include "printing/Numeri.h"

#include <QLocale>
#include <algorithm>

namespace Stampa {

namespace {

const QString MascheraImporti = QStringLiteral("###,###,##0.00");

// A value as the summary prints it (two decimals, halves away from zero), read back. The
// rounding works through the value's decimal text, so zero (the empty rows) is kept apart.
double comeStampato(double v)
{
    return v == 0 ? 0.0 : Formato::arrotondaComeFormato(v, 2);
}

// A row's amount: rounded as a number, half to even.
double importoRiga(double quantita, double prezzo)
{
    const double importo = quantita * prezzo;
    return importo == 0 ? 0.0 : Formato::arrotonda(importo, 2);
}

} // namespace

double DivisoreIVA(const std::optional<double> &aliquota)
{
    if (!aliquota)
        return 1.0;
    // One hundred plus the rate, over one hundred: for a whole rate this is the nearest number to
    // "1," and its two digits (1,22 for 22), and a rate with decimals keeps them (1,055 for 5,5).
    return (100.0 + *aliquota) / 100.0;
}

ImponibileImposta RipartisciImporto(double importo, const std::optional<double> &aliquota,
                                    bool prezziIvaInclusa)
{
    ImponibileImposta p;
    p.imponibile = prezziIvaInclusa ? importo / DivisoreIVA(aliquota) : importo;
    p.imposta = aliquota.value_or(0.0) * p.imponibile / 100.0;
    return p;
}

TotaliIVA CalcolaTotaliIVA(const std::vector<RigaIVA> &righe, bool prezziIvaInclusa)
{
    TotaliIVA t;
    // One entry per rate; every row counts, empty rows in the group of rate 0.
    t.importi.reserve(righe.size());
    for (const RigaIVA &r : righe) {
        const double importo = importoRiga(r.quantita, r.prezzoU);
        t.importi.push_back(importo);
        const double aliquota = r.aliquota.value_or(0.0);
        const ImponibileImposta parti = RipartisciImporto(importo, r.aliquota, prezziIvaInclusa);
        auto g = std::find_if(t.gruppi.begin(), t.gruppi.end(),
                              [aliquota](const GruppoIVA &x) { return x.aliquota == aliquota; });
        if (g == t.gruppi.end())
            g = t.gruppi.insert(t.gruppi.end(), GruppoIVA{aliquota, 0.0, 0.0});
        g->imponibile += parti.imponibile;
        g->imposta += parti.imposta;
    }
    // Highest rate first.
    std::sort(t.gruppi.begin(), t.gruppi.end(),
              [](const GruppoIVA &a, const GruppoIVA &b) { return a.aliquota > b.aliquota; });
    for (const GruppoIVA &g : t.gruppi) {
        // The totals add the groups as printed, so that the summary and the totals agree.
        t.totImponibile += comeStampato(g.imponibile);
        t.totIva += comeStampato(g.imposta);
    }
    t.totDocumento = comeStampato(t.totImponibile) + comeStampato(t.totIva);
    return t;
}

int CalcolaRiepilogoIVA(DocumentoStampa &doc, bool prezziIvaInclusa, bool descrizioniMaiuscole)
{
    constexpr int righeRiepilogo = 12;
    std::vector<RigaIVA> righe;
    for (int i = 1; i <= righeRiepilogo; ++i)
        righe.push_back(
            {numero(doc.Quantita[i]), numero(doc.PrezzoU[i]), numeroOpzionale(doc.Aliquota[i])});
    const TotaliIVA t = CalcolaTotaliIVA(righe, prezziIvaInclusa);
    for (int i = 1; i <= righeRiepilogo; ++i)
        doc.IMPONIBILE[i] = Formato::numero(t.importi[i - 1], MascheraImporti);

    int esito = RiepilogoCompleto;
    for (int g = 1; g <= 3; ++g) {
        doc.ripImponibile(g).clear();
        doc.ripAliquota(g).clear();
        doc.ripImposta(g).clear();
    }
    int k = 0;
    for (const GruppoIVA &g : t.gruppi) {
        ++k;
        if (k <= 3) {
            doc.ripImponibile(k) = Formato::numero(g.imponibile, MascheraImporti);
            doc.ripAliquota(k) = Formato::testoNumero(g.aliquota);
            doc.ripImposta(k) = Formato::numero(g.imposta, MascheraImporti);
        } else if (Formato::arrotonda(g.imponibile, 2) != 0 ||
                   Formato::arrotonda(g.imposta, 2) != 0) {
            esito = RiepilogoTroppeAliquote;
        }
    }
    doc.Tot_Imponibile = Formato::numero(t.totImponibile, MascheraImporti);
    doc.Tot_IVA = Formato::numero(t.totIva, MascheraImporti);
    doc.TOT_Fattura = Formato::numero(t.totDocumento, MascheraImporti);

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
