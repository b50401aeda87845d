#include "movements/ui/FrmStampaDDTScaricoOLio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/Pulsanti.h"
#include "movements/StampaDDTScarico.h"
#include "movements/StampaDifferitaDDT.h"
#include "printing/StampaDDT.h"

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
const QString Modulo = QStringLiteral("FrmStampaDDTScaricoOLio");
}

FrmStampaDDTScaricoOLio::FrmStampaDDTScaricoOLio(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStampaDDTScaricoOLio"));
    setWindowTitle(QStringLiteral("Stampa Differita Ddt Scarico Olio"));
    auto *radice = new QVBoxLayout(this);
    auto *scelta = new QHBoxLayout;
    OptionData = new QRadioButton(QStringLiteral("DATA DDT"), this);
    OptionData->setObjectName(QStringLiteral("OptionData"));
    OptionNDDT = new QRadioButton(QStringLiteral(" N° DDT"), this);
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
    auto *gd = new QGridLayout(FrameDATA);
    TxtDataFrom = casella("TxtDataFrom", FrameDATA);
    TxtDataTo = casella("TxtDataTo", FrameDATA);
    gd->addWidget(new QLabel(QStringLiteral("Dalla Data :"), FrameDATA), 0, 0);
    gd->addWidget(TxtDataFrom, 0, 1);
    gd->addWidget(new QLabel(QStringLiteral("alla Data  :"), FrameDATA), 1, 0);
    gd->addWidget(TxtDataTo, 1, 1);
    FrameNDDT = new QFrame(this);
    auto *gn = new QGridLayout(FrameNDDT);
    TxtNDDT_FROM = casella("TxtNDDT_FROM", FrameNDDT);
    TxtNDDT_TO = casella("TxtNDDT_TO", FrameNDDT);
    gn->addWidget(new QLabel(QStringLiteral("Dal DDT N° :"), FrameNDDT), 0, 0);
    gn->addWidget(TxtNDDT_FROM, 0, 1);
    gn->addWidget(new QLabel(QStringLiteral("al  DDT N°  :"), FrameNDDT), 1, 0);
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
        FrameDATA->show();
        FrameNDDT->hide();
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

QWidget *FrmStampaDDTScaricoOLio::Crea(QWidget *principale, const QString &)
{
    return new FrmStampaDDTScaricoOLio(principale);
}

void FrmStampaDDTScaricoOLio::CmdStampa_Click()
{
    auto &msg = Messaggi::corrente();
    StampaDifferitaDDT::Scelta s;
    s.perData = OptionData->isChecked();
    s.dal = TxtDataFrom->text();
    s.al = TxtDataTo->text();
    s.nDal = TxtNDDT_FROM->text();
    s.nAl = TxtNDDT_TO->text();
    const auto &parametri = ContestoParametri::corrente();
    if (const auto errore = StampaDifferitaDDT::Controllo(
            s, [&parametri](const QString &d) { return FUNZIONI::DataInCampagna(d, parametri); })) {
        msg.informazione(*errore);
        return;
    }
    auto &db = ArchivioAperto::corrente().database();
    const auto documenti = StampaDifferitaDDT::selezione(db, s);
    if (!documenti) {
        msg.avviso(QStringLiteral("Intervallo specificato non valido"));
        (s.perData ? TxtDataFrom : TxtNDDT_FROM)->setFocus();
        return;
    }
    if (documenti->empty()) {
        msg.avviso(QStringLiteral("Nessun DDT da stampare"));
        return;
    }
    const auto impostazioni =
        Stampa::ImpostaStampa(QString::fromLatin1(StampaDDTScarico::CodiceStampa));
    const auto esito = StampaDifferitaDDT::stampa(db, *documenti, [&](DocumentoStampa &doc) {
        return Stampa::StampaDDT(doc, false, impostazioni);
    });
    msg.informazione(StampaDifferitaDDT::messaggioConteggio(esito.stampati));
    if (esito.ultimo)
        StampaDifferitaDDT::ricordaUltimo(db, *esito.ultimo);
    accept();
}

void FrmStampaDDTScaricoOLio::keyPressEvent(QKeyEvent *e)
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

bool FrmStampaDDTScaricoOLio::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (oggetto == TxtNDDT_FROM || oggetto == TxtNDDT_TO) {
            if (const auto n = StampaDifferitaDDT::propostaNumero())
                static_cast<QLineEdit *>(oggetto)->setText(*n);
        } else if (oggetto == TxtDataFrom || oggetto == TxtDataTo) {
            static_cast<QLineEdit *>(oggetto)->setText(
                StampaDifferitaDDT::propostaData(GLOBALI::stato().DataLavoro));
        }
        if (auto *t = qobject_cast<QLineEdit *>(oggetto))
            QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(oggetto, evento);
}
