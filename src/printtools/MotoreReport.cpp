/*
 * Turns a layout and its data into finished pages: each page is a list of elements with absolute
 * rectangles in millimetres and final text. Impaginatore checks the tables and fields in its
 * constructor, then esegui walks the master rows and their detail rows, moving m_ctx along, while
 * posiziona puts each band at m_y and opens a new page when it no longer fits. Expressions and
 * visibility conditions are evaluated against the current m_ctx, so it has to be set before a band
 * is placed. Page numbers stay as placeholders until numeraPagine, which needs the finished page
 * count.
 */
#include "printtools/MotoreReport.h"

#include "printtools/Espressioni.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <algorithm>
#include <optional>

namespace printtools {

namespace {

// Text is measured on a 1200 dpi surface, the resolution the printer and the PDF are driven
// at, so that the heights the bands grow to match what is drawn.
constexpr double DpiMisura = 1200.0;

// A single pixel is enough, because only the image's resolution counts for font metrics. Qt stores
// it in dots per metre: 1200 / 0.0254 rounds to 47244.
QImage &superficieMisura()
{
    static QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(DpiMisura / 0.0254));
        i.setDotsPerMeterY(qRound(DpiMisura / 0.0254));
        return i;
    }();
    return img;
}

// A visibility condition: "Table.Field" (the field is not empty) or "Table.Field=VALUE" (the
// field's text is VALUE).
struct Condizione
{
    QString riferimento;
    std::optional<QString> valore;
};

// Splits at the first '='. "T.F=A=B" asks for the value "A=B", and "T.F=" gives a present but
// empty value, so it holds when the field is empty, unlike "T.F" alone.
Condizione condizione(const QString &testo)
{
    const qsizetype uguale = testo.indexOf(QLatin1Char('='));
    if (uguale < 0)
        return {testo.trimmed(), std::nullopt};
    return {testo.left(uguale).trimmed(), testo.mid(uguale + 1).trimmed()};
}

// Builds one report and is then spent: esegui moves the result out. m_ctx points at the member
// m_righeDettaglio, so an instance must not be copied or moved while in use.
class Impaginatore
{
public:
    Impaginatore(const Layout &layout, const DatiReport &dati, const QString &cartellaImmagini)
        : m_layout(layout)
        , m_valutatore(dati, layout.master, layout.dettaglio)
        , m_cartellaImmagini(cartellaImmagini)
    {
        if (!layout.master.isEmpty()) {
            m_master = dati.tabella(layout.master);
            if (!m_master)
                throw ErrorePreparazione(
                    QStringLiteral("tabella sconosciuta: %1").arg(layout.master));
        }
        if (!layout.dettaglio.isEmpty()) {
            m_dettaglio = dati.tabella(layout.dettaglio);
            if (!m_dettaglio)
                throw ErrorePreparazione(
                    QStringLiteral("tabella sconosciuta: %1").arg(layout.dettaglio));
            m_colMaster = m_master->colonna(layout.chiaveMaster);
            m_colDettaglio = m_dettaglio->colonna(layout.chiaveDettaglio);
            if (m_colMaster < 0 || m_colDettaglio < 0)
                throw ErrorePreparazione(QStringLiteral("chiave di collegamento sconosciuta"));
        }
        verificaCampi();
        m_rapporto.dimensione = layout.dimensionePagina();
        m_rapporto.orizzontale = layout.orizzontale;
        const Banda *piede = layout.banda(TipoBanda::PiedePagina);
        // The line that body bands are fitted above. An A4 page 297 mm high with a 10 mm margin
        // and a 15 mm footer gives 272; the space below belongs to the footer.
        m_limite =
            m_rapporto.dimensione.height() - layout.margini.bottom() - (piede ? piede->altezza : 0);
    }

