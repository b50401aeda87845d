#pragma once

#include "printing/Uscita.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The production-aid application of one subject: its fields as the application window holds
// them, its raw text at fixed columns, and its texts at the places in millimetres the office
// keeps in Stampanti.ini.
namespace DomandaAiuto {

inline const QString CodiceStampa = QStringLiteral("CAT4:DOMANDA_AIUTO_PRODUZIONE");
// The raw text goes to this port whatever printer the print code names.
QString portaDiretta();

struct Domanda
{
    // Section I.
    QString cognome, piva, nome, cf, dataNascita, luogoNascita, prov;
    bool maschio = true;
    QString domIndirizzo, domTelefonoPref, domTelefonoNum, domComune, domProv, domCap;
    QString ubiIndirizzo, ubiTelefonoPref, ubiTelefonoNum, ubiComune, ubiProv, ubiCap;
    // Section II.
    bool bonifico = false; // else the cheque
    QString abi, cab, nContoCorrente, istituto, agenzia, istitutoComune, istitutoProv, istitutoCap;
    // Section III.
    QString cpOliveMolite, cpOlioProdotto, cpModelliF;
    QString caOliveMolite, caOlioProdotto, caModelliF, caNFatture;
    QString olioTotale;
    bool completa = true;
    bool operator==(const Domanda &) const = default;
};

// The 51 lines of the raw text (more when a value pushes the next to a new line), control
// characters included, without line ends.
QStringList righeDiretta(const Domanda &d);
// The bytes the port gets: Windows-1252, CR LF.
QByteArray byteDiretta(const Domanda &d);

// One of the 40 placed fields: the label the positions window shows, the stem of its boxes,
// its column and row keys as the window writes them.
struct Campo
{
    const char *etichetta;
    const char *stem;
    const char *chiaveX;
    const char *chiaveY;
};
extern const std::array<Campo, 40> Campi;

// The standard place of field `campo` (0 to 39) on the official form, in whole millimetres:
// where the raw text puts the same value (ten characters and six lines to the inch, from the
// printable area's top-left corner); the working date below the production lines.
Stampa::TestoPosizionato posizioneStandard(int campo);
// The text a position key shows and prints: its value, or the standard one when it holds none
// (a key missing or left empty, as on a fresh installation).
QString valorePosizione(const QString &valore, int millimetriStandard);

// A position key's value in whole millimetres: the leading number with a point, halves to the
// even neighbour, within -32768..32767 (beyond, the nearest end); no number reads 0.
int leggiMillimetri(const QString &valore);

// The texts of the application at their places, in the fields' order and by their conditions;
// `chiave` reads a key of the section (read again at each print); a key without a value places
// its field at the standard place.
QList<Stampa::TestoPosizionato>
testiPosizionati(const Domanda &d, const QString &dataLavoro,
                 const std::function<QString(const QString &)> &chiave);

} // namespace DomandaAiuto
