#include "pomace/ui/FrmRicevuteProduttori.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/RicevuteFiscali.h"
#include "pomace/AutofattureSansa.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

FrmRicevuteProduttori::FrmRicevuteProduttori(QWidget *parent, const QString &argomento)
    : FinestraCorsa({.testoStampa = QStringLiteral(" Stampa ")}, parent)
{
    setObjectName(QStringLiteral("FrmRicevuteProduttori"));
    setWindowTitle(QStringLiteral("Produttori C/Ricevute"));
    TxtDataFrom = Controlli::casella(this, "TxtDataFrom");
    TxtDataTo = Controlli::casella(this, "TxtDataTo");
    Txtdata = Controlli::casella(this, "Txtdata");
    TxtUltimo = Controlli::casella(this, "TxtUltimo");
    txtDalProduttore = Controlli::casella(this, "txtDalProduttore");
    txtAlProduttore = Controlli::casella(this, "txtAlProduttore");
    TxtDescrizioneSansa = Controlli::casella(this, "TxtDescrizioneSansa");
    TxtDescrizioneSansa->setText(QStringLiteral("SANSA VERGINE DI OLIVA"));
    TxtPrezzoSansa = Controlli::casella(this, "TxtPrezzoSansa");
    TxtDescrizioneMolenda = Controlli::casella(this, "TxtDescrizioneMolenda");
    TxtDescrizioneMolenda->setText(QStringLiteral("OLIO DI OLIVE CORRISP. IN NATURA"));
    TxtPrezzoMolenda = Controlli::casella(this, "TxtPrezzoMolenda");
    ChkStampaNumeroRicevuta =
        new QCheckBox(QStringLiteral("Stampa Numero e Descrizione Documento"), this);
    ChkStampaNumeroRicevuta->setObjectName(QStringLiteral("ChkStampaNumeroRicevuta"));

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Stampa Ricevute  dalla data:"), TxtDataFrom);
    campi->addRow(QStringLiteral("alla data:"), TxtDataTo);
    campi->addRow(QStringLiteral("Data :"), Txtdata);
    campi->addRow(QStringLiteral("Inizio numerazione:"), TxtUltimo);
    campi->addRow(QStringLiteral("Dal produttore  :"), txtDalProduttore);
    campi->addRow(QStringLiteral("Al produttore    :"), txtAlProduttore);
    txtDalProduttore->setMinimumWidth(Misure::larghezzaTesto(
        txtDalProduttore, QStringLiteral("0 Ultimo produttore WWWWWWWWWWWW")));
    auto *prezzi = new QGridLayout;
    prezzi->addWidget(new QLabel(QStringLiteral("Descirizione"), this), 0, 0);
    prezzi->addWidget(new QLabel(QStringLiteral("Prezzo (Kg)"), this), 0, 1);
    prezzi->addWidget(TxtDescrizioneSansa, 1, 0);
    prezzi->addWidget(TxtPrezzoSansa, 1, 1);
    prezzi->addWidget(TxtDescrizioneMolenda, 2, 0);
    prezzi->addWidget(TxtPrezzoMolenda, 2, 1);
    prezzi->setColumnStretch(0, 3);
    prezzi->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addLayout(prezzi);
    layout->addWidget(ChkStampaNumeroRicevuta);
    chiudiLayout(layout);

    for (QLineEdit *c :
         {TxtDataFrom, TxtDataTo, Txtdata, TxtUltimo, txtDalProduttore, txtAlProduttore,
          TxtDescrizioneSansa, TxtPrezzoSansa, TxtDescrizioneMolenda, TxtPrezzoMolenda})
        c->installEventFilter(this);

    const QString oggi = Formato::data(GLOBALI::stato().DataLavoro);
    TxtDataFrom->setText(oggi);
    TxtDataTo->setText(oggi);
    Txtdata->setText(oggi);
    txtDalProduttore->setText(QStringLiteral("0"));
    txtAlProduttore->setText(QStringLiteral("0"));
    // The withdrawal document's "DDT|<producer code>|<dd/mm/yyyy>", read as the self-invoices
    // read it: that day and that one producer.
    AutofattureSansa::Ingressi preset;
    if (AutofattureSansa::applicaArgomento(preset, argomento)) {
        for (QLineEdit *c : {TxtDataFrom, TxtDataTo, Txtdata})
            c->setText(preset.dal);
        const QString codice = QString::number(*preset.produttore);
        txtDalProduttore->setText(codice);
        txtAlProduttore->setText(codice);
    }
    QTimer::singleShot(200, this, [this] {
        Guardia::esegui(objectName(), QStringLiteral("Timer1_Timer"), [this] { Timer1_Timer(); });
    });
}

