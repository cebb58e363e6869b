#include "screen/colors.h"

namespace vk::screen {

namespace {

using CS = tk::ColorSet;
using DS = tk::DialogColorSet;

constexpr tk::ColorSet kDefaultColors{{{
    {0x30, 0x70},  // window text
    {0x1E, 0x0F},  // control characters
    {0x3F, 0x70},  // frame
    {0x3E, 0x70},  // title, close-box square
    {0x08, 0x07},  // shadow
    {0xE5, 0x0F},  // highlight
    {0x70, 0x70},  // prompt
    {0x7F, 0x70},  // selected prompt
    {0x70, 0x07},  // protected prompt
    {0x1E, 0x07},  // entry field
    {0x1F, 0x0F},  // selected entry field
    {0x70, 0x07},  // protected entry field
    {0x13, 0x07},  // scroll bar
    {0x13, 0x0F},  // scroll-bar slider
    {0x30, 0x70},  // frame hot spot
    {0x1E, 0x0F},  // marked block
    {0x1F, 0x70},  // marker
    {0x7E, 0x70},  // field delimiter
    {0x31, 0x70},  // selected field delimiter
    {0x7E, 0x0F},  // protected field delimiter
    {0xE1, 0x0F},  // selected list item
    {0x38, 0x70},  // protected list item
    {0x3E, 0x0F},  // highlighted list item
    {0x3E, 0x0F},  // alternate list item
    {0x2F, 0x70},  // alternate selected list item
    {0x3E, 0x0F},  // help text attribute A
    {0x3F, 0x0F},  // help text attribute B
    {0x31, 0x70},  // help text attribute C
    {0x1E, 0x09},  // help cross-reference
    {0x5F, 0x70},  // selected help cross-reference
    {0x4F, 0x07},  // mouse pointer
}}};

constexpr tk::DialogColorSet kDefaultDialogColors{{{
    {0x7E, 0x0F},  // hot-key letter of a prompt
    {0x28, 0x07},  // push button
    {0x2B, 0x07},  // default push button
    {0x2F, 0x0F},  // hot-key letter on a button
    {0x2E, 0x0F},  // selected push button
    {0x70, 0x07},  // protected push button
    {0x70, 0x70},  // button shadow
    {0x30, 0x07},  // button group
    {0x70, 0x07},  // protected button group
    {0x3E, 0x0F},  // hot-key letter in a button group
    {0x3F, 0x0F},  // selected item of a button group
}}};

void SetColor(tk::ColorSet& colors, CS::Role role, uint8_t color) {
  colors[role].color = color;
}
void SetPair(tk::ColorSet& colors, CS::Role role, uint8_t color, uint8_t mono) {
  colors[role] = tk::ColorPair{color, mono};
}
void SetPair(tk::DialogColorSet& colors, DS::Role role, uint8_t color, uint8_t mono) {
  colors[role] = tk::ColorPair{color, mono};
}

}  // namespace

const tk::ColorSet& DefaultColors() {
  return kDefaultColors;
}
const tk::DialogColorSet& DefaultDialogColors() {
  return kDefaultDialogColors;
}

void CopyDefaultColors(tk::ColorSet& colors) {
  colors = kDefaultColors;
}
void CopyDefaultDialogColors(tk::DialogColorSet& colors) {
  colors = kDefaultDialogColors;
}

void ApplyColorScheme(tk::ColorSet& colors, uint8_t scheme) {
  switch (scheme) {
    case kSchemeGrey:
      SetColor(colors, CS::kWindowText, 0x70);
      SetColor(colors, CS::kFrame, 0x7F);
      SetColor(colors, CS::kTitle, 0x70);
      break;
    case kSchemeHelp:
      SetColor(colors, CS::kWindowText, 0x20);
      SetColor(colors, CS::kFrame, 0x2F);
      SetColor(colors, CS::kTitle, 0x2E);
      SetPair(colors, CS::kPrompt, 0x20, 0x70);
      SetColor(colors, CS::kScrollBar, 0x27);
      SetColor(colors, CS::kScrollSlider, 0x2F);
      SetColor(colors, CS::kFrameHotSpot, 0x2E);
      SetColor(colors, CS::kHelpTextA, 0x2E);
      SetColor(colors, CS::kHelpTextB, 0x2F);
      SetColor(colors, CS::kHelpTextC, 0x21);
      SetColor(colors, CS::kHelpCrossReference, 0x9F);
      colors[CS::kMarkedBlock].mono = 0x0F;
      break;
    case kSchemeError:
      SetPair(colors, CS::kWindowText, 0x4E, 0x0F);
      SetPair(colors, CS::kFrame, 0x4F, 0x0F);
      SetPair(colors, CS::kTitle, 0x4E, 0x0F);
      SetPair(colors, CS::kPrompt, 0x4E, 0x07);
      SetPair(colors, CS::kScrollBar, 0x8F, 0x0F);
      SetPair(colors, CS::kScrollSlider, 0x8F, 0x0F);
      SetPair(colors, CS::kFrameHotSpot, 0x8F, 0x0F);
      break;
    default:
      break;
  }
}

void ApplyDialogColorScheme(tk::DialogColorSet& colors, uint8_t scheme) {
  switch (scheme) {
    case kSchemeHelp:
      colors[DS::kButton].color = 0x87;
      colors[DS::kDefaultButton].color = 0x8F;
      colors[DS::kButtonHotKey].color = 0x8E;
      colors[DS::kSelectedButton].color = 0x8F;
      break;
    case kSchemeError:
      SetPair(colors, DS::kButton, 0x87, 0x07);
      SetPair(colors, DS::kDefaultButton, 0x8F, 0x07);
      SetPair(colors, DS::kButtonHotKey, 0x8E, 0x0F);
      SetPair(colors, DS::kSelectedButton, 0x8F, 0x0F);
      colors[DS::kButtonShadow].mono = 0x07;
      break;
    default:
      break;
  }
}

tk::ColorSet SchemeColors(uint8_t scheme) {
  tk::ColorSet colors;
  CopyDefaultColors(colors);
  ApplyColorScheme(colors, scheme);
  return colors;
}

tk::DialogColorSet SchemeDialogColors(uint8_t scheme) {
  tk::DialogColorSet colors;
  CopyDefaultDialogColors(colors);
  ApplyDialogColorScheme(colors, scheme);
  return colors;
}

}  // namespace vk::screen
