#include "util/file_names.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "codepage/cp437.h"
#include "util/dos_files.h"
#include "util/path_split.h"
#include "util/shorten_path.h"

namespace vk::util {
namespace {

TEST(SplitPath, DirectoryNameAndExtension) {
  struct Case {
    std::string path, directory, name, extension;
  };
  const Case cases[] = {
      {"C:\\WORK\\KUNDE.TXT", "C:\\WORK\\", "KUNDE", ".TXT"},
      {"A:X", "A:", "X", ""},
      {"KUNDE", "", "KUNDE", ""},
      {"C:\\MY.DIR\\FILE", "C:\\MY.DIR\\", "FILE", ""},
      {"C:\\A.B.C", "C:\\", "A.B", ".C"},
      {"C:\\VERYLONGNAME.TEXT", "C:\\", "VERYLONG", ".TEX"},
  };
  for (const Case& c : cases) {
    const PathSplit split = SplitPath(c.path);
    EXPECT_EQ(split.directory, c.directory) << c.path;
    EXPECT_EQ(split.name, c.name) << c.path;
    EXPECT_EQ(split.extension, c.extension) << c.path;
  }
}

TEST(ShortenPath, GivesWayFromTheMiddle) {
  const std::string path = "C:\\ANWENDUNG\\TEXTE\\BRIEFE\\ALT\\KUNDE.TXT";
  struct Case {
    std::string path;
    int maxLength;
    std::string expected;
  };
  const Case cases[] = {
      {path, 39, path},
      {path, 35, "C:\\ANWENDUNG\\···\\ALT\\KUNDE.TXT"_cp},
      {path, 26, "C:\\ANWENDUNG\\···\\KUNDE.TXT"_cp},
      {path, 25, "C:\\···\\KUNDE.TXT"_cp},
      {path, 12, "C:\\···DE.TXT"_cp},
      // A path that fits loses only its trailing blanks and backslashes.
      {"C:\\WORK\\ \\  ", 30, "C:\\WORK\\ "},
      {"C:\\WORK\\", 30, "C:\\WORK"},
      // Without a drive the parts are joined without a leading backslash.
      {"\\ANWENDUNG\\TEXTE\\BRIEFE\\KUNDE.TXT", 25, "ANWENDUNG\\···\\KUNDE.TXT"_cp},
      // One component is never replaced by the marker; only the drive stays.
      {"C:\\VERYLONGNAME.TXT", 10, "C:\\···"_cp},
      // Two components: the first directory gives way.
      {"C:\\VERYLONGDIRECTORY\\FILE.TXT", 20, "C:\\···\\FILE.TXT"_cp},
      // Never longer than the field.
      {path, 4, "C:\\·"_cp},
  };
  for (const Case& c : cases) {
    const std::string shortened = ShortenPath(c.path, c.maxLength);
    EXPECT_EQ(codepage::Utf8FromCp437(shortened), codepage::Utf8FromCp437(c.expected))
        << c.path << " in " << c.maxLength;
    EXPECT_LE(shortened.size(), static_cast<std::size_t>(c.maxLength));
  }
}

// However deep the path, the marker alone stands for what is left out: no directory is shown
// cut, and none is left out without it.
TEST(ShortenPath, KeepsTheFileNameOfAVeryDeepPath) {
  const auto deep = [](int levels, const char* format, const char* file) {
    std::string path = "C:";
    for (int i = 1; i <= levels; ++i) {
      char component[16];
      std::snprintf(component, sizeof component, format, i);
      path += std::string("\\") + component;
    }
    return path + "\\" + file;
  };
  struct Case {
    std::string path;
    int maxLength;
    std::string expected;
  };
  const Case cases[] = {
      {deep(30, "D%d", "LAST.TXT"), 20, "C:\\D1\\···\\LAST.TXT"},
      // Longer than 127 characters: the end is not cut before it is shortened.
      {deep(16, "LEVEL%02d", "DEEP.BAK"), 35, "C:\\LEVEL01\\···\\LEVEL16\\DEEP.BAK"},
      {deep(16, "LEVEL%02d", "DEEP.BAK"), 39, "C:\\LEVEL01\\···\\LEVEL15\\LEVEL16\\DEEP.BAK"},
      // More than twenty components.
      {deep(300, "LEVEL%03d", "DEEP.BAK"), 35, "C:\\LEVEL001\\···\\LEVEL300\\DEEP.BAK"},
      {deep(300, "LEVEL%03d", "DEEP.BAK"), 42, "C:\\LEVEL001\\···\\LEVEL299\\LEVEL300\\DEEP.BAK"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(codepage::Utf8FromCp437(ShortenPath(c.path, c.maxLength)), c.expected)
        << c.path.size() << " characters in " << c.maxLength;
  }
}

TEST(ForceExtension, ReplacesOrAppendsTheExtension) {
  struct Case {
    std::string path, extension, expected;
  };
  const Case cases[] = {
      {"C:\\TOOLS\\VESKARO", "DRV", "C:\\TOOLS\\VESKARO.DRV"},
      {"C:\\TOOLS\\VESKARO.EXE", "DRV", "C:\\TOOLS\\VESKARO.DRV"},
      {"C:\\MY.DIR\\VESKARO", "DRV", "C:\\MY.DIR\\VESKARO.DRV"},
      {"C:\\X.", "DRV", "C:\\X.DRV"},
      {"X.E", "DRV", "X.E.DRV"},  // shorter than 4: not searched
      {"C:\\X", "TOOLONG", "C:\\X.TOO"},
  };
  for (const Case& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(ForceExtension(path, c.extension), c.expected) << c.path;
    EXPECT_EQ(path, c.expected);
  }
}

TEST(ForceExtension, NeverCutsADeepPath) {
  std::string path = "C:\\" + std::string(100, 'D') + "\\VESKARO.EXE";
  EXPECT_EQ(ForceExtension(path, "DRV"), "C:\\" + std::string(100, 'D') + "\\VESKARO.DRV");
}

TEST(FileNamePart, PlainOrInColumns) {
  EXPECT_EQ(FileNamePart("C:\\WORK\\KUNDE.TXT", 0), "KUNDE.TXT");
  EXPECT_EQ(FileNamePart("C:\\WORK\\KUNDE.TXT", 1), "KUNDE   .TXT");
  EXPECT_EQ(FileNamePart("C:\\WORK\\README", 1), "README      ");
  EXPECT_EQ(FileNamePart("C:\\WORK\\", 0), "");
}

TEST(AlignedFileName, TwelveColumnsInTheChosenCase) {
  struct Case {
    std::string name;
    int letterCase;
    std::string expected;
  };
  const Case cases[] = {
      {"X.BAK", kUpperCase, "X       .BAK"},
      {"x.bak", kUpperCase, "X       .BAK"},
      {"AUTOEXEC.BAT", kLowerCase, "autoexec.bat"},
      {"..", kUpperCase, "..          "},
      {".", 7, ".           "},
      {"README", 7, "README      "},
      {"Käse.bak"_cp, kUpperCase, "KÄSE    .BAK"_cp},
      {"ÄRGER.TMP"_cp, kLowerCase, "ärger   .tmp"_cp},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AlignedFileName(c.name, c.letterCase), c.expected) << c.name;
  }
}

TEST(ValidFileName, ChecksTheLastComponentOnly) {
  struct Case {
    std::string path;
    bool valid;
  };
  const Case cases[] = {
      {"KUNDE.TXT", true},
      {"MY FILE.TXT", true},
      {"C:\\WORK\\KUNDE", true},
      {"C:\\A.B\\KUNDE.TXT", true},
      {"PRN", true},
      {"A.B.C", false},
      {"NAME?.TXT", false},
      {"NAME*", false},
      {"A+B", false},
      {"A,B", false},
      {"A;B", false},
      {"A=B", false},
      {"A<B", false},
      {"A[B]", false},
      {"A|B", false},
      {"A\"B", false},
      {"TAB\tX", false},
      {"", false},
      {"C:\\WORK\\", false},
      {".TXT", false},
      {" ", false},
      {" .TXT", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ValidFileName(c.path), c.valid) << "'" << c.path << "'";
}

TEST(EntryKind, VolumeBeforeDirectoryBeforeFile) {
  EXPECT_EQ(EntryKind(dos::attr::kVolume), kEntryVolume);
  EXPECT_EQ(EntryKind(dos::attr::kVolume | dos::attr::kDirectory), kEntryVolume);
  EXPECT_EQ(EntryKind(dos::attr::kDirectory | dos::attr::kHidden), kEntryDirectory);
  EXPECT_EQ(EntryKind(dos::attr::kArchive | dos::attr::kReadOnly), kEntryFile);
  EXPECT_EQ(EntryKind(0), kEntryFile);
}

}  // namespace
}  // namespace vk::util
