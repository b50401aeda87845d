/*
 * Edits one land parcel, new or existing, in a modal window. Aggiungi and Modifica first prepare
 * the record and the fields, then run the dialog and return the saved ID, or -1. The working
 * record m_terreno goes out to the controls through mostra and comes back through leggiCampi;
 * saving works on a copy and sets m_salvato only when the write succeeds. m_smaltitoAnnoCorrente
 * is kept beside the record, as it feeds the capacity figures but is not typed here. The two
 * Anagrafiche functions at the end wrap all this for callers and turn -1 into an empty optional.
 */
#include "registries/ui/FrmTerreno.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"
#include "registries/ui/Anagrafiche.h"
#include "registries/ui/SceltaComune.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using Controlli::pulsante;

// A drop-down showing `testo`, whether or not its list holds it.
void mostraTesto(QComboBox *c, const QString &testo)
{
    // The order matters: setCurrentIndex replaces the edit text, so the stored text is written
    // after it. The search ignores case, so with "Si" in the list a stored "SI" selects that entry
    // yet still reads "SI" and is saved back unchanged. Without a match the index is -1 and only
    // the text shows. The box must be editable, or setEditText does nothing.
    c->setCurrentIndex(c->findText(testo, Qt::MatchFixedString));
    c->setEditText(testo);
}

} // namespace

