/*
 * Joins the FinestraArchivio frame to the PannelloDocVarie form for the records of DocVarie. The
 * description supplies the list, deletion and numbering from DocumentiVari, and the constructor
 * binds the boxes of the panel to their fields before the first load. A document is a Scheda for
 * the frame and a Documento for the rules: daScheda converts the one into the other, while the
 * panel builds a Documento from its boxes. Correction and print both pass through
 * DocumentiVari::controlla.
 */
#include "invoicing/ui/FrmArchivioDocVarie.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/NumerazioneDocVarie.h"
#include "invoicing/ui/CasellaParte.h"
#include "invoicing/ui/PannelloDocVarie.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// daValori asks for the fields by name and the lambda answers from the record, so the list of
// fields stays in DocumentiVari.
DocumentiVari::Documento daScheda(const Scheda &s)
{
    return DocumentiVari::daValori([&](const QString &campo) { return s.valore(campo); });
}

FinestraArchivio::Descrizione descrizioneDocVarie()
{
    auto d = FinestraArchivio::Descrizione::documenti(
        QStringLiteral("Documento "), QStringLiteral("Eliminare il documento Corrente?"));
    d.ricerca = RicercaArchivi::Origine{QStringLiteral("DOCVARIE"), QStringLiteral("NDOC"),
                                        QStringLiteral("DataDOC")};
    d.elenco = DocumentiVari::elenco;
    // A series depends on the type and the two parties as well, so a number alone can match more
    // than one document; this search gives back a single one.
    d.perNumero = [](db::Database &db, const QVariant &numero) {
        return DocumentiVari::primoConNumero(db, numero.toLongLong());
    };
    d.elimina = DocumentiVari::elimina;
    d.lista = [](db::Database &) {
        FinestraArchivio::Descrizione::Lista l;
        ElencoDocumenti::Apertura &a = l.apertura;
        a.tipo = 16;
        // The query yields five columns and a.colonne describes the first three; the two party
        // codes have no entry there. The aliases NDoc and TipoDoc must stay as they are, because
        // the key pairs and the lookup below use these spellings.
        a.sql =
            QStringLiteral("SELECT \"NDOC\" AS \"NDoc\", \"DataDoc\", \"TipoDOC\" AS \"TipoDoc\", "
                           "\"CodMittente\", \"CodDestinatario\" FROM \"DocVarie\" "
                           "ORDER BY \"DataDoc\", \"NDOC\"");
        a.colonne = {{945, {}, {}}, {945, {}, {}}, {3915, {}, {}}};
        a.stampa = false;
        // Each pair holds the name in the query and then the name in the table, as in NDoc and
        // NDOC.
        l.chiave = {{QStringLiteral("NDoc"), QStringLiteral("NDOC")},
                    {QStringLiteral("DataDoc"), QStringLiteral("DataDoc")},
                    {QStringLiteral("TipoDoc"), QStringLiteral("TipoDOC")}};
        // Documents of different types can share number and date, so the chosen row is traced back
        // with all three values.
        l.documento = [](db::Database &db, const QVariantMap &campi) {
            return DocumentiVari::trova(db, campi.value(QStringLiteral("NDoc")),
                                        campi.value(QStringLiteral("DataDoc")),
                                        campi.value(QStringLiteral("TipoDoc")));
        };
        return l;
    };
    d.numerazione = FinestraArchivio::Descrizione::Numerazione{
        .campoNumero = QStringLiteral("NDOC"),
        .campoData = QStringLiteral("DataDoc"),
        .assente = QStringLiteral("Il documento non è più in archivio."),
        .registra = [](db::Database &db, const auto &c, const auto &scrivi) {
            // Passes the document as it was read and as corrected, so that the two can be
            // compared. The write is handed over as scrivi and not done here, which leaves
            // registraCorrezione to decide when it runs.
            return DocumentiVari::registraCorrezione(db, daScheda(c.letta), daScheda(c.corretta),
                                                     scrivi, c.estremi.vuotoAmmesso);
        }};
    return d;
}
} // namespace

