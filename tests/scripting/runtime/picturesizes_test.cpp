// Pictures of any size on a button face: a photograph larger than the
// pictures held decoded is still drawn and decoded once, and a file that
// claims a size no memory holds is refused with a message.
#include "scriptingfixture.h"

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

// 6000 by 6000 pixels decode to over 128 MB. A second paint after the
// file's bytes were made zeros, its size and time kept, shows the picture:
// it was drawn from memory. The source rectangle is in the picture's own
// pixels.
TEST_F(ScriptingTest, ALargePictureIsDrawnAndDecodedOnce)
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
    const QStringList halves = {QStringLiteral("#ff0000"), QStringLiteral("#0000ff"), QStringLiteral("#0000ff"),
                                QStringLiteral("#0000ff")};
    EXPECT_EQ(shown(), halves);
    ASSERT_TRUE(blankKeepingSizeAndTime(path));
    EXPECT_EQ(shown(), halves);
    EXPECT_EQ(console(), QStringList());
}

// A BMP is decoded whole before it is scaled down: 6000 by 6000 pixels
// take 144 MB at once, more than the image reader lets through unless
// told, yet well within the pictures drawn.
TEST_F(ScriptingTest, ALargePictureDecodedWholeIsDrawn)
{
    ASSERT_TRUE(QDir().mkpath(dataPath(QStringLiteral("User_Data/Images"))));
    ASSERT_TRUE(saveHalves(dataPath(QStringLiteral("User_Data/Images/map.bmp")), 6000, 6000, "bmp"));
    const QImage face = paintFace(20, 10, QStringLiteral("GraphicsDrawPicture(\"map.bmp\", 0, 0, 20, 10, 0, 0, -1, -1)"));
    EXPECT_EQ(face.pixelColor(2, 5).name(), QStringLiteral("#ff0000"));
    EXPECT_EQ(face.pixelColor(17, 5).name(), QStringLiteral("#0000ff"));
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
