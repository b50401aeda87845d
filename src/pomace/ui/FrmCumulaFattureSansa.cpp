#include "pomace/ui/FrmCumulaFattureSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "pomace/DDTSansa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

FrmCumulaFattureSansa::FrmCumulaFattureSansa(QWidget *parent)
    : FinestraCorsa({.testoGuida = {}}, parent)
{
    setObjectName(QStringLiteral("FrmCumulaFattureSansa"));
    setWindowTitle(QStringLiteral("Fatture Sansa"));
    TxtDataFrom = Controlli::casellaData(this, "TxtDataFrom");
    TxtDataTO = Controlli::casellaData(this, "TxtDataTO");
    cmbCausale = new QComboBox(this);
    cmbCausale->setObjectName(QStringLiteral("cmbCausale"));
    cmbCausale->addItems({QStringLiteral("CS"), QStringLiteral("CE"), QStringLiteral("AU"),
                          QStringLiteral("TUTTE")});
    cmbCausale->setCurrentText(QStringLiteral("TUTTE"));
    TxtSansificio = Controlli::casella(this, "TxtSansificio");
    TxtSansificio->setText(FattureSansa::tuttiISansifici());
    TxtDataFattura = Controlli::casellaData(this, "TxtDataFattura");
    TxtDataFattura->setText(Formato::data(GLOBALI::stato().DataLavoro));
    TxtUltimo = Controlli::casella(this, "TxtUltimo");
    TxtPrezzoSansa = Controlli::casella(this, "TxtPrezzoSansa");
    TxtPrezzoNocciolino = Controlli::casella(this, "TxtPrezzoNocciolino");
    LblPrezzoSansa = new QLabel(QStringLiteral("Prezzo Sansa"), this);
    LblPrezzoNocciolino = new QLabel(QStringLiteral("Prezzo Nocciolino di Sansa"), this);
    ChkUsaPrezzoDDT = new QCheckBox(QStringLiteral("Usa Prezzo DDT"), this);
    ChkUsaPrezzoDDT->setObjectName(QStringLiteral("ChkUsaPrezzoDDT"));
    ChKElencoDDT = new QCheckBox(QStringLiteral("Stampa Elenco DDT"), this);
    ChKElencoDDT->setObjectName(QStringLiteral("ChKElencoDDT"));
    // A deferred invoice cites every transport document it covers: the list is printed unless
    // the office says otherwise.
    ChKElencoDDT->setChecked(true);
    CmdChiudi->setToolTip(QStringLiteral("Chiude la schermata corrente"));

    auto *griglia = new QGridLayout;
    int r = 0;
    auto riga = [&](const QString &etichetta, QWidget *w, QLabel *lbl = nullptr) {
        griglia->addWidget(lbl ? lbl : new QLabel(etichetta, this), r, 0);
        griglia->addWidget(w, r++, 1);
    };
    riga(QStringLiteral("DDT Dalla Data"), TxtDataFrom);
    riga(QStringLiteral("Alla Data"), TxtDataTO);
    riga(QStringLiteral("Causale"), cmbCausale);
    riga(QStringLiteral("Sansificio"), TxtSansificio);
    riga(QStringLiteral("Data Fattura"), TxtDataFattura);
    riga(QStringLiteral("N.Fattura"), TxtUltimo);
    riga(QString(), TxtPrezzoSansa, LblPrezzoSansa);
    riga(QString(), TxtPrezzoNocciolino, LblPrezzoNocciolino);
    griglia->addWidget(ChkUsaPrezzoDDT, r++, 1);
    griglia->addWidget(ChKElencoDDT, r++, 1);
    TxtSansificio->setMinimumWidth(
        Misure::larghezzaTesto(TxtSansificio, QString(30, QLatin1Char('M'))));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    chiudiLayout(layout);

    Guardia::collega(ChkUsaPrezzoDDT, &QCheckBox::toggled, this, [this] { prezziAbilitati(); });
    for (QLineEdit *c : {TxtPrezzoSansa, TxtPrezzoNocciolino})
        connect(c, &QLineEdit::textEdited, c, [c](const QString &t) {
            if (t.contains(QLatin1Char('.'))) {
                const int pos = c->cursorPosition();
                c->setText(QString(t).replace(QLatin1Char('.'), QLatin1Char(',')));
                c->setCursorPosition(pos);
            }
        });
    for (QLineEdit *c : {TxtDataFrom, TxtDataTO, TxtDataFattura, TxtUltimo, TxtPrezzoSansa,
                         TxtPrezzoNocciolino, TxtSansificio})
        c->installEventFilter(this);

    // The prices of the settings and the first number proposed.
    TxtPrezzoSansa->setText(prezzoProposto(QStringLiteral("PrezzoSansaContinuo")));
    TxtPrezzoNocciolino->setText(prezzoProposto(QStringLiteral("PrezzoSansaTradizionale")));
    TxtUltimo->setText(
        QString::number(FattureSansa::proponiNumero(ArchivioAperto::corrente().database())));
}

