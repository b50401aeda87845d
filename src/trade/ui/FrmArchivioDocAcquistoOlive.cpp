#include "trade/ui/FrmArchivioDocAcquistoOlive.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FrmArchiviRicerca.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"
#include "trade/AcquistoOliveArchivi.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString MascheraTotali = QStringLiteral("###,###,##0.00");
const QString Campi[4] = {QStringLiteral("DESCRIZIONE"), QStringLiteral("QUANTITA"),
                          QStringLiteral("PREZZOU"), QStringLiteral("IVA")};

QString campoRiga(int campo, int riga)
{
    return riga == 0 ? Campi[campo] : Campi[campo] + QString::number(riga + 1);
}

QLineEdit *casellaDoc(QWidget *padre, const QString &nome)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nome);
    return c;
}

// The document as its row reads now, for the totals.
AcquistoOlive::Documento documentoDi(const Scheda &s)
{
    AcquistoOlive::Documento d;
    for (int r = 0; r < 3; ++r) {
        d.righe[r].quantita = s.valore(campoRiga(1, r));
        d.righe[r].prezzo = s.valore(campoRiga(2, r));
        d.righe[r].iva = FUNZIONI::TestoNonNullo(s.valore(campoRiga(3, r)));
    }
    return d;
}

} // namespace

