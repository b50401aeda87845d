#include "registries/Soggetti.h"

#include "foundation/FUNZIONI.h"

namespace Soggetti {

bool Compilato(const Scheda &scheda, const QString &campo)
{
    return FUNZIONI::CampoValido(scheda.testo(campo), 0);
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
