#include "printing/ui/FrmAnteprima.h"

#include "foundation/Globali.h"
#include "foundation/Win1252.h"
#include "printing/Uscita.h"
#include "printing/ui/Righello.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

FrmAnteprima::FrmAnteprima(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmAnteprima"));
    setWindowTitle(QStringLiteral("Anteprima di stampa"));
    setAttribute(Qt::WA_DeleteOnClose);

    mnstampa = menuBar()->addAction(QStringLiteral("Stampa"));
    mnstampa->setObjectName(QStringLiteral("mnstampa"));
    mnchiudi = menuBar()->addAction(QStringLiteral("Chiudi"));
    mnchiudi->setObjectName(QStringLiteral("mnchiudi"));

    auto *centro = new QWidget(this);
    auto *griglia = new QGridLayout(centro);
    griglia->setContentsMargins(0, 0, 0, 0);
    griglia->setSpacing(0);

    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);

    TxtBody = new QTextEdit(centro);
    TxtBody->setObjectName(QStringLiteral("TxtBody"));
    TxtBody->setAcceptRichText(false);
    TxtBody->setLineWrapMode(QTextEdit::NoWrap);
    TxtBody->setFont(font);
    FrameRighelloO = new Righello(Righello::Verso::Orizzontale, centro);
    FrameRighelloV = new Righello(Righello::Verso::Verticale, centro);
    FrameRighelloO->impostaFont(font);
    FrameRighelloV->impostaFont(font);

    // The cancel button outside the visible area: Esc closes the preview.
    CmdNascosto = new QPushButton(QStringLiteral("Chiudi"), centro);
    CmdNascosto->setObjectName(QStringLiteral("CmdNascosto"));
    CmdNascosto->setShortcut(QKeySequence(Qt::Key_Escape));
    CmdNascosto->setGeometry(-1000, -1000, 10, 10);

    griglia->addWidget(FrameRighelloO, 0, 1);
    griglia->addWidget(FrameRighelloV, 1, 0);
    griglia->addWidget(TxtBody, 1, 1);
    setCentralWidget(centro);
    resize(1000, 700);

    connect(mnstampa, &QAction::triggered, this, &FrmAnteprima::mnstampa_Click);
    connect(mnchiudi, &QAction::triggered, this, &QWidget::close);
    connect(CmdNascosto, &QPushButton::clicked, this, &QWidget::close);
    connect(TxtBody->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &FrmAnteprima::aggiornaRighelli);
    connect(TxtBody->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &FrmAnteprima::aggiornaRighelli);
    aggiornaRighelli();
}

void FrmAnteprima::carica(const QString &file, const Stampa::ImpostazioniStampa &impostazioni)
{
    m_file = file;
    m_impostazioni = impostazioni;
    m_impostazioni.ModoAnteprima = false;
    QFile f(file);
    QString testo;
    if (f.open(QIODevice::ReadOnly))
        testo = Win1252::decodifica(f.readAll());
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    TxtBody->setPlainText(testo);
}

void FrmAnteprima::impostaFormChiamante(QWidget *finestra)
{
    m_formChiamante = finestra;
}

void FrmAnteprima::mnstampa_Click()
{
    // The file as it was written goes out, whatever was typed into the box.
    GLOBALI::stato().ModoAnteprima = false;
    Stampa::InviaStampa(m_impostazioni);
    close();
}

void FrmAnteprima::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit chiusa();
    if (m_formChiamante) {
        if (auto *dialogo = qobject_cast<QDialog *>(m_formChiamante.data()))
            dialogo->setModal(true);
        m_formChiamante->show();
    }
}

void FrmAnteprima::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the preview wherever the focus is, as the hidden cancel button does.
    if (event->key() == Qt::Key_Escape) {
        CmdNascosto->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void FrmAnteprima::aggiornaRighelli()
{
    const int margine = int(TxtBody->document()->documentMargin()) + TxtBody->frameWidth();
    FrameRighelloO->impostaMargine(margine + FrameRighelloV->sizeHint().width());
    FrameRighelloO->impostaScostamento(TxtBody->horizontalScrollBar()->value());
    FrameRighelloV->impostaMargine(margine);
    FrameRighelloV->impostaScostamento(TxtBody->verticalScrollBar()->value());
}
