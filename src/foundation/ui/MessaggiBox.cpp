/*
 * Shows a message in one of two windows and turns the button pressed into an answer. `mostra`
 * first builds the button list with `voci`, then `testoLungo` estimates the wrapped lines and
 * picks either a QMessageBox or the scrolling dialog of `mostraLungo`. Both pair each button with
 * its answer and look up the one clicked; when none matches, `senzaPulsante` supplies the answer
 * from the button set. Both windows run modally inside the call, so nothing is kept between
 * messages.
 */
#include "foundation/ui/MessaggiBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <vector>

namespace {

// Characters a line of a message box holds before it wraps, near enough.
constexpr int CaratteriPerRiga = 100;

// `Nessuna` ends as NoIcon, for which `mostraLungo` leaves out the picture.
QMessageBox::Icon icona(Messaggi::Icona i)
{
    switch (i) {
    case Messaggi::Icona::Informazione:
        return QMessageBox::Information;
    case Messaggi::Icona::Esclamazione:
        return QMessageBox::Warning;
    case Messaggi::Icona::Critico:
        return QMessageBox::Critical;
    case Messaggi::Icona::Domanda:
        return QMessageBox::Question;
    case Messaggi::Icona::Nessuna:
        break;
    }
    return QMessageBox::NoIcon;
}

// A button of the message: its answer, caption and role.
struct Voce
{
    Messaggi::Risposta risposta;
    QString testo;
    QDialogButtonBox::ButtonRole ruolo;
};

// The order here is also the order in which `testiPulsanti` is matched, so moving an entry would
// put a caller's caption on the wrong answer.
std::vector<Voce> voci(const Messaggi::Messaggio &m)
{
    using R = Messaggi::Risposta;
    std::vector<Voce> v;
    switch (m.pulsanti) {
    case Messaggi::Pulsanti::Ok:
        v = {{R::Ok, QStringLiteral("OK"), QDialogButtonBox::AcceptRole}};
        break;
    case Messaggi::Pulsanti::OkAnnulla:
        v = {{R::Ok, QStringLiteral("OK"), QDialogButtonBox::AcceptRole},
             {R::Annulla, QStringLiteral("Annulla"), QDialogButtonBox::RejectRole}};
        break;
    case Messaggi::Pulsanti::SiNo:
        v = {{R::Si, QStringLiteral("&Sì"), QDialogButtonBox::YesRole},
             {R::No, QStringLiteral("&No"), QDialogButtonBox::NoRole}};
        break;
    case Messaggi::Pulsanti::SiNoAnnulla:
        v = {{R::Si, QStringLiteral("&Sì"), QDialogButtonBox::YesRole},
             {R::No, QStringLiteral("&No"), QDialogButtonBox::NoRole},
             {R::Annulla, QStringLiteral("Annulla"), QDialogButtonBox::RejectRole}};
        break;
    case Messaggi::Pulsanti::SiNoOkAnnulla:
        v = {{R::Si, QStringLiteral("&Sì"), QDialogButtonBox::YesRole},
             {R::No, QStringLiteral("&No"), QDialogButtonBox::NoRole},
             {R::Ok, QStringLiteral("OK"), QDialogButtonBox::ActionRole},
             {R::Annulla, QStringLiteral("Annulla"), QDialogButtonBox::RejectRole}};
        break;
    }
    // Captions are replaced by position and the answers stay. For SiNo with the single text
    // "Apri", the Si button reads "Apri" and the other keeps "&No"; texts beyond the last button
    // are ignored.
    for (qsizetype i = 0; i < m.testiPulsanti.size() && i < qsizetype(v.size()); ++i)
        v[size_t(i)].testo = m.testiPulsanti[i];
    return v;
}

// The answer of a window closed with Escape or its close box.
Messaggi::Risposta senzaPulsante(Messaggi::Pulsanti pulsanti)
{
    // SiNo has no Annulla, so closing counts as No. A lone OK can just mean Ok; the three
    // remaining sets all contain Annulla.
    if (pulsanti == Messaggi::Pulsanti::SiNo)
        return Messaggi::Risposta::No;
    return pulsanti == Messaggi::Pulsanti::Ok ? Messaggi::Risposta::Ok
                                              : Messaggi::Risposta::Annulla;
}

QString titoloDi(const Messaggi::Messaggio &m)
{
    return m.titolo.isEmpty() ? QStringLiteral("Torchivar") : m.titolo;
}

// A long message: its words in a read-only box that scrolls, the window sized to the screen it
// opens on, the buttons below the box.
Messaggi::Risposta mostraLungo(const Messaggi::Messaggio &m, const std::vector<Voce> &elenco)
{
    QWidget *padre = QApplication::activeWindow();
    QDialog finestra(padre);
    finestra.setObjectName(QStringLiteral("MessaggioLungo"));
    finestra.setWindowTitle(titoloDi(m));
    auto *griglia = new QGridLayout(&finestra);
    const QMessageBox::Icon simbolo = icona(m.icona);
    if (simbolo != QMessageBox::NoIcon) {
        auto *immagine = new QLabel(&finestra);
        const QStyle::StandardPixmap figura =
            simbolo == QMessageBox::Critical   ? QStyle::SP_MessageBoxCritical
            : simbolo == QMessageBox::Warning  ? QStyle::SP_MessageBoxWarning
            : simbolo == QMessageBox::Question ? QStyle::SP_MessageBoxQuestion
                                               : QStyle::SP_MessageBoxInformation;
        const int lato = finestra.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        immagine->setPixmap(finestra.style()->standardIcon(figura).pixmap(lato, lato));
        griglia->addWidget(immagine, 0, 0, Qt::AlignTop);
    }
    auto *testo = new QPlainTextEdit(&finestra);
    testo->setReadOnly(true);
    testo->setPlainText(m.testo);
    testo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The text stays in column 1 even without an icon; the button row below spans both columns.
    griglia->addWidget(testo, 0, 1);
    auto *pulsanti = new QDialogButtonBox(&finestra);
    griglia->addWidget(pulsanti, 1, 0, 1, 2);

    std::vector<std::pair<QAbstractButton *, Messaggi::Risposta>> risposte;
    // Stays null when the message's default answer is not among its buttons; no button is then
    // given the focus below.
    QPushButton *predefinito = nullptr;
    for (const Voce &v : elenco) {
        QPushButton *b = pulsanti->addButton(v.testo, v.ruolo);
        risposte.emplace_back(b, v.risposta);
        if (v.risposta == m.predefinita)
            predefinito = b;
    }
    QAbstractButton *premuto = nullptr;
    QObject::connect(pulsanti, &QDialogButtonBox::clicked, &finestra, [&](QAbstractButton *b) {
        // Each button closes the window through accept(), Annulla included: the answer comes from
        // `premuto`, not from the dialog's result code. Capturing by reference holds because
        // exec() ends before this function returns.
        premuto = b;
        finestra.accept();
    });
    for (QAbstractButton *b : pulsanti->buttons()) {
        auto *p = static_cast<QPushButton *>(b);
        // An auto-default button becomes the default when it gets the focus; switching that off
        // keeps Enter tied to the intended one.
        p->setAutoDefault(false);
        p->setDefault(p == predefinito);
    }

    // As wide as a line of the report, as high as its lines, never more than the screen holds.
    QScreen *schermo = padre ? padre->screen() : QGuiApplication::primaryScreen();
    const QRect area = schermo ? schermo->availableGeometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics caratteri(testo->font());
    // One more than the newlines gives the line count, plus one spare line. Wrapped lines are not
    // counted; the box scrolls for them.
    const int righe = int(m.testo.count(u'\n')) + 2;
    const int larghezza =
        std::min(area.width() * 3 / 4, caratteri.averageCharWidth() * CaratteriPerRiga + 120);
    const int altezza = std::min(area.height() * 3 / 4, caratteri.lineSpacing() * righe + 120);
    finestra.resize(std::max(larghezza, 320), std::max(altezza, 240));
    QRect posto(QPoint(), finestra.size());
    posto.moveCenter(area.center());
    finestra.move(posto.topLeft());

    // Enter answers as in a message box: the default button has the focus.
    finestra.setWindowModality(Qt::ApplicationModal);
    // Modality has to be set while the window is still hidden, and the window is shown before the
    // focus is given to its button.
    finestra.show();
    if (predefinito)
        predefinito->setFocus();
    finestra.exec();
    // `premuto` is still null after Escape or the close box, so no pair matches.
    for (const auto &[b, r] : risposte)
        if (premuto == b)
            return r;
    return senzaPulsante(m.pulsanti);
}

} // namespace

