/*
 * Builds tour-package test data: parsed JSON for a project, a floor and a manifest. It also has
 * helpers that serialise JSON, make random image-like bytes and write a package file. The project
 * and floor share ids. The floor's positions name pano-1 and pano-2, the project's connection
 * joins pos-1 to pos-2, and pano-1 sits on floor-1.
 */
#include "support/TourFixtures.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

namespace kavira::test {

Json validProjectJson()
{
    // Optional fields appear both set and null. For example, pano-2 has no floorId or thumbnail,
    // while pano-1 has both. Numbers include a negative fractional yaw and fractional areas and
    // rooms.
    return Json::parse(R"({
  "project": {
    "id": "prj-1", "name": "Harbour Loft", "slug": "harbour-loft", "description": null,
    "address": "12 Quay Street", "propertyType": "apartment", "version": 3,
    "publishedAt": "2024-05-01T09:30:00.000Z"
  },
  "floorFiles": ["floors/ground.json"],
  "panoramas": [
    {"id": "pano-1", "floorId": "floor-1", "name": "Living room", "description": null,
     "file": "media/pano-1.jpg", "thumbnailFile": "media/thumb-1.jpg", "width": 4096, "height": 2048,
     "initialYaw": 0, "initialPitch": 0},
    {"id": "pano-2", "floorId": null, "name": "Kitchen", "description": "Open plan",
     "file": "media/pano-2.jpg", "thumbnailFile": null, "width": 4096, "height": 2048,
     "initialYaw": -90.5, "initialPitch": 10}
  ],
  "connections": [
    {"id": "c-1", "fromPositionId": "pos-1", "toPositionId": "pos-2", "yaw": 45, "pitch": -5,
     "label": null, "isBidirectional": true}
  ],
  "hotspots": [
    {"id": "h-1", "panoramaId": "pano-1", "type": "text", "title": "Oak floor", "description": "Laid 2021",
     "yaw": 120, "pitch": -20, "icon": null, "actionValue": null, "mediaFile": null, "isVisible": true}
  ],
  "branding": {
    "enabled": true, "logoFile": null, "brandColor": "#0a7", "contactName": "Dana", "contactPhone": "+1 555 0100",
    "contactEmail": "dana@example.com", "contactWhatsapp": null, "price": "$450,000", "areaSqm": 84.5,
    "rooms": 3.5, "marketingDescription": null
  },
  "display": {"miniMap": true}
})");
}

Json validFloorJson()
{
    return Json::parse(R"({
  "id": "floor-1", "name": "Ground floor", "floorNumber": 0, "sortOrder": 1,
  "planFile": "media/plan.png", "width": 1200, "height": 800,
  "positions": [
    {"id": "pos-1", "panoramaId": "pano-1", "name": "Living room", "xNormalized": 0.25, "yNormalized": 0.5,
     "orientationDegrees": 90, "isVisible": true, "isStartPosition": true, "sortOrder": 0},
    {"id": "pos-2", "panoramaId": "pano-2", "name": "Kitchen", "xNormalized": 0.75, "yNormalized": 0.5,
     "orientationDegrees": 0, "isVisible": true, "isStartPosition": false, "sortOrder": 1}
  ]
})");
}

// totalSize and assetCount come from the caller, so a test can make them agree or disagree with
// the package it builds. The project id, version and name match validProjectJson().
Json validManifestJson(qint64 assetCount, qint64 totalSize)
{
    Json manifest = Json::object();
    manifest["formatName"] = "kavira";
    manifest["formatVersion"] = "1.1.0";
    manifest["projectId"] = "prj-1";
    manifest["projectVersion"] = 3;
    manifest["projectName"] = "Harbour Loft";
    manifest["createdAt"] = "2024-05-01T09:30:00.000Z";
    manifest["minimumViewerVersion"] = "1.0.0";
    manifest["entryFile"] = "project.json";
    manifest["totalSize"] = totalSize;
    manifest["assetCount"] = assetCount;
    manifest["checksumAlgorithm"] = "sha256";
    return manifest;
}

QByteArray jsonBytes(const Json &value)
{
    // The JSON is indented by two spaces, so the same value always gives the same bytes.
    return QByteArray::fromStdString(value.dump(2));
}

QByteArray fakeJpeg(int size, quint32 seed)
{
    // The same seed always gives the same bytes, so contents repeat between runs.
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random.bounded(256));
    // Only the first two bytes form the JPEG start-of-image marker; the rest is random. A body
    // shorter than 2 bytes stays fully random.
    if (size >= 2) {
        bytes[0] = char(0xFF);
        bytes[1] = char(0xD8);
    }
    return bytes;
}

QString writePackageFile(const QString &folder, const QByteArray &bytes)
{
    // The file name is fixed, so a second call for the same folder overwrites the first file.
    const QString path = QDir(folder).filePath(QStringLiteral("package.kavira"));
    QFile file(path);
    // A short write counts as a failure, and qFatal ends the run.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the test package %s", qPrintable(path));
    return path;
}

} // namespace kavira::test
