#pragma once

#include "foundation/InfoFrantoio.h"

#include <QString>
#include <array>

// The print document: what a document window fills and hands to a text layout or to the
// graphical hand-over. Every field is text, amounts included ("###,###,##0.00").
//
// The row columns are indexed 1 to 20, as the documents number their rows; index 0 is unused.
inline constexpr int RigheDocumentoStampa = 20;
using ColonnaDocumento = std::array<QString, RigheDocumentoStampa + 1>;

struct DocumentoStampa
{
    QString Mittente_Riga1, Mittente_Riga2, Mittente_Riga3, Mittente_Riga4, Mittente_Riga5;
    QString Destinatario_Riga1, Destinatario_Riga2, Destinatario_Riga3, Destinatario_Riga4,
        Destinatario_Riga5;
    QString Header1, Header2, Header3, Header4, Header5;
    QString Footer1, Footer2, Footer3, Footer4, Footer5;
    QString DestinazioneMerci;
    QString Riga_Descrittiva;
    QString TipoDoc; // "DDT", "FATTURA", "AUTOFATTURA", "RICEVUTA": set by the layout
    QString NDOC;
    QString DataDoc;
    QString SERIEDOC;

    ColonnaDocumento Quantita;
    ColonnaDocumento DESCRIZIONE;
    ColonnaDocumento UM;
    ColonnaDocumento PrezzoU;
    ColonnaDocumento IMPONIBILE;
    ColonnaDocumento Aliquota;
    ColonnaDocumento PSF;
    ColonnaDocumento MF;
    ColonnaDocumento BIO;
    ColonnaDocumento Origine;

    QString Rip_Imponibile1, Rip_AliquotaIVA1, Rip_Imposta1;
    QString Rip_Imponibile2, Rip_AliquotaIVA2, Rip_Imposta2;
    QString Rip_Imponibile3, Rip_AliquotaIVA3, Rip_Imposta3;
    QString Tot_Imponibile;
    QString Tot_IVA;
    QString TOT_Fattura;

    QString CAUSALE;
    QString Trasporto;
    QString Vettore;
    QString NColli;
    QString AspettoBeni;
    QString Annotazioni;
    QString Gradi_Acidita;

    // The five sender and addressee lines by number (1 to 5), for code that walks them.
    QString &mittente(int riga);
    const QString &mittente(int riga) const;
    QString &destinatario(int riga);
    const QString &destinatario(int riga) const;
    // All five sender or addressee lines at once, in print order.
    void impostaMittente(const std::array<QString, 5> &righe);
    void impostaDestinatario(const std::array<QString, 5> &righe);
    // The three VAT summary groups by number (1 to 3).
    QString &ripImponibile(int gruppo);
    QString &ripAliquota(int gruppo);
    QString &ripImposta(int gruppo);
    const QString &ripImponibile(int gruppo) const;
    const QString &ripAliquota(int gruppo) const;
    const QString &ripImposta(int gruppo) const;
};

namespace Stampa {

// Empties what a document window fills before it fills a reused record. Headings, footers,
// the descriptive line, the kind, units, amounts, summary, totals, packages, appearance and
// acidity keep their values: a window that reuses a record relies on it.
void InizializzaDocumento(DocumentoStampa &doc);

// The mill as a document's sender or addressee: name, address, postcode-town-province, then its
// VAT number and fiscal code, or with `cfPrima` the fiscal code and then the VAT number.
std::array<QString, 5> RigheFrantoio(const InfoFrantoio::Dati &m, bool cfPrima = false);
// The mill as a document's sender: the lines of RigheFrantoio with the VAT number and the
// fiscal code labelled (PartitaIvaMittente, CodiceFiscaleMittente), since a sender block prints
// its lines as they are while an addressee block labels them itself.
std::array<QString, 5> MittenteFrantoio(const InfoFrantoio::Dati &m, bool cfPrima = false);
// A sender's VAT number or fiscal code as its block prints it: "Partita I.V.A.: " or "Codice
// Fiscale: " and the value; empty for an empty value.
QString PartitaIvaMittente(const QString &partitaIva);
QString CodiceFiscaleMittente(const QString &codiceFiscale);

// The empty text for a zero amount ("0", "0,00" or "0.00" once trimmed), so that zeros never
// print; any other text unchanged, not trimmed.
QString VuotoSeZero(const QString &testo);

} // namespace Stampa
