#include "registers/ui/FrmRegistroCTerzi.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ui/ServiziStampaUi.h"
#include "registers/RegistroCTerzi.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmRegistroCTerzi::FrmRegistroCTerzi(QWidget *parent)
    : QDialog(parent)
    , m_data(new QLineEdit(this))
    , m_prog(new QLineEdit(this))
    , m_estesa(new QCheckBox(QStringLiteral("Stampa Estesa"), this))
    , m_escludi(new QCheckBox(QStringLiteral("Escludi Movimenti Frantoio"), this))
    , m_salto(new QComboBox(this))
    , m_olio(new QComboBox(this))
{
    setObjectName(QStringLiteral("FrmRegistroCTerzi"));
    setWindowTitle(QStringLiteral(" Stampa Registro Lavorazione"));
    setModal(true);
    m_data->setObjectName(QStringLiteral("TxtData"));
    m_data->setInputMask(QStringLiteral("99/99/9999;_"));
    m_prog->setObjectName(QStringLiteral("TxtProg"));
    m_estesa->setObjectName(QStringLiteral("ChkStampaEstesa"));
    m_escludi->setObjectName(QStringLiteral("ChkEscludiFrantoio"));
    m_salto->setObjectName(QStringLiteral("CmbSaltoPagina"));
    m_olio->setObjectName(QStringLiteral("CmbStampaOlioRitirato"));
    for (QComboBox *c : {m_salto, m_olio})
        c->addItems({QStringLiteral("SI"), QStringLiteral("NO")});

    auto *anteprima = Controlli::pulsante(this, "CmdAnteprima", QStringLiteral(" Anteprima "));
    auto *stampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    auto *chiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *guida = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    m_pulsanti = {anteprima, stampa, chiudi, guida};
    Guardia::collega(anteprima, &QPushButton::clicked, this,
                     &FrmRegistroCTerzi::CmdAnteprima_Click);
    Guardia::collega(stampa, &QPushButton::clicked, this, &FrmRegistroCTerzi::CmdStampa_Click);
    Guardia::collega(guida, &QPushButton::clicked, this, &FrmRegistroCTerzi::CMBGUIDA_Click);
    connect(chiudi, &QPushButton::clicked, this, &QDialog::close);

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Registro C/terzi alla data :"), m_data);
    campi->addRow(QStringLiteral("Progressivo :"), m_prog);
    campi->addRow(QString(), m_estesa);
    campi->addRow(QString(), m_escludi);
    campi->addRow(QStringLiteral("Salto pagina :"), m_salto);
    campi->addRow(QStringLiteral("Stampa Olio Ritirato :"), m_olio);
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : m_pulsanti)
        pulsanti->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addLayout(pulsanti);

    // The proposal: the archive's next number and the working date.
    m_data->setText(Formato::data(GLOBALI::stato().DataLavoro));
    Guardia::esegui(objectName(), QStringLiteral("Proposta"), [this] {
        m_prog->setText(
            QString::number(RegistroCTerzi::proponi(ArchivioAperto::corrente().database())));
    });
}

bool FrmRegistroCTerzi::controllo()
{
    const QString errore = RegistroCTerzi::controllo(m_prog->text().trimmed(), m_data->text(),
                                                     ContestoParametri::corrente());
    if (!errore.isEmpty())
        Messaggi::corrente().informazione(errore);
    return errore.isEmpty();
}

void FrmRegistroCTerzi::blocca(bool bloccata)
{
    m_inCorso = bloccata;
    for (QPushButton *p : m_pulsanti)
        p->setEnabled(!bloccata);
}

void FrmRegistroCTerzi::CmdAnteprima_Click()
{
    if (m_inCorso || !controllo())
        return;
    struct Sblocca
    {
        FrmRegistroCTerzi *f;
        ~Sblocca() { f->blocca(false); }
    } sblocca{this};
    blocca(true);
    ServiziStampaUi::ImpostaFormChiamante(this);
    GLOBALI::stato().ModoAnteprima = true;
    RegistroCTerzi::Scelte s{m_data->text(),
                             m_prog->text().trimmed().toLongLong(),
                             m_estesa->isChecked(),
                             m_escludi->isChecked(),
                             m_salto->currentText() == QLatin1String("SI"),
                             m_olio->currentText() == QLatin1String("SI")};
    RegistroCTerzi::InviaReport(ArchivioAperto::corrente().database(), s,
                                RegistroCTerzi::impostazioni(true));
    GLOBALI::stato().ModoAnteprima = false;
}

void FrmRegistroCTerzi::CmdStampa_Click()
{
    if (m_inCorso)
        return;
    GLOBALI::stato().ModoAnteprima = false;
    if (!controllo())
        return;
    struct Sblocca
    {
        FrmRegistroCTerzi *f;
        ~Sblocca() { f->blocca(false); }
    } sblocca{this};
    blocca(true);
    db::Database &db = ArchivioAperto::corrente().database();
    RegistroCTerzi::Scelte s{m_data->text(),
                             m_prog->text().trimmed().toLongLong(),
                             m_estesa->isChecked(),
                             m_escludi->isChecked(),
                             m_salto->currentText() == QLatin1String("SI"),
                             m_olio->currentText() == QLatin1String("SI")};
    const RegistroCTerzi::Invio invio =
        RegistroCTerzi::InviaReport(db, s, RegistroCTerzi::impostazioni(false));
    if (!invio.inviato || invio.righe.empty())
        return;
    const QDate giorno = Formato::leggiData(m_data->text());
    const QString ostacolo = RegistroCTerzi::ostacolo(db, giorno);
    if (!ostacolo.isEmpty()) {
        Messaggi::corrente().avviso(ostacolo);
        return;
    }
    if (!Messaggi::corrente().domanda(QStringLiteral("Stampa Definitiva?"),
                                      QStringLiteral("Torchivar"), Messaggi::Icona::Informazione,
                                      true))
        return;
    const RegistroCTerzi::Memorizzazione m = RegistroCTerzi::memorizza(db, giorno, invio.righe);
    if (!m.memorizzata) {
        Messaggi::corrente().avviso(m.messaggio);
        return;
    }
    m_prog->setText(QString::number(m.prossimo));
}

void FrmRegistroCTerzi::CMBGUIDA_Click()
{
    Messaggi::corrente().informazione(
        QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!"));
}

void FrmRegistroCTerzi::keyPressEvent(QKeyEvent *evento)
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

void FrmRegistroCTerzi::closeEvent(QCloseEvent *evento)
{
    if (m_inCorso) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}
