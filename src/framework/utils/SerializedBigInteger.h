#pragma once
// A big integer in authored data (hit points, rewards), stored as its decimal text.
#include <string>

#include "engine/core/BigInteger.h"

namespace rh {

class SerializedBigInteger {
public:
    SerializedBigInteger() = default;
    explicit SerializedBigInteger(BigInteger rawValue) : Value(std::move(rawValue)) {}

    // Before writing: the stored text becomes the decimal text of the value.
    void OnBeforeSerialize();
    // After reading: the value is parsed from the stored text; text that is not a decimal integer is logged
    // and gives 0.
    void OnAfterDeserialize();

    std::string _textValue;
    BigInteger Value;
};

}  // namespace rh
