#include "library/ProductInfo.h"

#include <QDir>
#include <QStandardPaths>

namespace kavira {

QString perUserDataDirectory()
{
#ifdef Q_OS_WIN
    // AppDataLocation would add organisation and application names; the
    // identifier alone names the folder under roaming AppData.
    const QString base = qEnvironmentVariable("APPDATA");
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    return QDir::cleanPath(base + QLatin1Char('/') + kApplicationId);
}

} // namespace kavira
