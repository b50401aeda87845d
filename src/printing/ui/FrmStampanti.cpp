/*
 * Shows the print categories as a grid and lets the user set a printer and a print type for each.
 * The row number ties everything together: it indexes the category list, the arrays of controls,
 * the button handlers and the list handed over for saving. Crea checks that there is a printer,
 * the constructor builds the rows, and carica then fills them from the stored settings. The
 * choices in the grid are stored only by SSCommand1_Click, whereas the per-document dialog writes
 * its own sections at once, so cancelling here does not take those back.
 */
#include "printing/ui/FrmStampanti.h"

#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/ComandiFinestre.h"
#include "printing/CodiciStampa.h"
#include "printing/ConfigurazioneStampanti.h"
#include "printing/Uscita.h"
#include "printing/ui/FrmPersonalizzaStampe.h"
#include "printing/ui/ProprietaStampanti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The window of the processing declarations' print format, which the row "Modelli 'F'" opens.
const QString FinestraModelliF = QStringLiteral("FrmFormatoModelliF");
// Zero-based position of that row in CodiciStampa::Categorie(). It has to follow any reordering of
// the categories, since both the enabling of the button and the branch in CmdPersonalizza_Click
// depend on it.
constexpr int RigaModelliF = 3;

// A missing printer service counts as no printers, so Crea then gives its warning and opens
// nothing.
QStringList stampantiInstallate()
{
    Stampa::ServizioStampanti *stampanti = Stampa::servizi().stampanti;
    return stampanti ? stampanti->installate() : QStringList();
}

// Joins base name and row into the object name: "CmbStampante" and 2 give "CmbStampante2".
QString nomeControllo(const char *nome, int i)
{
    return QString::fromLatin1(nome) + QString::number(i);
}

} // namespace

// The current printer is recorded before the check, so the shared state changes even when no
// window results. Callers must be ready for nullptr; otherwise the new window belongs to
// `principale` as its Qt parent.
QWidget *FrmStampanti::Crea(QWidget *principale, const QString &)
{
    GLOBALI::stato().StampanteCorrente = Stampa::StampanteAttuale();
    if (stampantiInstallate().isEmpty()) {
        Messaggi::corrente().avviso(QStringLiteral("Nessuna stampante è installata nel sistema"),
                                    QStringLiteral("Torchivar"));
        return nullptr;
    }
    return new FrmStampanti(principale);
}

FrmStampanti::FrmStampanti(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStampanti"));
    setWindowTitle(QStringLiteral("Impostazione Stampanti"));
    auto pulsante = [this](const QString &nome, const QString &testo) {
        auto *p = new QPushButton(testo, this);
        p->setObjectName(nome);
        p->setAutoDefault(false);
        return p;
    };

    auto *griglia = new QGridLayout;
    const char *titoli[] = {"CATEGORIA", "STAMPANTE", "", "TIPO STAMPA", "PERSONALIZZA"};
    // The headings take grid row 0, which is why category i is placed in row i + 1 below.
    for (int c = 0; c < 5; ++c) {
        auto *t = new QLabel(QString::fromUtf8(titoli[c]), this);
        t->setStyleSheet(QStringLiteral("font-weight: bold"));
        griglia->addWidget(t, 0, c);
    }
    const auto &categorie = CodiciStampa::Categorie();
    // Relies on Categorie() having an entry for each of the Righe rows.
    for (int i = 0; i < Righe; ++i) {
        const CodiciStampa::Categoria &cat = categorie[std::size_t(i)];
        CmbStampante[i] = new QComboBox(this);
        CmbStampante[i]->setObjectName(nomeControllo("CmbStampante", i));
        CmbStampante[i]->setMinimumContentsLength(28);
        CmbTipoStampa[i] = new QComboBox(this);
        CmbTipoStampa[i]->setObjectName(nomeControllo("CmbTipoStampa", i));
        CmbTipoStampa[i]->addItems(cat.tipi);
        CmdProprieta[i] = pulsante(nomeControllo("CmdProprieta", i), QStringLiteral("&Proprietà"));
        CmdPersonalizza[i] =
            pulsante(nomeControllo("CmdPersonalizza", i), QStringLiteral("&Personalizza"));
        griglia->addWidget(new QLabel(cat.etichetta, this), i + 1, 0);
        griglia->addWidget(CmbStampante[i], i + 1, 1);
        griglia->addWidget(CmdProprieta[i], i + 1, 2);
        griglia->addWidget(CmbTipoStampa[i], i + 1, 3);
        griglia->addWidget(CmdPersonalizza[i], i + 1, 4);
        // The row is captured by value, so each button keeps its own number after the loop has
        // moved on.
        Guardia::collega(CmdProprieta[i], &QPushButton::clicked, this,
                         [this, i] { CmdProprieta_Click(i); });
        Guardia::collega(CmdPersonalizza[i], &QPushButton::clicked, this,
                         [this, i] { CmdPersonalizza_Click(i); });
    }
    // The print-format window of the declarations comes with their module; until then the
    // row has nothing to open.
    // The forms' layout lives in the season archive: reached while one is open.
    CmdPersonalizza[RigaModelliF]->setEnabled(ComandiFinestre::apribile(FinestraModelliF));

    SSCommand1 = pulsante(QStringLiteral("SSCommand1"), QStringLiteral("&Salva Impostazioni"));
    CmdChiudi = pulsante(QStringLiteral("CmdChiudi"), QStringLiteral("&Annulla"));
    CMBGUIDA = pulsante(QStringLiteral("CMBGUIDA"), QStringLiteral("&Guida"));
    Guardia::collega(SSCommand1, &QPushButton::clicked, this, &FrmStampanti::SSCommand1_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, &FrmStampanti::CMBGUIDA_Click);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(SSCommand1);
    pulsanti->addWidget(CmdChiudi);
    pulsanti->addWidget(CMBGUIDA);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addLayout(pulsanti);

    // Comes last because it writes into the combo boxes created above.
    carica();
}

