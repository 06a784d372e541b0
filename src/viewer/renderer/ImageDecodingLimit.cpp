/*
 * Sets the process-wide megabyte cap on what Qt's image readers may allocate.
 */
#include "viewer/renderer/ImageDecodingLimit.h"

#include <QImageReader>

namespace kavira {

void limitImageDecoding()
{
    QImageReader::setAllocationLimit(kImageDecodingLimitMb);
}

} // namespace kavira
