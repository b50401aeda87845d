/*
 * Lays out an aid application on its pre-printed form in two ways: as raw text lines for a
 * character printer, or as texts placed in millimetres. The raw path goes from righeDiretta to
 * byteDiretta and fixes each position by counting lines and columns. The placed path,
 * testiPosizionati, pairs each text with coordinates from the settings, falling back on
 * posizioneStandard, which converts the raw layout's columns and lines. Campi, the standard
 * positions and the list of texts share one index from 0 to 39, so a field must keep the same
 * place in all three.
 */
#include "declarations/DomandaAiuto.h"

#include "declarations/ModelloF.h"
#include "foundation/Formato.h"
#include "foundation/Win1252.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace DomandaAiuto {

// The device is chosen when the program is built, according to the platform.
QString portaDiretta()
{
#ifdef Q_OS_WIN
    return QStringLiteral("LPT1:");
#else
    return QStringLiteral("/dev/lp0");
#endif
}

// The last two strings of each entry are the keys under which testiPosizionati asks for the
// horizontal and vertical position. They are passed on exactly as spelled here, irregular capitals
// included, so correcting a spelling would ask for a different key. The order is tied to the
// position table and to the list of texts.
const std::array<Campo, 40> Campi = {{
    {"Richiedente - Cognome", "TxtRichiedenteCognome", "Cognome_X", "Cognome_Y"},
    {"Richiedente - Partita IVA", "TxtRichiedentePIVA", "PIVA_X", "PIVA_Y"},
    {"Richiedente - Nome", "TxtRichiedenteNome", "nome_X", "nome_Y"},
    {"Richiedente - Sesso", "TxtRichiedenteSesso", "Sesso_X", "Sesso_Y"},
    {"Richiedente - Codice Fiscale", "TxtRichiedenteCF", "CF_X", "CF_Y"},
    {"Richiedente - Data di Nascita 1", "TxtRichiedenteDataNascita1", "DataNascita1_X",
     "DataNascita1_Y"},
    {"Richiedente - Data di Nascita 2", "TxtRichiedenteDataNascita2", "DataNascita2_X",
     "DataNascita2_Y"},
    {"Richiedente - Luogo di Nascita", "TxtRichiedenteLuogoNascita", "LuogoNascita_X",
     "LuogoNascita_Y"},
    {"Richiedente - Prov di Nascita", "TxtRichiedenteProvNascita", "ProvNascita_X",
     "ProvNascita_Y"},
    {"Domicilio - Indirizzo", "TxtDomicilioIndirizzo", "DomicilioIndirizzo_X",
     "DomicilioIndirizzo_Y"},
    {"Domiclio - Telefono Pref.", "TxtDomicilioTelefonoPref", "DomicilioTelefonoPref_X",
     "DomicilioTelefonoPref_Y"},
    {"Domicilio - Telefono Numero :", "TxtDomicilioTelefonoNumero", "DomicilioTelefonoNum_X",
     "DomicilioTelefonoNum_Y"},
    {"Domicilio - Comune", "TxtDomicilioComune", "DomicilioComune_X", "DomicilioComune_Y"},
    {"Domicilio - Prov", "TxtDomicilioProv", "DomicilioProv_X", "DomicilioProv_Y"},
    {"Domicilio - Cap", "TxtDomicilioCap", "DomicilioCap_X", "DomicilioCap_Y"},
    {"Ubicazione - Indirizzo", "TxtUbicazioneIndirizzo", "UbicazioneIndirizzo_X",
     "UbicazioneIndirizzo_Y"},
    {"Ubicazione - Telefono Pref.", "TxtUbicazioneTelefonoPref", "UbicazioneTelefonoPref_X",
     "UbicazioneTelefonoPref_Y"},
    {"Ubicazione - Telefono Numero", "TxtUbicazioneTelefonoNumero", "UbicazioneTelefonoNum_X",
     "UbicazioneTelefonoNum_Y"},
    {"Ubicazione - Comune", "TxtUbicazioneComune", "UbicazioneComune_X", "UbicazioneComune_Y"},
    {"Ubicazione - Prov", "TxtUbicazioneProv", "UbicazioneProv_X", "UbicazioneProv_Y"},
    {"Ubicazione - Cap", "TxtUbicazioneCap", "UbicazioneCap_X", "UbicazioneCap_Y"},
    {"Pagamento - Bonifico", "TxtPagamentoBonifico", "Bonifico_X", "Bonifico_Y"},
    {"Pagamento - ABI CAB", "TxtPagamentoABICAB", "AbiCab_X", "AbiCab_Y"},
    {"Pagamento - N.Conto Corrente", "TxtPagamentoNContoCorrente", "NContoCorrente_X",
     "NContoCorrente_Y"},
    {"Pagamento - Istituto", "TxtPagamentoIstituto", "Istituto_X", "Istituto_Y"},
    {"Pagamento - Istituto - Agenzia", "TxtPagamentoIstitutoAgenzia", "Agenzia_X", "Agenzia_Y"},
    {"Pagamento - Istituto - Comune", "TxtPagamentoIstitutoComune", "IstitutoComune_X",
     "IstitutoComune_Y"},
    {"Pagamento - Istituto - Prov", "TxtPagamentoIstitutoProv", "IstitutoProv_X", "IstitutoProv_Y"},
    {"Pagamento - Istituto - Cap", "TxtPagamentoIstitutoCap", "IstitutoCap_X", "IstitutoCap_Y"},
    {"Pagamento - Assegno", "TxtPagamentoAssegno", "Assegno_X", "Assegno_Y"},
    {"Produzione - Olive Molite", "TxtProduzioneOliveMolite", "CpOliveMOlite_X", "CpOliveMOlite_Y"},
    {"Produzione - Olio Prodotto", "TxtProduzioneOlioProdotto", "CpOlioProdotto_X",
     "CpOlioProdotto_Y"},
    {"Produzione - Modelli F", "TxtProduzioneModelliF", "CpModelliF_X", "CpModelliF_Y"},
    {"Olio Totale", "TxtOlioTotale", "OlioTotale_X", "OlioTotale_Y"},
    {"Acquisto - Olive Molite", "TxtAcquistoOliveMolite", "CaOliveMolite_X", "CaOliveMolite_Y"},
    {"Acquisto - Olio Prodotto", "TxtAcquistoOlioProdotto", "CaOlioProdotto_X", "CaOlioProdotto_Y"},
    {"Acquisto - Modelli F", "TxtAcquistoModelliF", "CaModelliF_X", "CaModelliF_Y"},
    {"Acquisto - N. Fatture", "TxtAcquistoNFatture", "CaNFatture_X", "CaNFatture_Y"},
    {"Data 1 ", "TxtAcquistoData1", "Data1_X", "Data1_Y"},
    {"Data 2", "TxtAcquistoData2", "Data2_X", "Data2_Y"},
}};

