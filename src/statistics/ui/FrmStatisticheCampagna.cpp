/*
 * Shows the season's olive, oil and pomace figures as labels and draws one group of them as a bar
 * chart. Aggiorna is the centre: it reads the figures into m_figure, fills the labels and calls
 * DisegnaGrafico, which works only from m_figure and the list's current choice. The first show
 * triggers it, and so does the closing of each window opened from the buttons. Changing the choice
 * only redraws, without reading the archive.
 */
#include "statistics/ui/FrmStatisticheCampagna.h"

#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/ScalaGrafico.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/Pulsanti.h"
#include "statistics/ui/FrmStatisticheCorrispettivi.h"
#include "statistics/ui/FrmStatisticheGriglia.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>

FrmStatisticheCampagna::FrmStatisticheCampagna(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStatisticheCampagna"));
    setWindowTitle(QStringLiteral(" Statistiche Campagna Olearia"));
    setModal(true);

    // Creates a value label that shows 0 until Aggiorna writes the first figures.
    auto etichetta = [this](const char *nome) {
        auto *l = new QLabel(QStringLiteral("0"), this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Room for a minus sign, nine digits and two decimals, so the columns keep their width
        // when the figures change.
        l->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-000000000,00")));
        return l;
    };
    LblOliveEntrate = etichetta("LblOliveEntrate");
    LblOliveMolite = etichetta("LblOliveMolite");
    LblOliveAcquistate = etichetta("LblOliveAcquistate");
    LblOlioRicavato = etichetta("LblOlioRicavato");
    LblOlioAcquistato = etichetta("LblOlioAcquistato");
    lBLOlioGiacenza = etichetta("lBLOlioGiacenza");
    lBLOlioRitirato = etichetta("lBLOlioRitirato");
    LblSansaRicavata = etichetta("LblSansaRicavata");
    LblSansaRestituita = etichetta("LblSansaRestituita");
    LblSansaScaricata = etichetta("LblSansaScaricata");
    LblSansaCE = etichetta("LblSansaCE");
    lblSansaAU = etichetta("lblSansaAU");
    LblSansaResidua = etichetta("LblSansaResidua");

    // The rows carry copies of the label pointers, so the labels must be created before this is
    // called; addRow then moves them into the group box.
    auto gruppo = [this](const QString &titolo, const QList<QPair<QString, QLabel *>> &righe) {
        auto *g = new QGroupBox(titolo, this);
        auto *f = new QFormLayout(g);
        for (const auto &[didascalia, valore] : righe)
            f->addRow(didascalia, valore);
        return g;
    };
    auto *Frame1 = new QVBoxLayout;
    Frame1->addWidget(gruppo(QStringLiteral("OLIVE"),
                             {{QStringLiteral("Entrate :"), LblOliveEntrate},
                              {QStringLiteral("Molite :"), LblOliveMolite},
                              {QStringLiteral("Acquistate dal Frantoio :"), LblOliveAcquistate}}));
    Frame1->addWidget(
        gruppo(QStringLiteral("OLIO"), {{QStringLiteral("Prodotto:"), LblOlioRicavato},
                                        {QStringLiteral("Acquistato :"), LblOlioAcquistato},
                                        {QStringLiteral("C/Deposito :"), lBLOlioGiacenza},
                                        {QStringLiteral("Ritirato :"), lBLOlioRitirato}}));
    Frame1->addWidget(
        gruppo(QStringLiteral("SANSA"),
               {{QStringLiteral("Prodotta :"), LblSansaRicavata},
                {QStringLiteral("Restituita ai produttori :"), LblSansaRestituita},
                {QStringLiteral("Inviata ai Sansifici :"), LblSansaScaricata},
                {QStringLiteral("Ceduta a terzi diversi dal sansificio :"), LblSansaCE},
                {QStringLiteral("Altre utilizzazioni :"), lblSansaAU},
                {QStringLiteral("Residua :"), LblSansaResidua}}));
    Frame1->addStretch();

    CmbGrafico = new QComboBox(this);
    CmbGrafico->setObjectName(QStringLiteral("CmbGrafico"));
    CmbGrafico->addItems(StatisticheCampagna::scelteGrafico());
    // Chosen before the signal is connected, and activated fires only on user action anyway, so
    // nothing is drawn here; the first chart comes from Aggiorna.
    CmbGrafico->setCurrentText(QStringLiteral("OLIVE"));

    m_grafico = new QChart;
    // The legend beside the bars, one label a line: below them the long labels were cut.
    m_grafico->legend()->setAlignment(Qt::AlignRight);
    m_grafico->setLocalizeNumbers(true);
    m_grafico->setLocale(Ambiente::locale());
    // The view takes ownership of the chart; m_grafico stays valid as long as the view does.
    Grafico = new QChartView(m_grafico, this);
    Grafico->setObjectName(QStringLiteral("Grafico"));
    Grafico->setRenderHint(QPainter::Antialiasing);
    Grafico->setMinimumSize(560, 420);

    auto *scelta = new QHBoxLayout;
    scelta->addWidget(new QLabel(QStringLiteral("VISUALIZZA LE STATISTICHE RELATIVE A :"), this));
    scelta->addWidget(CmbGrafico);
    scelta->addStretch();
    auto *destra = new QVBoxLayout;
    destra->addLayout(scelta);
    destra->addWidget(Grafico, 1);

    CmdCorrispettivi = Controlli::pulsante(this, "CmdCorrispettivi", QStringLiteral("Corr."));
    CmdLavorazioneMaggiore =
        Controlli::pulsante(this, "CmdLavorazioneMaggiore", QStringLiteral("G.Lav"));
    CmdResaMaggiore = Controlli::pulsante(this, "CmdResaMaggiore", QStringLiteral("Resa"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdCorrispettivi);
    pulsanti->addWidget(CmdLavorazioneMaggiore);
    pulsanti->addWidget(CmdResaMaggiore);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);

    auto *corpo = new QHBoxLayout;
    corpo->addLayout(Frame1);
    // The stretch factor gives the extra width to the chart, while the figures keep their own.
    corpo->addLayout(destra, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(pulsanti);

    // A click on a choice and a key that moves the list both activate it.
    Guardia::collega(CmbGrafico, &QComboBox::activated, this, [this](int) { DisegnaGrafico(); });
    Guardia::collega(CmdCorrispettivi, &QPushButton::clicked, this,
                     &FrmStatisticheCampagna::CmdCorrispettivi_Click);
    Guardia::collega(CmdLavorazioneMaggiore, &QPushButton::clicked, this,
                     &FrmStatisticheCampagna::CmdLavorazioneMaggiore_Click);
    Guardia::collega(CmdResaMaggiore, &QPushButton::clicked, this,
                     &FrmStatisticheCampagna::CmdResaMaggiore_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    FUNZIONI::CentraForm(this);
}

QWidget *FrmStatisticheCampagna::Crea(QWidget *principale, const QString &)
{
    return new FrmStatisticheCampagna(principale);
}

// Qt sends a show event every time the window reappears, for instance after being minimised, so
// m_mostrata limits the automatic reading to the first one.
void FrmStatisticheCampagna::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (!m_mostrata) {
        // Set before the reading starts, so a first reading that fails or lets another show event
        // in is not started again from here.
        m_mostrata = true;
        Guardia::esegui(objectName(), QStringLiteral("Form_Activate"), [this] { Aggiorna(); });
    }
}

void FrmStatisticheCampagna::Aggiorna()
{
    m_figure = StatisticheCampagna::calcola(ArchivioAperto::corrente().database());
    // Counted only once calcola has returned, so a reading that throws is not included. After
    // opening the window and closing one ranked view the count is 2.
    ++m_calcoli;
    // Pairs each label with its figure; a new figure needs a label in the constructor and a row
    // here. The residual pomace is the one value obtained from a method of m_figure instead of a
    // field.
    const QList<QPair<QLabel *, double>> valori = {
        {LblOliveEntrate, m_figure.oliveEntrate},
        {LblOliveMolite, m_figure.oliveMolite},
        {LblOliveAcquistate, m_figure.oliveAcquistate},
        {LblOlioRicavato, m_figure.olioRicavato},
        {LblOlioAcquistato, m_figure.olioAcquistato},
        {lBLOlioGiacenza, m_figure.olioGiacenza},
        {lBLOlioRitirato, m_figure.olioRitirato},
        {LblSansaRicavata, m_figure.sansaRicavata},
        {LblSansaRestituita, m_figure.sansaRestituita},
        {LblSansaScaricata, m_figure.sansaScaricata},
        {LblSansaCE, m_figure.sansaCeduta},
        {lblSansaAU, m_figure.sansaAltriUsi},
        {LblSansaResidua, m_figure.sansaResidua()},
    };
    for (const auto &[etichetta, valore] : valori)
        etichetta->setText(Formato::testoNumero(valore));
    // Must come after m_figure is replaced, or the chart would still show the earlier figures
    // beside the new labels.
    DisegnaGrafico();
}

void FrmStatisticheCampagna::DisegnaGrafico()
{
    const QList<StatisticheCampagna::Colonna> colonne =
        StatisticheCampagna::colonne(m_figure, CmbGrafico->currentText());
    // A choice that yields no columns leaves the previous chart in place, since this return comes
    // before anything is removed.
    if (colonne.isEmpty())
        return;
    // This also deletes the old series and their bar sets, so no pointer to them may be kept
    // between draws.
    m_grafico->removeAllSeries();
    for (QAbstractAxis *asse : m_grafico->axes())
        m_grafico->removeAxis(asse);
    // One set per column: each bar has its own colour and its label in the legend.
    auto *serie = new QBarSeries;
    // Both limits start from 0 so that the range includes the base line of the bars: values 120
    // and 80 give 0 to 120, and values 120 and -30 give -30 to 120.
    double massimo = 0;
    double minimo = 0;
    for (const StatisticheCampagna::Colonna &c : colonne) {
        auto *insieme = new QBarSet(c.etichetta);
        insieme->append(c.valore);
        serie->append(insieme);
        massimo = std::max(massimo, c.valore);
        minimo = std::min(minimo, c.valore);
    }
    m_grafico->addSeries(serie);
    const ScalaGrafico::Asse scala = ScalaGrafico::asse(minimo, massimo);
    auto *asse = new QValueAxis;
    asse->setRange(scala.minimo, scala.massimo);
    // The anchor and the interval take effect only with dynamic ticks. Anchored at 0, a step of 50
    // puts ticks at -50, 0, 50 and 100, wherever the range begins.
    asse->setTickType(QValueAxis::TicksDynamic);
    asse->setTickAnchor(0);
    asse->setTickInterval(scala.passo);
    // The arg call fills in the number of decimals: with 2 decimals the format becomes "%.2f".
    asse->setLabelFormat(QStringLiteral("%.%1f").arg(scala.decimali));
    m_grafico->addAxis(asse, Qt::AlignLeft);
    // Attaching works only when the series and the axis both belong to the chart already, hence
    // the two add calls before it. Without it the bars would not follow the range set above.
    serie->attachAxis(asse);
}

// exec blocks until the fee window closes, so the reading below sees whatever the archive holds by
// then.
void FrmStatisticheCampagna::CmdCorrispettivi_Click()
{
    FrmStatisticheCorrispettivi finestra(this);
    finestra.exec();
    Aggiorna();
}

// Opens a ranked view for the given query and waits for it to close. The window is a local object,
// destroyed on return, and the figures are read again however it was closed.
void FrmStatisticheCampagna::apriGriglia(const QString &titolo, const QString &sql)
{
    FrmStatistiche_Griglia finestra(titolo, sql, this);
    finestra.exec();
    Aggiorna();
}

void FrmStatisticheCampagna::CmdLavorazioneMaggiore_Click()
{
    apriGriglia(QStringLiteral("Statistiche - Giorno lavorazione maggiore"),
                StatisticheCampagna::queryGiorniLavorazione());
}

void FrmStatisticheCampagna::CmdResaMaggiore_Click()
{
    apriGriglia(QStringLiteral("Statistiche - Molitura con Resa più alta"),
                StatisticheCampagna::queryResa());
}
