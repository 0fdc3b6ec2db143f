/*
 * Implements arithmetic, comparison and joining for a value that is empty, a number or a string.
 * The operators go through Number and Text, which assert on the wrong kind and fall back to 0 or
 * an empty string when asserts are compiled out.
 */
#include "reader/loose_value.h"

#include <cassert>

namespace qv {

namespace {
// Keeps the low 32 bits of a sum made in 64 bits: 2147483647 + 1 becomes -2147483648.
std::int32_t Wrap(std::int64_t sum) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(sum)));
}
}  // namespace

std::int32_t LooseValue::Number() const {
    assert(!IsString());
    const auto* number = std::get_if<std::int32_t>(&value_);
    return number ? *number : 0;
}

const std::string& LooseValue::Text() const {
    // Static, so the returned reference outlives the call.
    static const std::string kEmpty;
    assert(!IsNumber());
    const auto* text = std::get_if<std::string>(&value_);
    return text ? *text : kEmpty;
}

LooseValue LooseValue::operator+(std::int32_t constant) const {
    return Wrap(static_cast<std::int64_t>(Number()) + constant);
}

LooseValue LooseValue::operator-(std::int32_t constant) const {
    return Wrap(static_cast<std::int64_t>(Number()) - constant);
}

LooseValue LooseValue::operator+(const LooseValue& text) const {
    return Text() + text.Text();
}

bool LooseValue::operator==(std::int32_t constant) const {
    return Number() == constant;
}

bool LooseValue::operator<(std::int32_t constant) const {
    return Number() < constant;
}

LooseValue Chr(int code) {
    return std::string(1, static_cast<char>(code));
}

}  // namespace qv
