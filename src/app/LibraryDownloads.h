#pragma once

#include "app/LibraryState.h"
#include "library/HostServices.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace kavira {

class LibraryApp;

// Downloads, import links and update checks: the state behind the progress,
// save-from-link and update dialogs and the ⟳ button (the fields download,
// pendingLink and updateCheck of LibraryState, which only this part writes),
// and the operations that fill it. Its texts follow the current language.
class LibraryDownloads : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library application makes its downloads.")

    Q_PROPERTY(bool downloading READ isDownloading NOTIFY downloadChanged)
    Q_PROPERTY(QString downloadLabel READ downloadLabel NOTIFY downloadChanged)
    Q_PROPERTY(qreal downloadReceived READ downloadReceived NOTIFY downloadChanged)
    Q_PROPERTY(qreal downloadTotal READ downloadTotal NOTIFY downloadChanged) // -1 while unknown
    // the line under the progress bar, sizes and percentage, in the current language
    Q_PROPERTY(QString downloadSizes READ downloadSizes NOTIFY downloadChanged)
    Q_PROPERTY(bool linkPending READ isLinkPending NOTIFY linkChanged)
    Q_PROPERTY(QString linkName READ linkName NOTIFY linkChanged) // empty also when the link has none
    Q_PROPERTY(QString linkUrl READ linkUrl NOTIFY linkChanged)
    // what the save-from-link question says above the URL
    Q_PROPERTY(QString linkQuestion READ linkQuestion NOTIFY linkChanged)
    // "", "checking", "up-to-date" or "available"
    Q_PROPERTY(QString updateCheckState READ updateCheckStateName NOTIFY updateCheckChanged)
    Q_PROPERTY(QString updateCheckName READ updateCheckName NOTIFY updateCheckChanged)
    Q_PROPERTY(QString updateCheckTitle READ updateCheckTitle NOTIFY updateCheckChanged)
    Q_PROPERTY(QString updateCheckBody READ updateCheckBody NOTIFY updateCheckChanged)
    // one line per published version, as the update dialog lists them
    Q_PROPERTY(QStringList updateVersionLines READ updateVersionLines NOTIFY updateCheckChanged)

public:
    explicit LibraryDownloads(LibraryApp &app);
    ~LibraryDownloads() override;

    // Current links now, new ones as they arrive; once per run.
    void setUpLinkDelivery();
    // The first import link among the texts becomes the pending link.
    void acceptImportLinks(const QStringList &texts);

    // Downloads the package at packageUrl (requested and remembered as its
    // source exactly as given) under the progress dialog and imports it;
    // every ending is shown in the banner. One download runs at a time, the
    // one the dialog shows and cancels: asked for while another runs, it
    // waits for that one to end (imported, failed or cancelled) and then
    // starts, and the task completes at once.
    QCoro::Task<> downloadAndImport(QString packageUrl, QString label, bool autoReplace);
    // Asks the office at the record's source whether a newer version is
    // published; the update dialog shows the answer, a failure the banner.
    QCoro::Task<> checkForUpdate(PropertyRecord record);

    bool isDownloading() const;
    QString downloadLabel() const;
    qreal downloadReceived() const;
    qreal downloadTotal() const;
    QString downloadSizes() const;
    bool isLinkPending() const;
    QString linkName() const;
    QString linkUrl() const;
    QString linkQuestion() const;
    QString updateCheckStateName() const;
    QString updateCheckName() const;
    QString updateCheckTitle() const;
    QString updateCheckBody() const;
    QStringList updateVersionLines() const;

    Q_INVOKABLE void cancelDownloadClicked();
    Q_INVOKABLE void downloadAndSaveClicked();
    Q_INVOKABLE void dismissLinkClicked();
    Q_INVOKABLE void checkUpdateClicked(const QString &projectId);
    Q_INVOKABLE void updateNowClicked();
    Q_INVOKABLE void updateLaterClicked();

signals:
    // download was set, reported progress or was cleared
    void downloadChanged();
    // pendingLink was set or cleared
    void linkChanged();
    // updateCheck was set, changed state or was cleared
    void updateCheckChanged();

private:
    struct DownloadRequest {
        QString packageUrl;
        QString label;
        bool autoReplace = false;
    };
    // The download and import itself. One that waited keeps the banner of
    // the one before it until its own ending replaces it; when it ends, the
    // next waiting one starts.
    QCoro::Task<> runDownload(DownloadRequest request, bool waited);
    LibraryState &state() const;
    // The texts above follow the language.
    void retranslate();
    // Ends the download state when it still belongs to this controller.
    void endDownload(const std::shared_ptr<Cancellation> &controller);
    void setUpdateCheck(std::optional<UpdateCheckState> check);

    LibraryApp &m_app;
    Unsubscribe m_unsubscribeLinks;
    bool m_downloadRunning = false;
    QList<DownloadRequest> m_waitingDownloads;
};

} // namespace kavira
