/*
 * Turns the number in an edit field into one command for the output channel; the button's click
 * and Enter both end in Send(). Key presses pass through eventFilter on their way to the field,
 * while Send() checks the finished text. Caption changes run through NameChanged, which measures
 * the unit, into PanelResize, which places the parts and marks the cached picture stale. The next
 * paintEvent then rebuilds that picture, so texts and fonts have to be set before the layout runs.
 */
#include "instruments/uQDNumericOut.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QLineEdit>
#include <QToolButton>

#include "core/uTerminal.h"
#include "expr/uValueText.h"
#include "base/uShape.h"
#include "painters/uToolkitBridge.h"
#include "instruments/uSendAnim.h"
#include "painters/uFramePainter.h"

template class TQDKind<TQDNumericOut>;

namespace {
constexpr uint32_t OutBackColor = 0xF0F0F0;
} // namespace

const TSettingsTable<TQDNumericOut>& TQDNumericOut::SettingsTable()
{
    using T = TQDNumericOut;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDNUMERICOUT", "uqdnumericout");
        t.Title(QT_TRANSLATE_NOOP("uqdnumericout", "Numerische Ausgabe"));
        t.Line();
        TCaptionPart::Rows(t, &T::Caption, true, efRelabel);
        t.PlaceRows();
        // The key filter reads IntOnly at the moment of a key press, so a change needs no refresh;
        // text already in the field stays as it is.
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdnumericout", "Nur Ganzzahlen"), {},
                      {"intOnly", t.Field(&T::IntOnly, efNone)});
        t.Line();
        t.FaceRows(t.Access<TFont>(&T::GetTextFont, &T::SetTextFont));
        t.Line();
        t.Description(100,
                      QT_TRANSLATE_NOOP("uqdnumericout",
                                        "Sendet Zahlen als numerische (\"F\") Befehle an den angegebenen Kanal.\n"
                                        "Beispiel: Ausgang #5 und Eingabe 12,3 ergeben den Befehl #5F12,3;"));
        t.Line();
        t.FileOnly<std::string>({"edittext", t.Access<std::string>(&T::GetEditText, &T::SetEditText)});
        t.FileOrder({"denom", "source", "unit", "position", "size", "showName", "showSource", "showUnit", "intOnly",
                     "font", "bckGndColor", "frameColor", "framewidth", "edittext"});
        return t;
    }();
    return table;
}

// The edit field, the button and GlyphSource must be set up before NameChanged(), because it ends
// in PanelResize, which uses them without a null check.
TQDNumericOut::TQDNumericOut() : TQDKind(nullptr, ioOutput)
{
    TextFont = TFont{QApplication::font().family().toStdString(), 9, 0x000000, {}};
    Frame->SetBrushColor(OutBackColor);
    // The frame is painted with the face; the shape only keeps its colours.
    Frame->hide();
    // Qt does not clear the background before painting with this attribute, so paintEvent has to
    // cover the whole requested area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    NameField.Align = Qt::AlignLeft | Qt::AlignTop;
    UnitField.Align = Qt::AlignRight | Qt::AlignTop;
    ValueEdit = new QLineEdit(QStringLiteral("0"), this);
    ValueEdit->setAlignment(Qt::AlignRight);
    ValueEdit->installEventFilter(this);
    SendButton = new TSendButton(this);
    connect(SendButton, &QToolButton::clicked, this, [this] { Send(); });
    GlyphSource = BuiltinImage(QStringLiteral("ausgang4"));
    ApplyFont(ValueEdit, TextFont);
    NameField.Font = UnitField.Font = ToQFont(TextFont);
    NameField.Color = UnitField.Color = ToQColor(TextFont.Color);
    Resize(200, 40);
    SetValue(0.0);
    NameChanged();
}

void TQDNumericOut::ResetValue()
{
    SetValue(0.0);
    TQDElement::UpdateDisplay();
}

// The connection is tested first: without one the result is soNotSent, even if the text is no
// number either.
int TQDNumericOut::Send()
{
    if (!Terminal() || !Terminal()->Connected()) {
        ShowSendMarker(soNotSent);
        return soNotSent;
    }
    const std::string text = ValueEdit->text().toStdString();
    bool valid = false;
    // The converted number is dropped and just the flag counts; the command below carries the text
    // itself.
    StrToFloatCheck(text, valid);
    // The number goes out as typed; a command longer than any receiver takes is not sent.
    const std::string frame = "#" + std::to_string(OutChannel) + "F" + text + ";";
    // The limit counts the whole command: channel 5 with "12,3" makes "#5F12,3;", which is 8
    // characters and not 4.
    if (!CompiledOk || !valid || frame.size() > static_cast<std::size_t>(MaxFrameLength)) {
        ShowSendMarker(soUnusable);
        return soUnusable;
    }
    return SendFrame(frame);
}