void FrmStampanti::carica()
{
    const QStringList installate = stampantiInstallate();
    const QString attuale = Stampa::StampanteAttuale();
    const auto &categorie = CodiciStampa::Categorie();
    for (int i = 0; i < Righe; ++i) {
        const auto riga =
            ConfigurazioneStampanti::LeggiCategoria(categorie[std::size_t(i)], installate, attuale);
        CmbStampante[i]->clear();
        CmbStampante[i]->addItems(installate);
        // indexOf gives -1 for a name that is not in the list, and the box then shows no
        // selection. With printers A and B installed and C returned for the row, the box stays
        // blank rather than falling on A.
        CmbStampante[i]->setCurrentIndex(installate.indexOf(riga.stampante));
        // The same holds for the print type: an unknown one leaves the box blank, the case that
        // CmdPersonalizza_Click turns away.
        CmbTipoStampa[i]->setCurrentIndex(categorie[std::size_t(i)].tipi.indexOf(riga.tipo));
    }
}

// The message also appears when no printer is selected, because Mostra refuses an empty name.
// Cancelling the page set-up is not an error and brings no message.
void FrmStampanti::CmdProprieta_Click(int riga)
{
    if (!ProprietaStampanti::Mostra(this, CmbStampante[riga]->currentText()))
        Messaggi::corrente().errore(QStringLiteral("Stampante non trovata"));
}

void FrmStampanti::CmdPersonalizza_Click(int riga)
{
    // Tested before the print type, so this row opens its own window even with no type chosen.
    if (riga == RigaModelliF) {
        ComandiFinestre::apri(FinestraModelliF, this);
        return;
    }
    const QString tipo = CmbTipoStampa[riga]->currentText();
    if (tipo.isEmpty()) {
        Messaggi::corrente().informazione(
            QStringLiteral("Scegliere prima il tipo di stampa di questa categoria (colonna "
                           "\"TIPO STAMPA\"), poi personalizzarla."));
        return;
    }
    // The type shown in the grid counts here, saved or not: "GRAFICA" brings up the layout file
    // fields, any other text hides them.
    FrmPersonalizzaStampe personalizza(CodiciStampa::Categorie()[std::size_t(riga)].sezione,
                                       tipo == QLatin1String("GRAFICA"), this);
    personalizza.exec();
}

// The pairs carry no category name, so their position is the only link to the category and the
// loop must keep the grid's order. If saving fails, the window stays open with the choices intact.
void FrmStampanti::SSCommand1_Click()
{
    std::vector<ConfigurazioneStampanti::RigaCategoria> righe;
    for (int i = 0; i < Righe; ++i)
        righe.push_back({CmbStampante[i]->currentText(), CmbTipoStampa[i]->currentText()});
    if (ConfigurazioneStampanti::SalvaCategorie(righe, Messaggi::corrente()))
        close();
}

void FrmStampanti::CMBGUIDA_Click()
{
    Messaggi::corrente().informazione(QStringLiteral("Guida non disponibile!"));
}
