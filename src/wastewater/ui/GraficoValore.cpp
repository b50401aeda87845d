#include "wastewater/ui/GraficoValore.h"

#include "foundation/Formato.h"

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
    auto *asse = new QValueAxis;
    asse->setRange(std::min(0.0, valore), massimo > 0 ? massimo : 1);
    m_grafico->addAxis(asse, Qt::AlignLeft);
    serie->attachAxis(asse);
}
