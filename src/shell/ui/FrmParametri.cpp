#include "shell/ui/FrmParametri.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Misure.h"
#include "printing/ImpostazioniStampa.h"
#include "shell/ProgressiviDocumenti.h"
#include "shell/ui/FrmParametri_Altri.h"
#include "tanks/CategorieOlio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using ImpostazioniParametri::Campo;

namespace {

const QString SchedaProgressivi = QStringLiteral("Progressivi");

// The set-up windows of other subsystems reached from the button panel, by window name.
const QString FinestraContatori = QStringLiteral("FrmContatori");
const QString FinestraStampanti = QStringLiteral("FrmStampanti");
const QString FinestraExport = QStringLiteral("FrmParametriExport");
const QString FinestraAiutoProduzione = QStringLiteral("FrmPersonalizzaDomandaAiutoProd");
const QString FinestraFTMolitura = QStringLiteral("FrmParametriFTMol");
const QString FinestraResaMese = QStringLiteral("FrmResaMese");

// 100 and 400 twips from the season frame's corner, at 15 twips a pixel.
const QPoint ScostamentoResaMese(7, 27);

} // namespace

FrmParametri::FrmParametri(QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("Parametri"), QStringLiteral("rowid")), parent)
{
    setObjectName(QStringLiteral("FrmParametri"));
    setWindowTitle(QStringLiteral("  Parametri di base"));
    // No Save button: the rows are checked and written when the window closes.
    setPoliticaChiusura(Politica::ControllaEScrivi);
    aggiungiRiga(ArchivioSchede(QStringLiteral("TipoOlio"), QStringLiteral("rowid")));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Every tab's caption shows whole: the window is made as wide as the row of tabs.
    SSTab1->tabBar()->setUsesScrollButtons(false);
    // Each tab scrolls when the screen is lower than its fields need.
    const auto aggiungi = [this](QWidget *pagina, const QString &titolo) {
        SSTab1->addTab(Misure::scorrevole(pagina), titolo);
    };
    aggiungi(creaGenerale(), QStringLiteral("Generale"));
    aggiungi(creaOlive(), QStringLiteral("      Olive      "));
    aggiungi(creaOlio(), QStringLiteral("      Olio       "));
    aggiungi(creaSansa(), QStringLiteral("   Sansa   "));
    aggiungi(creaAcqueReflue(), QStringLiteral("Acque Reflue"));
    aggiungi(creaAliquote(), QStringLiteral("Aliquote IVA"));
    aggiungi(creaCommercio(), QStringLiteral("Commercio"));
    aggiungi(creaProgressivi(), SchedaProgressivi);
    aggiungi(creaUlteriori(), QStringLiteral("Ulteriori Personalizzazioni"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addWidget(creaPulsanti());

    // Leaving the last field of a tab brings the next one forward.
    m_catena = {{TxtPrezzoOliveM[1], SSTab1->widget(2)},
                {TxtBPrezzoOlioV[5], SSTab1->widget(3)},
                {Text12, SSTab1->widget(4)},
                {Combo3, SSTab1->widget(5)},
                {Text22, SSTab1->widget(6)},
                {TxtIntervallo[3], SSTab1->widget(7)},
                {Serie.value(QStringLiteral("Text35")), SSTab1->widget(8)}};
    for (const Campo c : ImpostazioniParametri::TuttiICampi)
        casellaDi(c)->installEventFilter(this);
    for (QWidget *w : m_catena.keys())
        w->installEventFilter(this);
    for (QCheckBox *c : ChkPredefinito)
        c->installEventFilter(this);

    for (int i = 0; i < 6; ++i)
        Guardia::collega(ChkPredefinito[size_t(i)], &QCheckBox::clicked, this, [this, i](bool v) {
            std::array<bool, 6> stati{};
            for (size_t k = 0; k < 6; ++k)
                stati[k] = ChkPredefinito[k]->isChecked();
            stati = m_gruppo.clic(stati, i, v);
            for (size_t k = 0; k < 6; ++k)
                ChkPredefinito[k]->setChecked(stati[k]);
        });
    Guardia::collega(Option1, &QRadioButton::clicked, this,
                     [this] { Text15->setText(QStringLiteral("OLIVE")); });
    Guardia::collega(Option2, &QRadioButton::clicked, this,
                     [this] { Text15->setText(QStringLiteral("OLIO")); });
    // "Iva Inclusa" on tabs "Generale" and "Sansa" is one field.
    connect(ChkIVAInclusa2, &QCheckBox::toggled, ChkIVAInclusa1, &QCheckBox::setChecked);
    connect(ChkIVAInclusa1, &QCheckBox::toggled, ChkIVAInclusa2, &QCheckBox::setChecked);
    for (QLineEdit *e : TxtDescrizioneOlive)
        Guardia::collega(e, &QLineEdit::editingFinished, this,
                         &FrmParametri::aggiornaIntestazioniOlio);
    for (auto it = m_metriCubi.cbegin(); it != m_metriCubi.cend(); ++it) {
        QLineEdit *hl = it.key();
        QLineEdit *m3 = it.value();
        Guardia::collega(hl, &QLineEdit::editingFinished, this,
                         [hl, m3] { m3->setText(ImpostazioniParametri::MetriCubi(hl->text())); });
    }
    Guardia::collega(SSTab1, &QTabWidget::currentChanged, this, &FrmParametri::schedaCambiata);

    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &FrmParametri::CmdChiudi_Click);
    Guardia::collega(CmdContatori, &QPushButton::clicked, this, &FrmParametri::CmdContatori_Click);
    Guardia::collega(CmdAltriParametri, &QPushButton::clicked, this,
                     &FrmParametri::CmdAltriParametri_Click);
    const std::pair<QPushButton *, QString> apertura[] = {{SSCommand2, FinestraStampanti},
                                                          {CmdPassepartout, FinestraExport},
                                                          {SSCommand3, FinestraAiutoProduzione},
                                                          {CmdParametriFTMol, FinestraFTMolitura}};
    for (const auto &[pulsante, finestra] : apertura) {
        const QString nome = finestra;
        Guardia::collega(pulsante, &QPushButton::clicked, this,
                         [this, nome] { apriFinestra(nome); });
    }
    // The other subsystems' windows are reached once they are built.
    CmdContatori->setEnabled(ComandiFinestre::disponibile(FinestraContatori));
    for (const auto &[pulsante, finestra] : apertura)
        pulsante->setEnabled(ComandiFinestre::disponibile(finestra));
    setPulsanteChiudi(CmdChiudi);
    connect(this, &QDialog::finished, this, &FrmParametri::dopoChiusura);

    ConvenzioniTastiera::installa(this);
    carica();
}

QWidget *FrmParametri::Crea(QWidget *principale, const QString &)
{
    return new FrmParametri(principale);
}

void FrmParametri::carica()
{
    SSTab1->setCurrentIndex(0);
    db::Database &db = ArchivioAperto::corrente().database();
    // Both tables hold one row; an archive without it gets it at the first write.
    const ArchivioSchede tipoOlio(QStringLiteral("TipoOlio"), QStringLiteral("rowid"));
    impostaRiga(1, tipoOlio.primaRiga(db).value_or(tipoOlio.nuova()));
    mostra(archivio().primaRiga(db).value_or(archivio().nuova()));

    aggiornaIntestazioniOlio();
    // Position p of the oil types belongs to category p: its row says which.
    for (int n = 0; n < 6; ++n) {
        const QString categoria = CategorieOlio::Descrizione(db, n);
        LblTipoOlio[std::size_t(n)]->setText(
            categoria.isEmpty() ? QStringLiteral("TIPO %1").arg(n + 1)
                                : QStringLiteral("TIPO %1 (%2)").arg(n + 1).arg(categoria));
    }
    // The fee applies to the olives or to the oil: the field is left in one of its two forms.
    const QString su = ImpostazioniParametri::NormalizzaPercentualeSu(
        schedaRiga(0).valore(QStringLiteral("PercentualeSu")));
    (su == QStringLiteral("OLIVE") ? Option1 : Option2)->setChecked(true);
    Text15->setText(su);
    ChkIVAInclusa2->setChecked(ChkIVAInclusa1->isChecked());
    aggiornaMetriCubi();
    aggiornaAvvisoNumerazione();
}

void FrmParametri::aggiornaAvvisoNumerazione()
{
    const QString avviso =
        ImpostazioniParametri::AvvisoNumerazione(Check1->isChecked(), [this](const QString &campo) {
            for (QLineEdit *s : std::as_const(Serie))
                if (s->property("campoSerie").toString() == campo)
                    return s->text();
            return QString();
        });
    LblAvvisoNumerazione->setText(avviso);
    LblAvvisoNumerazione->setVisible(!avviso.isEmpty());
}

void FrmParametri::aggiornaIntestazioniOlio()
{
    LblTipoOliveA->setText(TxtDescrizioneOlive[0]->text());
    LblTipoOliveB->setText(TxtDescrizioneOlive[1]->text());
}

void FrmParametri::aggiornaMetriCubi()
{
    for (auto it = m_metriCubi.cbegin(); it != m_metriCubi.cend(); ++it)
        it.value()->setText(ImpostazioniParametri::MetriCubi(it.key()->text()));
}

void FrmParametri::MostraProgressivi()
{
    const QHash<QString, QString> cifre =
        ProgressiviDocumenti::MostraProgressivi(ArchivioAperto::corrente().database());
    for (auto it = Progressivi.cbegin(); it != Progressivi.cend(); ++it)
        it.value()->setText(cifre.value(it.key()));
}

void FrmParametri::schedaCambiata(int indice)
{
    if (SSTab1->tabText(indice) == SchedaProgressivi)
        MostraProgressivi();
}

void FrmParametri::portaAvanti(QWidget *scheda)
{
    SSTab1->setCurrentWidget(scheda);
    // As a click on the tab would: the focus goes to its first field.
    for (QWidget *w = scheda->nextInFocusChain(); w && scheda->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(scheda)) {
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

QLineEdit *FrmParametri::casellaDi(Campo campo) const
{
    switch (campo) {
    case Campo::CampagnaOlearia:
        return TxtCampagnaOlearia;
    case Campo::DataInizioMoliture:
        return MaskEdBox2;
    case Campo::ModelloF:
        return Text19;
    case Campo::ResaMin:
        return Text5;
    case Campo::ResaMax:
        return Text14;
    case Campo::PercentualeMolenda:
        return Text17;
    case Campo::PrezzoMolenda:
        return Text18;
    case Campo::PrezzoSansaContinuo:
        return Text21;
    case Campo::PrezzoSansaTradizionale:
        return Text13;
    case Campo::IvaNormale:
        return Text9;
    case Campo::IvaOlive:
        return TXTRESIDENZA;
    case Campo::IvaOlio:
        return TXTPROV;
    case Campo::IvaSansaNormale:
        return TXTDATANASCITA;
    case Campo::IvaSansaRidotta:
        return Text22;
    }
    return nullptr;
}

ImpostazioniParametri::Esito FrmParametri::controlla(Campo campo) const
{
    ImpostazioniParametri::Contesto contesto;
    contesto.resaMin = Text5->text();
    contesto.campagna = TxtCampagnaOlearia->text();
    // A masked box holding only its separators holds nothing.
    QString testo = casellaDi(campo)->text();
    if (campo == Campo::DataInizioMoliture && testo == QStringLiteral("//"))
        testo.clear();
    return ImpostazioniParametri::Controlla(campo, testo, contesto);
}

void FrmParametri::campoLasciato(QLineEdit *campo)
{
    for (const Campo c : ImpostazioniParametri::TuttiICampi) {
        if (casellaDi(c) != campo)
            continue;
        const ImpostazioniParametri::Esito esito = controlla(c);
        for (const QString &m : esito.messaggi)
            Messaggi::corrente().avviso(m);
        if (esito.blocca) {
            // The user corrects the field before moving on.
            QTimer::singleShot(0, campo, [campo] {
                campo->setFocus(Qt::OtherFocusReason);
                campo->selectAll();
            });
            return;
        }
    }
    if (QWidget *prossima = m_catena.value(campo))
        portaAvanti(prossima);
}

bool FrmParametri::ControlloScheda(const Scheda &, QString &MsgErr)
{
    // Closing checks every field as leaving it would: a value that failed its check is never
    // written.
    for (const Campo c : ImpostazioniParametri::TuttiICampi) {
        const ImpostazioniParametri::Esito esito = controlla(c);
        if (!esito.blocca)
            continue;
        // The frame brings the field's tab forward and puts the focus in it.
        MsgErr = esito.messaggi.join(QLatin1Char('\n'));
        segnalaCampo(casellaDi(c));
        return false;
    }
    return true;
}

bool FrmParametri::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (std::find(ChkPredefinito.begin(), ChkPredefinito.end(), oggetto) !=
            ChkPredefinito.end())
            m_gruppo.arma();
    } else if (evento->type() == QEvent::FocusOut && !m_inControllo) {
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Only the user leaving the field: not a message box taking the focus, not the window
        // closing, not a button of the panel (closing checks every field anyway).
        const bool lasciato = motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
                              motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason;
        QWidget *verso = QApplication::focusWidget();
        const bool versoPannello = verso && qobject_cast<QPushButton *>(verso);
        if (lasciato && !versoPannello && isVisible()) {
            m_inControllo = true;
            Guardia::esegui(objectName(), QStringLiteral("LostFocus"), [&] {
                if (auto *e = qobject_cast<QLineEdit *>(oggetto))
                    campoLasciato(e);
                else if (QWidget *prossima = m_catena.value(static_cast<QWidget *>(oggetto)))
                    portaAvanti(prossima);
            });
            m_inControllo = false;
        }
    }
    return FinestraScheda::eventFilter(oggetto, evento);
}

void FrmParametri::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F9 && evento->modifiers() == Qt::ControlModifier) {
        // The monthly yields, beside the season frame.
        const QPoint posizione = FrameCampagna->mapToGlobal(QPoint(0, 0)) + ScostamentoResaMese;
        ComandiFinestre::apri(FinestraResaMese, this, QString(), posizione);
        return;
    }
    FinestraScheda::keyPressEvent(evento);
}

void FrmParametri::changeEvent(QEvent *evento)
{
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        aggiornaMetriCubi();
    FinestraScheda::changeEvent(evento);
}

void FrmParametri::apriFinestra(const QString &nome)
{
    // An error while the printers' window opens is shown by the guard and goes no further.
    ComandiFinestre::apri(nome, this);
}

void FrmParametri::CmdChiudi_Click()
{
    close();
}

void FrmParametri::CmdContatori_Click()
{
    QWidget *principale = parentWidget();
    if (!close())
        return;
    ComandiFinestre::apri(FinestraContatori, principale);
}

void FrmParametri::CmdAltriParametri_Click()
{
    FrmParametri_Altri altri(this);
    altri.exec();
}

void FrmParametri::dopoChiusura()
{
    if (!ArchivioAperto::corrente().aperto())
        return;
    // The main window's copies and the settings the rest of the program reads follow what was
    // saved.
    Stampa::LeggiCopieStampaDiretta();
    ContestoParametri::corrente().ricarica();
}
