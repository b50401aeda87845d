/*
 * Shows one reference table in an editable grid, with the table's description deciding columns,
 * permissions, buttons and size. The grid model does no database work of its own: the constructor
 * gives it three functions that read, write and delete rows through TabelleRiferimento on the
 * archive open at that moment. The rows come in with carica, which crea calls right after
 * construction. Each way of closing passes through puoChiudere, which first settles the row being
 * edited, unless the archive itself is closing.
 */
#include "registries/ui/FrmTabellaRiferimento.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CollegamentoModificabile.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/ModelloModificabile.h"
#include "foundation/ui/Pulsanti.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using TabelleRiferimento::Tabella;

namespace {

// The texts are string literals, so the bare pointers stay valid for the whole run and the struct
// can be copied freely.
struct Aspetto
{
    const char *nome;
    const char *titolo;
    const char *sorgente; // the window's data source, as the program names it
    // "&Guida" with the information icon (crops, towns) or with none (varieties, forms).
    Messaggi::Icona iconaGuida;
};

// There is no default label, so a compiler can warn when a new Tabella value has no case. The
// return after the switch covers a value outside the enumeration, with empty texts rather than
// null pointers.
Aspetto aspetto(Tabella t)
{
    switch (t) {
    case Tabella::Colture:
        return {"FrmColture", " Colture", "DataColture", Messaggi::Icona::Informazione};
    case Tabella::Comuni:
        return {"FrmComuni", " COMUNI D'ITALIA", "DataComuni", Messaggi::Icona::Informazione};
    case Tabella::Varieta:
        return {"FrmVarieta", "Varieta", "DataVarieta", Messaggi::Icona::Nessuna};
    case Tabella::FormeAllevamento:
        return {"FrmFormeAllevamento", "Forme Allevamento", "DsMaster", Messaggi::Icona::Nessuna};
    case Tabella::QualitaOlive:
        return {"FrmMacroareeOlive", "Macroaree Olive", "DataQualitaOlive",
                Messaggi::Icona::Nessuna};
    }
    return {"", "", "", Messaggi::Icona::Nessuna};
}

using Controlli::pulsante;

} // namespace

QString FrmTabellaRiferimento::nomeFinestra(Tabella tabella)
{
    return QString::fromUtf8(aspetto(tabella).nome);
}

