// Where the program keeps its own files: its build folder, or as an installed program a folder of
// the user's and the installed data folder.
#include "host/launch/program_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace vk::host {
namespace {

using vk::test::TempDir;

TEST(ProgramFolders, BuildFolderOrInstalledProgram) {
  TempDir root;
  root.File("build/veskaro");
  root.File("build/VESKARO.DRV");
  root.File("usr/bin/veskaro");
  root.File("usr/share/veskaro/VESKARO.DRV");
  root.File("opt/bin/veskaro");  // installed without its data folder
  root.Dir("home/.config");
  struct Case {
    const char* executable;
    std::string xdg, home;
    std::string program, data;
  };
  const std::string home = root.Path("home");
  const Case cases[] = {
      // Built: everything stays in the binary's folder.
      {"build/veskaro", "", home, "", ""},
      // Installed: the user's folder, with or without XDG_CONFIG_HOME, and the data folder.
      {"usr/bin/veskaro", "", home, home + "/.config/veskaro", root.Path("usr/share/veskaro")},
      {"usr/bin/veskaro", root.Path("xdg"), home, root.Path("xdg") + "/veskaro",
       root.Path("usr/share/veskaro")},
      // A relative XDG_CONFIG_HOME is ignored.
      {"usr/bin/veskaro", "relative", home, home + "/.config/veskaro",
       root.Path("usr/share/veskaro")},
      {"opt/bin/veskaro", "", home, home + "/.config/veskaro", ""},
      // Nowhere to keep the user's files: the data folder alone, or the binary's folder.
      {"usr/bin/veskaro", "", "", root.Path("usr/share/veskaro"), root.Path("usr/share/veskaro")},
      {"usr/bin/veskaro", "", root.Path("usr/share/veskaro/VESKARO.DRV"),
       root.Path("usr/share/veskaro"), root.Path("usr/share/veskaro")},
      {"opt/bin/veskaro", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.executable) + " xdg=" + c.xdg + " home=" + c.home);
    const ProgramFolders folders = ChooseProgramFolders(root.Path(c.executable), c.xdg, c.home);
    EXPECT_EQ(folders.programDirectory, c.program);
    EXPECT_EQ(folders.dataDirectory, c.data);
    if (!c.program.empty() && c.program != c.data) {
      struct stat st {};
      ASSERT_EQ(::stat(c.program.c_str(), &st), 0);  // made on the first start
      EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
  }
}

// A user who may not write into the binary's folder has an installed program, also with the
// font file beside it.
TEST(ProgramFolders, AFolderTheUserMayNotWriteToIsAnInstallation) {
  TempDir root;
  root.File("bin/veskaro");
  root.File("bin/VESKARO.DRV");
  root.Dir("home");
  ::chmod(root.Path("home").c_str(), 0777);
  root.Chmod("bin", 0555);
  const std::string executable = root.Path("bin/veskaro");
  const std::string home = root.Path("home");
  const int result = vk::test::RunUnprivileged([&] {
    const ProgramFolders folders = ChooseProgramFolders(executable, "", home);
    return folders.programDirectory == home + "/.config/veskaro" ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  root.Chmod("bin", 0755);
}

}  // namespace
}  // namespace vk::host
