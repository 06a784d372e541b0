#include "support/PropertyPackages.h"

#include "support/TourFixtures.h"

#include <QBuffer>
#include <QImage>

namespace kavira::test {

namespace {

const QString kCoverPath = QStringLiteral("media/thumb-1.jpg");

} // namespace

PackageBuilder propertyPackage(const PropertySpec &spec)
{
    PackageBuilder builder = PackageBuilder::validTour();
    Json project = validProjectJson();
    project["project"]["id"] = spec.projectId.toStdString();
    project["project"]["name"] = spec.name.toStdString();
    project["project"]["version"] = spec.version;
    if (spec.address)
        project["project"]["address"] = spec.address->toStdString();
    else
        project["project"]["address"] = nullptr;
    if (spec.cover) {
        project["panoramas"][0]["thumbnailFile"] = kCoverPath.toStdString();
        builder.setFile(kCoverPath, solidImage(*spec.cover));
    } else {
        project["panoramas"][0]["thumbnailFile"] = nullptr;
    }
    builder.setJsonFile(QStringLiteral("project.json"), project);
    // the floor plan the floor document names
    builder.setFile(QStringLiteral("media/plan.png"), solidImage(Qt::white, QSize(120, 80), "PNG"));
    builder.setManifestField(QStringLiteral("projectId"), spec.projectId.toStdString());
    builder.setManifestField(QStringLiteral("projectVersion"), spec.version);
    builder.setManifestField(QStringLiteral("projectName"), spec.name.toStdString());
    return builder;
}

QByteArray solidImage(const QColor &colour, QSize size, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

} // namespace kavira::test
