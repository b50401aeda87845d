#pragma once

#include "printtools/DatiReport.h"
#include "printtools/ModelloLayout.h"
#include "printtools/SessioneDesigner.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace printtools {

class FoglioDesigner;
class PannelloProprieta;
struct ServiziStampa;

// The layout designer: the sheet in the middle, the tool's field list on the left, the
// properties on the right; menus and bars for files, editing, objects, alignment and zoom; the
// selection's place and size in the status bar. Everything it changes goes through the
// session's EditorLayout; closing with unsaved changes asks whether to save.
class FrmDesigner : public QMainWindow
{
    Q_OBJECT

public:
    FrmDesigner(QString percorso, Layout layout, const DatiReport &dati, Strumento strumento,
                ServiziStampa &servizi, QWidget *parent = nullptr);
    ~FrmDesigner() override;

    SessioneDesigner &sessione() { return m_sessione; }
    EditorLayout &editor() { return m_sessione.editor(); }
    const Layout &layout() const { return m_sessione.editor().layout(); }
    FoglioDesigner *foglio() const { return m_foglio; }
    PannelloProprieta *pannello() const { return m_pannello; }
    QTreeWidget *elencoCampi() const { return m_campi; }

    // Inserts a text object (a field "[Table.Field]", a sum, a page number or static text) in
    // the current band, or at a place of a band.
    void inserisciTesto(const QString &testo);
    void inserisciTesto(int banda, QPointF posizione, const QString &testo);
    void inserisci(TipoOggetto tipo);
    // Asks for an image file and inserts it (copied into Report when it comes from elsewhere).
    void inserisciImmagine(const QString &file);
    // Asks, then removes the band with its objects.
    void rimuoviBanda(int banda);
    void anteprima();

    QAction *CmdApri = nullptr;
    QAction *CmdSalva = nullptr;
    QAction *CmdSalvaConNome = nullptr;
    QAction *CmdRipristina = nullptr;
    QAction *CmdAnteprima = nullptr;
    QAction *CmdChiudi = nullptr;
    QAction *CmdAnnulla = nullptr;
    QAction *CmdRipeti = nullptr;
    QAction *CmdTaglia = nullptr;
    QAction *CmdCopia = nullptr;
    QAction *CmdIncolla = nullptr;
    QAction *CmdDuplica = nullptr;
    QAction *CmdElimina = nullptr;
    QAction *CmdTesto = nullptr;
    QAction *CmdNumeroPagina = nullptr;
    QAction *CmdLinea = nullptr;
    QAction *CmdRettangolo = nullptr;
    QAction *CmdImmagine = nullptr;
    QAction *CmdCodiceBarre = nullptr; // the register tool only
    QAction *CmdAllineaSinistra = nullptr;
    QAction *CmdAllineaCentro = nullptr;
    QAction *CmdAllineaDestra = nullptr;
    QAction *CmdAllineaAlto = nullptr;
    QAction *CmdAllineaMezzo = nullptr;
    QAction *CmdAllineaBasso = nullptr;
    QAction *CmdStessaLarghezza = nullptr;
    QAction *CmdStessaAltezza = nullptr;
    QAction *CmdPrimoPiano = nullptr;
    QAction *CmdSecondoPiano = nullptr;
    QAction *CmdGriglia = nullptr;
    QAction *CmdAdatta = nullptr;
    QComboBox *CmbZoom = nullptr;
    QLabel *LblStato = nullptr;

signals:
    void chiusa();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void creaAzioni();
    void creaCampi();
    void aggiornaTitolo();
    void aggiornaAzioni();
    int bandaPerInserire();

    SessioneDesigner m_sessione;
    FoglioDesigner *m_foglio = nullptr;
    PannelloProprieta *m_pannello = nullptr;
    QTreeWidget *m_campi = nullptr;
};

// Builds the designer on a layout and hands it to `mostra`, which shows it until it closes.
void apriDesignerLayout(const QString &percorso, Layout layout, const DatiReport &dati,
                        Strumento strumento, ServiziStampa &servizi,
                        const std::function<void(FrmDesigner &)> &mostra);

} // namespace printtools
