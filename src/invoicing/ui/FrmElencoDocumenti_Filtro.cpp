/*
 * Collects a date range and, where the kind of document allows it, a customer, and turns them into
 * the list's new query. CmdApplica_Click() gathers the boxes into a Richiesta, has FiltroElenco
 * check it and only then build the result, which stays in m_risultato for the caller to read once
 * exec() returns. The kind fixed at construction decides which controls are visible and which
 * values count.
 */
#include "invoicing/ui/FrmElencoDocumenti_Filtro.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/ui/SceltaCliente.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmElencoDocumenti_Filtro::FrmElencoDocumenti_Filtro(QWidget *parent, int tipo,
                                                     qint64 codProduttore)
    : QDialog(parent)
    , m_tipo(tipo)
    , m_codProduttore(codProduttore)
    , m_dal(new QLineEdit(this))
    , m_al(new QLineEdit(this))
    , m_cliente(new SceltaCliente(this))
    , m_tutti(new QCheckBox(QStringLiteral("Tutti i Clienti (Totale Documenti per Cliente)"), this))
{
    setObjectName(QStringLiteral("FrmElencoDocumenti_Filtro"));
    setWindowTitle(QStringLiteral("Imposta Filtro"));
    m_dal->setObjectName(QStringLiteral("TxtDataFrom"));
    m_al->setObjectName(QStringLiteral("TxtDataTo"));
    m_tutti->setObjectName(QStringLiteral("ChkTutti"));
    for (QLineEdit *d : {m_dal, m_al}) {
        // The mask admits only digits in the eight places; whether they form a real date is
        // settled in CmdApplica_Click().
        d->setInputMask(QStringLiteral("99/99/9999;_"));
        d->setText(Formato::data(GLOBALI::stato().DataLavoro));
    }
    m_tutti->setVisible(tipo == 9);
    m_cliente->setVisible(FiltroElenco::ConCliente(tipo));
    // With totals for all customers a single customer has no effect, so its box is disabled while
    // the tick is on.
    connect(m_tutti, &QCheckBox::toggled, this, [this](bool tutti) {
        m_cliente->txtcodice()->setEnabled(!tutti);
        m_cliente->setEnabled(!tutti);
    });

    m_applica = Controlli::pulsante(this, "CmdApplica", QStringLiteral("Applica"));
    m_chiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *guida = Controlli::pulsante(this, "CmdGuida", QStringLiteral("&Guida"));
    Guardia::collega(m_applica, &QPushButton::clicked, this,
                     &FrmElencoDocumenti_Filtro::CmdApplica_Click);
    connect(m_chiudi, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a date moves on.
    connect(m_dal, &QLineEdit::returnPressed, m_al, [this] { m_al->setFocus(); });
    // A hidden or disabled customer box cannot take the focus, so Enter then goes to the apply
    // button.
    connect(m_al, &QLineEdit::returnPressed, this, [this] {
        if (m_cliente->isVisible() && m_cliente->isEnabled())
            m_cliente->txtcodice()->setFocus();
        else
            m_applica->setFocus();
    });

    auto *date = new QFormLayout;
    date->addRow(QStringLiteral("Dalla Data     :"), m_dal);
    date->addRow(QStringLiteral("Alla Data       :"), m_al);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(m_applica);
    pulsanti->addWidget(m_chiudi);
    pulsanti->addWidget(guida);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(date);
    layout->addWidget(m_cliente, 1);
    layout->addWidget(m_tutti);
    layout->addLayout(pulsanti);
    resize(620, 380);
    m_dal->setFocus();
}

void FrmElencoDocumenti_Filtro::CmdApplica_Click()
{
    FiltroElenco::Richiesta r;
    r.tipo = m_tipo;
    r.dal = Formato::leggiData(m_dal->text());
    r.al = Formato::leggiData(m_al->text());
    // The kind is tested again, so the tick counts only for kind 9. r.cliente is filled only when
    // one customer is wanted; otherwise it keeps its initial value.
    r.tutti = m_tipo == 9 && m_tutti->isChecked();
    r.codProduttore = m_codProduttore;
    if (FiltroElenco::ConCliente(m_tipo) && !r.tutti)
        r.cliente = m_cliente->codice();
    const QString errore = FiltroElenco::Controlla(r);
    if (!errore.isEmpty()) {
        Messaggi::corrente().avviso(errore);
        // The focus goes to the first date that does not read as valid, and to the customer code
        // only when both do.
        if (!r.dal.isValid())
            m_dal->setFocus();
        else if (!r.al.isValid())
            m_al->setFocus();
        else
            m_cliente->txtcodice()->setFocus();
        return;
    }
    // The result is set before accept() because the list reads it as soon as exec() returns; if
    // Applica() throws, the dialog is not accepted.
    m_risultato = FiltroElenco::Applica(ArchivioAperto::corrente().database(), r);
    accept();
}
