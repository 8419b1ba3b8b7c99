#include "propedit/uEEDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <utility>

#include "painters/uToolkitBridge.h"

namespace {

template <typename Dialog> Dialog* OpenOver(Dialog* dlg)
{
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowModality(Qt::WindowModal);
    dlg->open();
    return dlg;
}

} // namespace

std::function<void(QWidget*, uint32_t, std::function<void(uint32_t)>)> TEEDialogs::PickColor =
    [](QWidget* over, uint32_t color, std::function<void(uint32_t)> chosen) {
        auto* dlg = new QColorDialog(ToQColor(color), over);
        QObject::connect(dlg, &QColorDialog::colorSelected, dlg, [chosen = std::move(chosen)](const QColor& c) {
            if (c.isValid())
                chosen(FromQColor(c));
        });
        OpenOver(dlg);
    };

std::function<void(QWidget*, const TFont&, std::function<void(const TFont&)>)> TEEDialogs::PickFont =
    [](QWidget* over, const TFont& font, std::function<void(const TFont&)> chosen) {
        auto* dlg = new QFontDialog(ToQFont(font), over);
        const uint32_t color = font.Color;
        QObject::connect(dlg, &QFontDialog::fontSelected, dlg,
                         [chosen = std::move(chosen), color](const QFont& f) { chosen(FromQFont(f, color)); });
        OpenOver(dlg);
    };

std::function<void(QWidget*, const QString&, const QString&, const QString&, bool, std::function<void(const QString&)>)>
    TEEDialogs::PickFile = [](QWidget* over, const QString& title, const QString& filter, const QString& dir, bool save,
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
