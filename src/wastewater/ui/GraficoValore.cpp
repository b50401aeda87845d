#include "wastewater/ui/GraficoValore.h"

#include "foundation/Ambiente.h"
#include "foundation/Formato.h"
#include "foundation/ScalaGrafico.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>

GraficoValore::GraficoValore(const QString &titolo, QWidget *parent)
    : QChartView(parent)
    , m_grafico(new QChart)
{
    m_grafico->setTitle(titolo);
    m_grafico->legend()->hide();
    // Axis labels with the decimal comma.
    m_grafico->setLocalizeNumbers(true);
    m_grafico->setLocale(Ambiente::locale());
    setChart(m_grafico);
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(220, 180);
    imposta(0, 0);
}

void GraficoValore::imposta(double valore, double massimo)
{
    m_valore = valore;
    m_massimo = massimo;
    m_grafico->removeAllSeries();
    for (QAbstractAxis *a : m_grafico->axes())
        m_grafico->removeAxis(a);
    auto *barra = new QBarSet(Formato::testoNumero(valore));
    *barra << valore;
    auto *serie = new QBarSeries;
    serie->append(barra);
    serie->setLabelsVisible(true);
    m_grafico->addSeries(serie);
    // The axis ends at the capacity; without one, or with a stock above it, it is scaled to
    // the stock. Its ticks fall on round values either way.
    const ScalaGrafico::Asse scala = ScalaGrafico::asse(valore, valore, massimo);
    auto *asse = new QValueAxis;
    asse->setRange(scala.minimo, scala.massimo);
    asse->setTickType(QValueAxis::TicksDynamic);
    asse->setTickAnchor(0);
    asse->setTickInterval(scala.passo);
    asse->setLabelFormat(QStringLiteral("%.%1f").arg(scala.decimali));
    m_grafico->addAxis(asse, Qt::AlignLeft);
    serie->attachAxis(asse);
}
