/*
 * Builds an MP4-style movie in memory from pictures that are already JPEG-encoded: an ftyp box, a
 * moov index describing one video track, and an mdat box holding the pictures back to back. The
 * helpers write big-endian fields into byte arrays and wrap payloads in boxes of size and type;
 * movieBox nests the movie and track headers, the handler, the data reference and the sample
 * table. Because the index records the absolute offset of the first picture, makeMotionJpegMovie
 * builds it twice, first to measure it and then with the real offset.
 */
#include "sample/MotionJpegMovie.h"

#include "core/Error.h"

#include <QtEndian>

namespace kavira::sample {

namespace {

// Big-endian writers for the boxes' fields.
void u8(QByteArray &out, quint8 value) { out.append(char(value)); }
void u16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    out.append(bytes, 2);
}
void u32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}
void zeros(QByteArray &out, int count) { out.append(count, '\0'); }

// The size field counts the 8-byte header too, so a 12-byte payload gives a size of 20; only the
// four characters of type are written, not the literal's closing zero.
QByteArray box(const char (&type)[5], const QByteArray &payload)
{
    QByteArray out;
    u32(out, quint32(8 + payload.size()));
    out.append(type, 4);
    return out + payload;
}

// A "full box": one byte of version, three of flags, then the payload.
QByteArray fullBox(const char (&type)[5], quint32 flags, const QByteArray &payload)
{
    QByteArray head;
    // Version 0 goes in the top byte and the flags in the low 24 bits; the mask drops any higher
    // bits of flags.
    u32(head, flags & 0xffffff); // version 0
    return box(type, head + payload);
}

// The unity transformation, in 16.16 and 2.30 fixed point.
void unityMatrix(QByteArray &out)
{
    // The nine values of the 3x3 matrix, row by row.
    for (quint32 value : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u})
        u32(out, value);
}

QByteArray movieHeader(quint32 durationMs)
{
    QByteArray p;
    u32(p, 0);          // created
    u32(p, 0);          // modified
    u32(p, 1000);       // time scale: milliseconds
    // The duration, in the millisecond time scale set just above.
    u32(p, durationMs); //
    u32(p, 0x00010000); // rate 1.0
    u16(p, 0x0100);     // volume 1.0
    zeros(p, 10);
    unityMatrix(p);
    zeros(p, 24);
    u32(p, 2); // next track id
    return fullBox("mvhd", 0, p);
}

QByteArray trackHeader(quint32 durationMs, QSize size)
{
    QByteArray p;
    u32(p, 0); // created
    u32(p, 0); // modified
    u32(p, 1); // track id
    u32(p, 0);
    u32(p, durationMs);
    zeros(p, 8);
    u16(p, 0); // layer
    u16(p, 0); // alternate group
    u16(p, 0); // volume: a video track is silent
    u16(p, 0);
    unityMatrix(p);
    // Width and height in 16.16 fixed point: a width of 640 is written as 0x02800000.
    u32(p, quint32(size.width()) << 16);
    u32(p, quint32(size.height()) << 16);
    return fullBox("tkhd", 0x3, p); // enabled, in the movie
}

QByteArray mediaHeader(quint32 framesPerSecond, quint32 frameCount)
{
    QByteArray p;
    u32(p, 0);
    u32(p, 0);
    // The time scale equals the frame rate, so each picture lasts one tick and the duration equals
    // the frame count.
    u32(p, framesPerSecond); // one tick per picture
    u32(p, frameCount);
    u16(p, 0x55c4); // language "und"
    u16(p, 0);
    return fullBox("mdhd", 0, p);
}

QByteArray handler()
{
    QByteArray p;
    u32(p, 0);
    p.append("vide", 4);
    zeros(p, 12);
    p.append("VideoHandler", 12);
    u8(p, 0);
    return fullBox("hdlr", 0, p);
}

QByteArray sampleDescription(QSize size)
{
    QByteArray entry;
    zeros(entry, 6);
    u16(entry, 1); // data reference index
    zeros(entry, 16);
    // 16-bit fields; makeMotionJpegMovie rejects any side above 0xffff before this point.
    u16(entry, quint16(size.width()));
    u16(entry, quint16(size.height()));
    u32(entry, 0x00480000); // 72 dpi
    u32(entry, 0x00480000);
    u32(entry, 0);
    u16(entry, 1); // pictures per sample
    QByteArray compressor(32, '\0');
    const QByteArray name = "Photo - JPEG";
    // A length byte, then the name, padded with zeros to 32 bytes; "Photo - JPEG" has 12
    // characters, so the first byte is 12.
    compressor[0] = char(name.size());
    compressor.replace(1, name.size(), name);
    entry.append(compressor);
    u16(entry, 0x0018); // colour depth
    u16(entry, 0xffff);

    QByteArray p;
    // One entry in the description table, the jpeg entry that follows.
    u32(p, 1);
    return fullBox("stsd", 0, p + box("jpeg", entry));
}

