#pragma once

#include "registries/ui/FrmAnagraficaSoggetti.h"

class QCheckBox;
class QComboBox;

// The suppliers (" Fornitori"): the name in surname and first name, five provinces of
// production, the linked producer chosen from a list that follows what is typed, and "&Importa",
// which starts a new supplier taken over from the producer picked there. New is F5: F2 opens the
// producer list.
class FrmFornitori : public FrmAnagraficaSoggetti
{
    Q_OBJECT
public:
    explicit FrmFornitori(QWidget *parent = nullptr);

    QLineEdit *TxtCodProdCollegato = nullptr;
    QComboBox *CmbAutofattura = nullptr;
    QPushButton *CmdImporta = nullptr;
    QWidget *FrameProduttori = nullptr;
    ElencoRicerca *DataProduttori = nullptr;

    void CmdImporta_Click();

protected:
    void comuneTrovato(const Comuni::Comune &comune) override;
    QString cognomePerCalcolo() const override;
    QString nomePerCalcolo() const override;
    void aggiornaStato() override;
    bool proponiNuova(db::Database &db, Scheda &scheda) override;
    void primaDiScrivere(Scheda &scheda) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisciProduttori();
    void produttoreCollegato_GotFocus();
    void produttoreCollegato_Change(const QString &testo);
    void produttoreCollegato_LostFocus();
    void produttoreScelto();
    void autofattura_LostFocus();

    bool m_produttoreScelto = false; // a producer was picked in the list since the box was entered
    bool m_importa = false;          // a new supplier taken over from a producer is pending
};
