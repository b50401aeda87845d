/*
 * Lays the voucher out from top to bottom on one text sheet, so the order of the calls is the
 * order on paper. Box61 draws the parts of the frame, and the rows written here must keep its
 * borders at columns 8 and 68.
 */
#include "printing/layouts/ProspettoLavorazione.h"

#include "printing/Uscita.h"

namespace Stampa {

QStringList LayoutProspettoLavorazione(const ProspettoLavorazione &p)
{
    FoglioTesto f;
    f.vai(8).testo(PassoNormale).fine();
    Box61::bordo(f);
    f.vai(8)
        .testo(Barra)
        .vai(19)
        .testo(QStringLiteral("BUONO CONFERIMENTO/SCARICO OLIVE/OLIO"))
        .vai(68)
        .testo(Barra)
        .fine();
    Box61::bordo(f);
    Box61::vuota(f);
    Box61::consegna(f, p.numero, p.data);
    Box61::vuota(f);
    Box61::bordo(f);
    Box61::vuota(f);
    Box61::produttore(f, p.produttore);
    f.vai(8).testo(Barra).vai(52).testo(QStringLiteral(" ")).vai(68).testo(Barra).fine();
    // The label takes 15 columns from 8, so the province starts at 23 and has 17 before the
    // harvest text at 40. That text is fixed; no field fills its blanks.
    f.vai(8)
        .testo(QStringLiteral("| PROV.PRODUZ: ") + p.provProduzione)
        .vai(40)
        .testo(QStringLiteral(" RACCOLTA : MEC _ / MAN _ "))
        .vai(68)
        .testo(Barra)
        .fine();
    Box61::vuota(f);
    Box61::intestazioneTabella(f);
    f.vai(8).testo(Barra).vai(52).testo(Barra + R(10, p.olio)).vai(68).testo(Barra).fine();
    f.vai(8)
        .testo(QStringLiteral("|  OLIO DI OLIVA"))
        .vai(52)
        .testo(Barra)
        .vai(68)
        .testo(Barra)
        .fine();
    Box61::colonne(f);
    Box61::bordo(f);
    // The weight is placed as given, without padding: after the bar at 52 and six spaces it starts
    // at 59, leaving nine characters before the border at 68.
    const auto riga = [&f](const QString &voce, const QString &kg) {
        f.vai(8)
            .testo(QStringLiteral("| ") + voce)
            .vai(52)
            .testo(QStringLiteral("|      ") + kg)
            .vai(68)
            .testo(Barra)
            .fine();
    };
    riga(QStringLiteral("MOLENDA   "), p.molenda);
    riga(QStringLiteral("OLIVE MOL."), p.olive);
    Box61::bordo(f);
    Box61::firme(f);
    return f.righe();
}

} // namespace Stampa
