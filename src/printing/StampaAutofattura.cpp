/*
 * Builds two documents as lists of fixed-width text lines, a self-invoice with an alternative
 * receipt form and a producer's receipt, and hands them on for delivery. Each print function first
 * brings the record up to date, then sets its kind, and only then composes the page, because the
 * layouts take the record as const and print the totals they find in it. The small helpers all
 * write to the one sheet passed to them by reference, so the order of the calls is the order of
 * the lines on paper. The lines and the record finally go together to ChiusuraDocumento, whose
 * result is the caller's answer.
 */
#include "printing/StampaAutofattura.h"

#include "printing/ComposizioneTesto.h"
#include "printing/LayoutDocumenti.h"
#include "printing/PartiFattura.h"
#include "printing/RiepilogoIVA.h"
#include "printing/Uscita.h"

namespace Stampa {

namespace {

const QString &B = Barra;

const QString DichiarazioneAutofattura[] = {
    QStringLiteral("Il sottoscritto si  dichiara esonerato dall'obbligo della  fatturazione "),
    QStringLiteral("ai sensi dell' art. 34  del  DPR 26/10/72, N.633  e  succ. mod."),
};
// One entry is one printed line. The longest here has 74 characters, and rigaTesto has room for
// 75.
const QString DichiarazionePrivato[] = {
    QStringLiteral("Il sottoscritto in qualita' di privato consumatore dichiara di cedere al  "),
    QStringLiteral("frantoio in intestazione, le quantita' di olio e/o sansa sopra riportate,"),
    QStringLiteral("valutate al prezzo di mercato, quale molenda per le prestazioni di "),
    QStringLiteral("molitura olive ricevute."),
};

// The text is not cut: columns 3 to 77 hold 75 characters, and a longer text would run past the
// place of the closing bar.
void rigaTesto(FoglioTesto &f, const QString &testo)
{
    f.vai(1).testo(B).vai(3).testo(testo).vai(78).testo(B).fine();
}

// N is deduced from the array, so a declaration can gain or lose lines without a change here.
template<std::size_t N>
void dichiarazione(FoglioTesto &f, const QString (&righe)[N])
{
    for (const QString &r : righe)
        rigaTesto(f, r);
}

// Notes chunk k with the bare bars, then the right-hand box cell.
void notaECella(FoglioTesto &f, const DocumentoStampa &doc, int k, const QString &cella)
{
    RigaNote(f, doc.Annotazioni, k);
    CellaRiquadro(f, cella);
}

// As notaECella, but the right-hand box is closed on this line instead of receiving a cell.
void notaEChiusura(FoglioTesto &f, const DocumentoStampa &doc, int k)
{
    RigaNote(f, doc.Annotazioni, k);
    ChiusuraRiquadro(f);
}

// The notes block of the receipt form: no VAT cells but the groups' (as the self-invoice
// prints them below group 1), the document total in the first box.
void bloccoRicevuta(FoglioTesto &f, const DocumentoStampa &doc)
{
    f.regola({1, 11, 31, 41, 46, 56, 72, 78});
    f.vai(1).testo(B).testo(QStringLiteral("NOTE :")).vai(31).testo(B).vai(41).testo(B).vai(46);
    f.testo(B);
    CellaRiquadro(f, QStringLiteral("TOTALE DOCUMENTO"));
    notaECella(f, doc, 1, QStringLiteral("(euro)") + R(14, M2(doc.TOT_Fattura)));
    // The chunk numbers run from 1 to 7 over these calls, one to a line: a call dropped or
    // repeated would lose or double a piece of the notes.
    RigaNoteGruppo(f, doc, 2, 2);
    ChiusuraRiquadro(f);
    RigaNoteGruppo(f, doc, 3, 3);
    CellaRiquadro(f, QString());
    notaECella(f, doc, 4, QString());
    notaEChiusura(f, doc, 5);
    notaECella(f, doc, 6, QString());
    notaECella(f, doc, 7, QString());
    f.regola({1, 31, 41, 46, 56, 78});
}

void firma(FoglioTesto &f)
{
    RigaCornice(f, B);
    rigaTesto(f, QStringLiteral("FIRMA......................"));
}

} // namespace

// One function serves both forms, so a change outside the `ricevutaPrivato` branches alters both.
// The heading is framed with F, which depends on `intestazione`; the lines from the declaration
// down use B whatever the paper.
QStringList LayoutAutofattura(const DocumentoStampa &doc, bool intestazione, bool prezziIvaInclusa,
                              bool ricevutaPrivato)
{
    FoglioTesto f;
    const QString F = Cornice(intestazione);
    InizioDocumento(f, doc, intestazione);
    Destinatario(f, doc, F, QStringLiteral("Per Acquisto Effettuato Presso"), 43, 46,
                 ricevutaPrivato);
    RigaCornice(f, F);
    RigaCornice(f, F);
    // Both branches make two calls: on the receipt form an empty frame line takes the place of the
    // number, so this choice does not shift what follows.
    if (ricevutaPrivato) {
        RigaCornice(f, F);
        RigaEtichetta(f, F, QStringLiteral("DATA RICEVUTA      :"), 26, doc.DataDoc);
    } else {
        RigaEtichetta(f, F, QStringLiteral("NUMERO AUTOFATTURA :"), 26,
                      doc.NDOC + QLatin1Char(' ') + doc.SERIEDOC);
        RigaEtichetta(f, F, QStringLiteral("DATA AUTOFATTURA   :"), 26, doc.DataDoc);
    }
    RigaCornice(f, F);

    // Only the title changes here. CalcolaRiepilogoIVA leaves VAT inside the row amounts when the
    // prices include it: 10 pieces at 1,22 and rate 22 give a row of 12,20, while the summary
    // splits it into 10,00 and 2,20.
    IntestazioneArticoli(f, prezziIvaInclusa ? TitoloImporto : TitoloImponibile);
    RigheArticoliVuote(f, 1);
    ColonneArticoli colonne;
    colonne.senzaAliquota = ricevutaPrivato;
    // Twelve is also the number of rows CalcolaRiepilogoIVA adds up; printing more would show rows
    // that the totals leave out.
    for (int i = 1; i <= 12; ++i)
        RigaArticolo(f, doc, i, colonne);
    RigheArticoliVuote(f, 3);
    RigaOrigine(f);

    if (ricevutaPrivato) {
        bloccoRicevuta(f, doc);
    } else {
        OpzioniRiepilogo riepilogo;
        riepilogo.titoloTotale = QStringLiteral("TOTALE AUTOFATTURA");
        riepilogo.imposta1DueDecimali = true;
        BloccoRiepilogo(f, doc, riepilogo);
    }
    RigaCornice(f, B);
    if (ricevutaPrivato)
        dichiarazione(f, DichiarazionePrivato);
    else
        dichiarazione(f, DichiarazioneAutofattura);
    firma(f);
    f.regola({1, 78});
    f.controllo(FineModulo);
    return f.righe();
}

// Uses the same item table and notes helpers as the self-invoice, but writes the addressee itself,
// since these lines keep their bars on any paper.
QStringList LayoutRicevutaProduttore(const DocumentoStampa &doc, bool intestazione,
                                     bool stampaNumero)
{
    FoglioTesto f;
    // The producer issues and signs the receipt: no pre-printed form carries his name, so his
    // block prints whatever the paper.
    Q_UNUSED(intestazione);
    InizioDocumento(f, doc, true, QStringLiteral("MITTENTE"), QString());
    // From here every line has its bars, whatever the paper.
    f.vai(1).testo(B).vai(43).testo(QStringLiteral("DESTINATARIO")).vai(78).testo(B).fine();
    f.vai(1).testo(B).vai(43).testo(L(doc.Destinatario_Riga1, 32)).vai(78).testo(B).fine();
    // 78 - 43 gives 35, the columns from 43 to 77, so a text of that width ends just before the
    // bar.
    for (int i = 2; i <= 3; ++i)
        f.vai(1).testo(B).vai(43).testo(L(doc.destinatario(i), 78 - 43)).vai(78).testo(B).fine();
    f.vai(1)
        .testo(B)
        .vai(43)
        .testo(QStringLiteral("Codice Fiscale: ") + VZ(doc.Destinatario_Riga4))
        .vai(78)
        .testo(B)
        .fine();
    f.vai(1)
        .testo(B)
        .vai(43)
        .testo(QStringLiteral("Partita I.V.A.: ") + VZ(doc.Destinatario_Riga5))
        .vai(78)
        .testo(B)
        .fine();
    // How the unit prices are reckoned, when the record says it.
    f.vai(1).testo(B).spazi(3).testo(L(doc.Riga_Descrittiva, 73)).vai(78).testo(B).fine();
    RigaCornice(f, B);
    // Without a number an empty line is written in its place, so the date stays at the same
    // height.
    if (stampaNumero)
        RigaEtichetta(f, B, QStringLiteral("NUMERO RICEVUTA :"), 26, doc.NDOC);
    else
        RigaCornice(f, B);
    RigaEtichetta(f, B, QStringLiteral("DATA RICEVUTA   :"), 26, doc.DataDoc);
    RigaCornice(f, B);

    // The title is fixed because StampaRicevutaProduttore has the amounts computed as including
    // VAT.
    IntestazioneArticoli(f, TitoloImporto);
    RigheArticoliVuote(f, 1);
    for (int i = 1; i <= 12; ++i)
        RigaArticolo(f, doc, i);
    // Four empty lines, against three and the origin line in LayoutAutofattura.
    RigheArticoliVuote(f, 4);

    // Only the document total: the VAT cells and the taxable and VAT totals stay empty.
    f.regola({1, 11, 31, 41, 46, 56, 72, 78});
    IntestazioneNote(f);
    // As in the receipt form above, the notes chunks must run from 1 to 7 without gaps.
    notaECella(f, doc, 1, QStringLiteral("(euro)"));
    notaEChiusura(f, doc, 2);
    notaECella(f, doc, 3, QStringLiteral("TOTALE IVA"));
    notaECella(f, doc, 4, QStringLiteral("(euro)"));
    notaEChiusura(f, doc, 5);
    notaECella(f, doc, 6, QStringLiteral("TOTALE DOCUMENTO"));
    notaECella(f, doc, 7, QStringLiteral("(euro)") + R(14, M2(doc.TOT_Fattura)));
    f.regola({1, 31, 41, 46, 56, 78});

    RigaCornice(f, B);
    dichiarazione(f, DichiarazionePrivato);
    firma(f);
    RigaCornice(f, B);
    rigaTesto(f, QStringLiteral("Produttore Occasionale fuori campo IVA ai sensi dell'Art. 2"));
    f.regola({1, 78});
    f.controllo(FineModulo);
    return f.righe();
}

// A number made only of blanks counts as missing. The setting is read only when the number is
// missing, so a producer with a VAT number never gets the receipt form.
bool RicevutaPrivato(const QString &partitaIvaProduttore, const ContestoParametri &parametri)
{
    return partitaIvaProduttore.trimmed().isEmpty() &&
           parametri.valore(QStringLiteral("RicevutaAutofattura")).toBool();
}

bool StampaAutofattura(DocumentoStampa &doc, bool riservato, bool prezziIvaInclusa, bool ricalcola,
                       bool ricevutaPrivato, const ImpostazioniStampa &imp)
{
    Q_UNUSED(riservato);
    // Must precede the layout, which prints the amounts this step may recompute. On refusal the
    // function returns before the kind is set or a line composed.
    if (!AperturaDocumento(doc, QString(), ricalcola, prezziIvaInclusa, true))
        return false;
    doc.TipoDoc = QStringLiteral("AUTOFATTURA");
    // The delivery and the layout must receive the same flag, or the text and the graphical print
    // would show different forms.
    ModoConsegna modo;
    modo.ricevutaPrivato = ricevutaPrivato;
    return ChiusuraDocumento(
        LayoutAutofattura(doc, IntestazioneAttiva(imp), prezziIvaInclusa, ricevutaPrivato), doc,
        imp, modo);
}

bool StampaRicevutaProduttore(DocumentoStampa &doc, bool stampaNumero,
                              const ImpostazioniStampa &imp)
{
    // The result can be ignored: RiepilogoTroppeAliquote only reports that a fourth group did not
    // fit the summary, while TOT_Fattura already covers every group.
    CalcolaRiepilogoIVA(doc, true, true);
    doc.TipoDoc = QStringLiteral("RICEVUTA");
    return ChiusuraDocumento(LayoutRicevutaProduttore(doc, IntestazioneAttiva(imp), stampaNumero),
                             doc, imp, ModoConsegna{});
}

} // namespace Stampa
