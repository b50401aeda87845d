#pragma once

#include <QString>

// The print tools' message boxes. The tools link nothing of the main program, so they carry
// this small interface of their own: message boxes in the programs, a scripted double in tests.
namespace printtools {

class MessaggiStrumenti
{
public:
    enum class Icona { Informazione, Avviso, Errore };
    enum class Risposta { Si, No, Annulla };

    virtual ~MessaggiStrumenti() = default;
    // Shows a message with an OK button and waits for it.
    virtual void mostra(const QString &testo, Icona icona) = 0;
    // Asks a question with the buttons "Sì" and "No", and "Annulla" when `conAnnulla`.
    virtual Risposta chiedi(const QString &testo, bool conAnnulla) = 0;
};

// Message boxes titled with the tool's name.
class MessaggiBoxStrumenti : public MessaggiStrumenti
{
public:
    explicit MessaggiBoxStrumenti(QString titolo)
        : m_titolo(std::move(titolo))
    {}
    void mostra(const QString &testo, Icona icona) override;
    Risposta chiedi(const QString &testo, bool conAnnulla) override;

private:
    QString m_titolo;
};

} // namespace printtools
