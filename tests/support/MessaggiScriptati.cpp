/*
 * Stands in for the message service: each message is recorded, questions and input boxes take
 * their reply from the front of a queue, and the destructor turns whatever is left over into test
 * failures. The flags in m_verificati match the messages by index and are brought up to length
 * only when they are needed.
 */
#include "support/MessaggiScriptati.h"

#include <gtest/gtest.h>

MessaggiScriptati::MessaggiScriptati()
{
    Messaggi::installa(this);
}

MessaggiScriptati::~MessaggiScriptati()
{
    Messaggi::installa(nullptr);
    // Messages shown after the last contiene have no flag yet; they enter as unchecked.
    m_verificati.resize(messaggi.size(), false);
    QStringList nonVerificati;
    for (std::size_t i = 0; i < messaggi.size(); ++i)
        if (!m_verificati[i])
            nonVerificati << QStringLiteral("\"%1\"").arg(messaggi[i].testo);
    if (!nonVerificati.isEmpty())
        ADD_FAILURE() << "messages shown that the test did not check with contiene(): "
                      << nonVerificati.join(QStringLiteral(", ")).toStdString();
    if (!risposte.empty())
        ADD_FAILURE() << risposte.size() << " queued answer(s) never asked for";
    if (!testi.empty())
        ADD_FAILURE() << testi.size() << " queued input text(s) never asked for";
}

Messaggi::Risposta MessaggiScriptati::mostra(const Messaggio &m)
{
    messaggi.push_back(m);
    if (m.pulsanti == Pulsanti::Ok)
        return Risposta::Ok;
    if (risposte.empty()) {
        ADD_FAILURE() << "unexpected question: " << m.testo.toStdString();
        // The failure is recorded without stopping the test, so the caller still needs an answer
        // to go on with.
        return m.predefinita;
    }
    Risposta r = risposte.front();
    risposte.pop_front();
    return r;
}

std::optional<QString> MessaggiScriptati::input(const QString &richiesta, const QString &titolo,
                                                const QString &predefinito)
{
    Q_UNUSED(predefinito);
    // An input box is recorded like a message, so its prompt must be checked too, even when its
    // text was queued.
    messaggi.push_back({richiesta, titolo, Icona::Nessuna, Pulsanti::OkAnnulla, Risposta::Ok});
    if (testi.empty()) {
        ADD_FAILURE() << "unexpected input box: " << richiesta.toStdString();
        return std::nullopt;
    }
    std::optional<QString> t = std::move(testi.front());
    testi.pop_front();
    return t;
}

QStringList MessaggiScriptati::testi_mostrati() const
{
    QStringList out;
    for (const auto &m : messaggi)
        out << m.testo;
    return out;
}

bool MessaggiScriptati::contiene(const QString &parte)
{
    m_verificati.resize(messaggi.size(), false);
    bool trovato = false;
    for (std::size_t i = 0; i < messaggi.size(); ++i)
        if (messaggi[i].testo.contains(parte)) {
            m_verificati[i] = true;
            trovato = true;
        }
    return trovato;
}

void MessaggiScriptati::pulisci()
{
    messaggi.clear();
    // Cleared together with the messages: an old flag left at index 0 would count the next message
    // as checked.
    m_verificati.clear();
}
