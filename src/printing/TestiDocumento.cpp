#include "printing/TestiDocumento.h"

#include "printing/StampaGriglia.h"

#include <QStringList>
#include <algorithm>

namespace Stampa {

QString SeguitoSenzaRipetere(const QString &prima, const QString &seguito)
{
    const QString testo = seguito.simplified();
    const QStringList parolePrima = prima.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parolePrima.isEmpty())
        return testo;
    const qsizetype spazio = testo.indexOf(QLatin1Char(' '));
    const QString primaParola = spazio < 0 ? testo : testo.left(spazio);
    if (primaParola.compare(parolePrima.last(), Qt::CaseInsensitive) != 0)
        return testo;
    return spazio < 0 ? QString() : testo.mid(spazio + 1);
}

QString IndicazioneFreddo(bool molituraFreddo, bool primaSpremitura)
{
    if (molituraFreddo)
        return QStringLiteral("OLIO OTTENUTO CON MOLITURA A FREDDO");
    if (primaSpremitura)
        return QStringLiteral("OLIO OTTENUTO CON PRIMA SPREMITURA A FREDDO");
    return {};
}

namespace {

// The text in rows of the description's room: broken between words; a text that needs two rows
// is broken where the two come out most even, so that a phrase is not split one word from its
// end ("OLIO OTTENUTO CON" / "MOLITURA A FREDDO", not "... MOLITURA A" / "FREDDO").
QStringList righeDescrizione(const QString &testo)
{
    QStringList righe = StampaGriglia::RigheACapo(testo, LarghezzaDescrizione);
    if (righe.size() != 2)
        return righe;
    const QStringList parole = testo.simplified().split(QLatin1Char(' '));
    qsizetype migliore = righe.first().size();
    for (qsizetype i = 1; i < parole.size(); ++i) {
        const QString prima = parole.mid(0, i).join(QLatin1Char(' '));
        const QString seconda = parole.mid(i).join(QLatin1Char(' '));
        if (prima.size() > LarghezzaDescrizione || seconda.size() > LarghezzaDescrizione)
            continue;
        const qsizetype lunga = std::max(prima.size(), seconda.size());
        if (lunga < migliore) {
            migliore = lunga;
            righe = {prima, seconda};
        }
    }
    return righe;
}

} // namespace

int DescrizioneSuRighe(DocumentoStampa &doc, int riga, const QString &testo)
{
    if (testo.trimmed().isEmpty())
        return riga;
    for (const QString &parte : righeDescrizione(testo)) {
        if (riga >= 1 && riga <= RigheDocumentoStampa)
            doc.DESCRIZIONE[riga] = parte;
        ++riga;
    }
    return riga;
}

} // namespace Stampa
