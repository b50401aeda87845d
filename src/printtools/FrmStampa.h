#pragma once

#include <QWidget>

class QLabel;

namespace printtools {

// The tool's own small window: caption "Stampa" and the words "Stampa in corso.....", shown
// while a print goes out.
class FrmStampa : public QWidget
{
    Q_OBJECT

public:
    explicit FrmStampa(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
};

} // namespace printtools
