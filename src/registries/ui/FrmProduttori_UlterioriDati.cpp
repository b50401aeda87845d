/*
 * Edits a working copy of a producer's further data and works out his milling balance from the
 * open archive. Apri builds the dialog, whose constructor fills the fields and ends with
 * Attivazione for the amounts; from then on each change of the paid total recomputes what is left
 * to pay. Confirming checks the input, builds the result in m_risultato and closes, and Apri
 * returns that result once exec ends. Every other way out leaves m_risultato empty, which is how
 * the caller recognises a cancel.
 */
#include "registries/ui/FrmProduttori_UlterioriDati.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Puts the label in column c and its field in column c + 1, so one pair takes two columns: the
// amounts box uses c = 0 and c = 2 to set two pairs side by side. The grid must already belong to
// a widget, since the label takes its parent from it.
void aggiungi(QGridLayout *g, int r, int c, const QString &etichetta, QWidget *w)
{
    auto *l = new QLabel(etichetta, g->parentWidget());
    l->setBuddy(w);
    g->addWidget(l, r, c);
    g->addWidget(w, r, c + 1);
}

} // namespace

// The opening values are kept in m_dati, because Attivazione fills some of the fields from them
// and CmdSalva_Click starts its result from them, including the old crop code.
FrmProduttori_UlterioriDati::FrmProduttori_UlterioriDati(qint64 codProduttore,
                                                         const UlterioriDati::Dati &dati,
                                                         QWidget *parent)
    : QDialog(parent)
    , m_codice(codProduttore)
    , m_dati(dati)
{
    setObjectName(QStringLiteral("FrmProduttori_UlterioriDati"));
    setWindowTitle(QStringLiteral(" Ulteriori Dati Produttore"));

    auto *certificazione = new QGroupBox(this);
    auto *gc = new QGridLayout(certificazione);
    TxtEnteCertBio = Controlli::casella(certificazione, "TxtEnteCertBio");
    // The limit holds for loaded text as well as typed text: setText cuts anything beyond 255
    // characters.
    TxtEnteCertBio->setMaxLength(255);
    TxtCertBio = new QPlainTextEdit(certificazione);
    TxtCertBio->setObjectName(QStringLiteral("TxtCertBio"));
    TxtCertBio->setFixedHeight(48);
    ChkPSF = new QCheckBox(QStringLiteral("Prima Spremitura a Freddo"), certificazione);
    ChkPSF->setObjectName(QStringLiteral("ChkPSF"));
    ChkMF = new QCheckBox(QStringLiteral("Molitura a Freddo"), certificazione);
    ChkMF->setObjectName(QStringLiteral("ChkMF"));
    aggiungi(gc, 0, 0, QStringLiteral("Ente che certifica"), TxtEnteCertBio);
    aggiungi(gc, 1, 0, QStringLiteral("Certificato di conformità olive biologiche"), TxtCertBio);
    gc->addWidget(ChkPSF, 2, 0);
    gc->addWidget(ChkMF, 2, 1);

    auto *anagrafica = new QGroupBox(this);
    auto *ga = new QGridLayout(anagrafica);
    CmbColtura = new QComboBox(anagrafica);
    CmbColtura->setObjectName(QStringLiteral("CmbColtura"));
    CmbColtura->setEditable(true);
    // The user may type a crop that is not in the list. NoInsert keeps Enter from adding it to the
    // list; the typed text is read on confirmation all the same.
    CmbColtura->setInsertPolicy(QComboBox::NoInsert);
    TxtSupeficie = Controlli::casella(anagrafica, "TxtSupeficie");
    TxtSconto = Controlli::casella(anagrafica, "TxtSconto");
    TxtAssociazione = Controlli::casella(anagrafica, "TxtAssociazione");
    TxtAssociazione->setMaxLength(50);
    TxtAnnotazioni = new QPlainTextEdit(anagrafica);
    TxtAnnotazioni->setObjectName(QStringLiteral("TxtAnnotazioni"));
    TxtAnnotazioni->setFixedHeight(60);
    aggiungi(ga, 0, 0, QStringLiteral("Coltura Prevalente :"), CmbColtura);
    aggiungi(ga, 1, 0, QStringLiteral("Superficie Ha :"), TxtSupeficie);
    aggiungi(ga, 2, 0, QStringLiteral("Sconto :"), TxtSconto);
    aggiungi(ga, 3, 0, QStringLiteral("Associazione  :"), TxtAssociazione);
    aggiungi(ga, 4, 0, QStringLiteral("Annotazioni :"), TxtAnnotazioni);

    auto *importi = new QGroupBox(this);
    auto *gi = new QGridLayout(importi);
    TxtImportoMolitura = Controlli::casellaNumero(importi, "TxtImportoMolitura", true);
    TxtTotPagato = Controlli::casella(importi, "TxtTotPagato");
    TxtTotPagato->setAlignment(Qt::AlignRight);
    TxtTotDaPagare = Controlli::casellaNumero(importi, "TxtTotDaPagare", true);
    TxtImportoMolitura2 = Controlli::casellaNumero(importi, "TxtImportoMolitura2", true);
    TxtCorrIncassato = Controlli::casellaNumero(importi, "TxtCorrIncassato", true);
    TxtDifferenza = Controlli::casellaNumero(importi, "TxtDifferenza", true);
    aggiungi(gi, 0, 0, QStringLiteral("Importo molitura : "), TxtImportoMolitura);
    aggiungi(gi, 1, 0, QStringLiteral("Tot. pagato :"), TxtTotPagato);
    aggiungi(gi, 2, 0, QStringLiteral("Tot. da pagare :"), TxtTotDaPagare);
    aggiungi(gi, 0, 2, QStringLiteral("Importo molitura : "), TxtImportoMolitura2);
    aggiungi(gi, 1, 2, QStringLiteral("Corr.Incassato:"), TxtCorrIncassato);
    aggiungi(gi, 2, 2, QStringLiteral("Differenza:"), TxtDifferenza);

    CmdSalva = Controlli::pulsante(this, "CmdSalva", QStringLiteral("&OK"));
    CmdAnnulla = Controlli::pulsante(this, "CmdAnnulla", QStringLiteral("&Annulla"));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdSalva);
    pulsanti->addWidget(CmdAnnulla);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(certificazione);
    layout->addWidget(anagrafica);
    layout->addWidget(importi);
    layout->addLayout(pulsanti);

    Guardia::collega(CmdSalva, &QPushButton::clicked, this,
                     &FrmProduttori_UlterioriDati::CmdSalva_Click);
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this,
                     &FrmProduttori_UlterioriDati::CmdAnnulla_Click);
    // textChanged, unlike textEdited, also fires when the code sets the text, so the balance
    // follows both typing and loading.
    Guardia::collega(TxtTotPagato, &QLineEdit::textChanged, this,
                     &FrmProduttori_UlterioriDati::TxtTotPagato_Change);
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    Guardia::collega(f10, &QShortcut::activated, this, &FrmProduttori_UlterioriDati::CmdSalva_Click,
                     QStringLiteral("CmdSalva"));
    ConvenzioniTastiera::segnaNumerico(TxtTotPagato);
    ConvenzioniTastiera::installa(this);
    // When the archive is closing the dialog must not outlive it. reject ends exec with
    // m_risultato still empty, so the caller gets nothing back.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, &QDialog::reject);

    // The opener's steps: the fields from the producer's.
    db::Database &db = ArchivioAperto::corrente().database();
    {
        // Crops appear in rowid order, not alphabetically. The enclosing block destroys the
        // statement before the database is used again below.
        db::Statement s =
            db.query(QStringLiteral("SELECT Descrizione FROM Colture ORDER BY rowid"));
        while (s.next())
            CmbColtura->addItem(s.value(0).toString());
    }
    TxtSconto->setText(UlterioriDati::ScontoIniziale(dati.sconto));
    TxtAssociazione->setText(dati.associazione);
    TxtAnnotazioni->setPlainText(dati.annotazioni);
    TxtSupeficie->setText(dati.superficie);
    // The data holds a crop code but the box shows its description. As the box is editable, a
    // description missing from the list is still displayed.
    CmbColtura->setCurrentText(UlterioriDati::DescrizioneColtura(db, dati.codColtura));
    // If this changes the text, TxtTotPagato_Change runs at once, while the milling amount is
    // still blank. The balance it writes is provisional and is replaced at the end of Attivazione.
    TxtTotPagato->setText(UlterioriDati::TotPagatoIniziale(dati.totPagato));
    Attivazione();
}

