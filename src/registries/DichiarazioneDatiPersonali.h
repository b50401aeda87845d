#pragma once

#include "printing/ImpostazioniStampa.h"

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

// The declaration's print settings: "7,20" points, portrait, where its print code says nothing.
::Stampa::ImpostazioniStampa Impostazioni();

// Prints the declaration of `dati` with those settings. False when it did not go out (the user
// has been told).
bool StampaDichiarazione(const Dati &dati, const QDate &oggi);

} // namespace DichiarazioneDatiPersonali
