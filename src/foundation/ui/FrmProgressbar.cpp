/*
 * Lays out a line of text above a progress bar; both are children of the dialog, so the pointers
 * handed out die with it.
 */
#include "foundation/ui/FrmProgressbar.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

FrmProgressbar::FrmProgressbar(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ELABORAZIONE IN CORSO"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *l = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    m_barra = new QProgressBar(this);
    m_barra->setMinimumWidth(360);
    l->addWidget(Label1);
    l->addWidget(m_barra);
}
