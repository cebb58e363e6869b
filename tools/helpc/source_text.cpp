#include "helpc/source_text.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "../../src/help/help_format.h"
#include "codepage/cp437.h"

namespace vk::helpc {

namespace {

namespace fmt = help::format;

struct SourceLine {
  const std::string* file = nullptr;
  int number = 0;
  std::string text;  // UTF-8
};

struct RawTopic {
  Topic topic;
  const std::string* file = nullptr;
  int line = 0;
  std::vector<SourceLine> lines;
};

// Why a parse stopped.
struct Failure {
  std::string message;
  const std::string* file = nullptr;
  int line = 0;
};

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == text.size()) break;
    start = end + 1;
  }
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<int> Number(std::string_view s) {
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

// UTF-8 to code page 437; an error text for a character the help text cannot hold.
std::optional<std::string> ToCp437(std::string_view utf8, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) {
      return "invalid UTF-8";
    }
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(utf8[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return "invalid UTF-8";
      cp = cp << 6 | (next & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    if (cp < 0x20 || cp == 0x7F) return "a control character (tabs too) in the text";
    const uint8_t byte = codepage::UnicodeToCp437(cp, 0);
    if (byte == 0) return "a character that code page 437 does not have";
    if (byte <= fmt::kCrossText || fmt::IsLineEnd(byte)) {
      return "a character whose code the help window reads as a control byte";
    }
    out.push_back(static_cast<char>(byte));
  }
  return std::nullopt;
}

class Parser {
 public:
  Parser(const std::vector<SourceFile>& files, int maxWidth) : files_(files), maxWidth_(maxWidth) {}

  std::optional<Failure> Run(HelpSource& out) {
    for (const SourceFile& file : files_) {
      if (auto failure = ReadFile(file)) return failure;
    }
    for (auto& [number, raw] : raw_) {
      if (auto failure = Convert(raw)) return failure;
    }
    for (const auto& [number, entryLine] : index_) {
      auto it = raw_.find(number);
      if (it == raw_.end())
        return Failure{"the index names topic " + std::to_string(number) + ", which does not exist",
                       entryLine.file, entryLine.number};
      if (it->second.topic.name.empty()) {
        return Failure{"the index names topic " + std::to_string(number) + ", which has no name",
                       entryLine.file, entryLine.number};
      }
      out.index.push_back(static_cast<uint16_t>(number));
    }
    for (auto& [number, raw] : raw_) out.topics.emplace(number, std::move(raw.topic));
    return std::nullopt;
  }

 private:
  std::optional<Failure> ReadFile(const SourceFile& file) {
    const std::vector<std::string> lines = SplitLines(file.text);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::string& line = lines[k];
      const int number = static_cast<int>(k) + 1;
      const auto fail = [&](std::string message) {
        return Failure{std::move(message), &file.name, number};
      };
      if (line.starts_with("@#")) continue;
      if (line.starts_with("@topic")) {
        if (auto failure = StartTopic(std::string_view(line).substr(6), file, number)) {
          return failure;
        }
        continue;
      }
      if (line.starts_with("@index")) {
        std::string_view rest = std::string_view(line).substr(6);
        while (!(rest = Trimmed(rest)).empty()) {
          const std::size_t end = rest.find_first_of(" \t");
          const std::optional<int> topic = Number(rest.substr(0, end));
          if (!topic || *topic < 1 || *topic > 0xFFFF)
            return fail("a topic number 1..65535 expected");
          index_.emplace_back(*topic, SourceLine{&file.name, number, {}});
          rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        }
        continue;
      }
      std::string text = line;
      if (text.starts_with("@@")) {
        text.erase(0, 1);
      } else if (text.starts_with("@")) {
        return fail("unknown directive " + text.substr(0, text.find(' ')));
      }
      if (current_ == nullptr) {
        if (Trimmed(text).empty()) continue;
        return fail("text before the first @topic");
      }
      current_->lines.push_back(SourceLine{&file.name, number, std::move(text)});
    }
    return std::nullopt;
  }

  std::optional<Failure> StartTopic(std::string_view rest, const SourceFile& file, int line) {
    rest = Trimmed(rest);
    const std::size_t end = rest.find_first_of(" \t");
    const std::optional<int> number = Number(rest.substr(0, end));
    if (!number || *number < 1 || *number > 0xFFFF) {
      return Failure{"@topic needs a number 1..65535", &file.name, line};
    }
    if (raw_.contains(*number)) {
      return Failure{"topic " + std::to_string(*number) + " is defined twice", &file.name, line};
    }
    RawTopic raw;
    raw.topic.number = *number;
    raw.file = &file.name;
    raw.line = line;
    if (end != std::string_view::npos) {
      if (auto error = ToCp437(Trimmed(rest.substr(end)), raw.topic.name)) {
        return Failure{"the name holds " + *error, &file.name, line};
      }
    }
    if (raw.topic.name.size() > static_cast<std::size_t>(kMaxName)) {
      return Failure{"a name of more than " + std::to_string(kMaxName) + " characters", &file.name,
                     line};
    }
    if (!raw.topic.name.empty()) {
      if (names_.contains(raw.topic.name)) {
        return Failure{
            "two topics have the name of topic " + std::to_string(names_.at(raw.topic.name)),
            &file.name, line};
      }
      names_.emplace(raw.topic.name, *number);
    }
    current_ = &raw_.emplace(*number, std::move(raw)).first->second;
    return std::nullopt;
  }

  // The topic number of a cross reference's target: a number (0 the index) or a name.
  std::optional<int> Target(const std::string& target) const {
    if (const std::optional<int> number = Number(target)) {
      if (*number == 0 || raw_.contains(*number)) return number;
      return std::nullopt;
    }
    auto it = names_.find(target);
    if (it == names_.end()) return std::nullopt;
    return it->second;
  }

  std::optional<Failure> Convert(RawTopic& raw) {
    std::vector<std::string> lines;
    int longest = 0;
    for (const SourceLine& source : raw.lines) {
      std::string bytes;
      int width = 0;
      if (auto error = ConvertLine(source.text, bytes, width)) {
        return Failure{*error, source.file, source.number};
      }
      if (width > maxWidth_) {
        return Failure{"a line of " + std::to_string(width) + " characters, more than " +
                           std::to_string(maxWidth_),
                       source.file, source.number};
      }
      longest = std::max(longest, width);
      lines.push_back(std::move(bytes));
    }
    while (!lines.empty() && Trimmed(lines.back()).empty()) lines.pop_back();
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (k > 0) text += static_cast<char>(fmt::kLineEnd);
      text += lines[k];
    }
    raw.topic.text = std::move(text);
    raw.topic.lines = static_cast<int>(std::max<std::size_t>(lines.size(), 1));
    raw.topic.longestLine = longest;
    return std::nullopt;
  }

  std::optional<std::string> ConvertLine(const std::string& utf8, std::string& out, int& width) {
    std::string line;
    if (auto error = ToCp437(utf8, line)) return error;
    // The marks open on this line: 'A', 'B', 'C' or '>'.
    std::string open;
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      const char next = i + 1 < line.size() ? line[i + 1] : '\0';
      if (c == '{' && next == '{') {
        out += c;
        ++width;
        ++i;
        continue;
      }
      if (c == '}' && !open.empty()) {
        const char kind = open.back();
        open.pop_back();
        out += static_cast<char>(kind == '>' ? fmt::kCrossText : kind - 'A' + fmt::kAttribute1);
        continue;
      }
      if (c != '{') {
        out += c;
        ++width;
        continue;
      }
      if (static_cast<int>(open.size()) >= fmt::kAttributeStack) {
        return "marks nested more than four deep";
      }
      if ((next == 'A' || next == 'B' || next == 'C') && i + 2 < line.size() &&
          line[i + 2] == ':') {
        if (open.find(next) != std::string::npos) return "a mark inside one of its own kind";
        open += next;
        out += static_cast<char>(next - 'A' + fmt::kAttribute1);
        i += 2;
        continue;
      }
      if (next != '>') return "an unknown mark (write {{ for the character)";
      if (open.find('>') != std::string::npos) return "a cross reference inside another";
      const std::size_t end = line.find_first_of(":}", i + 2);
      if (end == std::string::npos) return "a cross reference without its end";
      const std::string name = line.substr(i + 2, end - i - 2);
      const std::optional<int> target = Target(name);
      if (!target) return "a cross reference to a topic that does not exist: " + name;
      out += static_cast<char>(fmt::kCrossReference);
      out += static_cast<char>(*target & 0xFF);
      out += static_cast<char>(*target >> 8);
      out += static_cast<char>(fmt::kCrossText);
      if (line[end] == '}') {
        const std::string shown = *target == 0 ? "Index" : raw_.at(*target).topic.name;
        if (shown.empty()) return "a cross reference without text to a topic without a name";
        out += shown;
        width += static_cast<int>(shown.size());
        out += static_cast<char>(fmt::kCrossText);
      } else {
        if (end + 1 >= line.size() || line[end + 1] == '}') {
          return "a cross reference without visible text";
        }
        open += '>';
      }
      i = end;
    }
    if (!open.empty()) return "a mark not closed on its line";
    return std::nullopt;
  }

  const std::vector<SourceFile>& files_;
  int maxWidth_;
  std::map<int, RawTopic> raw_;
  std::map<std::string, int> names_;
  std::vector<std::pair<int, SourceLine>> index_;
  RawTopic* current_ = nullptr;
};

}  // namespace

ParseResult ParseHelpSources(const std::vector<SourceFile>& files, int maxWidth) {
  ParseResult result;
  Parser parser(files, maxWidth);
  if (auto failure = parser.Run(result.source)) {
    result.error = failure->message;
    result.file = failure->file != nullptr ? *failure->file : std::string();
    result.line = failure->line;
    result.source = HelpSource{};
  }
  return result;
}

}  // namespace vk::helpc
