#pragma once

#include <QString>

#include <optional>

class QDate;

// The argument the withdrawal document hands to the windows that charge what it withdrew (the
// milling invoices or fiscal receipts, the pomace self-invoices or producers' receipts):
// "DDT|<producer code>|<dd/mm/yyyy>". Written and read here only, so the two sides agree.
namespace ArgomentoRitiro {

struct Preset
{
    qint64 produttore = 0;
    QString data; // dd/mm/yyyy, a day that exists
};

// The argument for producer `codiceProduttore` on day `data`.
QString componi(const QString &codiceProduttore, const QDate &data);
// The producer and the day an argument names; nothing for any other text (another prefix, a
// missing part, a code that is no number, a day that does not exist).
std::optional<Preset> leggi(const QString &argomento);

} // namespace ArgomentoRitiro
