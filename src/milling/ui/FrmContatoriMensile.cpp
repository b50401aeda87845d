/*
 * Shows one processing line's twelve months and season totals in a read-only grid, above two
 * editable settings. The settings are bound to database rows, the coefficient to `ContaKW` and the
 * activation choice to `Parametri`, and go through the frame's load and save. The grid is bound to
 * nothing: Calcola reads the stored counters and writes the finished texts into the boxes. It runs
 * at the end of construction, on the button, when the coefficient box is left and whenever the
 * window becomes active.
 */
#include "milling/ui/FrmContatoriMensile.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/LineeLavorazione.h"
#include "milling/ContatoriLinee.h"
#include "milling/ContatoriMensili.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Position of the `Parametri` row among the window's rows. Calls that give no position work on the
// `ContaKW` row handed to the base constructor.
constexpr int RigaParametri = 1;
}

// The order of the steps matters: the second row is added before costruisci() binds a control to
// it, and the controls exist before mostra() and Calcola() fill them. A missing `ContaKW` row
// throws, so the window is never built without it.
FrmContatoriMensile::FrmContatoriMensile(int indice, QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("ContaKW"), QStringLiteral("rowid")), parent)
    , m_indice(indice)
{
    setObjectName(QStringLiteral("FrmContatoriMensile"));
    setWindowTitle(QStringLiteral(" Dettagli Linea ") + LineeLavorazione::letteraDaIndice(indice));
    setPoliticaChiusura(Politica::ControllaEScrivi);
    aggiungiRiga(ArchivioSchede(QStringLiteral("Parametri"), QStringLiteral("rowid")));
    costruisci();
    // `AttivaConsumo` is also held in memory with the other parameters; reading them again after a
    // save lets the rest of the program see the new answer.
    connect(this, &FinestraScheda::salvata, this, [] { ContestoParametri::corrente().ricarica(); });
    ConvenzioniTastiera::installa(this);

    db::Database &db = ArchivioAperto::corrente().database();
    // The lines share a single row, each with its own columns, so the first row serves whatever
    // the index.
    const auto contaKW = archivio().primaRiga(db);
    if (!contaKW)
        throw LineeLavorazione::RigaMancante(QStringLiteral("ContaKW"));
    const ArchivioSchede parametri(QStringLiteral("Parametri"), QStringLiteral("rowid"));
    // Unlike `ContaKW`, a missing `Parametri` row is no error: a new one takes its place.
    impostaRiga(RigaParametri, parametri.primaRiga(db).value_or(parametri.nuova()));
    mostra(*contaKW);
    Calcola();
}

