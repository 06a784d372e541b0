#pragma once

#include "support/PackageBuilder.h"

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

#include <optional>

namespace kavira::test {

// A property as the library screen shows it, for a package built in code.
struct PropertyFixture {
    QString projectId = QStringLiteral("prj-1");
    QString name = QStringLiteral("Harbour Loft");
    std::optional<QString> address = QStringLiteral("12 Quay Street");
    qint64 version = 3;
    // The cover (the first panorama's thumbnail) in one colour; none: no cover.
    std::optional<QColor> cover = QColor(Qt::red);
};

// The fixture of that project id, name and version, the rest as above.
PropertyFixture propertyFixture(const QString &projectId, const QString &name, qint64 version = 3);

// The valid test tour (one floor with its plan, two positions) carrying the
// fixture's project id, name, address, version and cover.
PackageBuilder propertyPackage(const PropertyFixture &fixture);

// An image of one colour, JPEG unless another format is named.
QByteArray solidImage(const QColor &colour, QSize size = QSize(400, 200), const char *format = "JPEG");

} // namespace kavira::test
