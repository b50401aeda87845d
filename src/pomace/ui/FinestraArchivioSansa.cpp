/*
 * Builds the parts the pomace archive windows share and makes their boxes behave alike. Boxes come
 * from casella, which puts them under eventFilter: it selects the text on entry, unless the box is
 * exempted, and reports the exit to campoLasciato. A derived window builds its boxes inside Frame,
 * with testataProduttore, gruppoRighe and rigaTotali where they fit, and then calls disponi to
 * place the frame. rigaTotali has to run before mostraTotali or pulisciTotali, because it stores
 * the third total box they write to. The two addressee blocks work alike: they clear the
 * registry's boxes, then fill them if the code leads to a row.
 */
#include "pomace/ui/FinestraArchivioSansa.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Parametri.h"
#include "invoicing/LettureFattura.h"
#include "pomace/DDTSansa.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <vector>

namespace {

const QString MascheraTotali = QStringLiteral("###,###,##0.00");

} // namespace

FinestraArchivioSansa::FinestraArchivioSansa(const ArchivioSchede &archivio,
                                             Descrizione descrizione, QWidget *parent)
    : FinestraArchivio(archivio, std::move(descrizione), parent)
{
    // Created here so that derived constructors already have a parent for their boxes. The two
    // total boxes belong to no layout until rigaTotali places them.
    Frame = new QFrame(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    TxtTotImponibile = casella(QStringLiteral("TxtTotImponibile"), Frame);
    TxtTotIva = casella(QStringLiteral("TxtTotIva"), Frame);
}

QLineEdit *FinestraArchivioSansa::casella(const QString &nome, QWidget *padre)
{
    auto *t = new QLineEdit(padre);
    // The name is more than a label: eventFilter builds the handler's name from it, so a box
    // called TxtData reports its exit as TxtData_LostFocus.
    t->setObjectName(nome);
    t->installEventFilter(this);
    return t;
}

void FinestraArchivioSansa::senzaSelezione(std::span<QLineEdit *const> caselle)
{
    // The pointers serve as lookup keys for eventFilter; adding the same box twice changes
    // nothing, as this is a set.
    for (QLineEdit *t : caselle)
        m_senzaSelezione.insert(t);
}

void FinestraArchivioSansa::disponi(QBoxLayout *corpo, QWidget *primoCampo, bool contatoreSopra)
{
    corpo->setContentsMargins(0, 0, 0, 0);
    Frame->setLayout(corpo);
    // Constructing the layout on the window installs it there. Qt accepts one layout for a widget,
    // so disponi is to be called once.
    auto *radice = new QVBoxLayout(this);
    // When this is false the counter must already sit in a layout, as it does after
    // testataProduttore.
    if (contatoreSopra)
        radice->addWidget(LblCurrentRecord);
    // The stretch of 1 gives the frame the spare height, so the counter and the buttons keep
    // theirs when the window grows.
    radice->addWidget(Frame, 1);
    radice->addLayout(rigaPulsanti());
    setCorniceModifica(Frame, primoCampo);
}

std::pair<QGroupBox *, QGridLayout *>
FinestraArchivioSansa::gruppoRighe(const QString &titolo,
                                   std::initializer_list<Controlli::Colonna> colonne, int primo)
{
    auto *gruppo = new QGroupBox(titolo, Frame);
    auto *griglia = new QGridLayout(gruppo);
    griglia->setVerticalSpacing(1);
    // The row boxes are made through casella as well, with the group as parent, so focus handling
    // covers them like the others.
    Controlli::righe(griglia, colonne, primo,
                     [this, gruppo](const QString &nome) { return casella(nome, gruppo); });
    return {gruppo, griglia};
}

QHBoxLayout *FinestraArchivioSansa::rigaTotali(QLineEdit *totale, const QString &etichetta)
{
    // Kept because the total box belongs to the derived window, and mostraTotali and pulisciTotali
    // reach it through this pointer.
    m_totale = totale;
    auto *riga = new QHBoxLayout;
    riga->addStretch();
    const std::pair<QString, QLineEdit *> campi[] = {
        {QStringLiteral("Tot. Imponibile :"), TxtTotImponibile},
        {QStringLiteral("Tot. Iva :"), TxtTotIva},
        {etichetta, totale}};
    for (const auto &[testo, w] : campi) {
        // The printed figures of the rows: computed, stored only with a correction.
        w->setReadOnly(true);
        w->setAlignment(Qt::AlignRight);
        riga->addWidget(new QLabel(testo, Frame));
        riga->addWidget(w);
    }
    return riga;
}

void FinestraArchivioSansa::mostraTotali(double imponibile, double iva, double totale)
{
    TxtTotImponibile->setText(Formato::numero(imponibile, MascheraTotali));
    TxtTotIva->setText(Formato::numero(iva, MascheraTotali));
    m_totale->setText(Formato::numero(totale, MascheraTotali));
}

void FinestraArchivioSansa::pulisciTotali()
{
    for (QLineEdit *t : {TxtTotImponibile, TxtTotIva, m_totale})
        t->clear();
}

void FinestraArchivioSansa::colonneFatture(ElencoDocumenti::Apertura &apertura,
                                           const QStringList &piedi)
{
    // One width for each of the six columns. Columns 3, 4 and 5 hold amounts and get the numeric
    // mask; the first three get an empty one. A footer list shorter than six is allowed, since
    // value(c) gives an empty string past its end.
    const int larghezze[] = {0, 945, 3915, 1844, 1785, 1695};
    for (int c = 0; c < 6; ++c)
        apertura.colonne.push_back(
            {larghezze[c], c >= 3 ? MascheraTotali : QString(), piedi.value(c)});
}

QString FinestraArchivioSansa::campagna()
{
    return FUNZIONI::TestoNonNullo(
        ContestoParametri::corrente().valore(QStringLiteral("CampagnaOlearia")));
}

bool FinestraArchivioSansa::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Null for an object that is no line edit; such an event skips both branches and goes straight
    // to the base class.
    auto *t = qobject_cast<QLineEdit *>(oggetto);
    if (t && evento->type() == QEvent::FocusOut)
        Guardia::esegui(objectName(), t->objectName() + QStringLiteral("_LostFocus"),
                        [this, t] { campoLasciato(t); });
    // Queued rather than called at once: on a mouse click the press that brings the focus is
    // handled after this event and would place the caret, undoing the selection.
    if (t && evento->type() == QEvent::FocusIn && !m_senzaSelezione.contains(t))
        QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    // Neither branch consumes the event, so the base class and the box itself still get to process
    // it.
    return FinestraArchivio::eventFilter(oggetto, evento);
}

