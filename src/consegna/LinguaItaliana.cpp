#include "consegna/LinguaItaliana.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace LinguaItaliana {

namespace {

// The texts Qt's Italian translations lack. Qt now asks for the file types of its file dialog
// ("Folder", "csv File", "Drive") under the file icon provider, while the translations still
// hold them under the file dialog: they are looked up there. The root of the file system is
// "Computer" in both languages; the program names it as Italian desktops do.
class TestiMancanti : public QTranslator
{
public:
    TestiMancanti(const QTranslator &base, QObject *parent)
        : QTranslator(parent)
        , m_base(base)
    {}

    QString translate(const char *contesto, const char *testo, const char *disambiguazione,
                      int n) const override
    {
        if (!contesto || !testo)
            return {};
        if (std::strcmp(contesto, "QFileSystemModel") == 0 && std::strcmp(testo, "Computer") == 0)
            return QStringLiteral("Questo PC");
        if (std::strcmp(contesto, "QAbstractFileIconProvider") == 0 ||
            std::strcmp(contesto, "QFileIconProvider") == 0)
            return m_base.translate("QFileDialog", testo, disambiguazione, n);
        if (std::strcmp(contesto, "QPageSetupWidget") == 0 &&
            std::strcmp(testo, "Centimeters (cm)") == 0)
            return QStringLiteral("Centimetri (cm)");
        return {};
    }

    bool isEmpty() const override { return false; }

private:
    const QTranslator &m_base;
};

} // namespace

QTranslator *installa()
{
    // Dates, numbers and month names the toolkit writes by itself (the file dialogs' columns,
    // the date fields) follow the program's language, whatever the machine's locale is.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // The desktop's dialogs speak the desktop's language; Qt's own ones take the translations.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    auto *traduttore = new QTranslator(QCoreApplication::instance());
    if (!traduttore->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traduttore)) {
        qWarning("Qt's Italian translations not found: Qt's dialogs stay in English");
        delete traduttore;
        return nullptr;
    }
    // Installed last, so asked first.
    QCoreApplication::installTranslator(new TestiMancanti(*traduttore, traduttore));
    return traduttore;
}

} // namespace LinguaItaliana
