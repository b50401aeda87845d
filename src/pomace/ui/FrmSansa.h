#pragma once

#include <QWidget>
#include <array>

class ContestoSansa;
class QLabel;
class QPushButton;

// "&Sansa": the pomace stock of the open archive, month by month over the season and for the
// whole archive, from `ContestoSansa`. The starting point of new pomace documents (F5 sale,
// "Ddt Restituizione ai prod." return), the cumulative invoices (F6) and the list of documents
// (F8, or a click on a month's CS, CE or AU figure for that month's documents). One instance,
// modeless; it recomputes when it opens, and "&Chiudi" sets the figures back to "0".
class FrmSansa : public QWidget
{
    Q_OBJECT
public:
    explicit FrmSansa(ContestoSansa &contesto, QWidget *parent = nullptr);

    // The shell's opener: nothing without an open archive.
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    // The month rows top to bottom: September to August.
    static const std::array<int, 12> &ordineMesi();

    void CmbDDT_Click();
    void CmdDDTRitiroProduttori_Click();
    void SSCommand3_Click();
    void CmdMovimenti_Click();
    void CMBGUIDA_Click();
    void CmdChiudi_Click();
    // A click on the figure of `causale` ("CS", "CE", "AU") in month `mese` (1-12).
    void apriMese(const QString &causale, int mese);

    // Figures of the current situation.
    QLabel *LblSansaProdotta = nullptr, *LblSansaScaricata = nullptr,
           *LblSansaCedutaTerzi = nullptr, *LblSansaAltroUtilizzo = nullptr,
           *LblSansaRestituita = nullptr, *LblSansaResidua = nullptr;
    // Month figures by calendar month (index 1-12).
    std::array<QLabel *, 13> LblProdotta{}, LblScaricata{}, LblCedutaTerzi{}, LblAltroUtilizzo{},
        LblRestituita{}, LblResidua{};
    QPushButton *CmbDDT = nullptr, *CmdDDTRitiroProduttori = nullptr, *SSCommand3 = nullptr,
                *CmdMovimenti = nullptr, *CMBGUIDA = nullptr, *CmdChiudi = nullptr;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    void mostra();

    ContestoSansa &m_contesto;
};
