/*
 * Builds a label inside a margined layout; both belong to the widget, so Qt deletes them with it
 * and Label1 lives as long as the form.
 */
#include "printtools/FrmStampa.h"

#include <QLabel>
#include <QVBoxLayout>

namespace printtools {

FrmStampa::FrmStampa(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Stampa"));
    Label1 = new QLabel(QStringLiteral("Stampa in corso....."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->setContentsMargins(24, 16, 24, 16);
}

} // namespace printtools
