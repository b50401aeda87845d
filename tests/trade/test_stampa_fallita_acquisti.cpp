// The purchase windows store their document before printing it. A print the printer refuses
// takes the document back: the lot, its weighing and the tanks read as before the store, the
// number goes back to its series, and the clerk is told; a print that goes out keeps it.
#include "ArchivioAcquisti.h"
#include "ArchivioAcquistiOlio.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include "foundation/db/Database.h"
#include "lots/ContestoLotto.h"
#include "printing/Uscita.h"
#include "tanks/ElencoPosture.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlive.h"
#include "trade/ui/FrmAcquistoOlio.h"
#include "trade/ui/FrmOliveAcquistate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString NessunoStampato =
    QStringLiteral("La stampa non è riuscita: non è stato stampato nessun documento.");

// A printer that lets the test act while a job is being printed (another workstation's store).
class StampantiConAttesa : public StampantiFinte
{
public:
    bool stampaTesto(const QString &stampante, const Stampa::ImpostazioniTesto &testoImp,
                     Stampa::TestoDaStampare &testo, QString &errore) override
    {
        if (durante)
            durante();
        return StampantiFinte::stampaTesto(stampante, testoImp, testo, errore);
    }
    std::function<void()> durante;
};

// Every row the queries read, one line each, for comparing what the archive holds.
QString righe(db::Database &db, const QStringList &query)
{
    QStringList out;
    for (const QString &q : query) {
        auto st = db.query(q);
        while (st.next()) {
            QStringList v;
            for (int i = 0; i < st.columnCount(); ++i)
                v << st.columnName(i) + QLatin1Char('=') +
                         (st.value(i).isNull() ? QStringLiteral("NULL") : st.value(i).toString());
            out << v.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

enum class Finestra { Olio, OlioImmediato, Olive };

struct Caso
{
    const char *nome;
    Finestra finestra;
    const char *tipo;
    // The supplier (olives) or the tank chosen (oil); the number typed for an invoice.
    qint64 scelta;
    const char *numeroFattura;
    const char *documenti; // as the message names them
    const char *tabella;   // where the document is stored
};

// One purchase window of any kind, opened on its fixture's lot 1 (lot 2 for the immediate
// purchase and the producer's invoice, whose producer issues invoices), driven the same way.
class Acquisto
{
public:
    explicit Acquisto(const Caso &c)
        : m_caso(c)
    {
        m_originali = Stampa::servizi();
        Stampa::servizi().stampanti = &stampanti;
        if (c.finestra == Finestra::Olive) {
            m_olive = std::make_unique<ArchivioAcquisti>();
        } else {
            m_olio = std::make_unique<ArchivioAcquistiOlio>();
            FrmAcquistoOlio::impostaScelta(
                [s = c.scelta](qint32 &, QWidget *) { return QString::number(s); });
        }
        ContestoLotto *contesto = ContestoLotto::corrente();
        contesto->mostraTutti(ElencoLotti::Stato::Tutti);
        EXPECT_TRUE(contesto->trova(lotto()));
        const QString argomento =
            c.finestra == Finestra::OlioImmediato ? QStringLiteral("IMMEDIATO") : QString();
        if (c.finestra == Finestra::Olive) {
            auto *w = static_cast<FrmOliveAcquistate *>(FrmOliveAcquistate::Crea(nullptr, {}));
            m_finestra.reset(w);
            EXPECT_TRUE(w->scegliFornitore(c.scelta, QLatin1String(c.tipo) == "FATTURA"));
            EXPECT_EQ(w->CmbTipoDoc->currentText(), QString::fromUtf8(c.tipo));
            if (*c.numeroFattura)
                w->TxtNdoc->setText(QString::fromUtf8(c.numeroFattura));
        } else {
            auto *w = static_cast<FrmAcquistoOlio *>(FrmAcquistoOlio::Crea(nullptr, argomento));
            m_finestra.reset(w);
            w->impostaTipo(QString::fromUtf8(c.tipo));
            if (QLatin1String(c.tipo) == "AUTOFATTURA") {
                w->TxtPrezzoAutofattura->setText(QStringLiteral("3,20"));
                w->TxtAliquotaAutofattura->setText(QStringLiteral("4"));
            } else if (QLatin1String(c.tipo) == "FATTURA") {
                w->TxtNFattura->setText(QString::fromUtf8(c.numeroFattura));
                w->TxtPrezzoFattura->setText(QStringLiteral("3,50"));
            }
        }
        m_finestra->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_finestra.get()));
    }
    ~Acquisto()
    {
        m_finestra.reset();
        FrmAcquistoOlio::impostaScelta({});
        Stampa::servizi() = m_originali;
    }

    qint64 lotto() const
    {
        const bool produttoreConFattura =
            m_caso.finestra != Finestra::Olive && QLatin1String(m_caso.tipo) == "FATTURA";
        return m_caso.finestra == Finestra::OlioImmediato || produttoreConFattura ? 2 : 1;
    }
    db::Database &db() { return m_olive ? m_olive->db() : m_olio->db(); }
    QDialog &finestra() { return *m_finestra; }
    // F12: store and print.
    void stampa() { QTest::keyClick(m_finestra.get(), Qt::Key_F12); }
    // The number the window offers for the kind.
    QString numeroProposto() const
    {
        if (auto *w = dynamic_cast<FrmOliveAcquistate *>(m_finestra.get()))
            return w->TxtNdoc->text();
        auto *w = static_cast<FrmAcquistoOlio *>(m_finestra.get());
        return QLatin1String(m_caso.tipo) == "RICEVUTA" ? w->TxtNRicevuta->text()
                                                        : w->TxtNAutofattura->text();
    }
    // The series' next number in the archive; nothing for an invoice.
    std::optional<qint32> prossimo()
    {
        return m_olive ? AcquistoOlive::numerazione.proponi(db(), QString::fromUtf8(m_caso.tipo))
                       : AcquistoOlio::numerazione.proponi(db(), QString::fromUtf8(m_caso.tipo));
    }
    // What the purchase touches: the lot, its weighings and oil-out rows, the documents and
    // number registrations, and the tanks' content and custody.
    QString stato()
    {
        const QString n = QString::number(lotto());
        QString s = righe(
            db(), {QStringLiteral("SELECT * FROM Movimenti WHERE NMovimento = ") + n,
                   QStringLiteral("SELECT * FROM Movimenti_Carico WHERE NMovimento = ") + n,
                   QStringLiteral("SELECT * FROM Movimenti_Scarico WHERE NMovimento = ") + n,
                   QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(m_caso.tabella)});
        // The numbers registered (the table is made by the first store).
        if (!db().scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = "
                                        "'NumeriDocumento'"))
                 .isNull())
            s += righe(db(), {QStringLiteral("SELECT * FROM NumeriDocumento")});
        if (m_olio)
            for (qint32 postura : {1, 2}) {
                const auto c = ElencoPosture::ContiPostura(db(), postura);
                s += QStringLiteral("\nPostura %1: %2 di cui %3 in custodia")
                         .arg(postura)
                         .arg(c.contenuto)
                         .arg(c.custodia);
            }
        return s;
    }
    // Writes a file of the installation folder (the print settings).
    void scriviFile(const QString &nome, const QByteArray &contenuto)
    {
        if (m_olive)
            m_olive->scrivi(nome, contenuto);
        else
            m_olio->scrivi(nome, contenuto);
    }
    int documenti()
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(m_caso.tabella))
            .toInt();
    }

    MessaggiScriptati messaggi;
    StampantiConAttesa stampanti;

