/*
 * Relays what its input computes to an output channel and shows both expressions on a small face.
 * SetValue and SetText pass the result to the base class and then to Forward on the calling
 * thread, without waiting for a refresh tick. Forward works on the element inside Output, while
 * the settings table and NameChanged use the source text of the same part.
 */
#include "instruments/uQDInOut.h"

#include <QLabel>

#include "base/uShape.h"
#include "core/uTerminal.h"
#include "instruments/uSettingsTable.h"

template class TQDKind<TQDInOut>;

namespace
{
constexpr uint32_t Silver = 0xC0C0C0;
} // namespace

const TSettingsTable<TQDInOut>& TQDInOut::SettingsTable()
{
    using T = TQDInOut;
    static const TSettingsTable<T> table = [] {
        TSettingsTable<T> t("QDINOUT", "uqdinout");
        t.Title(QT_TRANSLATE_NOOP("uqdinout", "E/A-Kanal"));
        t.Line();
        // The name line comes and goes with its flag: the face grows or shrinks by a line.
        t.Name({"showDenom", t.Access<bool>(&T::GetShowDenom, [](T& o, bool show) {
                    if (o.ShowDenom == show)
                        return;
                    o.ShowDenom = show;
                    o.SetHeight(show ? 60 : 40);
                    o.Changed(efRelabel);
                })});
        t.Eingang({"inSource", t.SourceAccess()});
        t.Ausgang({"outSource", t.Access<std::string>(&T::GetOutSource, [](T& o, const std::string& source) {
                       o.Output.SetSource(source);
                       o.Changed(efRelabel);
                   })});
        t.PlaceRows();
        t.AuswahlFeld(QT_TRANSLATE_NOOP("uqdinout", "Beim Ausführen"), QT_TRANSLATE_NOOP("uqdinout", "ausblenden"),
                      {"hideInRun", t.Field(&T::HiddenInRun, efNone)});
        t.Line();
        t.Description(
            160,
            QT_TRANSLATE_NOOP("uqdinout",
                              "Eingehende Werte werden berechnet und sofort an den Ausgang geleitet. Auf diese Weise "
                              "können von der Gegenstelle ausgelöste Berechungen durchgeführt werden oder auch Werte "
                              "von einer Schnittstelle an die nächste weitergeleitet werden.\n"
                              "Wenn kein Ausgang angegeben ist, wird der Eingang dennoch berechnet."));
        t.Line();
        t.FileOrder({"denom", "inSource", "outSource", "showDenom", "position", "size", "hideInRun"});
        return t;
    }();
    return table;
}

// Forward's initializer in the class dereferences Output.Element, so Output has to stay declared
// ahead of it; members are built in declaration order, whatever this list says.
TQDInOut::TQDInOut() : TQDKind(nullptr, ioInOut), Output(this, "QDInOutLineOut")
{
    HiddenInRun = true;
    Denom = QCoreApplication::translate("uqdinout", "E/A-Kanal").toStdString();
    Frame->SetBrushColor(Silver);
    SetFrameColor(Silver);
    NameLabel = new QLabel(this);
    InLabel = new QLabel(this);
    OutLabel = new QLabel(this);
    ArrowLabel = new QLabel(this);
    ArrowLabel->setPixmap(QPixmap::fromImage(BuiltinImage("arrow").scaled(18, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    Resize(120, 60);
    NameChanged();
}

void TQDInOut::SetValue(double value)
{
    // The base call comes first, so the value is stored before it goes out.
    TElementBase::SetValue(value);
    Forward.Value(value);
}

void TQDInOut::SetText(std::string_view text)
{
    TElementBase::SetText(text);
    Forward.Text(text);
}

void TQDInOut::NameChanged()
{
    NameLabel->setText(ShowDenom ? QString::fromStdString(Denom) : QStringLiteral(" "));
    NameLabel->setVisible(ShowDenom);
    InLabel->setText(QString::fromStdString(Source));
    OutLabel->setText(QString::fromStdString(Output.Source()));
    PanelResize();
}

void TQDInOut::PanelResize()
{
    const int w = std::max(0, width() - 3);
    // Without the name line both channel lines move up by its 20 pixels. At width 120, w is 117
    // and both labels cover x 28 to 119, clear of the arrow at 6 to 23.
    const int top = ShowDenom ? 20 : 0;
    NameLabel->setGeometry(3, 0, w, 20);
    InLabel->setGeometry(28, top, std::max(0, w - 25), 20);
    OutLabel->setGeometry(28, top + 20, std::max(0, w - 25), 20);
    ArrowLabel->setGeometry(6, top + 7 + 4, 18, 12);
}

// The pen follows the output part alone; the state of the input expression is not consulted here.
void TQDInOut::ShowCompileState() { Frame->SetPenColor(Output.CompileColor()); }
