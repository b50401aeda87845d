#pragma once

#include "statistics/StatisticheCampagna.h"

#include <QDialog>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;

// The season's figures of olives, oil and pomace with one group drawn as a chart. The figures
// are computed when the window is first shown and again each time a window opened from it
// (fee totals, ranked views) has closed; the chart follows the choice the list shows.
class FrmStatisticheCampagna : public QDialog
{
    Q_OBJECT
public:
    explicit FrmStatisticheCampagna(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QLabel *LblOliveEntrate = nullptr;
    QLabel *LblOliveMolite = nullptr;
    QLabel *LblOliveAcquistate = nullptr;
    QLabel *LblOlioRicavato = nullptr;
    QLabel *LblOlioAcquistato = nullptr;
    QLabel *lBLOlioGiacenza = nullptr;
    QLabel *lBLOlioRitirato = nullptr;
    QLabel *LblSansaRicavata = nullptr;
    QLabel *LblSansaRestituita = nullptr;
    QLabel *LblSansaScaricata = nullptr;
    QLabel *LblSansaCE = nullptr;
    QLabel *lblSansaAU = nullptr;
    QLabel *LblSansaResidua = nullptr;
    QComboBox *CmbGrafico = nullptr;
    QChartView *Grafico = nullptr;
    QPushButton *CmdCorrispettivi = nullptr;
    QPushButton *CmdLavorazioneMaggiore = nullptr;
    QPushButton *CmdResaMaggiore = nullptr;
    QPushButton *CmdChiudi = nullptr;

    // Reads the figures again, shows them and redraws the chart of the list's choice.
    void Aggiorna();
    // Draws the chart of the choice the list shows.
    void DisegnaGrafico();
    void CmdCorrispettivi_Click();
    void CmdLavorazioneMaggiore_Click();
    void CmdResaMaggiore_Click();

    // How many times the figures were read since the window opened.
    int calcoli() const { return m_calcoli; }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void apriGriglia(const QString &titolo, const QString &sql);

    StatisticheCampagna::Figure m_figure;
    QChart *m_grafico = nullptr;
    bool m_mostrata = false;
    int m_calcoli = 0;
};
