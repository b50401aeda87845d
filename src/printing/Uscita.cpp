/*
 * Writes print files and sends them to a printer, a device or the preview. InviaStampa picks the
 * route from the job's type: StampaDiretta copies the file's bytes to an UscitaDiretta,
 * StampaTesto hands a reader of the file to the printer service, and both turn to the preview when
 * the job asks for it. They reach the system through the shared table servizi(), and the current
 * printer is shared state that outlasts a job. FileStampaInScrittura builds the file in a buffer
 * and measures it on the way; it needs apri(), then riga() for each line, then chiudi(), which
 * hands over the measure.
 */
#include "printing/Uscita.h"

#include "foundation/Ambiente.h"
#include "foundation/Messaggi.h"
#include "foundation/Win1252.h"
#include "printing/CodiciStampa.h"
#include "printing/Numeri.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QThread>
#include <memory>

namespace Stampa {

namespace {

// Raw output through the printer's raw queue (CUPS "lp"), or straight to a device or file. The
// bytes go on as they come: "lp" is given a block only once it has taken the one before.
class UscitaDirettaSistema : public UscitaDiretta
{
public:
    // An absolute path is opened as a file or device, and other names go to "lp" as a queue. Both
    // members are reset first, so at most one is set, and blocco() and chiudi() choose their way
    // by it.
    bool apri(const QString &destinazione, QString &errore) override
    {
        m_porta.reset();
        m_lp.reset();
        if (QDir::isAbsolutePath(destinazione)) {
            m_porta = std::make_unique<QFile>(destinazione);
            // WriteOnly empties an ordinary file that already exists, so a job sent to a file
            // replaces its content.
            if (!m_porta->open(QIODevice::WriteOnly)) {
                errore = m_porta->errorString();
                m_porta.reset();
                return false;
            }
            return true;
        }
        m_lp = std::make_unique<QProcess>();
        // The arguments go as a list with no shell between, so a queue name with blanks stays one
        // argument.
        m_lp->start(QStringLiteral("lp"),
                    {QStringLiteral("-d"), destinazione, QStringLiteral("-o"), QStringLiteral("raw")});
        // start() returns before the program runs; a program that cannot be launched shows only
        // here.
        if (!m_lp->waitForStarted(10000)) {
            errore = m_lp->errorString();
            m_lp.reset();
            return false;
        }
        return true;
    }

    bool blocco(const QByteArray &dati, QString &errore) override
    {
        if (m_porta) {
            if (m_porta->write(dati) != dati.size()) {
                errore = m_porta->errorString();
                return false;
            }
            return true;
        }
        if (!m_lp) {
            errore = QStringLiteral("uscita non aperta");
            return false;
        }
        // write() only queues the bytes in the process object. Waiting until none are left keeps
        // the memory in use to about one block, however long the file is.
        m_lp->write(dati);
        while (m_lp->bytesToWrite() > 0) {
            // The minute is for each wait, not for the whole block, so a slow queue can go on as
            // long as some bytes move.
            if (!m_lp->waitForBytesWritten(60000)) {
                errore = m_lp->errorString();
                return false;
            }
        }
        return true;
    }

