/*
 * Shows the settings and meter readings of the milling lines next to those of the general meter,
 * and recomputes the consumption figures. Two database rows are edited as one card: the boxes of
 * the lines belong to ContaKW, those of the general meter to Parametri. Loading ends by starting a
 * short timer, which shows the lines in use and runs the same recompute as the refresh button.
 * That recompute collects the texts, leaves the arithmetic to ContatoriLinee and writes the
 * results back, after which the figures times K are laid over the plain ones. The handlers share
 * the selected line and the total consumption from the last recompute.
 */
#include "milling/ui/FrmContatori.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/LineeLavorazione.h"
#include "milling/ContatoriLinee.h"
#include "milling/ui/FrmContatoriMensile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

using LineeLavorazione::Colonna;
using LineeLavorazione::nomeColonna;

namespace {

const QString Bianco = QStringLiteral("background-color: #FFFFFF;");
const QString Giallo = QStringLiteral("background-color: #FFFFBF;");
// Position of the Parametri row on this card. Bindings that do not name a row go to the window's
// own one, ContaKW.
constexpr int RigaParametri = 1;

QString testo(double v)
{
    return Formato::testoNumero(v);
}

} // namespace

// Reports only steps that change the value: at the top of the range another step up emits nothing.
// The base class goes first, so valueChanged has already updated TxtNLinee when the receiver of
// passo reads it.
void UpDownLinee::stepBy(int passi)
{
    const int prima = value();
    QSpinBox::stepBy(passi);
    if (value() != prima)
        Q_EMIT passo();
}

FrmContatori::FrmContatori(QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("ContaKW"), QStringLiteral("rowid")), parent)
{
    setObjectName(QStringLiteral("FrmContatori"));
    setWindowTitle(QStringLiteral("Linee di lavorazione"));
    setPoliticaChiusura(Politica::ControllaEScrivi);
    // The second row must be on the card before costruisci(), whose bindings refer to it by index.
    aggiungiRiga(ArchivioSchede(QStringLiteral("Parametri"), QStringLiteral("rowid")));
    costruisci();
    // The settings the rest of the program reads follow what was written.
    connect(this, &FinestraScheda::salvata, this, [] { ContestoParametri::corrente().ricarica(); });
    ConvenzioniTastiera::installa(this);
    // Comes last because it fills the boxes and relies on the timer, both made by costruisci().
    carica();
}

// Never returns null: when one of the two rows is missing, the constructor throws RigaMancante
// from carica() instead.
QWidget *FrmContatori::Crea(QWidget *principale, const QString &)
{
    return new FrmContatori(principale);
}