// Only builds and connects the controls; the parcel's values arrive with preparaNuovo or
// preparaModifica, one of which must run before the window is shown.
FrmTerreno::FrmTerreno(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTerreno"));
    setWindowTitle(QStringLiteral("Terreno"));

    // Sizes as the archive declares the fields.
    CmbComune = new SceltaComune(this);
    CmbComune->setObjectName(QStringLiteral("CmbComune"));
    CmbComune->lineEdit()->setMaxLength(255);
    TxtProv = Controlli::casella(this, "TxtProv");
    TxtProv->setMaxLength(255);
    TXTCAP = Controlli::casella(this, "TXTCAP");
    TXTCAP->setMaxLength(255);
    TxtLocalita = Controlli::casella(this, "TxtLocalita");
    TxtLocalita->setMaxLength(255);
    TxtAlias = Controlli::casella(this, "TxtAlias");
    TxtAlias->setMaxLength(255);
    TxtFoglio = Controlli::casella(this, "TxtFoglio");
    TxtFoglio->setMaxLength(255);
    TxtParticella = Controlli::casella(this, "TxtParticella");
    TxtParticella->setMaxLength(255);
    TxtSubParticella = Controlli::casella(this, "TxtSubParticella");
    TxtSubParticella->setMaxLength(255);
    TxtAnnoImpianto = Controlli::casellaNumero(this, "TxtAnnoImpianto");
    TxtUPO = Controlli::casella(this, "TxtUPO");
    TxtUPO->setMaxLength(50);

    auto *dati = new QGridLayout;
    // Puts the label at colonna and the field right after it, so the next label on the row starts
    // at colonna + 1 + ampiezza. "Comune" at 0 with a span of 3 fills columns 1 to 3, and "Prov"
    // starts at 4.
    auto metti = [&](int riga, int colonna, const QString &etichetta, QWidget *w,
                     int ampiezza = 1) {
        dati->addWidget(new QLabel(etichetta, this), riga, colonna);
        dati->addWidget(w, riga, colonna + 1, 1, ampiezza);
    };
    metti(0, 0, QStringLiteral("Comune"), CmbComune, 3);
    metti(0, 4, QStringLiteral("Prov"), TxtProv);
    metti(0, 6, QStringLiteral("CAP"), TXTCAP);
    metti(1, 0, QStringLiteral("Località"), TxtLocalita, 3);
    metti(1, 4, QStringLiteral("Alias"), TxtAlias, 3);
    metti(2, 0, QStringLiteral("Foglio"), TxtFoglio);
    metti(2, 2, QStringLiteral("Particella"), TxtParticella);
    metti(2, 4, QStringLiteral("Sub"), TxtSubParticella);
    metti(3, 0, QStringLiteral("1° Anno Utiliz."), TxtAnnoImpianto);
    metti(3, 2, QStringLiteral("U.P.O."), TxtUPO, 3);
    auto *FrameDati = new QWidget(this);
    FrameDati->setObjectName(QStringLiteral("FrameDati"));
    FrameDati->setLayout(dati);

    // Tab "Capacità Terreno": area x capacity per hectare x years = total; spread; residual.
    auto *capacita = new QWidget(this);
    // The fields of both tabs are direct children of their page. CmdSalva_Click finds the tab to
    // open from the field's parentWidget(), so a field placed in a nested container would no
    // longer bring its tab forward.
    TxtSuperficie = Controlli::casellaNumero(capacita, "TxtSuperficie");
    TxtCapAssorbimentoUnitaria = Controlli::casellaNumero(capacita, "TxtCapAssorbimentoUnitaria");
    TxtAnniSpargimento = Controlli::casellaNumero(capacita, "TxtAnniSpargimento");
    // The three boxes created with the extra true hold results: mostra or CalcolaCapacita fills
    // them, and leggiCampi does not read them back into the record.
    TxtCapacitaTotale = Controlli::casellaNumero(capacita, "TxtCapacitaTotale", true);
    TxtQtaSmaltAnniPrec = Controlli::casellaNumero(capacita, "TxtQtaSmaltAnniPrec");
    TxtQtaSmaltAnnoCorr = Controlli::casellaNumero(capacita, "TxtQtaSmaltAnnoCorr", true);
    TxtCapacitaResidua = Controlli::casellaNumero(capacita, "TxtCapacitaResidua", true);
    // Row 0 holds the captions and row 1 reads as a multiplication, with the signs in the odd
    // columns: 2 X 50 X 3 = 300.
    auto *gc = new QGridLayout(capacita);
    gc->addWidget(new QLabel(QStringLiteral("Superficie (ha,Are)"), capacita), 0, 0);
    gc->addWidget(new QLabel(QStringLiteral("Capacità (Mc/ha) "), capacita), 0, 2);
    gc->addWidget(new QLabel(QStringLiteral("Anni spargimento"), capacita), 0, 4);
    gc->addWidget(new QLabel(QStringLiteral("Capacità Totale (Mc)"), capacita), 0, 6);
    gc->addWidget(TxtSuperficie, 1, 0);
    gc->addWidget(new QLabel(QStringLiteral("X"), capacita), 1, 1);
    gc->addWidget(TxtCapAssorbimentoUnitaria, 1, 2);
    gc->addWidget(new QLabel(QStringLiteral("X"), capacita), 1, 3);
    gc->addWidget(TxtAnniSpargimento, 1, 4);
    gc->addWidget(new QLabel(QStringLiteral("="), capacita), 1, 5);
    gc->addWidget(TxtCapacitaTotale, 1, 6);
    gc->addWidget(new QLabel(QStringLiteral("Q.tà Smalt. Anni Prec : "), capacita), 2, 0, 1, 2);
    gc->addWidget(TxtQtaSmaltAnniPrec, 2, 2);
    gc->addWidget(new QLabel(QStringLiteral("Q.tà Smalt. Anno Corr : "), capacita), 3, 0, 1, 2);
    gc->addWidget(TxtQtaSmaltAnnoCorr, 3, 2);
    gc->addWidget(new QLabel(QStringLiteral("Capacità Residua"), capacita), 3, 4, 1, 2);
    gc->addWidget(TxtCapacitaResidua, 3, 6);

    // Tab "Parametri Terreno".
    auto *parametri = new QWidget(this);
    // The drop-downs start empty and are filled further down, once the window is laid out.
    CmbVarieta = Controlli::elenco(parametri, "CmbVarieta", {}, true);
    CmbFormeAllevamento = Controlli::elenco(parametri, "CmbFormeAllevamento", {}, true);
    TxtConduzione = Controlli::casella(parametri, "TxtConduzione");
    TxtConduzione->setMaxLength(1);
    TxtSestoImpianto = Controlli::casella(parametri, "TxtSestoImpianto");
    TxtSestoImpianto->setMaxLength(255);
    CmbIrriguo = Controlli::elenco(parametri, "CmbIrriguo", {}, true);
    CmbStatoSanitario = Controlli::elenco(parametri, "CmbStatoSanitario", {}, true);
    CmbTipoRaccolta = Controlli::elenco(parametri, "CmbTipoRaccolta", {}, true);
    auto *gp = new QGridLayout(parametri);
    auto mettiP = [&](int riga, int colonna, const QString &etichetta, QWidget *w) {
        gp->addWidget(new QLabel(etichetta, parametri), riga, colonna);
        gp->addWidget(w, riga, colonna + 1);
    };
    mettiP(0, 0, QStringLiteral("Varietà"), CmbVarieta);
    mettiP(0, 2, QStringLiteral("Forma di Allevamento"), CmbFormeAllevamento);
    mettiP(1, 0, QStringLiteral("Cond"), TxtConduzione);
    mettiP(1, 2, QStringLiteral("Sesto impianto"), TxtSestoImpianto);
    mettiP(2, 0, QStringLiteral("Irriguo"), CmbIrriguo);
    mettiP(2, 2, QStringLiteral("Stato fit. Sanitario"), CmbStatoSanitario);
    mettiP(3, 0, QStringLiteral("Tipo Raccolta"), CmbTipoRaccolta);

    Schede = new QTabWidget(this);
    Schede->setObjectName(QStringLiteral("Schede"));
    Schede->addTab(capacita, QStringLiteral("Capacità Terreno"));
    Schede->addTab(parametri, QStringLiteral("Parametri Terreno"));

    CmdSalva = pulsante(this, "CmdSalva", QStringLiteral("&Salva "));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi "));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdSalva);
    pulsanti->addWidget(CmdChiudi);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FrameDati);
    layout->addWidget(Schede);
    layout->addLayout(pulsanti);

    // This order differs from the layout in places: TxtLocalita comes before TXTCAP. The computed
    // boxes are left out of the chain.
    QWidget *ordine[] = {CmbComune,          TxtProv,
                         TxtLocalita,        TXTCAP,
                         TxtAlias,           TxtFoglio,
                         TxtParticella,      TxtSubParticella,
                         TxtAnnoImpianto,    TxtUPO,
                         TxtSuperficie,      TxtCapAssorbimentoUnitaria,
                         TxtAnniSpargimento, TxtQtaSmaltAnniPrec,
                         CmbVarieta,         CmbFormeAllevamento,
                         TxtConduzione,      TxtSestoImpianto,
                         CmbIrriguo,         CmbStatoSanitario,
                         CmbTipoRaccolta,    CmdSalva,
                         CmdChiudi};
    // Each call links a widget to the one before it, starting with CmbComune to TxtProv. The calls
    // must follow the order of the array, because each one builds on the chain made so far.
    for (std::size_t i = 1; i < std::size(ordine); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);

    // The lists are read when the window is made: each opening is a new window.
    if (ArchivioAperto::corrente().aperto()) {
        // The database is asked for only when an archive is open; otherwise these two lists stay
        // empty, while the three below need no database.
        db::Database &db = ArchivioAperto::corrente().database();
        CmbVarieta->addItems(Catasto::DescrizioniVarieta(db));
        CmbFormeAllevamento->addItems(Catasto::DescrizioniFormeAllevamento(db));
    }
    // Adding items to an empty drop-down selects the first one. That choice does not last: mostra
    // later puts the record's own text in each box, even when it is empty.
    CmbIrriguo->addItems(Catasto::ListaVarie(QStringLiteral("Irriguo")));
    CmbStatoSanitario->addItems(Catasto::ListaVarie(QStringLiteral("StatoSanitario")));
    CmbTipoRaccolta->addItems(Catasto::ListaVarie(QStringLiteral("TipoRaccolta")));

    Guardia::collega(CmdSalva, &QPushButton::clicked, this, &FrmTerreno::CmdSalva_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &FrmTerreno::CmdChiudi_Click);
    // F10 saves without moving the focus, so the field being typed in may not have finished
    // editing; CmdSalva_Click reads the controls and recalculates for itself.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    Guardia::collega(f10, &QShortcut::activated, this, &FrmTerreno::CmdSalva_Click,
                     QStringLiteral("CmdSalva"));
    // These are the four typed figures of the calculation. editingFinished comes on Enter or when
    // the focus leaves, so the results are not recalculated at each keystroke.
    for (QLineEdit *c :
         {TxtSuperficie, TxtCapAssorbimentoUnitaria, TxtAnniSpargimento, TxtQtaSmaltAnniPrec})
        Guardia::collega(c, &QLineEdit::editingFinished, this, &FrmTerreno::CalcolaCapacita,
                         c->objectName() + QStringLiteral("_LostFocus"));
    Guardia::collega(CmbComune, &SceltaComune::comuneTrovato, this, &FrmTerreno::comuneTrovato);
    Guardia::collega(CmbComune, &SceltaComune::comuneNonTrovato, this,
                     &FrmTerreno::comuneNonTrovato);
    ConvenzioniTastiera::installa(this);
}

