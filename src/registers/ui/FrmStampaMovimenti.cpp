/*
 * Builds the window that gathers the choices for the movement list and hands them to
 * ElencoMovimenti, which does the checking and printing. The constructor creates the widgets and,
 * at its end, has collega wire the two producer code fields, each paired with a name box and a
 * placeholder. While the user works, convalida settles a code field against its search list. When
 * a print or preview is asked for, esegui calls scelta to copy the state of the widgets into one
 * value, adds the printer settings and passes two callbacks that drive the progress bar.
 */
#include "registers/ui/FrmStampaMovimenti.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CasellaSoggetto.h"
#include "foundation/ui/Pulsanti.h"
#include "registers/ui/AvanzamentoStampa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// Shown beside the code fields when no single producer is chosen. The constructor shows them first
// and collega keeps a copy, so that an arrow key or an emptied field brings back the same text.
const QString PrimoProduttore = QStringLiteral("PRIMO PRODUTTORE");
const QString UltimoProduttore = QStringLiteral("ULTIMO PRODUTTORE");

} // namespace

FrmStampaMovimenti::FrmStampaMovimenti(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmStampaMovimenti"), QStringLiteral(" Stampa Movimenti"),
                     parent)
{
    TxtDataFrom = aggiungiData(QStringLiteral("TxtDataFrom"), QStringLiteral("Dalla Data   "),
                               false, Fuoco::DataLavoroSeVuota);
    TxtDataTo = aggiungiData(QStringLiteral("TxtDataTo"), QStringLiteral("Alla Data"), false,
                             Fuoco::DataLavoroSempre);
    // These two have the window itself as parent, so Qt treats them as one exclusive pair, apart
    // from the layout buttons further down. The mode read here decides which one starts checked;
    // later the user's choice stands.
    OptDataMolitura = new QRadioButton(QStringLiteral("Data di molitura"), this);
    OptDataMolitura->setObjectName(QStringLiteral("OptDataMolitura"));
    OptDataCaricoOlive = new QRadioButton(QStringLiteral("Data di Carico Olive"), this);
    OptDataCaricoOlive->setObjectName(QStringLiteral("OptDataCaricoOlive"));
    (GLOBALI::ModoSansificio() ? OptDataCaricoOlive : OptDataMolitura)->setChecked(true);
    auto *date = new QHBoxLayout;
    date->addWidget(OptDataMolitura);
    date->addWidget(OptDataCaricoOlive);
    campi()->addRow(QString(), date);

    const QStringList intestazioni{QStringLiteral("Cod."), QStringLiteral("    Cognome"),
                                   QStringLiteral("       Nome")};
    txtcodice = new CasellaSoggetto(ElencoMovimenti::ricercaProduttori(), intestazioni,
                                    QStringLiteral("Codice"), this);
    txtcodice->setObjectName(QStringLiteral("txtcodice"));
    TxtRagioneS = Controlli::casella(this, "TxtRagioneS", true);
    TxtRagioneS->setText(PrimoProduttore);
    TxtCodice2 = new CasellaSoggetto(ElencoMovimenti::ricercaProduttori(), intestazioni,
                                     QStringLiteral("Codice"), this);
    TxtCodice2->setObjectName(QStringLiteral("TxtCodice2"));
    TxtRagioneS2 = Controlli::casella(this, "TxtRagioneS2", true);
    TxtRagioneS2->setText(UltimoProduttore);
    // The codes keep a narrow box, while the stretch of 1 given to the names below lets them take
    // the width that is left in the row.
    for (CasellaSoggetto *c : {txtcodice, TxtCodice2})
        c->setMaximumWidth(90);
    for (QLineEdit *n : {TxtRagioneS, TxtRagioneS2})
        n->setMinimumWidth(280);
    auto *da = new QHBoxLayout;
    da->addWidget(txtcodice);
    da->addWidget(TxtRagioneS, 1);
    campi()->addRow(QStringLiteral("Dal Produttore"), da);
    auto *a = new QHBoxLayout;
    a->addWidget(TxtCodice2);
    a->addWidget(TxtRagioneS2, 1);
    campi()->addRow(QStringLiteral("Al Produttore"), a);

    TxtProvProduzione = Controlli::casella(this, "TxtProvProduzione", false);

    TxtProvProduzione->setText(QStringLiteral("*"));
    TxtProvProduzione->setMaximumWidth(90);
    campi()->addRow(QStringLiteral("Prov.Produzione"), TxtProvProduzione);
    CmbOrdina = new QComboBox(this);
    CmbOrdina->setObjectName(QStringLiteral("CmbOrdina"));
    CmbOrdina->addItems(ElencoMovimenti::ordinamenti());
    campi()->addRow(QStringLiteral("Ordina per"), CmbOrdina);

    // The group box is the parent of the three layout buttons for a reason: radio buttons exclude
    // each other among siblings. With the window as their parent they would join the date pair,
    // and choosing a layout would clear the choice of date.
    auto *tipo = new QGroupBox(this);
    tipo->setObjectName(QStringLiteral("Picture1"));
    OptStandard = new QRadioButton(QStringLiteral("Standard"), tipo);
    OptStandard->setObjectName(QStringLiteral("OptStandard"));
    OptRidotta = new QRadioButton(QStringLiteral("Ridotta"), tipo);
    OptRidotta->setObjectName(QStringLiteral("OptRidotta"));
    OptTracciabilita = new QRadioButton(QStringLiteral("Tracciabilità"), tipo);
    OptTracciabilita->setObjectName(QStringLiteral("OptTracciabilita"));
    OptStandard->setChecked(true);
    auto *tipi = new QHBoxLayout(tipo);
    for (QRadioButton *o : {OptStandard, OptRidotta, OptTracciabilita})
        tipi->addWidget(o);
    campi()->addRow(QStringLiteral("Tipo Stampa"), tipo);

    auto *opzioni = new QGridLayout;
    ChkSoloBio = new QCheckBox(QStringLiteral("Solo Bio"), this);
    ChkSoloBio->setObjectName(QStringLiteral("ChkSoloBio"));
    ChkSoloMF = new QCheckBox(QStringLiteral("Solo Moliture a freddo"), this);
    ChkSoloMF->setObjectName(QStringLiteral("ChkSoloMF"));
    ChkTotaliProduttore = new QCheckBox(QStringLiteral("Tot. prod."), this);
    ChkTotaliProduttore->setObjectName(QStringLiteral("ChkTotaliProduttore"));
    ChkSaltoPagina = new QCheckBox(QStringLiteral("Salto Pagina"), this);
    ChkSaltoPagina->setObjectName(QStringLiteral("ChkSaltoPagina"));
    // Set by hand because the toggled signal connected below comes only on a change, and
    // ChkTotaliProduttore starts unchecked. Without this line the box would be open until the
    // first click on the other one.
    ChkSaltoPagina->setEnabled(false);
    opzioni->addWidget(ChkSoloBio, 0, 0);
    opzioni->addWidget(ChkSoloMF, 0, 1);
    opzioni->addWidget(ChkTotaliProduttore, 1, 0);
    opzioni->addWidget(ChkSaltoPagina, 1, 1);
    campi()->addRow(QStringLiteral("Opzioni"), opzioni);

    Bar1 = new AvanzamentoStampa(this);
    campi()->addRow(Bar1);
    impostaPulsanti(QStringLiteral("Stampa "), QStringLiteral(" Anteprima"));
    CmdStampa->setToolTip(QStringLiteral("Stampa (F12)"));
    CmdAnteprima->setToolTip(QStringLiteral("Stampa a Video (F11)"));
    setChiudiDopoStampa(true);

    // The order has no use with this layout, so the list is closed while OptTracciabilita is
    // checked and opens again with another layout. Its text stays, and scelta still reads it.
    connect(OptTracciabilita, &QRadioButton::toggled, CmbOrdina, &QWidget::setDisabled);
    connect(ChkTotaliProduttore, &QCheckBox::toggled, ChkSaltoPagina, &QWidget::setEnabled);
    // Wired last, when the placeholders are in place and the code and name widgets exist: the
    // lambdas in collega keep the pointers they are given here.
    collega(txtcodice, TxtRagioneS, PrimoProduttore);
    collega(TxtCodice2, TxtRagioneS2, UltimoProduttore);
}

