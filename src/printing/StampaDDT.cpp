/*
 * Composes a transport document and an olive delivery ticket as fixed-width text, neither of which
 * shows prices or VAT. The layouts only read the record and return the finished lines; the print
 * functions prepare the record or the settings and pass everything to ChiusuraDocumento. Each
 * table repeats its column positions in its rules, titles, empty lines and data lines, so moving a
 * column means changing all of them together. Many values are written uncut, and one that is too
 * long displaces the bar after it.
 */
#include "printing/StampaDDT.h"

#include "foundation/Globali.h"
#include "printing/ComposizioneTesto.h"
#include "printing/LayoutDocumenti.h"
#include "printing/Uscita.h"

namespace Stampa {

namespace {

// A line of the frame F with nothing inside.
void vuotaIncorniciata(FoglioTesto &f, const QString &cornice)
{
    // The frame is a parameter because the heading of the transport document follows the paper
    // setting, while the blocks below it always have their bars.
    f.vai(1).testo(cornice).vai(78).testo(cornice).fine();
}

// A line of the item table that carries only its bars.
void barreArticoli(FoglioTesto &f)
{
    // The columns must stay those of the rules {1, 16, 26, 78} drawn around the item table.
    f.vai(1).testo(Barra).vai(16).testo(Barra).vai(26).testo(Barra).vai(78).testo(Barra).fine();
}

// A line of the transport block: its label, a blank and the value.
void rigaTrasporto(FoglioTesto &f, const QString &etichetta, const QString &valore)
{
    // The labels passed in are all 24 characters long, which aligns the values: bar in column 1,
    // label in 4 to 27, value from 29. That leaves 49 characters before the closing bar, and the
    // value is not cut to them.
    f.vai(1)
        .testo(Barra)
        .spazi(2)
        .testo(etichetta)
        .testo(QLatin1Char(' ') + valore)
        .vai(78)
        .testo(Barra)
        .fine();
}

} // namespace

// The heading down to the goods' destination is framed with F, which depends on `intestazione`;
// from the item table on the bars are printed on any paper.
QStringList LayoutDDT(const DocumentoStampa &doc, bool intestazione)
{
    FoglioTesto f;
    const QString &B = Barra;
    const QString F = Cornice(intestazione);

    InizioDocumento(f, doc, intestazione);

    vuotaIncorniciata(f, F);
    f.vai(1).testo(F).vai(40).testo(QStringLiteral("Spett.le")).vai(78).testo(F).fine();
    // 78 - 46 gives 32, the columns from 46 to 77 left before the closing bar.
    for (int i = 1; i <= 3; ++i)
        f.vai(1).testo(F).vai(46).testo(L(doc.destinatario(i), 78 - 46)).vai(78).testo(F).fine();
    f.vai(1)
        .testo(F)
        .vai(46)
        .testo(QStringLiteral("Codice Fiscale: ") + VZ(doc.Destinatario_Riga4))
        .vai(78)
        .testo(F)
        .fine();
    f.vai(1)
        .testo(F)
        .vai(46)
        .testo(QStringLiteral("Partita I.V.A.: ") + VZ(doc.Destinatario_Riga5))
        .vai(78)
        .testo(F)
        .fine();
    vuotaIncorniciata(f, F);
    vuotaIncorniciata(f, F);
    f.vai(1)
        .testo(F)
        .spazi(3)
        .testo(QStringLiteral("N.DDT    : "))
        .testo(doc.NDOC + QLatin1Char(' ') + doc.SERIEDOC)
        .vai(78)
        .testo(F)
        .fine();
    f.vai(1)
        .testo(F)
        .spazi(3)
        .testo(QStringLiteral("DATA DDT : "))
        .testo(doc.DataDoc)
        .vai(78)
        .testo(F)
        .fine();
    vuotaIncorniciata(f, F);
    f.vai(1)
        .testo(F)
        .spazi(3)
        .testo(QStringLiteral("DESTINAZIONE MERCI : "))
        .vai(78)
        .testo(F)
        .fine();
    // Printed whole on a line of its own: it starts in column 5, so 73 characters fit before the
    // bar.
    f.vai(1).testo(F).spazi(3).testo(doc.DestinazioneMerci).vai(78).testo(F).fine();

    f.regola({1, 16, 26, 78});
    barreArticoli(f);
    f.vai(1)
        .testo(B)
        .vai(5)
        .testo(QStringLiteral("QUANTITA'"))
        .vai(16)
        .testo(B)
        .vai(20)
        .testo(QStringLiteral("U.M."))
        .vai(26)
        .testo(B)
        .vai(46)
        .testo(QStringLiteral("DESCRIZIONE"))
        .vai(78)
        .testo(B)
        .fine();
    barreArticoli(f);
    f.regola({1, 16, 26, 78});
    barreArticoli(f);
    // The frame holds nine rows: a tenth row of the record is not printed.
    for (int i = 1; i <= 9; ++i) {
        // The values are printed as the record holds them, uncut. There is room for 8 characters
        // of quantity (columns 8 to 15), 6 of unit (20 to 25) and 50 of description (28 to 77). An
        // empty row still takes its line, which keeps the table's height constant.
        f.vai(1)
            .testo(B)
            .vai(8)
            .testo(doc.Quantita[i])
            .vai(16)
            .testo(B)
            .vai(19)
            .testo(QLatin1Char(' ') + doc.UM[i])
            .vai(26)
            .testo(B)
            .testo(QLatin1Char(' ') + doc.DESCRIZIONE[i])
            .vai(78)
            .testo(B)
            .fine();
    }
    // A fixed text printed on every transport document, whatever the rows contain.
    f.vai(1)
        .testo(B)
        .vai(16)
        .testo(B)
        .vai(26)
        .testo(B)
        .testo(QStringLiteral(" PRODOTTO DI ORIGINE ITALIANA"))
        .vai(78)
        .testo(B)
        .fine();
    f.regola({1, 16, 26, 78});

    vuotaIncorniciata(f, B);
    // The notes are never cut: a long note pushes the closing bar to the next line.
    f.vai(1)
        .testo(B)
        .spazi(2)
        .testo(QStringLiteral("ANNOTAZIONI : "))
        .vai(20)
        .testo(doc.Annotazioni)
        .vai(78)
        .testo(B)
        .fine();
    // What follows keeps its place on the form only while the notes fit the 58 characters from
    // column 20 to 77.
    vuotaIncorniciata(f, B);
    f.regola({1, 78});
    rigaTrasporto(f, QStringLiteral("CAUSALE DEL TRASPORTO  :"), doc.CAUSALE);
    rigaTrasporto(f, QStringLiteral("TRASPORTO A MEZZO      :"), doc.Trasporto);
    rigaTrasporto(f, QStringLiteral("VETTORE                :"), doc.Vettore);
    rigaTrasporto(f, QStringLiteral("ASPETTO ESTERIORE BENI :"), doc.AspettoBeni);
    rigaTrasporto(f, QStringLiteral("NCOLLI                 :"), doc.NColli);
    f.regola({1, 78});
    // Both titles are a single string, and its inner blanks place the second one over its
    // signature line: change them together with the string of underscores below.
    f.vai(1)
        .testo(B)
        .vai(11)
        .testo(QStringLiteral("   FIRMA CONDUCENTE                     FIRMA DESTINATARIO"))
        .vai(78)
        .testo(B)
        .fine();
    vuotaIncorniciata(f, B);
    f.vai(1)
        .testo(B)
        .vai(8)
        .testo(QStringLiteral("__________________________            __________________________"))
        .vai(78)
        .testo(B)
        .fine();
    vuotaIncorniciata(f, B);
    f.regola({1, 78});
    f.controllo(FineModulo);
    return f.righe();
}

bool StampaDDT(DocumentoStampa &doc, bool riservato, const ImpostazioniStampa &imp)
{
    Q_UNUSED(riservato);
    // The first false stands where StampaAutofattura passes `ricalcola`: no amounts are computed,
    // as the layout prints none. The call comes before the layout because it can still change the
    // record.
    AperturaDocumento(doc, QStringLiteral("DDT"), false, false, false);
    return ChiusuraDocumento(LayoutDDT(doc, IntestazioneAttiva(imp)), doc, true, imp);
}

// The ticket borrows general fields of the record: DataDoc is the delivery date, DESCRIZIONE[1]
// the weighing number, Quantita[1] the kilos of olives and DESCRIZIONE[2] the baskets. Whoever
// fills the record must follow this use.
QStringList LayoutBollettaCarico(const DocumentoStampa &doc)
{
    FoglioTesto f;
    const QString &B = Barra;
    f.controllo(PassoNormale);
    // Both copies go on the same form: the opening control is sent once before them and the
    // closing one once after them, so neither belongs inside the loop.
    for (int copia = 0; copia < 2; ++copia) {
        f.regola({1, 78});
        vuotaIncorniciata(f, B);
        // Sender and addressee are written uncut, one block under the other: the sender has 73
        // characters from column 5, the addressee 32 from column 46.
        for (int i = 1; i <= 5; ++i)
            f.vai(1).testo(B).spazi(3).testo(doc.mittente(i)).vai(78).testo(B).fine();
        for (int i = 1; i <= 5; ++i)
            f.vai(1).testo(B).vai(46).testo(doc.destinatario(i)).vai(78).testo(B).fine();
        vuotaIncorniciata(f, B);
        f.vai(1)
            .testo(B)
            .testo(QStringLiteral("N. BOLLETTA DI CARICO..: "))
            .testo(doc.NDOC)
            .vai(78)
            .testo(B)
            .fine();
        f.regola({1, 15, 28, 38, 78});
        // "DATA CONSEGNA" (13 characters) and "KG. OLIVE" (9) fill their cells exactly, columns 2
        // to 14 and 29 to 37; a longer title would displace the next bar.
        f.vai(1)
            .testo(B)
            .testo(QStringLiteral("DATA CONSEGNA"))
            .vai(15)
            .testo(B)
            .testo(QStringLiteral(" N. PESATA"))
            .vai(28)
            .testo(B)
            .testo(QStringLiteral("KG. OLIVE"))
            .vai(38)
            .testo(B)
            .testo(QStringLiteral("CESTELLI"))
            .vai(78)
            .testo(B)
            .fine();
        f.regola({1, 15, 28, 38, 78});
        // A local helper because this table has its bars at other columns than barreArticoli; they
        // must match the rules {1, 15, 28, 38, 78}.
        auto barre = [&f, &B] {
            f.vai(1).testo(B).vai(15).testo(B).vai(28).testo(B).vai(38).testo(B).vai(78).testo(B);
            f.fine();
        };
        barre();
        // The weight is aligned in 8 characters, columns 29 to 36, which leaves one blank before
        // the bar at 38.
        f.vai(1)
            .testo(B)
            .testo(doc.DataDoc)
            .vai(15)
            .testo(B)
            .testo(doc.DESCRIZIONE[1])
            .vai(28)
            .testo(B)
            .testo(R(8, doc.Quantita[1]))
            .vai(38)
            .testo(B)
            .testo(QLatin1Char(' ') + doc.DESCRIZIONE[2])
            .vai(78)
            .testo(B)
            .fine();
        barre();
        f.regola({1, 15, 28, 38, 78});
        vuotaIncorniciata(f, B);
        vuotaIncorniciata(f, B);
        f.vai(1)
            .testo(B)
            .spazi(2)
            .testo(QStringLiteral("IL FRANTOIANO O L'INCARICATO"))
            .vai(48)
            .testo(QStringLiteral("IL PRODUTTORE O L'INCARICATO"))
            .vai(78)
            .testo(B)
            .fine();
        vuotaIncorniciata(f, B);
        vuotaIncorniciata(f, B);
        f.vai(1)
            .testo(B)
            .spazi(2)
            .testo(QStringLiteral("----------------------------"))
            .vai(48)
            .testo(QStringLiteral("----------------------------"))
            .vai(78)
            .testo(B)
            .fine();
        vuotaIncorniciata(f, B);
        f.regola({1, 78});
        // A copy is 29 lines and these 6 blank ones, 35 in all, so the two take 70. A line added
        // to the copy counts twice; take it from here to keep the second copy at its height.
        for (int i = 0; i < 6; ++i)
            f.vuota();
    }
    f.controllo(FineModulo);
    return f.righe();
}

// `imp` is the caller's own object, so "TESTO" remains in it after the return: pass a copy if the
// settings are needed again. The record is printed as it arrives, with nothing computed.
bool StampaBollettaCarico(DocumentoStampa &doc, ImpostazioniStampa &imp)
{
    // The ticket prints as text whatever its print code says; the program's state is left as it is.
    imp.TipoStampa = QStringLiteral("TESTO");
    return ChiusuraDocumento(LayoutBollettaCarico(doc), doc, false, imp);
}

} // namespace Stampa
