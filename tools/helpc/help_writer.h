// The help file's writer: chooses the unpacking table, packs every topic and lays out the header,
// the tables and the texts of VESKARO.HLP.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../../src/help/help_format.h"
#include "helpc/source_text.h"

namespace vk::helpc {

struct BuildResult {
  std::vector<uint8_t> bytes;
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// The 15 characters that save the most when packed: the most frequent bytes of all texts and
// their closing 0s, ties broken by the smaller byte.
std::array<uint8_t, help::format::kTableCodes> ChooseUnpackTable(const HelpSource& source);

// A topic's unpacked text with its closing 0 as 4-bit codes, padded to an even count.
std::vector<uint8_t> Codes(const std::string& text,
                           const std::array<uint8_t, help::format::kTableCodes>& table);

// The smallest topic buffer in which the packed codes unpack in place: at no point may the
// bytes written reach a packed byte not yet read.
std::size_t InPlaceBufferSize(const std::vector<uint8_t>& codes);

BuildResult BuildHelpFile(const HelpSource& source);

}  // namespace vk::helpc
