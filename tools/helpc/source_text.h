// The source text of the help file: German help texts in UTF-8, in one or more files, read into
// topics of code page 437 text with the bytes the help window understands.
//
//   @# a comment line
//   @topic 10 Der Setup-Dialog     starts topic 10 (1..65535) with its name (at most 58
//                                  characters; without a name the topic has none)
//   @index 12 1 2 22               appends topics to the index, in this order
//   @@ at the start of a line      a line of text beginning with "@"
//
// Every other line is a line of the current topic's text; blank lines at a topic's end are
// dropped. In a line:
//
//   {A:text}  {B:text}  {C:text}   the text in help attribute 1, 2 or 3
//   {>22:text}                     a cross reference to topic 22 showing "text"
//   {>Löschen:text}                the same by the target topic's name
//   {>22}                          a cross reference showing the target topic's name
//   {>0:Index}                     a cross reference to the index
//   {{                             the character {; a } outside any mark is the character }
//
// Marks nest (a cross reference may hold attributes, never another cross reference; no mark
// inside one of its own kind), at most four deep, and close on the line they open on. A line
// shows at most `maxWidth` characters.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vk::helpc {

struct SourceFile {
  std::string name;  // for messages
  std::string text;
};

struct Topic {
  int number = 0;
  std::string name;  // code page 437
  // The unpacked text, code page 437 with line ends (13), attribute switches and cross
  // references, without the closing 0.
  std::string text;
  int lines = 0;
  int longestLine = 0;  // characters shown
};

struct HelpSource {
  std::map<int, Topic> topics;
  std::vector<uint16_t> index;
};

struct ParseResult {
  HelpSource source;
  std::string error;  // empty on success
  std::string file;   // where the error was found
  int line = 0;
  bool ok() const { return error.empty(); }
};

constexpr int kDefaultMaxWidth = 70;  // the help window's text width at its standard size
constexpr int kMaxName = 58;          // the longest name the window's title shows whole

ParseResult ParseHelpSources(const std::vector<SourceFile>& files, int maxWidth = kDefaultMaxWidth);

}  // namespace vk::helpc
