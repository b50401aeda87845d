/*
 * Builds the window that edits the single row of export parameters. Two lists of groups describe
 * the purchase and sales halves, and one lambda turns each list into a column of labelled boxes,
 * tying every box to its database column. Only when all the boxes are tied is the row read and
 * shown. A new parameter is thus mostly a new entry in a list, provided the table has the column.
 */
#include "export/ui/FrmParametriExport.h"

#include "export/GiornaleContabile.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/schede/ArchivioSchede.h"
#include "foundation/ui/Pulsanti.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// `campo` is used twice: as the column of Parametri_Passepartout the box is tied to, and after
// "Txt" as the box's object name. `etichetta` is only the text shown.
struct CampoParametro
{
    const char *campo;
    const char *etichetta;
};

// Fields drawn together in one box, in the order given. A group with an empty title gets no
// heading row.
struct GruppoParametri
{
    const char *titolo;
    std::vector<CampoParametro> campi;
};

// The group of the subjects' general accounts: each box holds the leading part of an account,
// which the export completes with each subject's own code.
const char *const Contropartite = "Contropartite generali";

} // namespace

FrmParametriExport::FrmParametriExport(QWidget *parent)
    : FinestraScheda(
          ArchivioSchede(QStringLiteral("Parametri_Passepartout"), QStringLiteral("rowid")), parent)
{
    setObjectName(QStringLiteral("FrmParametriExport"));
    // Named as the menu item and the settings button that open it.
    setWindowTitle(QStringLiteral("Parametri Export"));
    // No Save button: the row is written when the window closes.
    setPoliticaChiusura(Politica::ControllaEScrivi);

    // The column names differ from the labels in the general accounts: "Clienti" holds the
    // producers' prefix and "ClientiEsterni" the customers'. The AFR_ names are also those by
    // which the purchase entries look up their accounts, so a renamed column must change there
    // too.
    const std::vector<GruppoParametri> acquisti = {
        {"Autofatture/Fatture Cessione Sansa",
         {{"AFR_CessioneSansa_Sansa", "Sansa"}, {"AFR_CessioneSansa_Molenda", "Molenda "}}},
        {"Autofatture/Fatture Acquisto Olio Prod", {{"AFR_AcquistoOlio_Olio", "Olio"}}},
        {"Autofatture/Fatture Acquisto Olio Terzi", {{"AFR_AcquistoOlioTerzi_Olio", "Olio"}}},
        {"Autofatture/Fatture Acquisto Olive", {{"AFR_AcquistoOlive_Olive", "Olive"}}},
        {"", {{"CausaleAcquisti", "Causale Acquisti :"}}},
        {Contropartite,
         {{"Clienti", "Produttori"},
          {"FornitoriProduttori", "Fornitori Produttori"},
          {"Fornitori", "Fornitori"},
          {"ClientiEsterni", "Clienti"},
          {"Sansifici", "Sansifici"}}},
    };
    // The FE_ names are the keys the sales entries use for their accounts, and IvaNsCredito and
    // IvaNsDebito are named in the table of document kinds; the spelling must stay the same in
    // both places.
    const std::vector<GruppoParametri> vendite = {
        {"Fatture Molitura",
         {{"FE_Molitura_PrestazioneServizio", "Prestazione servizio"},
          {"FE_Molitura_Sansa", "Sansa"},
          {"FE_Molitura_Molenda", "Molenda "}}},
        {"Fatture Vendita Olio", {{"FE_VenditaOlio_Olio", "Olio"}}},
        {"Fatture Vendita Sansa", {{"FE_VenditaSansa_Sansa", "Sansa"}}},
        {"", {{"CausaleVendite", "Causale Vendite :"}}},
        {"IVA",
         {{"SezionaleIVA_FR", "Sezionale Fatture Acquisto :"},
          {"SezionaleIVA_AR", "Sezionale Autofatture Acquisto :"},
          {"SezionaleIVA_FE", "Sezionale Fatture di Vendita :"},
          {"IvaNsCredito", "Iva ns/Credito"},
          {"IvaNsDebito", "Iva ns/Debito"}}},
    };
    // Makes one half of the window from its list. It captures `this` because the boxes need a
    // parent and lega() is a method of the window; it is called only inside this constructor.
    const auto meta = [this](const QString &titolo, const std::vector<GruppoParametri> &gruppi) {
        auto *colonna = new QVBoxLayout;
        auto *testa = new QLabel(titolo, this);
        testa->setAlignment(Qt::AlignCenter);
        testa->setFrameShape(QFrame::Panel);
        colonna->addWidget(testa);
        for (const GruppoParametri &g : gruppi) {
            auto *box = new QGroupBox(this);
            auto *griglia = new QGridLayout(box);
            griglia->setVerticalSpacing(2);
            // The group's name never runs into the heading of the boxes' column.
            griglia->setHorizontalSpacing(fontMetrics().horizontalAdvance(QStringLiteral("MM")));
            // The next free grid row. "Fatture Molitura" has its heading in row 0 and its fields
            // in rows 1 to 3, while the untitled "Causale Vendite :" group starts its field in row
            // 0.
            int r = 0;
            if (*g.titolo) {
                griglia->addWidget(new QLabel(QString::fromUtf8(g.titolo), box), r, 0);
                // Compares the text, not the pointers, so the heading stays right even if the
                // title is written out as a separate literal.
                const bool prefissi = qstrcmp(g.titolo, Contropartite) == 0;
                griglia->addWidget(new QLabel(prefissi ? QStringLiteral("Prefisso conto")
                                                       : QStringLiteral("Codice conto"),
                                              box),
                                   r, 1);
                ++r;
            }
            for (const CampoParametro &c : g.campi) {
                auto *casella = new QLineEdit(box);
                // The column "Clienti" gives a box named "TxtClienti". Column names are plain
                // Latin-1, while titles and labels are read as UTF-8 so that they may hold
                // accented letters.
                casella->setObjectName(QStringLiteral("Txt") + QString::fromLatin1(c.campo));
                // Limits typing to 50 characters; a limit changed here must still fit the column.
                casella->setMaxLength(50);
                auto *etichetta = new QLabel(QString::fromUtf8(c.etichetta), box);
                etichetta->setBuddy(casella);
                griglia->addWidget(etichetta, r, 0);
                griglia->addWidget(casella, r, 1);
                // Must come before mostra() below, which fills the window from the row.
                lega(casella, QString::fromLatin1(c.campo));
                ++r;
            }
            // Spare width goes to the label column, which keeps the boxes to the right of their
            // group.
            griglia->setColumnStretch(0, 1);
            colonna->addWidget(box);
        }
        // Takes up the spare height at the bottom, so that the groups of both halves start at the
        // top though the lists differ in length.
        colonna->addStretch();
        return colonna;
    };
    auto *meta2 = new QHBoxLayout;
    // Qt's default Tab order follows the creation of the widgets: the purchase boxes, then the
    // sales boxes, then the two buttons. Building the halves in another order would change it.
    meta2->addLayout(meta(QStringLiteral("ACQUISTI"), acquisti));
    meta2->addLayout(meta(QStringLiteral("VENDITE"), vendite));
    SSCommand1 = Controlli::pulsante(this, "SSCommand1", QStringLiteral("&Guida"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(SSCommand1);
    pulsanti->addStretch();
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(meta2);
    layout->addLayout(pulsanti);

    Guardia::collega(SSCommand1, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida in linea non disponibile!"));
    });
    // close() sends a close event, as the title bar's own button does, so both ways out follow the
    // closing policy set above.
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { close(); });

    db::Database &db = ArchivioAperto::corrente().database();
    // An archive without the row gets it now, so that the window always edits the one row.
    GiornaleContabile::leggiParametri(db);
    // Shows the first row, or a new one when the table gives none. value_or evaluates its argument
    // in either case, so nuova() is called even when a row is found.
    mostra(archivio().primaRiga(db).value_or(archivio().nuova()));
}

// Returns a window not yet shown. Its parent `principale` deletes it as Qt does with children;
// with a null parent the caller owns it. The second argument is not used.
QWidget *FrmParametriExport::Crea(QWidget *principale, const QString &)
{
    return new FrmParametriExport(principale);
}
