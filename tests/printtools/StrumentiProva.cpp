#include "StrumentiProva.h"

#include "printtools/FinestraAnteprima.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

// Answers are used up in order, one per question. An unexpected question fails the test without
// stopping it, and gets the answer that declines, so the tool can still return.
printtools::MessaggiStrumenti::Risposta MessaggiProva::chiedi(const QString &testo, bool conAnnulla)
{
    domande << testo;
    if (risposte.empty()) {
        ADD_FAILURE() << "unexpected question: " << testo.toStdString();
        return conAnnulla ? Risposta::Annulla : Risposta::No;
    }
    const Risposta r = risposte.front();
    risposte.pop_front();
    return r;
}

StrumentiProva::StrumentiProva()
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    servizi.cartellaProgramma = m_dir.path();
    servizi.messaggi = &messaggi;
    // The callbacks capture `this`, so the object must stay in place for as long as `servizi` is
    // used.
    servizi.stampante = [this]() -> std::unique_ptr<QPrinter> {
        if (nessunaStampante)
            return nullptr;
        // Numbered from the list before the append: stampa1.pdf, then stampa2.pdf.
        const QString file =
            QDir(m_dir.path()).filePath(QStringLiteral("stampa%1.pdf").arg(pdf.size() + 1));
        pdf << file;
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(file);
        return p;
    };
    servizi.mostraAnteprima = [this](printtools::FinestraAnteprima &f) {
        ++anteprime;
        // The pages are copied out here because the window belongs to the caller.
        pagineAnteprima = f.pagine();
    };
    servizi.apriDesigner = [this](const QString &, printtools::Layout,
                                  const printtools::DatiReport &, printtools::Strumento) {
        ++designer;
    };
}

QString StrumentiProva::cartellaReport() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("Report"));
}

void StrumentiProva::scriviLayout(const QString &nome, const QByteArray &contenuto) const
{
    QDir().mkpath(cartellaReport());
    QFile f(QDir(cartellaReport()).filePath(nome));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write layout");
    f.write(contenuto);
}

printtools::EsitoAvvio StrumentiProva::avvia(printtools::Strumento strumento,
                                             const QStringList &parametri)
{
    return printtools::avviaStrumento(strumento, parametri, servizi);
}

QString testoPdf(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // If pdftotext cannot start, the text is simply empty and the page count is 0.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pagineePdf(const QString &file)
{
    // pdftotext ends each page with a form feed, so three pages give three.
    return int(testoPdf(file).count(QLatin1Char('\f')));
}

std::vector<ParolaPdf> parolePdf(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<ParolaPdf> parole;
    static const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // The first page tag raises this to 0, so pages count from zero.
    int pagina = -1;
    // Points to millimetres: 144 points become 50.8 mm.
    const double k = 25.4 / 72.0;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        ParolaPdf w;
        w.pagina = pagina;
        w.testo = m.captured(5).replace(QLatin1String("&amp;"), QLatin1String("&"));
        w.rett = QRectF(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                        QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k));
        parole.push_back(w);
    }
    return parole;
}
