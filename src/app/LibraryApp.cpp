#include "app/LibraryApp.h"

#include "library/HostServices.h"
#include "library/ProductInfo.h"
#include "package/Error.h"

#include <QLabel>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace kavira {
namespace {

constexpr QSize kMarkSize{88, 128}; // the mark's 880×1280 proportions
const QString kBackground = QStringLiteral("#0f172a");
const QString kTitleColour = QStringLiteral("#e2e8f0");

} // namespace

namespace {

PlatformProvider providerFor(std::shared_ptr<HostServices> services, bool demoMode)
{
    if (!demoMode)
        return PlatformProvider(std::move(services));
    return PlatformProvider(nullptr, [services](FileFilter filter) { return services->pickFile(std::move(filter)); });
}

} // namespace

LibraryApp::LibraryApp(std::shared_ptr<HostServices> services, bool demoMode, QObject *parent)
    : QObject(parent), m_platforms(providerFor(std::move(services), demoMode))
{
}

QCoro::Task<> LibraryApp::start()
{
    try {
        m_platform = co_await m_platforms.platform();
    } catch (const Error &) {
        m_platform.reset();
    }
}

QWidget *LibraryApp::rootWidget()
{
    if (m_root)
        return m_root;
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("libraryRoot"));
    root->setAutoFillBackground(true);
    root->setStyleSheet(QStringLiteral("#libraryRoot { background: %1; } QLabel { color: %2; font-size: 28px; }")
                            .arg(kBackground, kTitleColour));

    auto *mark = new QSvgWidget(QStringLiteral(":/kavira/kavira-mark.svg"));
    mark->setFixedSize(kMarkSize);
    auto *title = new QLabel(kProductName);

    auto *layout = new QVBoxLayout(root);
    layout->addStretch();
    layout->addWidget(mark, 0, Qt::AlignHCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addStretch();
    m_root = root;
    return root;
}

} // namespace kavira
