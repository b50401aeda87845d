#include "foundation/ui/TraduzioniQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace TraduzioniQt {

QTranslator *installa()
{
    auto *traduttore = new QTranslator(QCoreApplication::instance());
    if (!traduttore->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traduttore)) {
        qWarning("Qt's Italian translations not found: Qt's dialogs stay in English");
        delete traduttore;
        return nullptr;
    }
    return traduttore;
}

} // namespace TraduzioniQt
