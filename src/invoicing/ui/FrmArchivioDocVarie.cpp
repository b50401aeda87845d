#include "invoicing/ui/FrmArchivioDocVarie.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FrmArchiviRicerca.h"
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

FrmArchivioDocVarie::FrmArchivioDocVarie(QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("DocVarie"), QStringLiteral("rowid")), parent)
{
    using Controlli::pulsante;
    setObjectName(QStringLiteral("FrmArchivioDocVarie"));
    setWindowTitle(QStringLiteral(" Archivio Documenti Varie"));
    Pannello = new PannelloDocVarie(true, this);
    Pannello->setArrotondaAliquota(false);
    Pannello->Mittente->setFocusDopoOpzione(false);
    Pannello->Destinatario->setFocusDopoOpzione(false);
    LblCurrentRecord = new QLabel(this);
    LblCurrentRecord->setObjectName(QStringLiteral("LblCurrentRecord"));

    lega(Pannello->Mittente->TxtCodice, QStringLiteral("CodMittente"));
    lega(Pannello->Destinatario->TxtCodice, QStringLiteral("CodDestinatario"));
    lega(Pannello->CmbTipoDOC, QStringLiteral("TipoDOC"));
    lega(Pannello->TxtNDOC, QStringLiteral("NDOC"));
    legaData(Pannello->TxtDataDOC, QStringLiteral("DataDoc"));
    for (int i = 0; i < DocumentiVari::Righe; ++i) {
        const QString n = QString::number(i);
        lega(Pannello->TxtQta[i], QStringLiteral("QUANTITA") + n);
        lega(Pannello->TxtDescrizione[i], QStringLiteral("DESCRIZIONE") + n);
        lega(Pannello->TxtPrezzoU[i], QStringLiteral("PREZZOU") + n);
        lega(Pannello->TxtAliquota[i], QStringLiteral("IVA") + n);
    }
    lega(Pannello->TxtAnnotazioni, QStringLiteral("Note"));

    CmdIndietro = pulsante(this, "CmdIndietro", QStringLiteral("<"));
    CmdAvanti = pulsante(this, "CmdAvanti", QStringLiteral(">"));
    CmdModifica = pulsante(this, "CmdModifica", QStringLiteral("&Modifica"));
    cmdelimina = pulsante(this, "cmdelimina", QStringLiteral("&Elimina"));
    CmdRicerca = pulsante(this, "CmdRicerca", QStringLiteral("&Ricerca"));
    CmdVisualizza = pulsante(this, "CmdVisualizza", QStringLiteral("Lista"));
    CmdAnteprima = pulsante(this, "CmdAnteprima", QStringLiteral("Anteprima"));
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral("Stampa"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {CmdIndietro, CmdAvanti, CmdModifica, cmdelimina, CmdRicerca,
                           CmdVisualizza, CmdAnteprima, CmdStampa, CmdChiudi})
        pulsanti->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblCurrentRecord);
    layout->addWidget(Pannello, 1);
    layout->addLayout(pulsanti);

    setPoliticaSpostamento(Politica::ControllaEScrivi);
    setPoliticaChiusura(Politica::ControllaEScrivi);
    setPulsanteChiudi(CmdChiudi);
    Guardia::collega(CmdIndietro, &QPushButton::clicked, this,
                     [this] { sposta(OrdineChiavi::Mossa::Precedente); });
    Guardia::collega(CmdAvanti, &QPushButton::clicked, this,
                     [this] { sposta(OrdineChiavi::Mossa::Successivo); });
    Guardia::collega(CmdModifica, &QPushButton::clicked, this, [this] {
        if (!haScheda())
            return;
        modifica(true);
        Pannello->TxtNDOC->setFocus(Qt::OtherFocusReason);
    });
    Guardia::collega(cmdelimina, &QPushButton::clicked, this, [this] { elimina(); });
    Guardia::collega(CmdRicerca, &QPushButton::clicked, this, [this] { CmdRicerca_Click(); });
    Guardia::collega(CmdVisualizza, &QPushButton::clicked, this, [this] { lista(); });
    Guardia::collega(CmdAnteprima, &QPushButton::clicked, this, [this] { StampaDocumento(true); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { StampaDocumento(false); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::close);
    Guardia::collega(Pannello, &PannelloDocVarie::tipoLasciato, this, [this] { proponiNumero(); });
    Guardia::collega(Pannello, &PannelloDocVarie::esc, this, [this] { close(); });
    connect(this, &FinestraScheda::schedaMostrata, this, [this] { riposiziona(); });
    ConvenzioniTastiera::installa(this);
    resize(860, 680);
    rileggi(std::nullopt);
}

QWidget *FrmArchivioDocVarie::Crea(QWidget *principale, const QString &)
{
    return new FrmArchivioDocVarie(principale);
}

void FrmArchivioDocVarie::rileggi(std::optional<qint64> rowid)
{
    std::vector<qint64> ids = DocumentiVari::elenco(ArchivioAperto::corrente().database());
    const bool vuoto = ids.empty();
    // An empty archive leaves only "&Chiudi" with an action.
    for (QPushButton *b : {CmdStampa, CmdAnteprima, CmdModifica, cmdelimina, CmdRicerca,
                           CmdVisualizza, CmdAvanti, CmdIndietro})
        b->setEnabled(!vuoto);
    CmdVisualizza->setEnabled(!vuoto && ElencoDocumenti::disponibile());
    ricaricaOrdine(std::move(ids), rowid);
}

bool FrmArchivioDocVarie::vaiAPosizione(int posizione)
{
    const bool stessa = posizione >= 0 && posizione == this->posizione();
    if (!FinestraScheda::vaiAPosizione(posizione))
        return false;
    if (stessa)
        modifica(false);
    return true;
}

void FrmArchivioDocVarie::vaiARiga(qint64 rowid)
{
    vaiAPosizione(ordine().posizioneDi(rowid));
}

void FrmArchivioDocVarie::modifica(bool attiva)
{
    Pannello->setModificabile(attiva);
}

void FrmArchivioDocVarie::riposiziona()
{
    LblCurrentRecord->setText(contatore(QStringLiteral("Documento ")));
    if (haScheda()) {
        // The party boxes show the stored codes again; nothing stored changes by looking.
        Pannello->Mittente->mostraCodice(Pannello->Mittente->codice());
        Pannello->Destinatario->mostraCodice(Pannello->Destinatario->codice());
    } else {
        Pannello->Mittente->TxtNome->clear();
        Pannello->Destinatario->TxtNome->clear();
    }
    Pannello->Calcoli();
    modifica(false);
}

void FrmArchivioDocVarie::proponiNumero()
{
    if (!haScheda() || Pannello->TxtNDOC->isReadOnly())
        return;
    db::Database &db = ArchivioAperto::corrente().database();
    const auto memorizzato = DocumentiVari::leggi(db, chiaveCorrente().toLongLong());
    const DocumentiVari::Documento ora = Pannello->documento();
    // The stored number stays unless the document moves to another series.
    if (!memorizzato || !DocumentiVari::cambiaSerie(*memorizzato, ora))
        return;
    const auto n = NumerazioneDocVarie::proponi(db, ora.tipo, ora.mittente, ora.destinatario);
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

bool FrmArchivioDocVarie::ControlloScheda(const Scheda &, QString &MsgErr)
{
    QString campo;
    MsgErr = DocumentiVari::controlla(ArchivioAperto::corrente().database(), Pannello->documento(),
                                      &campo);
    if (MsgErr.isEmpty())
        return true;
    if (QWidget *w = Pannello->campo(campo))
        segnalaCampo(w);
    return false;
}

namespace {
DocumentiVari::Documento daScheda(const Scheda &s)
{
    return DocumentiVari::daValori([&](const QString &campo) { return s.valore(campo); });
}
} // namespace

EsitoScheda FrmArchivioDocVarie::scriviScheda(db::Database &db, Scheda &s,
                                              const ArchivioSchede::Opzioni &opzioni)
{
    if (!confermaDataDocumento(s, QStringLiteral("DataDoc")))
        return {};
    return scriviNumerata(db, s, opzioni, QStringLiteral("NDOC"),
                          QStringLiteral("Il documento non è più in archivio."),
                          [&](const Scheda &letta, const auto &scrivi) {
                              return DocumentiVari::registraCorrezione(db, daScheda(letta),
                                                                       daScheda(s), scrivi);
                          });
}

void FrmArchivioDocVarie::elimina()
{
    if (!haScheda())
        return;
    if (!Messaggi::corrente().domanda(QStringLiteral("Eliminare il documento Corrente?"),
                                      QStringLiteral("Eliminazione"), Messaggi::Icona::Esclamazione,
                                      true))
        return;
    scarta();
    DocumentiVari::elimina(ArchivioAperto::corrente().database(), chiaveCorrente().toLongLong());
    rileggi(std::nullopt);
}

void FrmArchivioDocVarie::CmdRicerca_Click()
{
    if (ordine().vuoto() || !assesta())
        return;
    const auto numero = FrmArchiviRicerca::Cerca(
        this, {QStringLiteral("DOCVARIE"), QStringLiteral("NDOC"), QStringLiteral("DataDOC")});
    if (!numero)
        return;
    if (const auto r = DocumentiVari::primoConNumero(ArchivioAperto::corrente().database(),
                                                     numero->toLongLong()))
        vaiARiga(*r);
}

void FrmArchivioDocVarie::lista()
{
    if (ordine().vuoto() || !assesta())
        return;
    ElencoDocumenti::Apertura a;
    a.tipo = 16;
    a.sql = QStringLiteral("SELECT \"NDOC\" AS \"NDoc\", \"DataDoc\", \"TipoDOC\" AS \"TipoDoc\", "
                           "\"CodMittente\", \"CodDestinatario\" FROM \"DocVarie\" "
                           "ORDER BY \"DataDoc\", \"NDOC\"");
    if (haScheda())
        a.chiave = {{QStringLiteral("NDoc"), scheda().valore(QStringLiteral("NDOC"))},
                    {QStringLiteral("DataDoc"), scheda().valore(QStringLiteral("DataDoc"))},
                    {QStringLiteral("TipoDoc"), scheda().valore(QStringLiteral("TipoDOC"))}};
    a.colonne = {{945, {}, {}}, {945, {}, {}}, {3915, {}, {}}};
    a.stampa = false;
    a.vaiA = [this](const QVariantMap &campi) {
        if (const auto r = DocumentiVari::trova(
                ArchivioAperto::corrente().database(), campi.value(QStringLiteral("NDoc")),
                campi.value(QStringLiteral("DataDoc")), campi.value(QStringLiteral("TipoDoc"))))
            vaiARiga(*r);
    };
    ElencoDocumenti::apri(this, a);
}

bool FrmArchivioDocVarie::StampaDocumento(bool anteprima)
{
    // A correction is written first (or refused, and nothing is printed): a number that its
    // series refuses never reaches the paper, and what is printed is what is stored.
    if (!haScheda() || !assesta())
        return false;
    db::Database &db = ArchivioAperto::corrente().database();
    const DocumentiVari::Documento d = Pannello->documento();
    QString motivo = DocumentiVari::controlla(db, d);
    std::optional<DocumentoStampa> documento;
    if (motivo.isEmpty())
        documento = DocumentiVari::compila(db, d, &motivo);
    if (!documento) {
        Messaggi::corrente().informazione(motivo);
        return false;
    }
    return stampa(*documento, d.tipo, anteprima);
}
