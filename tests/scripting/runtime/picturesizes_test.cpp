// Pictures of any size on a button face: a photograph is decoded away from
// the paint and drawn once ready, decoded once and held small enough that
// many fit, and a file that claims a size no memory holds is refused with a
// message.
#include "scriptingfixture.h"

#include "scripting/scriptpictures.h"
#include "support/waitfor.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

namespace {

// The CRC-32 that closes each chunk of a PNG file.
quint32 pictureChunkCrc(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A one-pixel PNG whose header claims the given size.
QByteArray pictureClaiming(quint32 width, quint32 height)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
    // Signature (8), chunk length (4), "IHDR", width and height.
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    qToBigEndian(pictureChunkCrc(png.mid(12, 17)), png.data() + 29);
    return png;
}

// A picture whose left half is red and right half blue, stored without
// compression, quick to write.
bool saveHalves(const QString &path, int width, int height, const char *format = "png")
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        std::fill_n(reinterpret_cast<QRgb *>(picture.scanLine(y)), width / 2, QColor(Qt::red).rgb());
    QImageWriter writer(path, format);
    writer.setQuality(100);
    return writer.write(picture);
}

// The file's bytes made zeros, its size and time kept: read again, it
// is no picture.
bool blankKeepingSizeAndTime(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QDateTime time = file.fileTime(QFileDevice::FileModificationTime);
    const QByteArray zeros(file.size(), '\0');
    return file.write(zeros) == zeros.size() && file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

// 6000 by 6000 pixels decode to over 128 MB, far too long to wait for in a
// paint: the paints while it is decoded draw nothing and report nothing,
// and share one decode; those after it show the picture. A paint after the
// file's bytes were made zeros, its size and time kept, still shows it: it
// is drawn from memory. The source rectangle is in the picture's own
// pixels.
TEST_F(ScriptingTest, ALargePictureIsDecodedAsideOnceAndThenDrawn)
{
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("User_Data/Images"))));
    const QString path = dataPath(QStringLiteral("User_Data/Images/photo.png"));
    ASSERT_TRUE(saveHalves(path, 6000, 6000));
    const QString script = QStringLiteral("GraphicsDrawPicture(\"photo.png\", 0, 0, 20, 10, 0, 0, -1, -1)\n"
                                          "GraphicsDrawPicture(\"photo.png\", 20, 0, 20, 10, 3000, 0, 3000, 6000)");
    const auto shown = [&] {
        const QImage face = paintFace(40, 10, script);
        return QStringList{face.pixelColor(2, 5).name(), face.pixelColor(17, 5).name(), face.pixelColor(22, 5).name(),
                           face.pixelColor(37, 5).name()};
    };
    const QString white = QStringLiteral("#ffffff");
    const QStringList halves = {QStringLiteral("#ff0000"), QStringLiteral("#0000ff"), QStringLiteral("#0000ff"),
                                QStringLiteral("#0000ff")};
    const qint64 decodes = ScriptPictures::DecodesBegun();
    EXPECT_EQ(shown(), (QStringList{white, white, white, white}));
    EXPECT_EQ(shown(), (QStringList{white, white, white, white}));
    VL_TRY_COMPARE(shown(), halves);
    ASSERT_TRUE(blankKeepingSizeAndTime(path));
    EXPECT_EQ(shown(), halves);
    EXPECT_EQ(ScriptPictures::DecodesBegun() - decodes, 1);
    EXPECT_EQ(console(), QStringList());
}

// A BMP is decoded whole before it is scaled down: 6000 by 6000 pixels
// take 144 MB at once, more than the image reader lets through unless
// told, yet well within the pictures drawn.
TEST_F(ScriptingTest, ALargePictureDecodedWholeIsDrawn)
{
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("User_Data/Images"))));
    ASSERT_TRUE(saveHalves(dataPath(QStringLiteral("User_Data/Images/map.bmp")), 6000, 6000, "bmp"));
    const auto shown = [&] {
        const QImage face =
            paintFace(20, 10, QStringLiteral("GraphicsDrawPicture(\"map.bmp\", 0, 0, 20, 10, 0, 0, -1, -1)"));
        return QStringList{face.pixelColor(2, 5).name(), face.pixelColor(17, 5).name()};
    };
    VL_TRY_COMPARE(shown(), (QStringList{QStringLiteral("#ff0000"), QStringLiteral("#0000ff")}));
    EXPECT_EQ(console(), QStringList());
}

