#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// The message service: every message box and input box of the program goes through it. The
// program installs a QMessageBox implementation at start; tests install a scripted double that
// records every message and answers questions from a queue. Logic may ask a question in the
// middle of a run, as the program's procedures do.
class Messaggi
{
public:
    enum class Icona { Nessuna, Informazione, Esclamazione, Critico, Domanda };
    // SiNoOkAnnulla: four choices, answered Si, No, Ok and Annulla in that order (captions of
    // their own in `testiPulsanti`).
    enum class Pulsanti { Ok, OkAnnulla, SiNo, SiNoAnnulla, SiNoOkAnnulla };
    enum class Risposta { Ok, Annulla, Si, No };

    struct Messaggio
    {
        QString testo;
        QString titolo = QStringLiteral("Torchivar");
        Icona icona = Icona::Nessuna;
        Pulsanti pulsanti = Pulsanti::Ok;
        // The answer that Enter gives: Si or Ok unless a question defaults to No.
        Risposta predefinita = Risposta::Ok;
        // Captions in place of the buttons' own, in the order of `pulsanti` ("&Riprova",
        // "&Scegli cartella...", "&Esci" for Si, No, Annulla); empty keeps the usual ones.
        QStringList testiPulsanti = {};
    };

    virtual ~Messaggi() = default;

    virtual Risposta mostra(const Messaggio &m) = 0;
    // An input box; nullopt when the user cancels (the program reads that as empty text).
    virtual std::optional<QString> input(const QString &richiesta, const QString &titolo,
                                         const QString &predefinito) = 0;

    // Convenience forms, titled "Torchivar" unless a title is given.
    void informazione(const QString &testo, const QString &titolo = QStringLiteral("Torchivar"));
    void avviso(const QString &testo, const QString &titolo = QStringLiteral("Torchivar"));
    void errore(const QString &testo, const QString &titolo = QStringLiteral("Torchivar"));
    // A Yes/No question; true for Yes. A question whose Yes destroys something (a delete, a
    // forced terminal, a season closed) passes `noPredefinito`, so a stray Enter answers No.
    bool domanda(const QString &testo, const QString &titolo = QStringLiteral("Torchivar"),
                 Icona icona = Icona::Domanda, bool noPredefinito = false);

    // One sentence out of what failed and why: `premessa` ("Impossibile aprire l'archivio della
    // campagna"), a colon, and `motivo`, a sentence of its own ("L'archivio è in uso da
    // un'altra postazione."), whose first letter is lowered so that the whole reads as one
    // sentence; a first word in capitals (an acronym, "SQL") keeps its case.
    static QString conMotivo(const QString &premessa, const QString &motivo);

    // The service in use. Installed by the program at start and by each test.
    static Messaggi &corrente();
    static void installa(Messaggi *servizio);
};

// An action stopped by something the user must mend before it can go on (a season to correct in
// the settings, a numbering at its limit). Its text is the message itself, one sentence with
// what to do: the error guard shows it as it is, with a warning icon, and writes nothing to
// Error.log, since nothing failed.
class AzioneRifiutata : public std::runtime_error
{
public:
    explicit AzioneRifiutata(const QString &messaggio)
        : std::runtime_error(messaggio.toStdString())
        , m_messaggio(messaggio)
    {}
    const QString &messaggio() const { return m_messaggio; }

private:
    QString m_messaggio;
};
