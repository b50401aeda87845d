#include "registries/Soggetti.h"

#include "foundation/FUNZIONI.h"

namespace Soggetti {

bool Compilato(const Scheda &scheda, const QString &campo)
{
    return FUNZIONI::CampoValido(scheda.testo(campo), 0);
}

bool ControlloCodiciContabili(const Scheda &scheda, QString &MsgErr)
{
    static const std::pair<const char *, const char *> campi[] = {
        {"CodPassepartout", "codice contabile"},
        {"CodPassepartout_Fornitore", "codice contabile come fornitore"}};
    for (const auto &[campo, nome] : campi) {
        const QString nomeCampo = QString::fromLatin1(campo);
        if (!scheda.contiene(nomeCampo))
            continue;
        const QString v = scheda.testo(nomeCampo);
        if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('\r')) ||
            v.contains(QLatin1Char('\n'))) {
            MsgErr = QStringLiteral("Il %1 non può contenere il punto e virgola né andare a capo: "
                                    "correggerlo.")
                         .arg(QString::fromLatin1(nome));
            return false;
        }
    }
    return true;
}

void CodiciContabiliProposti(Scheda &scheda)
{
    const QString codice = scheda.testo(QStringLiteral("Codice"));
    for (const QString &campo :
         {QStringLiteral("CodPassepartout"), QStringLiteral("CodPassepartout_Fornitore")}) {
        if (scheda.contiene(campo) && scheda.testo(campo).trimmed().isEmpty())
            scheda.imposta(campo, codice);
    }
}

bool Numerico(const Scheda &scheda, const QString &campo)
{
    return FUNZIONI::CampoValido(scheda.testo(campo), -1);
}

bool CodiceFiscaleValido(QString &codice)
{
    if (codice.size() == 11)
        return FUNZIONI::ControllaPartitaIva(codice);
    return FUNZIONI::ControllaCodiceFiscale(codice);
}

bool ControlloIstat(const Scheda &scheda, QString &MsgErr)
{
    if (!Compilato(scheda, QStringLiteral("ISTAT"))) {
        MsgErr = QStringLiteral("Inserire il codice ISTAT");
        return false;
    }
    const QString istat = scheda.testo(QStringLiteral("ISTAT"));
    if (istat.size() != 6 || !FUNZIONI::CampoValido(istat, -1)) {
        MsgErr = QStringLiteral("Richiesto codice numerico di 6 cifre per il codice ISTAT");
        return false;
    }
    return true;
}

std::vector<Riferimento> RiferimentiDocVarie(const QString &lettera)
{
    const QString etichetta = QStringLiteral("Documenti vari");
    Riferimento mittente{QStringLiteral("DocVarie"),
                         QStringLiteral("CodMittente"),
                         Riferimento::Tipo::Testo,
                         etichetta,
                         lettera,
                         {},
                         {}};
    Riferimento destinatario = mittente;
    destinatario.campo = QStringLiteral("CodDestinatario");
    return {mittente, destinatario};
}

Riferimento RiferimentoTerreni(int tipoProprietario)
{
    return {QStringLiteral("Catasto"),
            QStringLiteral("IDProprietario"),
            Riferimento::Tipo::Numero,
            QStringLiteral("Terreni"),
            {},
            QStringLiteral("TipoProprietario = %1").arg(tipoProprietario),
            {}};
}

} // namespace Soggetti
