/*
 * Builds Qt file dialogs, runs them modally and reduces the outcome to a single path. Each of the
 * three choosers takes a prepared dialog from crea, sets its own modes on it and passes it to
 * scelto, which blocks until the user closes it. The dialog belongs to a unique_ptr local to that
 * call, and no state is kept here between calls. The proxy model rewrites only what two columns
 * display, leaving the file system model beneath untouched.
 */
#include "consegna/ui/DialoghiFile.h"

#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>

namespace DialoghiFile {

namespace {

// The file system model's size and date columns, which Qt writes in the machine's locale (the C
// locale's English on many machines), written in the program's.
class ColonneDelProgramma : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Columns 1 and 3 are the size and the modification date. Other columns and roles, such as
    // icons and alignment, pass through unchanged.
    QVariant data(const QModelIndex &indice, int ruolo) const override
    {
        const auto *fs = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (ruolo != Qt::DisplayRole || !fs || (indice.column() != 1 && indice.column() != 3))
            return QIdentityProxyModel::data(indice, ruolo);
        // The index belongs to the proxy, so it must be mapped back before the source model can
        // use it.
        const QFileInfo info = fs->fileInfo(mapToSource(indice));
        if (indice.column() == 1)
            return info.isFile() ? QLocale().formattedDataSize(info.size()) : QString();
        const QDateTime modificato = info.lastModified();
        return modificato.isValid()
                   ? QLocale().toString(modificato, QStringLiteral("dd/MM/yyyy HH:mm"))
                   : QString();
    }
};

QString scelto(QFileDialog &d)
{
    // An accepted dialog with nothing selected counts as cancelled, which also keeps constFirst
    // off an empty list.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QString();
    return d.selectedFiles().constFirst();
}

} // namespace

std::unique_ptr<QFileDialog> crea(QWidget *padre, const QString &titolo, const QString &proposto,
                                  const QString &filtro)
{
    auto d = std::make_unique<QFileDialog>(padre, titolo, proposto, filtro);
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setViewMode(QFileDialog::Detail);
    // The dialog is the proxy's parent and deletes it.
    d->setProxyModel(new ColonneDelProgramma(d.get()));
    // Each column as wide as its contents, the name taking what is left.
    if (auto *vista = d->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *intestazione = vista->header();
        intestazione->setStretchLastSection(false);
        intestazione->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Must follow the call for all sections, which would otherwise set column 0 back to its
        // contents' width.
        intestazione->setSectionResizeMode(0, QHeaderView::Stretch);
        intestazione->setMinimumSectionSize(60);
    }
    const QScreen *schermo =
        padre && padre->screen() ? padre->screen() : QGuiApplication::primaryScreen();
    const QRect area = schermo ? schermo->availableGeometry() : QRect(0, 0, 1366, 768);
    // Margins keep the dialog inside the usable area: 800x600 gives 760x520, while 1366x768 gives
    // the full 960x540.
    d->resize(qMin(960, area.width() - 40), qMin(540, area.height() - 80));
    // The places on the left ("Questo computer", the user's folder) whole too.
    auto *luoghi = d->findChild<QListView *>(QStringLiteral("sidebar"));
    auto *divisore = d->findChild<QSplitter *>(QStringLiteral("splitter"));
    // These widgets are found by Qt's internal object names; if one is missing, the splitter keeps
    // its default sizes.
    if (luoghi && divisore && divisore->count() == 2 && luoghi->model()) {
        int larghezza = 0;
        for (int i = 0; i < luoghi->model()->rowCount(); ++i)
            larghezza = qMax(larghezza, luoghi->sizeHintForColumn(0));
        larghezza += 2 * luoghi->frameWidth() + luoghi->style()->pixelMetric(
                                                    QStyle::PM_ScrollBarExtent) / 2;
        // Before the dialog is shown the splitter may not yet have its final width, so the larger
        // value is used.
        const int totale = qMax(divisore->width(), d->width());
        divisore->setSizes({larghezza, qMax(0, totale - larghezza)});
    }
    return d;
}

QString apri(QWidget *padre, const QString &titolo, const QString &proposto, const QString &filtro)
{
    const auto d = crea(padre, titolo, proposto, filtro);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    return scelto(*d);
}

QString salva(QWidget *padre, const QString &titolo, const QString &proposto, const QString &filtro,
              QFileDialog::Options opzioni)
{
    const auto d = crea(padre, titolo, proposto, filtro);
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setFileMode(QFileDialog::AnyFile);
    // The only flag taken from `opzioni`.
    if (opzioni.testFlag(QFileDialog::DontConfirmOverwrite))
        d->setOption(QFileDialog::DontConfirmOverwrite);
    return scelto(*d);
}

QString cartella(QWidget *padre, const QString &titolo, const QString &proposta)
{
    const auto d = crea(padre, titolo, proposta, QString());
    d->setFileMode(QFileDialog::Directory);
    d->setOption(QFileDialog::ShowDirsOnly);
    return scelto(*d);
}

} // namespace DialoghiFile
