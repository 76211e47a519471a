#include "toolkit/term/glyphs.h"

#include <cwchar>

#include "text/cp437.h"
#include "text/unicode_text.h"

namespace tk::term {
namespace {

// One row per code (its Unicode character is code page 437's, text/cp437):
// its line-drawing shape (VT100 letters:
// x vertical, q horizontal, l k m j corners, t u w v tees, n cross, 0 block,
// a shade, ` diamond, ~ bullet, f degree, g plus-minus, y z less and greater
// or equal, { pi, - . + , arrows) and the ASCII character that stands for
// it where there is neither (the usual one for each line-drawing shape;
// double lines have the single line's shape).
constexpr std::array<Glyph, 256> kGlyphs = {{
    {0, ' '},  //   0 (blank)
    {0, '?'},  //   1 ☺
    {0, '?'},  //   2 ☻
    {0, '?'},  //   3 ♥
    {'`', '+'},  //   4 ♦
    {0, '?'},  //   5 ♣
    {0, '?'},  //   6 ♠
    {0, '?'},  //   7 •
    {0, '?'},  //   8 ◘
    {0, '?'},  //   9 ○
    {0, '?'},  //  10 ◙
    {0, '?'},  //  11 ♂
    {0, '?'},  //  12 ♀
    {0, '?'},  //  13 ♪
    {0, '?'},  //  14 ♫
    {0, '?'},  //  15 ☼
    {'+', '>'},  //  16 ►
    {',', '<'},  //  17 ◄
    {0, '?'},  //  18 ↕
    {0, '?'},  //  19 ‼
    {0, '?'},  //  20 ¶
    {0, '?'},  //  21 §
    {0, '?'},  //  22 ▬
    {0, '?'},  //  23 ↨
    {'-', '^'},  //  24 ↑
    {'.', 'v'},  //  25 ↓
    {'+', '>'},  //  26 →
    {',', '<'},  //  27 ←
    {0, '?'},  //  28 ∟
    {0, '?'},  //  29 ↔
    {'-', '^'},  //  30 ▲
    {'.', 'v'},  //  31 ▼
    {0, ' '},  //  32 (space)
    {0, '!'},  //  33 !
    {0, '"'},  //  34 "
    {0, '#'},  //  35 #
    {0, '$'},  //  36 $
    {0, '%'},  //  37 %
    {0, '&'},  //  38 &
    {0, '\''},  //  39 '
    {0, '('},  //  40 (
    {0, ')'},  //  41 )
    {0, '*'},  //  42 *
    {0, '+'},  //  43 +
    {0, ','},  //  44 ,
    {0, '-'},  //  45 -
    {0, '.'},  //  46 .
    {0, '/'},  //  47 /
    {0, '0'},  //  48 0
    {0, '1'},  //  49 1
    {0, '2'},  //  50 2
    {0, '3'},  //  51 3
    {0, '4'},  //  52 4
    {0, '5'},  //  53 5
    {0, '6'},  //  54 6
    {0, '7'},  //  55 7
    {0, '8'},  //  56 8
    {0, '9'},  //  57 9
    {0, ':'},  //  58 :
    {0, ';'},  //  59 ;
    {0, '<'},  //  60 <
    {0, '='},  //  61 =
    {0, '>'},  //  62 >
    {0, '?'},  //  63 ?
    {0, '@'},  //  64 @
    {0, 'A'},  //  65 A
    {0, 'B'},  //  66 B
    {0, 'C'},  //  67 C
    {0, 'D'},  //  68 D
    {0, 'E'},  //  69 E
    {0, 'F'},  //  70 F
    {0, 'G'},  //  71 G
    {0, 'H'},  //  72 H
    {0, 'I'},  //  73 I
    {0, 'J'},  //  74 J
    {0, 'K'},  //  75 K
    {0, 'L'},  //  76 L
    {0, 'M'},  //  77 M
    {0, 'N'},  //  78 N
    {0, 'O'},  //  79 O
    {0, 'P'},  //  80 P
    {0, 'Q'},  //  81 Q
    {0, 'R'},  //  82 R
    {0, 'S'},  //  83 S
    {0, 'T'},  //  84 T
    {0, 'U'},  //  85 U
    {0, 'V'},  //  86 V
    {0, 'W'},  //  87 W
    {0, 'X'},  //  88 X
    {0, 'Y'},  //  89 Y
    {0, 'Z'},  //  90 Z
    {0, '['},  //  91 [
    {0, '\\'},  //  92 backslash
    {0, ']'},  //  93 ]
    {0, '^'},  //  94 ^
    {0, '_'},  //  95 _
    {0, '`'},  //  96 `
    {0, 'a'},  //  97 a
    {0, 'b'},  //  98 b
    {0, 'c'},  //  99 c
    {0, 'd'},  // 100 d
    {0, 'e'},  // 101 e
    {0, 'f'},  // 102 f
    {0, 'g'},  // 103 g
    {0, 'h'},  // 104 h
    {0, 'i'},  // 105 i
    {0, 'j'},  // 106 j
    {0, 'k'},  // 107 k
    {0, 'l'},  // 108 l
    {0, 'm'},  // 109 m
    {0, 'n'},  // 110 n
    {0, 'o'},  // 111 o
    {0, 'p'},  // 112 p
    {0, 'q'},  // 113 q
    {0, 'r'},  // 114 r
    {0, 's'},  // 115 s
    {0, 't'},  // 116 t
    {0, 'u'},  // 117 u
    {0, 'v'},  // 118 v
    {0, 'w'},  // 119 w
    {0, 'x'},  // 120 x
    {0, 'y'},  // 121 y
    {0, 'z'},  // 122 z
    {0, '{'},  // 123 {
    {0, '|'},  // 124 |
    {0, '}'},  // 125 }
    {0, '~'},  // 126 ~
    {0, '?'},  // 127 ⌂
    {0, '?'},  // 128 Ç
    {0, '?'},  // 129 ü
    {0, '?'},  // 130 é
    {0, '?'},  // 131 â
    {0, '?'},  // 132 ä
    {0, '?'},  // 133 à
    {0, '?'},  // 134 å
    {0, '?'},  // 135 ç
    {0, '?'},  // 136 ê
    {0, '?'},  // 137 ë
    {0, '?'},  // 138 è
    {0, '?'},  // 139 ï
    {0, '?'},  // 140 î
    {0, '?'},  // 141 ì
    {0, '?'},  // 142 Ä
    {0, '?'},  // 143 Å
    {0, '?'},  // 144 É
    {0, '?'},  // 145 æ
    {0, '?'},  // 146 Æ
    {0, '?'},  // 147 ô
    {0, '?'},  // 148 ö
    {0, '?'},  // 149 ò
    {0, '?'},  // 150 û
    {0, '?'},  // 151 ù
    {0, '?'},  // 152 ÿ
    {0, '?'},  // 153 Ö
    {0, '?'},  // 154 Ü
    {0, '?'},  // 155 ¢
    {0, '?'},  // 156 £
    {0, '?'},  // 157 ¥
    {0, '?'},  // 158 ₧
    {0, '?'},  // 159 ƒ
    {0, '?'},  // 160 á
    {0, '?'},  // 161 í
    {0, '?'},  // 162 ó
    {0, '?'},  // 163 ú
    {0, '?'},  // 164 ñ
    {0, '?'},  // 165 Ñ
    {0, '?'},  // 166 ª
    {0, '?'},  // 167 º
    {0, '?'},  // 168 ¿
    {0, '?'},  // 169 ⌐
    {0, '?'},  // 170 ¬
    {0, '?'},  // 171 ½
    {0, '?'},  // 172 ¼
    {0, '?'},  // 173 ¡
    {0, '?'},  // 174 «
    {0, '?'},  // 175 »
    {'a', ':'},  // 176 ░
    {'a', ':'},  // 177 ▒
    {'a', ':'},  // 178 ▓
    {'x', '|'},  // 179 │
    {'u', '+'},  // 180 ┤
    {'u', '+'},  // 181 ╡
    {'u', '+'},  // 182 ╢
    {'k', '+'},  // 183 ╖
    {'k', '+'},  // 184 ╕
    {'u', '+'},  // 185 ╣
    {'x', '|'},  // 186 ║
    {'k', '+'},  // 187 ╗
    {'j', '+'},  // 188 ╝
    {'j', '+'},  // 189 ╜
    {'j', '+'},  // 190 ╛
    {'k', '+'},  // 191 ┐
    {'m', '+'},  // 192 └
    {'v', '+'},  // 193 ┴
    {'w', '+'},  // 194 ┬
    {'t', '+'},  // 195 ├
    {'q', '-'},  // 196 ─
    {'n', '+'},  // 197 ┼
    {'t', '+'},  // 198 ╞
    {'t', '+'},  // 199 ╟
    {'m', '+'},  // 200 ╚
    {'l', '+'},  // 201 ╔
    {'v', '+'},  // 202 ╩
    {'w', '+'},  // 203 ╦
    {'t', '+'},  // 204 ╠
    {'q', '-'},  // 205 ═
    {'n', '+'},  // 206 ╬
    {'v', '+'},  // 207 ╧
    {'v', '+'},  // 208 ╨
    {'w', '+'},  // 209 ╤
    {'w', '+'},  // 210 ╥
    {'m', '+'},  // 211 ╙
    {'m', '+'},  // 212 ╘
    {'l', '+'},  // 213 ╒
    {'l', '+'},  // 214 ╓
    {'n', '+'},  // 215 ╫
    {'n', '+'},  // 216 ╪
    {'j', '+'},  // 217 ┘
    {'l', '+'},  // 218 ┌
    {'0', '#'},  // 219 █
    {'0', '#'},  // 220 ▄
    {'0', '#'},  // 221 ▌
    {'0', '#'},  // 222 ▐
    {'0', '#'},  // 223 ▀
    {0, '?'},  // 224 α
    {0, '?'},  // 225 ß
    {0, '?'},  // 226 Γ
    {'{', '*'},  // 227 π
    {0, '?'},  // 228 Σ
    {0, '?'},  // 229 σ
    {0, '?'},  // 230 µ
    {0, '?'},  // 231 τ
    {0, '?'},  // 232 Φ
    {0, '?'},  // 233 Θ
    {0, '?'},  // 234 Ω
    {0, '?'},  // 235 δ
    {0, '?'},  // 236 ∞
    {0, '?'},  // 237 φ
    {0, '?'},  // 238 ε
    {0, '?'},  // 239 ∩
    {0, '?'},  // 240 ≡
    {'g', '#'},  // 241 ±
    {'z', '>'},  // 242 ≥
    {'y', '<'},  // 243 ≤
    {0, '?'},  // 244 ⌠
    {0, '?'},  // 245 ⌡
    {0, '?'},  // 246 ÷
    {0, '?'},  // 247 ≈
    {'f', '\''},  // 248 °
    {0, '?'},  // 249 ∙
    {0, '?'},  // 250 ·
    {0, '?'},  // 251 √
    {0, '?'},  // 252 ⁿ
    {0, '?'},  // 253 ²
    {'~', 'o'},  // 254 ■
    {0, ' '},  // 255 (no-break space)
}};

constexpr uint8_t kSingleHorizontal = 196;
constexpr uint8_t kDoubleHorizontal = 205;

}  // namespace

const Glyph& GlyphOf(uint8_t code) { return kGlyphs[code]; }

GlyphTexts Utf8Glyphs() {
  GlyphTexts glyphs;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<uint8_t>(code);
    const auto wc = static_cast<wchar_t>(zr::Cp437ToUnicode(c));
    if (wc < 32 || wcwidth(wc) != 1)
      glyphs.text[c] = "?";
    else
      zr::AppendUtf8(glyphs.text[c], static_cast<char32_t>(wc));
  }
  return glyphs;
}

