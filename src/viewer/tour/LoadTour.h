#pragma once

#include "library/Platform.h"
#include "library/PropertyRecord.h"
#include "viewer/tour/TourData.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace kavira {

// Assembles an installed property's tour: reads project.json and its floor
// files back through the store, checks them with the document rules again and
// asks the store for a locator of every plan, panorama, hotspot medium and
// logo. Reads and locator requests go one after another, in document order;
// the documents are decoded and checked on a worker thread.
// Of the record only dirName is used. Any failure fails the whole load with a
// kavira::Error, never a partial tour: the store's own error for a file it
// cannot read or a locator it cannot make, "{path}: {parser message}" for a
// document that is not JSON, "{path} has an unsupported structure" for one
// that breaks the document rules.
QCoro::Task<TourData> loadTour(std::shared_ptr<Platform> platform, PropertyRecord record);

} // namespace kavira
