// What the designer shows in Italian while the layout files keep their names: the bands, the
// page and sum fields of the texts (read by the engine in both forms), the messages' title.
#include "StrumentiProva.h"
#include "support/Scatti.h"

#include "consegna/Installazione.h"
#include "consegna/LinguaItaliana.h"
#include "printtools/CampiStrumento.h"
#include "printtools/Espressioni.h"
#include "printtools/FrmDesigner.h"
#include "printtools/ModelloLayout.h"
#include "printtools/MotoreReport.h"
#include "printtools/PannelloProprieta.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace printtools;

namespace {

// Ties each band type to two names, the one stored in files and the one shown. Changing a stored
// name would make existing layouts unreadable, while the shown one can change freely.
TEST(NomiItaliani, LeBandeMostranoUnNomeItalianoEIlFileTieneIlSuo)
{
    struct Caso
    {
        TipoBanda tipo;
        const char *file;
        // Holds UTF-8, because of the accent in "Piè", and so is converted with fromUtf8; the file
        // names are plain ASCII.
        const char *mostrato;
    };
    const Caso casi[] = {
        {TipoBanda::IntestazionePagina, "pageHeader", "Intestazione di pagina"},
        {TipoBanda::PiedePagina, "pageFooter", "Piè di pagina"},
        {TipoBanda::IntestazioneMaster, "masterHeader", "Intestazione principale"},
        {TipoBanda::Master, "master", "Riga principale"},
        {TipoBanda::IntestazioneDettaglio, "detailHeader", "Intestazione di dettaglio"},
        {TipoBanda::Dettaglio, "detail", "Riga di dettaglio"},
        {TipoBanda::PiedeDettaglio, "detailFooter", "Piè di dettaglio"},
        {TipoBanda::PiedeMaster, "masterFooter", "Piè principale"},
        {TipoBanda::Riepilogo, "summary", "Riepilogo"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(nomeBanda(c.tipo), QLatin1String(c.file));
        EXPECT_EQ(etichettaBanda(c.tipo), QString::fromUtf8(c.mostrato));
        // A layout with the band, written and read back, names it as before.
        Layout l;
        // Only the type is given; the band's other members keep their defaults, and the layout has
        // no master table.
        l.bande.push_back(Banda{c.tipo});
        const QByteArray scritto = scriviLayout(l);
        // The search expects one blank after the colon, so it also depends on how the writer
        // spaces its JSON.
        EXPECT_TRUE(scritto.contains(QByteArray("\"type\": \"") + c.file + '"'))
            << scritto.toStdString();
        EXPECT_EQ(leggiLayout(scritto).bande.at(0).tipo, c.tipo);
    }
}

TEST(NomiItaliani, ITestiSiMostranoConINomiItaliani)
{
    // The names are recognised in any case and with blanks inside the brackets: "[ pages ]/[PAGE]"
    // becomes "[Pagine]/[Pagina]". Texts already in Italian come back unchanged, so converting
    // twice does no harm. "[Pageant]" stays because the whole name must match, and a bracket or
    // sum that is not closed is left as typed.
    const std::pair<const char *, const char *> casi[] = {
        {"Pagina [Page] di [Pages]", "Pagina [Pagina] di [Pagine]"},
        {"[ pages ]/[PAGE]", "[Pagine]/[Pagina]"},
        {"Totale [SUM(TbDoc_Tab.Importo)] kg", "Totale [SOMMA(TbDoc_Tab.Importo)] kg"},
        {"[sum( T.Kg )]", "[SOMMA(T.Kg)]"},
        {"Pagina [Pagina] di [Pagine] [SOMMA(T.Kg)]", "Pagina [Pagina] di [Pagine] [SOMMA(T.Kg)]"},
        {"N. [TbDoc.NDOC] [nota libera] [Pageant]", "N. [TbDoc.NDOC] [nota libera] [Pageant]"},
        {"[SUM T.Kg] [SUM(T.Kg", "[SUM T.Kg] [SUM(T.Kg"},
        {"Pagina [Page", "Pagina [Page"},
        {"", ""},
    };
    for (const auto &[scritto, mostrato] : casi) {
        SCOPED_TRACE(scritto);
        EXPECT_EQ(testoItaliano(QString::fromUtf8(scritto)), QString::fromUtf8(mostrato));
    }
}

// Documents of one detail row each, numbered pages per document.
DatiReport dueDocumenti()
{
    DatiReport d;
    // The IDs are numbers here and texts in the detail table, so the link between the two must
    // hold across the types.
    d.aggiungi(Tabella{QStringLiteral("TbDoc"),
                       {QStringLiteral("ID"), QStringLiteral("NDOC")},
                       {{1, QStringLiteral("N1")}, {2, QStringLiteral("N2")}}});
    // Document 1 has the rows 2,50 and 1,50, which give 4,00; document 2 has the single row 7,
    // which "n2" prints as 7,00.
    d.aggiungi(Tabella{QStringLiteral("TbDoc_Tab"),
                       {QStringLiteral("ID"), QStringLiteral("Importo")},
                       {{QStringLiteral("1"), QStringLiteral("2,50")},
                        {QStringLiteral("1"), QStringLiteral("1,50")},
                        {QStringLiteral("2"), QStringLiteral("7")}}});
    return d;
}

// Puts `piede` in the place of %1 inside the JSON without escaping it, so the text must hold no
// double quotes or backslashes. The layout has no detail band: the footer still prints once per
// document and sums its rows.
Layout layoutConPiede(const QString &piede)
{
    return leggiLayout(QStringLiteral(R"({"format": "torchivar-layout", "version": 1,
      "data": {"master": "TbDoc", "detail": "TbDoc_Tab"}, "pageNumbers": "master",
      "bands": [
        {"type": "master", "height": 10, "newPage": true, "objects": [
          {"type": "text", "x": 0, "y": 0, "w": 100, "h": 8, "text": "[TbDoc.NDOC]"}]},
        {"type": "detailFooter", "height": 10, "objects": [
          {"type": "text", "x": 0, "y": 0, "w": 100, "h": 8, "format": "n2", "text": "%1"}]}
      ]})")
                           .arg(piede)
                           .toUtf8());
}

TEST(NomiItaliani, IlMotoreLeggeINomiItalianiComeQuelliInglesi)
{
    const QString inglese =
        QStringLiteral("Pagina [Page] di [Pages], totale [SUM(TbDoc_Tab.Importo)]");
    const QString italiano =
        QStringLiteral("Pagina [pagina] di [Pagine], totale [SOMMA(TbDoc_Tab.Importo)]");
    // Both wordings must give the same output. The Italian one also writes "[pagina]" in small
    // letters, so case must not matter here either.
    for (const QString &piede : {inglese, italiano}) {
        SCOPED_TRACE(piede.toStdString());
        const ReportPreparato r = preparaReport(layoutConPiede(piede), dueDocumenti(), QString());
        ASSERT_EQ(r.pagine.size(), 2u);
        QStringList testi;
        for (const PaginaPreparata &p : r.pagine)
            for (const ElementoPagina &e : p.elementi)
                testi << e.testo;
        // The whole list is compared, so each page must hold just its heading and its footer, in
        // this order. Numbering restarts with each master, hence "1 di 1" on both pages.
        EXPECT_EQ(testi, (QStringList{
                             QStringLiteral("N1"), QStringLiteral("Pagina 1 di 1, totale 4,00"),
                             QStringLiteral("N2"), QStringLiteral("Pagina 1 di 1, totale 7,00")}));
    }

    // The field check reads the sum's field in either form.
    Layout l = layoutConPiede(QStringLiteral("[SOMMA(TbDoc_Tab.Nessuno)] [SUM(TbDoc_Tab.Niente)]"));
    // The names come back as table and column, without the sum around them and in the order of the
    // text.
    EXPECT_EQ(
        campiSconosciuti(l, Strumento::Documenti),
        (QStringList{QStringLiteral("TbDoc_Tab.Nessuno"), QStringLiteral("TbDoc_Tab.Niente")}));
}

TEST(NomiItaliani, IlDesignerMostraINomiItalianiSenzaCambiareIlModulo)
{
    StrumentiProva prova;
    Layout l = layoutConPiede(QStringLiteral("Pagina [Page] di [Pages]"));
    // A copy is kept because `l` is moved into the designer below and can't be compared
    // afterwards.
    const Layout originale = l;
    FrmDesigner d(QDir(prova.cartellaReport()).filePath(QStringLiteral("PIEDE.frf")), std::move(l),
                  DatiReport{}, Strumento::Documenti, prova.servizi);
    PannelloProprieta *p = d.pannello();
    QStringList bande;
    for (int i = 0; i < p->CmbBanda->count(); ++i)
        bande << p->CmbBanda->itemText(i);
    // The box lists just the bands this layout has, in the layout's order, not all the possible
    // types.
    EXPECT_EQ(bande, (QStringList{QStringLiteral("Riga principale"),
                                  QString::fromUtf8("Piè di dettaglio")}));

    // The page footer's text reads in Italian in the box; leaving the box untouched changes
    // nothing, a change stores the Italian names, which print alike.
    d.editor().seleziona({RifOggetto{1, 0}});
    EXPECT_EQ(p->TxtTesto->text(), QStringLiteral("Pagina [Pagina] di [Pagine]"));
    // Emitting the signal stands for leaving the box, since setText alone does not send it.
    emit p->TxtTesto->editingFinished();
    // The box shows "[Pagina]" while the layout holds "[Page]". If the panel compared the box with
    // the stored text instead of the shown one, merely leaving the box would count as a change.
    EXPECT_FALSE(d.editor().modificato());
    EXPECT_EQ(d.layout(), originale);
    p->TxtTesto->setText(QStringLiteral("Pag. [Pagina] di [Pagine]"));
    emit p->TxtTesto->editingFinished();
    EXPECT_EQ(d.layout().bande[1].oggetti[0].testo, QStringLiteral("Pag. [Pagina] di [Pagine]"));

    // The page number the menu inserts uses the Italian names.
    d.editor().seleziona({});
    d.CmdNumeroPagina->trigger();
    bool trovato = false;
    // All bands are searched, as the test does not fix which one receives the new text. The text
    // edited above starts with "Pag." and so can't be taken for the inserted one.
    for (const Banda &b : d.layout().bande)
        for (const Oggetto &o : b.oggetti)
            trovato = trovato || o.testo == QStringLiteral("Pagina [Pagina] di [Pagine]");
    EXPECT_TRUE(trovato);
}

// Qt adds the foundry in square brackets to a family's name when several foundries offer the same
// family; the list must show the bare name.
TEST(NomiItaliani, ICaratteriSiMostranoSenzaFonderia)
{
    StrumentiProva prova;
    FrmDesigner d(QDir(prova.cartellaReport()).filePath(QStringLiteral("F.frf")), Layout{},
                  DatiReport{}, Strumento::Documenti, prova.servizi);
    const QComboBox *famiglie = d.pannello()->CmbFamiglia;
    // Without this check an empty list would pass, because the loop would have nothing to look at.
    ASSERT_GT(famiglie->count(), 0);
    for (int i = 0; i < famiglie->count(); ++i) {
        SCOPED_TRACE(famiglie->itemText(i).toStdString());
        EXPECT_FALSE(famiglie->itemText(i).contains(QLatin1Char('[')));
    }
}

} // namespace

