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

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString testoPrezzoRicevute(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("0") : Formato::testoNumero(FUNZIONI::ValoreNumerico(v));
}

} // namespace

FrmRicevuteProduttori::FrmRicevuteProduttori(QWidget *parent, const QString &argomento)
    : QDialog(parent)
{
    using Controlli::pulsante;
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
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CmdGuida = pulsante(this, "CmdGuida", QStringLiteral("&Guida"));
    FrameProgresso = new QFrame(this);
    FrameProgresso->setObjectName(QStringLiteral("FrameProgresso"));
    Bar1 = new QProgressBar(FrameProgresso);
    Bar1->setObjectName(QStringLiteral("Bar1"));
    CmdAnnulla = pulsante(FrameProgresso, "CmdAnnulla", QStringLiteral("Annulla"));
    auto *progresso = new QHBoxLayout(FrameProgresso);
    progresso->addWidget(Bar1, 1);
    progresso->addWidget(CmdAnnulla);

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
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdGuida);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addLayout(prezzi);
    layout->addWidget(ChkStampaNumeroRicevuta);
    layout->addWidget(FrameProgresso);
    layout->addLayout(pulsanti);

    Guardia::collega(CmdStampa, &QPushButton::clicked, this,
                     &FrmRicevuteProduttori::CmdStampa_Click);
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this, [this] { m_annulla = true; });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    Guardia::collega(CmdGuida, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(
            QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!"));
    });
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
    const QStringList parti = argomento.split(QLatin1Char('|'));
    if (parti.size() == 3 && parti[0] == QLatin1String("DDT")) {
        for (QLineEdit *c : {TxtDataFrom, TxtDataTo, Txtdata})
            c->setText(parti[2].trimmed());
        txtDalProduttore->setText(parti[1].trimmed());
        txtAlProduttore->setText(parti[1].trimmed());
    }
    Misure::riservaSpazio(FrameProgresso);
    FrameProgresso->hide();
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
    const ContestoParametri &p = ContestoParametri::corrente();
    TxtUltimo->setText(RicevuteProduttori::primoNumero(ArchivioAperto::corrente().database()));
    TxtPrezzoSansa->setText(
        testoPrezzoRicevute(p.valore(QStringLiteral("PrezzoFatturazioneSansa"))));
    TxtPrezzoMolenda->setText(testoPrezzoRicevute(p.valore(QStringLiteral("Prezzo Molenda"))));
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

void FrmRicevuteProduttori::bloccaIngressi(bool blocca)
{
    for (QWidget *w : findChildren<QWidget *>())
        if (w != FrameProgresso && w->parentWidget() == this)
            w->setEnabled(!blocca);
}

void FrmRicevuteProduttori::CmdStampa_Click()
{
    // A run is never re-entered while it yields.
    if (m_inCorso)
        return;
    RicevuteProduttori::Osservatore o;
    o.avanzamento = [this](int posizione, int totale) {
        Bar1->setRange(0, totale);
        Bar1->setValue(posizione);
        QApplication::processEvents();
    };
    o.annullaRichiesto = [this] {
        return m_annulla;
    };
    o.ritiraAnnulla = [this] {
        m_annulla = false;
    };
    o.stampa = stampa;
    m_annulla = false;
    m_inCorso = true;
    Bar1->setValue(0);
    FrameProgresso->show();
    bloccaIngressi(true);
    auto fine = [this] {
        bloccaIngressi(false);
        FrameProgresso->hide();
        m_inCorso = false;
    };
    RicevuteProduttori::Risultato r;
    try {
        r = RicevuteProduttori::esegui(ArchivioAperto::corrente().database(), ingressi(),
                                       ContestoParametri::corrente(), Messaggi::corrente(), o);
    } catch (...) {
        fine();
        throw;
    }
    fine();
    if (r.fine == RicevuteProduttori::Fine::Memorizzata) {
        accept();
        return;
    }
    using RicevuteProduttori::Campo;
    switch (r.campo) {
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

void FrmRicevuteProduttori::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F12) {
        Guardia::esegui(objectName(), QStringLiteral("Form_KeyDown"),
                        [this] { CmdStampa_Click(); });
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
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
               (campo == txtDalProduttore || campo == txtAlProduttore) && !m_inCorso) {
        Guardia::esegui(objectName(), campo->objectName() + QStringLiteral("_LostFocus"),
                        [this, campo] {
                            if (!validaProduttore(campo, campo == txtDalProduttore))
                                QTimer::singleShot(0, campo, [campo] { campo->setFocus(); });
                        });
    }
    return QDialog::eventFilter(oggetto, evento);
}

void FrmRicevuteProduttori::closeEvent(QCloseEvent *evento)
{
    if (m_inCorso) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}
