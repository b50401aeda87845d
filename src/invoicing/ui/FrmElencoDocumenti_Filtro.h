#pragma once

#include "invoicing/FiltroElenco.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class SceltaCliente;

// "Imposta Filtro": a date range and, by kind, one customer (or, for a producer's invoices,
// every customer with totals per customer). "Applica" checks the dates and the customer, builds
// the list's query and footers (FiltroElenco) and closes; the list then shows them.
class FrmElencoDocumenti_Filtro : public QDialog
{
    Q_OBJECT
public:
    FrmElencoDocumenti_Filtro(QWidget *parent, int tipo, qint64 codProduttore);

    QLineEdit *TxtDataFrom() const { return m_dal; }
    QLineEdit *TxtDataTo() const { return m_al; }
    SceltaCliente *cliente() const { return m_cliente; }
    QCheckBox *ChkTutti() const { return m_tutti; }
    QPushButton *CmdApplica() const { return m_applica; }

    // What the last apply gave (nothing before one succeeded).
    const std::optional<FiltroElenco::Risultato> &risultato() const { return m_risultato; }

    void CmdApplica_Click();

private:
    int m_tipo;
    qint64 m_codProduttore;
    QLineEdit *m_dal;
    QLineEdit *m_al;
    SceltaCliente *m_cliente;
    QCheckBox *m_tutti;
    QPushButton *m_applica;
    QPushButton *m_chiudi;
    std::optional<FiltroElenco::Risultato> m_risultato;
};