bool TQDNumericOut::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ValueEdit || event->type() != QEvent::KeyPress)
        return TQDElement::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter. Returning true ends the
    // event here, so the edit field does not see it.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        Send();
        return true;
    }
    // Only typed characters are filtered; editing keys and shortcuts keep working.
    const QString text = key->text();
    // Arrow keys carry no text and Ctrl+V carries a modifier, so both go on to the field. Pasted
    // text is therefore first checked in Send().
    if (text.isEmpty() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QChar c = text.front();
    // Backspace (0x08) and Delete (0x7F) arrive as control characters and must pass, or the field
    // could not be edited.
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return false;
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
        return false;
    if (!IntOnly && (c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E')))
        return false;
    return true;
}

void TQDNumericOut::NameChanged()
{
    NameField.Text = QString::fromStdString(Caption.NameText(Denom, Source));
    if (Caption.ShowUnit) {
        UnitField.Text = QString::fromStdString(Caption.UnitText);
        // Measured before PanelResize, which places the unit from this width and takes 0 as "no
        // unit".
        UnitWidth = TextWidthOf(UnitField.Text, UnitField.Font);
    } else {
        UnitWidth = 0;
        UnitField.Text.clear();
    }
    PanelResize();
}

// From the left: name, edit field, unit, and a square button at the right edge. At 200 x 40 with a
// frame of 1 and no name or unit, b is 38, the button starts at 161 and the field spans 1 to 161.
// A unit 20 wide starts at 138 and leaves the field 138 - 1 - 5 = 132.
void TQDNumericOut::PanelResize()
{
    const int f = UsedFrameWidth();
    const int W = width(), H = height();
    const int n = NameField.Text.isEmpty() ? 0 : TextWidthOf(NameField.Text, NameField.Font);
    NameField.Rect = QRect(f + 3, f + 3, n, std::max(0, H - 2 * f - 3));
    const int b = std::max(0, H - 2 * f);
    SendButton->setGeometry(W - f - b, f, b, b);
    UnitField.Rect = QRect(W - f - 3 - UnitWidth - b, f + 3, UnitWidth, std::max(0, H - 2 * f - 3));
    const int editLeft = n > 0 ? NameField.Rect.x() + n + 5 : f;
    const int editWidth = UnitWidth > 0 ? UnitField.Rect.x() - editLeft - 5 : W - f - b - editLeft;
    StaticValid = false;
    update();
    ValueEdit->setGeometry(editLeft, f, std::max(0, editWidth), b);
    const int side = GlyphSideFor(b - 4, GlyphSource);
    // A resize in width alone leaves b and so the side as they were, and the glyph is not scaled
    // again.
    if (side != GlyphSide) {
        GlyphSide = side;
        Glyph = MakeGlyph(GlyphSource, side);
        SendButton->setIcon(QIcon(Glyph));
        SendButton->setIconSize(QSize(side, side));
    }
}

void TQDNumericOut::SetTextFont(const TFont& font)
{
    TextFont = font;
    // The edit field is a widget and the captions are painted, so both need the font, and before
    // Changed() reports it.
    ApplyFont(ValueEdit, font);
    NameField.Font = UnitField.Font = ToQFont(font);
    NameField.Color = UnitField.Color = ToQColor(font.Color);
    Changed(efRelabel);
}

std::string TQDNumericOut::GetEditText() const { return ValueEdit->text().toStdString(); }

void TQDNumericOut::SetEditText(const std::string& text)
{
    // setText raises no key events, so stored text reaches the field without passing the key
    // filter.
    ValueEdit->setText(QString::fromStdString(text));
    Changed(efNone);
}

void TQDNumericOut::paintEvent(QPaintEvent* event)
{
    const QRect r = event->rect() & rect();
    if (r.isEmpty())
        return;
    const TFrameLook look{Frame->BrushColor(), Frame->PenColor(), Frame->PenWidth()};
    // Frame colours and width can change without a call to PanelResize, so they are compared here.
    // The picture also has to cover the requested area at the screen's current pixel ratio.
    if (!StaticValid || !(look == StaticFrame) || !Static.Covers(r, devicePixelRatioF())) {
        StaticFrame = look;
        // Painted in the widget's own coordinates, with the captions after the frame so that they
        // lie on top of it.
        Static.Build(this, r, [this](QPainter& sp) {
            PaintFrame(sp, rect(), Frame->BrushColor(), Frame->PenColor(), Frame->PenWidth());
            NameField.Paint(sp);
            UnitField.Paint(sp);
        });
        StaticValid = true;
    }
    QPainter p(this);
    Static.Copy(p, r);
}
