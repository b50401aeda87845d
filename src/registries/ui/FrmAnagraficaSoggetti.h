#pragma once

#include "foundation/ui/FinestraScheda.h"
#include "registries/Comuni.h"
#include "registries/Soggetti.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <optional>

class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SceltaComune;

// The window of a subject registry (outside customers, suppliers, carriers, and without its
// search panel the vehicles): a search box over the results list, a detail panel bound to one
// row, and the buttons Nuovo, Salva, Elimina, Indietro, Avanti, Movimenti, Chiudi with the
// registry's own ones. A description configures it; each registry's window builds its detail
// fields with the helpers below, in tab order, and adds what is its own.
//
// The detail follows the list's current row; New, a search, a sort and the moves first settle
// pending edits (check and write; a refusal keeps the row and the typed text). Close ("&Chiudi"
// or Esc) drops pending edits and hands back the code of the stored row on show; the close box
// hands back nothing. A code can be typed only for a new row.
class FrmAnagraficaSoggetti : public FinestraScheda
{
    Q_OBJECT
public:
    struct Configurazione
    {
        const DescrizioneSoggetti *descrizione = nullptr;
        QString nomeFinestra; // objectName: the window's name
        QString titolo;       // the caption, leading blank included
        QString titoloDettaglio;
        QList<QPair<QString, QString>> colonne; // results list: field and heading
        bool conRicerca = true;                 // false: no search box and no list on show
        int tastoNuovo = Qt::Key_F2;            // with any modifier
        QString tooltipNuovo, tooltipSalva, tooltipElimina, tooltipIndietro, tooltipAvanti;
        QString domandaElimina;
        QString finestraMovimenti; // the movements window "&Movimenti" opens; empty: no button
        QString testoMovimenti = QStringLiteral("&Movimenti"); // that button's caption
        // Empty: the movements window is given the code box's text. Otherwise, for a code
        // above 0 only, the code, a tab character and this field's box as shown.
        QString campoNomeMovimenti;
        QString titoloElimina = QStringLiteral("Torchivar");
        bool guida = false; // a "&Guida" button
        // " Salva " enabled only while a new row is pending (carriers, vehicles).
        bool salvaSoloNuovo = false;
        bool codiceDigitabile = true; // the code may be typed for a new row
        // The leave-box checks of the subject windows: CAP, fiscal code, destination.
        bool controlliUscita = true;
        QString messaggioPartitaIva = QStringLiteral("Partita IVA non corretta");
    };

    // The settings shared by the carriers and the vehicles: no check, the code never typed,
    // " Salva " only for a new row, "&Guida", and the Save tooltip they have always had.
    static Configurazione ConfigurazioneSenzaControlli();
    // The results list of a registry sent to SIAN: code, the name field `campoNome` headed
    // `intestazioneNome`, "SIAN" and "Codice SIAN".
    static QList<QPair<QString, QString>> colonneSian(const QString &campoNome,
                                                      const QString &intestazioneNome);

    FrmAnagraficaSoggetti(const Configurazione &configurazione, QWidget *parent = nullptr);

    // The registry's check of the row on show.
    bool Controllo(QString &MsgErr);
    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

    // The bound box of `campo`, if the window shows it.
    QLineEdit *campo(const QString &nomeCampo) const { return m_campi.value(nomeCampo.toLower()); }

    QLineEdit *Text1 = nullptr; // the search box
    QPushButton *CmdVisualizzaTutti = nullptr;
    QPushButton *CmdNuovo = nullptr;
    QPushButton *CmdSalva = nullptr;
    QPushButton *CmdElimina = nullptr;
    QPushButton *CmdIndietro = nullptr;
    QPushButton *CmdAvanti = nullptr;
    QPushButton *CmdMovimenti = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CmdGuida = nullptr;
    QPushButton *CmdCF = nullptr; // the fiscal-code calculator, when the window has one
    SceltaComune *CmbComune = nullptr;
    QCheckBox *ChkTrasmessoSIAN = nullptr; // in the registries sent to SIAN
    QFrame *FrameDettaglio = nullptr;

