#pragma once

#include "package/PackageWriter.h"

#include <QList>

namespace kavira::sample {

// The files of the sample tour, generated from code with no downloaded
// assets: project.json, two floor documents with plan images, six 4096x2048
// equirectangular JPEG panoramas of ray-cast rooms with thumbnails,
// connections one-way and two-way (stairs included), hotspots of the types
// text, image, externalLink, document, callToAction and contact, branding
// with a logo, price, area, rooms and contact details, and a start position.
// The same every time. Pictures are made in parallel on a private thread pool.
QList<PackageSourceFile> sampleTourFiles();

} // namespace kavira::sample
