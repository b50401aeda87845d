#include "pomace/ui/FrmRegistroScaricoSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "pomace/RegistroSansa.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

FrmRegistroScaricoSansa::FrmRegistroScaricoSansa(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmRegistroScaricoSansa"));
    setWindowTitle(QStringLiteral(" Registro di Scarico della sansa"));
    auto casellaData = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        Misure::adattaCasella(e, QStringLiteral("00/00/00000"));
        e->setText(Formato::data(GLOBALI::stato().DataLavoro));
        e->installEventFilter(this);
        return e;
    };
    TxtDataFrom = casellaData("TxtDataFrom");
    TxtDataTO = casellaData("TxtDataTO");
    using Controlli::pulsante;
    CmdAnteprima = pulsante(this, "CmdAnteprima", QStringLiteral("Anteprima"));
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CMBGUIDA = pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Registro scarico sansa dalla data :"), this), 0, 0);
    g->addWidget(TxtDataFrom, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("alla data :"), this), 0, 2);
    g->addWidget(TxtDataTO, 0, 3);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CMBGUIDA);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdAnteprima);
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(CmdChiudi);
    g->addLayout(pulsanti, 1, 0, 1, 4);
    Guardia::collega(CmdAnteprima, &QPushButton::clicked, this, [this] { CmdAnteprima_Click(); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida non disponibile!"));
    });
}

QWidget *FrmRegistroScaricoSansa::Crea(QWidget *principale, const QString &)
{
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmRegistroScaricoSansa(principale);
}

bool FrmRegistroScaricoSansa::InviaReport(bool anteprima)
{
    return RegistroSansa::stampa(ArchivioAperto::corrente().database(),
                                 ContestoParametri::corrente(), Messaggi::corrente(),
                                 TxtDataFrom->text(), TxtDataTO->text(), anteprima);
}

void FrmRegistroScaricoSansa::CmdAnteprima_Click()
{
    InviaReport(true);
}

void FrmRegistroScaricoSansa::CmdStampa_Click()
{
    if (InviaReport(false))
        accept();
}

void FrmRegistroScaricoSansa::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F11:
        Guardia::esegui(objectName(), QStringLiteral("CmdAnteprima_Click"),
                        [this] { CmdAnteprima_Click(); });
        return;
    case Qt::Key_F12:
        Guardia::esegui(objectName(), QStringLiteral("CmdStampa_Click"),
                        [this] { CmdStampa_Click(); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool FrmRegistroScaricoSansa::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn)
        if (auto *c = qobject_cast<QLineEdit *>(oggetto)) {
            if (!Formato::leggiData(c->text()).isValid())
                c->setText(Formato::data(GLOBALI::stato().DataLavoro));
            QTimer::singleShot(0, c, [c] { c->selectAll(); });
        }
    return QDialog::eventFilter(oggetto, evento);
}
