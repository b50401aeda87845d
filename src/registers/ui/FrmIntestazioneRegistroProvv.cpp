#include "registers/ui/FrmIntestazioneRegistroProvv.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/Uscita.h"
#include "printing/ui/ServiziStampaUi.h"
#include "registers/IntestazioniFogli.h"
#include "registers/RegistroProvvisorio.h"
#include "registers/ui/AvanzamentoStampa.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmIntestazioneRegistroProvv::FrmIntestazioneRegistroProvv(QWidget *parent)
    : QDialog(parent)
    , m_tipo(new QComboBox(this))
    , m_dal(new QLineEdit(this))
    , m_al(new QLineEdit(this))
    , m_avanzamento(new AvanzamentoStampa(this))
{
    setObjectName(QStringLiteral("FrmIntestazioneRegistroProvv"));
    setWindowTitle(QStringLiteral(" Intestazione Registro Provvisorio"));
    setModal(true);
    m_tipo->setObjectName(QStringLiteral("CmbTipoRegistro"));
    m_tipo->setEditable(true);
    m_tipo->addItems({QStringLiteral("RC"), QStringLiteral("CZ"), QStringLiteral("CS")});
    m_tipo->setCurrentText(QStringLiteral("RC"));
    m_dal->setObjectName(QStringLiteral("PaginaFROM"));
    m_al->setObjectName(QStringLiteral("PaginaTO"));

    auto *stampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    auto *anteprima = Controlli::pulsante(this, "CmdAnteprima", QStringLiteral(" Anteprima"));
    auto *chiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *guida = Controlli::pulsante(this, "CmdGuida", QStringLiteral("&Guida"));
    m_pulsanti = {stampa, anteprima, chiudi, guida};
    Guardia::collega(stampa, &QPushButton::clicked, this,
                     &FrmIntestazioneRegistroProvv::CmdStampa_Click);
    Guardia::collega(anteprima, &QPushButton::clicked, this,
                     &FrmIntestazioneRegistroProvv::CmdAnteprima_Click);
    Guardia::collega(guida, &QPushButton::clicked, this,
                     &FrmIntestazioneRegistroProvv::CmdGuida_Click);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::close);

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Tipo Registro :"), m_tipo);
    campi->addRow(QStringLiteral("Dal Foglio N° :"), m_dal);
    campi->addRow(QStringLiteral("al Foglio N°   :"), m_al);
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : m_pulsanti)
        pulsanti->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addWidget(m_avanzamento);
    layout->addLayout(pulsanti);
}

void FrmIntestazioneRegistroProvv::blocca(bool bloccata)
{
    m_inCorso = bloccata;
    for (QPushButton *p : m_pulsanti)
        p->setEnabled(!bloccata);
    if (bloccata)
        m_avanzamento->inizia();
    else
        m_avanzamento->termina();
}

void FrmIntestazioneRegistroProvv::stampaIntestazione(bool anteprima)
{
    if (m_inCorso)
        return;
    const QString errore = IntestazioniFogli::controllo(m_dal->text(), m_al->text());
    if (!errore.isEmpty()) {
        Messaggi::corrente().informazione(errore);
        return;
    }
    const std::optional<RegistroProvvisorio::Tipo> tipo =
        RegistroProvvisorio::tipoDi(m_tipo->currentText());
    if (!tipo)
        return;
    struct Sblocca
    {
        FrmIntestazioneRegistroProvv *f;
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
    const DatiRegistri::Frantoio frantoio =
        DatiRegistri::frantoio(ArchivioAperto::corrente().database());
    const bool cs = *tipo == RegistroProvvisorio::Tipo::CS;
    const IntestazioniFogli::Esito esito = IntestazioniFogli::stampa(
        {}, qint64(*Formato::leggiNumero(m_dal->text())),
        qint64(*Formato::leggiNumero(m_al->text())),
        [&](qint64 n) { return IntestazioniFogli::foglioRegistro(frantoio, cs, n); },
        {Stampa::PassoNormale},
        IntestazioniFogli::impostazioni(RegistroProvvisorio::CodiceStampa, anteprima),
        [this](qint64 fatti, qint64 totale) { return m_avanzamento->avanza(fatti, totale); });
    if (!anteprima && esito == IntestazioniFogli::Esito::Inviata)
        Messaggi::corrente().informazione(QStringLiteral("Stampa avvenuta correttamente!"));
    m_dal->setFocus();
}

void FrmIntestazioneRegistroProvv::CmdStampa_Click()
{
    stampaIntestazione(false);
}

void FrmIntestazioneRegistroProvv::CmdAnteprima_Click()
{
    stampaIntestazione(true);
}

void FrmIntestazioneRegistroProvv::CmdGuida_Click()
{
    Messaggi::corrente().informazione(QStringLiteral("Guida non disponibile"));
}

void FrmIntestazioneRegistroProvv::keyPressEvent(QKeyEvent *evento)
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

void FrmIntestazioneRegistroProvv::closeEvent(QCloseEvent *evento)
{
    if (m_inCorso) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}
