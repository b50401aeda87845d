#include "pomace/ui/FrmArchivioDdtScaricoSansa.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/FrmArchiviRicerca.h"
#include "foundation/ui/Pulsanti.h"
#include "movements/DDTRitiro.h"
#include "pomace/DDTSansa.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaDDT.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString ModuloArchivio = QStringLiteral("FrmArchivioDdtScaricoSansa");
const QString FinestraElencoSansa = QStringLiteral("FrmElencoDDTScaricoSansa");

db::Database &archivioSansa()
{
    return ArchivioAperto::corrente().database();
}

// A stored date as the row holds it (a date, a date and time, or their ISO text).
QDate dataDi(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

ArchivioDDTSansa::Numerazione numerazioneDi(const Scheda &s)
{
    return {s.valore(QStringLiteral("CausaleScarico")).toString().trimmed().toUpper(),
            dataDi(s.valore(QStringLiteral("Data"))),
            static_cast<qint32>(s.valore(QStringLiteral("NDDT")).toLongLong())};
}
} // namespace

FrmArchivioDdtScaricoSansa::FrmArchivioDdtScaricoSansa(ArchivioDDTSansa::Selezione selezione,
                                                       qint64 rowid, QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("DDTScaricoSansa"), QStringLiteral("rowid")),
                     parent)
    , m_selezione(selezione)
{
    setObjectName(ModuloArchivio);
    setWindowTitle(QStringLiteral("Archivio  DDT Scarico Sansa"));
    setPoliticaSpostamento(Politica::ControllaEScrivi);
    setPoliticaChiusura(Politica::ControllaEScrivi);
    costruisci();
    connect(this, &FinestraScheda::schedaMostrata, this, [this] { riposiziona(); });
    ricarica(rowid);
}

QWidget *FrmArchivioDdtScaricoSansa::Crea(QWidget *principale, const QString &argomento)
{
    const ArchivioDDTSansa::Apertura a = ArchivioDDTSansa::leggiArgomento(argomento);
    qint64 rowid = 0;
    if (a.numero)
        rowid = ArchivioDDTSansa::perNumero(archivioSansa(), a.selezione, *a.numero, a.data)
                    .value_or(0);
    return new FrmArchivioDdtScaricoSansa(a.selezione, rowid, principale);
}

