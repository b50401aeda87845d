#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

// The keyboard conventions shared by every data-entry window, as one event filter:
// - Enter (or the keypad's Enter) in a field moves to the next field, as Tab does;
// - a text field selects its whole text when it takes the focus;
// - in a field marked numeric, a typed point becomes a comma (the decimal comma).
// Multi-line text boxes and buttons keep their own Enter.
class ConvenzioniTastiera : public QObject
{
    Q_OBJECT
public:
    // The filter shared by all windows.
    static ConvenzioniTastiera &istanza();

    // Installs the conventions on every field of `finestra` (call it at the end of the
    // window's construction, when its fields exist) and on fields added to it later.
    static void installa(QWidget *finestra);
    // Marks a field as numeric: a typed point becomes a comma.
    static void segnaNumerico(QLineEdit *campo, bool numerico = true);
    static bool numerico(const QWidget *campo);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    explicit ConvenzioniTastiera(QObject *parent = nullptr);
    static void installaSu(QWidget *w);
};
