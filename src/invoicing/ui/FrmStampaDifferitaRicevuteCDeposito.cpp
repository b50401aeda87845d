#include "invoicing/ui/FrmStampaDifferitaRicevuteCDeposito.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/StampaDifferitaRicevute.h"
#include "printing/ImpostazioniStampa.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString Modulo = QStringLiteral("FrmStampaDifferitaRicevuteCDeposito");
}

FrmStampaDifferitaRicevuteCDeposito::FrmStampaDifferitaRicevuteCDeposito(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(Modulo);
    setWindowTitle(QStringLiteral(" Stampa in differita delle Ricevute C/Deposito"));
    auto *radice = new QVBoxLayout(this);
    auto *scelta = new QHBoxLayout;
    OptionData = new QRadioButton(QStringLiteral("DATA RICEVUTA"), this);
    OptionData->setObjectName(QStringLiteral("OptionData"));
    OptionNDDT = new QRadioButton(QStringLiteral(" N° RICEVUTA"), this);
    OptionNDDT->setObjectName(QStringLiteral("OptionNDDT"));
    OptionData->setChecked(true);
    scelta->addWidget(OptionData);
    scelta->addWidget(OptionNDDT);
    radice->addLayout(scelta);

    auto casella = [this](const char *nome, QWidget *padre) {
        auto *t = new QLineEdit(padre);
        t->setObjectName(QLatin1String(nome));
        t->installEventFilter(this);
        return t;
    };
    FrameDATA = new QFrame(this);
    FrameDATA->setObjectName(QStringLiteral("FrameDATA"));
    auto *gd = new QGridLayout(FrameDATA);
    TxtDataFrom = casella("TxtDataFrom", FrameDATA);
    TxtDataTo = casella("TxtDataTo", FrameDATA);
    for (QLineEdit *t : {TxtDataFrom, TxtDataTo}) {
        t->setInputMask(QStringLiteral("99/99/9999;_"));
        t->clear();
    }
    gd->addWidget(new QLabel(QStringLiteral("Dalla Data :"), FrameDATA), 0, 0);
    gd->addWidget(TxtDataFrom, 0, 1);
    gd->addWidget(new QLabel(QStringLiteral("alla Data  :"), FrameDATA), 1, 0);
    gd->addWidget(TxtDataTo, 1, 1);
    FrameNDDT = new QFrame(this);
    FrameNDDT->setObjectName(QStringLiteral("FrameNDDT"));
    auto *gn = new QGridLayout(FrameNDDT);
    TxtNDDT_FROM = casella("TxtNDDT_FROM", FrameNDDT);
    TxtNDDT_TO = casella("TxtNDDT_TO", FrameNDDT);
    gn->addWidget(new QLabel(QStringLiteral("Dal  N° :"), FrameNDDT), 0, 0);
    gn->addWidget(TxtNDDT_FROM, 0, 1);
    gn->addWidget(new QLabel(QStringLiteral("al  N°  :"), FrameNDDT), 1, 0);
    gn->addWidget(TxtNDDT_TO, 1, 1);
    FrameNDDT->hide();
    radice->addWidget(FrameDATA);
    radice->addWidget(FrameNDDT);

    auto *pulsanti = new QHBoxLayout;
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    for (QPushButton *p : {CmdStampa, CMBGUIDA, CmdChiudi})
        pulsanti->addWidget(p);
    radice->addLayout(pulsanti);

    Guardia::collega(OptionData, &QRadioButton::clicked, this, [this] {
        FrameNDDT->hide();
        FrameDATA->show();
        const QString oggi = Formato::data(GLOBALI::stato().DataLavoro);
        TxtDataFrom->setText(oggi);
        TxtDataTo->setText(oggi);
        TxtDataFrom->setFocus();
    });
    Guardia::collega(OptionNDDT, &QRadioButton::clicked, this, [this] {
        FrameNDDT->show();
        FrameDATA->hide();
        TxtNDDT_FROM->setFocus();
    });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida non disponibile"));
    });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { reject(); });
}

QWidget *FrmStampaDifferitaRicevuteCDeposito::Crea(QWidget *principale, const QString &)
{
    return new FrmStampaDifferitaRicevuteCDeposito(principale);
}

namespace {

StampaDifferitaRicevute::Scelta sceltaDi(const FrmStampaDifferitaRicevuteCDeposito &w)
{
    StampaDifferitaRicevute::Scelta s;
    s.perData = w.OptionData->isChecked();
    s.dal = w.TxtDataFrom->text();
    s.al = w.TxtDataTo->text();
    s.nDal = w.TxtNDDT_FROM->text();
    s.nAl = w.TxtNDDT_TO->text();
    return s;
}

} // namespace

bool FrmStampaDifferitaRicevuteCDeposito::Controllo()
{
    const auto &parametri = ContestoParametri::corrente();
    if (const auto errore =
            StampaDifferitaRicevute::Controllo(sceltaDi(*this), [&parametri](const QString &d) {
                return FUNZIONI::DataInCampagna(d, parametri);
            })) {
        Messaggi::corrente().informazione(*errore);
        return false;
    }
    return true;
}

void FrmStampaDifferitaRicevuteCDeposito::CmdStampa_Click()
{
    if (!Controllo())
        return;
    auto &msg = Messaggi::corrente();
    const auto s = sceltaDi(*this);
    auto &db = ArchivioAperto::corrente().database();
    const auto lotti = StampaDifferitaRicevute::selezione(db, s);
    if (!lotti) {
        msg.avviso(QStringLiteral("Intervallo specificato non valido"));
        (s.perData ? TxtDataFrom : TxtNDDT_FROM)->setFocus();
        return;
    }
    if (lotti->empty()) {
        msg.avviso(QStringLiteral("Nessuna ricevuta da stampare"));
        return;
    }
    const int inviate = StampaDifferitaRicevute::stampa(
        db, *lotti, Stampa::ImpostaStampa(Stampa::CodiceRicevutaCDeposito), msg);
    msg.informazione(StampaDifferitaRicevute::messaggioConteggio(inviate));
    accept();
}

void FrmStampaDifferitaRicevuteCDeposito::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    case Qt::Key_F12:
        Guardia::esegui(Modulo, QStringLiteral("CmdStampa_Click"), [this] { CmdStampa_Click(); });
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool FrmStampaDifferitaRicevuteCDeposito::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *t = qobject_cast<QLineEdit *>(oggetto);
    if (t && evento->type() == QEvent::FocusIn) {
        if ((t == TxtDataFrom || t == TxtDataTo) && !FUNZIONI::DataValida(t->text()))
            t->setText(Formato::data(GLOBALI::stato().DataLavoro));
        QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (t && evento->type() == QEvent::KeyPress) {
        // Leaving the last box of a range goes to the print button.
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if ((t == TxtDataTo || t == TxtNDDT_TO) &&
            (tasto == Qt::Key_Tab || tasto == Qt::Key_Return || tasto == Qt::Key_Enter)) {
            CmdStampa->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}
