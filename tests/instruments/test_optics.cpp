#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "base/uShape.h"
#include "instruments/uPictureStore.h"
#include "instruments/uQDPicture.h"
#include "instruments/uQDled.h"
#include "support/guifixture.h"

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::string ReadAll(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The section of a saved project that begins with header (up to the next header).
std::string SectionOf(const std::string& text, const std::string& header)
{
    const std::size_t at = text.find(header + "\n");
    if (at == std::string::npos)
        return {};
    std::size_t end = at + header.size() + 1;
    while (end < text.size() && text[end] != 'Q')
        end = text.find('\n', end) + 1;
    return text.substr(at, end - at);
}

uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class Optics : public GuiFixture {
protected:
    // A picture file of w x h in the temporary folder (sub: a folder inside it).
    std::string MakePicture(const QString& name, int w, int h, QColor color = Qt::red)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(color);
        const QString path = Dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(image.save(path, "PNG"));
        return path.toStdString();
    }
    std::string SaveProject(const std::string& name = "optics.qndr")
    {
        const std::string path = Dir.filePath(QString::fromStdString(name)).toStdString();
        Project.SetFile(path);
        EXPECT_TRUE(Project.SaveAll());
        return path;
    }
    void Reload(const std::string& path)
    {
        Book->ResetSheets();
        Project.SetFile(path);
        ASSERT_TRUE(Project.LoadAll());
    }
    template <class T>
    std::vector<T*> Loaded()
    {
        std::vector<T*> found;
        for (TQDElement* e : Book->Current->Elements)
            if (auto* t = dynamic_cast<T*>(e))
                found.push_back(t);
        return found;
    }
    // The shown rows of a kind in the page of object's class, after it was loaded from object.
    template <class Row>
    std::vector<Row*> ShownRows(QObject* object)
    {
        Editor->Show(object);
        std::vector<Row*> rows;
        for (TEEEintrag* row : Editor->Page(typeid(*object))->Entries)
            if (auto* r = dynamic_cast<Row*>(row); r && !r->isHidden())
                rows.push_back(r);
        return rows;
    }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(Optics, LedColourFollowsTheValue)
{
    auto* led = TQDled::ElemCreate(Book->Current);
    Term.RebuildInputList();
    EXPECT_EQ(led->size(), QSize(50, 50));
    EXPECT_EQ(led->FaceColor(), TQDled::DefaultColors[0]);
    led->SetColorQty(3);
    struct {
        double value;
        int32_t index;
    } cases[] = {{1.2, 2}, {2.0, 2}, {2.5, 3}, {17.0, 3}, {-5.0, 0}, {0.0000011, 1}, {0.0, 0}, {3.0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        led->SetValue(c.value);
        // Drawn at the refresh tick, not before.
        Term.RefreshDisplays();
        EXPECT_EQ(led->ShownIndex(), c.index);
        EXPECT_EQ(led->FaceColor(), TQDled::DefaultColors[c.index]);
    }
    // Not a number leaves the face as it is.
    led->SetValue(2.0);
    led->UpdateDisplay();
    led->SetValue(NaN);
    led->UpdateDisplay();
    EXPECT_EQ(led->ShownIndex(), 2);
    EXPECT_EQ(led->FaceColor(), TQDled::DefaultColors[2]);

    // A colour changed while shown recolours the face; one not shown does not.
    led->SetLedColor(2, 0x123456);
    EXPECT_EQ(led->FaceColor(), 0x123456u);
    led->SetLedColor(3, 0x654321);
    EXPECT_EQ(led->FaceColor(), 0x123456u);

    // Counts outside 1 .. 10 change nothing; a smaller count selects within it.
    led->SetColorQty(11);
    led->SetColorQty(0);
    EXPECT_EQ(led->GetColorQty(), 3);
    led->SetValue(2.0);
    led->SetColorQty(1);
    EXPECT_EQ(led->ShownIndex(), 1);
}

TEST_F(Optics, LedLabelAndRowsFollowTheSettings)
{
    auto* led = TQDled::ElemCreate(Book->Current);
    led->SetDenom("Pumpe");
    led->SetSource("#5>0");
    struct {
        bool denom, source;
        const char* text;
    } cases[] = {{true, true, "Pumpe=#5>0"}, {true, false, "Pumpe"}, {false, true, "=#5>0"}, {false, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        led->SetShowDenom(c.denom);
        led->SetShowSource(c.source);
        EXPECT_EQ(led->NameLabel->text(), c.text);
    }

    // The page shows the off colour and as many light colours as are in use, captioned by index.
    led->SetColorQty(4);
    auto rows = ShownRows<TEEEFarbe>(led);
    // Off colour, four light colours, the frame colour.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0]->Caption->text(), "Nachtfarbe (=0)");
    EXPECT_EQ(rows[4]->Caption->text(), "LeuchtFarbe (=4)");
    // Writing the count through its row shows the rows at once.
    for (TEEEintrag* row : PageOf<TQDled>()->Entries)
        if (auto* count = dynamic_cast<TEEEIntFeld*>(row); count && row->Identity == "colorQty") {
            count->Edit->setText("2");
            count->Apply();
        }
    EXPECT_EQ(led->GetColorQty(), 2);
    std::size_t shown = 0;
    for (TEEEintrag* row : PageOf<TQDled>()->Entries)
        shown += dynamic_cast<TEEEFarbe*>(row) && !row->isHidden();
    EXPECT_EQ(shown, 4u);
}

TEST_F(Optics, FrameWidthsAtTheIntegerExtremesLayOutInsideTheInstrument)
{
    const std::string file = MakePicture("frame.png", 40, 30);
    const int32_t widths[] = {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1, 0, 7, 9000};
    for (const int32_t f : widths) {
        SCOPED_TRACE(f);
        auto* led = TQDled::ElemCreate(Book->Current);
        auto* picture = TQDPicture::ElemCreate(Book->Current);
        picture->SetViewMode(vmOrig);
        picture->SetPicFile(1, file);
        led->SetFrameWidth(f);
        picture->SetFrameWidth(f);
        led->resize(120, 60);
        picture->resize(120, 60);
        const int used = std::clamp(f, 0, 30);
        EXPECT_EQ(led->NameLabel->geometry(), QRect(used, used, 120 - 2 * used, 60 - 2 * used));
        EXPECT_TRUE(picture->rect().contains(picture->PicturePanel->geometry()) || picture->PicturePanel->geometry().isEmpty());
        EXPECT_GE(picture->PicturePanel->x(), 0);
        // Stored as written, so that the file reads back the same.
        EXPECT_EQ(led->GetFrameWidth(), f);
        EXPECT_EQ(picture->GetFrameWidth(), f);
        Book->ResetSheets();
    }
}

TEST_F(Optics, PictureValueSelectsPictureOrHides)
{
    auto* p = TQDPicture::ElemCreate(Book->Current);
    p->SetViewMode(vmStretch);
    p->SetPicQty(3);
    for (int i = 1; i <= 3; ++i)
        p->SetPicFile(i, MakePicture(QString("p%1.png").arg(i), 10 * i, 10));
    Term.RebuildInputList();
    Book->Current->Surface->show();
    EXPECT_TRUE(p->isVisible());
    const int64_t decodes = TPictureStore::Decodes();
    struct {
        double value;
        int32_t picture; // 0: hidden
    } cases[] = {{0.0, 0}, {0.4, 1}, {1.0, 1}, {1.2, 2}, {2.5, 3}, {17.0, 3}, {-5.0, 0}, {0.0000011, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        p->SetValue(c.value);
        Term.RefreshDisplays();
        EXPECT_EQ(p->isVisible(), c.picture != 0);
        EXPECT_EQ(p->HiddenInRun, c.picture == 0);
        if (c.picture)
            EXPECT_EQ(p->GetCurrentPicture(), c.picture);
    }
    // Not a number keeps what is shown.
    p->SetValue(NaN);
    Term.RefreshDisplays();
    EXPECT_EQ(p->GetCurrentPicture(), 1);
    EXPECT_TRUE(p->isVisible());
    // Switching only paints: no file was decoded again.
    EXPECT_EQ(TPictureStore::Decodes(), decodes);

    // A start value of 0 in edit mode keeps the picture visible with picture 1; the change to
    // run mode hides it, a value of 2 shows it again.
    p->SetValue(2.0);
    p->UpdateDisplay();
    Book->Edit.SetEditMode(true);
    p->SetInitValue(0.0);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->HiddenInRun);
    EXPECT_EQ(p->GetCurrentPicture(), 1);
    Book->Edit.SetEditMode(false);
    ShowHiddenInstruments(Term, false);
    EXPECT_FALSE(p->isVisible());
    // A second 0 changes nothing.
    p->SetValue(0.0);
    p->UpdateDisplay();
    EXPECT_FALSE(p->isVisible());
    p->SetValue(2.0);
    p->UpdateDisplay();
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->GetCurrentPicture(), 2);
}

TEST_F(Optics, ViewModesSizeTheInstrument)
{
    auto* p = TQDPicture::ElemCreate(Book->Current);
    Editor->Show(p);
    TEEEIntPaar* sizeRow = nullptr;
    for (TEEEintrag* row : PageOf<TQDPicture>()->Entries)
        if (row->Identity == "size")
            sizeRow = dynamic_cast<TEEEIntPaar*>(row);
    ASSERT_NE(sizeRow, nullptr);

    // Fixed width: 400 x 100 in 200 wide makes 2·6 + round(188 / 4) = 59 high.
    p->SetPicFile(1, MakePicture("wide.png", 400, 100));
    EXPECT_EQ(p->size(), QSize(200, 59));
    EXPECT_TRUE(sizeRow->Edit1->isEnabled());
    EXPECT_FALSE(sizeRow->Edit2->isEnabled());
    EXPECT_EQ(sizeRow->Edit2->text(), "59");

    // Fixed height follows the height.
    p->SetViewMode(vmFixHeight);
    EXPECT_EQ(p->size(), QSize(200, 59));
    p->SetHeight(106);
    EXPECT_EQ(p->size(), QSize(12 + 376, 106));
    EXPECT_FALSE(sizeRow->Edit1->isEnabled());
    EXPECT_TRUE(sizeRow->Edit2->isEnabled());

    // Original size: 120 x 80 makes 132 x 92, both edits disabled.
    p->SetViewMode(vmOrig);
    p->SetPicFile(1, MakePicture("small.png", 120, 80));
    EXPECT_EQ(p->size(), QSize(132, 92));
    EXPECT_FALSE(sizeRow->Edit1->isEnabled());
    EXPECT_FALSE(sizeRow->Edit2->isEnabled());
    EXPECT_EQ(sizeRow->Edit1->text(), "132");

    // Fit: a 1600 x 400 picture in a 188 x 188 panel gets 752 x 188 and is scaled to it; a
    // 400 x 100 picture gets the same rectangle and is drawn at its natural size.
    p->SetViewMode(vmFit);
    p->SetWidth(200);
    p->SetHeight(200);
    EXPECT_TRUE(sizeRow->Edit1->isEnabled());
    EXPECT_TRUE(sizeRow->Edit2->isEnabled());
    p->SetPicFile(1, MakePicture("large.png", 1600, 400));
    EXPECT_EQ(p->size(), QSize(200, 200));
    EXPECT_EQ(p->CurrentRect(), (TPicSize{752, 188}));
    EXPECT_EQ(p->CurrentDrawn(), (TPicSize{752, 188}));
    p->SetPicFile(1, MakePicture("wide.png", 400, 100));
    EXPECT_EQ(p->CurrentRect(), (TPicSize{752, 188}));
    EXPECT_EQ(p->CurrentDrawn(), (TPicSize{400, 100}));

    // Stretch fills the panel whatever the ratio.
    p->SetViewMode(vmStretch);
    EXPECT_EQ(p->CurrentDrawn(), (TPicSize{188, 188}));
    EXPECT_EQ(p->size(), QSize(200, 200));
}

TEST_F(Optics, ScalingProducesOnlyWhatIsVisible)
{
    auto* p = TQDPicture::ElemCreate(Book->Current);
    Book->Current->Surface->show();
    p->SetViewMode(vmFit);
    // An extreme ratio gets a rectangle far wider than the panel, and a picture taller than
    // the panel is scaled to that rectangle: only the part the panel shows is produced.
    p->SetPicFile(1, MakePicture("strip.png", 9000, 200));
    ASSERT_FALSE(p->Picture(1).isNull());
    EXPECT_EQ(p->CurrentRect(), (TPicSize{8460, 188}));
    EXPECT_EQ(p->CurrentDrawn(), (TPicSize{8460, 188}));
    (void)p->grab();
    EXPECT_EQ(p->ScaledCacheSize(), QSize(188, 188));
    // Drawn unscaled, nothing is held besides the picture.
    p->SetPicFile(1, MakePicture("tall.png", 10, 9000));
    (void)p->grab();
    EXPECT_EQ(p->CurrentDrawn(), (TPicSize{10, 9000}));
    EXPECT_EQ(p->CurrentVisible(), (TPicSize{10, 188}));
    EXPECT_TRUE(p->ScaledCacheSize().isEmpty());
    p->SetViewMode(vmStretch);
    (void)p->grab();
    EXPECT_EQ(p->ScaledCacheSize(), QSize(188, 188));
    // The picture shows where it should: its colour at the panel's corner.
    EXPECT_EQ(p->grab().toImage().pixelColor(10, 10), QColor(Qt::red));

    // A picture above the toolkit's own 128 MB decoding limit (which stops at about 5600 x 5600,
    // below the 9000 x 9000 allowed) decodes.
    p->SetPicFile(1, MakePicture("large.png", 9000, 3800));
    EXPECT_FALSE(p->Picture(1).isNull());
    EXPECT_EQ(p->PictureProblem(1), "");
    p->SetPicFile(1, MakePicture("tall.png", 10, 9000));

    // 20000 x 10 is refused from its header, before anything is decoded.
    const int64_t decodes = TPictureStore::Decodes();
    p->SetPicFile(1, MakePicture("wide.png", 20000, 10));
    EXPECT_TRUE(p->Picture(1).isNull());
    EXPECT_EQ(p->PictureProblem(1), "Bild größer als 9000 × 9000 Pixel");
    EXPECT_EQ(TPictureStore::Decodes(), decodes);
}

TEST_F(Optics, UnusablePictureFilesLeaveThePictureEmptyAndSayWhy)
{
    // A named pipe: opening it for reading would wait for a writer for good.
    const std::string fifo = Dir.filePath("pipe.png").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A PNG header announcing 30000 x 30000 pixels, with hardly any data behind it.
    const std::string huge = Dir.filePath("huge.png").toStdString();
    {
        auto be32 = [](std::string& s, uint32_t v) {
            for (int i = 3; i >= 0; --i)
                s += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        std::string ihdr = "IHDR";
        be32(ihdr, 30000);
        be32(ihdr, 30000);
        ihdr += std::string("\x08\x02\x00\x00\x00", 5);
        std::string png = "\x89PNG\r\n\x1a\n";
        be32(png, 13);
        png += ihdr;
        be32(png, Crc32(ihdr));
        // The pixel data would follow; the reader stops before it.
        be32(png, 2);
        png += "IDAT\x78\x9c";
        be32(png, Crc32("IDAT\x78\x9c"));
        be32(png, 0);
        png += "IEND";
        be32(png, Crc32("IEND"));
        std::ofstream(huge, std::ios::binary) << png;
    }
    // A file beyond 50 MB (sparse: it takes no room).
    const std::string big = Dir.filePath("big.png").toStdString();
    {
        std::ofstream(big, std::ios::binary) << "x";
        ASSERT_EQ(::truncate(big.c_str(), TQDPicture::MaxFileBytes + 1), 0);
    }
    const std::string text = Dir.filePath("notes.png").toStdString();
    std::ofstream(text) << "no picture at all\n";

    auto* p = TQDPicture::ElemCreate(Book->Current);
    p->SetPicQty(8);
    p->SetPicFile(8, MakePicture("good.png", 30, 20));
    struct {
        std::string name;
        const char* problem;
    } cases[] = {
        {fifo, "keine gewöhnliche Datei (Pipe, Gerät oder Ordner)"},
        {"/dev/zero", "keine gewöhnliche Datei (Pipe, Gerät oder Ordner)"},
        {Dir.path().toStdString(), "keine gewöhnliche Datei (Pipe, Gerät oder Ordner)"},
        {huge, "Bild größer als 9000 × 9000 Pixel"},
        {big, "Datei größer als 50 MB"},
        {Dir.filePath("missing.png").toStdString(), "Datei nicht gefunden"},
        {text, "kein lesbares Bildformat (PNG, BMP, JPEG)"},
    };
    const int64_t decodes = TPictureStore::Decodes();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        p->SetPicFile(static_cast<int32_t>(i) + 1, cases[i].name);
        EXPECT_TRUE(p->Picture(static_cast<int32_t>(i) + 1).isNull());
        EXPECT_EQ(p->PictureProblem(static_cast<int32_t>(i) + 1), QString::fromUtf8(cases[i].problem));
        EXPECT_EQ(p->GetPicFile(static_cast<int32_t>(i) + 1), cases[i].name);
    }
    // Nothing was decoded: every refusal came before the pixels.
    EXPECT_EQ(TPictureStore::Decodes(), decodes);
    // The other pictures still work; an empty name is no problem.
    EXPECT_EQ(p->Picture(8).size(), QSize(30, 20));
    EXPECT_TRUE(p->PictureProblem(8).isEmpty());

    // The page says why under each name.
    auto rows = ShownRows<TEEEBildDatei>(p);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_FALSE(rows[0]->Problem->isHidden());
    EXPECT_EQ(rows[0]->Problem->text(), QString::fromUtf8(cases[0].problem));
    EXPECT_EQ(rows[4]->Problem->text(), "Datei größer als 50 MB");
    EXPECT_FALSE(rows[6]->Problem->isHidden());
    EXPECT_TRUE(rows[7]->Problem->isHidden());
    // Mending the name through the row clears it.
    rows[0]->Edit->setText(QString::fromStdString(MakePicture("mended.png", 5, 5)));
    rows[0]->Edit->setModified(true);
    rows[0]->CommitPending();
    EXPECT_TRUE(rows[0]->Problem->isHidden());
    EXPECT_EQ(p->Picture(1).size(), QSize(5, 5));
}

TEST_F(Optics, SlotsNamingOneFileShareOneDecodedPictureWithinOneBudget)
{
    const std::string big = MakePicture("shared.png", 300, 200);
    const int64_t decodes = TPictureStore::Decodes();
    std::vector<TQDPicture*> pictures;
    for (int n = 0; n < 3; ++n) {
        auto* p = TQDPicture::ElemCreate(Book->Current);
        p->SetPicQty(TQDPicture::MaxPictures);
        for (int i = 1; i <= TQDPicture::MaxPictures; ++i)
            p->SetPicFile(i, big);
        pictures.push_back(p);
    }
    // Thirty slots, one decode, one picture's bytes.
    EXPECT_EQ(TPictureStore::Decodes(), decodes + 1);
    EXPECT_EQ(TPictureStore::BytesInUse(), 300 * 200 * 4);
    EXPECT_EQ(pictures[2]->Picture(10).constBits(), pictures[0]->Picture(1).constBits());

    // A file written anew is decoded anew.
    MakePicture("shared.png", 300, 201, Qt::blue);
    pictures[1]->SetPicFile(1, big);
    EXPECT_EQ(TPictureStore::Decodes(), decodes + 2);
    EXPECT_EQ(pictures[1]->Picture(1).pixelColor(0, 0), QColor(Qt::blue));

    // Beyond the budget a slot says why instead of decoding.
    const int64_t budget = TPictureStore::Budget();
    TPictureStore::SetBudget(TPictureStore::BytesInUse() + 100 * 100 * 4);
    pictures[2]->SetPicFile(2, MakePicture("fits.png", 100, 100));
    EXPECT_FALSE(pictures[2]->Picture(2).isNull());
    pictures[2]->SetPicFile(3, MakePicture("over.png", 100, 100, Qt::green));
    EXPECT_TRUE(pictures[2]->Picture(3).isNull());
    EXPECT_EQ(pictures[2]->PictureProblem(3), "Bildspeicher voll (512 MB für alle Bilder)");
    // Pictures nobody shows any more free their share.
    Book->ResetSheets();
    EXPECT_EQ(TPictureStore::BytesInUse(), 0);
    TPictureStore::SetBudget(budget);
}

TEST_F(Optics, OriginalSizeKeepsTheSizeLimit)
{
    auto* p = TQDPicture::ElemCreate(Book->Current);
    p->SetViewMode(vmOrig);
    // 9000 wide is a picture the program takes, but 9012 is no width an instrument takes.
    p->SetPicFile(1, MakePicture("limit.png", 9000, 8));
    ASSERT_FALSE(p->Picture(1).isNull());
    EXPECT_EQ(p->width(), 200);
    EXPECT_EQ(p->height(), 20);

    const std::string saved = SaveProject();
    Reload(saved);
    auto pictures = Loaded<TQDPicture>();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->size(), QSize(200, 20));
}

TEST_F(Optics, BareAndRelativeNamesAreFoundBesideTheProject)
{
    // The project and its pictures travel together; the program runs somewhere else.
    MakePicture("Anlage/bilder/tank.png", 40, 30);
    MakePicture("Anlage/pumpe.png", 20, 10);
    auto* p = TQDPicture::ElemCreate(Book->Current);
    p->SetPicQty(3);
    Project.SetFile(Dir.filePath("Anlage/anlage.qndr").toStdString());
    p->SetPicFile(1, "bilder/tank.png");
    p->SetPicFile(2, "pumpe.png");
    // A name found only where the program runs is taken as given.
    QTemporaryDir here;
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(here.path()));
    QImage(7, 7, QImage::Format_RGB32).save("local.png", "PNG");
    p->SetPicFile(3, "local.png");
    EXPECT_EQ(p->Picture(1).size(), QSize(40, 30));
    EXPECT_EQ(p->Picture(2).size(), QSize(20, 10));
    EXPECT_EQ(p->Picture(3).size(), QSize(7, 7));

    // Saved as written, and found again from the project's folder after a reload elsewhere.
    ASSERT_TRUE(Project.SaveAll());
    const std::string text = ReadAll(Project.FileName());
    EXPECT_NE(text.find("picFile1 \"bilder/tank.png\"\n"), std::string::npos);
    EXPECT_NE(text.find("picFile2 \"pumpe.png\"\n"), std::string::npos);
    ASSERT_TRUE(QDir::setCurrent(cwd));
    Reload(Project.FileName());
    auto pictures = Loaded<TQDPicture>();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->GetPicFile(1), "bilder/tank.png");
    EXPECT_EQ(pictures[0]->Picture(1).size(), QSize(40, 30));
    EXPECT_EQ(pictures[0]->Picture(2).size(), QSize(20, 10));
    // The local one is no longer where the program runs.
    EXPECT_TRUE(pictures[0]->Picture(3).isNull());
    EXPECT_EQ(pictures[0]->PictureProblem(3), "Datei nicht gefunden");
}

