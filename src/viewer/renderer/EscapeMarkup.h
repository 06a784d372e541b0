#pragma once

#include <QString>

namespace kavira {

// Writes text so that rich-text markup shows it as typed: & < > " and '
// become &amp; &lt; &gt; &quot; and &#39;.
QString escapeMarkup(const QString &text);

} // namespace kavira
