// The designer end to end: a layout changed and saved in the designer prints as designed, a
// field taken from the list prints its value, the preview without a hand-over shows the
// fields' names, and the window driven with mouse and keys through the "PERSONALIZZA" start.
#include "ConsegnaProva.h"
#include "StrumentiProva.h"

#include "consegna/DatiStampa.h"
#include "consegna/Installazione.h"
#include "printtools/FinestraAnteprima.h"
#include "printtools/FoglioDesigner.h"
#include "printtools/FrmDesigner.h"
#include "printtools/PannelloProprieta.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace printtools;

namespace {

// Searches band by band and returns the first object whose text is exactly testo, upper and lower
// case included. The result is a pair of indexes and not a pointer: it stays right while objects
// are moved or restyled, but not once bands or objects before it are added or removed.
std::optional<RifOggetto> cerca(const Layout &l, const QString &testo)
{
    for (int b = 0; b < int(l.bande.size()); ++b) {
        const auto &o = l.bande[std::size_t(b)].oggetti;
        for (int i = 0; i < int(o.size()); ++i) {
            if (o[std::size_t(i)].testo == testo)
                return RifOggetto{b, i};
        }
    }
    return std::nullopt;
}

// The place of the first word equal to testo, in millimetres, whatever page it is on. It matches
// whole words, so the text looked for must hold no blanks and should occur once in the print.
std::optional<QRectF> parola(const QString &pdf, const QString &testo)
{
    for (const ParolaPdf &p : parolePdf(pdf)) {
        if (p.testo == testo)
            return p.rett;
    }
    return std::nullopt;
}

// A file that cannot be opened gives an empty layout, in which cerca() finds nothing; the caller's
// ASSERT then stops the test.
Layout leggiFile(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return leggiLayout(f.readAll());
}

TEST(DesignerStampa, IlNumeroSpostatoStampaAlNuovoPosto)
{
    StrumentiProva prova;
    // Puts the shipped layouts into the test's Report folder, which holds none by itself;
    // FATTURA_MOLITURA is printed and changed there.
    Installazione::installaLayoutPredefiniti(prova.cartellaReport());
    ConsegnaProva consegna(prova.cartella());
    // The number 4711 is a single word, so parola() can find it in both PDFs.
    consegna.aggiungiDocumento(1, ConsegnaProva::documentoCompleto(QStringLiteral("4711")),
                               ConsegnaProva::righeCompleto());
    const QStringList stampa{QStringLiteral("STAMPA"), QStringLiteral("FATTURA_MOLITURA.FRF")};
    ASSERT_EQ(prova.avvia(Strumento::Documenti, stampa), EsitoAvvio::Stampato);
    // The place before the change, taken from a real print: the test compares two prints and needs
    // no knowledge of margins or of the layout's coordinates.
    const std::optional<QRectF> prima = parola(prova.pdf.last(), QStringLiteral("4711"));
    ASSERT_TRUE(prima);

    // Stands in for the designer window: avvia() calls it with the layout it loaded, and the
    // change is made through the editor without showing anything. An ASSERT that fails in here
    // leaves only the lambda, and the comparison of the two prints then fails as well.
    prova.servizi.apriDesigner = [&prova](const QString &percorso, Layout layout,
                                          const DatiReport &dati, Strumento strumento) {
        FrmDesigner d(percorso, std::move(layout), dati, strumento, prova.servizi);
        const std::optional<RifOggetto> numero = cerca(d.layout(), QStringLiteral("[TbDoc.NDOC]"));
        ASSERT_TRUE(numero);
        d.editor().seleziona({*numero});
        // 20 mm to the right and nothing down, the same distances checked at the end.
        d.editor().sposta(20, 0);
        // Has to save before the lambda ends: the second print reads the file in Report, not the
        // designer's layout.
        EXPECT_TRUE(d.sessione().salva());
    };
    ASSERT_EQ(prova.avvia(Strumento::Documenti,
                          {QStringLiteral("PERSONALIZZA"), QStringLiteral("FATTURA_MOLITURA")}),
              EsitoAvvio::Designer);
    // The designer read the hand-over without claiming it: nothing was waiting any more.
    consegna.impostaConsegna(2, DatiStampa::StatoAttesa);
    ASSERT_EQ(prova.avvia(Strumento::Documenti, stampa), EsitoAvvio::Stampato);
    const std::optional<QRectF> dopo = parola(prova.pdf.last(), QStringLiteral("4711"));
    ASSERT_TRUE(dopo);
    // A tolerance of 0.3 mm, as both places are read back from a PDF: a number that stood at 100
    // mm may now stand between 119.7 and 120.3.
    EXPECT_NEAR(dopo->left() - prima->left(), 20, 0.3);
    EXPECT_NEAR(dopo->top(), prima->top(), 0.3);
    EXPECT_TRUE(prova.messaggi.testi.isEmpty()) << prova.messaggi.testi.join(u'\n').toStdString();
}

TEST(DesignerStampa, UnCampoDallElencoStampaIlSuoValore)
{
    StrumentiProva prova;
    ConsegnaProva consegna(prova.cartella());
    consegna.aggiungiDocumento(1, ConsegnaProva::documentoCompleto(QStringLiteral("4711")),
                               ConsegnaProva::righeCompleto());
    // The smallest layout that can take a field: a master table and one band 20 mm high, with no
    // objects.
    Layout nuovo;
    nuovo.master = QStringLiteral("TbDoc");
    Banda master;
    master.altezza = 20;
    nuovo.bande.push_back(master);
    const QString file = QDir(prova.cartellaReport()).filePath(QStringLiteral("NUOVO.frf"));
    {
        // The designer gets no data, so its field list must come from the tool's own tables. The
        // block ends its life before the print starts.
        FrmDesigner d(file, nuovo, DatiReport{}, Strumento::Documenti, prova.servizi);
        // Searches recursively, because findItems otherwise looks at the top level only. Exactly
        // one hit is required, as a field of the same name in another table would make first()
        // ambiguous.
        const QList<QTreeWidgetItem *> voci = d.elencoCampi()->findItems(
            QStringLiteral("Destinatario_Riga1"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(voci.size(), 1);
        // Sends the tree's signal directly, which runs the designer's own reaction without a
        // visible window or a mouse position.
        emit d.elencoCampi()->itemDoubleClicked(voci.first(), 0);
        ASSERT_EQ(d.layout().bande[0].oggetti.size(), 1u);
        // The object gets the field with its table in front, the form the print resolves.
        EXPECT_EQ(d.layout().bande[0].oggetti[0].testo,
                  QStringLiteral("[TbDoc.Destinatario_Riga1]"));
        ASSERT_TRUE(d.sessione().salva());
    }
    // The file was saved as NUOVO.frf and is asked for as "nuovo". The hand-over is still waiting,
    // since the designer was built directly and not through avvia().
    ASSERT_EQ(
        prova.avvia(Strumento::Documenti, {QStringLiteral("STAMPA"), QStringLiteral("nuovo")}),
        EsitoAvvio::Stampato);
    // The value this field has in the test document, and not the field's name.
    EXPECT_TRUE(testoPdf(prova.pdf.last()).contains(QStringLiteral("ROSSI MARIO")));
}

TEST(DesignerStampa, SenzaConsegnaLAnteprimaMostraINomiDeiCampi)
{
    StrumentiProva prova;
    QString stampato;
    // Replaces the preview of StrumentiProva, so this one has to count the previews itself.
    prova.servizi.mostraAnteprima = [&](FinestraAnteprima &f) {
        ++prova.anteprime;
        // The preview's print button prints a test on the default printer.
        f.CmdStampa->trigger();
        // The PDF is read as soon as trigger() returns, so the preview's button must have finished
        // its print by then.
        stampato = testoPdf(prova.pdf.last());
    };
    Layout l = leggiLayout(R"({"format": "torchivar-layout", "version": 1,
      "data": {"master": "TbDoc", "detail": "TbDoc_Tab"},
      "bands": [{"type": "master", "height": 10, "objects": [
        {"type": "text", "x": 0, "y": 0, "w": 60, "h": 6, "text": "Numero [TbDoc.NDOC]"}]},
        {"type": "detail", "height": 6, "objects": [
        {"type": "text", "x": 0, "y": 0, "w": 80, "h": 6, "text": "[TbDoc_Tab.DESCRIZIONE]"}]}]})");
    // X.frf is never written: the preview works on the layout in the designer, saved or not.
    FrmDesigner d(QDir(prova.cartellaReport()).filePath(QStringLiteral("X.frf")), l, DatiReport{},
                  Strumento::Documenti, prova.servizi);
    d.CmdAnteprima->trigger();
    EXPECT_EQ(prova.anteprime, 1);
    // Without data each field prints its own name: "Numero [TbDoc.NDOC]" becomes "Numero NDOC",
    // while the fixed text stays.
    EXPECT_TRUE(stampato.contains(QStringLiteral("Numero NDOC"))) << stampato.toStdString();
    EXPECT_TRUE(stampato.contains(QStringLiteral("DESCRIZIONE")));

    // A layout that cannot be prepared shows the reason and no preview.
    ProprietaLayout p = d.editor().proprietaLayout();
    p.master = QStringLiteral("TbFattura");
    // With the detail table gone, the unknown master is the only reason left for the failure.
    p.dettaglio.clear();
    d.editor().impostaProprietaLayout(p);
    d.CmdAnteprima->trigger();
    // The count is still that of the first preview: this one failed before a window was made.
    EXPECT_EQ(prova.anteprime, 1);
    ASSERT_EQ(prova.messaggi.testi.size(), 1);
    EXPECT_TRUE(prova.messaggi.testi[0].contains(QStringLiteral("TbFattura")));
}

// The designer window through the tool's start, driven as a person would: drag an object,
// change its font size in the panel, undo and redo from the keyboard, save.
TEST(DesignerStampa, FinestraConMouseETastiera)
{
    StrumentiProva prova;
    Installazione::installaLayoutPredefiniti(prova.cartellaReport());
    QString file;
    // The tool's start calls this, and it hands the layout on to the real designer with a function
    // that drives the window. The steps build on each other, each starting from what the one
    // before left.
    prova.servizi.apriDesigner = [&](const QString &percorso, Layout layout, const DatiReport &dati,
                                     Strumento strumento) {
        // Kept so that the saved file can be read after the designer has closed.
        file = percorso;
        apriDesignerLayout(
            percorso, std::move(layout), dati, strumento, prova.servizi, [&](FrmDesigner &d) {
                d.show();
                d.activateWindow();
                // Mouse positions mean something only once the window is on the screen, and the
                // shortcuts further down need it active.
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
                EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                const std::optional<RifOggetto> r =
                    cerca(d.layout(), QStringLiteral("[TbDoc.NDOC]"));
                ASSERT_TRUE(r);
                FoglioDesigner *foglio = d.foglio();
                // At 200% a millimetre covers more pixels, so rounding the mouse position to whole
                // pixels costs less.
                foglio->setZoom(200);
                // Scrolls to the object first: a mouse event outside the visible part of the sheet
                // would not reach it.
                foglio->ensureVisible(QRectF(90, 0, 60, 60));
                // A copy, not a reference: it has to keep the old values while the object changes.
                const Oggetto prima = *d.editor().oggetto(*r);
                const int creati = foglio->elementiCreati();

                // 10 mm to the right and 4 mm down at 200%.
                const double pxMm = foglio->transform().m11();
                const QPoint da = foglio->puntoOggetto(*r);
                const QPoint a = da + QPoint(qRound(10 * pxMm), qRound(4 * pxMm));
                QWidget *vp = foglio->viewport();
                QTest::mousePress(vp, Qt::LeftButton, {}, da);
                // Stops halfway first, so the drag is a movement with the button held and not one
                // jump.
                QTest::mouseMove(vp, da + (a - da) / 2);
                QTest::mouseMove(vp, a);
                // Read before the button is released: the status line follows the drag. Both
                // decimal signs are accepted, as the language settings decide which is shown.
                EXPECT_TRUE(d.LblStato->text().contains(QStringLiteral("X 110,0")) ||
                            d.LblStato->text().contains(QStringLiteral("X 110.0")))
                    << d.LblStato->text().toStdString();
                QTest::mouseRelease(vp, Qt::LeftButton, {}, a);
                const Oggetto spostato = *d.editor().oggetto(*r);
                // Exactly 10 mm, though the mouse moved by whole pixels: the drag ends on a
                // rounded position, not on the raw distance.
                EXPECT_DOUBLE_EQ(spostato.x, prima.x + 10);
                EXPECT_DOUBLE_EQ(spostato.y, prima.y + 4);
                EXPECT_EQ(d.editor().selezione(), std::vector<RifOggetto>{*r});
                // The move redrew the object it touched: no item was made again.
                EXPECT_EQ(foglio->elementiCreati(), creati);

                // The arrow keys move by 1 mm, with Ctrl by a tenth.
                QTest::keyClick(foglio, Qt::Key_Left);
                QTest::keyClick(foglio, Qt::Key_Up, Qt::ControlModifier);
                // 10 - 1 = 9 mm across and 4 - 0.1 = 3.9 mm down, counted from where the object
                // stood at first.
                EXPECT_DOUBLE_EQ(d.editor().oggetto(*r)->x, prima.x + 9);
                EXPECT_DOUBLE_EQ(d.editor().oggetto(*r)->y, prima.y + 3.9);

                QDoubleSpinBox *dimensione = d.pannello()->TxtDimensione;
                EXPECT_DOUBLE_EQ(dimensione->value(), prima.carattere.dimensione);
                // Changing the value in code sends the same signal as typing it, so the panel
                // passes it on to the editor.
                dimensione->setValue(16);
                EXPECT_DOUBLE_EQ(d.editor().oggetto(*r)->carattere.dimensione, 16);

                // Takes back the font size alone, the last step; the position reached before
                // stays, as the saved file shows at the end.
                QTest::keyClick(&d, Qt::Key_Z, Qt::ControlModifier);
                EXPECT_DOUBLE_EQ(d.editor().oggetto(*r)->carattere.dimensione,
                                 prima.carattere.dimensione);
                // The panel must follow undo as well, or it would show a size the object no longer
                // has.
                EXPECT_DOUBLE_EQ(dimensione->value(), prima.carattere.dimensione);
                QTest::keyClick(&d, Qt::Key_Y, Qt::ControlModifier);
                EXPECT_DOUBLE_EQ(d.editor().oggetto(*r)->carattere.dimensione, 16);
                EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral("*")));

                // The band's lower edge dragged 5 mm down makes it 5 mm taller.
                const double altezza = d.layout().bande[std::size_t(r->banda)].altezza;
                const QPoint bordo = foglio->puntoBordoBanda(r->banda);
                QTest::mousePress(vp, Qt::LeftButton, {}, bordo);
                QTest::mouseMove(vp, bordo + QPoint(0, qRound(5 * pxMm)));
                QTest::mouseRelease(vp, Qt::LeftButton, {}, bordo + QPoint(0, qRound(5 * pxMm)));
                // The band's height goes to whole millimetres, hence the rounding of the expected
                // value: 40.4 would give 45.
                EXPECT_DOUBLE_EQ(d.layout().bande[std::size_t(r->banda)].altezza,
                                 std::round(altezza + 5));

                QTest::keyClick(&d, Qt::Key_S, Qt::ControlModifier);
                EXPECT_FALSE(d.editor().modificato());

                // Ctrl+click adds to the selection; a click on an empty spot clears it.
                const std::optional<RifOggetto> serie =
                    cerca(d.layout(), QStringLiteral("[TbDoc.SERIEDOC]"));
                ASSERT_TRUE(serie);
                QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier,
                                  foglio->puntoOggetto(*serie));
                // The object dragged earlier is still selected and stays first; the one clicked
                // with Ctrl is added behind it.
                EXPECT_EQ(d.editor().selezione(), (std::vector<RifOggetto>{*r, *serie}));
                // A point 2 mm from the sheet's corner on both axes, where this layout has no
                // object.
                QTest::mouseClick(vp, Qt::LeftButton, {}, foglio->mapFromScene(QPointF(2, 2)));
                EXPECT_TRUE(d.editor().selezione().empty());
                // Selecting is not a change, so the layout still counts as saved and the window
                // may close without a question.
                EXPECT_FALSE(d.editor().modificato());
                EXPECT_TRUE(d.close());
            });
    };
    ASSERT_EQ(prova.avvia(Strumento::Documenti,
                          {QStringLiteral("PERSONALIZZA"), QStringLiteral("FATTURA_MOLITURA")}),
              EsitoAvvio::Designer);
    // Reads the file from disk, so the checks cover what was saved and not what the designer held
    // in memory.
    const Layout salvato = leggiFile(file);
    const std::optional<RifOggetto> r = cerca(salvato, QStringLiteral("[TbDoc.NDOC]"));
    ASSERT_TRUE(r);
    const Oggetto &g = salvato.bande[std::size_t(r->banda)].oggetti[std::size_t(r->oggetto)];
    // The object stood at 100 and 18 mm: 100 + 10 - 1 = 109, and 18 + 4 - 0.1 = 21.9.
    EXPECT_DOUBLE_EQ(g.x, 109);
    EXPECT_DOUBLE_EQ(g.y, 21.9);
    EXPECT_DOUBLE_EQ(g.carattere.dimensione, 16);
    // Closing after the save asked nothing. A question would have been recorded here even with no
    // scripted answer.
    EXPECT_TRUE(prova.messaggi.domande.isEmpty());
}

} // namespace
