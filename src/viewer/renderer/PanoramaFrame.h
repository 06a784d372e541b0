#pragma once

#include "viewer/renderer/PanoramaDecoder.h"

#include <QVector3D>

#include <array>

namespace kavira {

// One of the two panoramas on screen: the one shown, or the one fading in
// over it.
struct PanoramaLayer {
    quint64 id = 0; // 0 when the layer is empty
    DecodedPanorama panorama;
    // A sharper decode of the same file that replaces `panorama` once it is
    // uploaded; the renderer takes it up band by band.
    DecodedPanorama sharper;

    bool isEmpty() const { return panorama.image.isNull(); }
};

// What the panorama view hands its renderer for each frame. The images are
// implicitly shared, so handing them over copies no pixels.
struct PanoramaFrame {
    static constexpr int kCurrent = 0;
    static constexpr int kIncoming = 1;

    std::array<PanoramaLayer, 2> layers;
    double fade = 0.0; // how far the incoming layer has faded in
    // the camera basis of ViewProjection
    QVector3D forward{0, 0, 1};
    QVector3D right{1, 0, 0};
    QVector3D up{0, 1, 0};
    // drawn at reduced resolution while the view moves
    bool reduced = false;
};

} // namespace kavira
