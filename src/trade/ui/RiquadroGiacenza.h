#pragma once

class QFrame;
class QLabel;
class QWidget;

// The "Giacenza" frame beside a tank draw's quantity box: the stock the chosen tank still holds
// for the document being written. It shows only once a tank is chosen; hidden, it keeps its
// room, so that the row does not move when it appears.
struct RiquadroGiacenza
{
    QFrame *frame = nullptr;    // "FrameQuantita"
    QLabel *giacenza = nullptr; // "LblGiacenza", the figure

    static RiquadroGiacenza crea(QWidget *padre);
};
