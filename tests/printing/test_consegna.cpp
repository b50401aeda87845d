// The graphical hand-over: DatiStampa.db, its document tables and the wait for each reading.
#include "SupportoStampa.h"

#include "foundation/db/Database.h"
#include "printing/ConsegnaGrafica.h"
#include "printing/DatiStampa.h"

#include <QTest>
#include <QTimer>

namespace {

// A print tool as the protocol wants it: on start it reads the hand-over later (as a real tool
// starts up), records what it found, then marks it read. With `legge` false it never reads.
class StrumentoFinto : public Stampa::AvvioProgrammi
{
public:
    bool avvia(const QString &programma, const QStringList &argomenti, QString &errore) override
    {
        avvii.append(programma + QLatin1Char(' ') + argomenti.join(QLatin1Char(' ')));
        if (fallisce) {
            errore = QStringLiteral("programma non trovato");
            return false;
        }
        if (legge)
            QTimer::singleShot(40, [this] { leggi(); });
        return true;
    }

    void leggi()
    {
        auto dati = db::Database::open(DatiStampa::Percorso());
        const qlonglong sequenza =
            dati->scalar(QStringLiteral("SELECT Sequenza FROM Consegna WHERE ID=1")).toLongLong();
        letti.append(dati->scalar(QStringLiteral("SELECT NDOC FROM DOC")).toString());
        righe.append(dati->scalar(QStringLiteral("SELECT COUNT(*) FROM DOC_TAB")).toInt());
        sequenze.append(sequenza);
        dati->execute(QStringLiteral("UPDATE Consegna SET Stato='LETTA' WHERE ID=1 AND Sequenza=?"),
                      {sequenza});
    }

    QStringList avvii;
    QStringList letti;
    QList<int> righe;
    QList<qlonglong> sequenze;
    bool legge = true;
    bool fallisce = false;
};

class Consegna : public ProvaStampa
{
protected:
    Consegna()
    {
        Stampa::servizi().avvio = &strumento;
        auto &s = GLOBALI::stato();
        s.TipoStampa = QStringLiteral("GRAFICA");
        s.FileStampaGrafica = QStringLiteral("FATTURA.FRF");
        s.CopieStampa = QStringLiteral("1");
        Stampa::ImpostaAttesaLettura(20000);
    }
    ~Consegna() override { Stampa::ImpostaAttesaLettura(60000); }

    QString statoConsegna()
    {
        return DatiStampa::Apri()->scalar(QStringLiteral("SELECT Stato FROM Consegna")).toString();
    }
    // Lets the last tool finish its reading.
    void attendiUltimaLettura(int letture)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return strumento.letti.size() >= letture; }, 10000));
    }
    QString comando(const char *modo) const
    {
        return Stampa::PercorsoProgrammaStampa(Stampa::ProgrammaDocumenti) + QLatin1Char(' ') +
               QLatin1String(modo) + QStringLiteral(" FATTURA.FRF");
    }

    StrumentoFinto strumento;
};

DocumentoStampa documento(int n)
{
    DocumentoStampa d;
    d.NDOC = QString::number(n);
    d.TipoDoc = QStringLiteral("FATTURA");
    d.Quantita[1] = QStringLiteral("10");
    return d;
}