TEST_F(Optics, BuiltInImagesAreNamedWithAColon)
{
    auto* p = TQDPicture::ElemCreate(Book->Current);
    p->SetViewMode(vmOrig);
    p->SetPicFile(1, ":eingang");
    EXPECT_EQ(p->Picture(1).size(), QSize(120, 120));
    EXPECT_EQ(p->size(), QSize(132, 132));
    p->SetPicFile(1, ":keines");
    EXPECT_TRUE(p->Picture(1).isNull());
    EXPECT_EQ(p->PictureProblem(1), "kein eingebautes Bild dieses Namens");
}

TEST_F(Optics, FilesRoundTripByteForByte)
{
    auto* led = TQDled::ElemCreate(Book->Current);
    led->SetDenom("Alarm");
    led->SetSource("#3>10");
    led->SetShowDenom(true);
    led->SetLeft(30);
    led->SetTop(40);
    led->SetColorQty(2);
    led->SetLedColor(0, 0x101010);
    led->SetLedColor(2, 0x0000FF);
    led->SetLedColor(5, 0xABCDEF); // beyond the count: not saved
    auto* p = TQDPicture::ElemCreate(Book->Current);
    p->SetDenom("Tank");
    p->SetSource("#2/25");
    p->SetShowSource(true);
    p->SetViewMode(vmFixHeight);
    p->SetPicQty(2);
    MakePicture("a.png", 60, 30);
    MakePicture("b.png", 60, 30);
    Project.SetFile(Dir.filePath("rt.qndr").toStdString());
    p->SetPicFile(1, "a.png");
    p->SetPicFile(2, "b.png");
    p->SetPicFile(3, "c.png"); // beyond the count: not saved
    p->SetInitValue(2.0);
    // A second picture with its own count writes exactly its own lines.
    auto* q = TQDPicture::ElemCreate(Book->Current);
    q->SetPicQty(3);
    q->SetPicFile(3, "b.png");

    const std::string first = SaveProject("rt.qndr");
    const std::string text = ReadAll(first);
    EXPECT_EQ(SectionOf(text, "QDLED"),
              "QDLED\ndenom \"Alarm\"\nsource \"#3>10\"\nshowDenom true\nshowSource false\nposition x=30 y=40\n"
              "size x=50 y=50\ncolorQty 2\nledOff $00101010\nledColor1 $0007F113\nledColor2 $000000FF\nfont name=\"" +
                  DefaultFont.Name + "\" size=" + std::to_string(DefaultFont.Size) +
                  " color=$00808080\nframeColor $00C0C0C0\nframewidth 6\n");
    const std::string picture = SectionOf(text, "QDPICTURE");
    EXPECT_EQ(picture.substr(0, picture.find("font ")),
              "QDPICTURE\ndenom \"Tank\"\nsource \"#2/25\"\nshowDenom false\nshowSource true\nviewMode fixHeight\n"
              "position x=0 y=0\nsize x=388 y=200\npicQty 2\npicFile1 \"a.png\"\npicFile2 \"b.png\"\ninit 2\n");
    const std::string second = SectionOf(text.substr(text.find(picture) + picture.size()), "QDPICTURE");
    EXPECT_NE(second.find("picQty 3\npicFile1 \"\"\npicFile2 \"\"\npicFile3 \"b.png\"\ninit 1\n"), std::string::npos);

    Reload(first);
    ASSERT_EQ(Loaded<TQDled>().size(), 1u);
    ASSERT_EQ(Loaded<TQDPicture>().size(), 2u);
    TQDPicture* back = Loaded<TQDPicture>()[0];
    EXPECT_EQ(back->GetCurrentPicture(), 2);
    EXPECT_EQ(back->size(), QSize(388, 200));
    EXPECT_EQ(Loaded<TQDled>()[0]->FaceColor(), 0x101010u);
    const std::string again = Dir.filePath("again.qndr").toStdString();
    Project.SetFile(again);
    ASSERT_TRUE(Project.SaveAll());
    EXPECT_EQ(ReadAll(again), text);

    // A copy takes every setting, pictures included.
    auto* copy = dynamic_cast<TQDPicture*>(back->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPicFile(2), "b.png");
    EXPECT_EQ(copy->Picture(2).size(), QSize(60, 30));
    EXPECT_EQ(copy->GetViewMode(), vmFixHeight);
}

