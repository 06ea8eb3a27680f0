/*
 * Builds the one-line error text; a negative Offset means the position is unknown.
 */
#include "data/codec/CodecError.h"

namespace Trelix6 {

std::string CodecError::ToString() const {
    std::string text;
    if (!Path.empty()) text = Path + ": ";
    text += Message;
    if (Offset >= 0) text += " at byte " + std::to_string(Offset);
    return text;
}

}  // namespace Trelix6