QWidget *FrmRicevuteProduttori::Crea(QWidget *principale, const QString &argomento)
{
    return new FrmRicevuteProduttori(principale, argomento);
}

void FrmRicevuteProduttori::Timer1_Timer()
{
    if (m_avviato)
        return;
    m_avviato = true;
    TxtUltimo->setText(RicevuteProduttori::primoNumero(ArchivioAperto::corrente().database()));
    TxtPrezzoSansa->setText(prezzoProposto(QStringLiteral("PrezzoFatturazioneSansa")));
    TxtPrezzoMolenda->setText(prezzoProposto(QStringLiteral("Prezzo Molenda")));
    validaProduttore(txtDalProduttore, true);
    validaProduttore(txtAlProduttore, false);
}

bool FrmRicevuteProduttori::validaProduttore(QLineEdit *campo, bool primo)
{
    const RicevuteFiscali::CampoProduttore c = RicevuteFiscali::ValidaProduttore(
        ArchivioAperto::corrente().database(), campo->text(), primo);
    if (!c.trovato) {
        Messaggi::corrente().avviso(QStringLiteral("Codice produttore inesistente!"));
        return false;
    }
    campo->setText(c.testo);
    return true;
}

RicevuteProduttori::Ingressi FrmRicevuteProduttori::ingressi() const
{
    RicevuteProduttori::Ingressi in;
    in.dal = TxtDataFrom->text();
    in.al = TxtDataTo->text();
    in.data = Txtdata->text();
    in.ultimo = TxtUltimo->text();
    in.dalProduttore = txtDalProduttore->text();
    in.alProduttore = txtAlProduttore->text();
    in.descrizioneSansa = TxtDescrizioneSansa->text();
    in.prezzoSansa = TxtPrezzoSansa->text();
    in.descrizioneMolenda = TxtDescrizioneMolenda->text();
    in.prezzoMolenda = TxtPrezzoMolenda->text();
    in.stampaNumero = ChkStampaNumeroRicevuta->isChecked();
    return in;
}

bool FrmRicevuteProduttori::corsa()
{
    return corri(RicevuteProduttori::esegui, ingressi(), stampa, m_campo);
}

void FrmRicevuteProduttori::dopoCorsa()
{
    using RicevuteProduttori::Campo;
    switch (m_campo) {
    case Campo::DataDal:
        TxtDataFrom->setFocus();
        break;
    case Campo::DataAl:
        TxtDataTo->setFocus();
        break;
    case Campo::Data:
        Txtdata->setFocus();
        break;
    case Campo::Ultimo:
        TxtUltimo->setFocus();
        break;
    case Campo::DalProduttore:
        txtDalProduttore->setFocus();
        break;
    case Campo::Prezzi:
        TxtPrezzoSansa->setFocus();
        break;
    case Campo::Nessuno:
        break;
    }
}

bool FrmRicevuteProduttori::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *campo = qobject_cast<QLineEdit *>(oggetto);
    if (campo && evento->type() == QEvent::FocusIn) {
        if ((campo == TxtDataFrom || campo == TxtDataTo) && !FUNZIONI::DataValida(campo->text()))
            campo->setText(Formato::data(GLOBALI::stato().DataLavoro));
        if (campo == txtDalProduttore || campo == txtAlProduttore) {
            const int fine = int(campo->text().indexOf(QLatin1Char(' ')));
            QTimer::singleShot(0, campo, [campo, fine] {
                campo->setSelection(0, fine < 0 ? int(campo->text().size()) : fine);
            });
        } else {
            QTimer::singleShot(0, campo, [campo] { campo->selectAll(); });
        }
    } else if (campo && evento->type() == QEvent::FocusOut &&
               (campo == txtDalProduttore || campo == txtAlProduttore) && !inCorso()) {
        Guardia::esegui(objectName(), campo->objectName() + QStringLiteral("_LostFocus"),
                        [this, campo] {
                            if (!validaProduttore(campo, campo == txtDalProduttore))
                                QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
                        });
    }
    return FinestraCorsa::eventFilter(oggetto, evento);
}