qint32 FrmTerreno::Aggiungi(int TipoProprietario, qint64 IDProprietario)
{
    preparaNuovo(TipoProprietario, IDProprietario);
    // The result of exec() is not needed: m_salvato tells a saved parcel from a window closed
    // without saving.
    exec();
    return m_salvato.value_or(-1);
}

// Gives -1 both when the parcel cannot be read, in which case the window is not shown, and when it
// is closed without saving.
qint32 FrmTerreno::Modifica(qint32 IDEdit)
{
    if (!preparaModifica(IDEdit))
        return -1;
    exec();
    return m_salvato.value_or(-1);
}

void FrmTerreno::preparaNuovo(int TipoProprietario, qint64 IDProprietario)
{
    // Clears the outcome of an earlier use, so that closing without saving cannot return an old
    // ID.
    m_salvato.reset();
    m_terreno = Catasto::Terreno{};
    // The owner has no field in the window. It is set here and stays in m_terreno until the save,
    // since leggiCampi does not touch it.
    m_terreno.TipoProprietario = TipoProprietario;
    m_terreno.IDProprietario = IDProprietario;
    // Set before mostra, which displays this quantity and uses it for the residual capacity.
    m_smaltitoAnnoCorrente = 0;
    mostra(m_terreno);
    // On a new parcel the town comes first.
    CmbComune->setFocus();
}

