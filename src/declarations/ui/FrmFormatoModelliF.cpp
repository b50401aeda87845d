/*
 * Edits the print columns as one card of whole numbers. The constructor ties the boxes to the
 * fields of the archive row, makes sure that row exists and shows it. The buttons for the standard
 * set and for the shift change nothing but the text of the boxes, so their effect stays on screen
 * until the base class checks and writes the card at closing. The test print works from the text
 * on screen, before it has been saved.
 */
#include "declarations/ui/FrmFormatoModelliF.h"

#include "declarations/CorsaModelliF.h"
#include "declarations/ModelloF.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Uscita.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>
#include <limits>

namespace {
const QString ModuloColonne = QStringLiteral("FrmFormatoModelliF");
}

// The card has no key field of its own to show: the row is reached through its rowid, and the
// window shows the first row found.
FrmFormatoModelliF::FrmFormatoModelliF(QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("FormatoModelloF"), QStringLiteral("rowid")),
                     parent)
{
    setObjectName(ModuloColonne);
    setWindowTitle(QStringLiteral(" PERSONALIZZAZIONE FORMATO MODELLI 'F'"));
    // Closing is the moment of saving, which is why the window has no save button; ControlloScheda
    // is the check that can refuse what was typed.
    setPoliticaChiusura(Politica::ControllaEScrivi);
    auto *radice = new QVBoxLayout(this);
    auto *griglia = new QGridLayout;
    griglia->addWidget(new QLabel(QStringLiteral("CAMPO DA STAMPARE"), this), 0, 0);
    griglia->addWidget(new QLabel(QStringLiteral("COLONNA"), this), 0, 1);
    // An optional minus and digits: a whole column, positive or not.
    const QRegularExpression intero(QStringLiteral("-?\\d{0,5}"));
    // The index i joins the caption, the box and the archive field, and later the standard value
    // too, so those arrays must keep the same order. COLONNA has 21 places, which NumeroColonne
    // must not exceed. Grid row 0 holds the headings, hence i + 1: box 0 sits on row 1 and box 20
    // on row 21.
    for (int i = 0; i < ModelloF::NumeroColonne; ++i) {
        auto *etichetta = new QLabel(QString::fromUtf8(ModelloF::DidascalieColonne[i]), this);
        auto *casella = new QLineEdit(this);
        casella->setObjectName(QStringLiteral("COLONNA_%1").arg(i));
        // The validator filters typing, not setText, and it lets through an empty box, a lone
        // minus or 99999. The real check of the value is left to ControlloScheda.
        casella->setValidator(new QRegularExpressionValidator(intero, casella));
        casella->setMaximumWidth(80);
        casella->setAccessibleName(etichetta->text().trimmed());
        etichetta->setBuddy(casella);
        griglia->addWidget(etichetta, i + 1, 0);
        griglia->addWidget(casella, i + 1, 1);
        COLONNA[i] = casella;
        lega(casella, QString::fromLatin1(ModelloF::CampiColonne[i]));
    }
    radice->addLayout(griglia);
    auto *pulsanti = new QHBoxLayout;
    CmdImpostaStandard = Controlli::pulsante(this, "CmdImpostaStandard",
                                             QStringLiteral("&Imposta Formato Standard"));
    CmdVariazione = Controlli::pulsante(this, "CmdVariazione", QStringLiteral("&Variazione"));
    CmdTest = Controlli::pulsante(this, "CmdTest", QStringLiteral("&Test Modello"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    for (QPushButton *p : {CmdImpostaStandard, CmdVariazione, CmdTest, CmdChiudi})
        pulsanti->addWidget(p);
    radice->addLayout(pulsanti);
    Guardia::collega(CmdImpostaStandard, &QPushButton::clicked, this,
                     [this] { CmdImpostaStandard_Click(); });
    Guardia::collega(CmdVariazione, &QPushButton::clicked, this, [this] { CmdVariazione_Click(); });
    Guardia::collega(CmdTest, &QPushButton::clicked, this, [this] { CmdTest_Click(); });
    // Goes through close(), so the button follows the same closing policy as the window frame.
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    setPulsanteChiudi(CmdChiudi);
    ConvenzioniTastiera::installa(this);

    // The row is created with the standard set when the archive has none.
    db::Database &db = ArchivioAperto::corrente().database();
    // Called for its effect, the result being dropped. It has to come before primaRiga, which
    // would find no row to show in an empty archive.
    ModelloF::leggiColonne(db);
    if (const auto riga = archivio().primaRiga(db))
        mostra(*riga);
}

QWidget *FrmFormatoModelliF::Crea(QWidget *principale, const QString &)
{
    return new FrmFormatoModelliF(principale);
}

// Overwrites the boxes after a yes; any other answer leaves them as they were. The archive is not
// touched here.
void FrmFormatoModelliF::CmdImpostaStandard_Click()
{
    if (!Messaggi::corrente().domanda(QStringLiteral("Impostare il formato modello F STANDARD?"),
                                      QStringLiteral("Torchivar"), Messaggi::Icona::Domanda, true))
        return;
    for (int i = 0; i < ModelloF::NumeroColonne; ++i)
        COLONNA[i]->setText(QString::number(ModelloF::ColonneStandard[i]));
}

// Adds one signed amount to the columns and rounds to a whole number. With an answer of 3, a box
// at 12 becomes 15; with -2 it becomes 10. An empty box counts as 0, so 3 gives 3. A missing,
// blank or unreadable answer changes nothing.
void FrmFormatoModelliF::CmdVariazione_Click()
{
    const auto risposta = Messaggi::corrente().input(
        QStringLiteral("Variazione :"), QStringLiteral("Torchivar"), QStringLiteral("1"));
    if (!risposta || risposta->trimmed().isEmpty())
        return;
    const auto variazione = Formato::leggiNumero(*risposta);
    if (!variazione)
        return;
    for (QLineEdit *casella : COLONNA) {
        const double attuale = Formato::leggiNumero(casella->text()).value_or(0);
        // The sum is not held to a range here: a shift that takes a column too far is caught by
        // ControlloScheda.
        casella->setText(Formato::testoNumero(Formato::arrotonda(attuale + *variazione, 0)));
    }
}

void FrmFormatoModelliF::CmdTest_Click()
{
    // The test depends on the first column alone. An empty box is handed over as a null value, not
    // as empty text.
    const int colonna = ModelloF::leggiColonna(
        COLONNA[0]->text().trimmed().isEmpty() ? QVariant() : QVariant(COLONNA[0]->text()), 1);
    const Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(QStringLiteral("CAT3"));
    CorsaModelliF::stampa(ModelloF::righeTest(colonna), imp);
}

// Checks the text in the boxes, not the card passed in, and stops at the first one refused: its
// message goes back in MsgErr, the box is pointed out, and false is returned.
bool FrmFormatoModelliF::ControlloScheda(const Scheda &, QString &MsgErr)
{
    for (int i = 0; i < ModelloF::NumeroColonne; ++i) {
        const QString nome = QString::fromUtf8(ModelloF::DidascalieColonne[i]).trimmed();
        Formato::RegolaNumero regola;
        regola.intero = true;
        // Columns must fit a signed 16-bit integer, -32768 to 32767. Thus 40000 can be typed,
        // having five digits, but is refused here.
        regola.minimo = std::numeric_limits<qint16>::min();
        regola.massimo = std::numeric_limits<qint16>::max();
        const auto lettura = Formato::leggiCasella(COLONNA[i]->text(), nome, regola);
        if (!lettura.ok()) {
            MsgErr = lettura.messaggio;
            segnalaCampo(COLONNA[i]);
            return false;
        }
    }
    return true;
}
