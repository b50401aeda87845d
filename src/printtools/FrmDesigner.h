#pragma once

#include "printtools/DatiReport.h"
#include "printtools/ModelloLayout.h"

#include <QMainWindow>
#include <functional>

class QAction;
class QCheckBox;
class QDoubleSpinBox;
class QGraphicsScene;
class QGraphicsView;
class QLineEdit;

namespace printtools {

struct ServiziStampa;

// The layout designer: the layout's bands one under the other on a page-wide sheet, the
// objects as boxes that can be moved and edited, and saving into the Report folder only.
class FrmDesigner : public QMainWindow
{
    Q_OBJECT

public:
    FrmDesigner(QString percorso, Layout layout, const DatiReport &dati, ServiziStampa &servizi,
                QWidget *parent = nullptr);

    const Layout &layout() const { return m_layout; }
    QString percorso() const { return m_percorso; }
    // Selects an object (band and object index) for the property fields.
    void seleziona(int banda, int oggetto);
    // Saves the layout to its file in Report; false, with the message shown, when it cannot.
    bool salva();
    // Saves under another name, which must be a bare file name: it goes into Report.
    bool salvaConNome(const QString &nome);
    void aggiungiTesto();
    void eliminaOggetto();

    QGraphicsView *Vista = nullptr;
    QLineEdit *TxtTesto = nullptr;
    QDoubleSpinBox *TxtX = nullptr;
    QDoubleSpinBox *TxtY = nullptr;
    QDoubleSpinBox *TxtW = nullptr;
    QDoubleSpinBox *TxtH = nullptr;
    QDoubleSpinBox *TxtDimensione = nullptr;
    QCheckBox *ChkGrassetto = nullptr;
    QAction *CmdSalva = nullptr;
    QAction *CmdSalvaConNome = nullptr;
    QAction *CmdNuovoTesto = nullptr;
    QAction *CmdElimina = nullptr;
    QAction *CmdChiudi = nullptr;

signals:
    void chiusa();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void ricostruisci();
    void proprietaCambiate();
    void mostraProprieta();
    void oggettoSpostato(int banda, int oggetto, QPointF posizione);
    double inizioBanda(int banda) const;
    Oggetto *selezionato();

    QString m_percorso;
    Layout m_layout;
    ServiziStampa &m_servizi;
    QGraphicsScene *m_scena = nullptr;
    int m_banda = -1;
    int m_oggetto = -1;
    bool m_aggiornando = false;
};

void apriDesignerLayout(const QString &percorso, Layout layout, const DatiReport &dati,
                        ServiziStampa &servizi, const std::function<void(FrmDesigner &)> &mostra);

} // namespace printtools