// Creates one grid row per line plus the general meter box, binds what is to be stored and
// connects the signals. Lines beyond the number in use get their widgets too; UpDown1_Change()
// later hides them, so an index below NumeroLinee is valid everywhere else.
void FrmContatori::costruisci()
{
    auto *principale = new QVBoxLayout(this);
    auto *griglia = new QGridLayout;
    principale->addLayout(griglia);
    // The order here fixes the column numbers passed to casella() and scelta() below: a caption
    // moved alone would stand over the wrong boxes.
    const QStringList intestazioni = {QStringLiteral("Linea"),
                                      QStringLiteral("Tipo molitura"),
                                      QStringLiteral("Tipo Linea"),
                                      QStringLiteral("Lettura ContaKW\nIniziale"),
                                      QStringLiteral("Lettura ContaKW\nfinale"),
                                      QStringLiteral("Tot. Consumo"),
                                      QStringLiteral("POTENZIALITA'\nKg Olive\nx 1 ora"),
                                      QStringLiteral("Ore gg"),
                                      QStringLiteral("Potenzialità\nGiornaliera"),
                                      QStringLiteral("Consumo x kg\nMin"),
                                      QStringLiteral("Consumo x kg\nMax"),
                                      QStringLiteral("Const\n'K'"),
                                      QStringLiteral("Acqua\n% Plus"),
                                      QStringLiteral("Sansa\n%"),
                                      QStringLiteral("Nocciolino\n%")};
    for (int c = 0; c < intestazioni.size(); ++c) {
        auto *l = new QLabel(intestazioni[c], this);
        l->setAlignment(Qt::AlignCenter);
        griglia->addWidget(l, 0, c);
    }
    // Initial readings are whole numbers: nothing is cut behind the user's back.
    const QRegularExpression interi(QStringLiteral("\\d{0,12}"));
    for (int i = 0; i < LineeLavorazione::NumeroLinee; ++i) {
        // Row 0 of the grid holds the captions, so line i sits in row i + 1. The object name ends
        // with the index counted from 0, as in "TxtN_0".
        auto casella = [&](const char *nome, int colonna) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nome)).arg(i));
            griglia->addWidget(e, i + 1, colonna);
            return e;
        };
        auto scelta = [&](const char *nome, int colonna, const QStringList &voci) {
            auto *c = new QComboBox(this);
            c->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nome)).arg(i));
            c->addItems(voci);
            griglia->addWidget(c, i + 1, colonna);
            return c;
        };
        TxtN[i] = casella("TxtN", 0);
        TxtN[i]->setText(LineeLavorazione::letteraDaIndice(i));
        TxtN[i]->setReadOnly(true);
        CmbTipo[i] = scelta(
            "CmbTipo", 1,
            {QStringLiteral("CONTINUO"), QStringLiteral("TRADIZIONALE"), QStringLiteral("FREDDO")});
        CmbTipoLinea[i] =
            scelta("CmbTipoLinea", 2, {QStringLiteral("ELETTRICA"), QStringLiteral("GASOLIO")});
        TxtLetturaI[i] = casella("TxtLetturaI", 3);
        // A validator restrains typing but not setText(), so readings put in by the loading or the
        // recompute are not limited by it.
        TxtLetturaI[i]->setValidator(new QRegularExpressionValidator(interi, TxtLetturaI[i]));
        TxtLetturaA[i] = casella("TxtLetturaA", 4);
        // Read-only and bound to no column: it shows a result of the recompute and is not stored.
        TxtConsumo[i] = casella("TxtConsumo", 5);
        TxtConsumo[i]->setReadOnly(true);
        TxtKgOliveOra[i] = casella("TxtKgOliveOra", 6);
        TxtOreGiorno[i] = casella("TxtOreGiorno", 7);
        TxtPotenzialita[i] = casella("TxtPotenzialita", 8);
        TxtConsumoMin[i] = casella("TxtConsumoMin", 9);
        TxtConsumoMax[i] = casella("TxtConsumoMax", 10);
        TxtConstanteK[i] = casella("TxtConstanteK", 11);
        TxtPlus[i] = casella("TxtPlus", 12);
        TxtResaSansa[i] = casella("TxtResaSansa", 13);
        TxtResaNocciolino[i] = casella("TxtResaNocciolino", 14);

        lega(CmbTipo[i], nomeColonna(Colonna::Tipo, i));
        lega(CmbTipoLinea[i], nomeColonna(Colonna::TipoLinea, i));
        // The final reading is in this list although AGGIORNACONTATORI() fills it: being bound,
        // the computed value belongs to the card like a typed one.
        const std::pair<QLineEdit *, Colonna> legami[] = {
            {TxtLetturaI[i], Colonna::LetturaI},
            {TxtLetturaA[i], Colonna::LetturaF},
            {TxtKgOliveOra[i], Colonna::KgOliveOra},
            {TxtOreGiorno[i], Colonna::OreGiorno},
            {TxtPotenzialita[i], Colonna::Potenzialita},
            {TxtConsumoMin[i], Colonna::ConsumoMin},
            {TxtConsumoMax[i], Colonna::ConsumoMax},
            {TxtConstanteK[i], Colonna::ConstanteK},
            {TxtPlus[i], Colonna::Plus},
            {TxtResaSansa[i], Colonna::ResaSansa},
            {TxtResaNocciolino[i], Colonna::ResaNocciolino}};
        for (const auto &[campo, colonna] : legami)
            lega(campo, nomeColonna(colonna, i));
        for (QLineEdit *e : {TxtConstanteK[i], TxtConsumoMin[i], TxtConsumoMax[i], TxtPlus[i],
                             TxtResaSansa[i], TxtResaNocciolino[i]})
            ConvenzioniTastiera::segnaNumerico(e);

        // Each box as wide as the figure it holds, so that the fifteen columns fit the screen.
        const std::pair<QLineEdit *, const char *> campioni[] = {{TxtN[i], "MM"},
                                                                 {TxtLetturaI[i], "0000000000"},
                                                                 {TxtLetturaA[i], "0000000000"},
                                                                 {TxtConsumo[i], "0000000000"},
                                                                 {TxtKgOliveOra[i], "000000"},
                                                                 {TxtOreGiorno[i], "000"},
                                                                 {TxtPotenzialita[i], "00000000"},
                                                                 {TxtConsumoMin[i], "0,00000"},
                                                                 {TxtConsumoMax[i], "0,00000"},
                                                                 {TxtConstanteK[i], "0,00000"},
                                                                 {TxtPlus[i], "000,00"},
                                                                 {TxtResaSansa[i], "000,00"},
                                                                 {TxtResaNocciolino[i], "000,00"}};
        for (const auto &[box, campione] : campioni)
            Misure::compattaInGriglia(griglia, box, QString::fromLatin1(campione));

        // Line selection by mouse or focus starts in eventFilter(), which sees only the widgets
        // registered here.
        for (QWidget *w : controlliLinea(i))
            w->installEventFilter(this);
        // The index is captured by value, because the handler runs long after this loop has ended.
        Guardia::collega(CmbTipo[i], &QComboBox::activated, this,
                         [this, i] { SelezionaLinea(QString::number(i)); });
        Guardia::collega(CmbTipoLinea[i], &QComboBox::activated, this,
                         [this, i] { SelezionaLinea(QString::number(i)); });
        // The hourly quantity and the hours both lead to the daily capacity, and the capacity
        // leads back to the hourly quantity. The two directions do not chase each other, since
        // editingFinished follows the user's editing and not setText().
        Guardia::collega(TxtKgOliveOra[i], &QLineEdit::editingFinished, this,
                         [this, i] { lasciatoCapacita(i, false); });
        Guardia::collega(TxtOreGiorno[i], &QLineEdit::editingFinished, this,
                         [this, i] { lasciatoCapacita(i, false); });
        Guardia::collega(TxtPotenzialita[i], &QLineEdit::editingFinished, this,
                         [this, i] { lasciatoCapacita(i, true); });
    }

    auto *generale = new QGroupBox(QStringLiteral("CONTATORE GENERALE"), this);
    auto *g = new QGridLayout(generale);
    // Takes two grid columns: the caption goes in c and the box in c + 1.
    auto campo = [&](const char *nome, const QString &etichetta, int r, int c) {
        auto *e = new QLineEdit(generale);
        e->setObjectName(QLatin1String(nome));
        g->addWidget(new QLabel(etichetta, generale), r, c);
        g->addWidget(e, r, c + 1);
        return e;
    };
    // Although hidden, this is the box that counts: it is bound to NContaKW and it is what the
    // recompute, the check and the showing of the lines read. The up-down only writes into it.
    TxtNLinee = new QLineEdit(generale);
    TxtNLinee->setObjectName(QStringLiteral("TxtNLinee"));
    TxtNLinee->hide(); // the up-down shows and edits the number
    UpDown1 = new UpDownLinee(generale);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setRange(1, LineeLavorazione::NumeroLinee);
    g->addWidget(new QLabel(QStringLiteral("LINEE DI LAVORAZIONE :"), generale), 0, 0);
    g->addWidget(UpDown1, 0, 1);
    TxtLetturaGeneraleI = campo("TxtLetturaGeneraleI", QStringLiteral("LETTURA INIZIALE"), 1, 0);
    TxtLetturaGeneraleA = campo("TxtLetturaGeneraleA", QStringLiteral("LETTURA FINALE"), 2, 0);
    TxtTotConsumo = campo("TxtTotConsumo", QStringLiteral("TOT. CONSUMO"), 3, 0);
    TxtExtra = campo("TxtExtra", QStringLiteral("CONSUMO EXTRA:"), 1, 2);
    TxtExtra->setToolTip(QStringLiteral("+ valore / %"));
    TxtTotExtra = campo("TxtTotExtra", QStringLiteral("EXTRA"), 2, 2);
    TxtConstanteKGenerale = campo("TxtConstanteKGenerale", QStringLiteral("COSTANTE 'K' :"), 3, 2);
    ConvenzioniTastiera::segnaNumerico(TxtConstanteKGenerale);
    ChkCostanteK = new QCheckBox(QStringLiteral("VIS. CONSUMO EFF."), generale);
    ChkCostanteK->setObjectName(QStringLiteral("ChkCostanteK"));
    g->addWidget(ChkCostanteK, 0, 2, 1, 2);
    // These three are results and have no binding, so they are worked out again after each
    // loading.
    for (QLineEdit *e : {TxtLetturaGeneraleA, TxtTotConsumo, TxtTotExtra})
        e->setReadOnly(true);
    // The figures times K lie over the plain boxes, shown only when asked for.
    auto sopra = [&](const char *nome, int r) {
        auto *e = new QLineEdit(generale);
        e->setObjectName(QLatin1String(nome));
        e->setReadOnly(true);
        e->hide();
        g->addWidget(e, r, 1);
        return e;
    };
    // Rows 1 to 3 and column 1 are the cells of the three plain boxes placed by campo(); moving
    // one of those means moving its cover too.
    TxtLetturaGeneraleIK = sopra("TxtLetturaGeneraleIK", 1);
    TxtLetturaGeneraleAK = sopra("TxtLetturaGeneraleAK", 2);
    TxtTotConsumoK = sopra("TxtTotConsumoK", 3);
    // Only the initial reading needs watching: of the three covered boxes it is the one the user
    // can edit.
    TxtLetturaGeneraleIK->installEventFilter(this);
    principale->addWidget(generale);

    // From here on the bindings go to the Parametri row, so these values hold for the whole
    // program and not for one line.
    lega(TxtNLinee, QStringLiteral("NContaKW"), RigaParametri);
    lega(TxtLetturaGeneraleI, QStringLiteral("LetturaInizialeENEL"), RigaParametri);
    lega(TxtConstanteKGenerale, QStringLiteral("CostanteK"), RigaParametri);
    lega(ChkCostanteK, QStringLiteral("ChkCostanteK"), RigaParametri);
    lega(TxtExtra, QStringLiteral("ExtraConsumo"), RigaParametri);

    auto *pulsanti = new QHBoxLayout;
    CmdAggiorna = Controlli::pulsante(this, "CmdAggiorna", QStringLiteral("&Aggiorna"));
    CmdVedi =
        Controlli::pulsante(this, "CmdVedi", QStringLiteral("Dettagli Mese"),
                            QStringLiteral("Visualizza i dettagli del movimento selezionato"));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    for (QPushButton *p : {CmdAggiorna, CmdVedi, CMBGUIDA, CmdChiudi})
        pulsanti->addWidget(p);
    principale->addLayout(pulsanti);

    Guardia::collega(CmdAggiorna, &QPushButton::clicked, this, &FrmContatori::CmdAggiorna_Click);
    Guardia::collega(CmdVedi, &QPushButton::clicked, this, &FrmContatori::CmdVedi_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(
            QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!"));
    });
    // The clicked signal is not sent when loading the card sets the tick; the recompute after
    // loading brings the covering boxes in line with it.
    Guardia::collega(ChkCostanteK, &QCheckBox::clicked, this, &FrmContatori::ChkCostanteK_Click);
    Guardia::collega(UpDown1, &UpDownLinee::passo, this, &FrmContatori::UpDown1_Change);
    // A typed number changes the stored count; only a step shows or hides lines.
    Guardia::collega(UpDown1, &QSpinBox::valueChanged, this,
                     [this](int n) { TxtNLinee->setText(QString::number(n)); });
    // Keeps the final reading in step while the initial one is being typed, using the line total
    // of the last recompute and without touching the database. AGGIORNACONTATORI() later replaces
    // this provisional figure.
    Guardia::collega(TxtLetturaGeneraleI, &QLineEdit::textChanged, this, [this] {
        TxtLetturaGeneraleA->setText(testo(ContatoriLinee::letturaGeneraleProvvisoria(
            TxtLetturaGeneraleI->text(), m_consumoTotaleLinee)));
    });
    // Once the typing is over the figures times K are worked out again and, if the box is ticked,
    // cover the plain ones once more.
    Guardia::collega(TxtLetturaGeneraleI, &QLineEdit::editingFinished, this,
                     &FrmContatori::ChkCostanteK_Click);
    setPulsanteChiudi(CmdChiudi);

    // A single shot 200 ms after loading: carica() returns first, and the first recompute runs
    // from the event loop.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(200);
    Guardia::collega(Timer1, &QTimer::timeout, this, &FrmContatori::UpDown1_Change);
}

