#include "registers/ui/FrmIntestazioneRegistroProvv.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "printing/Uscita.h"
#include "registers/IntestazioniFogli.h"
#include "registers/RegistroProvvisorio.h"
#include "registers/ui/AvanzamentoStampa.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

FrmIntestazioneRegistroProvv::FrmIntestazioneRegistroProvv(QWidget *parent)
    : FinestraStampa(QStringLiteral("FrmIntestazioneRegistroProvv"),
                     QStringLiteral(" Intestazione Registro Provvisorio"), parent)
    , m_tipo(new QComboBox(this))
    , m_dal(new QLineEdit(this))
    , m_al(new QLineEdit(this))
    , m_avanzamento(new AvanzamentoStampa(this))
{
    m_tipo->setObjectName(QStringLiteral("CmbTipoRegistro"));
    m_tipo->setEditable(true);
    m_tipo->addItems({QStringLiteral("RC"), QStringLiteral("CZ"), QStringLiteral("CS")});
    m_tipo->setCurrentText(QStringLiteral("RC"));
    m_dal->setObjectName(QStringLiteral("PaginaFROM"));
    m_al->setObjectName(QStringLiteral("PaginaTO"));
    impostaPulsanti(QStringLiteral(" Stampa "), QStringLiteral(" Anteprima"));
    impostaGuida(QStringLiteral("Guida non disponibile"));
    campi()->addRow(QStringLiteral("Tipo Registro :"), m_tipo);
    campi()->addRow(QStringLiteral("Dal Foglio N° :"), m_dal);
    campi()->addRow(QStringLiteral("al Foglio N°   :"), m_al);
    campi()->addRow(m_avanzamento);
}

bool FrmIntestazioneRegistroProvv::esegui(bool anteprima)
{
    const QString errore = IntestazioniFogli::controllo(m_dal->text(), m_al->text());
    if (!errore.isEmpty()) {
        Messaggi::corrente().informazione(errore);
        return false;
    }
    const std::optional<RegistroProvvisorio::Tipo> tipo =
        RegistroProvvisorio::tipoDi(m_tipo->currentText());
    if (!tipo)
        return false;
    const DatiRegistri::Frantoio frantoio =
        InfoFrantoio::leggi(ArchivioAperto::corrente().database());
    const bool cs = *tipo == RegistroProvvisorio::Tipo::CS;
    m_avanzamento->inizia();
    const FineAvanzamento fine{m_avanzamento};
    const IntestazioniFogli::Esito esito = IntestazioniFogli::stampa(
        {}, qint64(*Formato::leggiNumero(m_dal->text())),
        qint64(*Formato::leggiNumero(m_al->text())),
        [&](qint64 n) { return IntestazioniFogli::foglioRegistro(frantoio, cs, n); },
        {Stampa::PassoNormale},
        IntestazioniFogli::impostazioni(RegistroProvvisorio::CodiceStampa, anteprima),
        [this](qint64 fatti, qint64 totale) { return m_avanzamento->avanza(fatti, totale); });
    const bool inviata = esito == IntestazioniFogli::Esito::Inviata;
    if (!anteprima && inviata)
        Messaggi::corrente().informazione(QStringLiteral("Stampa avvenuta correttamente!"));
    m_dal->setFocus();
    return inviata;
}