GlyphTexts LineDrawingGlyphs(const std::string& acsc) {
  // The terminal's own character for each VT100 line-drawing character.
  std::array<char, 128> theirs{};
  for (size_t i = 0; i + 1 < acsc.size(); i += 2) {
    const auto vt100 = static_cast<unsigned char>(acsc[i]);
    if (vt100 < 128) theirs[vt100] = acsc[i + 1];
  }
  GlyphTexts glyphs;
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<uint8_t>(code);
    const Glyph& g = kGlyphs[c];
    const char own = g.lineDrawing ? theirs[static_cast<unsigned char>(g.lineDrawing)] : '\0';
    glyphs.lineDrawing[c] = own != 0;
    glyphs.text[c] = std::string(1, own != 0 ? own : g.ascii);
  }
  return glyphs;
}

void DistinguishDoubleLines(CellGrid& cells) {
  for (int row = 1; row <= cells.Rows(); ++row) {
    int col = 1;
    while (col <= cells.Columns()) {
      if (cells.At(col, row).ch != kDoubleHorizontal) {
        ++col;
        continue;
      }
      int end = col;
      while (end + 1 <= cells.Columns() && cells.At(end + 1, row).ch == kDoubleHorizontal) ++end;
      const bool singleBefore = col > 1 && cells.At(col - 1, row).ch == kSingleHorizontal;
      const bool singleAfter = end < cells.Columns() && cells.At(end + 1, row).ch == kSingleHorizontal;
      if (singleBefore || singleAfter) {
        for (int c = col; c <= end; ++c) cells.Set(c, row, Cell{'=', cells.At(c, row).attr});
      }
      col = end + 1;
    }
  }
}

}  // namespace tk::term
