#pragma once

#include "foundation/ui/ElencoDocumenti.h"

#include <QDialog>

class QPushButton;
class QTableView;
class QTableWidget;
namespace db {
class DataSource;
class DataSourceModel;
} // namespace db
namespace FiltroElenco {
struct Risultato;
}

// The one list of documents that the archive windows open on their own documents (the contract
// is ElencoDocumenti::Apertura). A read-only grid on the opener's query, fetched as it scrolls,
// with footers under the columns; the fields are headed in words and a row's technical key
// ("ID") is read but not shown. "Documento" (also double click, Enter, Esc or Tab in the grid)
// hands the picked document to the opener and closes the list; "&Filtro" narrows it, " Stampa "
// prints it as a boxed listing, "Esporta CSV" writes it to a file.
class FrmElencoDocumenti : public QDialog
{
    Q_OBJECT
public:
    FrmElencoDocumenti(QWidget *parent, ElencoDocumenti::Apertura apertura);
    ~FrmElencoDocumenti() override;

    // The opener registered with ElencoDocumenti: shows the list modally over `opener`.
    static void Apri(QWidget *opener, const ElencoDocumenti::Apertura &apertura);

    QTableView *DBGrid1() const { return m_griglia; }
    db::DataSource *DataArchivio() const { return m_sorgente; }
    QPushButton *CmdFiltro() const { return m_filtro; }
    QPushButton *CmdStampa() const { return m_stampa; }
    int DOCUMENTO1() const { return m_apertura.tipo; }
    // The footer text under a column.
    QString piede(int colonna) const;

    // "Documento": the picked row to the opener, then the list closes.
    void CmdMaschera_Click();
    void CmdStampa_Click();
    // Writes the list to `percorso` and tells the user how it went.
    void EsportaIn(const QString &percorso);
    // The list's new query and layout (what the filter gives).
    void applicaFiltro(const FiltroElenco::Risultato &r);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void CmdFiltro_Click();
    void CmdEsportaCSV_Click();
    void apriQuery(const QString &sql, const QVariantList &valori);
    void posiziona();
    void applicaColonna(int colonna, int larghezza, const std::optional<QString> &formato,
                        const std::optional<QString> &piede);
    void nascondiColonne();
    void allineaPiedi();

    ElencoDocumenti::Apertura m_apertura;
    db::DataSource *m_sorgente;
    QTableView *m_griglia;
    db::DataSourceModel *m_modello = nullptr;
    QTableWidget *m_piedi;
    QPushButton *m_documento;
    QPushButton *m_filtro;
    QPushButton *m_stampa;
    QPushButton *m_esporta;
    QPushButton *m_guida;
    QStringList m_testiPiede;
};
