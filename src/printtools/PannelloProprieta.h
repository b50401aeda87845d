#pragma once

#include "printtools/EditorLayout.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

// The designer's properties panel: the selected objects' every property (a value set here goes
// to every selected object), the current band (height and options, add and remove), and the
// page set-up with the layout's data properties. It reads the editor and calls its commands.
namespace printtools {

class PannelloProprieta : public QWidget
{
    Q_OBJECT

public:
    PannelloProprieta(EditorLayout &editor, const QStringList &tabelle, QWidget *parent = nullptr);

    // Shows the editor's state again (selection, current band, page).
    void aggiorna();

    // Objects.
    QLineEdit *TxtTesto = nullptr;
    QDoubleSpinBox *TxtX = nullptr;
    QDoubleSpinBox *TxtY = nullptr;
    QDoubleSpinBox *TxtW = nullptr;
    QDoubleSpinBox *TxtH = nullptr;
    QComboBox *CmbFamiglia = nullptr;
    QDoubleSpinBox *TxtDimensione = nullptr;
    QCheckBox *ChkGrassetto = nullptr;
    QCheckBox *ChkCorsivo = nullptr;
    QComboBox *CmbAllineamento = nullptr;
    QComboBox *CmbVerticale = nullptr;
    QCheckBox *ChkACapo = nullptr;
    QCheckBox *ChkCresce = nullptr;
    QCheckBox *ChkEstendi = nullptr;
    QCheckBox *ChkBordoS = nullptr;
    QCheckBox *ChkBordoA = nullptr;
    QCheckBox *ChkBordoD = nullptr;
    QCheckBox *ChkBordoB = nullptr;
    QDoubleSpinBox *TxtSpessore = nullptr;
    QLineEdit *TxtSfondo = nullptr;
    QPushButton *CmdSfondo = nullptr;
    QComboBox *CmbFormato = nullptr;
    QLineEdit *TxtSeCampo = nullptr;
    QLineEdit *TxtSeVuoto = nullptr;

    // Band.
    QComboBox *CmbBanda = nullptr;
    QDoubleSpinBox *TxtAltezzaBanda = nullptr;
    QCheckBox *ChkNuovaPagina = nullptr;
    QCheckBox *ChkRipeti = nullptr;
    QCheckBox *ChkInFondo = nullptr;
    QComboBox *CmbNuovaBanda = nullptr;
    QPushButton *CmdAggiungiBanda = nullptr;
    QPushButton *CmdRimuoviBanda = nullptr;

    // Page and data.
    QLineEdit *TxtTitolo = nullptr;
    QComboBox *CmbCarta = nullptr;
    QComboBox *CmbOrientamento = nullptr;
    QDoubleSpinBox *TxtMargineS = nullptr;
    QDoubleSpinBox *TxtMargineA = nullptr;
    QDoubleSpinBox *TxtMargineD = nullptr;
    QDoubleSpinBox *TxtMargineB = nullptr;
    QComboBox *CmbFamigliaPagina = nullptr;
    QDoubleSpinBox *TxtDimensionePagina = nullptr;
    QComboBox *CmbMaster = nullptr;
    QComboBox *CmbDettaglio = nullptr;
    QLineEdit *TxtChiaveMaster = nullptr;
    QLineEdit *TxtChiaveDettaglio = nullptr;
    QCheckBox *ChkNumeriPerMaster = nullptr;

signals:
    // The user asked to remove the band: the window asks first.
    void rimozioneBandaChiesta(int banda);

private:
    QWidget *creaOggetto();
    QWidget *creaBanda();
    QWidget *creaPagina();
    void collega(QDoubleSpinBox *s, Proprieta p);
    void collega(QCheckBox *c, Proprieta p);
    void collega(QLineEdit *t, Proprieta p);
    void bordiCambiati();
    void bandaCambiata();
    void paginaCambiata();
    int bandaScelta() const;

    EditorLayout &m_editor;
    QWidget *m_oggetto = nullptr;
    bool m_aggiornando = false;
};

} // namespace printtools
