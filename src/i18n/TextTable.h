#pragma once

#include <QMetaObject>
#include <QString>
#include <QStringView>
#include <QVariantMap>

#include <initializer_list>

namespace kavira {

// One named value for a text's "{name}" placeholder.
struct Placeholder {
    QStringView name;
    QStringView value;
};

// Replaces every "{name}" in `text` with the value given for that name, in a
// single pass: a value that itself contains braces (a property called
// "{version}", say) is inserted as it stands and never filled again.
// Placeholders without a value stay as they are.
QString fillPlaceholders(QStringView text, std::initializer_list<Placeholder> values);

// fillPlaceholders for the texts the screens show: each value is cut to the
// length a label lays out (shownText) and set apart as an isolate of its
// placeholder's direction (argumentDirection), so a Hebrew name in an English
// sentence, or "14 Cedar Lane" in a Hebrew one, neither reorders the sentence
// nor is torn apart by it. Letters written against a left-to-right value
// ("v" in "v{version}") go inside its isolate: they are read with it.
QString fillArguments(QStringView text, std::initializer_list<Placeholder> values);

// Every QString property of a gadget, by property name: how a whole string
// table reaches QML as one plain map.
QVariantMap gadgetTexts(const QMetaObject &metaObject, const void *gadget);

} // namespace kavira
