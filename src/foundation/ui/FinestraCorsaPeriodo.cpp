/*
 * Builds the form of a run over a period on top of the common run frame and applies the argument
 * the window was opened with. The constructor creates and registers the four boxes; preimposta()
 * comes later, once the window has built the rest, because it fills the producer list only if that
 * list already exists.
 */
#include "foundation/ui/FinestraCorsaPeriodo.h"

#include "foundation/ArgomentoRitiro.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/ui/Pulsanti.h"

#include <QFormLayout>
#include <QLineEdit>

FinestraCorsaPeriodo::FinestraCorsaPeriodo(Descrizione descrizione, const Periodo &periodo,
                                           const QString &argomento, QWidget *parent)
    : FinestraCorsa(std::move(descrizione), parent)
    , m_argomento(argomento)
{
    // Date boxes: the text typed over the proposed date replaces it, in the date's shape.
    TxtDataFrom = Controlli::casellaData(this, QStringLiteral("TxtDataFrom"));
    TxtDataTo = Controlli::casellaData(this, QStringLiteral("TxtDataTo"));
    m_data = Controlli::casellaData(this, QString::fromLatin1(periodo.nomeData));
    TxtUltimo = Controlli::casella(this, "TxtUltimo");
    m_righe = new QFormLayout;
    m_righe->addRow(periodo.dal, TxtDataFrom);
    m_righe->addRow(periodo.al, TxtDataTo);
    m_righe->addRow(periodo.data, m_data);
    m_righe->addRow(periodo.ultimo, TxtUltimo);
    const QString oggi = Formato::data(GLOBALI::stato().DataLavoro);
    for (QLineEdit *d : {TxtDataFrom, TxtDataTo, m_data})
        d->setText(oggi);
    // m_data stays out of this rule: it gets the working date once, above.
    dataDiLavoroAlFuoco({TxtDataFrom, TxtDataTo});
    selezionaAlFuoco({TxtDataFrom, TxtDataTo, m_data, TxtUltimo});
    casellaInizio(TxtUltimo);
}

std::optional<qint64> FinestraCorsaPeriodo::preimposta()
{
    // Started before the argument is read, so a window opened without one gets its proposals too.
    proponiAllApertura();
    const auto preset = ArgomentoRitiro::leggi(m_argomento);
    if (!preset)
        return std::nullopt;
    for (QLineEdit *d : {TxtDataFrom, TxtDataTo, m_data})
        d->setText(preset->data);
    if (CmbProduttore)
        scegliProduttore(preset->produttore);
    return preset->produttore;
}
