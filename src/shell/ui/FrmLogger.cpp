/*
 * Gathers the messages of a run in one program-wide register and shows them together in a modal
 * dialog at the end. Log builds the window hidden on first use and copies the register's text into
 * it after each message; Fine asks the register whether there is anything to show, sizes the
 * window and runs it. The register is a function-local static and outlives the window, which
 * deletes itself on closing; s_finestra then turns null by itself, so a later Log starts with a
 * new window.
 */
#include "shell/ui/FrmLogger.h"

#include "foundation/ui/CentraForm.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

QPointer<FrmLogger> FrmLogger::s_finestra;

FrmLogger::FrmLogger(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmLogger"));
    setWindowTitle(QStringLiteral("Messaggi"));
    setAttribute(Qt::WA_DeleteOnClose);
    TxtLog = new QPlainTextEdit(this);
    TxtLog->setObjectName(QStringLiteral("TxtLog"));
    TxtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    TxtLog->setReadOnly(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TxtLog);
    // 10,680 x 3,030 twips at least; wider and higher for longer messages (mostraTesto).
    setFixedSize(FUNZIONI::TwipInPixel(this, 10680), FUNZIONI::TwipInPixel(this, 3030));
    // Closing the window discards its text, not the count.
    connect(this, &QDialog::finished, this, [] { registro().Chiuso(); });
}

RegistroMessaggi &FrmLogger::registro()
{
    static RegistroMessaggi r;
    return r;
}

FrmLogger *FrmLogger::finestra()
{
    return s_finestra.data();
}

void FrmLogger::mostraTesto()
{
    QString testo = registro().testo();
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    TxtLog->setPlainText(testo);
}

// An empty text still counts as one line, because split returns one empty piece. The width comes
// from the widest line in the box's own font, so the font must be final before this runs.
void FrmLogger::adattaAlTesto(const QString &testo)
{
    // The lines do not wrap: the window grows to show the longest one whole and up to some
    // twenty lines, within the screen; what is longer still scrolls.
    const QFontMetrics caratteri(TxtLog->font());
    int larghezzaRighe = 0;
    int righe = 0;
    for (const QStringView riga : QStringView(testo).split(u'\n')) {
        larghezzaRighe = std::max(larghezzaRighe, caratteri.horizontalAdvance(riga.toString()));
        ++righe;
    }
    const QMargins margini = layout()->contentsMargins();
    // Room taken by things other than text: both frame edges, both document margins, a scroll bar
    // and 4 pixels of slack.
    const int cornice = 2 * TxtLog->frameWidth() + 2 * int(TxtLog->document()->documentMargin()) +
                        style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    QScreen *schermo = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = schermo ? schermo->availableGeometry() : QRect(0, 0, 1366, 768);
    const int larghezza = std::min(area.width() * 9 / 10,
                                   larghezzaRighe + cornice + margini.left() + margini.right());
    const int altezza =
        std::min(area.height() * 2 / 3, caratteri.lineSpacing() * std::min(righe, 20) + cornice +
                                            margini.top() + margini.bottom());
    setFixedSize(std::max(FUNZIONI::TwipInPixel(this, 10680), larghezza),
                 std::max(FUNZIONI::TwipInPixel(this, 3030), altezza));
}

void FrmLogger::Inizio()
{
    registro().Inizio();
}

void FrmLogger::Log(const QString &message)
{
    if (!s_finestra)
        s_finestra = new FrmLogger(QApplication::activeWindow());
    registro().Log(message);
    s_finestra->mostraTesto();
}

void FrmLogger::Fine()
{
    if (!registro().DaMostrare())
        return;
    // The register can hold messages with no window alive, for example when the parent was
    // destroyed and took the window with it.
    if (!s_finestra) {
        s_finestra = new FrmLogger(QApplication::activeWindow());
        s_finestra->mostraTesto();
    }
    // Sized once, when shown: the lines are measured only then.
    s_finestra->adattaAlTesto(s_finestra->TxtLog->toPlainText());
    s_finestra->exec();
}