// Lengths are divided rounding up: 100 characters make (100 + 99) / 100 = 1 line and 250 make 3.
// An empty line would give 0 and is raised to 1. Twenty lines still fit the message box; the
// twenty-first ends the count.
bool MessaggiBox::testoLungo(const QString &testo)
{
    int righe = 0;
    for (const QStringView riga : QStringView(testo).split(u'\n')) {
        righe += std::max<int>(1, int((riga.size() + CaratteriPerRiga - 1) / CaratteriPerRiga));
        if (righe > RigheMassime)
            return true;
    }
    return false;
}

Messaggi::Risposta MessaggiBox::mostra(const Messaggio &m)
{
    const std::vector<Voce> elenco = voci(m);
    if (testoLungo(m.testo))
        return mostraLungo(m, elenco);
    QMessageBox box(icona(m.icona), titoloDi(m), m.testo, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // A short text would make the box narrower than its title ("Data Errata!" under a title
    // cut to "To...ar"): the box keeps room for the title and the title bar's buttons.
    if (auto *griglia = qobject_cast<QGridLayout *>(box.layout())) {
        // The title's width plus about 20 average characters.
        const int larghezza = box.fontMetrics().horizontalAdvance(box.windowTitle()) +
                              box.fontMetrics().averageCharWidth() * 20;
        // Goes on a new last row across all columns with no height, so it widens the box without
        // moving its contents.
        griglia->addItem(new QSpacerItem(larghezza, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                         griglia->rowCount(), 0, 1, griglia->columnCount());
    }
    std::vector<std::pair<QAbstractButton *, Risposta>> pulsanti;
    for (const Voce &v : elenco) {
        // The cast relies on the two Qt enumerations giving the same values to the same roles.
        QPushButton *b = box.addButton(v.testo, QMessageBox::ButtonRole(v.ruolo));
        pulsanti.emplace_back(b, v.risposta);
        if (v.risposta == m.predefinita)
            box.setDefaultButton(b);
    }
    box.exec();
    for (const auto &[b, r] : pulsanti)
        if (box.clickedButton() == b)
            return r;
    // Closed with Escape or the window's close box.
    return senzaPulsante(m.pulsanti);
}

// Cancelling returns nullopt, while confirming an empty box returns an empty string: callers can
// tell the two apart.
std::optional<QString> MessaggiBox::input(const QString &richiesta, const QString &titolo,
                                          const QString &predefinito)
{
    bool ok = false;
    QString testo = QInputDialog::getText(QApplication::activeWindow(),
                                          titolo.isEmpty() ? QStringLiteral("Torchivar") : titolo,
                                          richiesta, QLineEdit::Normal, predefinito, &ok);
    if (!ok)
        return std::nullopt;
    return testo;
}
