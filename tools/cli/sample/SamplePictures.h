#pragma once

#include "sample/SampleModel.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace kavira::sample {

// The plan of one floor: rooms, walls with their doorways and windows, the
// stairs, room names, a north arrow and a scale bar. Positions are not drawn
// (the viewer's mini-map marks them).
QImage renderPlan(const SampleModel &model, const FloorPlan &floor, QSize size);

// Where a plan point (metres) falls on the plan image, as fractions of its size.
double planX(const SampleModel &model, QSize size, double x);
double planY(const SampleModel &model, QSize size, double y);

// The agency's logo: a house on a rounded square, transparent around it.
QImage renderLogo(int size);

// The picture of the image hotspot: material swatches with their names.
QImage renderFinishes(QSize size);

// A PDF of one page per list of lines, each page headed by the title and
// footed by its number (Helvetica, no images).
QByteArray makePdf(const QString &title, const QList<QStringList> &pages);

QByteArray encodeJpeg(const QImage &image, int quality);
QByteArray encodePng(const QImage &image);

} // namespace kavira::sample
