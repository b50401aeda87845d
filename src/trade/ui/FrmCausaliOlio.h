#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QRadioButton;
class QPushButton;

// The oil reason choosers: " Causale di scarico" (the nine unload reasons, "CE" by default, no
// close box: left only through "&OK") and "Causale Carico Olio" (four load reasons, "C0" by
// default; its close box keeps the last click). Each opening is fresh; the last click wins.
// The caller validates the code returned.
class FrmCausaleOlio : public QDialog
{
    Q_OBJECT
public:
    enum class Tipo { Scarico, Carico };
    explicit FrmCausaleOlio(Tipo tipo, QWidget *parent = nullptr);

    QString codice() const { return m_codice; }
    std::vector<QRadioButton *> opzioni;
    QPushButton *CmdOk = nullptr;

private:
    QString m_codice;
};

namespace FrmCausaleScaricoOlio {
// Shows the unload chooser modally; the code chosen, also left in GLOBALI::stato().CausaleScarico.
QString Scegli(QWidget *parent = nullptr);
} // namespace FrmCausaleScaricoOlio

namespace FrmCausaleCaricoOlio {
QString Scegli(QWidget *parent = nullptr);
} // namespace FrmCausaleCaricoOlio
