/*
 * Supplies the colour, font and file choosers as callbacks built on the toolkit's dialogs. Each
 * creates its dialog as a child of the widget passed in, connects the confirming signal to the
 * caller's callback and leaves showing it to OpenOver, which does not wait. The answer thus
 * arrives after the chooser has returned, so a callback must own what it needs.
 */
#include "propedit/uEEDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <utility>

#include "painters/uToolkitBridge.h"

namespace {

template <typename Dialog> Dialog* OpenOver(Dialog* dlg)
{
    // No caller keeps the pointer, so closing has to free the dialog, whether it was confirmed or
    // cancelled.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowModality(Qt::WindowModal);
    dlg->open();
    return dlg;
}

// The toolkit's dialogs.
TEEDialogs Standard()
{
    TEEDialogs d;
    d.PickColor = [](QWidget* over, uint32_t color, std::function<void(uint32_t)> chosen) {
        auto* dlg = new QColorDialog(ToQColor(color), over);
        QObject::connect(dlg, &QColorDialog::colorSelected, dlg, [chosen = std::move(chosen)](const QColor& c) {
            if (c.isValid())
                chosen(FromQColor(c));
        });
        OpenOver(dlg);
    };
    d.PickFont = [](QWidget* over, const TFont& font, std::function<void(const TFont&)> chosen) {
        auto* dlg = new QFontDialog(ToQFont(font), over);
        // A QFont carries no colour, so the old one is kept beside the dialog and joined to the
        // chosen font again.
        const uint32_t color = font.Color;
        QObject::connect(dlg, &QFontDialog::fontSelected, dlg,
                         [chosen = std::move(chosen), color](const QFont& f) { chosen(FromQFont(f, color)); });
        OpenOver(dlg);
    };
    d.PickFile = [](QWidget* over, const QString& title, const QString& filter, const QString& dir, bool save,
                    std::function<void(const QString&)> chosen) {
        auto* dlg = new QFileDialog(over, title, dir, filter);
        dlg->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        QObject::connect(dlg, &QFileDialog::fileSelected, dlg, [chosen = std::move(chosen)](const QString& file) {
            if (!file.isEmpty())
                chosen(file);
        });
        OpenOver(dlg);
    };
    return d;
}

} // namespace

TEEDialogs& TEEDialogs::Seam()
{
    // Built on the first call and returned by reference: a callback replaced here serves every
    // later call through Seam.
    static TEEDialogs seam = Standard();
    return seam;
}
