#include "printing/ui/ServiziStampaUi.h"

#include "foundation/ui/CentraForm.h"
#include "printing/Uscita.h"
#include "printing/ui/FrmAnteprima.h"
#include "printing/ui/FrmAttesaStampa.h"
#include "printing/ui/StampantiQt.h"

namespace ServiziStampaUi {

namespace {

QPointer<QWidget> g_formChiamante;
QPointer<FrmAnteprima> g_anteprima;
std::function<void()> g_allaChiusura;

class AnteprimaUi : public Stampa::Anteprima
{
public:
    void mostra(const QString &file, const Stampa::ImpostazioniStampa &impostazioni) override
    {
        // One preview at a time: a new one replaces the one open.
        if (g_anteprima)
            g_anteprima->close();
        auto *finestra = new FrmAnteprima;
        finestra->carica(file, impostazioni);
        finestra->impostaFormChiamante(g_formChiamante);
        QObject::connect(finestra, &FrmAnteprima::chiusa, [] {
            if (g_allaChiusura)
                g_allaChiusura();
        });
        if (g_formChiamante)
            g_formChiamante->hide();
        g_anteprima = finestra;
        FUNZIONI::CentraForm(finestra);
        finestra->show();
    }
};

} // namespace

void Installa()
{
    static StampantiQt stampanti;
    static AnteprimaUi anteprima;
    static AttesaLetturaUi attesa;
    Stampa::servizi().stampanti = &stampanti;
    Stampa::servizi().anteprima = &anteprima;
    Stampa::servizi().attesa = &attesa;
}

void ImpostaFormChiamante(QWidget *finestra)
{
    g_formChiamante = finestra;
}

QWidget *FormChiamante()
{
    return g_formChiamante;
}

void AllaChiusuraAnteprima(std::function<void()> azione)
{
    g_allaChiusura = std::move(azione);
}

FrmAnteprima *AnteprimaAperta()
{
    return g_anteprima;
}

} // namespace ServiziStampaUi
