// The graphical hand-over: DatiStampa.db, its document tables, the tool's claim and the wait
// for each reading.
#include "SupportoStampa.h"

#include "printtools/ConsegnaProva.h"

#include "consegna/DatiStampa.h"
#include "consegna/LetturaConsegna.h"
#include "foundation/db/Database.h"
#include "printing/ConsegnaGrafica.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <mutex>
#include <thread>

namespace {

// A print tool as another program: started, it claims the hand-over a little later from a
// thread of its own (with its own connection), and records what it found. With `legge` false
// it never reads.
class StrumentoFinto : public Stampa::AvvioProgrammi
{
public:
    // A std::thread destroyed while still joinable ends the program, so the readers are joined
    // before the members go.
    ~StrumentoFinto() override { attendi(); }

    // The start is recorded before fallisce is looked at, so avvii counts failed starts too. On
    // success it returns at once and the reading goes on in the thread.
    bool avvia(const QString &programma, const QStringList &argomenti, QString &errore) override
    {
        avvii.append(programma + QLatin1Char(' ') + argomenti.join(QLatin1Char(' ')));
        if (fallisce) {
            errore = QStringLiteral("programma non trovato");
            return false;
        }
        if (legge) {
            const auto strumento = programma.contains(Stampa::ProgrammaRegistri)
                                       ? DatiStampa::Strumento::Registri
                                       : DatiStampa::Strumento::Documenti;
            // The path is taken now, on the caller's thread, so the reader does not depend on the
            // print state later.
            m_thread.emplace_back([this, percorso = Stampa::PercorsoDatiStampa(), strumento] {
                // The pause gives avvia time to return and the caller time to start waiting, so
                // the hand-over is normally still unread at that point.
                QThread::msleep(40);
                leggi(percorso, strumento);
            });
        }
        return true;
    }

    // Waits for every tool started to finish its reading.
    void attendi()
    {
        for (std::thread &t : m_thread)
            t.join();
        // Tests, the fixture and the destructor call this one after the other; without the clear,
        // a second call would join a thread already joined and throw.
        m_thread.clear();
    }

    QStringList avvii;
    // This list and the next two are filled by the reader threads, so tests look at them after
    // attendi(). They hold the document numbers, the row counts of the document or register table,
    // and the sequence of each claim.
    QStringList letti;
    QList<int> righe;
    QList<qlonglong> sequenze;
    bool legge = true;
    bool fallisce = false;
    bool rifiutaStampa = false; // claims the hand-over and says it printed nothing

private:
    // Claims the hand-over, reports the print under the claim's own sequence, then notes what it
    // held. A failed claim reports and records nothing.
    void leggi(const QString &percorso, DatiStampa::Strumento strumento)
    {
        const auto letta = DatiStampa::Rivendica(percorso, strumento);
        // The tool's word on the print, as the real tool gives it once it has printed.
        if (letta)
            DatiStampa::RegistraEsitoStampa(percorso, letta->sequenza, !rifiutaStampa,
                                            QStringLiteral("Modulo di stampa non valido"));
        // The outcome is already written, so the main program may have gone on while the lists are
        // still being filled. That is why a print that has returned is not enough for a test,
        // which must also call attendi().
        std::lock_guard<std::mutex> blocco(m_mutex);
        if (!letta)
            return;
        sequenze.append(letta->sequenza);
        for (const DatiStampa::TabellaLetta &t : letta->tabelle) {
            // The empty check comes before front(), which needs a row.
            if (t.nome == QLatin1String("TbDoc") && !t.righe.empty())
                letti.append(
                    t.righe.front().value(t.colonne.indexOf(QStringLiteral("NDOC"))).toString());
            if (t.nome == QLatin1String("TbDoc_Tab"))
                righe.append(int(t.righe.size()));
            if (t.nome == QLatin1String("TbRegistroMolitura"))
                righe.append(int(t.righe.size()));
        }
    }

    std::mutex m_mutex;
    std::vector<std::thread> m_thread;
};

class Consegna : public ProvaStampa
{
protected:
    Consegna()
    {
        Stampa::servizi().avvio = &strumento;
        imp.TipoStampa = QStringLiteral("GRAFICA");
        imp.FileStampaGrafica = QStringLiteral("FATTURA.FRF");
        imp.CopieStampa = QStringLiteral("1");
        // Ample for a reader that starts after 40 ms; the tests that expect the wait to run out
        // set 300 ms instead.
        Stampa::ImpostaTempoAttesaLettura(20000);
    }
    ~Consegna() override
    {
        // The readers use the hand-over file in the temporary folder, which belongs to the base
        // class and goes after this body, so they must end first.
        strumento.attendi();
        // The wait time outlives the fixture and ProvaStampa does not reset it, so a short one
        // would carry over to later tests.
        Stampa::ImpostaTempoAttesaLettura(60000);
    }

