#pragma once

#include "foundation/ui/FinestraScheda.h"
#include "registries/SituazioneProduttore.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class Database;
class DataSource;
} // namespace db

// A producer's situation (modal): this season beside the previous one, what became of his oil,
// and his own oil sales through the mill. The only field typed here is the initial stock,
// written on close by the frame's check-and-write rule; the previous-season totals are written
// only when read from the previous season's archive and different from the stored ones.
class FrmProduttori_Dettagli : public FinestraScheda
{
    Q_OBJECT
public:
    // `conPulsanti`: the invoice, archive and per-province buttons (hidden when the lot desk
    // opens the window).
    FrmProduttori_Dettagli(qint64 codProduttore, bool conPulsanti, QWidget *parent = nullptr);
    ~FrmProduttori_Dettagli() override;

    // The lot desk's opening, registered by name: the argument is the producer's code; the
    // caption comes from his stored row and the three buttons are hidden.
    static QWidget *Crea(QWidget *principale, const QString &argomento);
    // The producers window's opening, with its caption and the three buttons.
    static void Apri(QWidget *parent, qint64 codProduttore, const QString &titolo);
    // "Magazzino produttore : " code, surname and name (Null read as empty).
    static QString Titolo(db::Database &db, qint64 codProduttore);

    qint64 CodProduttore() const { return m_codice; }

    // Recomputes every figure (and writes the previous-season totals when they changed).
    void AggiornaMagazzino();

    void CmdFatturaVendita_Click();
    void CmdArchivio_Click();
    void CmdPerProv_Click();

    bool ControlloScheda(const Scheda &scheda, QString &MsgErr) override;

    QLineEdit *TxtEsistenzaI = nullptr;
    QLabel *LblRiportatoRitirato = nullptr;
    QLabel *LblRiportatoResiduo = nullptr;
    QLabel *TxtCP_Olive = nullptr;
    QLabel *TxtCP_Olio = nullptr;
    QLabel *TxtCP_Sansa = nullptr;
    QLabel *LblOlive = nullptr;
    QLabel *LblOlio = nullptr;
    QLabel *LblSansa = nullptr;
    QLabel *LblOlioProdotto = nullptr;
    QLabel *LblOlioMolenda = nullptr;
    QLabel *LblOlioRitirato = nullptr;
    QLabel *LblOlioCDeposito = nullptr;
    QLabel *LblOlioAcquistato = nullptr;
    QLabel *LblCarico = nullptr;
    QLabel *LblScarico = nullptr;
    QLabel *LblGiacenza = nullptr;
    QLabel *LblRicavo = nullptr;
    QLabel *LblSitauzioneOlio = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CmdFatturaVendita = nullptr;
    QPushButton *CmdArchivio = nullptr;
    QPushButton *CmdPerProv = nullptr;

private:
    void TxtEsistenzaI_Change();

    qint64 m_codice;
    SituazioneProduttore::Figure m_figure;
    // The previous season's archive, read-only, open while the window is.
    std::shared_ptr<db::Database> m_precedente;
    bool m_precedenteConfigurato = false;
};

// The per-province breakdown of a producer's consignments (modal).
class FrmPerProv : public QDialog
{
    Q_OBJECT
public:
    FrmPerProv(qint64 codProduttore, QWidget *parent = nullptr);

    QTableView *Griglia = nullptr;
    db::DataSource *Data1 = nullptr;
    QPushButton *CmdChiudi = nullptr;
};
