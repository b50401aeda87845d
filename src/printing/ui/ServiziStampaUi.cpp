#include "printing/ui/ServiziStampaUi.h"

#include "consegna/Installazione.h"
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
        // A child of the window that asked, so that it opens in front of it (and of the main
        // window) and takes input while that window is modal; the printing window that is
        // hidden while the preview shows hands over to its own owner.
        QWidget *genitore = FUNZIONI::FinestraRichiedente();
        if (genitore && g_formChiamante && genitore == g_formChiamante->window())
            genitore = genitore->parentWidget() ? genitore->parentWidget()->window() : nullptr;
        auto *finestra = new FrmAnteprima(genitore);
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
        finestra->raise();
        finestra->activateWindow();
    }
};

// The graphical print tools are other programs: they are told the window that asked (its
// native id, in their environment), and open their windows in front of it as its children.
class AvvioDaFinestra : public Stampa::AvvioProgrammi
{
public:
    explicit AvvioDaFinestra(Stampa::AvvioProgrammi *avvio)
        : m_avvio(avvio)
    {}
    bool avvia(const QString &programma, const QStringList &argomenti, QString &errore) override
    {
        const char *nome = Installazione::VariabileFinestraChiamante;
        if (QWidget *chiamante = FUNZIONI::FinestraRichiedente())
            qputenv(nome, QByteArray::number(quint64(chiamante->winId())));
        const bool avviato = m_avvio->avvia(programma, argomenti, errore);
        qunsetenv(nome);
        return avviato;
    }

private:
    Stampa::AvvioProgrammi *m_avvio;
};

} // namespace

void Installa()
{
    static StampantiQt stampanti;
    static AnteprimaUi anteprima;
    static AttesaLetturaUi attesa;
    static AvvioDaFinestra avvio(Stampa::servizi().avvio);
    Stampa::servizi().stampanti = &stampanti;
    Stampa::servizi().avvio = &avvio;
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
