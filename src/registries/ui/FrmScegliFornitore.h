#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QPushButton;
class QTableView;

namespace db {
class DataSource;
}

// The supplier chooser: a read-only list of the suppliers in the table's own order; "OK" hands
// back the current supplier, "&Chiudi", the close box and "OK" on an empty list hand back
// nothing.
class FrmScegliFornitore : public QDialog
{
    Q_OBJECT
public:
    explicit FrmScegliFornitore(QWidget *parent = nullptr);

    // Shows the chooser modally: the supplier picked with "OK", or nothing.
    std::optional<qint64> Scegli();

    // The result of this opening: the supplier's code as text, "-1" for none.
    QString CodiceSel = QStringLiteral("-1");
    std::optional<qint64> codiceScelto() const { return m_scelto; }

    db::DataSource *DataFornitori = nullptr;
    QTableView *Griglia = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdChiudi = nullptr;

    void CmdOK_Click();
    void CmdChiudi_Click();

private:
    std::optional<qint64> m_scelto;
};
