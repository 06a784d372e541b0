/*
 * Sets the process-wide allocation limit that every QImageReader decoding checks.
 */
#include "ui/ImageDecodingLimit.h"

#include <QImageReader>

namespace kavira {

void limitImageDecoding()
{
    QImageReader::setAllocationLimit(kImageDecodingLimitMb);
}

} // namespace kavira
