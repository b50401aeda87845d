#include "shell/ui/FrmLogger.h"

#include "foundation/ui/CentraForm.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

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
    // 10,680 x 3,030 twips.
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
    TxtLog->setPlainText(testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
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
    if (!s_finestra) {
        s_finestra = new FrmLogger(QApplication::activeWindow());
        s_finestra->mostraTesto();
    }
    s_finestra->exec();
}