namespace CampiArchivioSansa {

// Passing null for modificabile makes all the fields read-only, because no box of the list equals
// it.
void disponiCoppie(QGridLayout *griglia, std::span<const Campo> campi, QLineEdit *modificabile)
{
    std::vector<std::pair<const char *, QWidget *>> coppie;
    for (const auto &[etichetta, w] : campi) {
        coppie.emplace_back(etichetta, w);
        if (w != modificabile)
            w->setReadOnly(true);
    }
    Controlli::coppie(griglia, coppie);
}

void Destinatario::mostra(db::Database &db, const QString &causale, const QString &codice) const
{
    // Cleared before the early returns below, so that the previous addressee never stays beside a
    // code that finds nothing.
    for (QLineEdit *t : {ragioneSociale, indirizzo, cap, citta, prov, cf, piva})
        t->clear();
    // The cast drops decimals: a value of 0.6 becomes 0 and ends the search without a query.
    const qint64 n = static_cast<qint64>(Formato::leggiNumero(codice).value_or(0));
    if (n == 0)
        return;
    const auto d = DDTSansa::destinatario(db, causale, n);
    if (!d)
        return;
    ragioneSociale->setText(d->ragioneS);
    indirizzo->setText(d->indirizzo);
    cap->setText(d->cap);
    citta->setText(d->citta);
    prov->setText(d->prov);
    cf->setText(d->cf);
    piva->setText(d->piva);
}

} // namespace CampiArchivioSansa

