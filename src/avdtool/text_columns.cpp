#include "avdtool/text_columns.h"

#include <cstdint>

namespace trh2avd::avdtool {
namespace {

// The length of the UTF-8 sequence that starts with `lead`; a stray byte
// counts as one.
size_t SequenceLength(uint8_t lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

uint32_t CodePoint(std::string_view text, size_t at, size_t length) {
  const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(text[at + i])); };
  switch (length) {
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    default: return byte(0);
  }
}

size_t CodePointWidth(uint32_t c) {
  if (c < 0x20 || c == 0x7F) return 0;
  if (c < 0x2000) return c >= 0x1100 && c <= 0x115F ? 2 : 1;
  if (c >= 0xFF61 && c <= 0xFFDC) return 1;  // halfwidth katakana and forms
  // Punctuation, arrows, shapes and every East Asian block above them: two
  // columns on a Japanese terminal, one or two elsewhere.
  return 2;
}

// Characters a Japanese line does not start with: closing brackets and
// punctuation. A break before one moves a character earlier.
bool StaysWithPrevious(std::string_view character) {
  static constexpr std::string_view kClosing[] = {"、", "。", "，", "．", "・", "：", "；", "？", "！", "）",
                                                   "」", "』", "】", "〕", "ー", "…", "ぁ", "ぃ", "ぅ", "ぇ",
                                                   "ぉ", "っ", "ゃ", "ゅ", "ょ", "ァ", "ィ", "ゥ", "ェ", "ォ",
                                                   "ッ", "ャ", "ュ", "ョ"};
  for (std::string_view closing : kClosing) {
    if (character == closing) return true;
  }
  return false;
}

struct Character {
  size_t at;
  size_t length;
  size_t width;
};

std::vector<Character> Characters(std::string_view text) {
  std::vector<Character> characters;
  for (size_t at = 0; at < text.size();) {
    size_t length = SequenceLength(static_cast<uint8_t>(text[at]));
    if (at + length > text.size()) length = 1;
    characters.push_back({at, length, CodePointWidth(CodePoint(text, at, length))});
    at += length;
  }
  return characters;
}

}  // namespace

size_t DisplayWidth(std::string_view text) {
  size_t width = 0;
  for (const Character& c : Characters(text)) width += c.width;
  return width;
}

std::vector<std::string> WrapColumns(std::string_view text, size_t first_width, size_t width) {
  std::vector<std::string> lines;
  const std::vector<Character> characters = Characters(text);
  size_t start = 0;  // index into characters
  while (start < characters.size() || lines.empty()) {
    const size_t limit = lines.empty() ? first_width : width;
    size_t end = start, used = 0, last_space = SIZE_MAX;
    while (end < characters.size() && (limit == 0 || end == start || used + characters[end].width <= limit)) {
      if (text[characters[end].at] == ' ') last_space = end;
      used += characters[end].width;
      ++end;
    }
    // Within ASCII words, break after the last space rather than inside a word.
    if (end < characters.size() && end > start + 1 &&
        StaysWithPrevious(text.substr(characters[end].at, characters[end].length))) {
      --end;
    }
    size_t next = end;
    if (end < characters.size() && characters[end].width == 1 && text[characters[end].at] != ' ' &&
        last_space != SIZE_MAX && last_space > start) {
      end = last_space;
      next = last_space + 1;
    }
    const size_t from = start < characters.size() ? characters[start].at : text.size();
    const size_t to = end < characters.size() ? characters[end].at : text.size();
    lines.emplace_back(text.substr(from, to - from));
    start = next;
    if (start >= characters.size()) break;
  }
  return lines;
}

}  // namespace trh2avd::avdtool
