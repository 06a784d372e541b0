#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace kavira::test {

// A PNG that declares `size` but carries the pixels of one row only: a small
// file that would take width × height × 4 bytes to decode, the shape of a
// decompression bomb. Decoders read the size from the header before any
// pixel data.
QByteArray pngDeclaring(QSize size);

// A baseline JPEG of one colour, encoded a row at a time so that a picture
// far larger than memory allows to hold whole can be made.
QByteArray largeJpeg(QSize size, const QColor &colour);

} // namespace kavira::test