// Pairs each object name with the address of the member that will hold the box, so the constructor
// template can create the nine boxes in one loop and store them through these pointers. That loop
// must finish before disponi, which reads the members.
std::array<std::pair<const char *, QLineEdit **>, 9> BloccoProduttore::caselle()
{
    return {{{"txtcodice", &txtcodice},
             {"TxtCognome", &TxtCognome},
             {"TxtNome", &TxtNome},
             {"txtindirizzo", &txtindirizzo},
             {"TxtCap", &TxtCap},
             {"TxtCitta", &TxtCitta},
             {"txtprov", &txtprov},
             {"TXTCF", &TXTCF},
             {"TxtPiva", &TxtPiva}}};
}

void BloccoProduttore::disponi(bool codiceModificabile)
{
    auto *griglia = new QGridLayout(this);
    const CampiArchivioSansa::Campo campi[] = {
        {"Codice :", txtcodice},       {"Cognome :", TxtCognome}, {"Nome :", TxtNome},
        {"Indirizzo :", txtindirizzo}, {"Cap :", TxtCap},         {"Città :", TxtCitta},
        {"Prov :", txtprov},           {"C.F. :", TXTCF},         {"P.iva :", TxtPiva}};
    CampiArchivioSansa::disponiCoppie(griglia, campi, codiceModificabile ? txtcodice : nullptr);
}

FinestraArchivioSansa::Testata
FinestraArchivioSansa::testataProduttore(const QString &nomeNumero, const QString &etichettaNumero,
                                         const QString &campoNumero, const QString &etichettaData,
                                         const QString &campoData, const QString &campoProduttore,
                                         bool codiceCorreggibile)
{
    Testata t;
    t.riga = new QHBoxLayout;
    auto *documento = new QGroupBox(Frame);
    auto *griglia = new QGridLayout(documento);
    t.numero = casella(nomeNumero, documento);
    t.data = casella(QStringLiteral("TxtData"), documento);
    griglia->addWidget(new QLabel(etichettaNumero, documento), 0, 0);
    griglia->addWidget(t.numero, 0, 1);
    griglia->addWidget(new QLabel(etichettaData, documento), 1, 0);
    griglia->addWidget(t.data, 1, 1);
    // The counter is placed here, in the document group, so a window using this head passes false
    // for contatoreSopra to disponi.
    griglia->addWidget(LblCurrentRecord, 2, 0, 1, 2);
    lega(t.numero, campoNumero);
    legaData(t.data, campoData);
    t.riga->addWidget(documento);

    // The producer as the registry holds him: shown, never edited here.
    t.destinatario = new BloccoProduttore(
        Frame, [this](const QString &nome, QWidget *padre) { return casella(nome, padre); },
        codiceCorreggibile);
    // Of the producer's boxes the code alone is bound to a field of the document. The others are
    // looked up from it by BloccoProduttore::mostra and are not bound here.
    lega(t.destinatario->txtcodice, campoProduttore);
    t.riga->addWidget(t.destinatario, 1);
    return t;
}

void BloccoProduttore::mostra(db::Database &db, bool documento) const
{
    // The code box is left out: it is the key of the search below.
    for (QLineEdit *t :
         {TxtCognome, TxtNome, txtindirizzo, TxtCap, TxtCitta, txtprov, TXTCF, TxtPiva})
        t->clear();
    // Without a document the code is taken as 0 whatever the box contains, so the block stays
    // empty and no query is run.
    const qint64 n =
        documento ? static_cast<qint64>(Formato::leggiNumeroIniziale(txtcodice->text())) : 0;
    if (n == 0)
        return;
    const auto p = LettureFattura::produttore(db, n);
    if (!p)
        return;
    TxtCognome->setText(p->cognome);
    TxtNome->setText(p->nome);
    txtindirizzo->setText(p->indirizzo);
    TxtCap->setText(p->cap);
    TxtCitta->setText(p->citta);
    txtprov->setText(p->prov);
    TXTCF->setText(p->cf);
    TxtPiva->setText(p->piva);
}