// A picture of a million pixels, as a button's usual one, shows on the
// very first paint.
TEST_F(ScriptingTest, AnOrdinaryPictureIsDrawnOnTheFirstPaint)
{
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("User_Data/Images"))));
    ASSERT_TRUE(saveHalves(dataPath(QStringLiteral("User_Data/Images/icon.png")), 1024, 1024));
    const QImage face = paintFace(20, 10, QStringLiteral("GraphicsDrawPicture(\"icon.png\", 0, 0, 20, 10, 0, 0, -1, -1)"));
    EXPECT_EQ(face.pixelColor(2, 5).name(), QStringLiteral("#ff0000"));
    EXPECT_EQ(face.pixelColor(17, 5).name(), QStringLiteral("#0000ff"));
}

// A picture whose file is written again while it is decoded is decoded
// again: the face shows the new picture, not the one read before.
TEST_F(ScriptingTest, APictureWrittenAgainWhileDecodedShowsItsNewPixels)
{
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("User_Data/Images"))));
    const QString path = dataPath(QStringLiteral("User_Data/Images/scene.png"));
    ASSERT_TRUE(saveHalves(path, 2000, 1000));
    const QString script = QStringLiteral("GraphicsDrawPicture(\"scene.png\", 0, 0, 20, 10, 0, 0, -1, -1)");
    EXPECT_EQ(paintFace(20, 10, script).pixelColor(2, 5).name(), QStringLiteral("#ffffff"));
    QImage green(2000, 1000, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    VL_TRY_COMPARE(paintFace(20, 10, script).pixelColor(2, 5).name(), QStringLiteral("#00ff00"));
    EXPECT_EQ(paintFace(20, 10, script).pixelColor(17, 5).name(), QStringLiteral("#00ff00"));
}

// Ten photographs of 4000 by 3000 pixels on the faces are all held at once:
// once they have shown, a repaint draws every one from memory, even with
// their files' bytes made zeros.
TEST_F(ScriptingTest, TenPhotographsAreHeldTogether)
{
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("User_Data/Images"))));
    const QString first = dataPath(QStringLiteral("User_Data/Images/photo0.jpg"));
    ASSERT_TRUE(saveHalves(first, 4000, 3000, "jpg"));
    QString script;
    for (int n = 0; n < 10; ++n) {
        const QString name = QStringLiteral("photo%1.jpg").arg(n);
        if (n > 0)
            ASSERT_TRUE(QFile::copy(first, dataPath(QStringLiteral("User_Data/Images/") + name)));
        script += QStringLiteral("GraphicsDrawPicture(\"%1\", %2, 0, 4, 10, 0, 0, -1, -1)\n").arg(name).arg(4 * n);
    }
    const auto redColumns = [&] {
        const QImage face = paintFace(40, 10, script);
        int red = 0;
        for (int n = 0; n < 10; ++n) {
            const QColor shown = face.pixelColor(4 * n, 5); // JPEG is near, not exact
            red += shown.red() > 200 && shown.green() < 60 && shown.blue() < 60 ? 1 : 0;
        }
        return red;
    };
    VL_TRY_COMPARE(redColumns(), 10);
    for (int n = 0; n < 10; ++n)
        ASSERT_TRUE(blankKeepingSizeAndTime(dataPath(QStringLiteral("User_Data/Images/photo%1.jpg").arg(n))));
    EXPECT_EQ(redColumns(), 10);
    EXPECT_EQ(console(), QStringList());
}

// A header that claims 100000 by 100000 pixels is refused at once with a
// message, which the repaints after it do not repeat; the script goes on.
TEST_F(ScriptingTest, APictureClaimingAnAbsurdSizeIsRefusedWithAMessage)
{
    writeFile(QStringLiteral("User_Data/Images/huge.png"), pictureClaiming(100000, 100000));
    for (int paint = 0; paint < 2; ++paint) {
        const QImage face = paintFace(
            8, 4, QStringLiteral("GraphicsDrawPicture(\"huge.png\", 0, 0, -1, -1, 0, 0, -1, -1)\nPrint \"done\""));
        EXPECT_EQ(face.pixelColor(4, 2), QColor(Qt::white));
    }
    EXPECT_EQ(errors(), QStringList{QStringLiteral(
                            "GraphicsDrawPicture() : The picture 'huge.png' is too large to draw (100000 x 100000 pixels).")});
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Script Message:\n\ndone"), QStringLiteral("Script Message:\n\ndone")}));
}
