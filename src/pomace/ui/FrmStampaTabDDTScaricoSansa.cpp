#include "pomace/ui/FrmStampaTabDDTScaricoSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CasellaSoggetto.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "pomace/TabulatoSansa.h"
#include "printing/ImpostazioniStampa.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

FrmStampaTabDDTScaricoSansa::FrmStampaTabDDTScaricoSansa(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStampaTabDDTScaricoSansa"));
    setWindowTitle(QStringLiteral(" Stampa Riepilogo DDT scarico sansa"));
    auto casella = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->installEventFilter(this);
        return e;
    };
    txtcodice = new CasellaSoggetto(TabulatoSansa::ricercaSansifici(),
                                    {QStringLiteral("Cod."), QStringLiteral("Ragione Sociale")},
                                    QStringLiteral("Codice"), this);
    txtcodice->setObjectName(QStringLiteral("txtcodice"));
    // Room under the field for its chooser list, which stands over the fields below it.
    setMinimumHeight(txtcodice->FrameRicerca->height() + 3 * txtcodice->sizeHint().height());
    Misure::adattaCasella(txtcodice, QStringLiteral("000000"));
    TxtRagioneS = casella("TxtRagioneS");
    TxtRagioneS->setReadOnly(true);
    TxtRagioneS->setMinimumWidth(
        Misure::larghezzaTesto(TxtRagioneS, QString(30, QLatin1Char('M'))));
    TxtDataFrom = casella("TxtDataFrom");
    TxtDataTo = casella("TxtDataTo");
    for (QLineEdit *d : {TxtDataFrom, TxtDataTo}) {
        d->setInputMask(QStringLiteral("99/99/9999;_"));
        Misure::adattaCasella(d, QStringLiteral("00/00/00000"));
        d->setText(Formato::data(GLOBALI::stato().DataLavoro));
    }
    using Controlli::pulsante;
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    CmdAnteprima = pulsante(this, "CmdAnteprima", QStringLiteral(" Anteprima"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CMBGUIDA = pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Sansificio : "), this), 0, 0);
    g->addWidget(txtcodice, 0, 1);
    g->addWidget(TxtRagioneS, 0, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Dalla data :"), this), 1, 0);
    g->addWidget(TxtDataFrom, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("alla data :"), this), 1, 2);
    g->addWidget(TxtDataTo, 1, 3);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CMBGUIDA);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdAnteprima);
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(CmdChiudi);
    g->addLayout(pulsanti, 2, 0, 1, 5);
    // A move in the list stands for "the plant the list is on": the field says "*" until it is
    // left, and the list stays as the key left it.
    connect(txtcodice, &CasellaSoggetto::spostamento, this, [this] {
        const QSignalBlocker fermo(txtcodice);
        txtcodice->setText(QStringLiteral("*"));
        TxtRagioneS->setText(TabulatoSansa::tuttiISansifici());
        m_spostato = true;
    });
    connect(txtcodice, &CasellaSoggetto::invio, this, [this] { focusNextChild(); });
    connect(txtcodice, &CasellaSoggetto::doppioClic, this, [this] { focusNextChild(); });
    // Only a typed text, a move in the list or an empty field chooses again: leaving the field
    // as the last choice left it keeps that choice ("*" stays every plant).
    connect(txtcodice, &CasellaSoggetto::uscita, this, [this] {
        if (txtcodice->isModified() || m_spostato || txtcodice->text().trimmed().isEmpty())
            txtcodice_Validate();
    });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { InviaDati(false); });
    Guardia::collega(CmdAnteprima, &QPushButton::clicked, this, [this] { InviaDati(true); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida non disponibile"));
    });
}

QWidget *FrmStampaTabDDTScaricoSansa::Crea(QWidget *principale, const QString &)
{
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmStampaTabDDTScaricoSansa(principale);
}

void FrmStampaTabDDTScaricoSansa::txtcodice_Validate()
{
    m_spostato = false;
    const QSignalBlocker fermo(txtcodice);
    if (txtcodice->text().trimmed().isEmpty()) {
        txtcodice->setText(QStringLiteral("*"));
        TxtRagioneS->setText(TabulatoSansa::tuttiISansifici());
        return;
    }
    if (!txtcodice->haCorrente())
        return;
    txtcodice->setText(txtcodice->valore(QStringLiteral("Codice")).toString());
    TxtRagioneS->setText(txtcodice->valore(QStringLiteral("RagioneS")).toString());
}

bool FrmStampaTabDDTScaricoSansa::InviaDati(bool anteprima)
{
    if (const QString errore = TabulatoSansa::controllaDate(TxtDataFrom->text(), TxtDataTo->text());
        !errore.isEmpty()) {
        Messaggi::corrente().avviso(errore);
        return false;
    }
    const auto q =
        TabulatoSansa::interrogazione(txtcodice->text(), Formato::leggiData(TxtDataFrom->text()),
                                      Formato::leggiData(TxtDataTo->text()));
    LayoutTabulato layout = TabulatoSansa::layout();
    auto impostazioni = Stampa::ImpostaStampa(QStringLiteral("CAT1:TABULATO_DDTSCARICOSANSA"));
    impostazioni.ModoAnteprima = anteprima;
    return Tabulato::CreaTabulato(
        ArchivioAperto::corrente().database().path(), q.sql, layout,
        TabulatoSansa::titolo(TxtRagioneS->text(), TxtDataFrom->text(), TxtDataTo->text()), true, 0,
        true, true, true, impostazioni, q.valori);
}

void FrmStampaTabDDTScaricoSansa::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool FrmStampaTabDDTScaricoSansa::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *c = qobject_cast<QLineEdit *>(oggetto);
    if (c && evento->type() == QEvent::FocusIn)
        QTimer::singleShot(0, c, [c] { c->selectAll(); });
    return QDialog::eventFilter(oggetto, evento);
}
