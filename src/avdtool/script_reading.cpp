/*
 * Turns a decoded scenario into the lines a player reads and writes them as wrapped plain text.
 * ReadingLines walks the commands once and holds a speaker's name until the next text, to which it
 * is joined; a name with no text after it becomes a line of its own. Titles come from set-text
 * commands outside the picture slot, choices keep their answers, and text and answers go through
 * ReadingForm. WriteReadingText lays the lines out with hanging indents and blank lines.
 */
#include "avdtool/script_reading.h"

#include <utility>

#include "avdtool/text_columns.h"

namespace trh2avd::avdtool {
namespace {

// Below this many columns after the indent, lines are not wrapped.
constexpr size_t kNarrowestLine = 16;

// The player's characters and markers that the converter wrote in place of
// the game's own: shown as the game has them where only the text is read.
std::string ReadingForm(std::string text) {
  static const std::pair<std::string_view, std::string_view> kBack[] = {
      {"\xEF\xBC\x8A\xEF\xBC\x90\xEF\xBC\x91", "\xE2\x96\xA0"},  // ＊０１ → ■
      {"\xEF\xBC\x8A\xEF\xBC\x90\xEF\xBC\x92", "\xE2\x80\xA6"},  // ＊０２ → …
  };
  for (const auto& [marker, original] : kBack) {
    // The search goes on after the replacement, so inserted text is never matched again, and every
    // occurrence is replaced.
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + original.size())) {
      text.replace(at, marker.size(), original);
    }
  }
  constexpr std::string_view kSpeechMark = "\xE3\x80\x90\xE3\x80\x91";  // 【】 opens the speech after a name
  // Only a mark at the very start is removed.
  if (text.starts_with(kSpeechMark)) text.erase(0, kSpeechMark.size());
  return text;
}

void WrappedLines(const std::string& text, size_t width, size_t indent, std::ostream& out) {
  // Later lines get the width less the indent, and are not wrapped if that would leave 16 or fewer
  // columns; width 80 with indent 2 leaves 78.
  const size_t rest = width > indent + kNarrowestLine ? width - indent : 0;
  const std::vector<std::string> lines = WrapColumns(text, width, rest);
  for (size_t i = 0; i < lines.size(); ++i) out << (i == 0 ? "" : std::string(indent, ' ')) << lines[i] << "\n";
}

}  // namespace

std::vector<ReadingLine> ReadingLines(const DecodedBytecode& decoded) {
  std::vector<ReadingLine> lines;
  const ScenarioCommand* speaker = nullptr;
  auto flush_speaker = [&] {
    // A name that no text followed becomes a line with that speaker and empty text.
    if (speaker != nullptr) lines.push_back({ReadingLine::Kind::kText, speaker->offset, ShownText(speaker->text), "", {}});
    speaker = nullptr;
  };
  for (const ScenarioCommand& c : decoded.commands) {
    switch (c.kind) {
      case ScenarioCommandKind::kSpeakerName:
        flush_speaker();
        // Points into decoded.commands; a second name in a row flushes the first.
        speaker = &c;
        break;
      case ScenarioCommandKind::kText:
        if (speaker != nullptr) {
          // The joined line takes the speaker's offset, its first command.
          lines.push_back({ReadingLine::Kind::kText, speaker->offset, ShownText(speaker->text), ReadingForm(ShownText(c.text)), {}});
          speaker = nullptr;
        } else {
          lines.push_back({ReadingLine::Kind::kText, c.offset, "", ReadingForm(ShownText(c.text)), {}});
        }
        break;
      case ScenarioCommandKind::kSetText: {
        std::string title = ShownText(c.text);
        // A part's title ends in a full-width space before the chapter's.
        while (title.ends_with(" ")) title.pop_back();
        while (title.ends_with("\xE3\x80\x80")) title.resize(title.size() - 3);
        // Picture-slot text and titles left empty after trimming are dropped, and a pending
        // speaker then stays pending.
        if (NumberAt(c, 0).value != kPictureSlot && !title.empty()) {
          flush_speaker();
          lines.push_back({ReadingLine::Kind::kTitle, c.offset, "", title, {}});
        }
        break;
      }
      case ScenarioCommandKind::kChoice: {
        flush_speaker();
        ReadingLine line{ReadingLine::Kind::kChoice, c.offset, "", "", {}};
        for (std::string_view answer : c.choices) line.answers.push_back(ReadingForm(ShownText(answer)));
        lines.push_back(std::move(line));
        break;
      }
      default:
        break;
    }
  }
  // A name at the very end still becomes a line.
  flush_speaker();
  return lines;
}

void WriteReadingText(const ScriptSource& script, size_t width, std::ostream& out) {
  bool after_text = false;
  for (const ReadingLine& line : ReadingLines(*script.decoded)) {
    switch (line.kind) {
      case ReadingLine::Kind::kText:
        // Speaker and text are joined with nothing between them, and later lines hang 2 columns
        // in.
        WrappedLines(line.speaker + line.text, width, 2, out);
        after_text = true;
        break;
      case ReadingLine::Kind::kTitle:
        // A title or choice gets a blank line before it only after text, and always one after it,
        // so two titles in a row have one blank between them.
        if (after_text) out << "\n";
        WrappedLines("== " + line.text + " ==", width, 3, out);
        out << "\n";
        after_text = false;
        break;
      case ReadingLine::Kind::kChoice:
        if (after_text) out << "\n";
        for (size_t i = 0; i < line.answers.size(); ++i) {
          // "  1) " is 5 columns, so wrapped lines sit under the answer text.
          WrappedLines("  " + std::to_string(i + 1) + ") " + line.answers[i], width, 5, out);
        }
        out << "\n";
        after_text = false;
        break;
    }
  }
}

}  // namespace trh2avd::avdtool
