/*
 * Turns an analytics value into text by visiting whichever alternative the variant holds.
 */
#include "platform/services/analytics/AnalyticsValue.h"

#include <sstream>

namespace Platform::Services::Analytics {

std::string ToText(const AnalyticsValue& value)
{
    struct Visitor {
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const
        {
            // Default stream formatting keeps six significant digits and drops trailing zeros: 2.0
            // gives "2" and 1234567.0 gives "1.23457e+06".
            std::ostringstream text;
            text << v;
            return text.str();
        }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor {}, value);
}

} // namespace Platform::Services::Analytics