namespace {

// The character at `i` (from 0), a blank past the end.
QChar carattere(const QString &t, int i)
{
    return i < t.size() ? t.at(i) : QLatin1Char(' ');
}

// First character, a blank, last character; nothing for an empty text.
QString spaziato(const QString &t)
{
    if (t.isEmpty())
        return {};
    // Spreads a two-letter province over two separate boxes: "BA" becomes "B A".
    return QString(t.front()) + QLatin1Char(' ') + t.back();
}

// Right-aligns by padding with blanks on the left: "125" in a width of 12 gets nine of them. A
// text already as wide or wider is returned whole, never cut, so it can run past its space on the
// form.
QString allineato(const QString &t, int larghezza)
{
    return t.size() >= larghezza ? t : QString(larghezza - t.size(), QLatin1Char(' ')) + t;
}

// The number of a box: read with the decimal comma it was written with (or a point), else its
// leading number; written back plainly.
QString numeroDi(const QString &t)
{
    const auto letto = Formato::leggiNumero(t);
    return Formato::testoNumero(letto ? *letto : Formato::leggiNumeroIniziale(t));
}

} // namespace

QStringList righeDiretta(const Domanda &d)
{
    QStringList r;
    auto vuote = [&r](int n) {
        for (int i = 0; i < n; ++i)
            r.append(QString());
    };
    // Starts a new line and then places the given pairs through ModelloF::posiziona, listed from
    // left to right. An empty text keeps its entry, so optional marks do not change the number of
    // lines.
    auto riga = [&r](std::initializer_list<std::pair<int, QString>> valori) {
        r.append(QString());
        for (const auto &[colonna, testo] : valori)
            ModelloF::posiziona(r, colonna, testo);
    };
    r.append(QString(QChar(18)) + QString(14, QLatin1Char(' ')));
    vuote(14);
    riga({{4, d.cognome}, {60, d.piva}});
    vuote(1);
    // The sex is shown by where the X falls: column 41 for male, column 45 otherwise.
    riga({{4, d.nome},
          {41, d.maschio ? QStringLiteral("X") : QString()},
          {45, d.maschio ? QString() : QStringLiteral("X")},
          {49, d.cf}});
    vuote(1);
    const QString &n = d.dataNascita;
    // Digits are spread one per box, skipping the separators at positions 2 and 5. "05/11/1960"
    // gives "0 5" at column 4, "1 1" at column 9 and " 1 9 6 0" at column 14. A shorter or empty
    // date leaves blanks, since carattere never reads past the end.
    riga({{4, QString(carattere(n, 0)) + QLatin1Char(' ') + carattere(n, 1)},
          {9, QString(carattere(n, 3)) + QLatin1Char(' ') + carattere(n, 4)},
          {14, QStringLiteral(" %1 %2 %3 %4")
                   .arg(carattere(n, 6))
                   .arg(carattere(n, 7))
                   .arg(carattere(n, 8))
                   .arg(carattere(n, 9))},
          {25, d.luogoNascita},
          {77, spaziato(d.prov)}});
    vuote(3);
    riga({{4, d.domIndirizzo}, {63, d.domTelefonoPref}, {69, d.domTelefonoNum}});
    vuote(1);
    riga({{4, d.domComune}, {65, spaziato(d.domProv)}, {72, d.domCap}});
    vuote(3);
    riga({{4, d.ubiIndirizzo}, {63, d.ubiTelefonoPref}, {69, d.ubiTelefonoNum}});
    vuote(1);
    riga({{4, d.ubiComune}, {65, spaziato(d.ubiProv)}, {72, d.ubiCap}});
    vuote(2);
    if (d.bonifico)
        riga({{3, QStringLiteral("X")}});
    else
        vuote(1);
    vuote(2);
    riga({{3, d.abi}, {8, d.cab}, {16, d.nContoCorrente}, {40, d.istituto}});
    vuote(1);
    riga({{4, d.agenzia},
          {32, d.istitutoComune},
          {65, spaziato(d.istitutoProv)},
          {71, d.istitutoCap}});
    vuote(1);
    if (!d.bonifico)
        riga({{3, QStringLiteral("X")}});
    else
        vuote(1);
    vuote(4);
    // These four values are read as numbers and written back plainly before being aligned, whereas
    // the purchase row below aligns its texts just as they are.
    riga({{4, allineato(numeroDi(d.cpOliveMolite), 12)},
          {23, allineato(numeroDi(d.cpOlioProdotto), 12)},
          {42, allineato(numeroDi(d.cpModelliF), 3)},
          {63, allineato(numeroDi(d.olioTotale), 14)}});
    vuote(2);
    riga({{4, allineato(d.caOliveMolite, 12)},
          {23, allineato(d.caOlioProdotto, 12)},
          {42, allineato(d.caModelliF, 3)},
          {51, allineato(d.caNFatture, 3)}});
    // A closing form feed ejects the sheet, so the next one starts at the top of its own form.
    r.append(QString(QChar(12)));
    return r;
}

