#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

namespace kavira::sample {

// An MP4 file (ISO base media format, "fast start": the index before the
// pictures) with one silent video track whose samples are whole JPEG
// pictures shown at a fixed rate. It needs no video encoder beyond the JPEG
// writer Qt has, so the sample can carry a film made from code; GStreamer
// (qtdemux with jpegdec) plays it. Every picture must have `frameSize`.
QByteArray makeMotionJpegMovie(const QList<QByteArray> &jpegPictures, QSize frameSize, int framesPerSecond);

} // namespace kavira::sample
