// The data-entry frame over two one-row tables keyed by the archive's row number (the settings
// window's shape): closing writes every changed row in one transaction, a refusal of either
// writes nothing and keeps the window open with what was typed, a failed check focuses its
// field.
#include "../registries/ArchivioAnagrafiche.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ui/FinestraScheda.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The archive must already be open, with a row in both tables, when this window is built: the
// constructor dereferences what primaRiga returns.
class FinestraDueRighe : public FinestraScheda
{
public:
    FinestraDueRighe()
        : FinestraScheda(ArchivioSchede(QStringLiteral("Parametri"), QStringLiteral("rowid")))
    {
        // The tests call close() with no separate save, so the check and the write both have to
        // come from this closing policy.
        setPoliticaChiusura(Politica::ControllaEScrivi);
        // The returned index stands for the added row. lega takes it for the TipoOlio fields;
        // without it a field is bound to the window's main row, Parametri.
        const int tipi =
            aggiungiRiga(ArchivioSchede(QStringLiteral("TipoOlio"), QStringLiteral("rowid")));
        resa = new QLineEdit(this);
        nome = new QLineEdit(this);
        acidita = new QLineEdit(this);
        lega(resa, QStringLiteral("ResaMin"));
        lega(nome, QStringLiteral("TipoOlio1"), tipi);
        lega(acidita, QStringLiteral("AciditaFrom1"), tipi);
        db::Database &db = ArchivioAperto::corrente().database();
        const ArchivioSchede tipoOlio(QStringLiteral("TipoOlio"), QStringLiteral("rowid"));
        impostaRiga(tipi, *tipoOlio.primaRiga(db));
        mostra(*archivio().primaRiga(db));
    }

    // Refuses one agreed value, 99, so that a test can make the check fail at will. The text goes
    // back through MsgErr, and segnalaCampo names the field that must have the focus after the
    // refusal.
    bool ControlloScheda(const Scheda &s, QString &MsgErr) override
    {
        if (s.testo(QStringLiteral("ResaMin")) == QStringLiteral("99")) {
            MsgErr = QStringLiteral("Valore di resa Minima errato");
            segnalaCampo(resa);
            return false;
        }
        return true;
    }

    QLineEdit *resa;
    QLineEdit *nome;
    QLineEdit *acidita;
};

class RigheAggiunte : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both rows get known values before the window is built, since its constructor reads them.
        archivio.db().execute("UPDATE Parametri SET ResaMin = 10, ResaMax = 20");
        archivio.db().execute("UPDATE TipoOlio SET TipoOlio1 = 'VERGINE', AciditaFrom1 = 0.8");
        finestra = std::make_unique<FinestraDueRighe>();
        finestra->show();
    }

    // Reads the database directly, so a test sees what was stored and not what the window shows.
    QVariant valore(const char *sql) { return archivio.db().scalar(QString::fromLatin1(sql)); }

    // Declared before finestra and therefore destroyed after it: the window goes away while the
    // archive is still there.
    ArchivioAnagrafiche archivio;
    std::unique_ptr<FinestraDueRighe> finestra;
};

TEST_F(RigheAggiunte, LeDueRigheScritteAllaChiusura)
{
    // Numbers are shown and typed with a decimal comma: 0.8 appears as "0,8", and "12,5" is stored
    // as 12.5.
    EXPECT_EQ(finestra->nome->text(), QStringLiteral("VERGINE"));
    EXPECT_EQ(finestra->acidita->text(), QStringLiteral("0,8"));
    finestra->resa->setText(QStringLiteral("12,5"));
    finestra->nome->setText(QStringLiteral("LAMPANTE"));
    EXPECT_TRUE(finestra->close());
    EXPECT_DOUBLE_EQ(valore("SELECT ResaMin FROM Parametri").toDouble(), 12.5);
    EXPECT_EQ(valore("SELECT TipoOlio1 FROM TipoOlio").toString(), QStringLiteral("LAMPANTE"));
    // Fields not edited keep what another window may have written meanwhile.
    EXPECT_DOUBLE_EQ(valore("SELECT ResaMax FROM Parametri").toDouble(), 20);
}

TEST_F(RigheAggiunte, UnaRigaRifiutataNonScriveNulla)
{
    // The main row's value is valid and only the added row's is not, so ResaMin still being 10
    // after the refusal shows that neither row was written.
    finestra->resa->setText(QStringLiteral("12"));
    finestra->acidita->setText(QStringLiteral("bassa"));
    EXPECT_FALSE(finestra->close());
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("AciditaFrom1")));
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(finestra->acidita->text(), QStringLiteral("bassa"));
    EXPECT_EQ(finestra->focusWidget(), finestra->acidita);
    EXPECT_DOUBLE_EQ(valore("SELECT ResaMin FROM Parametri").toDouble(), 10);

    // Only the refused field is corrected. The 12 typed earlier is still pending, and this second
    // close writes it together with the new acidity.
    finestra->acidita->setText(QStringLiteral("1"));
    EXPECT_TRUE(finestra->close());
    EXPECT_DOUBLE_EQ(valore("SELECT ResaMin FROM Parametri").toDouble(), 12);
    EXPECT_DOUBLE_EQ(valore("SELECT AciditaFrom1 FROM TipoOlio").toDouble(), 1);
}

TEST_F(RigheAggiunte, ControlloFallitoMetteIlFuocoSulCampo)
{
    // The focus starts on another field, so finding it on resa proves that the refusal moved it.
    finestra->acidita->setFocus();
    finestra->resa->setText(QStringLiteral("99"));
    EXPECT_FALSE(finestra->close());
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Valore di resa Minima errato")));
    EXPECT_EQ(finestra->focusWidget(), finestra->resa);
    EXPECT_DOUBLE_EQ(valore("SELECT ResaMin FROM Parametri").toDouble(), 10);
}

TEST_F(RigheAggiunte, NienteDaScrivereSenzaModifiche)
{
    // Another workstation changes the row meanwhile: a window that changed nothing keeps it.
    archivio.db().execute("UPDATE TipoOlio SET TipoOlio1 = 'ALTRO'");
    // The window still holds the VERGINE it read in SetUp; writing that back would undo ALTRO.
    EXPECT_TRUE(finestra->close());
    EXPECT_EQ(valore("SELECT TipoOlio1 FROM TipoOlio").toString(), QStringLiteral("ALTRO"));
}

} // namespace