// Both rows are looked up before either is used, so a missing one throws with the boxes still
// untouched.
void FrmContatori::carica()
{
    db::Database &db = ArchivioAperto::corrente().database();
    const auto contaKW = archivio().primaRiga(db);
    if (!contaKW)
        throw LineeLavorazione::RigaMancante(QStringLiteral("ContaKW"));
    const ArchivioSchede parametri(QStringLiteral("Parametri"), QStringLiteral("rowid"));
    const auto riga = parametri.primaRiga(db);
    if (!riga)
        throw LineeLavorazione::RigaMancante(QStringLiteral("Parametri"));
    impostaRiga(RigaParametri, *riga);
    mostra(*contaKW);
    // Gives m_indexLineaCorrente a valid index from the start, so the month details can be opened
    // before any line is clicked.
    SelezionaLinea(QStringLiteral("0"));
    // The count is kept within 1 to 5: a stored value outside becomes the nearest one.
    const int n = LineeLavorazione::lineeInUso(QVariant(TxtNLinee->text()));
    // The signal is held back because here the count goes from the stored text to the up-down.
    // TxtNLinee is rewritten below only if it differs, as when a stored 9 becomes 5; a stored 3 is
    // left alone.
    const QSignalBlocker blocco(UpDown1);
    UpDown1->setValue(n);
    if (TxtNLinee->text() != QString::number(n))
        TxtNLinee->setText(QString::number(n));
    Timer1->start();
}