private:
    Caso m_caso;
    Stampa::ServiziStampa m_originali;
    std::unique_ptr<ArchivioAcquisti> m_olive;
    std::unique_ptr<ArchivioAcquistiOlio> m_olio;
    std::unique_ptr<QDialog> m_finestra;
};

const Caso Casi[] = {
    {"ricevuta olio", Finestra::Olio, "RICEVUTA", 1, "", "Ricevute", "RicevuteAcquistoOlio"},
    {"autofattura olio", Finestra::Olio, "AUTOFATTURA", 1, "", "Autofatture", "DocAcquisto"},
    {"fattura del produttore", Finestra::Olio, "FATTURA", 2, "33", "Fatture", "DocAcquisto"},
    {"acquisto immediato", Finestra::OlioImmediato, "RICEVUTA", 2, "", "Ricevute",
     "RicevuteAcquistoOlio"},
    {"ricevuta olive", Finestra::Olive, "RICEVUTA", 7, "", "Ricevute", "RicevuteAcquistoOlive"},
    {"autofattura olive", Finestra::Olive, "AUTOFATTURA", 5, "", "Autofatture", "DocAcquistoOlive"},
    {"fattura del fornitore", Finestra::Olive, "FATTURA", 7, "45", "Fatture", "DocAcquistoOlive"},
};

