#include "foundation/ui/MessaggiBox.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon icona(Messaggi::Icona i)
{
    switch (i) {
    case Messaggi::Icona::Informazione:
        return QMessageBox::Information;
    case Messaggi::Icona::Esclamazione:
        return QMessageBox::Warning;
    case Messaggi::Icona::Critico:
        return QMessageBox::Critical;
    case Messaggi::Icona::Domanda:
        return QMessageBox::Question;
    case Messaggi::Icona::Nessuna:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

Messaggi::Risposta MessaggiBox::mostra(const Messaggio &m)
{
    QMessageBox box(icona(m.icona), m.titolo.isEmpty() ? QStringLiteral("Torchivar") : m.titolo,
                    m.testo, QMessageBox::NoButton, QApplication::activeWindow());
    struct Voce
    {
        Risposta risposta;
        QString testo;
        QMessageBox::ButtonRole ruolo;
    };
    std::vector<Voce> voci;
    switch (m.pulsanti) {
    case Pulsanti::Ok:
        voci = {{Risposta::Ok, QStringLiteral("OK"), QMessageBox::AcceptRole}};
        break;
    case Pulsanti::OkAnnulla:
        voci = {{Risposta::Ok, QStringLiteral("OK"), QMessageBox::AcceptRole},
                {Risposta::Annulla, QStringLiteral("Annulla"), QMessageBox::RejectRole}};
        break;
    case Pulsanti::SiNo:
        voci = {{Risposta::Si, QStringLiteral("&Sì"), QMessageBox::YesRole},
                {Risposta::No, QStringLiteral("&No"), QMessageBox::NoRole}};
        break;
    case Pulsanti::SiNoAnnulla:
        voci = {{Risposta::Si, QStringLiteral("&Sì"), QMessageBox::YesRole},
                {Risposta::No, QStringLiteral("&No"), QMessageBox::NoRole},
                {Risposta::Annulla, QStringLiteral("Annulla"), QMessageBox::RejectRole}};
        break;
    case Pulsanti::SiNoOkAnnulla:
        voci = {{Risposta::Si, QStringLiteral("&Sì"), QMessageBox::YesRole},
                {Risposta::No, QStringLiteral("&No"), QMessageBox::NoRole},
                {Risposta::Ok, QStringLiteral("OK"), QMessageBox::ActionRole},
                {Risposta::Annulla, QStringLiteral("Annulla"), QMessageBox::RejectRole}};
        break;
    }
    for (qsizetype i = 0; i < m.testiPulsanti.size() && i < qsizetype(voci.size()); ++i)
        voci[size_t(i)].testo = m.testiPulsanti[i];
    std::vector<std::pair<QAbstractButton *, Risposta>> pulsanti;
    for (const Voce &v : voci) {
        QPushButton *b = box.addButton(v.testo, v.ruolo);
        pulsanti.emplace_back(b, v.risposta);
        if (v.risposta == m.predefinita)
            box.setDefaultButton(b);
    }
    box.exec();
    for (const auto &[b, r] : pulsanti)
        if (box.clickedButton() == b)
            return r;
    // Closed with Escape or the window's close box.
    if (m.pulsanti == Pulsanti::SiNo)
        return Risposta::No;
    return m.pulsanti == Pulsanti::Ok ? Risposta::Ok : Risposta::Annulla;
}

std::optional<QString> MessaggiBox::input(const QString &richiesta, const QString &titolo,
                                          const QString &predefinito)
{
    bool ok = false;
    QString testo = QInputDialog::getText(QApplication::activeWindow(),
                                          titolo.isEmpty() ? QStringLiteral("Torchivar") : titolo,
                                          richiesta, QLineEdit::Normal, predefinito, &ok);
    if (!ok)
        return std::nullopt;
    return testo;
}
