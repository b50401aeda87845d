/*
 * Builds the column of buttons and ties each one to a window or to a menu of the main window. Most
 * buttons go through ComandiFinestre by window name; two pop up an existing menu, and two have
 * handlers of their own because they choose a window or refresh the menus afterwards. The names
 * given to the click handlers must match those tested in aggiornaAbilitazioni, or a button's state
 * would not agree with what it opens.
 */
#include "shell/ui/FrmMenu.h"

#include "foundation/Guardia.h"
#include "foundation/Parametri.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ComandiFinestre.h"
#include "shell/ui/MDI.h"

#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

FrmMenu::FrmMenu(MDI *principale)
    : QWidget(nullptr)
    , m_principale(principale)
{
    setObjectName(QStringLiteral("FrmMenu"));
    // A plain child widget does not paint its palette's Window colour unless this is on; without
    // it the green background would not show.
    setAutoFillBackground(true);
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, QColor(0, 160, 96));
    setPalette(sfondo);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // Takes the member pointer by reference, so one call creates the button, stores it and appends
    // it to the column. The order of the calls is therefore the order on screen.
    auto aggiungi = [this, layout](QPushButton *&membro, const char *nome, const QString &testo) {
        membro = pulsante(nome, testo);
        layout->addWidget(membro);
    };
    aggiungi(CmdMovimenti, "CmdMovimenti", QStringLiteral("&Movimenti"));
    aggiungi(CmdProduttori, "CmdProduttori", QStringLiteral("&Produttori "));
    aggiungi(CmdPosture, "CmdPosture", QStringLiteral("Posture"));
    aggiungi(CmbNew, "CmbNew", QStringLiteral("&Sansa"));
    aggiungi(CmdAcqueReflue, "CmdAcqueReflue", QStringLiteral("Acq.Reflue"));
    aggiungi(SSCommand5, "SSCommand5", QStringLiteral("&Commercio"));
    aggiungi(SSCommand3, "SSCommand3", QStringLiteral("Lav. Mese"));
    aggiungi(CmdStampe, "CmdStampe", QStringLiteral("&Stampe"));
    aggiungi(CmdArchivi, "CmdArchivi", QStringLiteral("&Archivi"));
    aggiungi(SSCommand2, "SSCommand2", QStringLiteral("&Parametri"));
    aggiungi(CmdRegistroOli, "CmdRegistroOli", QStringLiteral("SIAN"));
    layout->addStretch();

    // Tab order: "Posture" comes last, after "SIAN".
    const QList<QPushButton *> ordine{CmdMovimenti, CmdProduttori,  CmbNew,    CmdAcqueReflue,
                                      SSCommand5,   SSCommand3,     CmdStampe, CmdArchivi,
                                      SSCommand2,   CmdRegistroOli, CmdPosture};
    // Chains each button to the one before it: eleven buttons give ten links. A new button has to
    // be added to this list as well as to the column.
    for (int i = 1; i < ordine.size(); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);

    // The lambda keeps the bare char pointers until the click, so callers must pass string
    // literals, which live as long as the program.
    auto apri = [this](QPushButton *p, const char *finestra, const char *argomento = "") {
        Guardia::collega(p, &QPushButton::clicked, this, [this, finestra, argomento] {
            ComandiFinestre::apri(QString::fromLatin1(finestra), m_principale,
                                  QString::fromLatin1(argomento));
        });
    };
    apri(CmdMovimenti, "FrmMovimenti");
    apri(CmdPosture, "FrmSelezionaPostura", "2");
    apri(CmbNew, "FrmSansa");
    apri(CmdAcqueReflue, "FrmAcqueReflue");
    apri(SSCommand5, "FrmCommercio");
    apri(SSCommand3, "FrmQuantitaLavorazione");
    apri(CmdRegistroOli, "FrmSianRegistroOli");
    Guardia::collega(CmdProduttori, &QPushButton::clicked, this, &FrmMenu::CmdProduttori_Click);
    Guardia::collega(SSCommand2, &QPushButton::clicked, this, &FrmMenu::SSCommand2_Click);
    Guardia::collega(CmdStampe, &QPushButton::clicked, this,
                     [this] { apriMenu(CmdStampe, QStringLiteral("mnstampa")); });
    Guardia::collega(CmdArchivi, &QPushButton::clicked, this,
                     [this] { apriMenu(CmdArchivi, QStringLiteral("mnArchivi")); });

    // 1200 twips wide.
    setFixedWidth(FUNZIONI::TwipInPixel(this, 1200));
    // Comes last because it dereferences every button, and also needs m_principale to answer for
    // its menus.
    aggiornaAbilitazioni();
}