bool FrmTerreno::preparaModifica(qint32 IDEdit)
{
    m_salvato.reset();
    db::Database &db = ArchivioAperto::corrente().database();
    // The parcel is read afresh by its ID, so the window shows what the archive holds now. If it
    // is gone, the user is told and m_terreno keeps its previous content, so the caller must not
    // open the window after false.
    const auto terreno = Catasto::Leggi(db, IDEdit);
    if (!terreno) {
        Messaggi::corrente().avviso(
            QStringLiteral("Il terreno %1 non esiste più: è stato eliminato da un'altra "
                           "postazione.")
                .arg(IDEdit));
        return false;
    }
    m_terreno = *terreno;
    // Must come before mostra: the quantity is not part of the Terreno, and the residual capacity
    // would otherwise be worked out from an older value.
    m_smaltitoAnnoCorrente = Catasto::SmaltitoAnnoCorrente(db, IDEdit);
    mostra(m_terreno);
    // The town goes last, so that the editor does not open on the towns' list.
    setTabOrder(CmdChiudi, CmbComune);
    TxtProv->setFocus();
    return true;
}

void FrmTerreno::mostra(const Catasto::Terreno &t)
{
    CmbComune->setTesto(t.Comune);
    TxtProv->setText(t.Prov);
    TXTCAP->setText(t.Cap);
    TxtLocalita->setText(t.Localita);
    TxtAlias->setText(t.Alias);
    TxtFoglio->setText(t.Foglio);
    TxtParticella->setText(t.Particella);
    TxtSubParticella->setText(t.SubParticella);
    TxtAnnoImpianto->setText(t.AnnoImpianto);
    TxtUPO->setText(t.UPO);
    TxtSuperficie->setText(t.Superficie);
    TxtCapAssorbimentoUnitaria->setText(t.CapAssorbimento);
    TxtAnniSpargimento->setText(t.AnniSpargimento);
    TxtQtaSmaltAnniPrec->setText(t.StoricoAcqueReflue);
    // The one box here filled from the window's own state instead of from t.
    TxtQtaSmaltAnnoCorr->setText(Formato::testoNumero(m_smaltitoAnnoCorrente));
    mostraTesto(CmbVarieta, t.Varieta);
    mostraTesto(CmbFormeAllevamento, t.FormaAllevamento);
    TxtConduzione->setText(t.Conduzione);
    TxtSestoImpianto->setText(t.SestoImpianto);
    mostraTesto(CmbIrriguo, t.Irriguo);
    mostraTesto(CmbStatoSanitario, t.StatoSanitario);
    mostraTesto(CmbTipoRaccolta, t.TipoRaccolta);
    // Comes last because it reads the boxes, not t. setText does not emit editingFinished, so
    // without this call the total and the residual would not follow the values just shown.
    CalcolaCapacita();
}

