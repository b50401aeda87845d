/*
 * Builds the entry form of a document with two parties, a heading, a fixed number of item rows and
 * computed totals, and reads it back as one DocumentiVari::Documento. The boxes themselves hold
 * the state: documento() collects their texts, and Calcoli() runs on that same reading, so the
 * totals shown match what a caller receives. Finishing an edit in a numeric row box triggers the
 * recalculation. The panel saves nothing itself and reports to its host through the tipoLasciato
 * and esc signals.
 */
#include "invoicing/ui/PannelloDocVarie.h"

#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/ui/CasellaParte.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

PannelloDocVarie::PannelloDocVarie(bool etichetteArchivio, QWidget *parent)
    : QWidget(parent)
{
    using DocumentiVari::Righe;
    Mittente = new CasellaParte(QStringLiteral("MITTENTE"), QStringLiteral("Mittente"),
                                QStringLiteral("Ragione Sociale  :"), this);
    Destinatario = new CasellaParte(QStringLiteral("DESTINATARIO"), QStringLiteral("Destinatario"),
                                    QStringLiteral("Ragione Sociale :"), this);
    // The addressee box is given the sender box, so the sender has to be created first.
    Destinatario->setMittente(Mittente);

    FrameNdoc = new QGroupBox(this);
    FrameNdoc->setObjectName(QStringLiteral("FrameNdoc"));
    CmbTipoDOC = new QComboBox(FrameNdoc);
    CmbTipoDOC->setObjectName(QStringLiteral("CmbTipoDOC"));
    CmbTipoDOC->setEditable(true);
    CmbTipoDOC->addItems(
        {QStringLiteral("FATTURA"), QStringLiteral("AUTOFATTURA"), QStringLiteral("DDT")});
    // Clears the "FATTURA" that adding the items selected, so the type starts blank.
    CmbTipoDOC->setCurrentIndex(-1);
    // Lets eventFilter below see when the focus leaves the type.
    CmbTipoDOC->installEventFilter(this);
    TxtNDOC = Controlli::casella(FrameNdoc, QStringLiteral("TxtNDOC"));
    TxtDataDOC = Controlli::casella(FrameNdoc, QStringLiteral("TxtDataDOC"));
    TxtDataDOC->setInputMask(QStringLiteral("99/99/9999"));
    auto *testa = new QFormLayout(FrameNdoc);
    testa->addRow(QStringLiteral("Tipo Documento  :"), CmbTipoDOC);
    testa->addRow(QStringLiteral("N° Documento     :"), TxtNDOC);
    testa->addRow(QStringLiteral("Data Documento :"), TxtDataDOC);

    FrameTabellare = new QGroupBox(this);
    FrameTabellare->setObjectName(QStringLiteral("FrameTabellare"));
    auto *righe = new QWidget;
    auto *griglia = new QGridLayout(righe);
    griglia->addWidget(new QLabel(QStringLiteral("Quantità"), righe), 0, 0);
    griglia->addWidget(new QLabel(QStringLiteral("Descrizione"), righe), 0, 1);
    griglia->addWidget(new QLabel(QStringLiteral("Prezzo Unitario"), righe), 0, 2);
    griglia->addWidget(new QLabel(QStringLiteral("IVA"), righe), 0, 3);
    for (int i = 0; i < Righe; ++i) {
        // The index becomes part of the object name and the grid row is one further down, below
        // the headings: i = 2 gives "TxtQta(2)" in grid row 3.
        const QString n = QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
        TxtQta[i] = Controlli::casella(righe, QStringLiteral("TxtQta") + n);
        TxtDescrizione[i] = Controlli::casella(righe, QStringLiteral("TxtDescrizione") + n);
        TxtDescrizione[i]->setMaxLength(50);
        TxtPrezzoU[i] = Controlli::casella(righe, QStringLiteral("TxtPrezzoU") + n);
        TxtAliquota[i] = Controlli::casella(righe, QStringLiteral("TxtAliquota") + n);
        TxtAliquota[i]->setMaxLength(50);
        griglia->addWidget(TxtQta[i], i + 1, 0);
        griglia->addWidget(TxtDescrizione[i], i + 1, 1);
        griglia->addWidget(TxtPrezzoU[i], i + 1, 2);
        griglia->addWidget(TxtAliquota[i], i + 1, 3);
        // editingFinished fires on Enter or when the focus leaves, not at each keystroke. The
        // description is not wired because it does not call for new totals.
        for (QLineEdit *c : {TxtQta[i], TxtPrezzoU[i], TxtAliquota[i]}) {
            ConvenzioniTastiera::segnaNumerico(c);
            Guardia::collega(c, &QLineEdit::editingFinished, this, [this] { Calcoli(); });
        }
    }
    griglia->setColumnStretch(1, 1);
    auto *scorri = new QScrollArea(FrameTabellare);
    // righe was created without a parent; the scroll area takes ownership here, which also makes
    // the row boxes descendants of FrameTabellare, as setModificabile needs.
    scorri->setWidget(righe);
    scorri->setWidgetResizable(true);
    TxtTotImponibile = Controlli::casella(FrameTabellare, QStringLiteral("TxtTotImponibile"));
    TxtTotIva = Controlli::casella(FrameTabellare, QStringLiteral("TxtTotIva"));
    TxtTotDoc = Controlli::casella(FrameTabellare, QStringLiteral("TxtTotDoc"));
    // Calcoli() writes these boxes, so they refuse typing and are skipped by the keyboard.
    for (QLineEdit *t : {TxtTotImponibile, TxtTotIva, TxtTotDoc}) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        t->setAlignment(Qt::AlignRight);
    }
    TxtAnnotazioni = Controlli::casella(FrameTabellare, QStringLiteral("TxtAnnotazioni"));
    auto *totali = new QHBoxLayout;
    // etichetteArchivio changes the wording of the three total labels and nothing else.
    totali->addWidget(new QLabel(etichetteArchivio ? QStringLiteral("Tot. Imponibile :")
                                                   : QStringLiteral("Tot. Imponibile"),
                                 FrameTabellare));
    totali->addWidget(TxtTotImponibile);
    totali->addWidget(
        new QLabel(etichetteArchivio ? QStringLiteral("Tot. Iva :") : QStringLiteral("Tot. Iva"),
                   FrameTabellare));
    totali->addWidget(TxtTotIva);
    totali->addWidget(new QLabel(etichetteArchivio ? QStringLiteral("Tot. Docum. :")
                                                   : QStringLiteral("Tot. Documento"),
                                 FrameTabellare));
    totali->addWidget(TxtTotDoc);
    auto *corpo = new QVBoxLayout(FrameTabellare);
    corpo->addWidget(scorri, 1);
    corpo->addLayout(totali);
    auto *note = new QHBoxLayout;
    note->addWidget(new QLabel(QStringLiteral("Annotazioni :"), FrameTabellare));
    note->addWidget(TxtAnnotazioni);
    corpo->addLayout(note);

    auto *parti = new QHBoxLayout;
    parti->addWidget(Mittente);
    parti->addWidget(Destinatario);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(parti);
    layout->addWidget(FrameNdoc);
    layout->addWidget(FrameTabellare, 1);

    // Sender name, addressee name, type, number, date, the rows in turn, the note.
    QList<QWidget *> ordine{Mittente->TxtNome, Destinatario->TxtNome, CmbTipoDOC, TxtNDOC,
                            TxtDataDOC};
    for (int i = 0; i < Righe; ++i)
        ordine << TxtQta[i] << TxtDescrizione[i] << TxtPrezzoU[i] << TxtAliquota[i];
    ordine << TxtAnnotazioni;
    // Each call places one widget right after another, so the pairs are linked from front to back
    // to form a single chain.
    for (int i = 1; i < ordine.size(); ++i)
        QWidget::setTabOrder(ordine[i - 1], ordine[i]);

    // After a pick the focus moves on: from the sender to the addressee, from the addressee to
    // the type, whose leaving proposes the number for the pair.
    connect(Mittente, &CasellaParte::sceltaEsplicita, this,
            [this] { Destinatario->TxtNome->setFocus(Qt::TabFocusReason); });
    connect(Destinatario, &CasellaParte::sceltaEsplicita, this,
            [this] { CmbTipoDOC->setFocus(Qt::TabFocusReason); });
    // Signal joined to signal: Esc in either party box leaves the panel as its own esc.
    connect(Mittente, &CasellaParte::esc, this, &PannelloDocVarie::esc);
    connect(Destinatario, &CasellaParte::esc, this, &PannelloDocVarie::esc);
}

