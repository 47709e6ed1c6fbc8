#include "platform/windows/console_text.h"

#include "platform/windows/windows_text.h"

namespace trh2avd {
namespace {

unsigned char ByteAt(std::string_view text, size_t at) { return static_cast<unsigned char>(text[at]); }

// The length of the UTF-8 character of two or more bytes at `at`; 0 when
// none starts there.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
  const unsigned char lead = ByteAt(text, at);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (ByteAt(text, at + 1) < low || ByteAt(text, at + 1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (ByteAt(text, at + i) < 0x80 || ByteAt(text, at + i) > 0xBF) return 0;
  }
  return length;
}

bool IsCp932Lead(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
bool IsCp932Trail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// Appends the UTF-16 of `bytes` in `code_page`; false when they stand for nothing.
bool AppendDecoded(UINT code_page, std::string_view bytes, std::wstring& wide) {
  wchar_t decoded[8];
  const int got = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                                      decoded, static_cast<int>(std::size(decoded)));
  if (got <= 0) return false;
  wide.append(decoded, static_cast<size_t>(got));
  return true;
}

}  // namespace

void ConsoleTextToWide(std::string_view text, std::wstring& wide) {
  wide.clear();
  size_t at = 0;
  while (at < text.size()) {
    const unsigned char byte = ByteAt(text, at);
    if (byte < 0x80) {
      wide += static_cast<wchar_t>(byte);
      ++at;
      continue;
    }
    // A path's name: UTF-8 characters with ASCII (or the text's ends) on
    // both sides, two of them at least, or one of three bytes or more. The
    // system's own texts never form such a run.
    size_t end = at, characters = 0;
    while (end < text.size()) {
      const size_t length = Utf8SequenceLength(text, end);
      if (length == 0) break;
      end += length;
      ++characters;
    }
    const bool bounded = (at == 0 || ByteAt(text, at - 1) < 0x80) && (end == text.size() || ByteAt(text, end) < 0x80);
    if (bounded && (characters >= 2 || (characters == 1 && end - at >= 3))) {
      for (size_t from = at; from < end;) {
        const size_t length = Utf8SequenceLength(text, from);
        if (!AppendDecoded(CP_UTF8, text.substr(from, length), wide)) wide += L'?';
        from += length;
      }
      at = end;
      continue;
    }
    const size_t length = IsCp932Lead(byte) && at + 1 < text.size() && IsCp932Trail(ByteAt(text, at + 1)) ? 2 : 1;
    if (!AppendDecoded(932, text.substr(at, length), wide)) wide += L'?';
    at += length;
  }
}

}  // namespace trh2avd