// Overwrites only the members that have a control. The ID and the owner stay as the preparation
// left them, so the record must have been prepared before this runs.
void FrmTerreno::leggiCampi()
{
    Catasto::Terreno &t = m_terreno;
    t.Comune = CmbComune->testo();
    t.Prov = TxtProv->text();
    t.Cap = TXTCAP->text();
    t.Localita = TxtLocalita->text();
    t.Alias = TxtAlias->text();
    t.Foglio = TxtFoglio->text();
    t.Particella = TxtParticella->text();
    t.SubParticella = TxtSubParticella->text();
    t.AnnoImpianto = TxtAnnoImpianto->text();
    t.UPO = TxtUPO->text();
    t.Superficie = TxtSuperficie->text();
    t.CapAssorbimento = TxtCapAssorbimentoUnitaria->text();
    t.AnniSpargimento = TxtAnniSpargimento->text();
    t.StoricoAcqueReflue = TxtQtaSmaltAnniPrec->text();
    // currentText() gives the text in the edit line, so a value that is not in the list is kept as
    // typed.
    t.Varieta = CmbVarieta->currentText();
    t.FormaAllevamento = CmbFormeAllevamento->currentText();
    t.Conduzione = TxtConduzione->text();
    t.SestoImpianto = TxtSestoImpianto->text();
    t.Irriguo = CmbIrriguo->currentText();
    t.StatoSanitario = CmbStatoSanitario->currentText();
    t.TipoRaccolta = CmbTipoRaccolta->currentText();
}

void FrmTerreno::CalcolaCapacita()
{
    // Works from the texts on screen, so it can run while m_terreno still holds older values. It
    // changes the two result boxes only, never the record.
    const Catasto::Capacita c = Catasto::CalcolaCapacita(
        TxtSuperficie->text(), TxtCapAssorbimentoUnitaria->text(), TxtAnniSpargimento->text(),
        TxtQtaSmaltAnniPrec->text(), m_smaltitoAnnoCorrente);
    TxtCapacitaTotale->setText(Formato::testoNumero(c.totale));
    TxtCapacitaResidua->setText(Formato::testoNumero(c.residua));
}

