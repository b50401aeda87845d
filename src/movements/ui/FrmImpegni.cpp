/*
 * Edits one producer's milling appointments and shows, beside them, the appointments of a chosen
 * range of days. The two lists live in m_righe and m_altri, and row i of a grid is element i of
 * its vector, so the current row of the left grid is enough to find the record to change or
 * delete. Saving and deleting write to the open archive, then read back the producer's list first
 * and the period's second, because the second step also recomputes both totals. m_nuovo decides
 * whether the edit boxes become a new appointment or replace the selected one.
 */
#include "movements/ui/FrmImpegni.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/Pulsanti.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString Modulo = QStringLiteral("FrmImpegni");

// Cuts the time to hours and minutes and writes it with a dot: "08:30:00" becomes "08:30", then
// "08.30". An empty time stays empty.
QString oraBreve(const QString &ora)
{
    return ora.left(5).replace(QLatin1Char(':'), QLatin1Char('.'));
}

} // namespace

FrmImpegni::FrmImpegni(qint64 idProduttore, QWidget *parent)
    : QDialog(parent)
    , m_produttore(idProduttore)
{
    setObjectName(QStringLiteral("FrmImpegni"));
    setWindowTitle(QStringLiteral("Impegni"));

    DBGrid1 = Controlli::tabella(
        this, "DBGrid1",
        {QStringLiteral("Data"), QStringLiteral("Ora"), QStringLiteral("Quantita")});
    LblTotale1 = new QLabel(this);
    LblTotale1->setObjectName(QStringLiteral("LblTotale1"));
    LblTotale1->setAlignment(Qt::AlignRight);

    FrameEdit = new QFrame(this);
    FrameEdit->setObjectName(QStringLiteral("FrameEdit"));
    auto *edit = new QGridLayout(FrameEdit);
    TxtData = Controlli::casella(FrameEdit, "TxtData");
    // The mask keeps the slashes in place and takes digits only, but a "0" position may be left
    // blank, so an incomplete date can still reach Impegni::Controlla() on saving.
    TxtData->setInputMask(QStringLiteral("00/00/0000;_"));
    TxtOra = Controlli::casella(FrameEdit, "TxtOra");
    TxtQuantita = Controlli::casella(FrameEdit, "TxtQuantita");
    edit->addWidget(new QLabel(QStringLiteral("Data:"), FrameEdit), 0, 0);
    edit->addWidget(TxtData, 0, 1);
    edit->addWidget(new QLabel(QStringLiteral("Ora:"), FrameEdit), 1, 0);
    edit->addWidget(TxtOra, 1, 1);
    edit->addWidget(new QLabel(QStringLiteral("Quantità:"), FrameEdit), 2, 0);
    edit->addWidget(TxtQuantita, 2, 1);
    CmdSalva = Controlli::pulsante(FrameEdit, "CmdSalva", QStringLiteral("&Salva"));
    CmdAnnulla = Controlli::pulsante(FrameEdit, "CmdAnnulla", QStringLiteral("&Annulla"));
    edit->addWidget(CmdSalva, 3, 0);
    edit->addWidget(CmdAnnulla, 3, 1);
    // Disabling the frame disables its boxes and both its buttons; "Nuovo", F2 or a double click
    // on a row opens it again.
    FrameEdit->setEnabled(false);

    TxtDataFrom = Controlli::casella(this, "TxtDataFrom");
    TxtDataTo = Controlli::casella(this, "TxtDataTo");
    CmdVisualizza = Controlli::pulsante(this, "CmdVisualizza", QStringLiteral("Visualizza"));
    DBGrid2 = Controlli::tabella(this, "DBGrid2",
                                 {QStringLiteral("Data"), QStringLiteral("Ora"),
                                  QStringLiteral("Quantita"), QStringLiteral("Cognome"),
                                  QStringLiteral("Nome")});
    LblTotale2 = new QLabel(this);
    LblTotale2->setObjectName(QStringLiteral("LblTotale2"));
    LblTotale2->setAlignment(Qt::AlignRight);

    cmdnew = Controlli::pulsante(this, "cmdnew", QStringLiteral("&Nuovo "));
    cmdelimina = Controlli::pulsante(this, "cmdelimina", QStringLiteral("&Elimina"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));

    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(DBGrid1);
    sinistra->addWidget(LblTotale1);
    sinistra->addWidget(FrameEdit);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Dalla Data:"), this));
    periodo->addWidget(TxtDataFrom);
    periodo->addWidget(new QLabel(QStringLiteral("alla Data:"), this));
    periodo->addWidget(TxtDataTo);
    periodo->addWidget(CmdVisualizza);
    auto *destra = new QVBoxLayout;
    destra->addLayout(periodo);
    destra->addWidget(DBGrid2);
    destra->addWidget(LblTotale2);
    auto *corpo = new QHBoxLayout;
    corpo->addLayout(sinistra, 2);
    corpo->addLayout(destra, 3);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdnew);
    pulsanti->addWidget(cmdelimina);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(pulsanti);
    resize(900, 480);

    Guardia::collega(cmdnew, &QPushButton::clicked, this, [this] { cmdnew_Click(); });
    Guardia::collega(CmdSalva, &QPushButton::clicked, this, [this] { cmdSalva_Click(); });
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this, [this] { CmdAnnulla_Click(); });
    Guardia::collega(cmdelimina, &QPushButton::clicked, this, [this] { cmdelimina_Click(); });
    Guardia::collega(CmdVisualizza, &QPushButton::clicked, this, [this] { CmdVisualizza_Click(); });
    connect(CmdChiudi, &QPushButton::clicked, this, &QDialog::reject);
    Guardia::collega(DBGrid1, &QTableWidget::itemSelectionChanged, this,
                     [this] { mostraCorrente(); });
    Guardia::collega(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        // Clearing the flag makes the next save take the id of the current row, even when "Nuovo"
        // had been pressed before the double click.
        m_nuovo = false;
        FrameEdit->setEnabled(true);
        TxtData->setFocus();
    });

    // The dates go in before the first search, since CmdVisualizza_Click() reads its range from
    // these two boxes. With the working day in both, the right-hand list opens on that single day.
    const QString oggi = Formato::data(GLOBALI::stato().DataLavoro);
    TxtDataFrom->setText(oggi);
    TxtDataTo->setText(oggi);
    caricaProduttore();
    CmdVisualizza_Click();
}

