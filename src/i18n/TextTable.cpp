/*
 * Fills "{name}" placeholders in a single left-to-right scan, either inserting the values as they
 * are or cutting and isolating them for display. It also turns a gadget's QString properties into
 * a map. Both public fill functions share fill; they differ only in the Isolation they pass on to
 * appendArgument.
 */
#include "i18n/TextTable.h"

#include "i18n/ShownText.h"

#include <QMetaProperty>

namespace kavira {

namespace {

// None inserts values verbatim (fillPlaceholders); ByPlaceholder cuts each value with shownText
// and wraps it in the isolate of its placeholder's direction (fillArguments).
enum class Isolation { None, ByPlaceholder };

// Appends `value` as the placeholder `name` gives it.
void appendArgument(QString &filled, QStringView name, QStringView value, Isolation isolation)
{
    if (isolation == Isolation::None) {
        filled += value;
        return;
    }
    const ArgumentDirection direction = argumentDirection(name);
    const QString shown = shownText(value);
    // An empty left-to-right value takes no letters with it: it falls through to isolated, which
    // returns an empty string, so nothing is added.
    if (direction == ArgumentDirection::LeftToRight && !shown.isEmpty()) {
        qsizetype glued = filled.size();
        // The scan walks back over left-to-right letters only, so it stops at a space, a digit,
        // Hebrew letters or a previous isolate's pop mark. For example, with "גרסה v" filled so
        // far and value "12", glued stops before "v", leaving "גרסה " followed by the isolate
        // "v12".
        while (glued > 0 && filled.at(glued - 1).isLetter() && filled.at(glued - 1).direction() == QChar::DirL)
            --glued;
        const QString letters = filled.sliced(glued);
        filled.truncate(glued);
        filled += isolated(QString(letters + shown), direction);
        return;
    }
    filled += isolated(shown, direction);
}

QString fill(QStringView text, std::initializer_list<Placeholder> values, Isolation isolation)
{
    QString filled;
    // The 32 extra characters are only a guess at the room the values take; the string still grows
    // if it needs more.
    filled.reserve(text.size() + 32);
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u'{', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open + 1);
        // With no '{' left, or a '{' that is never closed, the rest of the text is copied
        // unchanged and the scan ends.
        if (close < 0) {
            filled += text.mid(from);
            break;
        }
        filled += text.mid(from, open - from);
        // The name is everything between the braces, so "{}" only matches a Placeholder with an
        // empty name. When two values share a name, the first one in the list wins.
        const QStringView name = text.mid(open + 1, close - open - 1);
        const Placeholder *match = nullptr;
        for (const Placeholder &value : values) {
            if (value.name == name) {
                match = &value;
                break;
            }
        }
        if (match) {
            appendArgument(filled, name, match->value, isolation);
            from = close + 1;
        } else {
            // keep the brace and look again after it: "{a{b}" still fills {b}
            filled += u'{';
            from = open + 1;
        }
    }
    return filled;
}

} // namespace

QString fillPlaceholders(QStringView text, std::initializer_list<Placeholder> values)
{
    return fill(text, values, Isolation::None);
}

QString fillArguments(QStringView text, std::initializer_list<Placeholder> values)
{
    return fill(text, values, Isolation::ByPlaceholder);
}

QVariantMap gadgetTexts(const QMetaObject &metaObject, const void *gadget)
{
    QVariantMap texts;
    // Counting from propertyOffset lists only the properties the gadget's own class declares. A
    // property of any type other than QString is skipped.
    for (int i = metaObject.propertyOffset(); i < metaObject.propertyCount(); ++i) {
        const QMetaProperty property = metaObject.property(i);
        if (property.metaType() == QMetaType::fromType<QString>())
            texts.insert(QString::fromLatin1(property.name()), property.readOnGadget(gadget));
    }
    return texts;
}

} // namespace kavira
