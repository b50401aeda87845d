/*
 * Gives each print test a known start and puts the shared state back after it. The constructor
 * resets the globals, swaps the preview and direct printing services for fakes and then makes the
 * job settings; the destructor restores the services and resets the globals again. The free
 * functions supply encoded lines to compare with and a sample invoice.
 */
#include "SupportoStampa.h"

#include "foundation/Avvio.h"
#include "foundation/Win1252.h"
#include "printing/ImpostazioniStampa.h"

// Each line gets its CR LF, the last included; an empty list gives no bytes.
QByteArray byteRighe(const QStringList &righe)
{
    QByteArray b;
    for (const QString &r : righe)
        b += Win1252::codifica(r) + "\r\n";
    return b;
}

// The services are saved in the initializer, before the body replaces two of them. The job
// settings come last, since they are made from the state set before them.
ProvaStampa::ProvaStampa()
    : originali(Stampa::servizi())
{
    GLOBALI::reimposta();
    Avvio::ValoriInizialiFinestraPrincipale(GLOBALI::stato(), QString());
    GLOBALI::stato().TipoStampa = QStringLiteral("TESTO");
    Stampa::servizi().anteprima = &anteprima;
    Stampa::servizi().diretta = &diretta;
    Stampa::ImpostaStampanteAttuale(QString());
    imp = Stampa::ImpostazioniCorrenti();
}

ProvaStampa::~ProvaStampa()
{
    // The fakes are members and are destroyed after this body, so the services must stop pointing
    // at them now.
    Stampa::servizi() = originali;
    Stampa::ImpostaStampanteAttuale(QString());
    GLOBALI::reimposta();
}

DocumentoStampa fatturaDiProva()
{
    DocumentoStampa d;
    d.Mittente_Riga1 = QStringLiteral("OLEIFICIO MONTEVERDE S.R.L.");
    d.Mittente_Riga2 = QStringLiteral("VIA DEGLI ULIVI 12");
    d.Mittente_Riga3 = QStringLiteral("06034 FOLIGNO (PG)");
    d.Mittente_Riga4 = QStringLiteral("P.IVA 01234567890");
    d.Mittente_Riga5 = QStringLiteral("0");
    d.Destinatario_Riga1 = QStringLiteral("ROSSI MARIO");
    d.Destinatario_Riga2 = QStringLiteral("VIA ROMA 3");
    d.Destinatario_Riga3 = QStringLiteral("06049 SPOLETO (PG)");
    d.Destinatario_Riga4 = QStringLiteral("RSSMRA60A01I921X");
    d.Destinatario_Riga5 = QStringLiteral("0");
    d.NDOC = QStringLiteral("15");
    d.SERIEDOC = QStringLiteral("/M");
    d.DataDoc = QStringLiteral("05/11/2024");
    d.Riga_Descrittiva = QStringLiteral("Molitura olive lotto n. 124 del 04/11/2024");
    // Rows count from 1; index 0 is left alone.
    d.Quantita[1] = QStringLiteral("1250");
    d.DESCRIZIONE[1] = QStringLiteral("Molitura olive");
    d.PrezzoU[1] = QStringLiteral("0,125");
    d.Aliquota[1] = QStringLiteral("22");
    d.Quantita[2] = QStringLiteral("2");
    d.DESCRIZIONE[2] = QStringLiteral("Lavaggio cassoni");
    d.PrezzoU[2] = QStringLiteral("3,5");
    d.Aliquota[2] = QStringLiteral("10");
    d.Annotazioni = QStringLiteral("Pagamento a vista. Olio ritirato il giorno stesso della "
                                   "molitura.");
    return d;
}
