#pragma once

#include "printtools/MotoreReport.h"

#include <QMainWindow>
#include <QPrinter>

class QAction;
class QLabel;
class QPrintPreviewWidget;

namespace printtools {

struct ServiziStampa;

// The preview of a prepared report: the same pages the printer gets, with page navigation,
// zoom and a print button that prints them on the default printer. It stays until the user
// closes it.
class FinestraAnteprima : public QMainWindow
{
    Q_OBJECT

public:
    FinestraAnteprima(ReportPreparato report, const QString &titolo, ServiziStampa &servizi,
                      QWidget *parent = nullptr);
    ~FinestraAnteprima() override;

    int pagine() const;
    // The page shown, counted from 1.
    int paginaCorrente() const;
    QPrintPreviewWidget *anteprima() const { return m_anteprima; }

    void primaPagina();
    void paginaPrecedente();
    void paginaSuccessiva();
    void ultimaPagina();
    void stampa();

    QAction *CmdPrimaPagina = nullptr;
    QAction *CmdPaginaPrecedente = nullptr;
    QAction *CmdPaginaSuccessiva = nullptr;
    QAction *CmdUltimaPagina = nullptr;
    QAction *CmdZoomPiu = nullptr;
    QAction *CmdZoomMeno = nullptr;
    QAction *CmdAdatta = nullptr;
    QAction *CmdStampa = nullptr;
    QAction *CmdChiudi = nullptr;

signals:
    void chiusa();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void vaiA(int pagina);
    void aggiornaStato();

    ReportPreparato m_report;
    ServiziStampa &m_servizi;
    QPrinter m_stampante;
    QPrintPreviewWidget *m_anteprima = nullptr;
    QLabel *m_lblPagina = nullptr;
};

} // namespace printtools
