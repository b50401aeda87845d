#include "sian/ui/PannelloInvio.h"

#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/ui/Pulsanti.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PannelloInvio::PannelloInvio(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PannelloInvio"));
    TxtDataInvio = new QLineEdit(this);
    TxtDataInvio->setObjectName(QStringLiteral("TxtDataInvio"));
    TxtDataInvio->setInputMask(QStringLiteral("99/99/9999"));
    TxtDataInvio->setText(Formato::data(GLOBALI::stato().DataLavoro));
    TxtDataInvio->setMaximumWidth(110);
    TxtProgressivoInvio = new QLineEdit(this);
    TxtProgressivoInvio->setObjectName(QStringLiteral("TxtProgressivoInvio"));
    TxtProgressivoInvio->setMaximumWidth(90);
    CmdEsporta = Controlli::pulsante(this, "CmdEsporta", QStringLiteral("Esporta"));
    auto *l = new QHBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Data Invio"), this));
    l->addWidget(TxtDataInvio);
    l->addSpacing(20);
    l->addWidget(new QLabel(QStringLiteral("Progressivo Invio"), this));
    l->addWidget(TxtProgressivoInvio);
    l->addStretch();
    l->addWidget(CmdEsporta);
}
