#include "trade/ui/FrmArchivioDocAcquistoOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FrmArchiviRicerca.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioArchivi.h"
#include "trade/ui/FrmStampaDocAcquistoOlio.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString MascheraTotaliOlio = QStringLiteral("###,###,##0.00");
const QString CampiOlio[4] = {QStringLiteral("TIPOOLIO"), QStringLiteral("QUANTITA"),
                              QStringLiteral("PREZZOU"), QStringLiteral("IVA")};

QString campoRigaOlio(int campo, int riga)
{
    return riga == 0 ? CampiOlio[campo] : CampiOlio[campo] + QString::number(riga + 1);
}

QLineEdit *casellaDocOlio(QWidget *padre, const QString &nome)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nome);
    return c;
}

std::array<AcquistoOlioArchivi::RigaDocumento, 3> righeDi(const Scheda &s)
{
    std::array<AcquistoOlioArchivi::RigaDocumento, 3> r;
    for (int i = 0; i < 3; ++i)
        r[std::size_t(i)] = {s.valore(campoRigaOlio(1, i)), s.valore(campoRigaOlio(2, i)),
                             s.valore(campoRigaOlio(3, i))};
    return r;
}

} // namespace

FrmArchivioDocAcquistoOlio::FrmArchivioDocAcquistoOlio(const QString &tipo, QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("DocAcquisto"), QStringLiteral("rowid")), parent)
    , m_tipo(tipo)
{
    using Controlli::pulsante;
    const bool af = autofatture();
    setObjectName(af ? QStringLiteral("FrmArchivioAutofattureAcquistoOlio")
                     : QStringLiteral("FrmArchivioFattureAcquistoOlio"));
    setWindowTitle(af ? QStringLiteral(" Archivio Autofatture Acquisto Olio")
                      : QStringLiteral(" Archivio Fatture Acquisto Olio"));
    TxtNDoc = casellaDocOlio(this, QStringLiteral("TxtNDoc"));
    TxtData = casellaDocOlio(this, QStringLiteral("TxtData"));
    txtcodice = casellaDocOlio(this, QStringLiteral("txtcodice"));
    for (QLineEdit *c : {TxtNDoc, TxtData, txtcodice})
        Misure::adattaCasella(c, QStringLiteral("00/00/00000"));
    LblCurrentRecord = new QLabel(this);
    LblCurrentRecord->setObjectName(QStringLiteral("LblCurrentRecord"));
    LblProduttore = new QLabel(this);
    LblProduttore->setObjectName(QStringLiteral("LblProduttore"));
    lega(TxtNDoc, QStringLiteral("NDOC"));
    legaData(TxtData, QStringLiteral("DATADOC"));
    lega(txtcodice, QStringLiteral("IDPRODUTTORE"));
    auto *righe = new QGridLayout;
    const QString titoli[4] = {QStringLiteral("Tipo Olio"), QStringLiteral("Quantità (Kg)"),
                               QStringLiteral("Prezzo Unitario"), QStringLiteral("IVA")};
    for (int c = 0; c < 4; ++c)
        righe->addWidget(new QLabel(titoli[c], this), 0, c);
    for (int r = 0; r < 3; ++r) {
        const QString n = QString::number(r + 1);
        TxtTipoOlio[r] = casellaDocOlio(this, QStringLiteral("TxtTipoOlio") + n);
        TxtQta[r] = casellaDocOlio(this, QStringLiteral("TxtQta") + n);
        TxtPrezzoU[r] = casellaDocOlio(this, QStringLiteral("TxtPrezzoU") + n);
        TxtAliquota[r] = casellaDocOlio(this, QStringLiteral("TxtAliquota") + n);
        QLineEdit *caselle[4] = {TxtTipoOlio[r], TxtQta[r], TxtPrezzoU[r], TxtAliquota[r]};
        for (int c = 0; c < 4; ++c) {
            righe->addWidget(caselle[c], r + 1, c);
            lega(caselle[c], campoRigaOlio(c, r));
        }
        Misure::adattaCasella(TxtTipoOlio[r], QStringLiteral("OLIO EXTRAVERGINE DI OLIVA BIO"));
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
    CmdStampa = pulsante(this, "CmdStampa", QStringLiteral("Stampa "));
    CMBGUIDA = pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi "));

    auto *testa = new QFormLayout;
    testa->addRow(af ? QStringLiteral("N° AutoFattura :") : QStringLiteral("N° Fattura :"),
                  TxtNDoc);
    testa->addRow(QStringLiteral("Data :"), TxtData);
    testa->addRow(QStringLiteral("Codice :"), txtcodice);
    testa->addRow(af ? QStringLiteral("DESTINATARIO") : QStringLiteral("MITTENTE"), LblProduttore);
    auto *totali = new QFormLayout;
    totali->addRow(QStringLiteral("Tot. Imponibile :"), TxtTotImponibile);
    totali->addRow(QStringLiteral("Tot. Iva :"), TxtTotIva);
    totali->addRow(af ? QStringLiteral("Tot. Autofattura :") : QStringLiteral("Tot. Fattura :"),
                   TxtTotAutofattura);
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {CmdIndietro, CmdAvanti, CmdRicerca, CmdVisualizza, CmdModifica,
                           cmdelimina, CmdStampa, CMBGUIDA, CmdChiudi})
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
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { StampaDocumento(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida in linea non disponibile"));
    });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::close);
    for (int r = 0; r < 3; ++r)
        Guardia::collega(TxtAliquota[r], &QLineEdit::editingFinished, this,
                         [this] { riposiziona(); });
    connect(this, &FinestraScheda::schedaMostrata, this, [this] { riposiziona(); });
    rileggi({});
}

