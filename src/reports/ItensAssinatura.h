#pragma once

#include "platform/report/Modelo.h"

namespace qarn::reports {

// What the signature module needs of a report item it finds by name (the rule and the three labels
// of each signature block): the report engine's items are such items.
using ItemAssinatura = report::ItemRotulavel;

}  // namespace qarn::reports
