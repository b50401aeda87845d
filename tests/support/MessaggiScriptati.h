#pragma once

#include "foundation/Messaggi.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

// The message service of the tests: records every message and answers questions and input
// boxes from queues. Installs itself on construction and uninstalls on destruction.
//
// It is strict, so that a test states every message it expects: the test fails
// - on a question or an input box with no answer queued (at once);
// - at destruction, on any message, question or input box shown that the test did not check,
//   listing them: a message is checked when `contiene` matched it or when the test called
//   `pulisci` after it was shown;
// - at destruction, on answers or input texts queued and never used.
class MessaggiScriptati : public Messaggi
{
public:
    MessaggiScriptati();
    ~MessaggiScriptati() override;

    Risposta mostra(const Messaggio &m) override;
    std::optional<QString> input(const QString &richiesta, const QString &titolo,
                                 const QString &predefinito) override;

    // Queues the answer of the next question (Yes/No, Ok/Cancel...).
    void rispondi(Risposta r) { risposte.push_back(r); }
    void rispondiSi() { rispondi(Risposta::Si); }
    void rispondiNo() { rispondi(Risposta::No); }
    // Queues the text of the next input box; nullopt is Cancel.
    void digita(std::optional<QString> testo) { testi.push_back(std::move(testo)); }

    // Texts of every message and question shown, in order (reading them checks nothing).
    QStringList testi_mostrati() const;
    // True when a message shown so far holds `parte`; every message that holds it counts as
    // checked.
    bool contiene(const QString &parte);
    // Forgets the messages shown so far, counting them as checked.
    void pulisci();

    std::vector<Messaggio> messaggi;
    std::deque<Risposta> risposte;
    std::deque<std::optional<QString>> testi;

private:
    std::vector<bool> m_verificati; // beside `messaggi`
};
