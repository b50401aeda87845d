#pragma once

#include "printtools/AvvioStampa.h"
#include "printtools/EditorLayout.h"
#include "printtools/MotoreReport.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the designer does with files and data, apart from its window: the layout's file inside
// Report (open, save, save as, the shipped layout put back), images brought into Report, the
// check of the fields before saving, the question on closing with changes, and the report
// prepared for the preview over the data the tool read at start.
namespace printtools {

class SessioneDesigner
{
public:
    SessioneDesigner(QString percorso, Layout layout, DatiReport dati, Strumento strumento,
                     ServiziStampa &servizi);

    EditorLayout &editor() { return m_editor; }
    const EditorLayout &editor() const { return m_editor; }
    Strumento strumento() const { return m_strumento; }
    ServiziStampa &servizi() { return m_servizi; }
    QString percorso() const { return m_percorso; }
    QString nomeFile() const;
    QString cartella() const;

    // Saves to the layout's file. When the layout names fields the tool does not read, lists
    // them and asks whether to save all the same. False when nothing was saved.
    bool salva();
    // Saves under a bare name inside Report (".frf" added when missing); a name with a folder,
    // a drive or ".." is refused with a message.
    bool salvaConNome(const QString &nome);
    // The layout files inside Report, by name.
    QStringList elencoLayout() const;
    // Opens another layout of Report, after asking about unsaved changes. False when it stays
    // on the current one.
    bool apri(const QString &nome);
    // True when the tool ships a layout of the current file's name.
    bool haPredefinito() const;
    // Puts back the shipped layout of the same name, after a question; undoable until saved.
    bool ripristinaPredefinito();
    // Brings an image file into Report (the only place images are read from): a file chosen
    // elsewhere is copied there, after a question when it would replace a file of that name.
    // Gives the name to write in the layout, nullopt when nothing is to be inserted.
    std::optional<QString> importaImmagine(const QString &file);
    // Asks about unsaved changes: Sì saves, No discards, Annulla stays. True when the designer
    // may close.
    bool puoChiudere();
    // The layout as it stands, prepared as a print prepares it over the data read at start (or
    // the fields' names when nothing was handed over). nullopt, with the reason shown, when it
    // cannot be prepared.
    std::optional<ReportPreparato> preparaAnteprima();

private:
    bool scrivi(const QString &percorso);

    QString m_percorso;
    DatiReport m_dati;
    Strumento m_strumento;
    ServiziStampa &m_servizi;
    EditorLayout m_editor;
};

} // namespace printtools
