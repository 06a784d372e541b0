#pragma once

#include "app/LibraryState.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kavira {

class LibraryApp;

// The full-screen presentation of the shown properties, one slide each. It
// holds presentationIndex of LibraryState, which only this part writes; the
// slides are the library's filtered list, whatever it holds at the moment.
class LibraryPresentation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The library application makes its presentation.")

    Q_PROPERTY(bool presenting READ isPresenting NOTIFY presentationChanged)
    // whether a property is at the presentation's index (the list may have
    // shrunk under it); the slide* texts are empty while none is
    Q_PROPERTY(bool slideShown READ isSlideShown NOTIFY slideChanged)
    Q_PROPERTY(QString slideCounter READ slideCounter NOTIFY slideChanged)
    Q_PROPERTY(QString slideName READ slideName NOTIFY slideChanged)
    Q_PROPERTY(QString slideAddress READ slideAddress NOTIFY slideChanged)
    Q_PROPERTY(QString slideCaption READ slideCaption NOTIFY slideChanged)
    Q_PROPERTY(QString slideCoverSource READ slideCoverSource NOTIFY slideChanged) // empty: no cover
    Q_PROPERTY(QString presentationName READ presentationName NOTIFY slideChanged)

public:
    explicit LibraryPresentation(LibraryApp &app);

    bool isPresenting() const;
    int index() const; // -1: not presenting
    bool isSlideShown() const { return slideRecord() != nullptr; }
    QString slideCounter() const;
    QString slideName() const;
    QString slideAddress() const;
    QString slideCaption() const;
    QString slideCoverSource() const;
    QString presentationName() const;

    // The Present button: the first slide, unless busy or nothing is shown.
    Q_INVOKABLE void presentClicked();
    // Next and previous go round the shown properties.
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    // Leaves the presentation and opens the slide's property.
    Q_INVOKABLE void openSlide();
    Q_INVOKABLE void exit();

signals:
    // presentationIndex was set or cleared
    void presentationChanged();
    // what the presentation shows changed (index, list, covers or language)
    void slideChanged();
    // The slide's property opens, the presentation over: the library then
    // knows which card the tour came from.
    void slideOpening(const QString &projectId);

private:
    // the property the presentation shows; null when none
    const PropertyRecord *slideRecord() const;
    void setIndex(std::optional<int> index);

    LibraryApp &m_app;
};

} // namespace kavira
