#pragma once

namespace qarn::text {

// Rounds `value` to `digits` decimals (0 to 18; outside that range the nearest bound is used) the
// way every stored amount of the statements is rounded: the value is first written with 15
// significant digits, and that decimal text is rounded, halves away from zero. So 2.675, whose
// double lies just below 2.675, still gives 2.68. A result of zero is returned as +0.0.
// Independent of the process locale.
double Arredonda(int digits, double value);

}  // namespace qarn::text
