/*
 * Runs four archive windows, two over oil purchases and two over olive purchases, through opening,
 * search, list and deletion. The fixture seeds both tables, and one loop repeats the same steps
 * for a table of cases holding each window's factory, table, kind and expected count. The order of
 * the steps matters: the list step leaves the window on document 5, which is the one then deleted.
 * Dialogs are answered from code: a handler fills in the search, a registered function stands in
 * for the list, and a scripted yes confirms the deletion.
 */
#include "ArchivioAcquistiOlio.h"
#include "support/AttesaModale.h"
#include "support/MessaggiScriptati.h"

#include "foundation/db/Database.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FrmArchiviRicerca.h"
#include "trade/ui/FrmArchivioDocAcquistoOlio.h"
#include "trade/ui/FrmArchivioDocAcquistoOlive.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The olive and the oil purchase archives share one window: each registered window must read,
// search, list and delete in its own table and kind only. Both tables hold self-invoices and
// invoices numbered 5 on the same day, each kind a different count of documents, number 5 the
// last by date.
class ArchiviDocAcquistoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &d = a.db();
        d.execute(QStringLiteral(
            "INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC, IDPRODUTTORE, TIPOOLIO, "
            "QUANTITA, PREZZOU, IVA) VALUES "
            "(21, 'AUTOFATTURA', 1, '2024-11-10', 12, 'EXTRAVERGINE', 10, 4, 4), "
            "(22, 'AUTOFATTURA', 5, '2024-11-20', 12, 'EXTRAVERGINE', 10, 4, 4), "
            "(23, 'FATTURA', 1, '2024-11-09', 14, 'VERGINE', 10, 4, 4), "
            "(24, 'FATTURA', 2, '2024-11-10', 14, 'VERGINE', 10, 4, 4), "
            "(25, 'FATTURA', 5, '2024-11-20', 14, 'VERGINE', 10, 4, 4)"));
        // No ID is given here, unlike the oil rows, so the test identifies documents by rowid in
        // both tables.
        d.execute(QStringLiteral(
            "INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC, IDPRODUTTORE, DESCRIZIONE, "
            "QUANTITA, PREZZOU, IVA) VALUES "
            "('AUTOFATTURA', 1, '2024-11-08', 5, 'OLIVE', 10, 1, '4'), "
            "('AUTOFATTURA', 2, '2024-11-09', 5, 'OLIVE', 10, 1, '4'), "
            "('AUTOFATTURA', 3, '2024-11-10', 5, 'OLIVE', 10, 1, '4'), "
            "('AUTOFATTURA', 5, '2024-11-20', 5, 'OLIVE', 10, 1, '4'), "
            "('FATTURA', 1, '2024-11-07', 7, 'OLIVE', 10, 1, '4'), "
            "('FATTURA', 2, '2024-11-08', 7, 'OLIVE', 10, 1, '4'), "
            "('FATTURA', 3, '2024-11-09', 7, 'OLIVE', 10, 1, '4'), "
            "('FATTURA', 4, '2024-11-10', 7, 'OLIVE', 10, 1, '4'), "
            "('FATTURA', 5, '2024-11-20', 7, 'OLIVE', 10, 1, '4')"));
    }

    // Declared first, so the database is built before the scripted messages and destroyed after
    // them.
    ArchivioAcquistiOlio a;
    MessaggiScriptati m;
};