    ReportPreparato esegui()
    {
        if (!m_master) {
            nuovaPagina();
            posiziona(TipoBanda::IntestazioneMaster);
            posiziona(TipoBanda::Master);
            posiziona(TipoBanda::PiedeMaster);
            posiziona(TipoBanda::Riepilogo);
        } else {
            if (m_master->righe.empty())
                throw ErrorePreparazione(QStringLiteral("nessun dato da stampare"));
            // The first row is made current before the page opens, so that the page header can
            // show its fields; m_inMaster is set only afterwards, or nuovaPagina would print a
            // repeating master header and the next call would print it again.
            m_ctx.rigaMaster = 0;
            nuovaPagina();
            m_inMaster = true;
            posiziona(TipoBanda::IntestazioneMaster);
            const Banda *bandaMaster = m_layout.banda(TipoBanda::Master);
            for (qsizetype i = 0; i < qsizetype(m_master->righe.size()); ++i) {
                m_ctx.rigaMaster = i;
                righeDelMaster(i);
                // The first row uses the page already open. The run counter goes up before
                // nuovaPagina, which records it for the page it opens; m_ctx already points at the
                // new row, so the new page header shows that row.
                if (i > 0 && bandaMaster && bandaMaster->nuovaPagina) {
                    ++m_corsa;
                    nuovaPagina();
                }
                posiziona(TipoBanda::Master);
                if (m_dettaglio) {
                    m_inDettaglio = true;
                    posiziona(TipoBanda::IntestazioneDettaglio);
                    for (qsizetype r : m_righeDettaglio) {
                        m_ctx.rigaDettaglio = r;
                        posiziona(TipoBanda::Dettaglio);
                    }
                    // With the detail state cleared first, a detail footer that moves to a new
                    // page does not bring the detail heading along.
                    m_ctx.rigaDettaglio = -1;
                    m_inDettaglio = false;
                    posiziona(TipoBanda::PiedeDettaglio);
                }
            }
            m_inMaster = false;
            posiziona(TipoBanda::PiedeMaster);
            posiziona(TipoBanda::Riepilogo);
        }
        // Closing adds the footer to the last page, so it has to come before numbering, or
        // placeholders in that footer would stay in the print.
        chiudiPagina();
        numeraPagine();
        return std::move(m_rapporto);
    }

private:
    void verificaCampi() const
    {
        for (const Banda &b : m_layout.bande) {
            for (const Oggetto &o : b.oggetti) {
                if (o.tipo == TipoOggetto::Testo || o.tipo == TipoOggetto::CodiceBarre)
                    m_valutatore.verifica(o.testo);
                if (!o.seCampo.isEmpty())
                    m_valutatore.verificaCampo(condizione(o.seCampo).riferimento);
                if (!o.seVuoto.isEmpty())
                    m_valutatore.verificaCampo(condizione(o.seVuoto).riferimento);
            }
        }
    }

    // Keys are compared as trimmed text with case respected, so " 12" matches "12". Rows keep the
    // order of the detail table; without a detail table the list is empty.
    void righeDelMaster(qsizetype i)
    {
        m_righeDettaglio.clear();
        m_ctx.righeDettaglio = &m_righeDettaglio;
        if (!m_dettaglio)
            return;
        const QString chiave = testoValore(m_master->valore(i, m_colMaster)).trimmed();
        for (qsizetype r = 0; r < qsizetype(m_dettaglio->righe.size()); ++r) {
            if (testoValore(m_dettaglio->valore(r, m_colDettaglio)).trimmed() == chiave)
                m_righeDettaglio.push_back(r);
        }
    }

    bool vera(const QString &testo) const
    {
        const Condizione c = condizione(testo);
        const QString v = testoValore(m_valutatore.campo(c.riferimento, m_ctx)).trimmed();
        return c.valore ? v.compare(*c.valore, Qt::CaseInsensitive) == 0 : !v.isEmpty();
    }

    bool visibile(const Oggetto &o) const
    {
        if (!o.seCampo.isEmpty() && !vera(o.seCampo))
            return false;
        if (!o.seVuoto.isEmpty() && vera(o.seVuoto))
            return false;
        return true;
    }

    // The height a grown text object needs, or 0 when it does not grow.
    double altezzaCresciuta(const Oggetto &o, const QString &testo) const
    {
        if (o.tipo != TipoOggetto::Testo || !o.cresce)
            return 0;
        return altezzaTesto(testo, o.carattere, o.w - 2 * RientroTestoX, o.aCapo) +
               2 * RientroTestoY;
    }

