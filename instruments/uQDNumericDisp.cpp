/*
 * Shows the latest number as text beside a caption and keeps repainting cheap. UpdateDisplay takes
 * the value from the mailbox, formats it and requests a repaint of the value field only if the
 * text changed. The frame and the name are kept as a ready picture in Static, which paintEvent
 * rebuilds when the layout, the covered area or the frame's look no longer matches, and then draws
 * the value on top.
 */
#include "instruments/uQDNumericDisp.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

#include "base/uShape.h"
#include "painters/uToolkitBridge.h"
#include "expr/uValueText.h"
#include "painters/uFramePainter.h"

template class TQDKind<TQDNumericDisp>;

const TSettingsTable<TQDNumericDisp>& TQDNumericDisp::SettingsTable()
{
    using T = TQDNumericDisp;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDNUMERICDISP", "uqdnumericdisp");
        t.Title(QT_TRANSLATE_NOOP("uqdnumericdisp", "Numerische Digitalanzeige"));
        t.Line();
        TCaptionPart::Rows(t, &T::Caption, false, efRedraw);
        t.PlaceRows();
        t.Feld<int32_t>(QT_TRANSLATE_NOOP("uqdnumericdisp", "Nachkommastellen"),
                        {"decimal", t.Field(&T::Decimals, efRevalue)});
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdnumericdisp", "Feste Kommastellen"), {},
                      {"fixedDecimal", t.Field(&T::FixedDecimals, efRedraw)});
        t.Line();
        t.FaceRows(t.Access<TFont>(&T::GetTextFont, &T::SetTextFont));
        t.Line();
        t.Description(
            140,
            QT_TRANSLATE_NOOP("uqdnumericdisp",
                              "Zeigt die vom Eingangsausdruck berechnete Zahl an. Die Eingangswerte müssen "
                              "numerische (\"F\") Befehle sein.\nBeispiel: Eingang #5+1 und Befehl #5F12,3;"));
        t.Line();
        t.FileOrder({"denom", "source", "unit", "position", "size", "showName", "showSource", "showUnit", "decimal",
                     "fixedDecimal", "font", "bckGndColor", "frameColor", "framewidth"});
        return t;
    }();
    return table;
}

TQDNumericDisp::TQDNumericDisp() : TQDKind(nullptr, ioNumericInput)
{
    IsInput = true;
    // The frame is painted with the face; the shape only keeps its colours.
    Frame->hide();
    // The face is painted whole: nothing behind it needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    NameField.Align = Qt::AlignLeft | Qt::AlignVCenter;
    ValueField.Align = Qt::AlignRight | Qt::AlignVCenter;
    // The font is set before the layout, because PanelResize measures the name in it. The zero at
    // the end goes through the usual path, so the display starts with a number instead of an empty
    // field.
    SetTextFont(TFont{QApplication::font().family().toStdString(), 16, 0x000000, {}});
    Resize(200, 50);
    NameChanged();
    SetValue(0.0);
    UpdateDisplay();
}

void TQDNumericDisp::UpdateDisplay()
{
    double value = 0.0;
    std::string text;
    bool numeric = false;
    TakeMailbox(value, text, numeric);
    // Texts are never shown; the display keeps its last number.
    if (!numeric)
        return;
    bool ok = false;
    text = FloatToTextCheck(value, ok);
    if (!ok)
        return;
    // Decimals is limited here and not where it is set, so a stored -1 counts as 0. The unit is
    // part of the text and therefore of the comparison below.
    text = FixDecimals(text, std::clamp(Decimals, 0, MaxShownDecimals), FixedDecimals) + Caption.ShownUnit();
    const QString shown = QString::fromStdString(text);
    if (shown == ValueField.Text)
        return;
    ValueField.Text = shown;
    update(ValueField.Rect);
}

void TQDNumericDisp::ResetValue()
{
    // SetValue alone would leave the old number on the face until the next refresh.
    SetValue(0.0);
    UpdateDisplay();
}

void TQDNumericDisp::NameChanged()
{
    NameField.Text = QString::fromStdString(Caption.NameText(Denom, Source));
    PanelResize();
}

void TQDNumericDisp::PanelResize()
{
    const int f = UsedFrameWidth();
    const int h = height() - 2 * f;
    // The name takes the width of its text and the value gets the rest. The value starts 3 pixels
    // before f + w while the name ends 3 past it, so they share 6: with width 200, f = 2 and w =
    // 50, the name covers x 5 to 54 and the value 49 to 194.
    const int w = TextWidthOf(NameField.Text, NameField.Font);
    NameField.Rect = QRect(f + 3, f, w, h);
    ValueField.Rect = QRect(f + w - 3, f, std::max(0, width() - 2 * f - w), h);
    // The name is part of the picture, so moving it makes the stored one stale.
    StaticValid = false;
    update();
}

void TQDNumericDisp::SetTextFont(const TFont& font)
{
    TextFont = font;
    NameField.Font = ValueField.Font = ToQFont(font);
    NameField.Color = ValueField.Color = ToQColor(font.Color);
    Changed(efRelayout);
}

void TQDNumericDisp::PaintStatic(const QRect& wanted)
{
    // Remembers the look the picture is painted with, for paintEvent to compare against the
    // frame's current colours and width.
    StaticFrame = {Frame->BrushColor(), Frame->PenColor(), Frame->PenWidth()};
    Static.Build(this, wanted, [this](QPainter& p) {
        PaintFrame(p, rect(), Frame->BrushColor(), Frame->PenColor(), Frame->PenWidth());
        NameField.Paint(p);
    });
    StaticValid = true;
}

void TQDNumericDisp::paintEvent(QPaintEvent* event)
{
    const QRect r = event->rect() & rect();
    if (r.isEmpty())
        return;
    // The frame's colours change from outside (the compile state); the picture follows.
    const TFrameLook look{Frame->BrushColor(), Frame->PenColor(), Frame->PenWidth()};
    if (!StaticValid || !Static.Covers(r, devicePixelRatioF()) || !(look == StaticFrame))
        PaintStatic(r);
    QPainter p(this);
    auto copy = [&](const QRect& part) { Static.Copy(p, part); };
    // A new value repaints only the value's field, which lies on the plain fill inside the
    // frame (but for the strip it shares with the end of the name): filling is cheaper than
    // copying that part of the picture.
    if (ValueField.Rect.contains(r)) {
        // The widget is marked opaque, so copy and fill together must cover all of r. The shared
        // strip lies at its left edge: if it ends at x 54, the fill starts at 55, and nothing is
        // left to fill when r lies wholly inside the strip.
        QRect fill = r;
        const QRect shared = r.intersected(NameField.Rect);
        if (!shared.isEmpty()) {
            copy(shared);
            fill.setLeft(shared.right() + 1);
        }
        p.fillRect(fill, ToQColor(StaticFrame.Fill));
    } else {
        copy(r);
    }
    // Drawn last in both cases, since the stored picture holds only the frame and the name.
    ValueField.Paint(p);
}