// The printer refuses the job: the document is taken back, everything reads as before the store
// and the window stays open with the same number; printed again, it is stored with that number.
TEST(StampaFallitaAcquisti, UnaStampaRifiutataRitiraIlDocumento)
{
    for (const Caso &c : Casi) {
        SCOPED_TRACE(c.nome);
        Acquisto a(c);
        const QString prima = a.stato();
        const QString numero = a.numeroProposto();
        a.stampanti.rifiuto = QStringLiteral("stampante spenta");
        a.stampa();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("stampante spenta")));
        EXPECT_TRUE(a.messaggi.contiene(NessunoStampato));
        const QString numeroDoc =
            *c.numeroFattura ? QString::fromUtf8(c.numeroFattura) : QStringLiteral("1");
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("%1 non stampate, n. %2: tolte "
                                                       "dall'archivio.")
                                            .arg(QString::fromUtf8(c.documenti), numeroDoc)));
        EXPECT_TRUE(a.finestra().isVisible());
        EXPECT_NE(a.finestra().result(), QDialog::Accepted);
        fotografa(&a.finestra(), QStringLiteral("StampaFallita_") + QString::fromUtf8(c.nome));
        EXPECT_EQ(a.stato().toStdString(), prima.toStdString());
        // The series has no hole: its next number is the one taken back.
        if (!*c.numeroFattura) {
            EXPECT_EQ(a.prossimo(), 1);
            EXPECT_EQ(a.numeroProposto(), numero);
        }

        a.stampanti.rifiuto.clear();
        a.stampa();
        EXPECT_EQ(a.finestra().result(), QDialog::Accepted);
        EXPECT_EQ(a.stampanti.lavori.size(), 1);
        EXPECT_EQ(a.documenti(), 1);
        EXPECT_NE(a.stato().toStdString(), prima.toStdString());
        if (!*c.numeroFattura) {
            EXPECT_EQ(a.prossimo(), 2);
        }
    }
}

// While the print goes out, another workstation stores the series' next number: taking the
// document back would leave a hole, so it stays stored, and the clerk is told to reprint it.
TEST(StampaFallitaAcquisti, UnNumeroSuccessivoDiUnAltraPostazioneTieneIlDocumento)
{
    struct Altro
    {
        Caso caso;
        const char *inserisci;
        const char *rimaste;
    };
    const Altro casi[] = {
        {Casi[0],
         "INSERT INTO RicevuteAcquistoOlio (ID, NRicevuta, Data) VALUES (90, 2, '2024-11-18')",
         "Ricevute rimaste in archivio, n. 1: un'altra postazione ha già emesso numeri "
         "successivi"},
        {Casi[5],
         "INSERT INTO DocAcquistoOlive (TipoDoc, NDoc, DATADOC) VALUES ('AUTOFATTURA', 2, "
         "'2024-11-20')",
         "Autofatture rimaste in archivio, n. 1: un'altra postazione ha già emesso numeri "
         "successivi"},
    };
    for (const Altro &c : casi) {
        SCOPED_TRACE(c.caso.nome);
        Acquisto a(c.caso);
        a.stampanti.rifiuto = QStringLiteral("stampante spenta");
        a.stampanti.durante = [&] {
            auto altra = db::Database::open(a.db().path());
            altra->execute(QString::fromUtf8(c.inserisci));
        };
        a.stampa();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("stampante spenta")));
        EXPECT_TRUE(a.messaggi.contiene(NessunoStampato));
        EXPECT_TRUE(a.messaggi.contiene(QString::fromUtf8(c.rimaste)));
        // Stored, not printed: the purchase stands and the window closes.
        EXPECT_EQ(a.finestra().result(), QDialog::Accepted);
        EXPECT_EQ(a.documenti(), 2);
        EXPECT_EQ(a.prossimo(), 3);
    }
}

// The self-invoices printed through the graphic print tool: a tool that prints nothing (a
// damaged layout) is a failed print like a printer's refusal, and the document is taken back.
TEST(StampaFallitaAcquisti, UnoStrumentoGraficoCheNonStampaRitiraIlDocumento)
{
    struct Grafico
    {
        Caso caso;
        const char *codice;
    };
    const Grafico casi[] = {{Casi[1], "CAT0:AUTOFATTURA_ACQUISTO_OLIO"},
                            {Casi[5], "CAT0:AUTOFATTURA_ACQUISTO_OLIVE"}};
    for (const Grafico &c : casi) {
        SCOPED_TRACE(c.caso.nome);
        Acquisto a(c.caso);
        a.scriviFile(QStringLiteral("Stampanti.ini"),
                     QByteArray("[") + c.codice +
                         "]\r\nTIPOSTAMPA=GRAFICA\r\nFILE_STAMPA_GRAFICA=AUTOFATTURA.FRF\r\n");
        StrumentoCheLegge strumento;
        const Stampa::ServiziStampa originali = Stampa::servizi();
        Stampa::servizi().avvio = &strumento;
        strumento.rifiuto = QStringLiteral("Modulo di stampa AUTOFATTURA.FRF non valido");
        const QString prima = a.stato();
        a.stampa();
        Stampa::servizi() = originali;
        ASSERT_EQ(strumento.avvii.size(), 1);
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Il programma di stampa grafica non ha "
                                                       "stampato: la stampa non è stata "
                                                       "eseguita: modulo di stampa")));
        EXPECT_TRUE(a.messaggi.contiene(NessunoStampato));
        EXPECT_TRUE(a.messaggi.contiene(
            QStringLiteral("Autofatture non stampate, n. 1: tolte dall'archivio.")));
        EXPECT_TRUE(a.finestra().isVisible());
        EXPECT_EQ(a.stato().toStdString(), prima.toStdString());
        EXPECT_EQ(a.prossimo(), 1);
    }
}

} // namespace