QWidget *FrmCumulaFattureSansa::Crea(QWidget *principale, const QString &)
{
    if (!ArchivioAperto::corrente().aperto())
        return nullptr;
    return new FrmCumulaFattureSansa(principale);
}

FattureSansa::Ingressi FrmCumulaFattureSansa::ingressi() const
{
    FattureSansa::Ingressi in;
    in.dal = TxtDataFrom->text();
    in.al = TxtDataTO->text();
    in.causale = cmbCausale->currentText();
    in.sansificio = TxtSansificio->text();
    in.dataFattura = TxtDataFattura->text();
    in.ultimo = TxtUltimo->text();
    in.prezzoSansa = TxtPrezzoSansa->text();
    in.prezzoNocciolino = TxtPrezzoNocciolino->text();
    in.usaPrezzoDDT = ChkUsaPrezzoDDT->isChecked();
    in.elencoDDT = ChKElencoDDT->isChecked();
    return in;
}

void FrmCumulaFattureSansa::prezziAbilitati()
{
    const bool abilitati = !ChkUsaPrezzoDDT->isChecked();
    for (QWidget *w :
         {static_cast<QWidget *>(TxtPrezzoSansa), static_cast<QWidget *>(TxtPrezzoNocciolino),
          static_cast<QWidget *>(LblPrezzoSansa), static_cast<QWidget *>(LblPrezzoNocciolino)})
        w->setEnabled(abilitati);
}

bool FrmCumulaFattureSansa::TxtSansificio_Uscita()
{
    const qint64 codice = FattureSansa::codiceSansificio(TxtSansificio->text());
    if (codice == 0) {
        TxtSansificio->setText(FattureSansa::tuttiISansifici());
        return true;
    }
    const auto s =
        DDTSansa::destinatario(ArchivioAperto::corrente().database(), QStringLiteral("CS"), codice);
    if (!s) {
        TxtSansificio->setText(FattureSansa::tuttiISansifici());
        return false;
    }
    TxtSansificio->setText(QString::number(codice) + QLatin1Char(' ') + s->ragioneS);
    return true;
}

void FrmCumulaFattureSansa::dopoCorsa()
{
    using FattureSansa::Campo;
    QLineEdit *w = nullptr;
    switch (m_campo) {
    case Campo::DataDal:
        w = TxtDataFrom;
        break;
    case Campo::DataAl:
        w = TxtDataTO;
        break;
    case Campo::DataFattura:
        w = TxtDataFattura;
        break;
    case Campo::Ultimo:
        w = TxtUltimo;
        break;
    case Campo::PrezzoSansa:
        w = TxtPrezzoSansa;
        break;
    case Campo::Nessuno:
        break;
    }
    if (w && w->isEnabled())
        w->setFocus();
}

bool FrmCumulaFattureSansa::corsa()
{
    return corri(FattureSansa::esegui, ingressi(), stampa, m_campo);
}

bool FrmCumulaFattureSansa::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *c = qobject_cast<QLineEdit *>(oggetto);
    if (c && evento->type() == QEvent::FocusIn) {
        if ((c == TxtDataFrom || c == TxtDataTO || c == TxtDataFattura) &&
            !Formato::leggiData(c->text()).isValid())
            c->setText(Formato::data(GLOBALI::stato().DataLavoro));
        if (c == TxtSansificio)
            QTimer::singleShot(0, c, [c] {
                c->setSelection(0, int(c->text().section(QLatin1Char(' '), 0, 0).size()));
            });
        else
            QTimer::singleShot(0, c, [c] { c->selectAll(); });
    }
    if (c == TxtSansificio && evento->type() == QEvent::FocusOut) {
        bool resta = false;
        Guardia::esegui(objectName(), QStringLiteral("TxtSansificio_LostFocus"),
                        [&] { resta = !TxtSansificio_Uscita(); });
        if (resta)
            QTimer::singleShot(0, c, [c] { c->setFocus(); });
    }
    return FinestraCorsa::eventFilter(oggetto, evento);
}
