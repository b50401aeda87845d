/*
 * Keeps one layout under edit together with its file path, and moves layouts and images between
 * the editor and the Report folder. Both ways of saving end in scrivi, which changes the path and
 * the saved mark only once the file is committed. Opening reads and parses the new file before it
 * asks about unsaved changes, so a failure or a refusal leaves the current layout in place.
 * Questions and errors go through the message service, and the methods report the outcome as false
 * or nullopt.
 */
#include "printtools/SessioneDesigner.h"

#include "printtools/CampiStrumento.h"
#include "printtools/CartellaReport.h"
#include "printtools/Espressioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace printtools {

namespace {
using Icona = MessaggiStrumenti::Icona;
using Risposta = MessaggiStrumenti::Risposta;

// canonicalFilePath resolves links and relative parts, and is empty for a file that does not
// exist. Without the check on empty, two missing files would count as the same one.
bool stessoFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// A file that cannot be opened counts as different, so importaImmagine asks before replacing it.
bool stessoContenuto(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) &&
           fa.readAll() == fb.readAll();
}
} // namespace

// The layout and the data are taken over, but the services are kept by reference and must outlive
// the session.
SessioneDesigner::SessioneDesigner(QString percorso, Layout layout, DatiReport dati,
                                   Strumento strumento, ServiziStampa &servizi)
    : m_percorso(std::move(percorso))
    , m_dati(std::move(dati))
    , m_strumento(strumento)
    , m_servizi(servizi)
    , m_editor(std::move(layout))
{}

QString SessioneDesigner::nomeFile() const
{
    return QFileInfo(m_percorso).fileName();
}

QString SessioneDesigner::cartella() const
{
    return cartellaReport(m_servizi.cartellaProgramma);
}

// The common end of salva and salvaConNome. The check of the fields comes first, so declining it
// leaves the disk, the path and the saved mark untouched.
bool SessioneDesigner::scrivi(const QString &percorso)
{
    const QStringList sconosciuti = campiSconosciuti(m_editor.layout(), m_strumento);
    if (!sconosciuti.isEmpty() &&
        m_servizi.messaggi->chiedi(
            QStringLiteral("Il modulo di stampa nomina campi che la stampa non conosce:\n%1\n\n"
                           "Con questi campi la stampa non riuscirà. Salvare comunque?")
                .arg(sconosciuti.join(QLatin1Char('\n'))),
            false) != Risposta::Si)
        return false;
    // QSaveFile does not create missing folders, so the first save into a Report that is not there
    // yet needs this.
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    // The data goes to a temporary file that replaces the target only at commit: a write that
    // fails halfway leaves the previous layout whole.
    QSaveFile f(percorso);
    if (!f.open(QIODevice::WriteOnly) || f.write(scriviLayout(m_editor.layout())) < 0 ||
        !f.commit()) {
        m_servizi.messaggi->mostra(QStringLiteral("Impossibile salvare il modulo di stampa %1: %2")
                                       .arg(QFileInfo(percorso).fileName(), f.errorString()),
                                   Icona::Errore);
        return false;
    }
    // Set only after the commit, so a failed save under a new name stays on the old file and still
    // counts as modified.
    m_percorso = percorso;
    m_editor.segnaSalvato();
    return true;
}

bool SessioneDesigner::salva()
{
    return scrivi(m_percorso);
}

bool SessioneDesigner::salvaConNome(const QString &nome)
{
    // Layouts are saved in the Report folder only, as they are loaded from there only.
    const RicercaLayout r = cercaLayout(cartella(), nome);
    if (r.esito == RicercaLayout::Esito::NomeRifiutato) {
        m_servizi.messaggi->mostra(
            QStringLiteral("Il modulo di stampa si può salvare solo nella cartella Report."),
            Icona::Avviso);
        return false;
    }
    // Choosing the current file's own name is a plain save and asks nothing; only another existing
    // file needs the question.
    if (r.esito == RicercaLayout::Esito::Trovato && !stessoFile(r.percorso, m_percorso) &&
        m_servizi.messaggi->chiedi(QStringLiteral("Il modulo di stampa %1 esiste già. Sostituirlo?")
                                       .arg(QFileInfo(r.percorso).fileName()),
                                   false) != Risposta::Si)
        return false;
    // A name not found gets here too: its path is where the new file is created.
    return scrivi(r.percorso);
}

