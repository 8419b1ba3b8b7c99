#pragma once
// Picture: shows one of up to ten pictures (PNG, BMP or JPEG files, or the program's built-in
// images), chosen by the value of its input expression; a value of 0 hides it while the
// program runs. Five view modes decide whether a picture is scaled and whether the
// instrument's size follows the picture.
//
// A picture is decoded once, when its file is chosen or loaded; switching between pictures
// only paints. What a view mode scales is limited to what the panel shows and kept until the
// layout changes.

#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "core/uOptics.h"
#include "instruments/uSettingsTable.h"

class QLabel;
class TPicturePanel;

class TQDPicture : public TQDKind<TQDPicture> {
    Q_OBJECT

public:
    static constexpr int32_t MaxPictures = 10;
    // Files beyond this are not read, pictures beyond this many pixels either way not decoded.
    static constexpr int64_t MaxFileBytes = 50LL * 1024 * 1024;
    static constexpr int32_t MaxPixels = 9000;
    static constexpr uint32_t PanelColor = 0x808080;
    static constexpr uint32_t LabelColor = 0x00FF00;

    TQDPicture();
    static const TSettingsTable<TQDPicture>& SettingsTable();

    void UpdateDisplay() override;
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;
    void SetInitValue(double value) override;

    int32_t GetPicQty() const { return PicQty; }
    // Clamped to 1 .. 10; shows the rows and stores the entries of the pictures in use. The
    // shown picture stays until the next value selects one.
    void SetPicQty(int32_t count) { SettingsTable().Put(*this, "picQty", count); }
    // Picture index 1 .. 10: the name as written, and the picture it names decoded now.
    const std::string& GetPicFile(int32_t index) const;
    void SetPicFile(int32_t index, const std::string& name);
    int32_t GetViewMode() const { return ViewMode; }
    // 0 fit, 1 stretch, 2 fixed width, 3 fixed height, 4 original size; others are ignored.
    void SetViewMode(int32_t mode) { SettingsTable().Put(*this, "viewMode", mode); }
    bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool show) { SettingsTable().Put(*this, "showDenom", show); }
    bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool show) { SettingsTable().Put(*this, "showSource", show); }
    const TFont& GetLabelFont() const { return LabelFont; }
    void SetLabelFont(const TFont& font);

    int32_t GetCurrentPicture() const { return CurrentPicture; }
    // The decoded picture of an index (null when empty), and why it is empty when its file
    // could not be used.
    const QImage& Picture(int32_t index) const;
    QString PictureProblem(int32_t index) const;
    // The rectangle the current picture is laid out in, the size it is drawn at, and the part
    // of that the panel shows (all empty without a picture).
    TPicSize CurrentRect() const;
    TPicSize CurrentDrawn() const;
    TPicSize CurrentVisible() const;
    // The pixels held for showing the current picture (its scaled visible part, or nothing when
    // it is drawn unscaled).
    QSize ScaledCacheSize() const;

    // Decodes one picture: a name beginning with ":" is a built-in image; other names that
    // are not absolute are looked up in folder (the project's) first, then as given. Only a
    // regular file of at most MaxFileBytes is read, and only a picture whose header gives at
    // most MaxPixels either way is decoded. A null image with the problem's source text
    // (context "uqdpicture") otherwise.
    static QImage ReadPicture(const std::string& name, const std::string& folder, const char*& problem);
    // Where ReadPicture looks for name (empty for a built-in image or an empty name).
    static std::string PicturePath(const std::string& name, const std::string& folder);

    QWidget* PicturePanel;
    QLabel* NameLabel;

private:
    friend class TPicturePanel;
    struct TEntry {
        std::string File;
        QImage Image;
        // Source text of why Image is empty although File names something.
        const char* Problem = nullptr;
        // What can be seen of the picture scaled for the current layout (the part ScaledArea
        // of the panel); null until first drawn scaled.
        QPixmap Scaled;
        QRect ScaledArea;
    };

    void StorePicQty(int32_t count);
    void StoreViewMode(int32_t mode);
    void LoadPicture(int32_t index);
    void ShowPicture(int32_t index);
    // Drops what was scaled for the old layout.
    void ApplyViewMode();
    void FitToPicture();
    // While the property panel of its sheet shows this picture: the size row's fields are
    // editable by mode and show the size that follows from it.
    void UpdatePictureSizeRow() const;
    void PaintPanel(QPainter& painter, const QRect& wanted);
    TPicSize PanelSize() const;
    TPicSize PicSize(int32_t index) const;
    TEntry& Entry(int32_t index) { return Entries[static_cast<std::size_t>(index - 1)]; }
    const TEntry& Entry(int32_t index) const { return Entries[static_cast<std::size_t>(index - 1)]; }

    std::array<TEntry, MaxPictures> Entries;
    int32_t CurrentPicture = 1;
    int32_t PicQty = 1;
    int32_t ViewMode = vmFixWidth;
    bool ShowSource = false;
    bool ShowDenom = false;
    TFont LabelFont;
};
