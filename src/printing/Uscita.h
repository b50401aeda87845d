#pragma once

#include "printing/ImpostazioniStampa.h"
#include "printing/TestoStampa.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QImage;

// Output of the text print file (tabulato.txt): through a printer, raw to the printer's queue
// or port, or to the preview; and the services behind it, which the program installs at start
// and tests replace.
namespace Stampa {

// Control lines of the print file: a line made of exactly one of these characters.
inline const QString FineModulo = QString(QChar(12));   // end of page
inline const QString Condensato = QString(QChar(15));   // condensed pitch from here on
inline const QString PassoNormale = QString(QChar(18)); // normal pitch from here on

// How a text print is set on the printer, from the job's settings.
struct ImpostazioniTesto
{
    QString font = QStringLiteral("Courier New");
    double dimensione = 11.5; // points
    int orientamento = 0;     // 1 portrait, 2 landscape, 0 as the printer has it
    int copie = 1;
    QString documento;        // the name of the print job in the printer's queue
    // Every page closed by a form feed shrunk to fit one sheet, however long (otherwise only
    // pages up to RighePaginaAdattata lines are).
    bool paginaPerFoglio = false;
};

// A text printed at a place of the page, in whole millimetres from the top-left corner of the
// printable area.
struct TestoPosizionato
{
    QString testo;
    int x = 0;
    int y = 0;
    bool operator==(const TestoPosizionato &) const = default;
};

// The system's printers and text printing on them.
class ServizioStampanti
{
public:
    virtual ~ServizioStampanti() = default;
    // Device names of the installed printers, in the system's order.
    virtual QStringList installate() = 0;
    virtual QString predefinita() = 0;
    // Prints the text, read from its start, as one print job of all its pages and copies.
    // False with the reason in `errore`.
    virtual bool stampaTesto(const QString &stampante, const ImpostazioniTesto &impostazioni,
                             TestoDaStampare &testo, QString &errore) = 0;
    // Prints an image on one portrait page, scaled to the printable width from the printable
    // area's top-left corner, one copy. False with the reason; a service that cannot print
    // images says so.
    virtual bool stampaImmagine(const QString &stampante, const QImage &immagine, QString &errore);
    // Prints texts at their places on one portrait page, in font `font` of `dimensione`
    // points, one copy, as one job named `lavoro`. False with the reason.
    virtual bool stampaPosizionata(const QString &stampante, const QString &font, double dimensione,
                                   const QList<TestoPosizionato> &testi, const QString &lavoro,
                                   QString &errore);
    // Shows the page stampaPosizionata would print on `stampante`, with its own print button
    // (a job named `lavoro`), and returns when the user closes it. False with the reason when it
    // cannot be shown.
    virtual bool anteprimaPosizionata(const QString &stampante, const QString &font,
                                      double dimensione, const QList<TestoPosizionato> &testi,
                                      const QString &lavoro, QString &errore);
};

// Raw output: the bytes go unchanged to a printer's raw queue, or to a device or file path, as
// one job: `apri`, the bytes in blocks as they are read, `chiudi`. After a failure the job is
// abandoned (`chiudi` is not called).
class UscitaDiretta
{
public:
    virtual ~UscitaDiretta() = default;
    virtual bool apri(const QString &destinazione, QString &errore) = 0;
    virtual bool blocco(const QByteArray &dati, QString &errore) = 0;
    virtual bool chiudi(QString &errore) = 0;
    // One job of the bytes `dati`.
    bool scrivi(const QString &destinazione, const QByteArray &dati, QString &errore);
};

// The text preview of the print file; its print button sends the file with the settings of
// the job that showed it.
class Anteprima
{
public:
    virtual ~Anteprima() = default;
    virtual void mostra(const QString &file, const ImpostazioniStampa &impostazioni) = 0;
};

// Starts another program detached (the graphical print tools).
class AvvioProgrammi
{
public:
    virtual ~AvvioProgrammi() = default;
    virtual bool avvia(const QString &programma, const QStringList &argomenti, QString &errore) = 0;
};

// Waiting for a print tool to read its hand-over. While it waits the user can neither start
// another print nor change the data being printed: the windows layer shows a modal dialog with
// the message and a cancel button, polled by a timer (printing/ui/FrmAttesaStampa.h); the
// default waits without taking any input at all.
class AttesaLettura
{
public:
    enum class Esito { Letta, Scaduta, Annullata };
    virtual ~AttesaLettura() = default;
    // Polls `letta` until it is true (Letta), `millisecondi` have passed (Scaduta) or the user
    // cancels (Annullata).
    virtual Esito attendi(const QString &messaggio, const std::function<bool()> &letta,
                          int millisecondi) = 0;
};

// The services in use. Raw output, program start and the wait have working defaults here (the
// "lp" raw queue or a path; a detached process; a wait without input); printers, the preview
// and the wait dialog come from the windows layer (printing/ui/ServiziStampaUi.h), which the
// program installs at start.
struct ServiziStampa
{
    ServizioStampanti *stampanti = nullptr;
    UscitaDiretta *diretta = nullptr;
    Anteprima *anteprima = nullptr;
    AvvioProgrammi *avvio = nullptr;
    AttesaLettura *attesa = nullptr;
};
ServiziStampa &servizi();

// The program's current printer: the system's default until a print selects another.
QString StampanteAttuale();
void ImpostaStampanteAttuale(const QString &nome);
// Makes the printer named by the job's StampanteCorrente the current one when it is installed
// (exact name); otherwise the current printer stays the one selected before.
void SelezionaStampante(const ImpostazioniStampa &impostazioni);

// Sends the job's print file as its TipoStampa says: "DIRETTA" raw, "TESTO" through the printer
// (or the preview when ModoAnteprima). "GRAFICA" prints the file as text: the graphical tool is
// only ever started on a hand-over written for it, never on what an earlier print left there.
// False when the print could not go out; the user has been told why.
bool InviaStampa(const ImpostazioniStampa &impostazioni);
bool StampaTesto(const ImpostazioniStampa &impostazioni);
bool StampaDiretta(const ImpostazioniStampa &impostazioni);
// Where raw output of the job goes: the device or file path its printer names, or else the
// current printer (its raw queue); empty when there is no printer at all.
QString DestinazioneDiretta(const ImpostazioniStampa &impostazioni);

// The lines of a print file (Windows-1252, CR LF), control lines included.
QStringList RigheFile(const QByteArray &contenuto);
// How a job's settings set a text print: "11,50" points, "V"/"O", copies below 1 as 1, the job
// named after the document.
ImpostazioniTesto ImpostazioniTestoDi(const ImpostazioniStampa &impostazioni);
// The name of the print job of a print code: the program and the document ("Torchivar -
// Fattura molitura"), the category's label for a category alone, the program for no code.
QString NomeLavoro(const QString &codice);
// The name of a job's print: the one its settings give (a run of documents), else the
// document's.
QString NomeLavoroDi(const ImpostazioniStampa &impostazioni);

// The job's print file (FileTabulato, or tabulato.txt in the program folder).
QString FileStampa(const ImpostazioniStampa &impostazioni);
// Whether the last line written ends with CR LF like the others (a document that closes on its
// form feed alone leaves it off).
enum class UltimaRiga { ConFineRiga, SenzaFineRiga };
// Writes lines into the job's print file, Windows-1252 with CR LF: rewritten, or added at its
// end with `accoda`. False with the reason in `errore`; a rewrite that fails leaves the old file.
bool ScriviFileStampa(const QStringList &righe, const ImpostazioniStampa &impostazioni, bool accoda,
                      QString &errore, UltimaRiga ultima = UltimaRiga::ConFineRiga);
// The same, telling the user when the file cannot be written.
bool ScriviFileStampa(const QStringList &righe, const ImpostazioniStampa &impostazioni,
                      bool accoda = false, UltimaRiga ultima = UltimaRiga::ConFineRiga);

// The job's print file written line by line as a long print lays its lines out, so that no
// more than a small buffer of it is ever held in memory: Windows-1252 with CR LF, rewritten (a
// temporary file that replaces the old one only when `chiudi` succeeds) or added at its end.
// Left without `chiudi`, a rewrite leaves the old file as it was. The file's widest line and
// longest page, taken as the lines are written, are handed over beside it (FileMisura), so
// that the printer path starts the first page without reading the file first.
class FileStampaInScrittura
{
public:
    explicit FileStampaInScrittura(const ImpostazioniStampa &impostazioni, bool accoda = false);
    ~FileStampaInScrittura();
    FileStampaInScrittura(const FileStampaInScrittura &) = delete;
    FileStampaInScrittura &operator=(const FileStampaInScrittura &) = delete;

    // Opens the file. False with the reason in `errore`.
    bool apri(QString &errore);
    // The same, telling the user when the file cannot be opened.
    bool apri();
    // Adds one line; a write that fails is told by `chiudi`.
    void riga(const QString &testo);
    // Writes what is left and closes the file. False with the reason in `errore`.
    bool chiudi(QString &errore, UltimaRiga ultima = UltimaRiga::ConFineRiga);
    // The same, telling the user when the file cannot be written.
    bool chiudi(UltimaRiga ultima = UltimaRiga::ConFineRiga);
    // Whether any line was added.
    bool vuoto() const { return !m_righe; }

private:
    bool svuota();
    class Dispositivo;
    QString m_percorso;
    bool m_accoda;
    std::unique_ptr<Dispositivo> m_file;
    QByteArray m_buffer;
    qint64 m_righe = 0;
    bool m_guasto = false;
    // The measure of the whole file as written, handed over beside it on `chiudi`; none when
    // lines were added to a file whose measure was not known.
    MisuraInScrittura m_misura;
    bool m_misurato = false;
};

} // namespace Stampa
