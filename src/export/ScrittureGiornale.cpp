/*
 * Turns a stored document into the figures of one journal entry: the document total, the VAT total
 * and the rows on the accounts. sezioni() ties each document kind to its tables, its columns and
 * one calculating function, and these functions share a signature so that the table can hold any
 * of them. Five of them read numbered fields of the document itself, and the two for oil sold and
 * oil bought from third parties read detail rows. Sales credit their account rows and purchases
 * debit them. The totals are worked out beside the rows, not by adding the rows up.
 */
#include "export/GiornaleInterno.h"

#include "printing/RiepilogoIVA.h"

// The entries of each document kind: the subject row's total, the VAT row's and the account
// rows, worked out from the document's fields and detail rows as its own totals are.
namespace GiornaleContabile::Interno {

namespace {

// The rate as stored: empty when the row holds none.
QString aliquotaMemorizzata(const QVariant &v)
{
    // A stored 0 is not blank and goes on to aliquota(), so a zero rate stays distinct from a
    // missing one.
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return QString();
    return aliquota(n(v));
}

// A detail row's amount and tax, split the way the document's own totals split it.
Stampa::ImponibileImposta parti(const Dettaglio &d, bool ivaInclusa)
{
    // The product is taken before the split, so with IVA included it is the gross amount: 10 units
    // at 6.10 pass 61.00 and ivaInclusa tells RipartisciImporto that tax is inside it.
    const double a = d.quantita * d.prezzo;
    // Stays empty for a null or blank rate, so that RipartisciImporto can tell no rate from a rate
    // of 0.
    std::optional<double> al;
    if (!d.aliquota.isNull() && !d.aliquota.toString().trimmed().isEmpty())
        al = n(d.aliquota);
    return Stampa::RipartisciImporto(a, al, ivaInclusa);
}

// Shared by four rows of sezioni(), which reads it when its table is first built; that first call
// must therefore come after this file's globals are initialised.
const QString MsgProduttore =
    QStringLiteral("Errore. Un produttore usato in un documento è stato cancellato o modificato");

// Lines of one document that book each amount on its own row (every line but the first two of
// a milling invoice). `conto` gives each line's account parameter; a sale credits the rows.
struct Linea
{
    // Held before r is applied; aggiungiRiga does that, so callers must not count on this value
    // matching the booked one.
    double importo;
    double iva; // the line's tax, not rounded
    // A percentage, not a fraction: the tax is worked out as rate * amount / 100, so 22 on 50.00
    // gives 11.00.
    double aliquota;
    // The name of a parameter, not an account code: aggiungiRiga looks it up in the parameters to
    // get the account.
    QString conto;
};

// The names of a numbered field, lines 1 to `ultima` (index 0 unused), in lower case as the
// row's index holds them; `primaSenzaNumero` when line 1 has the bare name.
std::vector<QString> nomiNumerati(const char *base, int ultima, bool primaSenzaNumero)
{
    // One slot more than `ultima`, so that line k is found at index k without shifting.
    std::vector<QString> nomi(size_t(ultima) + 1);
    // With base "Quantita" and `ultima` 3 this gives "quantita1", "quantita2", "quantita3"; with
    // `primaSenzaNumero` the first is plain "quantita" and the others keep their numbers.
    for (int k = 1; k <= ultima; ++k)
        nomi[size_t(k)] = QString::fromLatin1(base).toLower() +
                          (k == 1 && primaSenzaNumero ? QString() : QString::number(k));
    return nomi;
}

// Adds one account row, on the credit side for a sale and the debit side for a purchase. The
// totals in `s` are left alone: each caller works them out by its own rule.
void aggiungiRiga(Scrittura &s, const Parametri &p, const Linea &l, bool vendita)
{
    const double a = r(l.importo);
    // The test comes after r, so a line whose amount r brings to 0 gets no row, just like an
    // unused line of the document.
    if (a == 0)
        return;
    s.conti.push_back({p[l.conto], vendita ? avere(a) : dare(a), importo(a), importo(l.iva),
                       aliquota(l.aliquota)});
}

// The amounts come from four numbered lines: 1 and 2 are booked together as the service, 3 as
// molenda and 4 as sansa.
Scrittura calcolaMolitura(const Documento &st, const Parametri &p, const Dettagli &)
{
    // Static, so the names are built on the first call and reused for each later document.
    static const auto quantita = nomiNumerati("Quantita", 4, false);
    static const auto prezzo = nomiNumerati("PrezzoU", 4, false);
    static const auto aliquote = nomiNumerati("Aliquota", 4, false);
    // Five slots for four lines: index 0 is unused, so that the indexes match the field numbers.
    double A[5] = {}, R[5] = {}, V[5] = {};
    for (int k = 1; k <= 4; ++k) {
        A[k] = q(st.value(quantita[k])) * n(st.value(prezzo[k]));
        R[k] = n(st.value(aliquote[k]));
        V[k] = R[k] * A[k] / 100.0;
    }
    Scrittura s;
    // r is applied to each line's tax before adding; applying it once to the sum could give
    // another total.
    s.totaleIva = r(V[1]) + r(V[2]) + r(V[3]) + r(V[4]);
    s.totale = r(A[1] + A[2]) + r(A[3]) + r(A[4]) + r(s.totaleIva);
    // Lines 1 and 2 are one service: an invoice never carries both.
    const double servizio = r(A[1] + A[2]);
    if (servizio != 0) {
        const double al = R[1] != 0 ? R[1] : R[2];
        s.conti.push_back({p[QStringLiteral("FE_Molitura_PrestazioneServizio")], avere(servizio),
                           importo(servizio), importo(servizio * al / 100.0), aliquota(al)});
    }
    aggiungiRiga(s, p, {A[3], V[3], R[3], QStringLiteral("FE_Molitura_Molenda")}, true);
    aggiungiRiga(s, p, {A[4], V[4], R[4], QStringLiteral("FE_Molitura_Sansa")}, true);
    return s;
}

// Both totals are taken as stored in the document, while the account rows are worked out from the
// detail rows. Rows are pushed directly, without aggiungiRiga, so a detail with a zero amount
// still gets its row.
Scrittura calcolaVenditaOlio(const Documento &st, const Parametri &p, const Dettagli &det)
{
    Scrittura s;
    s.totale = n(st.value(QStringLiteral("TotDoc")));
    s.totaleIva = n(st.value(QStringLiteral("TotIVA")));
    const bool inclusa = n(st.value(QStringLiteral("IvaInclusa"))) != 0;
    for (const Dettaglio &d : det) {
        const auto x = parti(d, inclusa);
        s.conti.push_back({p[QStringLiteral("FE_VenditaOlio_Olio")], avere(x.imponibile),
                           importo(x.imponibile), importo(x.imposta),
                           aliquotaMemorizzata(d.aliquota)});
    }
    return s;
}

// Twenty lines on one sales account. All lines are collected first because the total treats the
// first two together.
Scrittura calcolaVenditaSansa(const Documento &st, const Parametri &p, const Dettagli &)
{
    Scrittura s;
    std::vector<Linea> linee;
    static const auto quantita = nomiNumerati("Quantita", 20, true);
    static const auto prezzo = nomiNumerati("PrezzoU", 20, true);
    static const auto aliquote = nomiNumerati("IVA", 20, true);
    linee.reserve(20);
    for (int k = 1; k <= 20; ++k) {
        const double a = q(st.value(quantita[k])) * n(st.value(prezzo[k]));
        const QVariant iva = st.value(aliquote[k]);
        // The tax uses the rate read through q, while the rate kept for the row is read through n;
        // the two conversions are not to be merged.
        linee.push_back({a, q(iva) * a / 100.0, n(iva), QStringLiteral("FE_VenditaSansa_Sansa")});
    }
    for (const Linea &l : linee)
        s.totaleIva += r(l.iva);
    s.totale = r(linee[0].importo + linee[1].importo);
    for (size_t k = 2; k < linee.size(); ++k)
        s.totale += r(linee[k].importo);
    s.totale += r(s.totaleIva);
    for (const Linea &l : linee)
        aggiungiRiga(s, p, l, true);
    return s;
}

Scrittura calcolaCessioneSansa(const Documento &st, const Parametri &p, const Dettagli &)
{
    static const auto quantita = nomiNumerati("Quantita", 3, true);
    static const auto prezzo = nomiNumerati("PrezzoU", 3, true);
    static const auto aliquote = nomiNumerati("IVA", 3, true);
    double A[4] = {}, R[4] = {}, V[4] = {};
    for (int k = 1; k <= 3; ++k) {
        A[k] = q(st.value(quantita[k])) * n(st.value(prezzo[k]));
        R[k] = n(st.value(aliquote[k]));
        V[k] = R[k] * A[k] / 100.0;
    }
    Scrittura s;
    s.totaleIva = r(V[1]) + r(V[2]) + r(V[3]);
    s.totale = r(A[1] + A[2]) + r(A[3]) + r(s.totaleIva);
    // The pomace row's tax is worked out again from its written taxable amount.
    aggiungiRiga(s, p,
                 {A[1], r(A[1]) * R[1] / 100.0, R[1], QStringLiteral("AFR_CessioneSansa_Sansa")},
                 false);
    aggiungiRiga(s, p, {A[2], V[2], R[2], QStringLiteral("AFR_CessioneSansa_Molenda")}, false);
    aggiungiRiga(s, p, {A[3], V[3], R[3], QStringLiteral("AFR_CessioneSansa_Sansa")}, false);
    return s;
}

// Oil bought from producers and olives: three lines on one cost account.
Scrittura calcolaTreLinee(const Documento &st, const Parametri &p, const QString &conto)
{
    // Each line passes through r on its own, in the total as in its row; unlike
    // calcolaCessioneSansa, the first two are not added beforehand.
    Scrittura s;
    static const auto quantita = nomiNumerati("QUANTITA", 3, true);
    static const auto prezzo = nomiNumerati("PREZZOU", 3, true);
    static const auto aliquote = nomiNumerati("IVA", 3, true);
    for (int k = 1; k <= 3; ++k) {
        const double a = q(st.value(quantita[k])) * n(st.value(prezzo[k]));
        const QVariant iva = st.value(aliquote[k]);
        const double v = q(iva) * a / 100.0;
        s.totaleIva += r(v);
        s.totale += r(a);
        aggiungiRiga(s, p, {a, v, n(iva), conto}, false);
    }
    // Until here the total holds taxable amounts only. With taxable amounts adding up to 150 and
    // taxes to 15, it becomes 165; adding the tax inside the loop as well would count it twice.
    s.totale += s.totaleIva;
    return s;
}

Scrittura calcolaAcquistoOlio(const Documento &st, const Parametri &p, const Dettagli &)
{
    return calcolaTreLinee(st, p, QStringLiteral("AFR_AcquistoOlio_Olio"));
}

Scrittura calcolaAcquistoOlive(const Documento &st, const Parametri &p, const Dettagli &)
{
    return calcolaTreLinee(st, p, QStringLiteral("AFR_AcquistoOlive_Olive"));
}

// Reads the same kind of detail rows as calcolaVenditaOlio, but adds the totals up from them
// instead of taking stored ones.
Scrittura calcolaAcquistoOlioTerzi(const Documento &st, const Parametri &p, const Dettagli &det)
{
    Scrittura s;
    const bool inclusa = n(st.value(QStringLiteral("IvaInclusa"))) != 0;
    for (const Dettaglio &d : det) {
        const auto x = parti(d, inclusa);
        // Added as parti() returns them, with no r here.
        s.totaleIva += x.imposta;
        s.totale += x.imponibile + x.imposta;
        s.conti.push_back({p[QStringLiteral("AFR_AcquistoOlioTerzi_Olio")], dare(x.imponibile),
                           importo(x.imponibile), importo(x.imposta),
                           aliquotaMemorizzata(d.aliquota)});
    }
    return s;
}

} // namespace

// One row per document kind: its table and columns, the subject's table and accounting code, the
// parameters for the subject's general account and for IVA, the message for a missing subject, and
// the function. The sale flag must agree with the side the function books on, and with IvaNsDebito
// for sales or IvaNsCredito for purchases. Only the two kinds whose function reads detail rows
// name a detail table and its key.
const std::vector<DefSezione> &sezioni()
{
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<DefSezione> t = {
        {FattureMolitura, "FattureMolitura", "Data", "NFattura", "", "ProduttoreID", "Produttori",
         "CodPassepartout", "Clienti", true, "IvaNsDebito", MsgProduttore, "", "", calcolaMolitura},
        {CessioneSansa, "DocCessioneSansa", "DATADOC", "NDOC", "TIPODOC", "ProduttoreID",
         "Produttori", "CodPassepartout_Fornitore", "FornitoriProduttori", false, "IvaNsCredito",
         MsgProduttore, "", "", calcolaCessioneSansa},
        {AcquistoOlioProduttori, "DocAcquisto", "DATADOC", "NDOC", "TIPODOC", "IDPRODUTTORE",
         "Produttori", "CodPassepartout_Fornitore", "FornitoriProduttori", false, "IvaNsCredito",
         MsgProduttore, "", "", calcolaAcquistoOlio},
        {AcquistoOlioTerzi, "DocAcquistoOlioTerzi", "Data", "NDOC", "TipoDoc", "IDClienteEsterno",
         "Fornitori", "CodPassepartout", "Fornitori", false, "IvaNsCredito",
         "Errore. Un fornitore usato in una fattura di acquisto olio da terzi è stato cancellato o "
         "modificato",
         "DocAcquistoOlioTerzi_Tab", "IDDoc", calcolaAcquistoOlioTerzi},
        {AcquistoOlive, "DocAcquistoOlive", "DATADOC", "NDoc", "TipoDoc", "IDPRODUTTORE",
         "Fornitori", "CodPassepartout", "Fornitori", false, "IvaNsCredito", MsgProduttore, "", "",
         calcolaAcquistoOlive},
        {VenditaOlio, "FattureVenditaOlio", "Data", "NFattura", "", "IDClienteEsterno",
         "Clienti Esterni", "CodPassepartout", "ClientiEsterni", true, "IvaNsDebito",
         "Errore. Un cliente esterno usato in una fattura di vendita è stato cancellato o "
         "modificato",
         "FattureVenditaOlio_Tab", "IDFattura", calcolaVenditaOlio},
        {VenditaSansa, "FatturaScaricoSansa", "Data", "NFattura", "", "IdSansificio", "Sansifici",
         "CodPassepartout", "Sansifici", true, "IvaNsDebito",
         "Errore. Un sansificio usato in un documento è stato cancellato o modificato", "", "",
         calcolaVenditaSansa},
    };
    return t;
}

// The document kinds as the export window names them.
const char *const CaselleSezioni[NumeroSezioni] = {
    "Fatture di Molitura",
    "Autofatture/Fatture Cessione Sansa",
    "Autofatture/Fatture Acquisto Olio da produttori",
    "Autofatture/Fatture Acquisto Olio da terzi",
    "Autofatture/Fatture Acquisto Olive",
    "Fatture di Vendita Olio",
    "Fatture di Vendita Sansa",
};

} // namespace GiornaleContabile::Interno
