#pragma once

#include "printtools/AvvioStampa.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <vector>

// The scripted message service of the print tools: records every message and question, shows
// nothing; a question takes the next scripted answer, and a question nobody scripted fails the
// test (and is answered Annulla, or No where there is no Annulla).
class MessaggiProva : public printtools::MessaggiStrumenti
{
public:
    void mostra(const QString &testo, Icona icona) override
    {
        testi << testo;
        icone.push_back(icona);
    }
    Risposta chiedi(const QString &testo, bool conAnnulla) override;
    QStringList testi;
    std::vector<Icona> icone;
    QStringList domande;
    std::deque<Risposta> risposte;
};

// A word of a PDF page as pdftotext places it, in millimetres from the page's top left corner.
struct ParolaPdf
{
    int pagina = 0;
    QString testo;
    QRectF rett;
};

// One test's program folder with the services of a tool around it: scripted messages, a
// printer that writes one PDF file per job, a preview that is looked at and not shown.
class StrumentiProva
{
public:
    StrumentiProva();

    QString cartella() const { return m_dir.path(); }
    QString cartellaReport() const;
    // Writes a layout file into Report.
    void scriviLayout(const QString &nome, const QByteArray &contenuto) const;

    printtools::EsitoAvvio avvia(printtools::Strumento strumento, const QStringList &parametri);

    printtools::ServiziStampa servizi;
    MessaggiProva messaggi;
    QStringList pdf;   // one file per print job
    int anteprime = 0; // previews shown
    int pagineAnteprima = 0;
    int designer = 0;
    bool nessunaStampante = false;

private:
    QTemporaryDir m_dir;
};

// The text of a PDF (pdftotext -layout), pages separated by form feeds.
QString testoPdf(const QString &file);
int pagineePdf(const QString &file);
// Every word of a PDF with its place (pdftotext -bbox).
std::vector<ParolaPdf> parolePdf(const QString &file);