// Returns the texts as typed, without checking or converting them. The heading fields are trimmed,
// the rows and the note are not, and blank rows are included at their own index. The parties are
// given by code, not by the name shown.
DocumentiVari::Documento PannelloDocVarie::documento() const
{
    DocumentiVari::Documento d;
    d.tipo = CmbTipoDOC->currentText().trimmed();
    d.numero = TxtNDOC->text().trimmed();
    // An untouched date arrives as "//", because the input mask keeps its separators; trimming
    // does not make it empty.
    d.data = TxtDataDOC->text().trimmed();
    d.mittente = Mittente->codice();
    d.destinatario = Destinatario->codice();
    for (int i = 0; i < DocumentiVari::Righe; ++i) {
        auto &r = d.righe[static_cast<std::size_t>(i)];
        r.quantita = TxtQta[i]->text();
        r.descrizione = TxtDescrizione[i]->text();
        r.prezzoU = TxtPrezzoU[i]->text();
        r.iva = TxtAliquota[i]->text();
    }
    d.note = TxtAnnotazioni->text();
    return d;
}

// Call this after filling the boxes from code: setText() does not emit editingFinished, so the
// totals would otherwise keep their old values.
void PannelloDocVarie::Calcoli()
{
    const auto t = DocumentiVari::totali(documento(), m_arrotondaAliquota);
    const QString maschera = QStringLiteral("###,###,##0.00");
    TxtTotImponibile->setText(Formato::numero(t.imponibile, maschera));
    TxtTotIva->setText(Formato::numero(t.iva, maschera));
    TxtTotDoc->setText(Formato::numero(t.documento, maschera));
}