FrmArchivioDocAcquistoOlive::FrmArchivioDocAcquistoOlive(const QString &tipo, QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("DocAcquistoOlive"), QStringLiteral("rowid")),
                     parent)
    , m_tipo(tipo)
{
    using Controlli::pulsante;
    const bool af = autofatture();
    setObjectName(af ? QStringLiteral("FrmArchivioAutofattureAcquistoOlive")
                     : QStringLiteral("FrmArchivioFattureAcquistoOlive"));
    setWindowTitle(af ? QStringLiteral(" Archivio Autofatture Acquisto Olive")
                      : QStringLiteral(" Archivio Fatture Acquisto Olive"));
    TxtNDoc = casellaDoc(this, QStringLiteral("TxtNDoc"));
    TxtData = casellaDoc(this, QStringLiteral("TxtData"));
    txtcodice = casellaDoc(this, QStringLiteral("txtcodice"));
    LblCurrentRecord = new QLabel(this);
    LblCurrentRecord->setObjectName(QStringLiteral("LblCurrentRecord"));
    LblFornitore = new QLabel(this);
    LblFornitore->setObjectName(QStringLiteral("LblFornitore"));
    lega(TxtNDoc, QStringLiteral("NDoc"));
    legaData(TxtData, QStringLiteral("DATADOC"));
    lega(txtcodice, QStringLiteral("IDPRODUTTORE"));
    auto *righe = new QGridLayout;
    const QString titoli[4] = {QStringLiteral("Descrizione"), QStringLiteral("Quantità (Kg)"),
                               QStringLiteral("Prezzo Unitario"), QStringLiteral("IVA")};
    for (int c = 0; c < 4; ++c)
        righe->addWidget(new QLabel(titoli[c], this), 0, c);
    for (int r = 0; r < 3; ++r) {
        const QString n = QString::number(r + 1);
        TxtTipoOlio[r] = casellaDoc(this, QStringLiteral("TxtTipoOlio") + n);
        TxtQta[r] = casellaDoc(this, QStringLiteral("TxtQta") + n);
        TxtPrezzoU[r] = casellaDoc(this, QStringLiteral("TxtPrezzoU") + n);
        TxtAliquota[r] = casellaDoc(this, QStringLiteral("TxtAliquota") + n);
        QLineEdit *caselle[4] = {TxtTipoOlio[r], TxtQta[r], TxtPrezzoU[r], TxtAliquota[r]};
        for (int c = 0; c < 4; ++c) {
            righe->addWidget(caselle[c], r + 1, c);
            lega(caselle[c], campoRiga(c, r));
        }
        Misure::adattaCasella(TxtTipoOlio[r], QStringLiteral("OLIVE BIOLOGICHE DA OLIO EXTRA"));
    }
    righe->setColumnStretch(0, 1);
    TxtTotImponibile = new QLabel(this);
    TxtTotImponibile->setObjectName(QStringLiteral("TxtTotImponibile"));
    TxtTotIva = new QLabel(this);
    TxtTotIva->setObjectName(QStringLiteral("TxtTotIva"));
    TxtTotAutofattura = new QLabel(this);
    TxtTotAutofattura->setObjectName(QStringLiteral("TxtTotAutofattura"));

    CmdIndietro = pulsante(this, "CmdIndietro", QStringLiteral("<"));
    CmdAvanti = pulsante(this, "CmdAvanti", QStringLiteral(">"));
    CmdRicerca = pulsante(this, "CmdRicerca", QStringLiteral("&Ricerca"));
    CmdVisualizza = pulsante(this, "CmdVisualizza", QStringLiteral("Lista"));
    CmdModifica = pulsante(this, "CmdModifica", QStringLiteral("&Modifica"));
    cmdelimina = pulsante(this, "cmdelimina", QStringLiteral("&Elimina"));
    CmdAnteprima = pulsante(this, "CmdAnteprima", QStringLiteral("Anteprima"));
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral("Stampa "));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi "));

    auto *testa = new QFormLayout;
    testa->addRow(af ? QStringLiteral("N° AutoFattura :") : QStringLiteral("N° Fattura :"),
                  TxtNDoc);
    testa->addRow(QStringLiteral("Data :"), TxtData);
    testa->addRow(QStringLiteral("Codice :"), txtcodice);
    testa->addRow(af ? QStringLiteral("DESTINATARIO") : QStringLiteral("MITTENTE"), LblFornitore);
    auto *totali = new QFormLayout;
    totali->addRow(QStringLiteral("Tot. Imponibile :"), TxtTotImponibile);
    totali->addRow(QStringLiteral("Tot. Iva :"), TxtTotIva);
    totali->addRow(af ? QStringLiteral("Tot. Autofattura :") : QStringLiteral("Tot. Fattura :"),
                   TxtTotAutofattura);
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {CmdIndietro, CmdAvanti, CmdRicerca, CmdVisualizza, CmdModifica,
                           cmdelimina, CmdAnteprima, CmdStampa, CmdChiudi})
        pulsanti->addWidget(p);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblCurrentRecord);
    layout->addLayout(testa);
    layout->addLayout(righe);
    layout->addLayout(totali);
    layout->addLayout(pulsanti);

    setPoliticaSpostamento(Politica::ControllaEScrivi);
    setPoliticaChiusura(Politica::ControllaEScrivi);
    setPulsanteChiudi(CmdChiudi);
    Guardia::collega(CmdIndietro, &QPushButton::clicked, this,
                     [this] { vaiAPosizione(std::max(0, m_posizione - 1)); });
    Guardia::collega(CmdAvanti, &QPushButton::clicked, this,
                     [this] { vaiAPosizione(std::min(quante() - 1, m_posizione + 1)); });
    Guardia::collega(CmdModifica, &QPushButton::clicked, this, [this] {
        modifica(true);
        TxtNDoc->setFocus();
    });
    Guardia::collega(cmdelimina, &QPushButton::clicked, this, [this] { elimina(); });
    Guardia::collega(CmdRicerca, &QPushButton::clicked, this, [this] { CmdRicerca_Click(); });
    Guardia::collega(CmdVisualizza, &QPushButton::clicked, this, [this] { lista(); });
    Guardia::collega(CmdAnteprima, &QPushButton::clicked, this, [this] { StampaDocumento(true); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { StampaDocumento(false); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::close);
    for (int r = 0; r < 3; ++r)
        for (QLineEdit *c : {TxtQta[r], TxtPrezzoU[r], TxtAliquota[r]})
            Guardia::collega(c, &QLineEdit::editingFinished, this, [this] { riposiziona(); });
    connect(this, &FinestraScheda::schedaMostrata, this, [this] { riposiziona(); });
    rileggi({});
}

QWidget *FrmArchivioDocAcquistoOlive::CreaAutofatture(QWidget *principale, const QString &)
{
    return new FrmArchivioDocAcquistoOlive(AcquistoOlive::Autofattura, principale);
}

QWidget *FrmArchivioDocAcquistoOlive::CreaFatture(QWidget *principale, const QString &)
{
    return new FrmArchivioDocAcquistoOlive(AcquistoOlive::Fattura, principale);
}

bool FrmArchivioDocAcquistoOlive::autofatture() const
{
    return m_tipo == AcquistoOlive::Autofattura;
}

void FrmArchivioDocAcquistoOlive::rileggi(const QVariant &chiave)
{
    m_ids = AcquistoOliveArchivi::documenti(ArchivioAperto::corrente().database(), m_tipo);
    int p = 0;
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (chiave.isValid() && m_ids[i] == chiave.toLongLong())
            p = static_cast<int>(i);
    m_posizione = -1;
    // The buttons follow the window's own documents.
    const bool vuoto = m_ids.empty();
    for (QPushButton *b : {CmdStampa, CmdAnteprima, CmdModifica, cmdelimina, CmdRicerca,
                           CmdVisualizza, CmdAvanti, CmdIndietro})
        b->setEnabled(!vuoto);
    CmdVisualizza->setEnabled(!vuoto && ElencoDocumenti::disponibile());
    if (vuoto) {
        mostraNessuna();
        riposiziona();
        return;
    }
    vaiAPosizione(p);
}

bool FrmArchivioDocAcquistoOlive::vaiAPosizione(int posizione)
{
    if (posizione < 0 || posizione >= quante())
        return false;
    if (posizione == m_posizione)
        return assesta();
    if (!vaiA(m_ids[posizione]))
        return false;
    m_posizione = posizione;
    riposiziona();
    return true;
}

void FrmArchivioDocAcquistoOlive::modifica(bool attiva)
{
    m_modifica = attiva;
    for (QLineEdit *c : findChildren<QLineEdit *>())
        c->setReadOnly(!attiva);
}

void FrmArchivioDocAcquistoOlive::riposiziona()
{
    LblCurrentRecord->setText((autofatture() ? QStringLiteral("Autofattura %1 di %2")
                                             : QStringLiteral("Fattura %1 di %2"))
                                  .arg(m_posizione < 0 || !haScheda() ? 0 : m_posizione + 1)
                                  .arg(quante()));
    modifica(m_modifica);
    if (!haScheda()) {
        LblFornitore->clear();
        for (QLabel *l : {TxtTotImponibile, TxtTotIva, TxtTotAutofattura})
            l->clear();
        return;
    }
    QString testo;
    if (const auto codice = Formato::leggiNumero(txtcodice->text()))
        if (const auto f = AcquistoOlive::leggiFornitore(ArchivioAperto::corrente().database(),
                                                         static_cast<qint64>(*codice)))
            testo = f->cognome + QLatin1Char(' ') + f->nome + QLatin1Char('\n') + f->indirizzo +
                    QLatin1Char('\n') + f->cap + QStringLiteral(" - ") + f->citta +
                    QLatin1Char(' ') + f->prov + QStringLiteral("\nC.F. : ") + f->cf +
                    QStringLiteral("  P.iva : ") + f->piva;
    LblFornitore->setText(testo);
    // The totals as the print computes them from the rows shown: nothing is written by looking.
    const auto t = AcquistoOlive::totali(documentoDi(scheda()));
    TxtTotImponibile->setText(Formato::numero(t.totImponibile, MascheraTotali));
    TxtTotIva->setText(Formato::numero(t.totIva, MascheraTotali));
    TxtTotAutofattura->setText(Formato::numero(t.totDocumento, MascheraTotali));
}

bool FrmArchivioDocAcquistoOlive::ControlloScheda(const Scheda &s, QString &MsgErr)
{
    if (!s.valore(QStringLiteral("DATADOC")).toDate().isValid()) {
        MsgErr = QStringLiteral("La data del documento non è valida: scriverla come gg/mm/aaaa.");
        segnalaCampo(TxtData);
        return false;
    }
    const auto numero = Formato::leggiCasella(TxtNDoc->text(),
                                              autofatture() ? QStringLiteral("N° AutoFattura")
                                                            : QStringLiteral("N° Fattura"),
                                              {true,
                                               true,
                                               {},
                                               autofatture() ? 1.0 : 0.0,
                                               static_cast<double>(Progressivi::NumeroMassimo)});
    if (!numero.ok()) {
        MsgErr = numero.messaggio;
        segnalaCampo(TxtNDoc);
        return false;
    }
    const auto codice = Formato::leggiNumero(txtcodice->text());
    if (!codice || !AcquistoOlive::leggiFornitore(ArchivioAperto::corrente().database(),
                                                  static_cast<qint64>(*codice))) {
        MsgErr = QStringLiteral("Il fornitore %1 non è in archivio: indicare il codice di un "
                                "fornitore.")
                     .arg(txtcodice->text().trimmed());
        segnalaCampo(txtcodice);
        return false;
    }
    for (int r = 0; r < 3; ++r)
        for (QLineEdit *c : {TxtQta[r], TxtPrezzoU[r], TxtAliquota[r]})
            if (!c->text().trimmed().isEmpty() && !Formato::leggiNumero(c->text())) {
                MsgErr = QStringLiteral("Valore non numerico: %1. Scrivere un numero o lasciare "
                                        "vuoto.")
                             .arg(c->text());
                segnalaCampo(c);
                return false;
            }
    return true;
}

EsitoScheda FrmArchivioDocAcquistoOlive::scriviScheda(db::Database &db, Scheda &s,
                                                      const ArchivioSchede::Opzioni &opzioni)
{
    if (!confermaDataDocumento(s, QStringLiteral("DATADOC")))
        return {};
    // Row values typed as text are stored as numbers; the totals by the print's rule.
    for (int r = 0; r < 3; ++r)
        for (int c = 1; c < 3; ++c) {
            const QVariant v = s.valore(campoRiga(c, r));
            const auto n = v.isNull() ? std::nullopt : Formato::leggiNumero(v.toString());
            s.imposta(campoRiga(c, r), n ? QVariant(*n) : QVariant());
        }
    const auto t = AcquistoOlive::totali(documentoDi(s));
    s.imposta(QStringLiteral("TotImponibile"), t.totImponibile);
    s.imposta(QStringLiteral("TotIVA"), t.totIva);
    s.imposta(QStringLiteral("TotDoc"), t.totDocumento);
    if (!autofatture())
        return FinestraScheda::scriviScheda(db, s, opzioni);
    return scriviNumerata(
        db, s, opzioni, QStringLiteral("NDoc"),
        QStringLiteral("Il documento non è più in archivio."),
        [&](const Scheda &letta, const auto &scrivi) {
            return Progressivi::correggi(
                db, AcquistoOlive::serieAutofatture(db),
                correzione(letta, s, QStringLiteral("DATADOC"), QStringLiteral("NDoc")), scrivi);
        });
}

void FrmArchivioDocAcquistoOlive::CmdRicerca_Click()
{
    if (m_ids.empty() || !assesta())
        return;
    const auto numero =
        FrmArchiviRicerca::Cerca(this, {QStringLiteral("DocAcquistoOlive"), QStringLiteral("NDoc"),
                                        QStringLiteral("DataDoc")});
    if (!numero)
        return;
    db::Database &db = ArchivioAperto::corrente().database();
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (db.scalar(QStringLiteral("SELECT NDoc FROM DocAcquistoOlive WHERE rowid = ?"),
                      {m_ids[i]})
                .toLongLong() == numero->toLongLong()) {
            vaiAPosizione(static_cast<int>(i));
            return;
        }
}

void FrmArchivioDocAcquistoOlive::elimina()
{
    if (!haScheda() || isNuova())
        return;
    const bool si =
        autofatture()
            ? Messaggi::corrente().domanda(QStringLiteral("Eliminare L'Autofattura Corrente ?"),
                                           QStringLiteral("Elimina Autofattura"),
                                           Messaggi::Icona::Esclamazione, true)
            : Messaggi::corrente().domanda(QStringLiteral("Eliminare la Fattura Corrente ?"),
                                           QStringLiteral("Eliminazione"),
                                           Messaggi::Icona::Esclamazione, true);
    if (!si)
        return;
    scarta();
    AcquistoOliveArchivi::eliminaDocumento(ArchivioAperto::corrente().database(),
                                           chiaveCorrente().toLongLong());
    rileggi({});
}

bool FrmArchivioDocAcquistoOlive::StampaDocumento(bool anteprima)
{
    if (m_ids.empty() || !haScheda() || isNuova() || !assesta())
        return false;
    db::Database &db = ArchivioAperto::corrente().database();
    const auto d = AcquistoOlive::leggiDocumento(db, chiaveCorrente().toLongLong());
    if (!d)
        return false;
    DocumentoStampa doc = AcquistoOlive::documentoStampa(
        *d, AcquistoOlive::leggiFornitore(db, d->fornitore).value_or(AcquistoOlive::Fornitore{}),
        AcquistoOlive::leggiFrantoio(db),
        AcquistoOlive::serieDocumento(ContestoParametri::corrente()), true);
    if (autofatture()) {
        auto imp = Stampa::ImpostaStampa(AcquistoOlive::CodiceStampaAutofattura);
        imp.ModoAnteprima = anteprima;
        return Stampa::StampaAutofattura(doc, false, false, true, false, imp);
    }
    auto imp = Stampa::ImpostaStampa(AcquistoOlive::CodiceStampaFattura);
    imp.ModoAnteprima = anteprima;
    return Stampa::StampaFattura(doc, false, true, false, imp);
}

void FrmArchivioDocAcquistoOlive::lista()
{
    if (m_ids.empty() || !assesta())
        return;
    db::Database &db = ArchivioAperto::corrente().database();
    ElencoDocumenti::Apertura a;
    a.tipo = 4;
    if (autofatture()) {
        a.sql = QStringLiteral(
            "SELECT d.NDoc, d.DATADOC AS DataDoc, COALESCE(f.Cognome, '') || ' ' || "
            "COALESCE(f.Nome, '') AS Fornitore, d.TotImponibile, d.TotIVA, d.TotDoc FROM "
            "DocAcquistoOlive d LEFT JOIN Fornitori f ON f.Codice = d.IDPRODUTTORE WHERE "
            "d.TipoDoc = 'AUTOFATTURA' ORDER BY d.DATADOC, d.NDoc");
        auto st = db.query(QStringLiteral("SELECT count(*), sum(TotImponibile), sum(TotIVA), "
                                          "sum(TotDoc) FROM DocAcquistoOlive WHERE TipoDoc = "
                                          "'AUTOFATTURA'"));
        st.next();
        const auto somma = [&](int i) {
            return Formato::numero(FUNZIONI::ValoreNumerico(st.value(i)), MascheraTotali);
        };
        a.colonne = {{0, {}, QStringLiteral("Tot Doc :")},
                     {945, {}, st.value(0).toString()},
                     {3915, {}, {}},
                     {1844, MascheraTotali, somma(1)},
                     {1785, MascheraTotali, somma(2)},
                     {1695, MascheraTotali, somma(3)}};
    } else {
        a.sql = QStringLiteral(
            "SELECT d.NDoc, d.DATADOC AS DataDoc, COALESCE(f.Cognome, '') || ' ' || "
            "COALESCE(f.Nome, '') AS Produttore FROM DocAcquistoOlive d LEFT JOIN Fornitori f ON "
            "f.Codice = d.IDPRODUTTORE WHERE d.TipoDoc = 'FATTURA' ORDER BY d.DATADOC, d.NDoc");
        a.colonne = {{}, {945, {}, {}}, {6915, {}, {}}};
    }
    a.filtro = false;
    if (haScheda())
        a.chiave = {{QStringLiteral("NDoc"), scheda().valore(QStringLiteral("NDoc"))},
                    {QStringLiteral("DataDoc"), scheda().valore(QStringLiteral("DATADOC"))}};
    a.vaiA = [this](const QVariantMap &campi) {
        const QVariant id = ArchivioAperto::corrente().database().scalar(
            QStringLiteral("SELECT rowid FROM DocAcquistoOlive WHERE TipoDoc = ? AND NDoc = ? AND "
                           "substr(DATADOC, 1, 10) = ? ORDER BY DATADOC, NDoc LIMIT 1"),
            {m_tipo, campi.value(QStringLiteral("NDoc")),
             campi.value(QStringLiteral("DataDoc")).toString().left(10)});
        for (std::size_t i = 0; i < m_ids.size(); ++i)
            if (!id.isNull() && m_ids[i] == id.toLongLong())
                vaiAPosizione(static_cast<int>(i));
    };
    ElencoDocumenti::apri(this, a);
}

void FrmArchivioDocAcquistoOlive::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F12) {
        if (CmdStampa->isEnabled())
            CmdStampa->click();
        return;
    }
    if (e->key() == Qt::Key_F11) {
        if (CmdAnteprima->isEnabled())
            CmdAnteprima->click();
        return;
    }
    FinestraScheda::keyPressEvent(e);
}
