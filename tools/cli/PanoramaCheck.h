#pragma once

#include "viewer/tour/TourData.h"

#include <QCoro/QCoroTask>
#include <QStringList>

namespace kavira::cli {

// The panoramas that the viewer would fail to show, one text each in the
// order of `panoramas`: files that cannot be read or decoded, at any visible
// position. Each is decoded on a worker thread at an eighth of its size, which
// finds a broken file for a fraction of a full decode's cost (a JPEG decodes
// that from the DC terms alone), under the viewer's own decoding limit. The
// tour's locators must stay valid until the task ends. Empty when every
// panorama can be shown.
QCoro::Task<QStringList> undecodablePanoramas(TourData data);

} // namespace kavira::cli
