// Sizes read from a project file are kept as written but used clamped: extreme values must
// neither overflow the layout's arithmetic nor change what is saved back.

#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

#include "instruments/uQDNumericDisp.h"
#include "instruments/uQDNumericOut.h"
#include "support/guifixture.h"

namespace {

class FileValues : public GuiFixture {
protected:
    std::string PathOf(const char* name) const { return Dir.filePath(name).toStdString(); }
    bool LoadText(const std::string& text)
    {
        const std::string name = PathOf("p.qndr");
        std::ofstream(name) << text;
        Book->ResetSheets();
        Project.SetFile(name);
        return Project.LoadAll();
    }
    std::string SaveText()
    {
        const std::string name = PathOf("saved.qndr");
        Project.SetFile(name);
        EXPECT_TRUE(Project.SaveAll());
        std::ifstream in(name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    QTemporaryDir Dir;
};

// Laid out within the instrument (the value label may reach 3 pixels into the frame's left
// edge, where it overlaps the name label's indent).
bool Inside(const QRect& r, const QWidget* owner)
{
    return r.width() >= 0 && r.height() >= 0 && r.left() >= -3 && r.top() >= 0 && r.right() < owner->width() &&
           r.bottom() < owner->height();
}
bool Inside(const QWidget* child, const QWidget* owner) { return Inside(child->geometry(), owner); }

} // namespace

TEST_F(FileValues, FrameWidthsAreStoredAsWrittenAndUsedClamped)
{
    struct {
        const char* text;
        int32_t stored;
    } cases[] = {
        {"1073741824", 1073741824}, {"-1073741825", -1073741825}, {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},  {"25", 25},                   {"4", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string w = c.text;
        ASSERT_TRUE(LoadText("QDNUMERICDISP\nsize x=200 y=50\nframewidth " + w + "\nQDNUMERICOUT\nsize x=200 y=40\nframewidth " + w +
                             "\n"));
        ASSERT_EQ(Book->Current->Elements.size(), 2u);
        auto* disp = dynamic_cast<TQDNumericDisp*>(Book->Current->Elements[0]);
        auto* out = dynamic_cast<TQDNumericOut*>(Book->Current->Elements[1]);
        ASSERT_TRUE(disp && out);
        for (TQDElement* e : {static_cast<TQDElement*>(disp), static_cast<TQDElement*>(out)}) {
            EXPECT_EQ(e->GetFrameWidth(), c.stored);
            const int32_t expected = std::clamp(c.stored, 0, std::min(e->width(), e->height()) / 2);
            EXPECT_EQ(e->UsedFrameWidth(), expected);
        }
        EXPECT_TRUE(Inside(disp->ValueRect(), disp));
        EXPECT_TRUE(Inside(out->SendButton, out));
        EXPECT_TRUE(Inside(out->ValueEdit, out));

        // Resizing lays out again with the clamp of the new size.
        disp->SetHeight(9000);
        disp->SetWidth(9000);
        EXPECT_EQ(disp->UsedFrameWidth(), std::clamp(c.stored, 0, 4500));
        EXPECT_TRUE(Inside(disp->ValueRect(), disp));

        // Saved back exactly as read.
        const std::string saved = SaveText();
        std::size_t at = 0, found = 0;
        while ((at = saved.find("framewidth " + w + "\n", at)) != std::string::npos) {
            ++found;
            ++at;
        }
        EXPECT_EQ(found, 2u) << saved;
    }
}

TEST_F(FileValues, RealsThatOverflowAreRefusedAndWhatIsSavedReloadsTheSame)
{
    // Each line holds a number that reads as infinity, or a chart scale whose range would be
    // lost in its magnitude; without them the same sections give the settings they should keep.
    const std::string kept = "QDANALOGDISP\nsize x=200 y=200\nQDBARGRAPH\nsize x=60 y=200\nQDPICTURE\nQDTIMECHART\n";
    const std::string hostile = "QDANALOGDISP\nsize x=200 y=200\nminScale 1e309\nmaxScale -1E400\nthickness 1e309\n"
                                "subThickness 9e999\n"
                                "QDBARGRAPH\nsize x=60 y=200\nminScale -1e309\nmaxScale 1e309\n"
                                "QDPICTURE\ninit 1e309\n"
                                "QDTIMECHART\nscaleTMin 1E20\nscaleTMax 20\nscaleYMax -1E300\nscaleYMin 1E300\n";
    ASSERT_TRUE(LoadText(kept));
    const std::string expected = SaveText();
    ASSERT_TRUE(LoadText(hostile));
    const std::string saved = SaveText();
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(saved.find("Inf"), std::string::npos) << saved;
    // Reloading what was saved gives the same file.
    ASSERT_TRUE(LoadText(saved));
    EXPECT_EQ(SaveText(), saved);
}
