#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kavira {

// The one rule for what a label lays out, for every screen (Kavira.Ui):
// a text is cut to the length any label can show (a megabyte-long name would
// stall the window even where it is elided to one line), and its paragraph
// takes the screen's direction, not that of its first letter, so a Hebrew
// sentence that opens with "14 Cedar Lane" still reads from the right.
class TextRule : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `text` cut to the shown length of a line, after a right-to-left mark (U+200F)
    // when `rightToLeft`, else a left-to-right mark (U+200E); empty if
    // `text` is.
    Q_INVOKABLE static QString line(const QString &text, bool rightToLeft);
    // The same for a name, address or title shown on its own: inside the
    // screen's direction it reads in its own, so "14 Cedar Lane" keeps its
    // number in front on a Hebrew card.
    Q_INVOKABLE static QString name(const QString &text, bool rightToLeft);
    // `text` cut to the shown length only: for tooltips and accessible names.
    Q_INVOKABLE static QString shown(const QString &text);
};

} // namespace kavira