// Lays out the grid as row 0 for the two group captions, row 1 for the headings, then one row per
// month and the totals last, and below it the settings and buttons. Bindings and connections
// follow once the controls exist.
void FrmContatoriMensile::costruisci()
{
    const bool sansificio = GLOBALI::ModoSansificio();
    auto *principale = new QVBoxLayout(this);
    auto *griglia = new QGridLayout;
    principale->addLayout(griglia);
    TxtConsumoGasolio = new QLabel(
        sansificio ? QStringLiteral("CONSUMO ESANO") : QStringLiteral("CONSUMO GASOLIO"), this);
    TxtConsumoGasolio->setObjectName(QStringLiteral("TxtConsumoGasolio"));
    TxtConsumoGasolio->setAlignment(Qt::AlignCenter);
    auto *elettrico = new QLabel(QStringLiteral("CONSUMO ELETTRICO"), this);
    elettrico->setAlignment(Qt::AlignCenter);
    // Each caption spans two columns: electricity covers KW and its average (3 and 4), fuel covers
    // litres and their average (5 and 6).
    griglia->addWidget(elettrico, 0, 3, 1, 2);
    griglia->addWidget(TxtConsumoGasolio, 0, 5, 1, 2);
    const QStringList intestazioni = {QStringLiteral("MESE"),    QStringLiteral("OLIVE MOLITE"),
                                      QStringLiteral("N.\nORE"), QStringLiteral("KW"),
                                      QStringLiteral("MEDIO"),   QStringLiteral("LITRI"),
                                      QStringLiteral("MEDIO")};
    for (int c = 0; c < intestazioni.size(); ++c)
        griglia->addWidget(new QLabel(intestazioni[c], this), 1, c);

    auto casella = [&](const QString &nome, int riga, int colonna) {
        auto *e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setReadOnly(true);
        griglia->addWidget(e, riga, colonna);
        return e;
    };
    int riga = 2;
    // `m` is the calendar month and `riga` the place on screen. The arrays are indexed by `m`, so
    // TxtKW[0] is January's box wherever the season order puts January, and Calcola needs no
    // knowledge of that order.
    for (int m : ContatoriMensili::ordineStagione()) {
        const QString n = QString::number(m);
        TxtMese[m] = casella(QStringLiteral("TxtMese_") + n, riga, 0);
        TxtMese[m]->setText(ContatoriLinee::nomiMesi()[size_t(m)]);
        TxtOliveMolite[m] = casella(QStringLiteral("TxtOliveMolite_") + n, riga, 1);
        TxtNOre[m] = casella(QStringLiteral("TxtNOre_") + n, riga, 2);
        TxtKW[m] = casella(QStringLiteral("TxtKW_") + n, riga, 3);
        TxtKWMedia[m] = casella(QStringLiteral("TxtKWMedia_") + n, riga, 4);
        TxtLitri[m] = casella(QStringLiteral("TxtLitri_") + n, riga, 5);
        TxtLitriMedia[m] = casella(QStringLiteral("TxtLitriMedia_") + n, riga, 6);
        ++riga;
    }
    // The month boxes use the suffixes 0 to 11, so 12 is free for the totals caption. This box is
    // not kept in TxtMese, which has room for the twelve months only.
    casella(QStringLiteral("TxtMese_12"), riga, 0)->setText(QStringLiteral("TOTALE"));
    TxtTotOliveMolite = casella(QStringLiteral("TxtTotOliveMolite"), riga, 1);
    TxtTotOre = casella(QStringLiteral("TxtTotOre"), riga, 2);
    TxtTotKw = casella(QStringLiteral("TxtTotKw"), riga, 3);
    TxtTotMediaKW = casella(QStringLiteral("TxtTotMediaKW"), riga, 4);
    TxtTotLitri = casella(QStringLiteral("TxtTotLitri"), riga, 5);
    TxtTotMediaLitri = casella(QStringLiteral("TxtTotMediaLitri"), riga, 6);

    auto *impostazioni = new QHBoxLayout;
    auto *lblAttiva = new QLabel(QStringLiteral("Attiva:"), this);
    lblAttiva->setObjectName(QStringLiteral("LblResaCasuale"));
    CmbResaCasuale = new QComboBox(this);
    CmbResaCasuale->setObjectName(QStringLiteral("CmbResaCasuale"));
    CmbResaCasuale->addItems({QStringLiteral("SI"), QStringLiteral("NO")});
    LblConsumo = new QLabel(
        sansificio ? QStringLiteral("Consumo Kg/Ql") : QStringLiteral("Consumo Lt/Ql"), this);
    LblConsumo->setObjectName(QStringLiteral("LblConsumo"));
    TxtCoefficiente = new QLineEdit(this);
    TxtCoefficiente->setObjectName(QStringLiteral("TxtCoefficiente"));
    ConvenzioniTastiera::segnaNumerico(TxtCoefficiente);
    for (QWidget *w :
         std::initializer_list<QWidget *>{lblAttiva, CmbResaCasuale, LblConsumo, TxtCoefficiente})
        impostazioni->addWidget(w);
    CmdAggiorna = Controlli::pulsante(this, "CmdAggiorna", QStringLiteral("&Aggiorna"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    impostazioni->addWidget(CmdAggiorna);
    impostazioni->addWidget(CmdChiudi);
    principale->addLayout(impostazioni);

    // The index picks the column, so the window for line B edits B's coefficient and leaves the
    // other lines' columns alone.
    lega(TxtCoefficiente,
         LineeLavorazione::nomeColonna(LineeLavorazione::Colonna::ConsumoLTQL, m_indice));
    lega(CmbResaCasuale, QStringLiteral("AttivaConsumo"), RigaParametri);

    Guardia::collega(CmdAggiorna, &QPushButton::clicked, this, &FrmContatoriMensile::Calcola);
    Guardia::collega(TxtCoefficiente, &QLineEdit::editingFinished, this,
                     &FrmContatoriMensile::Calcola);
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });
    setPulsanteChiudi(CmdChiudi);
}

// Qt sends this event both when the window gains and when it loses activation; the
// isActiveWindow() test keeps the gain only. Coming back from another window thus refreshes the
// grid.
void FrmContatoriMensile::changeEvent(QEvent *evento)
{
    if (evento->type() == QEvent::ActivationChange && isActiveWindow())
        Guardia::esegui(objectName(), QStringLiteral("Activate"), [this] { Calcola(); });
    FinestraScheda::changeEvent(evento);
}

// Reads the line's monthly row and its kilograms per hour from the database at each run and lets
// ContatoriMensili::calcola turn them into texts. What is typed in the boxes takes no part.
void FrmContatoriMensile::Calcola()
{
    db::Database &db = ArchivioAperto::corrente().database();
    const auto riga = ContatoriMensili::leggiRiga(db, m_indice);
    const auto linea = LineeLavorazione::leggiLinea(db, m_indice);
    const auto p = ContatoriMensili::calcola(riga, linea.kgOliveOra);
    for (size_t m = 0; m < 12; ++m) {
        const auto &v = p.mesi[m];
        TxtOliveMolite[m]->setText(v.olive);
        TxtNOre[m]->setText(v.ore);
        TxtKW[m]->setText(v.kw);
        TxtKWMedia[m]->setText(v.kwMedia);
        TxtLitri[m]->setText(v.litri);
        // The average is optional: when there is none, the box keeps the text it already had.
        if (v.litriMedia)
            TxtLitriMedia[m]->setText(*v.litriMedia);
    }
    TxtTotOliveMolite->setText(p.totOlive);
    TxtTotOre->setText(p.totOre);
    TxtTotKw->setText(p.totKw);
    TxtTotLitri->setText(p.totLitri);
    if (p.totMediaKw)
        TxtTotMediaKW->setText(*p.totMediaKw);
    if (p.totMediaLitri)
        TxtTotMediaLitri->setText(*p.totMediaLitri);
}
