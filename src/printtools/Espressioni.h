#pragma once

#include "printtools/DatiReport.h"

#include <QChar>
#include <QString>
#include <stdexcept>
#include <vector>

// The texts of a layout's objects: static text with fields in square brackets.
//   [Table.Field]       the field of the current row of that table (master or detail row; the
//                       first row for any other table)
//   [SOMMA(Table.Field)] the sum of the field over the detail rows of the current master row
//                       (detail table) or over every row (any other table)
//   [Pagina], [Pagine]  the page number and the number of pages, filled in once the pages
//                       are known
// The names are read without regard to case, and also in their older English form ([SUM(...)],
// [Page], [Pages]), which layouts written before keep. Any other bracketed text stays as it is
// written.
namespace printtools {

// Stand-ins for the page number and count until pagination is done: characters of the
// private-use area, which no data text holds.
inline constexpr QChar SegnapostoPagina(0xE000);
inline constexpr QChar SegnapostoPagine(0xE001);

class ErrorePreparazione : public std::runtime_error
{
public:
    explicit ErrorePreparazione(const QString &motivo)
        : std::runtime_error(motivo.toStdString())
        , m_motivo(motivo)
    {}
    QString motivo() const { return m_motivo; }

private:
    QString m_motivo;
};

// Where the report stands while a band is laid out.
struct Contesto
{
    qsizetype rigaMaster = -1;
    qsizetype rigaDettaglio = -1;
    const std::vector<qsizetype> *righeDettaglio = nullptr; // detail rows of the master row
};

class Valutatore
{
public:
    Valutatore(const DatiReport &dati, QString master, QString dettaglio);

    // Checks that every table and field a text names exists; throws ErrorePreparazione naming
    // the first that does not, so that a wrong layout fails before anything is printed.
    void verifica(const QString &testo) const;
    void verificaCampo(const QString &riferimento) const;
    // The text with its fields filled in; `formato` ("n0", "n2"...) applies to numeric fields.
    QString valuta(const QString &testo, const Contesto &ctx, const QString &formato) const;
    // The value of one "Table.Field" reference.
    QVariant campo(const QString &riferimento, const Contesto &ctx) const;

private:
    struct Riferimento
    {
        const Tabella *tabella = nullptr;
        int colonna = -1;
    };
    Riferimento risolvi(const QString &riferimento) const;
    QString token(const QString &interno, const Contesto &ctx, const QString &formato,
                  bool soloVerifica) const;

    const DatiReport &m_dati;
    QString m_master;
    QString m_dettaglio;
};

// "Table.Field" of the inside of a sum, "SOMMA(Table.Field)" or "SUM(Table.Field)" (brackets
// left out); empty when `interno` is no sum.
QString argomentoSomma(const QString &interno);

// The text as the designer shows it: the page, page-count and sum names in their Italian form
// ("Pagina [Page] di [Pages]" reads "Pagina [Pagina] di [Pagine]"), everything else as written.
QString testoItaliano(const QString &testo);

// A number formatted by a layout's format ("n0" to "n4": Italian grouping and that many
// decimals); values that are no number, and an empty format, give the plain text.
QString formattaValore(const QVariant &valore, const QString &formato);

} // namespace printtools