    // Opens the file anew at each call, so it sees what other connections have committed.
    QString statoConsegna() { return DatiStampa::Stato(*Stampa::ApriDatiStampa()); }
    // Builds the text in the form avvii holds: program, mode and form file, separated by blanks.
    QString comando(const char *modo) const
    {
        return Stampa::PercorsoProgrammaStampa(Stampa::ProgrammaDocumenti) + QLatin1Char(' ') +
               QLatin1String(modo) + QStringLiteral(" FATTURA.FRF");
    }
    // A tool started late, once the main program gave the hand-over up.
    std::optional<DatiStampa::ConsegnaLetta> strumentoInRitardo()
    {
        return DatiStampa::Rivendica(Stampa::PercorsoDatiStampa(),
                                     DatiStampa::Strumento::Documenti);
    }

    StrumentoFinto strumento;
};

// The number tells which document a tool found. One quantity in row 1 is enough, since the empty
// rows go over too.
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
    for (int n = 1; n <= 3; ++n) {
        // The three documents go through the same tables, so a print that returned before the
        // claim would let document 2 overwrite 1, and letti would not come out as 1, 2, 3.
        ASSERT_TRUE(Stampa::StampaGraficaDocumento(documento(n), imp)) << n;
        // Each print returns once its tool has claimed the hand-over and said it printed.
        EXPECT_EQ(statoConsegna(), DatiStampa::StatoStampata) << n;
    }
    strumento.attendi();
    EXPECT_EQ(strumento.avvii,
              (QStringList{comando("STAMPA"), comando("STAMPA"), comando("STAMPA")}));
    // Each tool found its own document, although it read only after starting.
    EXPECT_EQ(strumento.letti,
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Eleven rows although the document fills one: rows 1 to 11 are handed over even when empty.
    EXPECT_EQ(strumento.righe, (QList<int>{11, 11, 11}));
    // A fresh database counts from 1, one number for each hand-over.
    EXPECT_EQ(strumento.sequenze, (QList<qlonglong>{1, 2, 3}));
    EXPECT_TRUE(messaggi.messaggi.empty());
}

TEST_F(Consegna, UnaConsegnaPerCopiaEUnaSolaPerLAnteprima)
{
    // Each copy is a start and a claim of its own: two copies of document 7 give two STAMPA
    // commands and 7 read twice.
    imp.CopieStampa = QStringLiteral("2");
    ASSERT_TRUE(Stampa::StampaGraficaDocumento(documento(7), imp));
    strumento.attendi();
    EXPECT_EQ(strumento.avvii, (QStringList{comando("STAMPA"), comando("STAMPA")}));
    EXPECT_EQ(strumento.letti, (QStringList{QStringLiteral("7"), QStringLiteral("7")}));

    // The copies still stand at 2, but the command now carries ANTEPRIMA.
    imp.ModoAnteprima = true;
    ASSERT_TRUE(Stampa::StampaGraficaDocumento(documento(8), imp));
    strumento.attendi();
    EXPECT_EQ(strumento.avvii.last(), comando("ANTEPRIMA"));
    EXPECT_EQ(strumento.letti.last(), QStringLiteral("8"));
}

TEST_F(Consegna, UnaConsegnaMaiLettaVieneAbbandonataEUnoStrumentoTardivoNonStampaNulla)
{
    strumento.legge = false;
    // Nobody will read, so the whole wait is spent here; it is cut from 20 seconds to 300 ms.
    Stampa::ImpostaTempoAttesaLettura(300);
    EXPECT_FALSE(Stampa::StampaGraficaDocumento(documento(1), imp));
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(messaggi.contiene(Stampa::MessaggioNonLetta));
    EXPECT_EQ(statoConsegna(), DatiStampa::StatoAnnullata);

    // The tool that starts after the main program gave up finds nothing to claim, reads
    // nothing and marks nothing.
    EXPECT_FALSE(strumentoInRitardo());
    EXPECT_EQ(statoConsegna(), DatiStampa::StatoAnnullata);

    // The next print goes on at once.
    messaggi.pulisci();
    strumento.legge = true;
    ASSERT_TRUE(Stampa::StampaGraficaDocumento(documento(3), imp));
    strumento.attendi();
    EXPECT_EQ(strumento.letti, QStringList{QStringLiteral("3")});
    // Claimed by its own tool: a late start of the earlier one prints nothing again.
    EXPECT_FALSE(strumentoInRitardo());
    EXPECT_TRUE(messaggi.messaggi.empty());
}

TEST_F(Consegna, UnaConsegnaRimastaInAttesaSiAttendePrimaDiRiscrivereITabelle)
{
    // Leaves document 41 pending, as if its tool had not read it yet. Writing and marking share
    // one transaction, and the block closes the connection before the next print opens its own.
    qint64 rimasta = 0;
    {
        auto dati = Stampa::ApriDatiStampa();
        db::Transaction tr(*dati);
        Stampa::ScriviDatiStampa(*dati, documento(41));
        rimasta = DatiStampa::SegnaInAttesa(*dati);
        tr.commit();
    }
    strumento.legge = false;
    Stampa::ImpostaTempoAttesaLettura(300);
    EXPECT_FALSE(Stampa::StampaGraficaDocumento(documento(42), imp));
    EXPECT_TRUE(messaggi.contiene(Stampa::MessaggioPrecedenteNonLetta));
    EXPECT_TRUE(strumento.avvii.isEmpty());
    // The old hand-over was given up and its tables left as they were.
    auto dati = Stampa::ApriDatiStampa();
    // Document 42 took no number: its print waited 300 ms for 41, gave that one up and stopped
    // before writing.
    EXPECT_EQ(DatiStampa::Sequenza(*dati), rimasta);
    EXPECT_EQ(DatiStampa::Stato(*dati), DatiStampa::StatoAnnullata);
    EXPECT_EQ(dati->scalar(QStringLiteral("SELECT NDOC FROM DOC")).toString(),
              QStringLiteral("41"));
}

TEST_F(Consegna, UnoStrumentoCheNonParteLoDiceENonBloccaLaStampaSuccessiva)
{
    strumento.fallisce = true;
    EXPECT_FALSE(Stampa::StampaGraficaDocumento(documento(1), imp));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Impossibile avviare il programma di stampa")));
    // The failed start cancels the hand-over, so document 2 below does not wait for a reader that
    // never came.
    EXPECT_EQ(statoConsegna(), DatiStampa::StatoAnnullata);
    messaggi.pulisci();
    strumento.fallisce = false;
    EXPECT_TRUE(Stampa::StampaGraficaDocumento(documento(2), imp));
    strumento.attendi();
    EXPECT_EQ(strumento.letti, QStringList{QStringLiteral("2")});
}

TEST_F(Consegna, ColonneDelDocumentoTagliateEIntere)
{
    DocumentoStampa d = documento(1);
    // Three columns get the same 70 characters: the sender and the destination are cut at 50,
    // while Header1 keeps them all. The description goes from 300 to 250.
    d.Mittente_Riga1 = QString(70, QLatin1Char('M'));
    d.Header1 = QString(70, QLatin1Char('H'));
    d.DestinazioneMerci = QString(70, QLatin1Char('D'));
    d.Riga_Descrittiva = QString(300, QLatin1Char('R')); // longer than its column
    // Zeros, written "0" or "0,00", go over as empty text, and the row then has no unit either.
    d.Quantita[1] = QStringLiteral("0");
    d.IMPONIBILE[1] = QStringLiteral("0,00");
    d.PrezzoU[1] = QStringLiteral("0");
    d.Quantita[2] = QStringLiteral("3");
    d.UM[2] = QStringLiteral("Lt");
    d.PSF[2] = QStringLiteral("SI");
    d.Quantita[12] = QStringLiteral("99");
    ASSERT_TRUE(Stampa::StampaGraficaDocumento(d, imp));

    // The tool only marks the hand-over: its tables stay as written.
    auto dati = Stampa::ApriDatiStampa();
    auto campo = [&](const char *sql) {
        return dati->scalar(QLatin1String(sql)).toString();
    };
    EXPECT_EQ(campo("SELECT ID FROM DOC"), QStringLiteral("1"));
    EXPECT_EQ(campo("SELECT Mittente_Riga1 FROM DOC"), QString(50, QLatin1Char('M')));
    EXPECT_EQ(campo("SELECT Header1 FROM DOC"), QString(70, QLatin1Char('H')));
    EXPECT_EQ(campo("SELECT DestinazioneMerci FROM DOC"), QString(50, QLatin1Char('D')));
    EXPECT_EQ(campo("SELECT Riga_Descrittiva FROM DOC"), QString(250, QLatin1Char('R')));

    // The rowid follows the order of insertion, so tutte[0] is row 1 of the record and tutte[11]
    // is row 12.
    db::Statement righe = dati->query(
        QStringLiteral("SELECT ID, Quantita, PrezzoU, Imponibile, UM, PSF FROM DOC_TAB ORDER BY "
                       "rowid"));
    QList<QVariantList> tutte;
    while (righe.next())
        tutte.append(righe.row());
    // Row 12 holds a quantity: it goes over as a twelfth row.
    ASSERT_EQ(tutte.size(), 12);
    EXPECT_EQ(tutte[0], (QVariantList{QStringLiteral("1"), QString(), QString(), QString(),
                                      QString(), QString()}));
    EXPECT_EQ(tutte[1][1].toString(), QStringLiteral("3"));
    // The unit expected is Kg although the record says Lt.
    EXPECT_EQ(tutte[1][4].toString(), QStringLiteral("Kg"));
    EXPECT_EQ(tutte[1][5].toString(), QStringLiteral("SI"));
    EXPECT_EQ(tutte[10][1].toString(), QString());
    EXPECT_EQ(tutte[11][1].toString(), QStringLiteral("99"));
}

TEST_F(Consegna, AvviaStampaGraficaSenzaScrivereLaConsegna)
{
    // This call starts the tool without writing a hand-over, so there is nothing to claim and the
    // fake must not try.
    imp.CopieStampa = QStringLiteral("3");
    strumento.legge = false;
    QString modo = QStringLiteral("STAMPA");
    ASSERT_TRUE(Stampa::AvviaStampaGrafica(modo, QStringLiteral("Torchivar_StampaDoc.exe"),
                                           QStringLiteral("FATTURA.FRF"), imp));
    // Three copies give three starts, and the literal program name must lead to the same command
    // as the constant.
    EXPECT_EQ(strumento.avvii.size(), 3);
    EXPECT_EQ(strumento.avvii[0], comando("STAMPA"));

    // A preview starts once whatever the copies, so 3 + 1 = 4, and the new mode is written back
    // into the caller's variable.
    imp.ModoAnteprima = true;
    ASSERT_TRUE(Stampa::AvviaStampaGrafica(modo, Stampa::ProgrammaDocumenti,
                                           QStringLiteral("FATTURA.FRF"), imp));
    EXPECT_EQ(modo, QStringLiteral("ANTEPRIMA"));
    EXPECT_EQ(strumento.avvii.size(), 4);

    QString personalizza = QStringLiteral("PERSONALIZZA");
    ASSERT_TRUE(Stampa::AvviaStampaGrafica(personalizza, Stampa::ProgrammaDocumenti,
                                           QStringLiteral("FATTURA.FRF"), imp));
    // The mode is matched with its case: "stampa" returns true but starts nothing. The count goes
    // from 4 to 5 for PERSONALIZZA and stays there.
    QString altro = QStringLiteral("stampa");
    ASSERT_TRUE(Stampa::AvviaStampaGrafica(altro, Stampa::ProgrammaDocumenti,
                                           QStringLiteral("FATTURA.FRF"), imp));
    EXPECT_EQ(strumento.avvii.size(), 5);
    EXPECT_EQ(strumento.avvii.last(), comando("PERSONALIZZA"));
}

TEST_F(Consegna, IlRegistroRiempieLeSueTabelleNellaStessaConsegna)
{
    imp.FileStampaGrafica = QStringLiteral("REGISTRO.FRF");
    // The callback fills the register's tables as part of the hand-over. It writes a column as
    // letturacontatore that is read below as LetturaContatore, and its 60 digits are cut to 50.
    ASSERT_TRUE(Stampa::ConsegnaStampaGrafica(
        Stampa::ProgrammaRegistri, QStringLiteral("REGISTRO.FRF"), imp, [](db::Database &dati) {
            dati.execute(QStringLiteral("DELETE FROM RegistroMolitura"));
            for (int giorno = 1; giorno <= 18; ++giorno)
                DatiStampa::Inserisci(dati, QStringLiteral("RegistroMolitura"),
                                      {{QStringLiteral("Giorno"), giorno},
                                       {QStringLiteral("letturacontatore"), QString(60, u'9')}});
            dati.execute(QStringLiteral("DELETE FROM IntestazioneRegistri"));
            DatiStampa::Inserisci(dati, QStringLiteral("IntestazioneRegistri"),
                                  {{QStringLiteral("a pressione"), QStringLiteral("X")}});
        }));
    strumento.attendi();
    // A single entry means that the registers tool was given the register's 18 rows and no
    // TbDoc_Tab, which leggi would have counted as well.
    EXPECT_EQ(strumento.righe, QList<int>{18});
    auto dati = Stampa::ApriDatiStampa();
    EXPECT_EQ(dati->scalar(QStringLiteral("SELECT MAX(LENGTH(LetturaContatore)) FROM "
                                          "RegistroMolitura"))
                  .toInt(),
              50);
    EXPECT_TRUE(
        strumento.avvii[0].startsWith(Stampa::PercorsoProgrammaStampa(Stampa::ProgrammaRegistri)));
    // SQLite matches table names without regard to case, so these spellings must work; a missing
    // table would throw.
    for (const char *t : {"TotaliRegAttMol", "InfoFrantOio", "RegistroScaricoSansa"})
        EXPECT_NO_THROW(
            dati->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))))
            << t;
}

