#pragma once

#include "foundation/ArchivioAperto.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"

#include <QDialog>
#include <QString>

#include <QHash>
#include <QSet>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QComboBox;
class QFrame;
class QGridLayout;
class QLineEdit;
class QHBoxLayout;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// The base of the batch-run windows: a selection of documents printed one after the other
// with a progress bar and "Annulla", then the question whether the print came out right and
// the store of exactly what printed. The run itself (checks, numbering, cancel question,
// final question, store) is the module's logic; the frame owns what every such window does
// around it: the standard row ("&Guida", "Stampa ", "&Chiudi"), the progress frame shown only
// during a run in a place kept for it, the inputs locked while it runs (only "Annulla"
// active), no second run and no closing meanwhile, F12 for "Stampa ", Enter to the next box
// and the window closed once the run stored its documents.
//
// A window builds its boxes, puts them in a QVBoxLayout and calls chiudiLayout() on it; its
// corsa() runs the logic with an observer filled by osservatore().
class FinestraCorsa : public QDialog
{
    Q_OBJECT
public:
    // How the run's progress shows.
    enum class Progresso {
        Annullabile, // the bar and "Annulla"
        SoloBarra,   // the bar alone: a run that cannot stop halfway
        Nessuno,     // nothing: a run of one document
    };
    // Where the help button stands in the button row.
    enum class Guida {
        APrimo,  // "&Guida", then the run's buttons and "&Chiudi" on the right
        InFondo, // the run's buttons, "&Chiudi", "&Guida", all on the right
    };

    struct Descrizione
    {
        // The help button's object name, and what it says (blank: it does nothing).
        QString nomeGuida = QStringLiteral("CmdGuida");
        QString testoGuida =
            QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!");
        // The run button's object name and caption, and the key that presses it.
        QString nomeStampa = QStringLiteral("CmdStampa");
        QString testoStampa = QStringLiteral("Stampa ");
        int tastoCorsa = Qt::Key_F12;
        Progresso progresso = Progresso::Annullabile;
        Guida guida = Guida::APrimo;
        // Whether a run that stored its documents closes the window; a window that issues one
        // document after the other stays open for the next.
        bool chiudeDopo = true;
    };

    explicit FinestraCorsa(Descrizione descrizione, QWidget *parent = nullptr);

    QPushButton *CmdStampa = nullptr, *CmdChiudi = nullptr, *CmdGuida = nullptr,
                *CmdAnnulla = nullptr;
    QFrame *FrameProgresso = nullptr;
    QProgressBar *Bar1 = nullptr;
    // The producer choice of a run for one producer or for all of them; null in a window
    // that does not build it (sceltaProduttori()).
    QRadioButton *OptSingoloProduttore = nullptr, *OptTuttiProduttori = nullptr;
    QComboBox *CmbProduttore = nullptr;

    // Starts a run; nothing while one runs or while the run button is disabled. True when the
    // run stored its documents.
    bool CmdStampa_Click();
    // Asks the run to stop at the next document (the logic asks the user to confirm).
    void CmdAnnulla_Click();
    bool inCorso() const { return m_inCorso; }
    // "&Chiudi" and Esc; nothing while a run is under way.
    void reject() override;
    // The window's proposals (proposte()), made once: by the timer proponiAllApertura() starts,
    // or earlier by a caller that cannot wait.
    void Timer1_Timer();

protected:
    // A price of the settings as its box proposes it: 0 when the setting is empty.
    static QString prezzoProposto(const QString &parametro);
    // Fills the observer's progress and cancel calls; the window adds its print.
    template<class Osservatore>
    void osservatore(Osservatore &o)
    {
        o.avanzamento = [this](int posizione, int totale) {
            avanza(posizione, totale);
        };
        o.annullaRichiesto = [this] {
            return m_annulla;
        };
        o.ritiraAnnulla = [this] {
            m_annulla = false;
        };
    }
    // Runs a module's batch, esegui(archive, inputs, settings, messages, observer), with the
    // observer filled and the window's print put in; keeps the field the run found wrong, for
    // dopoCorsa. True when the run stored its documents.
    template<class Risultato, class Ingressi, class Osservatore, class Stampa>
    bool corri(Risultato (*esegui)(db::Database &, const Ingressi &, const ContestoParametri &,
                                   Messaggi &, const Osservatore &),
               const Ingressi &in, const Stampa &stampa)
    {
        Osservatore o;
        osservatore(o);
        o.stampa = stampa;
        const Risultato r = esegui(ArchivioAperto::corrente().database(), in,
                                   ContestoParametri::corrente(), Messaggi::corrente(), o);
        m_campoCorsa = static_cast<int>(r.campo);
        if constexpr (requires { r.inizio; })
            if (r.inizio > 0)
                proponiInizio(r.inizio);
        return r.fine == decltype(r.fine)::Memorizzata;
    }
    // The box of each field of the run's logic (its Campo) that the run may find wrong: after
    // a run dopoCorsa puts the focus there.
    template<class Campo>
    void campiCorsa(std::initializer_list<std::pair<Campo, QWidget *>> campi)
    {
        for (const auto &[campo, box] : campi)
            m_campi.insert(static_cast<int>(campo), box);
    }

