/*
 * Composes the declaration as lines of text with fixed columns and prints it. StampaDichiarazione
 * gets the settings from Impostazioni, writes the lines from Righe to the print file and then
 * sends that file.
 */
#include "registries/DichiarazioneDatiPersonali.h"

#include "foundation/Formato.h"
#include "printing/Uscita.h"

namespace DichiarazioneDatiPersonali {

namespace {

// `testo` placed at column `colonna` (the first is 1) of a line that already holds `riga`.
QString aColonna(const QString &riga, int colonna, const QString &testo)
{
    // Pads up to the column before `colonna` and never cuts: if `riga` is already longer, the text
    // simply follows it. With an empty line and column 2, one blank precedes the text.
    return riga.leftJustified(colonna - 1, QLatin1Char(' ')) + testo;
}

QString aColonna2(const QString &testo)
{
    return aColonna({}, 2, testo);
}

} // namespace

QStringList Righe(const Dati &d, const QDate &oggi)
{
    const QString vuotaColonna2 = aColonna2({}); // one blank
    QStringList r;
    r << QString(QChar(15));
    r << aColonna2(QStringLiteral("DICHIARAZIONE AI SENSI DELLA LEGGE 675/96"));
    r << QString() << QString() << QString();
    r << QString(QChar(18));
    r << aColonna2(QStringLiteral("      Il sottoscritto ") + d.cognome + QLatin1Char(' ') +
                   d.nome);
    r << QString();
    r << aColonna2(QStringLiteral("residente in ") + d.citta + QLatin1Char('(') + d.prov +
                   QStringLiteral("), ") + d.indirizzo);
    r << vuotaColonna2;
    r << aColonna2(QStringLiteral(
             "avendo ricevuto, a norma di quanto previsto dalla legge 196/03 e successive "))
      << vuotaColonna2;
    r << aColonna2(QStringLiteral(
             "modifiche, l'informativa sul 'trattamento' dei propri dati personali:"))
      << vuotaColonna2 << vuotaColonna2;
    for (const char *testo :
         {"1) consente il loro 'trattamento' per le finalità previste dalla legge;",
          "2) consente che gli stessi siano comunicati all'AIMA",
          "3) consente all'AIMA il 'trattamento dei dati medesimi per i propri",
          "   fini istitituzionali e per gli adempimenti degli obblighi previsti",
          "   dalla legge."})
        r << aColonna2(QString::fromUtf8(testo)) << vuotaColonna2;
    r << vuotaColonna2 << vuotaColonna2;
    // The left part is 10 characters long, blanks included, and is padded to 25, so the signature
    // heading starts at column 26.
    r << aColonna(aColonna2(QStringLiteral("     Data")), 26, QStringLiteral("Firma"));
    r << vuotaColonna2;
    // The dashes fill columns 20 to 53 as long as the date has no more than 15 characters.
    r << aColonna(aColonna2(QStringLiteral("   ") + Formato::data(oggi)), 20,
                  QString(34, QLatin1Char('-')));
    r << QString(QChar(12));
    return r;
}

::Stampa::ImpostazioniStampa Impostazioni()
{
    ::Stampa::ImpostazioniStampa proprie = ::Stampa::ImpostazioniCorrenti();
    // Only these two values replace the current settings; the others are handed on as they are.
    proprie.DimensioneFont = QStringLiteral("7,20");
    proprie.OrientamentoStampa = QStringLiteral("V");
    return ::Stampa::ImpostaStampa(CodiceStampa, proprie);
}

bool StampaDichiarazione(const Dati &dati, const QDate &oggi)
{
    const ::Stampa::ImpostazioniStampa imp = Impostazioni();
    // The file must be written before it is sent: when writing fails, && stops there and nothing
    // goes to print.
    return ::Stampa::ScriviFileStampa(Righe(dati, oggi), imp, false,
                                      ::Stampa::UltimaRiga::SenzaFineRiga) &&
           ::Stampa::InviaStampa(imp);
}

} // namespace DichiarazioneDatiPersonali
