// The maker's notice of the information windows: what the program is, who made it and under
// which licence (LICENSE beside the README).
#pragma once

#include <array>
#include <string>

namespace vk::shell {

// Four lines that line up after the labels of the text window ("   Programm : "), in code page
// 437.
std::array<std::string, 4> MakersNoticeLines();

// Three lines for the graphic window, shown centred.
std::array<std::string, 3> MakersNoticeCentered();

// The one notice line below the maker's notice.
std::string NoticeLine();

}  // namespace vk::shell