// The value returned by exec is ignored, as the optional already tells confirm from cancel. The
// result is copied out before the local dialog is destroyed.
std::optional<UlterioriDati::Dati>
FrmProduttori_UlterioriDati::Apri(QWidget *parent, qint64 codProduttore,
                                  const UlterioriDati::Dati &dati)
{
    FrmProduttori_UlterioriDati f(codProduttore, dati, parent);
    FUNZIONI::CentraForm(&f, parent);
    f.exec();
    return f.risultato();
}

// Reads the two amounts for m_codice once, when the dialog is built; they are not refreshed while
// it stays open.
void FrmProduttori_UlterioriDati::Attivazione()
{
    db::Database &db = ArchivioAperto::corrente().database();
    const double importo = UlterioriDati::ImportoMolitura(db, m_codice);
    const double incassato = UlterioriDati::CorrispettivoIncassato(db, m_codice);
    TxtImportoMolitura->setText(UlterioriDati::Importo(importo));
    TxtImportoMolitura2->setText(TxtImportoMolitura->text());
    TxtCorrIncassato->setText(UlterioriDati::Importo(incassato));
    // Each amount is rounded to two decimals before the subtraction, so the difference agrees with
    // the rounded figures. With 100.006 and 40.004 it is 100.01 - 40.00 = 60.01, whereas rounding
    // the raw difference of 60.002 would give 60.00.
    TxtDifferenza->setText(
        UlterioriDati::Importo(Formato::arrotonda(importo, 2) - Formato::arrotonda(incassato, 2)));
    TxtEnteCertBio->setText(m_dati.enteCertBio);
    TxtCertBio->setPlainText(m_dati.certBio);
    ChkPSF->setChecked(m_dati.psf);
    ChkMF->setChecked(m_dati.mf);
    // Called directly because textChanged does not fire when the paid total is unchanged, and the
    // balance needs the milling amount just set.
    TxtTotPagato_Change();
}

