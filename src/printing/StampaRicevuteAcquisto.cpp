/*
 * Composes three receipts as fixed-column text and sends the lines on for output. The two purchase
 * receipts share one box-drawing routine, and a small constant record for each supplies the
 * wording, the optional acidity column and the closing blank rows. The fiscal receipt draws no box
 * or labels: it places bare values by row and column, so its blank rows matter as much as its
 * printed ones. Each print function first prepares the document, then composes its lines and
 * passes them to ChiusuraDocumento. For the fiscal receipt that preparation computes the VAT
 * summary and can stop the print.
 */
#include "printing/StampaRicevuteAcquisto.h"

#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "printing/ComposizioneTesto.h"
#include "printing/LayoutDocumenti.h"
#include "printing/Numeri.h"
#include "printing/RiepilogoIVA.h"
#include "printing/Uscita.h"

namespace Stampa {

namespace {

// What differs between the oil and the olive receipt.
struct Ricevuta
{
    QString titolo;
    QString etichettaSoggetto;
    QString firmaSoggetto;
    // Adds the third table column, with its bar at 56, and the acidity value in the goods row.
    bool acidita;
    // Blank rows after the box. No form feed follows, so they alone set the distance to whatever
    // prints next.
    int righeFinali;
};

void vuotaNelRiquadro(FoglioTesto &f)
{
    f.vai(8).testo(Barra).vai(68).testo(Barra).fine();
}

void barreTabella(FoglioTesto &f, bool acidita)
{
    f.vai(8).testo(Barra).vai(20).testo(Barra);
    if (acidita)
        f.vai(56).testo(Barra);
    f.vai(68).testo(Barra).fine();
}

// The rule's crossings must fall on the bars of barreTabella and on those typed into the heading
// text: 8, 20, 56 and 68, or 8, 20 and 68 without acidity. Move a column in all three places.
void regolaTabella(FoglioTesto &f, bool acidita)
{
    if (acidita)
        f.regola({8, 20, 56, 68});
    else
        f.regola({8, 20, 68});
}

// One receipt in its box from column 8 to column 68.
void ricevuta(FoglioTesto &f, const DocumentoStampa &doc, const Ricevuta &r)
{
    const QString &B = Barra;
    f.vai(9).testo(doc.Mittente_Riga1).fine();
    f.regola({8, 68});
    f.vai(8).testo(B).vai(20).testo(r.titolo).vai(68).testo(B).fine();
    f.regola({8, 68});
    vuotaNelRiquadro(f);
    f.vai(8)
        .testo(B)
        .vai(15)
        .testo(QStringLiteral("RICEVUTA N. ") + doc.NDOC)
        .vai(45)
        .testo(QStringLiteral("DATA : ") + doc.DataDoc)
        .vai(68)
        .testo(B)
        .fine();
    vuotaNelRiquadro(f);
    f.regola({8, 68});
    vuotaNelRiquadro(f);
    // The labels of the three subject rows are all padded to 13 characters. After the bar at 8 and
    // a blank at 9 they fill 10 to 22, so the values line up from column 23.
    f.vai(8)
        .testo(B)
        .testo(QStringLiteral(" "))
        .testo(r.etichettaSoggetto)
        .testo(doc.Destinatario_Riga1)
        .vai(68)
        .testo(B)
        .fine();
    f.vai(8)
        .testo(B)
        .testo(QStringLiteral(" "))
        .testo(QStringLiteral("RESIDENTE  : "))
        .testo(doc.Destinatario_Riga2)
        .vai(68)
        .testo(B)
        .fine();
    f.vai(8)
        .testo(B)
        .testo(QStringLiteral(" "))
        .testo(QStringLiteral("C.FISCALE  : "))
        .testo(doc.Destinatario_Riga4)
        .vai(49)
        .testo(QStringLiteral("P.IVA :"))
        .testo(doc.Destinatario_Riga5)
        .vai(68)
        .testo(B)
        .fine();
    vuotaNelRiquadro(f);
    regolaTabella(f, r.acidita);
    // The bars are part of the text, so the widths are fixed: 11 characters between 8 and 20, then
    // 35 and 11 with acidity, or a single 47 without.
    f.vai(8)
        .testo(
            r.acidita
                ? QStringLiteral("| QUANTITA' |            DESCRIZIONE            |  ACIDITA' |")
                : QStringLiteral("|QUANTITA'KG|                  DESCRIZIONE                  |"))
        .fine();
    regolaTabella(f, r.acidita);
    barreTabella(f, r.acidita);
    // Only item 1 is printed. Its description has columns 24 to 55 with acidity, 24 to 67 without;
    // a longer one pushes the rest of the row to the next line.
    f.vai(8)
        .testo(B)
        .vai(10)
        .testo(R(6, doc.Quantita[1]))
        .vai(20)
        .testo(B)
        .vai(24)
        .testo(doc.DESCRIZIONE[1]);
    if (r.acidita)
        f.vai(56).testo(B).vai(58).testo(R(6, doc.Gradi_Acidita));
    f.vai(68).testo(B).fine();
    barreTabella(f, r.acidita);
    regolaTabella(f, r.acidita);
    vuotaNelRiquadro(f);
    vuotaNelRiquadro(f);
    f.vai(8)
        .testo(B)
        .vai(15)
        .testo(QStringLiteral("IL FRANTOIANO"))
        .vai(49)
        .testo(r.firmaSoggetto)
        .vai(68)
        .testo(B)
        .fine();
    vuotaNelRiquadro(f);
    f.vai(8)
        .testo(B)
        .vai(12)
        .testo(QStringLiteral("___________________"))
        .vai(46)
        .testo(QStringLiteral("___________________"))
        .vai(68)
        .testo(B)
        .fine();
    vuotaNelRiquadro(f);
    f.regola({8, 68});
    // The sender line and the box take 27 rows. With the 6 blank ones an oil receipt takes 33, so
    // two in a row take 66.
    for (int i = 0; i < r.righeFinali; ++i)
        f.vuota();
}

const Ricevuta Olio{QStringLiteral("RICEVUTA ACQUISTO O CONFERIMENTO OLIO"),
                    QStringLiteral("PRODUTTORE : "), QStringLiteral("IL PRODUTTORE"), true, 6};
// The blanks at the start of the title move it from column 20 to 24, as it is shorter than the oil
// title.
const Ricevuta Olive{QStringLiteral("    RICEVUTA ACQUISTO OLIVE"), QStringLiteral("FORNITORE  : "),
                     QStringLiteral("IL FORNITORE"), false, 3};

// The unit of a row on the form: " Kg" when the number the quantity begins with is above 0,
// read with the point as decimal point ("1.500" counts 1,5; "0,5" counts 0), otherwise blanks.
QString unita(const QString &quantita)
{
    // Both results are three characters wide, so the quantity that follows starts at column 35
    // with or without the unit.
    return Formato::leggiNumeroIniziale(quantita) > 0 ? QStringLiteral(" Kg")
                                                      : QStringLiteral("   ");
}

// True when either value is still not zero after rounding to cents: 0.004 counts as nothing, while
// a negative amount counts.
bool haImporto(const QString &imponibile, const QString &imposta)
{
    return Formato::arrotonda(numero(imponibile), 2) != 0 ||
           Formato::arrotonda(numero(imposta), 2) != 0;
}

} // namespace

QStringList LayoutRicevutaAcquistoOlio(const DocumentoStampa &doc)
{
    FoglioTesto f;
    f.controllo(PassoNormale);
    ricevuta(f, doc, Olio);
    return f.righe();
}

QStringList LayoutRicevutaAcquistoOlive(const DocumentoStampa &doc)
{
    FoglioTesto f;
    f.controllo(PassoNormale);
    // Each copy takes 31 rows: a blank one, 27 for the receipt and 3 closing ones, 62 for the
    // pair. The pitch is set once, before both.
    for (int copia = 0; copia < 2; ++copia) {
        f.vuota();
        ricevuta(f, doc, Olive);
    }
    return f.righe();
}

bool StampaRicevutaAcquistoOlio(DocumentoStampa &doc, bool riservato, const ImpostazioniStampa &imp)
{
    Q_UNUSED(riservato);
    AperturaDocumento(doc, QStringLiteral("RICEVUTA"), false, false, false);
    return ChiusuraDocumento(LayoutRicevutaAcquistoOlio(doc), doc, false, imp);
}

bool StampaRicevutaAcquistoOlive(DocumentoStampa &doc, bool riservato,
                                 const ImpostazioniStampa &imp)
{
    Q_UNUSED(riservato);
    AperturaDocumento(doc, QStringLiteral("RICEVUTA"), false, false, false);
    return ChiusuraDocumento(LayoutRicevutaAcquistoOlive(doc), doc, false, imp);
}

// Every row counts, blank ones too: the date is on row 8, items on 12 to 16, further descriptions
// on 17 to 31, VAT on 42 and 43, the second total on 47. Adding or dropping one shifts all that
// follows.
QStringList LayoutRicevutaFiscaleModulo(const DocumentoStampa &doc)
{
    FoglioTesto f;
    f.vai(1).testo(L(doc.Destinatario_Riga1, 30)).vai(47).testo(doc.NDOC).fine();
    f.vai(1).testo(L(doc.Destinatario_Riga2, 30)).fine();
    f.vai(1).testo(L(doc.Destinatario_Riga3, 30)).fine();
    f.vai(1).testo(VZ(doc.Destinatario_Riga4)).fine();
    f.vai(1).testo(VZ(doc.Destinatario_Riga5)).fine();
    f.vuota();
    f.vuota();
    f.vai(42).testo(doc.DataDoc).fine();
    for (int i = 0; i < 3; ++i)
        f.vuota();
    for (int i = 1; i <= 5; ++i) {
        // Descriptions are not cut: a long one pushes the rest of its row to the next line.
        f.vai(1)
            .testo(doc.DESCRIZIONE[i])
            .vai(32)
            .testo(unita(doc.Quantita[i]) + R(6, doc.Quantita[i]))
            .vai(44)
            .testo(R(8, M2(doc.IMPONIBILE[i])))
            .vai(59)
            .testo(R(2, doc.Aliquota[i]))
            .fine();
    }
    // A row without a description still takes its line, which keeps the VAT rows in place.
    for (int i = 6; i <= 20; ++i)
        f.vai(1).testo(doc.DESCRIZIONE[i]).fine();
    for (int i = 0; i < 10; ++i)
        f.vuota();
    f.vai(1)
        .testo(R(8, M2(doc.Rip_Imponibile1)))
        .vai(20)
        .testo(doc.Rip_AliquotaIVA1)
        .vai(30)
        .testo(R(8, doc.Rip_Imposta1))
        .vai(45)
        .testo(R(11, M2(doc.TOT_Fattura)))
        .fine();
    // Printed even when there is no second group. The layout does not check for a third one; its
    // caller does that first.
    f.vai(1)
        .testo(R(8, M2(doc.Rip_Imponibile2)))
        .vai(20)
        .testo(doc.Rip_AliquotaIVA2)
        .vai(30)
        .testo(R(8, doc.Rip_Imposta2))
        .fine();
    for (int i = 0; i < 3; ++i)
        f.vuota();
    f.vai(45).testo(R(11, M2(doc.TOT_Fattura))).fine();
    // Ends the sheet, so the next print starts on a new form, unlike the purchase receipts.
    f.controllo(FineModulo);
    return f.righe();
}

bool StampaRicevutaFiscaleModulo(DocumentoStampa &doc, bool riservato, bool riservato2,
                                 const ImpostazioniStampa &imp)
{
    Q_UNUSED(riservato);
    Q_UNUSED(riservato2);
    // Set here directly, since this receipt does not go through AperturaDocumento.
    doc.TipoDoc = QStringLiteral("RICEVUTA");
    // Must run before the check on the third group and before the layout, as both read the summary
    // it computes.
    if (CalcolaRiepilogoIVA(doc, false, false) == RiepilogoTroppeAliquote) {
        Messaggi::corrente().avviso(MessaggioTroppeAliquote());
        return false;
    }
    // The form has two VAT rows: a third group with an amount would be counted in the total
    // and shown nowhere.
    if (haImporto(doc.Rip_Imponibile3, doc.Rip_Imposta3)) {
        // By now the kind and the computed summary are already in `doc`, and they stay there after
        // the refusal.
        Messaggi::corrente().avviso(MessaggioTreAliquoteModulo);
        return false;
    }
    return ChiusuraDocumento(LayoutRicevutaFiscaleModulo(doc), doc, false, imp);
}

} // namespace Stampa