// The controls that take the highlight and by which lineaDi() recognises a line. The daily
// capacity is not one of them.
std::vector<QWidget *> FrmContatori::controlliMarcati(int i) const
{
    return {TxtN[i],          CmbTipo[i],          CmbTipoLinea[i],  TxtLetturaI[i],
            TxtLetturaA[i],   TxtConsumo[i],       TxtKgOliveOra[i], TxtOreGiorno[i],
            TxtConsumoMin[i], TxtConsumoMax[i],    TxtConstanteK[i], TxtPlus[i],
            TxtResaSansa[i],  TxtResaNocciolino[i]};
}

// The whole row, for showing, hiding and event watching: the marked controls plus the daily
// capacity.
std::vector<QWidget *> FrmContatori::controlliLinea(int i) const
{
    auto tutti = controlliMarcati(i);
    tutti.push_back(TxtPotenzialita[i]);
    return tutti;
}

// Gives -1 for anything that is not a marked control, such as the covering box of the general
// reading.
int FrmContatori::lineaDi(QObject *oggetto) const
{
    for (int i = 0; i < LineeLavorazione::NumeroLinee; ++i)
        for (QWidget *w : controlliMarcati(i))
            if (w == oggetto)
                return i;
    return -1;
}

bool FrmContatori::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The covering box cannot be edited, so on entry all three covers are hidden and the focus
    // passes to the plain reading beneath. They come back when that reading is finished, through
    // ChkCostanteK_Click().
    if (oggetto == TxtLetturaGeneraleIK && evento->type() == QEvent::FocusIn) {
        // The user always edits the plain reading.
        for (QLineEdit *e : {TxtLetturaGeneraleIK, TxtLetturaGeneraleAK, TxtTotConsumoK})
            e->hide();
        TxtLetturaGeneraleI->setFocus();
        return FinestraScheda::eventFilter(oggetto, evento);
    }
    const int i = lineaDi(oggetto);
    if (i >= 0) {
        // The number boxes select their line on a mouse press, so moving through them with Tab
        // leaves the selection where it was. The two lists and the line letter select on focus,
        // whether it comes from mouse or keyboard.
        const bool clic = evento->type() == QEvent::MouseButtonPress;
        const bool fuoco =
            evento->type() == QEvent::FocusIn &&
            (oggetto == CmbTipo[i] || oggetto == CmbTipoLinea[i] || oggetto == TxtN[i]);
        if ((clic && oggetto != TxtN[i] && oggetto != CmbTipo[i] && oggetto != CmbTipoLinea[i]) ||
            fuoco)
            Guardia::esegui(objectName(), QStringLiteral("SelezionaLinea"),
                            [&] { SelezionaLinea(QString::number(i)); });
    }
    return FinestraScheda::eventFilter(oggetto, evento);
}