// m_descrizione is a reference, and the functions given to the model read it at each call, so the
// object returned by descrizione must outlive the window.
FrmTabellaRiferimento::FrmTabellaRiferimento(Tabella tabella, QWidget *parent)
    : QDialog(parent)
    , m_descrizione(TabelleRiferimento::descrizione(tabella))
    , m_modello(new ModelloModificabile(this))
{
    const Aspetto a = aspetto(tabella);
    setObjectName(QString::fromUtf8(a.nome));
    setWindowTitle(QString::fromUtf8(a.titolo));
    m_modello->setObjectName(QString::fromUtf8(a.sorgente));

    const auto &d = m_descrizione;
    std::vector<ModelloModificabile::Colonna> colonne;
    for (const auto &c : d.colonne)
        colonne.push_back({c.intestazione, c.modificabile});
    m_modello->setColonne(std::move(colonne));
    m_modello->setPermessi(true, d.aggiunta, d.eliminazione);
    // The grid's row and the table's row hold the same three parts; the grid's id is the table's
    // rowid.
    const auto converti = [](const RigaGriglia &r) {
        return TabelleRiferimento::Riga{r.id, r.chiave, r.valori};
    };
    // Each function asks ArchivioAperto for the database when it runs, so no database reference is
    // kept in the window.
    m_modello->setFunzioni(
        [this] {
            std::vector<RigaGriglia> righe;
            for (auto &r :
                 TabelleRiferimento::leggi(ArchivioAperto::corrente().database(), m_descrizione))
                righe.push_back({r.rowid, r.chiave, r.valori});
            return righe;
        },
        [this, converti](RigaGriglia &riga) {
            // scrivi works on a copy. The grid's row is replaced only on success, taking whatever
            // rowid, key and values r then holds; after a failure it keeps what the user typed.
            auto r = converti(riga);
            const EsitoScheda esito =
                TabelleRiferimento::scrivi(ArchivioAperto::corrente().database(), m_descrizione, r);
            if (esito.ok)
                riga = {r.rowid, r.chiave, r.valori};
            return esito;
        },
        [this, converti](const RigaGriglia &riga) {
            return TabelleRiferimento::elimina(ArchivioAperto::corrente().database(), m_descrizione,
                                               converti(riga));
        });

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The link receives both view and model, and comes before the widths because a table view can
    // size only columns its model already has.
    m_griglia = new CollegamentoModificabile(DBGrid1, m_modello);
    m_griglia->setDomandaEliminazione([] {
        return Messaggi::corrente().domanda(QStringLiteral("Eliminare la riga selezionata?"),
                                            QStringLiteral("Torchivar"), Messaggi::Icona::Domanda,
                                            true);
    });
    // Widths set, not measured: the towns are thousands of rows.
    for (int c = 0; c < int(d.colonne.size()); ++c)
        DBGrid1->setColumnWidth(
            c, d.colonne[size_t(c)].campo == QLatin1String("Descrizione") ? 320 : 110);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Every heading whole, and the window wide enough for every column side by side.
    Misure::intestazioniIntere(DBGrid1);
    // Measured after the widths and headings are settled, since a later change would not be
    // counted.
    DBGrid1->setMinimumWidth(Misure::larghezzaColonneGriglia(DBGrid1));

    auto *pulsanti = new QHBoxLayout;
    // Without adding, CmdNuovo and CmdGuida stay null, so code that uses them from outside must
    // test them first.
    if (d.aggiunta) {
        CmdNuovo = pulsante(this, "CmdNuovo", QStringLiteral("&Nuovo "));
        CmdGuida = pulsante(this, "CmdGuida", QStringLiteral("&Guida"));
        pulsanti->addWidget(CmdNuovo);
        pulsanti->addWidget(CmdGuida);
        Guardia::collega(CmdNuovo, &QPushButton::clicked, this,
                         &FrmTabellaRiferimento::CmdNuovo_Click);
        Guardia::collega(CmdGuida, &QPushButton::clicked, this,
                         &FrmTabellaRiferimento::CmdGuida_Click);
    }
    pulsanti->addStretch();
    CmdChiudi = pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    pulsanti->addWidget(CmdChiudi);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this,
                     &FrmTabellaRiferimento::CmdChiudi_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(pulsanti);
    // A table of two columns opens 520 wide, one of three or more 820.
    resize(d.colonne.size() > 2 ? 820 : 520, 460);

    // Another archive is opening: what is pending here belongs to the old one and goes.
    connect(&ArchivioAperto::corrente(), &ArchivioAperto::inChiusura, this, [this] {
        // The flag must be set before close(), which reaches puoChiudere through closeEvent:
        // otherwise concludi would run there and could keep the window open.
        m_chiusuraArchivio = true;
        m_modello->annullaInSospeso();
        close();
    });
}

FrmTabellaRiferimento *FrmTabellaRiferimento::crea(Tabella tabella, QWidget *parent)
{
    auto *f = new FrmTabellaRiferimento(tabella, parent);
    // The constructor does not call carica, so a window made without crea needs this call before
    // it is shown.
    f->carica();
    return f;
}

void FrmTabellaRiferimento::carica()
{
    m_modello->ricarica();
    // The index is taken after the reload, because a model that is reset invalidates the older
    // ones.
    DBGrid1->setCurrentIndex(m_modello->index(0, 0));
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

void FrmTabellaRiferimento::CmdNuovo_Click()
{
    m_griglia->nuovaRiga();
}

void FrmTabellaRiferimento::CmdGuida_Click()
{
    Messaggi::Messaggio m;
    m.testo = QStringLiteral("Guida non disponibile");
    m.icona = aspetto(m_descrizione.tabella).iconaGuida;
    Messaggi::corrente().mostra(m);
}

void FrmTabellaRiferimento::CmdChiudi_Click()
{
    close();
}

bool FrmTabellaRiferimento::puoChiudere()
{
    // Closing leaves the row being edited: it is written, or the window stays with it.
    if (m_chiusuraArchivio)
        return true;
    // The initial true is what remains if concludi throws before the assignment and Guardia
    // absorbs the exception; only an explicit false from concludi keeps the window open.
    bool chiudi = true;
    Guardia::esegui(objectName(), QStringLiteral("Form_Unload"),
                    [&] { chiudi = m_griglia->concludi(); });
    return chiudi;
}

void FrmTabellaRiferimento::closeEvent(QCloseEvent *evento)
{
    if (!puoChiudere()) {
        evento->ignore();
        return;
    }
    // For a visible dialog QDialog::closeEvent calls the virtual reject(), so puoChiudere runs a
    // second time during the same closing. It must therefore give the same answer once the row has
    // been settled.
    QDialog::closeEvent(evento);
}

void FrmTabellaRiferimento::reject()
{
    // Escape goes through the same check as "&Chiudi" and the close box.
    if (puoChiudere())
        QDialog::reject();
}
