#include "printing/ImpostazioniStampa.h"

#include "foundation/Ambiente.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/db/Database.h"
#include "printing/Uscita.h"

#include <cmath>

namespace Stampa {

namespace {

bool tipoValido(const QString &tipo)
{
    // Exact comparison, capitals included: "grafica" is no print way.
    return tipo == QLatin1String("DIRETTA") || tipo == QLatin1String("TESTO") ||
           tipo == QLatin1String("GRAFICA");
}

} // namespace

void ImpostaStampa(const QString &codice, GLOBALI::StatoLavoro &stato,
                   const QString &stampanteProgramma)
{
    const QString categoria = codice.left(4);
    const QString &documento = codice;
    auto leggi = [](const QString &sezione, const char *chiave) {
        return INI_File::LeggiINI(sezione, QString::fromLatin1(chiave), FileImpostazioni);
    };

    QString stampante = leggi(categoria, "STAMPANTE");
    if (stampante.isEmpty())
        stampante = stampanteProgramma;
    if (const QString d = leggi(documento, "STAMPANTE"); !d.isEmpty())
        stampante = d;
    stato.StampanteCorrente = stampante;

    QString tipo = leggi(categoria, "TIPOSTAMPA");
    if (!tipoValido(tipo))
        tipo = QStringLiteral("TESTO");
    if (const QString d = leggi(documento, "TIPOSTAMPA"); tipoValido(d))
        tipo = d;
    stato.TipoStampa = tipo;

    struct Voce
    {
        const char *chiave;
        QString GLOBALI::StatoLavoro::*campo;
        bool maiuscole;
    };
    const Voce voci[] = {
        {"FONTNAME", &GLOBALI::StatoLavoro::FontStampa, false},
        {"FONTSIZE", &GLOBALI::StatoLavoro::DimensioneFont, false},
        {"ORIENTAMENTO", &GLOBALI::StatoLavoro::OrientamentoStampa, false},
        {"NCOPIE", &GLOBALI::StatoLavoro::CopieStampa, false},
        {"INTESTAZIONE", &GLOBALI::StatoLavoro::IntestazioneStampa, true},
        {"FILE_STAMPA_GRAFICA", &GLOBALI::StatoLavoro::FileStampaGrafica, true},
    };
    for (const Voce &v : voci) {
        for (const QString &sezione : {categoria, documento}) {
            const QString valore = leggi(sezione, v.chiave);
            if (!valore.isEmpty())
                stato.*v.campo = v.maiuscole ? valore.toUpper() : valore;
        }
    }
}

void ImpostaStampa(const QString &codice)
{
    ImpostaStampa(codice, GLOBALI::stato(), StampanteAttuale());
}

int CopieStampaDiretta(db::Database &archivio)
{
    const QVariant v = archivio.scalar(QStringLiteral("SELECT NCOPIEStampa FROM Parametri"));
    const double n = v.isNull() ? 0.0 : Formato::leggiNumeroIniziale(v.toString());
    // Half to even, as whole numbers round here; a setting that gives no copy (0, 0,4, a
    // negative number) prints one.
    const int copie = static_cast<int>(std::nearbyint(n));
    return copie >= 1 ? copie : 1;
}

void LeggiCopieStampaDiretta(GLOBALI::StatoLavoro &stato)
{
    if (!stato.DatabaseCampagna)
        return;
    try {
        stato.CopieStampaDiretta = CopieStampaDiretta(*stato.DatabaseCampagna);
    } catch (const std::exception &) {
        // An archive without the setting keeps the copies it had: raw prints still go out.
    }
}

void VerificaStampantiCategorie(const QStringList &installate, const QString &predefinita)
{
    for (int c = 0; c <= 4; ++c) {
        const QString sezione = QStringLiteral("CAT%1").arg(c);
        const QString nome =
            INI_File::LeggiINI(sezione, QStringLiteral("STAMPANTE"), FileImpostazioni);
        if (!installate.contains(nome))
            INI_File::ScriviINI(sezione, QStringLiteral("STAMPANTE"), predefinita,
                                FileImpostazioni);
    }
}

} // namespace Stampa
