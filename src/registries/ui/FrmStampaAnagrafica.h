#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// " Stampa Anagrafica": the listing of one registry (the menu's argument: "PRODUTTORI",
// "CLIENTI ESTERNI", "FORNITORI", "SANSIFICI", "VETTORI") in an order chosen from a fixed list,
// with the registry's season totals refreshed first when its box is ticked. " Anteprima" (F11)
// previews and leaves the window open; "Stampa " (F12) prints and closes it.
class FrmStampaAnagrafica : public QDialog
{
    Q_OBJECT
public:
    FrmStampaAnagrafica(const QString &tabella, QWidget *parent = nullptr);
    static QWidget *Crea(QWidget *principale, const QString &argomento);

    QString Tabella() const { return m_tabella; }

    QLabel *LblDescrizione = nullptr;
    QComboBox *CmbOrdina = nullptr;
    QCheckBox *ChkTotaliProduttori = nullptr, *ChkFornitoreCampiCalcolati = nullptr,
              *ChkTotOlioAcquistato = nullptr;
    QPushButton *CmdAnteprima = nullptr, *CmdStampa = nullptr, *CmdChiudi = nullptr,
                *CmdGuida = nullptr;

    void CmdAnteprima_Click();
    void CmdStampa_Click();
    // Builds and sends the listing; true when it was sent.
    bool InviaTabulato(bool anteprima);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString m_tabella;
};
