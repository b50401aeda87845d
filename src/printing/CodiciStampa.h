#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The print categories and the print codes of the system: the sections of Stampanti.ini. A
// print code is the category, a colon and the document ("CAT0:FATTURA_MOLITURA"); a bare
// category ("CAT3") names the category's own section.
namespace CodiciStampa {

struct Categoria
{
    QString sezione;   // "CAT0" ... "CAT4"
    QString etichetta; // the row label of the printer set-up window
    QStringList tipi;  // the print ways the printer set-up offers for it
    // The entry that stands for the category itself in the per-document settings ("CATEGORIA -
    // DOCUMENTI"); empty for a category without per-document settings.
    QString voceCategoria;
    // The documents the per-document settings have always listed, in their order (two of them,
    // "REGISTRO_OLII" and "REGISTRO_CARICO", name sections that no print reads).
    QStringList voci;
    // The document part of every print code of the category.
    QStringList documenti;
};

// The five categories "CAT0" to "CAT4", in order.
const std::vector<Categoria> &Categorie();
// The category of a section ("CAT0" for "CAT0" and for "CAT0:FATTURA_MOLITURA"); nullptr for a
// section that names no category.
const Categoria *CategoriaDi(const QString &sezione);

// Every print code of every category ("CAT0:AUTOFATTURA_ACQUISTO_OLIO", ...).
QStringList TuttiICodici();

// The entries of the per-document settings of a category: the category's own entry, the
// documents the settings have always listed in their order, then the category's other print
// codes, so that every document's printer, font and layout can be set there. Empty for a
// category without per-document settings ("CAT3").
QStringList VociPersonalizzazione(const QString &categoria);

// The section an entry of the per-document settings edits: the category itself for the entry
// beginning with "CATEGORIA", otherwise the category, a colon and the entry.
QString SezioneVoce(const QString &categoria, const QString &voce);

// The name the office knows a section by, as the menus and the windows call the document
// ("Fattura Vendita Sansa" for "CAT0:FATTURA_VENDITA_SANSA"); a category's own section is named
// by its entry ("CATEGORIA - DOCUMENTI"). A section outside the table keeps its own text.
QString Descrizione(const QString &sezione);
// The name of an entry of the per-document settings of a category.
QString DescrizioneVoce(const QString &categoria, const QString &voce);

} // namespace CodiciStampa