// The designer's image picker is the main program's file dialog: Qt's own, with the size and
// date columns in the program's Italian whatever the machine's locale, each column whole.
TEST(NomiItaliani, IlSelettoreDiImmaginiParlaItaliano)
{
    // Keeps the default locale in force before the change, to be put back at the end for the tests
    // that run after this one in the same process.
    const QLocale prima;
    LinguaItaliana::installa(); // as the tools start: Italian locale and Qt's Italian texts
    StrumentiProva prova;
    FrmDesigner d(QDir(prova.cartellaReport()).filePath(QStringLiteral("LOGO.frf")), Layout{},
                  DatiReport{}, Strumento::Documenti, prova.servizi);
    // An image beside the layouts, of a known size and time.
    const QString immagine = QDir(d.sessione().cartella()).filePath(QStringLiteral("logo.png"));
    QDir().mkpath(d.sessione().cartella());
    {
        // The block closes the file before the dialog reads its size and date.
        QFile f(immagine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Below 1024 bytes, so the size column shows the exact number of bytes. The content is no
        // real picture, which is enough for a list of names, sizes and dates.
        f.write(QByteArray(609, 'x'));
        // The data must reach the file before its time is set; a write left for the closing would
        // replace the time with the current one.
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 18), QTime(5, 52, 36)),
                                  QFileDevice::FileModificationTime));
    }
    d.resize(1366, 768);
    d.show();
    // Becomes true only once the image's row is found. If the timer's checks stop early, the last
    // check of the test still fails.
    bool visto = false;
    // Must be queued before the command is triggered: the dialog runs its own event loop, and the
    // timer fires inside that loop.
    QTimer::singleShot(0, [&] {
        QFileDialog *dialogo = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            return dialogo != nullptr;
        }));
        // Only Qt's own dialog has child widgets to look up; "treeView" and "sidebar" below are
        // the names Qt gives them.
        EXPECT_TRUE(dialogo->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Immagine"));
        EXPECT_LE(dialogo->width(), 1366);
        EXPECT_LE(dialogo->height(), 768);
        auto *vista = dialogo->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(vista, nullptr);
        QAbstractItemModel *modello = vista->model();
        QModelIndex riga;
        // The file model reads the folder in the background, so the row may appear only after some
        // turns of the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (int i = 0; i < modello->rowCount(vista->rootIndex()); ++i)
                if (modello->index(i, 0, vista->rootIndex()).data() == "logo.png")
                    riga = modello->index(i, 0, vista->rootIndex());
            return riga.isValid();
        }));
        if (riga.isValid()) {
            visto = true;
            EXPECT_EQ(riga.siblingAtColumn(1).data().toString(), "609 byte");
            // Column 3 is the date, day first and without the 36 seconds; column 1 above is the
            // size.
            EXPECT_EQ(riga.siblingAtColumn(3).data().toString(), "18/12/2026 05:52");
            // Gives the header time to settle its column widths before they are measured.
            QTest::qWait(50);
            // Size, type and date; the name column is left out. Each must be at least as wide as
            // its text in the view's font.
            for (int colonna = 1; colonna <= 3; ++colonna)
                EXPECT_GE(vista->header()->sectionSize(colonna),
                          vista->fontMetrics().horizontalAdvance(
                              riga.siblingAtColumn(colonna).data().toString()))
                    << colonna;
            // The places on the left whole as well.
            auto *luoghi = dialogo->findChild<QListView *>(QStringLiteral("sidebar"));
            ASSERT_NE(luoghi, nullptr);
            for (int i = 0; i < luoghi->model()->rowCount(); ++i) {
                const QString luogo = luoghi->model()->index(i, 0).data().toString();
                // The icon stands beside the text, so its width counts too.
                EXPECT_GE(luoghi->viewport()->width(),
                          luoghi->fontMetrics().horizontalAdvance(luogo) +
                              luoghi->iconSize().width())
                    << luogo.toStdString();
            }
            fotografa(dialogo, QStringLiteral("DesignerImmagine"));
        }
        // Ends the dialog's loop, which lets the trigger() call below return.
        dialogo->reject();
    });
    // Blocks until the timer's function has rejected the dialog.
    d.CmdImmagine->trigger();
    EXPECT_TRUE(visto);
    QLocale::setDefault(prima);
}
