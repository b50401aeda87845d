#pragma once

#include <QLabel>
#include <QStatusBar>

// The main window's status bar: five panels (mill caption, mill, season caption, season,
// working date), each with its tooltip, reporting clicks by panel number (1 to 5).
class BarraStato : public QStatusBar
{
    Q_OBJECT
public:
    explicit BarraStato(QWidget *parent = nullptr);

    void impostaTesto(int pannello, const QString &testo);
    QString testo(int pannello) const;
    QLabel *pannello(int n) const;

Q_SIGNALS:
    void pannelloCliccato(int pannello);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QLabel *m_pannelli[5] = {};
};