// The suffix is compared without regard to case, so "A.FRF" is listed, while "a.frf.bak" has the
// suffix "bak" and is not. A missing folder gives an empty list.
QStringList SessioneDesigner::elencoLayout() const
{
    QStringList nomi = QDir(cartella()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    nomi.removeIf([](const QString &n) {
        return QFileInfo(n).suffix().compare(QLatin1String("frf"), Qt::CaseInsensitive) != 0;
    });
    return nomi;
}

bool SessioneDesigner::apri(const QString &nome)
{
    const RicercaLayout r = cercaLayout(cartella(), nome);
    if (r.esito != RicercaLayout::Esito::Trovato) {
        m_servizi.messaggi->mostra(
            r.esito == RicercaLayout::Esito::NomeRifiutato
                ? QStringLiteral("I moduli di stampa si aprono solo dalla cartella Report.")
                : QStringLiteral("Modulo di stampa non trovato nella cartella Report: %1")
                      .arg(nome),
            Icona::Avviso);
        return false;
    }
    QFile f(r.percorso);
    Layout l;
    // A file that cannot be read is thrown as a layout error, so it shares the message and the
    // exit of a malformed one.
    try {
        if (!f.open(QIODevice::ReadOnly))
            throw ErroreLayout(f.errorString());
        l = leggiLayout(f.readAll());
    } catch (const ErroreLayout &e) {
        m_servizi.messaggi->mostra(
            QStringLiteral("Modulo di stampa %1 non valido: %2").arg(nome, e.motivo()),
            Icona::Errore);
        return false;
    }
    // Asked only once the new layout is known to be good. The path must change after this call,
    // because answering Sì saves the old layout to m_percorso.
    if (!puoChiudere())
        return false;
    m_percorso = r.percorso;
    m_editor.carica(std::move(l));
    return true;
}

bool SessioneDesigner::haPredefinito() const
{
    // With nullptr as the target, only the existence of a shipped layout is asked.
    return layoutPredefinito(m_strumento, nomeFile(), nullptr);
}

bool SessioneDesigner::ripristinaPredefinito()
{
    Layout l;
    if (!layoutPredefinito(m_strumento, nomeFile(), &l))
        return false;
    if (m_servizi.messaggi->chiedi(
            QStringLiteral("Ripristinare il modulo di stampa predefinito %1?\nLe modifiche fatte "
                           "al modulo andranno perse al salvataggio.")
                .arg(nomeFile()),
            false) != Risposta::Si)
        return false;
    // Goes in as a named editing step, not through carica, and the path stays the same; the file
    // changes only at the next save.
    m_editor.sostituisciLayout(l, QStringLiteral("Ripristina predefinito"));
    return true;
}

std::optional<QString> SessioneDesigner::importaImmagine(const QString &file)
{
    const QFileInfo sorgente(file);
    if (!sorgente.isFile()) {
        m_servizi.messaggi->mostra(QStringLiteral("Immagine non trovata: %1").arg(file),
                                   Icona::Avviso);
        return std::nullopt;
    }
    const QDir report(cartella());
    // An image already in Report is used where it is, without a copy. The folders are compared, so
    // one in a subfolder of Report is still copied up.
    if (stessoFile(sorgente.absolutePath(), report.absolutePath()))
        return sorgente.fileName();
    // Files in Report are found without regard to case, as layouts are.
    QString destinazione = report.filePath(sorgente.fileName());
    // With "logo.png" in Report, choosing "Logo.PNG" targets the existing file instead of adding a
    // second one that differs only by case.
    for (const QString &p : report.entryList(QDir::Files)) {
        if (p.compare(sorgente.fileName(), Qt::CaseInsensitive) == 0)
            destinazione = report.filePath(p);
    }
    // Identical contents need no question, as replacing the file loses nothing.
    if (QFileInfo::exists(destinazione) && !stessoContenuto(file, destinazione) &&
        m_servizi.messaggi->chiedi(
            QStringLiteral("Nella cartella Report c'è già un file %1. Sostituirlo con "
                           "l'immagine scelta?")
                .arg(QFileInfo(destinazione).fileName()),
            false) != Risposta::Si)
        return std::nullopt;
    QFile in(file);
    QDir().mkpath(report.absolutePath());
    QSaveFile out(destinazione);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) ||
        out.write(in.readAll()) < 0 || !out.commit()) {
        m_servizi.messaggi->mostra(QStringLiteral("Impossibile copiare l'immagine nella cartella "
                                                  "Report: %1")
                                       .arg(out.errorString()),
                                   Icona::Errore);
        return std::nullopt;
    }
    // The name as spelled in Report, which may differ in case from that of the chosen file.
    return QFileInfo(destinazione).fileName();
}

bool SessioneDesigner::puoChiudere()
{
    if (!m_editor.modificato())
        return true;
    switch (m_servizi.messaggi->chiedi(
        QStringLiteral("Il modulo di stampa %1 è stato modificato. Salvare le modifiche?")
            .arg(nomeFile()),
        true)) {
    case Risposta::Si:
        // A save that fails, or is declined at the question about unknown fields, gives false and
        // so keeps the designer open.
        return salva();
    case Risposta::No:
        return true;
    case Risposta::Annulla:
        break;
    }
    return false;
}

// Works on the editor's layout, not on the file, so unsaved changes show in the preview.
std::optional<ReportPreparato> SessioneDesigner::preparaAnteprima()
{
    try {
        return preparaReport(m_editor.layout(), datiPerAnteprima(m_dati, m_strumento), cartella());
    } catch (const ErrorePreparazione &e) {
        m_servizi.messaggi->mostra(
            QStringLiteral("Impossibile preparare la stampa:\n%1").arg(e.motivo()), Icona::Errore);
        return std::nullopt;
    }
}

} // namespace printtools
