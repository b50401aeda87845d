#pragma once

#include "registries/Catasto.h"
#include "registries/Comuni.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SceltaComune;

// The parcel editor: the one window that adds and changes land parcels. It shows the parcel's
// identification, its agronomic data and its waste-water capacity (total, spread and residual),
// and writes the parcel only on "&Salva " (F10); "&Chiudi ", Esc and the close box leave it
// unsaved. Each opening is a new window object.
class FrmTerreno : public QDialog
{
    Q_OBJECT
public:
    explicit FrmTerreno(QWidget *parent = nullptr);

    // A new parcel of owner `IDProprietario` of kind `TipoProprietario` (1 producer, 2
    // supplier, 3 outside customer), shown modally: the new parcel's ID when it was saved, -1
    // otherwise.
    qint32 Aggiungi(int TipoProprietario, qint64 IDProprietario);
    // Parcel `IDEdit`, shown modally: its ID when it was saved, -1 otherwise (also when no
    // parcel has that ID: the user is told). The parcel keeps its own owner.
    qint32 Modifica(qint32 IDEdit);

    // What the two openings do before the window is shown.
    void preparaNuovo(int TipoProprietario, qint64 IDProprietario);
    bool preparaModifica(qint32 IDEdit);
    // The ID saved in this opening, if any.
    std::optional<qint32> salvato() const { return m_salvato; }

    SceltaComune *CmbComune = nullptr;
    QLineEdit *TxtProv = nullptr;
    QLineEdit *TXTCAP = nullptr;
    QLineEdit *TxtLocalita = nullptr;
    QLineEdit *TxtAlias = nullptr;
    QLineEdit *TxtFoglio = nullptr;
    QLineEdit *TxtParticella = nullptr;
    QLineEdit *TxtSubParticella = nullptr;
    QLineEdit *TxtAnnoImpianto = nullptr;
    QLineEdit *TxtUPO = nullptr;
    QTabWidget *Schede = nullptr;
    QLineEdit *TxtSuperficie = nullptr;
    QLineEdit *TxtCapAssorbimentoUnitaria = nullptr;
    QLineEdit *TxtAnniSpargimento = nullptr;
    QLineEdit *TxtCapacitaTotale = nullptr;
    QLineEdit *TxtQtaSmaltAnniPrec = nullptr;
    QLineEdit *TxtQtaSmaltAnnoCorr = nullptr;
    QLineEdit *TxtCapacitaResidua = nullptr;
    QComboBox *CmbVarieta = nullptr;
    QComboBox *CmbFormeAllevamento = nullptr;
    QLineEdit *TxtConduzione = nullptr;
    QLineEdit *TxtSestoImpianto = nullptr;
    QComboBox *CmbIrriguo = nullptr;
    QComboBox *CmbStatoSanitario = nullptr;
    QComboBox *CmbTipoRaccolta = nullptr;
    QPushButton *CmdSalva = nullptr;
    QPushButton *CmdChiudi = nullptr;

    void CmdSalva_Click();
    void CmdChiudi_Click();
    // Total and residual capacity from the boxes as they stand.
    void CalcolaCapacita();

private:
    void mostra(const Catasto::Terreno &terreno);
    void leggiCampi();
    void comuneTrovato(const Comuni::Comune &comune);
    void comuneNonTrovato();
    // The box that shows field `campo` (for a refusal to put the focus in).
    QWidget *campoDi(const QString &campo) const;

    Catasto::Terreno m_terreno;
    double m_smaltitoAnnoCorrente = 0;
    std::optional<qint32> m_salvato;
};
