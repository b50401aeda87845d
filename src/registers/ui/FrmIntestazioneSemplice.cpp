#include "registers/ui/FrmIntestazioneSemplice.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ui/ServiziStampaUi.h"
#include "registers/IntestazioniFogli.h"
#include "registers/ui/AvanzamentoStampa.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmIntestazioneSemplice::FrmIntestazioneSemplice(QWidget *parent)
    : QDialog(parent)
    , m_nome(new QLineEdit(this))
    , m_cognome(new QLineEdit(this))
    , m_cf(new QLineEdit(this))
    , m_frontespizio(new QCheckBox(QStringLiteral("Stampa Frontespizio  Registro Oli"), this))
    , m_dal(new QLineEdit(QStringLiteral("1"), this))
    , m_al(new QLineEdit(QStringLiteral("1"), this))
    , m_totale(new QLabel(QStringLiteral("1"), this))
    , m_avanzamento(new AvanzamentoStampa(this))
{
    setObjectName(QStringLiteral("FrmIntestazioneSemplice"));
    setWindowTitle(QStringLiteral(" Intestazione Semplice"));
    setModal(true);
    m_nome->setObjectName(QStringLiteral("TxtNome"));
    m_cognome->setObjectName(QStringLiteral("TxtCognome"));
    m_cf->setObjectName(QStringLiteral("TxtCF"));
    m_frontespizio->setObjectName(QStringLiteral("ChkFrontespizio"));
    m_dal->setObjectName(QStringLiteral("PaginaFROM"));
    m_al->setObjectName(QStringLiteral("PaginaTO"));
    m_totale->setObjectName(QStringLiteral("LblTotPagine"));

    auto *stampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    auto *anteprima = Controlli::pulsante(this, "CmdAnteprima", QStringLiteral(" Anteprima"));
    auto *chiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *guida = Controlli::pulsante(this, "CmdGuida", QStringLiteral("&Guida"));
    m_pulsanti = {stampa, anteprima, chiudi, guida};
    Guardia::collega(stampa, &QPushButton::clicked, this,
                     &FrmIntestazioneSemplice::CmdStampa_Click);
    Guardia::collega(anteprima, &QPushButton::clicked, this,
                     &FrmIntestazioneSemplice::CmdAnteprima_Click);
    Guardia::collega(guida, &QPushButton::clicked, this, &FrmIntestazioneSemplice::CmdGuida_Click);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::close);
    for (QLineEdit *pagina : {m_dal, m_al}) {
        Guardia::collega(pagina, &QLineEdit::textChanged, this,
                         &FrmIntestazioneSemplice::CalcolaTotPagine);
        Guardia::collega(pagina, &QLineEdit::editingFinished, this,
                         &FrmIntestazioneSemplice::CalcolaTotPagine);
    }

    auto *responsabile = new QGroupBox(QStringLiteral("Dati del responsabile legale"), this);
    auto *datiResponsabile = new QFormLayout(responsabile);
    datiResponsabile->addRow(QStringLiteral("Nome:"), m_nome);
    datiResponsabile->addRow(QStringLiteral("Cognome:"), m_cognome);
    datiResponsabile->addRow(QStringLiteral("Codice Fiscale:"), m_cf);
    auto *campi = new QFormLayout;
    campi->addRow(QString(), m_frontespizio);
    campi->addRow(QStringLiteral("Dal Foglio N° :"), m_dal);
    campi->addRow(QStringLiteral("al Foglio N°   :"), m_al);
    campi->addRow(QStringLiteral("Totale Fogli  :"), m_totale);
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : m_pulsanti)
        pulsanti->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(responsabile);
    layout->addLayout(campi);
    layout->addWidget(m_avanzamento);
    layout->addLayout(pulsanti);
}

void FrmIntestazioneSemplice::CalcolaTotPagine()
{
    m_totale->setText(IntestazioniFogli::totaleFogli(m_dal->text(), m_al->text()));
}

void FrmIntestazioneSemplice::blocca(bool bloccata)
{
    m_inCorso = bloccata;
    for (QPushButton *p : m_pulsanti)
        p->setEnabled(!bloccata);
    if (bloccata)
        m_avanzamento->inizia();
    else
        m_avanzamento->termina();
}

void FrmIntestazioneSemplice::stampaFogli(bool anteprima)
{
    if (m_inCorso)
        return;
    const QString errore = IntestazioniFogli::controllo(m_dal->text(), m_al->text());
    if (!errore.isEmpty()) {
        Messaggi::corrente().informazione(errore);
        return;
    }
    struct Sblocca
    {
        FrmIntestazioneSemplice *f;
        ~Sblocca()
        {
            f->blocca(false);
            GLOBALI::stato().ModoAnteprima = false;
        }
    } sblocca{this};
    blocca(true);
    if (anteprima)
        ServiziStampaUi::ImpostaFormChiamante(this);
    GLOBALI::stato().ModoAnteprima = anteprima;
    CalcolaTotPagine();
    const DatiRegistri::Frantoio frantoio =
        DatiRegistri::frantoio(ArchivioAperto::corrente().database());
    QStringList inizio;
    if (m_frontespizio->isChecked())
        inizio = IntestazioniFogli::frontespizio(frantoio, m_nome->text(), m_cognome->text(),
                                                 m_cf->text(), m_totale->text());
    const IntestazioniFogli::Esito esito = IntestazioniFogli::stampa(
        inizio, qint64(*Formato::leggiNumero(m_dal->text())),
        qint64(*Formato::leggiNumero(m_al->text())),
        [&](qint64 n) { return IntestazioniFogli::foglioSemplice(frantoio, n); }, {},
        IntestazioniFogli::impostazioni(IntestazioniFogli::CodiceSemplice, anteprima),
        [this](qint64 fatti, qint64 totale) { return m_avanzamento->avanza(fatti, totale); });
    if (!anteprima && esito == IntestazioniFogli::Esito::Inviata)
        Messaggi::corrente().informazione(QStringLiteral("Stampa avvenuta correttamente!"));
    m_dal->setFocus();
}

void FrmIntestazioneSemplice::CmdStampa_Click()
{
    stampaFogli(false);
}

void FrmIntestazioneSemplice::CmdAnteprima_Click()
{
    stampaFogli(true);
}

void FrmIntestazioneSemplice::CmdGuida_Click()
{
    Messaggi::corrente().informazione(QStringLiteral("Guida non disponibile"));
}

void FrmIntestazioneSemplice::keyPressEvent(QKeyEvent *evento)
{
    if (m_inCorso)
        return;
    if (evento->key() == Qt::Key_F11) {
        Guardia::esegui(objectName(), QStringLiteral("F11"), [this] { CmdAnteprima_Click(); });
        return;
    }
    if (evento->key() == Qt::Key_F12) {
        Guardia::esegui(objectName(), QStringLiteral("F12"), [this] { CmdStampa_Click(); });
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void FrmIntestazioneSemplice::closeEvent(QCloseEvent *evento)
{
    if (m_inCorso) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}