void FrmStampaMovimenti::collega(CasellaSoggetto *codice, QLineEdit *nome,
                                 const QString &segnaposto)
{
    // Pointers and placeholder are captured by copy, as the lambda runs long after collega has
    // returned.
    connect(codice, &CasellaSoggetto::spostamento, this, [codice, nome, segnaposto] {
        // The list stays as the key left it: further keys move on from there.
        const QSignalBlocker fermo(codice);
        codice->setText(QStringLiteral("*"));
        nome->setText(segnaposto);
    });
    // Enter settles nothing by itself. Moving the focus makes the user leave the field, and the
    // uscita connection below then runs convalida.
    connect(codice, &CasellaSoggetto::invio, this, [this] { focusNextChild(); });
    // The producer is taken before the focus moves, while the list still stands on the row that
    // was double-clicked.
    connect(codice, &CasellaSoggetto::doppioClic, this, [this, codice, nome, segnaposto] {
        convalida(codice, nome, segnaposto);
        focusNextChild();
    });
    connect(codice, &CasellaSoggetto::uscita, this,
            [this, codice, nome, segnaposto] { convalida(codice, nome, segnaposto); });
}

void FrmStampaMovimenti::convalida(CasellaSoggetto *codice, QLineEdit *nome,
                                   const QString &segnaposto)
{
    // Spaces alone count as empty. A "*" does not: after an arrow key the field shows "*" but the
    // list stands on a row, so leaving the field goes on below and replaces "*" with that row's
    // code.
    if (codice->text().trimmed().isEmpty()) {
        codice->setText(QStringLiteral("*"));
        nome->setText(segnaposto);
        return;
    }
    if (!codice->haCorrente())
        return;
    // Both names are read before the code field changes. Signals are not blocked here, so the new
    // text may set off a search, and the row could then be a different one.
    const QString cognome = codice->valore(QStringLiteral("Cognome")).toString();
    const QString nomeProprio = codice->valore(QStringLiteral("Nome")).toString();
    codice->setText(codice->valore(QStringLiteral("Codice")).toString());
    // The parts are joined with a space in front: surname "A" and name "B" give " A B", and a Null
    // name gives " A " with its closing space.
    nome->setText(QLatin1Char(' ') + cognome + QLatin1Char(' ') + nomeProprio);
}

