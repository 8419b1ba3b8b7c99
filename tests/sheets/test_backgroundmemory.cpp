// A sheet's background picture costs memory only while the sheet is shown: a project of many
// sheets with large pictures loads without decoding any of them.

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <fstream>

#include "sheets/uSheetBckgnd.h"
#include "support/guifixture.h"

namespace {

class BackgroundMemory : public GuiFixture {
protected:
    std::string PathOf(const char* name) const { return Dir.filePath(name).toStdString(); }
    bool LoadText(const std::string& text)
    {
        const std::string name = PathOf("p.qndr");
        std::ofstream(name) << text;
        ResetSheets();
        SetProjectFile(name);
        return TFileLoad::LoadAll();
    }
    static bool Built(const TSheet* sheet) { return !sheet->Background->DisplayBitmap().isNull(); }
    static bool Decoded(const TSheet* sheet) { return !sheet->Background->Picture().isNull(); }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(BackgroundMemory, OnlyTheShownSheetHoldsItsPicture)
{
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(QString::fromStdString(PathOf("tiny.png"))));
    // A tiny picture stretched large: each bitmap would cost 2000 x 1500 x 4 bytes.
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += "QDSHEET\nname \"S" + std::to_string(i) +
                "\"\npicFile \"tiny.png\"\npicMode stretch\npicWidth 2000\npicHeight 1500\n";
    ASSERT_TRUE(LoadText(text));
    ASSERT_EQ(SheetList.size(), 4u);
    // Loading decodes nothing, yet every sheet knows the size its picture is shown at.
    for (const TSheet* sheet : SheetList) {
        SCOPED_TRACE(sheet->Caption);
        EXPECT_FALSE(Built(sheet));
        EXPECT_FALSE(Decoded(sheet));
        EXPECT_EQ(sheet->Background->DisplayWidth, 2000);
        EXPECT_EQ(sheet->Background->DisplayHeight, 1500);
    }

    // The sheet shown after loading builds its bitmap when it is painted.
    CurrentSheet->Surface->grab(QRect(0, 0, 10, 10));
    EXPECT_TRUE(Built(CurrentSheet));
    EXPECT_EQ(CurrentSheet->Background->DisplayBitmap().size(), QSize(2000, 1500));

    // Switching sheets moves the bitmap: exactly one sheet holds one at any time.
    for (int index : {0, 2, 1, 3, 0}) {
        SCOPED_TRACE(index);
        SheetChange(index);
        for (int i = 0; i < static_cast<int>(SheetList.size()); ++i) {
            EXPECT_EQ(Built(SheetList[i]), i == index) << i;
            EXPECT_EQ(Decoded(SheetList[i]), i == index) << i;
        }
    }
    EXPECT_EQ(qRgb(0, 255, 0), SheetList[0]->Background->DisplayBitmap().pixel(1999, 1499));

    // A setting changed on a sheet that is not shown still works out the size, nothing more.
    SheetList[1]->Background->SetPicWidth(300);
    EXPECT_EQ(SheetList[1]->Background->DisplayWidth, 300);
    EXPECT_FALSE(Built(SheetList[1]));
    SheetChange(1);
    EXPECT_EQ(SheetList[1]->Background->DisplayBitmap().size(), QSize(300, 1500));
}

TEST_F(BackgroundMemory, APictureWhoseHeaderLiesLeavesNoPicture)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString path = QString::fromStdString(PathOf("cut.png"));
    ASSERT_TRUE(img.save(path));
    // Cut after the header: the size reads, the pixels do not.
    QFile::resize(path, 40);
    ASSERT_TRUE(LoadText("QDSHEET\npicFile \"cut.png\"\npicMode orig\n"));
    SheetChange(0);
    EXPECT_FALSE(Built(CurrentSheet));
    EXPECT_EQ(CurrentSheet->Background->DisplayWidth, 0);
    // Painting does not try again and again.
    CurrentSheet->Surface->grab(QRect(0, 0, 10, 10));
    EXPECT_FALSE(Built(CurrentSheet));
}
