/*
 * Gathers a document date, a milling period and two choices into one
 * AnnullaFatturazione::Richiesta and has it carried out. The constructor builds the dialog with
 * the three dates set to the working date and both boxes ticked. CmdConferma_Click then validates,
 * counts, asks and executes in that order; a failed check or a refused question ends it before
 * esegui is called. The dialog is accepted only after esegui has returned without a DbError.
 */
#include "invoicing/ui/FrmAnnullaFatturazione.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/AnnullaFatturazione.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmAnnullaFatturazione::FrmAnnullaFatturazione(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAnnullaFatturazione"));
    setWindowTitle(QStringLiteral("Cancella Documenti"));
    auto casellaData = [this](const char *nome) {
        auto *c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nome));
        // The mask only shapes the typing into two, two and four digits with fixed slashes;
        // 31/02/2024 fits it as well, so the confirm handler still has to check the date.
        c->setInputMask(QStringLiteral("99/99/9999;_"));
        c->setText(Formato::data(GLOBALI::stato().DataLavoro));
        return c;
    };
    TxtData = casellaData("TxtData");
    TxtDataFrom = casellaData("TxtDataFrom");
    TxtDataTo = casellaData("TxtDataTo");
    ChkFattureMolitura = new QCheckBox(QStringLiteral("Fatture di Molitura"), this);
    ChkFattureMolitura->setObjectName(QStringLiteral("ChkFattureMolitura"));
    ChkFattureMolitura->setChecked(true);
    ChkAutofattureSansa = new QCheckBox(QStringLiteral("Autofatture Cessione Sansa"), this);
    ChkAutofattureSansa->setObjectName(QStringLiteral("ChkAutofattureSansa"));
    ChkAutofattureSansa->setChecked(true);
    CmdConferma = Controlli::pulsante(this, "CmdConferma", QStringLiteral("Conferma"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Data Fatture/Autofatture"), TxtData);
    campi->addRow(QStringLiteral("Movimenti di molitura dalla data "), TxtDataFrom);
    campi->addRow(QStringLiteral("alla data"), TxtDataTo);
    campi->addRow(ChkFattureMolitura);
    campi->addRow(ChkAutofattureSansa);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmdConferma);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addLayout(pulsanti);
    Guardia::collega(CmdConferma, &QPushButton::clicked, this,
                     &FrmAnnullaFatturazione::CmdConferma_Click);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *FrmAnnullaFatturazione::Crea(QWidget *principale, const QString &)
{
    return new FrmAnnullaFatturazione(principale);
}

void FrmAnnullaFatturazione::CmdConferma_Click()
{
    Messaggi &m = Messaggi::corrente();
    AnnullaFatturazione::Richiesta r;
    // The two arrays run in parallel: caselle[i] fills *date[i]. Another date needs an entry at
    // the same index in both and a larger loop bound.
    QDate *date[] = {&r.dataDocumenti, &r.dal, &r.al};
    QLineEdit *caselle[] = {TxtData, TxtDataFrom, TxtDataTo};
    for (int i = 0; i < 3; ++i) {
        *date[i] = Formato::leggiData(caselle[i]->text());
        if (!date[i]->isValid()) {
            m.mostra({QStringLiteral("Data non valida"), QStringLiteral("Torchivar")});
            caselle[i]->setFocus();
            // Leaves the dialog open with the focus on the first wrong box, in the order document
            // date, period start, period end.
            return;
        }
    }
    r.fattureMolitura = ChkFattureMolitura->isChecked();
    r.autofattureSansa = ChkAutofattureSansa->isChecked();
    if (!r.fattureMolitura && !r.autofattureSansa) {
        m.mostra({QStringLiteral("Scegli cosa annullare"), QStringLiteral("Torchivar")});
        return;
    }
    db::Database &db = ArchivioAperto::corrente().database();
    // Counted from the same request that esegui receives, so the question speaks of the dates and
    // choices that will be used.
    const auto conteggio = AnnullaFatturazione::conta(db, r);
    if (!m.domanda(AnnullaFatturazione::domanda(r, conteggio), QStringLiteral("Torchivar"),
                   Messaggi::Icona::Domanda, true))
        return;
    try {
        // A DbError is told to the user and leaves the dialog open for another try; any other
        // exception passes out of this method.
        AnnullaFatturazione::esegui(db, r);
    } catch (const db::DbError &e) {
        m.errore(
            QStringLiteral("Annullamento non eseguito, nessun documento è stato modificato.\n") +
            ErroriDatabase::Testo(e));
        return;
    }
    m.informazione(QStringLiteral("Operazione completata"));
    accept();
}
