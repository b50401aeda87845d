/*
 * Two dialogs show the movements recorded for one lot: the first its incoming weighings, with a
 * receipt to print, the second its oil withdrawals, with a flag to change and a document to open.
 * A static Crea builds each dialog, reads the lot number from the current context and loads the
 * rows once before handing the window back. Each load keeps the lot number and the fetched rows in
 * members, and table row i stands for element i of those rows. The buttons and keys work on the
 * table's current row through that index, so table and rows must be refilled together. In the
 * withdrawals dialog, changing the flag or opening a document ends with a reload of the same lot.
 */
#include "movements/ui/FrmMovimentiLotto.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/ContestoLotto.h"
#include "movements/ArchivioDDTScarico.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaDDT.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Only the first ten characters are parsed, so a stored "2024-11-05 08:30:00" is read as
// 2024-11-05 and the time is dropped. Null gives an empty cell.
QString testoData(const QVariant &v)
{
    return v.isNull() ? QString()
                      : Formato::data(QDate::fromString(v.toString().left(10), Qt::ISODate));
}

// Null stays blank instead of becoming 0, so a missing number can be told from a stored zero.
QString numero(const QVariant &v)
{
    return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
}

// The lot the desk's context stands on, 0 without one.
qint64 lottoCorrente()
{
    auto *contesto = ContestoLotto::corrente();
    return contesto ? contesto->nMovimento() : 0;
}

} // namespace