    void CmdNuovo_Click();
    void CmdSalva_Click();
    void CmdElimina_Click();
    void CmdChiudi_Click();
    void CmdGuida_Click();
    void CmdCF_Click();

protected:
    // --- building the detail panel, in tab order ---
    // A box bound to `campo`, labelled `etichetta` at `riga`, `colonna` of the detail grid.
    QLineEdit *aggiungiCampo(const QString &nomeCampo, const QString &etichetta, int riga,
                             int colonna = 0, int larghezza = 1);
    // The code box: grey, out of the tab order, typeable only for a new row (when the
    // registry lets it be typed at all).
    QLineEdit *aggiungiCodice(const QString &etichetta, int riga, int colonna);
    // The town box bound to `Citta`.
    SceltaComune *aggiungiComune(const QString &etichetta, int riga, int colonna = 0,
                                 int larghezza = 1);
    // The town's ISTAT code: centred, out of the tab order (the town fills it).
    QLineEdit *aggiungiIstat(const QString &etichetta, int riga, int colonna);
    // "Codice SIAN" and the check box "Trasmesso al SIAN" on row `riga`, out of the tab order.
    void aggiungiSian(int riga);
    // The detail of a company registry (outside customers, pomace plants), in tab order:
    // "Ragione Sociale", "Indirizzo", the town, the province labelled `etichettaProv`, "CAP",
    // "Destinazione Merci", "Partita IVA", "Codice Fiscale", "Telefono", "Fax",
    // "Cod. Passepartout" and, when `stabilimento`, "Stabilimento"; out of it the code, the ISTAT
    // code labelled `etichettaIstat` and the SIAN fields.
    void campiAzienda(const QString &etichettaProv, const QString &etichettaIstat,
                      bool stabilimento);
    QGridLayout *grigliaDettaglio() const { return m_grigliaDettaglio; }
    // A button of the registry's own, placed before "&Chiudi".
    QPushButton *aggiungiPulsante(const char *nome, const QString &testo,
                                  const QString &tooltip = {});
    // Ends the construction: the keys, the keyboard conventions, the list of every row.
    void completa();

    // A town found in `Comuni`: Prov, CAP and ISTAT take its values; the focus goes where the
    // window says (by default the destination).
    virtual void comuneTrovato(const Comuni::Comune &comune);
    virtual void comuneNonTrovato();
    // The box that takes the focus after New.
    virtual QWidget *primoCampo() const;
    // What the calculator is given (the town, and for suppliers the names).
    virtual QString cognomePerCalcolo() const { return {}; }
    virtual QString nomePerCalcolo() const { return {}; }
    // Buttons and boxes follow the state (a row shown, a new row pending).
    virtual void aggiornaStato();

    bool proponiNuova(db::Database &db, Scheda &scheda) override;
    ArchivioSchede::Opzioni opzioniSalvataggio() const override;
    std::vector<Riferimento> riferimenti() const override;

    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

    const Configurazione &configurazione() const { return m_conf; }
    // A stored row, or a new one started by New, is on show.
    bool rigaInVista() const;
    // Sets a bound box's text as if typed.
    void impostaCampo(const QString &nomeCampo, const QString &testo);

private:
    void costruisciRicerca(QWidget *pannello);
    void costruisciPulsanti();
    void intestazione(int colonna);
    void lasciaCampo(QLineEdit *campo);
    void entraCampo(QLineEdit *campo);
    void tasto(int tasto, const std::function<void()> &azione);

    Configurazione m_conf;
    ElencoRicerca *m_ricerca = nullptr;
    QGridLayout *m_grigliaDettaglio = nullptr;
    QHBoxLayout *m_barra = nullptr;
    QLineEdit *m_codice = nullptr;
    QHash<QString, QLineEdit *> m_campi; // by field name in lower case
    QList<QPushButton *> m_pulsantiPropri;
    QVariant m_sianProposto;
};
