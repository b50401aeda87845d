/*
 * Edits a pair of accounting codes in a modal dialog and hands it back only on confirmation; the
 * archive is read for the prefixes and not written. Apri is the way in: it builds the dialog,
 * waits for the answer and collects the pair. The event filter checks a box when the focus moves
 * on to the other one, and CmdSalva_Click checks both again, so confirmed codes have passed
 * controlla however the user got there.
 */
#include "export/ui/FrmProduttori_CodContabili.h"

#include "export/GiornaleContabile.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Pulsanti.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

FrmProduttori_CodContabili::FrmProduttori_CodContabili(const Codici &codici, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmProduttori_CodContabili"));
    setWindowTitle(QStringLiteral("Parametri Contabili Cliente"));
    // The limit of five characters matches the five digits that controlla writes back. The event
    // filter is what brings the boxes' focus changes to eventFilter.
    const auto casella = [this](const char *nome, const QString &testo) {
        auto *c = new QLineEdit(testo, this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setMaxLength(5);
        c->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        c->installEventFilter(this);
        return c;
    };
    TxtCodPassepartout = casella("TxtCodPassepartout", codici.first);
    TxtCodPassepartout_Fornitore = casella("TxtCodPassepartout_Fornitore", codici.second);
    // The prefixes the export puts before each code: the customers' before the customer code,
    // the producers-as-suppliers' before the supplier code.
    const GiornaleContabile::Parametri p =
        GiornaleContabile::leggiParametri(ArchivioAperto::corrente().database());
    // The prefix is shown with a dot after it, as "210." for a stored 210, and stays outside the
    // box: the pair handed back holds the codes alone.
    LblMastroCli = new QLabel(p.valori.value(QStringLiteral("Clienti")) + QLatin1Char('.'), this);
    LblMastroCli->setObjectName(QStringLiteral("LblMastroCli"));
    LblMastroFor =
        new QLabel(p.valori.value(QStringLiteral("FornitoriProduttori")) + QLatin1Char('.'), this);
    LblMastroFor->setObjectName(QStringLiteral("LblMastroFor"));
    CmdSalva = Controlli::pulsante(this, "CmdSalva", QStringLiteral("&OK"));
    CmdAnnulla = Controlli::pulsante(this, "CmdAnnulla", QStringLiteral("&Annulla"));

    auto *griglia = new QGridLayout;
    griglia->addWidget(new QLabel(QStringLiteral("Cod. Cliente :"), this), 0, 0);
    griglia->addWidget(LblMastroCli, 0, 1, Qt::AlignRight);
    griglia->addWidget(TxtCodPassepartout, 0, 2);
    griglia->addWidget(new QLabel(QStringLiteral("Cod. Fornit.  :"), this), 1, 0);
    griglia->addWidget(LblMastroFor, 1, 1, Qt::AlignRight);
    griglia->addWidget(TxtCodPassepartout_Fornitore, 1, 2);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdSalva);
    pulsanti->addWidget(CmdAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addLayout(pulsanti);

    Guardia::collega(CmdSalva, &QPushButton::clicked, this, [this] { CmdSalva_Click(); });
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

// The dialog lives on the stack, so the texts are copied out before it is destroyed. An empty
// optional means cancelled, which differs from a pair of unchanged codes.
std::optional<FrmProduttori_CodContabili::Codici>
FrmProduttori_CodContabili::Apri(QWidget *padre, const Codici &codici)
{
    FrmProduttori_CodContabili w(codici, padre);
    if (w.exec() != QDialog::Accepted)
        return std::nullopt;
    return w.codici();
}

// Gives the texts as they stand. They are sure to be in the five-digit form only after
// CmdSalva_Click has accepted, because controlla rewrites the boxes.
FrmProduttori_CodContabili::Codici FrmProduttori_CodContabili::codici() const
{
    return {TxtCodPassepartout->text(), TxtCodPassepartout_Fornitore->text()};
}

// A valid number is rewritten in place, so "42" becomes "00042" in the box itself. After a refusal
// the text is left selected, and typing replaces it.
bool FrmProduttori_CodContabili::controlla(QLineEdit *casella)
{
    if (const auto codice = GiornaleContabile::codiceContabile(casella->text())) {
        casella->setText(*codice);
        return true;
    }
    Messaggi::corrente().avviso(QStringLiteral("Inserire un valore numerico"));
    casella->setFocus();
    casella->selectAll();
    return false;
}

bool FrmProduttori_CodContabili::CmdSalva_Click()
{
    // Both checks run, each showing its own refusal.
    const bool cliente = controlla(TxtCodPassepartout);
    // Kept in a variable of its own: joining the two calls with && would skip this one whenever
    // the customer code is refused.
    const bool fornitore = controlla(TxtCodPassepartout_Fornitore);
    if (!cliente || !fornitore)
        return false;
    accept();
    return true;
}

bool FrmProduttori_CodContabili::eventFilter(QObject *o, QEvent *e)
{
    auto *casella = qobject_cast<QLineEdit *>(o);
    if (casella && e->type() == QEvent::FocusIn) {
        // Selecting waits for the event loop, because a mouse click gives the focus first and then
        // places the cursor, which would undo the selection. The box is the timer's context, so
        // nothing fires if it is destroyed meanwhile.
        QTimer::singleShot(0, casella, &QLineEdit::selectAll);
    } else if (casella && e->type() == QEvent::FocusOut && isVisible()) {
        // Leaving for "Annulla" (or out of the window) leaves without a check: nothing is
        // handed back then. OK checks both boxes itself.
        QWidget *verso = QApplication::focusWidget();
        // While FocusOut is delivered, focusWidget already names the control being entered, or
        // null when the application loses the focus. Moving from one box to the other runs the
        // check; going to OK does not, or a refusal would be shown twice.
        if (verso != CmdAnnulla && verso != CmdSalva && verso && verso->window() == this)
            Guardia::esegui(objectName(), QStringLiteral("LostFocus"),
                            [this, casella] { controlla(casella); });
    }
    return QDialog::eventFilter(o, e);
}

void FrmProduttori_CodContabili::keyPressEvent(QKeyEvent *e)
{
    // F10 does not move the focus, so the box being edited has not been checked yet;
    // CmdSalva_Click does it.
    if (e->key() == Qt::Key_F10) {
        Guardia::esegui(objectName(), QStringLiteral("Form_KeyDown"), [this] { CmdSalva_Click(); });
        return;
    }
    // Enter moves to the next control, as Tab does. Left to QDialog, it would press the default
    // button and could close the window halfway through.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