TEST_F(Consegna, UnaStampaGraficaRiempitaMaleNonLasciaNullaInAttesa)
{
    // Document 5 is written and then the insert into a missing table fails. The whole filling must
    // be undone: no tool starts and DOC is left with 0 rows.
    EXPECT_FALSE(Stampa::ConsegnaStampaGrafica(
        Stampa::ProgrammaDocumenti, QStringLiteral("FATTURA.FRF"), imp, [](db::Database &dati) {
            Stampa::ScriviDatiStampa(dati, documento(5));
            dati.execute(QStringLiteral("INSERT INTO TabellaCheNonCe VALUES (1)"));
        }));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("Impossibile scrivere i dati di stampa")));
    EXPECT_TRUE(messaggi.contiene(QStringLiteral("TabellaCheNonCe")));
    EXPECT_TRUE(strumento.avvii.isEmpty());
    auto dati = Stampa::ApriDatiStampa();
    // The state is that of a hand-over already read, so the next print has nothing to wait for.
    EXPECT_EQ(DatiStampa::Stato(*dati), DatiStampa::StatoLetta);
    EXPECT_EQ(dati->scalar(QStringLiteral("SELECT COUNT(*) FROM DOC")).toInt(), 0);
}

// Runs the Consegna fixture once for each kind of damage.
class ConsegnaDanneggiata : public Consegna,
                            public ::testing::WithParamInterface<ConsegnaProva::Danno>
{
};

