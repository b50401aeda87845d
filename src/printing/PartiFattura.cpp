/*
 * Composes the shared pieces of the invoice page on a FoglioTesto, placing bars and values at
 * absolute columns. TestataFattura writes the top of the page, the item functions fill a table
 * with bars at 1, 11, 46, 56, 72 and 78, and BloccoRiepilogo closes with notes, VAT groups and
 * totals. The same columns recur in the rules, headings and rows, so moving one means changing
 * them together. RigaNote and RigaNoteGruppo leave their line open, and CellaRiquadro or
 * ChiusuraRiquadro must follow to end it.
 */
#include "printing/PartiFattura.h"

#include "printing/LayoutDocumenti.h"

namespace Stampa {

namespace {

const QString &B = Barra;

QString euro(const QString &importo)
{
    // Six characters of label and a field of 14 take 20 of the 21 columns between the bars at 56
    // and 78.
    return QStringLiteral("(euro)") + R(14, importo);
}

} // namespace

void TestataFattura(FoglioTesto &f, const DocumentoStampa &doc, bool intestazione,
                    const QString &etichettaNumero, const QString &etichettaData, int colonnaValori,
                    const QString &titoloRiga2)
{
    // The page counts on 20 lines here: the control line, 8 of sender block, 6 of addressee and
    // the 5 written below. The lines after the sender block keep their number on pre-printed
    // paper, where Cornice decides what stands in place of the bars.
    const QString F = Cornice(intestazione);
    InizioDocumento(f, doc, intestazione, QStringLiteral("Mittente :"), titoloRiga2);
    Destinatario(f, doc, F, QStringLiteral("Spett.le"), 40, 43);
    RigaCornice(f, F);
    RigaEtichetta(f, F, etichettaNumero, colonnaValori, doc.NDOC + QLatin1Char(' ') + doc.SERIEDOC);
    RigaEtichetta(f, F, etichettaData, colonnaValori, doc.DataDoc);
    RigaCornice(f, F);
    // The text starts at column 5 and has 73 columns before the closing bar; it is not cut here.
    f.vai(1).testo(F).spazi(3).testo(doc.Riga_Descrittiva).vai(78).testo(F).fine();
}

void Destinatario(FoglioTesto &f, const DocumentoStampa &doc, const QString &cornice,
                  const QString &titolo, int colonnaTitolo, int colonnaRighe, bool senzaPartitaIva)
{
    f.vai(1).testo(cornice).vai(colonnaTitolo).testo(titolo).vai(78).testo(cornice).fine();
    // Each line as long as the room up to the frame allows.
    for (int i = 1; i <= 3; ++i) {
        // The cut follows the starting column: from column 43 there is room for 35 characters,
        // columns 43 to 77, so the closing bar stays in place.
        f.vai(1)
            .testo(cornice)
            .vai(colonnaRighe)
            .testo(L(doc.destinatario(i), 78 - colonnaRighe))
            .vai(78)
            .testo(cornice)
            .fine();
    }
    f.vai(1)
        .testo(cornice)
        .vai(colonnaRighe)
        .testo(QStringLiteral("Codice Fiscale: ") + VZ(doc.Destinatario_Riga4))
        .vai(78)
        .testo(cornice)
        .fine();
    // A framed empty line takes the place of the VAT number, so the block is six lines long either
    // way and what follows does not move.
    if (senzaPartitaIva) {
        RigaCornice(f, cornice);
        return;
    }
    f.vai(1)
        .testo(cornice)
        .vai(colonnaRighe)
        .testo(QStringLiteral("Partita I.V.A.: ") + VZ(doc.Destinatario_Riga5))
        .vai(78)
        .testo(cornice)
        .fine();
}

void RigaEtichetta(FoglioTesto &f, const QString &cornice, const QString &etichetta,
                   int colonnaValore, const QString &valore)
{
    // The label starts at column 5, so `colonnaValore` must lie past its end: "NUMERO FATTURA :"
    // fills columns 5 to 20, and its value can start from 21.
    f.vai(1)
        .testo(cornice)
        .spazi(3)
        .testo(etichetta)
        .vai(colonnaValore)
        .testo(valore)
        .vai(78)
        .testo(cornice)
        .fine();
}

void RigaCornice(FoglioTesto &f, const QString &cornice)
{
    f.vai(1).testo(cornice).vai(78).testo(cornice).fine();
}

void IntestazioneArticoli(FoglioTesto &f, const QString &titoloImporto)
{
    // The bars leave 9 columns for the quantity, 34 for the description, 9 for the price, 15 for
    // the amount and 5 for the rate. The headings and RigaArticolo must fit in these widths.
    f.regola({1, 11, 46, 56, 72, 78});
    f.vai(1)
        .testo(B)
        .vai(11)
        .testo(B)
        .vai(46)
        .testo(B)
        .vai(48)
        .testo(QStringLiteral("PREZZO"))
        .vai(56)
        .testo(B)
        .vai(72)
        .testo(B)
        .vai(78)
        .testo(B)
        .fine();
    f.vai(1)
        .testo(B)
        .vai(2)
        .testo(QStringLiteral("QUANTITA'"))
        .vai(11)
        .testo(B)
        .vai(23)
        .testo(QStringLiteral("DESCRIZIONE"))
        .vai(46)
        .testo(B)
        .vai(48)
        .testo(QStringLiteral("UNITARIO"))
        .vai(56)
        .testo(B)
        .vai(59)
        .testo(titoloImporto)
        .vai(72)
        .testo(B)
        .vai(73)
        .testo(QStringLiteral("ALIQ."))
        .vai(78)
        .testo(B)
        .fine();
    // The line stays open between the two statements: the nine characters of the unit fill columns
    // 2 to 10, and the next statement goes on from the bar at 11.
    f.vai(1).testo(B).testo(QStringLiteral(" (K.G.)  "));
    f.vai(11).testo(B).vai(46).testo(B).vai(56).testo(B).vai(72).testo(B).vai(78).testo(B).fine();
    f.regola({1, 11, 46, 56, 72, 78});
}

void RigaArticolo(FoglioTesto &f, const DocumentoStampa &doc, int i, const ColonneArticoli &colonne)
{
    // The masks are chosen before the row is composed, so the options change the values and never
    // the columns. `i` goes straight to the record's arrays: the caller keeps it within them.
    const QString prezzo = colonne.prezzoDueDecimali ? M2(doc.PrezzoU[i]) : M23(doc.PrezzoU[i]);
    const QString importo =
        colonne.importoSenzaMaschera ? doc.IMPONIBILE[i] : M2(doc.IMPONIBILE[i]);
    // Quantity and description print as the record holds them, with room for 7 characters from
    // column 4 and 34 from column 12. Price and amount go in fields of 8 and 14, one column short
    // of the next bar.
    f.vai(1)
        .testo(B)
        .vai(4)
        .testo(doc.Quantita[i])
        .vai(11)
        .testo(B)
        .testo(doc.DESCRIZIONE[i])
        .vai(46)
        .testo(B)
        .testo(R(8, prezzo))
        .vai(56)
        .testo(B)
        .testo(R(14, importo))
        .vai(72)
        .testo(B)
        .vai(75)
        .testo(colonne.senzaAliquota ? QStringLiteral("  ") : doc.Aliquota[i])
        .vai(78)
        .testo(B)
        .fine();
}

void RigheArticoliVuote(FoglioTesto &f, int n)
{
    // Zero or a negative `n` writes nothing, so a caller may pass the rows left over without a
    // test.
    for (int i = 0; i < n; ++i) {
        f.vai(1)
            .testo(B)
            .vai(11)
            .testo(B)
            .vai(46)
            .testo(B)
            .vai(56)
            .testo(B)
            .vai(72)
            .testo(B)
            .vai(78)
            .testo(B)
            .fine();
    }
}

void RigaOrigine(FoglioTesto &f)
{
    f.vai(1)
        .testo(B)
        .vai(11)
        .testo(B)
        .testo(QStringLiteral(" PRODOTTO DI ORIGINE ITALIANA"))
        .vai(46)
        .testo(B)
        .vai(56)
        .testo(B)
        .vai(72)
        .testo(B)
        .vai(78)
        .testo(B)
        .fine();
}

void IntestazioneNote(FoglioTesto &f)
{
    // The 29 columns between the bars at 1 and 31 are the length of a notes chunk; changing either
    // bar means changing how Nota divides the text.
    f.vai(1)
        .testo(B)
        .testo(QStringLiteral("NOTE :"))
        .vai(31)
        .testo(B)
        .testo(QStringLiteral("IMPONIB."))
        .vai(41)
        .testo(B)
        .testo(QStringLiteral("IVA%"))
        .vai(46)
        .testo(B)
        .testo(QStringLiteral(" IMPOSTA"))
        .vai(56)
        .testo(B)
        .testo(QStringLiteral("TOT. IMPONIBILE"))
        .vai(78)
        .testo(B)
        .fine();
}

void RigaNote(FoglioTesto &f, const QString &annotazioni, int k)
{
    // There is no fine() here: the line waits for its right-hand cell from column 56.
    f.vai(1)
        .testo(B)
        .testo(Nota(annotazioni, k))
        .vai(31)
        .testo(B)
        .vai(41)
        .testo(B)
        .vai(46)
        .testo(B);
}

void RigaNoteGruppo(FoglioTesto &f, const DocumentoStampa &doc, int k, int gruppo)
{
    // VZ is applied before R, so a zero amount becomes a blank field of the same width. The
    // taxable amount takes 8 of its 9 columns, and the tax takes a blank and 7 of its 9. The line
    // is left open here too.
    f.vai(1)
        .testo(B)
        .testo(Nota(doc.Annotazioni, k))
        .vai(31)
        .testo(B)
        .testo(R(8, VZ(doc.ripImponibile(gruppo))))
        .vai(41)
        .testo(B)
        .testo(QStringLiteral(" "))
        .testo(VZ(doc.ripAliquota(gruppo)))
        .vai(46)
        .testo(B)
        .testo(QStringLiteral(" "))
        .testo(R(7, VZ(doc.ripImposta(gruppo))));
}

void CellaRiquadro(FoglioTesto &f, const QString &testo)
{
    // Goes on with the line a notes function left open and ends it. The text has 21 columns, 57 to
    // 77.
    f.vai(56).testo(B).testo(testo).vai(78).testo(B).fine();
}

void ChiusuraRiquadro(FoglioTesto &f)
{
    f.vai(56).testo(QStringLiteral("+---------------------+")).fine();
}

void BloccoRiepilogo(FoglioTesto &f, const DocumentoStampa &doc, const OpzioniRiepilogo &opzioni)
{
    // One mask choice for the taxable, tax and document totals, so that the three print alike.
    const auto totale = [&opzioni](const QString &importo) {
        return euro(opzioni.totaliSenzaMaschera ? importo : M2(importo));
    };
    const QString &note = doc.Annotazioni;

    // This rule joins two tables: 11 and 72 close item columns, 31 and 41 open those of the notes
    // block. The closing rule therefore leaves 11 and 72 out.
    f.regola({1, 11, 31, 41, 46, 56, 72, 78});
    IntestazioneNote(f);
    // Group 1 is written out here because its masks depend on the options. Unlike groups 2 and 3
    // its values do not pass through VZ.
    f.vai(1)
        .testo(B)
        .testo(Nota(note, 1))
        .vai(31)
        .testo(B)
        .testo(
            R(8, opzioni.imponibile1SenzaMaschera ? doc.Rip_Imponibile1 : M2(doc.Rip_Imponibile1)))
        .vai(41)
        .testo(B)
        .testo(QLatin1Char(' ') + doc.Rip_AliquotaIVA1)
        .vai(46)
        .testo(B)
        .testo(QStringLiteral(" "))
        .testo(R(7, opzioni.imposta1DueDecimali ? M2(doc.Rip_Imposta1) : doc.Rip_Imposta1));
    CellaRiquadro(f, totale(doc.Tot_Imponibile));
    // From here left and right advance together, one notes chunk and one box cell or frame a line.
    // The chunks must stay in order from 1 to 7, which gives the notes 7 x 29 = 203 characters;
    // text beyond that does not print in this block.
    RigaNoteGruppo(f, doc, 2, 2);
    ChiusuraRiquadro(f);
    // The third group counts in the totals, so it prints too, below the second.
    RigaNoteGruppo(f, doc, 3, 3);
    CellaRiquadro(f, QStringLiteral("TOTALE IVA"));
    RigaNote(f, note, 4);
    CellaRiquadro(f, totale(doc.Tot_IVA));
    RigaNote(f, note, 5);
    ChiusuraRiquadro(f);
    RigaNote(f, note, 6);
    CellaRiquadro(f, opzioni.titoloTotale);
    RigaNote(f, note, 7);
    CellaRiquadro(f, totale(doc.TOT_Fattura));
    f.regola({1, 31, 41, 46, 56, 78});
}

} // namespace Stampa