TEST_F(Consegna, UnLottoDiTreDocumentiAttendeLaLetturaDiOgnuno)
{
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(Stampa::StampaGraficaDocumento(documento(n))) << n;
    attendiUltimaLettura(3);
    EXPECT_EQ(strumento.avvii,
              (QStringList{comando("STAMPA"), comando("STAMPA"), comando("STAMPA")}));
    // Each tool found its own document, although it read only after starting.
    EXPECT_EQ(strumento.letti,
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(strumento.righe, (QList<int>{11, 11, 11}));
    EXPECT_EQ(strumento.sequenze, (QList<qlonglong>{1, 2, 3}));
    EXPECT_EQ(statoConsegna(), DatiStampa::StatoLetta);
    EXPECT_TRUE(messaggi.messaggi.empty());
}

TEST_F(Consegna, UnaConsegnaPerCopiaEUnaSolaPerLAnteprima)
{
    GLOBALI::stato().CopieStampa = QStringLiteral("2");
    ASSERT_TRUE(Stampa::StampaGraficaDocumento(documento(7)));
    attendiUltimaLettura(2);
    EXPECT_EQ(strumento.avvii, (QStringList{comando("STAMPA"), comando("STAMPA")}));
    EXPECT_EQ(strumento.letti, (QStringList{QStringLiteral("7"), QStringLiteral("7")}));

    GLOBALI::stato().ModoAnteprima = true;
    ASSERT_TRUE(Stampa::StampaGraficaDocumento(documento(8)));
    attendiUltimaLettura(3);
    EXPECT_EQ(strumento.avvii.last(), comando("ANTEPRIMA"));
}

TEST_F(Consegna, UnaConsegnaMaiLettaScadeConUnMessaggioELaSuccessivaProcede)
{
    strumento.legge = false;
    Stampa::ImpostaAttesaLettura(300);
    ASSERT_TRUE(Stampa::StampaGraficaDocumento(documento(1)));
    EXPECT_FALSE(Stampa::StampaGraficaDocumento(documento(2)));
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("non ha letto la stampa precedente")));
    EXPECT_EQ(strumento.avvii.size(), 1);
    EXPECT_EQ(statoConsegna(), DatiStampa::StatoAnnullata);

    strumento.legge = true;
    ASSERT_TRUE(Stampa::StampaGraficaDocumento(documento(3)));
    attendiUltimaLettura(1);
    EXPECT_EQ(strumento.letti, QStringList{QStringLiteral("3")});
}

TEST_F(Consegna, UnoStrumentoCheNonParteLoDiceENonBloccaLaStampaSuccessiva)
{
    strumento.fallisce = true;
    EXPECT_FALSE(Stampa::StampaGraficaDocumento(documento(1)));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Impossibile avviare il programma di stampa")));
    EXPECT_EQ(statoConsegna(), DatiStampa::StatoAnnullata);
    strumento.fallisce = false;
    Stampa::ImpostaAttesaLettura(300);
    EXPECT_TRUE(Stampa::StampaGraficaDocumento(documento(2)));
    attendiUltimaLettura(1);
}

TEST_F(Consegna, ColonneDelDocumentoTagliateEIntere)
{
    DocumentoStampa d = documento(1);
    d.Mittente_Riga1 = QString(70, QLatin1Char('M'));
    d.Header1 = QString(70, QLatin1Char('H'));
    d.DestinazioneMerci = QString(70, QLatin1Char('D'));
    d.Riga_Descrittiva = QString(300, QLatin1Char('R')); // longer than its column
    d.Quantita[1] = QStringLiteral("0");
    d.IMPONIBILE[1] = QStringLiteral("0,00");
    d.PrezzoU[1] = QStringLiteral("0");
    d.Quantita[2] = QStringLiteral("3");
    d.UM[2] = QStringLiteral("Lt");
    d.PSF[2] = QStringLiteral("SI");
    d.Quantita[12] = QStringLiteral("99");
    strumento.legge = false;
    ASSERT_TRUE(Stampa::StampaGraficaDocumento(d));

    auto dati = DatiStampa::Apri();
    auto campo = [&](const char *sql) {
        return dati->scalar(QLatin1String(sql)).toString();
    };
    EXPECT_EQ(campo("SELECT ID FROM DOC"), QStringLiteral("1"));
    EXPECT_EQ(campo("SELECT Mittente_Riga1 FROM DOC"), QString(50, QLatin1Char('M')));
    EXPECT_EQ(campo("SELECT Header1 FROM DOC"), QString(70, QLatin1Char('H')));
    EXPECT_EQ(campo("SELECT DestinazioneMerci FROM DOC"), QString(50, QLatin1Char('D')));
    EXPECT_EQ(campo("SELECT Riga_Descrittiva FROM DOC"), QString(250, QLatin1Char('R')));

    db::Statement righe = dati->query(
        QStringLiteral("SELECT ID, Quantita, PrezzoU, Imponibile, UM, PSF FROM DOC_TAB ORDER BY "
                       "rowid"));
    QList<QVariantList> tutte;
    while (righe.next())
        tutte.append(righe.row());
    ASSERT_EQ(tutte.size(), 11);
    EXPECT_EQ(tutte[0], (QVariantList{QStringLiteral("1"), QString(), QString(), QString(),
                                      QString(), QString()}));
    EXPECT_EQ(tutte[1][1].toString(), QStringLiteral("3"));
    EXPECT_EQ(tutte[1][4].toString(), QStringLiteral("Kg"));
    EXPECT_EQ(tutte[1][5].toString(), QStringLiteral("SI"));
    EXPECT_EQ(tutte[10][1].toString(), QString());
}