QWidget *FrmImpegni::Crea(QWidget *principale, const QString &argomento)
{
    return new FrmImpegni(argomento.trimmed().toLongLong(), principale);
}

void FrmImpegni::riempi(QTableWidget *g, const QVector<Impegni::Impegno> &righe, bool nomi)
{
    // Refilling must not look like a selection made by the user: with the grid's signals blocked,
    // mostraCorrente() is not called while the rows are only partly replaced.
    const QSignalBlocker blocco(g);
    g->setRowCount(righe.size());
    for (int i = 0; i < righe.size(); ++i) {
        const auto &r = righe[i];
        // A null quantity gives an empty cell, so it can be told from a stored zero. The names are
        // added only for the grid that has the two extra columns.
        QStringList celle{Formato::data(r.data), oraBreve(r.ora),
                          r.quantita.isNull() ? QString() : r.quantita.toString()};
        if (nomi)
            celle << r.cognome << r.nome;
        for (int c = 0; c < celle.size(); ++c)
            g->setItem(i, c, new QTableWidgetItem(celle[c]));
    }
}

// Replaces m_righe before the grid, selects the first row and fills the edit boxes from it. The
// totals are not touched here: callers follow with CmdVisualizza_Click() when the quantities may
// have changed.
void FrmImpegni::caricaProduttore()
{
    m_righe = Impegni::DelProduttore(ArchivioAperto::corrente().database(), m_produttore);
    riempi(DBGrid1, m_righe, false);
    if (!m_righe.isEmpty())
        DBGrid1->selectRow(0);
    mostraCorrente();
}

void FrmImpegni::mostraCorrente()
{
    const int r = DBGrid1->currentRow();
    // currentRow() is -1 when no row is current, as with an empty list; the upper bound keeps the
    // index inside m_righe.
    if (r < 0 || r >= m_righe.size())
        return;
    const auto &i = m_righe[r];
    if (i.data.isValid())
        TxtData->setText(Formato::data(i.data));
    if (!i.ora.isEmpty())
        TxtOra->setText(oraBreve(i.ora));
    if (!i.quantita.isNull())
        TxtQuantita->setText(i.quantita.toString());
}

