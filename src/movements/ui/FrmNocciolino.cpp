/*
 * Shows three read-only quantities in kilograms, produced, sold and left, in a small dialog. The
 * constructor does all the work: it builds the rows and buttons, then asks Nocciolino::Calcola for
 * the figures of the open archive and writes them into the labels. They are read once, so a dialog
 * left open does not follow later changes. An archive must be open before the dialog is created.
 */
#include "movements/ui/FrmNocciolino.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Pulsanti.h"
#include "movements/Nocciolino.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmNocciolino::FrmNocciolino(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmNocciolino"));
    setWindowTitle(GLOBALI::ModoSansificio() ? QStringLiteral("Sansa destinata all'autoconsumo")
                                             : QStringLiteral("Nocciolino"));
    auto *griglia = new QGridLayout;
    // Builds one caption and value pair and returns the value label, so that the member can be
    // filled at the end. The "0" stands until then. The object names let the labels be found by
    // name.
    auto riga = [&](int r, const char *nomeEtichetta, const QString &testo, const char *nome) {
        auto *etichetta = new QLabel(testo, this);
        etichetta->setObjectName(QString::fromUtf8(nomeEtichetta));
        auto *valore = new QLabel(QStringLiteral("0"), this);
        valore->setObjectName(QString::fromUtf8(nome));
        valore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valore->setFrameShape(QFrame::Panel);
        valore->setFrameShadow(QFrame::Sunken);
        griglia->addWidget(etichetta, r, 0);
        griglia->addWidget(valore, r, 1);
        return valore;
    };
    LblNocciolinoProdotto =
        riga(0, "LblProdotto", QStringLiteral("Prodotto (Kg)"), "LblNocciolinoProdotto");
    LblNocciolinoVenduto =
        riga(1, "LblVenduto", QStringLiteral(" Venduto (Kg)"), "LblNocciolinoVenduto");
    LblNocciolinoResiduo =
        riga(2, "LblResiduo", QStringLiteral(" Residuo (Kg)"), "LblNocciolinoResiduo");

    CmbDDT = Controlli::pulsante(this, "CmbDDT", QStringLiteral("Vendita"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    connect(CmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmbDDT);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addLayout(pulsanti);

    // The results arrive as text ready to show, so no formatting is done here.
    const auto r = Nocciolino::Calcola(ArchivioAperto::corrente().database());
    LblNocciolinoProdotto->setText(r.prodotto);
    LblNocciolinoVenduto->setText(r.venduto);
    LblNocciolinoResiduo->setText(r.residuo);
}

// The second argument is ignored: the figures concern the whole archive, not one lot. The parent
// owns the dialog.
QWidget *FrmNocciolino::Crea(QWidget *principale, const QString &)
{
    return new FrmNocciolino(principale);
}
