#pragma once
// A sheet's background: a fill colour for run mode, one for edit mode, and an optional picture
// at the top-left corner, scaled by one of four rules and clipped by the sheet.

#include <QFile>
#include <QImage>
#include <QObject>
#include <cstdint>
#include <string>

#include "propedit/uPropertyEditor.h"

class QPainter;
class QRect;
class TListingBuilder;
class TPropertyEditor;

// What a background needs of the sheet it belongs to; the sheet implements it.
class IBackgroundOwner {
public:
    // Whether the sheet is the visible one: only its background keeps a decoded picture.
    virtual bool BackgroundShown() const = 0;
    // Whether a project is being read: pictures wait until the file is complete.
    virtual bool BackgroundLoading() const = 0;
    // The look changed; with colour, the fill colours did (the tab strip may follow).
    virtual void BackgroundChanged(bool colour) = 0;
    // A stored picture name resolved against the project's folder.
    virtual std::string PicturePath(const std::string& name) const = 0;
    // The property panel the background's page shows in; null: none.
    virtual TPropertyEditor* BackgroundEditor() const = 0;

protected:
    ~IBackgroundOwner() = default;
};

class TSheetBckgnd : public QObject {
    Q_OBJECT

public:
    enum TPicMode : int32_t { pmStretch = 0, pmFixWidth = 1, pmFixHeight = 2, pmOrig = 3 };

    static constexpr uint32_t DefaultBckColor = 0xE9DCD1;
    static constexpr uint32_t DefaultEditColor = 0xD2EAEC;
    static constexpr int32_t MaxSize = 9000;

    // Owner may be null (a background of no sheet: shown, never loading, names unresolved).
    explicit TSheetBckgnd(IBackgroundOwner* owner);

    IBackgroundOwner* const Owner;

    // Accessors of the file entries and the rows; each change rescales and repaints as needed.
    uint32_t GetBckColor() const { return bckColor; }
    void SetBckColor(uint32_t color);
    uint32_t GetEditColor() const { return editColor; }
    void SetEditColor(uint32_t color);
    const std::string& GetPicFile() const { return picFile; }
    // Loads the picture (a file that cannot be read leaves none), rescales, repaints.
    void SetPicFile(const std::string& name);
    int32_t GetPicMode() const { return picMode; }
    void SetPicMode(int32_t mode);
    int32_t GetPicWidth() const { return picWidth; }
    // Values above 9000 are ignored.
    void SetPicWidth(int32_t width);
    int32_t GetPicHeight() const { return picHeight; }
    void SetPicHeight(int32_t height);

    // The decoded picture and its scaled bitmap exist only while the sheet is shown: a
    // project of many sheets with pictures costs the memory of the visible one.
    const QImage& Picture() const { return PictureImage; }
    const QImage& DisplayBitmap() const { return Display; }
    // The size the picture is shown at, known without decoding it.
    int32_t DisplayWidth = 0;
    int32_t DisplayHeight = 0;

    // Back to the defaults: no picture, mode fixWidth, default colours and sizes.
    void ResetBackground();
    // Works out the display size from the picture's size and the mode; rebuilds the bitmap
    // when the sheet is shown.
    void ResizePicture();
    // Decodes and scales the picture if it is not built yet (the sheet is being shown).
    void BuildDisplay();
    // Frees the picture and its bitmap (another sheet is shown).
    void DropDisplay();
    // Fills rect with the mode's colour and draws the picture at the top-left corner, clipped;
    // builds the bitmap first when it is not there.
    void Paint(QPainter& painter, const QRect& rect, bool editMode);

    // The background page, built by the property editor on its first show and re-captioned on a
    // language change.
    static void BuildListing(TListingBuilder& lb);
    // Shows this background's page in its sheet's property panel.
    void ShowListing();

private:
    void Repaint();
    bool OpenPicture(const std::string& name, QFile& file) const;
    bool Loading() const;
    // Whether the sheet is the visible one and no project is being read.
    bool Shown() const;
    // While the property panel shows this background: the size row's fields are editable by
    // mode and show the size that follows from it.
    void UpdateSizeRow() const;

    uint32_t bckColor = DefaultBckColor;
    uint32_t editColor = DefaultEditColor;
    std::string picFile;
    int32_t picMode = pmFixWidth;
    int32_t picWidth;
    int32_t picHeight;
    // Of the picture file, read from its header; empty when there is no usable picture.
    QSize PictureSize;
    QImage PictureImage;
    QImage Display;
};

// Start-up of the sheets' side of the property panel: editor gets the background's page (a
// sheet book shows its pages in the editor it is given, TSheetBook::SetEditor).
void InitPropertyEditor(TPropertyEditor& editor);
