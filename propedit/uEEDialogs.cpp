#include "propedit/uEEDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

#include "painters/uToolkitBridge.h"

std::function<bool(uint32_t&)> TEEDialogs::PickColor = [](uint32_t& color) {
    const QColor c = QColorDialog::getColor(ToQColor(color));
    if (!c.isValid())
        return false;
    color = FromQColor(c);
    return true;
};

std::function<bool(TFont&)> TEEDialogs::PickFont = [](TFont& font) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, ToQFont(font));
    if (ok)
        font = FromQFont(f, font.Color);
    return ok;
};

std::function<bool(const QString&, const QString&, const QString&, bool, QString&)> TEEDialogs::PickFile =
    [](const QString& title, const QString& filter, const QString& dir, bool save, QString& chosen) {
        chosen = save ? QFileDialog::getSaveFileName(nullptr, title, dir, filter)
                      : QFileDialog::getOpenFileName(nullptr, title, dir, filter);
        return !chosen.isEmpty();
    };
