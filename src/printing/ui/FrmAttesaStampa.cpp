/*
 * Waits for a condition without freezing the program. attendi asks once and, if the answer is no,
 * runs a modal dialog whose event loop lets a repeating timer call controlla. The wait ends when
 * the condition holds, when the deadline passes or when the user gives up through reject; each
 * path stops the timer and sets m_esito before the dialog closes, so attendi can read it once exec
 * returns.
 */
#include "printing/ui/FrmAttesaStampa.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The deadline starts to run here, while the polling waits for showEvent, so time spent between
// construction and display counts against the limit.
FrmAttesaStampa::FrmAttesaStampa(const QString &messaggio, std::function<bool()> letta,
                                 int millisecondi, QWidget *parent)
    : QDialog(parent)
    , m_letta(std::move(letta))
    , m_scadenza(millisecondi)
{
    setObjectName(QStringLiteral("FrmAttesaStampa"));
    setWindowTitle(QStringLiteral("Stampa grafica"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LblMessaggio = new QLabel(messaggio, this);
    LblMessaggio->setObjectName(QStringLiteral("LblMessaggio"));
    LblMessaggio->setWordWrap(true);
    CmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    CmdAnnulla->setObjectName(QStringLiteral("CmdAnnulla"));

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdAnnulla);
    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(LblMessaggio);
    colonna->addLayout(pulsanti);
    resize(420, sizeHint().height());

    connect(CmdAnnulla, &QPushButton::clicked, this, &FrmAttesaStampa::reject);
    m_timer.setInterval(IntervalloControllo);
    connect(&m_timer, &QTimer::timeout, this, &FrmAttesaStampa::controlla);
}

void FrmAttesaStampa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_timer.start();
}

void FrmAttesaStampa::reject()
{
    m_timer.stop();
    m_esito = Stampa::AttesaLettura::Esito::Annullata;
    QDialog::reject();
}

// The condition is asked before the deadline, so a hand-over read during the last interval still
// counts as Letta. With a tick every 100 ms, a limit of 250 ms ends as Scaduta at about the 300 ms
// tick.
void FrmAttesaStampa::controlla()
{
    if (m_letta()) {
        m_timer.stop();
        m_esito = Stampa::AttesaLettura::Esito::Letta;
        accept();
    } else if (m_scadenza.hasExpired()) {
        m_timer.stop();
        m_esito = Stampa::AttesaLettura::Esito::Scaduta;
        // Closed as rejected, but not as the user's cancel.
        QDialog::reject();
    }
}

Stampa::AttesaLettura::Esito AttesaLetturaUi::attendi(const QString &messaggio,
                                                      const std::function<bool()> &letta,
                                                      int millisecondi)
{
    // A tool quick enough needs no dialog.
    if (letta())
        return Esito::Letta;
    FrmAttesaStampa finestra(messaggio, letta, millisecondi, QApplication::activeWindow());
    finestra.exec();
    return finestra.esito();
}
