// A sheet's background picture costs memory only while the sheet is shown: a project of many
// sheets with large pictures loads without decoding any of them.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
        Book->ResetSheets();
        Project.SetFile(name);
        return Project.LoadAll();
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
    ASSERT_EQ(Book->Sheets.size(), 4u);
    // Loading decodes nothing, yet every sheet knows the size its picture is shown at.
    for (const TSheet* sheet : Book->Sheets) {
        SCOPED_TRACE(sheet->Caption);
        EXPECT_FALSE(Built(sheet));
        EXPECT_FALSE(Decoded(sheet));
        EXPECT_EQ(sheet->Background->DisplayWidth, 2000);
        EXPECT_EQ(sheet->Background->DisplayHeight, 1500);
    }

    // The sheet shown after loading builds its bitmap when it is painted.
    Book->Current->Surface->grab(QRect(0, 0, 10, 10));
    EXPECT_TRUE(Built(Book->Current));
    EXPECT_EQ(Book->Current->Background->DisplayBitmap().size(), QSize(2000, 1500));

    // Switching sheets moves the bitmap: exactly one sheet holds one at any time.
    for (int index : {0, 2, 1, 3, 0}) {
        SCOPED_TRACE(index);
        Book->SheetChange(index);
        for (int i = 0; i < static_cast<int>(Book->Sheets.size()); ++i) {
            EXPECT_EQ(Built(Book->Sheets[i]), i == index) << i;
            EXPECT_EQ(Decoded(Book->Sheets[i]), i == index) << i;
        }
    }
    EXPECT_EQ(qRgb(0, 255, 0), Book->Sheets[0]->Background->DisplayBitmap().pixel(1999, 1499));

    // A setting changed on a sheet that is not shown still works out the size, nothing more.
    Book->Sheets[1]->Background->SetPicWidth(300);
    EXPECT_EQ(Book->Sheets[1]->Background->DisplayWidth, 300);
    EXPECT_FALSE(Built(Book->Sheets[1]));
    Book->SheetChange(1);
    EXPECT_EQ(Book->Sheets[1]->Background->DisplayBitmap().size(), QSize(300, 1500));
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
    Book->SheetChange(0);
    EXPECT_FALSE(Built(Book->Current));
    EXPECT_EQ(Book->Current->Background->DisplayWidth, 0);
    // Painting does not try again and again.
    Book->Current->Surface->grab(QRect(0, 0, 10, 10));
    EXPECT_FALSE(Built(Book->Current));
}

namespace {

// Feeds a picture into a named pipe whenever something opens it for reading, until stopped:
// code that wrongly opens the pipe then reads a picture instead of hanging, and the test fails.
class PipeFeeder {
public:
    PipeFeeder(std::string path, QByteArray bytes) : Path(std::move(path)), Bytes(std::move(bytes))
    {
        // A reader that gives up early must not end the test.
        std::signal(SIGPIPE, SIG_IGN);
        Thread = std::thread([this] {
            while (!Stop) {
                const int fd = ::open(Path.c_str(), O_WRONLY | O_NONBLOCK);
                if (fd < 0) {
                    ::usleep(500);
                    continue;
                }
                ++Fed;
                [[maybe_unused]] const ssize_t n = ::write(fd, Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
                ::close(fd);
            }
        });
    }
    ~PipeFeeder()
    {
        Stop = true;
        Thread.join();
    }
    std::atomic<int> Fed{0};

private:
    const std::string Path;
    const QByteArray Bytes;
    std::atomic<bool> Stop{false};
    std::thread Thread;
};

QByteArray PngBytes(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST_F(BackgroundMemory, APictureThatIsANamedPipeIsNeverOpened)
{
    const std::string pipe = PathOf("pipe.png");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    PipeFeeder feeder(pipe, PngBytes(40, 30));
    ASSERT_TRUE(LoadText("QDSHEET\npicFile \"pipe.png\"\npicMode orig\n"));
    Book->SheetChange(0);
    Book->Current->Surface->grab(QRect(0, 0, 10, 10));
    EXPECT_EQ(Book->Current->Background->DisplayWidth, 0);
    EXPECT_FALSE(Built(Book->Current));
    EXPECT_EQ(feeder.Fed, 0);
}

TEST_F(BackgroundMemory, APictureReplacedByANamedPipeBeforeItsSheetIsShownIsNotRead)
{
    const std::string file = PathOf("later.png");
    QFile out(QString::fromStdString(file));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(PngBytes(40, 30));
    out.close();
    ASSERT_TRUE(LoadText("QDSHEET\nname \"A\"\nQDSHEET\nname \"B\"\npicFile \"later.png\"\npicMode orig\n"));
    Book->SheetChange(0);
    ASSERT_EQ(Book->Sheets[1]->Background->DisplayWidth, 40);
    ASSERT_EQ(::unlink(file.c_str()), 0);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    PipeFeeder feeder(file, PngBytes(40, 30));
    Book->SheetChange(1);
    Book->Current->Surface->grab(QRect(0, 0, 10, 10));
    EXPECT_FALSE(Built(Book->Current));
    EXPECT_EQ(feeder.Fed, 0);
}
