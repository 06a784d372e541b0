#include "app/CoverImageProvider.h"
#include "library/MemoryLocators.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace kavira;

namespace {

// Two colours side by side (or one above the other), as PNG.
QByteArray halves(QSize size, Qt::Orientation split, QColor first, QColor second)
{
    // RGB32 has no alpha, so each pixel read back compares exactly with an opaque Qt colour; an
    // odd width or height gives the extra row or column to the second colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(first);
    QPainter painter(&image);
    if (split == Qt::Horizontal)
        painter.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), second);
    else
        painter.fillRect(0, size.height() / 2, size.width(), size.height() - size.height() / 2, second);
    // The painter is ended before saving, so the PNG holds the finished drawing.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class CoverImagesTest : public QObject {
    Q_OBJECT
private slots:
    void coversAreCroppedToFillTheShownSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("split");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QPoint>("firstAt");
        // The points are in the shown picture; in "tall" the 100×400 picture keeps a 100×50 band
        // at y 175 to 225, doubled to 200×100, so y 20 maps to 185 (red, above the 200 split) and
        // y 80 to 215 (blue).
        QTest::addColumn<QPoint>("secondAt");
        // 4:1 into 2:1: the middle half of the width stays
        QTest::newRow("wide") << QSize(400, 100) << int(Qt::Horizontal) << QSize(200, 100) << QPoint(40, 50)
                              << QPoint(160, 50);
        // 1:4 into 2:1: a band across the middle stays
        QTest::newRow("tall") << QSize(100, 400) << int(Qt::Vertical) << QSize(200, 100) << QPoint(100, 20)
                              << QPoint(100, 80);
        // 2:1 shrunk
        QTest::newRow("same shape") << QSize(800, 400) << int(Qt::Horizontal) << QSize(280, 140) << QPoint(60, 70)
                                    << QPoint(220, 70);
        // not given a size: the whole picture
        QTest::newRow("no size") << QSize(300, 100) << int(Qt::Horizontal) << QSize() << QPoint(20, 50)
                                 << QPoint(280, 50);
    }

    void coversAreCroppedToFillTheShownSize()
    {
        QFETCH(QSize, picture);
        QFETCH(int, split);
        QFETCH(QSize, shown);
        QFETCH(QPoint, firstAt);
        QFETCH(QPoint, secondAt);
        const QString locator =
            MemoryLocators::make(halves(picture, Qt::Orientation(split), Qt::red, Qt::blue));

        // An in-memory locator reads no file, so these rows pass no data folder.
        const QImage cover = decodeCover(locator, shown, QString());

        // An invalid wanted size means the picture keeps its own size.
        QCOMPARE(cover.size(), shown.isValid() ? shown : picture);
        QCOMPARE(QColor(cover.pixel(firstAt)), QColor(Qt::red));
        QCOMPARE(QColor(cover.pixel(secondAt)), QColor(Qt::blue));
        // Each row releases its locator so the registry does not keep the bytes after the row.
        MemoryLocators::release(locator);
    }

    void onlyTheLibrarysFilesAreServed()
    {
        QTemporaryDir root;
        const QString data = root.filePath(QStringLiteral("data"));
        // secret.png is written beside the data folder and not inside it, so the two files differ
        // only in where they sit.
        QVERIFY(QDir().mkpath(data + QStringLiteral("/properties/p1")));
        const QByteArray png = halves(QSize(40, 20), Qt::Horizontal, Qt::red, Qt::blue);
        for (const QString &path : {data + QStringLiteral("/properties/p1/thumb.png"), root.filePath(QStringLiteral("secret.png"))}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(png);
        }
        const auto locator = [](const QString &path) { return QUrl::fromLocalFile(path).toString(); };

        // Inside the data folder it is served; 40×20 into 20×10 keeps the shape.
        QCOMPARE(decodeCover(locator(data + QStringLiteral("/properties/p1/thumb.png")), QSize(20, 10), data).size(),
                 QSize(20, 10));
        QVERIFY(decodeCover(locator(root.filePath(QStringLiteral("secret.png"))), QSize(20, 10), data).isNull());
        // A path that climbs out with ".." is refused too, although the file it names exists.
        QVERIFY(decodeCover(locator(data + QStringLiteral("/../secret.png")), QSize(20, 10), data).isNull());
        // a demo run serves nothing from the disk
        QVERIFY(decodeCover(locator(data + QStringLiteral("/properties/p1/thumb.png")), QSize(20, 10), QString()).isNull());
        // A locator that is not a file path or a registered memory picture is refused.
        QVERIFY(decodeCover(QStringLiteral("https://office.example/thumb.png"), QSize(20, 10), data).isNull());

        // Once released, a memory locator decodes to nothing.
        const QString released = MemoryLocators::make(png);
        MemoryLocators::release(released);
        QVERIFY(decodeCover(released, QSize(20, 10), data).isNull());
    }

    void theSourceCarriesAnyLocator()
    {
        // slashes, spaces, percent signs and Hebrew all survive the URL
        const QString locator = QStringLiteral("file:///home/דנה/My Tours/100%/thumb.jpg?x#y");
        const QString source = coverImageSource(locator, QStringLiteral("2024-05-01T09:30:00.000Z"));
        QVERIFY(source.startsWith(QStringLiteral("image://covers/")));
        const QString id = source.mid(QStringLiteral("image://covers/").size());
        // Base64url uses '-' and '_' instead of '+' and '/', so the encoded locator has no slash
        // and the id can be split at its first '/'.
        const QString encoded = id.section(QLatin1Char('/'), 0, 0);
        QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(encoded.toLatin1(), QByteArray::Base64UrlEncoding)), locator);
        // a new import of the same file is a new picture
        QVERIFY(coverImageSource(locator, QStringLiteral("2024-05-02T09:30:00.000Z")) != source);
    }
};

// Only images are decoded and painted here, with no window, so a GUI-less test main is enough.
QTEST_GUILESS_MAIN(CoverImagesTest)
#include "tst_coverimages.moc"
