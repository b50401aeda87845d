#pragma once

#include <QFrame>

// A ruler beside the text preview: text columns across (labelled every five, 1 to 130) or
// text lines down (numbered 1 to 66), spaced by the preview's fixed-pitch font and moved with
// its scrolling.
class Righello : public QFrame
{
    Q_OBJECT
public:
    enum class Verso { Orizzontale, Verticale };

    Righello(Verso verso, QWidget *parent = nullptr);

    // The font of the text the ruler measures, and where the text starts (pixels).
    void impostaFont(const QFont &font);
    void impostaMargine(int pixel);
    void impostaScostamento(int pixel);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Verso m_verso;
    QFont m_font;
    int m_margine = 0;
    int m_scostamento = 0;
};
