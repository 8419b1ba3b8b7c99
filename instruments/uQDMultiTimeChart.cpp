#include "instruments/uQDMultiTimeChart.h"

#include <QCheckBox>
#include <QLabel>

#include "instruments/uChartPlot.h"
#include "instruments/uShape.h"

TFLSet* TQDMultiTimeChart::Section = nullptr;
TEEListing* TQDMultiTimeChart::Listing = nullptr;

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("uqdmultitimechart", text); }

// Member-function stand-ins for the entries and rows of curve N.
template <int N>
struct TCurve {
    static const std::string& Source(const TQDMultiTimeChart& c) { return c.GetCurveSource(N); }
    static void SetSource(TQDMultiTimeChart& c, const std::string& s) { c.SetCurveSource(N, s); }
    static bool Active(const TQDMultiTimeChart& c) { return c.GetCurveActive(N); }
    static void SetActive(TQDMultiTimeChart& c, bool a) { c.SetCurveActive(N, a); }
    static uint32_t Color(const TQDMultiTimeChart& c) { return c.GetCurveColor(N - 1); }
    static void SetColor(TQDMultiTimeChart& c, uint32_t v) { c.SetCurveColor(N - 1, v); }
};

template <int N>
void CurveSourceEntry(TElementEntries<TQDMultiTimeChart>::Section& s)
{
    s.String("source" + std::to_string(N), &TCurve<N>::Source, &TCurve<N>::SetSource);
}
template <int N>
void CurveActiveEntry(TElementEntries<TQDMultiTimeChart>::Section& s)
{
    s.Bool("source" + std::to_string(N) + "Active", &TCurve<N>::Active, &TCurve<N>::SetActive);
}
template <int N>
void CurveColorEntry(TElementEntries<TQDMultiTimeChart>::Section& s)
{
    s.Color("curve" + std::to_string(N) + "Color", &TCurve<N>::Color, &TCurve<N>::SetColor);
}

template <int N>
void CurveInputRow()
{
    using T = TQDMultiTimeChart;
    auto* row = TEEEEingangUAuswahl::Add(Bind<T, std::string>(&TCurve<N>::Source, &TCurve<N>::SetSource),
                                         Bind<T, bool>(&TCurve<N>::Active, &TCurve<N>::SetActive));
    if (row) {
        row->Caption->setText(Tr("Eingang Kanal %1").arg(N));
        row->Check->setText(QDCaption("Aktiv"));
    }
}
template <int N>
void CurveColorRow()
{
    using T = TQDMultiTimeChart;
    TEEEFarbe::Add(Tr("Farbe Messkurve %1").arg(N), Bind<T, uint32_t>(&TCurve<N>::Color, &TCurve<N>::SetColor));
}
} // namespace

TQDMultiTimeChart::TQDMultiTimeChart(QWidget* owner)
    : TQDChart(owner, {"QDMulTimeChrtCH2", "QDMulTimeChrtCH3", "QDMulTimeChrtCH4"})
{
    KindCode = 4;
    KindName = "QDMultiTimeChart";
    FileSection = Section;
    Source = "#5";
    Parts[0]->SetSource("#5+2");
    Parts[1]->SetSource("#5+4");
    Parts[2]->SetSource("#5+6");
    Resize(300, 200);
    NameChanged();
    ShowOnSheet();
}

TQDMultiTimeChart* TQDMultiTimeChart::ElemCreate() { return new TQDMultiTimeChart; }

TQDElement* TQDMultiTimeChart::Duplicate() { return CopySettingsTo(ElemCreate()); }

const std::string& TQDMultiTimeChart::GetCurveSource(int n) const
{
    return n == 1 ? Source : Parts[n - 2]->GetSource();
}

void TQDMultiTimeChart::SetCurveSource(int n, const std::string& source)
{
    if (n == 1)
        SetSource(source);
    else
        Parts[n - 2]->SetSource(source);
}

void TQDMultiTimeChart::SetCurveActive(int n, bool active)
{
    Active[n - 1] = active;
    Plot->SetCurveShown(n - 1, active);
    Refit();
}