    // The tallest grown text decides, measured from the band's top: in a 6 mm band, a text at y =
    // 1 needing 9 mm gives 10. Hidden objects do not count, and the band never gets lower than its
    // own height.
    double altezzaBanda(const Banda &b) const
    {
        double h = b.altezza;
        for (const Oggetto &o : b.oggetti) {
            if (o.cresce && visibile(o))
                h = std::max(
                    h, o.y + altezzaCresciuta(o, m_valutatore.valuta(o.testo, m_ctx, o.formato)));
        }
        return h;
    }

    QImage immagine(const QString &nome) const
    {
        // Images come from the Report folder only, like the layouts themselves.
        const QString radice = QFileInfo(m_cartellaImmagini).canonicalFilePath();
        const QFileInfo fi(QDir(m_cartellaImmagini).filePath(nome));
        const QString percorso = fi.canonicalFilePath();
        // canonicalFilePath resolves links and ".." and is empty for a file that does not exist.
        // The added '/' keeps a sibling folder such as "Report2" from matching "Report" by its
        // first letters.
        if (nome.isEmpty() || QDir::isAbsolutePath(nome) || percorso.isEmpty() ||
            !percorso.startsWith(radice + QLatin1Char('/')))
            throw ErrorePreparazione(QStringLiteral("immagine non trovata: %1").arg(nome));
        QImageReader lettore(percorso);
        QImage img = lettore.read();
        if (img.isNull())
            throw ErrorePreparazione(QStringLiteral("immagine non leggibile: %1").arg(nome));
        return img;
    }

    void emetti(const Banda &b, double yBanda, double h)
    {
        PaginaPreparata &pagina = m_rapporto.pagine.back();
        const double crescita = h - b.altezza;
        for (const Oggetto &o : b.oggetti) {
            if (!visibile(o))
                continue;
            ElementoPagina e;
            e.tipo = o.tipo;
            double altezza = o.h + (o.estendi ? crescita : 0);
            if (o.tipo == TipoOggetto::Testo || o.tipo == TipoOggetto::CodiceBarre)
                e.testo = m_valutatore.valuta(o.testo, m_ctx, o.formato);
            if (o.cresce)
                altezza = std::max(altezza, altezzaCresciuta(o, e.testo));
            e.rett = QRectF(m_layout.margini.left() + o.x, yBanda + o.y, o.w, altezza);
            e.carattere = o.carattere;
            e.allineamento = o.allineamento;
            e.allineamentoVerticale = o.allineamentoVerticale;
            e.aCapo = o.aCapo;
            e.bordi = o.bordi;
            e.spessore = o.spessore;
            e.sfondo = o.sfondo;
            if (o.tipo == TipoOggetto::Immagine)
                e.immagine = immagine(o.testo);
            pagina.elementi.push_back(std::move(e));
        }
    }

    void posiziona(TipoBanda tipo)
    {
        const Banda *b = m_layout.banda(tipo);
        if (!b)
            return;
        const double h = altezzaBanda(*b);
        // A band starts a new page only when something already stands below the headings. One
        // taller than the page is therefore placed on a fresh page and runs over, instead of
        // leaving an empty page before it. The 1e-6 mm absorbs rounding in the summed heights.
        if (m_y + h > m_limite + 1e-6 && m_y > m_yContenuto + 1e-6)
            nuovaPagina();
        // With the limit at 272, a 20 mm band is put at 252 and m_y ends at 272, so the next band
        // with any height goes to a new page.
        if (b->inFondo && m_y + h <= m_limite + 1e-6)
            m_y = m_limite - h;
        emetti(*b, m_y, h);
        m_y += h;
    }

    void nuovaPagina()
    {
        // emetti writes to the last page in the list, so the old page's footer has to be placed
        // before the new page is added.
        chiudiPagina();
        m_rapporto.pagine.emplace_back();
        m_corsaPagina.push_back(m_corsa);
        m_ctxPagina = m_ctx;
        m_paginaAperta = true;
        m_y = m_layout.margini.top();
        if (const Banda *b = m_layout.banda(TipoBanda::IntestazionePagina)) {
            const double h = altezzaBanda(*b);
            emetti(*b, m_y, h);
            m_y += h;
        }
        m_yContenuto = m_y;
        // Headings marked to repeat come back on every page their rows run on to.
        const Banda *im = m_layout.banda(TipoBanda::IntestazioneMaster);
        if (m_inMaster && im && im->ripeti) {
            const double h = altezzaBanda(*im);
            emetti(*im, m_y, h);
            m_y += h;
        }
        const Banda *id = m_layout.banda(TipoBanda::IntestazioneDettaglio);
        if (m_inDettaglio && id && id->ripeti) {
            const double h = altezzaBanda(*id);
            emetti(*id, m_y, h);
            m_y += h;
        }
        // Repeated headings count as part of the page top; otherwise a band too tall for the page
        // would leave a page with headings alone.
        m_yContenuto = m_y;
    }

