#pragma once
// The pictures of the main window's buttons, drawn at start-up: small, plain and readable on
// the ribbon's light background. The background colour $DDDDDD is the transparent colour.

#include <QImage>
#include <QString>

constexpr uint32_t IconBackground = 0x00DDDDDD;

// Names: "new", "open", "saveas", "save", "extras", "connect", "disconnect", "reset",
// "fullwindow", "fullscreen", "leave", "close", "instrument",
// "background", "delete". An unknown name gives a blank picture.
QImage DrawIcon(const QString& name, int size = 32);
