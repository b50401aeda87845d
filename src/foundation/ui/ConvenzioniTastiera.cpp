#include "foundation/ui/ConvenzioniTastiera.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

namespace {

const char *const kNumerico = "torchivarNumerico";
const char *const kInstallato = "torchivarConvenzioni";

// Fields where Enter means "next field"; buttons (Enter clicks), multi-line boxes (Enter
// starts a new line) and the cell editors of grids (Enter confirms the cell) are left alone.
bool campoConInvio(QObject *o)
{
    if (qobject_cast<QTextEdit *>(o) || qobject_cast<QPlainTextEdit *>(o))
        return false;
    for (QObject *p = o->parent(); p; p = p->parent()) {
        if (qobject_cast<QAbstractItemView *>(p))
            return false;
    }
    return qobject_cast<QLineEdit *>(o) || qobject_cast<QAbstractSpinBox *>(o) ||
           qobject_cast<QComboBox *>(o) || qobject_cast<QCheckBox *>(o) ||
           qobject_cast<QRadioButton *>(o);
}

} // namespace

ConvenzioniTastiera::ConvenzioniTastiera(QObject *parent)
    : QObject(parent)
{}

ConvenzioniTastiera &ConvenzioniTastiera::istanza()
{
    static ConvenzioniTastiera *filtro = new ConvenzioniTastiera(qApp);
    return *filtro;
}

void ConvenzioniTastiera::installaSu(QWidget *w)
{
    if (w->property(kInstallato).toBool())
        return;
    w->setProperty(kInstallato, true);
    w->installEventFilter(&istanza());
}

void ConvenzioniTastiera::installa(QWidget *finestra)
{
    if (!finestra)
        return;
    installaSu(finestra);
    const auto figli = finestra->findChildren<QWidget *>();
    for (QWidget *w : figli)
        installaSu(w);
}

void ConvenzioniTastiera::segnaNumerico(QLineEdit *campo, bool numerico)
{
    if (campo)
        campo->setProperty(kNumerico, numerico);
}

bool ConvenzioniTastiera::numerico(const QWidget *campo)
{
    return campo && campo->property(kNumerico).toBool();
}

bool ConvenzioniTastiera::eventFilter(QObject *oggetto, QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::ChildAdded: {
        // Fields added after installa() (pages filled later, rows of a dynamic form) get the
        // conventions too, once they are polished.
        auto *figlio = static_cast<QChildEvent *>(evento)->child();
        if (figlio->isWidgetType()) {
            QPointer<QWidget> w = static_cast<QWidget *>(figlio);
            QTimer::singleShot(0, this, [w] {
                if (w)
                    installa(w);
            });
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *tasto = static_cast<QKeyEvent *>(evento);
        const auto mod = tasto->modifiers() & ~Qt::KeypadModifier;
        if ((tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) &&
            mod == Qt::NoModifier && campoConInvio(oggetto)) {
            // An open drop-down list takes Enter as the choice of its item.
            auto *combo = qobject_cast<QComboBox *>(oggetto);
            if (combo && combo->view() && combo->view()->isVisible())
                break;
            auto *w = static_cast<QWidget *>(oggetto);
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(w, &tab);
            return true;
        }
        auto *campo = qobject_cast<QLineEdit *>(oggetto);
        if (campo && numerico(campo) && tasto->text() == QLatin1String(".")) {
            // The decimal comma: the typed point is replaced by a comma key press, so that the
            // field's validator and mask see a comma.
            QKeyEvent virgola(QEvent::KeyPress, Qt::Key_Comma, tasto->modifiers(),
                              QStringLiteral(","), tasto->isAutoRepeat(), tasto->count());
            QApplication::sendEvent(campo, &virgola);
            return true;
        }
        break;
    }
    case QEvent::FocusIn: {
        // Selected after the focus change has settled: a mouse click that gave the focus would
        // otherwise clear the selection at once.
        if (auto *campo = qobject_cast<QLineEdit *>(oggetto)) {
            QPointer<QLineEdit> p = campo;
            QTimer::singleShot(0, campo, [p] {
                if (p)
                    p->selectAll();
            });
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(oggetto)) {
            QPointer<QAbstractSpinBox> p = spin;
            QTimer::singleShot(0, spin, [p] {
                if (p)
                    p->selectAll();
            });
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(oggetto, evento);
}
