// Windows registered by factory: one instance per name, shown modal or modeless, a second
// opening bringing the open one forward.
#include "foundation/ui/ComandiFinestre.h"
#include "support/AttesaModale.h"

#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FinestraConPreimposta : public QDialog
{
    Q_OBJECT
public:
    // Holds what arrives through the slot alone. What the factory receives goes to the test's own
    // list, so the two routes can be told apart.
    QStringList ricevuti;
public Q_SLOTS:
    void preimposta(const QString &argomento) { ricevuti << argomento; }
};

class Registrazione : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's window needs no season archive: none is open here.
        ComandiFinestre::senzaArchivio(QStringLiteral("FrmProva"));
        // The main window takes ownership of the area here, which is why nothing deletes it.
        principale.setCentralWidget(area);
        principale.resize(1000, 700);
        principale.show();
    }
    // The registration is static and would outlive the test, while the factories capture the
    // test's locals by reference. Removing it keeps a later opening from calling into dead
    // variables.
    void TearDown() override { ComandiFinestre::rimuovi(QStringLiteral("FrmProva")); }

    QMainWindow principale;
    QMdiArea *area = new QMdiArea;
    int create = 0;
};

TEST_F(Registrazione, NonModaleUnaSolaIstanzaNellAreaDiLavoro)
{
    QStringList argomenti;
    ComandiFinestre::registraFinestra(
        QStringLiteral("FrmProva"),
        [&](QWidget *, const QString &argomento) {
            ++create;
            argomenti << argomento;
            auto *w = new FinestraConPreimposta;
            w->resize(200, 100);
            return w;
        },
        ComandiFinestre::Modo::NonModale);
    ASSERT_TRUE(ComandiFinestre::disponibile(QStringLiteral("FrmProva")));

    EXPECT_TRUE(
        ComandiFinestre::apri(QStringLiteral("FrmProva"), &principale, QStringLiteral("A")));
    // The QPointer becomes null when the window is destroyed, so the same variable later proves
    // the deletion.
    QPointer<QWidget> prima = ComandiFinestre::aperta(QStringLiteral("FrmProva"));
    ASSERT_TRUE(prima);
    EXPECT_TRUE(prima->isVisible());
    EXPECT_EQ(prima->objectName(), QStringLiteral("FrmProva"));
    EXPECT_NE(qobject_cast<QMdiSubWindow *>(prima->parentWidget()), nullptr);

    // The second opening brings the open one forward with the new preset.
    EXPECT_TRUE(
        ComandiFinestre::apri(QStringLiteral("FrmProva"), &principale, QStringLiteral("B")));
    EXPECT_EQ(create, 1);
    EXPECT_EQ(ComandiFinestre::aperta(QStringLiteral("FrmProva")), prima.data());
    // "A" is missing because the first opening handed it to the factory; "B" found the window open
    // and went to the slot.
    EXPECT_EQ(static_cast<FinestraConPreimposta *>(prima.data())->ricevuti,
              QStringList{QStringLiteral("B")});

    // Closed, it goes; the next opening makes a new one.
    prima->close();
    // No event loop runs in the test, so a deferred deletion has to be delivered by hand before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(prima);
    EXPECT_EQ(ComandiFinestre::aperta(QStringLiteral("FrmProva")), nullptr);
    EXPECT_TRUE(
        ComandiFinestre::apri(QStringLiteral("FrmProva"), &principale, QStringLiteral("C")));
    EXPECT_EQ(create, 2);
    EXPECT_EQ(argomenti, (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
}

TEST_F(Registrazione, ModaleAttendeEPoiSparisce)
{
    QPointer<QDialog> creata;
    ComandiFinestre::registraFinestra(
        QStringLiteral("FrmProva"),
        [&](QWidget *, const QString &) {
            ++create;
            creata = new QDialog;
            creata->resize(200, 100);
            return creata.data();
        },
        ComandiFinestre::Modo::Modale);
    bool apertaDurante = false;
    // Must be in place before the opening: a modal apri() does not return until the dialog closes,
    // and reject() is what closes it.
    auto attesa = AttesaModale::su<QDialog>([&](QDialog *d) {
        apertaDurante = d->isModal() && ComandiFinestre::aperta(QStringLiteral("FrmProva")) == d;
        d->reject();
    });
    // True although the dialog was rejected: the result tells that the window opened, not how it
    // was closed.
    EXPECT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmProva"), &principale));
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(apertaDurante);
    EXPECT_EQ(create, 1);
    EXPECT_FALSE(creata);
    EXPECT_EQ(ComandiFinestre::aperta(QStringLiteral("FrmProva")), nullptr);
}

} // namespace

#include "test_comandifinestre.moc"
