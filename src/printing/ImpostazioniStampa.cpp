/*
 * Builds the settings of a print job by laying the values of Stampanti.ini over a set of start
 * values, and checks the numbers found there. The shorter ImpostaStampa overloads supply the
 * program's state and printer; the last one reads the category section before the document
 * section, so the more specific value wins. Settings travel by value, which leaves the program
 * state alone. The copies of raw prints come from the archive instead and are stored in that
 * state, where ImpostazioniCorrenti picks them up for later jobs. A separate check replaces
 * category printers that are not installed.
 */
#include "printing/ImpostazioniStampa.h"

#include "foundation/Ambiente.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "printing/Numeri.h"
#include "printing/Uscita.h"

#include <QDir>
#include <cmath>

namespace Stampa {

namespace {

bool tipoValido(const QString &tipo)
{
    // Exact comparison, capitals included: "grafica" is no print way.
    return tipo == QLatin1String("DIRETTA") || tipo == QLatin1String("TESTO") ||
           tipo == QLatin1String("GRAFICA");
}

// A stored copies or size outside its range: said to the user, and read as the safe value.
QString valoreLetto(const char *chiave, const QString &valore, const QString &sezione)
{
    // Keys other than these two pass through unchanged. The check works on one section at a time,
    // so a bad category value is reported even when the document section then replaces it.
    if (qstrcmp(chiave, "NCOPIE") == 0 && !LeggiCopie(valore)) {
        Messaggi::corrente().avviso(
            QStringLiteral("Il numero di copie \"%1\" della stampa %2 in %3 non è valido: si "
                           "stampa una copia, correggerlo nelle impostazioni di stampa (da 1 a "
                           "%4).")
                .arg(valore, sezione, FileImpostazioni)
                .arg(CopieMassime));
        return QStringLiteral("1");
    }
    if (qstrcmp(chiave, "FONTSIZE") == 0 && !LeggiDimensioneFont(valore)) {
        Messaggi::corrente().avviso(
            QStringLiteral("La dimensione del carattere \"%1\" della stampa %2 in %3 non è "
                           "valida: si stampa con %4 punti, correggerla nelle impostazioni di "
                           "stampa (da %5 a %6 punti).")
                .arg(valore, sezione, FileImpostazioni, DimensioneFontPredefinita)
                .arg(DimensioneFontMinima)
                .arg(DimensioneFontMassima));
        return DimensioneFontPredefinita;
    }
    return valore;
}

} // namespace

std::optional<int> LeggiCopie(const QString &testo)
{
    const auto n = numeroOpzionale(testo);
    // The truncation test refuses fractions: 2.5 truncates to 2 and differs, so it is no number of
    // copies.
    if (!n || *n < 1 || *n > CopieMassime || std::trunc(*n) != *n)
        return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<double> LeggiDimensioneFont(const QString &testo)
{
    const auto n = numeroOpzionale(testo);
    if (!n || *n < DimensioneFontMinima || *n > DimensioneFontMassima)
        return std::nullopt;
    return *n;
}

QString MessaggioCopie()
{
    return QStringLiteral("Indicare un numero di copie da 1 a %1.").arg(CopieMassime);
}

QString MessaggioDimensioneFont()
{
    return QStringLiteral("Indicare una dimensione del carattere da %1 a %2 punti.")
        .arg(DimensioneFontMinima)
        .arg(DimensioneFontMassima);
}

ImpostazioniStampa ImpostazioniCorrenti(const GLOBALI::StatoLavoro &stato)
{
    ImpostazioniStampa imp;
    imp.StampanteCorrente = stato.StampanteCorrente;
    // An empty print way keeps the structure's own "TESTO"; the other fields are copied even when
    // empty.
    if (!stato.TipoStampa.isEmpty())
        imp.TipoStampa = stato.TipoStampa;
    imp.FontStampa = stato.FontStampa;
    imp.DimensioneFont = stato.DimensioneFont;
    imp.OrientamentoStampa = stato.OrientamentoStampa;
    imp.CopieStampa = stato.CopieStampa;
    imp.IntestazioneStampa = stato.IntestazioneStampa;
    imp.FileStampaGrafica = stato.FileStampaGrafica;
    imp.CopieStampaDiretta = stato.CopieStampaDiretta;
    imp.RighePerPagina = stato.RighePerPagina;
    imp.ModoAnteprima = stato.ModoAnteprima;
    imp.FileTabulato = stato.FileTabulato;
    return imp;
}

ImpostazioniStampa ImpostaStampa(const QString &codice, ImpostazioniStampa imp,
                                 const QString &stampanteProgramma)
{
    // The first four characters name the category: "CAT0:FATTURA_MOLITURA" gives "CAT0". For a
    // bare "CAT3" both sections are the same.
    const QString categoria = codice.left(4);
    const QString &documento = codice;
    imp.Documento = codice;
    auto leggi = [](const QString &sezione, const char *chiave) {
        return INI_File::LeggiINI(sezione, QString::fromLatin1(chiave), FileImpostazioni);
    };

    // The printer starts from stampanteProgramma, so the one already in imp is never used.
    QString stampante = leggi(categoria, "STAMPANTE");
    if (stampante.isEmpty())
        stampante = stampanteProgramma;
    if (const QString d = leggi(documento, "STAMPANTE"); !d.isEmpty())
        stampante = d;
    imp.StampanteCorrente = stampante;

    QString tipo = leggi(categoria, "TIPOSTAMPA");
    if (!tipoValido(tipo))
        tipo = QStringLiteral("TESTO");
    // An invalid document value leaves the category's choice standing: "GRAFICA" there and
    // "grafica" here give "GRAFICA".
    if (const QString d = leggi(documento, "TIPOSTAMPA"); tipoValido(d))
        tipo = d;
    imp.TipoStampa = tipo;

    struct Voce
    {
        const char *chiave;
        QString ImpostazioniStampa::*campo;
        bool maiuscole;
    };
    const Voce voci[] = {
        {"FONTNAME", &ImpostazioniStampa::FontStampa, false},
        {"FONTSIZE", &ImpostazioniStampa::DimensioneFont, false},
        {"ORIENTAMENTO", &ImpostazioniStampa::OrientamentoStampa, false},
        {"NCOPIE", &ImpostazioniStampa::CopieStampa, false},
        {"INTESTAZIONE", &ImpostazioniStampa::IntestazioneStampa, true},
        {"FILE_STAMPA_GRAFICA", &ImpostazioniStampa::FileStampaGrafica, true},
    };
    for (const Voce &v : voci) {
        // Category first, document second: copies 2 and 3 give 3. An out-of-range document value
        // still overrides the category, because valoreLetto turns it into the default: 2 and 200
        // give 1.
        for (const QString &sezione : {categoria, documento}) {
            const QString valore = leggi(sezione, v.chiave);
            if (!valore.isEmpty())
                imp.*v.campo =
                    v.maiuscole ? valore.toUpper() : valoreLetto(v.chiave, valore, sezione);
        }
    }
    return imp;
}

ImpostazioniStampa ImpostaStampa(const QString &codice)
{
    return ImpostaStampa(codice, ImpostazioniCorrenti());
}

ImpostazioniStampa ImpostaStampa(const QString &codice, ImpostazioniStampa proprie)
{
    return ImpostaStampa(codice, std::move(proprie), StampanteAttuale());
}

int CopieStampaDiretta(db::Database &archivio)
{
    const QVariant v = archivio.scalar(QStringLiteral("SELECT NCOPIEStampa FROM Parametri"));
    // A Null setting counts as 0 and so ends as one copy.
    const double n = v.isNull() ? 0.0 : Formato::leggiNumeroIniziale(v.toString());
    // Half to even, as whole numbers round here; a setting that gives no copy (0, 0,4, a
    // negative number) or more than CopieMassime prints one.
    const double copie = std::nearbyint(n);
    // The range is tested before the conversion, because converting a double too large for an int
    // is undefined. With the rounding above, 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0, hence one
    // copy.
    return copie >= 1 && copie <= CopieMassime ? static_cast<int>(copie) : 1;
}

void LeggiCopieStampaDiretta(GLOBALI::StatoLavoro &stato)
{
    if (!stato.DatabaseCampagna)
        return;
    try {
        // The field is assigned only once the read has returned, so an exception leaves the old
        // number in place.
        stato.CopieStampaDiretta = CopieStampaDiretta(*stato.DatabaseCampagna);
    } catch (const std::exception &) {
        // An archive without the setting keeps the copies it had: raw prints still go out.
    }
}

bool VerificaStampantiCategorie(const QStringList &installate, const QString &predefinita)
{
    for (int c = 0; c <= 4; ++c) {
        const QString sezione = QStringLiteral("CAT%1").arg(c);
        const QString nome =
            INI_File::LeggiINI(sezione, QStringLiteral("STAMPANTE"), FileImpostazioni);
        // The comparison is exact, capitals included, so a name written differently from the
        // installed one is replaced by predefinita.
        if (installate.contains(nome))
            continue;
        if (!INI_File::ScriviINI(sezione, QStringLiteral("STAMPANTE"), predefinita,
                                 FileImpostazioni)) {
            Messaggi::corrente().avviso(
                QStringLiteral("Impossibile scrivere le impostazioni di stampa in %1: le "
                               "stampanti delle categorie non sono state aggiornate.")
                    .arg(QDir::toNativeSeparators(Ambiente::percorsoProgramma(FileImpostazioni))));
            // Stopping here gives one message rather than one per category; sections already
            // rewritten keep the new printer.
            return false;
        }
    }
    return true;
}

} // namespace Stampa
