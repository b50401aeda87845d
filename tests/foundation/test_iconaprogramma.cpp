// The program's icon on its windows, in place of the toolkit's own.
#include "consegna/Installazione.h"

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace {

QImage immagine(const QIcon &icona)
{
    return icona.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(IconaProgramma, SottofinestreEDialoghiMostranoQuellaDelProgramma)
{
    const QIcon programma(Installazione::IconaProgramma);
    ASSERT_FALSE(programma.isNull()) << "the icon is missing from the program's resources";
    EXPECT_EQ(QImage(Installazione::IconaProgramma).size(), QSize(256, 256));
    // The tests run on the program's application object, which set it.
    EXPECT_EQ(immagine(QApplication::windowIcon()), immagine(programma));

    QMdiArea area;
    QMdiSubWindow *sotto = area.addSubWindow(new QWidget);
    QDialog dialogo;
    for (const QWidget *w :
         {static_cast<QWidget *>(sotto), sotto->widget(), static_cast<QWidget *>(&dialogo)}) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_EQ(immagine(w->windowIcon()), immagine(programma));
    }
}

} // namespace