TEST_F(Consegna, AvviaStampaGraficaSenzaScrivereLaConsegna)
{
    auto &s = GLOBALI::stato();
    s.CopieStampa = QStringLiteral("3");
    strumento.legge = false;
    QString modo = QStringLiteral("STAMPA");
    ASSERT_TRUE(Stampa::AvviaStampaGrafica(modo, QStringLiteral("Torchivar_StampaDoc.exe"),
                                           QStringLiteral("FATTURA.FRF")));
    EXPECT_EQ(strumento.avvii.size(), 3);
    EXPECT_EQ(strumento.avvii[0], comando("STAMPA"));

    s.ModoAnteprima = true;
    ASSERT_TRUE(Stampa::AvviaStampaGrafica(modo, Stampa::ProgrammaDocumenti,
                                           QStringLiteral("FATTURA.FRF")));
    EXPECT_EQ(modo, QStringLiteral("ANTEPRIMA"));
    EXPECT_EQ(strumento.avvii.size(), 4);

    QString personalizza = QStringLiteral("PERSONALIZZA");
    ASSERT_TRUE(Stampa::AvviaStampaGrafica(personalizza, Stampa::ProgrammaDocumenti,
                                           QStringLiteral("FATTURA.FRF")));
    QString altro = QStringLiteral("stampa");
    ASSERT_TRUE(Stampa::AvviaStampaGrafica(altro, Stampa::ProgrammaDocumenti,
                                           QStringLiteral("FATTURA.FRF")));
    EXPECT_EQ(strumento.avvii.size(), 5);
    EXPECT_EQ(strumento.avvii.last(), comando("PERSONALIZZA"));
}

TEST_F(Consegna, IlRegistroRiempieLeSueTabelleNellaStessaConsegna)
{
    ASSERT_TRUE(Stampa::ConsegnaStampaGrafica(
        Stampa::ProgrammaRegistri, QStringLiteral("REGISTRO.FRF"), [](db::Database &dati) {
            dati.execute(QStringLiteral("DELETE FROM RegistroMolitura"));
            for (int giorno = 1; giorno <= 18; ++giorno)
                DatiStampa::Inserisci(dati, QStringLiteral("RegistroMolitura"),
                                      {{QStringLiteral("Giorno"), giorno},
                                       {QStringLiteral("letturacontatore"), QString(60, u'9')}});
            dati.execute(QStringLiteral("DELETE FROM IntestazioneRegistri"));
            DatiStampa::Inserisci(dati, QStringLiteral("IntestazioneRegistri"),
                                  {{QStringLiteral("a pressione"), QStringLiteral("X")}});
        }));
    attendiUltimaLettura(1);
    auto dati = DatiStampa::Apri();
    EXPECT_EQ(dati->scalar(QStringLiteral("SELECT COUNT(*) FROM RegistroMolitura")).toInt(), 18);
    EXPECT_EQ(dati->scalar(QStringLiteral("SELECT MAX(LENGTH(LetturaContatore)) FROM "
                                          "RegistroMolitura"))
                  .toInt(),
              50);
    EXPECT_TRUE(
        strumento.avvii[0].startsWith(Stampa::PercorsoProgrammaStampa(Stampa::ProgrammaRegistri)));
    for (const char *t : {"TotaliRegAttMol", "InfoFrantOio", "RegistroScaricoSansa"})
        EXPECT_NO_THROW(
            dati->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))))
            << t;
}

} // namespace
