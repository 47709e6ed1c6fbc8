#pragma once

namespace trh2avd {

// What became of decoding one picture or mask file.
enum class DecodeStatus {
  kOk,           // decoded (a damaged stream stops early; what was written is kept)
  kCannotRead,   // missing or unreadable
  kTooShort,  // too short for its layout
  kTooLarge,     // more pixels than a picture may have
};

}  // namespace trh2avd