    void chiudiPagina()
    {
        if (!m_paginaAperta)
            return;
        m_paginaAperta = false;
        const Banda *b = m_layout.banda(TipoBanda::PiedePagina);
        if (!b)
            return;
        // The footer speaks of the row the page began with, not of the next one.
        const Contesto attuale = m_ctx;
        m_ctx = m_ctxPagina;
        m_ctx.righeDettaglio = attuale.righeDettaglio;
        emetti(*b, m_rapporto.dimensione.height() - m_layout.margini.bottom() - b->altezza,
               b->altezza);
        m_ctx = attuale;
    }

    void numeraPagine()
    {
        const bool perMaster = m_layout.numeriPerMaster;
        std::vector<int> totali(std::size_t(m_corsa) + 1, 0);
        // Two passes, since a page's total is known only after counting all of them. With runs 0,
        // 0, 1 and numbering per master, pages get 1 of 2, 2 of 2 and 1 of 1; otherwise 1, 2 and 3
        // of 3.
        for (std::size_t i = 0; i < m_rapporto.pagine.size(); ++i) {
            const int corsa = perMaster ? m_corsaPagina[i] : 0;
            m_rapporto.pagine[i].numero = ++totali[std::size_t(corsa)];
        }
        for (std::size_t i = 0; i < m_rapporto.pagine.size(); ++i) {
            PaginaPreparata &p = m_rapporto.pagine[i];
            p.totale = totali[std::size_t(perMaster ? m_corsaPagina[i] : 0)];
            for (ElementoPagina &e : p.elementi) {
                e.testo.replace(SegnapostoPagina, QString::number(p.numero));
                e.testo.replace(SegnapostoPagine, QString::number(p.totale));
            }
        }
    }

    const Layout &m_layout;
    Valutatore m_valutatore;
    QString m_cartellaImmagini;
    const Tabella *m_master = nullptr;
    const Tabella *m_dettaglio = nullptr;
    int m_colMaster = -1;
    int m_colDettaglio = -1;
    ReportPreparato m_rapporto;
    Contesto m_ctx;
    Contesto m_ctxPagina;
    std::vector<qsizetype> m_righeDettaglio;
    double m_y = 0;
    double m_yContenuto = 0;
    double m_limite = 0;
    bool m_paginaAperta = false;
    bool m_inMaster = false;
    bool m_inDettaglio = false;
    int m_corsa = 0;
    std::vector<int> m_corsaPagina;
};

} // namespace

QFont creaFont(const Carattere &c)
{
    QFont f(c.famiglia);
    f.setPointSizeF(c.dimensione);
    f.setBold(c.grassetto);
    f.setItalic(c.corsivo);
    return f;
}

double altezzaTesto(const QString &testo, const Carattere &carattere, double larghezza, bool aCapo)
{
    const QFontMetricsF fm(creaFont(carattere), &superficieMisura());
    // Widths below 1 mm are measured as 1 mm. 25.4 mm become 1200 pixels, and the height is
    // converted back by the inverse factor.
    const double px = std::max(1.0, larghezza) * DpiMisura / 25.4;
    const int flag = aCapo ? int(Qt::TextWordWrap) : 0;
    // An empty text is measured as a space, so it still takes the height of one line.
    const QString t = testo.isEmpty() ? QStringLiteral(" ") : testo;
    const QRectF r = fm.boundingRect(QRectF(0, 0, px, 1e7), flag, t);
    return r.height() * 25.4 / DpiMisura;
}

ReportPreparato preparaReport(const Layout &layout, const DatiReport &dati,
                              const QString &cartellaImmagini)
{
    Impaginatore imp(layout, dati, cartellaImmagini);
    return imp.esegui();
}

} // namespace printtools
