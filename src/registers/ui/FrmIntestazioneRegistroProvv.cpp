/*
 * Prints the numbered heading sheets of the provisional register. The type box and sheet range are
 * laid out once on the form that FinestraFogli supplies. Each print then checks the range, settles
 * the type, loads the mill's data and gives stampaFogli a function that builds the sheet of one
 * number.
 */
#include "registers/ui/FrmIntestazioneRegistroProvv.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/InfoFrantoio.h"
#include "printing/Uscita.h"
#include "registers/IntestazioniFogli.h"
#include "registers/RegistroProvvisorio.h"

#include <QComboBox>
#include <QFormLayout>

FrmIntestazioneRegistroProvv::FrmIntestazioneRegistroProvv(QWidget *parent)
    : FinestraFogli(QStringLiteral("FrmIntestazioneRegistroProvv"),
                    QStringLiteral(" Intestazione Registro Provvisorio"), parent)
    , m_tipo(new QComboBox(this))
{
    m_tipo->setObjectName(QStringLiteral("CmbTipoRegistro"));
    m_tipo->setEditable(true);
    m_tipo->addItems({QStringLiteral("RC"), QStringLiteral("CZ"), QStringLiteral("CS")});
    m_tipo->setCurrentText(QStringLiteral("RC"));
    campi()->addRow(QStringLiteral("Tipo Registro :"), m_tipo);
    aggiungiFogli({});
    aggiungiAvanzamento();
}

bool FrmIntestazioneRegistroProvv::esegui(bool anteprima)
{
    if (!fogliValidi())
        return false;
    const std::optional<RegistroProvvisorio::Tipo> tipo =
        RegistroProvvisorio::tipoDi(m_tipo->currentText());
    // The type box is editable, so its text may name no type; the print then ends before the
    // archive is read.
    if (!tipo)
        return false;
    const DatiRegistri::Frantoio frantoio =
        InfoFrantoio::leggi(ArchivioAperto::corrente().database());
    const bool cs = *tipo == RegistroProvvisorio::Tipo::CS;
    // The lambda refers to frantoio and cs in this frame, so it may run only while stampaFogli is
    // running.
    return stampaFogli(
        {}, [&](qint64 n) { return IntestazioniFogli::foglioRegistro(frantoio, cs, n); },
        {Stampa::PassoNormale},
        IntestazioniFogli::impostazioni(RegistroProvvisorio::CodiceStampa, anteprima), anteprima);
}
