// Opens the panorama view on an image with a few markers, for eyes and
// screenshots:
//   panorama-preview [--he] [--fullscreen] [--size WxH] [--tooltip CONTROL] IMAGE
//   panorama-preview --write-test-panorama OUT.jpg [WIDTH]
#include "PanoramaStage.h"
#include "TestPanorama.h"

#include "i18n/ViewerStrings.h"
#include "support/QmlItems.h"
#include "viewer/renderer/MarkerGlyphs.h"
#include "viewer/renderer/PanoramaView.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 840;
constexpr int kDefaultTestWidth = 4096;

// Two arrows and three hotspots. Each id names the marker's kind and yaw, and the kind and id are
// printed again when the marker is selected.
QList<kavira::PanoramaMarker> sampleMarkers()
{
    using kavira::MarkerContent;
    const auto arrow = [](const QString &id, double yaw, double pitch, const QString &label) {
        return kavira::PanoramaMarker{id, yaw, pitch, {MarkerContent::Style::Arrow, kavira::kArrowGlyph, label},
                                      kavira::MarkerData{QStringLiteral("arrow"), id}};
    };
    const auto hotspot = [](const QString &id, double yaw, double pitch, const QString &icon, const QString &type,
                            const QString &title) {
        return kavira::PanoramaMarker{id, yaw, pitch,
                                      {MarkerContent::Style::Hotspot, kavira::hotspotGlyph(icon, type), title},
                                      kavira::MarkerData{QStringLiteral("hotspot"), id}};
    };
    // The first arrow's label, like the caption below, holds tags, an ampersand and quotes, so the
    // way the view treats them shows on screen.
    return {
        arrow(QStringLiteral("arrow:0"), 0, -10, QStringLiteral("Kitchen <b>& 'garden'</b>")),
        arrow(QStringLiteral("arrow:90"), 90, -20, QStringLiteral("Balcony")),
        hotspot(QStringLiteral("hotspot:20"), 20, 10, {}, QStringLiteral("video"), QStringLiteral("Video tour")),
        hotspot(QStringLiteral("hotspot:-20"), -20, 0, QStringLiteral("🛁"), QStringLiteral("text"),
                QStringLiteral("Bathroom")),
        hotspot(QStringLiteral("hotspot:180"), 180, 0, {}, QStringLiteral("contact"), QStringLiteral("Call us")),
    };
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows a panorama with sample markers."));
    parser.addHelpOption();
    const QCommandLineOption hebrew(QStringLiteral("he"), QStringLiteral("Lay the Hebrew labels over the controls."));
    const QCommandLineOption fullScreen(QStringLiteral("fullscreen"), QStringLiteral("Start in full screen."));
    const QCommandLineOption writeTest(QStringLiteral("write-test-panorama"),
                                       QStringLiteral("Write a generated test panorama to FILE and quit."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption windowSize(QStringLiteral("size"), QStringLiteral("Window size, as 1280x840."),
                                        QStringLiteral("WxH"), QStringLiteral("%1x%2").arg(kWindowWidth).arg(kWindowHeight));
    const QCommandLineOption tooltip(QStringLiteral("tooltip"),
                                     QStringLiteral("Once ready, show the tooltip of a navigation control "
                                                    "(zoomOut, zoomIn, moveLeft, moveRight, moveUp, moveDown, description, fullscreen)."),
                                     QStringLiteral("CONTROL"));
    parser.addOptions({hebrew, fullScreen, writeTest, windowSize, tooltip});
    parser.addPositionalArgument(QStringLiteral("IMAGE"), QStringLiteral("The panorama, or the width with --write-test-panorama."));
    parser.process(app);
    QTextStream err(stderr);

    // This mode runs before the check for an image argument, so here the one positional argument
    // is the width, 4096 by default. The height is width / 2, so a width below 2 (or a non-number,
    // which reads as 0) would give an empty image and is refused with code 2.
    if (parser.isSet(writeTest)) {
        const int width = parser.positionalArguments().value(0, QString::number(kDefaultTestWidth)).toInt();
        if (width < 2) {
            err << "The width must be a number of at least 2.\n";
            return 2;
        }
        QImageWriter writer(parser.value(writeTest));
        writer.setQuality(90);
        if (!writer.write(kavira::makeTestPanorama(QSize(width, width / 2)))) {
            err << "Cannot write " << parser.value(writeTest) << ": " << writer.errorString() << "\n";
            return 1;
        }
        return 0;
    }
    // Outside the test mode, exactly one image path is needed; any other count prints the help
    // text and exits with code 2.
    if (parser.positionalArguments().size() != 1) {
        err << parser.helpText();
        return 2;
    }

    kavira::PanoramaSettings settings;
    settings.panorama = parser.positionalArguments().first();
    settings.caption = QStringLiteral("Living room — a caption long enough to need its description button when the "
                                      "window is narrow <i>as typed</i>");
    const kavira::ViewerStrings &strings = kavira::viewerStrings(parser.isSet(hebrew) ? u"he" : u"en");
    settings.loadingText = strings.text.loading;
    settings.labels = strings.rendererLabels;

    // The size is parsed the same way as in overlay-preview: "800" gives a height of 0 and is
    // refused.
    const QStringList sides = parser.value(windowSize).split(QLatin1Char('x'));
    const QSize size(sides.value(0).toInt(), sides.value(1).toInt());
    if (size.width() <= 0 || size.height() <= 0) {
        err << "The size must read like 1280x840.\n";
        return 2;
    }
    // The stage owns the window and the view. The view pointer stays valid until main returns,
    // because destroyView is never called here.
    kavira::PanoramaStage stage(settings, size);
    kavira::PanoramaView *view = stage.view();
    view->setMarkers(sampleMarkers());

    QTextStream out(stdout);
    // "ready" is printed once the view reports ready. Only then is the tooltip case armed, since
    // the controls are looked up by objectName after that point.
    QObject::connect(view, &kavira::PanoramaView::ready, [&] {
        out << "ready" << Qt::endl;
        if (!parser.isSet(tooltip))
            return;
        // the pointer comes to rest over the control, as a user's would
        QTimer::singleShot(300, [&] {
            const QQuickItem *control = kavira::findItem(view, parser.value(tooltip));
            if (!control || !control->isVisible()) {
                err << "No visible control " << parser.value(tooltip) << Qt::endl;
                return;
            }
            // The control's centre is mapped into scene coordinates, and a button-less move is
            // sent to the window, which gives hover without a click.
            const QPointF centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
            QMouseEvent move(QEvent::MouseMove, centre, stage.window()->mapToGlobal(centre), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(stage.window(), &move);
        });
    });
    QObject::connect(view, &kavira::PanoramaView::loadFailed,
                     [&](const QString &message) { out << "load failed: " << message << Qt::endl; });
    QObject::connect(view, &kavira::PanoramaView::markerSelected, [&](const kavira::PanoramaMarker &marker) {
        // Every marker from sampleMarkers carries MarkerData, so data holds a value here.
        out << "selected " << marker.data->kind << " " << marker.data->refId << Qt::endl;
    });
    stage.show();
    // Full screen is requested after show, through the view. The stage's QML passes that request
    // to WindowFullScreen.
    if (parser.isSet(fullScreen))
        view->requestFullScreen(true);
    return app.exec();
}
