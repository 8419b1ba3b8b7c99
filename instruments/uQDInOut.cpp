#include "instruments/uQDInOut.h"

#include <QLabel>

#include "core/uTerminal.h"
#include "instruments/uShape.h"

TFLSet* TQDInOut::Section = nullptr;
TEEListing* TQDInOut::Listing = nullptr;

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("uqdinout", text); }
constexpr uint32_t Silver = 0xC0C0C0;
} // namespace

TQDInOut::TQDInOut(QWidget* owner) : TQDElement(owner, ioInOut)
{
    KindCode = 0;
    KindName = "QDInOut";
    FileSection = Section;
    HiddenInRun = true;
    Denom = Tr("E/A-Kanal").toStdString();
    Frame->SetBrushColor(Silver);
    SetFrameColor(Silver);
    // The output part lives inside this instrument and goes with it.
    Output = new TQDElement(this, ioOutput);
    Output->KindName = "QDInOutLineOut";
    Output->IsSubElement = true;
    Output->hide();
    NameLabel = new QLabel(this);
    InLabel = new QLabel(this);
    OutLabel = new QLabel(this);
    ArrowLabel = new QLabel(this);
    ArrowLabel->setPixmap(QPixmap::fromImage(BuiltinImage("arrow").scaled(18, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    Resize(120, 60);
    NameChanged();
    ShowOnSheet();
}

TQDInOut::~TQDInOut()
{
    delete Output;
}

TQDInOut* TQDInOut::ElemCreate() { return new TQDInOut; }

const std::string& TQDInOut::GetOutSource() const
{
    return Output->GetSource();
}

void TQDInOut::SetOutSource(const std::string& source)
{
    Output->SetSource(source);
    NameChanged();
}

void TQDInOut::SetShowDenom(bool show)
{
    if (ShowDenom == show)
        return;
    ShowDenom = show;
    SetHeight(show ? 60 : 40);
    NameChanged();
}

void TQDInOut::Forward(const std::string& frame)
{
    if (!Terminal || !Terminal->Connected() || !CompiledOk)
        return;
    // A text relayed onto a longer channel number can outgrow what any receiver takes.
    if (frame.size() > static_cast<std::size_t>(MaxFrameLength)) {
        TooLong.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    bool sent = false;
    // Inside the receive path the terminal lock is already held.
    if (TTerminal::InsideProcessCommand())
        Terminal->SendCommandNoLock(Output->OutChannel, frame, sent);
    else
        Terminal->SendCommand(Output->OutChannel, frame, sent);
}

void TQDInOut::SetValue(double value)
{
    TElementBase::SetValue(value);
    Forward(NumericFrame(Output->OutChannel, value));
}

void TQDInOut::SetText(std::string_view text)
{
    TElementBase::SetText(text);
    Forward(TextFrame(Output->OutChannel, text));
}

void TQDInOut::NameChanged()
{
    NameLabel->setText(ShowDenom ? QString::fromStdString(Denom) : QStringLiteral(" "));
    NameLabel->setVisible(ShowDenom);
    InLabel->setText(QString::fromStdString(Source));
    OutLabel->setText(QString::fromStdString(Output->GetSource()));
    PanelResize();
}

void TQDInOut::PanelResize()
{
    const int w = std::max(0, width() - 3);
    const int top = ShowDenom ? 20 : 0;
    NameLabel->setGeometry(3, 0, w, 20);
    InLabel->setGeometry(28, top, std::max(0, w - 25), 20);
    OutLabel->setGeometry(28, top + 20, std::max(0, w - 25), 20);
    ArrowLabel->setGeometry(6, top + 7 + 4, 18, 12);
}

void TQDInOut::ShowCompileState()
{
    // Both expressions count: the input must compile, the output compile or be empty.
    uint32_t colour;
    const bool outEmpty = Output->Source.find_first_not_of(" \t") == std::string::npos;
    const bool inEmpty = Source.find_first_not_of(" \t") == std::string::npos;
    if (inEmpty && outEmpty)
        colour = EmptyColor;
    else if (CompiledOk && (Output->CompiledOk || outEmpty))
        colour = CompiledColor;
    else
        colour = FailedColor;
    Frame->SetPenColor(colour);
}

TQDElement* TQDInOut::Duplicate()
{
    return CopySettingsTo(ElemCreate());
}

void TQDInOut::DeclareFileSection()
{
    using T = TQDInOut;
    using E = TElementEntries<T>;
    E::Section s("QDINOUT", &T::ElemCreate);
    E::Denom(s);
    E::Source(s, "inSource");
    s.String("outSource", &T::GetOutSource, &T::SetOutSource);
    s.Bool("showDenom", &T::GetShowDenom, &T::SetShowDenom);
    E::Position(s);
    E::Size(s);
    s.Bool("hideInRun", &T::GetHideInRun, &T::SetHideInRun);
    Section = &s.Set;
}

void TQDInOut::BuildListing()
{
    using T = TQDInOut;
    using R = TElementRows<T>;
    TEEListing::BuildOrReuse(Listing);
    TEEETitel::Add(Tr("Eingabe/Ausgabe"));
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(QDCaption("Name"), QDCaption("Zeigen"), Bind<T, std::string>(&T::GetDenom, &T::SetDenom),
                             Bind<T, bool>(&T::GetShowDenom, &T::SetShowDenom));
    TEEEEingang::Add(Bind<T, std::string>(&T::GetSource, &T::SetSource));
    TEEEAusgang::Add(Bind<T, std::string>(&T::GetOutSource, &T::SetOutSource));
    TEEELinie::Add();
    R::Position();
    R::Size();
    TEEELinie::Add();
    TEEEAuswahlFeld::Add(Tr("Beim Ausführen"), Tr("ausblenden"), Bind<T, bool>(&T::GetHideInRun, &T::SetHideInRun));
    TEEELinie::Add();
    TEEEBeschreibung::Add(160, Tr("Eingehende Werte werden berechnet und sofort an den Ausgang geleitet. Auf diese Weise "
                                  "können von der Gegenstelle ausgelöste Berechungen durchgeführt werden oder auch Werte "
                                  "von einer Schnittstelle an die nächste weitergeleitet werden.\n"
                                  "Wenn kein Ausgang angegeben ist, wird der Eingang dennoch berechnet."));
    TEEELinie::Add();
    TPropertyEditor::ArrangeCurrent();
}
