/*
 * Lets the user choose one producer, one supplier or everybody, and starts the run that prints
 * their aid applications. The option buttons go through scegli, which fills or empties the search
 * list; CmdStampa_Click then checks the code, builds the run, hides the window and passes the run
 * to the print window. The window survives hidden while a run is on, so that mostraDiNuovo can
 * bring it back, and deletes itself when closed without one. The flags m_inCorsa, m_inAttesa and
 * m_daRiaprire carry that state between the calls.
 */
#include "declarations/ui/FrmDomandaAiutoProduzione_Selezione.h"

#include "declarations/ui/FrmStampaDomandaAiutoProduzione.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/ElencoRicerca.h"
#include "foundation/ui/Pulsanti.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
const QString ModuloSelezione = QStringLiteral("FrmDomandaAiutoProduzione_Selezione");

// The single open window. QPointer turns null when the window is destroyed, so Apri then creates a
// new one instead of using a dead pointer.
QPointer<FrmDomandaAiutoProduzione_Selezione> &selezioneCaricata()
{
    static QPointer<FrmDomandaAiutoProduzione_Selezione> f;
    return f;
}

std::optional<qint64> codiceDi(const QString &testo)
{
    // Eighteen digits always fit in a qint64, so the conversion cannot overflow. Signs, letters
    // and empty text give no code.
    static const QRegularExpression intero(QStringLiteral("^\\d{1,18}$"));
    const QString t = testo.trimmed();
    if (!intero.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}
} // namespace

