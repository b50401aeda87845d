/*
 * Builds the document records that print tests work on. The functions for a whole document start
 * from fatturaDiProva() and overwrite what differs, so a field they do not set keeps the milling
 * invoice's value, the sender included. Those with rows of their own first empty all the rows
 * through riga(). treAliquote() and conRighe() instead change the record they are given and leave
 * its other fields alone.
 */
#include "DocumentiProva.h"

#include "SupportoStampa.h"

namespace {

// Rows count from 1. Numbers stay text with a decimal comma, as in "7,8", and an empty string
// clears a field. Other fields of the row are left as they are.
void riga(DocumentoStampa &d, int i, const char *quantita, const char *descrizione,
          const char *prezzo, const char *aliquota)
{
    d.Quantita[i] = QLatin1String(quantita);
    d.DESCRIZIONE[i] = QLatin1String(descrizione);
    d.PrezzoU[i] = QLatin1String(prezzo);
    d.Aliquota[i] = QLatin1String(aliquota);
}

} // namespace

void fatturaIn(DocumentoStampa &d)
{
    d = fatturaDiProva();
}

void fatturaTreAliquote(DocumentoStampa &d)
{
    d = fatturaDiProva();
    treAliquote(d);
}

void treAliquote(DocumentoStampa &d)
{
    // Row 3 is free in the test invoice, which fills rows 1 and 2; a record that already uses it
    // loses these four fields.
    riga(d, 3, "1", "Confezioni regalo", "100", "5");
}

void conRighe(DocumentoStampa &d, int n)
{
    for (int i = 1; i <= RigheDocumentoStampa; ++i) {
        // With n at 2, rows 1 and 2 are filled and the rest cleared. An n of 0 clears them all,
        // and one past RigheDocumentoStampa fills them all without writing beyond the last.
        const bool piena = i <= n;
        d.Quantita[i] = piena ? QStringLiteral("1") : QString();
        d.DESCRIZIONE[i] = piena ? QStringLiteral("RIGA %1").arg(i) : QString();
        d.PrezzoU[i] = piena ? QStringLiteral("10") : QString();
        d.Aliquota[i] = piena ? QStringLiteral("22") : QString();
    }
}

void accompagnatoriaDiProva(DocumentoStampa &d)
{
    d = fatturaDiProva();
    for (int i = 1; i <= RigheDocumentoStampa; ++i)
        riga(d, i, "", "", "", "");
    d.Destinatario_Riga1 = QStringLiteral("ALIMENTARI VERDI S.N.C.");
    d.Destinatario_Riga5 = QStringLiteral("09876543210");
    d.NDOC = QStringLiteral("42");
    d.SERIEDOC = QStringLiteral("/V");
    // Drops the milling description that comes with the base record.
    d.Riga_Descrittiva.clear();
    riga(d, 1, "300", "Olio extravergine di oliva", "7,8", "4");
    riga(d, 2, "1", "Trasporto", "25", "22");
    d.DestinazioneMerci = QStringLiteral("MAGAZZINO DI VIA ROMA 3 - SPOLETO");
    d.CAUSALE = QStringLiteral("VENDITA");
    d.Trasporto = QStringLiteral("VETTORE");
    d.Vettore = QStringLiteral("TRASPORTI ROSSI SRL - VIA FLAMINIA 8 - FOLIGNO");
    d.Annotazioni = QStringLiteral("Pagamento a 30 giorni data fattura.");
}

void venditaOlioDiProva(DocumentoStampa &d)
{
    d = fatturaDiProva();
    for (int i = 1; i <= RigheDocumentoStampa; ++i)
        riga(d, i, "", "", "", "");
    d.NDOC = QStringLiteral("7");
    d.SERIEDOC.clear();
    d.Riga_Descrittiva = QStringLiteral("Vendita olio al banco");
    riga(d, 1, "150", "Olio extravergine di oliva", "8,5", "");
    riga(d, 2, "5", "Lattine da 5 litri", "2", "");
    d.Annotazioni = QStringLiteral("Consegna presso il frantoio");
}

void autofatturaDiProva(DocumentoStampa &d)
{
    d = fatturaDiProva();
    for (int i = 1; i <= RigheDocumentoStampa; ++i)
        riga(d, i, "", "", "", "");
    d.Destinatario_Riga1 = QStringLiteral("BIANCHI GIUSEPPE");
    d.Destinatario_Riga2 = QStringLiteral("LOC. COLLE 4");
    d.Destinatario_Riga3 = QStringLiteral("06030 BEVAGNA (PG)");
    d.Destinatario_Riga4 = QStringLiteral("BNCGPP55C10A710K");
    d.Destinatario_Riga5 = QStringLiteral("0");
    d.NDOC = QStringLiteral("3");
    d.SERIEDOC = QStringLiteral("/A");
    d.DataDoc = QStringLiteral("20/11/2024");
    riga(d, 1, "12000", "Sansa vergine", "0,01", "22");
    riga(d, 2, "35", "Olio in natura", "6,5", "4");
    d.Annotazioni = QStringLiteral("Sansa ritirata il 18/11/2024");
}

void ricevutaProduttoreDiProva(DocumentoStampa &d)
{
    d = fatturaDiProva();
    // Needed because just row 1 is written below: the washing row of the test invoice would
    // otherwise stay as row 2.
    for (int i = 1; i <= RigheDocumentoStampa; ++i)
        riga(d, i, "", "", "", "");
    d.Destinatario_Riga1 = QStringLiteral("NERI ANNA");
    d.Destinatario_Riga2 = QStringLiteral("VIA DEI CAMPI 9");
    d.Destinatario_Riga3 = QStringLiteral("06049 SPOLETO (PG)");
    d.Destinatario_Riga4 = QStringLiteral("NRENNA70A41I921Y");
    // Empty here, where the self-invoice has "0".
    d.Destinatario_Riga5 = QString();
    d.NDOC = QStringLiteral("12");
    d.DataDoc = QStringLiteral("22/11/2024");
    riga(d, 1, "500", "Olive", "0,6", "");
    d.Annotazioni = QStringLiteral("Olive conferite il 21/11/2024");
}
