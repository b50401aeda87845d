/*
 * Gathers the documents printed while a job is open into groups that print alike, then sends each
 * group as one print. Opening a job makes it current, so that ChiusuraDocumento finds it through
 * corrente() and calls aggiungi instead of printing. invia() then takes the groups in order,
 * writes their lines to the print file and sends that file or hands the records over. Jobs form a
 * stack through g_corrente and m_precedente, so they must close in the reverse order of their
 * opening.
 */
#include "printing/LavoroUnico.h"

#include "printing/ConsegnaGrafica.h"
#include "printing/Uscita.h"

#include <algorithm>

namespace Stampa {

namespace {

LavoroUnico *g_corrente = nullptr;

// Whether two documents' settings print them alike, so that they can share a job: the same
// printer, print way, font, page and graphical layout.
bool stessaStampa(const ImpostazioniStampa &a, const ImpostazioniStampa &b)
{
    // NomeLavoro is not compared, because sending replaces it. A group keeps the settings of its
    // first document, so a setting that must split jobs has to be listed here.
    return a.StampanteCorrente == b.StampanteCorrente && a.TipoStampa == b.TipoStampa &&
           a.FontStampa == b.FontStampa && a.DimensioneFont == b.DimensioneFont &&
           a.OrientamentoStampa == b.OrientamentoStampa && a.CopieStampa == b.CopieStampa &&
           a.FileStampaGrafica == b.FileStampaGrafica &&
           a.CopieStampaDiretta == b.CopieStampaDiretta && a.RighePerPagina == b.RighePerPagina &&
           a.ModoAnteprima == b.ModoAnteprima && a.PaginaPerFoglio == b.PaginaPerFoglio &&
           a.FileTabulato == b.FileTabulato;
}

} // namespace

LavoroUnico::LavoroUnico(QString nome)
    : m_nome(std::move(nome))
    , m_precedente(g_corrente)
{
    g_corrente = this;
}

LavoroUnico::~LavoroUnico()
{
    // Brings back the outer job, if there was one. Documents added and not sent are dropped with
    // the object.
    g_corrente = m_precedente;
}

LavoroUnico *LavoroUnico::corrente()
{
    return g_corrente;
}

void LavoroUnico::aggiungi(const QStringList &righe, const DocumentoStampa &doc,
                           const ImpostazioniStampa &impostazioni, bool grafico,
                           bool ricevutaPrivato)
{
    // Just the last group is compared, which keeps the printing order: settings A, B, A make three
    // groups, not two.
    if (m_gruppi.empty() || m_gruppi.back().grafico != grafico ||
        !stessaStampa(m_gruppi.back().impostazioni, impostazioni)) {
        Gruppo g;
        g.impostazioni = impostazioni;
        g.grafico = grafico;
        m_gruppi.push_back(std::move(g));
    }
    Gruppo &g = m_gruppi.back();
    g.righe += righe;
    // A blank number is added too, since the size of this list is the group's document count.
    g.numeri << doc.NDOC.trimmed();
    if (grafico)
        g.documenti.push_back({doc, ricevutaPrivato});
}

int LavoroUnico::documenti() const
{
    // Counts the numbers, not the records: `documenti` is filled for graphical groups alone.
    int n = 0;
    for (const Gruppo &g : m_gruppi)
        n += int(g.numeri.size());
    return n;
}

QString LavoroUnico::nomeLavoro(const QStringList &numeri) const
{
    // Whole numbers from the lowest to the highest, whatever order the documents printed in
    // (a run by date); other numbers as the first and the last; documents without a number
    // leave no mark.
    QString primo, ultimo;
    qint64 minimo = 0, massimo = 0;
    bool interi = true;
    for (const QString &n : numeri) {
        if (n.isEmpty())
            continue;
        bool ok = false;
        const qint64 v = n.toLongLong(&ok);
        // The first number that is not empty seeds both bounds; starting from 0 would make the
        // minimum wrong. "7", "", "5" gives 5-7.
        if (primo.isEmpty()) {
            minimo = massimo = v;
            primo = n;
        }
        // One number such as "5/A" turns the numeric range off for the whole list: "5/A", "6"
        // stays 5/A-6.
        interi = interi && ok;
        minimo = std::min(minimo, v);
        massimo = std::max(massimo, v);
        ultimo = n;
    }
    if (interi && !primo.isEmpty()) {
        primo = QString::number(minimo);
        ultimo = QString::number(massimo);
    }
    return nomeLavoro(primo, ultimo);
}

QString LavoroUnico::nomeLavoro(const QString &primo, const QString &ultimo) const
{
    QString nome = QStringLiteral("Torchivar - ") + m_nome;
    if (primo.isEmpty() && ultimo.isEmpty())
        return nome;
    nome += QStringLiteral(" n. ");
    if (primo.isEmpty() || ultimo.isEmpty() || primo == ultimo)
        return nome + (primo.isEmpty() ? ultimo : primo);
    return nome + primo + QLatin1Char('-') + ultimo;
}

bool LavoroUnico::invia(Gruppo &g)
{
    ImpostazioniStampa imp = g.impostazioni;
    imp.NomeLavoro = nomeLavoro(g.numeri);
    if (!ScriviFileStampa(g.righe, imp))
        return false;
    if (!g.grafico)
        return InviaStampa(imp);
    // The hand-over is emptied before the records are written, so that it holds this group alone.
    return ConsegnaStampaGrafica(ProgrammaDocumenti, imp.FileStampaGrafica, imp,
                                 [&g](db::Database &dati) {
                                     SvuotaDatiStampa(dati);
                                     for (const Documento &d : g.documenti)
                                         ScriviDatiStampa(dati, d.record, d.ricevutaPrivato);
                                 });
}

int LavoroUnico::invia()
{
    std::vector<Gruppo> gruppi;
    // The job is emptied before sending, so documents that fail are not kept for another call.
    gruppi.swap(m_gruppi);
    int nonStampati = 0;
    bool fallito = false;
    for (Gruppo &g : gruppi) {
        if (!fallito && !invia(g))
            fallito = true;
        // The failed group counts whole, and so do those after it: with groups of 2, 3 and 4
        // documents and a failure in the second, the answer is 7.
        if (fallito)
            nonStampati += int(g.numeri.size());
    }
    return nonStampati;
}

} // namespace Stampa
