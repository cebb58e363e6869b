// Unpacking a topic's packed text in place: the packed bytes stand at the end of the topic
// buffer and the unpacked bytes are written from its start, so one buffer serves both. The help
// file's writer chooses the buffer so large that the written bytes never reach packed bytes not
// yet read; a file that breaks this promise is refused here, before anything unread is
// overwritten.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "help/help_format.h"

namespace vk::help {

using UnpackTable = std::array<uint8_t, format::kTableCodes>;

// Unpacks the `packedLength` bytes at the end of `buffer` into its start. Every code is decoded,
// the high half of the last byte too. The number of bytes written; nothing when the packed text
// does not fit the buffer or a written byte would overwrite a packed byte not yet read.
std::optional<std::size_t> UnpackInPlace(std::span<uint8_t> buffer, std::size_t packedLength,
                                         const UnpackTable& table);

// The length of an unpacked topic text: the bytes before its end, the first 0 that is a byte of
// its own. The two bytes of a cross reference's target are the topic number, and a topic below
// 256 has a 0 among them; they never end the text.
std::size_t TextLength(std::span<const uint8_t> text);

}  // namespace vk::help
