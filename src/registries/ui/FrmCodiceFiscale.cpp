/*
 * Runs the calculator window on plain line edits. The town in Text1 becomes the code in Text2 and
 * the postcode in Text3 by a lookup in the archive, either when the box is left or from
 * Preimposta. CmdStampa_Click checks the fields one by one and computes from Text2, not from the
 * town's name. The code then goes to the read-only box, the global state and m_calcolato, which
 * Apri reads once the window has closed. Focus changes of the date, sex and town boxes reach their
 * handlers through eventFilter.
 */
#include "registries/ui/FrmCodiceFiscale.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"
#include "registries/Comuni.h"
#include "registries/ElencoComuni.h"

#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

using Controlli::pulsante;

// The palette is copied, changed in the text role and set back, so the box keeps its other
// colours.
void coloraTesto(QLineEdit *campo, const QColor &colore)
{
    QPalette p = campo->palette();
    p.setColor(QPalette::Text, colore);
    campo->setPalette(p);
}

} // namespace

FrmCodiceFiscale::FrmCodiceFiscale(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCodiceFiscale"));
    setWindowTitle(QStringLiteral(" UTILITA' CALCOLO CODICE FISCALE"));

    txtCognome = Controlli::casella(this, "txtCognome");
    txtNome = Controlli::casella(this, "txtNome");
    txtDataNascita = Controlli::casella(this, "txtDataNascita");
    // The mask keeps its slashes in the text, so an untouched box reads "//" and not empty.
    // CmdStampa_Click therefore tests the parsed date and not the text.
    txtDataNascita->setInputMask(QStringLiteral("99/99/9999"));
    cboSesso = Controlli::casella(this, "cboSesso");
    cboSesso->setMaxLength(1);
    Text1 = Controlli::casella(this, "Text1");
    Text2 = Controlli::casella(this, "Text2");
    Text3 = Controlli::casella(this, "Text3");
    txtCodiceFiscale = Controlli::casella(this, "txtCodiceFiscale");
    txtCodiceFiscale->setReadOnly(true);
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral("(F10) Calcola "));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CmdGuida = pulsante(this, "CmdGuida", QStringLiteral("&Guida"));

    // The town box completes from the towns of the open archive as the user types.
    if (ArchivioAperto::corrente().aperto()) {
        // The completer belongs to Text1 and goes with it. With no archive open none is made, and
        // Text1_GotFocus finds a null pointer and does nothing.
        auto *completamento = new QCompleter(ElencoComuni::corrente().nomi(), Text1);
        completamento->setObjectName(QStringLiteral("DataCombo1"));
        completamento->setCaseSensitivity(Qt::CaseInsensitive);
        completamento->setCompletionMode(QCompleter::PopupCompletion);
        // This promises the completer that the names are already sorted without regard to case,
        // and it searches by halves on that ground. Names in another order would make it miss
        // towns.
        completamento->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
        completamento->setMaxVisibleItems(12);
        Text1->setCompleter(completamento);
    }

    auto *griglia = new QGridLayout;
    int riga = 0;
    // `riga` is captured by reference, so each call takes the next row of the grid: label in
    // column 0, field from column 1 over `colonne` columns.
    auto aggiungi = [&](const QString &etichetta, QWidget *w, int colonne = 3) {
        griglia->addWidget(new QLabel(etichetta, this), riga, 0);
        griglia->addWidget(w, riga, 1, 1, colonne);
        ++riga;
    };
    aggiungi(QStringLiteral("Cognome :"), txtCognome);
    aggiungi(QStringLiteral("Nome/i :"), txtNome);
    aggiungi(QStringLiteral("Data di nascita :"), txtDataNascita, 1);
    aggiungi(QStringLiteral("Sesso :"), cboSesso, 1);
    aggiungi(QStringLiteral("Comune di nascita :"), Text1);
    // Two label and field pairs share this row, which `aggiungi` cannot do, so the row counter is
    // moved on by hand.
    griglia->addWidget(new QLabel(QStringLiteral("Codice:"), this), riga, 0);
    griglia->addWidget(Text2, riga, 1);
    griglia->addWidget(new QLabel(QStringLiteral("CAP:"), this), riga, 2);
    griglia->addWidget(Text3, riga, 3);
    ++riga;
    aggiungi(QStringLiteral("Codice Fiscale :"), txtCodiceFiscale);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdStampa);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdGuida);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(griglia);
    layout->addLayout(pulsanti);

    // Leaving the town goes to Calcola; leaving the surname and the name goes on in order.
    setTabOrder(txtCognome, txtNome);
    setTabOrder(txtNome, txtDataNascita);
    setTabOrder(txtDataNascita, cboSesso);
    setTabOrder(cboSesso, Text1);
    setTabOrder(Text1, CmdStampa);
    // The code and postcode come after the button because a town found in the table fills them;
    // only a town that is not there needs them typed.
    setTabOrder(CmdStampa, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, txtCodiceFiscale);
    setTabOrder(txtCodiceFiscale, CmdChiudi);
    setTabOrder(CmdChiudi, CmdGuida);

    Guardia::collega(CmdStampa, &QPushButton::clicked, this, &FrmCodiceFiscale::CmdStampa_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &FrmCodiceFiscale::CmdChiudi_Click);
    Guardia::collega(CmdGuida, &QPushButton::clicked, this, &FrmCodiceFiscale::CmdGuida_Click);
    // F10 runs the same handler as the button and so passes the same checks.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    Guardia::collega(f10, &QShortcut::activated, this, &FrmCodiceFiscale::CmdStampa_Click,
                     QStringLiteral("CmdStampa"));
    // textEdited comes from the user's typing and not from setText, so cboSesso_Change can rewrite
    // the box without calling itself again.
    Guardia::collega(cboSesso, &QLineEdit::textEdited, this, &FrmCodiceFiscale::cboSesso_Change);
    // editingFinished comes on Enter as well as on leaving the box, so Enter also looks the town
    // up.
    Guardia::collega(Text1, &QLineEdit::editingFinished, this, &FrmCodiceFiscale::Text1_LostFocus);
    txtDataNascita->installEventFilter(this);
    Text1->installEventFilter(this);
    cboSesso->installEventFilter(this);
    ConvenzioniTastiera::installa(this);
}

