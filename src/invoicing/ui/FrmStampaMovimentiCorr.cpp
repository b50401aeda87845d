/*
 * Asks for a period and an optional producer, then sends the matching fee listing to the printer
 * or to a preview. Both commands check the dates first and then share InviaTabulato, which takes
 * query, title and layout from ElencoCorrispettivi and hands them to Tabulato. The producers are
 * read once, in the constructor, so the archive must be open before the window is created. A
 * successful print closes the window, while a preview leaves it open for another choice.
 */
#include "invoicing/ui/FrmStampaMovimentiCorr.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/ElencoCorrispettivi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmStampaMovimentiCorr::FrmStampaMovimentiCorr(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStampaMovimentiCorr"));
    setWindowTitle(QStringLiteral(" Stampa Corrispettivi"));
    CmbProduttore = new QComboBox(this);
    CmbProduttore->setObjectName(QStringLiteral("CmbProduttore"));
    // Editable so that the name can be blanked again, which means all producers; the price is that
    // the text may match no item, a case InviaTabulato handles.
    CmbProduttore->setEditable(true);
    TxtDataFrom = new QLineEdit(this);
    TxtDataFrom->setObjectName(QStringLiteral("TxtDataFrom"));
    TxtDataTo = new QLineEdit(this);
    TxtDataTo->setObjectName(QStringLiteral("TxtDataTo"));
    for (QLineEdit *c : {TxtDataFrom, TxtDataTo}) {
        c->setInputMask(QStringLiteral("99/99/9999;_"));
        c->setText(Formato::data(GLOBALI::stato().DataLavoro));
    }
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa "));
    CmdAnteprima = Controlli::pulsante(this, "CmdAnteprima", QStringLiteral(" Anteprima"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Produttore"), CmbProduttore);
    campi->addRow(QStringLiteral("Dalla Data"), TxtDataFrom);
    campi->addRow(QStringLiteral("Alla Data"), TxtDataTo);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdAnteprima);
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addLayout(pulsanti);

    db::Database &db = ArchivioAperto::corrente().database();
    // In SQL, joining NULL to a text gives NULL, so without COALESCE a producer lacking one of the
    // two names would have no text at all.
    db::Statement st = db.query(QStringLiteral(
        "SELECT \"Codice\", COALESCE(\"Cognome\", '') || ' ' || COALESCE(\"Nome\", '') FROM "
        "\"Produttori\" ORDER BY \"Cognome\", \"Nome\""));
    while (st.next())
        CmbProduttore->addItem(st.value(1).toString(), st.value(0).toLongLong());
    // Adding items to an empty combo selects the first one; without this reset the listing would
    // start limited to that producer.
    CmbProduttore->setCurrentIndex(-1);

    Guardia::collega(CmdStampa, &QPushButton::clicked, this,
                     &FrmStampaMovimentiCorr::CmdStampa_Click);
    Guardia::collega(CmdAnteprima, &QPushButton::clicked, this,
                     &FrmStampaMovimentiCorr::CmdAnteprima_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *FrmStampaMovimentiCorr::Crea(QWidget *principale, const QString &)
{
    return new FrmStampaMovimentiCorr(principale);
}

// Must pass before InviaTabulato, which parses the two dates without testing the result. An empty
// string from the check means no error.
bool FrmStampaMovimentiCorr::controllo()
{
    const QString errore = ElencoCorrispettivi::controllo(TxtDataFrom->text(), TxtDataTo->text(),
                                                          ContestoParametri::corrente());
    if (errore.isEmpty())
        return true;
    Messaggi::corrente().informazione(errore);
    return false;
}

bool FrmStampaMovimentiCorr::InviaTabulato(bool anteprima)
{
    LayoutTabulato l = ElencoCorrispettivi::layout();
    // Left without a value, it asks for all producers. A blank box gives no value, a listed name
    // with code 12 gives 12, and a name not in the list gives -1, so that a mistyped name does not
    // widen the listing to everyone.
    std::optional<qint64> produttore;
    if (!CmbProduttore->currentText().trimmed().isEmpty()) {
        // Looked up by text, since typing in the box need not change the current index.
        const int i = CmbProduttore->findText(CmbProduttore->currentText());
        produttore = i >= 0 ? CmbProduttore->itemData(i).toLongLong() : -1;
    }
    const auto q = ElencoCorrispettivi::interrogazione(
        ArchivioAperto::corrente().database(), Formato::leggiData(TxtDataFrom->text()),
        Formato::leggiData(TxtDataTo->text()), produttore);
    // The query text and its parameters come from the same result and must stay together.
    return Tabulato::CreaTabulato(
        {}, q.sql, l, ElencoCorrispettivi::titolo(TxtDataFrom->text(), TxtDataTo->text()), true, 0,
        true, true, true, ElencoCorrispettivi::impostazioni(anteprima), q.parametri);
}

void FrmStampaMovimentiCorr::CmdStampa_Click()
{
    if (!controllo())
        return;
    // On failure the window stays open with its choices intact, ready for another try.
    if (InviaTabulato(false)) {
        Messaggi::corrente().informazione(
            QStringLiteral("Stampa movimenti effettuata correttamente"));
        accept();
    }
}

void FrmStampaMovimentiCorr::CmdAnteprima_Click()
{
    if (!controllo())
        return;
    InviaTabulato(true);
}

void FrmStampaMovimentiCorr::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F12 || e->key() == Qt::Key_F11) {
        const bool stampa = e->key() == Qt::Key_F12;
        // The button clicks go through Guardia::collega; a key press does not, so the same
        // handlers are wrapped here by hand.
        Guardia::esegui(objectName(), QStringLiteral("Form_KeyDown"),
                        [this, stampa] { stampa ? CmdStampa_Click() : CmdAnteprima_Click(); });
        return;
    }
    // Enter works like Tab between the fields. Passed on to QDialog, it would press the default
    // button instead.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