TEST_F(Optics, DemoShowsLedsAndAPictureFollowingValues)
{
    // Started from elsewhere: the demo finds its pictures beside itself.
    Project.SetFile(QUENDAR_SOURCE_DIR "/examples/demo.qndr");
    ASSERT_TRUE(Project.LoadAll());
    std::vector<TQDled*> leds;
    std::vector<TQDPicture*> pictures;
    for (TSheet* sheet : Book->Sheets)
        for (TQDElement* e : sheet->Elements) {
            if (auto* led = dynamic_cast<TQDled*>(e))
                leds.push_back(led);
            if (auto* picture = dynamic_cast<TQDPicture*>(e))
                pictures.push_back(picture);
        }
    ASSERT_EQ(leds.size(), 3u);
    ASSERT_EQ(pictures.size(), 1u);
    TQDPicture* tank = pictures[0];
    ASSERT_EQ(tank->GetPicQty(), 4);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tank->Picture(i).size(), QSize(90, 140));
        EXPECT_TRUE(tank->PictureProblem(i).isEmpty());
    }
    CompileAll(Term);
    for (TQDElement* e : {static_cast<TQDElement*>(leds[0]), static_cast<TQDElement*>(leds[1]),
                          static_cast<TQDElement*>(leds[2]), static_cast<TQDElement*>(tank)})
        EXPECT_TRUE(e->CompiledOk) << e->GetDenom();

    // The simulator's sine on channel 1 and ramp on channel 2.
    const int64_t decodes = TPictureStore::Decodes();
    struct {
        const char* sine;
        const char* ramp;
        int32_t positive, rampColour, alarm, picture;
    } cases[] = {
        {"#1F20;", "#2F0;", 1, 0, 0, 1},
        {"#1F-80;", "#2F30;", 0, 1, 1, 2},
        {"#1F-10;", "#2F60;", 0, 2, 0, 3},
        {"#1F99,5;", "#2F100;", 1, 3, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ramp);
        Term.ProcessCommand(c.sine, nullptr, true);
        Term.ProcessCommand(c.ramp, nullptr, true);
        Term.RefreshDisplays();
        EXPECT_EQ(leds[0]->ShownIndex(), c.positive);
        EXPECT_EQ(leds[1]->ShownIndex(), c.rampColour);
        EXPECT_EQ(leds[2]->ShownIndex(), c.alarm);
        EXPECT_EQ(tank->GetCurrentPicture(), c.picture);
        EXPECT_FALSE(tank->HiddenInRun);
    }
    EXPECT_EQ(TPictureStore::Decodes(), decodes);
}
