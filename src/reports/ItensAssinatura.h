#pragma once

#include <QString>

namespace qarn::reports {

// What the signature module needs of a report item it finds by name (the rule and the three labels
// of each signature block): the report engine's items implement it.
class ItemAssinatura {
public:
    virtual ~ItemAssinatura() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void setCaption(const QString& caption) = 0;
};

}  // namespace qarn::reports