FrmArchivioDocVarie::FrmArchivioDocVarie(QWidget *parent)
    : FinestraArchivio(ArchivioSchede(QStringLiteral("DocVarie"), QStringLiteral("rowid")),
                       descrizioneDocVarie(), parent)
{
    setObjectName(QStringLiteral("FrmArchivioDocVarie"));
    setWindowTitle(QStringLiteral(" Archivio Documenti Varie"));
    Pannello = new PannelloDocVarie(true, this);
    Pannello->setArrotondaAliquota(false);
    Pannello->Mittente->setFocusDopoOpzione(false);
    Pannello->Destinatario->setFocusDopoOpzione(false);

    lega(Pannello->Mittente->TxtCodice, QStringLiteral("CodMittente"));
    lega(Pannello->Destinatario->TxtCodice, QStringLiteral("CodDestinatario"));
    lega(Pannello->CmbTipoDOC, QStringLiteral("TipoDOC"));
    lega(Pannello->TxtNDOC, QStringLiteral("NDOC"));
    legaData(Pannello->TxtDataDOC, QStringLiteral("DataDoc"));
    // Line numbers start from 0 in the field names too: the first line is stored in QUANTITA0,
    // DESCRIZIONE0, PREZZOU0 and IVA0.
    for (int i = 0; i < DocumentiVari::Righe; ++i) {
        const QString n = QString::number(i);
        lega(Pannello->TxtQta[i], QStringLiteral("QUANTITA") + n);
        lega(Pannello->TxtDescrizione[i], QStringLiteral("DESCRIZIONE") + n);
        lega(Pannello->TxtPrezzoU[i], QStringLiteral("PREZZOU") + n);
        lega(Pannello->TxtAliquota[i], QStringLiteral("IVA") + n);
    }
    lega(Pannello->TxtAnnotazioni, QStringLiteral("Note"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblCurrentRecord);
    layout->addWidget(Pannello, 1);
    layout->addLayout(rigaPulsanti());

    // The signal is connected for the whole life of the window; proponiNumero itself returns at
    // once while the number box is read-only.
    Guardia::collega(Pannello, &PannelloDocVarie::tipoLasciato, this, [this] { proponiNumero(); });
    Guardia::collega(Pannello, &PannelloDocVarie::esc, this, [this] { close(); });
    ConvenzioniTastiera::installa(this);
    resize(860, 680);
    // Has to come last: showing a record goes through mostraDocumento, which uses the panel
    // created and bound above.
    rileggi();
}

QWidget *FrmArchivioDocVarie::Crea(QWidget *principale, const QString &)
{
    return new FrmArchivioDocVarie(principale);
}

void FrmArchivioDocVarie::abilitaModifica(bool attiva)
{
    Pannello->setModificabile(attiva);
}

QWidget *FrmArchivioDocVarie::primoCampoModifica() const
{
    return Pannello->TxtNDOC;
}

void FrmArchivioDocVarie::mostraDocumento()
{
    if (haScheda()) {
        // The party boxes show the stored codes again; nothing stored changes by looking.
        Pannello->Mittente->mostraCodice(Pannello->Mittente->codice());
        Pannello->Destinatario->mostraCodice(Pannello->Destinatario->codice());
    } else {
        Pannello->Mittente->TxtNome->clear();
        Pannello->Destinatario->TxtNome->clear();
    }
    // Runs with or without a record, so the computed figures always match what the boxes now hold.
    Pannello->Calcoli();
}

void FrmArchivioDocVarie::proponiNumero()
{
    if (!haScheda() || Pannello->TxtNDOC->isReadOnly())
        return;
    db::Database &db = database();
    // Read again from the database, because the boxes already hold the changed type or party and
    // can no longer tell which series the document came from.
    const auto memorizzato = DocumentiVari::leggi(db, chiaveCorrente().toLongLong());
    const DocumentiVari::Documento ora = Pannello->documento();
    // The stored number stays unless the document moves to another series.
    if (!memorizzato || !DocumentiVari::cambiaSerie(*memorizzato, ora))
        return;
    const auto n = NumerazioneDocVarie::proponi(db, ora.tipo, ora.mittente, ora.destinatario);
    // Asks nothing when there is no proposal or when the box already holds it: with 15 typed and
    // 15 proposed there is nothing to replace. After a yes only the box changes; the record is
    // written later with the rest of the correction.
    if (!n || QString::number(*n) == ora.numero)
        return;
    if (Messaggi::corrente().domanda(
            QStringLiteral("Il tipo o le parti del documento sono cambiati. Sostituire il numero "
                           "%1 con il numero %2 proposto?")
                .arg(ora.numero)
                .arg(*n),
            QStringLiteral("Torchivar"), Messaggi::Icona::Domanda, true))
        Pannello->TxtNDOC->setText(QString::number(*n));
}

// controlla reports the field at fault by name and the panel turns that name into a widget. The
// result can be null, and then the message alone tells what is wrong.
bool FrmArchivioDocVarie::ControlloScheda(const Scheda &, QString &MsgErr)
{
    QString campo;
    MsgErr = DocumentiVari::controlla(database(), Pannello->documento(), &campo);
    if (MsgErr.isEmpty())
        return true;
    if (QWidget *w = Pannello->campo(campo))
        segnalaCampo(w);
    return false;
}

bool FrmArchivioDocVarie::stampaDocumento(bool anteprima)
{
    // A correction was written first (or refused, and nothing is printed): a number that its
    // series refuses never reaches the paper, and what is printed is what is stored.
    db::Database &db = database();
    const DocumentiVari::Documento d = Pannello->documento();
    // Both controlla and compila leave their reason in motivo, and a refusal by either leaves
    // documento empty, so one test and one message serve for both.
    QString motivo = DocumentiVari::controlla(db, d);
    std::optional<DocumentoStampa> documento;
    if (motivo.isEmpty())
        documento = DocumentiVari::compila(db, d, &motivo);
    if (!documento) {
        Messaggi::corrente().informazione(motivo);
        return false;
    }
    // stampa is the function object held by the window, so a replacement put there takes effect
    // for previews and prints alike.
    return stampa(*documento, d.tipo, anteprima);
}
