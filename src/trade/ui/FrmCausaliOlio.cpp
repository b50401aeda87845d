/*
 * Builds a modal chooser with one radio button per reason code and returns the code picked. The
 * constructor takes its entries from CausaliOlio according to the type asked for, and both Scegli
 * functions go through one helper that runs the dialog and also leaves the code in the global
 * state.
 */
#include "trade/ui/FrmCausaliOlio.h"

#include "trade/CausaliOlio.h"

#include "foundation/Globali.h"
#include "foundation/Guardia.h"

#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FrmCausaleOlio::FrmCausaleOlio(Tipo tipo, QWidget *parent)
    : QDialog(parent)
{
    auto *l = new QVBoxLayout(this);
    std::vector<std::pair<QString, QString>> voci;
    if (tipo == Tipo::Scarico) {
        setWindowTitle(QStringLiteral(" Causale di scarico"));
        // Left only through "&OK": no close box.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        for (const auto &c : CausaliOlio::causaliScarico())
            voci.emplace_back(c.codice, c.opzione);
    } else {
        setWindowTitle(QStringLiteral("Causale Carico Olio"));
        setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
        for (const auto &c : CausaliOlio::causaliCarico())
            voci.emplace_back(c.codice, c.opzione);
    }
    // The first entry is the default for both the code and the button ticked below, so OK without
    // a click returns it. The list must not be empty, since front() needs an element.
    m_codice = voci.front().first;
    for (const auto &[codice, testo] : voci) {
        auto *o = new QRadioButton(testo, this);
        l->addWidget(o);
        opzioni.push_back(o);
        Guardia::collega(o, &QRadioButton::clicked, this, [this, c = codice] { m_codice = c; });
    }
    opzioni.front()->setChecked(true);
    CmdOk = new QPushButton(QStringLiteral("&OK"), this);
    l->addWidget(CmdOk, 0, Qt::AlignRight);
    Guardia::collega(CmdOk, &QPushButton::clicked, this, [this] { accept(); });
}

namespace {

QString scegli(FrmCausaleOlio::Tipo tipo, QWidget *parent)
{
    FrmCausaleOlio d(tipo, parent);
    d.exec();
    // The result of exec() is not read: codice() holds the last click or the default however the
    // dialog ends. Load reasons are left in this same field.
    GLOBALI::stato().CausaleScarico = d.codice();
    return d.codice();
}

} // namespace

QString FrmCausaleScaricoOlio::Scegli(QWidget *parent)
{
    return scegli(FrmCausaleOlio::Tipo::Scarico, parent);
}

QString FrmCausaleCaricoOlio::Scegli(QWidget *parent)
{
    return scegli(FrmCausaleOlio::Tipo::Carico, parent);
}