QWidget *FrmArchivioDocAcquistoOlio::CreaAutofatture(QWidget *principale, const QString &)
{
    return new FrmArchivioDocAcquistoOlio(AcquistoOlio::Autofattura, principale);
}

QWidget *FrmArchivioDocAcquistoOlio::CreaFatture(QWidget *principale, const QString &)
{
    return new FrmArchivioDocAcquistoOlio(AcquistoOlio::Fattura, principale);
}

bool FrmArchivioDocAcquistoOlio::autofatture() const
{
    return m_tipo == AcquistoOlio::Autofattura;
}

bool FrmArchivioDocAcquistoOlio::conLotto()
{
    return haScheda() && scheda().valore(QStringLiteral("IDMovimento")).toLongLong() != 0;
}

void FrmArchivioDocAcquistoOlio::rileggi(const QVariant &chiave)
{
    m_ids = AcquistoOlioArchivi::documenti(ArchivioAperto::corrente().database(), m_tipo);
    int p = 0;
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (chiave.isValid() && m_ids[i] == chiave.toLongLong())
            p = static_cast<int>(i);
    m_posizione = -1;
    // The buttons follow the window's own documents.
    const bool vuoto = m_ids.empty();
    for (QPushButton *b :
         {CmdStampa, CmdModifica, cmdelimina, CmdRicerca, CmdVisualizza, CmdAvanti, CmdIndietro})
        b->setEnabled(!vuoto);
    CmdVisualizza->setEnabled(!vuoto && ElencoDocumenti::disponibile());
    if (vuoto) {
        mostraNessuna();
        riposiziona();
        return;
    }
    vaiAPosizione(p);
}

bool FrmArchivioDocAcquistoOlio::vaiAPosizione(int posizione)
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

bool FrmArchivioDocAcquistoOlio::vaiADocumento(qint64 rowid)
{
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == rowid)
            return vaiAPosizione(static_cast<int>(i));
    return false;
}

void FrmArchivioDocAcquistoOlio::modifica(bool attiva)
{
    m_modifica = attiva;
    for (QLineEdit *c : findChildren<QLineEdit *>())
        c->setReadOnly(!attiva);
    // The kilograms a lot's purchase moved are corrected by deleting and buying again.
    if (conLotto())
        TxtQta[0]->setReadOnly(true);
}

void FrmArchivioDocAcquistoOlio::riposiziona()
{
    LblCurrentRecord->setText((autofatture() ? QStringLiteral("Autofattura %1 di %2")
                                             : QStringLiteral("Fattura %1 di %2"))
                                  .arg(m_posizione < 0 || !haScheda() ? 0 : m_posizione + 1)
                                  .arg(quante()));
    modifica(m_modifica);
    if (!haScheda()) {
        LblProduttore->clear();
        for (QLabel *l : {TxtTotImponibile, TxtTotIva, TxtTotAutofattura})
            l->setText(Formato::numero(0, MascheraTotaliOlio));
        return;
    }
    QString testo;
    if (const auto codice = Formato::leggiNumero(txtcodice->text()); codice && *codice != 0)
        if (const auto p = AcquistoOlio::leggiProduttore(ArchivioAperto::corrente().database(),
                                                         static_cast<qint64>(*codice)))
            testo = p->ragioneSociale() + QLatin1Char('\n') + p->indirizzo + QLatin1Char('\n') +
                    p->cap + QStringLiteral(" - ") + p->citta + QStringLiteral("\nC.F. : ") +
                    p->cf + QStringLiteral("  P.iva : ") + p->piva;
    LblProduttore->setText(testo);
    // The totals as the print computes them from the rows shown: nothing is written by looking.
    const auto t = AcquistoOlioArchivi::totaliDocumento(righeDi(scheda()));
    TxtTotImponibile->setText(Formato::numero(t.totImponibile, MascheraTotaliOlio));
    TxtTotIva->setText(Formato::numero(t.totIva, MascheraTotaliOlio));
    TxtTotAutofattura->setText(Formato::numero(t.totDocumento, MascheraTotaliOlio));
}

