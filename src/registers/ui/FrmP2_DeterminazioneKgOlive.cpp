/*
 * Works out how many kilograms of olives a milling line can take from its power readings, and how
 * many are left after those milled on the working day. OK computes the maximum, then runs the same
 * refresh as a choice of line, which reloads the line's settings, the milled quantity and the
 * remainder. The maximum and the milled quantity are kept in members between these steps, so
 * either can change while the other stands.
 */
#include "registers/ui/FrmP2_DeterminazioneKgOlive.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/LineeLavorazione.h"
#include "registers/DeterminazioneKgOlive.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>
#include <optional>

namespace {

// A typed number, with the decimal comma; empty or other text reads 0.
double letturaP2(const QLineEdit *casella)
{
    return Formato::leggiNumero(casella->text()).value_or(0);
}

// The settings of the line of index `indice`; nothing when the archive does not give them.
std::optional<LineeLavorazione::ImpostazioniLinea> impostazioniP2(int indice)
{
    // A failed read becomes an empty result, so each caller can go on in its own way: the refresh
    // leaves the boxes alone, and the calculation takes a maximum consumption of 0.
    try {
        return LineeLavorazione::leggiLinea(ArchivioAperto::corrente().database(), indice);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

FrmP2_DeterminazioneKgOlive::FrmP2_DeterminazioneKgOlive(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmP2_DeterminazioneKgOlive"));
    setWindowTitle(QStringLiteral(" Determinazione Kg Olive"));
    setModal(true);
    CmbLINEA = new QComboBox(this);
    CmbLINEA->setObjectName(QStringLiteral("CmbLINEA"));
    auto casella = [this](const char *nome) {
        auto *c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    TxtKWPartenza = casella("TxtKWPartenza");
    TxtKWArrivo = casella("TxtKWArrivo");
    TxtCostanteK = casella("TxtCostanteK");
    TxtPotenzialitaOraria = casella("TxtPotenzialitaOraria");
    auto etichetta = [this](const char *nome) {
        auto *l = new QLabel(QStringLiteral("0"), this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    LblKGOliveMAX = etichetta("LblKGOliveMAX");
    LblGiaMolite = etichetta("LblGiaMolite");
    LblKgOliveDaMolire = etichetta("LblKgOliveDaMolire");
    CmdOK = Controlli::pulsante(this, "CmdOK", QStringLiteral("OK"));

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Linea di Molitura :"), CmbLINEA);
    campi->addRow(QStringLiteral("KW Partenza :"), TxtKWPartenza);
    campi->addRow(QStringLiteral("KW Arrivo  :"), TxtKWArrivo);
    campi->addRow(QStringLiteral("Costante K :"), TxtCostanteK);
    campi->addRow(QStringLiteral("Potenzialità Oraria: "), TxtPotenzialitaOraria);
    auto *risultato = new QGroupBox(QStringLiteral("RISULTATO"), this);
    auto *righe = new QFormLayout(risultato);
    righe->addRow(QStringLiteral("Kg Olive (MAX) :"), LblKGOliveMAX);
    righe->addRow(QStringLiteral("Kg Olive già molite in giornata :"), LblGiaMolite);
    righe->addRow(QStringLiteral("Kg Olive ancora da molire :"), LblKgOliveDaMolire);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addWidget(risultato);
    layout->addLayout(pulsanti);

    Guardia::collega(CmdOK, &QPushButton::clicked, this, &FrmP2_DeterminazioneKgOlive::CmdOK_Click);
    // The activated signal comes only from the user's choice, not from setCurrentIndex. The
    // refresh can therefore move the selection through impostaLinea without calling itself again.
    Guardia::collega(CmbLINEA, &QComboBox::activated, this, [this](int) { CmbLINEA_Click(); });
}

QWidget *FrmP2_DeterminazioneKgOlive::Crea(QWidget *principale, const QString &linea)
{
    auto *f = new FrmP2_DeterminazioneKgOlive(principale);
    // The letters must be in the box before impostaLinea searches them. Selecting one in code
    // sends no activated signal, so the first refresh is called by hand.
    f->CmbLINEA->addItems(LineeLavorazione::lettereInUso(
        LineeLavorazione::lineeInUso(ContestoParametri::corrente())));
    f->impostaLinea(linea);
    f->CmbLINEA_Click();
    return f;
}

void FrmP2_DeterminazioneKgOlive::impostaLinea(const QString &linea)
{
    // findText matches the whole text and its case, hence the trimming and capitals: " b " finds
    // "B". An unknown letter falls back to the first line, and an empty box stays without a
    // selection.
    const int i = CmbLINEA->findText(linea.trimmed().toUpper());
    CmbLINEA->setCurrentIndex(i >= 0 ? i : 0);
}

void FrmP2_DeterminazioneKgOlive::CmbLINEA_Click()
{
    // Going from text to index and back gives one settled letter, used for the settings and the
    // milled olives alike. The box is moved when its text differs from that letter.
    const int indice = DeterminazioneKgOlive::indiceLinea(CmbLINEA->currentText());
    const QString lettera = LineeLavorazione::letteraDaIndice(indice);
    if (CmbLINEA->currentText() != lettera)
        impostaLinea(lettera);
    // Each figure is brought up to date on its own: one that cannot be read keeps its value.
    if (const auto linea = impostazioniP2(indice)) {
        TxtCostanteK->setText(Formato::testoNumero(linea->constanteK));
        TxtPotenzialitaOraria->setText(Formato::testoNumero(linea->kgOliveOra));
    }
    try {
        // The day is the program's working date, not the computer's clock.
        m_giaMolite = DeterminazioneKgOlive::oliveMolite(ArchivioAperto::corrente().database(),
                                                         GLOBALI::stato().DataLavoro, lettera);
        LblGiaMolite->setText(Formato::testoNumero(m_giaMolite));
    } catch (const std::exception &) {
    }
    // Computed from the members, so it is also right after a change of line alone: a maximum of
    // 5000 with 3200 milled leaves 1800. Nothing limits it at zero, so 5600 milled gives -600.
    LblKgOliveDaMolire->setText(Formato::testoNumero(m_massimo - m_giaMolite));
}

void FrmP2_DeterminazioneKgOlive::CmdOK_Click()
{
    const int indice = DeterminazioneKgOlive::indiceLinea(CmbLINEA->currentText());
    const auto linea = impostazioniP2(indice);
    // The constant comes from the box, so a typed value counts, while the maximum consumption
    // comes from the line's settings. The hourly capacity shown in the window takes no part.
    const DeterminazioneKgOlive::Calcolo c =
        DeterminazioneKgOlive::calcola(letturaP2(TxtKWPartenza), letturaP2(TxtKWArrivo),
                                       letturaP2(TxtCostanteK), linea ? linea->consumoMax : 0);
    // Rejected data ends here, with the earlier results still on display.
    if (!c.datiCorretti) {
        Messaggi::corrente().avviso(DeterminazioneKgOlive::DatiNonCorretti);
        return;
    }
    // The data may be accepted and still give no maximum; the previous one then stays, both in the
    // member and in its label.
    if (c.massimo) {
        m_massimo = *c.massimo;
        LblKGOliveMAX->setText(Formato::testoNumero(m_massimo));
    }
    // Needed to bring the remainder in line with the new maximum. It also writes the line's
    // constant back into its box, so a typed constant serves one calculation.
    CmbLINEA_Click();
}

void FrmP2_DeterminazioneKgOlive::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F10) {
        Guardia::esegui(objectName(), QStringLiteral("F10"), [this] { CmdOK_Click(); });
        return;
    }
    // Return moves to the next field instead of reaching QDialog, which would press the default
    // button. F10 is the key that calculates; the others, such as Esc, keep their usual effect.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(evento);
}
