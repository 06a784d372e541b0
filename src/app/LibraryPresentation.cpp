/*
 * Presents the library's filtered list full screen, one slide at a time, driven only by
 * presentationIndex in LibraryState. Every slide text is computed on demand through slideRecord(),
 * which checks the index against filteredProperties() as it stands, so the list can change under a
 * running presentation without leaving a dangling slide. slideChanged is the one signal for all of
 * them and is sent on language, list, model data and index changes. setIndex is the only writer
 * and sends presentationChanged only when the index really changes.
 */
#include "app/LibraryPresentation.h"

#include "app/CoverImageProvider.h"
#include "app/LibraryApp.h"

namespace kavira {

LibraryPresentation::LibraryPresentation(LibraryApp &app) : m_app(app)
{
    // The slide follows the language, the list and its covers.
    connect(&m_app, &LibraryApp::localeChanged, this, &LibraryPresentation::slideChanged);
    connect(&m_app, &LibraryApp::cardsChanged, this, &LibraryPresentation::slideChanged);
    // Cover changes arrive as data changes of the cards model, so they also refresh the slide.
    connect(m_app.cards(), &QAbstractItemModel::dataChanged, this, &LibraryPresentation::slideChanged);
    // Every change of the index is also a change of the slide.
    connect(this, &LibraryPresentation::presentationChanged, this, &LibraryPresentation::slideChanged);
}

bool LibraryPresentation::isPresenting() const
{
    return m_app.state().presentationIndex.has_value();
}

int LibraryPresentation::index() const
{
    return m_app.state().presentationIndex.value_or(-1);
}

const PropertyRecord *LibraryPresentation::slideRecord() const
{
    const QList<PropertyRecord> &shown = m_app.filteredProperties();
    const std::optional<int> index = m_app.state().presentationIndex;
    // After the list shrinks, the index can point past its end; there is then no slide, and every
    // slide text reads empty.
    if (!index || *index < 0 || *index >= shown.size())
        return nullptr;
    return &shown[*index];
}

QString LibraryPresentation::slideCounter() const
{
    if (!slideRecord())
        return {};
    // The counter is 1-based: index 2 in a list of 5 shows 3 of 5.
    return m_app.currentStrings().slideCounter(*m_app.state().presentationIndex + 1, m_app.filteredProperties().size());
}

QString LibraryPresentation::slideName() const
{
    const PropertyRecord *record = slideRecord();
    return record ? record->name : QString();
}

QString LibraryPresentation::slideAddress() const
{
    const PropertyRecord *record = slideRecord();
    return record ? record->address.value_or(QString()) : QString();
}

QString LibraryPresentation::slideCaption() const
{
    const PropertyRecord *record = slideRecord();
    return record ? m_app.currentStrings().presentationCaption(record->floorsCount, record->positionsCount)
                  : QString();
}

QString LibraryPresentation::slideCoverSource() const
{
    const PropertyRecord *record = slideRecord();
    if (!record)
        return {};
    const QHash<QString, QString> &covers = m_app.state().covers;
    const auto cover = covers.constFind(record->projectId);
    // A property without a recorded cover has an empty source. The import time is passed along
    // with the cover's locator to coverImageSource.
    return cover == covers.constEnd() ? QString() : coverImageSource(*cover, record->importedAt);
}

QString LibraryPresentation::presentationName() const
{
    return m_app.currentStrings().presentationAria(slideName());
}

void LibraryPresentation::setIndex(std::optional<int> index)
{
    // Setting the same index sends no signal.
    if (index == m_app.m_state.presentationIndex)
        return;
    m_app.m_state.presentationIndex = index;
    emit presentationChanged();
}

void LibraryPresentation::presentClicked()
{
    // An empty list cannot be presented, so the presentation always starts on an existing slide.
    if (m_app.isBusy() || m_app.filteredProperties().isEmpty())
        return;
    setIndex(0);
}

void LibraryPresentation::next()
{
    const qsizetype count = m_app.filteredProperties().size();
    if (!isPresenting() || count == 0)
        return;
    // Wraps around. With 4 slides, index 3 goes to 0, and an index left at 6 after the list shrank
    // goes to 3.
    setIndex(int((index() + 1) % count));
}

void LibraryPresentation::previous()
{
    const qsizetype count = m_app.filteredProperties().size();
    if (!isPresenting() || count == 0)
        return;
    // Adding count before taking the remainder keeps the result non-negative: with 4 slides, index
    // 0 goes to 3.
    setIndex(int((index() - 1 + count) % count));
}

void LibraryPresentation::openSlide()
{
    if (!isPresenting())
        return;
    const PropertyRecord *current = slideRecord();
    // The record is copied because the pointer refers into the filtered list, and the copy no
    // longer depends on that list once setIndex has sent its signals.
    const std::optional<PropertyRecord> record = current ? std::optional<PropertyRecord>(*current) : std::nullopt;
    setIndex(std::nullopt);
    // When the list has shrunk under the index, the presentation ends without opening anything.
    if (!record)
        return;
    // Sent before the property opens, so listeners learn the card first.
    emit slideOpening(record->projectId);
    m_app.openProperty(*record);
}

void LibraryPresentation::exit()
{
    setIndex(std::nullopt);
}

} // namespace kavira
