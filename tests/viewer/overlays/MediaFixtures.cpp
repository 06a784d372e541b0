/*
 * Writes media files for the overlay tests into a temporary directory and gives each back as a
 * file URL locator. The picture, film and PDF helpers encode their content with the sample library
 * and all write through writeBytes. inMemory reads such a file back and puts its bytes under an
 * in-memory locator named after the file.
 */
#include "MediaFixtures.h"

#include "library/MemoryLocators.h"

#include "sample/MotionJpegMovie.h"
#include "sample/SamplePictures.h"

#include <QFile>
#include <QImage>
#include <QUrl>

namespace kavira::testing {

QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // Empty bytes count as a failure too, as does a short write.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return QUrl::fromLocalFile(path).toString();
}

QString inMemory(const QString &fileLocator)
{
    const QUrl url(fileLocator);
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return MemoryLocators::make(file.readAll(), url.fileName());
}

QString writePicture(const QTemporaryDir &dir, const QString &name, QSize size, const QColor &colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return writeBytes(dir, name, sample::encodeJpeg(picture, 90));
}

QString writeFilm(const QTemporaryDir &dir, const QString &name, int seconds)
{
    constexpr int rate = 10;
    const QSize size(160, 90);
    QList<QByteArray> pictures;
    for (int i = 0; i < seconds * rate; ++i) {
        QImage picture(size, QImage::Format_RGB32);
        // i / rate is the whole second, so red rises by 20 each second: 40 for pictures 0 to 9, 60
        // for 10 to 19.
        picture.fill(QColor(40 + 20 * (i / rate), 90, 160));
        pictures << sample::encodeJpeg(picture, 80);
    }
    return writeBytes(dir, name, sample::makeMotionJpegMovie(pictures, size, rate));
}

QString writePdf(const QTemporaryDir &dir, const QString &name, const QList<QStringList> &pages)
{
    return writeBytes(dir, name, sample::makePdf(QStringLiteral("Floor plans"), pages));
}

} // namespace kavira::testing