QByteArray sampleTable(QSize size, const QList<QByteArray> &pictures, quint32 firstPictureOffset)
{
    QByteArray times;
    // A single run: pictures.size() samples, each lasting one tick.
    u32(times, 1);
    u32(times, quint32(pictures.size()));
    u32(times, 1); // each picture lasts one tick

    QByteArray chunks; // all pictures in one chunk
    // From the first chunk on, each chunk holds all pictures and uses description 1, so there is
    // exactly one chunk.
    u32(chunks, 1);
    u32(chunks, 1);
    u32(chunks, quint32(pictures.size()));
    u32(chunks, 1);

    QByteArray sizes;
    // A common sample size of 0 means each picture's own size is listed after the count.
    u32(sizes, 0);
    u32(sizes, quint32(pictures.size()));
    for (const QByteArray &picture : pictures)
        u32(sizes, quint32(picture.size()));

    QByteArray offsets;
    // One chunk offset: the absolute file position of the first picture.
    u32(offsets, 1);
    u32(offsets, firstPictureOffset);

    // no sync-sample table: every picture stands alone
    return box("stbl", sampleDescription(size) + fullBox("stts", 0, times) + fullBox("stsc", 0, chunks)
                           + fullBox("stsz", 0, sizes) + fullBox("stco", 0, offsets));
}

QByteArray movieBox(QSize size, const QList<QByteArray> &pictures, int framesPerSecond, quint32 firstPictureOffset)
{
    const quint32 frames = quint32(pictures.size());
    // Rounds up to whole milliseconds: 10 frames at 3 per second give (10000 + 2) / 3 = 3334 ms.
    const quint32 durationMs = quint32((quint64(frames) * 1000 + framesPerSecond - 1) / framesPerSecond);

    QByteArray videoHeader;
    u16(videoHeader, 0);
    zeros(videoHeader, 6);
    QByteArray selfContained;
    u32(selfContained, 1);
    const QByteArray dataInformation =
        box("dinf", fullBox("dref", 0, selfContained + fullBox("url ", 0x1, {})));
    const QByteArray mediaInformation =
        box("minf", fullBox("vmhd", 0x1, videoHeader) + dataInformation + sampleTable(size, pictures, firstPictureOffset));
    const QByteArray media = box("mdia", mediaHeader(quint32(framesPerSecond), frames) + handler() + mediaInformation);
    return box("moov", movieHeader(durationMs) + box("trak", trackHeader(durationMs, size) + media));
}

} // namespace

QByteArray makeMotionJpegMovie(const QList<QByteArray> &jpegPictures, QSize frameSize, int framesPerSecond)
{
    // isEmpty covers a zero or negative width or height.
    if (jpegPictures.isEmpty() || framesPerSecond <= 0 || frameSize.isEmpty() || frameSize.width() > 0xffff
        || frameSize.height() > 0xffff)
        throw Error(QStringLiteral("a film needs pictures, a size and a positive rate"));

    QByteArray fileType;
    fileType.append("isom", 4);
    u32(fileType, 0x200);
    fileType.append("isomiso2mp41", 12);
    const QByteArray head = box("ftyp", fileType);

    QByteArray pictures;
    for (const QByteArray &picture : jpegPictures)
        pictures += picture;

    // The index's size does not depend on the offset it records, so a first
    // pass with offset 0 measures it.
    const qsizetype indexSize = movieBox(frameSize, jpegPictures, framesPerSecond, 0).size();
    // ftyp, then the index, then the 8-byte header of the mdat box; what follows is the first byte
    // of the first picture.
    const qint64 firstPicture = head.size() + indexSize + 8;
    // Chunk offsets are 32-bit, so the end of the picture data must stay within 0xffffffff bytes.
    if (firstPicture + pictures.size() > 0xffffffffLL)
        throw Error(QStringLiteral("a film of more than 4 GB needs 64-bit offsets"));
    // The second index has the size measured, since the offset is a fixed 4-byte field whatever
    // its value.
    return head + movieBox(frameSize, jpegPictures, framesPerSecond, quint32(firstPicture)) + box("mdat", pictures);
}

} // namespace kavira::sample