// Uses the same conversion to bytes as the processing declarations, so both raw prints encode
// their characters alike.
QByteArray byteDiretta(const Domanda &d)
{
    return ModelloF::byte(righeDiretta(d));
}

// Gives only coordinates; the text in the result is empty and the caller supplies its own. The
// index must be from 0 to 39, and `at` throws for anything else.
Stampa::TestoPosizionato posizioneStandard(int campo)
{
    // Column and line of each field as the raw text prints it on the same form; the sex between
    // its two boxes (the letter says which), the date on the line of the signature.
    static constexpr std::array<std::pair<int, int>, 40> ColonnaRiga = {{
        {4, 16},  {60, 16}, {4, 18},  {43, 18}, {49, 18}, {4, 20},  {15, 20}, {25, 20},
        {77, 20}, {4, 24},  {63, 24}, {69, 24}, {4, 26},  {65, 26}, {72, 26}, {4, 30},
        {63, 30}, {69, 30}, {4, 32},  {65, 32}, {72, 32}, {3, 35},  {3, 38},  {16, 38},
        {40, 38}, {4, 40},  {32, 40}, {65, 40}, {71, 40}, {3, 42},  {4, 47},  {23, 47},
        {42, 47}, {63, 47}, {4, 50},  {23, 50}, {42, 50}, {51, 50}, {4, 56},  {12, 56},
    }};
    const auto [colonna, riga] = ColonnaRiga.at(size_t(campo));
    // 2,54 mm a column, 25,4 / 6 mm a line.
    return {QString(), int(std::lround((colonna - 1) * 2.54)),
            int(std::lround((riga - 1) * 25.4 / 6))};
}

