#pragma once
// Numeric display: the result of its input expression as a number, optionally preceded by its
// name and expression and followed by a unit.
//
// The face is painted, not built from labels: frame and name text do not change with the
// value and are drawn once into a cached picture; a new value repaints only the value's field.

#include <QPixmap>
#include <QString>
#include <string>

#include "base/uVisibleArea.h"
#include "instruments/uCaptionPart.h"
#include "instruments/uQDControls.h"
#include "painters/uFramePainter.h"
#include "painters/uTextPainter.h"

class TQDNumericDisp : public TQDKind<TQDNumericDisp> {
    Q_OBJECT

public:
    static constexpr int32_t MaxUnit = TCaptionPart::MaxUnit;
    // More fraction digits than a double carries are never shown, whatever is stored.
    static constexpr int32_t MaxShownDecimals = 32;

    TQDNumericDisp();
    static const TSettingsTable<TQDNumericDisp>& SettingsTable();

    void UpdateDisplay() override;
    void ResetValue() override;
    void NameChanged() override;
    void SourceChanged() override { NameChanged(); }
    void PanelResize() override;

    int32_t GetDecimals() const { return Decimals; }
    // Shows the current value again at once.
    void SetDecimals(int32_t decimals) { SettingsTable().Put(*this, "decimal", decimals); }
    bool GetFixedDecimals() const { return FixedDecimals; }
    void SetFixedDecimals(bool fixed) { SettingsTable().Put(*this, "fixedDecimal", fixed); }
    const std::string& GetUnit() const { return Caption.UnitText; }
    // At most 10 characters.
    void SetUnit(const std::string& unit) { SettingsTable().Put(*this, "unit", unit); }
    bool GetShowName() const { return Caption.ShowName; }
    void SetShowName(bool show) { SettingsTable().Put(*this, "showName", show); }
    bool GetShowSource() const { return Caption.ShowSource; }
    void SetShowSource(bool show) { SettingsTable().Put(*this, "showSource", show); }
    bool GetShowUnit() const { return Caption.ShowUnit; }
    void SetShowUnit(bool show) { SettingsTable().Put(*this, "showUnit", show); }
    const TFont& GetTextFont() const { return TextFont; }
    void SetTextFont(const TFont& font);

    // What the face shows, and where.
    const QString& ValueText() const { return ValueField.Text; }
    const QString& NameText() const { return NameField.Text; }
    QRect ValueRect() const { return ValueField.Rect; }
    QRect NameRect() const { return NameField.Rect; }
    const QFont& TextQFont() const { return ValueField.Font; }

    // The pixels the cached frame and captions hold (what can be seen, at most).
    QSize StaticCacheSize() const { return Static.PixelSize(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Frame and name into the cached picture of what a paint of wanted needs.
    void PaintStatic(const QRect& wanted);

    int32_t Decimals = 2;
    bool FixedDecimals = false;
    TCaptionPart Caption;
    TFont TextFont;
    TTextField NameField;
    TTextField ValueField;
    TPartPixmap Static;
    bool StaticValid = false;
    TFrameLook StaticFrame;
};
