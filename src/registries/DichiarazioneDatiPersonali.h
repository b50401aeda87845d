#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The personal-data declaration a producer signs, printed from the producers window's fields as
// they stand (saved or not).
namespace DichiarazioneDatiPersonali {

struct Dati
{
    QString cognome;
    QString nome;
    QString citta;
    QString prov;
    QString indirizzo;
};

// The lines of the print file, control lines included; the last is the form feed, which the
// file writes with no line end after it.
QStringList Righe(const Dati &dati, const QDate &oggi);

// The print code of the declaration.
inline const QString CodiceStampa = QStringLiteral("CAT4:DICHIARAZIONE_ESONERO_FATTURAZIONE");

} // namespace DichiarazioneDatiPersonali
