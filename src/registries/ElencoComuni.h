#pragma once

#include <QObject>
#include <QStringList>

// The town names of the open archive, shared by every town box: read once per open archive (at
// the first box that needs them) and read again after the towns table has been changed. Each
// box keeps the list it was given together with its generation, and takes the new list when the
// generation has moved on (the names themselves are one implicitly shared list).
//
// The names are sorted the way a case-insensitive completer searches them (QString::compare
// without regard to case) and held once each, so that a completer finds a prefix by halving the
// list instead of reading it whole at each keystroke.
class ElencoComuni : public QObject
{
    Q_OBJECT
public:
    static ElencoComuni &corrente();

    // The names, read from the open archive first when not read yet for it (empty when no
    // archive is open).
    QStringList nomi();
    // Moves on each time the names are read again.
    int generazione() const { return m_generazione; }

    // The towns table changed: the names are read again at the next use.
    void invalida() { m_daLeggere = true; }

    // The list as a completer wants it: duplicates dropped, sorted without regard to case.
    static QStringList ordina(QStringList nomi);

private:
    ElencoComuni() = default;

    QStringList m_nomi;
    int m_generazione = 0;
    bool m_daLeggere = true;
};
