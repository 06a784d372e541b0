#pragma once

#include "viewer/renderer/GPanoCrop.h"

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QString>

class QTemporaryDir;

namespace kavira::testing {

// An image cut into 36 columns and 18 rows of flat colour: red tells the
// column, green the row, blue is the same everywhere and tells one image from
// another. On a 2:1 image each column spans 10° of yaw and each row 10° of pitch.
inline constexpr int kColumns = 36;
inline constexpr int kRows = 18;
QImage bandedImage(QSize size, int blue);
// The colour of the band at a point of the image, in fractions of its width and height.
QRgb bandColourAt(double x, double y, int blue);
// The colour a 2:1 banded panorama shows in a direction (degrees).
QRgb bandColourToward(double yawDegrees, double pitchDegrees, int blue);

QByteArray encode(const QImage &image, const char *format);
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes);

// The XMP packet of a partial panorama, with the GPano values written as
// attributes or as elements (both forms occur in the wild).
enum class XmpForm { Attributes, Elements };
QByteArray gpanoXmp(const GPanoCrop &crop, XmpForm form);
// The file with the XMP packet placed where writers put it: an APP1 segment
// after a JPEG's SOI, an iTXt chunk after a PNG's IHDR.
QByteArray jpegWithXmp(const QByteArray &jpeg, const QByteArray &xmp);
QByteArray pngWithXmp(const QByteArray &png, const QByteArray &xmp);

} // namespace kavira::testing