    bool chiudi(QString &errore) override
    {
        if (m_porta) {
            // QFile may still hold bytes in its buffer, so a write error can come out only at this
            // point.
            const bool ok = m_porta->flush();
            if (!ok)
                errore = m_porta->errorString();
            m_porta.reset();
            return ok;
        }
        if (!m_lp) {
            errore = QStringLiteral("uscita non aperta");
            return false;
        }
        // Moved to a local, so that m_lp is empty again whatever the outcome and the process
        // object goes when this method returns.
        std::unique_ptr<QProcess> lp = std::move(m_lp);
        // "lp" reads its input to the end: without closing the channel it would go on waiting for
        // more, and the wait below would run out.
        lp->closeWriteChannel();
        if (!lp->waitForFinished(60000) || lp->exitStatus() != QProcess::NormalExit ||
            lp->exitCode() != 0) {
            // What "lp" wrote on its error output says more than Qt's own error, which is used
            // only when there is nothing there.
            errore = QString::fromLocal8Bit(lp->readAllStandardError()).trimmed();
            if (errore.isEmpty())
                errore = lp->errorString();
            return false;
        }
        return true;
    }

private:
    std::unique_ptr<QFile> m_porta;
    std::unique_ptr<QProcess> m_lp;
};

class AvvioSistema : public AvvioProgrammi
{
public:
    bool avvia(const QString &programma, const QStringList &argomenti, QString &errore) override
    {
        QProcess p;
        p.setProgram(programma);
        p.setArguments(argomenti);
        // Detached, the program lives on after `p` is gone; only a failure to start is reported,
        // not how the program ends.
        if (!p.startDetached()) {
            errore = p.errorString();
            return false;
        }
        return true;
    }
};

// Waits without taking any input: the program's windows get nothing until the tool has read.
class AttesaSenzaFinestra : public AttesaLettura
{
public:
    Esito attendi(const QString &messaggio, const std::function<bool()> &letta,
                  int millisecondi) override
    {
        Q_UNUSED(messaggio);
        QDeadlineTimer scadenza(millisecondi);
        // The condition is tested before the deadline, so something already read gives Letta even
        // with a wait of 0 milliseconds.
        while (!letta()) {
            if (scadenza.hasExpired())
                return Esito::Scaduta;
            QThread::msleep(20);
        }
        return Esito::Letta;
    }
};

// servizi() keeps plain pointers to these objects, which therefore have to last as long as the
// program.
UscitaDirettaSistema g_diretta;
AvvioSistema g_avvio;
AttesaSenzaFinestra g_attesa;
QString g_stampanteAttuale;
// Tells whether the name above is settled; while it is false, StampanteAttuale() asks the printer
// service for its default.
bool g_stampanteNota = false;

bool fileIlleggibile(const QString &file)
{
    Messaggi::corrente().errore(QStringLiteral("Impossibile leggere il file di stampa %1: "
                                               "la stampa non è stata eseguita.")
                                    .arg(QDir::toNativeSeparators(file)));
    return false;
}

bool mostraAnteprima(const ImpostazioniStampa &imp)
{
    if (!servizi().anteprima) {
        Messaggi::corrente().errore(QStringLiteral("Anteprima di stampa non disponibile."));
        return false;
    }
    // Its print button sends the same job, no longer as a preview.
    ImpostazioniStampa stampa = imp;
    // Left set, printing from the preview would only open the preview again.
    stampa.ModoAnteprima = false;
    servizi().anteprima->mostra(FileStampa(imp), stampa);
    return true;
}

} // namespace

ServiziStampa &servizi()
{
    // Made on the first call and returned by reference, so an entry replaced by a caller holds for
    // all later calls. The printer service and the preview start null and are tested before use.
    static ServiziStampa s{nullptr, &g_diretta, nullptr, &g_avvio, &g_attesa};
    return s;
}

QString StampanteAttuale()
{
    // The default is asked for once and then kept. Without a printer service nothing is marked as
    // known, so a later call tries again.
    if (!g_stampanteNota && servizi().stampanti) {
        g_stampanteAttuale = servizi().stampanti->predefinita();
        g_stampanteNota = true;
    }
    return g_stampanteAttuale;
}

void ImpostaStampanteAttuale(const QString &nome)
{
    g_stampanteAttuale = nome;
    // An empty name forgets the choice: the next StampanteAttuale() asks for the default again.
    g_stampanteNota = !nome.isEmpty();
}

void SelezionaStampante(const ImpostazioniStampa &imp)
{
    if (!servizi().stampanti)
        return;
    const QString &voluta = imp.StampanteCorrente;
    // A name that is not installed, such as a device path, leaves the current printer as it was.
    if (servizi().stampanti->installate().contains(voluta))
        ImpostaStampanteAttuale(voluta);
}

bool InviaStampa(const ImpostazioniStampa &imp)
{
    // StampaDiretta does not select the printer itself, so the choice has to be made before it is
    // called.
    SelezionaStampante(imp);
    const QString &tipo = imp.TipoStampa;
    if (tipo == QLatin1String("DIRETTA"))
        return StampaDiretta(imp);
    if (tipo == QLatin1String("TESTO") || tipo == QLatin1String("GRAFICA"))
        return StampaTesto(imp);
    return false;
}

namespace {

// No printer to print on: said plainly, never passed off as a print done.
bool nessunaStampante()
{
    Messaggi::corrente().errore(
        QStringLiteral("Nessuna stampante installata: la stampa non è stata eseguita."));
    return false;
}

} // namespace

// The default for a service without this ability: it refuses with a reason, so that an
// implementation overrides only what it can do. The two methods below work the same way.
bool ServizioStampanti::stampaImmagine(const QString &, const QImage &, QString &errore)
{
    errore = QStringLiteral("la stampante non stampa immagini");
    return false;
}

bool ServizioStampanti::stampaPosizionata(const QString &, const QString &, double,
                                          const QList<TestoPosizionato> &, const QString &,
                                          QString &errore)
{
    errore = QStringLiteral("la stampante non stampa testi posizionati");
    return false;
}

bool ServizioStampanti::anteprimaPosizionata(const QString &, const QString &, double,
                                             const QList<TestoPosizionato> &, const QString &,
                                             QString &errore)
{
    errore = QStringLiteral("l'anteprima dei testi posizionati non è disponibile");
    return false;
}

bool StampaTesto(const ImpostazioniStampa &imp)
{
    SelezionaStampante(imp);
    if (imp.ModoAnteprima)
        return mostraAnteprima(imp);

    ServizioStampanti *stampanti = servizi().stampanti;
    const QString stampante = StampanteAttuale();
    if (!stampanti || stampante.isEmpty()) {
        return nessunaStampante();
    }
    // The file is read as it prints, a block at a time: a season's register is never held whole.
    TestoDaStampare testo(FileStampa(imp));
    QString errore;
    // Opened before the service is called, so that an unreadable file gets its own message and no
    // job is begun.
    if (!testo.apri(errore))
        return fileIlleggibile(testo.percorso());
    if (!stampanti->stampaTesto(stampante, ImpostazioniTestoDi(imp), testo, errore)) {
        Messaggi::corrente().errore(
            QStringLiteral("Stampa non riuscita sulla stampante %1: %2").arg(stampante, errore));
        return false;
    }
    return true;
}

QString DestinazioneDiretta(const ImpostazioniStampa &imp)
{
    // A device or file path named in the settings is written directly; otherwise the raw
    // queue of the current printer takes the bytes.
    if (QDir::isAbsolutePath(imp.StampanteCorrente))
        return imp.StampanteCorrente;
    return StampanteAttuale();
}

bool StampaDiretta(const ImpostazioniStampa &imp)
{
    if (imp.ModoAnteprima)
        return mostraAnteprima(imp);
    // Nothing to send counts as done, and the output is not opened.
    if (imp.CopieStampaDiretta < 1)
        return true;

    const QString destinazione = DestinazioneDiretta(imp);
    if (destinazione.isEmpty()) {
        return nessunaStampante();
    }
    const QString file = FileStampa(imp);
    // Tried before the output is opened, since that would already start "lp" or empty the
    // destination file. The temporary QFile closes again at once.
    if (!QFile(file).open(QIODevice::ReadOnly))
        return fileIlleggibile(file);
    // A number above CopieMassime falls back to one copy, not to the maximum.
    const int copie = imp.CopieStampaDiretta <= CopieMassime ? imp.CopieStampaDiretta : 1;
    UscitaDiretta &uscita = *servizi().diretta;
    // Every copy in one job, the file's bytes sent a block at a time as they are read.
    QString errore;
    // The chain stops at the first step that fails, whose reason is then in `errore`.
    const bool inviata =
        uscita.apri(destinazione, errore) &&
        CopiaFile(file, copie,
                  [&](const QByteArray &blocco) { return uscita.blocco(blocco, errore); },
                  errore) &&
        uscita.chiudi(errore);
    if (!inviata) {
        Messaggi::corrente().errore(
            QStringLiteral("Impossibile scrivere sulla stampante o porta %1: %2")
                .arg(QDir::toNativeSeparators(destinazione), errore));
        return false;
    }
    return true;
}

bool UscitaDiretta::scrivi(const QString &destinazione, const QByteArray &dati, QString &errore)
{
    return apri(destinazione, errore) && blocco(dati, errore) && chiudi(errore);
}

QStringList RigheFile(const QByteArray &contenuto)
{
    QString testo = Win1252::decodifica(contenuto);
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // "A" and "B", each with its CR LF, split into "A", "B" and an empty piece, which is dropped.
    // Only one piece goes, so a real empty line at the end stays, and empty content gives no
    // lines.
    QStringList righe = testo.split(QLatin1Char('\n'));
    // The last line ends with CR LF: what follows it is no line.
    if (!righe.isEmpty() && righe.constLast().isEmpty())
        righe.removeLast();
    return righe;
}

QString NomeLavoro(const QString &codice)
{
    // "CAT0:FATTURA_MOLITURA" gives "Torchivar - Fattura molitura"; a category alone its label.
    QString nome;
    if (const qsizetype dueP = codice.indexOf(QLatin1Char(':')); dueP >= 0) {
        // Only the first letter is made a capital again. With nothing after the colon the name
        // stays empty and the program's name stands alone.
        nome = codice.mid(dueP + 1).replace(QLatin1Char('_'), QLatin1Char(' ')).toLower();
        if (!nome.isEmpty())
            nome[0] = nome[0].toUpper();
    } else if (const auto *categoria = CodiciStampa::CategoriaDi(codice)) {
        nome = categoria->etichetta;
    }
    const QString programma = QStringLiteral("Torchivar");
    return nome.isEmpty() ? programma : programma + QStringLiteral(" - ") + nome;
}

QString NomeLavoroDi(const ImpostazioniStampa &impostazioni)
{
    return impostazioni.NomeLavoro.isEmpty() ? NomeLavoro(impostazioni.Documento)
                                             : impostazioni.NomeLavoro;
}

ImpostazioniTesto ImpostazioniTestoDi(const ImpostazioniStampa &lavoro)
{
    // Settings that are empty or cannot be read leave the defaults of ImpostazioniTesto in place.
    ImpostazioniTesto imp;
    if (!lavoro.FontStampa.isEmpty())
        imp.font = lavoro.FontStampa;
    if (const auto d = LeggiDimensioneFont(lavoro.DimensioneFont))
        imp.dimensione = *d;
    // "V" gives 1 and "O" gives 2, the value Impagina() keeps as landscape.
    if (lavoro.OrientamentoStampa == QLatin1String("V"))
        imp.orientamento = 1;
    else if (lavoro.OrientamentoStampa == QLatin1String("O"))
        imp.orientamento = 2;
    imp.copie = LeggiCopie(lavoro.CopieStampa).value_or(1);
    imp.documento = NomeLavoroDi(lavoro);
    imp.paginaPerFoglio = lavoro.PaginaPerFoglio;
    return imp;
}

QString FileStampa(const ImpostazioniStampa &imp)
{
    // Writing, printing and preview all take the path from here, so an empty FileTabulato means
    // the same file to each of them.
    const QString &f = imp.FileTabulato;
    return f.isEmpty() ? Ambiente::percorsoProgramma(QStringLiteral("tabulato.txt")) : f;
}

// Either a temporary file that replaces the print file when committed, or the print file
// opened for appending.
class FileStampaInScrittura::Dispositivo
{
public:
    Dispositivo(const QString &percorso, bool accoda)
    {
        if (accoda)
            m_aggiunta = std::make_unique<QFile>(percorso);
        else
            m_nuovo = std::make_unique<QSaveFile>(percorso);
    }
    // The constructor sets exactly one of the two pointers, so when m_nuovo is empty m_aggiunta is
    // there.
    QFileDevice &file() { return m_nuovo ? static_cast<QFileDevice &>(*m_nuovo) : *m_aggiunta; }
    bool apri()
    {
        return m_nuovo ? m_nuovo->open(QIODevice::WriteOnly)
                       : m_aggiunta->open(QIODevice::WriteOnly | QIODevice::Append);
    }
    // Until commit() the old print file stays in place, and it remains if this object is destroyed
    // before. Appended lines instead go straight into the file.
    bool chiudi() { return m_nuovo ? m_nuovo->commit() : m_aggiunta->flush(); }

private:
    std::unique_ptr<QSaveFile> m_nuovo;
    std::unique_ptr<QFile> m_aggiunta;
};

namespace {

// Bytes gathered before they go to the file.
constexpr qsizetype BloccoScrittura = 256 * 1024;

void diNonScritto(const QString &percorso, const QString &errore)
{
    Messaggi::corrente().errore(QStringLiteral("Impossibile scrivere il file di stampa %1: %2")
                                    .arg(QDir::toNativeSeparators(percorso), errore));
}

} // namespace

FileStampaInScrittura::FileStampaInScrittura(const ImpostazioniStampa &imp, bool accoda)
    : m_percorso(FileStampa(imp))
    , m_accoda(accoda)
{}

// Defined here, where Dispositivo is a complete type that its owning pointer can destroy.
FileStampaInScrittura::~FileStampaInScrittura() = default;

bool FileStampaInScrittura::apri(QString &errore)
{
    m_file = std::make_unique<Dispositivo>(m_percorso, m_accoda);
    m_buffer.clear();
    // Room for a full block and the line that passes the limit, so that the buffer seldom has to
    // grow.
    m_buffer.reserve(BloccoScrittura + 4096);
    m_righe = 0;
    m_guasto = false;
    // Lines added at the end go on from the measure handed over with the file, when it still
    // describes the file and the file ends with a line break; the measure leaves the file
    // while it is written, so that a write left half done leaves none behind.
    m_misura = MisuraInScrittura();
    // A new or empty file starts from a blank measure. When an appended file has no usable one,
    // the lines are written all the same, but not measured, and none is handed over at the end.
    m_misurato = !m_accoda || QFileInfo(m_percorso).size() == 0 ||
                 (LeggiMisura(m_percorso, m_misura) && m_misura.fineRiga());
    QFile::remove(FileMisura(m_percorso));
    if (!m_file->apri()) {
        errore = m_file->file().errorString();
        m_guasto = true;
        return false;
    }
    return true;
}

bool FileStampaInScrittura::apri()
{
    QString errore;
    if (apri(errore))
        return true;
    diNonScritto(m_percorso, errore);
    return false;
}

bool FileStampaInScrittura::svuota()
{
    if (!m_file)
        m_guasto = true;
    // A fault stays set: nothing more is written after it and chiudi() fails. The buffer is
    // emptied even then, so it does not grow with the remaining lines.
    if (!m_guasto && !m_buffer.isEmpty() && m_file->file().write(m_buffer) != m_buffer.size())
        m_guasto = true;
    m_buffer.clear();
    return !m_guasto;
}

void FileStampaInScrittura::riga(const QString &testo)
{
    // The line break goes before every line but the first, so that the last one can close
    // without it.
    if (m_righe++)
        m_buffer += "\r\n";
    // An offset and not a pointer, because adding text may move the buffer. Taken after the line
    // break, which the measure must not see.
    const qsizetype inizio = m_buffer.size();
    Win1252::aggiungi(m_buffer, testo);
    if (m_misurato)
        m_misura.riga(m_buffer.constData() + inizio, m_buffer.size() - inizio);
    if (m_buffer.size() >= BloccoScrittura)
        svuota();
}

bool FileStampaInScrittura::chiudi(QString &errore, UltimaRiga ultima)
{
    if (!m_file) {
        errore = QStringLiteral("file non aperto");
        return false;
    }
    // With no lines written no line break is added, so the file stays empty or, when appending, as
    // it was.
    if (m_righe && ultima == UltimaRiga::ConFineRiga)
        m_buffer += "\r\n";
    // The buffer has to reach the file before commit() puts it in place.
    if (!svuota() || !m_file->chiudi()) {
        errore = m_file->file().errorString();
        m_file.reset();
        return false;
    }
    // Released first, because ScriviMisura() records the size and time of the finished file.
    m_file.reset();
    if (m_misurato) {
        m_misura.chiudi(ultima == UltimaRiga::ConFineRiga);
        // The result is not looked at: without a measure beside it the print file is still good,
        // and MisuraDelFile() reads it instead.
        ScriviMisura(m_percorso, m_misura);
    }
    return true;
}

bool FileStampaInScrittura::chiudi(UltimaRiga ultima)
{
    QString errore;
    if (chiudi(errore, ultima))
        return true;
    diNonScritto(m_percorso, errore);
    return false;
}

bool ScriviFileStampa(const QStringList &righe, const ImpostazioniStampa &imp, bool accoda,
                      QString &errore, UltimaRiga ultima)
{
    FileStampaInScrittura f(imp, accoda);
    if (!f.apri(errore))
        return false;
    for (const QString &r : righe)
        f.riga(r);
    return f.chiudi(errore, ultima);
}

bool ScriviFileStampa(const QStringList &righe, const ImpostazioniStampa &imp, bool accoda,
                      UltimaRiga ultima)
{
    QString errore;
    // Uses the form that returns the reason, so that the user gets one message whichever step
    // failed.
    if (ScriviFileStampa(righe, imp, accoda, errore, ultima))
        return true;
    diNonScritto(FileStampa(imp), errore);
    return false;
}

} // namespace Stampa
