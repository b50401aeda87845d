/*
 * Reads a mill's season archives from the disk and says which file to open for each. Names are
 * matched in code, ignoring letter case, and the spelling found on disk is the one returned, so
 * paths also work on a case-sensitive file system. The list of closed seasons rests on file names
 * and the current season's first year; no archive is opened for it. Only the two functions that
 * take a db::Database read the season from `Parametri`.
 */
#include "shell/Campagne.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"
#include "shell/ChiusuraCampagna.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace Campagne {

namespace {

// The entry of `cartella` named `nome` in any letter case, of the kind `filtri` asks for.
QString trova(const QString &cartella, const QString &nome, QDir::Filters filtri)
{
    // Sorted by name, so that of two entries differing only in case the same one is found each
    // time. A missing folder gives no entries and so an empty result.
    const QStringList voci = QDir(cartella).entryList(
        filtri | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &voce : voci) {
        if (voce.compare(nome, Qt::CaseInsensitive) == 0)
            return voce;
    }
    return {};
}

} // namespace

QString CartellaFrantoio(const QString &percorsoArchivi, const QString &nomeFrantoio)
{
    const QString trovata = trova(percorsoArchivi, nomeFrantoio, QDir::Dirs);
    return QDir(percorsoArchivi).filePath(trovata.isEmpty() ? nomeFrantoio : trovata);
}

QString NomeProvvisorio(const QString &nomeCopia)
{
    return nomeCopia + QStringLiteral(".provvisoria");
}

namespace {

// The first year of a copy named as a season ("2015_2016"), 0 for any other name.
int annoCopia(const QString &nome)
{
    // Only the shape is checked, not that the years follow each other: "2015_2016" gives 2015,
    // "2015_2016 BIS" gives 0.
    static const QRegularExpression forma(QStringLiteral("^([0-9]{4})_([0-9]{4})$"));
    const auto m = forma.match(nome);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

std::vector<Stagione> ElencoChiuse(const QString &percorsoArchivi, const QString &nomeFrantoio,
                                   const QString &campagnaCorrente)
{
    const QString cartella = CartellaFrantoio(percorsoArchivi, nomeFrantoio);
    const QString relativa = QFileInfo(cartella).fileName();
    const auto corrente = ChiusuraCampagna::AnniCampagna(campagnaCorrente);
    // With "2016/2017" as current, 2015 is closed and 2016 is not. Without a valid current season
    // every year counts as closed.
    const auto chiusa = [&](int anno) {
        return !corrente || anno < corrente->primo;
    };
    const QString estensione = QStringLiteral(".tvr");
    const QString provvisoria = NomeProvvisorio(estensione);
    std::vector<Stagione> elenco;
    QStringList provvisorie;
    const QStringList file = QDir(cartella).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &nome : file) {
        // Set aside for a second pass, since whether one is listed depends on all the final names
        // being known.
        if (nome.size() > provvisoria.size() && nome.endsWith(provvisoria, Qt::CaseInsensitive)) {
            provvisorie << nome;
            continue;
        }
        if (nome.size() <= estensione.size() || !nome.endsWith(estensione, Qt::CaseInsensitive))
            continue;
        const QString testo = nome.left(nome.size() - estensione.size()).toUpper();
        const int anno = annoCopia(testo);
        // A name that is no season (year 0) has nothing to compare and stays in the list.
        if (anno != 0 && !chiusa(anno))
            continue;
        elenco.push_back({testo, relativa + u'/' + nome});
    }
    for (const QString &nome : provvisorie) {
        const QString testo = nome.left(nome.size() - provvisoria.size()).toUpper();
        const int anno = annoCopia(testo);
        // Stricter than for final names: without a current season, a committed close cannot be
        // told from one that stopped halfway. With "2016/2017" current,
        // "2016_2017.tvr.provvisoria" is left out.
        if (anno == 0 || !corrente || !chiusa(anno))
            continue;
        const bool giaElencata = std::any_of(elenco.begin(), elenco.end(),
                                             [&](const Stagione &s) { return s.testo == testo; });
        if (!giaElencata)
            elenco.push_back({testo, relativa + u'/' + nome});
    }
    // Newest season first: the names begin with the season's first year.
    std::sort(elenco.begin(), elenco.end(),
              [](const Stagione &a, const Stagione &b) { return a.testo > b.testo; });
    return elenco;
}

QString Campagna(db::Database &archivio)
{
    return FUNZIONI::TestoNonNullo(archivio.scalar(
        QStringLiteral("SELECT CampagnaOlearia FROM Parametri ORDER BY rowid LIMIT 1")));
}

QString TestoCorrente(db::Database &corrente)
{
    db::Statement st = corrente.query(
        QStringLiteral("SELECT STATOCAMPAGNA, CampagnaOlearia FROM Parametri ORDER BY rowid"));
    // No row in `Parametri`, or any state not spelled exactly "APERTA", falls through to the
    // closed text.
    if (st.next() && FUNZIONI::TestoNonNullo(st.value(0)) == QLatin1String("APERTA"))
        return FUNZIONI::TestoNonNullo(st.value(1));
    return QStringLiteral("CAMPAGNA CORRENTE CHIUSA");
}

QString ArchivioCorrente(const QString &percorsoArchivi, const QString &nomeFrantoio)
{
    const QString nome = nomeFrantoio + QStringLiteral(".tvr");
    const QString trovato = trova(percorsoArchivi, nome, QDir::Files);
    // When no file is found the expected name is still returned, so the result alone does not
    // prove that the archive exists.
    return trovato.isEmpty() ? nome : trovato;
}

ArchivioAperto::Scelta SceltaCorrente(const QString &percorsoArchivi, const QString &nomeFrantoio)
{
    return {nomeFrantoio, ArchivioCorrente(percorsoArchivi, nomeFrantoio), false};
}

ArchivioAperto::Scelta SceltaChiusa(const QString &percorsoArchivi, const QString &nomeFrantoio,
                                    const QString &archivio)
{
    return {nomeFrantoio, archivio, true, ArchivioCorrente(percorsoArchivi, nomeFrantoio)};
}

} // namespace Campagne