void FrmImpegni::cmdnew_Click()
{
    m_nuovo = true;
    FrameEdit->setEnabled(true);
    TxtData->setText(Formato::data(GLOBALI::stato().DataLavoro));
    TxtOra->clear();
    TxtQuantita->clear();
    TxtData->setFocus();
}

void FrmImpegni::cmdSalva_Click()
{
    const auto c = Impegni::Controlla({TxtData->text(), TxtOra->text(), TxtQuantita->text()});
    // A message means the check failed: nothing is written, the frame stays open and the focus
    // goes to the box at fault, the quantity being the remaining case.
    if (!c.messaggio.isEmpty()) {
        Messaggi::corrente().mostra({c.messaggio});
        QLineEdit *campo = c.campo == Impegni::Controllo::Campo::Data  ? TxtData
                           : c.campo == Impegni::Controllo::Campo::Ora ? TxtOra
                                                                       : TxtQuantita;
        campo->setFocus();
        return;
    }
    // Left empty for a new appointment; otherwise it carries the id of the selected row, and
    // without a selected row nothing is saved.
    std::optional<qint64> esistente;
    if (!m_nuovo) {
        const int r = DBGrid1->currentRow();
        if (r < 0 || r >= m_righe.size())
            return;
        esistente = m_righe[r].id;
    }
    Impegni::Salva(ArchivioAperto::corrente().database(), c, m_produttore, esistente);
    m_nuovo = false;
    FrameEdit->setEnabled(false);
    // Both lists are read again because the saved appointment may also fall within the days shown
    // on the right; the second call brings the totals up to date for the two of them.
    caricaProduttore();
    CmdVisualizza_Click();
}

void FrmImpegni::CmdAnnulla_Click()
{
    caricaProduttore();
}

void FrmImpegni::cmdelimina_Click()
{
    const int r = DBGrid1->currentRow();
    if (r < 0 || r >= m_righe.size())
        return;
    if (!Messaggi::corrente().domanda(QStringLiteral("Eliminare?"), QStringLiteral("Torchivar"),
                                      Messaggi::Icona::Domanda, true))
        return;
    Impegni::Elimina(ArchivioAperto::corrente().database(), m_righe[r].id);
    caricaProduttore();
    CmdVisualizza_Click();
}

void FrmImpegni::CmdVisualizza_Click()
{
    m_altri = Impegni::NelPeriodo(ArchivioAperto::corrente().database(),
                                  Formato::leggiData(TxtDataFrom->text().trimmed()),
                                  Formato::leggiData(TxtDataTo->text().trimmed()));
    riempi(DBGrid2, m_altri, true);
    CalcolaTotali();
}

// Works from the vectors and not from the grid texts, so m_righe and m_altri must both be loaded
// before it runs.
void FrmImpegni::CalcolaTotali()
{
    LblTotale1->setText(Impegni::Totale(m_righe));
    LblTotale2->setText(Impegni::Totale(m_altri));
}

void FrmImpegni::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_F2:
        Guardia::esegui(Modulo, QStringLiteral("Form_KeyDown"), [this] { cmdnew_Click(); });
        return;
    case Qt::Key_F10:
        // The key does not pass through the "Salva" button, so the frame's state is tested here;
        // otherwise F10 could save while no edit is open.
        if (FrameEdit->isEnabled())
            Guardia::esegui(Modulo, QStringLiteral("Form_KeyDown"), [this] { cmdSalva_Click(); });
        return;
    // Enter moves to the next field instead of reaching QDialog, which would press the dialog's
    // default button.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

bool FrmImpegni::event(QEvent *evento)
{
    // The period's list is read again when the window becomes active, so changes made meanwhile in
    // other windows show up. The event still goes on to QDialog, which has its own handling of it.
    if (evento->type() == QEvent::WindowActivate)
        Guardia::esegui(Modulo, QStringLiteral("Form_Activate"), [this] { CmdVisualizza_Click(); });
    return QDialog::event(evento);
}
