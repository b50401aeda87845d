#include "shell/ui/AvvioProgramma.h"

#include "foundation/Ambiente.h"
#include "foundation/Avvio.h"
#include "foundation/Database.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ComandiFinestre.h"
#include "shell/AvvioPrincipale.h"
#include "shell/ui/ComandiModuli.h"
#include "shell/ui/FrmAvvio.h"
#include "shell/ui/MDI.h"

#include "printing/layouts/LayoutPredefiniti.h"
#include "printing/ui/ServiziStampaUi.h"
#include "shell/ChiusuraCampagna.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <exception>

namespace AvvioProgramma {

namespace {

QPointer<MDI> g_principale;

// The wait window: no behaviour of its own.
class FrmAttendere : public QWidget
{
public:
    FrmAttendere()
        : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("FrmAttendere"));
        setWindowTitle(QStringLiteral("TORCHIVAR"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("ATTENDERE AVVIO IN CORSO..........."), this));
    }
};

void mostraPrincipale(FrmAvvio *login, bool forzato)
{
    auto *principale = new MDI;
    principale->setAttribute(Qt::WA_DeleteOnClose);
    g_principale = principale;
    // Maximised: at its own size the button bar is cut off.
    principale->showMaximized();
    login->hide();
    // A forced login keeps its window loaded, hidden, until the exit.
    if (!forzato)
        login->deleteLater();
}

} // namespace

FrmAvvio *Main(Messaggi &messaggi)
{
    FrmAttendere attendere;
    FUNZIONI::CentraForm(&attendere);
    attendere.show();
    QCoreApplication::processEvents();

    auto &stato = GLOBALI::stato();
    bool primoAvvio = false;
    if (!Avvio::SistemaCartelle(stato, messaggi, &primoAvvio))
        return nullptr;
    // Registered first: the archive folder may have to be chosen before anything opens.
    ComandiFinestre::RegistraComandiModuli();
    try {
        // Only the very first start makes the archive folder and the archives by itself.
        if (!AvvioPrincipale::PreparaAvvio(stato, primoAvvio, messaggi, SceltaCartellaArchivi()))
            return nullptr;
        // A base archive that cannot be written would let the login fail at its first write.
        Database::ApriDatabase(AvvioPrincipale::PercorsoArchivioBase(stato));
    } catch (const db::DbError &e) {
        messaggi.errore(
            ErroriDatabase::Registra(e, QStringLiteral("Avvio"), QStringLiteral("Main")));
        return nullptr;
    } catch (const std::exception &e) {
        messaggi.errore(
            Messaggi::conMotivo(QStringLiteral("Impossibile preparare gli archivi del programma"),
                                QString::fromUtf8(e.what())));
        return nullptr;
    }
    LayoutPredefiniti::installa();
    ChiusuraCampagna::InstallaFileChiusura(Ambiente::cartellaProgramma());
    ServiziStampaUi::Installa();

    auto *login = new FrmAvvio;
    Guardia::collega(login, &FrmAvvio::entrato, login,
                     [login](bool forzato) { mostraPrincipale(login, forzato); });
    // No main window yet: the login is centred on the screen.
    FUNZIONI::CentraForm(login);
    login->show();
    return login;
}

std::function<void()> SceltaCartellaArchivi()
{
    const QString cartelle = QStringLiteral("FrmPercorsoArchivi");
    if (!ComandiFinestre::disponibile(cartelle))
        return {};
    return [cartelle] {
        ComandiFinestre::apri(cartelle, nullptr);
    };
}

MDI *finestraPrincipale()
{
    return g_principale.data();
}

} // namespace AvvioProgramma
