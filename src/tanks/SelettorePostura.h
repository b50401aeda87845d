#pragma once

#include <QString>
#include <QtGlobal>
#include <map>

// Kilograms drawn from each tank (`Posture.ID`) by the document being entered and not stored
// yet: the tank chooser shows each tank's stock less them and checks an unload against that.
using PrelieviInSospeso = std::map<qint32, qint64>;

// The tank chooser as logic calls it, without knowing the window: the chosen tank's `ID` as
// text, "-1" when the user cancels. `quantita`, `modalita` and `titolo` as
// `FrmSelezionaPostura::Seleziona` takes them; `inSospeso` the caller's draws not yet stored.
// The program passes the chooser window (`SelettoreFinestra`, tanks/ui), tests a script.
class SelettorePostura
{
public:
    virtual ~SelettorePostura() = default;
    virtual QString seleziona(qint32 &quantita, qint32 modalita, const QString &titolo,
                              const PrelieviInSospeso &inSospeso = {}) = 0;
};
