#pragma once

#include <QChartView>
#include <QString>

class QChart;

// A one-value bar chart: the content of a tank or of the diesel store against its capacity,
// which ends the value axis (scaled to the content when the capacity is not set or is
// exceeded), with ticks at round values.
class GraficoValore : public QChartView
{
    Q_OBJECT
public:
    explicit GraficoValore(const QString &titolo, QWidget *parent = nullptr);
    void imposta(double valore, double massimo);
    double valore() const { return m_valore; }
    double massimo() const { return m_massimo; }

private:
    QChart *m_grafico;
    double m_valore = 0;
    double m_massimo = 0;
};