TEST_F(ArchiviDocAcquistoTest, EachWindowWorksOnItsOwnTableAndKind)
{
    struct Caso
    {
        const char *nome; // the registered name
        QWidget *(*crea)(QWidget *, const QString &);
        const char *tabella, *campoTipo, *tipo, *etichetta;
        // Documents of this kind before the deletion: 2, 3, 4 and 5, so a label counting the wrong
        // table or kind shows a wrong total.
        int quante;
    };
    const Caso casi[] = {
        {"FrmArchivioAutofattureAcquistoOlio", &FrmArchivioDocAcquistoOlio::CreaAutofatture,
         "DocAcquisto", "TIPODOC", "AUTOFATTURA", "Autofattura", 2},
        {"FrmArchivioFattureAcquistoOlio", &FrmArchivioDocAcquistoOlio::CreaFatture, "DocAcquisto",
         "TIPODOC", "FATTURA", "Fattura", 3},
        {"FrmArchivioAutofattureAcquistoOlive", &FrmArchivioDocAcquistoOlive::CreaAutofatture,
         "DocAcquistoOlive", "TipoDoc", "AUTOFATTURA", "Autofattura", 4},
        {"FrmArchivioFattureAcquistoOlive", &FrmArchivioDocAcquistoOlive::CreaFatture,
         "DocAcquistoOlive", "TipoDoc", "FATTURA", "Fattura", 5},
    };
    // Packs both row counts into one number: the seeded 5 oil and 9 olive rows give 509. An oil
    // deletion lowers it by 100 and an olive deletion by 1, so a row lost from the wrong table
    // shows up.
    const auto tutti = [&] {
        return a.conta(QStringLiteral("DocAcquisto")) * 100 +
               a.conta(QStringLiteral("DocAcquistoOlive"));
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString tabella = QString::fromLatin1(c.tabella);
        const QString tipo = QString::fromLatin1(c.tipo);
        const QString etichetta = QString::fromLatin1(c.etichetta);
        // The expected key is read straight from the table, independently of the window. Table and
        // column names go in through arg because SQL can bind values only; the kind is bound.
        const QVariant cinque =
            a.valore(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? AND %3 = 5")
                         .arg(tabella, QString::fromLatin1(c.campoTipo),
                              tabella == QStringLiteral("DocAcquisto") ? QStringLiteral("NDOC")
                                                                       : QStringLiteral("NDoc")),
                     {tipo});
        ASSERT_FALSE(cinque.isNull());
        // The window has no parent, so the unique_ptr alone owns it, and w is just a typed view of
        // it.
        std::unique_ptr<QWidget> finestra(c.crea(nullptr, QString()));
        auto *w = qobject_cast<FrmArchivioDocAcquisto *>(finestra.get());
        ASSERT_NE(w, nullptr);
        w->show();
        EXPECT_EQ(w->objectName(), QString::fromLatin1(c.nome));
        EXPECT_EQ(w->LblCurrentRecord->text(),
                  QStringLiteral("%1 1 di %2").arg(etichetta).arg(c.quante));

        // The search looks in the window's table and moves to its own number 5.
        QString cercataIn;
        // Set up before the click, because the dialog must be answered while the click is still
        // being handled; eseguita() then confirms that the handler ran.
        auto ricerca = AttesaModale::su<FrmArchiviRicerca>([&](FrmArchiviRicerca *r) {
            cercataIn = r->Tabella;
            r->Option1->click();
            r->TxtRicerca->setText(QStringLiteral("5"));
            r->CmdTrova->click();
        });
        w->CmdRicerca->click();
        EXPECT_TRUE(ricerca->eseguita());
        EXPECT_EQ(cercataIn, tabella);
        // The key is compared rather than the number, since the other kind in the same table has
        // its own document 5.
        EXPECT_EQ(w->chiaveCorrente().toLongLong(), cinque.toLongLong());

        // The list opens on the window's own documents and positions this window only.
        w->CmdIndietro->click();
        std::vector<ElencoDocumenti::Apertura> aperte;
        ElencoDocumenti::registra([&](QWidget *, const ElencoDocumenti::Apertura &ap) {
            aperte.push_back(ap);
            ap.vaiA({{QStringLiteral("NDoc"), 5},
                     {QStringLiteral("DataDoc"), QStringLiteral("2024-11-20")}});
        });
        w->lista();
        // The registered function holds a reference to the local vector, so it is removed before
        // the assertion, which may leave the test early.
        ElencoDocumenti::registra({});
        ASSERT_EQ(aperte.size(), 1u);
        // The trailing space matters: "FROM DocAcquisto" is also the beginning of "FROM
        // DocAcquistoOlive".
        EXPECT_TRUE(aperte[0].sql.contains(QStringLiteral("FROM ") + tabella + QLatin1Char(' ')));
        // The second marker fills both position and total, as document 5 is the last by date:
        // "Fattura 3 di 3" for the oil invoices.
        EXPECT_EQ(w->LblCurrentRecord->text(),
                  QStringLiteral("%1 %2 di %2").arg(etichetta).arg(c.quante));
        EXPECT_EQ(w->chiaveCorrente().toLongLong(), cinque.toLongLong());

        // Deleting removes that document from the window's table and nothing else.
        const int prima = tutti();
        m.rispondiSi();
        w->cmdelimina->click();
        EXPECT_TRUE(m.contiene(etichetta == QStringLiteral("Fattura")
                                   ? QStringLiteral("Eliminare la Fattura Corrente ?")
                                   : QStringLiteral("Eliminare L'Autofattura Corrente ?")));
        EXPECT_EQ(a.conta(QStringLiteral("%1 WHERE rowid = ?").arg(tabella), {cinque}), 0);
        EXPECT_EQ(tutti(), prima - (tabella == QStringLiteral("DocAcquisto") ? 100 : 1));
        // After a deletion the window returns to the first document with one fewer in the total,
        // so "Autofattura 2 di 2" becomes "Autofattura 1 di 1".
        EXPECT_EQ(w->LblCurrentRecord->text(),
                  QStringLiteral("%1 1 di %2").arg(etichetta).arg(c.quante - 1));
        w->close();
    }
}

} // namespace