// The combo is disabled since QComboBox has no read-only state. The line edits become read-only
// instead, so their text can still be selected and copied.
void PannelloDocVarie::setModificabile(bool modificabile)
{
    Mittente->setModificabile(modificabile);
    Destinatario->setModificabile(modificabile);
    CmbTipoDOC->setEnabled(modificabile);
    // findChildren searches at every depth and so also finds the editor inside the combo, which is
    // left out because the combo's own enabling governs it.
    for (QLineEdit *c : FrameNdoc->findChildren<QLineEdit *>())
        if (c != CmbTipoDOC->lineEdit())
            c->setReadOnly(!modificabile);
    // The totals are skipped, or switching the panel to editable would open them to typing.
    for (QLineEdit *c : FrameTabellare->findChildren<QLineEdit *>())
        if (c != TxtTotImponibile && c != TxtTotIva && c != TxtTotDoc)
            c->setReadOnly(!modificabile);
}

// Maps a field name, matched exactly, to the widget that can take the focus; for a party that is
// its name box. An unknown name gives nullptr, so the caller must test the result.
QWidget *PannelloDocVarie::campo(const QString &nome) const
{
    if (nome == QLatin1String("tipo"))
        return CmbTipoDOC;
    if (nome == QLatin1String("numero"))
        return TxtNDOC;
    if (nome == QLatin1String("data"))
        return TxtDataDOC;
    if (nome == QLatin1String("mittente"))
        return Mittente->TxtNome;
    if (nome == QLatin1String("destinatario"))
        return Destinatario->TxtNome;
    return nullptr;
}

bool PannelloDocVarie::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Opening the drop-down list also takes the focus away, with PopupFocusReason. Without this
    // exception tipoLasciato would be emitted while the user is still choosing. The event is then
    // passed on, so the combo handles its focus loss as usual.
    if (oggetto == CmbTipoDOC && evento->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason)
        Q_EMIT tipoLasciato();
    return QWidget::eventFilter(oggetto, evento);
}