// The window stays open after a calculation because m_chiudiDopoCalcolo keeps its false. Nothing
// is returned, so the code outlives the window only in the global state.
void FrmCodiceFiscale::ApriDalMenu(QWidget *principale, const QString &argomento)
{
    FrmCodiceFiscale finestra(principale);
    FUNZIONI::CentraForm(&finestra, principale);
    if (argomento == QLatin1String("COGNOME"))
        finestra.txtCognome->setFocus();
    finestra.exec();
}

std::optional<QString> FrmCodiceFiscale::Apri(QWidget *principale, const Preimpostazione &dati)
{
    FrmCodiceFiscale finestra(principale);
    FUNZIONI::CentraForm(&finestra, principale);
    finestra.Preimposta(dati);
    finestra.setChiudiDopoCalcolo(true);
    finestra.txtCognome->setFocus();
    finestra.exec();
    // The result of exec() is not needed: m_calcolato is empty unless a calculation succeeded. It
    // is copied into the return value before the window is destroyed.
    return finestra.codiceCalcolato();
}

void FrmCodiceFiscale::Preimposta(const Preimpostazione &dati)
{
    txtCognome->setText(dati.Cognome.toUpper());
    txtNome->setText(dati.Nome.toUpper());
    // The name is shown as given first. If the lookup finds the town, the table's spelling
    // replaces it; otherwise code and postcode stay as they were. The lookup is done here because
    // setText does not set off editingFinished.
    Text1->setText(dati.Comune);
    std::optional<Comuni::Comune> comune;
    if (!dati.Comune.isEmpty() && ArchivioAperto::corrente().aperto())
        comune = Comuni::PerNome(ArchivioAperto::corrente().database(), dati.Comune);
    if (comune) {
        Text1->setText(comune->Descrizione);
        Text2->setText(comune->CodiceFiscale);
        Text3->setText(comune->CAP);
    }
}

QString FrmCodiceFiscale::CalcoloCodFis(const QString &Cognome, const QString &Nome,
                                        const QDate &DataNascita, const QString &Sesso,
                                        const QString &Provincia)
{
    return FUNZIONI::CalcolaCodiceFiscale(Cognome, Nome, DataNascita, Sesso, Provincia);
}

// Returns nothing so that a check can write `return rifiuta(...)`: message, focus on the field at
// fault and end of the handler in one step.
void FrmCodiceFiscale::rifiuta(const QString &testo, QWidget *campo)
{
    Messaggi::Messaggio m;
    m.testo = testo;
    Messaggi::corrente().mostra(m);
    if (campo)
        campo->setFocus();
}

