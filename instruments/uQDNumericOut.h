#pragma once
// Numeric output: the user types a number and sends it as a numeric command to the output
// channel, with the send button or Enter. The text goes out exactly as typed.
//
// Name and unit are painted with the frame into a cached picture; only the edit field and the
// send button are widgets.

#include <QImage>
#include <QPixmap>
#include <string>

#include "base/uVisibleArea.h"
#include "instruments/uCaptionPart.h"
#include "instruments/uQDControls.h"
#include "painters/uFramePainter.h"
#include "painters/uTextPainter.h"

class QLineEdit;
class QToolButton;

class TQDNumericOut : public TQDKind<TQDNumericOut> {
    Q_OBJECT

public:
    static constexpr int32_t MaxUnit = TCaptionPart::MaxUnit;

    TQDNumericOut();
    static const TSettingsTable<TQDNumericOut>& SettingsTable();

    void ResetValue() override;
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;

    // The send sequence for the field's text; returns the marker's outcome.
    int Send();

    const std::string& GetUnit() const { return Caption.UnitText; }
    void SetUnit(const std::string& unit) { SettingsTable().Put(*this, "unit", unit); }
    bool GetShowName() const { return Caption.ShowName; }
    void SetShowName(bool show) { SettingsTable().Put(*this, "showName", show); }
    bool GetShowSource() const { return Caption.ShowSource; }
    void SetShowSource(bool show) { SettingsTable().Put(*this, "showSource", show); }
    bool GetShowUnit() const { return Caption.ShowUnit; }
    void SetShowUnit(bool show) { SettingsTable().Put(*this, "showUnit", show); }
    bool GetIntOnly() const { return IntOnly; }
    void SetIntOnly(bool on) { SettingsTable().Put(*this, "intOnly", on); }
    const TFont& GetTextFont() const { return TextFont; }
    void SetTextFont(const TFont& font);
    std::string GetEditText() const;
    void SetEditText(const std::string& text);
    int GetUnitWidth() const { return UnitWidth; }

    // What the face shows beside the field, and where.
    const QString& NameText() const { return NameField.Text; }
    const QString& UnitText() const { return UnitField.Text; }
    QRect NameRect() const { return NameField.Rect; }
    QRect UnitRect() const { return UnitField.Rect; }

    QLineEdit* ValueEdit;
    QToolButton* SendButton;

    // The pixels the cached frame and captions hold (what can be seen, at most).
    QSize StaticCacheSize() const { return Static.PixelSize(); }

protected:
    // The field's key filter: digits, "-" and backspace; "," "." "e" "E" unless IntOnly;
    // Enter sends. Other typed characters are dropped.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TCaptionPart Caption;
    int UnitWidth = 0;
    bool IntOnly = false;
    TFont TextFont;
    QImage GlyphSource;
    // The glyph for the current button size; rebuilt only when the size changes.
    QPixmap Glyph;
    int GlyphSide = -1;
    TTextField NameField;
    TTextField UnitField;
    // Frame, name and unit, of the part that can be seen.
    TPartPixmap Static;
    bool StaticValid = false;
    TFrameLook StaticFrame;
};