void TQDMultiTimeChart::ShowCompileState()
{
    bool allEmpty = SourceEmpty;
    bool usable = CompiledOk || SourceEmpty;
    for (const TQDElement* part : Parts) {
        allEmpty = allEmpty && part->SourceEmpty;
        usable = usable && (part->CompiledOk || part->SourceEmpty);
    }
    Frame->SetPenColor(allEmpty ? EmptyColor : usable ? CompiledColor : FailedColor);
}

void TQDMultiTimeChart::DeclareFileSection()
{
    using T = TQDMultiTimeChart;
    using E = TElementEntries<T>;
    E::Section s("QDMULTITIMECHART", &T::ElemCreate);
    E::Denom(s);
    CurveSourceEntry<1>(s);
    CurveSourceEntry<2>(s);
    CurveSourceEntry<3>(s);
    CurveSourceEntry<4>(s);
    s.String("unit", &T::GetUnit, &T::SetUnit);
    E::Position(s);
    E::Size(s);
    s.Bool("showName", &T::GetShowName, &T::SetShowName);
    s.Bool("showUnit", &T::GetShowUnit, &T::SetShowUnit);
    CurveActiveEntry<1>(s);
    CurveActiveEntry<2>(s);
    CurveActiveEntry<3>(s);
    CurveActiveEntry<4>(s);
    s.Real("dutycycle", &T::GetPeriod, &T::SetPeriod);
    s.Real("scaleTMin", &T::GetTMin, &T::SetTMin);
    s.Real("scaleTMax", &T::GetTMax, &T::SetTMax);
    s.Real("scaleYMin", &T::GetYMin, &T::SetYMin);
    s.Real("scaleYMax", &T::GetYMax, &T::SetYMax);
    s.IntXY("spacing", &T::GetSpacingX, &T::SetSpacingX, &T::GetSpacingY, &T::SetSpacingY);
    s.Font("font", &T::GetTextFont, &T::SetTextFont);
    E::BackColor(s);
    s.Color("curveBackColor", &T::GetCurveBackColor, &T::SetCurveBackColor);
    CurveColorEntry<1>(s);
    CurveColorEntry<2>(s);
    CurveColorEntry<3>(s);
    CurveColorEntry<4>(s);
    E::FrameColor(s);
    E::FrameWidth(s);
    Section = &s.Set;
}

void TQDMultiTimeChart::BuildListing()
{
    using T = TQDMultiTimeChart;
    using R = TElementRows<T>;
    TEEListing::BuildOrReuse(Listing);
    TEEETitel::Add(Tr("Mehrfach-Zeitdiagramm"));
    TEEELinie::Add();
    TEEEZeichenUAuswahl::Add(QDCaption("Name"), QDCaption("Zeigen"), Bind<T, std::string>(&T::GetDenom, &T::SetDenom),
                             Bind<T, bool>(&T::GetShowName, &T::SetShowName));
    CurveInputRow<1>();
    CurveInputRow<2>();
    CurveInputRow<3>();
    CurveInputRow<4>();
    TEEEZeichenUAuswahl::Add(QDCaption("Einheit"), QDCaption("Zeigen"), Bind<T, std::string>(&T::GetUnit, &T::SetUnit),
                             Bind<T, bool>(&T::GetShowUnit, &T::SetShowUnit));
    TEEELinie::Add();
    R::Position();
    R::Size();
    TEEELinie::Add();
    AddChartRows<T>();
    CurveColorRow<1>();
    CurveColorRow<2>();
    CurveColorRow<3>();
    CurveColorRow<4>();
    R::Font();
    TEEEFarbe::Add(QCoreApplication::translate("uqdtimechart", "Kurvenhintergrund"),
                   Bind<T, uint32_t>(&T::GetCurveBackColor, &T::SetCurveBackColor));
    R::BackColor();
    R::FrameColor();
    R::FrameWidth();
    TEEELinie::Add();
    TEEEBeschreibung::Add(160, Tr("Aufzeichnung in gleicher Weise wie Zeitdiagramm, jedoch mit vier Kurven, die sich "
                                  "aus der jeweiligen Formel bestimmen. Eine ausgeschaltete Kurve wird weiter "
                                  "aufgezeichnet."));
    TEEELinie::Add();
    TPropertyEditor::ArrangeCurrent();
}
