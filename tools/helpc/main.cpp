// helpc OUTPUT SOURCE... — builds the help file VESKARO.HLP from its source texts.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "helpc/help_writer.h"
#include "helpc/source_text.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: helpc OUTPUT SOURCE...\n");
    return 2;
  }
  std::vector<vk::helpc::SourceFile> files;
  for (int k = 2; k < argc; ++k) {
    std::ifstream in(argv[k], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "helpc: cannot read %s\n", argv[k]);
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    files.push_back(vk::helpc::SourceFile{argv[k], text.str()});
  }
  const vk::helpc::ParseResult parsed = vk::helpc::ParseHelpSources(files);
  if (!parsed.ok()) {
    std::fprintf(stderr, "helpc: %s:%d: %s\n", parsed.file.c_str(), parsed.line,
                 parsed.error.c_str());
    return 1;
  }
  const vk::helpc::BuildResult built = vk::helpc::BuildHelpFile(parsed.source);
  if (!built.ok()) {
    std::fprintf(stderr, "helpc: %s\n", built.error.c_str());
    return 1;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(built.bytes.data()),
            static_cast<std::streamsize>(built.bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "helpc: cannot write %s\n", argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