// The index is kept as text and turned back into a number by CmdVedi_Click(), so pass the plain
// index counted from 0 and not the line's letter.
void FrmContatori::SelezionaLinea(const QString &indice)
{
    m_indexLineaCorrente = indice;
    EvidenziaLinea(indice.toInt());
}

// Repaints every line and not just the new one, which is how the previous highlight goes away.
void FrmContatori::EvidenziaLinea(int indice)
{
    for (int i = 0; i < LineeLavorazione::NumeroLinee; ++i)
        for (QWidget *w : controlliMarcati(i))
            w->setStyleSheet(i == indice ? Giallo : Bianco);
}

// Runs after a step of the up-down and after loading. With 3 lines the rows 0, 1 and 2 are
// visible; the rest are hidden but keep their values, so raising the number again brings them back
// as they were.
void FrmContatori::UpDown1_Change()
{
    const double n = Formato::leggiNumeroIniziale(TxtNLinee->text());
    for (int i = 0; i < LineeLavorazione::NumeroLinee; ++i)
        for (QWidget *w : controlliLinea(i))
            w->setVisible(n > i);
    // The number of lines is an input of the recompute, so the totals must follow each change.
    CmdAggiorna_Click();
}

// Checks the three percentages of the lines in use and stops at the first refusal, marking that
// box. Hidden lines are not checked, so a bad value there cannot block the user on a box that is
// out of sight.
bool FrmContatori::ControlloScheda(const Scheda &, QString &MsgErr)
{
    // Limited to the lines that exist, which also keeps the index inside the arrays: 0 becomes 1
    // and 8 becomes 5.
    const int inUso = std::clamp(int(Formato::leggiNumeroIniziale(TxtNLinee->text())), 1,
                                 LineeLavorazione::NumeroLinee);
    for (int i = 0; i < inUso; ++i) {
        const std::pair<QLineEdit *, LineeLavorazione::Colonna> percentuali[] = {
            {TxtPlus[i], LineeLavorazione::Colonna::Plus},
            {TxtResaSansa[i], LineeLavorazione::Colonna::ResaSansa},
            {TxtResaNocciolino[i], LineeLavorazione::Colonna::ResaNocciolino}};
        for (const auto &[casella, colonna] : percentuali) {
            const QString rifiuto =
                LineeLavorazione::controllaPercentuale(colonna, i, casella->text());
            // An empty text means the value is accepted.
            if (!rifiuto.isEmpty()) {
                MsgErr = rifiuto;
                segnalaCampo(casella);
                return false;
            }
        }
    }
    return true;
}