    // --- the boxes' rules (each installs the frame's filter on its boxes) ---
    // A box that takes the focus holding no valid date gets the working date.
    void dataDiLavoroAlFuoco(std::initializer_list<QLineEdit *> caselle);
    // A box selects its whole text when it takes the focus.
    void selezionaAlFuoco(std::initializer_list<QLineEdit *> caselle);
    // A box holding a code and its name ("4 OLEARIA SUD"): it selects the code when it takes
    // the focus; when the focus leaves it outside a run, `verifica` runs (under the guard) and
    // false brings the focus back.
    void casellaCodice(QLineEdit *casella, std::function<bool()> verifica);
    // A typed point becomes the decimal comma (prices).
    void virgolaDecimale(std::initializer_list<QLineEdit *> caselle);
    // The box of the run's first number: what it holds once the proposals are made is the
    // number the window proposed (inizioProposto()).
    void casellaInizio(QLineEdit *casella);
    // Whether the first number's box still holds the number the window proposed, rather than
    // one the user typed.
    bool inizioProposto() const;
    // Puts a number the program offers in the first number's box (the series' next number
    // after a refusal); it counts as proposed.
    void proponiInizio(qint32 numero);
    // Starts the timer that makes the window's proposals 200 ms after it opens.
    void proponiAllApertura();
    // The price grid: "Descrizione" and "Prezzo (Kg)" over a row of description and price
    // boxes each.
    QGridLayout *grigliaPrezzi(std::initializer_list<std::pair<QLineEdit *, QLineEdit *>> righe);
    // Adds the progress frame and the button row under the window's boxes, keeps the frame's
    // place and hides it. Buttons of the window's own go in the row before the run button.
    void chiudiLayout(QVBoxLayout *layout, std::initializer_list<QPushButton *> propri = {});
    // Shows the run at document posizione of totale (the observer's progress call).
    void avanza(int posizione, int totale);
    // Builds the producer choice: "Un solo produttore", "Tutti i produttori" (in that order
    // unless tuttiPrima) and the list of producers (name and date of birth, by surname). The
    // chosen button shows in bold; the list is enabled only for one producer and emptied
    // for all. Starts on all producers. Returns the row to place in the window's layout.
    QHBoxLayout *sceltaProduttori(bool tuttiPrima);
    // Presets one producer (a document's argument); an unknown code leaves the list empty.
    void scegliProduttore(qint64 codice);
    // The producer chosen in the list, if any.
    std::optional<qint64> produttoreScelto() const;

    // --- the window's own calls ---
    // Runs the batch (observer from osservatore()); true when its documents were stored.
    virtual bool corsa() = 0;
    // After a run, with the inputs unlocked, when the window stays open (a run that stored
    // nothing, or any run of a window that stays open): the focus to the box the run found
    // wrong (by default the one campiCorsa gives, when enabled), or to the first box for the
    // next document.
    virtual void dopoCorsa();
    // After the inputs unlock: what the window's own choices keep disabled.
    virtual void sblocca() {}
    // The proposals the window makes once it shows (first number, prices, descriptions).
    virtual void proposte() {}

    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void bloccaIngressi(bool blocca);
    void aggiornaSceltaProduttori();

    Descrizione m_descrizione;
    bool m_proposto = false;
    QLineEdit *m_inizio = nullptr;
    QString m_inizioProposto;
    QHash<int, QWidget *> m_campi;
    int m_campoCorsa = 0;
    QSet<const QObject *> m_date, m_selezione;
    QHash<const QObject *, std::function<bool()>> m_codici;
    bool m_annulla = false;
    bool m_inCorso = false;
};