void FrmProduttori_UlterioriDati::TxtTotPagato_Change()
{
    const double importo = Formato::leggiNumero(TxtImportoMolitura->text()).value_or(0);
    const double pagato =
        Formato::arrotonda(Formato::leggiNumero(TxtTotPagato->text()).value_or(0), 2);
    TxtTotDaPagare->setText(UlterioriDati::Importo(Formato::arrotonda(importo, 2) - pagato));
}

// The area goes through a local variable that Controllo may change, and is put back in its field
// even when the check fails. On failure the message is shown and the dialog stays open with no
// result set.
void FrmProduttori_UlterioriDati::CmdSalva_Click()
{
    QString superficie = TxtSupeficie->text();
    QString msg;
    const bool ok =
        UlterioriDati::Controllo(superficie, TxtSconto->text(), TxtTotPagato->text(), msg);
    TxtSupeficie->setText(superficie);
    if (!ok) {
        Messaggi::corrente().informazione(msg);
        return;
    }
    // Starting from the opening data keeps whatever is not overwritten below. The crop code is one
    // such value: Conferma receives it together with the text now in the box.
    UlterioriDati::Dati d = m_dati;
    d.sconto = TxtSconto->text();
    d.associazione = TxtAssociazione->text();
    d.annotazioni = TxtAnnotazioni->toPlainText();
    d.superficie = superficie;
    d.totPagato = TxtTotPagato->text();
    d.enteCertBio = TxtEnteCertBio->text();
    d.certBio = TxtCertBio->toPlainText();
    d.psf = ChkPSF->isChecked();
    d.mf = ChkMF->isChecked();
    // Must be set before accept, since Apri reads it as soon as exec returns.
    m_risultato = UlterioriDati::Conferma(ArchivioAperto::corrente().database(), d,
                                          CmbColtura->currentText(), m_dati.codColtura);
    accept();
}

// Escape calls reject without passing here; it has the same outcome, because m_risultato is filled
// only just before the dialog is accepted.
void FrmProduttori_UlterioriDati::CmdAnnulla_Click()
{
    m_risultato.reset();
    reject();
}