void FrmTerreno::CmdSalva_Click()
{
    leggiCampi();
    CalcolaCapacita();
    // Salva gets a copy, which it may change, for example by giving the ID. m_terreno takes the
    // result only on success, so a refused save leaves in it just what was typed.
    Catasto::Terreno daScrivere = m_terreno;
    const EsitoScheda esito = Catasto::Salva(ArchivioAperto::corrente().database(), daScrivere);
    if (!esito.ok) {
        // What was typed stays, for the user to correct or copy.
        Messaggi::Messaggio m;
        m.testo = esito.messaggio;
        m.icona = esito.icona;
        Messaggi::corrente().mostra(m);
        // With no matching control only the message appears and the focus stays put. A field
        // outside the tabs has FrameDati as its parent, so indexOf gives -1 and the tab is
        // unchanged; "AnniSpargimento" leads to tab 0 and "Irriguo" to tab 1.
        if (QWidget *campo = campoDi(esito.campo)) {
            // A field of a tab is shown first.
            if (const int scheda = Schede->indexOf(campo->parentWidget()); scheda >= 0)
                Schede->setCurrentIndex(scheda);
            // Done after the tab is changed, because a field on a page that is not showing cannot
            // take the focus at once.
            campo->setFocus();
        }
        return;
    }
    m_terreno = daScrivere;
    // A successful Salva has to leave the ID set, as it is dereferenced without a test. The value
    // is stored before accept() ends the exec() in Aggiungi or Modifica, which then return it.
    m_salvato = *daScrivere.ID;
    accept();
}

void FrmTerreno::CmdChiudi_Click()
{
    // m_salvato stays empty, so the caller receives -1.
    reject();
}

void FrmTerreno::comuneTrovato(const Comuni::Comune &comune)
{
    // Province and postcode are replaced even if they were already filled in, and the focus skips
    // over them to the first field left to type.
    TxtProv->setText(comune.SiglaProv);
    TXTCAP->setText(comune.CAP);
    TxtLocalita->setFocus();
}

void FrmTerreno::comuneNonTrovato()
{
    // Province and postcode are typed by hand.
    TxtProv->setFocus();
}

QWidget *FrmTerreno::campoDi(const QString &campo) const
{
    // Pairs the field names that a save result can carry with their controls. The two can differ:
    // "CapAssorbimento" belongs to TxtCapAssorbimentoUnitaria.
    const std::pair<const char *, QWidget *> campi[] = {
        {"CapAssorbimento", TxtCapAssorbimentoUnitaria},
        {"StoricoAcqueReflue", TxtQtaSmaltAnniPrec},
        {"AnniSpargimento", TxtAnniSpargimento},
        {"Comune", CmbComune},
        {"Prov", TxtProv},
        {"Cap", TXTCAP},
        {"Localita", TxtLocalita},
        {"Alias", TxtAlias},
        {"Foglio", TxtFoglio},
        {"Particella", TxtParticella},
        {"SubParticella", TxtSubParticella},
        {"SestoImpianto", TxtSestoImpianto},
        {"Irriguo", CmbIrriguo},
        {"StatoSanitario", CmbStatoSanitario},
        {"TipoRaccolta", CmbTipoRaccolta},
        {"UPO", TxtUPO},
    };
    // The comparison is exact, case included. A name that is not listed, such as an empty one,
    // ends in null, which the caller must test.
    for (const auto &[nome, w] : campi)
        if (campo == QLatin1String(nome))
            return w;
    return nullptr;
}

namespace Anagrafiche {

std::optional<int> NuovoTerreno(QWidget *principale, int tipoProprietario, qint64 proprietario)
{
    // The window lives on the stack: exec() inside Aggiungi holds this function until it closes,
    // and it is destroyed on return, before its parent.
    FrmTerreno finestra(principale);
    FUNZIONI::CentraForm(&finestra, principale);
    const qint32 id = finestra.Aggiungi(tipoProprietario, proprietario);
    // -1 is the window's sign for nothing saved; callers of this function get an empty optional
    // and need not know it.
    return id == -1 ? std::nullopt : std::optional<int>(id);
}

std::optional<int> ModificaTerreno(QWidget *principale, int id)
{
    FrmTerreno finestra(principale);
    FUNZIONI::CentraForm(&finestra, principale);
    const qint32 salvato = finestra.Modifica(id);
    // An empty result does not tell a window closed without saving from a parcel that no longer
    // exists; in the second case the user has already seen the message.
    return salvato == -1 ? std::nullopt : std::optional<int>(salvato);
}

} // namespace Anagrafiche
