#include "shell/Campagne.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace Campagne {

namespace {

// The entry of `cartella` named `nome` in any letter case, of the kind `filtri` asks for.
QString trova(const QString &cartella, const QString &nome, QDir::Filters filtri)
{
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

std::vector<Stagione> ElencoChiuse(const QString &percorsoArchivi, const QString &nomeFrantoio)
{
    const QString cartella = CartellaFrantoio(percorsoArchivi, nomeFrantoio);
    const QString relativa = QFileInfo(cartella).fileName();
    std::vector<Stagione> elenco;
    const QStringList file = QDir(cartella).entryList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &nome : file) {
        if (nome.size() <= 4 || !nome.right(4).toLower().endsWith(QLatin1String(".tvr")))
            continue;
        elenco.push_back({nome.left(nome.size() - 4).toUpper(), relativa + u'/' + nome});
    }
    // Newest season first: the names begin with the season's first year.
    std::sort(elenco.begin(), elenco.end(),
              [](const Stagione &a, const Stagione &b) { return a.testo > b.testo; });
    return elenco;
}

QString TestoCorrente(db::Database &corrente)
{
    db::Statement st = corrente.query(
        QStringLiteral("SELECT STATOCAMPAGNA, CampagnaOlearia FROM Parametri ORDER BY rowid"));
    if (st.next() && FUNZIONI::TestoNonNullo(st.value(0)) == QLatin1String("APERTA"))
        return FUNZIONI::TestoNonNullo(st.value(1));
    return QStringLiteral("CAMPAGNA CORRENTE CHIUSA");
}

QString ArchivioCorrente(const QString &percorsoArchivi, const QString &nomeFrantoio)
{
    const QString nome = nomeFrantoio + QStringLiteral(".tvr");
    const QString trovato = trova(percorsoArchivi, nome, QDir::Files);
    return trovato.isEmpty() ? nome : trovato;
}

ArchivioAperto::Scelta SceltaCorrente(const QString &percorsoArchivi, const QString &nomeFrantoio)
{
    return {nomeFrantoio, ArchivioCorrente(percorsoArchivi, nomeFrantoio), false};
}

ArchivioAperto::Scelta SceltaChiusa(const QString &nomeFrantoio, const Stagione &stagione)
{
    return {nomeFrantoio, stagione.archivio, true};
}

} // namespace Campagne