QPushButton *FrmMenu::pulsante(const char *nome, const QString &testo)
{
    auto *p = new QPushButton(testo, this);
    p->setObjectName(QString::fromLatin1(nome));
    p->setFont(QFont(QStringLiteral("Verdana"), 8));
    p->setMinimumHeight(FUNZIONI::TwipInPixel(this, 795));
    return p;
}

// Works out every state afresh and keeps none, so it can be called again whenever the openable
// windows, the mode or the menus have changed.
void FrmMenu::aggiornaAbilitazioni()
{
    const bool sansificio = GLOBALI::ModoSansificio();
    const auto apribile = [](const char *finestra) {
        return ComandiFinestre::apribile(QString::fromLatin1(finestra));
    };
    CmdMovimenti->setEnabled(apribile("FrmMovimenti"));
    // Must make the same choice between the two windows as CmdProduttori_Click, which reads the
    // mode again at the click.
    CmdProduttori->setEnabled(apribile(sansificio ? "FrmFornitori" : "FrmProduttori"));
    CmdPosture->setEnabled(apribile("FrmSelezionaPostura"));
    CmbNew->setEnabled(apribile("FrmSansa"));
    CmdAcqueReflue->setEnabled(apribile("FrmAcqueReflue"));
    SSCommand5->setEnabled(apribile("FrmCommercio"));
    SSCommand3->setEnabled(apribile("FrmQuantitaLavorazione"));
    SSCommand2->setEnabled(apribile("FrmParametri"));
    CmdRegistroOli->setEnabled(apribile("FrmSianRegistroOli"));
    // The two buttons that open a menu: enabled while the menu has something to choose.
    for (const auto &[pulsante, nome] :
         {std::pair{CmdStampe, "mnstampa"}, std::pair{CmdArchivi, "mnArchivi"}}) {
        // A menu the main window does not have gives null, and its button is then disabled.
        const QMenu *m = m_principale->menu(QString::fromLatin1(nome));
        pulsante->setEnabled(m && m->menuAction()->isEnabled());
    }
}

// The mode is read at each click, so a change takes effect without rebuilding the bar. Only
// FrmProduttori receives an argument.
void FrmMenu::CmdProduttori_Click()
{
    if (GLOBALI::ModoSansificio())
        ComandiFinestre::apri(QStringLiteral("FrmFornitori"), m_principale);
    else
        ComandiFinestre::apri(QStringLiteral("FrmProduttori"), m_principale,
                              QStringLiteral("RICERCA"));
}

void FrmMenu::SSCommand2_Click()
{
    ComandiFinestre::apri(QStringLiteral("FrmParametri"), m_principale);
    m_principale->AggiornaMenu();
}

// Button coordinates are relative to this bar, hence the bar's own mapToGlobal. A button at x 4, y
// 100 and 80 wide puts the menu's corner at (84, 100) of the bar. popup returns at once, without
// waiting for a choice; an unknown menu name does nothing.
void FrmMenu::apriMenu(QPushButton *pulsante, const QString &menu)
{
    // Just right of the button, level with its top edge.
    if (QMenu *m = m_principale->menu(menu))
        m->popup(mapToGlobal(QPoint(pulsante->x() + pulsante->width(), pulsante->y())));
}
