#include "export/GiornaleInterno.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

// The files of a run: written beside their targets as they are composed, put in place together
// with the previous pair set aside, and what an interrupted run left found again.
namespace GiornaleContabile {

namespace Interno {

namespace {

// Beside the heads file while a run puts its files in place and commits its marks: the
// fingerprints of the two new files, then the dated names the previous pair is being moved
// to ("SPOSTAMENTO<TAB>heads<TAB>rows", a name empty for a file that was not there), then the
// marked documents, one "table<TAB>rowid" a line.
const QString SuffissoNota = QStringLiteral(".in_corso");
const QByteArray RigaSpostamento = QByteArrayLiteral("SPOSTAMENTO");

// The two files of a run, written beside their targets as the lines are composed, with the
// fingerprints of what was written; the first failure to open or write each is kept as the
// sentence for the user.
struct FileDelGiornale
{
    std::unique_ptr<QSaveFile> file;
    QCryptographicHash impronta{QCryptographicHash::Sha256};
    QString errore;
};

} // namespace

} // namespace Interno

struct FileComposti
{
    std::array<Interno::FileDelGiornale, 2> file;
};

namespace Interno {

std::shared_ptr<FileComposti> apriFile(const Richiesta &rq)
{
    auto composti = std::make_shared<FileComposti>();
    const QString percorsi[2] = {rq.percorsoTestate, rq.percorsoRighe};
    for (size_t i = 0; i < 2; ++i) {
        FileDelGiornale &f = composti->file[i];
        if (QFileInfo(percorsi[i]).isDir()) {
            f.errore = erroreFile(percorsi[i], QStringLiteral("il percorso indica una cartella"));
            continue;
        }
        f.file = std::make_unique<QSaveFile>(percorsi[i]);
        if (!f.file->open(QIODevice::WriteOnly))
            f.errore = erroreFile(percorsi[i], f.file->errorString());
    }
    return composti;
}

void scarica(Contenuto &c)
{
    QByteArray *dati[2] = {&c.testate, &c.righe};
    for (size_t i = 0; i < 2; ++i) {
        FileDelGiornale &f = c.file->file[i];
        if (f.errore.isEmpty()) {
            if (f.file->write(*dati[i]) != dati[i]->size())
                f.errore = erroreFile(f.file->fileName(), f.file->errorString());
            f.impronta.addData(*dati[i]);
        }
        dati[i]->clear();
    }
}

namespace {

// "pnt1_velgari.csv" with "20261216_045130" gives "pnt1_velgari_20261216_045130.csv".
QString conEtichetta(const QString &file, const QString &etichetta)
{
    const QFileInfo fi(file);
    const QString suffisso = fi.suffix();
    const QString base = suffisso.isEmpty() ? fi.fileName() : fi.completeBaseName();
    return fi.dir().filePath(base + QLatin1Char('_') + etichetta +
                             (suffisso.isEmpty() ? QString() : QLatin1Char('.') + suffisso));
}

// Names for a pair set aside, dated to the second and free for both files.
std::array<QString, 2> nomiDatati(const std::array<QString, 2> &file, const QString &prima)
{
    const QString quando =
        prima + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    for (int n = 1;; ++n) {
        const QString etichetta = n == 1 ? quando : quando + QLatin1Char('_') + QString::number(n);
        const std::array<QString, 2> nomi = {conEtichetta(file[0], etichetta),
                                             conEtichetta(file[1], etichetta)};
        if (!QFileInfo::exists(nomi[0]) && !QFileInfo::exists(nomi[1]))
            return nomi;
    }
}

// The SHA-256 of a file in hex; empty when it cannot be read.
QByteArray impronta(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

bool tabellaDellEsportazione(const QString &tabella)
{
    return std::any_of(sezioni().begin(), sezioni().end(),
                       [&](const DefSezione &s) { return s.tabella == tabella; });
}

// The lines of a note one at a time, as split('\n') would give them (the text after the last
// line break as a last line, empty when the note ends with one): a season's note is never
// read whole.
class RigheNota
{
public:
    explicit RigheNota(QFile &f)
        : m_f(f)
    {}
    bool prossima(QByteArray &riga)
    {
        if (m_finite || !m_f.isOpen())
            return false;
        if (m_f.atEnd()) {
            m_finite = true;
            riga.clear();
            return true;
        }
        riga = m_f.readLine();
        if (riga.endsWith('\n'))
            riga.chop(1);
        else
            m_finite = true;
        return true;
    }

private:
    QFile &m_f;
    bool m_finite = false;
};

struct Recupero
{
    QString avviso;
    QString errore;
};

// Runs under the write lock before a run touches the files. A note left beside the heads file
// is an earlier run stopped before it finished. First, a move of the previous pair that it
// left half done (one file under its dated name, the other still in place) is completed under
// the same dated names, so that the pair stays together. Then, when its documents are marked,
// its commit went through and only the note is left over. Otherwise its marks were lost, and
// each target file that is still the one it wrote is renamed as not to be imported: its
// documents are still to be exported.
Recupero recupera(db::Database &db, const std::array<QString, 2> &file)
{
    Recupero r;
    const QString nota = file[0] + SuffissoNota;
    QFile f(nota);
    if (!f.exists())
        return r;
    // The two fingerprints and the line of the move are kept; the documents are read one by one.
    RigheNota note(f);
    QList<QByteArray> righe; // a note that cannot be read gives no line
    if (f.open(QIODevice::ReadOnly))
        for (QByteArray riga; righe.size() < 3 && note.prossima(riga);)
            righe << riga;
    if (righe.size() >= 3 && righe[2].startsWith(RigaSpostamento + '\t')) {
        const QList<QByteArray> nomi = righe[2].split('\t');
        QStringList spostati;
        for (int i = 0; i < 2 && i + 1 < nomi.size(); ++i) {
            const QString verso = QString::fromUtf8(nomi[i + 1]);
            // Still to move: the dated name free, and in place the previous file, not the one
            // the run wrote.
            if (verso.isEmpty() || QFileInfo::exists(verso) ||
                !QFileInfo::exists(file[size_t(i)]) || impronta(file[size_t(i)]) == righe[i])
                continue;
            if (!QFile::rename(file[size_t(i)], verso)) {
                r.errore = QStringLiteral("Il file %1 va conservato come %2, accanto all'altro "
                                          "file della sua coppia, ma non può essere rinominato: "
                                          "chiuderlo se è aperto in un altro programma e "
                                          "ripetere l'esportazione.")
                               .arg(QDir::toNativeSeparators(file[size_t(i)]),
                                    QDir::toNativeSeparators(verso));
                return r;
            }
            spostati << QDir::toNativeSeparators(verso);
        }
        if (!spostati.isEmpty()) {
            QStringList coppia;
            for (int i = 1; i < 3 && i < nomi.size(); ++i)
                if (!nomi[i].isEmpty())
                    coppia << QDir::toNativeSeparators(QString::fromUtf8(nomi[i]));
            r.avviso = QStringLiteral("Un'esportazione precedente si è interrotta mentre "
                                      "conservava i file dell'esportazione prima della sua: lo "
                                      "spostamento è stato completato e la coppia è conservata "
                                      "come %1.")
                           .arg(coppia.join(QStringLiteral(" e ")));
        }
    }
    bool registrata = true;
    QByteArray riga = righe.value(2);
    for (bool ancora = righe.size() >= 3; ancora && registrata; ancora = note.prossima(riga)) {
        const QList<QByteArray> campi = riga.split('\t');
        if (campi.size() != 2)
            continue;
        const QString tabella = QString::fromUtf8(campi[0]);
        if (!tabellaDellEsportazione(tabella))
            continue;
        const QVariant marca =
            db.scalar(QStringLiteral("SELECT COALESCE(\"Flag_Export\", 0) FROM %1 WHERE rowid = ?")
                          .arg(id(tabella)),
                      {campi[1].toLongLong()});
        registrata = marca.isNull() || marca.toInt() != 0;
    }
    if (!registrata && righe.size() >= 2) {
        const std::array<QString, 2> nomi = nomiDatati(file, QStringLiteral("NON_IMPORTARE_"));
        QStringList rinominati;
        for (int i = 0; i < 2; ++i) {
            if (righe[i].isEmpty() || impronta(file[size_t(i)]) != righe[i])
                continue;
            if (!QFile::rename(file[size_t(i)], nomi[size_t(i)])) {
                r.errore =
                    QStringLiteral("Il file %1 è di un'esportazione interrotta prima di "
                                   "contrassegnare i documenti, ma non può essere rinominato: "
                                   "chiuderlo se è aperto in un altro programma e ripetere "
                                   "l'esportazione. Non importarlo in contabilità.")
                        .arg(QDir::toNativeSeparators(file[size_t(i)]));
                return r;
            }
            rinominati << QDir::toNativeSeparators(nomi[size_t(i)]);
        }
        if (!rinominati.isEmpty())
            r.avviso +=
                QString(r.avviso.isEmpty() ? QString() : QStringLiteral("\n")) +
                QStringLiteral("Un'esportazione precedente si è interrotta dopo aver scritto i "
                               "file e prima di contrassegnare i documenti. I suoi file sono "
                               "stati rinominati %1: NON importarli in contabilità. I loro "
                               "documenti non risultano esportati e restano da esportare.")
                    .arg(rinominati.join(QStringLiteral(" e ")));
    }
    f.close();
    QFile::remove(nota);
    return r;
}

// The two new files, written beside their targets and put in place together. The previous
// files are moved aside under dated names, so that no export ever replaces documents that are
// in no other file; if anything fails before the marks are committed, the new files go and the
// previous ones are put back.
class CoppiaFile
{
public:
    CoppiaFile(const QString &testate, const QString &righe)
        : m_file{testate, righe}
        , m_nota(testate + SuffissoNota)
    {}
    ~CoppiaFile()
    {
        if (m_notaScritta)
            QFile::remove(m_nota);
    }

    // Takes over the two files composed beside their targets, with what is left to write;
    // the failure sentence, or empty.
    QString prendi(Contenuto &c)
    {
        if (!c.file) {
            Richiesta r;
            r.percorsoTestate = m_file[0];
            r.percorsoRighe = m_file[1];
            c.file = apriFile(r);
        }
        scarica(c);
        for (size_t i = 0; i < 2; ++i) {
            FileDelGiornale &f = c.file->file[i];
            if (!f.errore.isEmpty())
                return f.errore;
            m_nuovo[i] = std::move(f.file);
            m_impronta[i] = f.impronta.result().toHex();
        }
        return QString();
    }

    // The note of a run about to put its files in place and commit its marks, naming the
    // dated pair the previous files are about to be moved to.
    QString scriviNota(const Documenti &documenti)
    {
        QSaveFile f(m_nota);
        QByteArray testo = m_impronta[0] + '\n' + m_impronta[1] + '\n';
        if (QFileInfo::exists(m_file[0]) || QFileInfo::exists(m_file[1])) {
            m_datati = nomiDatati(m_file, QString());
            testo += RigaSpostamento;
            for (size_t i = 0; i < 2; ++i) {
                testo += '\t';
                if (QFileInfo::exists(m_file[i]))
                    testo += m_datati[i].toUtf8();
            }
            testo += '\n';
        }
        // Written a block at a time: a season's documents are not held twice over.
        bool scritto = f.open(QIODevice::WriteOnly);
        const auto scrivi = [&f, &testo, &scritto] {
            scritto = scritto && f.write(testo) == testo.size();
            testo.resize(0);
        };
        for (const auto &[tabella, rowid] : documenti) {
            testo += tabella.toUtf8() + '\t' + QByteArray::number(rowid) + '\n';
            if (testo.size() >= BloccoFile)
                scrivi();
        }
        scrivi();
        if (!scritto || !f.commit())
            return erroreFile(m_nota, f.errorString());
        m_notaScritta = true;
        return QString();
    }

    // The previous files aside under the dated names the note gives, the new ones in place; on
    // failure the previous pair is back and the sentence returned. `dopoFase` is told when the
    // first of the previous pair has been moved.
    QString metti(const std::function<void(Fase)> &dopoFase)
    {
        if (QFileInfo::exists(m_file[0]) || QFileInfo::exists(m_file[1])) {
            if (m_datati[0].isEmpty())
                m_datati = nomiDatati(m_file, QString());
            for (size_t i = 0; i < 2; ++i) {
                if (!QFileInfo::exists(m_file[i]))
                    continue;
                if (!QFile::rename(m_file[i], m_datati[i])) {
                    ripristina();
                    return erroreFile(m_file[i], QStringLiteral("il file è in uso o protetto"));
                }
                m_precedente[i] = m_datati[i];
                if (i == 0 && dopoFase)
                    dopoFase(Fase::PrimoSpostato);
            }
        }
        for (size_t i = 0; i < 2; ++i) {
            if (!m_nuovo[i]->commit()) {
                const QString motivo = m_nuovo[i]->errorString();
                ripristina();
                return erroreFile(m_file[i], motivo);
            }
            m_messo[i] = true;
        }
        return QString();
    }

    // Removes the new files and puts back the previous ones.
    void ripristina()
    {
        for (size_t i = 0; i < 2; ++i) {
            if (m_messo[i])
                QFile::remove(m_file[i]);
            m_messo[i] = false;
            if (!m_precedente[i].isEmpty()) {
                QFile::rename(m_precedente[i], m_file[i]);
                m_precedente[i].clear();
            }
        }
    }

    const std::array<QString, 2> &precedenti() const { return m_precedente; }

private:
    std::array<QString, 2> m_file;
    QString m_nota;
    bool m_notaScritta = false;
    std::array<std::unique_ptr<QSaveFile>, 2> m_nuovo;
    std::array<QByteArray, 2> m_impronta;
    std::array<QString, 2> m_precedente;
    std::array<QString, 2> m_datati; // where the previous pair goes
    bool m_messo[2] = {false, false};
};

} // namespace

} // namespace Interno

Esito registra(db::Database &db, const Richiesta &rq, Contenuto c)
{
    using namespace Interno;
    Esito e;
    e.scartati = std::move(c.scartati);
    if (c.annullato) {
        e.stato = Esito::Annullato;
        e.errore = messaggioAnnullato();
        return e;
    }
    if (!c.nonScrivibili.isEmpty()) {
        e.stato = Esito::ValoreNonScrivibile;
        e.errore = messaggioNonScrivibili(c.nonScrivibili);
        return e;
    }
    if (!c.parametriMancanti.isEmpty()) {
        e.stato = Esito::ParametriMancanti;
        e.errore = messaggioParametriMancanti(c.parametriMancanti);
        return e;
    }
    if (!c.senzaConto.isEmpty()) {
        e.stato = Esito::SoggettiSenzaConto;
        e.errore = messaggioSenzaConto(c.senzaConto);
        return e;
    }
    // The marks of a season's documents change pages of every document table: held to the
    // engine's own page cache, the changed pages past it go to the file before the commit
    // instead of the memory growing with the documents marked.
    const db::CacheContenuta cache(db);
    CoppiaFile file(rq.percorsoTestate, rq.percorsoRighe);
    if (!c.documenti.empty()) {
        const QString errore = file.prendi(c);
        if (!errore.isEmpty()) {
            e.stato = Esito::ErroreFile;
            e.errore = errore;
            return e;
        }
    }
    // The write lock: a second workstation's run waits here until this one has committed (or
    // is told), so two runs never put files in place or mark at the same time.
    std::optional<db::Transaction> tx;
    try {
        tx.emplace(db, db::Database::TransactionMode::Immediate);
    } catch (const db::DbError &x) {
        if (!x.isBusy())
            throw;
        e.stato = Esito::Occupato;
        e.errore = messaggioOccupato();
        return e;
    }
    const Recupero recupero = recupera(db, {rq.percorsoTestate, rq.percorsoRighe});
    e.avviso = recupero.avviso;
    if (!recupero.errore.isEmpty()) {
        e.stato = Esito::ErroreFile;
        e.errore = recupero.errore;
        return e;
    }
    if (c.documenti.empty()) {
        tx->commit();
        e.stato = Esito::NienteDaEsportare;
        e.errore = messaggioNienteDaEsportare(rq);
        return e;
    }
    if (rq.contrassegna) {
        // The documents come section by section: the statement's text changes with the table.
        QString tabellaCorrente, sql;
        for (const auto &[tabella, rowid] : c.documenti) {
            if (tabella != tabellaCorrente) {
                tabellaCorrente = tabella;
                sql = QStringLiteral("UPDATE %1 SET \"Flag_Export\" = 1 WHERE rowid = ? AND "
                                     "COALESCE(\"Flag_Export\", 0) = 0")
                          .arg(id(tabella));
            }
            if (db.execute(sql, {rowid}) != 1) {
                e.stato = Esito::MarcheNonRegistrate;
                e.errore = messaggioMarcheNonRegistrate();
                return e;
            }
        }
    }
    // The note also when nothing is marked: it names the dated pair the previous files go to.
    if (const QString errore = file.scriviNota(rq.contrassegna ? c.documenti : Documenti());
        !errore.isEmpty()) {
        e.stato = Esito::ErroreFile;
        e.errore = errore;
        return e;
    }
    const QString errore = file.metti(rq.dopoFase);
    if (!errore.isEmpty()) {
        e.stato = Esito::ErroreFile;
        e.errore = errore;
        return e;
    }
    if (rq.dopoFase)
        rq.dopoFase(Fase::FileInPosizione);
    try {
        tx->commit();
    } catch (...) {
        file.ripristina();
        throw;
    }
    e.documenti = static_cast<int>(c.documenti.size());
    e.perSezione = c.perSezione;
    e.testatePrecedenti = file.precedenti()[0];
    e.righePrecedenti = file.precedenti()[1];
    return e;
}

} // namespace GiornaleContabile
