/*
 * Turns a small description of a property into a complete tour package. It starts from the valid
 * test tour, rewrites project.json with the fixture's id, name, version, address and cover, and
 * adds the floor plan image. It then sets the matching manifest fields so that manifest and
 * project agree. solidImage supplies every picture it adds.
 */
#include "support/PropertyPackages.h"

#include "support/TourFixtures.h"

#include <QBuffer>
#include <QImage>

namespace kavira::test {

namespace {

const QString kCoverPath = QStringLiteral("media/thumb-1.jpg");

} // namespace

PropertyFixture propertyFixture(const QString &projectId, const QString &name, qint64 version)
{
    PropertyFixture property;
    property.projectId = projectId;
    property.name = name;
    property.version = version;
    return property;
}

PackageBuilder propertyPackage(const PropertyFixture &propertyFixture)
{
    // validTour's project.json and media files stay, and only the entries set below are changed or
    // added.
    PackageBuilder builder = PackageBuilder::validTour();
    Json project = validProjectJson();
    project["project"]["id"] = propertyFixture.projectId.toStdString();
    project["project"]["name"] = propertyFixture.name.toStdString();
    project["project"]["version"] = propertyFixture.version;
    // A missing address is written as an explicit JSON null, not by dropping the key.
    if (propertyFixture.address)
        project["project"]["address"] = propertyFixture.address->toStdString();
    else
        project["project"]["address"] = nullptr;
    // With a cover, the first panorama's thumbnail points at a new file of that colour; without
    // one, the thumbnail is null and no such file is added.
    if (propertyFixture.cover) {
        project["panoramas"][0]["thumbnailFile"] = kCoverPath.toStdString();
        builder.setFile(kCoverPath, solidImage(*propertyFixture.cover));
    } else {
        project["panoramas"][0]["thumbnailFile"] = nullptr;
    }
    builder.setJsonFile(QStringLiteral("project.json"), project);
    // the floor plan the floor document names
    builder.setFile(QStringLiteral("media/plan.png"), solidImage(Qt::white, QSize(120, 80), "PNG"));
    // These mirror the project fields above, so a reader comparing manifest and project.json sees
    // the same id, version and name.
    builder.setManifestField(QStringLiteral("projectId"), propertyFixture.projectId.toStdString());
    builder.setManifestField(QStringLiteral("projectVersion"), propertyFixture.version);
    builder.setManifestField(QStringLiteral("projectName"), propertyFixture.name.toStdString());
    return builder;
}

QByteArray solidImage(const QColor &colour, QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // 95 is the quality passed to the image writer; it applies to JPEG and is treated differently
    // or ignored by other formats.
    image.save(&buffer, format, 95);
    return bytes;
}

} // namespace kavira::test
