/*
 * Edits the minimum and maximum yield of each month together with the setting that switches the
 * table on. The setting belongs to the record of Parametri handled by the base class, while the
 * bands pass through the grid model, whose callbacks read and write them with ResaMese. The
 * constructor recomputes the averages before it loads the grid. Both ways of closing finish the
 * grid's pending edit first and go on to the base class only if that succeeds.
 */
#include "milling/ui/FrmResaMese.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Guardia.h"
#include "foundation/Parametri.h"
#include "foundation/ui/CollegamentoModificabile.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/ModelloModificabile.h"
#include "milling/ResaMese.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

FrmResaMese::FrmResaMese(QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("Parametri"), QStringLiteral("rowid")), parent)
    , DataResaMese(new ModelloModificabile(this))
{
    setObjectName(QStringLiteral("FrmResaMese"));
    setWindowTitle(QStringLiteral(" Genera resa olio automatica"));
    setPoliticaChiusura(Politica::ControllaEScrivi);

    auto *frame1 = new QFrame(this);
    auto *riga = new QHBoxLayout(frame1);
    auto *etichetta = new QLabel(QStringLiteral("Attiva tabella :"), frame1);
    etichetta->setObjectName(QStringLiteral("LblResaCasuale"));
    CmbResaCasuale = new QComboBox(frame1);
    CmbResaCasuale->setObjectName(QStringLiteral("CmbResaCasuale"));
    CmbResaCasuale->addItems({QStringLiteral("SI"), QStringLiteral("NO")});
    riga->addWidget(etichetta);
    riga->addWidget(CmbResaCasuale);
    riga->addStretch();
    // Ties the combo to the field ResaCasuale of the record, so it has to be done before mostra is
    // called below.
    lega(CmbResaCasuale, QStringLiteral("ResaCasuale"));

    DataResaMese->setObjectName(QStringLiteral("DataResaMese"));
    DataResaMese->setColonne({{QStringLiteral("Mese"), false},
                              {QStringLiteral("Resa Min."), true},
                              {QStringLiteral("Resa Max."), true},
                              {QStringLiteral("Resa Media"), false}});
    DataResaMese->setPermessi(true, false, false);
    DataResaMese->setFunzioni(
        [] {
            // Each row carries the band's rowid, and the write callback hands it back as r.id to
            // address the same band. Only values 1 and 2, minimum and maximum, are written; month
            // and average are columns the user cannot type into.
            std::vector<RigaGriglia> righe;
            for (const auto &b : ResaMese::LeggiBande(ArchivioAperto::corrente().database()))
                righe.push_back({b.rowid, b.rowid, {b.mese, b.resaMin, b.resaMax, b.resaMedia}});
            return righe;
        },
        [](RigaGriglia &r) {
            return ResaMese::ScriviBanda(ArchivioAperto::corrente().database(), r.id,
                                         r.valori.value(1).toString(),
                                         r.valori.value(2).toString());
        },
        [](const RigaGriglia &) { return EsitoEliminazione{}; });
    TDBGrid1 = new QTableView(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    m_griglia = new CollegamentoModificabile(TDBGrid1, DataResaMese);
    TDBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(TDBGrid1);
    resize(520, 420);
    // The parameters held in memory are read again after a save, so they do not keep the earlier
    // setting.
    connect(this, &FinestraScheda::salvata, this, [] { ContestoParametri::corrente().ricarica(); });
    ConvenzioniTastiera::installa(this);

    // Fresh averages from the start, then the rows to show.
    db::Database &db = ArchivioAperto::corrente().database();
    // Without a row in Parametri the window shows a new record, and the campaign is taken from a
    // null value.
    const auto parametri = archivio().primaRiga(db);
    mostra(parametri.value_or(archivio().nuova()));
    ResaMese::RicalcolaResaMedia(
        db, FUNZIONI::TestoNonNullo(parametri ? parametri->valore(QStringLiteral("CampagnaOlearia"))
                                              : QVariant()));
    // Must follow the recalculation, or the grid would show the averages stored before it.
    DataResaMese->ricarica();
}

QWidget *FrmResaMese::Crea(QWidget *principale, const QString &)
{
    return new FrmResaMese(principale);
}

void FrmResaMese::closeEvent(QCloseEvent *evento)
{
    // A band being typed is written first; a refusal keeps the window open.
    bool ok = false;
    // The variable ok starts as false and is set only by a completed call, so the window also
    // stays open if the guarded step ends early.
    Guardia::esegui(objectName(), QStringLiteral("chiudi"), [&] { ok = m_griglia->concludi(); });
    if (!ok) {
        evento->ignore();
        return;
    }
    FinestraScheda::closeEvent(evento);
}

// The grid is finished here too, so that the base class does not start closing with a band still
// in its editor.
void FrmResaMese::reject()
{
    // Esc closes the window the way its close box does: the band being typed first.
    bool ok = false;
    Guardia::esegui(objectName(), QStringLiteral("chiudi"), [&] { ok = m_griglia->concludi(); });
    if (ok)
        FinestraScheda::reject();
}
