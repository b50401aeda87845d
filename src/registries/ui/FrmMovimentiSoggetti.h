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
