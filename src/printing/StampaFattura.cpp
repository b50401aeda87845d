#include "printing/StampaFattura.h"

#include "printing/ComposizioneTesto.h"
#include "printing/LayoutDocumenti.h"
#include "printing/Uscita.h"

namespace Stampa {

namespace {

// The bars of the item table and of the summary, for the lines that only carry them.
void barreTabella(FoglioTesto &f)
{
    const QString &B = Barra;
    f.vai(11).testo(B).vai(46).testo(B).vai(56).testo(B).vai(72).testo(B).vai(78).testo(B).fine();
}

void barreRiepilogo(FoglioTesto &f, const QString &annotazioni, int k)
{
    const QString &B = Barra;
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

} // namespace

QStringList LayoutFattura(const DocumentoStampa &doc, bool intestazione)
{
    FoglioTesto f;
    const QString &B = Barra;
    const QString F = Cornice(intestazione);
    const QString chiusura = QStringLiteral("+---------------------+");

    InizioDocumento(f, doc, intestazione);

    f.vai(1).testo(F).vai(40).testo(QStringLiteral("Spett.le")).vai(78).testo(F).fine();
    for (int i = 1; i <= 3; ++i)
        f.vai(1).testo(F).vai(43).testo(L(doc.destinatario(i), 30)).vai(78).testo(F).fine();
    f.vai(1)
        .testo(F)
        .vai(43)
        .testo(QStringLiteral("Codice Fiscale: ") + VZ(doc.Destinatario_Riga4))
        .vai(78)
        .testo(F)
        .fine();
    f.vai(1)
        .testo(F)
        .vai(43)
        .testo(QStringLiteral("Partita I.V.A.: ") + VZ(doc.Destinatario_Riga5))
        .vai(78)
        .testo(F)
        .fine();
    f.vai(1).testo(F).vai(78).testo(F).fine();
    f.vai(1)
        .testo(F)
        .spazi(3)
        .testo(QStringLiteral("NUMERO FATTURA :"))
        .vai(23)
        .testo(doc.NDOC + QLatin1Char(' ') + doc.SERIEDOC)
        .vai(78)
        .testo(F)
        .fine();
    f.vai(1)
        .testo(F)
        .spazi(3)
        .testo(QStringLiteral("DATA FATTURA   :"))
        .vai(23)
        .testo(doc.DataDoc)
        .vai(78)
        .testo(F)
        .fine();
    f.vai(1).testo(F).vai(78).testo(F).fine();
    f.vai(1).testo(F).spazi(3).testo(doc.Riga_Descrittiva).vai(78).testo(F).fine();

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
        .testo(QStringLiteral("IMPONIBILE"))
        .vai(72)
        .testo(B)
        .vai(73)
        .testo(QStringLiteral("ALIQ."))
        .vai(78)
        .testo(B)
        .fine();
    f.vai(1).testo(B).testo(QStringLiteral(" (K.G.)  "));
    barreTabella(f);
    f.regola({1, 11, 46, 56, 72, 78});

    for (int i = 1; i <= 12; ++i) {
        f.vai(1)
            .testo(B)
            .vai(4)
            .testo(doc.Quantita[i])
            .vai(11)
            .testo(B)
            .testo(doc.DESCRIZIONE[i])
            .vai(46)
            .testo(B)
            .testo(R(8, M23(doc.PrezzoU[i])))
            .vai(56)
            .testo(B)
            .testo(R(14, M2(doc.IMPONIBILE[i])))
            .vai(72)
            .testo(B)
            .vai(75)
            .testo(doc.Aliquota[i])
            .vai(78)
            .testo(B)
            .fine();
    }
    for (int i = 0; i < 7; ++i) {
        f.vai(1).testo(B);
        barreTabella(f);
    }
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

    f.regola({1, 11, 31, 41, 46, 56, 72, 78});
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

    const QString &note = doc.Annotazioni;
    f.vai(1)
        .testo(B)
        .testo(Nota(note, 1))
        .vai(31)
        .testo(B)
        .testo(R(8, M2(doc.Rip_Imponibile1)))
        .vai(41)
        .testo(B)
        .testo(QLatin1Char(' ') + doc.Rip_AliquotaIVA1)
        .vai(46)
        .testo(B)
        .testo(QStringLiteral(" "))
        .testo(R(7, doc.Rip_Imposta1))
        .vai(56)
        .testo(B)
        .testo(QStringLiteral("(euro)"))
        .testo(R(14, M2(doc.Tot_Imponibile)))
        .vai(78)
        .testo(B)
        .fine();
    f.vai(1)
        .testo(B)
        .testo(Nota(note, 2))
        .vai(31)
        .testo(B)
        .testo(R(8, VZ(doc.Rip_Imponibile2)))
        .vai(41)
        .testo(B)
        .testo(QStringLiteral(" "))
        .testo(VZ(doc.Rip_AliquotaIVA2))
        .vai(46)
        .testo(B)
        .testo(QStringLiteral(" "))
        .testo(R(7, VZ(doc.Rip_Imposta2)))
        .vai(56)
        .testo(chiusura)
        .fine();
    barreRiepilogo(f, note, 3);
    f.vai(56).testo(B).testo(QStringLiteral("TOTALE IVA")).vai(78).testo(B).fine();
    barreRiepilogo(f, note, 4);
    f.vai(56)
        .testo(B)
        .testo(QStringLiteral("(euro)"))
        .testo(R(14, M2(doc.Tot_IVA)))
        .vai(78)
        .testo(B)
        .fine();
    barreRiepilogo(f, note, 5);
    f.vai(56).testo(chiusura).fine();
    barreRiepilogo(f, note, 6);
    f.vai(56).testo(B).testo(QStringLiteral("TOTALE FATTURA")).vai(78).testo(B).fine();
    barreRiepilogo(f, note, 7);
    f.vai(56)
        .testo(B)
        .testo(QStringLiteral("(euro)"))
        .testo(R(14, M2(doc.TOT_Fattura)))
        .vai(78)
        .testo(B)
        .fine();
    f.regola({1, 31, 41, 46, 56, 78});
    f.controllo(FineModulo);
    return f.righe();
}

bool StampaFattura(DocumentoStampa &doc, bool riservato, bool ricalcola, bool prezziIvaInclusa,
                   const ImpostazioniStampa &imp)
{
    Q_UNUSED(riservato);
    if (!AperturaDocumento(doc, QStringLiteral("FATTURA"), ricalcola, prezziIvaInclusa, true))
        return false;
    return ChiusuraDocumento(LayoutFattura(doc, IntestazioneAttiva(imp)), doc, true, imp);
}

} // namespace Stampa
