/*
 * Loads a stored oil purchase document and its producer, fills a print record from them and sends
 * it to the printer or the preview, then does the same for a listing of the receipts attached to
 * it. The functions that build the record, columns and title only transform their arguments;
 * stampa does the reading and fixes the order. The document goes first, and the listing is
 * attempted only if that print succeeded or was not requested. The outcome is reported through
 * Esito.
 */
#include "trade/StampaDocAcquistoOlio.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"

namespace StampaDocAcquistoOlio {

namespace {

// Used for the unit price alone; quantity and VAT rate go through Formato::testoNumero without a
// mask.
const QString MascheraPrezzoDoc = QStringLiteral("###,###,##0.00####");

// A stored number as the print record holds it: decimal comma; empty for Null or blank.
QString numeroDoc(const QVariant &v)
{
    // Keeps a missing value apart from a stored 0: the former leaves the box blank, the latter is
    // formatted as a number.
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return {};
    return Formato::testoNumero(FUNZIONI::ValoreNumerico(v));
}

QString codiceNome(const Produttore &p)
{
    return p.codice + QLatin1Char(' ') + p.cognome + QLatin1Char(' ') + p.nome;
}

QString riga3Produttore(const Produttore &p)
{
    return p.cap + QStringLiteral(" - ") + p.citta + QLatin1Char(' ') + p.provProduzione;
}

} // namespace

std::optional<Produttore> leggiProduttore(db::Database &db, qint64 codice)
{
    auto st = db.query(QStringLiteral("SELECT Codice, Cognome, Nome, Indirizzo, Cap, Citta, "
                                      "ProvProduzione, CF, PIVA FROM Produttori WHERE Codice = ? "
                                      "LIMIT 1"),
                       {codice});
    if (!st.next())
        return std::nullopt;
    Produttore p;
    // The pointers follow the column order of the SELECT, since the loop copies column i into
    // field i. A column added or moved in one must be changed in the other, together with the
    // loop's bound of 9.
    QString *campi[] = {&p.codice, &p.cognome,        &p.nome, &p.indirizzo, &p.cap,
                        &p.citta,  &p.provProduzione, &p.cf,   &p.piva};
    for (int i = 0; i < 9; ++i)
        *campi[i] = FUNZIONI::TestoNonNullo(st.value(i));
    return p;
}

DocumentoStampa documento(const AcquistoOlio::Documento &d,
                          const std::optional<Produttore> &produttore,
                          const AcquistoOlio::Frantoio &m, const QString &campagna)
{
    DocumentoStampa doc;
    // An absent producer becomes an empty record, so the field copies below need no test. The
    // composed lines do need one, because their separators would otherwise print alone, such as "
    // - " in the third line.
    const Produttore p = produttore.value_or(Produttore{});
    const bool trovato = produttore.has_value();
    const QString riga1 = trovato ? codiceNome(p) : QString();
    const QString riga3 = trovato ? riga3Produttore(p) : QString();
    if (d.tipo == AcquistoOlio::Autofattura) {
        doc.impostaMittente(Stampa::MittenteFrantoio(m));
        doc.Destinatario_Riga1 = riga1;
        doc.Destinatario_Riga2 = p.indirizzo;
        doc.Destinatario_Riga3 = riga3;
        // Printed after "Codice Fiscale: ": his fiscal code, his VAT number only without one.
        doc.Destinatario_Riga4 = p.cf.trimmed().isEmpty() ? p.piva : p.cf;
        doc.Destinatario_Riga5 = p.piva;
        doc.NDOC = QString::number(d.numero);
    } else {
        doc.Mittente_Riga1 = riga1;
        doc.Mittente_Riga2 = p.indirizzo;
        doc.Mittente_Riga3 = riga3;
        doc.Mittente_Riga4 = p.piva;
        doc.Mittente_Riga5 = p.cf;
        doc.impostaDestinatario(Stampa::RigheFrantoio(m, true));
    }
    doc.DataDoc = Formato::data(d.data);
    doc.Quantita[1] = Formato::testoNumero(d.quantita);
    doc.DESCRIZIONE[1] = d.tipoOlio;
    // A Null or blank price prints as an empty box, not as zero.
    doc.PrezzoU[1] = d.prezzo.isNull() || d.prezzo.toString().trimmed().isEmpty()
                         ? QString()
                         : Formato::numero(FUNZIONI::ValoreNumerico(d.prezzo), MascheraPrezzoDoc);
    doc.Aliquota[1] = numeroDoc(d.iva);
    doc.DESCRIZIONE[5] = QStringLiteral("Rif. Campagna olearia ") + campagna;
    return doc;
}

QString sqlRiepilogo()
{
    // The six fields must stay in the order of the headings after "ID" in layoutRiepilogo, whose
    // totals and formats go by field position. NRicevuta settles the order of receipts with the
    // same date.
    return QStringLiteral("SELECT NRicevuta, DataRicevuta, Quantita, Acidita, Prezzo, "
                          "PrezzoTotale FROM DocAcquisto_Allegato WHERE ID_DOC = ? "
                          "ORDER BY DataRicevuta, NRicevuta");
}

LayoutTabulato layoutRiepilogo()
{
    LayoutTabulato l;
    l.NumeroColonne = 7;
    l.Intestazione = {QStringLiteral("ID"),
                      QStringLiteral("N.RICEVUTA"),
                      QStringLiteral("DATA RICEVUTA"),
                      QStringLiteral("QUANTITA (KG)"),
                      QStringLiteral("ACIDITA %"),
                      QStringLiteral("PREZZO UNITARIO"),
                      QStringLiteral("VALORE OLIO")};
    // Each start column: the previous start, two, and the previous heading's width (4 for the
    // row number).
    int posizione = 2;
    l.Posizione.append(QString::number(posizione));
    // The starts come out as 2, 8, 20, 35, 50, 61, 78 and 91: eight values for seven columns, the
    // last marking where the final column ends. Changing a heading's text therefore shifts every
    // column after it.
    for (int k = 0; k < l.Intestazione.size(); ++k) {
        posizione += 2 + (k == 0 ? 4 : int(l.Intestazione[k].size()));
        l.Posizione.append(QString::number(posizione));
    }
    // These lists have one entry per query field, without the row number, so index 2 is Quantita
    // and index 5 is PrezzoTotale. The unit price is not summed.
    l.Totalizza = {false, false, true, false, false, true};
    l.Totale = {0, 0, 0, 0, 0, 0};
    l.Formato = {
        {}, {}, {}, {}, QStringLiteral("###,###,##0.00"), QStringLiteral("###,###,##0.00")};
    return l;
}

QString titoloRiepilogo(const std::optional<Produttore> &produttore,
                        const AcquistoOlio::Documento &d)
{
    // A producer no longer in the registry leaves the name empty.
    const QString nome =
        produttore ? produttore->cognome + QLatin1Char(' ') + produttore->nome : QString();
    return QStringLiteral("RIEPILOGO RICEVUTE PRODUTTORE : ") + nome +
           QStringLiteral("\r\n ") + d.tipo + QStringLiteral(" N° ") + QString::number(d.numero) +
           QStringLiteral(" DEL ") + Formato::data(d.data);
}

Esito stampa(db::Database &db, qint64 id, bool conDocumento, bool conRiepilogo, bool anteprima)
{
    // Read before anything is printed, so an unknown id ends here with a message and no partial
    // output.
    const auto d = AcquistoOlio::leggiDocumento(db, AcquistoOlio::Autofattura, id);
    if (!d) {
        Messaggi::corrente().mostra(
            {MessaggioDocumentoAssente, TitoloDocumentoAssente, Messaggi::Icona::Critico});
        return Esito::DocumentoAssente;
    }
    const AcquistoOlio::Frantoio frantoio = InfoFrantoio::leggi(db);
    const auto produttore = leggiProduttore(db, d->produttore);
    if (conDocumento) {
        DocumentoStampa doc =
            documento(*d, produttore, frantoio, GLOBALI::stato().CampagnaCorrente);
        bool uscito = false;
        if (d->tipo == AcquistoOlio::Autofattura) {
            // The settings are loaded by print code, and only the preview flag is replaced by the
            // caller's choice.
            auto imp = Stampa::ImpostaStampa(AcquistoOlio::CodiceStampaAutofattura);
            imp.ModoAnteprima = anteprima;
            uscito = Stampa::StampaAutofattura(doc, false, false, true, false, imp);
        } else {
            auto imp = Stampa::ImpostaStampa(AcquistoOlio::CodiceStampaFattura);
            imp.ModoAnteprima = anteprima;
            uscito = Stampa::StampaFattura(doc, false, true, false, imp);
        }
        // A document that did not go out also stops the summary, even when it was requested.
        if (!uscito)
            return Esito::NonStampato;
    }
    // Also reached when neither print was requested, which counts as Stampato.
    if (!conRiepilogo)
        return Esito::Stampato;
    // Checked ahead of the listing so that an empty one is never produced. By this point the
    // document itself may already have been printed, so SenzaRicevute does not mean that nothing
    // went out.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM DocAcquisto_Allegato WHERE ID_DOC = ?"),
                  {id})
            .toLongLong() == 0)
        return Esito::SenzaRicevute;
    // A narrow listing: the sheet it fits upright, at the size of the settings.
    auto imp = Stampa::ImpostaStampa(CodiceStampaRiepilogo);
    imp.ModoAnteprima = anteprima;
    LayoutTabulato layout = layoutRiepilogo();
    // The listing receives the archive's path and the query text; the id in the last argument
    // fills the query's single placeholder.
    return Tabulato::CreaTabulato(db.path(), sqlRiepilogo(), layout,
                                  titoloRiepilogo(produttore, *d), true, 0, true, true,
                                  true, imp, {id})
               ? Esito::Stampato
               : Esito::NonStampato;
}

} // namespace StampaDocAcquistoOlio
