#pragma once

#include "foundation/schede/ArchivioSchede.h"
#include "registries/MovimentiSoggetti.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class ElencoRicerca;

namespace db {
class DataSource;
}

// A producer's movements (modal): his milled lots, filtered by a click on the legend labels
// and printed, and the lots of olives he sold to the mill as a supplier.
class FrmProduttori_Movimenti : public QDialog
{
    Q_OBJECT
public:
    // `produttore`: his surname and name, for the listing's title.
    FrmProduttori_Movimenti(qint64 codProduttore, const QString &titolo, const QString &produttore,
                            QWidget *parent = nullptr);

    // The producers window's opening: caption "Movimenti Produttore " surname, name and " -
    // P.IVA/CF " with the VAT number, or the fiscal code when it is empty.
    static void Apri(QWidget *parent, qint64 codProduttore, const QString &cognome,
                     const QString &nome, const QString &piva, const QString &cf);

    void CalcolaTotali();
    void FiltraMovimenti();
    // Olive kind label 0-1 (`olive`) or oil type label 0-3.
    void Etichetta_Click(bool olive, int valore);
    void Anteprima();
    void CmdStampa_Click();

    QTableView *DBGrid1 = nullptr;
    QTableView *TDBGrid1 = nullptr;
    db::DataSource *DataMovimenti = nullptr;
    db::DataSource *DataMovimenti_Vendita = nullptr;
    std::array<QLabel *, 2> LblOlive{};
    std::array<QLabel *, 4> LblOlio{};
    QLabel *PiedeMolite = nullptr;
    QLabel *PiedeVendite = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CmdStampa = nullptr;

    MovimentiProduttore::Filtro filtro() const { return m_filtro; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    bool InviaReport(bool anteprima);

    qint64 m_codice;
    QString m_produttore;
    MovimentiProduttore::Filtro m_filtro;
    StatementoRicerca m_vendite;
};

// A pomace plant's transport documents (modal), their count and quantity, and their listing.
class FrmSansifici_Movimenti : public QDialog
{
    Q_OBJECT
public:
    FrmSansifici_Movimenti(qint64 codice, const QString &sansificio, QWidget *parent = nullptr);

    // Registered by name: the argument is the plant's code, a tab and its name. Nothing opens
    // for a code that is not above 0.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void CalcolaTotali();
    void CmdStampa_Click();

    QTableView *DBGrid1 = nullptr;
    db::DataSource *DataDdtScaricoSansa = nullptr;
    QLabel *Piede = nullptr;
    QPushButton *CmdChiudi = nullptr;
    QPushButton *CmdStampa = nullptr;

private:
    QString m_sansificio;
    StatementoRicerca m_documenti;
    int m_righe = 0;
};

// A supplier's movements (modal): the lots whose olives he sold, each with its buyer, and the
// lots milled for the producer linked to him; the legend filters both lists, the search
// narrows the sold olives; each list has its totals and prints as a listing.
class FrmFornitori_Movimenti : public QDialog, public FiltroFornitori::Ricevitore
{
    Q_OBJECT
public:
    FrmFornitori_Movimenti(const MovimentiFornitore::Fornitore &fornitore,
                           QWidget *parent = nullptr);
    ~FrmFornitori_Movimenti() override;

    // Registered by name: the argument is the supplier's code. Nothing opens for a code that
    // names no supplier.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void CalcolaTotali();
    void EvidenziaFiltri();
    // Olive kind label 0-1 (`olive`) or oil type label 0-3.
    void Etichetta_Click(bool olive, int valore);
    void CmdRicerca_Click();
    void CmdStampa_Click();
    void Anteprima();
    // The search dialog's "OK".
    void applicaFiltro(const MovimentiProduttore::FiltroVendite &filtro) override;

    const MovimentiFornitore::Filtro &filtro() const { return m_filtro; }

    QTableView *DBGrid1 = nullptr; // "Movimenti di Vendita"
    QTableView *DBGrid2 = nullptr; // "Movimenti di Molitura"
    db::DataSource *DataMovimenti_Vendita = nullptr;
    db::DataSource *DataMovimenti_Molitura = nullptr;
    std::array<QLabel *, 2> LblOlive{};
    std::array<QLabel *, 4> LblOlio{};
    QLabel *LblTotMovimenti = nullptr;
    QLabel *PiedeVendite = nullptr;
    QLabel *PiedeMolitura = nullptr;
    QPushButton *CmdRicerca = nullptr;
    QPushButton *CmdAnteprima = nullptr;
    QPushButton *CmdStampa = nullptr;
    QPushButton *CmdChiudi = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void InviaReport(bool anteprima);

    MovimentiFornitore::Fornitore m_fornitore;
    MovimentiFornitore::Filtro m_filtro;
};

// The filter of a supplier's sold olives (caption " Ricerca", modal): a buyer and the milling
// dates, handed on "OK" to the supplier movements window that is open (FiltroFornitori).
class FrmFornitori_FiltraMovimenti : public QDialog
{
    Q_OBJECT
public:
    explicit FrmFornitori_FiltraMovimenti(QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    void ConfermaProduttore();
    void CmdOK_Click();

    QLineEdit *txtcodice = nullptr;
    QLineEdit *TxtRagioneS = nullptr;
    QLineEdit *TxtDataFrom = nullptr;
    QLineEdit *TxtDataTo = nullptr;
    QWidget *FrameRicerca = nullptr;
    ElencoRicerca *DataProduttori = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdChiudi = nullptr;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void txtcodice_GotFocus();
    void txtcodice_Change(const QString &testo);
};