void FrmArchivioDdtScaricoSansa::costruisci()
{
    auto *radice = new QVBoxLayout(this);
    LblCurrentRecord = new QLabel(this);
    LblCurrentRecord->setObjectName(QStringLiteral("LblCurrentRecord"));
    radice->addWidget(LblCurrentRecord);

    Frame = new QFrame(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    auto *colonne = new QHBoxLayout(Frame);
    colonne->setContentsMargins(0, 0, 0, 0);
    auto casella = [this](const char *nome, QWidget *padre) {
        auto *t = new QLineEdit(padre);
        t->setObjectName(QLatin1String(nome));
        t->installEventFilter(this);
        return t;
    };
    auto combo = [this](const char *nome, QWidget *padre, const QStringList &voci) {
        auto *c = new QComboBox(padre);
        c->setObjectName(QLatin1String(nome));
        c->setEditable(true);
        c->addItems(voci);
        return c;
    };
    auto blocco = [](const QString &titolo, QWidget *padre) {
        auto *g = new QGroupBox(titolo, padre);
        return std::pair{g, new QGridLayout(g)};
    };
    auto riga = [](QGridLayout *g, const QString &etichetta, QWidget *w) {
        const int r = g->rowCount();
        auto *l = new QLabel(etichetta, w->parentWidget());
        l->setBuddy(w);
        g->addWidget(l, r, 0);
        g->addWidget(w, r, 1);
    };

    auto *sinistra = new QVBoxLayout;
    auto [documento, gDoc] = blocco(QString(), Frame);
    TxtCausaleScarico = casella("TxtCausaleScarico", documento);
    TxtNddt = casella("TxtNddt", documento);
    TxtData = casella("TxtData", documento);
    riga(gDoc, QStringLiteral("Causale Scarico"), TxtCausaleScarico);
    riga(gDoc, QStringLiteral("N° Ddt "), TxtNddt);
    riga(gDoc, QStringLiteral("Data  "), TxtData);
    lega(TxtCausaleScarico, QStringLiteral("CausaleScarico"));
    lega(TxtNddt, QStringLiteral("NDDT"));
    legaData(TxtData, QStringLiteral("Data"));
    sinistra->addWidget(documento);

    auto [destinatario, gDest] = blocco(QStringLiteral("DESTINATARIO"), Frame);
    txtcodice = casella("txtcodice", destinatario);
    TxtRagioneS = casella("TxtRagioneS", destinatario);
    TxtIndirizzo = casella("TxtIndirizzo", destinatario);
    TxtCap = casella("TxtCap", destinatario);
    TxtCitta = casella("TxtCitta", destinatario);
    txtprov = casella("txtprov", destinatario);
    TXTCF = casella("TXTCF", destinatario);
    TxtPiva = casella("TxtPiva", destinatario);
    riga(gDest, QStringLiteral("Codice :"), txtcodice);
    riga(gDest, QStringLiteral("Ragione Sociale :"), TxtRagioneS);
    riga(gDest, QStringLiteral("Indirizzo :"), TxtIndirizzo);
    riga(gDest, QStringLiteral("Cap :"), TxtCap);
    riga(gDest, QStringLiteral("Comune :"), TxtCitta);
    riga(gDest, QStringLiteral("Prov :"), txtprov);
    riga(gDest, QStringLiteral("C. F. :"), TXTCF);
    riga(gDest, QStringLiteral("P.iva :"), TxtPiva);
    // The addressee is the registry's row: it is shown, never edited here.
    for (QLineEdit *t :
         {txtcodice, TxtRagioneS, TxtIndirizzo, TxtCap, TxtCitta, txtprov, TXTCF, TxtPiva})
        t->setReadOnly(true);
    lega(txtcodice, QStringLiteral("IdSansificio"));
    sinistra->addWidget(destinatario);
    sinistra->addStretch(1);
    colonne->addLayout(sinistra, 1);

    auto [merce, gMerce] = blocco(QString(), Frame);
    CmbDescrizione = combo("CmbDescrizione", merce,
                           {QStringLiteral("SANSA"), QStringLiteral("NOCCIOLINO DI SANSA")});
    TxtQta = casella("TxtQta", merce);
    TxtUm = casella("TxtUm", merce);
    TxtCausale = casella("TxtCausale", merce);
    CMBAMezzo = combo(
        "CMBAMezzo", merce,
        {QStringLiteral("MITTENTE"), QStringLiteral("DESTINATARIO"), QStringLiteral("VETTORE")});
    DCMBVettore = combo("DCMBVettore", merce, DDTRitiro::vettori(archivioSansa()));
    TxtDestinazioneMerci = casella("TxtDestinazioneMerci", merce);
    TxtNColli = casella("TxtNColli", merce);
    TxtAspettoBeni = casella("TxtAspettoBeni", merce);
    TxtAnnotazioni = casella("TxtAnnotazioni", merce);
    Text1 = casella("Text1", merce);
    TxtPesoRiscontrato = casella("TxtPesoRiscontrato", merce);
    TxtPrezzoUnitario = casella("TxtPrezzoUnitario", merce);
    TxtTotImponibile = casella("TxtTotImponibile", merce);
    TxtTotIva = casella("TxtTotIva", merce);
    TxtTotDoc = casella("TxtTotDoc", merce);
    for (QLineEdit *t : {TxtTotImponibile, TxtTotIva, TxtTotDoc}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
    }
    Check1 = new QCheckBox(QStringLiteral("Fatturato"), merce);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Conto Terzi"), merce);
    Check2->setObjectName(QStringLiteral("Check2"));
    riga(gMerce, QStringLiteral("Descrizione :"), CmbDescrizione);
    riga(gMerce, QStringLiteral("Qtà :"), TxtQta);
    riga(gMerce, QStringLiteral("U.M. :"), TxtUm);
    riga(gMerce, QStringLiteral("Causale :"), TxtCausale);
    riga(gMerce, QStringLiteral("A Mezzo :"), CMBAMezzo);
    riga(gMerce, QStringLiteral("Vettore :"), DCMBVettore);
    riga(gMerce, QStringLiteral("Destinazione Merci :"), TxtDestinazioneMerci);
    riga(gMerce, QStringLiteral("NColli :"), TxtNColli);
    riga(gMerce, QStringLiteral("Aspetto Beni :"), TxtAspettoBeni);
    riga(gMerce, QStringLiteral("Annotazioni :"), TxtAnnotazioni);
    riga(gMerce, QStringLiteral("N.Bolla Peso Riscontrato"), Text1);
    riga(gMerce, QStringLiteral("Peso Riscontrato"), TxtPesoRiscontrato);
    riga(gMerce, QStringLiteral("Prezzo Un."), TxtPrezzoUnitario);
    riga(gMerce, QStringLiteral("Tot. Imp."), TxtTotImponibile);
    riga(gMerce, QStringLiteral("Tot. IVA"), TxtTotIva);
    riga(gMerce, QStringLiteral("Tot. Doc"), TxtTotDoc);
    auto *spunte = new QHBoxLayout;
    spunte->addWidget(Check1);
    spunte->addWidget(Check2);
    spunte->addStretch(1);
    gMerce->addLayout(spunte, gMerce->rowCount(), 1);
    lega(CmbDescrizione, QStringLiteral("Descrizione"));
    lega(TxtQta, QStringLiteral("Quantita"));
    lega(TxtUm, QStringLiteral("UM"));
    lega(TxtCausale, QStringLiteral("Causale"));
    lega(CMBAMezzo, QStringLiteral("AMezzo"));
    lega(DCMBVettore, QStringLiteral("Vettore"));
    lega(TxtDestinazioneMerci, QStringLiteral("DestinazioneMerci"));
    lega(TxtNColli, QStringLiteral("NColli"));
    lega(TxtAspettoBeni, QStringLiteral("AspettoBeni"));
    lega(TxtAnnotazioni, QStringLiteral("Annotazioni"));
    lega(Text1, QStringLiteral("NBolletta"));
    lega(TxtPesoRiscontrato, QStringLiteral("QuantitaAccertata"));
    lega(TxtPrezzoUnitario, QStringLiteral("PrezzoUnitario"));
    lega(Check1, QStringLiteral("Fatturato"));
    lega(Check2, QStringLiteral("CTerzi"));
    colonne->addWidget(merce, 1);
    radice->addWidget(Frame, 1);

    auto *pulsanti = new QHBoxLayout;
    CmdIndietro = Controlli::pulsante(this, "CmdIndietro", QStringLiteral("<"),
                                      QStringLiteral("Documento precedente"));
    CmdAvanti = Controlli::pulsante(this, "CmdAvanti", QStringLiteral(">"),
                                    QStringLiteral("Documento successivo"));
    CmdRicerca = Controlli::pulsante(this, "CmdRicerca", QStringLiteral("&Ricerca"),
                                     QStringLiteral("Ricerca"));
    CmdVisualizza = Controlli::pulsante(this, "CmdVisualizza", QStringLiteral("Lista"),
                                        QStringLiteral("Visualizza l'archivio in formato lista"));
    CmdModifica =
        Controlli::pulsante(this, "CmdModifica", QStringLiteral("&Modifica"),
                            QStringLiteral("Consente la modifica del documento corrente"));
    cmdelimina = Controlli::pulsante(this, "cmdelimina", QStringLiteral("&Elimina"),
                                     QStringLiteral("Elimina il documento dall'archivio"));
    CmdAnteprima = Controlli::pulsante(this, "CmdAnteprima", QStringLiteral("Anteprima"),
                                       QStringLiteral("Anteprima di stampa (F11)"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa "),
                                    QStringLiteral("Stampa il documento corrente (F12)"));
    CMBGUIDA = Controlli::pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi "));
    for (QPushButton *p : {CmdIndietro, CmdAvanti, CmdRicerca, CmdVisualizza, CmdModifica,
                           cmdelimina, CmdAnteprima, CmdStampa, CMBGUIDA, CmdChiudi})
        pulsanti->addWidget(p);
    radice->addLayout(pulsanti);

    Guardia::collega(CmdAvanti, &QPushButton::clicked, this, [this] { Avanti(); });
    Guardia::collega(CmdIndietro, &QPushButton::clicked, this, [this] { Indietro(); });
    Guardia::collega(CmdModifica, &QPushButton::clicked, this, [this] { CmdModifica_Click(); });
    Guardia::collega(cmdelimina, &QPushButton::clicked, this, [this] { cmdelimina_Click(); });
    Guardia::collega(CmdRicerca, &QPushButton::clicked, this, [this] { CmdRicerca_Click(); });
    Guardia::collega(CmdVisualizza, &QPushButton::clicked, this, [this] { CmdVisualizza_Click(); });
    Guardia::collega(CmdAnteprima, &QPushButton::clicked, this, [this] { stampaDocumento(true); });
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { stampaDocumento(false); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida in linea non disponibile"));
    });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    for (QLineEdit *t : {TxtPesoRiscontrato, TxtPrezzoUnitario})
        connect(t, &QLineEdit::textChanged, this, [this] { CalcolaTotali(); });
    setPulsanteChiudi(CmdChiudi);
}

qint64 FrmArchivioDdtScaricoSansa::rowidCorrente() const
{
    return haScheda() ? chiaveCorrente().toLongLong() : 0;
}

void FrmArchivioDdtScaricoSansa::ricarica(qint64 rowid)
{
    if (!ricaricaOrdine(ArchivioDDTSansa::elenco(archivioSansa(), m_selezione), rowid))
        riposiziona();
}

void FrmArchivioDdtScaricoSansa::riposiziona()
{
    const bool vuoto = posizione() < 0;
    LblCurrentRecord->setText(contatore(QStringLiteral("Ddt ")));
    for (QPushButton *p :
         {CmdStampa, CmdAnteprima, CmdModifica, cmdelimina, CmdRicerca, CmdAvanti, CmdIndietro})
        p->setEnabled(!vuoto);
    CmdVisualizza->setEnabled(!vuoto && ComandiFinestre::disponibile(FinestraElencoSansa));
    // Moving to another document always ends editing.
    Frame->setEnabled(false);
    mostraDestinatario();
    CalcolaTotali();
}

void FrmArchivioDdtScaricoSansa::mostraDestinatario()
{
    for (QLineEdit *t : {TxtRagioneS, TxtIndirizzo, TxtCap, TxtCitta, txtprov, TXTCF, TxtPiva})
        t->clear();
    if (!haScheda())
        return;
    QString causale = TxtCausaleScarico->text().trimmed().toUpper();
    // Any reason but a plant's or a producer's names an outside customer.
    if (causale != QLatin1String("CS") && causale != QLatin1String("RP"))
        causale = QStringLiteral("CE");
    const qint64 codice = static_cast<qint64>(Formato::leggiNumero(txtcodice->text()).value_or(0));
    if (codice == 0)
        return;
    const auto d = DDTSansa::destinatario(archivioSansa(), causale, codice);
    if (!d)
        return;
    TxtRagioneS->setText(d->ragioneS);
    TxtIndirizzo->setText(d->indirizzo);
    TxtCap->setText(d->cap);
    TxtCitta->setText(d->citta);
    txtprov->setText(d->prov);
    TXTCF->setText(d->cf);
    TxtPiva->setText(d->piva);
}

void FrmArchivioDdtScaricoSansa::CalcolaTotali()
{
    const auto i = ArchivioDDTSansa::importi(
        TxtPesoRiscontrato->text(), TxtPrezzoUnitario->text(),
        ContestoParametri::corrente().valore(QStringLiteral("Iva sansa normale")));
    TxtTotImponibile->setText(i.imponibile);
    TxtTotIva->setText(i.iva);
    TxtTotDoc->setText(i.totale);
}

void FrmArchivioDdtScaricoSansa::Avanti()
{
    if (!CmdAvanti->isEnabled())
        return;
    sposta(OrdineChiavi::Mossa::Successivo);
}

void FrmArchivioDdtScaricoSansa::Indietro()
{
    if (!CmdIndietro->isEnabled())
        return;
    sposta(OrdineChiavi::Mossa::Precedente);
}

void FrmArchivioDdtScaricoSansa::CmdModifica_Click()
{
    if (!CmdModifica->isEnabled())
        return;
    Frame->setEnabled(true);
    TxtData->setFocus(Qt::OtherFocusReason);
}

void FrmArchivioDdtScaricoSansa::cmdelimina_Click()
{
    if (!cmdelimina->isEnabled())
        return;
    if (!Messaggi::corrente().domanda(QStringLiteral("Eliminare Il DDT Corrente ?"),
                                      QStringLiteral("Elimina DDT"), Messaggi::Icona::Domanda,
                                      true))
        return;
    const qint64 rowid = rowidCorrente();
    // Pending edits of a document being deleted are dropped with it.
    scarta();
    try {
        ArchivioDDTSansa::elimina(archivioSansa(), rowid);
    } catch (const db::DbError &e) {
        Messaggi::corrente().errore(
            ErroriDatabase::Registra(e, ModuloArchivio, QStringLiteral("cmdelimina_Click")));
        return;
    }
    ricarica(0);
}

void FrmArchivioDdtScaricoSansa::CmdRicerca_Click()
{
    if (!CmdRicerca->isEnabled() || !assesta())
        return;
    const auto numero = FrmArchiviRicerca::Cerca(
        this, {QStringLiteral("DDTScaricoSansa"), QStringLiteral("NDDT"), QStringLiteral("Data")});
    // Only this search's find moves, and only to a document of this selection.
    if (!numero)
        return;
    if (const auto r = ArchivioDDTSansa::perNumero(archivioSansa(), m_selezione,
                                                   FUNZIONI::ValoreNumerico(*numero)))
        vaiATrovata({*r});
}

void FrmArchivioDdtScaricoSansa::CmdVisualizza_Click()
{
    if (!CmdVisualizza->isEnabled() || !assesta())
        return;
    // The list opens on the reason of this selection; a pomace plant looks at its other uses.
    QString causale;
    if (m_selezione == ArchivioDDTSansa::Selezione::Restituzione)
        causale = QStringLiteral("RP");
    else if (GLOBALI::ModoSansificio())
        causale = QStringLiteral("AU");
    QWidget *padre = parentWidget();
    close();
    ComandiFinestre::apri(FinestraElencoSansa, padre, causale);
}

void FrmArchivioDdtScaricoSansa::stampaDocumento(bool anteprima)
{
    QPushButton *pulsante = anteprima ? CmdAnteprima : CmdStampa;
    // A correction is written first (or refused, and nothing prints): what prints is stored.
    if (!pulsante->isEnabled() || !assesta())
        return;
    auto doc =
        DDTSansa::documentoStampa(archivioSansa(), ContestoParametri::corrente(), rowidCorrente());
    if (!doc)
        return;
    auto impostazioni = Stampa::ImpostaStampa(DDTSansa::CodiceStampa);
    impostazioni.ModoAnteprima = anteprima;
    Stampa::StampaDDT(*doc, false, impostazioni);
}

bool FrmArchivioDdtScaricoSansa::ControlloScheda(const Scheda &, QString &MsgErr)
{
    ArchivioDDTSansa::Correzione c;
    DDTSansa::Documento &d = c.documento;
    d.numero = TxtNddt->text();
    d.data = TxtData->text();
    d.causale = TxtCausaleScarico->text().trimmed().toUpper();
    d.codice = txtcodice->text();
    d.destinazione = TxtDestinazioneMerci->text();
    d.descrizione = CmbDescrizione->currentText();
    d.um = TxtUm->text();
    d.quantita = TxtQta->text();
    d.causaleTrasporto = TxtCausale->text();
    d.trasporto = CMBAMezzo->currentText();
    c.bolletta = Text1->text();
    c.accertata = TxtPesoRiscontrato->text();
    c.prezzo = TxtPrezzoUnitario->text();
    const auto rifiuto =
        ArchivioDDTSansa::controlla(c, FUNZIONI::TestoNonNullo(ContestoParametri::corrente().valore(
                                           QStringLiteral("CampagnaOlearia"))));
    if (rifiuto.messaggio.isEmpty())
        return true;
    MsgErr = rifiuto.messaggio;
    if (QWidget *w = widgetDi(rifiuto.campo))
        segnalaCampo(w);
    return false;
}

void FrmArchivioDdtScaricoSansa::primaDiScrivere(Scheda &scheda)
{
    FinestraScheda::primaDiScrivere(scheda);
    scheda.imposta(QStringLiteral("CausaleScarico"),
                   scheda.valore(QStringLiteral("CausaleScarico")).toString().trimmed().toUpper());
}

EsitoScheda FrmArchivioDdtScaricoSansa::scriviScheda(db::Database &db, Scheda &scheda,
                                                     const ArchivioSchede::Opzioni &opzioni)
{
    return scriviNumerata(db, scheda, opzioni, QStringLiteral("NDDT"),
                          QStringLiteral("Il DDT non è più in archivio: chiudere e riaprire "
                                         "l'archivio."),
                          [&](const Scheda &letta, const auto &scrivi) {
                              return ArchivioDDTSansa::registraCorrezione(
                                  db, numerazioneDi(letta), numerazioneDi(scheda), scrivi);
                          });
}

void FrmArchivioDdtScaricoSansa::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F11:
        Guardia::esegui(ModuloArchivio, QStringLiteral("CmdAnteprima_Click"),
                        [this] { stampaDocumento(true); });
        return;
    case Qt::Key_F12:
        Guardia::esegui(ModuloArchivio, QStringLiteral("CmdStampa_Click"),
                        [this] { stampaDocumento(false); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        FinestraScheda::keyPressEvent(e);
    }
}

bool FrmArchivioDdtScaricoSansa::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusOut && oggetto == TxtCausaleScarico)
        Guardia::esegui(ModuloArchivio, QStringLiteral("TxtCausaleScarico_LostFocus"),
                        [this] { mostraDestinatario(); });
    if (evento->type() == QEvent::FocusIn) {
        if (auto *t = qobject_cast<QLineEdit *>(oggetto))
            QMetaObject::invokeMethod(t, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return FinestraScheda::eventFilter(oggetto, evento);
}
