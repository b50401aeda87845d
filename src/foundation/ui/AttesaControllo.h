#pragma once

#include <QString>

// What the office sees when a save waits for the day's damage check of the archive (the first
// save of the day on a large archive, the file read whole in the background): after a moment,
// the progress window "ELABORAZIONE IN CORSO" saying what is awaited, its bar the tables read,
// closed by itself when the check ends and the save goes on. The window takes no input
// meanwhile: the save is half made.
namespace AttesaControllo {

// Makes every wait of the window thread for a check show the progress window.
void installa();

// The words of the progress window for the archive `path`.
QString testo(const QString &path);

} // namespace AttesaControllo
