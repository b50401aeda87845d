#pragma once

#include "foundation/ui/FinestraScheda.h"

#include <functional>

class QTableView;
class PannelloInvio;
namespace db {
class DataSource;
class DataSourceModel;
} // namespace db

// The two master-data windows, "Invio dati SIAN: Posture" and "Invio dati SIAN: Anagrafiche":
// once after showing, the unsent tanks or subjects are staged with their warnings; "Esporta"
// writes their file after validation and marks sent exactly the staged rows. A frame over the
// Parametri row with only the file's counter bound, written when the window closes.
class FrmSianInvioAnagrafico : public FinestraScheda
{
    Q_OBJECT
public:
    enum class Genere { Posture, Anagrafiche };
    FrmSianInvioAnagrafico(Genere genere, QWidget *parent = nullptr);
    static QWidget *CreaPosture(QWidget *principale, const QString &argomento);
    static QWidget *CreaAnagrafiche(QWidget *principale, const QString &argomento);

    // The save dialog; tests replace it.
    std::function<QString(const QString &cartella, const QString &nome)> sceltaFile;

    QTableView *TDBGrid1 = nullptr;
    PannelloInvio *Pannello = nullptr;

    void Prepara();
    void CmdEsporta_Click();

private:
    Genere m_genere;
    QString m_cuaa;
    db::DataSource *m_sorgente = nullptr;
    db::DataSourceModel *m_modello = nullptr;
};
