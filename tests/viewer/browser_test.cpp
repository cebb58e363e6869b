// The browser's own requests that the viewer turns down: writing the block to a file and
// viewing another file, answered here through the line-input routine as another owner would.
#include "viewer/browser.h"

#include <string>
#include <vector>

#include "viewer/browser_keys.h"
#include "viewer_fixture.h"

namespace vk::viewer::test {
namespace {

struct BrowserTest : ViewerTest {
  tk::KeyTable keys = BrowserKeyTable();
  std::vector<std::string> messages;
  std::string answer;  // what the line-input routine gives for a file name

  std::unique_ptr<Browser> Make() {
    auto browser = Browser::Create(kit, tk::Rect{6, 5, 74, 21}, ViewerColors(), 10000, keys);
    browser->SetHooks(
        BrowserHooks{[this](std::string_view message) { messages.emplace_back(message); },
                     [this](int code, std::string_view, int, std::string& text) {
                       if (code != prompt_code::kBlockFile && code != prompt_code::kViewFile)
                         return false;
                       text = answer;
                       return true;
                     }});
    return browser;
  }
};

TEST_F(BrowserTest, TheBlockIsWrittenToTheFileTheOwnerNames) {
  c.File("A.TXT", "eins\r\nzw\x84i\r\ndrei\r\n");
  answer = "c:\\block.txt";
  Keys({key::kDown, key::kF7, key::kF8, key::kCtrlQ, Letter('h'), key::kCtrlK, Letter('w'),
        key::kEsc});
  auto browser = Make();
  EXPECT_EQ(browser->pages(), 2);  // 10,000 bytes pay for two pages of 4,096 and their records
  ASSERT_TRUE(browser->Load("C:\\A.TXT"));
  // 7-bit display took the view to the top, but the block stays line 2.
  EXPECT_EQ(browser->Run(), browse_cmd::kClose);
  EXPECT_EQ(c.Read("BLOCK.TXT"), "zw\x04i\r\n");
  EXPECT_TRUE(messages.empty());
}

TEST_F(BrowserTest, AnotherFileIsShownInTheSameWindowOrRunEndsWithAnError) {
  c.File("A.TXT", "erste Datei");
  c.File("B.TXT", "zweite Datei");
  answer = "C:\\B.TXT";
  Keys({key::kF3});
  const std::size_t other = Look();
  Keys({key::kEsc});
  auto browser = Make();
  ASSERT_TRUE(browser->Load("C:\\A.TXT"));
  EXPECT_EQ(browser->Run(), browse_cmd::kClose);
  EXPECT_EQ(AreaRow(Seen(other), 1), Padded("zweite Datei"));

  answer = "C:\\FEHLT.TXT";
  Keys({key::kCtrlK, Letter('n')});
  EXPECT_EQ(browser->Run(), tk::cmd::kError);
  EXPECT_EQ(messages, std::vector<std::string>{"Datei kann nicht geöffnet werden"_cp});
}

}  // namespace
}  // namespace vk::viewer::test
