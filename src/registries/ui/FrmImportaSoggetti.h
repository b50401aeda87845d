#pragma once

#include "registries/ImportaSoggetti.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The subject imports' window: "Importazione Soggetti SIAN" and "Importazione Pressaverde"
// (target registry, payment mode of new producers, the file) and "Importazione Brivo" (the
// file only). "Importa" runs the import with a progress bar and an "Annulla" button, the other
// controls locked meanwhile; the messages of the run go to the program's message window once
// the import is stored.
class FrmImportaSoggetti : public QDialog
{
    Q_OBJECT
public:
    FrmImportaSoggetti(ImportaSoggetti::Tracciato tracciato, QWidget *parent = nullptr);
    // The factory of each of the three windows.
    static QWidget *CreaSian(QWidget *principale, const QString &argomento);
    static QWidget *CreaPressaverde(QWidget *principale, const QString &argomento);
    static QWidget *CreaBrivo(QWidget *principale, const QString &argomento);

    // How the messages of an import reach the user: the shell installs its message window
    // (start, one line each, show). Until one is installed they are shown in one message box.
    using MostraMessaggi = std::function<void(const QStringList &messaggi)>;
    static void registraMessaggi(MostraMessaggi mostra);
    // The file-open dialog (parent, proposed name, filter) giving the chosen path or empty on
    // cancel; the tests put their own.
    using SceltaFile =
        std::function<QString(QWidget *padre, const QString &proposto, const QString &filtro)>;
    static void impostaSceltaFile(SceltaFile scelta);

    QGroupBox *FraDestinazione = nullptr;
    QRadioButton *OptProduttori = nullptr, *OptFornitori = nullptr, *OptClienti = nullptr;
    QLabel *LblPagamento = nullptr;
    QComboBox *CmbPagamento = nullptr;
    QLineEdit *TxtPercorsoImporta = nullptr;
    QPushButton *CmdSfogliaImporta = nullptr, *CmdImporta = nullptr, *CmdAnnulla = nullptr;
    QProgressBar *Avanzamento = nullptr;

    void CmdSfogliaImporta_Click();
    void CmdImporta_Click();
    bool inCorso() const { return m_inCorso; }

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool avanzamento(qint64 letti, qint64 totale);
    void blocca(bool inCorso);

    ImportaSoggetti::Tracciato m_tracciato;
    bool m_inCorso = false;
    bool m_annullaChiesto = false;
};
