#include "foundation/ui/ApplicazioneProtetta.h"

#include "consegna/Installazione.h"
#include "foundation/Guardia.h"

#include <QEvent>
#include <QIcon>
#include <QMetaEnum>
#include <QWidget>

namespace {

// The window holding the object (its name is the log's module) and the event's kind.
QString modulo(QObject *destinatario)
{
    if (auto *w = qobject_cast<QWidget *>(destinatario))
        return Guardia::dettaglio::nome(w->window());
    return Guardia::dettaglio::nome(destinatario);
}

QString procedura(QObject *destinatario, QEvent *evento)
{
    const char *tipo = QMetaEnum::fromType<QEvent::Type>().valueToKey(evento->type());
    return Guardia::dettaglio::nome(destinatario) + QLatin1Char('.') +
           (tipo ? QString::fromLatin1(tipo) : QString::number(evento->type()));
}

} // namespace

ApplicazioneProtetta::ApplicazioneProtetta(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Every window, MDI sub-window and dialog without an icon of its own shows the program's.
    setWindowIcon(QIcon(Installazione::IconaProgramma));
}

bool ApplicazioneProtetta::notify(QObject *destinatario, QEvent *evento)
{
    try {
        return QApplication::notify(destinatario, evento);
    } catch (const std::exception &e) {
        Guardia::segnala(modulo(destinatario), procedura(destinatario, evento), e);
    } catch (...) {
        Guardia::segnalaSconosciuto(modulo(destinatario), procedura(destinatario, evento));
    }
    return false;
}
