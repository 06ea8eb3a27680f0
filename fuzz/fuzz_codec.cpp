// Feeds outside input to the framed reader of the records read from files and resources:
// the two save records, the stage map and every table collection. The first byte picks the
// record type; the rest is the input.

#include <cstddef>
#include <cstdint>
#include <span>

#include "data/codec/FramedReadProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Trelix6::FramedReadProbe::Read(data[0], std::span<const std::uint8_t>(data + 1, size - 1));
    return 0;
}
