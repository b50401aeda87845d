/*
 * Fakes of the print services that keep what they receive in public lists, which the test reads
 * afterwards. The text printer breaks a job into pages through PagineTesto; the raw output gathers
 * its blocks in one buffer. The print tool claims the waiting hand-over inside avvia, so the
 * hand-over must be written before the start, and letta() needs at least one start before it.
 */
#include "StampaFinta.h"

// Reads the text to its end, so it can be used once per text. Lines a and b, a page end, then line
// c give two pages, [a, b] and [c]; two page ends in a row add no empty page.
QList<QStringList> PagineTesto(Stampa::TestoDaStampare &testo)
{
    QList<QStringList> pagine;
    QStringList pagina;
    Stampa::RigaTesto riga;
    for (auto voce = testo.prossima(riga); voce != Stampa::TestoDaStampare::Voce::Fine;
         voce = testo.prossima(riga)) {
        if (voce == Stampa::TestoDaStampare::Voce::Riga) {
            pagina.append(riga.testo);
        } else if (!pagina.isEmpty()) {
            pagine.append(pagina);
            pagina.clear();
        }
    }
    if (!pagina.isEmpty())
        pagine.append(pagina);
    return pagine;
}

bool StampantiFinte::stampaTesto(const QString &stampante,
                                 const Stampa::ImpostazioniTesto &impostazioniTesto,
                                 Stampa::TestoDaStampare &testo, QString &errore)
{
    // A refused job returns before anything is kept, so the lists hold accepted jobs only and the
    // text stays unread.
    if (!rifiuto.isEmpty()) {
        errore = rifiuto;
        return false;
    }
    stampanti.append(stampante);
    impostazioni.push_back(impostazioniTesto);
    lavori += PagineTesto(testo);
    return true;
}

bool DirettaFinta::apri(const QString &destinazione, QString &errore)
{
    // The destination is kept even when the opening is then refused.
    destinazioni.append(destinazione);
    if (rifiuta)
        errore = QStringLiteral("porta non disponibile");
    return !rifiuta;
}

bool DirettaFinta::blocco(const QByteArray &dati, QString &)
{
    scritto += dati;
    return true;
}

bool DirettaFinta::chiudi(QString &)
{
    return true;
}

bool StrumentoCheLegge::avvia(const QString &programma, const QStringList &argomenti, QString &)
{
    avvii.append(programma + QLatin1Char(' ') + argomenti.join(QLatin1Char(' ')));
    rivendicate.push_back(DatiStampa::Rivendica(Stampa::PercorsoDatiStampa(), m_strumento));
    // Its word on the print, as the real tool gives it: printed, or the reason it printed
    // nothing.
    if (rivendicate.back())
        DatiStampa::RegistraEsitoStampa(Stampa::PercorsoDatiStampa(), rivendicate.back()->sequenza,
                                        rifiuto.isEmpty(), rifiuto);
    return true;
}

// Each start gives one entry, an empty text when it claimed nothing, so positions match those of
// avvii. Tables without the column are skipped.
QStringList StrumentoCheLegge::valori(const QString &colonna) const
{
    QStringList perAvvio;
    for (const auto &letta : rivendicate) {
        QStringList v;
        if (letta)
            for (const auto &t : letta->tabelle)
                if (const auto c = t.colonne.indexOf(colonna); c >= 0)
                    for (const auto &r : t.righe)
                        v << r.value(int(c)).toString();
        perAvvio << v.join(QLatin1Char(','));
    }
    return perAvvio;
}
