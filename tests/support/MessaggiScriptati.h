#pragma once

#include "foundation/Messaggi.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

// The message service of the tests: records every message and answers questions and input
// boxes from queues. A question with no answer queued fails the test, and so does a message
// box the test did not expect to be shown (checked by the test through `messaggi`).
// Installs itself on construction and uninstalls on destruction.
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

    // Texts of every message and question shown, in order.
    QStringList testi_mostrati() const;
    bool contiene(const QString &parte) const;
    void pulisci() { messaggi.clear(); }

    std::vector<Messaggio> messaggi;
    std::deque<Risposta> risposte;
    std::deque<std::optional<QString>> testi;

private:
    Messaggi *m_precedente = nullptr;
};
