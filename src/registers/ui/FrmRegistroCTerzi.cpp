/*
 * Prints or previews the third-party processing register of one date and, after a real print,
 * offers to store what was printed. The constructor proposes a starting number read from the
 * archive; esegui checks the fields, sends the report and, only for a print that went out with
 * rows, goes on to the obstacle check, the question and the storing. The rows stored are the ones
 * the sending step returned, so they match the paper.
 */
#include "registers/ui/FrmRegistroCTerzi.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "registers/RegistroCTerzi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

FrmRegistroCTerzi::FrmRegistroCTerzi(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmRegistroCTerzi"),
                     QStringLiteral(" Stampa Registro Lavorazione"), parent)
{
    impostaPulsanti(QStringLiteral(" Stampa "), QStringLiteral(" Anteprima "));
    impostaGuida(QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!"));
    // The proposal: the working date and the archive's next number.
    m_data = aggiungiData(QStringLiteral("TxtData"), QStringLiteral("Registro C/terzi alla data :"),
                          true, Fuoco::Seleziona);
    m_prog = new QLineEdit(this);
    m_estesa = new QCheckBox(QStringLiteral("Stampa Estesa"), this);
    m_escludi = new QCheckBox(QStringLiteral("Escludi Movimenti Frantoio"), this);
    m_salto = new QComboBox(this);
    m_olio = new QComboBox(this);
    m_prog->setObjectName(QStringLiteral("TxtProg"));
    m_estesa->setObjectName(QStringLiteral("ChkStampaEstesa"));
    m_escludi->setObjectName(QStringLiteral("ChkEscludiFrantoio"));
    m_salto->setObjectName(QStringLiteral("CmbSaltoPagina"));
    m_olio->setObjectName(QStringLiteral("CmbStampaOlioRitirato"));
    // SI is added first and so is the initial choice in both lists. esegui compares the text with
    // SI, and anything else counts as no.
    for (QComboBox *c : {m_salto, m_olio})
        c->addItems({QStringLiteral("SI"), QStringLiteral("NO")});
    campi()->addRow(QStringLiteral("Progressivo :"), m_prog);
    campi()->addRow(QString(), m_estesa);
    campi()->addRow(QString(), m_escludi);
    campi()->addRow(QStringLiteral("Salto pagina :"), m_salto);
    campi()->addRow(QStringLiteral("Stampa Olio Ritirato :"), m_olio);

    Guardia::esegui(objectName(), QStringLiteral("Proposta"), [this] {
        m_prog->setText(
            QString::number(RegistroCTerzi::proponi(ArchivioAperto::corrente().database())));
    });
}

// Shows the refusal itself, so esegui only has to stop on false. The number is passed as trimmed
// text, before it is converted.
bool FrmRegistroCTerzi::controllo()
{
    const QString errore = RegistroCTerzi::controllo(m_prog->text().trimmed(), m_data->text(),
                                                     ContestoParametri::corrente());
    if (!errore.isEmpty())
        Messaggi::corrente().informazione(errore);
    return errore.isEmpty();
}

bool FrmRegistroCTerzi::esegui(bool anteprima)
{
    if (!controllo())
        return false;
    db::Database &db = ArchivioAperto::corrente().database();
    // The values are positional and must follow the field order of Scelte: four of them are
    // booleans, so a swap would still compile. toLongLong gives 0 for text that is not a number,
    // which is why the conversion comes after controllo has seen the text.
    RegistroCTerzi::Scelte s{m_data->text(),
                             m_prog->text().trimmed().toLongLong(),
                             m_estesa->isChecked(),
                             m_escludi->isChecked(),
                             m_salto->currentText() == QLatin1String("SI"),
                             m_olio->currentText() == QLatin1String("SI")};
    const RegistroCTerzi::Invio invio =
        RegistroCTerzi::InviaReport(db, s, RegistroCTerzi::impostazioni(anteprima));
    // A preview neither asks nor stores.
    if (anteprima || !invio.inviato || invio.righe.empty())
        return invio.inviato;
    const QDate giorno = Formato::leggiData(m_data->text());
    // The report is already out from here on, so each later exit returns true even when nothing
    // gets stored.
    const QString ostacolo = RegistroCTerzi::ostacolo(db, giorno);
    if (!ostacolo.isEmpty()) {
        Messaggi::corrente().avviso(ostacolo);
        return true;
    }
    if (!Messaggi::corrente().domanda(QStringLiteral("Stampa Definitiva?"),
                                      QStringLiteral("Torchivar"), Messaggi::Icona::Informazione,
                                      true))
        return true;
    const RegistroCTerzi::Memorizzazione m = RegistroCTerzi::memorizza(db, giorno, invio.righe);
    if (!m.memorizzata) {
        Messaggi::corrente().avviso(m.messaggio);
        return true;
    }
    // Reached only after a successful store; an obstacle, a refusal or a failure leaves the number
    // just used in the field.
    m_prog->setText(QString::number(m.prossimo));
    return true;
}