FrmMovimenti_Carico::FrmMovimenti_Carico(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMovimenti_Carico"));
    setWindowTitle(QStringLiteral(" MOVIMENTI DI CARICO "));
    // The headings are in the order in which MostraMovimenti fills its cells; a column added or
    // moved here must be added or moved there too.
    DbGrid =
        Controlli::tabella(this, "DbGrid",
                           {QStringLiteral("Data Entrata"), QStringLiteral("N. Pesata"),
                            QStringLiteral("Kg Olive"), QStringLiteral("Qualità"),
                            QStringLiteral("Tipo Doc. Acquisto"), QStringLiteral("N.Doc. Acquisto"),
                            QStringLiteral("Data Doc Acquisto"), QStringLiteral("Fornitore")});
    LblPiede = new QLabel(this);
    LblPiede->setObjectName(QStringLiteral("LblPiede"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral(" Stampa Ricevuta"),
                                    QStringLiteral("Stampa una bolletta di carico"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(LblPiede);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdStampa);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DbGrid);
    layout->addLayout(pulsanti);
    resize(1040, 360);
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    connect(CmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

// The argument is ignored: the lot comes from the context, or is 0 when there is none. The dialog
// is returned without being shown, with `principale` as its parent.
QWidget *FrmMovimenti_Carico::Crea(QWidget *principale, const QString &)
{
    auto *f = new FrmMovimenti_Carico(principale);
    f->MostraMovimenti(lottoCorrente());
    return f;
}

void FrmMovimenti_Carico::MostraMovimenti(qint64 nMovimento)
{
    m_nMovimento = nMovimento;
    m_righe = MovimentiLotto::Pesate(ArchivioAperto::corrente().database(), nMovimento);
    DbGrid->setRowCount(m_righe.size());
    for (int i = 0; i < m_righe.size(); ++i) {
        const auto &p = m_righe[i];
        const QStringList celle{testoData(p.dataEntrata),
                                numero(p.nPesata),
                                numero(p.kgOlive),
                                MovimentiLotto::LetteraQualita(p.qualita),
                                p.tipoDoc,
                                numero(p.numeroDoc),
                                testoData(p.dataDoc),
                                p.fornitore};
        for (int c = 0; c < celle.size(); ++c)
            DbGrid->setItem(i, c, new QTableWidgetItem(celle[c]));
    }
    // Selecting the first row also makes it current, so the receipt can be printed without a click
    // in the table first.
    if (!m_righe.isEmpty())
        DbGrid->selectRow(0);
    LblPiede->setText(QString::number(m_righe.size()));
}

void FrmMovimenti_Carico::CmdStampa_Click()
{
    const int r = DbGrid->currentRow();
    auto *contesto = ContestoLotto::corrente();
    // An empty table has current row -1, which stops here, as does a missing context. The lot
    // number used below is the one kept at loading, while the context is fetched anew.
    if (r < 0 || r >= m_righe.size() || !contesto)
        return;
    DocumentoStampa doc = MovimentiLotto::RicevutaCarico(ArchivioAperto::corrente().database(),
                                                         *contesto, m_nMovimento, m_righe[r]);
    auto impostazioni = Stampa::ImpostaStampa(QStringLiteral("CAT0:RICEVUTA_CARICO_OLIVE"));
    Stampa::StampaBollettaCarico(doc, impostazioni);
}

FrmMovimenti_Scarico::FrmMovimenti_Scarico(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMovimenti_Scarico"));
    setWindowTitle(QStringLiteral(" MOVIMENTI DI SCARICO "));
    // Four headings, in the order of the cells built in Mostra.
    DbgridOlioRitirato =
        Controlli::tabella(this, "DbgridOlioRitirato",
                           {QStringLiteral("Data Scarico"), QStringLiteral("N. DDT"),
                            QStringLiteral("Olio"), QStringLiteral("Ritiro Immediato")});
    CmdRitiroImmediato = Controlli::pulsante(this, "CmdRitiroImmediato",
                                             QStringLiteral("Modifica Ritiro Immediato"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdRitiroImmediato);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DbgridOlioRitirato);
    layout->addLayout(pulsanti);
    resize(560, 320);
    Guardia::collega(CmdRitiroImmediato, &QPushButton::clicked, this,
                     [this] { CmdRitiroImmediato_Click(); });
    // The clicked cell's coordinates are dropped because the double click has already made that
    // row current, and ApriDocumento reads it from the table.
    Guardia::collega(DbgridOlioRitirato, &QTableWidget::cellDoubleClicked, this,
                     [this](int, int) { ApriDocumento(); });
    connect(CmdChiudi, &QPushButton::clicked, this, &QDialog::accept);
}

QWidget *FrmMovimenti_Scarico::Crea(QWidget *principale, const QString &)
{
    auto *f = new FrmMovimenti_Scarico(principale);
    f->Mostra(lottoCorrente());
    return f;
}

void FrmMovimenti_Scarico::Mostra(qint64 nMovimento)
{
    m_nMovimento = nMovimento;
    // Read before the table is resized, since removing rows can move the current one.
    const int corrente = DbgridOlioRitirato->currentRow();
    m_righe = MovimentiLotto::Scarichi(ArchivioAperto::corrente().database(), nMovimento);
    DbgridOlioRitirato->setRowCount(m_righe.size());
    for (int i = 0; i < m_righe.size(); ++i) {
        const auto &s = m_righe[i];
        const QStringList celle{testoData(s.dataScarico), numero(s.nddt), numero(s.olio),
                                s.ritiroImmediato ? QStringLiteral("Sì") : QStringLiteral("No")};
        for (int c = 0; c < celle.size(); ++c)
            DbgridOlioRitirato->setItem(i, c, new QTableWidgetItem(celle[c]));
    }
    // Keeps the user's place across a reload, limited to the rows that remain: with row 4 current
    // and three rows left, qBound(0, 4, 2) gives 2. On the first load the current row is -1 and
    // becomes 0. The bounds need at least one row, hence the check for an empty list.
    if (!m_righe.isEmpty())
        DbgridOlioRitirato->selectRow(qBound(0, corrente, int(m_righe.size()) - 1));
}

void FrmMovimenti_Scarico::CmdRitiroImmediato_Click()
{
    const int r = DbgridOlioRitirato->currentRow();
    if (r < 0 || r >= m_righe.size())
        return;
    // The record is addressed by its rowid, not by its place in the table; the reload after it
    // shows the flag as it is now stored.
    MovimentiLotto::InvertiRitiroImmediato(ArchivioAperto::corrente().database(), m_righe[r].rowid);
    Mostra(m_nMovimento);
}

void FrmMovimenti_Scarico::ApriDocumento()
{
    const int r = DbgridOlioRitirato->currentRow();
    if (r < 0 || r >= m_righe.size())
        return;
    const auto documento =
        MovimentiLotto::DocumentoRitiro(ArchivioAperto::corrente().database(), m_righe[r].rowid);
    // A withdrawal with no document and an unavailable document window give the same message. Past
    // this test `documento` holds a value, so it can be dereferenced below.
    if (!documento || !ComandiFinestre::disponibile(QStringLiteral("FrmArchivioDDTScaricoOlio"))) {
        Messaggi::corrente().errore(QStringLiteral("Impossibile aprire il ddt associato"));
        return;
    }
    ComandiFinestre::apri(QStringLiteral("FrmArchivioDDTScaricoOlio"), this,
                          ArchivioDDTScarico::argomento(*documento));
    Mostra(m_nMovimento);
}

void FrmMovimenti_Scarico::keyPressEvent(QKeyEvent *evento)
{
    // Enter opens the document only while the table has the focus. It returns before the base
    // class, where QDialog would use the key to press the default button; other keys, Escape
    // included, keep their usual dialog behaviour.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) &&
        DbgridOlioRitirato->hasFocus()) {
        // A key press arrives through an override and not through a signal connected with
        // Guardia::collega, so the call is wrapped in Guardia here.
        Guardia::esegui(objectName(), QStringLiteral("DbgridOlioRitirato_KeyDown"),
                        [this] { ApriDocumento(); });
        return;
    }
    QDialog::keyPressEvent(evento);
}
