/*
 * Gives numbered access to the separate text fields of a print document, builds the mill's address
 * blocks and prepares a reused record for filling. The numbered accessors go through two selectors
 * that map a number to a member pointer and return a reference, so what a caller assigns lands in
 * the record itself. The block builders return five lines in print order, the shape the two bulk
 * setters take. The clearing step uses the same accessors and must run before a window fills the
 * record, since it wipes what is there.
 */
#include "printing/DocumentoStampa.h"

#include "printing/Numeri.h"

namespace {

// Doc is deduced as const or not, so one selector serves both overloads of an accessor. Numbers
// are not checked: 1 to 4 pick their member and anything else falls to the fifth, so 0 and 9 both
// reach Riga5.
template<typename Doc>
auto &scegli(Doc &d, int n, auto m1, auto m2, auto m3, auto m4, auto m5)
{
    switch (n) {
    case 1:
        return d.*m1;
    case 2:
        return d.*m2;
    case 3:
        return d.*m3;
    case 4:
        return d.*m4;
    default:
        return d.*m5;
    }
}

// Out-of-range numbers go to the nearest end, unlike in scegli: 0 gives the first group, 7 the
// third.
template<typename Doc>
auto &gruppo(Doc &d, int n, auto m1, auto m2, auto m3)
{
    return n <= 1 ? d.*m1 : (n == 2 ? d.*m2 : d.*m3);
}

using D = DocumentoStampa;

} // namespace

QString &DocumentoStampa::mittente(int riga)
{
    return scegli(*this, riga, &D::Mittente_Riga1, &D::Mittente_Riga2, &D::Mittente_Riga3,
                  &D::Mittente_Riga4, &D::Mittente_Riga5);
}

const QString &DocumentoStampa::mittente(int riga) const
{
    return scegli(*this, riga, &D::Mittente_Riga1, &D::Mittente_Riga2, &D::Mittente_Riga3,
                  &D::Mittente_Riga4, &D::Mittente_Riga5);
}

QString &DocumentoStampa::destinatario(int riga)
{
    return scegli(*this, riga, &D::Destinatario_Riga1, &D::Destinatario_Riga2,
                  &D::Destinatario_Riga3, &D::Destinatario_Riga4, &D::Destinatario_Riga5);
}

const QString &DocumentoStampa::destinatario(int riga) const
{
    return scegli(*this, riga, &D::Destinatario_Riga1, &D::Destinatario_Riga2,
                  &D::Destinatario_Riga3, &D::Destinatario_Riga4, &D::Destinatario_Riga5);
}

void DocumentoStampa::impostaMittente(const std::array<QString, 5> &righe)
{
    for (int i = 0; i < 5; ++i)
        mittente(i + 1) = righe[std::size_t(i)];
}

void DocumentoStampa::impostaDestinatario(const std::array<QString, 5> &righe)
{
    for (int i = 0; i < 5; ++i)
        destinatario(i + 1) = righe[std::size_t(i)];
}

QString &DocumentoStampa::ripImponibile(int g)
{
    return gruppo(*this, g, &D::Rip_Imponibile1, &D::Rip_Imponibile2, &D::Rip_Imponibile3);
}

QString &DocumentoStampa::ripAliquota(int g)
{
    return gruppo(*this, g, &D::Rip_AliquotaIVA1, &D::Rip_AliquotaIVA2, &D::Rip_AliquotaIVA3);
}

QString &DocumentoStampa::ripImposta(int g)
{
    return gruppo(*this, g, &D::Rip_Imposta1, &D::Rip_Imposta2, &D::Rip_Imposta3);
}

const QString &DocumentoStampa::ripImponibile(int g) const
{
    return gruppo(*this, g, &D::Rip_Imponibile1, &D::Rip_Imponibile2, &D::Rip_Imponibile3);
}

const QString &DocumentoStampa::ripAliquota(int g) const
{
    return gruppo(*this, g, &D::Rip_AliquotaIVA1, &D::Rip_AliquotaIVA2, &D::Rip_AliquotaIVA3);
}

const QString &DocumentoStampa::ripImposta(int g) const
{
    return gruppo(*this, g, &D::Rip_Imposta1, &D::Rip_Imposta2, &D::Rip_Imposta3);
}

namespace Stampa {

std::array<QString, 5> RigheFrantoio(const InfoFrantoio::Dati &m, bool cfPrima)
{
    return {m.ragioneSociale, m.indirizzo, m.riga3(), cfPrima ? m.cf : m.piva,
            cfPrima ? m.piva : m.cf};
}

QString PartitaIvaMittente(const QString &partitaIva)
{
    // Trimming comes first so that a value of blanks counts as empty and its label never prints
    // alone.
    const QString v = partitaIva.trimmed();
    return v.isEmpty() ? QString() : QStringLiteral("Partita I.V.A.: ") + v;
}

QString CodiceFiscaleMittente(const QString &codiceFiscale)
{
    const QString v = codiceFiscale.trimmed();
    return v.isEmpty() ? QString() : QStringLiteral("Codice Fiscale: ") + v;
}

std::array<QString, 5> MittenteFrantoio(const InfoFrantoio::Dati &m, bool cfPrima)
{
    const QString piva = PartitaIvaMittente(m.piva);
    const QString cf = CodiceFiscaleMittente(m.cf);
    return {m.ragioneSociale, m.indirizzo, m.riga3(), cfPrima ? cf : piva, cfPrima ? piva : cf};
}

void InizializzaDocumento(DocumentoStampa &doc)
{
    for (int i = 1; i <= 5; ++i) {
        doc.mittente(i).clear();
        doc.destinatario(i).clear();
    }
    doc.NDOC.clear();
    doc.DataDoc.clear();
    doc.SERIEDOC.clear();
    doc.CAUSALE.clear();
    doc.Trasporto.clear();
    doc.Annotazioni.clear();
    doc.Vettore.clear();
    doc.DestinazioneMerci.clear();
    for (int i = 1; i <= RigheDocumentoStampa; ++i) {
        doc.Quantita[i].clear();
        doc.DESCRIZIONE[i].clear();
        doc.PrezzoU[i].clear();
        doc.Aliquota[i].clear();
        doc.PSF[i].clear();
        doc.MF[i].clear();
        doc.BIO[i].clear();
        doc.Origine[i].clear();
    }
}

QString VuotoSeZero(const QString &testo)
{
    // Only blanks are trimmed, as the documents' amounts carry no other padding.
    const QString t = senzaSpazi(testo);
    // Only these three spellings count as zero: "0,000" comes back as it was given.
    if (t == QLatin1String("0") || t == QLatin1String("0,00") || t == QLatin1String("0.00"))
        return {};
    return testo;
}

} // namespace Stampa