// Only a blank setting falls back on the standard position; "0" is a real coordinate and is kept.
// The result is text in both cases, so the caller reads a default and a stored value in the same
// way.
QString valorePosizione(const QString &valore, int millimetriStandard)
{
    return valore.trimmed().isEmpty() ? QString::number(millimetriStandard) : valore;
}

int leggiMillimetri(const QString &valore)
{
    const double letto = Formato::leggiNumeroIniziale(valore);
    const double intero = std::nearbyint(letto); // halves to the even neighbour
    // The limits are applied while the value is still a double, because converting one too large
    // for an int would be undefined. With the default rounding mode a reading of 12.5 gives 12 and
    // 13.5 gives 14, while 40000 is held at 32767.
    return int(std::clamp(intero, -32768.0, 32767.0));
}

// `chiave` maps a settings key to its stored text, which keeps this function independent of where
// positions are kept. The result follows the order of Campi, leaving out the fields that do not
// apply to this application.
QList<Stampa::TestoPosizionato>
testiPosizionati(const Domanda &d, const QString &dataLavoro,
                 const std::function<QString(const QString &)> &chiave)
{
    const QString &n = d.dataNascita;
    // The date of birth is split over two fields: "05/11/1960" gives "05 11" here and "1960" from
    // its last four characters.
    const QString giornoMese = n.left(2) + QLatin1Char(' ') + n.mid(3, 2);
    // The order must follow Campi exactly, since only the index links a text to its keys. Unlike
    // the raw print, the sex is a letter, the provinces are not spread out and the quantities are
    // used as they stand. The two fixed X entries, at 21 and 29, are the marks for bank transfer
    // and cheque. The last two take day, month and year from the working date by position, so it
    // needs the same ten-character layout.
    const QString testi[40] = {d.cognome,
                               d.piva,
                               d.nome,
                               d.maschio ? QStringLiteral("M") : QStringLiteral("F"),
                               d.cf,
                               giornoMese,
                               n.right(4),
                               d.luogoNascita,
                               d.prov,
                               d.domIndirizzo,
                               d.domTelefonoPref,
                               d.domTelefonoNum,
                               d.domComune,
                               d.domProv,
                               d.domCap,
                               d.ubiIndirizzo,
                               d.ubiTelefonoPref,
                               d.ubiTelefonoNum,
                               d.ubiComune,
                               d.ubiProv,
                               d.ubiCap,
                               QStringLiteral("X"),
                               d.abi + QStringLiteral("   ") + d.cab,
                               d.nContoCorrente,
                               d.istituto,
                               d.agenzia,
                               d.istitutoComune,
                               d.istitutoProv,
                               d.istitutoCap,
                               QStringLiteral("X"),
                               d.cpOliveMolite,
                               d.cpOlioProdotto,
                               d.cpModelliF,
                               d.olioTotale,
                               d.caOliveMolite,
                               d.caOlioProdotto,
                               d.caModelliF,
                               d.caNFatture,
                               dataLavoro.left(2) + QStringLiteral("  ") + dataLavoro.mid(3, 2),
                               dataLavoro.right(4)};
    QList<Stampa::TestoPosizionato> elenco;
    for (int i = 0; i < 40; ++i) {
        // Fields 0 to 20, applicant and addresses, appear only on a complete print; 21 to 28 only
        // for a bank transfer; 29 only without one; 30 to 39 always. A print that is not complete
        // and pays by cheque therefore yields 1 + 10 = 11 entries.
        const bool stampato = i < 21    ? d.completa
                              : i < 29  ? d.bonifico
                              : i == 29 ? !d.bonifico
                                        : true;
        if (!stampato)
            continue;
        const Stampa::TestoPosizionato standard = posizioneStandard(i);
        // Each axis falls back by itself, so a field may have a stored horizontal position and a
        // standard vertical one. For field 10, a blank horizontal setting gives 157, while "150"
        // moves it to 150.
        const int x = leggiMillimetri(
            valorePosizione(chiave(QString::fromLatin1(Campi[i].chiaveX)), standard.x));
        const int y = leggiMillimetri(
            valorePosizione(chiave(QString::fromLatin1(Campi[i].chiaveY)), standard.y));
        // A field that applies but has an empty text is still added, so the length of the list
        // depends on the two flags and not on what was filled in.
        elenco.append({testi[i], x, y});
    }
    return elenco;
}

} // namespace DomandaAiuto