// The order matters: the covering figures are products of the plain ones, so these must be fresh
// first.
void FrmContatori::CmdAggiorna_Click()
{
    AGGIORNACONTATORI();
    ChkCostanteK_Click();
}

// Passes the texts to ContatoriLinee as typed and shows what comes back. All the lines are passed,
// in use or not, and the number in use travels beside them.
void FrmContatori::AGGIORNACONTATORI()
{
    ContatoriLinee::Ingresso in;
    for (int i = 0; i < LineeLavorazione::NumeroLinee; ++i)
        in.letturaI[size_t(i)] = TxtLetturaI[i]->text();
    in.nLinee = TxtNLinee->text();
    in.costanteK = TxtConstanteKGenerale->text();
    in.extra = TxtExtra->text();
    in.letturaGeneraleI = TxtLetturaGeneraleI->text();
    const auto e = ContatoriLinee::AGGIORNACONTATORI(ArchivioAperto::corrente().database(), in);
    for (int i = 0; i < LineeLavorazione::NumeroLinee; ++i) {
        // The initial readings are results as well as inputs, so what the user typed can be
        // replaced here.
        TxtLetturaI[i]->setText(e.letturaI[size_t(i)]);
        TxtLetturaA[i]->setText(testo(e.letturaF[size_t(i)]));
        // A line without a computed consumption keeps what its box already shows.
        if (e.consumo[size_t(i)])
            TxtConsumo[i]->setText(testo(*e.consumo[size_t(i)]));
    }
    // Kept for the handler that updates the final general reading while the initial one is typed.
    m_consumoTotaleLinee = e.consumoTotaleLinee;
    // Written only when it differs, since setText() would move the cursor and drop the undo steps
    // of a box the user may be editing.
    if (TxtConstanteKGenerale->text() != e.costanteK)
        TxtConstanteKGenerale->setText(e.costanteK);
    TxtTotConsumo->setText(testo(e.totConsumo));
    TxtTotExtra->setText(e.totExtra);
    // Replaces any provisional figure left by typing in the initial reading.
    TxtLetturaGeneraleA->setText(testo(e.letturaGeneraleF));
}

