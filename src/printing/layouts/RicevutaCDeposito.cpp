/*
 * Composes a boxed receipt as lines of text and prints it. LayoutRicevutaCDeposito fills one
 * FoglioTesto from top to bottom: the Box61 helpers draw the fixed parts, and bloccoOlio adds the
 * rows that depend on the variant. Each helper ends its last line, so the calls can follow one
 * another. StampaRicevutaCDeposito hands the lines to the current print run, or writes and sends
 * them itself when there is none.
 */
#include "printing/layouts/RicevutaCDeposito.h"

#include "foundation/Formato.h"
#include "printing/LavoroUnico.h"
#include "printing/Uscita.h"

namespace Stampa {

namespace Box61 {

void bordo(FoglioTesto &f)
{
    // One plus, 59 dashes and one plus make 61 characters, so the border meets the side bars at
    // columns 8 and 68.
    f.vai(8).testo(QStringLiteral("+") + QString(59, QLatin1Char('-')) + QStringLiteral("+"));
    f.fine();
}

void vuota(FoglioTesto &f)
{
    f.vai(8).testo(Barra).vai(68).testo(Barra).fine();
}

void colonne(FoglioTesto &f)
{
    f.vai(8).testo(Barra).vai(52).testo(Barra).vai(68).testo(Barra).fine();
}

void consegna(FoglioTesto &f, const QString &numero, const QString &data)
{
    f.vai(8)
        .testo(Barra)
        .vai(15)
        .testo(QStringLiteral("CONSEGNA N. ") + numero)
        .vai(45)
        .testo(QStringLiteral("DATA : ") + data)
        .vai(68)
        .testo(Barra)
        .fine();
}

void produttore(FoglioTesto &f, const ProduttoreRicevuta &p)
{
    // The three labels are 15 characters long, so their values start at column 23; the name has 34
    // columns before the birth date.
    f.vai(8)
        .testo(QStringLiteral("| PRODUTTORE : ") + p.nome)
        .vai(57)
        .testo(p.dataNascita)
        .vai(68)
        .testo(Barra)
        .fine();
    f.vai(8)
        .testo(QStringLiteral("| RESIDENTE  : ") + p.citta + QStringLiteral(" - ") + p.cap +
               QStringLiteral(" - ") + p.prov)
        .vai(68)
        .testo(Barra)
        .fine();
    f.vai(8)
        .testo(QStringLiteral("| C.FISCALE  : ") + p.cf)
        .vai(49)
        .testo(QStringLiteral("P.IVA :") + p.piva)
        .vai(68)
        .testo(Barra)
        .fine();
}

void intestazioneTabella(FoglioTesto &f)
{
    bordo(f);
    f.vai(8)
        .testo(Barra)
        .vai(24)
        .testo(QStringLiteral("DESCRIZIONE"))
        .vai(52)
        .testo(Barra + QStringLiteral(" QUANTITA' KG"))
        .vai(68)
        .testo(Barra)
        .fine();
    bordo(f);
}

void firme(FoglioTesto &f)
{
    vuota(f);
    vuota(f);
    f.vai(8)
        .testo(Barra)
        .vai(15)
        .testo(QStringLiteral("IL FRANTOIANO"))
        .vai(49)
        .testo(QStringLiteral("IL PRODUTTORE"))
        .vai(68)
        .testo(Barra)
        .fine();
    vuota(f);
    // The 19 underscores span columns 12 to 30 and 46 to 64, centred under the 13-character
    // captions that start at 15 and 49.
    const QString firma(19, QLatin1Char('_'));
    f.vai(8).testo(Barra).vai(12).testo(firma).vai(46).testo(firma).vai(68).testo(Barra).fine();
    vuota(f);
    bordo(f);
    for (int i = 0; i < 7; ++i)
        f.fine();
}

} // namespace Box61

namespace {

// A description row with its two bars: text from column 8, "|" at 52 and at 68.
void rigaDescrizione(FoglioTesto &f, const QString &testo)
{
    // The caller's text brings its own left bar and has 44 columns, 8 to 51, before the middle
    // bar.
    f.vai(8).testo(testo).vai(52).testo(Barra).vai(68).testo(Barra).fine();
}

void righeFacoltative(FoglioTesto &f, const RicevutaCDeposito &r)
{
    if (r.biologico)
        rigaDescrizione(f, QStringLiteral("| ESTRATTO DA OLIVE BIOLOGICHE"));
    if (r.molituraFreddo)
        rigaDescrizione(f, QStringLiteral("| OTTENUTO CON MOLITURA A FREDDO"));
    if (r.primaSpremitura)
        rigaDescrizione(f, QStringLiteral("| OTTENUTO CON PRIMA SPREMITURA A FREDDO"));
}

// The quantity row of the receipt window and the deferred print: nothing but the quantity.
void rigaQuantita(FoglioTesto &f, int larghezza, const QString &quantita)
{
    // The width decides where the quantity ends: 10 right-aligns it in columns 53 to 62, 9 in
    // columns 53 to 61.
    f.vai(8).testo(Barra).vai(52).testo(Barra + R(larghezza, quantita)).vai(68).testo(Barra);
    f.fine();
}

void bloccoOlio(FoglioTesto &f, const RicevutaCDeposito &r)
{
    switch (r.variante) {
    case RicevutaCDeposito::Variante::Molitura: {
        f.vai(8).testo(QStringLiteral("|  OLIO DI OLIVA"));
        if (r.stampaAcidita)
            f.vai(40).testo(QStringLiteral("ACIDITA' ") + R(2, r.acidita));
        f.vai(52).testo(Barra + R(10, r.quantita)).vai(68).testo(Barra).fine();
        // The fee is read as a number only to decide on this row; text that yields no number
        // counts as 0 and gives no row. The fixed words take 29 of the 44 columns, leaving 15 for
        // the two amounts together.
        if (Formato::leggiNumero(r.molenda).value_or(0) > 0)
            rigaDescrizione(f, Barra + QStringLiteral("  PRODOTTO KG ") + r.olioProdotto +
                                   QStringLiteral(" - MOLENDA KG ") + r.molenda);
        righeFacoltative(f, r);
        break;
    }
    case RicevutaCDeposito::Variante::Archivio:
        rigaQuantita(f, 9, r.quantita);
        rigaDescrizione(f, QStringLiteral("| OLIO ") + r.tipoOlio);
        if (r.idPostura > 0)
            rigaDescrizione(f, QStringLiteral("| POSTURA ") + QString::number(r.idPostura));
        righeFacoltative(f, r);
        break;
    case RicevutaCDeposito::Variante::Differita:
        rigaQuantita(f, 10, r.quantita);
        // Here the middle bar is part of the acidity text: column 40 plus 9 for the label, 2 for
        // the acidity and 1 blank gives 52. Changing the label or the width moves the bar.
        f.vai(8)
            .testo(QStringLiteral("|  OLIO DI OLIVA"))
            .vai(40)
            .testo(QStringLiteral("ACIDITA' ") + R(2, r.acidita) + QStringLiteral(" |"))
            .vai(68)
            .testo(Barra)
            .fine();
        break;
    }
}

} // namespace

QStringList LayoutRicevutaCDeposito(const RicevutaCDeposito &r)
{
    FoglioTesto f;
    f.vai(8).testo(PassoNormale).fine();
    Box61::bordo(f);
    const int colonnaTitolo = r.variante == RicevutaCDeposito::Variante::Archivio ? 26 : 23;
    f.vai(8)
        .testo(Barra)
        .vai(colonnaTitolo)
        .testo(QStringLiteral("RICEVUTA OLIO C/DEPOSITO"))
        .vai(68)
        .testo(Barra)
        .fine();
    Box61::bordo(f);
    Box61::vuota(f);
    Box61::consegna(f, r.numero, r.data);
    Box61::vuota(f);
    Box61::bordo(f);
    Box61::vuota(f);
    if (r.produttore)
        Box61::produttore(f, *r.produttore);
    Box61::vuota(f);
    Box61::intestazioneTabella(f);
    bloccoOlio(f, r);
    Box61::colonne(f);
    Box61::bordo(f);
    Box61::firme(f);
    // A deferred receipt with its producer comes to 34 lines: the control line, 26 of box and the
    // seven empty ones. Without the producer it has three fewer.
    return f.righe();
}

bool StampaRicevutaCDeposito(const RicevutaCDeposito &ricevuta,
                             const ImpostazioniStampa &impostazioni)
{
    // During a run the receipt is only added to the job, so true here does not mean that it was
    // printed.
    if (LavoroUnico *lavoro = LavoroUnico::corrente()) {
        // Within a run each receipt starts its own sheet.
        DocumentoStampa doc;
        doc.NDOC = ricevuta.numero;
        lavoro->aggiungi(LayoutRicevutaCDeposito(ricevuta) << FineModulo, doc, impostazioni, false,
                         false);
        return true;
    }
    // A failed write returns before InviaStampa, so nothing is sent without the new text.
    if (!ScriviFileStampa(LayoutRicevutaCDeposito(ricevuta), impostazioni))
        return false;
    return InviaStampa(impostazioni);
}

} // namespace Stampa