ElencoMovimenti::Scelta FrmStampaMovimenti::scelta() const
{
    // Texts are copied as typed, dates and codes included. Nothing is converted or refused here,
    // so a check on them belongs to the side that receives the value.
    ElencoMovimenti::Scelta s;
    s.dal = TxtDataFrom->text();
    s.al = TxtDataTo->text();
    s.data = OptDataMolitura->isChecked() ? ElencoMovimenti::DataRiferimento::Molitura
                                          : ElencoMovimenti::DataRiferimento::Entrata;
    s.codiceDa = txtcodice->text();
    s.codiceA = TxtCodice2->text();
    s.provincia = TxtProvProduzione->text();
    s.soloBio = ChkSoloBio->isChecked();
    s.soloFreddo = ChkSoloMF->isChecked();
    // The order travels as the visible text of the entry. The strings from
    // ElencoMovimenti::ordinamenti() are therefore keys as well as labels, and rewording them in
    // this window alone would break the match.
    s.ordine = CmbOrdina->currentText();
    // The last layout is the fallback: with neither of the first two checked, OptTracciabilita
    // must be the one.
    s.tracciato = OptStandard->isChecked()  ? ElencoMovimenti::Tracciato::Standard
                  : OptRidotta->isChecked() ? ElencoMovimenti::Tracciato::Ridotta
                                            : ElencoMovimenti::Tracciato::Tracciabilita;
    s.totaliProduttore = ChkTotaliProduttore->isChecked();
    s.saltoPagina = ChkSaltoPagina->isChecked();
    s.sansificio = GLOBALI::ModoSansificio();
    return s;
}

bool FrmStampaMovimenti::esegui(bool anteprima)
{
    // Read at each run and not kept from the constructor, so a printer changed while the window is
    // open is the one used.
    const Stampa::ImpostazioniStampa correnti = Stampa::ImpostazioniCorrenti();
    // This must stay a named local declared before the call. It lives until the function returns,
    // so its end follows the whole run, whether that finishes normally or by an exception.
    const FineAvanzamento fine{Bar1};
    // The bar's start is passed as a callback, which leaves the moment to the listing. The result
    // of avanza goes back to the caller at each step, so that return must be kept.
    return ElencoMovimenti::controllaEStampa(
        ArchivioAperto::corrente().database(), scelta(), ContestoParametri::corrente(),
        ElencoMovimenti::impostazioni(correnti, correnti.StampanteCorrente, anteprima),
        [this](int fatti, int totale) { return Bar1->avanza(fatti, totale); },
        [this] { Bar1->inizia(); });
}
