#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>

// The rules of the settings window: the checks of its fields, the cubic-metre figures beside
// the hectolitre capacities, the two forms of `PercentualeSu` and the default oil type group.
namespace ImpostazioniParametri {

// The fields the settings window checks, in the order closing checks them.
enum class Campo {
    CampagnaOlearia,
    DataInizioMoliture,
    ModelloF,
    ResaMin,
    ResaMax,
    PercentualeMolenda,
    PrezzoMolenda,
    PrezzoSansaContinuo,
    PrezzoSansaTradizionale,
    IvaNormale,
    IvaOlive,
    IvaOlio,
    IvaSansaNormale,
    IvaSansaRidotta,
};
inline constexpr std::array TuttiICampi = {
    Campo::CampagnaOlearia,
    Campo::DataInizioMoliture,
    Campo::ModelloF,
    Campo::ResaMin,
    Campo::ResaMax,
    Campo::PercentualeMolenda,
    Campo::PrezzoMolenda,
    Campo::PrezzoSansaContinuo,
    Campo::PrezzoSansaTradizionale,
    Campo::IvaNormale,
    Campo::IvaOlive,
    Campo::IvaOlio,
    Campo::IvaSansaNormale,
    Campo::IvaSansaRidotta,
};

// What the checks read besides the field's own text.
struct Contesto
{
    QString resaMin;  // the minimum yield as typed (for the maximum's check)
    QString campagna; // the season as typed ("2016/2017"), for the milling start date
};

struct Esito
{
    // The messages to show, one after the other (a non-numeric maximum yield gives two).
    QStringList messaggi;
    // The field must be corrected before the focus may leave it; false for a warning only
    // (the milling start date) and when nothing is wrong.
    bool blocca = false;
    bool ok() const { return messaggi.isEmpty(); }
};

// The check of `campo` on leaving it with `testo` in the box.
Esito Controlla(Campo campo, const QString &testo, const Contesto &contesto = {});

// The figure shown in cubic metres for a capacity typed in hectolitres: the number at the
// start of the text, read in the decimal notation (12,5 hl gives "1,25"; 300 gives "30"; text
// that does not begin with a number gives "0").
QString MetriCubi(const QString &ettolitri);

// `PercentualeSu` as the window leaves it at every opening: "OLIVE" when the stored text is
// "olive" in any case, "OLIO" for anything else (Null and empty included).
QString NormalizzaPercentualeSu(const QVariant &valore);

// The warning the "Progressivi" tab shows while two kinds of document of one family (transport
// documents, invoices, self-invoices) may print the same number: unified numbering off and
// their series texts alike (an empty text and "0" print no series). `serie` gives the text of
// a series setting by its field name (`Serie_FATTUREMOLITURA`...). Empty when every family
// tells its kinds apart.
QString AvvisoNumerazione(bool numeratoreUnico,
                          const std::function<QString(const QString &)> &serie);

// The six default marks `Standard0` to `Standard5`: at most one is set by a click. A box that
// takes the focus arms the group; a click on a box of an armed group clears every other
// ticked box and disarms the group, so a further click on the same box without leaving it
// only toggles that box. Values loaded from the archive clear nothing.
class GruppoPredefinito
{
public:
    void arma() { m_armato = true; }
    bool armato() const { return m_armato; }
    // The marks after box `indice` (0-5) was clicked and now shows `spuntato`.
    std::array<bool, 6> clic(std::array<bool, 6> stati, int indice, bool spuntato);

private:
    bool m_armato = false;
};

} // namespace ImpostazioniParametri
