/*
 * Bridges a big integer and its stored text: writing refreshes the text, reading parses it back.
 */
#include "framework/utils/SerializedBigInteger.h"

#include "engine/core/Log.h"

namespace rh {

void SerializedBigInteger::OnBeforeSerialize() {
    Value.ToString(_textValue);
}

void SerializedBigInteger::OnAfterDeserialize() {
    if (auto parsed = BigInteger::TryParse(_textValue)) {
        Value = std::move(*parsed);
        return;
    }
    // _textValue keeps the rejected text until the next OnBeforeSerialize overwrites it.
    Log::Error("Could not parse value '" + _textValue + "' into big integer. Set to zero");
    Value = BigInteger(0);
}

}  // namespace rh