TEST_P(ConsegnaDanneggiata, MessaDaParteRicreataDettaUnaVoltaELaStampaEsce)
{
    const QString percorso = Stampa::PercorsoDatiStampa();
    // The damage is done before the first print opens the file. The returned bytes are kept to
    // check that the file set aside is the damaged one, unchanged.
    const QByteArray danneggiato = ConsegnaProva::danneggia(percorso, GetParam());

    ASSERT_TRUE(Stampa::StampaGraficaDocumento(documento(1), imp));
    strumento.attendi();
    EXPECT_EQ(strumento.letti, QStringList{QStringLiteral("1")});
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_EQ(messaggi.messaggi[0].testo,
              QStringLiteral("L'archivio dei dati di stampa \"%1\" era danneggiato: è stato "
                             "messo da parte come \"DatiStampa_danneggiato.db\" e ricreato "
                             "vuoto.")
                  .arg(QDir::toNativeSeparators(percorso)));
    messaggi.pulisci();
    QFile messo(QDir(cartella.percorso()).filePath(DatiStampa::NomeFileDanneggiato));
    ASSERT_TRUE(messo.open(QIODevice::ReadOnly));
    EXPECT_EQ(messo.readAll(), danneggiato);

    // Said once: the next prints find a whole file.
    ASSERT_TRUE(Stampa::StampaGraficaDocumento(documento(2), imp));
    // Document 3 is queued and no tool reads it: letti stays at 1 and 2, and no new message
    // appears.
    ASSERT_TRUE(Stampa::AccodaDatiStampa(documento(3), true));
    strumento.attendi();
    EXPECT_EQ(strumento.letti, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_TRUE(messaggi.messaggi.empty());
}

INSTANTIATE_TEST_SUITE_P(Danni, ConsegnaDanneggiata,
                         ::testing::Values(ConsegnaProva::Danno::NonSQLite,
                                           ConsegnaProva::Danno::Troncato,
                                           ConsegnaProva::Danno::AltreColonne),
                         [](const auto &caso) {
                             // GoogleTest makes this part of the test's name, so it must differ
                             // for each kind and be made of letters and digits.
                             return std::string(ConsegnaProva::nomeDanno(caso.param));
                         });

} // namespace
