// Colour sets: the attributes of a window's parts, each with a value for
// colour screens and one for monochrome screens.
#pragma once
#include <cstdint>

namespace tk {

struct ColorPair {
  uint8_t color;
  uint8_t mono;
  uint8_t Pick(bool monochrome) const { return monochrome ? mono : color; }
};

struct ColorSet {
  ColorPair text;       // window text
  ColorPair frame;      // frame and shadow-free border
  ColorPair title;      // title in the top border
  ColorPair highlight;  // the cursor bar of menus and lists
  ColorPair disabled;   // menu items that cannot be chosen
  ColorPair alternate;  // a list's initial choice
  ColorPair scrollBar;  // scroll bar track and thumb
  ColorPair field;      // input fields of forms and prompts
};

// Yellow on blue: menus, help line, file prompts, Y/N field, details, quiz answers.
inline constexpr ColorSet PromptColors{
    {0x1E, 0x07}, {0x1B, 0x07}, {0x1F, 0x0F}, {0x71, 0x70},
    {0x17, 0x07}, {0x1A, 0x0F}, {0x13, 0x07}, {0x3F, 0x70}};
// Yellow on magenta: messages, forms and their lists, marking lists, quiz questions.
inline constexpr ColorSet MainColors{
    {0x5E, 0x0F}, {0x5F, 0x0F}, {0x5F, 0x0F}, {0x3F, 0x70},
    {0x57, 0x07}, {0x5A, 0x07}, {0x53, 0x07}, {0x1F, 0x70}};
// Light grey on black: title, About and viewer help screens.
inline constexpr ColorSet InfoColors{
    {0x07, 0x07}, {0x0F, 0x0F}, {0x0F, 0x0F}, {0x70, 0x70},
    {0x08, 0x07}, {0x0E, 0x0F}, {0x08, 0x07}, {0x70, 0x70}};

// Attributes the screen uses outside the colour sets.
inline constexpr uint8_t kHelpLineAttr = 0x1E;
inline constexpr uint8_t kHelpLineMonoAttr = 0x07;
inline constexpr uint8_t kShadowAttr = 0x08;

}  // namespace tk
