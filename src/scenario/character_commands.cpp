#include "scenario/character_commands.h"

#include <array>
#include <cstdio>
#include <span>

#include "scenario/scenario_format.h"
#include "scenario/shared_sequences.h"

namespace trh2avd {
namespace {

constexpr std::array<const char*, 17> CharacterCodes = {
    "SAT", "AIN", "YUU", "MIN", "CHI", "MAY", "MIO", "KAO", "IZA",
    "LIS", "NOZ", "YUK", "NAN", "HIT", "MIK", "YUI", "MIA",
};
constexpr int kSat = 0, kMio = 6, kIza = 8, kYui = 15;

// This body picture does not exist in the game; the face alone is shown.
constexpr std::string_view kMissingBody = "MAY_B012";

// Face offset and body offset by the tens digit of P, for MIO and for the
// other characters with faces. Rows beyond a table are unusual ids.
struct Rule {
  int face;  // added to P's units digit
  int body;  // added to G
};
constexpr std::array<Rule, 9> kMioRules = {
    Rule{0, 1}, {0, 1}, {0, 2}, {20, 3}, {20, 4}, {10, 1}, {10, 3}, {30, 3}, {30, 4}};
constexpr std::array<Rule, 5> kOtherRules = {Rule{0, 1}, {0, 1}, {20, 2}, {0, 3}, {20, 4}};

std::string Format(const char* format, const char* code, int number) {
  char name[32];
  std::snprintf(name, sizeof name, format, code, number);
  return name;
}

void EmitPictureEntry(BytecodeEmitter& out, const std::string& name, int32_t x) {
  out.OutByte(0x03);  // an entry of the picture list: a picture by name
  out.OutStr(name);
  out.OutNums({0, 0, 399, 479});  // the 400 x 480 region of a character
  out.OutNum(x);
  out.OutNum(0);
}

}  // namespace

CharacterPictures CharacterPicturesFor(int32_t id) {
  CharacterPictures pictures;
  pictures.K = id / 10000;
  pictures.P = (id % 10000) / 100;
  pictures.G = (id % 100) * 10;
  if (id < 0 || pictures.K >= static_cast<int>(CharacterCodes.size())) return pictures;
  pictures.known = true;
  const int K = pictures.K, P = pictures.P, G = pictures.G;
  const int P1 = P / 10, P0 = P % 10;  // the tens and units digits of P
  const char* code = CharacterCodes[static_cast<size_t>(K)];

  bool has_face = true;
  int face = P, body = G;
  if (K == kSat || K == kYui) {
    has_face = false;
    body = P;
  } else if (K == kIza) {
    has_face = false;
    body = P < 10 ? P + 10 : P;
  } else {
    const std::span<const Rule> rules = K == kMio ? std::span<const Rule>(kMioRules) : std::span<const Rule>(kOtherRules);
    if (static_cast<size_t>(P1) < rules.size()) {
      face = P0 + rules[static_cast<size_t>(P1)].face;
      body = G + rules[static_cast<size_t>(P1)].body;
    } else {
      pictures.unusual = true;
    }
  }
  if (has_face) pictures.F = Format("%s_F%02d", code, face);
  pictures.B = Format("%s_B%03d", code, body);
  if (pictures.B == kMissingBody || id == 0) pictures.B.clear();
  return pictures;
}

void TranslateShowCharacters(ScenarioTranslator& t) {
  ScriptReader& in = t.Script();
  BytecodeEmitter& out = t.Code();
  const int slots = in.InByte();
  int32_t x = 0, step = 0;
  if (slots == 1) {
    x = 120;
  } else if (slots == 2) {
    step = 240;
  } else {
    t.Problems().BadCharacterNums(slots);
  }
  EmitClearScreen(out);
  out.OutCommandBytes(OutCommand::kScreen, {0x22});
  const size_t count_position = out.OutLen();
  out.OutByte(0);
  out.OutByte(0x40);  // the picture-name operand in its slot form: slot 1
  out.OutNum(1);
  out.OutNum(2);

  int count = 0;
  for (int slot = 0; slot < slots; ++slot, x += step) {
    const int32_t high = in.InWord();
    const int32_t id = static_cast<int32_t>(static_cast<uint32_t>(high) << 16 | in.InWord());
    const CharacterPictures pictures = CharacterPicturesFor(id);
    if (!pictures.known || pictures.unusual) {
      t.Problems().BadCharacterId(id, pictures.K, pictures.P, pictures.G);
    }
    for (const std::string* name : {&pictures.F, &pictures.B}) {
      // The count is one byte: pictures past it would make the player read
      // the rest of the command wrongly. Only a slot count already reported
      // as bad gets this far.
      if (name->empty() || count == kMaxCharacterPictures) continue;
      EmitPictureEntry(out, *name, x);
      ++count;
    }
  }
  out.PatchByte(count_position, static_cast<uint8_t>(count));
}

}  // namespace trh2avd
