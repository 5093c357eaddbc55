#include "platform/text/Arredonda.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace qarn::text {

namespace {

constexpr int significantDigits = 15;

// The value written with 15 significant digits: the digits as an integer and the power of ten of
// its last digit (value = sign * mantissa * 10^exponent).
struct DecimalText {
    bool negative = false;
    std::uint64_t mantissa = 0;
    int exponent = 0;
};

DecimalText writeSignificant(double value)
{
    char text[32];
    const auto written =
        std::to_chars(text, text + sizeof text, std::abs(value), std::chars_format::scientific, significantDigits - 1);
    const std::string_view s(text, size_t(written.ptr - text));  // "d.dddddddddddddde±XX"
    const size_t e = s.find('e');

    DecimalText decimal;
    decimal.negative = std::signbit(value);
    for (const char c : s.substr(0, e)) {
        if (c != '.')
            decimal.mantissa = decimal.mantissa * 10 + std::uint64_t(c - '0');
    }
    int power = 0;
    const std::string_view powerText = s.substr(e + 1);
    std::from_chars(powerText.data() + (powerText.front() == '+' ? 1 : 0), powerText.data() + powerText.size(), power);
    decimal.exponent = power - (significantDigits - 1);
    return decimal;
}

std::uint64_t powerOfTen(int n)
{
    std::uint64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Drops the digits below 10^-digits, rounding half away from zero on the first dropped digit.
void roundToDecimals(DecimalText& decimal, int digits)
{
    const int dropped = -digits - decimal.exponent;
    if (dropped <= 0)
        return;
    if (dropped > significantDigits) {
        decimal.mantissa = 0;
    } else {
        const std::uint64_t unit = powerOfTen(dropped);
        const std::uint64_t firstDropped = decimal.mantissa / (unit / 10) % 10;
        decimal.mantissa = decimal.mantissa / unit + (firstDropped >= 5 ? 1 : 0);
    }
    decimal.exponent = -digits;
}

// Reads the decimal text back as the nearest double.
double readBack(const DecimalText& decimal)
{
    if (decimal.mantissa == 0)
        return 0.0;
    const std::string text = std::to_string(decimal.mantissa) + 'e' + std::to_string(decimal.exponent);
    double magnitude = 0;
    std::from_chars(text.data(), text.data() + text.size(), magnitude);
    return decimal.negative ? -magnitude : magnitude;
}

}  // namespace

double Arredonda(int digits, double value)
{
    if (!std::isfinite(value))
        return value;
    DecimalText decimal = writeSignificant(value);
    roundToDecimals(decimal, std::clamp(digits, 0, 18));
    return readBack(decimal);
}

}  // namespace qarn::text
