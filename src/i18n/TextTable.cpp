#include "i18n/TextTable.h"

#include <QMetaProperty>

namespace kavira {

QString fillPlaceholders(QStringView text, std::initializer_list<Placeholder> values)
{
    QString filled;
    filled.reserve(text.size() + 32);
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u'{', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open + 1);
        if (close < 0) {
            filled += text.mid(from);
            break;
        }
        filled += text.mid(from, open - from);
        const QStringView name = text.mid(open + 1, close - open - 1);
        const Placeholder *match = nullptr;
        for (const Placeholder &value : values) {
            if (value.name == name) {
                match = &value;
                break;
            }
        }
        if (match) {
            filled += match->value;
            from = close + 1;
        } else {
            // keep the brace and look again after it: "{a{b}" still fills {b}
            filled += u'{';
            from = open + 1;
        }
    }
    return filled;
}

QVariantMap gadgetTexts(const QMetaObject &metaObject, const void *gadget)
{
    QVariantMap texts;
    for (int i = metaObject.propertyOffset(); i < metaObject.propertyCount(); ++i) {
        const QMetaProperty property = metaObject.property(i);
        if (property.metaType() == QMetaType::fromType<QString>())
            texts.insert(QString::fromLatin1(property.name()), property.readOnGadget(gadget));
    }
    return texts;
}

} // namespace kavira