FrmDomandaAiutoProduzione_Selezione::FrmDomandaAiutoProduzione_Selezione(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(ModuloSelezione);
    setWindowTitle(QStringLiteral(" Domanda di Aiuto alla Produzione "));
    auto *radice = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    OptProduttore = new QRadioButton(QStringLiteral("Produttore"), this);
    OptProduttore->setObjectName(QStringLiteral("OptProduttore"));
    OptFornitore = new QRadioButton(QStringLiteral("Fornitore"), this);
    OptFornitore->setObjectName(QStringLiteral("OptFornitore"));
    OptTutti = new QRadioButton(QStringLiteral("Tutti"), this);
    OptTutti->setObjectName(QStringLiteral("OptTutti"));
    // The code box heads a search list: a number is the code, one word a surname prefix, two
    // words a surname and a name prefix.
    ElencoCodice = new ElencoRicerca(this);
    ElencoCodice->setObjectName(QStringLiteral("ElencoCodice"));
    txtcodice = ElencoCodice->casella();
    txtcodice->setObjectName(QStringLiteral("txtcodice"));
    ElencoCodice->setColonne({{QStringLiteral("Codice"), QStringLiteral("Codice")},
                              {QStringLiteral("RagioneSociale"), QStringLiteral("Nominativo")}});
    ElencoCodice->setCampioni({{QStringLiteral("Codice"), QStringLiteral("000000")},
                               {QStringLiteral("RagioneSociale"), QString(40, QLatin1Char('W'))}});
    ElencoCodice->setMinimumHeight(fontMetrics().height() * 14);
    TxtRagioneS = new QLineEdit(this);
    TxtRagioneS->setObjectName(QStringLiteral("TxtRagioneS"));
    TxtRagioneS->setReadOnly(true);
    TxtRagioneS->setMinimumWidth(280);
    g->addWidget(OptProduttore, 0, 0);
    g->addWidget(OptFornitore, 1, 0);
    g->addWidget(OptTutti, 2, 0);
    g->setRowStretch(3, 1);
    g->addWidget(ElencoCodice, 0, 1, 4, 1);
    g->addWidget(TxtRagioneS, 4, 1);
    radice->addLayout(g);
    auto *pulsanti = new QHBoxLayout;
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa "));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    for (QPushButton *p : {CmdStampa, CmdChiudi, CMBGUIDA})
        pulsanti->addWidget(p);
    radice->addLayout(pulsanti);

    // setChecked does not emit clicked, so the state for everybody is set by the explicit call.
    OptTutti->setChecked(true);
    scegli(false);
    Guardia::collega(OptProduttore, &QRadioButton::clicked, this, [this] { scegli(true); });
    Guardia::collega(OptFornitore, &QRadioButton::clicked, this, [this] { scegli(true); });
    Guardia::collega(OptTutti, &QRadioButton::clicked, this, [this] { scegli(false); });
    Guardia::collega(ElencoCodice, &ElencoRicerca::rigaCorrenteCambiata, this,
                     [this](const QVariant &chiave) { mostraNome(chiave); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    // Ends the modal loop with no run started, after which mostraModale deletes the window.
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { reject(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(
            QStringLiteral("Guida non disponibile in questa versione!"));
    });
    ConvenzioniTastiera::installa(this);
}

void FrmDomandaAiutoProduzione_Selezione::Apri(QWidget *principale, const QString &)
{
    // A window still alive, even hidden, is shown again rather than doubled.
    if (!selezioneCaricata()) {
        selezioneCaricata() = new FrmDomandaAiutoProduzione_Selezione(principale);
        ComandiFinestre::segnaAperta(ModuloSelezione, selezioneCaricata());
    }
    selezioneCaricata()->mostraModale();
}

FrmDomandaAiutoProduzione_Selezione *FrmDomandaAiutoProduzione_Selezione::istanza()
{
    return selezioneCaricata();
}

// Brings the window back after a run. If the earlier exec() has not returned yet, a second one
// must not be nested in it: the request is only noted, and the loop in mostraModale serves it.
void FrmDomandaAiutoProduzione_Selezione::mostraDiNuovo()
{
    m_inCorsa = false;
    if (m_inAttesa) {
        m_daRiaprire = true;
        return;
    }
    mostraModale();
}

void FrmDomandaAiutoProduzione_Selezione::mostraModale()
{
    // The window can be destroyed while exec() runs, for instance together with its parent; the
    // pointer tells, before any member is touched again.
    const QPointer<FrmDomandaAiutoProduzione_Selezione> guardia(this);
    FUNZIONI::CentraForm(this, parentWidget());
    setModal(true);
    // One modal loop at a time: a return asked for while it runs opens the next one after it.
    do {
        // Cleared before exec(), so that a request made while it runs is still there when the loop
        // tests it.
        m_daRiaprire = false;
        m_inAttesa = true;
        exec();
        if (!guardia)
            return;
        m_inAttesa = false;
    } while (m_daRiaprire);
    // With a run on, the window only stays hidden, waiting for mostraDiNuovo. deleteLater leaves
    // the destruction to the event loop, since calls on this object may still be on the stack.
    if (!m_inCorsa)
        deleteLater();
}

void FrmDomandaAiutoProduzione_Selezione::scegli(bool abilita)
{
    TxtRagioneS->clear();
    ElencoCodice->setEnabled(abilita);
    TxtRagioneS->setEnabled(abilita);
    if (abilita) {
        // The search depends on the option already checked; clicked arrives after the button has
        // changed, so modo() gives the new choice.
        ElencoCodice->setStatementi(CorsaDomandeAiuto::Ricerca(modo()));
        ElencoCodice->mostraTutti();
        txtcodice->setFocus();
    } else {
        // Everybody: the list lets go of its rows.
        ElencoCodice->setStatementi({});
        ElencoCodice->setStatemento({});
        // With signals blocked, emptying the box does not report a text change to a list that has
        // just lost its statements.
        txtcodice->blockSignals(true);
        txtcodice->clear();
        txtcodice->blockSignals(false);
    }
}

CorsaDomandeAiuto::Modo FrmDomandaAiutoProduzione_Selezione::modo() const
{
    if (OptProduttore->isChecked())
        return CorsaDomandeAiuto::Modo::Produttore;
    if (OptFornitore->isChecked())
        return CorsaDomandeAiuto::Modo::Fornitore;
    // Everybody is also the answer when neither of the other options is checked.
    return CorsaDomandeAiuto::Modo::Tutti;
}

std::optional<qint64> FrmDomandaAiutoProduzione_Selezione::codiceScelto() const
{
    // A number is the code as typed (one that names nobody leaves the run empty); a name
    // search is the list's current row.
    if (const auto codice = codiceDi(txtcodice->text()))
        return codice;
    // An empty box means no choice, even if the list, which shows all records at first, has a
    // current row.
    if (txtcodice->text().trimmed().isEmpty())
        return std::nullopt;
    const QVariant chiave = ElencoCodice->chiaveCorrente();
    if (chiave.isNull())
        return std::nullopt;
    return chiave.toLongLong();
}

void FrmDomandaAiutoProduzione_Selezione::mostraNome(const QVariant &chiave)
{
    // Cleared before anything else, so the name of the row left behind does not remain when the
    // new key is null or nobody is found.
    TxtRagioneS->clear();
    if (chiave.isNull() || modo() == CorsaDomandeAiuto::Modo::Tutti)
        return;
    const std::optional<qint64> codice = chiave.toLongLong();
    // One of two fixed names, already quoted, goes into the statement; the key is bound.
    const QString tabella = modo() == CorsaDomandeAiuto::Modo::Produttore
                                ? QStringLiteral("\"Produttori\"")
                                : QStringLiteral("\"Fornitori\"");
    db::Statement st = ArchivioAperto::corrente().database().query(
        QStringLiteral("SELECT \"Cognome\", \"Nome\" FROM %1 WHERE \"Codice\" = ? ORDER BY rowid "
                       "LIMIT 1")
            .arg(tabella),
        {*codice});
    if (st.next())
        TxtRagioneS->setText(QStringLiteral(" %1 %2").arg(FUNZIONI::TestoNonNullo(st.value(0)),
                                                          FUNZIONI::TestoNonNullo(st.value(1))));
}

void FrmDomandaAiutoProduzione_Selezione::CmdStampa_Click()
{
    Messaggi &messaggi = Messaggi::corrente();
    const CorsaDomandeAiuto::Modo m = modo();
    // For everybody no code is asked and the run receives 0; in the other cases the value is
    // replaced by the code chosen, or the method stops with a warning.
    std::optional<qint64> codice = 0;
    if (m != CorsaDomandeAiuto::Modo::Tutti) {
        codice = codiceScelto();
        if (!codice) {
            messaggi.avviso(CorsaDomandeAiuto::messaggioCodice());
            return;
        }
    }
    auto corsa = std::make_unique<CorsaDomandeAiuto::Corsa>(ArchivioAperto::corrente().database(),
                                                            m, *codice);
    // Tested while the window is still visible, so a choice with nothing to print leaves it open
    // for another.
    if (corsa->vuota()) {
        messaggi.avviso(CorsaDomandeAiuto::messaggioNessuna());
        return;
    }
    // Must be set before control returns to mostraModale: hide() ends the modal loop, and with the
    // flag still false the window would be deleted instead of waiting for the run.
    m_inCorsa = true;
    hide();
    // Ownership of the run passes on here. The parent is this window's own parent, as this one is
    // now hidden.
    FrmStampaDomandaAiutoProduzione::Avvia(parentWidget(), std::move(corsa));
}
