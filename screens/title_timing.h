// The title's pauses and the places of its lines, for the title itself and
// for the benchmark that times it in a real terminal.
#pragma once

#include <cstdint>

namespace title {

inline constexpr int FRAME_MS = 20;  // the pause after each frame of the slide
inline constexpr int TYPE_MS = 12;   // the pause after each typed character

inline constexpr int16_t UPPER_FIRST = -10;  // the first word's frames, downwards
inline constexpr int16_t UPPER_LAST = 11;
inline constexpr int16_t LOWER_FIRST = 50;  // the second word's frames, upwards
inline constexpr int16_t LOWER_LAST = 25;
// Both words' frames, each followed by FRAME_MS.
inline constexpr int FRAMES = (UPPER_LAST - UPPER_FIRST + 1) + (LOWER_FIRST - LOWER_LAST + 1);

inline constexpr int VERSION_COL = 33;  // where TITLE_VERSION is typed
inline constexpr int VERSION_ROW = 20;
inline constexpr int CREDIT_COL = 21;  // where TITLE_CREDIT is typed
inline constexpr int CREDIT_ROW = 22;

}  // namespace title