bool FrmArchivioDocAcquistoOlio::ControlloScheda(const Scheda &s, QString &MsgErr)
{
    if (!s.valore(QStringLiteral("DATADOC")).toDate().isValid()) {
        MsgErr = QStringLiteral("La data del documento non è valida: scriverla come gg/mm/aaaa.");
        segnalaCampo(TxtData);
        return false;
    }
    const auto numero = Formato::leggiCasella(
        TxtNDoc->text(),
        autofatture() ? QStringLiteral("N° AutoFattura") : QStringLiteral("N° Fattura"),
        {true, true, {}, 1.0, static_cast<double>(Progressivi::NumeroMassimo)});
    if (!numero.ok()) {
        MsgErr = numero.messaggio;
        segnalaCampo(TxtNDoc);
        return false;
    }
    db::Database &db = ArchivioAperto::corrente().database();
    const auto codice = Formato::leggiNumero(txtcodice->text());
    if (!codice || *codice == 0 ||
        !AcquistoOlio::leggiProduttore(db, static_cast<qint64>(*codice))) {
        MsgErr = QStringLiteral("Il produttore %1 non è in archivio: indicare il codice di un "
                                "produttore.")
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
    if (conLotto() && !isNuova()) {
        const double memorizzata = FUNZIONI::ValoreNumerico(
            db.scalar(QStringLiteral("SELECT QUANTITA FROM DocAcquisto WHERE rowid = ?"),
                      {chiaveCorrente()}));
        if (Formato::leggiNumero(TxtQta[0]->text()).value_or(0) != memorizzata) {
            MsgErr = AcquistoOlioArchivi::MessaggioQuantitaDocumento;
            segnalaCampo(TxtQta[0]);
            return false;
        }
    }
    return true;
}

EsitoScheda FrmArchivioDocAcquistoOlio::scriviScheda(db::Database &db, Scheda &s,
                                                     const ArchivioSchede::Opzioni &opzioni)
{
    if (!confermaDataDocumento(s, QStringLiteral("DATADOC")))
        return {};
    // Row values typed as text are stored as numbers; the totals by the print's rule.
    for (int r = 0; r < 3; ++r)
        for (int c = 1; c < 4; ++c) {
            const QVariant v = s.valore(campoRigaOlio(c, r));
            const auto n = v.isNull() ? std::nullopt : Formato::leggiNumero(v.toString());
            s.imposta(campoRigaOlio(c, r), n ? QVariant(*n) : QVariant());
        }
    const auto t = AcquistoOlioArchivi::totaliDocumento(righeDi(s));
    s.imposta(QStringLiteral("TotImponibile"), t.totImponibile);
    s.imposta(QStringLiteral("TotIVA"), t.totIva);
    s.imposta(QStringLiteral("TotDoc"), t.totDocumento);
    if (!autofatture())
        return FinestraScheda::scriviScheda(db, s, opzioni);
    return scriviNumerata(
        db, s, opzioni, QStringLiteral("NDOC"),
        QStringLiteral("Il documento non è più in archivio."),
        [&](const Scheda &letta, const auto &scrivi) {
            const auto vecchio =
                static_cast<qint32>(letta.valore(QStringLiteral("NDOC")).toLongLong());
            return Progressivi::correggi(
                db, AcquistoOlio::serieAutofatture(db),
                correzione(letta, s, QStringLiteral("DATADOC"), QStringLiteral("NDOC")),
                [&](qint32 numero) {
                    scrivi(numero);
                    AcquistoOlioArchivi::numeroCorretto(
                        db, AcquistoOlio::Autofattura,
                        letta.valore(QStringLiteral("ID")).toLongLong(),
                        letta.valore(QStringLiteral("IDMovimento")).toLongLong(), vecchio, numero);
                });
        });
}

void FrmArchivioDocAcquistoOlio::CmdRicerca_Click()
{
    if (m_ids.empty() || !assesta())
        return;
    const auto numero = FrmArchiviRicerca::Cerca(
        this, {QStringLiteral("DocAcquisto"), QStringLiteral("NDOC"), QStringLiteral("DATADOC")});
    if (!numero)
        return;
    db::Database &db = ArchivioAperto::corrente().database();
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (db.scalar(QStringLiteral("SELECT NDOC FROM DocAcquisto WHERE rowid = ?"), {m_ids[i]})
                .toLongLong() == numero->toLongLong()) {
            vaiAPosizione(static_cast<int>(i));
            return;
        }
}

void FrmArchivioDocAcquistoOlio::elimina()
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
    try {
        AcquistoOlioArchivi::eliminaDocumento(ArchivioAperto::corrente().database(),
                                              chiaveCorrente().toLongLong());
    } catch (const db::DbError &err) {
        Messaggi::corrente().errore(
            ErroriDatabase::Registra(err, objectName(), QStringLiteral("cmdelimina_Click")));
        return;
    }
    rileggi({});
}