// The checks stop at the first field refused, before anything is written, so an earlier result
// stays on show.
void FrmCodiceFiscale::CmdStampa_Click()
{
    if (txtCognome->text().trimmed().isEmpty())
        return rifiuta(QStringLiteral("Inserire il cognome"), txtCognome);
    if (txtNome->text().trimmed().isEmpty())
        return rifiuta(QStringLiteral("Inserire il nome"), txtNome);
    // A typed " m" counts as "M"; an empty box or another letter is refused.
    const QString sesso = cboSesso->text().trimmed().toUpper();
    if (sesso != QLatin1String("F") && sesso != QLatin1String("M"))
        return rifiuta(QStringLiteral("inserire M o F"), cboSesso);
    // All three town boxes must be filled, though only Text2 enters the computation. A town not
    // found with its code left blank is therefore refused here, with the focus on the name.
    if (Text1->text().trimmed().isEmpty() || Text2->text().trimmed().isEmpty() ||
        Text3->text().trimmed().isEmpty())
        return rifiuta(QStringLiteral("Inserire la citta"), Text1);
    const QDate nascita = Formato::leggiData(txtDataNascita->text());
    if (!nascita.isValid())
        return rifiuta(QStringLiteral("La data di nascita non e' valida."), txtDataNascita);

    // The checks above trim the names only for the test; the computation gets them as typed. The
    // town's code goes in as `Provincia`.
    const QString codice =
        CalcoloCodFis(txtCognome->text(), txtNome->text(), nascita, sesso, Text2->text().trimmed());
    txtCodiceFiscale->setText(codice);
    GLOBALI::stato().CodiceFiscaleCalcolato = codice;
    m_calcolato = codice;
    // A registry window waits for the code: the calculator's work is done.
    if (m_chiudiDopoCalcolo)
        accept();
}

void FrmCodiceFiscale::CmdChiudi_Click()
{
    reject();
}

void FrmCodiceFiscale::CmdGuida_Click()
{
    Messaggi::corrente().informazione(
        QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!"));
}

bool FrmCodiceFiscale::eventFilter(QObject *oggetto, QEvent *evento)
{
    // A popup such as the context menu also takes the focus, but the user has not left the date
    // then, so it is not checked.
    if (oggetto == txtDataNascita && evento->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason) {
        Guardia::esegui(objectName(), QStringLiteral("txtDataNascita_LostFocus"),
                        [this] { txtDataNascita_LostFocus(); });
    } else if (oggetto == Text1 && evento->type() == QEvent::FocusIn) {
        // Focus that returns when a popup closes or the window becomes active again is not an
        // entry into the box. Without this test the towns' list would open again each time.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
            Guardia::esegui(objectName(), QStringLiteral("Text1_GotFocus"),
                            [this] { Text1_GotFocus(); });
    } else if (oggetto == cboSesso && evento->type() == QEvent::FocusIn) {
        Guardia::esegui(objectName(), QStringLiteral("cboSesso_GotFocus"),
                        [this] { cboSesso_GotFocus(); });
    }
    // The handlers only look on: the event still goes to the base class and the box, which need it
    // to take or give up the focus.
    return QDialog::eventFilter(oggetto, evento);
}

// This only warns by sound and colour and does not hold the focus; CmdStampa_Click is what refuses
// a bad date.
void FrmCodiceFiscale::txtDataNascita_LostFocus()
{
    if (Formato::leggiData(txtDataNascita->text()).isValid()) {
        // Sets black again, or the dark red of an earlier bad date would stay on a corrected one.
        coloraTesto(txtDataNascita, Qt::black);
    } else {
        QApplication::beep();
        coloraTesto(txtDataNascita, QColor(128, 0, 0));
    }
}

void FrmCodiceFiscale::cboSesso_GotFocus()
{
    if (cboSesso->text().isEmpty()) {
        cboSesso->setText(QStringLiteral("M"));
        // The box takes a single character, so a typed F would be turned away by the proposed M.
        // With the M selected, the F replaces it.
        cboSesso->selectAll();
    }
}

void FrmCodiceFiscale::cboSesso_Change(const QString &testo)
{
    const QString maiuscolo = testo.toUpper();
    if (maiuscolo != testo) {
        // setText sends the cursor to the end, so its place is kept and put back.
        const int cursore = cboSesso->cursorPosition();
        cboSesso->setText(maiuscolo);
        cboSesso->setCursorPosition(cursore);
    }
}

void FrmCodiceFiscale::Text1_GotFocus()
{
    // The towns' list opens at once on the text already there.
    if (QCompleter *elenco = Text1->completer()) {
        // The prefix must be set before the list opens; an empty box gives an empty prefix, which
        // lists all the towns.
        elenco->setCompletionPrefix(Text1->text());
        elenco->complete();
    }
}

void FrmCodiceFiscale::Text1_LostFocus()
{
    if (!ArchivioAperto::corrente().aperto())
        return;
    // A town the table does not hold leaves code and postcode as they are, to be typed by hand.
    const auto comune = Comuni::PerNome(ArchivioAperto::corrente().database(), Text1->text());
    if (!comune)
        return;
    // A town that is found overwrites both boxes, hand-typed values included, so code and postcode
    // come from the same row.
    Text2->setText(comune->CodiceFiscale);
    Text3->setText(comune->CAP);
}
