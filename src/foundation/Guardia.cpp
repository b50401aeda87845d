#include "foundation/Guardia.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Messaggi.h"
#include "foundation/db/DbError.h"

#include <QMetaObject>
#include <QtGlobal>

namespace Guardia {

namespace {

// The detail shown after "Errore non previsto: ": the Italian sentence of a database error
// (the engine's own words go to the log), the text of any other exception.
struct Dettaglio
{
    QString testo;  // for the user
    QString log;    // for Error.log: the statement too, when there is one
    QString numero; // the engine's result code, 0 for other exceptions
};

Dettaglio dettaglioDi(const std::exception &e)
{
    if (const auto *errore = dynamic_cast<const db::DbError *>(&e)) {
        const QString log = errore->context().isEmpty() ? errore->message()
                                                        : errore->message() + QStringLiteral(" [") +
                                                              errore->context() + QLatin1Char(']');
        return {ErroriDatabase::Testo(*errore), log, QString::number(errore->code())};
    }
    const QString testo = QString::fromUtf8(e.what());
    return {testo, testo, QStringLiteral("0")};
}

void mostraERegistra(const QString &modulo, const QString &procedura, const Dettaglio &d)
{
    // The log first: it is the record that stays when the user closes the message.
    try {
        FUNZIONI::ScriviLogErrori(modulo, procedura, d.numero, d.log);
    } catch (const std::exception &e) {
        qWarning("Error.log not written: %s", e.what());
    }
    try {
        Messaggi::corrente().errore(QStringLiteral("Errore non previsto: ") + d.testo,
                                    QStringLiteral("Torchivar"));
    } catch (const std::exception &e) {
        qWarning("Error not shown (%s): %s", e.what(), qUtf8Printable(d.testo));
    }
}

} // namespace

namespace dettaglio {
QString nome(const QObject *oggetto)
{
    if (!oggetto)
        return QString();
    if (!oggetto->objectName().isEmpty())
        return oggetto->objectName();
    return QString::fromLatin1(oggetto->metaObject()->className());
}
} // namespace dettaglio

void segnala(const QString &modulo, const QString &procedura, const std::exception &e)
{
    if (const auto *rifiuto = dynamic_cast<const AzioneRifiutata *>(&e)) {
        try {
            Messaggi::corrente().avviso(rifiuto->messaggio());
        } catch (const std::exception &altro) {
            qWarning("Message not shown (%s): %s", altro.what(),
                     qUtf8Printable(rifiuto->messaggio()));
        }
        return;
    }
    mostraERegistra(modulo, procedura, dettaglioDi(e));
}

void segnalaSconosciuto(const QString &modulo, const QString &procedura)
{
    const QString testo = QStringLiteral("eccezione sconosciuta");
    mostraERegistra(modulo, procedura, {testo, testo, QStringLiteral("0")});
}

bool esegui(const QString &modulo, const QString &procedura, const std::function<void()> &azione)
{
    try {
        azione();
        return true;
    } catch (const std::exception &e) {
        segnala(modulo, procedura, e);
    } catch (...) {
        segnalaSconosciuto(modulo, procedura);
    }
    return false;
}

} // namespace Guardia
