#pragma once

#include "package/PackageWriter.h"

#include <QList>

namespace kavira::sample {

// The files of the sample tour, generated from code with no downloaded
// assets: project.json, two floor documents with plan images, six 4096x2048
// equirectangular JPEG panoramas of ray-cast rooms with thumbnails,
// connections one-way and two-way (stairs included), hotspots of the types
// text, image, video (a 4 s film, JPEG pictures in MP4), externalLink,
// document (a two-page PDF), callToAction and contact, branding with a logo,
// price, area, rooms and contact details, and a start position.
// The same every time. Pictures are made in parallel on a private thread pool.
QList<PackageSourceFile> sampleTourFiles();

// The sample's document hotspot file, documents/floor-plans.pdf: one page per
// floor.
QByteArray floorPlansPdf();

} // namespace kavira::sample
