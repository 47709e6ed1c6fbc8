/*
 * Translates the source's music and sound commands into the player's sound command 0x0E, with the
 * form byte picked per command: 01 with a music name built from a number, 10 with a fixed number,
 * 30 with a sound-effect name taken from a table. Command 0x35 only moves past its string and
 * emits nothing.
 */
#include "scenario/music_sound_commands.h"

#include <array>
#include <cstdio>

namespace trh2avd {
namespace {

// Indexed by the source's sound-effect number; index 0 and the last four entries are empty names.
constexpr std::array<const char*, 48> SoundEffectNames = {
    "",                     "800Engine",          "800EngineStart",   "800Start",
    "Alarm",                "BasketRing",         "BasketRing2",      "BasketDribbleSlow",
    "BasketDribbleFast",    "CarBreak&Crash&PastCar", "CarEngineFaleStart", "ChikaWing",
    "CookingCut",           "CookingPlate",       "CookingWash",      "DoorChime",
    "DoorClose",            "DoorOpen",           "Down",             "EspChika",
    "EspChikaMax",          "GhorstAppear",       "GhorstErase",      "HandClap001",
    "HandClap002",          "HandClap003",        "KatanaDokyun",     "Katana_Bihyun",
    "Katana_Bun",           "Katana_Gakin",       "Knock",            "Knock_Yuuhi",
    "MiniDoorClose001",     "MiniDoorOpen001",    "MiniEngineFaleStart", "MiniStart",
    "MiniStart2",           "MioCrash",           "NekoHigh",         "NekoLow",
    "NekoMid",              "PHS",                "Telephone",        "TelephoneRing",
    "",                     "",                   "",                 "",
};

}  // namespace

void TranslateMusic(ScenarioTranslator& t) {
  char name[16];
  // The %02u format pads to two digits, so word 7 gives "BGM_07".
  std::snprintf(name, sizeof name, "BGM_%02u", unsigned{t.Script().InWord()});
  t.Code().OutCommandBytes(OutCommand::kSound, {0x01});
  t.Code().OutStr(name);
}

void TranslateMusicFixed(ScenarioTranslator& t) {
  t.Code().OutCommandBytes(OutCommand::kSound, {0x10});
  // The source command has no operand here, so the number is always 100.
  t.Code().OutNum(100);
}

void TranslateSoundEffect(ScenarioTranslator& t) {
  const uint16_t index = t.Script().InWord();
  t.Code().OutCommandBytes(OutCommand::kSound, {0x30});
  // The name is looked up after the command bytes are out, so an unknown
  // index is reported where its empty name is emitted.
  const char* name = "";
  if (index < SoundEffectNames.size()) {
    name = SoundEffectNames[index];
  } else {
    // For index 48 or above, the problem is reported and an empty name still goes out, so the
    // command keeps its shape.
    t.Problems().BadSoundEffect(int{index});
  }
  t.Code().OutStr(name);
}

// The string is read only to move past it.
void TranslateIgnoredString(ScenarioTranslator& t) { t.Script().InString(); }

}  // namespace trh2avd
