#pragma once

#include "shell/RegistroMessaggi.h"

#include <QDialog>
#include <QPointer>

class QPlainTextEdit;

// The message window of long runs (imports, SIAN files, document checks): a run calls Inizio,
// then Log for each message, and Fine, which shows the collected messages together, modally,
// only when some were logged. The window is as wide as its longest line (within the screen).
class FrmLogger : public QDialog
{
    Q_OBJECT
public:
    static void Inizio();
    static void Log(const QString &message);
    static void Fine();

    // The collected text and count of the program (tests read them).
    static RegistroMessaggi &registro();
    // The window while it exists (created hidden by the first Log), or null.
    static FrmLogger *finestra();

    QPlainTextEdit *TxtLog = nullptr;

private:
    explicit FrmLogger(QWidget *parent = nullptr);
    void mostraTesto();
    // Sizes the window to show the longest line of `testo` whole (within the screen).
    void adattaAlTesto(const QString &testo);
    static QPointer<FrmLogger> s_finestra;
};
