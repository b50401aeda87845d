/*
 * Runs a modal print dialog whose actual job is supplied by esegui. Buttons and function keys lead
 * to avvia, which locks the window, sets the global preview flag, calls esegui and undoes both on
 * the way out. m_inCorso is the lock that avvia, the key handler and the close handler consult.
 * Boxes registered in m_fuoco get their focus rule from eventFilter, while the widgets in
 * m_bloccabili are disabled during a run.
 */
#include "printing/ui/FinestraStampa.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ui/ServiziStampaUi.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

FinestraStampa::FinestraStampa(const QString &nome, const QString &titolo, QWidget *parent)
    : QDialog(parent)
    , m_campi(new QFormLayout)
    , m_pulsanti(new QHBoxLayout)
{
    setObjectName(nome);
    setWindowTitle(titolo);
    setModal(true);
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa "));
    CmdAnteprima = Controlli::pulsante(this, "CmdAnteprima", QStringLiteral(" Anteprima"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    CMBGUIDA->hide();
    m_pulsanti->addStretch();
    for (QPushButton *p : {CmdAnteprima, CmdStampa, CmdChiudi, CMBGUIDA}) {
        m_pulsanti->addWidget(p);
        m_bloccabili << p;
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_campi);
    layout->addLayout(m_pulsanti);

    Guardia::collega(CmdStampa, &QPushButton::clicked, this, &FinestraStampa::CmdStampa_Click);
    Guardia::collega(CmdAnteprima, &QPushButton::clicked, this,
                     &FinestraStampa::CmdAnteprima_Click);
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, &FinestraStampa::CMBGUIDA_Click);
    connect(CmdChiudi, &QPushButton::clicked, this, &QDialog::close);
}

QLineEdit *FinestraStampa::aggiungiData(const QString &nome, const QString &etichetta,
                                        bool conDataLavoro, Fuoco fuoco)
{
    QLineEdit *casella = creaData(nome, conDataLavoro, fuoco);
    m_campi->addRow(etichetta, casella);
    return casella;
}

std::pair<QLineEdit *, QLineEdit *> FinestraStampa::aggiungiPeriodo(const QString &nomeDal,
                                                                    const QString &nomeAl,
                                                                    const QString &etichetta,
                                                                    Fuoco fuoco)
{
    QLineEdit *dal = creaData(nomeDal, true, fuoco);
    QLineEdit *al = creaData(nomeAl, true, fuoco);
    auto *riga = new QHBoxLayout;
    for (QLineEdit *d : {dal, al})
        Misure::adattaCasella(d, QStringLiteral("00/00/00000"));
    riga->addWidget(dal);
    riga->addWidget(new QLabel(QStringLiteral("alla data :"), this));
    riga->addWidget(al);
    riga->addStretch();
    m_campi->addRow(etichetta, riga);
    return {dal, al};
}

QLineEdit *FinestraStampa::creaData(const QString &nome, bool conDataLavoro, Fuoco fuoco)
{
    auto *casella = new QLineEdit(this);
    casella->setObjectName(nome);
    // With this mask an empty box reads as "//", not as an empty string, so emptiness has to be
    // tested through the date's validity.
    casella->setInputMask(QStringLiteral("99/99/9999;_"));
    if (conDataLavoro)
        casella->setText(Formato::data(GLOBALI::stato().DataLavoro));
    casella->installEventFilter(this);
    m_fuoco.append({casella, fuoco});
    m_bloccabili << casella;
    return casella;
}

void FinestraStampa::selezionaAlFuoco(QLineEdit *casella)
{
    casella->installEventFilter(this);
    m_fuoco.append({casella, Fuoco::Seleziona});
}

void FinestraStampa::impostaPulsanti(const QString &stampa, const QString &anteprima,
                                     bool tastiFunzione)
{
    CmdStampa->setText(stampa);
    CmdAnteprima->setText(anteprima);
    m_tastiFunzione = tastiFunzione;
}

void FinestraStampa::impostaGuida(const QString &messaggio)
{
    m_guida = messaggio;
    CMBGUIDA->setVisible(!messaggio.isEmpty());
}

void FinestraStampa::guidaAPrimo()
{
    m_pulsanti->removeWidget(CMBGUIDA);
    // Index 0 lies before the stretch added by the constructor, so the help button goes to the
    // left edge and the others stay on the right.
    m_pulsanti->insertWidget(0, CMBGUIDA);
}

void FinestraStampa::CmdStampa_Click()
{
    avvia(false);
}

void FinestraStampa::CmdAnteprima_Click()
{
    avvia(true);
}

void FinestraStampa::CMBGUIDA_Click()
{
    if (!m_guida.isEmpty())
        Messaggi::corrente().informazione(m_guida);
}

// The flag and the widgets change together. Unlocking enables each listed widget, whatever its
// state was before the run.
void FinestraStampa::blocca(bool bloccata)
{
    m_inCorso = bloccata;
    for (QWidget *w : std::as_const(m_bloccabili))
        w->setEnabled(!bloccata);
}

void FinestraStampa::avvia(bool anteprima)
{
    // If esegui lets events through, for instance in a message box, a second start would otherwise
    // nest inside the first.
    if (m_inCorso)
        return;
    // Undoes the lock and the preview flag when the scope ends, also when esegui throws; otherwise
    // the window would stay disabled and refuse to close. It uses the window after esegui, so
    // esegui must not delete it.
    struct Sblocca
    {
        FinestraStampa *f;
        ~Sblocca()
        {
            f->blocca(false);
            GLOBALI::stato().ModoAnteprima = false;
        }
    };
    bool inviata = false;
    {
        Sblocca sblocca{this};
        blocca(true);
        GLOBALI::stato().ModoAnteprima = anteprima;
        ServiziStampaUi::ImpostaFormChiamante(anteprima ? this : nullptr);
        inviata = esegui(anteprima);
    }
    // The inner scope has ended, so the window is unlocked before it closes. A preview, or a print
    // that did not go out, leaves it open.
    if (inviata && !anteprima && m_chiudiDopoStampa)
        accept();
}

bool FinestraStampa::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The reason for the focus is not looked at: coming back from another window also sends
    // FocusIn, and DataLavoroSempre then sets the date again.
    if (evento->type() == QEvent::FocusIn) {
        for (const auto &[casella, fuoco] : std::as_const(m_fuoco)) {
            if (casella != oggetto)
                continue;
            const bool nonValida = !FUNZIONI::DataValida(casella->text());
            if (fuoco == Fuoco::DataLavoroSempre ||
                (fuoco == Fuoco::DataLavoroSeVuota && nonValida))
                casella->setText(Formato::data(GLOBALI::stato().DataLavoro));
            // After the click that gave the focus has placed the cursor.
            QTimer::singleShot(0, casella, &QLineEdit::selectAll);
        }
    }
    // The event still goes on to the box, which needs it to show its cursor.
    return QDialog::eventFilter(oggetto, evento);
}

void FinestraStampa::keyPressEvent(QKeyEvent *evento)
{
    // Swallows the keys during a run, Esc included, which QDialog would take as a reject.
    if (m_inCorso)
        return;
    if (m_tastiFunzione && (evento->key() == Qt::Key_F12 || evento->key() == Qt::Key_F11)) {
        const bool stampa = evento->key() == Qt::Key_F12;
        // A key press does not pass through the connections made with Guardia::collega, so it is
        // wrapped here. F12 makes stampa true and calls avvia(false), a print; F11 calls
        // avvia(true), a preview.
        Guardia::esegui(objectName(), stampa ? QStringLiteral("F12") : QStringLiteral("F11"),
                        [this, stampa] { avvia(!stampa); });
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        // Returning without the base class keeps Enter from pressing the dialog's default button.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void FinestraStampa::closeEvent(QCloseEvent *evento)
{
    // CmdChiudi and the title bar both arrive here; ignoring the event keeps open the window that
    // avvia is still using.
    if (m_inCorso) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}
