#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// The error guard of window actions. A database error or any other exception thrown by a
// button, menu, key or timer handler is shown to the user ("Errore non previsto: " and the
// detail, critical icon, title "Torchivar") and written to Error.log, and the program goes on:
// the action stops where it failed and the window stays as it was. An `AzioneRifiutata`
// (foundation/Messaggi.h) is no failure: its own sentence is shown as a warning, unlogged.
//
// Every handler of a window goes through it, most simply by connecting with `collega`:
//
//     Guardia::collega(CmdSalva, &QPushButton::clicked, this, [this] { CmdSalva_Click(); });
//     Guardia::collega(CmdApri, &QPushButton::clicked, this, &FrmX::CmdApri_Click);
//
// or by wrapping a callable with `proteggi` where a connection is made some other way, or a
// block with `esegui`. Key handlers overriding keyPressEvent are covered by the program's
// application object (ApplicazioneProtetta), the last net for anything thrown inside an event.
namespace Guardia {

// Shows and logs an exception that escaped the action `procedura` of `modulo` (window and
// control names, as the log names them). Never throws: a log that cannot be written or a
// missing message service leave only a warning on the console.
void segnala(const QString &modulo, const QString &procedura, const std::exception &e);
// The same for a throw of something that is no std::exception.
void segnalaSconosciuto(const QString &modulo, const QString &procedura);

// Runs `azione` under the guard. True when it ran to its end, false when it threw (and the
// exception was reported).
bool esegui(const QString &modulo, const QString &procedura, const std::function<void()> &azione);

namespace dettaglio {
// Calls `f` with the signal's arguments when it takes them, otherwise with none (a handler
// `void X_Click()` on `clicked(bool)`).
template<class F, class... A>
void chiama(F &f, A &&...argomenti)
{
    if constexpr (std::is_invocable_v<F &, A...>)
        std::invoke(f, std::forward<A>(argomenti)...);
    else
        std::invoke(f);
}

// "FrmMovimenti" for a window named so, the class name for an object without a name.
QString nome(const QObject *oggetto);
} // namespace dettaglio

// A callable running `azione` under the guard, with the arguments it is called with when
// `azione` takes them.
template<class F>
auto proteggi(QString modulo, QString procedura, F azione)
{
    return [modulo = std::move(modulo), procedura = std::move(procedura),
            azione = std::move(azione)](auto &&...argomenti) mutable {
        esegui(modulo, procedura,
               [&] { dettaglio::chiama(azione, std::forward<decltype(argomenti)>(argomenti)...); });
    };
}

// QObject::connect of `segnale` to a guarded `azione` (a callable, or a member function of
// `contesto`). The log names `contesto` as the module and `emittente` as the procedure unless
// `procedura` is given.
template<class Emittente, class Segnale, class Contesto, class F>
QMetaObject::Connection collega(const Emittente *emittente, Segnale segnale, Contesto *contesto,
                                F azione, QString procedura = {})
{
    if (procedura.isEmpty())
        procedura = dettaglio::nome(emittente);
    const QString modulo = dettaglio::nome(contesto);
    if constexpr (std::is_member_function_pointer_v<F>) {
        return QObject::connect(
            emittente, segnale, contesto,
            proteggi(modulo, procedura, [contesto, azione](auto &&...argomenti) {
                if constexpr (std::is_invocable_v<F, Contesto *, decltype(argomenti)...>)
                    std::invoke(azione, contesto, std::forward<decltype(argomenti)>(argomenti)...);
                else
                    std::invoke(azione, contesto);
            }));
    } else {
        return QObject::connect(emittente, segnale, contesto,
                                proteggi(modulo, procedura, std::move(azione)));
    }
}

} // namespace Guardia