void FrmArchivioDocAcquistoOlio::StampaDocumento()
{
    if (m_ids.empty() || !haScheda() || isNuova() || !assesta())
        return;
    const qint64 id = scheda().valore(QStringLiteral("ID")).toLongLong();
    if (id <= 0) {
        Messaggi::corrente().errore(QStringLiteral("ID non valido"));
        return;
    }
    FrmStampaDocAcquistoOlio::Apri(this, id);
}

void FrmArchivioDocAcquistoOlio::lista()
{
    if (m_ids.empty() || !assesta())
        return;
    db::Database &db = ArchivioAperto::corrente().database();
    ElencoDocumenti::Apertura a;
    // Both kinds list as oil purchase documents, each positioning its own archive.
    a.tipo = 3;
    a.sql = QStringLiteral(
        "SELECT d.NDOC AS NDoc, d.DATADOC AS DataDoc, COALESCE(p.Cognome, '') || ' ' || "
        "COALESCE(p.Nome, '') AS Produttore, d.TotImponibile, d.TotIVA, d.TotDoc FROM "
        "DocAcquisto d LEFT JOIN Produttori p ON p.Codice = d.IDPRODUTTORE WHERE d.TIPODOC = ? "
        "ORDER BY d.DATADOC, d.NDOC");
    a.valori = {m_tipo};
    {
        auto st = db.query(QStringLiteral("SELECT count(*), sum(TotImponibile), sum(TotIVA), "
                                          "sum(TotDoc) FROM DocAcquisto WHERE TIPODOC = ?"),
                           {m_tipo});
        st.next();
        const auto somma = [&](int i) {
            return Formato::numero(FUNZIONI::ValoreNumerico(st.value(i)), MascheraTotaliOlio);
        };
        a.colonne = {{0, {}, QStringLiteral("Tot Doc :")},
                     {945, {}, st.value(0).toString()},
                     {3915, {}, {}},
                     {1844, MascheraTotaliOlio, somma(1)},
                     {1785, MascheraTotaliOlio, somma(2)},
                     {1695, MascheraTotaliOlio, somma(3)}};
    }
    a.filtro = false;
    if (haScheda())
        a.chiave = {{QStringLiteral("NDoc"), scheda().valore(QStringLiteral("NDOC"))},
                    {QStringLiteral("DataDoc"), scheda().valore(QStringLiteral("DATADOC"))}};
    a.vaiA = [this](const QVariantMap &campi) {
        const QVariant id = ArchivioAperto::corrente().database().scalar(
            QStringLiteral("SELECT rowid FROM DocAcquisto WHERE TIPODOC = ? AND NDOC = ? AND "
                           "substr(DATADOC, 1, 10) = ? ORDER BY DATADOC, NDOC LIMIT 1"),
            {m_tipo, campi.value(QStringLiteral("NDoc")),
             campi.value(QStringLiteral("DataDoc")).toString().left(10)});
        if (!id.isNull())
            vaiADocumento(id.toLongLong());
    };
    ElencoDocumenti::apri(this, a);
}

void FrmArchivioDocAcquistoOlio::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F12) {
        if (CmdStampa->isEnabled())
            CmdStampa->click();
        return;
    }
    FinestraScheda::keyPressEvent(e);
}
