#include "StampaFinta.h"

bool StampantiFinte::stampaTesto(const QString &stampante,
                                 const Stampa::ImpostazioniTesto &impostazioniTesto,
                                 const QList<QStringList> &righe, QString &errore)
{
    if (!rifiuto.isEmpty()) {
        errore = rifiuto;
        return false;
    }
    stampanti.append(stampante);
    impostazioni.push_back(impostazioniTesto);
    lavori += righe;
    return true;
}

bool DirettaFinta::scrivi(const QString &destinazione, const QByteArray &dati, QString &errore)
{
    destinazioni.append(destinazione);
    scritto += dati;
    if (rifiuta)
        errore = QStringLiteral("porta non disponibile");
    return !rifiuta;
}

bool StrumentoCheLegge::avvia(const QString &programma, const QStringList &argomenti, QString &)
{
    avvii.append(programma + QLatin1Char(' ') + argomenti.join(QLatin1Char(' ')));
    rivendicate.push_back(DatiStampa::Rivendica(Stampa::PercorsoDatiStampa(), m_strumento));
    return true;
}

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