// Brings the covering boxes in line with the tick and the current figures. Besides the click it
// runs after each recompute and when the initial reading is finished, so it must give the same
// result when repeated.
void FrmContatori::ChkCostanteK_Click()
{
    const std::array<QLineEdit *, 3> effettivi = {TxtLetturaGeneraleIK, TxtLetturaGeneraleAK,
                                                  TxtTotConsumoK};
    if (!ChkCostanteK->isChecked()) {
        for (QLineEdit *e : effettivi)
            e->hide();
        return;
    }
    // An unset K (empty or 0) multiplies by 1, as the recompute divides by 1.
    const double letta = FUNZIONI::ValoreNumerico(TxtConstanteKGenerale->text());
    // With K at 40 a reading of 125 shows as 5000; with K empty it shows as 125, the same as the
    // box beneath.
    const double k = letta == 0 ? 1 : letta;
    // Same order as the list above: element j here is the box that element j there covers.
    const std::array<QLineEdit *, 3> semplici = {TxtLetturaGeneraleI, TxtLetturaGeneraleA,
                                                 TxtTotConsumo};
    for (size_t j = 0; j < 3; ++j) {
        // An empty or non-numeric operand leaves its product empty.
        const auto v = ContatoriLinee::valoreEffettivo(semplici[j]->text(), k);
        effettivi[j]->setText(v ? testo(*v) : QString());
        effettivi[j]->show();
        // Both boxes share one grid cell, so the product has to be brought to the front to hide
        // the plain figure.
        effettivi[j]->raise();
    }
}

void FrmContatori::CmdVedi_Click()
{
    // The selected line, even when lowering the number of lines has hidden it.
    const int i = m_indexLineaCorrente.toInt();
    // A local object is enough because exec() returns only when the details are closed. The index
    // counts from 0, while the title shows the line's letter.
    FrmContatoriMensile dettagli(i, this);
    dettagli.setWindowTitle(QStringLiteral(" Dettagli Linea ") + TxtN[i]->text());
    dettagli.exec();
}

// Works in the direction of the box just left: from the hourly quantity or the hours to the daily
// capacity, or from the capacity back to the hourly quantity. The hours are never changed.
void FrmContatori::lasciatoCapacita(int i, bool daPotenzialita)
{
    if (!daPotenzialita) {
        TxtPotenzialita[i]->setText(
            testo(ContatoriLinee::potenzialita(TxtKgOliveOra[i]->text(), TxtOreGiorno[i]->text())));
        return;
    }
    // When no hourly quantity can be derived, the box keeps its value.
    if (const auto kg = ContatoriLinee::kgOliveOraDaPotenzialita(
            TxtPotenzialita[i]->text(), TxtKgOliveOra[i]->text(), TxtOreGiorno[i]->text()))
        TxtKgOliveOra[i]->setText(testo(*kg));
}
