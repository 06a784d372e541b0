/*
 * Builds image files in memory for tests of image decoding. The PNG is written chunk by chunk by
 * hand: libdeflate compresses the pixel data and computes each chunk's CRC-32. The JPEG goes
 * through libjpeg into a memory buffer, which is copied into a QByteArray and then freed. Both
 * images are sized by the caller, but only one row of pixels is ever held in memory.
 */
#include "support/LargeImages.h"

#include <libdeflate.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <memory>
#include <vector>

namespace kavira::test {

namespace {

// Big-endian, as PNG requires: 13 is written as the bytes 00 00 00 0D.
void put32(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xff));
}

// The length counts the data alone, while the CRC covers the four type letters and the data, but
// not the length.
void chunk(QByteArray &out, const char *type, const QByteArray &data)
{
    put32(out, quint32(data.size()));
    QByteArray typed(type, 4);
    typed.append(data);
    out.append(typed);
    put32(out, libdeflate_crc32(0, typed.constData(), size_t(typed.size())));
}

} // namespace

QByteArray pngDeclaring(QSize size)
{
    QByteArray header;
    put32(header, quint32(size.width()));
    put32(header, quint32(size.height()));
    header.append(char(8)); // bit depth
    header.append(char(2)); // RGB
    // The IHDR data is complete at 13 bytes: two 4-byte sizes and five single bytes.
    header.append(3, char(0)); // deflate, adaptive filtering, no interlace

    // one row: its filter byte and black pixels
    const QByteArray row(1 + 3 * qsizetype(size.width()), char(0));
    std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(9), libdeflate_free_compressor);
    // Allocated to the compressor's worst-case bound, then shrunk to the length the compression
    // call returns.
    QByteArray data(qsizetype(libdeflate_zlib_compress_bound(compressor.get(), size_t(row.size()))), Qt::Uninitialized);
    data.resize(qsizetype(libdeflate_zlib_compress(compressor.get(), row.constData(), size_t(row.size()), data.data(),
                                                   size_t(data.size()))));

    // The fixed 8-byte PNG signature.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    // The IDAT holds a single row even though IHDR declares size.height() rows.
    chunk(png, "IDAT", data);
    chunk(png, "IEND", {});
    return png;
}

QByteArray largeJpeg(QSize size, const QColor &colour)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // libjpeg's standard error manager ends the process on a fatal error, so failures never return
    // here.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long length = 0;
    // libjpeg allocates the output buffer and grows it as needed; buffer and length are valid only
    // after jpeg_finish_compress, and the buffer is released with std::free.
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One row of RGB triples is reused for every scanline, since the whole picture is one colour.
    // Memory stays at width × 3 bytes whatever the height.
    std::vector<JSAMPLE> row(size_t(size.width()) * 3);
    for (size_t x = 0; x < row.size(); x += 3) {
        row[x] = JSAMPLE(colour.red());
        row[x + 1] = JSAMPLE(colour.green());
        row[x + 2] = JSAMPLE(colour.blue());
    }
    JSAMPROW rows[1] = {row.data()};
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(length));
    std::free(buffer);
    return bytes;
}

} // namespace kavira::test
