#pragma once

#include <QString>

// What the message window collects during a long run: the messages logged since the window
// was last closed, each followed by CR LF, and how many were logged since the run began. Only
// `Inizio` puts the count back to 0; closing the window discards the text but not the count.
class RegistroMessaggi
{
public:
    void Inizio() { m_conteggio = 0; }
    void Log(const QString &messaggio)
    {
        m_testo += messaggio + QStringLiteral("\r\n");
        ++m_conteggio;
    }
    // Whether `Fine` shows the window.
    bool DaMostrare() const { return m_conteggio > 0; }
    // The window was closed: its text goes, the count stays.
    void Chiuso() { m_testo.clear(); }

    const QString &testo() const { return m_testo; }
    qint64 conteggio() const { return m_conteggio; }

private:
    QString m_testo;
    qint64 m_conteggio = 0;
};
